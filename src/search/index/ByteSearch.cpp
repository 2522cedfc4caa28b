#include "search/index/ByteSearch.h"

#include "search/index/ByteFinder.h"

qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle)
{
    return ByteFinder(needle).find(haystack.data(), 0, haystack.size(), haystack.size());
}
