#pragma once

#include "model/keys/KeyCommand.h"

#include <QString>

// The fixed English words the command palette matches besides a command's
// localized label, so a command can be found by English words in any
// interface language.
QString paletteKeywords(const KeyCommand &command);
