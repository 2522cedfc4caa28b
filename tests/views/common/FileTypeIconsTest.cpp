// Every kind of item gets a picture of its own, also on a desktop without an
// icon theme.
#include "views/common/FileTypeIcons.h"
#include "views/common/SymbolIcons.h"

#include <QIcon>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One row of the kind table. The label becomes the test case's name, name and isDirectory are what
// fileKindOf receives, and kind is the expected answer.
struct KindCase {
    const char *label;
    const char *name;
    bool isDirectory;
    FileKind kind;
};

class FileKinds : public testing::TestWithParam<KindCase> { };

TEST_P(FileKinds, AreToldByTheExtension)
{
    const KindCase &c = GetParam();
    EXPECT_EQ(fileKindOf(QString::fromUtf8(c.name), c.isDirectory), c.kind);
}

// The rows pin fileKindOf's rules. A directory is a folder whatever its name looks like
// ("photos.png"), and the extension's case is ignored ("notes.TXT"). A name with no extension, or
// only a leading dot, is unknown, and "backup.tar.gz" must come out as an archive. A csv counts as
// text, a script as code, and a .deb package as executable.
INSTANTIATE_TEST_SUITE_P(
    Names, FileKinds,
    testing::Values(KindCase {"folder", "photos.png", true, FileKind::folder},
                    KindCase {"csvIsText", "table.csv", false, FileKind::text},
                    KindCase {"plainText", "notes.TXT", false, FileKind::text},
                    KindCase {"wordIsADocument", "letter.docx", false, FileKind::document},
                    KindCase {"openDocument", "letter.odt", false, FileKind::document},
                    KindCase {"noExtension", "Notes", false, FileKind::unknown},
                    KindCase {"dotFile", ".profile", false, FileKind::unknown},
                    KindCase {"pdf", "manual.pdf", false, FileKind::pdf},
                    KindCase {"image", "cat.jpeg", false, FileKind::image},
                    KindCase {"audio", "song.flac", false, FileKind::audio},
                    KindCase {"video", "clip.mkv", false, FileKind::video},
                    KindCase {"archive", "backup.tar.gz", false, FileKind::archive},
                    KindCase {"code", "main.cpp", false, FileKind::code},
                    KindCase {"script", "run.py", false, FileKind::code},
                    KindCase {"package", "tool.deb", false, FileKind::executable}),
    [](const auto &info) { return std::string(info.param.label); });

// Points Qt at an icon theme that does not exist, so every symbol name from fileKindSymbol must be
// drawn by SymbolIcons itself. Each of the 12 kinds must give a non-null 16-pixel pixmap, and
// gathering the names into a set shows that the kinds use 12 different symbols.
TEST(FileKindSymbols, EachKindDrawsItsOwnPictureWithoutAnIconTheme)
{
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("marrowlight-test-no-such-theme"));
    QSet<QString> symbols;
    for (const FileKind kind :
         {FileKind::folder, FileKind::document, FileKind::text, FileKind::image, FileKind::audio,
          FileKind::video, FileKind::archive, FileKind::code, FileKind::pdf, FileKind::link,
          FileKind::executable, FileKind::unknown}) {
        const QString symbol = fileKindSymbol(kind);
        EXPECT_FALSE(SymbolIcons::pixmap(symbol, 16, Qt::black).isNull()) << symbol.toStdString();
        symbols.insert(symbol);
    }
    EXPECT_EQ(symbols.size(), 12) << "no two kinds look alike";
    QIcon::setThemeName(theme);
}

}  // namespace
