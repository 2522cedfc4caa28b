/*
 * Builds the batch-rename sheet and drives it from edit to rename. Every field edit and tab change
 * calls edited, which asks the previewer for the rule the fields now form. The previewer answers
 * through showPreview, which stores the rows and the rule they belong to. updateEnabling enables
 * Rename only when those rows match the current rule and all of them are valid. confirm hands the
 * rule to onConfirm and locks the sheet until answered; a Return pressed while a preview is
 * pending is parked in m_confirmWhenShown and replayed by showPreview.
 */
#include "views/sheets/BatchRenameSheet.h"
#include "views/common/TextKey.h"

#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/ShownAsWritten.h"
#include "views/common/Style.h"
#include "views/sheets/BatchRenamePreviewModel.h"
#include "views/sheets/BatchRenamePreviewer.h"
#include "views/sheets/SheetText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Validity = BatchRenamePreviewRow::Validity;

// A decimal signed 64-bit number and nothing else: an optional sign, then
// ASCII digits. None for anything else, also past the range.
std::optional<qint64> decimal(const QString &text)
{
    // Anchored at the very end: "$" would also match before a final line break.
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString trimmed = trimmedSpacesAndTabs(text);
    // Only an optional sign and digits get past here: "7a", "+" and "" give none.
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The shape alone does not bound the size: "99999999999999999999" passes the pattern, but
    // toLongLong reports failure and the result is none.
    const qint64 value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

BatchRenameSheet::BatchRenameSheet(QList<FileItem> items, QSet<QString> existingNames,
                                   OnConfirm onConfirm, LanguageEnvironment &language,
                                   QWidget *parent)
    : SheetDialog(language, Metrics::batchRenameSheetWidth, parent)
    , m_items(items)
    , m_onConfirm(std::move(onConfirm))
    , m_previewer(new BatchRenamePreviewer(std::move(items), std::move(existingNames), this))
    , m_rows(new BatchRenamePreviewModel(
          [this](Validity validity) { return validityMessage(validity); }, this))
    , m_count(new QLabel(this))
    , m_kinds(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
{
    m_count->setFont(Style::callout());
    Style::setTextColor(*m_count, Style::secondary(m_count->palette()));
    column()->addWidget(m_count);

    // Four tabs in the order of RuleKind, their texts set in relabel; currentRule casts the tab
    // index to RuleKind and the pages below are added in the same order, so tabs, pages and enum
    // must keep one order.
    for (int i = 0; i < 4; ++i)
        m_kinds->addTab(QString());
    m_kinds->setExpanding(true);
    m_kinds->setDrawBase(false);
    column()->addWidget(m_kinds);

    // One page of fields per kind, in the order of the tabs.
    const auto page = [this] {
        auto *widget = new QWidget(m_pages);
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        m_pages->addWidget(widget);
        return std::pair {widget, layout};
    };
    {
        auto [widget, layout] = page();
        m_base = addField(widget, layout);
        auto *numbers = new QHBoxLayout;
        numbers->setSpacing(8);
        layout->addLayout(numbers);
        // These two start filled, so their placeholders never show: each
        // gets a label of its own.
        m_startLabel = new QLabel(widget);
        numbers->addWidget(m_startLabel);
        m_start = addField(widget, numbers);
        m_digitsLabel = new QLabel(widget);
        numbers->addWidget(m_digitsLabel);
        m_digits = addField(widget, numbers);
        m_startLabel->setBuddy(m_start);
        m_digitsLabel->setBuddy(m_digits);
        // Filled from the Fields defaults, so a fresh sheet forms the same rule as a default
        // Fields; the textChanged connections come later, so this requests no preview.
        m_start->setText(Fields().sequentialStartText);
        m_digits->setText(Fields().sequentialDigitsText);
    }
    {
        auto [widget, layout] = page();
        m_find = addField(widget, layout);
        m_with = addField(widget, layout);
    }
    {
        auto [widget, layout] = page();
        m_prefix = addField(widget, layout);
        m_suffix = addField(widget, layout);
    }
    {
        auto [widget, layout] = page();
        m_pattern = addField(widget, layout);
        m_template = addField(widget, layout);
    }
    column()->addWidget(m_pages);
    // Only now that every field exists: each edit reads them all.
    for (QLineEdit *field : m_pages->findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textChanged, this, &BatchRenameSheet::edited);
    // The rule depends on the tab, so a tab change needs a new preview just as a typed character
    // does.
    connect(m_kinds, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        edited();
    });

    m_table = new QTableView(this);
    m_table->setModel(m_rows);
    m_table->setFixedHeight(220);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // Each row is 6 pixels taller than a line of the table's font.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Every column shares the width except the arrow, which takes only what its glyph needs.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(BatchRenamePreviewModel::arrow,
                                                      QHeaderView::ResizeToContents);
    column()->addWidget(m_table);

    m_failure = addMessageRow();
    QHBoxLayout *buttons = addButtonRow();
    m_cancel = addButton(buttons, false);
    m_rename = addButton(buttons, true);
    connect(m_cancel, &QPushButton::clicked, this, &BatchRenameSheet::reject);
    connect(m_rename, &QPushButton::clicked, this, &BatchRenameSheet::confirm);
    connect(m_previewer, &BatchRenamePreviewer::previewReady, this, &BatchRenameSheet::showPreview);

    finishSetup();
    // The first preview request; it leaves the previewer pending, so Rename starts disabled until
    // the rows arrive.
    edited();
    // The first field of the shown kind takes the keys as the sheet comes
    // up: the sheet may open while keys are being typed, and none may go to
    // the tabs in between.
    m_base->setFocus();
}

BatchRenameSheet::~BatchRenameSheet() = default;

QLineEdit *BatchRenameSheet::addField(QWidget *page, QLayout *layout)
{
    auto *field = new QLineEdit(page);
    layout->addWidget(field);
    return field;
}

void BatchRenameSheet::relabel()
{
    title()->setText(text("batchRename.title"));
    m_count->setText(language().count(textKey("batchRename.count.one"),
                                      textKey("batchRename.count.other"), m_items.size()));
    m_kinds->setAccessibleName(text("batchRename.rule"));
    m_kinds->setTabText(int(RuleKind::sequential),
                        shownAsWritten(text("batchRename.mode.sequential")));
    m_kinds->setTabText(int(RuleKind::replace), shownAsWritten(text("batchRename.mode.replace")));
    m_kinds->setTabText(int(RuleKind::affix), shownAsWritten(text("batchRename.mode.affix")));
    m_kinds->setTabText(int(RuleKind::regex), text("batchRename.mode.regex"));
    m_base->setPlaceholderText(text("batchRename.field.baseName"));
    m_start->setPlaceholderText(text("batchRename.field.startNumber"));
    m_digits->setPlaceholderText(text("batchRename.field.digits"));
    m_startLabel->setText(text("batchRename.field.startNumber"));
    m_digitsLabel->setText(text("batchRename.field.digits"));
    for (QLineEdit *field : m_pages->findChildren<QLineEdit *>())
        field->setAccessibleName(field->placeholderText());
    m_find->setPlaceholderText(text("batchRename.field.findString"));
    m_with->setPlaceholderText(text("batchRename.field.replaceWith"));
    m_prefix->setPlaceholderText(text("batchRename.field.prefix"));
    m_suffix->setPlaceholderText(text("batchRename.field.suffix"));
    m_pattern->setPlaceholderText(text("batchRename.field.regexPattern"));
    m_template->setPlaceholderText(text("batchRename.field.regexTemplate"));
    m_cancel->setText(text("batchRename.button.cancel"));
    m_rename->setText(text("batchRename.button.rename"));
    // The validity messages are fetched through validityMessage at each read, so the table only
    // has to be told that its message column changed.
    m_rows->relabel();
}

QString BatchRenameSheet::validityMessage(Validity validity) const
{
    switch (validity) {
    case Validity::ok:
        // Valid rows carry no message; the model does not ask for theirs.
        return {};
    case Validity::empty:
        return text("batchRename.error.emptyName");
    case Validity::duplicateInBatch:
        return text("batchRename.error.duplicate");
    case Validity::collidesExisting:
        return text("batchRename.error.conflict");
    case Validity::invalidRegex:
        return text("batchRename.error.invalidRegex");
    case Validity::invalidName:
        return text("batchRename.error.invalidName");
    case Validity::numberOutOfRange:
        return text("batchRename.error.numberOutOfRange");
    }
    return {};
}

qint64 BatchRenameSheet::startNumber(const QString &text)
{
    return decimal(text).value_or(0);
}

qint64 BatchRenameSheet::digitCount(const QString &text)
{
    // A negative count is clamped: "-3" gives 0, and " 4 " gives 4.
    return std::max<qint64>(decimal(text).value_or(0), 0);
}

BatchRenameRule BatchRenameSheet::ruleFrom(RuleKind kind, const Fields &fields)
{
    switch (kind) {
    case RuleKind::sequential:
        return BatchRenameRule::sequential(fields.sequentialBase,
                                           startNumber(fields.sequentialStartText),
                                           digitCount(fields.sequentialDigitsText));
    case RuleKind::replace:
        return BatchRenameRule::replace(fields.replaceFind, fields.replaceWith);
    case RuleKind::affix:
        return BatchRenameRule::affix(fields.affixPrefix, fields.affixSuffix);
    case RuleKind::regex:
        return BatchRenameRule::regex(fields.regexPattern, fields.regexTemplate);
    }
    // Reached only for a value outside the four kinds; the result is an empty replace rule.
    return BatchRenameRule::replace({}, {});
}

BatchRenameSheet::Fields BatchRenameSheet::fields() const
{
    // Positional initialisation in the member order of Fields: reordering those members or these
    // reads would put texts in the wrong fields.
    return {m_base->text(),   m_start->text(),   m_digits->text(),
            m_find->text(),   m_with->text(),    m_prefix->text(),
            m_suffix->text(), m_pattern->text(), m_template->text()};
}

BatchRenameRule BatchRenameSheet::currentRule() const
{
    return ruleFrom(RuleKind(m_kinds->currentIndex()), fields());
}

bool BatchRenameSheet::isPreviewPending() const
{
    return m_previewer->isPending();
}

void BatchRenameSheet::edited()
{
    // An edit after Return means the user was not done.
    m_confirmWhenShown.reset();
    // Each request outdates the ones before it and sets the previewer pending, so updateEnabling
    // disables Rename at once.
    m_previewer->request(currentRule());
    updateEnabling();
}

void BatchRenameSheet::showPreview(const BatchRenameRule &rule,
                                   const QList<BatchRenamePreviewRow> &rows)
{
    // The previewer delivers only the newest request's rows, so this rule is the one those rows
    // belong to.
    m_shownRule = rule;
    m_rows->setRows(rows);
    updateEnabling();
    // Example: a paste, then Return, parks rule R; when R's rows arrive, confirm runs. If any row
    // is invalid, Rename stays disabled and confirm returns at once; since the parked rule is
    // reset first, it is used up either way.
    if (m_confirmWhenShown && *m_confirmWhenShown == rule) {
        m_confirmWhenShown.reset();
        confirm();
    }
}

void BatchRenameSheet::keyPressEvent(QKeyEvent *event)
{
    // Return right after an edit finds Rename disabled until the preview of
    // the new fields is in; it is kept for that preview instead of lost. The
    // modifiers are those QDialog takes for its default button.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain means no modifier at all, or keypad Enter, which carries the keypad modifier;
    // Shift+Return, for one, goes on to SheetDialog unchanged.
    const bool plain = !event->modifiers()
        || (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    // Once the preview is in, or while a rename runs, Return goes to SheetDialog as usual.
    if (isReturn && plain && m_previewer->isPending() && !m_isProcessing) {
        m_confirmWhenShown = currentRule();
        return;
    }
    SheetDialog::keyPressEvent(event);
}

void BatchRenameSheet::updateEnabling()
{
    // Rename acts on the rows shown, so only on rows of the fields as they
    // stand, and only when every one of them is valid.
    const bool current = !m_previewer->isPending() && m_shownRule == currentRule();
    // all_of is true for no rows, so the item check below is what keeps Rename off when there are
    // no items.
    const bool allValid = std::all_of(
        m_rows->rows().cbegin(), m_rows->rows().cend(),
        [](const BatchRenamePreviewRow &row) { return row.validity == Validity::ok; });
    m_rename->setEnabled(!m_items.isEmpty() && current && allValid && !m_isProcessing);
    m_cancel->setEnabled(!m_isProcessing);
    m_kinds->setEnabled(!m_isProcessing);
    m_pages->setEnabled(!m_isProcessing);
    setBusy(m_isProcessing);
}

// QDialog routes Escape here as well as the Cancel button's click.
void BatchRenameSheet::reject()
{
    // While the rename runs the sheet stays: its answer comes back here.
    if (!m_isProcessing)
        SheetDialog::reject();
}

void BatchRenameSheet::confirm()
{
    // Both the button's click and the replay in showPreview pass through this check, so a rename
    // starts only on current, all-valid rows.
    if (!m_rename->isEnabled())
        return;
    // Set before updateEnabling so that the fields, tabs and buttons lock while onConfirm works.
    m_isProcessing = true;
    // Any failure text from an earlier attempt is replaced by an empty one.
    showMessage(m_failure, {});
    updateEnabling();
    // The answer may come after the sheet is gone; the guard then drops it.
    const QPointer<BatchRenameSheet> sheet(this);
    // currentRule equals m_shownRule here, since Rename is enabled only when they match.
    m_onConfirm(currentRule(), [sheet](const std::optional<QString> &error) {
        if (sheet)
            sheet->answered(error);
    });
}

void BatchRenameSheet::answered(const std::optional<QString> &error)
{
    if (!error) {
        accept();
        return;
    }
    // A failed rename unlocks the sheet with the error shown, so the user can change the rule or
    // try again.
    m_isProcessing = false;
    showMessage(m_failure, *error);
    updateEnabling();
}
