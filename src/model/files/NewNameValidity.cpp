#include "model/files/NewNameValidity.h"

#include "model/basics/Text.h"

bool isSingleComponentName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

NewNameValidity validateNewName(const QString &newName, const QString &currentName)
{
    if (newName.isEmpty())
        return NewNameValidity::empty;
    if (!isSingleComponentName(newName) || newName.contains(QLatin1Char(':')))
        return NewNameValidity::invalidCharacter;
    if (textEquals(newName, currentName))
        return NewNameValidity::unchanged;
    return NewNameValidity::ok;
}
