#pragma once

#include "model/keys/KeyCommand.h"
#include "model/keys/PaletteItem.h"
#include "model/lists/Bookmark.h"
#include "model/lists/VisitHistoryEntry.h"
#include "state/palette/PaletteFolderRows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class AppState;
class BookmarkStore;
class LanguageEnvironment;
class UuidSource;
class VisitHistoryStore;

// The model of the command palette: the ranked rows for the typed query
// (commands, visited folders, bookmarks), the highlighted row, the commands
// recently run from it, and running the chosen row. GUI thread only.
//
// Every property notifies only when its value changes, except the dispatcher,
// which notifies on every assignment. A rebuilt list of rows always differs
// from the old one (every row gets a fresh id) unless both are empty.
//
// A keystroke ranks the rows without building them: over tens of thousands
// of bookmarks, building every row took most of a frame, while a list shows
// a dozen. `itemAt` builds one row, `items` all of them.
class CommandPaletteStore final : public QObject {
    Q_OBJECT
public:
    using Dispatch = std::function<void(const KeyCommand &)>;

    // The collaborators must outlive the store. When the interface language
    // changes the rows are rebuilt in the new language for the current query,
    // on the next turn of the event loop.
    CommandPaletteStore(BookmarkStore &bookmarkStore, AppState &appState,
                        VisitHistoryStore &visitHistoryStore,
                        LanguageEnvironment &languageEnvironment, UuidSource &uuids,
                        QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented; }
    // The view closes the palette (Escape) by setting false.
    void setPresented(bool presented);
    const QString &query() const { return m_query; }
    // Every assignment rebuilds the rows and selects the first, also when the
    // text stays the same.
    void setQuery(const QString &query);
    qint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(qint64 index);
    qsizetype itemCount() const { return qsizetype(m_rows.size()); }
    // The row at `row` (0 <= row < itemCount()), built when asked.
    PaletteItem itemAt(qsizetype row) const;
    // Every row, built on the first call after the rows change: costly over
    // many bookmarks, where a view asks `itemAt` for the rows it shows.
    const QList<PaletteItem> &items() const;
    // Set when a chosen folder no longer exists; the view decides when it
    // goes away.
    const std::optional<QString> &navigationErrorMessage() const
    {
        return m_navigationErrorMessage;
    }
    // The view has shown the message: the same folder chosen again reports
    // it again.
    void clearNavigationErrorMessage();
    // The browser pane's dispatcher, installed while the pane is shown.
    const std::optional<Dispatch> &keyCommandDispatch() const { return m_keyCommandDispatch; }
    void setKeyCommandDispatch(std::optional<Dispatch> dispatch);
    // Newest first, at most five, no duplicates; kept for the process only.
    const QList<KeyCommand> &recentCommandKeys() const { return m_recentCommandKeys; }

    // Opens the palette at the empty query and the first row.
    void present();
    // Both wrap around; nothing without rows.
    void selectNext();
    void selectPrevious();
    // Runs the selected row (a command through `dispatch`, which may be
    // empty; a folder in the active tab) and closes the palette, also when
    // no row is selected.
    void executeSelected(const Dispatch &dispatch);

Q_SIGNALS:
    void isPresentedChanged(bool presented);
    void queryChanged(const QString &query);
    void selectedIndexChanged(qint64 index);
    void itemsChanged();
    void navigationErrorMessageChanged(const std::optional<QString> &message);
    void keyCommandDispatchChanged();
    void recentCommandKeysChanged(const QList<KeyCommand> &commands);

private:
    struct CatalogCommand {
        KeyCommand command;
        QString title;
        QString hint;
    };
    // A row of the current ranking: a command row built by the ranking, or
    // a folder of the visits or bookmarks prepared for it.
    struct RankedRow {
        enum class Source : quint8 { Command, Visit, Bookmark };
        Source source = Source::Command;
        // Into m_commandRows, or the folder and its score.
        FuzzyMatcher::FolderHit hit;
    };
    QList<CatalogCommand> catalogCommands() const;
    void refresh();
    std::vector<RankedRow> queriedRows();
    std::vector<RankedRow> unqueriedRows();
    void recordRecentCommand(const KeyCommand &command);
    void navigateToFolder(const QString &url);
    void setRows(std::vector<RankedRow> rows);
    void setNavigationErrorMessage(const QString &message);

    BookmarkStore &m_bookmarkStore;
    AppState &m_appState;
    VisitHistoryStore &m_visitHistoryStore;
    LanguageEnvironment &m_languageEnvironment;
    UuidSource &m_uuids;

    bool m_isPresented = false;
    QString m_query;
    qint64 m_selectedIndex = 0;
    // The current ranking, the command rows it refers to and the id its
    // rows' ids are drawn from.
    std::vector<RankedRow> m_rows;
    QList<PaletteItem> m_commandRows;
    QUuid m_rowIdBase;
    mutable std::optional<QList<PaletteItem>> m_items;  // built by items()
    std::optional<QString> m_navigationErrorMessage;
    std::optional<Dispatch> m_keyCommandDispatch;
    QList<KeyCommand> m_recentCommandKeys;
    PaletteFolderRows<VisitHistoryEntry> m_visitRows;
    PaletteFolderRows<Bookmark> m_bookmarkRows;
};
