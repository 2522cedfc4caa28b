#include "model/Text.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

namespace {

// Every code point below U+0300 is its own NFC form and none of them composes
// with a preceding character, so most file names skip the normaliser.
bool isTriviallyNfc(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300)
            return false;
    }
    return true;
}

const QCollator &sharedCollator()
{
    // QCollator is not safe to share between threads, and sorting may run on
    // worker threads; each thread keeps one configured instance.
    thread_local const QCollator collator = [] {
        QCollator c {QLocale()};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

}  // namespace

QString nfc(const QString &text)
{
    if (isTriviallyNfc(text))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

bool textEquals(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (isTriviallyNfc(a) && isTriviallyNfc(b))
        return false;
    return nfc(a) == nfc(b);
}

bool textHasPrefix(const QString &text, const QString &prefix)
{
    if (text.startsWith(prefix))
        return true;
    if (isTriviallyNfc(text) && isTriviallyNfc(prefix))
        return false;
    return nfc(text).startsWith(nfc(prefix));
}

int compareScalarValues(const QString &a, const QString &b)
{
    const QString x = nfc(a);
    const QString y = nfc(b);
    // UTF-16 code unit order differs from code point order only where a
    // surrogate meets a unit in U+E000..U+FFFF, so compare by code points.
    auto i = x.cbegin();
    auto j = y.cbegin();
    while (i != x.cend() && j != y.cend()) {
        char32_t p = i->unicode();
        char32_t q = j->unicode();
        if (i->isHighSurrogate() && i + 1 != x.cend() && (i + 1)->isLowSurrogate()) {
            p = QChar::surrogateToUcs4(*i, *(i + 1));
            ++i;
        }
        if (j->isHighSurrogate() && j + 1 != y.cend() && (j + 1)->isLowSurrogate()) {
            q = QChar::surrogateToUcs4(*j, *(j + 1));
            ++j;
        }
        if (p != q)
            return p < q ? -1 : 1;
        ++i;
        ++j;
    }
    if (i == x.cend() && j == y.cend())
        return 0;
    return i == x.cend() ? -1 : 1;
}

int localizedStandardCompare(const QString &a, const QString &b)
{
    const int order = sharedCollator().compare(a, b);
    if (order != 0)
        return order < 0 ? -1 : 1;
    return compareScalarValues(a, b);
}

qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
