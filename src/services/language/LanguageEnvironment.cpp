/*
 * Holds the current LanguageBundle and answers text lookups from it. setBundle swaps the bundle
 * and signals the change, while the static helpers choose which compiled table to load for a
 * language or locale.
 */
#include "services/language/LanguageEnvironment.h"

#include <utility>

LanguageEnvironment::LanguageEnvironment(LanguageBundle bundle, QObject *parent)
    : QObject(parent)
    , m_bundle(std::move(bundle))
{ }

QString LanguageEnvironment::text(const LocalizedText &text) const
{
    // Each key inside the LocalizedText is looked up in the bundle that is current at this call.
    return text.resolved([this](const QString &key) { return m_bundle.text(key); });
}

QString LanguageEnvironment::count(const QString &oneKey, const QString &otherKey, qint64 number,
                                   const QStringList &more) const
{
    // The number comes first, formatted by the default QLocale, so it fills %1 and `more` fills %2
    // onward; for example, 3 with more {"x"} reads otherKey filled with "3" and "x".
    return fillPlaceholders(text(number == 1 ? oneKey : otherKey),
                            QStringList {QLocale().toString(number)} + more);
}

void LanguageEnvironment::setBundle(LanguageBundle bundle)
{
    // Bundles compare by path, so setting an equal bundle emits nothing.
    if (bundle == m_bundle)
        return;
    m_bundle = std::move(bundle);
    Q_EMIT bundleChanged();
}

QString LanguageEnvironment::languageFolder(std::optional<AppLanguage> language,
                                            const QLocale &locale)
{
    // A chosen language wins over the locale; any code but ja reads English.
    const QString code = language ? rawValue(*language) : languageCode(locale.name());
    return code == QLatin1String("ja") ? QStringLiteral("ja") : QStringLiteral("en");
}

LanguageBundle LanguageEnvironment::bundleForLanguage(std::optional<AppLanguage> language,
                                                      const QLocale &locale,
                                                      const QString &tableFolder)
{
    const QString path = tableFolder + QLatin1String("/marrowlight_")
        + languageFolder(language, locale) + QLatin1String(".qm");
    // A table that fails to load gives the fallback bundle, which shows keys as their own texts.
    return LanguageBundle::load(path).value_or(LanguageBundle {});
}
