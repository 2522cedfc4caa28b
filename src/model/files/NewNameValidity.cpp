/*
 * Classifies a name as a single path component and judges text typed for a rename against the
 * current name.
 */
#include "model/files/NewNameValidity.h"

#include "model/basics/Text.h"

ComponentFault componentFault(const QString &name)
{
    if (name.isEmpty())
        return ComponentFault::empty;
    // A "/" or NUL would make the name address something other than one entry of the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return ComponentFault::separator;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return ComponentFault::dotName;
    return ComponentFault::none;
}

bool isSingleComponentName(const QString &name)
{
    return componentFault(name) == ComponentFault::none;
}

NewNameValidity validateNewName(const QString &newName, const QString &currentName)
{
    if (newName.isEmpty())
        return NewNameValidity::empty;
    // The empty case is handled above, so a failure here is a separator, a dot name or a ":".
    if (!isSingleComponentName(newName) || newName.contains(QLatin1Char(':')))
        return NewNameValidity::invalidCharacter;
    // A decomposed spelling of the current name counts as unchanged, not as a new name.
    if (textEquals(newName, currentName))
        return NewNameValidity::unchanged;
    return NewNameValidity::ok;
}
