#pragma once

#include "views/popovers/FieldKeyFilter.h"

#include <QWidget>

#include <memory>

class EmptyStateWidget;
class LanguageEnvironment;
class PopoverList;
class QKeyEvent;
class QLineEdit;
class QStackedWidget;
struct PopoverLayout;

// What the bookmark and visit-history sheets share: the title row, a filter
// field over a list (or over a placeholder while the filter leaves no row),
// the key hints, and an empty state that stands in for filter and list when
// there is nothing at all. The keys typed into the filter go to the sheet's
// handlers first. When the sheet first comes on screen it gets to prepare
// its rows, and the filter field then takes the keyboard on the next turn.
class FilteredListSheet : public QWidget {
    Q_OBJECT
public:
    ~FilteredListSheet() override;

    QLineEdit *filterField() const { return m_field; }
    PopoverList *list() const { return m_list; }
    // Shown instead of the filter and the list while there is nothing at all.
    EmptyStateWidget *emptyState() const { return m_empty; }
    // Shown instead of the list while it has no rows.
    EmptyStateWidget *noMatchState() const { return m_noMatch; }
    const PopoverLayout &frame() const { return *m_layout; }

protected:
    // Takes `list` in; the title row shows `symbol`.
    FilteredListSheet(PopoverList *list, LanguageEnvironment &language, const QString &symbol,
                      int width, QWidget *parent);

    LanguageEnvironment &language() const { return m_language; }
    // The title row's text, also the sheet's window title.
    void setTitle(const QString &title);
    // The sheet's height for its rows. The sheet grows beyond it while the
    // placeholder needs more room for its symbol and title than the rows
    // leave, and by the band reserved below the list.
    void setPanelHeight(int height);
    // Keeps `height` pixels below the list clear for something laid over
    // them (an undo toast), so that it covers neither the last row nor the
    // placeholder; 0 gives them back.
    void reserveBelowList(int height);
    // The reserved band, in the sheet's coordinates.
    QRect reservedBand() const;
    void showEmptyState(bool empty);
    // The list, or the placeholder while the list has no rows.
    void showListOrPlaceholder();
    void focusFilterOnNextTurn();

    // Runs once, when the sheet first comes on screen; answers whether the
    // filter field should take the keyboard.
    virtual bool appear() = 0;
    // The keys the sheet takes from the filter field; the hint row shows
    // their hints.
    void setFieldKeys(FieldKeys keys);
    // Shows again whether each key does something now.
    void updateKeyHints();
    // The localisation keys of the labels of the hints of listKeys.
    struct ListKeyLabels {
        QString open;
        QString remove;
        QString close;
    };
    // The keys every list's model answers alike, hinted in this order:
    // Return and Enter open the selected row, Ctrl+D deletes the selected
    // row, Escape clears the filter or closes.
    template<typename Model>
    static FieldKeys listKeys(Model *model, const ListKeyLabels &labels)
    {
        return {
            {{Qt::Key_Return, Qt::Key_Enter},
             {},
             fieldKey::handled([model] { model->openSelected(); }),
             {QStringLiteral("Enter"), labels.open}},
            {{Qt::Key_D},
             [model](const QKeyEvent &event) {
                 return fieldKey::withCtrl(event) && model->selectedID();
             },
             [model](const QKeyEvent &) { return model->deleteSelected(); },
             {QStringLiteral("Ctrl+D"), labels.remove}},
            {{Qt::Key_Escape},
             {},
             fieldKey::handled([model] { model->escape(); }),
             {QStringLiteral("Esc"), labels.close}},
        };
    }

    void showEvent(QShowEvent *event) override;

private:
    // The panel height, the placeholder's room and the reserved band.
    void fitHeight();
    // The column's height without the results: the title, filter and hint
    // rows, the dividers and the reserved band.
    int chromeHeight() const;

    LanguageEnvironment &m_language;
    std::unique_ptr<PopoverLayout> m_layout;
    QStackedWidget *m_pages;
    EmptyStateWidget *m_empty;
    QWidget *m_listPage;
    QLineEdit *m_field;
    FieldKeyFilter *m_fieldKeys;
    QStackedWidget *m_results;
    EmptyStateWidget *m_noMatch;
    PopoverList *m_list;
    QWidget *m_reserved;
    int m_panelHeight = 0;
    bool m_appeared = false;
};
