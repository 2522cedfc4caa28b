#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

// The text that name search compares: letter case and diacritical marks
// folded away without regard to the locale, so "Café", "CAFE" and "cafe\u0301"
// all give "cafe". Canonically equivalent texts fold alike. Names and queries
// go through the same fold.
struct FoldedName {
    QByteArray utf8;
    // User-perceived characters (extended grapheme clusters) of the folded text.
    qsizetype characterCount = 0;
};

FoldedName foldName(QStringView text);

// The fold of a name that is all ASCII, given as its bytes, appended to `out`
// (as many bytes as the name); returns its character count. The same as
// foldName gives, without a string.
qsizetype appendAsciiFold(QByteArrayView ascii, std::vector<char> &out);
