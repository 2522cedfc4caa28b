#pragma once

#include <QString>

class LanguageEnvironment;

// The name without the spaces (Unicode space separators) and tabs at either
// end; line breaks and everything inside stay.
QString trimmedSpacesAndTabs(const QString &name);

// What a name sheet says under its field about a typed name it refuses: a
// "/" inside, or "." or "..", and with `refusingColon` (the rename sheet's
// rule) a ":". Empty for a name with none of these, an empty one included.
QString nameFaultText(const LanguageEnvironment &language, const QString &name, bool refusingColon);
