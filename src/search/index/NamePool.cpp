#include "search/index/NamePool.h"

#include "model/basics/Text.h"
#include "platform/files/Utf8.h"
#include "search/index/HugePages.h"
#include "search/index/NameFold.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kMaxBytes = std::numeric_limits<qint32>::max();
// Room made per name that may come, in each byte column: more than most
// file names take.
constexpr std::size_t kBytesPerName = 32;

// MurmurHash64A: eight bytes per step, well mixed in every bit (the table
// takes its slot from the low half and its tag from the top bits). Inline and
// several times faster on names than qHashBits, which the warm load of a
// large index calls once per row.
quint64 hashBytes(QByteArrayView bytes)
{
    constexpr quint64 m = 0xc6a4a7935bd1e995ull;
    constexpr int r = 47;
    const auto mix = [](quint64 k) {
        k *= m;
        k ^= k >> r;
        return k * m;
    };
    const char *data = bytes.data();
    std::size_t length = std::size_t(bytes.size());
    quint64 h = 0x9e3779b97f4a7c15ull ^ (length * m);
    for (; length >= 8; data += 8, length -= 8) {
        quint64 k;
        std::memcpy(&k, data, 8);
        h = (h ^ mix(k)) * m;
    }
    if (length > 0) {
        quint64 tail = 0;
        std::memcpy(&tail, data, length);
        h = (h ^ tail) * m;
    }
    h ^= h >> r;
    h *= m;
    return h ^ (h >> r);
}

void append(std::vector<char> &pool, QByteArrayView bytes)
{
    pool.insert(pool.end(), bytes.begin(), bytes.end());
}

}  // namespace

NamePool::NamePool()
    : m_textOffset {0}
    , m_foldedOffset {0}
{ }

QByteArrayView utf8Of(QStringView text, QByteArray &scratch)
{
    // Qt's encoder converts runs of ASCII many characters at a time.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    scratch.resize(encoder.requiredSpace(text.size()));
    const char *end = encoder.appendToBuffer(scratch.data(), text);
    scratch.truncate(end - scratch.constData());
    return scratch;
}

qint32 NamePool::findUtf8(QByteArrayView bytes, quint64 hash) const
{
    return m_ids.find(hash, [this, bytes](qint32 id) { return utf8(id) == bytes; });
}

qint32 NamePool::find(QStringView name) const
{
    const QByteArrayView bytes = utf8Of(name, m_scratch);
    return findUtf8(bytes, hashBytes(bytes));
}

qint32 NamePool::intern(QStringView name)
{
    return internUtf8(utf8Of(name, m_scratch));
}

quint64 NamePool::storedHash(qint32 id) const
{
    return hashBytes(utf8(id));
}

void NamePool::reserve(qsizetype names, qsizetype room)
{
    if (names > count())
        m_ids.reserve(std::size_t(names), [this](qint32 stored) { return storedHash(stored); });
    if (room <= count())
        return;
    // Room the pool is not sure to need: growing a column of millions of
    // names copies all of it into fresh pages, while room that is never
    // written costs address space only.
    const auto bytes = std::size_t(room) * kBytesPerName;
    m_names.reserve(bytes);
    m_folded.reserve(bytes);
    m_textOffset.reserve(std::size_t(room) + 1);
    m_foldedOffset.reserve(std::size_t(room) + 1);
    m_characterCount.reserve(std::size_t(room));
    adviseColumns();
}

void NamePool::adviseColumns() const
{
    adviseHugePages(m_names);
    adviseHugePages(m_folded);
    adviseHugePages(m_textOffset);
    adviseHugePages(m_foldedOffset);
    adviseHugePages(m_characterCount);
}

void NamePool::reserve(const NameExtent &extent)
{
    // The figures come from a file: room beyond what the names can take
    // (a Linux name has at most 255 bytes, which fold to at most three
    // times as many) is never asked for.
    const auto bounded
        = [](qint64 value, qint64 most) { return std::size_t(std::clamp<qint64>(value, 0, most)); };
    const std::size_t names = bounded(extent.names, std::numeric_limits<qint32>::max());
    if (names > std::size_t(count()))
        m_ids.reserve(names, [this](qint32 stored) { return storedHash(stored); });
    const qint64 mostBytes = std::min<qint64>(qint64(names) * 256, kMaxBytes);
    m_names.reserve(bounded(extent.bytes, mostBytes));
    m_folded.reserve(bounded(extent.foldedBytes, std::min<qint64>(mostBytes * 3, kMaxBytes)));
    m_textOffset.reserve(names + 1);
    m_foldedOffset.reserve(names + 1);
    m_characterCount.reserve(names);
    adviseColumns();
}

NameExtent NamePool::extent() const
{
    return {count(), qint64(m_names.size()), qint64(m_folded.size())};
}

quint64 NamePool::hashOf(QByteArrayView name)
{
    return hashBytes(name);
}

qint32 NamePool::internUtf8(QByteArrayView bytes)
{
    return internUtf8(bytes, hashBytes(bytes));
}

qint32 NamePool::internUtf8(QByteArrayView bytes, quint64 hash)
{
    const auto hashOf = [this](qint32 stored) { return storedHash(stored); };

    // Most names are ASCII, and fold to as many bytes: a new one is placed in
    // the table by the probe that found it missing, then folded straight into
    // the pool.
    if (isAscii(bytes)) {
        if (count() == std::numeric_limits<qint32>::max()
            || m_names.size() + std::size_t(bytes.size()) > kMaxBytes
            || m_folded.size() + std::size_t(bytes.size()) + 1 > kMaxBytes)
            return findUtf8(bytes, hash);
        const qint32 id = count();
        const qint32 found = m_ids.findOrInsert(
            id, hash, [this, bytes](qint32 stored) { return utf8(stored) == bytes; }, hashOf);
        if (found != id)
            return found;
        appendName(bytes, appendAsciiFold(bytes, m_folded), /*decomposed=*/false);
        return id;
    }

    if (const qint32 id = findUtf8(bytes, hash); id != kNone)
        return id;
    // The others are decoded and folded as text.
    const QString name = QString::fromUtf8(bytes);
    const FoldedName folded = foldName(name);
    if (count() == std::numeric_limits<qint32>::max()
        || m_names.size() + std::size_t(bytes.size()) > kMaxBytes
        || m_folded.size() + std::size_t(folded.utf8.size()) + 1 > kMaxBytes)
        return kNone;
    const qint32 id = count();
    append(m_folded, folded.utf8);
    appendName(bytes, folded.characterCount, nfc(name) != name);
    m_ids.insert(id, hash, hashOf);
    return id;
}

void NamePool::appendName(QByteArrayView bytes, qsizetype foldedCharacters, bool decomposed)
{
    // The folded bytes are in place already; each ends with a zero byte.
    const std::size_t foldedBegin = m_foldedOffset.back();
    const bool textIsFolded = m_folded.size() - foldedBegin == std::size_t(bytes.size())
        && QByteArrayView(m_folded.data() + foldedBegin, bytes.size()) == bytes;
    if ((count() & 63) == 0)
        m_textsBeforeBlock.push_back(quint32(m_textOffset.size() - 1));
    m_textIsFolded.append(textIsFolded);
    if (!textIsFolded) {
        append(m_names, bytes);
        m_textOffset.push_back(quint32(m_names.size()));
    }
    m_folded.push_back('\0');
    m_foldedOffset.push_back(quint32(m_folded.size()));
    m_characterCount.push_back(quint16(std::min<qsizetype>(foldedCharacters, 0xFFFF)));
    m_decomposed.append(decomposed);
}

QString NamePool::name(qint32 id) const
{
    return QString::fromUtf8(utf8(id));
}

QByteArrayView NamePool::composedUtf8(qint32 id, QByteArray &scratch) const
{
    if (!m_decomposed.test(id))
        return utf8(id);
    scratch = nfc(name(id)).toUtf8();
    return scratch;
}

std::size_t NamePool::memoryBytes() const
{
    return m_names.capacity() + m_textOffset.capacity() * sizeof(quint32)
        + m_textsBeforeBlock.capacity() * sizeof(quint32) + m_folded.capacity()
        + m_foldedOffset.capacity() * sizeof(quint32)
        + m_characterCount.capacity() * sizeof(quint16) + m_decomposed.memoryBytes()
        + m_textIsFolded.memoryBytes() + m_ids.memoryBytes();
}
