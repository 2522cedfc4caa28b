#pragma once

#include "views/popovers/FilteredListSheet.h"

#include <QStringList>

#include <functional>

class AppState;
class Beeper;
class Scheduler;
class UndoToast;
class VisitHistoryPopoverModel;
class VisitHistoryStore;

// The visit-history sheet: the folders visited, newest first, narrowed by a
// fuzzy filter; Up and Down move, Return opens the folder in a new tab,
// Ctrl+D removes it from the history (Ctrl+Z or the toast's button puts it
// back within five seconds), Escape clears the filter and then closes. It
// lists only folders that exist when it opens. 420 pixels wide, growing with
// the history up to twelve rows. The window shell shows it while
// VisitHistoryStore::showPopover() is true; it closes itself by clearing
// that flag. GUI thread.
class VisitHistoryPopoverView final : public FilteredListSheet {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 420;

    struct Services {
        Scheduler &scheduler;  // the undo offer's five seconds
        Beeper &beeper;  // a folder that has gone
        // Whether anything is at a path; by default the file system is asked.
        std::function<bool(const QString &path)> itemExists = {};
    };

    // Everything handed in must outlive the view.
    VisitHistoryPopoverView(VisitHistoryStore &store, AppState &appState,
                            LanguageEnvironment &language, Services services,
                            QWidget *parent = nullptr);

    VisitHistoryPopoverModel &model() const { return *m_model; }
    UndoToast *undoToast() const { return m_toast; }

protected:
    bool appear() override;
    FieldKeys fieldKeys();
    void resizeEvent(QResizeEvent *event) override;

private:
    void relabel();
    void updateContent();
    void updateRows();
    void updateSelection();
    void updateToast();
    void placeToast();

    VisitHistoryPopoverModel *m_model;
    UndoToast *m_toast;
    QStringList m_rowIDs;
};
