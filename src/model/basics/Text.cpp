#include "model/basics/Text.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <numeric>
#include <thread>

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

// The C and POSIX locales (the default of containers and of many minimal
// systems) make QCollator fall back to plain code-unit order, which ignores
// both letter case and numeric mode, so "file10" would sort before "file2".
// Their names are then collated as the root collation does, which US English
// shares.
QLocale collationLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QCollator &sharedCollator()
{
    // QCollator is not safe to share between threads, and sorting may run on
    // worker threads; each thread keeps one configured instance.
    thread_local const QCollator collator = [] {
        QCollator c {collationLocale(QLocale())};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// The collator's sort key of every text. Making a key is most of the work
// of ranking 100,000 names, and each text's is made on its own: a long list
// is split over a few threads, each with its own collator.
std::vector<QCollatorSortKey> sortKeys(const QStringList &texts)
{
    const QCollatorSortKey none = sharedCollator().sortKey(QString());
    std::vector<QCollatorSortKey> keys(std::size_t(texts.size()), none);
    const auto make = [&texts, &keys](qsizetype begin, qsizetype end) {
        const QCollator &collator = sharedCollator();
        for (qsizetype i = begin; i < end; ++i)
            keys[std::size_t(i)] = collator.sortKey(texts.at(i));
    };
    constexpr qsizetype kPerThread = 8192;
    const qsizetype threads
        = std::clamp<qsizetype>(texts.size() / kPerThread, 1,
                                std::min(4U, std::max(1U, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(make, texts.size() * t / threads, texts.size() * (t + 1) / threads);
    make(0, texts.size() / threads);
    for (std::thread &helper : helpers)
        helper.join();
    return keys;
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

std::vector<int> localizedStandardRanks(const QStringList &texts)
{
    const qsizetype count = texts.size();
    std::vector<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    {
        const std::vector<QCollatorSortKey> keys = sortKeys(texts);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int byKey = keys[a].compare(keys[b]);
            if (byKey != 0)
                return byKey < 0;
            return compareScalarValues(texts.at(a), texts.at(b)) < 0;
        });
    }

    // With ICU the keys order exactly like the collator's comparison; other
    // back ends (the C locale) build keys that disagree with it. A list is
    // sorted when each neighbour pair is, so one pass checks the order, and
    // where it fails the comparison itself sorts.
    std::vector<int> steps(count > 0 ? count - 1 : 0);
    const auto compareNeighbours = [&] {
        for (qsizetype i = 1; i < count; ++i) {
            const int step = localizedStandardCompare(texts.at(order[i - 1]), texts.at(order[i]));
            if (step > 0)
                return false;
            steps[i - 1] = step;
        }
        return true;
    };
    if (!compareNeighbours()) {
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return localizedStandardCompare(texts.at(a), texts.at(b)) < 0;
        });
        compareNeighbours();
    }

    std::vector<int> ranks(count);
    int rank = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && steps[i - 1] != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}
