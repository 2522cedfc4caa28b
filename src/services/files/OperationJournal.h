#pragma once

#include "model/operations/OperationJournalRecord.h"

// Where a multi-item file operation records what it is about to do, so that
// the next start can finish or undo what a killed one left (JournalSweep).
// One operation at a time: begin, perhaps enterSecondPhase, end.
class OperationJournal {
public:
    virtual ~OperationJournal() = default;
    // Records the operation before its first step. Never throws: when the
    // record cannot be written, that is logged and the operation goes on
    // without one, as it did before journals existed.
    virtual void begin(const OperationJournalRecord &record) = 0;
    // A batch rename's items have all left their old names.
    virtual void enterSecondPhase() = 0;
    // The operation ended, done or undone: its record goes.
    virtual void end() = 0;
};

// Keeps no record: for tests and benchmarks that never kill an operation.
class NoOperationJournal final : public OperationJournal {
public:
    void begin(const OperationJournalRecord &) override { }
    void enterSecondPhase() override { }
    void end() override { }
};
