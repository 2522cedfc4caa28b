#pragma once

#include "model/settings/AppSettings.h"

#include <QByteArray>

// "app-settings.json". Every key of "settings" is optional (absent or null
// gives its default, unknown keys are ignored); a wrong type, an unknown
// terminal or language, or a palette entry without id, name or colour fails
// the whole file with JsonError. The glyph read is normalised.
AppSettingsFile decodeAppSettingsFile(const QByteArray &json);

// Writes every field, leaving out an absent colour and language.
QByteArray encodeAppSettingsFile(const AppSettingsFile &file);
