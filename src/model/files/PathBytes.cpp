#include "model/files/PathBytes.h"

namespace {

constexpr char16_t kByteStandIns = 0xDC80;  // stands for the byte 0x80; up to 0xDCFF

// A unit of the stand-in range alone; after a high surrogate it is the
// second half of a character (U+1F480 and its like), not a byte.
bool standsForAByte(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    return unit >= kByteStandIns && unit <= kByteStandIns + 0x7F
        && (at == 0 || !text[at - 1].isHighSurrogate());
}

// The number of bytes the lead byte `lead` begins a character with; 0 for a
// byte no well-formed character begins with.
qsizetype characterLength(quint8 lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

QString pathTextOfBytes(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = characterLength(quint8(bytes[at]));
        if (length > 0 && at + length <= bytes.size() && bytes.sliced(at, length).isValidUtf8()) {
            text += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        } else {
            text += QChar(char16_t(kByteStandIns + (quint8(bytes[at]) - 0x80)));
            ++at;
        }
    }
    return text;
}

QByteArray pathBytesOfText(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (standsForAByte(text, at)) {
            bytes += char(0x80 + (text[at].unicode() - kByteStandIns));
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < text.size() && !standsForAByte(text, end))
            ++end;
        bytes += text.sliced(at, end - at).toUtf8();
        at = end;
    }
    return bytes;
}
