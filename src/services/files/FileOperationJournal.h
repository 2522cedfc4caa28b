#pragma once

#include "services/files/JournalSlotFile.h"
#include "services/files/OperationJournal.h"

#include <QString>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class UuidSource;

// The journal as files in `folder` (the program's state folder),
// "operation-" + UUID + ".journal", each a JournalSlotFile holding one
// running operation's record at a time. A file is made (0600, flushed with
// its folder) when no free one is left, kept and rewritten in place for the
// operations after, and removed with the journal; one left by a killed
// process is settled and removed by the next start's JournalSweep.
//
// Making a file commits the file system's journal, which first writes out
// every other file's pending data (tens of milliseconds or more after a big
// write), so the program makes one ahead of the first operation
// (prepareInBackground); rewriting one in place commits nothing.
//
// begin and the entries may be used from any thread.
class FileOperationJournal final : public OperationJournal {
public:
    // `calls` reach the files (tests make their writes fail).
    FileOperationJournal(QString folder, UuidSource &uuids,
                         JournalFileCalls calls = JournalFileCalls::real());
    // Waits for a preparation still running; removes the files.
    ~FileOperationJournal() override;

    // Makes a free file ready when none is. Logs a failure; begin then tries
    // again.
    void prepare();
    // The same on a thread of its own.
    void prepareInBackground();

    std::unique_ptr<Entry> begin(const OperationJournalRecord &record) override;

    // Whether `name` is the name of a journal file.
    static bool isJournalName(const QString &name);

private:
    class SlotEntry;
    struct Slot {
        JournalSlotFile file;
        bool busy = false;
    };

    QString newPath() const;
    // With m_mutex held: a free slot, now busy; none when all are.
    Slot *takeFreeSlot();
    // With m_mutex held: a new busy slot at `path`. Throws SysError.
    Slot &addSlot(const QString &path);
    void makeReady(const QString &path);
    // The slot's operation ended: free again, or removed when its file
    // failed.
    void release(Slot &slot, bool failed);

    QString m_folder;
    UuidSource &m_uuids;
    JournalFileCalls m_calls;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::jthread m_preparing;
};
