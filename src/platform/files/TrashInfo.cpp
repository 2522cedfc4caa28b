#include "platform/files/TrashInfo.h"

#include "platform/files/LocalDateStamp.h"

namespace {

// An extension longer than this is part of the name: it is not kept whole
// when the name must be shortened.
constexpr qsizetype kLongestExtension = 16;
constexpr int kNumberedAttempts = 8;

// The suffix that makes try `attempt` differ from the others.
QByteArray attemptSuffix(int attempt, quint32 random)
{
    if (attempt == 0)
        return {};
    if (attempt <= kNumberedAttempts)
        return '.' + QByteArray::number(attempt + 1);
    return '.' + QByteArray::number(random, 16).rightJustified(8, '0');
}

// The first `length` bytes of `text`, or fewer, ending on a UTF-8 character boundary.
QByteArray leftOnCharacterBoundary(const QByteArray &text, qsizetype length)
{
    if (length >= text.size())
        return text;
    if (length <= 0)
        return {};
    while (length > 0 && (uchar(text.at(length)) & 0xC0) == 0x80)
        --length;
    return text.left(length);
}

}  // namespace

QByteArray TrashInfo::dateText() const
{
    return (writtenDate.isValid() ? writtenStamp(writtenDate) : localDateStamp(deletionDate))
        .toLatin1();
}

QByteArray TrashInfo::text() const
{
    // Unreserved characters of URIs (RFC 2396) and the path separator stay.
    const QByteArray encoded = path.toPercentEncoding("/!*'()");
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=" + dateText() + '\n';
}

std::optional<TrashInfo> TrashInfo::parse(const QByteArray &text)
{
    TrashInfo info;
    bool hasPath = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("Path=")) {
            info.path = QByteArray::fromPercentEncoding(line.mid(5));
            hasPath = true;
        } else if (line.startsWith("DeletionDate=")) {
            info.writtenDate = ::writtenDate(QString::fromLatin1(line.mid(13)));
        }
    }
    if (!hasPath || !info.writtenDate.isValid())
        return std::nullopt;
    return info;
}

QByteArray trashEntryName(const QByteArray &name, int attempt, qsizetype maxBytes, quint32 random)
{
    const QByteArray suffix = attemptSuffix(attempt, random);
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && name.size() - dot <= kLongestExtension;
    QByteArray stem = hasExtension ? name.left(dot) : name;
    QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    if (stem.size() + suffix.size() + extension.size() <= maxBytes)
        return stem + suffix + extension;
    if (maxBytes - suffix.size() - extension.size() < 1) {
        stem = name;  // no room for the extension on its own
        extension.clear();
    }
    const QByteArray kept
        = leftOnCharacterBoundary(stem, maxBytes - suffix.size() - extension.size());
    if (kept.isEmpty())
        return {};
    return kept + suffix + extension;
}

bool isTrashEntryNameOf(const QByteArray &entry, const QByteArray &name, qsizetype maxBytes)
{
    for (int attempt = 0; attempt <= kNumberedAttempts; ++attempt) {
        if (entry == trashEntryName(name, attempt, maxBytes, 0))
            return true;
    }
    // The tries with random digits: the two extremes differ in the digits only.
    const QByteArray low = trashEntryName(name, kNumberedAttempts + 1, maxBytes, 0);
    const QByteArray high = trashEntryName(name, kNumberedAttempts + 1, maxBytes, 0xffffffffU);
    if (low.isEmpty() || entry.size() != low.size())
        return false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const char byte = entry.at(i);
        const bool digit = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f');
        if (low.at(i) == high.at(i) ? byte != low.at(i) : !digit)
            return false;
    }
    return true;
}
