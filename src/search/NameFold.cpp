#include "search/NameFold.h"

#include "model/Text.h"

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

// Most names are ASCII: lower-case them byte by byte. "\r\n" is one
// grapheme cluster, as graphemeCount counts it.
FoldedName foldAscii(QStringView text)
{
    FoldedName folded;
    folded.utf8.resize(text.size());
    char *out = folded.utf8.data();
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = char(text[i].unicode());
        out[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
        if (!(c == '\n' && i > 0 && text[i - 1] == u'\r'))
            ++characters;
    }
    folded.characterCount = characters;
    return folded;
}

}  // namespace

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
