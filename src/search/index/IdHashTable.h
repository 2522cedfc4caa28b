#pragma once

#include "search/index/HugePages.h"

#include <QtGlobal>

#include <vector>

// A hash set of 32-bit ids whose keys live elsewhere (in the owner's arrays),
// so a key costs one id and one tag byte per slot instead of a copy of the key.
// Open addressing with linear probing; the tag holds seven bits of the hash,
// so a probe compares keys only on a tag match (one in 128 for a wrong key).
// The owner hands in each key's 64-bit hash and, to grow, a way to hash an id.
// The ids are dense: the owner adds 0, 1, 2... in order, each once, so that
// growing rehashes them in id order, reading the owner's arrays front to
// back instead of at random.
class IdHashTable {
public:
    static constexpr qint32 kNone = -1;

    // The id whose key `equals` accepts, or kNone.
    template<typename Equals>
    qint32 find(quint64 hash, Equals equals) const
    {
        if (m_ids.empty())
            return kNone;
        const quint8 tag = tagOf(hash);
        for (std::size_t slot = slotOf(hash);; slot = next(slot)) {
            const quint8 t = m_tags[slot];
            if (t == 0)
                return kNone;
            if (t == tag && equals(m_ids[slot]))
                return m_ids[slot];
        }
    }

    // Starts loading the slot where a probe for `hash` begins, for a probe a
    // little later: a table of millions of ids misses the cache at nearly
    // every probe, and hashes known ahead let the misses overlap.
    void prefetch(quint64 hash) const
    {
        if (m_ids.empty())
            return;
        const std::size_t slot = slotOf(hash);
        __builtin_prefetch(m_tags.data() + slot);
        __builtin_prefetch(m_ids.data() + slot);
    }

    // Adds the next id, size(). `hashOf(id)` gives the hash of a stored id
    // when the table grows.
    template<typename HashOf>
    void insert(qint32 id, quint64 hash, HashOf hashOf)
    {
        if (m_count + 1 > m_ids.size() * kMaxLoadPercent / 100)
            grow(hashOf);
        place(id, hash);
        ++m_count;
    }

    // The id whose key `equals` accepts; when there is none, adds the next
    // id, `id` (which is size()), under `hash` and returns it. One probe
    // sequence for both.
    template<typename Equals, typename HashOf>
    qint32 findOrInsert(qint32 id, quint64 hash, Equals equals, HashOf hashOf)
    {
        if (m_count + 1 > m_ids.size() * kMaxLoadPercent / 100)
            grow(hashOf);
        const quint8 tag = tagOf(hash);
        std::size_t slot = slotOf(hash);
        for (quint8 t = m_tags[slot]; t != 0; slot = next(slot), t = m_tags[slot]) {
            if (t == tag && equals(m_ids[slot]))
                return m_ids[slot];
        }
        m_tags[slot] = tag;
        m_ids[slot] = id;
        ++m_count;
        return id;
    }

    // Makes room for `count` ids in all, so that adding them grows the
    // table at most once: growing rehashes every id, at a cache miss each.
    template<typename HashOf>
    void reserve(std::size_t count, HashOf hashOf)
    {
        const std::size_t slots = count * 100 / kMaxLoadPercent + 1;
        if (slots > m_ids.size())
            resize(slots, hashOf);
    }

    std::size_t size() const { return m_count; }
    std::size_t memoryBytes() const
    {
        return m_ids.capacity() * sizeof(qint32) + m_tags.capacity();
    }

private:
    // Grows by half at 85 % load, so the load stays between 57 % and 85 %
    // (about 7 bytes per key); the tags keep long probe runs cheap.
    static constexpr std::size_t kMaxLoadPercent = 85;

    static quint8 tagOf(quint64 hash) { return quint8(0x80 | (hash >> 57)); }
    // Maps the hash onto the table without a power-of-two size.
    std::size_t slotOf(quint64 hash) const
    {
        return std::size_t((quint64(quint32(hash)) * m_ids.size()) >> 32);
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == m_ids.size() ? 0 : slot + 1; }

    void place(qint32 id, quint64 hash)
    {
        std::size_t slot = slotOf(hash);
        while (m_tags[slot] != 0)
            slot = next(slot);
        m_tags[slot] = tagOf(hash);
        m_ids[slot] = id;
    }

    template<typename HashOf>
    void grow(HashOf hashOf)
    {
        resize(std::max<std::size_t>(64, m_ids.size() + m_ids.size() / 2), hashOf);
    }

    template<typename HashOf>
    void resize(std::size_t size, HashOf hashOf)
    {
        // Fresh room, in huge pages (see HugePageAllocator).
        m_ids = {};
        m_tags = {};
        m_ids.reserve(size);
        m_tags.reserve(size);
        m_ids.resize(size, kNone);
        m_tags.resize(size, 0);
        for (std::size_t id = 0; id < m_count; ++id)
            place(qint32(id), hashOf(qint32(id)));
    }

    std::vector<qint32, HugePageAllocator<qint32>> m_ids;
    // 0: empty; else 0x80 | seven bits of the hash
    std::vector<quint8, HugePageAllocator<quint8>> m_tags;
    std::size_t m_count = 0;
};
