#pragma once

#include <QWidget>

class AppSettingsStore;
class LanguageEnvironment;
class QAction;
class QLabel;
class QPushButton;
class ReorderableRowList;

// The search tab: the noise-exclusion patterns, one editable row each, in
// the stored order; rows are identified by position. Every edit hands the
// whole new list to the store at once (removing a set of selected rows
// too); nothing is validated.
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

    AppSettingsStore &m_store;
    LanguageEnvironment &m_lang;
    QLabel *m_caption;
    ReorderableRowList *m_rows;
    QPushButton *m_add;
    // The list's delete action for the selected rows.
    QAction *m_removeSelected;
};
