#pragma once

#include "model/settings/AppLanguage.h"
#include "model/settings/TagPaletteEntry.h"
#include "model/settings/TerminalApp.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Every user preference of the application, saved as "app-settings.json".
//
// The mark glyph is private so that no value ever holds one that is not
// normalised (see normalizedMarkGlyph); every other field is plain.
class AppSettings {
public:
    // The default settings (also `defaultAppSettings()`).
    AppSettings();

    // The first user-perceived character of `glyph`, or "✓" when the text is
    // empty or only blanks (space separators and tabs; line breaks are not
    // blanks). The character is taken from the untrimmed text, so a leading
    // blank becomes the glyph: " ab" gives " ".
    static QString normalizedMarkGlyph(const QString &glyph);

    const QString &markGlyph() const { return m_markGlyph; }
    // Stores the glyph normalised.
    void setMarkGlyph(const QString &glyph) { m_markGlyph = normalizedMarkGlyph(glyph); }

    // "#RRGGBB"; none (or a text that is no colour) means the accent colour.
    std::optional<QString> markColorHex;
    TerminalApp terminalApp = TerminalApp::wezterm;
    TerminalOpenMode terminalOpenMode = TerminalOpenMode::newWindow;
    // None follows the system's preferred language.
    std::optional<AppLanguage> language;
    QList<TagPaletteEntry> tagPalette;
    // Patterns of the noise-exclusion matcher.
    QStringList noiseExclusions;
    // Command raw name -> key that replaces its default key.
    QMap<QString, QString> keyBindings;
    bool hasShownFullDiskAccessPrompt = false;

    // Texts compare canonically (NFC), lists in order, the key map as a map.
    friend bool operator==(const AppSettings &a, const AppSettings &b);

private:
    QString m_markGlyph;
};

// The all-defaults value the program starts from.
inline AppSettings defaultAppSettings()
{
    return AppSettings();
}

// The 18 patterns a new installation leaves out of the file search.
QStringList defaultNoiseExclusions();

// The content of "app-settings.json".
struct AppSettingsFile {
    qint64 schemaVersion = 1;
    AppSettings settings;

    friend bool operator==(const AppSettingsFile &, const AppSettingsFile &) = default;
};
