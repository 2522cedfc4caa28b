/*
 * Checks that the popover title bar shows its title exactly as given, in bold, beside a symbol
 * drawn from the symbol name, that setTitle replaces the title, and that the bar takes no keyboard
 * focus.
 */
#include "views/common/PopoverTitleBarView.h"

#include "views/common/Style.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(PopoverTitleBarView, ShowsTheOwnersTitleVerbatimBesideItsSymbol)
{
    PopoverTitleBarView bar(QStringLiteral("clock.arrow.circlepath"),
                            QStringLiteral("app.menu.visitHistory"));
    const auto *title = bar.findChild<QLabel *>(QStringLiteral("title"));
    const auto *symbol = bar.findChild<QLabel *>(QStringLiteral("symbol"));
    ASSERT_TRUE(title && symbol);
    EXPECT_EQ(title->text(), QStringLiteral("app.menu.visitHistory"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_FALSE(symbol->pixmap().isNull());

    bar.setTitle(QStringLiteral("Visit History"));
    EXPECT_EQ(bar.title(), QStringLiteral("Visit History"));
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
}

}  // namespace
