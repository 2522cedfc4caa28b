/*
 * Converts the settings file between JSON bytes and AppSettingsFile. Decoding reads the schema
 * version and, when the wrapper's settings member is present, decodes it over a fresh AppSettings:
 * an absent member keeps the fresh value, a present one replaces it. Encoding writes every member
 * in a fixed order, leaving out markColorHex and language when they are unset. A palette entry
 * takes its defaultName mark from the file, or from the startingName callback when the file has
 * none.
 */
#include "model/datafiles/AppSettingsJson.h"

#include "model/datafiles/JsonReader.h"
#include "model/datafiles/JsonWriter.h"
#include "model/datafiles/WrapperPayload.h"

using namespace Qt::StringLiterals;

namespace {

TagPaletteEntry decodePaletteEntry(const JsonObjectView &object,
                                   const StartingTagName &startingName)
{
    TagPaletteEntry entry {object.required("id"_L1).text(), object.required("name"_L1).text(),
                           object.required("colorHex"_L1).text()};
    // Files written before the mark existed have no defaultName, so startingName judges the entry
    // from its id, name and colour.
    if (const auto mark = object.value("defaultName"_L1))
        entry.hasDefaultName = mark->flag();
    else
        entry.hasDefaultName = startingName(entry);
    return entry;
}

AppSettings decodeSettings(const JsonObjectView &object, const StartingTagName &startingName)
{
    AppSettings settings;
    if (const auto v = object.value("markGlyph"_L1))
        settings.setMarkGlyph(v->text());
    if (const auto v = object.value("markColorHex"_L1))
        settings.markColorHex = v->text();
    if (const auto v = object.value("terminalApp"_L1))
        settings.terminalApp = v->enumeration<TerminalApp>();
    if (const auto v = object.value("terminalOpenMode"_L1))
        settings.terminalOpenMode = v->enumeration<TerminalOpenMode>();
    if (const auto v = object.value("language"_L1))
        settings.language = v->enumeration<AppLanguage>();
    if (const auto v = object.value("tagPalette"_L1)) {
        // A present palette replaces the fresh one whole, even when its array is empty; an absent
        // palette keeps the fresh one.
        settings.tagPalette.clear();
        for (const JsonValueView &entry : v->array())
            settings.tagPalette.append(decodePaletteEntry(entry.object(), startingName));
    }
    if (const auto v = object.value("noiseExclusions"_L1))
        settings.noiseExclusions = v->texts();
    if (const auto v = object.value("keyBindings"_L1)) {
        // The map is not cleared first: commands missing from the file keep what a fresh
        // AppSettings holds, and a listed command's key replaces it.
        for (const auto &[command, key] : v->object().members())
            settings.keyBindings.insert(command, key.text());
    }
    if (const auto v = object.value("hasShownFullDiskAccessPrompt"_L1))
        settings.hasShownFullDiskAccessPrompt = v->flag();
    return settings;
}

}  // namespace

AppSettingsFile decodeAppSettingsFile(const QByteArray &json, const StartingTagName &startingName)
{
    const JsonObjectView root = parseJsonObject(json);
    AppSettingsFile file;
    file.schemaVersion = root.schemaVersion();
    // Without the settings member the file decodes to fresh settings carrying only the stored
    // schema version.
    if (const auto settings = root.value(WrapperPayload::appSettings))
        file.settings = decodeSettings(settings->object(), startingName);
    return file;
}

QByteArray encodeAppSettingsFile(const AppSettingsFile &file)
{
    const AppSettings &s = file.settings;
    JsonWriter w;
    w.beginObject();
    // The version is written as the file holds it; encoding never changes it.
    w.key("schemaVersion"_L1).integer(file.schemaVersion);
    w.key(WrapperPayload::appSettings).beginObject();
    w.key("markGlyph"_L1).text(s.markGlyph());
    if (s.markColorHex)
        w.key("markColorHex"_L1).text(*s.markColorHex);
    w.key("terminalApp"_L1).enumeration(s.terminalApp);
    w.key("terminalOpenMode"_L1).enumeration(s.terminalOpenMode);
    if (s.language)
        w.key("language"_L1).enumeration(*s.language);
    w.key("tagPalette"_L1).beginArray();
    for (const TagPaletteEntry &entry : s.tagPalette) {
        w.beginObject();
        w.key("id"_L1).text(entry.id);
        w.key("name"_L1).text(entry.name);
        w.key("colorHex"_L1).text(entry.colorHex);
        // defaultName is always written, so once this file is read back startingName is no longer
        // consulted for these entries.
        w.key("defaultName"_L1).flag(entry.hasDefaultName);
        w.endObject();
    }
    w.endArray();
    w.key("noiseExclusions"_L1).texts(s.noiseExclusions);
    w.key("keyBindings"_L1).beginObject();
    for (auto it = s.keyBindings.begin(); it != s.keyBindings.end(); ++it)
        w.key(it.key()).text(it.value());
    w.endObject();
    w.key("hasShownFullDiskAccessPrompt"_L1).flag(s.hasShownFullDiskAccessPrompt);
    w.endObject();
    w.endObject();
    return w.data();
}
