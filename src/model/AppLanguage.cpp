/*
 * Lists the two interface language codes and reduces a locale identifier to its language part.
 */
#include "model/AppLanguage.h"

#include <QRegularExpression>

QSet<QString> supportedLanguageCodes()
{
    return {QStringLiteral("ja"), QStringLiteral("en")};
}

QString languageCode(const QString &identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    // "pt_BR" gives "pt"; "-" alone leaves no pieces and an empty code.
    const QStringList pieces = identifier.split(separators, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first().toLower();
}
