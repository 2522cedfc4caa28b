#include "views/browser/PaneContextMenu.h"

#include "model/keys/KeyCommand.h"
#include "services/language/LanguageEnvironment.h"
#include "state/navigation/Navigator.h"
#include "views/browser/ContentView.h"
#include "views/browser/ContextMenuBuilder.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/common/TextKey.h"

#include <QCursor>
#include <QMenu>

PaneContextMenu::PaneContextMenu(ContentView &pane, ApplicationRegistry *applications,
                                 LanguageEnvironment &language)
    : QObject(&pane)
    , m_pane(pane)
    , m_applications(applications)
    , m_language(language)
{ }

PaneContextMenu::~PaneContextMenu() = default;

QMenu *PaneContextMenu::build()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(&m_pane);
    ContextMenuBuilder menu(*m_menu, m_language);
    // Entries keep the pane by pointer: the menu is the pane's child.
    ContentView *pane = &m_pane;
    Navigator &navigator = m_pane.navigator();
    using C = KeyCommand::Case;

    menu.add(textKey("content.menu.newFile"), [pane] { pane->dispatch(C::createFile); });
    menu.add(textKey("content.menu.newFolder"), [pane] { pane->dispatch(C::createFolder); });

    const std::optional<QString> &cursor = navigator.view().storedSelectedItemID();
    const QList<FileItem> &items = navigator.items();
    const auto found = std::find_if(items.cbegin(), items.cend(), [&cursor](const FileItem &item) {
        return cursor && item.id() == *cursor;
    });
    if (found == items.cend())
        return m_menu;
    const FileItem item = *found;
    const qsizetype marked = navigator.view().markedItemIDs().size();
    const bool severalMarked = marked >= 2;

    // Rename, move, copy and trash: the marks when several are marked, else
    // this item alone.
    const auto onMarked = [pane, item, severalMarked](C command) {
        return [pane, item, severalMarked, command] {
            if (!severalMarked)
                pane->navigator().view().markForContextAction({item.id()});
            pane->dispatch(command);
        };
    };
    const auto atItem = [pane, item](C command) {
        return [pane, item, command] {
            pane->navigator().view().select(item.id());
            pane->dispatch(command);
        };
    };

    menu.addSeparator();
    if (menu.addOpenAs(m_language.text(textKey("content.menu.openAs")), m_applications, item.url))
        menu.addSeparator();
    // The dispatcher's copy: the marked paths when several are marked, else
    // the cursor's, which is this item; the toast follows.
    menu.add(textKey("content.menu.copyPath"), [pane] { pane->dispatch(C::copyPath); });
    menu.addSeparator();
    menu.add(textKey("content.menu.rename"), [pane, item, severalMarked] {
        if (!severalMarked)
            pane->navigator().view().select(item.id());
        pane->dispatch(C::renameSelection);
    });
    menu.add(textKey("content.menu.move"), onMarked(C::moveMarked));
    menu.add(textKey("content.menu.copy"), onMarked(C::copyMarked));
    if (marked <= 1) {
        menu.add(textKey("content.menu.sendToClaudeCode"), atItem(C::sendToClaudeCode));
        if (!item.isDirectory)
            menu.add(textKey("content.menu.preview"), atItem(C::previewSelection));
    }
    menu.addSeparator();
    menu.add(textKey("content.menu.moveToTrash"), onMarked(C::deleteMarked));
    return m_menu;
}

void PaneContextMenu::open()
{
    build()->popup(location());
}

QPoint PaneContextMenu::location() const
{
    // The row of the item the menu is for, as the navigator has it: the
    // table's current index may rest on a row the cursor has left.
    const FileTableView &table = m_pane.fileTable();
    const std::optional<QString> &cursor = m_pane.navigator().view().storedSelectedItemID();
    const std::optional<int> row = cursor ? table.fileModel().rowOf(*cursor) : std::nullopt;
    if (m_pane.isVisible() && row) {
        const QPoint rowTopLeft(0, table.rowViewportPosition(*row));
        return table.viewport()->mapToGlobal(rowTopLeft) + QPoint(8, 0);
    }
    return QCursor::pos();
}
