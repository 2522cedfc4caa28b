#pragma once

#include "model/operations/OperationJournalRecord.h"
#include "platform/files/TrashedItem.h"
#include "services/files/JournalFailure.h"

#include <memory>

// Where a multi-item file operation records what it is about to do, so that
// the next start can finish or undo what a killed one left (JournalSweep).
// Operations running at once each hold a record of their own.
class OperationJournal {
public:
    // A running operation's record. Destroyed when the operation ended, done
    // or undone: the record then tells that nothing is left to settle.
    class Entry {
    public:
        virtual ~Entry() = default;
        // A batch rename's items have all left their old names.
        virtual void enterSecondPhase() = 0;
        // Item `index`'s item in the way (a transfer that replaces) is about
        // to go to the Trash: only an item so noted is ever taken out of the
        // Trash by the next start, so nothing may go there before this
        // returns. Throws JournalFailure when the note cannot be written, or
        // an earlier note could not be: the operation then fails before the
        // item goes, and undoes its steps.
        virtual void noteTrashing(qsizetype index) = 0;
        // It went to the Trash as `trashed`, so the next start finds it by
        // its name and record there. Never throws: a note that cannot be
        // written is logged, the next start looks for the item by the time
        // of its note of trashing, and the record takes no note after it.
        virtual void noteTrashed(qsizetype index, const TrashedItem &trashed) = 0;
    };

    virtual ~OperationJournal() = default;
    // Records the operation before its first step. Throws JournalFailure
    // (logged) when the record cannot be made or written: the caller decides
    // whether its operation may go on without one (see
    // DefaultFileSystemService).
    virtual std::unique_ptr<Entry> begin(const OperationJournalRecord &record) = 0;
};

// Keeps no record: for tests and benchmarks that never kill an operation,
// and for an operation with nothing to send to the Trash whose record cannot
// be written, which goes on without one.
class NoOperationJournal final : public OperationJournal {
public:
    std::unique_ptr<Entry> begin(const OperationJournalRecord &) override
    {
        struct Nothing final : Entry {
            void enterSecondPhase() override { }
            void noteTrashing(qsizetype) override { }
            void noteTrashed(qsizetype, const TrashedItem &) override { }
        };
        return std::make_unique<Nothing>();
    }
};
