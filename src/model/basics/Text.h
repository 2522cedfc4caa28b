#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Text rules shared by every layer.
//
// Linux file names are byte strings, so paths handed to the file system are
// never normalised. Where the program compares or keys texts (selection sets,
// tag maps, name checks) it uses their canonical composition (NFC), so that a
// composed and a decomposed accent compare equal there.

// The NFC form of a text: the key for comparing, hashing and map lookups.
QString nfc(const QString &text);

// Canonical equivalence, case-sensitive.
bool textEquals(const QString &a, const QString &b);

// Whether `text` begins with `prefix`, both taken canonically composed.
bool textHasPrefix(const QString &text, const QString &prefix);

// Orders texts by the Unicode scalar values of their NFC forms (a capital
// letter before its small letter), without regard to the locale. Returns <0, 0
// or >0.
int compareScalarValues(const QString &a, const QString &b);

// The order a file manager uses for names and kind texts: letter case
// ignored, digit runs compared by value, the locale's collation; where that
// finds two texts equal, the Unicode scalar order decides, so the order is
// total. Returns <0, 0 or >0. Safe to call from any thread.
int localizedStandardCompare(const QString &a, const QString &b);

// Dense ranks of `texts` in the order of localizedStandardCompare: ranks[i] <
// ranks[j] exactly when text i sorts before text j, equal ranks for texts it
// finds equal. For long lists (a folder of 100,000 names) this is several
// times faster than sorting with the comparison, which collates both texts
// anew on every call.
std::vector<int> localizedStandardRanks(const QStringList &texts);

// The number of user-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(const QString &text);
