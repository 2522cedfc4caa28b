#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>
#include <set>

class AppSettingsStore;
class LanguageEnvironment;
class QAction;
class QLabel;
class QPushButton;
class ReorderableRowList;

// The search tab: the noise-exclusion patterns, one editable row each, in
// the stored order; rows are identified by position. Every edit hands the
// whole new list to the store at once (removing a set of selected rows
// too); nothing is validated. Selected rows follow their patterns through
// the tab's own edits; a list changed from elsewhere leaves none selected.
class SearchSettingsView final : public QWidget {
    Q_OBJECT
public:
    SearchSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                       QWidget *parent = nullptr);

    ReorderableRowList &rows() const { return *m_rows; }
    QSize sizeHint() const override;

private:
    void relabel();
    void showSettings();
    QWidget *makeRow(int position);
    // Hands the store `edited`, the list as the user's edit in this tab made
    // it; `positionAfter` says where that edit took the pattern of each row.
    void change(const QStringList &edited, const QList<qsizetype> &positionAfter);
    void remove(const std::set<qsizetype> &positions);

    AppSettingsStore &m_store;
    LanguageEnvironment &m_lang;
    QLabel *m_caption;
    ReorderableRowList *m_rows;
    QPushButton *m_add;
    // The list's delete action for the selected rows.
    QAction *m_removeSelected;
    // The patterns the rows show.
    QStringList m_shown;
    // The tab's own edit on its way through the store.
    struct Edit {
        QStringList list;
        QList<qsizetype> positionAfter;
    };
    std::optional<Edit> m_edit;
};
