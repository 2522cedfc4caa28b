#pragma once

#include "state/palette/CommandPaletteStore.h"
#include "views/popovers/FieldKeyFilter.h"

#include <QFrame>

class LanguageEnvironment;
class PopoverList;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The command palette: a panel floating over the browser pane with a search
// field over the ranked commands, visited folders and bookmarks of its
// store. Typing filters, Up and Down move (wrapping), Return or a click runs
// the row and closes the palette, Escape closes it and keeps the query. The
// panel is 600 pixels wide; its list grows with the rows up to 340 pixels.
// It holds no state of its own: everything it shows is the store's. GUI
// thread.
class CommandPaletteView final : public QFrame {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 600;
    static constexpr int maximumListHeight = 340;

    // `dispatch` runs a command row (the pane's dispatcher); the store and
    // the language must outlive the view.
    CommandPaletteView(CommandPaletteStore &store, CommandPaletteStore::Dispatch dispatch,
                       LanguageEnvironment &language, QWidget *parent = nullptr);

    QLineEdit *queryField() const { return m_field; }
    PopoverList *list() const { return m_list; }
    QLabel *noResultsLabel() const { return m_noResults; }

    // A click on the row at `index`: selects it, then runs it.
    void runItem(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    FieldKeys fieldKeys();
    void relabel();
    void updateRows();
    void updateSelection();

    CommandPaletteStore &m_store;
    CommandPaletteStore::Dispatch m_dispatch;
    LanguageEnvironment &m_language;
    QLineEdit *m_field;
    QLabel *m_noResults;
    PopoverList *m_list;
};
