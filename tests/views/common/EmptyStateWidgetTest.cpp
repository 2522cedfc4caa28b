/*
 * Checks the empty-state widget in two settings. Unparented, its title, description and one added
 * action must read back as set, clicking the action's button must run the callback once, and
 * clearActions must remove every button. Placed by placeCentered inside a shown 640×420 parent,
 * the long description must get the height its wrapped text needs, the title must stay on one
 * line, and the widget must fit inside the parent.
 */
#include "views/common/EmptyStateWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(EmptyStateWidget, ShowsItsTextsAndRunsItsAction)
{
    EmptyStateWidget state;
    state.setContent(QStringLiteral("lock.fill"), QStringLiteral("No Access"),
                     QStringLiteral("Allow it first."));
    int runs = 0;
    state.addAction(QStringLiteral("Open Settings"), [&runs] { ++runs; });
    EXPECT_EQ(state.title(), QStringLiteral("No Access"));
    EXPECT_EQ(state.description(), QStringLiteral("Allow it first."));
    ASSERT_EQ(state.actionButtons().size(), 1);
    QTest::mouseClick(state.actionButtons().first(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    state.clearActions();
    EXPECT_TRUE(state.actionButtons().isEmpty());
}

TEST(EmptyStateWidget, PlacedInAnAreaItsTextsAreWholeAndTheTitleUnwrapped)
{
    QWidget parent;
    parent.resize(640, 420);
    auto *state = new EmptyStateWidget(&parent);
    state->setContent(QStringLiteral("lock.fill"), QStringLiteral("Cannot Open This Folder"),
                      QStringLiteral("You do not have permission to see the contents of this "
                                     "folder. Check its permissions and try again, or go back "
                                     "to the folder you came from."));
    state->addAction(QStringLiteral("Back"), [] {});
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    state->placeCentered(parent.rect());
    // Layout settles on the event loop, so the test polls until the description's height reaches
    // heightForWidth at its current width, which means no wrapped line is cut off.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto *description = state->findChild<QLabel *>(QStringLiteral("description"));
        return description->height() >= description->heightForWidth(description->width());
    }));
    const auto *title = state->findChild<QLabel *>(QStringLiteral("title"));
    EXPECT_LT(title->height(), 2 * title->fontMetrics().lineSpacing()) << "one line";
    EXPECT_TRUE(parent.rect().contains(state->geometry()));
}

}  // namespace
