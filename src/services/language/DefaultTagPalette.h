#pragma once

#include "model/settings/TagPaletteEntry.h"

#include <QList>

class LanguageEnvironment;

// The default tag palette with its names in the interface language: what a
// first start stores. A palette read from the settings file keeps the names
// written there, whatever the language.
QList<TagPaletteEntry> defaultTagPaletteIn(const LanguageEnvironment &language);

// The key of the text that names a default colour, by its id.
QString defaultTagNameKey(const QString &id);
