/*
 * Turns a mimeapps.list or mimeinfo.cache into a MimeAppsList. groupOf routes each group it knows
 * to one of the three maps, and each entry's semicolon list of desktop ids is appended under its
 * MIME type.
 */
#include "platform/desktop/MimeAppsList.h"

#include "platform/desktop/KeyFile.h"

namespace {

QHash<QString, QStringList> *groupOf(MimeAppsList &list, const QString &name)
{
    if (name == QLatin1String("Default Applications"))
        return &list.defaults;
    if (name == QLatin1String("Added Associations") || name == QLatin1String("MIME Cache"))
        return &list.added;
    if (name == QLatin1String("Removed Associations"))
        return &list.removed;
    // Any other group name gives null, and parsing skips that group.
    return nullptr;
}

}  // namespace

MimeAppsList parseMimeAppsList(const QByteArray &content)
{
    MimeAppsList list;
    for (const KeyFileGroup &group : parseKeyFile(content)) {
        QHash<QString, QStringList> *target = groupOf(list, group.name);
        if (!target)
            continue;
        for (const auto &[mimeType, ids] : group.entries)
            (*target)[mimeType] += splitKeyFileList(ids);
    }
    return list;
}
