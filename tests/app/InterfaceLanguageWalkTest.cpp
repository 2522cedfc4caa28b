// The whole window read in each interface language: every label, button,
// tab, header, menu entry, tooltip and placeholder of the window, its
// panels, popovers, sheets, context menu, palette and settings tabs (the
// file search's sheet has its own tests; it needs an index). In
// Japanese each text is a table text (or data: names, paths, keys,
// numbers); in English none is Japanese.

#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/MainWindow.h"
#include "model/keys/MenuItemTitle.h"
#include "platform/desktop/Updater.h"
#include "services/desktop/FinderHandoff.h"
#include "state/app/SettingsTabStore.h"
#include "state/navigation/ViewSelection.h"
#include "state/palette/CommandPaletteStore.h"
#include "support/NoFinder.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableContextMenu.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/browser/PaneContextMenu.h"
#include "views/common/DestinationChooser.h"
#include "views/common/FixedChooser.h"
#include "views/popovers/PopoverFixture.h"
#include "views/settings/SettingsView.h"
#include "views/settings/SharedColorPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// Every translation of one table, with "&" mnemonics taken out.
QStringList tableTexts(const QString &language)
{
    QStringList texts;
    QFile file(QStringLiteral(ML_SOURCE_DIR "/resources/i18n/marrowlight_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("translation"))
            texts << withoutMnemonic(xml.readElementText());
    }
    return texts;
}

// A table text as a pattern: its placeholders stand for any text.
QRegularExpression patternOf(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QStringList pieces;
    for (const QString &piece : text.split(placeholder))
        pieces << QRegularExpression::escape(piece);
    return QRegularExpression(QLatin1Char('^') + pieces.join(QStringLiteral("(?:.|\\n)+"))
                              + QLatin1Char('$'));
}

struct Found {
    QString text;
    QString where;  // the widget's class and object name
};

class InterfaceLanguageWalk : public ShellTest {
public:
    FixedChooser chooser;
    NoFinder finder;
    // The fixture's environment with the folder chooser and the reveal.
    std::optional<AppEnvironment> withChooser;
    std::unique_ptr<MainWindow> window;
    QList<Found> found;
    const QLocale previousLocale;  // the walks set the locale of their language

    void SetUp() override
    {
        // alpha holds an "a.txt" too: copying the root's there asks what to do.
        tree.add({{"alpha/a.txt", "x"}});
        chooser.folder = path(QStringLiteral("alpha"));
        makeTabs({QString(), QStringLiteral("alpha")});
        tags.setAll({{path(QStringLiteral("a.txt")), QStringLiteral("red")}});
        withChooser.emplace(environment);
        withChooser->chooser = &chooser;
        withChooser->finder = &finder;
    }
    void TearDown() override
    {
        window.reset();
        QLocale::setDefault(previousLocale);
    }

    void trigger(const char *key) { window->menus().action(QLatin1String(key))->trigger(); }

    void add(const QString &text, const QObject *from, bool mnemonic)
    {
        if (text.trimmed().isEmpty())
            return;
        found.append({mnemonic ? withoutMnemonic(text) : text,
                      QString::fromLatin1(from->metaObject()->className()) + QLatin1Char(' ')
                          + from->objectName()});
    }

    void collectMenu(const QMenu &menu)
    {
        for (const QAction *action : menu.actions()) {
            add(action->text(), action, true);
            // Qt's own tooltip for an action is its text without "&".
            if (action->toolTip() != QString(action->text()).remove(QLatin1Char('&')))
                add(action->toolTip(), action, false);
            if (action->menu())
                collectMenu(*action->menu());
        }
    }

    // The texts of a widget and of its children that show with it.
    void collect(const QWidget &top)
    {
        QList<const QWidget *> widgets {&top};
        for (const QWidget *child : top.findChildren<QWidget *>())
            widgets << child;
        for (const QWidget *widget : widgets) {
            if (widget != &top && !widget->isVisibleTo(&top))
                continue;
            add(widget->toolTip(), widget, false);
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                add(label->text(), label, label->buddy() != nullptr);
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                add(button->text(), button, true);
            else if (const auto *field = qobject_cast<const QLineEdit *>(widget))
                add(field->placeholderText(), field, false);
            else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
                add(box->title(), box, true);
            else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i), combo, false);
            } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
                for (int i = 0; i < tabs->count(); ++i)
                    add(tabs->tabText(i), tabs, true);
            } else if (const auto *menu = qobject_cast<const QMenu *>(widget))
                collectMenu(*menu);
        }
    }

    // Collects the window, then what each step opens, and closes it again.
    void walk()
    {
        window = std::make_unique<MainWindow>(*withChooser, StartedState {*state, *palette});
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        state->setThumbnailPanelVisible(true);
        state->setHelpPanelVisible(true);
        auto *table = window->findChild<FileTableView *>();
        ASSERT_TRUE(table);
        table->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() > 0; }));
        collect(*window);
        for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
            collectMenu(*menu);
        for (int column = 0; column < FileTableModel::columnCount_; ++column)
            add(table->model()->headerData(column, Qt::Horizontal).toString(), table, false);

        const auto opened = [&](const char *what, const std::function<void()> &open) {
            // A menu is kept for the next time: what is new is what shows now.
            QList<QPointer<QWidget>> before;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible())
                    before << widget;
            }
            open();
            QWidget *shown = nullptr;
            const bool appeared = QTest::qWaitFor([&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (widget->isVisible() && !before.contains(QPointer(widget)))
                        shown = widget;
                }
                return shown != nullptr;
            });
            EXPECT_TRUE(appeared) << what;
            if (!shown)
                return;
            collect(*shown);
            const QPointer<QWidget> guard(shown);
            shown->close();
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return (!guard || !guard->isVisible()) && !QApplication::activeModalWidget();
            }));
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
            table->setFocus();
        };
        const auto key = [&](char character) {
            return [&table, character] { QTest::keyClick(table, character); };
        };
        opened("the create sheet", key('n'));
        ViewSelection &view = state->activeTab()->navigator().view();
        view.selectOnly(path(QStringLiteral("c.txt")));
        opened("the rename sheet", key('r'));
        opened("view options", key('v'));
        // Both context menus, as they are built for the cursor item.
        auto *pane = window->findChild<ContentView *>();
        ASSERT_TRUE(pane);
        collectMenu(*pane->contextMenu().build());
        collectMenu(*pane->tableContextMenu().build({path(QStringLiteral("a.txt"))}));
        opened("bookmarks", [&] { trigger("app.menu.bookmarks"); });
        opened("visit history", [&] { trigger("app.menu.visitHistory"); });
        view.toggleMark(path(QStringLiteral("a.txt")));
        view.toggleMark(path(QStringLiteral("b.md")));
        opened("the delete confirmation", key('d'));
        opened("the batch rename sheet", key('r'));
        opened("the conflict sheet", key('c'));

        trigger("app.menu.commandPalette");
        ASSERT_TRUE(QTest::qWaitFor([&] { return palette->isPresented(); }));
        collect(*window);

        trigger("app.menu.settings");
        QPointer<SettingsView> settingsWindow = window->settingsWindow();
        ASSERT_TRUE(settingsWindow);
        for (int tab = 0; tab < settingsWindow->tabs().count(); ++tab) {
            settingsWindow->tabs().setCurrentIndex(tab);
            collect(*settingsWindow);
        }
        settingsWindow->close();
    }
};

bool isJapanese(const QString &text)
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff01}-\\x{ff5e}]"));
    return japanese.match(text).hasMatch();
}

TEST_F(InterfaceLanguageWalk, JapaneseShowsOnlyTableTextsAndData)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    ASSERT_NO_FATAL_FAILURE(walk());
    ASSERT_FALSE(found.isEmpty());

    QList<QRegularExpression> patterns;
    for (const QString &text : tableTexts(QStringLiteral("ja")))
        patterns << patternOf(text);
    // Data: names of the tree and its folders, tag names as the settings
    // store them, keys, numbers, dates and sizes in the locale's form.
    QStringList names = tree.root().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    names << "alpha"
          << "beta"
          << "a.txt"
          << "b.md"
          << "c.txt"
          << "Marrowlight";
    for (const TagPaletteEntry &entry : settings.settings().tagPalette)
        names << entry.name;
    static const QRegularExpression keys(QStringLiteral(
        "^((Ctrl|Alt|Shift)\\+)*(Enter|Esc|Tab|Space|Backspace|Delete|Home|End|PgUp|PgDn|F\\d+|"
        "[^\\sA-Za-z]+|[A-Za-z])$"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // A tooltip may end in its key: "Back ( b )".
    static const QRegularExpression withKey(QStringLiteral("^(.+) \\( (.+) \\)$"));
    // A name cut short: "ml_ap…ONiEt".
    const auto isElidedName = [&names](const QString &text) {
        const QStringList parts = text.split(QStringLiteral("\u2026"));
        return parts.size() == 2
            && std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
                   return n.startsWith(parts.first()) && n.endsWith(parts.last());
               });
    };
    QStringList strays;
    for (const Found &item : std::as_const(found)) {
        QString text = item.text.trimmed();
        if (const QRegularExpressionMatch m = withKey.match(text);
            m.hasMatch() && keys.match(m.captured(2)).hasMatch())
            text = m.captured(1);
        if (names.contains(text) || text.contains(tree.root()) || keys.match(text).hasMatch()
            || isElidedName(text))
            continue;
        if (!latin.match(text).hasMatch()
            && text.contains(QRegularExpression(QStringLiteral("\\d"))))
            continue;  // a date, a size or a count in the locale's form
        const bool inTable = std::any_of(patterns.cbegin(), patterns.cend(),
                                         [&](const auto &p) { return p.match(text).hasMatch(); });
        if (!inTable)
            strays << item.where + QStringLiteral(": ") + text;
    }
    strays.removeDuplicates();
    EXPECT_TRUE(strays.isEmpty()) << strays.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InterfaceLanguageWalk, EnglishShowsNoJapanese)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    ASSERT_NO_FATAL_FAILURE(walk());
    ASSERT_FALSE(found.isEmpty());
    QStringList strays;
    for (const Found &item : std::as_const(found)) {
        // The language picker names each language in its own script.
        if (isJapanese(item.text) && item.text != QStringLiteral("日本語"))
            strays << item.where + QStringLiteral(": ") + item.text;
    }
    strays.removeDuplicates();
    EXPECT_TRUE(strays.isEmpty()) << strays.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
