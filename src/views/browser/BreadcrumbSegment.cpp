/*
 * Builds the address bar's breadcrumbs by walking the cleaned path one component at a time,
 * growing a single absolute url as it goes and pairing each url with the component's native
 * display label.
 */
#include "views/browser/BreadcrumbSegment.h"

#include "platform/files/NativeName.h"

#include <QDir>

QList<BreadcrumbSegment> breadcrumbSegments(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString root = QStringLiteral("/");
    QList<BreadcrumbSegment> segments {{root, root}};
    QString url = root;
    const QString clean = QDir::cleanPath(folder);
    for (const QString &component : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Only a ".." above the root survives cleaning; the root's parent is
        // the root.
        if (component == QLatin1String(".."))
            continue;
        // Skipping the slash right after the root gives "/a" rather than "//a".
        if (url != root)
            url += QLatin1Char('/');
        url += component;
        segments.append({NativeName::shown(component), url});
    }
    return segments;
}
