/*
 * Sorts a file into a FileKind by its extension, maps each kind to a symbol name, and finds a
 * theme icon for each extension. Both lookups use the shared MIME database's extension match and
 * cache their result per lower-cased extension in function-local tables, so each extension is
 * resolved once per process.
 */
#include "views/common/FileTypeIcons.h"

#include <QHash>
#include <QMimeDatabase>

namespace {

// One database for the process, built on first use.
const QMimeDatabase &mimes()
{
    static const QMimeDatabase database;
    return database;
}

bool inheritsAny(const QMimeType &type, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

// The checks run in order and the first match wins, so a type that belongs to two families takes
// the earlier one.
FileKind kindOfType(const QMimeType &type)
{
    const QString name = type.name();
    if (type.inherits(QStringLiteral("inode/symlink")))
        return FileKind::link;
    if (type.inherits(QStringLiteral("application/pdf")))
        return FileKind::pdf;
    if (name.startsWith(QLatin1String("image/")))
        return FileKind::image;
    if (name.startsWith(QLatin1String("audio/")))
        return FileKind::audio;
    if (name.startsWith(QLatin1String("video/")))
        return FileKind::video;
    // Office files are zip archives underneath: they are told apart first.
    if (inheritsAny(type,
                    {"application/msword", "application/rtf",
                     "application/vnd.oasis.opendocument.text",
                     "application/vnd.oasis.opendocument.spreadsheet",
                     "application/vnd.oasis.opendocument.presentation"})
        || name.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument"))
        || name.startsWith(QLatin1String("application/vnd.ms-")))
        return FileKind::document;
    if (inheritsAny(type,
                    {"application/zip", "application/x-tar", "application/gzip",
                     "application/x-7z-compressed", "application/vnd.rar", "application/x-bzip2",
                     "application/x-xz", "application/zstd", "application/x-compressed-tar",
                     "application/x-cd-image"})
        || name.contains(QLatin1String("archive")))
        return FileKind::archive;
    // Scripts are text that may also run: they count as code.
    if (inheritsAny(type, {"text/plain"})) {
        // Plain text itself, CSV, Markdown and logs count as text, and any other subtype of
        // text/plain counts as code.
        const bool plain = inheritsAny(type, {"text/csv", "text/markdown", "text/x-log"})
            || name == QLatin1String("text/plain");
        return plain ? FileKind::text : FileKind::code;
    }
    if (inheritsAny(type,
                    {"application/x-executable", "application/x-sharedlib",
                     "application/x-msdownload", "application/vnd.appimage",
                     "application/vnd.debian.binary-package"}))
        return FileKind::executable;
    // A type in none of these families is unknown.
    return FileKind::unknown;
}

}  // namespace

// Folders skip the lookup. A file's kind depends only on its extension, so two names with the same
// extension get the same kind.
FileKind fileKindOf(const QString &name, bool isDirectory)
{
    if (isDirectory)
        return FileKind::folder;
    static QHash<QString, FileKind> byExtension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a dot only at the start (".profile"), means no extension: the result is unknown
    // and nothing is cached.
    if (dot <= 0)
        return FileKind::unknown;
    // The key keeps the dot and is lower-cased, so "Photo.JPG" and "a.jpg" share ".jpg".
    const QString key = name.mid(dot).toLower();
    const auto found = byExtension.constFind(key);
    if (found != byExtension.cend())
        return *found;
    // MatchExtension looks only at the name, so no file is opened.
    const FileKind kind = kindOfType(mimes().mimeTypeForFile(name, QMimeDatabase::MatchExtension));
    byExtension.insert(key, kind);
    return kind;
}

QString fileKindSymbol(FileKind kind)
{
    switch (kind) {
    case FileKind::folder:
        return QStringLiteral("folder.fill");
    case FileKind::document:
        return QStringLiteral("doc.richtext");
    case FileKind::text:
        return QStringLiteral("doc.text");
    case FileKind::image:
        return QStringLiteral("photo");
    case FileKind::audio:
        return QStringLiteral("music.note");
    case FileKind::video:
        return QStringLiteral("film");
    case FileKind::archive:
        return QStringLiteral("doc.zipper");
    case FileKind::code:
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case FileKind::pdf:
        return QStringLiteral("doc.pdf");
    case FileKind::link:
        return QStringLiteral("link");
    case FileKind::executable:
        return QStringLiteral("gearshape");
    case FileKind::unknown:
        return QStringLiteral("doc");
    }
    return QStringLiteral("doc");
}

QIcon themedFileTypeIcon(const QString &name, bool isDirectory)
{
    static QHash<QString, QIcon> byKey;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Folders share the key "/", which no extension can be, and a name without a dot uses the
    // empty key. Unlike in fileKindOf, a leading dot counts here: ".bashrc" is its own key.
    const QString key
        = isDirectory ? QStringLiteral("/") : (dot < 0 ? QString() : name.mid(dot).toLower());
    const auto found = byKey.constFind(key);
    if (found != byKey.cend())
        return *found;
    const QMimeType type = isDirectory
        ? mimes().mimeTypeForName(QStringLiteral("inode/directory"))
        : mimes().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // The theme icon for the type's own icon name comes first, and its generic one when the theme
    // lacks it. An icon found under neither name is cached as well and stays null.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    byKey.insert(key, icon);
    return icon;
}
