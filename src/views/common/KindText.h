#pragma once

#include <QString>

class LanguageEnvironment;

// The kind of an item as the interface language writes it. The listing
// names kinds in English ("Folder", "Plain Text"); the generic ones read in
// the interface language, while type names ("Markdown", "PDF") and
// upper-cased extensions are the same in every language.
QString kindText(const LanguageEnvironment &language, const QString &kind);
