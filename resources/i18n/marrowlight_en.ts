<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Marrowlight</name>
    <message id="app.menu.bookmarks">
        <source>Bookmarks</source>
        <translation>Bookmarks</translation>
    </message>
    <message id="app.menu.closeTab">
        <source>Close Tab</source>
        <translation>Close Tab</translation>
    </message>
    <message id="app.menu.commandPalette">
        <source>Command Palette</source>
        <translation>Command Palette</translation>
    </message>
    <message id="app.menu.file">
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message id="app.menu.fileSearch">
        <source>File Search</source>
        <translation>File Search</translation>
    </message>
    <message id="app.menu.newTab">
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message id="app.menu.quit">
        <source>Quit Marrowlight</source>
        <translation>Quit Marrowlight</translation>
    </message>
    <message id="app.menu.settings">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="app.menu.tab">
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message id="app.menu.tabs">
        <source>&amp;Tabs</source>
        <translation>&amp;Tabs</translation>
    </message>
    <message id="app.menu.view">
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message id="app.menu.visitHistory">
        <source>Visit History</source>
        <translation>Visit History</translation>
    </message>
    <message id="quit.waiting.rename">
        <source>Waiting for the rename to finish…</source>
        <translation>Waiting for the rename to finish…</translation>
    </message>
    <message id="quit.waiting.moveToTrash">
        <source>Waiting for the items to go to the Trash…</source>
        <translation>Waiting for the items to go to the Trash…</translation>
    </message>
    <message id="quit.waiting.move">
        <source>Waiting for the move to finish…</source>
        <translation>Waiting for the move to finish…</translation>
    </message>
    <message id="quit.waiting.copy">
        <source>Waiting for the copy to finish…</source>
        <translation>Waiting for the copy to finish…</translation>
    </message>
    <message id="quit.waiting.batchRename">
        <source>Waiting for the batch rename to finish…</source>
        <translation>Waiting for the batch rename to finish…</translation>
    </message>
    <message id="quit.waiting.fileOperation">
        <source>Waiting for the file operation to finish…</source>
        <translation>Waiting for the file operation to finish…</translation>
    </message>
    <message id="appshell.noTab">
        <source>No tab open</source>
        <translation>No tab open</translation>
    </message>
    <message id="bookmark.button.delete">
        <source>Remove Bookmark</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message id="bookmark.empty">
        <source>No Bookmarks</source>
        <translation>No Bookmarks</translation>
    </message>
    <message id="bookmark.emptyHint">
        <source>Use Add Bookmark in a folder to keep it here.</source>
        <translation>Use Add Bookmark in a folder to keep it here.</translation>
    </message>
    <message id="bookmark.filter.noMatch">
        <source>No Matches</source>
        <translation>No Matches</translation>
    </message>
    <message id="bookmark.filter.placeholder">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="bookmark.hint.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="bookmark.hint.delete">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="bookmark.hint.move">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="bookmark.hint.open">
        <source>Open in New Tab</source>
        <translation>Open in New Tab</translation>
    </message>
    <message id="bookmark.hint.reorder">
        <source>Reorder</source>
        <translation>Reorder</translation>
    </message>
    <message id="content.menu.copy">
        <source>Copy To…</source>
        <translation>Copy To…</translation>
    </message>
    <message id="content.menu.copyPath">
        <source>Copy Path</source>
        <translation>Copy Path</translation>
    </message>
    <message id="content.menu.move">
        <source>Move To…</source>
        <translation>Move To…</translation>
    </message>
    <message id="content.menu.moveToTrash">
        <source>Move to Trash</source>
        <translation>Move to Trash</translation>
    </message>
    <message id="content.menu.newFile">
        <source>New File</source>
        <translation>New File</translation>
    </message>
    <message id="content.menu.newFolder">
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message id="content.menu.openAs">
        <source>Open With</source>
        <translation>Open With</translation>
    </message>
    <message id="content.menu.preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="content.menu.removeTag">
        <source>Remove Tag</source>
        <translation>Remove Tag</translation>
    </message>
    <message id="content.menu.rename">
        <source>Rename…</source>
        <translation>Rename…</translation>
    </message>
    <message id="content.menu.sendToClaudeCode">
        <source>Open in Claude Code</source>
        <translation>Open in Claude Code</translation>
    </message>
    <message id="content.menu.tag">
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message id="fda.action.showPromptAgain">
        <source>Show the Explanation Again</source>
        <translation>Show the Explanation Again</translation>
    </message>
    <message id="fda.prompt.message">
        <source>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders, so it can’t show or search what is in them. Check those folders’ permissions.</source>
        <translation>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders, so it can’t show or search what is in them. Check those folders’ permissions.</translation>
    </message>
    <message id="fda.prompt.readableMessage">
        <source>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders, so it can show and search what is in them. Should one of them become unreadable, check that folder’s permissions.</source>
        <translation>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders, so it can show and search what is in them. Should one of them become unreadable, check that folder’s permissions.</translation>
    </message>
    <message id="fda.prompt.readableTitle">
        <source>Your Folders Can Be Read</source>
        <translation>Your Folders Can Be Read</translation>
    </message>
    <message id="fda.prompt.title">
        <source>Some Folders Can’t Be Read</source>
        <translation>Some Folders Can’t Be Read</translation>
    </message>
    <message id="fda.restart.confirm">
        <source>Restart Now</source>
        <translation>Restart Now</translation>
    </message>
    <message id="fda.restart.later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="fda.restart.manual">
        <source>Marrowlight could not restart itself. Quit it and open it again.</source>
        <translation>Marrowlight could not restart itself. Quit it and open it again.</translation>
    </message>
    <message id="fda.restart.message">
        <source>The folders can be read now. Restart Marrowlight to show and search them.</source>
        <translation>The folders can be read now. Restart Marrowlight to show and search them.</translation>
    </message>
    <message id="fda.restart.title">
        <source>Restart Marrowlight</source>
        <translation>Restart Marrowlight</translation>
    </message>
    <message id="fda.settingsUnavailable.message">
        <source>The Full Disk Access settings could not be opened. Open the privacy settings yourself and allow Marrowlight.</source>
        <translation>The Full Disk Access settings could not be opened. Open the privacy settings yourself and allow Marrowlight.</translation>
    </message>
    <message id="fda.settingsUnavailable.title">
        <source>Settings Could Not Be Opened</source>
        <translation>Settings Could Not Be Opened</translation>
    </message>
    <message id="fda.status.denied">
        <source>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders. Check those folders’ permissions.</source>
        <translation>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders. Check those folders’ permissions.</translation>
    </message>
    <message id="fda.status.granted">
        <source>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders.</source>
        <translation>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders.</translation>
    </message>
    <message id="help.title">
        <source>Keyboard Shortcuts</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message id="keybindings.action.record">
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message id="keybindings.action.recording">
        <source>Press a key…</source>
        <translation>Press a key…</translation>
    </message>
    <message id="keybindings.action.reset">
        <source>Restore Default Keys</source>
        <translation>Restore Default Keys</translation>
    </message>
    <message id="keybindings.column.command">
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message id="keybindings.column.currentKey">
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message id="keybindings.column.defaultKey">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="keybindings.section.commandShortcuts">
        <source>Application Shortcuts</source>
        <translation>Application Shortcuts</translation>
    </message>
    <message id="keybindings.section.rebindable">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="keybindings.warning.conflict">
        <source>This key is already assigned to “%1”.</source>
        <translation>This key is already assigned to “%1”.</translation>
    </message>
    <message id="keybindings.warning.needsPlainKey">
        <source>Press a key without Ctrl, Alt or Super. Shift is allowed.</source>
        <translation>Press a key without Ctrl, Alt or Super. Shift is allowed.</translation>
    </message>
    <message id="keybindings.warning.reserved">
        <source>This key is reserved and cannot be assigned.</source>
        <translation>This key is reserved and cannot be assigned.</translation>
    </message>
    <message id="fileList.accessibility.tagged">
        <source>%1, tagged</source>
        <translation>%1, tagged</translation>
    </message>
    <message id="fileList.error.other.title">
        <source>This Folder Could Not Be Read</source>
        <translation>This Folder Could Not Be Read</translation>
    </message>
    <message id="fileList.error.permissionDenied.message">
        <source>Marrowlight doesn’t have permission to list what is in this folder. Check the folder’s permissions, then try again.</source>
        <translation>Marrowlight doesn’t have permission to list what is in this folder. Check the folder’s permissions, then try again.</translation>
    </message>
    <message id="fileList.error.permissionDenied.title">
        <source>No Permission to Read This Folder</source>
        <translation>No Permission to Read This Folder</translation>
    </message>
    <message id="help.command.selectTab">
        <source>Go to Tab 1–9</source>
        <translation>Go to Tab 1–9</translation>
    </message>
    <message id="help.command.settings">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="help.section.app">
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message id="help.section.batch">
        <source>Marked Items</source>
        <translation>Marked Items</translation>
    </message>
    <message id="help.section.file">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="help.section.help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="help.section.mark">
        <source>Marks</source>
        <translation>Marks</translation>
    </message>
    <message id="help.section.navigation">
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message id="qt.fileType.drive">
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message id="qt.fileType.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="help.section.tab">
        <source>Tabs</source>
        <translation>Tabs</translation>
    </message>
    <message id="help.section.tags">
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message id="help.section.view">
        <source>View</source>
        <translation>View</translation>
    </message>
    <message id="nav.addBookmark">
        <source>Add Bookmark</source>
        <translation>Add Bookmark</translation>
    </message>
    <message id="nav.clearMarks">
        <source>Clear All Marks</source>
        <translation>Clear All Marks</translation>
    </message>
    <message id="nav.clearTag">
        <source>Remove Tag</source>
        <translation>Remove Tag</translation>
    </message>
    <message id="nav.copyMarked">
        <source>Copy Marked Items…</source>
        <translation>Copy Marked Items…</translation>
    </message>
    <message id="nav.copyPath">
        <source>Copy Path</source>
        <translation>Copy Path</translation>
    </message>
    <message id="nav.createFile">
        <source>New File</source>
        <translation>New File</translation>
    </message>
    <message id="nav.createFolder">
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message id="nav.cycleGroup">
        <source>Change Grouping</source>
        <translation>Change Grouping</translation>
    </message>
    <message id="nav.cycleTag">
        <source>Change Tag</source>
        <translation>Change Tag</translation>
    </message>
    <message id="nav.deleteMarked">
        <source>Move Marked Items to Trash</source>
        <translation>Move Marked Items to Trash</translation>
    </message>
    <message id="nav.fuzzySearch">
        <source>Filter Items</source>
        <translation>Filter Items</translation>
    </message>
    <message id="nav.goBack">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="nav.goForward">
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message id="nav.goToParent">
        <source>Enclosing Folder</source>
        <translation>Enclosing Folder</translation>
    </message>
    <message id="nav.moveMarked">
        <source>Move Marked Items…</source>
        <translation>Move Marked Items…</translation>
    </message>
    <message id="nav.nextTab">
        <source>Next Tab</source>
        <translation>Next Tab</translation>
    </message>
    <message id="nav.openContextMenu">
        <source>Show Menu</source>
        <translation>Show Menu</translation>
    </message>
    <message id="nav.openInTerminal">
        <source>Open in Terminal</source>
        <translation>Open in Terminal</translation>
    </message>
    <message id="nav.openSelection">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="nav.prevTab">
        <source>Previous Tab</source>
        <translation>Previous Tab</translation>
    </message>
    <message id="nav.preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="nav.rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="nav.sendToClaudeCode">
        <source>Open in Claude Code</source>
        <translation>Open in Claude Code</translation>
    </message>
    <message id="nav.showHelp">
        <source>Show or Hide Help</source>
        <translation>Show or Hide Help</translation>
    </message>
    <message id="nav.sortByDate">
        <source>Sort by Date Modified</source>
        <translation>Sort by Date Modified</translation>
    </message>
    <message id="nav.sortByKind">
        <source>Sort by Kind</source>
        <translation>Sort by Kind</translation>
    </message>
    <message id="nav.sortByName">
        <source>Sort by Name</source>
        <translation>Sort by Name</translation>
    </message>
    <message id="nav.sortBySize">
        <source>Sort by Size</source>
        <translation>Sort by Size</translation>
    </message>
    <message id="nav.sortCycle">
        <source>Change Sort Order</source>
        <translation>Change Sort Order</translation>
    </message>
    <message id="nav.toggleHidden">
        <source>Show or Hide Hidden Files</source>
        <translation>Show or Hide Hidden Files</translation>
    </message>
    <message id="nav.toggleMark">
        <source>Mark or Unmark</source>
        <translation>Mark or Unmark</translation>
    </message>
    <message id="nav.toggleThumbnailPanel">
        <source>Show or Hide Thumbnails</source>
        <translation>Show or Hide Thumbnails</translation>
    </message>
    <message id="nav.viewOptions">
        <source>View Options</source>
        <translation>View Options</translation>
    </message>
    <message id="palette.errorNotFound">
        <source>The folder “%1” no longer exists.</source>
        <translation>The folder “%1” no longer exists.</translation>
    </message>
    <message id="palette.noResults">
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message id="palette.searchPlaceholder">
        <source>Search commands, folders and bookmarks</source>
        <translation>Search commands, folders and bookmarks</translation>
    </message>
    <message id="search.building">
        <source>Indexing files…</source>
        <translation>Indexing files…</translation>
    </message>
    <message id="search.hint.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="search.hint.move">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="search.hint.open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="search.hint.openApp">
        <source>Open With</source>
        <translation>Open With</translation>
    </message>
    <message id="search.hint.settings">
        <source>Search Settings</source>
        <translation>Search Settings</translation>
    </message>
    <message id="search.noMatch">
        <source>No files or folders match</source>
        <translation>No files or folders match</translation>
    </message>
    <message id="search.placeholder">
        <source>File or folder name</source>
        <translation>File or folder name</translation>
    </message>
    <message id="search.settings.add">
        <source>Add Pattern</source>
        <translation>Add Pattern</translation>
    </message>
    <message id="search.settings.caption">
        <source>Files and folders that match these patterns are left out of the file search. A name (such as node_modules) matches any part of a path; a pattern that starts with / or ~ matches that path.</source>
        <translation>Files and folders that match these patterns are left out of the file search. A name (such as node_modules) matches any part of a path; a pattern that starts with / or ~ matches that path.</translation>
    </message>
    <message id="search.settings.delete">
        <source>Remove Pattern</source>
        <translation>Remove Pattern</translation>
    </message>
    <message id="search.settings.deleteSelected">
        <source>Remove Selected Patterns</source>
        <translation>Remove Selected Patterns</translation>
    </message>
    <message id="search.settings.empty">
        <source>No patterns. Every file is searched.</source>
        <translation>No patterns. Every file is searched.</translation>
    </message>
    <message id="search.settings.placeholder">
        <source>Name or path</source>
        <translation>Name or path</translation>
    </message>
    <message id="search.title">
        <source>File Search</source>
        <translation>File Search</translation>
    </message>
    <message id="settings.general.autoCheck">
        <source>Check for updates automatically</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message id="settings.general.checkNow">
        <source>Check for Updates Now</source>
        <translation>Check for Updates Now</translation>
    </message>
    <message id="settings.general.language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="settings.general.languageSystem">
        <source>System Default</source>
        <translation>System Default</translation>
    </message>
    <message id="settings.general.updates">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="settings.mark.color">
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message id="settings.mark.color.accent">
        <source>Accent Color</source>
        <translation>Accent Color</translation>
    </message>
    <message id="settings.mark.color.black">
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message id="settings.mark.color.blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="settings.mark.color.gray">
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message id="settings.mark.color.green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="settings.mark.color.orange">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="settings.mark.color.purple">
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message id="settings.mark.color.red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="settings.mark.color.yellow">
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message id="settings.mark.glyph">
        <source>Mark symbol</source>
        <translation>Mark symbol</translation>
    </message>
    <message id="settings.mark.preview">
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message id="settings.mark.previewFilename">
        <source>Document.txt</source>
        <translation>Document.txt</translation>
    </message>
    <message id="settings.mark.resetToDefault">
        <source>Restore Defaults</source>
        <translation>Restore Defaults</translation>
    </message>
    <message id="settings.tab.general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="settings.tab.keybindings">
        <source>Key Bindings</source>
        <translation>Key Bindings</translation>
    </message>
    <message id="settings.tab.mark">
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message id="settings.tab.privacy">
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message id="settings.tab.search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="settings.tab.tags">
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message id="settings.tab.terminal">
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message id="settings.terminal.app">
        <source>Terminal application</source>
        <translation>Terminal application</translation>
    </message>
    <message id="settings.terminal.hint">
        <source>“Open in Terminal” opens the current folder in the application chosen here.</source>
        <translation>“Open in Terminal” opens the current folder in the application chosen here.</translation>
    </message>
    <message id="settings.terminal.noApp">
        <source>No supported terminal application is installed.</source>
        <translation>No supported terminal application is installed.</translation>
    </message>
    <message id="settings.terminal.openMode">
        <source>Open folders in</source>
        <translation>Open folders in</translation>
    </message>
    <message id="settings.terminal.tabNotSupported">
        <source>This terminal always opens folders in a new window.</source>
        <translation>This terminal always opens folders in a new window.</translation>
    </message>
    <message id="settings.terminal.test">
        <source>Open Home Folder to Test</source>
        <translation>Open Home Folder to Test</translation>
    </message>
    <message id="sidebar.closeButton">
        <source>Close (%1)</source>
        <translation>Close (%1)</translation>
    </message>
    <message id="sidebar.closeTab">
        <source>Close Tab</source>
        <translation>Close Tab</translation>
    </message>
    <message id="sidebar.newTab">
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message id="sidebar.pinTab">
        <source>Pin Tab</source>
        <translation>Pin Tab</translation>
    </message>
    <message id="sidebar.unpinTab">
        <source>Unpin Tab</source>
        <translation>Unpin Tab</translation>
    </message>
    <message id="startup.sweep.journalKept">
        <source>%1: the record of the interrupted operation couldn’t be removed. Marrowlight will keep it and go through it again the next time it starts.</source>
        <translation>%1: the record of the interrupted operation couldn’t be removed. Marrowlight will keep it and go through it again the next time it starts.</translation>
    </message>
    <message id="startup.sweep.journalKeptSettled">
        <source>%1: the record of the interrupted operation couldn’t be removed. Its work is done and won’t be repeated; Marrowlight will remove the record on a later start.</source>
        <translation>%1: the record of the interrupted operation couldn’t be removed. Its work is done and won’t be repeated; Marrowlight will remove the record on a later start.</translation>
    </message>
    <message id="startup.sweep.replacedAmong">
        <source>%1: the original item is one of %2 in the Trash; Marrowlight couldn’t tell which, so none was put back.</source>
        <translation>%1: the original item is one of %2 in the Trash; Marrowlight couldn’t tell which, so none was put back.</translation>
    </message>
    <message id="startup.sweep.replacedInTrash">
        <source>%1: the original item couldn’t be put back. Check %2 in the Trash.</source>
        <translation>%1: the original item couldn’t be put back. Check %2 in the Trash.</translation>
    </message>
    <message id="startup.sweep.replacedNotFound">
        <source>%1: neither the original item nor its replacement is there, and the original item wasn’t found in the Trash.</source>
        <translation>%1: neither the original item nor its replacement is there, and the original item wasn’t found in the Trash.</translation>
    </message>
    <message id="startup.sweep.settled.one">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item).</source>
        <translation>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item).</translation>
    </message>
    <message id="startup.sweep.settled.other">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items).</source>
        <translation>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items).</translation>
    </message>
    <message id="startup.sweep.unsettled.one">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item); these were left as they are:
%2</source>
        <translation>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item); these were left as they are:
%2</translation>
    </message>
    <message id="startup.sweep.unsettled.other">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items); these were left as they are:
%2</source>
        <translation>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items); these were left as they are:
%2</translation>
    </message>
    <message id="startup.sweep.unsettledOnly">
        <source>A file operation was interrupted the last time Marrowlight ran. These were left as they are:
%1</source>
        <translation>A file operation was interrupted the last time Marrowlight ran. These were left as they are:
%1</translation>
    </message>
    <message id="startup.unsaved.one">
        <source>Marrowlight is not saving your changes to this file in this run, so that what it holds is not lost:
%1
Move it elsewhere or repair it, then start Marrowlight again.</source>
        <translation>Marrowlight is not saving your changes to this file in this run, so that what it holds is not lost:
%1
Move it elsewhere or repair it, then start Marrowlight again.</translation>
    </message>
    <message id="startup.unsaved.other">
        <source>Marrowlight is not saving your changes to these files in this run, so that what they hold is not lost:
%1
Move them elsewhere or repair them, then start Marrowlight again.</source>
        <translation>Marrowlight is not saving your changes to these files in this run, so that what they hold is not lost:
%1
Move them elsewhere or repair them, then start Marrowlight again.</translation>
    </message>
    <message id="startup.unsaved.reason.damaged">
        <source>Its content is damaged, and it could neither be moved nor copied aside.</source>
        <translation>Its content is damaged, and it could neither be moved nor copied aside.</translation>
    </message>
    <message id="startup.unsaved.reason.newerVersion">
        <source>It was written by a newer version of Marrowlight, and it could neither be moved nor copied aside.</source>
        <translation>It was written by a newer version of Marrowlight, and it could neither be moved nor copied aside.</translation>
    </message>
    <message id="startup.unsaved.reason.notAFile">
        <source>Something that is not a readable file has its name (a folder, for example).</source>
        <translation>Something that is not a readable file has its name (a folder, for example).</translation>
    </message>
    <message id="startup.unsaved.reason.tooLarge">
        <source>It is far larger than any data file, and it could not be moved aside.</source>
        <translation>It is far larger than any data file, and it could not be moved aside.</translation>
    </message>
    <message id="startup.unsaved.reason.unreadable">
        <source>It cannot be read, and it could neither be moved nor copied aside.</source>
        <translation>It cannot be read, and it could neither be moved nor copied aside.</translation>
    </message>
    <message id="tag.palette.add">
        <source>Add Tag</source>
        <translation>Add Tag</translation>
    </message>
    <message id="tag.palette.color">
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message id="tag.palette.deleteConfirm.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="tag.palette.deleteConfirm.delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="tag.palette.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="terminal.app.ghostty">
        <source>Ghostty</source>
        <translation>Ghostty</translation>
    </message>
    <message id="terminal.app.iterm2">
        <source>iTerm2</source>
        <translation>iTerm2</translation>
    </message>
    <message id="terminal.app.terminalApp">
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message id="terminal.app.warp">
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message id="terminal.app.wezterm">
        <source>WezTerm</source>
        <translation>WezTerm</translation>
    </message>
    <message id="terminal.openMode.newTab">
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message id="terminal.openMode.newWindow">
        <source>New Window</source>
        <translation>New Window</translation>
    </message>
    <message id="viewOptions.group.files">
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message id="viewOptions.group.folders">
        <source>Folders</source>
        <translation>Folders</translation>
    </message>
    <message id="viewOptions.group.untagged">
        <source>No Tag</source>
        <translation>No Tag</translation>
    </message>
    <message id="create.title.file">
        <source>New File</source>
        <translation>New File</translation>
    </message>
    <message id="create.title.folder">
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message id="create.field.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="create.error.invalidChar">
        <source>The name can’t contain “/”.</source>
        <translation>The name can’t contain “/”.</translation>
    </message>
    <message id="create.error.alreadyExists">
        <source>An item with this name already exists.</source>
        <translation>An item with this name already exists.</translation>
    </message>
    <message id="create.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="create.button.create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="rename.title">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="rename.field.newName">
        <source>New name</source>
        <translation>New name</translation>
    </message>
    <message id="rename.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="rename.button.confirm">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="rename.error.failed">
        <source>The item couldn’t be renamed.</source>
        <translation>The item couldn’t be renamed.</translation>
    </message>
    <message id="rename.error.colon">
        <source>The name can’t contain “:”.</source>
        <translation>The name can’t contain “:”.</translation>
    </message>
    <message id="delete.title">
        <source>Move to Trash</source>
        <translation>Move to Trash</translation>
    </message>
    <message id="delete.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="delete.button.delete">
        <source>Move to Trash</source>
        <translation>Move to Trash</translation>
    </message>
    <message id="delete.button.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="delete.button.revealInFinder">
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message id="delete.error.failed">
        <source>The items couldn’t be moved to the Trash.</source>
        <translation>The items couldn’t be moved to the Trash.</translation>
    </message>
    <message id="conflict.title">
        <source>Items with the Same Name</source>
        <translation>Items with the Same Name</translation>
    </message>
    <message id="conflict.choice.overwrite">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="conflict.choice.skip">
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message id="conflict.choice.rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="conflict.field.newName">
        <source>New name</source>
        <translation>New name</translation>
    </message>
    <message id="conflict.error.nameTaken">
        <source>“%1” is already taken in this folder.</source>
        <translation>“%1” is already taken in this folder.</translation>
    </message>
    <message id="conflict.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="conflict.button.confirm">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="content.panel.moveMessage">
        <source>Choose the folder to move the marked items to.</source>
        <translation>Choose the folder to move the marked items to.</translation>
    </message>
    <message id="content.panel.movePrompt">
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message id="content.panel.copyMessage">
        <source>Choose the folder to copy the marked items to.</source>
        <translation>Choose the folder to copy the marked items to.</translation>
    </message>
    <message id="content.panel.copyPrompt">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="content.error.sameFolderMove">
        <source>The items are already in this folder. Choose another folder.</source>
        <translation>The items are already in this folder. Choose another folder.</translation>
    </message>
    <message id="content.error.intoOwnSubfolder">
        <source>“%1” can’t be moved or copied into itself or into a folder inside it.</source>
        <translation>“%1” can’t be moved or copied into itself or into a folder inside it.</translation>
    </message>
    <message id="batchRename.title">
        <source>Rename Items</source>
        <translation>Rename Items</translation>
    </message>
    <message id="batchRename.rule">
        <source>Rule</source>
        <translation>Rule</translation>
    </message>
    <message id="batchRename.mode.sequential">
        <source>Numbering</source>
        <translation>Numbering</translation>
    </message>
    <message id="batchRename.mode.replace">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="batchRename.mode.affix">
        <source>Prefix &amp; Suffix</source>
        <translation>Prefix &amp; Suffix</translation>
    </message>
    <message id="batchRename.mode.regex">
        <source>Regular Expression</source>
        <translation>Regular Expression</translation>
    </message>
    <message id="batchRename.field.baseName">
        <source>Base name</source>
        <translation>Base name</translation>
    </message>
    <message id="batchRename.field.startNumber">
        <source>Start number</source>
        <translation>Start number</translation>
    </message>
    <message id="batchRename.field.digits">
        <source>Digits</source>
        <translation>Digits</translation>
    </message>
    <message id="batchRename.field.findString">
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message id="batchRename.field.replaceWith">
        <source>Replace with</source>
        <translation>Replace with</translation>
    </message>
    <message id="batchRename.field.prefix">
        <source>Prefix</source>
        <translation>Prefix</translation>
    </message>
    <message id="batchRename.field.suffix">
        <source>Suffix</source>
        <translation>Suffix</translation>
    </message>
    <message id="batchRename.field.regexPattern">
        <source>Pattern</source>
        <translation>Pattern</translation>
    </message>
    <message id="batchRename.field.regexTemplate">
        <source>Replacement ($1, $2 …)</source>
        <translation>Replacement ($1, $2 …)</translation>
    </message>
    <message id="batchRename.error.emptyName">
        <source>Empty name</source>
        <translation>Empty name</translation>
    </message>
    <message id="batchRename.error.duplicate">
        <source>Duplicate new name</source>
        <translation>Duplicate new name</translation>
    </message>
    <message id="batchRename.error.conflict">
        <source>Name already in use</source>
        <translation>Name already in use</translation>
    </message>
    <message id="batchRename.error.invalidRegex">
        <source>Invalid pattern</source>
        <translation>Invalid pattern</translation>
    </message>
    <message id="batchRename.error.invalidName">
        <source>Name can’t contain a NUL character</source>
        <translation>Name can’t contain a NUL character</translation>
    </message>
    <message id="batchRename.error.numberOutOfRange">
        <source>Number out of range</source>
        <translation>Number out of range</translation>
    </message>
    <message id="batchRename.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="batchRename.button.rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="visitHistory.deleted">
        <source>Removed “%1” from the history</source>
        <translation>Removed “%1” from the history</translation>
    </message>
    <message id="visitHistory.empty">
        <source>No Visited Folders</source>
        <translation>No Visited Folders</translation>
    </message>
    <message id="visitHistory.hint.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="visitHistory.hint.delete">
        <source>Remove from History</source>
        <translation>Remove from History</translation>
    </message>
    <message id="visitHistory.hint.move">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="visitHistory.hint.open">
        <source>Open in New Tab</source>
        <translation>Open in New Tab</translation>
    </message>
    <message id="visitHistory.noMatch">
        <source>No Matches</source>
        <translation>No Matches</translation>
    </message>
    <message id="visitHistory.undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="settings.language.restartTitle">
        <source>Restart Marrowlight?</source>
        <translation>Restart Marrowlight?</translation>
    </message>
    <message id="settings.language.restartMessage">
        <source>Restart Marrowlight to use the new language everywhere.</source>
        <translation>Restart Marrowlight to use the new language everywhere.</translation>
    </message>
    <message id="settings.language.restartConfirm">
        <source>Restart Now</source>
        <translation>Restart Now</translation>
    </message>
    <message id="settings.language.restartLater">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="common.ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="content.toast.pathCopied">
        <source>Path copied</source>
        <translation>Path copied</translation>
    </message>
    <message id="content.undecodableName.refused">
        <source>“%1” can’t be opened, bookmarked or handed to another program: its name isn’t valid UTF-8 text</source>
        <translation>“%1” can’t be opened, bookmarked or handed to another program: its name isn’t valid UTF-8 text</translation>
    </message>
    <message id="content.toast.bookmarkAdded">
        <source>Bookmark added</source>
        <translation>Bookmark added</translation>
    </message>
    <message id="addressbar.filterPlaceholder">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="viewOptions.title">
        <source>View Options</source>
        <translation>View Options</translation>
    </message>
    <message id="viewOptions.section.group">
        <source>Group By</source>
        <translation>Group By</translation>
    </message>
    <message id="viewOptions.section.sort">
        <source>Sort By</source>
        <translation>Sort By</translation>
    </message>
    <message id="viewOptions.section.direction">
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message id="viewOptions.section.panels">
        <source>Panels</source>
        <translation>Panels</translation>
    </message>
    <message id="viewOptions.group.none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="viewOptions.group.tag">
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message id="viewOptions.group.kind">
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message id="viewOptions.group.directory">
        <source>Folders / Files</source>
        <translation>Folders / Files</translation>
    </message>
    <message id="viewOptions.sort.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="viewOptions.sort.dateModified">
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message id="viewOptions.sort.size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="viewOptions.sort.kind">
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message id="viewOptions.sort.ascending">
        <source>Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message id="viewOptions.sort.descending">
        <source>Descending</source>
        <translation>Descending</translation>
    </message>
    <message id="viewOptions.panel.thumbnail">
        <source>Thumbnail Panel</source>
        <translation>Thumbnail Panel</translation>
    </message>
    <message id="viewOptions.hint.move">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="viewOptions.hint.apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="viewOptions.hint.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="thumbnailPanel.empty">
        <source>No Selection</source>
        <translation>No Selection</translation>
    </message>
    <message id="thumbnailPanel.multiple">
        <source>%1 items selected</source>
        <translation>%1 items selected</translation>
    </message>
    <message id="thumbnailPanel.kind">
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message id="thumbnailPanel.size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="thumbnailPanel.modified">
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message id="common.listSeparator">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="error.itemFailed">
        <source>“%1”: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message id="error.reason.notFound">
        <source>The item doesn’t exist</source>
        <translation>The item doesn’t exist</translation>
    </message>
    <message id="error.reason.permissionDenied">
        <source>You don’t have permission</source>
        <translation>You don’t have permission</translation>
    </message>
    <message id="error.reason.exists">
        <source>An item with that name already exists</source>
        <translation>An item with that name already exists</translation>
    </message>
    <message id="error.reason.folderNotEmpty">
        <source>The folder isn’t empty</source>
        <translation>The folder isn’t empty</translation>
    </message>
    <message id="error.reason.noSpace">
        <source>There isn’t enough space on the disk</source>
        <translation>There isn’t enough space on the disk</translation>
    </message>
    <message id="error.reason.readOnlyFileSystem">
        <source>The disk is read-only</source>
        <translation>The disk is read-only</translation>
    </message>
    <message id="error.reason.nameTooLong">
        <source>The name is too long</source>
        <translation>The name is too long</translation>
    </message>
    <message id="error.reason.invalidName">
        <source>The name can’t be used</source>
        <translation>The name can’t be used</translation>
    </message>
    <message id="error.reason.crossDevice">
        <source>The item is on another disk</source>
        <translation>The item is on another disk</translation>
    </message>
    <message id="error.reason.busy">
        <source>The item is in use</source>
        <translation>The item is in use</translation>
    </message>
    <message id="error.reason.notFolder">
        <source>Part of the path isn’t a folder</source>
        <translation>Part of the path isn’t a folder</translation>
    </message>
    <message id="error.reason.isFolder">
        <source>The item is a folder</source>
        <translation>The item is a folder</translation>
    </message>
    <message id="error.reason.tooManyLinks">
        <source>There are too many symbolic links in the path</source>
        <translation>There are too many symbolic links in the path</translation>
    </message>
    <message id="error.reason.inputOutput">
        <source>The disk couldn’t be read or written</source>
        <translation>The disk couldn’t be read or written</translation>
    </message>
    <message id="error.reason.undecodableName">
        <source>The name isn’t valid UTF-8 text</source>
        <translation>The name isn’t valid UTF-8 text</translation>
    </message>
    <message id="error.reason.journalUnwritable">
        <source>Marrowlight couldn’t write its record of the operation in the folder “%1” (%2)</source>
        <translation>Marrowlight couldn’t write its record of the operation in the folder “%1” (%2)</translation>
    </message>
    <message id="error.reason.other">
        <source>An unexpected error occurred</source>
        <translation>An unexpected error occurred</translation>
    </message>
    <message id="delete.failure.permissionDenied">
        <source>“%1” couldn’t be moved to the Trash because you don’t have permission. Check its permissions. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved to the Trash because you don’t have permission. Check its permissions. All items were put back where they were.</translation>
    </message>
    <message id="delete.failure.failedBecause">
        <source>“%1” couldn’t be moved to the Trash: %2. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved to the Trash: %2. All items were put back where they were.</translation>
    </message>
    <message id="delete.failure.refusedBecause">
        <source>“%1” couldn’t be moved to the Trash: %2. Nothing was changed.</source>
        <translation>“%1” couldn’t be moved to the Trash: %2. Nothing was changed.</translation>
    </message>
    <message id="delete.failure.failed">
        <source>“%1” couldn’t be moved to the Trash. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved to the Trash. All items were put back where they were.</translation>
    </message>
    <message id="delete.failure.rollbackFailed">
        <source>The move to the Trash failed, and the items couldn’t be put back. Check the Trash.</source>
        <translation>The move to the Trash failed, and the items couldn’t be put back. Check the Trash.</translation>
    </message>
    <message id="delete.failure.rollbackFailedNames">
        <source>The move to the Trash failed, and these items couldn’t be put back: %1. Check the Trash.</source>
        <translation>The move to the Trash failed, and these items couldn’t be put back: %1. Check the Trash.</translation>
    </message>
    <message id="transfer.failure.permissionDenied">
        <source>“%1” couldn’t be moved or copied because you don’t have permission. Check its permissions. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved or copied because you don’t have permission. Check its permissions. All items were put back where they were.</translation>
    </message>
    <message id="transfer.failure.failedBecause">
        <source>“%1” couldn’t be moved or copied: %2. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved or copied: %2. All items were put back where they were.</translation>
    </message>
    <message id="transfer.failure.refusedBecause">
        <source>“%1” couldn’t be moved or copied: %2. Nothing was changed.</source>
        <translation>“%1” couldn’t be moved or copied: %2. Nothing was changed.</translation>
    </message>
    <message id="transfer.failure.failed">
        <source>“%1” couldn’t be moved or copied. All items were put back where they were.</source>
        <translation>“%1” couldn’t be moved or copied. All items were put back where they were.</translation>
    </message>
    <message id="transfer.failure.rollbackFailed">
        <source>The move or copy failed, and the items couldn’t be put back. Check the source and destination folders and the Trash.</source>
        <translation>The move or copy failed, and the items couldn’t be put back. Check the source and destination folders and the Trash.</translation>
    </message>
    <message id="transfer.failure.rollbackFailedNames">
        <source>The move or copy failed, and these items couldn’t be put back: %1. Check the source and destination folders and the Trash.</source>
        <translation>The move or copy failed, and these items couldn’t be put back: %1. Check the source and destination folders and the Trash.</translation>
    </message>
    <message id="transfer.failure.generic">
        <source>The items couldn’t be moved or copied.</source>
        <translation>The items couldn’t be moved or copied.</translation>
    </message>
    <message id="transfer.reason.unusableName">
        <source>The new name “%1” can’t be used (a name can’t be empty, contain “/” or a NUL character, or be “.” or “..”)</source>
        <translation>The new name “%1” can’t be used (a name can’t be empty, contain “/” or a NUL character, or be “.” or “..”)</translation>
    </message>
    <message id="transfer.reason.intoItself">
        <source>A folder can’t be moved or copied into itself</source>
        <translation>A folder can’t be moved or copied into itself</translation>
    </message>
    <message id="transfer.reason.replaceItself">
        <source>An item can’t replace itself</source>
        <translation>An item can’t replace itself</translation>
    </message>
    <message id="transfer.reason.replaceContainingFolder">
        <source>An item can’t replace a folder that contains it</source>
        <translation>An item can’t replace a folder that contains it</translation>
    </message>
    <message id="batchRename.failure.permissionDenied">
        <source>“%1” couldn’t be renamed because you don’t have permission. Check its permissions. All items got their old names back.</source>
        <translation>“%1” couldn’t be renamed because you don’t have permission. Check its permissions. All items got their old names back.</translation>
    </message>
    <message id="batchRename.failure.failedBecause">
        <source>“%1” couldn’t be renamed: %2. All items got their old names back.</source>
        <translation>“%1” couldn’t be renamed: %2. All items got their old names back.</translation>
    </message>
    <message id="batchRename.failure.refusedBecause">
        <source>“%1” couldn’t be renamed: %2. Nothing was changed.</source>
        <translation>“%1” couldn’t be renamed: %2. Nothing was changed.</translation>
    </message>
    <message id="batchRename.failure.failed">
        <source>“%1” couldn’t be renamed. All items got their old names back.</source>
        <translation>“%1” couldn’t be renamed. All items got their old names back.</translation>
    </message>
    <message id="batchRename.failure.rollbackFailed">
        <source>The rename failed, and the old names couldn’t be restored. Check the file names in the folder.</source>
        <translation>The rename failed, and the old names couldn’t be restored. Check the file names in the folder.</translation>
    </message>
    <message id="batchRename.failure.rollbackFailedNames">
        <source>The rename failed, and these items couldn’t get their old names back: %1. Check the file names in the folder.</source>
        <translation>The rename failed, and these items couldn’t get their old names back: %1. Check the file names in the folder.</translation>
    </message>
    <message id="batchRename.failure.generic">
        <source>The items couldn’t be renamed.</source>
        <translation>The items couldn’t be renamed.</translation>
    </message>
    <message id="rename.failure.other">
        <source>The item couldn’t be renamed.</source>
        <translation>The item couldn’t be renamed.</translation>
    </message>
    <message id="rename.failure.otherBecause">
        <source>The item couldn’t be renamed: %1</source>
        <translation>The item couldn’t be renamed: %1</translation>
    </message>
    <message id="rename.failure.collision">
        <source>An item with the same name already exists. Enter a different name.</source>
        <translation>An item with the same name already exists. Enter a different name.</translation>
    </message>
    <message id="rename.failure.permissionDenied">
        <source>The item couldn’t be renamed because you don’t have permission. Check its permissions.</source>
        <translation>The item couldn’t be renamed because you don’t have permission. Check its permissions.</translation>
    </message>
    <message id="create.error.failed">
        <source>The item couldn’t be created.</source>
        <translation>The item couldn’t be created.</translation>
    </message>
    <message id="create.error.reservedName">
        <source>“.” and “..” can’t be used as names.</source>
        <translation>“.” and “..” can’t be used as names.</translation>
    </message>
    <message id="launch.failure.cannotStart">
        <source>“%1” couldn’t be started: %2.</source>
        <translation>“%1” couldn’t be started: %2.</translation>
    </message>
    <message id="launch.reason.programNotFound">
        <source>The program doesn’t exist</source>
        <translation>The program doesn’t exist</translation>
    </message>
    <message id="launch.reason.notPermitted">
        <source>You don’t have permission to run it</source>
        <translation>You don’t have permission to run it</translation>
    </message>
    <message id="launch.reason.notAProgram">
        <source>It isn’t a program that can be run</source>
        <translation>It isn’t a program that can be run</translation>
    </message>
    <message id="launch.reason.interpreterNotFound">
        <source>A program it needs to run is missing</source>
        <translation>A program it needs to run is missing</translation>
    </message>
    <message id="launch.reason.terminalNotFound">
        <source>There’s no terminal to run it in</source>
        <translation>There’s no terminal to run it in</translation>
    </message>
    <message id="launch.reason.folderNotFound">
        <source>The folder to start it in doesn’t exist</source>
        <translation>The folder to start it in doesn’t exist</translation>
    </message>
    <message id="launch.reason.unusableCommandLine">
        <source>The application’s command line can’t be read</source>
        <translation>The application’s command line can’t be read</translation>
    </message>
    <message id="terminal.app.systemTerminal">
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message id="terminal.failure.appNotFound">
        <source>%1 wasn’t found. Install it and try again.</source>
        <translation>%1 wasn’t found. Install it and try again.</translation>
    </message>
    <message id="terminal.failure.notInstalledChooseAnother">
        <source>%1 isn’t installed. Choose a terminal in Settings → Terminal.</source>
        <translation>%1 isn’t installed. Choose a terminal in Settings → Terminal.</translation>
    </message>
    <message id="content.open.noApplication">
        <source>No application can open “%1”.</source>
        <translation>No application can open “%1”.</translation>
    </message>
    <message id="content.open.undecodableName">
        <source>“%1” can’t be opened: its name isn’t valid UTF-8 text.</source>
        <translation>“%1” can’t be opened: its name isn’t valid UTF-8 text.</translation>
    </message>
    <message id="content.open.danglingLink">
        <source>“%1” points to an item that no longer exists.</source>
        <translation>“%1” points to an item that no longer exists.</translation>
    </message>
    <message id="addressbar.itemCount.one">
        <source>%1 item</source>
        <translation>%1 item</translation>
    </message>
    <message id="addressbar.itemCount.other">
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="addressbar.markedCount.one">
        <source>%1 marked</source>
        <translation>%1 marked</translation>
    </message>
    <message id="addressbar.markedCount.other">
        <source>%1 marked</source>
        <translation>%1 marked</translation>
    </message>
    <message id="batchRename.count.one">
        <source>%1 item</source>
        <translation>%1 item</translation>
    </message>
    <message id="batchRename.count.other">
        <source>%1 items</source>
        <translation>%1 items</translation>
    </message>
    <message id="delete.message.one">
        <source>Move the marked item to the Trash?</source>
        <translation>Move the marked item to the Trash?</translation>
    </message>
    <message id="delete.message.other">
        <source>Move %1 marked items to the Trash?</source>
        <translation>Move %1 marked items to the Trash?</translation>
    </message>
    <message id="fileList.column.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="fileList.column.dateModified">
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message id="fileList.column.size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="fileList.column.kind">
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message id="kind.folder">
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message id="kind.file">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="kind.plainText">
        <source>Plain Text</source>
        <translation>Plain Text</translation>
    </message>
    <message id="kind.image">
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message id="fileSize.bytes.one">
        <source>%1 byte</source>
        <translation>%1 byte</translation>
    </message>
    <message id="fileSize.bytes.other">
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message id="tag.default.red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="tag.default.orange">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="tag.default.yellow">
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message id="tag.default.green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="tag.default.blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="tag.default.purple">
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message id="tag.default.gray">
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message id="conflict.message.withDest.one">
        <source>“%2” already contains %1 item with the same name. Choose what to do with it.</source>
        <translation>“%2” already contains %1 item with the same name. Choose what to do with it.</translation>
    </message>
    <message id="conflict.message.withDest.other">
        <source>“%2” already contains %1 items with the same name. Choose what to do with each.</source>
        <translation>“%2” already contains %1 items with the same name. Choose what to do with each.</translation>
    </message>
    <message id="conflict.message.withoutDest.one">
        <source>The destination already contains %1 item with the same name. Choose what to do with it.</source>
        <translation>The destination already contains %1 item with the same name. Choose what to do with it.</translation>
    </message>
    <message id="conflict.message.withoutDest.other">
        <source>The destination already contains %1 items with the same name. Choose what to do with each.</source>
        <translation>The destination already contains %1 items with the same name. Choose what to do with each.</translation>
    </message>
    <message id="tag.palette.deleteConfirm.one">
        <source>This tag is on %1 item. Deleting the tag removes it from that item.</source>
        <translation>This tag is on %1 item. Deleting the tag removes it from that item.</translation>
    </message>
    <message id="tag.palette.deleteConfirm.other">
        <source>This tag is on %1 items. Deleting the tag removes it from all of them.</source>
        <translation>This tag is on %1 items. Deleting the tag removes it from all of them.</translation>
    </message>
    <message id="content.panel.copyTitle">
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message id="content.panel.moveTitle">
        <source>Move To</source>
        <translation>Move To</translation>
    </message>
    <message id="chooser.label.folder">
        <source>Folder:</source>
        <translation>Folder:</translation>
    </message>
    <message id="chooser.label.kind">
        <source>Kind:</source>
        <translation>Kind:</translation>
    </message>
    <message id="settings.general.languageJapanese">
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message id="settings.general.languageEnglish">
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
</TS>
