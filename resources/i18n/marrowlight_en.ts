<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Marrowlight</name>
    <message id="fda.action.openSettings">
        <source>Open Privacy Settings</source>
        <translation>Open Privacy Settings</translation>
    </message>
    <message id="fda.action.showPromptAgain">
        <source>Show the Explanation Again</source>
        <translation>Show the Explanation Again</translation>
    </message>
    <message id="fda.prompt.later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="fda.prompt.message">
        <source>Marrowlight needs Full Disk Access to show protected folders and to search every file on your disks. Open the settings, allow Marrowlight, then come back.</source>
        <translation>Marrowlight needs Full Disk Access to show protected folders and to search every file on your disks. Open the settings, allow Marrowlight, then come back.</translation>
    </message>
    <message id="fda.prompt.open">
        <source>Open Settings</source>
        <translation>Open Settings</translation>
    </message>
    <message id="fda.prompt.title">
        <source>Allow Full Disk Access</source>
        <translation>Allow Full Disk Access</translation>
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
        <source>Full Disk Access is now allowed. Restart Marrowlight to use it.</source>
        <translation>Full Disk Access is now allowed. Restart Marrowlight to use it.</translation>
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
        <source>Full Disk Access is not allowed.</source>
        <translation>Full Disk Access is not allowed.</translation>
    </message>
    <message id="fda.status.granted">
        <source>Full Disk Access is allowed.</source>
        <translation>Full Disk Access is allowed.</translation>
    </message>
    <message id="palette.errorNotFound">
        <source>The folder “%1” no longer exists.</source>
        <translation>The folder “%1” no longer exists.</translation>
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
</context>
</TS>
