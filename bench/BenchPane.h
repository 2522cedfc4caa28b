#pragma once

// The browser pane as the program builds it, on one tab at a folder: the real
// ContentView (offscreen) over the real navigator, file-system service,
// AppState and stores of BrowserBenchState.

#include "BrowserBenchState.h"

#include "services/terminals/TerminalService.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/common/AlertPresenter.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>

class NoTerminal final : public TerminalService {
public:
    void open(const QString &, TerminalApp, TerminalOpenMode) override { }
    void openClaudeCode(const QString &) override { }
    QList<TerminalApp> availableApps() const override { return {}; }
};

// Alerts printed to standard error, so that a failing run says why.
class NoAlerts final : public AlertPresenter {
public:
    void showWarning(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "alert: %s\n", qPrintable(message));
    }
};

// The pane as the program builds it, on one tab at `folder`.
struct Pane : BrowserBenchState {
    NoTerminal terminal;
    NoAlerts alerts;
    std::unique_ptr<ContentView> pane;

    explicit Pane(const QString &folder)
        : BrowserBenchState(folder)
    {
        pane = std::make_unique<ContentView>(
            navigator(), *state, settings, bookmarks, tags, viewOptions, terminal,
            ViewEnvironment {language, *palette, scheduler, alerts});
        pane->resize(1000, 700);
        pane->show();
        pane->activateWindow();
        if (!QTest::qWaitForWindowActive(pane.get()))
            qFatal("the pane's window did not become active");
        if (!QTest::qWaitFor([this] { return table().hasFocus(); }, 5000))
            qFatal("the table did not take the keyboard");
    }

    FileTableView &table() const { return pane->fileTable(); }
    int rows() const { return table().fileModel().rowCount(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    void group(GroupKey key)
    {
        viewOptions.setOptions({key, SortKey::name, SortDirection::ascending, 1});
        QCoreApplication::processEvents();
    }
};
