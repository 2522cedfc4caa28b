/*
 * Maps a file name, an extension or the folder/file case to an icon spec made of a glyph, a colour
 * and a symbol name. Two hash tables are built from constant rows, each on the first call of its
 * accessor, and kept in function-local statics. lookup consults the name table first, then the
 * folder icon, then the extension table, and falls back to the plain file icon.
 */
#include "model/files/IconSpec.h"

namespace {

// One table entry. Every text is a UTF-16 literal so that it feeds QString::fromUtf16 directly.
struct Row {
    const char16_t *key;
    char16_t glyph;
    const char16_t *colorHex;
    const char16_t *sfSymbol;
};

// The glyph code unit becomes a one-character string.
IconSpec icon(char16_t glyph, const char16_t *colorHex, const char16_t *sfSymbol)
{
    return IconSpec {QString(QChar(glyph)), QString::fromUtf16(colorHex),
                     QString::fromUtf16(sfSymbol)};
}

// N is deduced from the array, so the reserve matches the row count exactly. QHash::insert
// replaces, so a repeated key would keep its later row.
template<std::size_t N>
QHash<QString, IconSpec> table(const Row (&rows)[N])
{
    QHash<QString, IconSpec> icons;
    icons.reserve(N);
    for (const Row &row : rows)
        icons.insert(QString::fromUtf16(row.key), icon(row.glyph, row.colorHex, row.sfSymbol));
    return icons;
}

// Keys are lower case and match the lower-cased whole name: "README.md" finds the "readme.md" row.
constexpr Row fileNameRows[] {
    {u".git", 0xE702, u"#F14E32", u"arrow.triangle.branch"},
    {u".gitignore", 0xE702, u"#7A7A7A", u"arrow.triangle.branch"},
    {u".gitattributes", 0xE702, u"#7A7A7A", u"arrow.triangle.branch"},
    {u"readme", 0xF48A, u"#519ABA", u"book"},
    {u"readme.md", 0xF48A, u"#519ABA", u"book"},
    {u"license", 0xF0E3, u"#D4B106", u"checkmark.seal"},
    {u"license.md", 0xF0E3, u"#D4B106", u"checkmark.seal"},
    {u"dockerfile", 0xF308, u"#2496ED", u"shippingbox"},
    {u"package.json", 0xE71E, u"#CB3837", u"shippingbox"},
    {u"makefile", 0xE615, u"#6D8086", u"hammer"},
    {u".env", 0xE615, u"#C9B21E", u"gearshape"},
    {u".ds_store", 0xF179, u"#A6A6A6", u"doc"},
};

// Keys carry no dot and match the lower-cased extension passed to lookup.
constexpr Row extensionRows[] {
    {u"swift", 0xE755, u"#F05138", u"swift"},
    {u"rs", 0xE7A8, u"#CE422B", u"chevron.left.forwardslash.chevron.right"},
    {u"py", 0xE73C, u"#3572A5", u"chevron.left.forwardslash.chevron.right"},
    {u"rb", 0xE739, u"#CC342D", u"chevron.left.forwardslash.chevron.right"},
    {u"go", 0xE627, u"#00ADD8", u"chevron.left.forwardslash.chevron.right"},
    {u"c", 0xE61E, u"#649AD2", u"chevron.left.forwardslash.chevron.right"},
    {u"h", 0xE61E, u"#A074C4", u"chevron.left.forwardslash.chevron.right"},
    {u"cpp", 0xE61D, u"#F34B7D", u"chevron.left.forwardslash.chevron.right"},
    {u"js", 0xE74E, u"#C9B21E", u"chevron.left.forwardslash.chevron.right"},
    {u"ts", 0xE628, u"#3178C6", u"chevron.left.forwardslash.chevron.right"},
    {u"tsx", 0xE7BA, u"#3178C6", u"chevron.left.forwardslash.chevron.right"},
    {u"jsx", 0xE7BA, u"#40A5C4", u"chevron.left.forwardslash.chevron.right"},
    {u"html", 0xE736, u"#E44D26", u"chevron.left.forwardslash.chevron.right"},
    {u"css", 0xE749, u"#1572B6", u"chevron.left.forwardslash.chevron.right"},
    {u"sh", 0xE795, u"#4EAA25", u"terminal"},
    {u"json", 0xE60B, u"#C9B21E", u"curlybraces"},
    {u"yml", 0xE615, u"#CB4B16", u"curlybraces"},
    {u"yaml", 0xE615, u"#CB4B16", u"curlybraces"},
    {u"toml", 0xE615, u"#9C4221", u"gearshape"},
    {u"xml", 0xE619, u"#E37933", u"chevron.left.forwardslash.chevron.right"},
    {u"md", 0xE73E, u"#519ABA", u"doc.text"},
    {u"markdown", 0xE73E, u"#519ABA", u"doc.text"},
    {u"txt", 0xF0F6, u"#9E9E9E", u"doc.text"},
    {u"pdf", 0xF1C1, u"#B30B00", u"doc.richtext"},
    {u"png", 0xF1C5, u"#26A269", u"photo"},
    {u"jpg", 0xF1C5, u"#26A269", u"photo"},
    {u"jpeg", 0xF1C5, u"#26A269", u"photo"},
    {u"gif", 0xF1C5, u"#A347BA", u"photo"},
    {u"svg", 0xF1C5, u"#E8A020", u"photo"},
    {u"zip", 0xF410, u"#C0392B", u"doc.zipper"},
    {u"tar", 0xF410, u"#C0392B", u"doc.zipper"},
    {u"gz", 0xF410, u"#C0392B", u"doc.zipper"},
    {u"mp3", 0xF001, u"#9B59B6", u"music.note"},
    {u"mp4", 0xF03D, u"#E67E22", u"film"},
    {u"mov", 0xF03D, u"#E67E22", u"film"},
};

}  // namespace

const QHash<QString, IconSpec> &IconSpec::iconsByFileName()
{
    // The table is built on the first call and the same instance is returned afterwards.
    static const QHash<QString, IconSpec> icons = table(fileNameRows);
    return icons;
}

const QHash<QString, IconSpec> &IconSpec::iconsByExtension()
{
    static const QHash<QString, IconSpec> icons = table(extensionRows);
    return icons;
}

// Built fresh on each call rather than taken from a table.
IconSpec IconSpec::folderIcon()
{
    return icon(0xE5FF, u"#54AEEF", u"folder.fill");
}

IconSpec IconSpec::fileIcon()
{
    return icon(0xF19B, u"#9E9E9E", u"doc");
}

// The name table is checked before isDirectory, so a folder named ".git" gets the .git row.
// Example: a file "Photo.JPG" misses the name table as "photo.jpg" and then finds the "jpg" row,
// provided the caller passes "JPG" as the extension.
IconSpec IconSpec::lookup(const QString &name, const QString &extension, bool isDirectory)
{
    // QString::toLower applies the full Unicode mapping, whatever the locale.
    const QHash<QString, IconSpec> &byName = iconsByFileName();
    if (const auto found = byName.constFind(name.toLower()); found != byName.cend())
        return *found;
    // Folders never reach the extension table, so a folder "x.zip" shows the folder icon.
    if (isDirectory)
        return folderIcon();
    const QHash<QString, IconSpec> &byExtension = iconsByExtension();
    if (const auto found = byExtension.constFind(extension.toLower()); found != byExtension.cend())
        return *found;
    return fileIcon();
}
