#pragma once

#include "platform/files/SysError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

// Linux file names are bytes; the program holds them as text. A name that is
// not valid UTF-8 would come out of a plain decode with U+FFFD in it and then
// name another file ("bad\xff" and "bad\xef\xbf\xbd" both read "bad\uFFFD").
// So every name read from the file system is decoded here losslessly: each
// byte that is not part of valid UTF-8 stands as one lone surrogate,
// U+DC80 + (byte - 0x80), which valid UTF-8 can never produce. Two names are
// two texts exactly when they are two byte strings, so rows, marks and every
// map keyed by a path keep them apart.
//
// Qt's own file calls (QFile, QFileInfo, QProcess, QUrl) cannot carry such a
// text back to its bytes: they turn a lone surrogate into "?" or U+FFFD and
// would reach another item. Only calls that take `encode`'s bytes may look at
// an undecodable item; everything that acts on one refuses it (`refuse`).
class NativeName {
public:
    // The text of `bytes`, each byte that is not valid UTF-8 as its surrogate.
    static QString decode(QByteArrayView bytes);
    // The bytes `decode` read `text` from; any other text as UTF-8.
    static QByteArray encode(QStringView text);
    // Whether `text` stands for bytes that are not valid UTF-8.
    static bool isUndecodable(QStringView text);
    // The text as the user sees it: each undecodable byte as U+FFFD (the
    // text itself, shared, when it has none).
    static QString shown(const QString &text);
    // The program does not change, open or hand on an item it cannot name
    // exactly: the error (EILSEQ, the path as shown) that refuses
    // `operation` on the first of `paths` that is undecodable; none when
    // every one is valid.
    static std::optional<SysError> refusal(const QString &operation,
                                           std::initializer_list<QString> paths);
    // Throws that error when there is one.
    static void refuse(const QString &operation, const QString &path);
};
