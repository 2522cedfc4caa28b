#include "state/palette/CommandPaletteStoreKeywords.h"

#include "model/files/SortKey.h"

namespace {

QString sortByKeywords(SortKey key)
{
    switch (key) {
    case SortKey::name:
        return QStringLiteral("sort by name");
    case SortKey::dateModified:
        return QStringLiteral("sort by date modified");
    case SortKey::size:
        return QStringLiteral("sort by size");
    case SortKey::kind:
        return QStringLiteral("sort by kind type");
    }
    return QStringLiteral("sort by");
}

}  // namespace

QString paletteKeywords(const KeyCommand &command)
{
    using Case = KeyCommand::Case;
    switch (command.kind()) {
    case Case::sortBy:
        return sortByKeywords(command.sortKey().value_or(SortKey::name));
    case Case::assignTag:
        return QStringLiteral("tag color label");
    case Case::goToParent:
        return QStringLiteral("go to parent folder up");
    case Case::openSelection:
        return QStringLiteral("open selection enter");
    case Case::goBack:
        return QStringLiteral("go back navigate");
    case Case::goForward:
        return QStringLiteral("go forward navigate");
    case Case::toggleHidden:
        return QStringLiteral("toggle hidden dotfiles show hide");
    case Case::copyPath:
        return QStringLiteral("copy path clipboard");
    case Case::openInTerminal:
        return QStringLiteral("open terminal shell");
    case Case::renameSelection:
        return QStringLiteral("rename file folder");
    case Case::toggleMark:
        return QStringLiteral("toggle mark select");
    case Case::clearMarks:
        return QStringLiteral("clear marks deselect all");
    case Case::deleteMarked:
        return QStringLiteral("delete marked trash remove");
    case Case::moveMarked:
        return QStringLiteral("move marked files");
    case Case::copyMarked:
        return QStringLiteral("copy marked files");
    case Case::clearTag:
        return QStringLiteral("tag clear remove untag none label");
    case Case::startFuzzySearch:
        return QStringLiteral("fuzzy search filter files");
    case Case::addBookmark:
        return QStringLiteral("add bookmark save");
    case Case::prevTab:
        return QStringLiteral("previous tab");
    case Case::nextTab:
        return QStringLiteral("next tab");
    case Case::createFile:
        return QStringLiteral("create new file");
    case Case::createFolder:
        return QStringLiteral("create new folder directory");
    case Case::openContextMenu:
        return QStringLiteral("open context menu");
    case Case::sendToClaudeCode:
        return QStringLiteral("claude code send terminal ai");
    case Case::showHelp:
        return QStringLiteral("show help shortcuts");
    case Case::openViewOptions:
        return QStringLiteral("view options sort group");
    case Case::cycleGroup:
        return QStringLiteral("group by cycle tag kind directory");
    case Case::previewSelection:
        return QStringLiteral("preview quick look ql peek");
    case Case::sortCycle:
        return QStringLiteral("sort cycle toggle order name date size kind");
    case Case::cycleTag:
        return QStringLiteral("tag cycle toggle color label next");
    case Case::toggleThumbnailPanel:
        return QStringLiteral("thumbnail panel preview info inspector sidebar");
    }
    return QString();
}
