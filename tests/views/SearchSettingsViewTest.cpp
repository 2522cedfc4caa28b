#include "views/settings/SearchSettingsView.h"

#include "SettingsFixture.h"
#include "views/settings/ReorderableRowList.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace {

class SearchSettingsTest : public SettingsFixture {
protected:
    SearchSettingsTest()
    {
        setPatterns({"node_modules", "~/Library", ".git"});
        // The window shell rebuilds the index whenever the list changes.
        QObject::connect(&store, &AppSettingsStore::settingsChanged,
                         [this](const AppSettings &settings) {
                             if (settings.noiseExclusions != lastIndexed) {
                                 lastIndexed = settings.noiseExclusions;
                                 ++reindexes;
                             }
                         });
        showActive(view);
    }

    void setPatterns(const QStringList &patterns)
    {
        AppSettings initial;
        initial.noiseExclusions = patterns;
        store.setSettings(initial);
        lastIndexed = patterns;
    }
    QLineEdit *pattern(int position) const
    {
        return view.rows().row(position)->findChild<QLineEdit *>();
    }
    void drop(int from, int onto) { dropRow(view.rows(), from, onto); }
    QStringList saved()
    {
        return savedSettings().value("noiseExclusions").toVariant().toStringList();
    }

    QStringList lastIndexed;
    int reindexes = 0;
    SearchSettingsView view {store, lang};
};

TEST_F(SearchSettingsTest, EachKeystrokeIsOneChangeAndTheFileIsWrittenOnce)
{
    QTest::mouseClick(view.findChild<QPushButton *>(), Qt::LeftButton);
    ASSERT_EQ(view.rows().rowCount(), 4);
    EXPECT_EQ(pattern(3)->placeholderText(), "search.settings.placeholder");
    EXPECT_EQ(reindexes, 1);

    pattern(3)->setFocus();
    type("dist");
    EXPECT_EQ(reindexes, 5);
    EXPECT_EQ(store.settings().noiseExclusions.last(), "dist");
    EXPECT_EQ(saved(), (QStringList {"node_modules", "~/Library", ".git", "dist"}));
    EXPECT_EQ(QApplication::focusWidget(), pattern(3));
}

TEST_F(SearchSettingsTest, TrashRemovesItsRowAndTheLastOneBringsTheEmptyText)
{
    QTest::mouseClick(view.rows().row(1)->findChild<QToolButton *>(), Qt::LeftButton);
    EXPECT_EQ(store.settings().noiseExclusions, (QStringList {"node_modules", ".git"}));
    EXPECT_EQ(pattern(1)->text(), ".git");
    EXPECT_EQ(reindexes, 1);

    setPatterns({"only"});
    EXPECT_FALSE(showsText(view, "search.settings.empty"));
    QTest::mouseClick(view.rows().row(0)->findChild<QToolButton *>(), Qt::LeftButton);
    EXPECT_EQ(view.rows().rowCount(), 0);
    EXPECT_TRUE(showsText(view, "search.settings.empty"));
    EXPECT_EQ(saved(), QStringList {});
}

TEST_F(SearchSettingsTest, DraggingMovesARowBeforeTheOneDroppedOn)
{
    drop(0, 3);
    EXPECT_EQ(store.settings().noiseExclusions,
              (QStringList {"~/Library", ".git", "node_modules"}));
    EXPECT_EQ(pattern(2)->text(), "node_modules");
    drop(2, 0);
    EXPECT_EQ(store.settings().noiseExclusions,
              (QStringList {"node_modules", "~/Library", ".git"}));
    EXPECT_EQ(reindexes, 2);
}

TEST_F(SearchSettingsTest, BlankAndDuplicatePatternsAreKeptAsTyped)
{
    setPatterns({"a", "a"});
    EXPECT_EQ(view.rows().rowCount(), 2);
    pattern(1)->setFocus();
    pattern(1)->selectAll();
    type("  ");
    EXPECT_EQ(saved(), (QStringList {"a", "  "}));
}

}  // namespace
