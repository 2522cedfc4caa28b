#include "model/keys/KeyCommandTable.h"

QString KeyCommandInfo::defaultKey() const
{
    return isRebindable() ? QString::fromUtf8(key.text) : QString();
}

QString KeyCommandInfo::keywordsOf(const KeyCommand &command) const
{
    for (const KeyCommandVariant &variant : variants) {
        if (variant.command == command)
            return QLatin1String(variant.keywords);
    }
    return QLatin1String(keywords);
}
