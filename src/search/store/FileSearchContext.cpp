#include "search/store/FileSearchContext.h"

#include "model/basics/Clock.h"
#include "model/files/Paths.h"
#include "search/store/CrawlSource.h"
#include "search/store/EventClock.h"
#include "search/store/IndexScopeSource.h"
#include "search/store/VolumeVerdicts.h"
#include "services/scheduling/QtScheduler.h"

#include <QFileInfo>

// What the flows reach once the store has ended: nothing to crawl, no roots,
// no rules, and timers that still fire, so that a step that goes on after
// the end finds its next stop check instead of anything freed.
class FileSearchContext::EndedRoles final
    : public IndexScopeSource
    , public CrawlSource
    , public VolumeVerdicts
    , public EventClock
    , public Clock {
public:
    QStringList roots() override { return {}; }
    QStringList deferredRoots() override { return {}; }
    QStringList protectedSubdirs() override { return {}; }
    QList<Rule> exclusionRules() override { return {}; }

    std::shared_ptr<CrawlStream> crawl(const QString &, const QList<Rule> &) override
    {
        // An empty stream that is already finished, so a reader gets no batch and sees the end at
        // once.
        return finished<CrawlStream>();
    }
    std::shared_ptr<ListingStream> changedFolders(const QStringList &, const QList<Rule> &,
                                                  quint64) override
    {
        return finished<ListingStream>();
    }

    void forgetAllBackupVerdicts() override { }
    void forgetBackupVerdict(const QString &) override { }
    // No volume counts as indexable after the end, so no new root comes into the index.
    bool isIndexableVolume(const QString &) override { return false; }

    quint64 currentEventId() override { return 0; }

    // Time still comes from a real SystemClock, so waits measured against it still run out.
    QDateTime now() const override { return m_clock.now(); }
    std::chrono::nanoseconds uptime() const override { return m_clock.uptime(); }

    // A real scheduler, so timers a flow is still waiting on fire and the flow reaches its next
    // stop check.
    QtScheduler scheduler;

private:
    template<typename Stream>
    static std::shared_ptr<Stream> finished()
    {
        auto stream = Stream::create(1);
        stream->finish();
        return stream;
    }

    SystemClock m_clock;
};

// QFileInfo::absolutePath() gives the folder that holds the file, so "/a/b/index.db" yields an
// anchor on the standardized "/a/b".
NoiseExclusionMatcher::Rule indexFolderRule(const QString &databasePath)
{
    return NoiseExclusionMatcher::Rule::pathAnchor(
        standardizedPath(QFileInfo(databasePath).absolutePath()));
}

FileSearchContext::FileSearchContext(std::unique_ptr<SearchIndex> index,
                                     std::unique_ptr<SearchIndexDatabase> database,
                                     const QString &databasePath, FileSearchRoles roles)
    : m_index(std::move(index), std::move(database))
    , m_state(std::make_unique<FileSearchState>(roles.clock.uptime()))
    , m_roles(roles)
    , m_indexFolderRule(::indexFolderRule(databasePath))
    , m_receiver(std::make_unique<QObject>())
{ }

FileSearchContext::~FileSearchContext() = default;

const FileSearchRoles &FileSearchContext::roles() const
{
    return m_endedRoles ? *m_endedRoles : m_roles;
}

QList<FileSearchContext::Rule> FileSearchContext::currentRules() const
{
    // The user's rules are fetched again on each call, so a change to the exclusions shows in the
    // next crawl; the index folder rule is appended to that copy.
    QList<Rule> rules = roles().scope.exclusionRules();
    rules.append(m_indexFolderRule);
    return rules;
}

void FileSearchContext::end()
{
    if (hasEnded())
        return;
    m_ended = std::make_unique<EndedRoles>();
    // One EndedRoles object plays every role, and its own scheduler serves as the scheduler.
    m_endedRoles = std::make_unique<FileSearchRoles>(
        FileSearchRoles {*m_ended, *m_ended, *m_ended, *m_ended, m_ended->scheduler, *m_ended});
    // Deleting the receiver drops what is queued for it and every
    // connection made to it.
    m_receiver.reset();
    m_ending.request_stop();
}
