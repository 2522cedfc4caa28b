#pragma once

#include <QByteArrayView>

// The offset of the first occurrence of `needle` in `haystack`, or -1; an
// empty needle is found at 0. The name search spends most of a query here,
// scanning the folded bytes of every name: on x86-64 it tests 16 offsets at
// a time for the needle's first and last byte (SSE2, always present there)
// and compares the rest only where both agree. A search within many short
// stretches, one name at a time, uses a ByteFinder instead.
qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle);
