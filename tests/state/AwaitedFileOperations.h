#pragma once

#include "model/operations/BatchRenameRule.h"
#include "model/operations/ConflictResolution.h"
#include "model/operations/TransferMode.h"
#include "state/app/FileOperations.h"
#include "state/app/OperationOutcome.h"

#include <QSet>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The file operations on the marked items, started the way the program
// starts them (the file steps on the worker thread), each waited for until
// it has ended: once it returns, the changed paths have reached every store
// and navigator and the outcome is the one a sheet would show.
class AwaitedFileOperations {
public:
    explicit AwaitedFileOperations(FileOperations &operations)
        : m_operations(operations)
    { }

    OperationOutcome move(const QString &destination,
                          const QList<ConflictResolution> &resolutions) const
    {
        return transfer(TransferMode::move, destination, resolutions);
    }
    OperationOutcome copy(const QString &destination,
                          const QList<ConflictResolution> &resolutions) const
    {
        return transfer(TransferMode::copy, destination, resolutions);
    }
    OperationOutcome deleteMarked() const
    {
        return awaited<OperationOutcome>(
            [this](auto done) { m_operations.deleteMarkedInBackground(std::move(done)); });
    }
    OperationOutcome batchRename(const BatchRenameRule &rule) const
    {
        return awaited<OperationOutcome>([this, &rule](auto done) {
            m_operations.batchRenameMarkedInBackground(rule, std::move(done));
        });
    }
    // The names a transfer into `folder` would find there.
    QSet<QString> existingNames(const QString &folder) const
    {
        return awaited<QSet<QString>>([this, &folder](auto done) {
            m_operations.existingNamesInBackground(folder, std::move(done));
        });
    }

private:
    OperationOutcome transfer(TransferMode mode, const QString &destination,
                              const QList<ConflictResolution> &resolutions) const
    {
        return awaited<OperationOutcome>([&](auto done) {
            m_operations.transferMarkedInBackground(mode, destination, resolutions,
                                                    std::move(done));
        });
    }

    // Hands `start` a completion and waits for it to be called. The result
    // is shared with the completion: one that comes after a failed wait
    // writes into it, not into a returned frame.
    template<typename Result, typename Start>
    static Result awaited(Start start)
    {
        const auto result = std::make_shared<std::optional<Result>>();
        start(std::function<void(const Result &)>(
            [result](const Result &ended) { *result = ended; }));
        if (!QTest::qWaitFor([&result] { return result->has_value(); }, 10'000))
            ADD_FAILURE() << "the file operation did not end";
        return result->value_or(Result {});
    }

    FileOperations &m_operations;
};
