#pragma once

#include <QString>

// Whether the items at `a` and `b` hold the same: the same kind, files with
// the same bytes, links with the same target, folders with the same names and
// each entry the same again. Links are not followed. False when either cannot
// be read to the end. Reads every byte of both: for the rare check that a
// copy is whole before its original goes.
bool haveSameContent(const QString &a, const QString &b);
// Whether everything at `part` is at `whole` too, as haveSameContent
// compares: `whole` may hold more entries in its folders. What a removal
// cut off part-way left of a folder is held within its whole copy.
bool isHeldWithin(const QString &part, const QString &whole);
