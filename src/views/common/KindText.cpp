/*
 * Translates the listing's generic English kind names through a fixed table of localisation keys.
 * Any other kind passes through as written.
 */
#include "views/common/KindText.h"

#include "services/language/LanguageEnvironment.h"
#include "views/common/TextKey.h"

#include <QHash>

QString kindText(const LanguageEnvironment &language, const QString &kind)
{
    // Built once. Matching is exact, so "folder" passes through unchanged.
    static const QHash<QString, QString> keys {
        {QStringLiteral("Folder"), textKey("kind.folder")},
        {QStringLiteral("File"), textKey("kind.file")},
        {QStringLiteral("Plain Text"), textKey("kind.plainText")},
        {QStringLiteral("Image"), textKey("kind.image")},
    };
    const auto key = keys.constFind(kind);
    return key == keys.constEnd() ? kind : language.text(*key);
}
