#pragma once

#include "platform/desktop/ProcessLauncher.h"
#include "services/language/LanguageEnvironment.h"
#include "services/terminals/TerminalService.h"
#include "state/AppStateFixture.h"
#include "state/palette/CommandPaletteStore.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/common/AlertPresenter.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

class RecordingTerminal final : public TerminalService {
public:
    QStringList opened;
    QStringList claudeCode;
    std::optional<TerminalServiceError> failure;
    std::optional<ProcessLaunchError> launchFailure;
    QList<TerminalApp> installed;

    void open(const QString &folder, TerminalApp, TerminalOpenMode) override
    {
        throwFailure();
        opened << folder;
    }
    void openClaudeCode(const QString &folder) override
    {
        throwFailure();
        claudeCode << folder;
    }
    QList<TerminalApp> availableApps() const override { return installed; }

private:
    void throwFailure() const
    {
        if (failure)
            throw *failure;
        if (launchFailure)
            throw *launchFailure;
    }
};

class RecordingAlerts final : public AlertPresenter {
public:
    QStringList warnings;
    void showWarning(QWidget *, const QString &message) override { warnings << message; }
};

// One tab's browser pane on screen over a temporary folder: the real
// file-system service, navigator, AppState and stores of AppStateTest
// (saving into a temporary data folder when the manual scheduler lets their
// debounce run). No translation is loaded, so texts read as their keys.
// Public, so that tables of cases can arrange and check through it.
class PaneTest : public AppStateTest {
public:
    explicit PaneTest(
        const std::vector<TempTree::Entry> &entries
        = {{"alpha/", ""}, {"beta/", ""}, {"a.txt", "a"}, {"b.md", "bb"}, {"c.txt", "ccc"}})
    {
        tree.add(entries);
    }

    using AppStateTest::bookmarks;
    using AppStateTest::clipboard;
    using AppStateTest::dataFolder;
    using AppStateTest::folderSettings;
    using AppStateTest::fs;
    using AppStateTest::opener;
    using AppStateTest::scheduler;
    using AppStateTest::settings;
    using AppStateTest::state;
    using AppStateTest::tags;
    using AppStateTest::tree;
    using AppStateTest::viewOptions;

    LanguageEnvironment language {LanguageBundle()};
    SequentialUuidSource paletteIds;
    std::unique_ptr<CommandPaletteStore> palette;
    RecordingTerminal terminal;
    RecordingAlerts alerts;
    // What the pane's environment offers beyond the fixed services; set
    // before showPane().
    ApplicationRegistry *applications = nullptr;
    PreviewPanel *previewPanel = nullptr;
    std::unique_ptr<ContentView> pane;

    void SetUp() override { makeTabs(); }

    // Tabs at the tree's folders (relative; "" is the root), each listed once.
    void makeTabs(const QStringList &folders = {QString()})
    {
        pane.reset();
        palette.reset();
        makeState(folders);
        palette = std::make_unique<CommandPaletteStore>(bookmarks, *state, visits, language,
                                                        paletteIds);
    }

    Navigator &navigator() const { return state->activeTab()->navigator(); }
    FileTableView &table() const { return pane->fileTable(); }
    FileTableModel &model() const { return pane->fileTable().fileModel(); }

    // The pane of the active tab, shown and active with the table focused.
    void showPane()
    {
        pane = std::make_unique<ContentView>(
            navigator(), *state, settings, bookmarks, tags, viewOptions, terminal,
            ViewEnvironment {language, *palette, scheduler, alerts, applications, previewPanel});
        pane->resize(900, 500);
        pane->show();
        pane->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
    }

    // What the user presses, sent where the keyboard focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void type(char character, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), character, modifiers);
    }

    // Waits for the listing the last command asked for.
    void settle() { QTest::qWait(0); }

    QString path(const QString &relative) const { return tree.path(relative); }

    // The names of the table's rows, group headers in brackets.
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < model().rowCount(); ++row) {
            const QString text = model().index(row, 0).data().toString();
            shown << (model().itemAt(row) ? text : QLatin1Char('[') + text + QLatin1Char(']'));
        }
        return shown;
    }

    std::optional<QString> cursor() const { return navigator().view().storedSelectedItemID(); }

    // Listings arrive from the navigator's worker: an item made or renamed a
    // moment ago may not be listed yet, and selecting it would do nothing.
    void putCursorOn(const QString &relative)
    {
        const QString id = path(relative);
        EXPECT_TRUE(QTest::qWaitFor([&] { return navigator().positionOf(id).has_value(); }))
            << relative.toStdString() << " was never listed";
        navigator().view().select(id);
    }
};
