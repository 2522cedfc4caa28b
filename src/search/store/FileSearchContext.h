#pragma once

#include "model/search/NoiseExclusionMatcher.h"
#include "search/store/FileSearchState.h"
#include "search/store/SearchIndexHandle.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>
#include <stop_token>

class Clock;
class CrawlSource;
class EventClock;
class IndexScopeSource;
class Scheduler;
class VolumeVerdicts;

// What the file search store asks of the rest of the program, handed in at
// construction. Each must outlive the store; the clock also the search
// passes still on the index's worker, which read it there.
struct FileSearchRoles {
    IndexScopeSource &scope;
    CrawlSource &crawl;
    VolumeVerdicts &verdicts;
    EventClock &events;
    Scheduler &scheduler;
    const Clock &clock;
};

// The folder of the index database at `databasePath` as a path rule: every
// crawl and every event batch leaves it out, so the index never lists its
// own files.
NoiseExclusionMatcher::Rule indexFolderRule(const QString &databasePath);

// What the file search store shares with its flows: the index handle, the
// published state, the roles handed in, and the end of the store.
//
// The store and every flow hold it by std::shared_ptr, so a flow's step that
// resumes after the store is gone finds everything it touches still there.
// The store's destructor ends it: ending() is stopped (flows stop at their
// next step, tasks kept in TaskHandles made with it stop too), roles()
// answers with inert stand-ins from then on (what was handed in need only
// outlive the store), and what post() still holds is dropped. GUI thread.
class FileSearchContext {
public:
    using Rule = NoiseExclusionMatcher::Rule;

    FileSearchContext(std::unique_ptr<SearchIndex> index,
                      std::unique_ptr<SearchIndexDatabase> database, const QString &databasePath,
                      FileSearchRoles roles);
    ~FileSearchContext();
    FileSearchContext(const FileSearchContext &) = delete;
    FileSearchContext &operator=(const FileSearchContext &) = delete;

    SearchIndexHandle &index() { return m_index; }
    FileSearchState &state() { return *m_state; }
    const FileSearchState &state() const { return *m_state; }
    const FileSearchRoles &roles() const;

    const Rule &indexFolderRule() const { return m_indexFolderRule; }
    // The user's noise exclusions as they stand, with the index's own
    // folder: what a crawl and an event batch leave out.
    QList<Rule> currentRules() const;

    std::stop_token ending() const { return m_ending.get_token(); }
    bool hasEnded() const { return m_ending.stop_requested(); }
    void end();

    // Runs `action` later on this thread, unless the store has ended by
    // then: an action may use the store's flows by plain pointer. Any thread
    // until end() (the store stops its watcher first), then this one.
    template<typename Action>
    void post(Action action) const
    {
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver.get(), std::move(action), Qt::QueuedConnection);
    }
    // The receiver of connections that must end with the store.
    QObject *receiver() const { return m_receiver.get(); }

private:
    class EndedRoles;

    SearchIndexHandle m_index;
    std::unique_ptr<FileSearchState> m_state;
    FileSearchRoles m_roles;
    Rule m_indexFolderRule;
    std::stop_source m_ending;
    std::unique_ptr<QObject> m_receiver;
    // Made at the end.
    std::unique_ptr<EndedRoles> m_ended;
    std::unique_ptr<FileSearchRoles> m_endedRoles;
};
