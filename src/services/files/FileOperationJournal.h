#pragma once

#include "platform/files/JournalFile.h"
#include "services/files/OperationJournal.h"

#include <QString>

class UuidSource;

// The journal as files in `folder` (the program's state folder): one file
// per running operation, "operation-" + UUID + ".journal", created 0600 and
// flushed to the disk before the operation's first step, locked while the
// operation runs and removed when it ends.
class FileOperationJournal final : public OperationJournal {
public:
    FileOperationJournal(QString folder, UuidSource &uuids);
    ~FileOperationJournal() override;

    void begin(const OperationJournalRecord &record) override;
    void enterSecondPhase() override;
    void end() override;

    // Whether `name` is the name of a journal file.
    static bool isJournalName(const QString &name);

private:
    QString m_folder;
    UuidSource &m_uuids;
    JournalFile m_file;
};
