#pragma once

#include "model/files/FileItem.h"
#include "model/files/SortKey.h"
#include "services/scheduling/SerialExecutor.h"
#include "state/navigation/ItemCatalog.h"
#include "state/navigation/ItemGrouping.h"
#include "state/navigation/NavigatorLoadError.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class FileSystemService;

// A folder view's listing: the items of the folder last listed with their
// load error, and the listings under way. A folder is listed on the GUI
// thread (listNow) or on a worker thread, where the listing's lookups and
// its display list in the view's filter and sort are made too: the GUI
// thread only swaps them in when they arrive, so a folder of 100,000 items
// listed again and again (another program writing into it) leaves the
// window responsive. A result for a folder no longer shown, or older than
// the listing shown, is dropped; a listing still queued behind a later one
// is skipped. Destroying the listing waits for a listing under way.
//
// The owner says what to list (the folder shown, its hidden files, the
// view's display and grouping) and applies each result that arrives, by the
// two functions it hands in; GUI thread only.
class NavigatorListing : public QObject {
public:
    // What a listing is made for.
    struct Request {
        QString folder;
        bool showHidden = false;
        DisplayKey display;
        GroupKey group = GroupKey::none;
    };
    // A listing, with what could be made of it away from the GUI thread.
    struct Result {
        ItemCatalog catalog;
        std::optional<NavigatorLoadError> error;
        // Whether the items differ from those shown at `comparedGeneration`.
        std::optional<bool> differs;
        quint64 comparedGeneration = 0;
        // The display list for the filter and sort of the key (its
        // generation is set when the listing is applied).
        std::optional<std::pair<DisplayKey, DisplayList>> display;
        // That display list in the groups of the request's group key, unless
        // that needs the tags (and so the GUI thread).
        std::optional<ItemGrouping> grouping;
        // A patch of the listing shown at comparedGeneration, made for these
        // entry names: it fits no other listing.
        std::optional<QStringList> patchedNames;
    };
    using RequestSource = std::function<Request()>;
    // Called with each result to show; the owner calls swapIn with it.
    using Apply = std::function<void(Result result, const QString &folder)>;

    // `fileSystem` must outlive the listing.
    NavigatorListing(FileSystemService &fileSystem, RequestSource request, Apply apply);
    ~NavigatorListing() override;

    const ItemCatalog &catalog() const { return m_catalog; }
    const std::optional<NavigatorLoadError> &loadError() const { return m_loadError; }
    // Moves by one each time a listing result (success or failure) is applied.
    quint64 itemsGeneration() const { return m_itemsGeneration; }
    // The folder the items were listed from: until a new folder's listing
    // arrives, the last folder's.
    const QString &listedFolder() const { return m_listedFolder; }
    // Counts the listings of the whole folder started (not the looks at
    // single entries).
    quint64 startedCount() const { return m_fullListings; }
    // Whether a listing started on the worker has not come back yet.
    bool isListing() const { return m_inFlight > 0; }

    // Lists the folder now, on this thread, and applies the result.
    void listNow();
    // Lists the folder on the worker thread.
    void listInBackground();
    // After a change in the folder: when the change names its entries, only
    // those are looked at again on the worker and the listing shown is
    // patched with what differs (items added, removed or replaced, placed
    // into the sort orders it already has), so another program writing into
    // a folder of 100,000 items costs little and shows soon. A change of the
    // whole folder, a folder not listed yet or shown with a load error, or
    // whose last listing is of another folder, lists it all again.
    void listChangeInBackground(const QStringList &names, bool wholeFolder);

    // Makes `result`, a listing of `folder`, the one shown (the generation
    // moves), and returns the catalog it replaces. The error is the caller's
    // to take from the result.
    ItemCatalog swapIn(Result &result, const QString &folder);
    // Frees `values` on the worker thread (here without one): freeing
    // 100,000 items takes milliseconds the window can use.
    template<typename... Values>
    void discard(Values &&...values)
    {
        if (m_lister)
            m_lister->post([... kept = std::forward<Values>(values)] {});
    }
    void setLoadError(const std::optional<NavigatorLoadError> &error) { m_loadError = error; }

private:
    struct Job;
    static Result makeListing(FileSystemService &fileSystem, const Job &job);
    static Result makePatchedListing(FileSystemService &fileSystem, const Job &job);
    // The display list (and grouping) of the request's view, made with the
    // catalog's lookups away from the GUI thread.
    static void prepareDisplay(Result &listing, const Request &request);
    void post(Job job);
    void postPendingPatch();
    void receive(std::shared_ptr<Result> listing, quint64 ticket, const QString &folder,
                 bool patch);

    FileSystemService &m_fileSystem;
    RequestSource m_request;
    Apply m_apply;
    ItemCatalog m_catalog;
    std::optional<NavigatorLoadError> m_loadError;
    quint64 m_itemsGeneration = 0;
    QString m_listedFolder;
    // Counts listings started, so that a result that arrives after a newer
    // listing or a change of folder is dropped instead of shown. The worker
    // reads the shared copy (the last full listing asked for) to skip a
    // listing, or a look at single entries, a later full listing overtook.
    quint64 m_loadTicket = 0;
    // The listing shown now; an older one that arrives later is dropped.
    quint64 m_appliedTicket = 0;
    std::shared_ptr<std::atomic<quint64>> m_latestTicket;
    // The listings posted to the worker that have not come back.
    int m_inFlight = 0;
    quint64 m_fullListings = 0;
    // Whether a look at single entries is on the worker, and the names
    // reported since that wait for the next look.
    bool m_patchInFlight = false;
    QStringList m_pendingNames;
    // The worker thread, made on its first use; it also frees replaced
    // listings.
    std::unique_ptr<SerialExecutor> m_lister;
};
