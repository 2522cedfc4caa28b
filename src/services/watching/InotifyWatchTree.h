#pragma once

#include "model/search/IndexChange.h"
#include "platform/watching/Inotify.h"
#include "platform/watching/MountTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The watches of one inotify descriptor on every folder below a set of
// roots, and the translation of its records into index changes. inotify
// watches one folder per watch and names entries relative to it, so this
// keeps the folder tree: which watch is which folder, under which path.
//
// Placing watches: breadth first from each root, so that near the top is
// watched first when the budget runs short. A folder on a network, FUSE or
// kernel file system is not entered (MountCrossing), nor is a folder already
// watched under another path that still leads to it (a bind mount, perhaps of
// an ancestor). One watched under a path that no longer leads to it was moved
// where the walk meets it without a record of its arrival (into a folder not
// watched yet): its watches are kept and follow it to its new path. A folder
// found after the budget (or the system's own limit) ran out gets no watch
// and is listed by unwatchedFolders(), standing for itself and everything
// below it.
//
// Records become changes, in order:
// - an entry created, deleted, moved away or moved in: one change with
//   `created`, `removed` or `renamed`, and `isDirectory` for a folder;
// - a folder created, moved in or renamed within the tree is followed by a
//   second change for its new path with only `mustRescanSubtree`: what it
//   holds arrived there without events of its own. A new or moved-in folder
//   gets its watches; a folder moved within the tree keeps them, under its
//   new path; one moved out of the tree loses them and goes silent;
// - between those two for a created folder: a `created` change for each
//   entry listed below it while its watches were placed (made before them),
//   up to Options::reportBudget of them, and left out where the path is not
//   valid UTF-8. An entry made after its folder's watch and before the
//   listing is reported twice: harmless, as creating an entry again changes
//   nothing;
// - a root deleted or moved away: a `removed` or `renamed` change for it; it
//   is no longer watched;
// - a lost queue (IN_Q_OVERFLOW): a `mustRescanSubtree` change for every root,
//   then the watches are placed afresh, since folders came and went unseen.
// Paths are the root as given joined with the raw names below it, decoded as
// UTF-8. A path that is not valid UTF-8 (its own name or a folder above it)
// becomes no change at all, as the crawl leaves it out: decoded with U+FFFD it
// would name a place that does not exist. Its folders are watched all the
// same, and a rename to a valid name reports them like any folder moved in.
//
// Not thread-safe: its owner calls it from one thread at a time.
class InotifyWatchTree {
public:
    // Reporting what a new folder holds only makes it findable before its
    // rescan. A folder that arrives whole (a hard-linked copy, an unpacked
    // archive) may hold hundreds of thousands of entries: reporting them all
    // would keep the tree busy (and its owner's readers waiting) and hand the
    // store one huge batch, for what the rescan finds anyway.
    static constexpr int kReportedPerCreatedFolder = 10'000;

    struct Options {
        // At most this many watches; folders beyond are left unwatched.
        int watchBudget = 0;
        // At most this many entries below one created folder are reported;
        // its rescan, which follows anyway, finds the others.
        int reportBudget = kReportedPerCreatedFolder;
        // The mount table, for the file systems a walk may enter.
        std::function<QList<MountEntry>()> mountTable = readMountTable;
        // Asked between folders of a walk; true ends the walk early.
        std::function<bool()> cancelled = [] { return false; };
    };

    InotifyWatchTree(Inotify &inotify, const QStringList &roots, Options options);
    ~InotifyWatchTree();
    InotifyWatchTree(const InotifyWatchTree &) = delete;
    InotifyWatchTree &operator=(const InotifyWatchTree &) = delete;

    // Places the watches below every root.
    void watchAll();
    // Turns records read from the descriptor into changes, keeping the
    // watches in step with the folders that come and go.
    QList<IndexChange> apply(const QList<InotifyRecord> &records);

    // In text order; a folder whose path is not valid UTF-8 is not listed.
    QStringList watchedFolders() const;
    QStringList unwatchedFolders() const;

private:
    struct Node {
        QByteArray name;  // a root's whole path as given
        Node *parent = nullptr;
        int wd = -1;
        dev_t device = 0;
        std::map<QByteArray, std::unique_ptr<Node>> children;
    };
    struct Visit {
        Node *node;
        std::optional<dev_t> parentDevice;  // none for a root
    };

    // Places the watches from `queue` on; with `listed`, the entries of the
    // folders watched are added to it as created, up to the report budget.
    void walk(std::deque<Visit> queue, QList<IndexChange> *listed = nullptr);
    void translate(const InotifyRecord &record, QList<IndexChange> &changes);
    void folderArrived(Node *parent, const InotifyRecord &record, QList<IndexChange> &changes);
    void restart(QList<IndexChange> &changes);
    bool takeOver(Node *owner, Node *met);
    Node *adopt(Node *parent, const QByteArray &name, std::unique_ptr<Node> child);
    std::unique_ptr<Node> detach(Node *node);
    void forget(Node *node);
    void unregister(Node &node);
    QByteArray pathOf(const Node *node) const;
    QStringList pathsOf(const QList<const Node *> &nodes) const;

    Inotify &m_inotify;
    QStringList m_rootPaths;
    Options m_options;
    MountCrossing m_crossing;
    std::vector<std::unique_ptr<Node>> m_roots;  // null where a root is gone
    QHash<int, Node *> m_byWatch;
    QSet<Node *> m_unwatched;
    QHash<uint32_t, Node *>
        m_movedAway;  // folders moved from, by cookie, awaiting their other half
};
