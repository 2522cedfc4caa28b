/*
 * Builds a sheet that lists each conflicting path with a three-way choice (overwrite, skip,
 * rename) and a suggested free name, then hands all the answers to the caller's callback. Every
 * change of a choice or a typed name runs update(), which shows the name field only for rename,
 * reports a renamed name that is already taken, and enables Confirm only while every rename is
 * usable. Names are compared through their nfc() keys, both against the taken names and against
 * each other. confirm() sets m_isProcessing, which locks the rows and buttons until the callback's
 * reply reaches answered(); that reply either closes the sheet or shows the error and unlocks it.
 */
#include "views/sheets/ConflictResolutionSheet.h"

#include "views/common/TextKey.h"

#include "model/basics/Text.h"
#include "model/files/FileNameParts.h"
#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "platform/files/NativeName.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/SegmentedPicker.h"
#include "views/common/Style.h"
#include "views/sheets/SheetText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Inner margin of each row's frame on all four sides; it is also taken twice off the width left
// for the elided file name.
constexpr int kRowInset = 8;

}  // namespace

ConflictResolutionSheet::ConflictResolutionSheet(QStringList conflicts, QString destinationName,
                                                 const QSet<QString> &takenNames,
                                                 OnResolve onResolve, LanguageEnvironment &language,
                                                 QWidget *parent)
    : SheetDialog(language, Metrics::conflictSheetWidth, parent)
    , m_conflicts(std::move(conflicts))
    , m_destinationName(std::move(destinationName))
    , m_onResolve(std::move(onResolve))
    , m_message(new QLabel(this))
{
    m_message->setWordWrap(true);
    m_message->setFont(Style::callout());
    Style::setTextColor(*m_message, Style::secondary(palette()));
    column()->addWidget(m_message);
    // Taken names are kept only as nfc() keys, so every later lookup compares keys with keys.
    for (const QString &name : takenNames)
        m_takenKeys.insert(nfc(name));
    // Names already suggested to earlier rows; isTaken refuses these too, so no two rows start
    // with the same suggestion.
    QSet<QString> suggested;
    const auto isTaken = [&](const QString &name) {
        return m_takenKeys.contains(nfc(name)) || suggested.contains(nfc(name));
    };

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(10);
    for (const QString &conflict : m_conflicts) {
        auto *frame = new QFrame(list);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(kRowInset, kRowInset, kRowInset, kRowInset);
        layout->setSpacing(4);
        const QString fileName = NativeName::shown(lastPathComponent(conflict));
        auto *name = new QLabel(frame);
        // Long names are cut in the middle to fit the sheet width minus two sheet insets, two row
        // insets and 24 more pixels; the tooltip keeps the whole name.
        name->setText(name->fontMetrics().elidedText(
            fileName, Qt::ElideMiddle,
            Metrics::conflictSheetWidth - 2 * Metrics::sheetInset - 2 * kRowInset - 24));
        name->setToolTip(fileName);
        layout->addWidget(name);
        // Inserting each suggestion right away makes the next row's firstFreeNumberedName call
        // avoid it as well.
        const QString freeName = firstFreeNumberedName(fileName, isTaken);
        suggested.insert(nfc(freeName));
        // The picker's three options are indexed by Choice. The field starts with the suggestion,
        // so picking rename needs no typing.
        Row row {new SegmentedPicker(3, frame), new QLineEdit(freeName, frame)};
        // Every row starts as skip, so an untouched row answers skip.
        row.choice->setCurrentIndex(int(Choice::skip));
        layout->addWidget(row.choice);
        layout->addWidget(row.newName);
        // Both a choice change and a keystroke rerun update(), which refreshes the clash message
        // and the Confirm state.
        connect(row.choice, &SegmentedPicker::currentIndexChanged, this,
                &ConflictResolutionSheet::update);
        connect(row.newName, &QLineEdit::textChanged, this, &ConflictResolutionSheet::update);
        rows->addWidget(frame);
        m_rows.append(row);
    }
    // A few rows keep their height at the top of a taller list.
    rows->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(Metrics::conflictListMaximumHeight);
    // Keeping the bar always shown keeps the list's width the same whether or not it scrolls.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column()->addWidget(scroll);

    // m_clash reports a taken rename name as it is typed; m_failure reports the error the callback
    // sends back.
    m_clash = addMessageRow();
    m_failure = addMessageRow();
    QHBoxLayout *buttons = addButtonRow();
    m_cancel = addButton(buttons, false);
    m_confirm = addButton(buttons, true);
    connect(m_cancel, &QPushButton::clicked, this, &ConflictResolutionSheet::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ConflictResolutionSheet::confirm);
    // Sets the field visibility and the Confirm state for the initial rows. With no conflicts,
    // Confirm stays disabled.
    update();
    // The first answer is the first thing to give: Down steps its choices.
    if (!m_rows.isEmpty())
        m_rows.constFirst().choice->setFocus(Qt::OtherFocusReason);
    finishSetup();
}

bool ConflictResolutionSheet::isUsableNewName(const QString &typed)
{
    // The name is trimmed exactly as resolutions() will send it, and only then tested as a single
    // component.
    return isSingleComponentName(trimmedSpacesAndTabs(typed));
}

void ConflictResolutionSheet::relabel()
{
    title()->setText(text("conflict.title"));
    // The plural form follows the number of conflicts, and the destination variant is used only
    // when a destination name was given.
    m_message->setText(m_destinationName.isEmpty()
                           ? language().count(textKey("conflict.message.withoutDest.one"),
                                              textKey("conflict.message.withoutDest.other"),
                                              m_conflicts.size())
                           : language().count(textKey("conflict.message.withDest.one"),
                                              textKey("conflict.message.withDest.other"),
                                              m_conflicts.size(), {m_destinationName}));
    for (const Row &row : std::as_const(m_rows)) {
        row.choice->setOptionText(int(Choice::overwrite), text("conflict.choice.overwrite"));
        row.choice->setOptionText(int(Choice::skip), text("conflict.choice.skip"));
        row.choice->setOptionText(int(Choice::rename), text("conflict.choice.rename"));
        row.newName->setPlaceholderText(text("conflict.field.newName"));
    }
    m_cancel->setText(text("conflict.button.cancel"));
    m_confirm->setText(text("conflict.button.confirm"));
    // The clash message is built from translated text, so it is rebuilt here too.
    update();
}

void ConflictResolutionSheet::update()
{
    for (const Row &row : std::as_const(m_rows)) {
        // The text stays while hidden, and comes back with the choice.
        row.newName->setVisible(row.choice->currentIndex() == int(Choice::rename));
        // Locked while a reply is pending, so the answers cannot change between sending them and
        // hearing back.
        row.choice->setEnabled(!m_isProcessing);
        row.newName->setEnabled(!m_isProcessing);
    }
    const std::optional<QString> clash = clashingNewName();
    // An empty text is passed when nothing clashes. The shown name is the trimmed one.
    showMessage(m_clash, clash ? text("conflict.error.nameTaken").arg(*clash) : QString());
    m_cancel->setEnabled(!m_isProcessing);
    // Confirm needs at least one conflict, no unusable or clashing rename, and no pending reply.
    m_confirm->setEnabled(!m_conflicts.isEmpty() && !hasInvalidRename() && !m_isProcessing);
    setBusy(m_isProcessing);
}

bool ConflictResolutionSheet::hasInvalidRename() const
{
    for (const Row &row : m_rows) {
        if (row.choice->currentIndex() == int(Choice::rename)
            && !isUsableNewName(row.newName->text()))
            return true;
    }
    // A clash also counts as invalid, so Confirm and confirm() refuse it just as they refuse an
    // unusable name.
    return clashingNewName().has_value();
}

std::optional<QString> ConflictResolutionSheet::clashingNewName() const
{
    // This works on a copy of the taken keys, and each rename is added in row order. Example: two
    // rows renamed to "a.txt" and " a.txt" both trim to "a.txt", so the second one is returned.
    QSet<QString> taken = m_takenKeys;
    for (const Row &row : m_rows) {
        if (row.choice->currentIndex() != int(Choice::rename))
            continue;
        const QString name = trimmedSpacesAndTabs(row.newName->text());
        // Empty names are skipped here and never reported as a clash.
        if (name.isEmpty())
            continue;
        if (taken.contains(nfc(name)))
            return name;
        taken.insert(nfc(name));
    }
    return std::nullopt;
}

QList<ConflictResolution> ConflictResolutionSheet::resolutions() const
{
    QList<ConflictResolution> answers;
    // One answer per row, in row order, which is the order of m_conflicts.
    for (const Row &row : m_rows) {
        switch (Choice(row.choice->currentIndex())) {
        case Choice::overwrite:
            answers.append(ConflictResolution::overwrite());
            break;
        case Choice::skip:
            answers.append(ConflictResolution::skip());
            break;
        case Choice::rename:
            // The rename is sent trimmed, just as it was validated.
            answers.append(ConflictResolution::rename(trimmedSpacesAndTabs(row.newName->text())));
            break;
        }
    }
    return answers;
}

void ConflictResolutionSheet::reject()
{
    // While the operation runs the sheet stays: its answer comes back here.
    if (!m_isProcessing)
        SheetDialog::reject();
}

void ConflictResolutionSheet::confirm()
{
    // Repeats the Confirm button's conditions, so a call that bypasses the button does nothing.
    if (m_isProcessing || m_conflicts.isEmpty() || hasInvalidRename())
        return;
    // Set before the callback runs, so update() has already locked the sheet and cleared the old
    // failure when the work starts.
    m_isProcessing = true;
    showMessage(m_failure, {});
    update();
    // The reply may arrive after the sheet is deleted; the guarded pointer then drops it.
    QPointer<ConflictResolutionSheet> sheet(this);
    m_onResolve(resolutions(), [sheet](const std::optional<QString> &error) {
        if (sheet)
            sheet->answered(error);
    });
}

void ConflictResolutionSheet::answered(const std::optional<QString> &error)
{
    // Unlocked first, so update() re-enables the rows for another try after an error.
    m_isProcessing = false;
    if (!error) {
        accept();
        return;
    }
    showMessage(m_failure, *error);
    update();
}
