#pragma once

#include <QtGlobal>

#include <vector>

// A growable vector of bits that keeps the number of set bits, so a reader
// can skip testing bits altogether while none is set.
class BitVector {
public:
    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_count; }

    // Adds one bit at the end: one per entry as an index fills, so it must
    // not cost a call into the vector each time.
    void append(bool value)
    {
        if ((m_size & 63) == 0)
            m_words.push_back(0);
        const qsizetype i = m_size++;
        if (value)
            set(i);
    }

    bool test(qsizetype i) const { return (m_words[std::size_t(i >> 6)] >> (i & 63)) & 1u; }

    // Both return whether the bit changed.
    bool set(qsizetype i)
    {
        quint64 &word = m_words[std::size_t(i >> 6)];
        const quint64 bit = quint64(1) << (i & 63);
        if (word & bit)
            return false;
        word |= bit;
        ++m_count;
        return true;
    }

    bool reset(qsizetype i)
    {
        quint64 &word = m_words[std::size_t(i >> 6)];
        const quint64 bit = quint64(1) << (i & 63);
        if (!(word & bit))
            return false;
        word &= ~bit;
        --m_count;
        return true;
    }

    // Bits 64 * i to 64 * i + 63, the first in the lowest bit.
    quint64 word(qsizetype i) const { return m_words[std::size_t(i)]; }

    std::size_t memoryBytes() const { return m_words.capacity() * sizeof(quint64); }

private:
    std::vector<quint64> m_words;
    qsizetype m_size = 0;
    qsizetype m_count = 0;
};
