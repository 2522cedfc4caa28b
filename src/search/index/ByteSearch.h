#pragma once

#include <QByteArrayView>

// The offset of the first occurrence of `needle` in `haystack`, or -1; an
// empty needle is found at 0. A search for one needle in many haystacks
// uses a ByteFinder instead.
qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle);
