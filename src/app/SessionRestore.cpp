/*
 * Turns a saved session into the AppState the window starts with. restore walks the saved tabs
 * through restoreTab, clamps the active index and the thumbnail width, and falls back to a single
 * unpinned tab at home with a new id when no tab results. restoreTab passes every saved path
 * through usablePath, dropping unusable history entries and selections.
 */
#include "app/SessionRestore.h"

#include "model/basics/UuidSource.h"
#include "state/thumbnails/ThumbnailPanelModel.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// An absolute, cleaned folder; none for an empty or relative one, which would
// otherwise be read against the working directory.
std::optional<QString> usablePath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::unique_ptr<BrowserTab> restoreTab(const TabState &saved,
                                       const SessionRestore::Context &context)
{
    const QString folder = usablePath(saved.currentPath).value_or(context.homePath);
    auto navigator = context.navigatorFactory(folder);

    QStringList history;
    for (const QString &entry : saved.history) {
        if (const auto path = usablePath(entry))
            history << *path;
    }
    // With every entry dropped, the history becomes only the folder the navigator opened, at index
    // 0.
    if (history.isEmpty()) {
        navigator->setHistory({navigator->currentPath()}, 0);
    } else {
        const qint64 last = history.size() - 1;
        // The saved index is clamped to the cleaned list: five saved entries with two dropped and
        // a saved index of 4 give index 2.
        navigator->setHistory(history, int(std::clamp<qint64>(saved.historyIndex, 0, last)));
    }
    navigator->view().selectOnly(saved.selectedItem ? usablePath(*saved.selectedItem)
                                                    : std::nullopt);
    // A NaN or infinite offset leaves the navigator's own offset as it is.
    if (std::isfinite(saved.scrollOffset))
        navigator->setScrollOffset(saved.scrollOffset);
    // A tab saved with a null id gets a fresh one from the UUID source.
    return std::make_unique<BrowserTab>(saved.id.isNull() ? context.uuids.make() : saved.id,
                                        std::move(navigator), saved.isPinned);
}

}  // namespace

double SessionRestore::clampedThumbnailWidth(double width)
{
    return ThumbnailPanelWidth::clamped(width);
}

std::unique_ptr<AppState> SessionRestore::restore(const std::optional<Session> &session,
                                                  const Context &context)
{
    std::vector<std::unique_ptr<BrowserTab>> tabs;
    qsizetype activeIndex = 0;
    bool helpVisible = true;
    bool thumbnailVisible = false;
    double thumbnailWidth = ThumbnailPanelWidth::fallback;

    if (session) {
        for (const TabState &saved : session->tabs)
            tabs.push_back(restoreTab(saved, context));
        // Without tabs the index stays 0; with three tabs a saved index of 7 gives 2, and -1 gives
        // 0.
        if (!tabs.empty())
            activeIndex = qsizetype(
                std::clamp<qint64>(session->activeTabIndex, 0, qint64(tabs.size()) - 1));
        helpVisible = session->helpPanelVisible;
        thumbnailVisible = session->thumbnailPanelVisible;
        thumbnailWidth = clampedThumbnailWidth(session->thumbnailPanelWidth);
    }
    if (tabs.empty())
        tabs.push_back(std::make_unique<BrowserTab>(
            context.uuids.make(), context.navigatorFactory(context.homePath), false));

    return std::make_unique<AppState>(std::move(tabs), activeIndex, helpVisible, thumbnailVisible,
                                      thumbnailWidth, context.navigatorFactory, context.homePath,
                                      context.fileSystem, context.uuids, context.stores);
}
