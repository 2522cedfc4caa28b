/*
 * Checks that copying through the default clipboard replaces earlier rich content, leaving only a
 * text/plain format with exactly the given text.
 */
#include "services/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(DefaultClipboard, LeavesExactlyThePlainText)
{
    auto *previous = new QMimeData;
    previous->setHtml("<b>old</b>");
    previous->setText("old");
    QGuiApplication::clipboard()->setMimeData(previous);

    makeDefaultClipboard()->copy("/a/b\n/c d");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString("/a/b\n/c d"));
    EXPECT_EQ(data->formats(), QStringList {"text/plain"});
}

}  // namespace
