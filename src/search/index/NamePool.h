#pragma once

#include "search/database/NameExtent.h"
#include "search/index/BitVector.h"
#include "search/index/IdHashTable.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// The UTF-8 of `text`, in `scratch` (whose storage is reused from call to
// call) unless the text is empty. Most names and paths are ASCII: those are
// copied byte by byte, without an allocation.
QByteArrayView utf8Of(QStringView text, QByteArray &scratch);

// Every distinct entry name of the search index, once, with its search fold.
//
// Names are identified by their exact text: on Linux a composed and a
// decomposed spelling are two files, and the index must give back names that
// exist. (They fold alike, so a search finds both.) Texts are stored as UTF-8
// back to back; names come from the file system as valid UTF-8, so they
// round-trip.
//
// The folded names lie in one contiguous byte array, each followed by a zero
// byte, so a search can scan all of them with one memmem and no match of a
// query without zero bytes runs from one name into the next. A name that is
// its own fold (most are: lower case ASCII) is read from there and its text
// is not stored again.
class NamePool {
public:
    static constexpr qint32 kNone = -1;

    NamePool();

    // The id of `name`, added when new; kNone when the pool is full (2^31
    // names or 2 GiB of bytes).
    qint32 intern(QStringView name);
    // The same for a name given as UTF-8, as the database holds it: the text
    // is decoded only when the name is new.
    qint32 internUtf8(QByteArrayView name);
    // The same with the name's hashOf() worked out already.
    qint32 internUtf8(QByteArrayView name, quint64 hash);
    // The hash the pool files a name under (of its UTF-8).
    static quint64 hashOf(QByteArrayView name);
    // Makes room for `names` names in all in the table of ids, so that
    // interning them grows it at most once, and for `room` names (a bound,
    // more than `names`) in the other columns, which then grow only when
    // the names are longer than most.
    void reserve(qsizetype names, qsizetype room = 0);
    // Makes room for names that take `extent` in all, in every column.
    void reserve(const NameExtent &extent);
    // The room the names take now.
    NameExtent extent() const;
    // Readies the pool for interning a name of this hash soon.
    void prefetch(quint64 hash) const { m_ids.prefetch(hash); }
    // The id of `name`, or kNone.
    qint32 find(QStringView name) const;

    qint32 count() const { return qint32(m_foldedOffset.size() - 1); }
    QString name(qint32 id) const;

    // The folded bytes of all names, each followed by a zero byte.
    const char *foldedBytes() const { return m_folded.data(); }
    // Per id, plus the end: where each folded name begins.
    const std::vector<quint32> &foldedOffsets() const { return m_foldedOffset; }
    qsizetype foldedOffset(qint32 id) const { return m_foldedOffset[std::size_t(id)]; }
    // Without the zero byte that follows.
    qsizetype foldedLength(qint32 id) const
    {
        return m_foldedOffset[std::size_t(id) + 1] - m_foldedOffset[std::size_t(id)] - 1;
    }
    QByteArrayView folded(qint32 id) const
    {
        return {m_folded.data() + foldedOffset(id), foldedLength(id)};
    }
    // Characters of the folded name, saturating at 65535 (no file system
    // allows a name that long).
    qsizetype characterCount(qint32 id) const { return m_characterCount[std::size_t(id)]; }

    // The UTF-8 bytes of the name's canonical composition, whose byte order
    // is the order of Unicode scalar values. Points into the pool unless the
    // name is stored decomposed, in which case `scratch` holds it.
    QByteArrayView composedUtf8(qint32 id, QByteArray &scratch) const;

    std::size_t memoryBytes() const;

private:
    QByteArrayView utf8(qint32 id) const
    {
        const quint64 folds = m_textIsFolded.word(id >> 6);
        const quint64 bit = quint64(1) << (id & 63);
        if (folds & bit)
            return folded(id);
        // The texts before it: those of its block of 64 names, then those
        // of the names before it in the block that are not their fold.
        const std::size_t text = m_textsBeforeBlock[std::size_t(id >> 6)]
            + std::size_t(__builtin_popcountll(~folds & (bit - 1)));
        const quint32 begin = m_textOffset[text];
        return {m_names.data() + begin, qsizetype(m_textOffset[text + 1] - begin)};
    }
    qint32 findUtf8(QByteArrayView bytes, quint64 hash) const;
    // Asks for huge pages for the room the columns reserved.
    void adviseColumns() const;
    quint64 storedHash(qint32 id) const;
    // Adds the next name, whose folded bytes were just appended.
    void appendName(QByteArrayView bytes, qsizetype foldedCharacters, bool decomposed);

    // The texts of the names that are not their own fold, in id order.
    std::vector<char> m_names;
    std::vector<quint32> m_textOffset;  // per text, plus the end
    BitVector m_textIsFolded;  // names whose text is their fold, not in m_names
    std::vector<quint32> m_textsBeforeBlock;  // per 64 ids: texts of the ids before
    std::vector<char> m_folded;
    std::vector<quint32> m_foldedOffset;  // per id, plus the end
    std::vector<quint16> m_characterCount;
    BitVector m_decomposed;  // names whose text is not in NFC
    IdHashTable m_ids;  // exact text -> id
    mutable QByteArray m_scratch;
};
