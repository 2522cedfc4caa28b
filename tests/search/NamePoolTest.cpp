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

}  // namespace
