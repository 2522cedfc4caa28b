#pragma once

#include "model/basics/LocalizedText.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageBundle.h"

#include <QLocale>
#include <QObject>

#include <optional>

// The interface language of the process: the bundle every view reads its
// texts from. Lives on the GUI thread. Switching the bundle switches the
// language of everything on screen: views re-read their texts when
// bundleChanged fires.
class LanguageEnvironment final : public QObject {
    Q_OBJECT
public:
    explicit LanguageEnvironment(LanguageBundle bundle, QObject *parent = nullptr);

    const LanguageBundle &bundle() const { return m_bundle; }
    // Emits bundleChanged only when `bundle` differs from the current one.
    void setBundle(LanguageBundle bundle);

    // The text of `key` in the current language; the key when it has none.
    QString text(const QString &key) const { return m_bundle.text(key); }
    // A text built by the model or the services, its keys looked up here.
    QString text(const LocalizedText &text) const;

    // A count: the text of `oneKey` for exactly one, else of `otherKey`,
    // with %1 the number in the process locale's digits and %2... `more`.
    // Languages without plural forms give both keys one text.
    QString count(const QString &oneKey, const QString &otherKey, qint64 number,
                  const QStringList &more = {}) const;

    // Where the compiled tables are: marrowlight_<folder>.qm inside it.
    static QString defaultTableFolder() { return QStringLiteral(":/i18n"); }

    // The bundle for a chosen language, or for the language of `locale` when
    // none is chosen. Only Japanese and English are shipped; every other
    // language reads English. When the table is missing, the fallback bundle
    // (keys as texts).
    static LanguageBundle bundleForLanguage(std::optional<AppLanguage> language,
                                            const QLocale &locale = QLocale(),
                                            const QString &tableFolder = defaultTableFolder());

    // "ja" when the language (or, with none, the locale's language) is
    // Japanese; "en" for every other.
    static QString languageFolder(std::optional<AppLanguage> language, const QLocale &locale);

Q_SIGNALS:
    void bundleChanged();

private:
    LanguageBundle m_bundle;
};
