/*
 * Converts file-name bytes to text and back without loss. Each byte outside valid UTF-8 becomes
 * the lone surrogate U+DC80 + (byte − 0x80), and encoding restores the same bytes. decode walks
 * the bytes, keeping runs of valid sequences whole and escaping one stray byte at a time; encode
 * does the reverse. isUndecodable, shown and refusal all rely on isEscape, so an undecodable path
 * is shown with U+FFFD and refused with EILSEQ.
 */
#include "platform/files/NativeName.h"

#include "platform/files/SysError.h"
#include "platform/files/Utf8.h"

#include <cerrno>

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// A unit of the escape range alone; after a high surrogate it is the second
// half of a character (U+1F480 and its like), not a stray byte.
bool isEscape(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape
        && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
qsizetype validSequenceLength(QByteArrayView bytes)
{
    // Tries prefixes of one to four bytes and returns the first that is valid: "\xC3\xA9" fails at
    // length 1 and passes at 2, giving 2; a lone 0xFF fails at every length, giving 0.
    for (qsizetype length = 1; length <= 4 && length <= bytes.size(); ++length) {
        if (isValidUtf8(bytes.first(length)))
            return length;
    }
    return 0;
}

}  // namespace

QString NativeName::decode(QByteArrayView bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;  // of the valid run not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        // Valid bytes are only skipped here and decoded later as one run from `start`.
        if (const qsizetype length = validSequenceLength(bytes.sliced(i))) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(start, i - start));
        // Bytes below 0x80 are always valid alone, so only 0x80–0xFF reach here: 0xFF gives 0xDC80
        // + 0x7F = U+DCFF, which stays within the escape range.
        text += QChar(char16_t(kFirstEscape + (quint8(bytes[i]) - 0x80)));
        start = ++i;
    }
    text += QString::fromUtf8(bytes.sliced(start));
    return text;
}

QByteArray NativeName::encode(QStringView text)
{
    if (!isUndecodable(text))
        return text.toUtf8();
    QByteArray bytes;
    // Three bytes per unit is the most UTF-8 needs for one UTF-16 unit.
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscape(text, i))
            continue;
        bytes += text.sliced(start, i - start).toUtf8();
        // Reverses decode: U+DCFF gives 0x80 + 0x7F = 0xFF.
        bytes += char(0x80 + (text[i].unicode() - kFirstEscape));
        start = i + 1;
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

bool NativeName::isUndecodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscape(text, i))
            return true;
    }
    return false;
}

QString NativeName::shown(const QString &text)
{
    if (!isUndecodable(text))
        return text;
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscape(text, i))
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

std::optional<SysError> NativeName::refusal(const QString &operation,
                                            std::initializer_list<QString> paths)
{
    for (const QString &path : paths) {
        if (isUndecodable(path))
            return SysError(EILSEQ, operation, shown(path),
                            QStringLiteral("The name is not valid UTF-8 text, so this program "
                                           "cannot open or change the item"));
    }
    return std::nullopt;
}

void NativeName::refuse(const QString &operation, const QString &path)
{
    if (std::optional<SysError> error = refusal(operation, {path}))
        throw *error;
}
