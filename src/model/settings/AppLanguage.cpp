/*
 * Maps locale identifiers to the program's two interface languages; an explicit user choice always
 * wins over the system's list.
 */
#include "model/settings/AppLanguage.h"

#include <QRegularExpression>

QSet<QString> supportedLanguageCodes()
{
    return {QStringLiteral("ja"), QStringLiteral("en")};
}

QString languageCode(const QString &identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    // SkipEmptyParts drops leading separators, so "_ja" still gives "ja"; separators alone give an
    // empty code.
    const QStringList pieces = identifier.split(separators, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first().toLower();
}

AppLanguage effectiveLanguage(std::optional<AppLanguage> choice,
                              const QStringList &preferredLanguages)
{
    if (choice)
        return *choice;
    const QString first = preferredLanguages.isEmpty() ? QString() : preferredLanguages.first();
    // Only the first preferred entry counts; "C" or "POSIX" lower-case to a code other than "ja"
    // and so give English.
    return languageCode(first) == rawValue(AppLanguage::ja) ? AppLanguage::ja : AppLanguage::en;
}
