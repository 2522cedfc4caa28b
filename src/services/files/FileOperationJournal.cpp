#include "services/files/FileOperationJournal.h"

#include "model/basics/UuidSource.h"
#include "model/files/Paths.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/SysError.h"
#include "services/logging/Log.h"

#include <algorithm>
#include <optional>

namespace {

const QString kPrefix = QStringLiteral("operation-");
const QString kSuffix = QStringLiteral(".journal");

void logJournal(const QString &message, const SysError &error)
{
    ML_LOG(LogCategory::fileSystem, message.arg(QString::fromUtf8(error.what())), LogLevel::warn);
}

}  // namespace

class FileOperationJournal::SlotEntry final : public OperationJournal::Entry {
public:
    SlotEntry(FileOperationJournal &journal, Slot &slot)
        : m_journal(journal)
        , m_slot(slot)
    { }

    ~SlotEntry() override
    {
        if (!m_failure) {
            try {
                m_slot.file.markEnded();
            } catch (const SysError &error) {
                logJournal(QStringLiteral("Cannot mark an operation's record as ended, so its "
                                          "file goes: %1"),
                           error);
                m_failure = error;
            }
        }
        m_journal.release(m_slot, m_failure.has_value());
    }
    SlotEntry(const SlotEntry &) = delete;
    SlotEntry &operator=(const SlotEntry &) = delete;

    void enterSecondPhase() override
    {
        try {
            m_slot.file.enterSecondPhase();
        } catch (const SysError &error) {
            // The record still tells the first phase, which a sweep can
            // settle without loss (a taken old name is reported); the file
            // is not trusted for another operation.
            logJournal(QStringLiteral("Cannot record the second phase of a batch rename: %1"),
                       error);
            m_failure = error;
        }
    }

    void noteTrashing(qsizetype index) override
    {
        // Without its note, the next start would read the item as never
        // sent to the Trash and leave it there: it does not go (nor after an
        // earlier failure, when note writes nothing).
        note([&] { m_slot.file.noteTrashing(index, QDateTime::currentDateTime()); },
             QStringLiteral("Cannot note that an item is going to the Trash, so it stays: %1"));
        if (m_failure)
            throw JournalFailure(m_journal.m_folder, *m_failure);
    }

    void noteTrashed(qsizetype index, const TrashedItem &trashed) override
    {
        note([&] { m_slot.file.noteTrashed(index, trashed); },
             QStringLiteral("Cannot note where an item went in the Trash: %1"));
    }

private:
    // Appends a note; once one failed, none follows it.
    template<typename Write>
    void note(Write write, const QString &failure)
    {
        if (m_failure)
            return;
        try {
            write();
        } catch (const SysError &error) {
            // The record before the note is still whole.
            logJournal(failure, error);
            m_failure = error;
        }
    }

    FileOperationJournal &m_journal;
    Slot &m_slot;
    // The first write that failed; the file is not trusted after it.
    std::optional<SysError> m_failure;
};

FileOperationJournal::FileOperationJournal(QString folder, UuidSource &uuids,
                                           JournalFileCalls calls)
    : m_folder(std::move(folder))
    , m_uuids(uuids)
    , m_calls(std::move(calls))
{ }

FileOperationJournal::~FileOperationJournal()
{
    if (m_preparing.joinable())
        m_preparing.join();
    for (const std::unique_ptr<Slot> &slot : m_slots)
        slot->file.remove();
}

bool FileOperationJournal::isJournalName(const QString &name)
{
    return name.startsWith(kPrefix) && name.endsWith(kSuffix);
}

QString FileOperationJournal::newPath() const
{
    return appendingPathComponent(m_folder, kPrefix + uuidText(m_uuids.make()) + kSuffix);
}

void FileOperationJournal::prepare()
{
    makeReady(newPath());
}

void FileOperationJournal::prepareInBackground()
{
    // Named here; the other thread only makes the file.
    m_preparing = std::jthread([this, path = newPath()] { makeReady(path); });
}

void FileOperationJournal::makeReady(const QString &path)
{
    const std::lock_guard lock(m_mutex);
    // A free slot is ready already.
    if (std::ranges::any_of(m_slots, [](const std::unique_ptr<Slot> &slot) { return !slot->busy; }))
        return;
    try {
        addSlot(path).busy = false;
    } catch (const SysError &error) {
        logJournal(QStringLiteral("Cannot make the operation journal \"%1\" ready: %2").arg(path),
                   error);
    }
}

FileOperationJournal::Slot *FileOperationJournal::takeFreeSlot()
{
    for (const std::unique_ptr<Slot> &slot : m_slots) {
        if (!slot->busy) {
            slot->busy = true;
            return slot.get();
        }
    }
    return nullptr;
}

FileOperationJournal::Slot &FileOperationJournal::addSlot(const QString &path)
{
    DataFileCalls::makeFolders(m_folder);
    m_slots.push_back(std::make_unique<Slot>(Slot {JournalSlotFile::create(path, m_calls), true}));
    return *m_slots.back();
}

std::unique_ptr<OperationJournal::Entry>
FileOperationJournal::begin(const OperationJournalRecord &record)
{
    Slot *slot = nullptr;
    try {
        const std::lock_guard lock(m_mutex);
        slot = takeFreeSlot();
        if (!slot)
            slot = &addSlot(newPath());
    } catch (const SysError &error) {
        logJournal(QStringLiteral("Cannot make a file to record the operation in: %1"), error);
        throw JournalFailure(m_folder, error);
    }
    // The slot is this operation's alone until released.
    try {
        slot->file.record(record);
    } catch (const SysError &error) {
        logJournal(QStringLiteral("Cannot record the operation: %1"), error);
        release(*slot, /*failed=*/true);
        throw JournalFailure(m_folder, error);
    }
    return std::make_unique<SlotEntry>(*this, *slot);
}

void FileOperationJournal::release(Slot &slot, bool failed)
{
    const std::lock_guard lock(m_mutex);
    if (!failed) {
        slot.busy = false;
        return;
    }
    slot.file.remove();
    std::erase_if(m_slots, [&](const std::unique_ptr<Slot> &held) { return held.get() == &slot; });
}
