#pragma once

#include "platform/files/JournalFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A journal as a sweep read it: the same file, unchanged, holding the same
// bytes (their SHA-256).
struct JournalMark {
    JournalFileIdentity file;
    QByteArray digest;

    static JournalMark of(const JournalFile &journal);
    friend bool operator==(const JournalMark &, const JournalMark &) = default;
};

// The journals that a sweep settled in full but could not remove (a
// read-only state folder), remembered in `file`, in a folder the program can
// write (its cache). A later start must not act on such a journal again: it
// would take out of the Trash an item the user trashed since under the same
// name, or remove a source the user made again. Read when made; what the
// file holds beyond the marks it wrote is ignored, so a spoilt file only
// forgets.
//
// Used by one sweep: the marks it neither kept nor added are forgotten at
// save(), as their journals are gone, unless the sweep could not see every
// journal.
class SettledJournals {
public:
    // An empty `file` remembers nothing.
    explicit SettledJournals(QString file);

    bool holds(const JournalMark &mark) const { return m_read.contains(mark); }
    // No journal was remembered: none needs its mark to be looked up.
    bool isEmpty() const { return m_read.isEmpty(); }
    // Its journal is still there: `mark` stays remembered.
    void keep(const JournalMark &mark);
    // Remembers `mark`, written at once. Throws SysError; then it is not
    // remembered.
    void add(const JournalMark &mark);
    // Some journal could not be read: no mark is forgotten.
    void missedSome() { m_missedSome = true; }
    // Writes the marks kept or added, when that forgets some; removes the
    // file when none is left. Throws SysError.
    void save();

private:
    void write(const QList<JournalMark> &marks);

    QString m_file;
    QList<JournalMark> m_read;
    QList<JournalMark> m_kept;  // kept or added
    bool m_missedSome = false;
};
