#pragma once

#include <QtGlobal>

// One node of the in-memory search index: six bytes of payload. The 32-bit
// ids bound the index to 2^31 - 1 nodes and as many distinct names.
struct IndexEntry {
    static constexpr quint8 kDirectoryFlag = 0x01;

    qint32 nameID = 0;  // the node's name in the index's pool of distinct names
    qint32 parentID = -1;  // the parent node; -1 for a top entry
    quint8 flags = 0;  // bit 0: folder; the other bits are 0

    bool isDirectory() const { return (flags & kDirectoryFlag) != 0; }
    friend bool operator==(const IndexEntry &, const IndexEntry &) = default;
};
