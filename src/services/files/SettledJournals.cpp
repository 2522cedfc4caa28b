/*
 * Remembers, in one text file, the marks of journals that a sweep settled but could not remove,
 * one line per mark. The constructor reads every mark that decodes from the file into m_read. The
 * sweep then calls keep for each journal it still sees and add for each one it has just settled.
 * At the end, save rewrites the file with only the kept and added marks, unless missedSome was
 * called. Every write goes through write, which hands the whole list to writeReplacing under a
 * temporary name.
 */
#include "services/files/SettledJournals.h"

#include "model/datafiles/LargestDataFile.h"
#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/ReplacingWrite.h"
#include "platform/files/SysError.h"

#include <QCryptographicHash>

#include <algorithm>
#include <unistd.h>

namespace {

// One line a mark: device, inode, size, modification time and digest.
QByteArray encoded(const JournalMark &mark)
{
    // The fields are separated by spaces, and the digest comes last as hex, so a 32-byte SHA-256
    // digest takes 64 characters; decoded splits on the same spaces.
    return QByteArray::number(mark.file.device) + ' ' + QByteArray::number(mark.file.inode) + ' '
        + QByteArray::number(mark.file.size) + ' ' + QByteArray::number(mark.file.modified) + ' '
        + mark.digest.toHex() + '\n';
}

std::optional<JournalMark> decoded(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    // Any line without exactly five fields gives no mark, including the empty piece after the
    // final newline.
    if (fields.size() != 5)
        return std::nullopt;
    bool device = false, inode = false, size = false, modified = false;
    JournalMark mark {{fields[0].toULongLong(&device), fields[1].toULongLong(&inode),
                       fields[2].toLongLong(&size), fields[3].toLongLong(&modified)},
                      QByteArray::fromHex(fields[4])};
    // Each number must parse in full and the hex must give exactly 32 bytes, so a shortened or
    // spoilt digest is dropped rather than compared.
    if (!device || !inode || !size || !modified || mark.digest.size() != 32)
        return std::nullopt;
    return mark;
}

}  // namespace

JournalMark JournalMark::of(const JournalFile &journal)
{
    // Identity and digest come from the same JournalFile, so a file that keeps its identity but
    // holds other bytes no longer matches.
    return {journal.identity(),
            QCryptographicHash::hash(journal.bytes(), QCryptographicHash::Sha256)};
}

SettledJournals::SettledJournals(QString file)
    : m_file(std::move(file))
{
    // With no file, m_read stays empty, so holds is false for every mark and add throws.
    if (m_file.isEmpty())
        return;
    // A file this big is not one this program wrote: reading it whole would
    // hold up the start. Forgotten, as a spoilt one is.
    const DataFileCalls::Status status = DataFileCalls::status(m_file);
    // Anything but a regular file, or a file over kLargestDataFile, leaves m_read empty, as though
    // nothing were remembered.
    if (status.kind != DataFileCalls::Kind::file || status.size > kLargestDataFile)
        return;
    try {
        for (const QByteArray &line : DataFileCalls::readFile(m_file).split('\n')) {
            // Lines that fail to decode are skipped, and the rest are still read.
            if (const std::optional<JournalMark> mark = decoded(line))
                m_read.append(*mark);
        }
    } catch (const SysError &) {
        // Forgotten: those journals are settled again, as before they were
        // remembered.
    }
}

void SettledJournals::keep(const JournalMark &mark)
{
    if (!m_kept.contains(mark))
        m_kept.append(mark);
}

void SettledJournals::add(const JournalMark &mark)
{
    if (m_file.isEmpty())
        throw SysError(EINVAL, QStringLiteral("remember"), m_file,
                       QStringLiteral("no file to remember settled journals in"));
    // The file gets every mark read, then each kept mark not already among them, then the new one;
    // the lists change only after write returns, so a throw leaves both as they were.
    QList<JournalMark> marks = m_read;
    for (const JournalMark &kept : m_kept) {
        if (!marks.contains(kept))
            marks.append(kept);
    }
    marks.append(mark);
    write(marks);
    m_read = marks;
    m_kept.append(mark);
}

void SettledJournals::save()
{
    // Nothing is written when a journal went unread or when every read mark was kept; for example,
    // read {A,B} with kept {A} rewrites the file as {A}, while read {A,B} with kept {A,B,C} writes
    // nothing here, because add already wrote C.
    if (m_missedSome || std::ranges::all_of(m_read, [&](const JournalMark &mark) {
            return m_kept.contains(mark);
        }))
        return;
    if (m_kept.isEmpty())
        DataFileCalls::remove(m_file);
    else
        write(m_kept);
    m_read = m_kept;
}

void SettledJournals::write(const QList<JournalMark> &marks)
{
    QByteArray bytes;
    for (const JournalMark &mark : marks)
        bytes += encoded(mark);
    // A name with no parent path falls back to the root folder; the folder is made first so that a
    // missing cache folder does not fail the write.
    const QString folder = parentPath(m_file).value_or(QStringLiteral("/"));
    DataFileCalls::makeFolders(folder);
    DataFileSteps steps;
    // The temporary name carries the process id, so two processes writing the same file use
    // different temporary files.
    writeReplacing<SysError>(
        steps, bytes, m_file + QStringLiteral(".%1.new").arg(qint64(::getpid())), m_file, folder);
}
