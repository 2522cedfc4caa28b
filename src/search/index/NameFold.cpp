#include "search/index/NameFold.h"

#include "model/basics/Text.h"

#include <QString>

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Most names are ASCII: lower-case them byte by byte into `out`, which has
// room for them; returns the character count. "\r\n" is one grapheme
// cluster, as graphemeCount counts it.
template<typename Char>
qsizetype foldAsciiInto(const Char *text, qsizetype size, char *out)
{
    qsizetype characters = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = char(text[i]);
        out[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
        if (!(c == '\n' && i > 0 && text[i - 1] == '\r'))
            ++characters;
    }
    return characters;
}

FoldedName foldAscii(QStringView text)
{
    FoldedName folded;
    folded.utf8.resize(text.size());
    folded.characterCount = foldAsciiInto(text.utf16(), text.size(), folded.utf8.data());
    return folded;
}

}  // namespace

qsizetype appendAsciiFold(QByteArrayView ascii, std::vector<char> &out)
{
    const std::size_t start = out.size();
    out.resize(start + std::size_t(ascii.size()));
    return foldAsciiInto(ascii.data(), ascii.size(), out.data() + start);
}

FoldedName foldName(QStringView text)
{
    if (isAscii(text))
        return foldAscii(text);
    // Decompose canonically, drop the non-spacing marks (the diacritics),
    // fold the case of what remains and compose again, so that canonically
    // equivalent names give the same bytes and Hangul stays compact.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        char32_t c = decomposed.at(i).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < decomposed.size()
            && decomposed.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1));
            units = 2;
        }
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            bare.append(QStringView(decomposed).mid(i, units));
        i += units - 1;
    }
    const QString result = bare.toCaseFolded().normalized(QString::NormalizationForm_C);
    return {result.toUtf8(), graphemeCount(result)};
}
