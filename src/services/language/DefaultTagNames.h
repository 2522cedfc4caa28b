#pragma once

#include "model/datafiles/AppSettingsJson.h"
#include "model/settings/TagPaletteEntry.h"

#include <QString>

class LanguageEnvironment;

// The key of the text that names a default colour, by its id.
QString defaultTagNameKey(const QString &id);

// The name a palette entry is shown by: a default colour still named as it
// started, by that colour's name in the interface language (its English name
// when the table has none); any other entry by the name the user gave it.
QString shownTagName(const TagPaletteEntry &entry, const LanguageEnvironment &language);

// For a palette written before default names were marked: an older version
// named the default colours in the language of its first start and wrote
// that name. An entry of a default colour whose name is that colour's name in
// English or in Japanese (the tables in `tableFolder`) is taken as never
// renamed; any other name, or a default colour's name on another colour, is
// the user's.
StartingTagName startingTagNames(const QString &tableFolder);
