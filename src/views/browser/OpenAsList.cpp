/*
 * Builds the ordered application list for an "Open as" submenu: entries are deduplicated by
 * desktop id, the rest are sorted by name, and the default goes first. The registry overload only
 * supplies the two inputs.
 */
#include "views/browser/OpenAsList.h"

#include "model/basics/Text.h"

#include <QSet>

#include <algorithm>

QList<DesktopApplication> openAsList(const std::optional<DesktopApplication> &defaultApplication,
                                     const QList<DesktopApplication> &all)
{
    QList<DesktopApplication> others;
    QSet<QString> listed;
    // The default's id is marked as listed up front, so a copy of it in `all` is skipped and it
    // appears only once, at the top.
    if (defaultApplication)
        listed.insert(defaultApplication->id);
    for (const DesktopApplication &application : all) {
        if (!listed.contains(application.id)) {
            listed.insert(application.id);
            others.append(application);
        }
    }
    // A stable sort keeps the registry's order among equal names, such as two entries both named
    // "Viewer".
    std::stable_sort(others.begin(), others.end(),
                     [](const DesktopApplication &a, const DesktopApplication &b) {
                         return compareScalarValues(a.name, b.name) < 0;
                     });
    if (defaultApplication)
        others.prepend(*defaultApplication);
    return others;
}

QList<DesktopApplication> openAsList(const ApplicationRegistry &registry, const QString &path)
{
    return openAsList(registry.defaultApplication(path), registry.applications(path));
}
