#pragma once

#include "model/search/SearchHit.h"
#include "services/desktop/FileOpener.h"
#include "views/popovers/FieldKeyFilter.h"
#include "views/popovers/PopoverRow.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Beeper;
class Clock;
class FileSearchStore;
class LanguageEnvironment;
class PopoverList;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class SettingsTabStore;
struct PopoverLayout;

// The file search sheet: type part of a name, pick one of the ranked hits
// of the whole-disk index with Up and Down (or a click), open it in a new
// tab with Return or in its default application with Ctrl+Return; Ctrl+,
// or the gear opens the search settings; Escape empties the field, then
// closes. The view holds no search logic: the field is the store's query,
// the list its results, the line under the field its build state. 480
// pixels wide, growing with the hits up to twelve rows. The window shell
// shows it while FileSearchStore::showPopover() is true; it closes itself
// by clearing that flag. GUI thread.
//
// Each change of the results while it is shown writes one latency line to
// the search log, as a debug line (it holds the query).
class FileSearchPopoverView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 480;
    // The search tab of the settings window, which Ctrl+, opens.
    static constexpr int searchSettingsTab = 4;

    struct Services {
        const Clock &clock;  // the store's clock: the trace compares its stamps
        FileOpener &opener;  // Ctrl+Return
        Beeper &beeper;  // a hit that has gone
        SettingsTabStore &settingsTabs;
        std::function<void()> openSettings;  // shows the settings window
        // Ctrl+Return on a hit nothing opens: says why where the user is.
        std::function<void(const QString &path, const FileOpenFailure &reason)> notOpened;
    };

    // Everything handed in must outlive the view.
    FileSearchPopoverView(FileSearchStore &store, LanguageEnvironment &language, Services services,
                          QWidget *parent = nullptr);
    ~FileSearchPopoverView() override;

    // The sheet's height for a number of hits: 331 without hits, else
    // 135 + 40 a hit up to twelve.
    static int contentHeight(qsizetype hits);
    // A hit's row: its name over its path, a folder or document symbol.
    static PopoverRow rowFor(const SearchHit &hit);

    const std::optional<QString> &selectedID() const { return m_selectedID; }
    QLineEdit *queryField() const { return m_field; }
    PopoverList *list() const { return m_list; }
    QToolButton *settingsButton() const { return m_settings; }
    // The line shown while there are no hits: the building state, or the
    // no-match text; hidden when neither applies.
    QLabel *stateLine() const { return m_stateLabel; }
    bool showsBuildingIndicator() const;
    const PopoverLayout &frame() const { return *m_layout; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    FieldKeys fieldKeys();
    void openSelected(bool inDefaultApplication);
    void openSearchSettings();
    void resultsChanged();
    void setSelectedID(const std::optional<QString> &id);
    std::optional<qsizetype> selectedRow() const;
    void relabel();
    void updateRows();
    void updateState();
    void renderTrace();

    FileSearchStore &m_store;
    LanguageEnvironment &m_language;
    Services m_services;
    std::unique_ptr<PopoverLayout> m_layout;
    QToolButton *m_settings;
    QLineEdit *m_field;
    QStackedWidget *m_results;
    QWidget *m_stateArea;
    QWidget *m_busy;
    QLabel *m_stateLabel;
    PopoverList *m_list;
    std::optional<QString> m_selectedID;
    bool m_appeared = false;
};
