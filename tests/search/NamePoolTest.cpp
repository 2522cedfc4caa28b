#include "search/index/NamePool.h"
#include "search/index/NameFold.h"

#include <gtest/gtest.h>

namespace {

// ASCII names are folded from their bytes, the others from their text: both
// ways must store what foldName gives, however the name is handed in.
TEST(NamePool, StoresTheFoldOfEveryNameHoweverItComes)
{
    const QStringList names {"README.md", "MiXeD-Case_1", "line\r\nbreak", "",
                             "caf\u00e9", "CAFE\u0301",   "\u65e5\u672c",  "\U0001F600.txt"};
    NamePool asText;
    NamePool asUtf8;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const FoldedName expected = foldName(name);
        const qint32 textID = asText.intern(name);
        const qint32 utf8ID = asUtf8.internUtf8(name.toUtf8());
        ASSERT_EQ(textID, utf8ID);
        for (const NamePool *pool : {&asText, &asUtf8}) {
            EXPECT_EQ(pool->folded(textID), expected.utf8);
            EXPECT_EQ(pool->characterCount(textID), expected.characterCount);
            EXPECT_EQ(pool->name(textID), name);
            EXPECT_EQ(pool->find(name), textID);
        }
    }
    EXPECT_EQ(asText.count(), qint32(names.size()));
    EXPECT_EQ(asUtf8.internUtf8(QByteArray("README.md")), 0);
}

// A name that is its own fold is kept once, as its fold; names that differ
// from it only in case stay apart from it, each with its own text.
TEST(NamePool, ANameThatIsItsOwnFoldIsStoredOnce)
{
    QStringList names {"README.md", "readme.md",    "Readme.md", "caf\u00e9",
                       "cafe",      "\u65e5\u672c", "",          "readme.md.bak"};
    // Beyond the first blocks of 64 names, both kinds in uneven runs.
    for (int i = 0; i < 300; ++i)
        names.append(QString(i % 7 < 3 ? "Item-%1" : "item-%1").arg(i));
    NamePool pool;
    qint64 textBytes = 0;
    for (const QString &name : names) {
        if (foldName(name).utf8 != name.toUtf8())
            textBytes += name.toUtf8().size();
        pool.intern(name);
    }
    ASSERT_EQ(pool.count(), qint32(names.size()));
    for (qint32 id = 0; id < pool.count(); ++id) {
        const QString &name = names[id];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(pool.name(id), name);
        EXPECT_EQ(pool.find(name), id);
        EXPECT_EQ(pool.internUtf8(name.toUtf8()), id);
        EXPECT_EQ(pool.folded(id), foldName(name).utf8);
    }
    EXPECT_EQ(pool.extent().bytes, textBytes);
}

}  // namespace
