/*
 * Edits the tag palette: one row per entry, with a colour well, a name field, a colour-code field
 * and a trash button. Each edit copies the stored palette, changes it and hands the whole list
 * back to the store. The store's settingsChanged then reaches showSettings, which resizes the row
 * list and refreshes each row from the entry whose id the row now holds. Deleting a tag that is in
 * use first asks through m_confirm, and only one such request is open at a time.
 */
#include "views/settings/TagSettingsView.h"

#include "model/basics/UuidSource.h"
#include "model/lists/ListEdits.h"
#include "platform/images/ColorHex.h"
#include "services/language/DefaultTagNames.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "views/common/TextKey.h"
#include "views/settings/ColorWell.h"
#include "views/settings/ReorderableRowList.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/SharedColorPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kIdProperty = QStringLiteral("tagID");

// Returns a pointer into palette, valid only while that list is not changed; nullptr when no entry
// has the id.
const TagPaletteEntry *firstWithID(const QList<TagPaletteEntry> &palette, const QString &id)
{
    const auto found = std::find_if(palette.cbegin(), palette.cend(),
                                    [&](const TagPaletteEntry &e) { return e.id == id; });
    return found == palette.cend() ? nullptr : &*found;
}

// Sets a field's text only when it differs, so the cursor of a field the
// user is typing in stays where it is.
void showText(QLineEdit &field, const QString &text)
{
    if (field.text() != text)
        field.setText(text);
}

}  // namespace

TagSettingsView::TagSettingsView(AppSettingsStore &store, TagStore &tagStore,
                                 SharedColorPanel &colorPanel, LanguageEnvironment &lang,
                                 Confirm confirm, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_tagStore(tagStore)
    , m_colorPanel(colorPanel)
    , m_lang(lang)
    , m_confirm(confirm ? std::move(confirm) : Confirm(&TagSettingsView::confirmWithMessageBox))
    , m_rows(new ReorderableRowList)
    , m_add(new QPushButton)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rows, 1);
    SettingsForm::addBottomBar(*layout, m_add, QStringLiteral("plus"));

    connect(m_add, &QPushButton::clicked, this, [this] {
        QList<TagPaletteEntry> palette = m_store.settings().tagPalette;
        // A new entry gets a fresh UUID, the label text as its name and a fixed colour code, and
        // goes to the end of the list.
        palette.append({uuidText(QUuid::createUuid()),
                        m_lang.text(QStringLiteral("tag.palette.color")),
                        QStringLiteral("#8E8E93")});
        m_store.setTagPalette(palette);
    });
    connect(m_rows, &ReorderableRowList::moveRequested, this, [this](int from, int gap) {
        m_store.setTagPalette(listMoving(m_store.settings().tagPalette, {from}, gap));
    });
    connect(&m_store, &AppSettingsStore::settingsChanged, this, &TagSettingsView::showSettings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &TagSettingsView::relabel);
    relabel();
}

QSize TagSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {460, 360});
}

QWidget *TagSettingsView::makeRow()
{
    // Rows are not bound to an entry when made; showRow gives them their id.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *well = new ColorWell(m_colorPanel);
    well->setObjectName(QStringLiteral("colorWell"));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    auto *code = new QLineEdit;
    code->setObjectName(QStringLiteral("code"));
    code->setFixedWidth(100);
    auto *trash = new QToolButton;
    trash->setObjectName(QStringLiteral("trash"));
    trash->setAutoRaise(true);
    SettingsForm::setSymbol(*trash, QStringLiteral("trash"));
    layout->addWidget(well);
    layout->addWidget(name, 1);
    layout->addWidget(code);
    layout->addWidget(trash);

    // Every binding reads the id the row stands for when it acts, not when
    // it was connected: rows are kept by position and change entries.
    const auto id = [row] { return row->property("tagID").toString(); };
    connect(name, &QLineEdit::textEdited, this, [this, id, row](const QString &text) {
        editEntries(id(), [&](TagPaletteEntry &e) {
            e.name = text;
            // From now on the entry's name counts as typed by the user.
            e.hasDefaultName = false;
        });
        // Refreshes the row from the store so the field shows what was kept; showText leaves it
        // alone when unchanged.
        showRow(*row, id());
    });
    connect(code, &QLineEdit::textEdited, this, [this, id, row](const QString &text) {
        editEntries(id(), [&](TagPaletteEntry &e) { e.colorHex = text; });
        showRow(*row, id());
    });
    well->onPick = [this, id](const QColor &color) {
        // A colour that yields no hex string leaves the palette as it is.
        if (const std::optional<QString> hex = Color::hexString(color))
            editEntries(id(), [&](TagPaletteEntry &e) { e.colorHex = *hex; });
    };
    connect(trash, &QToolButton::clicked, this, [this, id] { requestDeletion(id()); });
    return row;
}

void TagSettingsView::showRow(QWidget &row, const QString &id)
{
    // The id is stored before reading the entry, so the row's bindings act on the entry it now
    // shows.
    row.setProperty("tagID", id);
    const TagPaletteEntry *entry = firstWithID(m_store.settings().tagPalette, id);
    auto *name = row.findChild<QLineEdit *>(QStringLiteral("name"));
    auto *code = row.findChild<QLineEdit *>(QStringLiteral("code"));
    showText(*name, entry ? shownTagName(*entry, m_lang) : QString());
    showText(*code, entry ? entry->colorHex : QString());
    // With no matching entry, the well gets no colour.
    row.findChild<ColorWell *>()->setColor(entry ? Color::fromHex(entry->colorHex) : std::nullopt);
    name->setPlaceholderText(m_lang.text(QStringLiteral("tag.palette.name")));
    code->setPlaceholderText(m_lang.text(QStringLiteral("tag.palette.color")));
    row.findChild<QToolButton *>(QStringLiteral("trash"))
        ->setToolTip(m_lang.text(QStringLiteral("tag.palette.deleteConfirm.delete")));
}

void TagSettingsView::relabel()
{
    m_add->setText(m_lang.text(QStringLiteral("tag.palette.add")));
    m_colorPanel.setTitle(m_lang.text(QStringLiteral("tag.palette.color")));
    showSettings();
}

void TagSettingsView::showSettings()
{
    const QList<TagPaletteEntry> &palette = m_store.settings().tagPalette;
    // The factory ignores the position because each row's id comes from showRow below.
    m_rows->setRowCount(int(palette.size()), [this](int) { return makeRow(); });
    for (int i = 0; i < m_rows->rowCount(); ++i)
        showRow(*m_rows->row(i), palette.at(i).id);
}

// Every entry with the id is changed, not just the first; with two entries sharing an id, both get
// the new colour.
void TagSettingsView::editEntries(const QString &id,
                                  const std::function<void(TagPaletteEntry &)> &change)
{
    QList<TagPaletteEntry> palette = m_store.settings().tagPalette;
    for (TagPaletteEntry &entry : palette) {
        if (entry.id == id)
            change(entry);
    }
    m_store.setTagPalette(palette);
}

void TagSettingsView::requestDeletion(const QString &id)
{
    const TagPaletteEntry *entry = firstWithID(m_store.settings().tagPalette, id);
    // An unknown id, or a confirmation already open, makes this a no-op.
    if (!entry || m_pendingDeletion)
        return;
    const qsizetype count = m_tagStore.usageCount(id);
    // A tag used nowhere is deleted without asking.
    if (count == 0) {
        deleteEntry(id);
        return;
    }
    // A copy is kept, since entry points into a list the store can replace.
    m_pendingDeletion = *entry;
    const TagDeletionAlert alert {
        m_lang.text(QStringLiteral("tag.palette.color")),
        m_lang.count(textKey("tag.palette.deleteConfirm.one"),
                     textKey("tag.palette.deleteConfirm.other"), count),
        m_lang.text(QStringLiteral("tag.palette.deleteConfirm.delete")),
        m_lang.text(QStringLiteral("tag.palette.deleteConfirm.cancel")),
    };
    // The answer can come after this view is gone; the QPointer turns that case into nothing.
    QPointer<TagSettingsView> self(this);
    m_confirm(this, alert, [self, id](bool confirmed) {
        if (!self)
            return;
        if (confirmed)
            self->deleteEntry(id);
        // Cleared whatever the answer, so the next deletion can ask.
        self->m_pendingDeletion.reset();
    });
}

void TagSettingsView::deleteEntry(const QString &id)
{
    // The tag is removed from the tag store before its palette entries.
    m_tagStore.removeTag(id);
    m_store.setTagPalette(listRemoving(m_store.settings().tagPalette, [&] {
        // Collects every position with the id, so duplicate entries all go.
        std::set<qsizetype> positions;
        const QList<TagPaletteEntry> &palette = m_store.settings().tagPalette;
        for (qsizetype i = 0; i < palette.size(); ++i) {
            if (palette.at(i).id == id)
                positions.insert(i);
        }
        return positions;
    }()));
}

void TagSettingsView::confirmWithMessageBox(QWidget *parent, const TagDeletionAlert &alert,
                                            std::function<void(bool)> answer)
{
    auto *box = new QMessageBox(QMessageBox::Warning, alert.title, alert.message,
                                QMessageBox::NoButton, parent);
    // Window-modal and deleted on close; Cancel is both the default and the Escape button, so
    // Enter or Escape keeps the tag.
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = box->addButton(alert.deleteText, QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(alert.cancelText, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Only a click on the delete button answers true; closing the box any other way answers false.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, remove, answer] { answer(box->clickedButton() == remove); });
    // open() returns at once; the answer arrives later through finished.
    box->open();
}
