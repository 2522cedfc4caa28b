#include "state/navigation/NavigatorListing.h"

#include "model/operations/ErrorReason.h"
#include "platform/files/SysError.h"
#include "services/files/FileSystemService.h"
#include "services/logging/Log.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

// What the worker is handed: values only.
struct NavigatorListing::Job {
    Request request;
    quint64 ticket = 0;
    std::shared_ptr<std::atomic<quint64>> latestTicket;
    QList<FileItem> shown;  // the items shown when the listing started
    quint64 shownGeneration = 0;
    // For a look at single entries: their names, and the listing shown (at
    // shownGeneration) to patch.
    QStringList entryNames;
    std::optional<ItemCatalog> base;
};

namespace {

std::optional<QString> noTag(const QString &)
{
    return std::nullopt;
}

// Lists a folder as the navigator shows it; the error instead of the items
// when that fails.
std::pair<QList<FileItem>, std::optional<NavigatorLoadError>>
listFolder(FileSystemService &fileSystem, const QString &folder, bool showHidden)
{
    try {
        return {fileSystem.listDirectory(folder, showHidden), std::nullopt};
    } catch (const SysError &failure) {
        return {{}, mapLoadError(failure)};
    } catch (const std::exception &failure) {
        ML_LOG(LogCategory::navigator, QString::fromLocal8Bit(failure.what()), LogLevel::error);
        return {{}, NavigatorLoadError::other(ErrorReason::of(0))};
    }
}

}  // namespace

NavigatorListing::NavigatorListing(FileSystemService &fileSystem, RequestSource request,
                                   Apply apply)
    : m_fileSystem(fileSystem)
    , m_request(std::move(request))
    , m_apply(std::move(apply))
{ }

NavigatorListing::~NavigatorListing()
{
    // The worker may be listing with the owner's service: it ends first.
    m_lister.reset();
}

void NavigatorListing::listNow()
{
    m_pendingNames.clear();  // this listing reads them
    const Request request = m_request();
    const quint64 ticket = ++m_loadTicket;
    ++m_fullListings;
    if (m_latestTicket)
        m_latestTicket->store(ticket);

    auto [listed, error] = listFolder(m_fileSystem, request.folder, request.showHidden);

    // A listing runs to its end on this thread, but should anything re-enter
    // while it runs (a nested event loop) and change the folder or start
    // another listing, this result belongs to a folder no longer shown.
    if (ticket != m_loadTicket || request.folder != m_request().folder)
        return;
    m_appliedTicket = ticket;
    m_apply(Result {ItemCatalog(std::move(listed)), std::move(error), {}, 0, {}, {}, {}},
            request.folder);
}

void NavigatorListing::listInBackground()
{
    m_pendingNames.clear();  // this listing reads them
    post({});
}

void NavigatorListing::listChangeInBackground(const QStringList &names, bool wholeFolder)
{
    if (wholeFolder) {
        listInBackground();
        return;
    }
    m_pendingNames.append(names);
    // One look at a time: each is made against the listing shown, and one
    // that finishes after another was applied must be made again. Changes
    // reported meanwhile wait and go together in the next look, so that a
    // folder written into faster than a look takes still shows its changes,
    // instead of looks queuing up and going stale one after the other.
    if (!m_patchInFlight)
        postPendingPatch();
}

void NavigatorListing::postPendingPatch()
{
    if (m_pendingNames.isEmpty())
        return;
    // The names are of the folder shown now; the items may still be the
    // last folder's.
    if (m_itemsGeneration == 0 || m_loadError || m_listedFolder != m_request().folder) {
        listInBackground();
        return;
    }
    Job job;
    job.entryNames = std::exchange(m_pendingNames, {});
    job.entryNames.removeDuplicates();
    job.base = m_catalog.sortingCopy();
    m_patchInFlight = true;
    post(std::move(job));
}

void NavigatorListing::post(Job job)
{
    if (!m_lister) {
        m_lister = std::make_unique<SerialExecutor>();
        m_latestTicket = std::make_shared<std::atomic<quint64>>(m_loadTicket);
    }
    const bool patch = job.base.has_value();
    job.request = m_request();
    job.ticket = ++m_loadTicket;
    if (!patch) {
        m_latestTicket->store(job.ticket);
        ++m_fullListings;
    }
    job.latestTicket = m_latestTicket;
    job.shown = m_catalog.items();
    job.shownGeneration = m_itemsGeneration;
    FileSystemService *fileSystem = &m_fileSystem;
    ++m_inFlight;
    m_lister->post([this, fileSystem, patch, job = std::move(job)] {
        // A full listing queued behind this one makes it needless; the
        // answer is then empty.
        const quint64 latest = job.latestTicket->load();
        std::shared_ptr<Result> listing;
        if (patch ? latest <= job.ticket : latest == job.ticket) {
            listing = std::make_shared<Result>(patch ? makePatchedListing(*fileSystem, job)
                                                     : makeListing(*fileSystem, job));
        }
        // `this` is only named here: the listing waits for this thread
        // before it goes, and a call posted to it then is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, listing, ticket = job.ticket, folder = job.request.folder, patch] {
                receive(listing, ticket, folder, patch);
            },
            Qt::QueuedConnection);
    });
}

void NavigatorListing::receive(std::shared_ptr<Result> listing, quint64 ticket,
                               const QString &folder, bool patch)
{
    --m_inFlight;
    if (patch)
        m_patchInFlight = false;
    // The changes reported meanwhile are looked at for the listing shown once
    // this one is dealt with.
    const auto next = qScopeGuard([this, patch] {
        if (patch)
            postPendingPatch();
    });
    if (!listing)
        return;
    const auto drop = [this, &listing] {
        m_lister->post([listing] {});  // freed there, not here
    };
    // A later listing already asked for is no reason to drop this one: while
    // another program keeps writing into the folder, each listing would be
    // overtaken and none ever shown.
    if (ticket <= m_appliedTicket || folder != m_request().folder) {
        drop();
        return;
    }
    if (listing->patchedNames) {
        if (listing->comparedGeneration != m_itemsGeneration) {
            // Another listing came first: the entries are looked at again
            // for the listing shown now.
            m_pendingNames.append(*listing->patchedNames);
            drop();
            return;
        }
        if (!listing->differs.value_or(true)) {
            drop();
            return;
        }
    }
    m_appliedTicket = ticket;
    m_apply(std::move(*listing), folder);
}

NavigatorListing::Result NavigatorListing::makeListing(FileSystemService &fileSystem,
                                                       const Job &job)
{
    auto [listed, error] = listFolder(fileSystem, job.request.folder, job.request.showHidden);
    Result listing;
    listing.differs = listed != job.shown;
    listing.comparedGeneration = job.shownGeneration;
    listing.catalog = ItemCatalog(std::move(listed));
    listing.error = std::move(error);
    prepareDisplay(listing, job.request);
    return listing;
}

void NavigatorListing::prepareDisplay(Result &listing, const Request &request)
{
    listing.catalog.prepare();
    const DisplayList display = listing.catalog.display(
        request.display.filterQuery, request.display.sortKey, request.display.sortDirection);
    listing.display = std::pair {request.display, display};
    // Grouping 100,000 items takes the GUI thread longer than a frame; the
    // generation in the key is set when the listing is applied.
    if (request.group != GroupKey::none && request.group != GroupKey::tag) {
        listing.grouping = ItemGrouping::make(
            ItemGrouping::Key {request.display, request.group, {}, 0}, display, noTag, {});
    }
}

NavigatorListing::Result NavigatorListing::makePatchedListing(FileSystemService &fileSystem,
                                                              const Job &job)
{
    QList<FileItem> found;
    try {
        found = fileSystem.listEntries(job.request.folder, job.entryNames, job.request.showHidden);
    } catch (const std::exception &) {
        // The folder cannot be read: a full listing says why.
        return makeListing(fileSystem, job);
    }
    // What the named entries were, and what they are now; only those that
    // differ are replaced. Matched by the exact name in the path: two names
    // that are not valid UTF-8 may show alike.
    // Looked up by views into the paths: a change looks at every row of the
    // folder, and only a few names are wanted.
    QSet<QStringView> names;
    names.reserve(job.entryNames.size());
    for (const QString &name : job.entryNames)
        names.insert(name);
    QHash<QString, const FileItem *> shownByName;
    for (const FileItem &item : job.base->items()) {
        const QString &path = item.id();
        const QStringView name = QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (names.contains(name))
            shownByName.insert(name.toString(), &item);
    }
    QHash<QString, const FileItem *> foundByName;
    for (const FileItem &item : std::as_const(found))
        foundByName.insert(lastPathComponent(item.id()), &item);
    QSet<QString> removed;
    QList<FileItem> added;
    for (const QString &name : job.entryNames) {
        const FileItem *before = shownByName.value(name);
        const FileItem *now = foundByName.value(name);
        if (before && now && *before == *now)
            continue;
        if (before)
            removed.insert(before->id());
        if (now)
            added.append(*now);
    }

    Result listing;
    listing.patchedNames = job.entryNames;
    listing.comparedGeneration = job.shownGeneration;
    listing.differs = !removed.isEmpty() || !added.isEmpty();
    if (!*listing.differs)
        return listing;
    listing.catalog = job.base->patched(removed, added);
    prepareDisplay(listing, job.request);
    return listing;
}

ItemCatalog NavigatorListing::swapIn(Result &result, const QString &folder)
{
    m_listedFolder = folder;
    ++m_itemsGeneration;
    result.catalog.shareOrderMemoryWith(m_catalog);
    return std::exchange(m_catalog, std::move(result.catalog));
}
