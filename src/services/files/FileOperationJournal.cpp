#include "services/files/FileOperationJournal.h"

#include "model/basics/UuidSource.h"
#include "model/files/Paths.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/SysError.h"
#include "services/logging/Log.h"

namespace {

const QString kPrefix = QStringLiteral("operation-");
const QString kSuffix = QStringLiteral(".journal");

void logJournal(const QString &message)
{
    ML_LOG(LogCategory::fileSystem, message, LogLevel::warn);
}

}  // namespace

FileOperationJournal::FileOperationJournal(QString folder, UuidSource &uuids)
    : m_folder(std::move(folder))
    , m_uuids(uuids)
{ }

FileOperationJournal::~FileOperationJournal()
{
    end();
}

bool FileOperationJournal::isJournalName(const QString &name)
{
    return name.startsWith(kPrefix) && name.endsWith(kSuffix);
}

void FileOperationJournal::begin(const OperationJournalRecord &record)
{
    end();
    const QString path
        = appendingPathComponent(m_folder, kPrefix + uuidText(m_uuids.make()) + kSuffix);
    try {
        DataFileCalls::makeFolders(m_folder);
        m_file = JournalFile::create(path, encodeJournalRecord(record));
    } catch (const SysError &error) {
        logJournal(QStringLiteral("Cannot record the operation in \"%1\", so a kill would leave "
                                  "its temporary items behind: %2")
                       .arg(path, QString::fromUtf8(error.what())));
    }
}

void FileOperationJournal::enterSecondPhase()
{
    if (!m_file.isOpen())
        return;
    try {
        m_file.append(secondPhaseLine());
    } catch (const SysError &error) {
        logJournal(QStringLiteral("Cannot record the second phase of a batch rename: %1")
                       .arg(QString::fromUtf8(error.what())));
    }
}

void FileOperationJournal::end()
{
    m_file.remove();
}
