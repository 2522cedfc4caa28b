/*
 * Checks that shortcutText rewrites the Command sign U+2318 as "Ctrl+" and the Option sign U+2325
 * as "Alt+", and leaves other text such as digits, arrows, the en dash and "Space" as it was. The
 * second test runs every catalogue key hint through it and expects neither sign to survive.
 */
#include "model/keys/ShortcutText.h"

#include "model/keys/CommandCatalog.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortcutText, WritesCommandAsCtrlAndOptionAsAlt)
{
    EXPECT_EQ(shortcutText("\u2318T"), "Ctrl+T");
    EXPECT_EQ(shortcutText("\u23181\u20139"), "Ctrl+1\u20139");
    EXPECT_EQ(shortcutText("\u2318,"), "Ctrl+,");
    EXPECT_EQ(shortcutText("\u2325\u2191\u2193"), "Alt+\u2191\u2193");
    EXPECT_EQ(shortcutText("\u2318\u2325K"), "Ctrl+Alt+K");
    EXPECT_EQ(shortcutText("Space"), "Space");
    EXPECT_EQ(shortcutText(""), "");
}

TEST(ShortcutText, LeavesNoMacSymbolInTheCatalogue)
{
    for (const CommandCatalog::Category &category : CommandCatalog::categories()) {
        for (const CommandCatalog::Entry &entry : category.entries) {
            const QString shown = shortcutText(entry.keyHint);
            // On failure the entry's labelKey is printed so the offending entry can be found.
            EXPECT_FALSE(shown.contains(QChar(0x2318)) || shown.contains(QChar(0x2325)))
                << entry.labelKey.toStdString();
        }
    }
}

}  // namespace
