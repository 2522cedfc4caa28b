/*
 * Interns file names as UTF-8 in one byte pool, with a case- and diacritic-folded, zero-terminated
 * copy in a second pool, and gives each distinct name the next id. A hash table maps name bytes to
 * ids. A bit per id marks names not in composed form, so composedUtf8 composes them only when
 * needed.
 */
#include "search/NamePool.h"

#include "model/Text.h"
#include "search/NameFold.h"

#include <QHashFunctions>

#include <cstring>
#include <limits>

namespace {

// Both pools are capped at this many bytes, so every end offset fits the quint32 stored for it.
constexpr std::size_t kMaxBytes = std::numeric_limits<qint32>::max();

quint64 hashBytes(QByteArrayView bytes)
{
    return qHashBits(bytes.data(), std::size_t(bytes.size()), 0x9e3779b97f4a7c15ull);
}

void append(std::vector<char> &pool, QByteArrayView bytes)
{
    pool.insert(pool.end(), bytes.begin(), bytes.end());
}

}  // namespace

NamePool::NamePool()
    : m_nameOffset {0}
    , m_foldedOffset {0}
{ }

QByteArrayView NamePool::toUtf8(QStringView name) const
{
    // ASCII names are copied one char per unit into a reused buffer, and the first non-ASCII unit
    // switches to a full toUtf8; the returned view points into m_scratch, so it holds only until
    // the next call.
    m_scratch.resize(name.size());
    char *out = m_scratch.data();
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            m_scratch = name.toUtf8();
            return m_scratch;
        }
        *out++ = char(c.unicode());
    }
    return m_scratch;
}

qint32 NamePool::findUtf8(QByteArrayView bytes, quint64 hash) const
{
    return m_ids.find(hash, [this, bytes](qint32 id) { return utf8(id) == bytes; });
}

qint32 NamePool::find(QStringView name) const
{
    const QByteArrayView bytes = toUtf8(name);
    return findUtf8(bytes, hashBytes(bytes));
}

qint32 NamePool::intern(QStringView name)
{
    const QByteArrayView bytes = toUtf8(name);
    const quint64 hash = hashBytes(bytes);
    if (const qint32 id = findUtf8(bytes, hash); id != kNone)
        return id;

    const FoldedName folded = foldName(name);
    // Checked before anything is appended, so a refused name leaves every array unchanged; the
    // folded pool needs one extra byte for its zero.
    if (count() == std::numeric_limits<qint32>::max()
        || m_names.size() + std::size_t(bytes.size()) > kMaxBytes
        || m_folded.size() + std::size_t(folded.utf8.size()) + 1 > kMaxBytes)
        return kNone;

    const qint32 id = count();
    append(m_names, bytes);
    m_nameOffset.push_back(quint32(m_names.size()));
    append(m_folded, folded.utf8);
    m_folded.push_back('\0');
    m_foldedOffset.push_back(quint32(m_folded.size()));
    m_characterCount.push_back(quint16(std::min<qsizetype>(folded.characterCount, 0xFFFF)));
    m_decomposed.resize(id + 1);
    // Only non-ASCII names can need composing: a UTF-8 length equal to the unit count means the
    // name is ASCII, so nfc is skipped for it.
    if (bytes.size() != name.size() && nfc(name.toString()) != name)
        m_decomposed.set(id);
    m_ids.insert(id, hash, [this](qint32 stored) { return hashBytes(utf8(stored)); });
    return id;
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
    return m_names.capacity() + m_nameOffset.capacity() * sizeof(quint32) + m_folded.capacity()
        + m_foldedOffset.capacity() * sizeof(quint32)
        + m_characterCount.capacity() * sizeof(quint16) + m_decomposed.memoryBytes()
        + m_ids.memoryBytes();
}
