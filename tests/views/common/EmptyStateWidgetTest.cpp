#include "views/common/EmptyStateWidget.h"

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

}  // namespace
