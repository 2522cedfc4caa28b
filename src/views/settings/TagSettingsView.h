#pragma once

#include "model/settings/TagPaletteEntry.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppSettingsStore;
class LanguageEnvironment;
class QPushButton;
class ReorderableRowList;
class SharedColorPanel;
class TagStore;

// The question asked before a tag that items carry leaves the palette.
struct TagDeletionAlert {
    QString title;
    QString message;
    QString deleteText;  // the destructive button
    QString cancelText;
};

// The tags tab: the palette in order, each entry with a colour well, its
// name and its colour code, reorderable by dragging; an add button; and
// deletion that asks first when items carry the tag. Each row's fields
// work on the entry with the id the row stands for, looked up in the
// store's palette at every read and write.
class TagSettingsView final : public QWidget {
    Q_OBJECT
public:
    // Shows the alert over `parent` and calls `answer` once: true for the
    // destructive button, false for any other way it closes.
    using Confirm = std::function<void(QWidget *parent, const TagDeletionAlert &alert,
                                       std::function<void(bool confirmed)> answer)>;

    TagSettingsView(AppSettingsStore &store, TagStore &tagStore, SharedColorPanel &colorPanel,
                    LanguageEnvironment &lang, Confirm confirm = {}, QWidget *parent = nullptr);

    ReorderableRowList &rows() const { return *m_rows; }
    // The entry whose deletion waits for the user's answer.
    const std::optional<TagPaletteEntry> &pendingDeletion() const { return m_pendingDeletion; }
    QSize sizeHint() const override;

    // A message box with the alert's texts, window-modal over `parent`.
    static void confirmWithMessageBox(QWidget *parent, const TagDeletionAlert &alert,
                                      std::function<void(bool)> answer);

private:
    void relabel();
    void showSettings();
    QWidget *makeRow();
    void showRow(QWidget &row, const QString &id);
    // Every entry with `id` edited by `change`; the order stays.
    void editEntries(const QString &id, const std::function<void(TagPaletteEntry &)> &change);
    void requestDeletion(const QString &id);
    void deleteEntry(const QString &id);

    AppSettingsStore &m_store;
    TagStore &m_tagStore;
    SharedColorPanel &m_colorPanel;
    LanguageEnvironment &m_lang;
    Confirm m_confirm;
    std::optional<TagPaletteEntry> m_pendingDeletion;
    ReorderableRowList *m_rows;
    QPushButton *m_add;
};
