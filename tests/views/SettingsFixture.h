#pragma once

#include "model/basics/UuidSource.h"
#include "platform/desktop/Updater.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/terminals/TerminalService.h"
#include "state/app/SettingsTabStore.h"
#include "support/LabeledRow.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"
#include "support/TempTree.h"
#include "views/settings/ReorderableRowList.h"
#include "views/settings/SharedColorPanel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

// Records what the terminal tab asks of it; the test sets the installed
// applications and whether opening fails.
class FakeTerminalService final : public TerminalService {
public:
    QList<TerminalApp> installed;
    bool failOpen = false;
    QStringList opened;  // "folder app mode"

    void open(const QString &folder, TerminalApp app, TerminalOpenMode mode) override
    {
        opened << folder + ' ' + rawValue(app) + ' ' + rawValue(mode);
        if (failOpen)
            throw TerminalServiceError::appNotFound(app);
    }
    void openClaudeCode(const QString &) override { }
    QList<TerminalApp> availableApps() const override { return installed; }
};

// The stores of the settings window over a temporary data folder: every
// save is a real file, written when the test moves the scheduler on.
class SettingsFixture : public testing::Test {
protected:
    // The settings saved in "app-settings.json" after the stores'
    // half-second delay; an empty object when it was not written.
    QJsonObject savedSettings()
    {
        scheduler.advance(std::chrono::milliseconds {500});
        return readJson("app-settings.json").value("settings").toObject();
    }
    QJsonObject readJson(const QString &name) const
    {
        QFile file(data.path(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    bool written(const QString &name) const { return data.exists(name); }
    void removeFile(const QString &name) const { QFile::remove(data.path(name)); }

    // Shows `widget` as a window and waits until it has the keyboard.
    static void showActive(QWidget &widget)
    {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    // Types into the widget that has the keyboard, as a user would.
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    TempTree data;
    ManualClock clock;
    RandomUuidSource uuids;
    DefaultPersistenceService persistence {data.root(), clock, uuids};
    ManualScheduler scheduler;
    AppSettingsStore store {persistence, scheduler};
    TagStore tagStore {persistence, scheduler};
    // No table: every text reads as its key, so tests can name texts by key.
    LanguageEnvironment lang {LanguageBundle {}};
    TempTree defaultsFolder;
    QSettings defaults {defaultsFolder.path("defaults.ini"), QSettings::IniFormat};
    SettingsTabStore selectedTab {defaults};
    Updater updater {defaults};
    FakeTerminalService terminals;
    bool granted = false;
    FullDiskAccessCoordinator coordinator {
        store,
        {[this] { return granted; }, [](const QUrl &) { return false; }, [] { return false; }, {}}};
    SharedColorPanel colorPanel;
};

// Drops row `from` of the list into the gap before row `onto` (after the
// last row when `onto` is the row count), as a drag of its handle ends.
inline void dropRow(ReorderableRowList &list, int from, int onto)
{
    const int y = onto < list.rowCount()
        ? list.row(onto)->parentWidget()->geometry().top() + 1
        : list.row(onto - 1)->parentWidget()->geometry().bottom() + 1;
    QMimeData data;
    data.setData("application/x-marrowlight-row", QByteArray::number(from));
    QDragEnterEvent enter(QPoint(10, y), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.widget(), &enter);
    QDropEvent drop(QPointF(10, y), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.widget(), &drop);
}

// Waits until the row at `position` lies inside the list's viewport with the
// list laid out: its content at its full height, the row at the height of
// the others. A row in sight only while the list is still growing around it
// does not count.
inline bool settlesInView(const ReorderableRowList &list, int position)
{
    const QWidget *content = list.widget();
    const QWidget *viewport = list.viewport();
    const QWidget *row = list.row(position);
    const QWidget *frame = row->parentWidget();
    const QWidget *first = list.row(0)->parentWidget();
    return QTest::qWaitFor(
        [&] {
            const bool settled = frame->isVisible() && frame->height() == first->height()
                && content->height()
                    == std::max(viewport->height(), content->minimumSizeHint().height());
            const QRect shown(row->mapTo(viewport, QPoint(0, 0)), row->size());
            return settled && viewport->rect().contains(shown);
        },
        5000);
}

// Whether a label or button inside `root` shows `text` on screen now.
inline bool showsText(const QWidget &root, const QString &text)
{
    for (const QWidget *widget : root.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root.window()))
            continue;
        const QVariant shown = widget->property("text");
        if (shown.isValid() && shown.toString() == text && !widget->inherits("QLineEdit"))
            return true;
    }
    return false;
}

// The arrows that move the keyboard through a list's rows.
struct ArrowKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};
inline const ArrowKey kUp {Qt::Key_Up}, kDown {Qt::Key_Down};
inline const ArrowKey kShiftUp {Qt::Key_Up, Qt::ShiftModifier};
inline const ArrowKey kShiftDown {Qt::Key_Down, Qt::ShiftModifier};

// The rows the list shows selected (highlighted), top to bottom.
inline QList<int> highlightedRows(const ReorderableRowList &list)
{
    QList<int> rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.row(i)->parentWidget()->autoFillBackground())
            rows << i;
    }
    return rows;
}

// An arrow pressed in a control of the row `from`. After it the same
// control of the row `to` has the keyboard; or, when the arrow selects
// rows (`selected`, shown highlighted), the list has it with `to` as the
// selection's moved end.
struct RowArrow : LabeledRow {
    ArrowKey key;
    int from;
    int to;
    QList<int> selected {};
};

// Presses `arrow` in the control named `control` of its `from` row, which
// has the keyboard, with that row scrolled to the edge of the view the
// arrow points at (a step past it has to scroll the list), and checks
// where the keyboard went and that its row is in view.
inline void expectRowArrow(ReorderableRowList &list, const char *control, const RowArrow &arrow)
{
    ASSERT_EQ(QApplication::focusWidget(), list.row(arrow.from)->findChild<QWidget *>(control));
    ASSERT_TRUE(settlesInView(list, arrow.from));
    const QRect from = list.row(arrow.from)->parentWidget()->geometry();
    list.verticalScrollBar()->setValue(
        arrow.key.key == Qt::Key_Down ? from.bottom() + 1 - list.viewport()->height() : from.top());
    ASSERT_TRUE(settlesInView(list, arrow.from));

    QTest::keyClick(QApplication::focusWidget(), arrow.key.key, arrow.key.modifiers);
    QWidget *expected
        = arrow.selected.isEmpty() ? list.row(arrow.to)->findChild<QWidget *>(control) : &list;
    EXPECT_EQ(QApplication::focusWidget(), expected);
    EXPECT_EQ(highlightedRows(list), arrow.selected);
    EXPECT_TRUE(settlesInView(list, arrow.to)) << "row " << arrow.to << " is out of view";
}
