#pragma once

#include <QString>

// The name without the spaces (Unicode space separators) and tabs at either
// end; line breaks and everything inside stay.
QString trimmedSpacesAndTabs(const QString &name);
