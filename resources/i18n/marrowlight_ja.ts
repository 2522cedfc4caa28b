<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Marrowlight</name>
    <message id="fda.action.openSettings">
        <source>Open Privacy Settings</source>
        <translation>プライバシー設定を開く</translation>
    </message>
    <message id="fda.action.showPromptAgain">
        <source>Show the Explanation Again</source>
        <translation>説明をもう一度表示</translation>
    </message>
    <message id="fda.prompt.later">
        <source>Later</source>
        <translation>あとで</translation>
    </message>
    <message id="fda.prompt.message">
        <source>Marrowlight needs Full Disk Access to show protected folders and to search every file on your disks. Open the settings, allow Marrowlight, then come back.</source>
        <translation>保護されたフォルダを表示し、ディスク上のすべてのファイルを検索するには、フルディスクアクセスが必要です。設定を開いて Marrowlight を許可してから、ここに戻ってください。</translation>
    </message>
    <message id="fda.prompt.open">
        <source>Open Settings</source>
        <translation>設定を開く</translation>
    </message>
    <message id="fda.prompt.title">
        <source>Allow Full Disk Access</source>
        <translation>フルディスクアクセスを許可してください</translation>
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
        <source>Full Disk Access is now allowed. Restart Marrowlight to use it.</source>
        <translation>フルディスクアクセスが許可されました。反映するには Marrowlight を再起動してください。</translation>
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
        <source>Full Disk Access is not allowed.</source>
        <translation>フルディスクアクセスは許可されていません。</translation>
    </message>
    <message id="fda.status.granted">
        <source>Full Disk Access is allowed.</source>
        <translation>フルディスクアクセスは許可されています。</translation>
    </message>
    <message id="palette.errorNotFound">
        <source>The folder “%1” no longer exists.</source>
        <translation>フォルダ「%1」は見つかりません。</translation>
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
</context>
</TS>
