#pragma once

#include "model/files/FileItem.h"
#include "model/operations/BatchRenameRule.h"
#include "views/sheets/SheetDialog.h"

#include <QList>
#include <QSet>

#include <functional>
#include <optional>

class BatchRenamePreviewModel;
class BatchRenamePreviewer;
class QLayout;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTableView;

// Renames the marked items by one rule: a numbered sequence, find and
// replace, prefix and suffix, or a regular expression. Every edit shows the
// new names with their verdicts; the rule goes to `onConfirm` only when every
// row is valid. The preview is computed off the GUI thread (the newest edit
// wins), so typing never waits for it; Rename waits until the preview of the
// fields as they stand has arrived. Return pressed before that preview (a
// paste, then Return at once) is kept and acts when it arrives: it renames
// when every row is valid, and is dropped by a further edit. `onConfirm`
// answers with nothing (the sheet closes) or an error text (shown; the sheet
// stays open).
class BatchRenameSheet final : public SheetDialog {
    Q_OBJECT
public:
    enum class RuleKind { sequential, replace, affix, regex };
    using Answer = std::function<void(const std::optional<QString> &error)>;
    using OnConfirm = std::function<void(const BatchRenameRule &, Answer)>;

    // The texts of every field, as typed.
    struct Fields {
        QString sequentialBase;
        QString sequentialStartText = QStringLiteral("1");
        QString sequentialDigitsText = QStringLiteral("2");
        QString replaceFind;
        QString replaceWith;
        QString affixPrefix;
        QString affixSuffix;
        QString regexPattern;
        QString regexTemplate;
    };

    BatchRenameSheet(QList<FileItem> items, QSet<QString> existingNames, OnConfirm onConfirm,
                     LanguageEnvironment &language, QWidget *parent);
    ~BatchRenameSheet() override;

    // The rule of `kind` from the fields. Only the start and digits texts are
    // trimmed (spaces and tabs at either end); an unreadable start is 0, and
    // so is an unreadable, zero or negative digit count.
    static BatchRenameRule ruleFrom(RuleKind kind, const Fields &fields);
    // "+7", " 7 " -> 7; "-3" -> -3; "", "+", "7a", past the 64-bit range -> 0.
    static qint64 startNumber(const QString &text);
    static qint64 digitCount(const QString &text);

    BatchRenameRule currentRule() const;
    // The shown rows; the newest preview's once it has arrived.
    const BatchRenamePreviewModel &preview() const { return *m_rows; }
    bool isPreviewPending() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relabel() override;
    Fields fields() const;
    QLineEdit *addField(QWidget *page, QLayout *layout);
    void edited();
    void showPreview(const BatchRenameRule &rule, const QList<BatchRenamePreviewRow> &rows);
    void updateEnabling();
    void confirm();
    void answered(const std::optional<QString> &error);
    QString validityMessage(BatchRenamePreviewRow::Validity validity) const;

    QList<FileItem> m_items;
    OnConfirm m_onConfirm;
    BatchRenamePreviewer *m_previewer;
    BatchRenamePreviewModel *m_rows;
    std::optional<BatchRenameRule> m_shownRule;  // the rule the shown rows belong to
    // The rule of a Return that came before its preview; it confirms when
    // the preview of that rule arrives.
    std::optional<BatchRenameRule> m_confirmWhenShown;
    bool m_isProcessing = false;

    QLabel *m_count;
    QTabBar *m_kinds;
    QStackedWidget *m_pages;
    QLineEdit *m_base;
    QLineEdit *m_start;
    QLabel *m_startLabel = nullptr;
    QLabel *m_digitsLabel = nullptr;
    QLineEdit *m_digits;
    QLineEdit *m_find;
    QLineEdit *m_with;
    QLineEdit *m_prefix;
    QLineEdit *m_suffix;
    QLineEdit *m_pattern;
    QLineEdit *m_template;
    QTableView *m_table;
    QLabel *m_failure;
    QPushButton *m_cancel;
    QPushButton *m_rename;
};
