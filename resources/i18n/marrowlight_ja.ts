<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Marrowlight</name>
    <message id="app.menu.bookmarks">
        <source>Bookmarks</source>
        <translation>ブックマーク</translation>
    </message>
    <message id="app.menu.closeTab">
        <source>Close Tab</source>
        <translation>タブを閉じる</translation>
    </message>
    <message id="app.menu.commandPalette">
        <source>Command Palette</source>
        <translation>コマンドパレット</translation>
    </message>
    <message id="app.menu.file">
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message id="app.menu.fileSearch">
        <source>File Search</source>
        <translation>ファイル検索</translation>
    </message>
    <message id="app.menu.newTab">
        <source>New Tab</source>
        <translation>新規タブ</translation>
    </message>
    <message id="app.menu.quit">
        <source>Quit Marrowlight</source>
        <translation>Marrowlight を終了</translation>
    </message>
    <message id="app.menu.settings">
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message id="app.menu.tab">
        <source>Tab</source>
        <translation>タブ</translation>
    </message>
    <message id="app.menu.tabs">
        <source>&amp;Tabs</source>
        <translation>タブ(&amp;T)</translation>
    </message>
    <message id="app.menu.view">
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message id="app.menu.visitHistory">
        <source>Visit History</source>
        <translation>訪問履歴</translation>
    </message>
    <message id="quit.waiting.rename">
        <source>Waiting for the rename to finish…</source>
        <translation>名前の変更が終わるのを待っています…</translation>
    </message>
    <message id="quit.waiting.moveToTrash">
        <source>Waiting for the items to go to the Trash…</source>
        <translation>ゴミ箱への移動が終わるのを待っています…</translation>
    </message>
    <message id="quit.waiting.move">
        <source>Waiting for the move to finish…</source>
        <translation>移動が終わるのを待っています…</translation>
    </message>
    <message id="quit.waiting.copy">
        <source>Waiting for the copy to finish…</source>
        <translation>コピーが終わるのを待っています…</translation>
    </message>
    <message id="quit.waiting.batchRename">
        <source>Waiting for the batch rename to finish…</source>
        <translation>名前の一括変更が終わるのを待っています…</translation>
    </message>
    <message id="quit.waiting.fileOperation">
        <source>Waiting for the file operation to finish…</source>
        <translation>ファイル操作が終わるのを待っています…</translation>
    </message>
    <message id="appshell.noTab">
        <source>No tab open</source>
        <translation>開いているタブはありません</translation>
    </message>
    <message id="bookmark.button.delete">
        <source>Remove Bookmark</source>
        <translation>ブックマークを削除</translation>
    </message>
    <message id="bookmark.empty">
        <source>No Bookmarks</source>
        <translation>ブックマークはありません</translation>
    </message>
    <message id="bookmark.emptyHint">
        <source>Use Add Bookmark in a folder to keep it here.</source>
        <translation>フォルダで「ブックマークに追加」を使うと、ここに表示されます。</translation>
    </message>
    <message id="bookmark.filter.noMatch">
        <source>No Matches</source>
        <translation>一致する項目はありません</translation>
    </message>
    <message id="bookmark.filter.placeholder">
        <source>Filter</source>
        <translation>絞り込み</translation>
    </message>
    <message id="bookmark.hint.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="bookmark.hint.delete">
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message id="bookmark.hint.move">
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message id="bookmark.hint.open">
        <source>Open in New Tab</source>
        <translation>新規タブで開く</translation>
    </message>
    <message id="bookmark.hint.reorder">
        <source>Reorder</source>
        <translation>順序を変更</translation>
    </message>
    <message id="content.menu.copy">
        <source>Copy To…</source>
        <translation>フォルダへコピー…</translation>
    </message>
    <message id="content.menu.copyPath">
        <source>Copy Path</source>
        <translation>パスをコピー</translation>
    </message>
    <message id="content.menu.move">
        <source>Move To…</source>
        <translation>フォルダへ移動…</translation>
    </message>
    <message id="content.menu.moveToTrash">
        <source>Move to Trash</source>
        <translation>ゴミ箱に入れる</translation>
    </message>
    <message id="content.menu.newFile">
        <source>New File</source>
        <translation>新規ファイル</translation>
    </message>
    <message id="content.menu.newFolder">
        <source>New Folder</source>
        <translation>新規フォルダ</translation>
    </message>
    <message id="content.menu.openAs">
        <source>Open With</source>
        <translation>アプリケーションで開く</translation>
    </message>
    <message id="content.menu.preview">
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message id="content.menu.removeTag">
        <source>Remove Tag</source>
        <translation>タグを外す</translation>
    </message>
    <message id="content.menu.rename">
        <source>Rename…</source>
        <translation>名前を変更…</translation>
    </message>
    <message id="content.menu.sendToClaudeCode">
        <source>Open in Claude Code</source>
        <translation>Claude Code で開く</translation>
    </message>
    <message id="content.menu.tag">
        <source>Tag</source>
        <translation>タグ</translation>
    </message>
    <message id="fda.action.showPromptAgain">
        <source>Show the Explanation Again</source>
        <translation>説明をもう一度表示</translation>
    </message>
    <message id="fda.prompt.message">
        <source>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders, so it can’t show or search what is in them. Check those folders’ permissions.</source>
        <translation>Marrowlight は、ホームフォルダまたはその中のデスクトップ・ドキュメント・ダウンロードのいずれかのフォルダを読み取れないため、その内容を表示・検索できません。これらのフォルダのアクセス権を確認してください。</translation>
    </message>
    <message id="fda.prompt.readableMessage">
        <source>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders, so it can show and search what is in them. Should one of them become unreadable, check that folder’s permissions.</source>
        <translation>Marrowlight はホームフォルダと、その中のデスクトップ・ドキュメント・ダウンロードの各フォルダを読み取れるため、その内容を表示・検索できます。読み取れなくなったフォルダがあるときは、そのフォルダのアクセス権を確認してください。</translation>
    </message>
    <message id="fda.prompt.readableTitle">
        <source>Your Folders Can Be Read</source>
        <translation>フォルダを読み取れます</translation>
    </message>
    <message id="fda.prompt.title">
        <source>Some Folders Can’t Be Read</source>
        <translation>読み取れないフォルダがあります</translation>
    </message>
    <message id="fda.restart.confirm">
        <source>Restart Now</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message id="fda.restart.later">
        <source>Later</source>
        <translation>あとで</translation>
    </message>
    <message id="fda.restart.manual">
        <source>Marrowlight could not restart itself. Quit it and open it again.</source>
        <translation>Marrowlight を自動で再起動できませんでした。いったん終了して、もう一度開いてください。</translation>
    </message>
    <message id="fda.restart.message">
        <source>The folders can be read now. Restart Marrowlight to show and search them.</source>
        <translation>フォルダを読み取れるようになりました。表示・検索に反映するには Marrowlight を再起動してください。</translation>
    </message>
    <message id="fda.restart.title">
        <source>Restart Marrowlight</source>
        <translation>Marrowlight を再起動</translation>
    </message>
    <message id="fda.settingsUnavailable.message">
        <source>The Full Disk Access settings could not be opened. Open the privacy settings yourself and allow Marrowlight.</source>
        <translation>フルディスクアクセスの設定を開けませんでした。プライバシー設定を手動で開き、Marrowlight を許可してください。</translation>
    </message>
    <message id="fda.settingsUnavailable.title">
        <source>Settings Could Not Be Opened</source>
        <translation>設定を開けませんでした</translation>
    </message>
    <message id="fda.status.denied">
        <source>Marrowlight can’t read your home folder or one of its Desktop, Documents and Downloads folders. Check those folders’ permissions.</source>
        <translation>Marrowlight は、ホームフォルダまたはその中のデスクトップ・ドキュメント・ダウンロードのいずれかのフォルダを読み取れません。これらのフォルダのアクセス権を確認してください。</translation>
    </message>
    <message id="fda.status.granted">
        <source>Marrowlight can read your home folder and its Desktop, Documents and Downloads folders.</source>
        <translation>Marrowlight はホームフォルダと、その中のデスクトップ・ドキュメント・ダウンロードの各フォルダを読み取れます。</translation>
    </message>
    <message id="help.title">
        <source>Keyboard Shortcuts</source>
        <translation>キーボードショートカット</translation>
    </message>
    <message id="keybindings.action.record">
        <source>Record</source>
        <translation>変更</translation>
    </message>
    <message id="keybindings.action.recording">
        <source>Press a key…</source>
        <translation>キー入力待ち…</translation>
    </message>
    <message id="keybindings.action.reset">
        <source>Restore Default Keys</source>
        <translation>すべてデフォルトのキーに戻す</translation>
    </message>
    <message id="keybindings.column.command">
        <source>Command</source>
        <translation>コマンド</translation>
    </message>
    <message id="keybindings.column.currentKey">
        <source>Key</source>
        <translation>現在のキー</translation>
    </message>
    <message id="keybindings.column.defaultKey">
        <source>Default</source>
        <translation>デフォルト</translation>
    </message>
    <message id="keybindings.section.commandShortcuts">
        <source>Application Shortcuts</source>
        <translation>アプリケーションのショートカット</translation>
    </message>
    <message id="keybindings.section.rebindable">
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message id="keybindings.warning.conflict">
        <source>This key is already assigned to “%1”.</source>
        <translation>このキーはすでに「%1」に割り当てられています。</translation>
    </message>
    <message id="keybindings.warning.needsPlainKey">
        <source>Press a key without Ctrl, Alt or Super. Shift is allowed.</source>
        <translation>Ctrl・Alt・Super を押さずにキーを押してください（Shift は使えます）。</translation>
    </message>
    <message id="keybindings.warning.reserved">
        <source>This key is reserved and cannot be assigned.</source>
        <translation>このキーは予約されているため、割り当てできません。</translation>
    </message>
    <message id="fileList.accessibility.tagged">
        <source>%1, tagged</source>
        <translation>%1（タグ付き）</translation>
    </message>
    <message id="fileList.error.other.title">
        <source>This Folder Could Not Be Read</source>
        <translation>このフォルダを読み込めませんでした</translation>
    </message>
    <message id="fileList.error.permissionDenied.message">
        <source>Marrowlight doesn’t have permission to list what is in this folder. Check the folder’s permissions, then try again.</source>
        <translation>このフォルダの内容を表示する権限がありません。フォルダのアクセス権を確認してから、もう一度お試しください。</translation>
    </message>
    <message id="fileList.error.permissionDenied.title">
        <source>No Permission to Read This Folder</source>
        <translation>このフォルダを読み込む権限がありません</translation>
    </message>
    <message id="help.command.selectTab">
        <source>Go to Tab 1–9</source>
        <translation>タブ 1〜9 に切り替え</translation>
    </message>
    <message id="help.command.settings">
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message id="help.section.app">
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message id="help.section.batch">
        <source>Marked Items</source>
        <translation>マークした項目</translation>
    </message>
    <message id="help.section.file">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="help.section.help">
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message id="help.section.mark">
        <source>Marks</source>
        <translation>マーク</translation>
    </message>
    <message id="help.section.navigation">
        <source>Navigation</source>
        <translation>移動</translation>
    </message>
    <message id="qt.fileType.drive">
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message id="qt.fileType.unknown">
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message id="help.section.tab">
        <source>Tabs</source>
        <translation>タブ</translation>
    </message>
    <message id="help.section.tags">
        <source>Tags</source>
        <translation>タグ</translation>
    </message>
    <message id="help.section.view">
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message id="nav.addBookmark">
        <source>Add Bookmark</source>
        <translation>ブックマークに追加</translation>
    </message>
    <message id="nav.clearMarks">
        <source>Clear All Marks</source>
        <translation>マークをすべて解除</translation>
    </message>
    <message id="nav.clearTag">
        <source>Remove Tag</source>
        <translation>タグを外す</translation>
    </message>
    <message id="nav.copyMarked">
        <source>Copy Marked Items…</source>
        <translation>マークした項目をコピー…</translation>
    </message>
    <message id="nav.copyPath">
        <source>Copy Path</source>
        <translation>パスをコピー</translation>
    </message>
    <message id="nav.createFile">
        <source>New File</source>
        <translation>新規ファイル</translation>
    </message>
    <message id="nav.createFolder">
        <source>New Folder</source>
        <translation>新規フォルダ</translation>
    </message>
    <message id="nav.cycleGroup">
        <source>Change Grouping</source>
        <translation>グループ分けを切り替え</translation>
    </message>
    <message id="nav.cycleTag">
        <source>Change Tag</source>
        <translation>タグを切り替え</translation>
    </message>
    <message id="nav.deleteMarked">
        <source>Move Marked Items to Trash</source>
        <translation>マークした項目をゴミ箱に入れる</translation>
    </message>
    <message id="nav.fuzzySearch">
        <source>Filter Items</source>
        <translation>項目を絞り込む</translation>
    </message>
    <message id="nav.goBack">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="nav.goForward">
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message id="nav.goToParent">
        <source>Enclosing Folder</source>
        <translation>上のフォルダへ</translation>
    </message>
    <message id="nav.moveMarked">
        <source>Move Marked Items…</source>
        <translation>マークした項目を移動…</translation>
    </message>
    <message id="nav.nextTab">
        <source>Next Tab</source>
        <translation>次のタブ</translation>
    </message>
    <message id="nav.openContextMenu">
        <source>Show Menu</source>
        <translation>メニューを表示</translation>
    </message>
    <message id="nav.openInTerminal">
        <source>Open in Terminal</source>
        <translation>ターミナルで開く</translation>
    </message>
    <message id="nav.openSelection">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="nav.prevTab">
        <source>Previous Tab</source>
        <translation>前のタブ</translation>
    </message>
    <message id="nav.preview">
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message id="nav.rename">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="nav.sendToClaudeCode">
        <source>Open in Claude Code</source>
        <translation>Claude Code で開く</translation>
    </message>
    <message id="nav.showHelp">
        <source>Show or Hide Help</source>
        <translation>ヘルプの表示を切り替え</translation>
    </message>
    <message id="nav.sortByDate">
        <source>Sort by Date Modified</source>
        <translation>変更日で並べ替え</translation>
    </message>
    <message id="nav.sortByKind">
        <source>Sort by Kind</source>
        <translation>種類で並べ替え</translation>
    </message>
    <message id="nav.sortByName">
        <source>Sort by Name</source>
        <translation>名前で並べ替え</translation>
    </message>
    <message id="nav.sortBySize">
        <source>Sort by Size</source>
        <translation>サイズで並べ替え</translation>
    </message>
    <message id="nav.sortCycle">
        <source>Change Sort Order</source>
        <translation>並べ替えの基準を切り替え</translation>
    </message>
    <message id="nav.toggleHidden">
        <source>Show or Hide Hidden Files</source>
        <translation>隠しファイルの表示を切り替え</translation>
    </message>
    <message id="nav.toggleMark">
        <source>Mark or Unmark</source>
        <translation>マークを切り替え</translation>
    </message>
    <message id="nav.toggleThumbnailPanel">
        <source>Show or Hide Thumbnails</source>
        <translation>サムネイルの表示を切り替え</translation>
    </message>
    <message id="nav.viewOptions">
        <source>View Options</source>
        <translation>表示オプション</translation>
    </message>
    <message id="palette.errorNotFound">
        <source>The folder “%1” no longer exists.</source>
        <translation>フォルダ「%1」は見つかりません。</translation>
    </message>
    <message id="palette.noResults">
        <source>No matches</source>
        <translation>一致する項目はありません</translation>
    </message>
    <message id="palette.searchPlaceholder">
        <source>Search commands, folders and bookmarks</source>
        <translation>コマンド、フォルダ、ブックマークを検索</translation>
    </message>
    <message id="search.building">
        <source>Indexing files…</source>
        <translation>ファイルのインデックスを作成中…</translation>
    </message>
    <message id="search.hint.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="search.hint.move">
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message id="search.hint.open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="search.hint.openApp">
        <source>Open With</source>
        <translation>アプリケーションで開く</translation>
    </message>
    <message id="search.hint.settings">
        <source>Search Settings</source>
        <translation>検索設定</translation>
    </message>
    <message id="search.noMatch">
        <source>No files or folders match</source>
        <translation>一致するファイルやフォルダはありません</translation>
    </message>
    <message id="search.placeholder">
        <source>File or folder name</source>
        <translation>ファイル名またはフォルダ名</translation>
    </message>
    <message id="search.settings.add">
        <source>Add Pattern</source>
        <translation>パターンを追加</translation>
    </message>
    <message id="search.settings.caption">
        <source>Files and folders that match these patterns are left out of the file search. A name (such as node_modules) matches any part of a path; a pattern that starts with / or ~ matches that path.</source>
        <translation>これらのパターンに一致するファイルとフォルダは、ファイル検索の対象外になります。名前（node_modules など）はパスのどの部分にも一致し、/ または ~ で始まるパターンはそのパスに一致します。</translation>
    </message>
    <message id="search.settings.delete">
        <source>Remove Pattern</source>
        <translation>パターンを削除</translation>
    </message>
    <message id="search.settings.deleteSelected">
        <source>Remove Selected Patterns</source>
        <translation>選択したパターンを削除</translation>
    </message>
    <message id="search.settings.empty">
        <source>No patterns. Every file is searched.</source>
        <translation>パターンはありません。すべてのファイルが検索対象です。</translation>
    </message>
    <message id="search.settings.placeholder">
        <source>Name or path</source>
        <translation>名前またはパス</translation>
    </message>
    <message id="search.title">
        <source>File Search</source>
        <translation>ファイル検索</translation>
    </message>
    <message id="settings.general.autoCheck">
        <source>Check for updates automatically</source>
        <translation>アップデートを自動的に確認</translation>
    </message>
    <message id="settings.general.checkNow">
        <source>Check for Updates Now</source>
        <translation>今すぐアップデートを確認</translation>
    </message>
    <message id="settings.general.language">
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message id="settings.general.languageSystem">
        <source>System Default</source>
        <translation>システムの設定に従う</translation>
    </message>
    <message id="settings.general.updates">
        <source>Updates</source>
        <translation>アップデート</translation>
    </message>
    <message id="settings.mark.color">
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message id="settings.mark.color.accent">
        <source>Accent Color</source>
        <translation>アクセント色</translation>
    </message>
    <message id="settings.mark.color.black">
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message id="settings.mark.color.blue">
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message id="settings.mark.color.gray">
        <source>Gray</source>
        <translation>グレー</translation>
    </message>
    <message id="settings.mark.color.green">
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message id="settings.mark.color.orange">
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message id="settings.mark.color.purple">
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message id="settings.mark.color.red">
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message id="settings.mark.color.yellow">
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message id="settings.mark.glyph">
        <source>Mark symbol</source>
        <translation>マークの記号</translation>
    </message>
    <message id="settings.mark.preview">
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message id="settings.mark.previewFilename">
        <source>Document.txt</source>
        <translation>ドキュメント.txt</translation>
    </message>
    <message id="settings.mark.resetToDefault">
        <source>Restore Defaults</source>
        <translation>デフォルトに戻す</translation>
    </message>
    <message id="settings.tab.general">
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message id="settings.tab.keybindings">
        <source>Key Bindings</source>
        <translation>キー割り当て</translation>
    </message>
    <message id="settings.tab.mark">
        <source>Mark</source>
        <translation>マーク</translation>
    </message>
    <message id="settings.tab.privacy">
        <source>Privacy</source>
        <translation>プライバシー</translation>
    </message>
    <message id="settings.tab.search">
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message id="settings.tab.tags">
        <source>Tags</source>
        <translation>タグ</translation>
    </message>
    <message id="settings.tab.terminal">
        <source>Terminal</source>
        <translation>ターミナル</translation>
    </message>
    <message id="settings.terminal.app">
        <source>Terminal application</source>
        <translation>ターミナルアプリ</translation>
    </message>
    <message id="settings.terminal.hint">
        <source>“Open in Terminal” opens the current folder in the application chosen here.</source>
        <translation>「ターミナルで開く」を実行すると、表示中のフォルダをここで選んだアプリで開きます。</translation>
    </message>
    <message id="settings.terminal.noApp">
        <source>No supported terminal application is installed.</source>
        <translation>対応するターミナルアプリがインストールされていません。</translation>
    </message>
    <message id="settings.terminal.openMode">
        <source>Open folders in</source>
        <translation>フォルダの開き方</translation>
    </message>
    <message id="settings.terminal.tabNotSupported">
        <source>This terminal always opens folders in a new window.</source>
        <translation>このターミナルでは、フォルダは常に新規ウインドウで開きます。</translation>
    </message>
    <message id="settings.terminal.test">
        <source>Open Home Folder to Test</source>
        <translation>ホームフォルダを開いてテスト</translation>
    </message>
    <message id="sidebar.closeButton">
        <source>Close (%1)</source>
        <translation>閉じる（%1）</translation>
    </message>
    <message id="sidebar.closeTab">
        <source>Close Tab</source>
        <translation>タブを閉じる</translation>
    </message>
    <message id="sidebar.newTab">
        <source>New Tab</source>
        <translation>新規タブ</translation>
    </message>
    <message id="sidebar.pinTab">
        <source>Pin Tab</source>
        <translation>タブを固定</translation>
    </message>
    <message id="sidebar.unpinTab">
        <source>Unpin Tab</source>
        <translation>タブの固定を解除</translation>
    </message>
    <message id="startup.sweep.journalKept">
        <source>%1: the record of the interrupted operation couldn’t be removed. Marrowlight will keep it and go through it again the next time it starts.</source>
        <translation>%1：中断された操作の記録を削除できませんでした。記録はそのまま残し、次回の起動時にもう一度処理します。</translation>
    </message>
    <message id="startup.sweep.journalKeptSettled">
        <source>%1: the record of the interrupted operation couldn’t be removed. Its work is done and won’t be repeated; Marrowlight will remove the record on a later start.</source>
        <translation>%1：中断された操作の記録を削除できませんでした。処理は完了しているため、再び実行されることはありません。記録は次回以降の起動時に削除します。</translation>
    </message>
    <message id="startup.sweep.replacedAmong">
        <source>%1: the original item is one of %2 in the Trash; Marrowlight couldn’t tell which, so none was put back.</source>
        <translation>%1：元の項目はゴミ箱の %2 のいずれかですが、どれが元の項目か特定できないため、元の場所には戻していません。</translation>
    </message>
    <message id="startup.sweep.replacedInTrash">
        <source>%1: the original item couldn’t be put back. Check %2 in the Trash.</source>
        <translation>%1：元の項目を元の場所に戻せませんでした。ゴミ箱の %2 を確認してください。</translation>
    </message>
    <message id="startup.sweep.replacedNotFound">
        <source>%1: neither the original item nor its replacement is there, and the original item wasn’t found in the Trash.</source>
        <translation>%1：元の項目も置き換え後の項目もなく、元の項目はゴミ箱にも見つかりませんでした。</translation>
    </message>
    <message id="startup.sweep.settled.one">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item).</source>
        <translation>前回の Marrowlight の実行中にファイル操作が中断されました。途中だった処理を完了するか元に戻しました（%1 項目）。</translation>
    </message>
    <message id="startup.sweep.settled.other">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items).</source>
        <translation>前回の Marrowlight の実行中にファイル操作が中断されました。途中だった処理を完了するか元に戻しました（%1 項目）。</translation>
    </message>
    <message id="startup.sweep.unsettled.one">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 item); these were left as they are:
%2</source>
        <translation>前回の Marrowlight の実行中にファイル操作が中断されました。途中だった処理を完了するか元に戻しました（%1 項目）。次の項目はそのままにしてあります：
%2</translation>
    </message>
    <message id="startup.sweep.unsettled.other">
        <source>A file operation was interrupted the last time Marrowlight ran. Its unfinished work has been completed or undone (%1 items); these were left as they are:
%2</source>
        <translation>前回の Marrowlight の実行中にファイル操作が中断されました。途中だった処理を完了するか元に戻しました（%1 項目）。次の項目はそのままにしてあります：
%2</translation>
    </message>
    <message id="startup.sweep.unsettledOnly">
        <source>A file operation was interrupted the last time Marrowlight ran. These were left as they are:
%1</source>
        <translation>前回の Marrowlight の実行中にファイル操作が中断されました。次の項目はそのままにしてあります：
%1</translation>
    </message>
    <message id="startup.unsaved.one">
        <source>Marrowlight is not saving your changes to this file in this run, so that what it holds is not lost:
%1
Move it elsewhere or repair it, then start Marrowlight again.</source>
        <translation>内容が失われないよう、次のファイルには今回の変更を保存しません：
%1
ファイルを別の場所に移すか修復してから、Marrowlight を起動し直してください。</translation>
    </message>
    <message id="startup.unsaved.other">
        <source>Marrowlight is not saving your changes to these files in this run, so that what they hold is not lost:
%1
Move them elsewhere or repair them, then start Marrowlight again.</source>
        <translation>内容が失われないよう、次のファイルには今回の変更を保存しません：
%1
ファイルを別の場所に移すか修復してから、Marrowlight を起動し直してください。</translation>
    </message>
    <message id="startup.unsaved.reason.damaged">
        <source>Its content is damaged, and it could neither be moved nor copied aside.</source>
        <translation>内容が壊れていて、別の名前に変更することも複製することもできませんでした。</translation>
    </message>
    <message id="startup.unsaved.reason.newerVersion">
        <source>It was written by a newer version of Marrowlight, and it could neither be moved nor copied aside.</source>
        <translation>新しいバージョンの Marrowlight で保存されたもので、別の名前に変更することも複製することもできませんでした。</translation>
    </message>
    <message id="startup.unsaved.reason.notAFile">
        <source>Something that is not a readable file has its name (a folder, for example).</source>
        <translation>この名前で、読み込めるファイルではないもの（フォルダなど）があります。</translation>
    </message>
    <message id="startup.unsaved.reason.tooLarge">
        <source>It is far larger than any data file, and it could not be moved aside.</source>
        <translation>データファイルとしては大きすぎ、別の名前に変更することもできませんでした。</translation>
    </message>
    <message id="startup.unsaved.reason.unreadable">
        <source>It cannot be read, and it could neither be moved nor copied aside.</source>
        <translation>読み込めず、別の名前に変更することも複製することもできませんでした。</translation>
    </message>
    <message id="tag.palette.add">
        <source>Add Tag</source>
        <translation>タグを追加</translation>
    </message>
    <message id="tag.palette.color">
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message id="tag.palette.deleteConfirm.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="tag.palette.deleteConfirm.delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="tag.palette.name">
        <source>Name</source>
        <translation>名前</translation>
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
        <translation>ターミナル</translation>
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
        <translation>新規タブ</translation>
    </message>
    <message id="terminal.openMode.newWindow">
        <source>New Window</source>
        <translation>新規ウインドウ</translation>
    </message>
    <message id="viewOptions.group.files">
        <source>Files</source>
        <translation>ファイル</translation>
    </message>
    <message id="viewOptions.group.folders">
        <source>Folders</source>
        <translation>フォルダ</translation>
    </message>
    <message id="viewOptions.group.untagged">
        <source>No Tag</source>
        <translation>タグなし</translation>
    </message>
    <message id="create.title.file">
        <source>New File</source>
        <translation>新規ファイル</translation>
    </message>
    <message id="create.title.folder">
        <source>New Folder</source>
        <translation>新規フォルダ</translation>
    </message>
    <message id="create.field.name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="create.error.invalidChar">
        <source>The name can’t contain “/”.</source>
        <translation>名前に「/」は使用できません。</translation>
    </message>
    <message id="create.error.alreadyExists">
        <source>An item with this name already exists.</source>
        <translation>同じ名前の項目がすでにあります。</translation>
    </message>
    <message id="create.button.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="create.button.create">
        <source>Create</source>
        <translation>作成</translation>
    </message>
    <message id="rename.title">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="rename.field.newName">
        <source>New name</source>
        <translation>新しい名前</translation>
    </message>
    <message id="rename.button.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="rename.button.confirm">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="rename.error.failed">
        <source>The item couldn’t be renamed.</source>
        <translation>名前を変更できませんでした。</translation>
    </message>
    <message id="rename.error.colon">
        <source>The name can’t contain “:”.</source>
        <translation>名前に「:」は使用できません。</translation>
    </message>
    <message id="delete.title">
        <source>Move to Trash</source>
        <translation>ゴミ箱に入れる</translation>
    </message>
    <message id="delete.button.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="delete.button.delete">
        <source>Move to Trash</source>
        <translation>ゴミ箱に入れる</translation>
    </message>
    <message id="delete.button.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="delete.button.revealInFinder">
        <source>Show in File Manager</source>
        <translation>ファイルマネージャで表示</translation>
    </message>
    <message id="delete.error.failed">
        <source>The items couldn’t be moved to the Trash.</source>
        <translation>項目をゴミ箱に入れられませんでした。</translation>
    </message>
    <message id="conflict.title">
        <source>Items with the Same Name</source>
        <translation>同じ名前の項目があります</translation>
    </message>
    <message id="conflict.choice.overwrite">
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message id="conflict.choice.skip">
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message id="conflict.choice.rename">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="conflict.field.newName">
        <source>New name</source>
        <translation>新しい名前</translation>
    </message>
    <message id="conflict.error.nameTaken">
        <source>“%1” is already taken in this folder.</source>
        <translation>「%1」はこのフォルダですでに使われています。</translation>
    </message>
    <message id="conflict.button.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="conflict.button.confirm">
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message id="content.panel.moveMessage">
        <source>Choose the folder to move the marked items to.</source>
        <translation>マークした項目の移動先フォルダを選んでください。</translation>
    </message>
    <message id="content.panel.movePrompt">
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message id="content.panel.copyMessage">
        <source>Choose the folder to copy the marked items to.</source>
        <translation>マークした項目のコピー先フォルダを選んでください。</translation>
    </message>
    <message id="content.panel.copyPrompt">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="content.error.sameFolderMove">
        <source>The items are already in this folder. Choose another folder.</source>
        <translation>項目はすでにこのフォルダにあります。別のフォルダを選んでください。</translation>
    </message>
    <message id="content.error.intoOwnSubfolder">
        <source>“%1” can’t be moved or copied into itself or into a folder inside it.</source>
        <translation>「%1」を、それ自身やその中のフォルダへ移動・コピーすることはできません。</translation>
    </message>
    <message id="batchRename.title">
        <source>Rename Items</source>
        <translation>項目の名前を一括変更</translation>
    </message>
    <message id="batchRename.rule">
        <source>Rule</source>
        <translation>ルール</translation>
    </message>
    <message id="batchRename.mode.sequential">
        <source>Numbering</source>
        <translation>連番</translation>
    </message>
    <message id="batchRename.mode.replace">
        <source>Replace</source>
        <translation>置換</translation>
    </message>
    <message id="batchRename.mode.affix">
        <source>Prefix &amp; Suffix</source>
        <translation>前後に追加</translation>
    </message>
    <message id="batchRename.mode.regex">
        <source>Regular Expression</source>
        <translation>正規表現</translation>
    </message>
    <message id="batchRename.field.baseName">
        <source>Base name</source>
        <translation>ベース名</translation>
    </message>
    <message id="batchRename.field.startNumber">
        <source>Start number</source>
        <translation>開始番号</translation>
    </message>
    <message id="batchRename.field.digits">
        <source>Digits</source>
        <translation>桁数</translation>
    </message>
    <message id="batchRename.field.findString">
        <source>Find</source>
        <translation>検索する文字列</translation>
    </message>
    <message id="batchRename.field.replaceWith">
        <source>Replace with</source>
        <translation>置換後の文字列</translation>
    </message>
    <message id="batchRename.field.prefix">
        <source>Prefix</source>
        <translation>前に付ける文字列</translation>
    </message>
    <message id="batchRename.field.suffix">
        <source>Suffix</source>
        <translation>後ろに付ける文字列</translation>
    </message>
    <message id="batchRename.field.regexPattern">
        <source>Pattern</source>
        <translation>パターン</translation>
    </message>
    <message id="batchRename.field.regexTemplate">
        <source>Replacement ($1, $2 …)</source>
        <translation>置換後の文字列（$1、$2 …）</translation>
    </message>
    <message id="batchRename.error.emptyName">
        <source>Empty name</source>
        <translation>名前が空です</translation>
    </message>
    <message id="batchRename.error.duplicate">
        <source>Duplicate new name</source>
        <translation>新しい名前が重複しています</translation>
    </message>
    <message id="batchRename.error.conflict">
        <source>Name already in use</source>
        <translation>同じ名前の項目があります</translation>
    </message>
    <message id="batchRename.error.invalidRegex">
        <source>Invalid pattern</source>
        <translation>パターンが正しくありません</translation>
    </message>
    <message id="batchRename.error.invalidName">
        <source>Name can’t contain a NUL character</source>
        <translation>名前にNUL文字は使えません</translation>
    </message>
    <message id="batchRename.error.numberOutOfRange">
        <source>Number out of range</source>
        <translation>番号が範囲外です</translation>
    </message>
    <message id="batchRename.button.cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="batchRename.button.rename">
        <source>Rename</source>
        <translation>名前を変更</translation>
    </message>
    <message id="visitHistory.deleted">
        <source>Removed “%1” from the history</source>
        <translation>「%1」を履歴から削除しました</translation>
    </message>
    <message id="visitHistory.empty">
        <source>No Visited Folders</source>
        <translation>訪問したフォルダはありません</translation>
    </message>
    <message id="visitHistory.hint.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="visitHistory.hint.delete">
        <source>Remove from History</source>
        <translation>履歴から削除</translation>
    </message>
    <message id="visitHistory.hint.move">
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message id="visitHistory.hint.open">
        <source>Open in New Tab</source>
        <translation>新規タブで開く</translation>
    </message>
    <message id="visitHistory.noMatch">
        <source>No Matches</source>
        <translation>一致する項目はありません</translation>
    </message>
    <message id="visitHistory.undo">
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message id="settings.language.restartTitle">
        <source>Restart Marrowlight?</source>
        <translation>Marrowlight を再起動しますか？</translation>
    </message>
    <message id="settings.language.restartMessage">
        <source>Restart Marrowlight to use the new language everywhere.</source>
        <translation>新しい言語をすべての画面で使うには、Marrowlight を再起動してください。</translation>
    </message>
    <message id="settings.language.restartConfirm">
        <source>Restart Now</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message id="settings.language.restartLater">
        <source>Later</source>
        <translation>あとで</translation>
    </message>
    <message id="common.ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="content.toast.pathCopied">
        <source>Path copied</source>
        <translation>パスをコピーしました</translation>
    </message>
    <message id="content.undecodableName.refused">
        <source>“%1” can’t be opened, bookmarked or handed to another program: its name isn’t valid UTF-8 text</source>
        <translation>「%1」は名前が UTF-8 のテキストではないため、開くことも、ブックマークすることも、ほかのアプリに渡すこともできません</translation>
    </message>
    <message id="content.toast.bookmarkAdded">
        <source>Bookmark added</source>
        <translation>ブックマークに追加しました</translation>
    </message>
    <message id="addressbar.filterPlaceholder">
        <source>Filter</source>
        <translation>絞り込み</translation>
    </message>
    <message id="viewOptions.title">
        <source>View Options</source>
        <translation>表示オプション</translation>
    </message>
    <message id="viewOptions.section.group">
        <source>Group By</source>
        <translation>グループ分け</translation>
    </message>
    <message id="viewOptions.section.sort">
        <source>Sort By</source>
        <translation>並べ替え</translation>
    </message>
    <message id="viewOptions.section.direction">
        <source>Order</source>
        <translation>順序</translation>
    </message>
    <message id="viewOptions.section.panels">
        <source>Panels</source>
        <translation>パネル</translation>
    </message>
    <message id="viewOptions.group.none">
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message id="viewOptions.group.tag">
        <source>Tag</source>
        <translation>タグ</translation>
    </message>
    <message id="viewOptions.group.kind">
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message id="viewOptions.group.directory">
        <source>Folders / Files</source>
        <translation>フォルダ / ファイル</translation>
    </message>
    <message id="viewOptions.sort.name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="viewOptions.sort.dateModified">
        <source>Date Modified</source>
        <translation>変更日</translation>
    </message>
    <message id="viewOptions.sort.size">
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message id="viewOptions.sort.kind">
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message id="viewOptions.sort.ascending">
        <source>Ascending</source>
        <translation>昇順</translation>
    </message>
    <message id="viewOptions.sort.descending">
        <source>Descending</source>
        <translation>降順</translation>
    </message>
    <message id="viewOptions.panel.thumbnail">
        <source>Thumbnail Panel</source>
        <translation>サムネイルパネル</translation>
    </message>
    <message id="viewOptions.hint.move">
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message id="viewOptions.hint.apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="viewOptions.hint.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="thumbnailPanel.empty">
        <source>No Selection</source>
        <translation>選択項目なし</translation>
    </message>
    <message id="thumbnailPanel.multiple">
        <source>%1 items selected</source>
        <translation>%1 項目を選択中</translation>
    </message>
    <message id="thumbnailPanel.kind">
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message id="thumbnailPanel.size">
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message id="thumbnailPanel.modified">
        <source>Modified</source>
        <translation>変更日</translation>
    </message>
    <message id="common.listSeparator">
        <source>, </source>
        <translation>、</translation>
    </message>
    <message id="error.itemFailed">
        <source>“%1”: %2</source>
        <translation>「%1」：%2</translation>
    </message>
    <message id="error.reason.notFound">
        <source>The item doesn’t exist</source>
        <translation>項目が見つかりません</translation>
    </message>
    <message id="error.reason.permissionDenied">
        <source>You don’t have permission</source>
        <translation>アクセス権がありません</translation>
    </message>
    <message id="error.reason.exists">
        <source>An item with that name already exists</source>
        <translation>同じ名前の項目がすでにあります</translation>
    </message>
    <message id="error.reason.folderNotEmpty">
        <source>The folder isn’t empty</source>
        <translation>フォルダが空ではありません</translation>
    </message>
    <message id="error.reason.noSpace">
        <source>There isn’t enough space on the disk</source>
        <translation>ディスクの空き容量が足りません</translation>
    </message>
    <message id="error.reason.readOnlyFileSystem">
        <source>The disk is read-only</source>
        <translation>ディスクが読み出し専用です</translation>
    </message>
    <message id="error.reason.nameTooLong">
        <source>The name is too long</source>
        <translation>名前が長すぎます</translation>
    </message>
    <message id="error.reason.invalidName">
        <source>The name can’t be used</source>
        <translation>この名前は使用できません</translation>
    </message>
    <message id="error.reason.crossDevice">
        <source>The item is on another disk</source>
        <translation>項目が別のディスクにあります</translation>
    </message>
    <message id="error.reason.busy">
        <source>The item is in use</source>
        <translation>項目が使用中です</translation>
    </message>
    <message id="error.reason.notFolder">
        <source>Part of the path isn’t a folder</source>
        <translation>パスの途中にフォルダではない項目があります</translation>
    </message>
    <message id="error.reason.isFolder">
        <source>The item is a folder</source>
        <translation>項目がフォルダです</translation>
    </message>
    <message id="error.reason.tooManyLinks">
        <source>There are too many symbolic links in the path</source>
        <translation>パスのシンボリックリンクが多すぎます</translation>
    </message>
    <message id="error.reason.inputOutput">
        <source>The disk couldn’t be read or written</source>
        <translation>ディスクの読み書きに失敗しました</translation>
    </message>
    <message id="error.reason.undecodableName">
        <source>The name isn’t valid UTF-8 text</source>
        <translation>名前が UTF-8 のテキストではありません</translation>
    </message>
    <message id="error.reason.journalUnwritable">
        <source>Marrowlight couldn’t write its record of the operation in the folder “%1” (%2)</source>
        <translation>操作の記録をフォルダ「%1」に書き込めませんでした（%2）</translation>
    </message>
    <message id="error.reason.other">
        <source>An unexpected error occurred</source>
        <translation>予期しないエラーが発生しました</translation>
    </message>
    <message id="delete.failure.permissionDenied">
        <source>“%1” couldn’t be moved to the Trash because you don’t have permission. Check its permissions. All items were put back where they were.</source>
        <translation>権限がないため「%1」を削除できませんでした。アクセス権を確認してください。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="delete.failure.failedBecause">
        <source>“%1” couldn’t be moved to the Trash: %2. All items were put back where they were.</source>
        <translation>「%1」を削除できませんでした: %2。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="delete.failure.refusedBecause">
        <source>“%1” couldn’t be moved to the Trash: %2. Nothing was changed.</source>
        <translation>「%1」をゴミ箱に入れられませんでした。%2。何も変更されていません。</translation>
    </message>
    <message id="delete.failure.failed">
        <source>“%1” couldn’t be moved to the Trash. All items were put back where they were.</source>
        <translation>「%1」を削除できませんでした。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="delete.failure.rollbackFailed">
        <source>The move to the Trash failed, and the items couldn’t be put back. Check the Trash.</source>
        <translation>削除に失敗し、復元にも失敗しました。ゴミ箱を確認してください。</translation>
    </message>
    <message id="delete.failure.rollbackFailedNames">
        <source>The move to the Trash failed, and these items couldn’t be put back: %1. Check the Trash.</source>
        <translation>削除に失敗し、次の項目を元の場所に戻せませんでした: %1。ゴミ箱を確認してください。</translation>
    </message>
    <message id="transfer.failure.permissionDenied">
        <source>“%1” couldn’t be moved or copied because you don’t have permission. Check its permissions. All items were put back where they were.</source>
        <translation>権限がないため「%1」を移動またはコピーできませんでした。アクセス権を確認してください。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="transfer.failure.failedBecause">
        <source>“%1” couldn’t be moved or copied: %2. All items were put back where they were.</source>
        <translation>「%1」を移動またはコピーできませんでした: %2。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="transfer.failure.refusedBecause">
        <source>“%1” couldn’t be moved or copied: %2. Nothing was changed.</source>
        <translation>「%1」を移動またはコピーできませんでした。%2。何も変更されていません。</translation>
    </message>
    <message id="transfer.failure.failed">
        <source>“%1” couldn’t be moved or copied. All items were put back where they were.</source>
        <translation>「%1」を移動またはコピーできませんでした。すべての項目は元の場所に戻しました。</translation>
    </message>
    <message id="transfer.failure.rollbackFailed">
        <source>The move or copy failed, and the items couldn’t be put back. Check the source and destination folders and the Trash.</source>
        <translation>移動またはコピーに失敗し、復元にも失敗しました。移動元・移動先のフォルダとゴミ箱を確認してください。</translation>
    </message>
    <message id="transfer.failure.rollbackFailedNames">
        <source>The move or copy failed, and these items couldn’t be put back: %1. Check the source and destination folders and the Trash.</source>
        <translation>移動またはコピーに失敗し、次の項目を元の場所に戻せませんでした: %1。移動元・移動先のフォルダとゴミ箱を確認してください。</translation>
    </message>
    <message id="transfer.failure.generic">
        <source>The items couldn’t be moved or copied.</source>
        <translation>項目を移動またはコピーできませんでした。</translation>
    </message>
    <message id="transfer.reason.unusableName">
        <source>The new name “%1” can’t be used (a name can’t be empty, contain “/” or a NUL character, or be “.” or “..”)</source>
        <translation>新しい名前「%1」は使えません（空の名前、「/」やNUL文字を含む名前、「.」と「..」は使えません）</translation>
    </message>
    <message id="transfer.reason.intoItself">
        <source>A folder can’t be moved or copied into itself</source>
        <translation>フォルダをそれ自体の中へ移動またはコピーすることはできません</translation>
    </message>
    <message id="transfer.reason.replaceItself">
        <source>An item can’t replace itself</source>
        <translation>項目をそれ自体で置き換えることはできません</translation>
    </message>
    <message id="transfer.reason.replaceContainingFolder">
        <source>An item can’t replace a folder that contains it</source>
        <translation>項目で、それを含むフォルダを置き換えることはできません</translation>
    </message>
    <message id="batchRename.failure.permissionDenied">
        <source>“%1” couldn’t be renamed because you don’t have permission. Check its permissions. All items got their old names back.</source>
        <translation>権限がないため「%1」をリネームできませんでした。アクセス権を確認してください。すべての項目は元の名前に戻しました。</translation>
    </message>
    <message id="batchRename.failure.failedBecause">
        <source>“%1” couldn’t be renamed: %2. All items got their old names back.</source>
        <translation>「%1」をリネームできませんでした: %2。すべての項目は元の名前に戻しました。</translation>
    </message>
    <message id="batchRename.failure.refusedBecause">
        <source>“%1” couldn’t be renamed: %2. Nothing was changed.</source>
        <translation>「%1」をリネームできませんでした。%2。何も変更されていません。</translation>
    </message>
    <message id="batchRename.failure.failed">
        <source>“%1” couldn’t be renamed. All items got their old names back.</source>
        <translation>「%1」をリネームできませんでした。すべての項目は元の名前に戻しました。</translation>
    </message>
    <message id="batchRename.failure.rollbackFailed">
        <source>The rename failed, and the old names couldn’t be restored. Check the file names in the folder.</source>
        <translation>リネームに失敗し、復元にも失敗しました。フォルダ内のファイル名を確認してください。</translation>
    </message>
    <message id="batchRename.failure.rollbackFailedNames">
        <source>The rename failed, and these items couldn’t get their old names back: %1. Check the file names in the folder.</source>
        <translation>リネームに失敗し、次の項目を元の名前に戻せませんでした: %1。フォルダ内のファイル名を確認してください。</translation>
    </message>
    <message id="batchRename.failure.generic">
        <source>The items couldn’t be renamed.</source>
        <translation>項目の名前を変更できませんでした。</translation>
    </message>
    <message id="rename.failure.other">
        <source>The item couldn’t be renamed.</source>
        <translation>名前を変更できませんでした。</translation>
    </message>
    <message id="rename.failure.otherBecause">
        <source>The item couldn’t be renamed: %1</source>
        <translation>名前を変更できませんでした: %1</translation>
    </message>
    <message id="rename.failure.collision">
        <source>An item with the same name already exists. Enter a different name.</source>
        <translation>同じ名前の項目が既に存在します。別の名前を入力してください。</translation>
    </message>
    <message id="rename.failure.permissionDenied">
        <source>The item couldn’t be renamed because you don’t have permission. Check its permissions.</source>
        <translation>権限がないため名前を変更できませんでした。アクセス権を確認してください。</translation>
    </message>
    <message id="create.error.failed">
        <source>The item couldn’t be created.</source>
        <translation>項目を作成できませんでした。</translation>
    </message>
    <message id="create.error.reservedName">
        <source>“.” and “..” can’t be used as names.</source>
        <translation>「.」と「..」は名前として使用できません。</translation>
    </message>
    <message id="launch.failure.cannotStart">
        <source>“%1” couldn’t be started: %2.</source>
        <translation>「%1」を起動できませんでした：%2。</translation>
    </message>
    <message id="launch.reason.programNotFound">
        <source>The program doesn’t exist</source>
        <translation>プログラムが見つかりません</translation>
    </message>
    <message id="launch.reason.notPermitted">
        <source>You don’t have permission to run it</source>
        <translation>実行する権限がありません</translation>
    </message>
    <message id="launch.reason.notAProgram">
        <source>It isn’t a program that can be run</source>
        <translation>実行できるプログラムではありません</translation>
    </message>
    <message id="launch.reason.interpreterNotFound">
        <source>A program it needs to run is missing</source>
        <translation>実行に必要なプログラムが見つかりません</translation>
    </message>
    <message id="launch.reason.terminalNotFound">
        <source>There’s no terminal to run it in</source>
        <translation>実行に使うターミナルがインストールされていません</translation>
    </message>
    <message id="launch.reason.folderNotFound">
        <source>The folder to start it in doesn’t exist</source>
        <translation>作業フォルダが見つかりません</translation>
    </message>
    <message id="launch.reason.unusableCommandLine">
        <source>The application’s command line can’t be read</source>
        <translation>アプリケーションの起動コマンドを解釈できません</translation>
    </message>
    <message id="terminal.app.systemTerminal">
        <source>Terminal</source>
        <translation>ターミナル</translation>
    </message>
    <message id="terminal.failure.appNotFound">
        <source>%1 wasn’t found. Install it and try again.</source>
        <translation>「%1」が見つかりません。インストールしてください。</translation>
    </message>
    <message id="terminal.failure.notInstalledChooseAnother">
        <source>%1 isn’t installed. Choose a terminal in Settings → Terminal.</source>
        <translation>「%1」はインストールされていません。設定の「ターミナル」で使うターミナルを選んでください。</translation>
    </message>
    <message id="content.open.noApplication">
        <source>No application can open “%1”.</source>
        <translation>「%1」を開けるアプリケーションがありません。</translation>
    </message>
    <message id="content.open.undecodableName">
        <source>“%1” can’t be opened: its name isn’t valid UTF-8 text.</source>
        <translation>「%1」は名前が UTF-8 のテキストではないため開けません。</translation>
    </message>
    <message id="content.open.danglingLink">
        <source>“%1” points to an item that no longer exists.</source>
        <translation>「%1」のリンク先の項目はもう存在しません。</translation>
    </message>
    <message id="addressbar.itemCount.one">
        <source>%1 item</source>
        <translation>%1 項目</translation>
    </message>
    <message id="addressbar.itemCount.other">
        <source>%1 items</source>
        <translation>%1 項目</translation>
    </message>
    <message id="addressbar.markedCount.one">
        <source>%1 marked</source>
        <translation>%1 項目をマーク中</translation>
    </message>
    <message id="addressbar.markedCount.other">
        <source>%1 marked</source>
        <translation>%1 項目をマーク中</translation>
    </message>
    <message id="batchRename.count.one">
        <source>%1 item</source>
        <translation>%1 項目</translation>
    </message>
    <message id="batchRename.count.other">
        <source>%1 items</source>
        <translation>%1 項目</translation>
    </message>
    <message id="delete.message.one">
        <source>Move the marked item to the Trash?</source>
        <translation>マークした 1 項目をゴミ箱に入れますか？</translation>
    </message>
    <message id="delete.message.other">
        <source>Move %1 marked items to the Trash?</source>
        <translation>マークした %1 項目をゴミ箱に入れますか？</translation>
    </message>
    <message id="fileList.column.name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="fileList.column.dateModified">
        <source>Date Modified</source>
        <translation>変更日</translation>
    </message>
    <message id="fileList.column.size">
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message id="fileList.column.kind">
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message id="kind.folder">
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message id="kind.file">
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message id="kind.plainText">
        <source>Plain Text</source>
        <translation>テキスト</translation>
    </message>
    <message id="kind.image">
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message id="fileSize.bytes.one">
        <source>%1 byte</source>
        <translation>%1 バイト</translation>
    </message>
    <message id="fileSize.bytes.other">
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message id="tag.default.red">
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message id="tag.default.orange">
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message id="tag.default.yellow">
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message id="tag.default.green">
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message id="tag.default.blue">
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message id="tag.default.purple">
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message id="tag.default.gray">
        <source>Gray</source>
        <translation>グレー</translation>
    </message>
    <message id="conflict.message.withDest.one">
        <source>“%2” already contains %1 item with the same name. Choose what to do with it.</source>
        <translation>「%2」には同じ名前の項目がすでにあります（%1 項目）。どうするか選んでください。</translation>
    </message>
    <message id="conflict.message.withDest.other">
        <source>“%2” already contains %1 items with the same name. Choose what to do with each.</source>
        <translation>「%2」には同じ名前の項目がすでにあります（%1 項目）。項目ごとにどうするか選んでください。</translation>
    </message>
    <message id="conflict.message.withoutDest.one">
        <source>The destination already contains %1 item with the same name. Choose what to do with it.</source>
        <translation>宛先には同じ名前の項目がすでにあります（%1 項目）。どうするか選んでください。</translation>
    </message>
    <message id="conflict.message.withoutDest.other">
        <source>The destination already contains %1 items with the same name. Choose what to do with each.</source>
        <translation>宛先には同じ名前の項目がすでにあります（%1 項目）。項目ごとにどうするか選んでください。</translation>
    </message>
    <message id="tag.palette.deleteConfirm.one">
        <source>This tag is on %1 item. Deleting the tag removes it from that item.</source>
        <translation>このタグは %1 項目に付いています。削除すると、その項目からタグが外れます。</translation>
    </message>
    <message id="tag.palette.deleteConfirm.other">
        <source>This tag is on %1 items. Deleting the tag removes it from all of them.</source>
        <translation>このタグは %1 項目に付いています。削除すると、すべての項目からタグが外れます。</translation>
    </message>
    <message id="content.panel.copyTitle">
        <source>Copy To</source>
        <translation>フォルダへコピー</translation>
    </message>
    <message id="content.panel.moveTitle">
        <source>Move To</source>
        <translation>フォルダへ移動</translation>
    </message>
    <message id="chooser.label.folder">
        <source>Folder:</source>
        <translation>フォルダ:</translation>
    </message>
    <message id="chooser.label.kind">
        <source>Kind:</source>
        <translation>種類:</translation>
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
