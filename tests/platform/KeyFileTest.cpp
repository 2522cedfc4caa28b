/*
 * Checks the key-file readers behind desktop entries and mimeapps lists. parseDesktopEntry reads
 * only the [Desktop Entry] group, chooses the localised Name for a locale, undoes string escapes,
 * and gives nullopt when that group is absent. splitKeyFileList splits on unescaped semicolons and
 * drops empty items. parseMimeAppsList fills defaults, added and removed from their three groups,
 * joins repeated groups and ignores unknown ones. It reads a [MIME Cache] group into added.
 */
#include "platform/desktop/KeyFile.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

// As Debian 12 installs it (gedit), with a localised name and an action group.
const QByteArray kGedit = R"(# comment
[Desktop Entry]
Name=Text Editor
Name[ja]=テキストエディター
Exec=gedit %U
Terminal=false
Type=Application
MimeType=text/plain;application/x-zerosize;
Actions=new-window;

[Desktop Action new-window]
Name=New Window
Exec=gedit --new-window
)";

TEST(DesktopEntry, ReadsTheApplicationGroupOnly)
{
    // The action group's Name and Exec must not replace those of the main group, and the trailing
    // semicolon in MimeType adds no empty type.
    const std::optional<DesktopEntry> entry = parseDesktopEntry(kGedit);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isApplication);
    EXPECT_EQ(entry->name, "Text Editor");
    EXPECT_EQ(entry->exec, "gedit %U");
    EXPECT_EQ(entry->mimeTypes, QStringList({"text/plain", "application/x-zerosize"}));
    EXPECT_FALSE(entry->hidden);
    EXPECT_FALSE(entry->noDisplay);
}

TEST(DesktopEntry, TheNameIsTheLocalesWhenTheFileHasOne)
{
    // "ja_JP" has no Name of its own in kGedit, so it falls back to Name[ja]. "de_DE", "C" and the
    // empty locale match nothing and keep the plain Name.
    const struct {
        const char *locale;
        QString name;
    } rows[] {{"", "Text Editor"},
              {"ja_JP", "テキストエディター"},
              {"ja", "テキストエディター"},
              {"de_DE", "Text Editor"},
              {"C", "Text Editor"}};
    for (const auto &row : rows) {
        const std::optional<DesktopEntry> entry
            = parseDesktopEntry(kGedit, QString::fromLatin1(row.locale));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, row.name) << row.locale;
    }
    EXPECT_EQ(
        parseDesktopEntry("[Desktop Entry]\nName=A\nName[ja_JP]=B\nName[ja]=C\n", "ja_JP")->name,
        "B")
        << "the locale with its country before the bare language";
}

TEST(DesktopEntry, FlagsEscapesAndOtherTypes)
{
    // Blanks around '=' are dropped and "\s" becomes a space. The literal "\\\\\\\\x" is four
    // backslashes in the file. Type=Link gives no application, and Path becomes workingDirectory.
    const std::optional<DesktopEntry> entry
        = parseDesktopEntry("[Desktop Entry]\nType=Link\nName = A\\sB\nExec=run "
                            "\\\\\\\\x\nHidden=true\nNoDisplay=true\n"
                            "Path=/opt/a b\n");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isApplication);
    EXPECT_EQ(entry->name, "A B");
    // The string escape first: "\\\\" becomes "\\", which the command line
    // reads as one backslash later.
    EXPECT_EQ(entry->exec, "run \\\\x");
    EXPECT_EQ(entry->workingDirectory, "/opt/a b");
    EXPECT_TRUE(entry->hidden);
    EXPECT_TRUE(entry->noDisplay);
    // Text with only an action group has no [Desktop Entry] group, so nothing is returned.
    EXPECT_FALSE(parseDesktopEntry("[Desktop Action x]\nName=A\n"));
}

TEST(KeyFile, ListsKeepEscapedSeparators)
{
    // "\;" keeps a semicolon inside an item, and the empty item between ";;" is dropped.
    EXPECT_EQ(splitKeyFileList("a;b\\;c;;d"), QStringList({"a", "b;c", "d"}));
    // The input holds an escaped backslash, so the semicolon after it still separates.
    EXPECT_EQ(splitKeyFileList("a\\\\;b"), QStringList({"a\\", "b"}));
    EXPECT_EQ(splitKeyFileList(""), QStringList());
}

TEST(MimeAppsList, ReadsTheThreeGroupsAndTheCache)
{
    // The second [Added Associations] group adds to the first; [Other] is ignored; a value without
    // a trailing semicolon is still read.
    const MimeAppsList list = parseMimeAppsList(R"([Default Applications]
text/plain=b.desktop;a.desktop;
[Added Associations]
text/plain=c.desktop;
[Removed Associations]
text/plain=d.desktop
[Other]
text/plain=x.desktop
[Added Associations]
image/png=c.desktop;
)");
    EXPECT_EQ(list.defaults.value("text/plain"), QStringList({"b.desktop", "a.desktop"}));
    EXPECT_EQ(list.added.value("text/plain"), QStringList({"c.desktop"}));
    EXPECT_EQ(list.added.value("image/png"), QStringList({"c.desktop"}));
    EXPECT_EQ(list.removed.value("text/plain"), QStringList({"d.desktop"}));

    // A [MIME Cache] group's entries land in added, since the cache names no defaults or removals.
    const MimeAppsList cache = parseMimeAppsList("[MIME Cache]\ntext/plain=e.desktop;f.desktop;\n");
    EXPECT_EQ(cache.added.value("text/plain"), QStringList({"e.desktop", "f.desktop"}));
}

}  // namespace
