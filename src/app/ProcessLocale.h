#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What Qt reads from the environment once per process, given the language
// chosen for this run before Qt reads it:
// - the formats of QLocale::system(), which Qt's own views use (the folder
//   chooser's dates and sizes), fixed the first time anything asks for it:
//   the QApplication and QSettings both do;
// - fontconfig's language (FC_LANG, else LC_ALL, LC_CTYPE, LANG), read when
//   the first font is resolved. It decides which font comes first for text of
//   any script, so that a Japanese window draws its Latin letters, digits and
//   punctuation ("…") with the Japanese font rather than some with a Latin
//   one, and an English window keeps a Latin font first.
// Each variable is put back once Qt has read it: the programs this one starts
// (a terminal, an opened file's application) get the user's environment.
class ProcessLocale {
public:
    // Before the QApplication exists and before anything asks for the system
    // locale. `code` is the language of this run ("ja", "en"); empty leaves
    // the system's.
    explicit ProcessLocale(const QString &code);
    // Restores whatever is still set.
    ~ProcessLocale();
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;

    // Once the QApplication exists: resolves the application's font, so that
    // fontconfig reads its language now, then restores that variable.
    void settleFonts();

    // The language code stored as the first of the preferred-language list in
    // `settingsFile` (QSettings' file of the program); empty when none is.
    // Read from the file itself: QSettings' own lookup of its path asks for
    // the system locale first.
    static QString storedCode(const QString &settingsFile);
    // Where QSettings() keeps the user settings of `organization` and
    // `application`.
    static QString settingsFile(const QString &organization, const QString &application);

private:
    // Sets `name` to `value`, remembering what it was.
    void set(const char *name, const QByteArray &value);
    // Puts back the variables remembered from `first` on.
    void restoreFrom(qsizetype first);

    QList<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};
