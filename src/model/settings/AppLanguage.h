#pragma once

#include "model/basics/EnumText.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The interface languages the program ships. Stored by raw value ("ja",
// "en"); no other text reads as a language.
enum class AppLanguage { ja, en };

template<>
struct EnumCases<AppLanguage> {
    static constexpr std::array cases {std::pair {AppLanguage::ja, "ja"},
                                       std::pair {AppLanguage::en, "en"}};
};

// The language codes the program supports: {"ja", "en"}.
QSet<QString> supportedLanguageCodes();

// The language code of a locale or language identifier: its first piece
// between "-" and "_" separators, lower-cased ("ja_JP" -> "ja", "EN" -> "en").
QString languageCode(const QString &identifier);

// The interface language in effect: the user's choice, else the language of
// the system's first preferred language (a list of locale or language
// identifiers, most preferred first) when it is Japanese, else English. An
// empty list, and the "C" and "POSIX" locales, which name no language, give
// English.
AppLanguage effectiveLanguage(std::optional<AppLanguage> choice,
                              const QStringList &preferredLanguages);
