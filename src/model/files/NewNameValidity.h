#pragma once

#include <QString>

// The verdict on a name typed for a single rename.
enum class NewNameValidity { ok = 0, unchanged = 1, empty = 2, invalidCharacter = 3 };

// Checks a new name for a single rename, the first rule that holds deciding:
// empty; a character or form that cannot be one file name in this folder
// ("/", NUL, ".", "..") or ":"; canonically equal to the current name;
// otherwise ok. The name is not trimmed: spaces alone are a name.
NewNameValidity validateNewName(const QString &newName, const QString &currentName);

// What keeps a name from naming an entry of the folder it is joined to, the
// first that holds: empty; a "/" or NUL inside; "." or "..". Such a name would
// address another folder (or the folder itself) and move the item out of its
// place.
enum class ComponentFault { none, empty, separator, dotName };
ComponentFault componentFault(const QString &name);

// Whether `name` names an entry of the folder it is joined to (no fault).
bool isSingleComponentName(const QString &name);
