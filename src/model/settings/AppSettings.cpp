/*
 * Implements the settings' defaults, the mark-glyph normalisation that the setter applies, and
 * equality, which compares texts with textEquals and the key map after passing every key and value
 * through nfc.
 */
#include "model/settings/AppSettings.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    // Tabs and Unicode space separators are blank; a line feed is a control character, so a glyph
    // of only "\n" is kept.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool optionalTextEquals(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Present and absent differ, two absent values are equal, and only two present ones reach
    // textEquals.
    if (a.has_value() != b.has_value())
        return false;
    return !a || textEquals(*a, *b);
}

bool textListEquals(const QStringList &a, const QStringList &b)
{
    // The four-iterator std::equal also compares lengths, so lists of different sizes are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), textEquals);
}

QMap<QString, QString> canonicalMap(const QMap<QString, QString> &map)
{
    // Keys that become equal after nfc collapse into one entry, and the value inserted last
    // remains.
    QMap<QString, QString> result;
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(nfc(it.key()), nfc(it.value()));
    return result;
}

}  // namespace

AppSettings::AppSettings()
    : tagPalette(defaultTagPalette())
    , noiseExclusions(defaultNoiseExclusions())
    , m_markGlyph(QStringLiteral("✓"))
{ }

QString AppSettings::normalizedMarkGlyph(const QString &glyph)
{
    // all_of is true on an empty range, so the empty text also gets the check-mark default.
    if (std::all_of(glyph.begin(), glyph.end(), isBlank))
        return QStringLiteral("✓");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, glyph);
    // The first boundary after the start ends the first grapheme cluster, for example 2 for a
    // surrogate pair; 0 or -1 keeps the whole text.
    const qsizetype end = finder.toNextBoundary();
    return glyph.left(end > 0 ? end : glyph.size());
}

QStringList defaultNoiseExclusions()
{
    return {QStringLiteral("node_modules"), QStringLiteral(".git"),    QStringLiteral(".build"),
            QStringLiteral("DerivedData"),  QStringLiteral("Caches"),  QStringLiteral(".cache"),
            QStringLiteral(".cargo"),       QStringLiteral(".rustup"), QStringLiteral(".npm"),
            QStringLiteral(".pub-cache"),   QStringLiteral(".bun"),    QStringLiteral(".gradle"),
            QStringLiteral("target"),       QStringLiteral(".venv"),   QStringLiteral("venv"),
            QStringLiteral("__pycache__"),  QStringLiteral("Pods"),    QStringLiteral("~/Library")};
}

bool operator==(const AppSettings &a, const AppSettings &b)
{
    return textEquals(a.m_markGlyph, b.m_markGlyph)
        && optionalTextEquals(a.markColorHex, b.markColorHex) && a.terminalApp == b.terminalApp
        && a.terminalOpenMode == b.terminalOpenMode && a.language == b.language
        && a.tagPalette == b.tagPalette && textListEquals(a.noiseExclusions, b.noiseExclusions)
        && canonicalMap(a.keyBindings) == canonicalMap(b.keyBindings)
        && a.hasShownFullDiskAccessPrompt == b.hasShownFullDiskAccessPrompt;
}
