#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

// The language the whole process runs in, fixed at start-up before the first
// window: the locale every date, size and count is formatted in, and Qt's
// own texts (the folder chooser, the colour dialog, a text field's context
// menu). It follows the preferred-language list the settings window stores,
// else the system's, so a new choice takes effect after a restart.
class ProcessLanguage {
public:
    ProcessLanguage();
    ~ProcessLanguage();
    ProcessLanguage(const ProcessLanguage &) = delete;
    ProcessLanguage &operator=(const ProcessLanguage &) = delete;

    // The settings key of the stored preferred-language list.
    static QString preferredLanguagesKey() { return QStringLiteral("AppleLanguages"); }

    // The language code of an identifier ("ja-JP" gives "ja"); the C and
    // POSIX locales are English.
    static QString codeOf(const QString &identifier);

    // The first of the stored list, else the first of the system's; "en"
    // when both are empty.
    static QString effectiveIdentifier(const QStringList &stored, const QStringList &system);

    // Sets the default locale to `identifier`'s language and installs Qt's
    // translation table for it (qtbase_<code>.qm from `qtTranslations`, Qt's
    // own folder when empty) with what our tables add to it. A language
    // without a table keeps Qt's English.
    void apply(const QString &identifier, const QString &qtTranslations = {});

    // The installed table of Qt's own texts; none for English.
    const QTranslator *qtTranslator() const { return m_qtTranslator.get(); }

private:
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<QTranslator> m_supplement;
};
