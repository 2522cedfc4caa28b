/*
 * Builds and shows the file table's right-click menu. open rebuilds the menu for the clicked ids,
 * marks those rows as menu targets until the menu hides, and pops it up without waiting. build
 * fills the entries through ContextMenuBuilder. Each entry's action is a closure from plain,
 * afterMarking or atItem: it sets the navigator's marks or cursor, then sends a KeyCommand to the
 * table's context-menu handler, so a menu choice runs the same command as its key.
 */
#include "views/browser/FileTableContextMenu.h"

#include "model/keys/KeyCommand.h"
#include "platform/images/ColorHex.h"
#include "services/language/DefaultTagNames.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "state/navigation/Navigator.h"
#include "views/browser/ContextMenuBuilder.h"
#include "views/browser/FileTableView.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/common/TextKey.h"

#include <QMenu>
#include <QPointer>

namespace {

using Action = std::function<void()>;

// Entries keep the table by pointer: the menu is the table's child.
void send(FileTableView *table, const KeyCommand &command)
{
    // Nothing happens when the table has no handler set.
    if (const FileTableView::CommandHandler &handler = table->onContextMenuCommand())
        handler(command);
}

Action plain(FileTableView *table, KeyCommand command)
{
    return [table, command] { send(table, command); };
}

// The clicked items become the marks first.
Action afterMarking(FileTableView *table, const QSet<QString> &items, KeyCommand command)
{
    return [table, items, command] {
        table->navigator().view().markForContextAction(items);
        send(table, command);
    };
}

// The item becomes the cursor first; the marks stay.
Action atItem(FileTableView *table, const QString &id, KeyCommand command)
{
    return [table, id, command] {
        table->navigator().view().select(id);
        send(table, command);
    };
}

}  // namespace

FileTableContextMenu::FileTableContextMenu(FileTableView &table, AppSettingsStore &appSettings,
                                           ApplicationRegistry *applications,
                                           LanguageEnvironment &language)
    : QObject(&table)
    , m_table(table)
    , m_appSettings(appSettings)
    , m_applications(applications)
    , m_language(language)
{
    connect(&table, &FileTableView::contextMenuRequested, this, &FileTableContextMenu::open);
}

FileTableContextMenu::~FileTableContextMenu() = default;

QMenu *FileTableContextMenu::build(const QSet<QString> &items)
{
    // The previous menu is released through deleteLater rather than deleted here; the QPointer
    // becomes null once it is gone.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(&m_table);
    ContextMenuBuilder menu(*m_menu, m_language);
    FileTableView *table = &m_table;
    using C = KeyCommand::Case;

    menu.add(textKey("content.menu.newFile"), plain(table, C::createFile));
    menu.add(textKey("content.menu.newFolder"), plain(table, C::createFolder));
    // An empty set means a click below the rows, which gets only the two create entries.
    if (items.isEmpty())
        return m_menu;

    std::optional<FileItem> item;
    // Details are looked up only for a single target, by id among the navigator's loaded items.
    // When the id is not found, item stays empty and the single-item entries are left out.
    if (items.size() == 1) {
        const QList<FileItem> &loaded = m_table.navigator().items();
        const auto found
            = std::find_if(loaded.cbegin(), loaded.cend(),
                           [&items](const FileItem &i) { return i.id() == *items.cbegin(); });
        if (found != loaded.cend())
            item = *found;
    }

    menu.addSeparator();
    if (item)
        menu.addOpenAs(m_language.text(textKey("content.menu.openAs")), m_applications, item->url);
    menu.addSeparator();
    // This entry marks the clicked items and copies their paths through the navigator directly,
    // rather than sending a command.
    menu.add(textKey("content.menu.copyPath"), [table, items] {
        table->navigator().view().markForContextAction(items);
        table->navigator().copyMarkedPaths();
    });
    menu.addSeparator();
    addTagMenu(*m_menu, items);
    menu.addSeparator();
    // Before the rename command, the items are marked and, for a single known item, the cursor is
    // also moved to it.
    menu.add(textKey("content.menu.rename"), [table, items, item] {
        table->navigator().view().markForContextAction(items);
        if (item)
            table->navigator().view().select(item->id());
        send(table, C::renameSelection);
    });
    menu.add(textKey("content.menu.move"), afterMarking(table, items, C::moveMarked));
    menu.add(textKey("content.menu.copy"), afterMarking(table, items, C::copyMarked));
    if (item) {
        menu.add(textKey("content.menu.sendToClaudeCode"),
                 atItem(table, item->id(), C::sendToClaudeCode));
        if (!item->isDirectory)
            menu.add(textKey("content.menu.preview"),
                     atItem(table, item->id(), C::previewSelection));
    }
    menu.addSeparator();
    menu.add(textKey("content.menu.moveToTrash"), afterMarking(table, items, C::deleteMarked));
    return m_menu;
}

void FileTableContextMenu::addTagMenu(QMenu &menu, const QSet<QString> &items)
{
    QMenu *tags = menu.addMenu(m_language.text(textKey("content.menu.tag")));
    tags->menuAction()->setObjectName(QStringLiteral("content.menu.tag"));
    FileTableView *table = &m_table;
    const QList<TagPaletteEntry> &palette = m_appSettings.settings().tagPalette;
    for (qsizetype position = 0; position < palette.size(); ++position) {
        const TagPaletteEntry &entry = palette.at(position);
        // Palette indices of the command count from 1.
        const KeyCommand command = KeyCommand::assignTag(position + 1);
        QAction *action = ContextMenuBuilder::addUnder(
            *tags, entry.id, shownTagName(entry, m_language), afterMarking(table, items, command));
        // A colour hex that does not parse falls back to the secondary colour of the table's
        // palette.
        const QColor color
            = Color::fromHex(entry.colorHex).value_or(Style::secondary(m_table.palette()));
        action->setIcon(SymbolIcons::icon(QStringLiteral("circle.fill"), color));
    }
    tags->addSeparator();
    ContextMenuBuilder(*tags, m_language)
        .add(textKey("content.menu.removeTag"),
             afterMarking(table, items, KeyCommand::Case::clearTag));
}

void FileTableContextMenu::open(const QSet<QString> &items, const QPoint &globalPosition)
{
    QMenu *menu = build(items);
    // The rows the menu acts on stay marked out while it is open.
    m_table.setMenuTargets(items);
    // The hide handler clears the menu targets only while the table still exists.
    const QPointer<FileTableView> table(&m_table);
    connect(menu, &QMenu::aboutToHide, menu, [table] {
        if (table)
            table->setMenuTargets({});
    });
    menu->popup(globalPosition);
}
