/*
 * Turns an errno value into the table key of a reason a user can read, with one generic key for
 * every code not listed. It also wraps that reason with an item's name into a per-item message.
 */
#include "model/operations/ErrorReason.h"

#include "model/files/Paths.h"

#include <cerrno>

namespace {

// Codes that read alike to a user share one text.
const char *specificKey(int code)
{
    switch (code) {
    case ENOENT:
        return QT_TRID_NOOP("error.reason.notFound");
    case EACCES:
    case EPERM:
        return QT_TRID_NOOP("error.reason.permissionDenied");
    case EEXIST:
        return QT_TRID_NOOP("error.reason.exists");
    case ENOTEMPTY:
        return QT_TRID_NOOP("error.reason.folderNotEmpty");
    case ENOSPC:
    case EDQUOT:
        return QT_TRID_NOOP("error.reason.noSpace");
    case EROFS:
        return QT_TRID_NOOP("error.reason.readOnlyFileSystem");
    case ENAMETOOLONG:
        return QT_TRID_NOOP("error.reason.nameTooLong");
    case EINVAL:
        return QT_TRID_NOOP("error.reason.invalidName");
    case EXDEV:
        return QT_TRID_NOOP("error.reason.crossDevice");
    case EBUSY:
    case ETXTBSY:
        return QT_TRID_NOOP("error.reason.busy");
    case ENOTDIR:
        return QT_TRID_NOOP("error.reason.notFolder");
    case EISDIR:
        return QT_TRID_NOOP("error.reason.isFolder");
    case ELOOP:
        return QT_TRID_NOOP("error.reason.tooManyLinks");
    case EIO:
        return QT_TRID_NOOP("error.reason.inputOutput");
    case EILSEQ:
        return QT_TRID_NOOP("error.reason.undecodableName");
    default:
        // An unlisted code has no text of its own, so keyFor falls back to the generic key and
        // isKnown answers false.
        return nullptr;
    }
}

}  // namespace

QString ErrorReason::keyFor(int code)
{
    const char *key = specificKey(code);
    // QT_TRID_NOOP only marks the literal for translation extraction, so the key itself is stored;
    // the keys are plain ASCII, so Latin-1 decoding keeps them intact.
    return QString::fromLatin1(key ? key : QT_TRID_NOOP("error.reason.other"));
}

bool ErrorReason::isKnown(int code)
{
    return specificKey(code) != nullptr;
}

LocalizedText ErrorReason::itemFailed(const QString &path, int code)
{
    // The name goes in verbatim rather than through the table; the second argument is the reason
    // for the code, e.g. ENOENT gives the notFound text.
    return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("error.itemFailed")),
                                  {LocalizedText::verbatimText(lastPathComponent(path)), of(code)});
}
