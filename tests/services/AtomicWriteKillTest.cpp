#include "model/datafiles/CollectionFilesJson.h"
#include "model/datafiles/JsonError.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Kills and reaps the writer when the test leaves early, so a failed check
// never leaves a process writing behind it.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid)
        : m_pid(pid)
    { }
    ~ChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Kills the process and returns its wait status.
    int killAndWait()
    {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        return status;
    }

private:
    pid_t m_pid;
};

QMap<QString, QString> tagsOfSize(int count, const QString &tag)
{
    QMap<QString, QString> tags;
    for (int i = 0; i < count; ++i)
        tags.insert(QStringLiteral("/folder/item-%1").arg(i), tag);
    return tags;
}

// A writer process saves two different tag maps in turn, without end, and is
// killed at a random moment. Whatever moment that was, "tags.json" must read
// as one of the two maps, both while the writer runs and after its death.
TEST(AtomicWrite, AKilledWriterNeverLeavesATornFile)
{
    TempTree tree;
    const QString folder = tree.path("data");
    const QString file = folder + "/tags.json";
    const QMap<QString, QString> small = tagsOfSize(50, "red");
    const QMap<QString, QString> large = tagsOfSize(5000, "blue");
    SystemClock clock;
    RandomUuidSource uuids;
    DefaultPersistenceService(folder, clock, uuids).saveTags(small);

    const auto decodesWhole = [&](const QByteArray &bytes) {
        try {
            const QMap<QString, QString> tags = decodeTagStoreFile(bytes).tags;
            return tags == small || tags == large;
        } catch (const JsonError &) {
            return false;
        }
    };

    std::mt19937 random(20260102);
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            try {
                DefaultPersistenceService service(folder, clock, uuids);
                for (;;) {
                    service.saveTags(large);
                    service.saveTags(small);
                }
            } catch (...) {
                _exit(1);
            }
        }
        ChildProcess child(writer);
        const int reads = std::uniform_int_distribution<int>(0, 300)(random);
        for (int i = 0; i < reads; ++i) {
            QFile current(file);
            ASSERT_TRUE(current.open(QIODevice::ReadOnly)) << "round " << round;
            ASSERT_TRUE(decodesWhole(current.readAll())) << "round " << round << ", read " << i;
        }
        const int status = child.killAndWait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        QFile last(file);
        ASSERT_TRUE(last.open(QIODevice::ReadOnly));
        ASSERT_TRUE(decodesWhole(last.readAll())) << "round " << round;
    }
}

}  // namespace
