#pragma once

#include "model/settings/AppSettings.h"

#include <QByteArray>

#include <functional>

// Whether a palette entry written without the "defaultName" mark (by an
// older version, which named the default colours in the language of its
// first start) still has the name its colour started with.
using StartingTagName = std::function<bool(const TagPaletteEntry &entry)>;

// "app-settings.json". Every key of "settings" is optional (absent or null
// gives its default, unknown keys are ignored); a wrong type, an unknown
// terminal or language, or a palette entry without id, name or colour fails
// the whole file with JsonError. The glyph read is normalised. A palette
// entry's "defaultName" mark is optional too: without it, `startingName`
// decides.
AppSettingsFile decodeAppSettingsFile(const QByteArray &json,
                                      const StartingTagName &startingName = hasEnglishDefaultName);

// Writes every field, leaving out an absent colour and language; every
// palette entry carries its "defaultName" mark.
QByteArray encodeAppSettingsFile(const AppSettingsFile &file);
