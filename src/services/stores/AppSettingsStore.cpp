/*
 * Keeps the program's AppSettings and funnels every edit through update. update normalises the
 * glyph, applies the edit, assigns the result and schedules a save through StoreSaver with a copy
 * of the value. setSettings only assigns, and signals only on a real change. saveNow writes the
 * current value synchronously.
 */
#include "services/stores/AppSettingsStore.h"

AppSettingsStore::AppSettingsStore(PersistenceService &service, Scheduler &scheduler,
                                   AppSettings initial, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(initial))
    , m_saver(service, scheduler)
{ }

void AppSettingsStore::setSettings(const AppSettings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged(m_settings);
}

void AppSettingsStore::update(const std::function<void(AppSettings &)> &change)
{
    AppSettings next = m_settings;
    // A glyph that is a lone blank (what " ab" normalises to) becomes the
    // check mark here, as it would through the settings' constructor.
    next.setMarkGlyph(next.markGlyph());
    change(next);
    setSettings(next);
    // The scheduled save holds its own copy, so later edits do not alter it. It is scheduled even
    // when setSettings saw no change.
    const AppSettings copy = m_settings;
    m_saver.schedule([copy](PersistenceService &service) { service.saveAppSettings(copy); });
}

void AppSettingsStore::saveNow()
{
    // Reading m_settings through `this` is enough here, because saveNow writes before it returns.
    m_saver.saveNow([this](PersistenceService &service) { service.saveAppSettings(m_settings); });
}

void AppSettingsStore::setTagPalette(const QList<TagPaletteEntry> &palette)
{
    update([&](AppSettings &s) { s.tagPalette = palette; });
}

void AppSettingsStore::setMarkGlyph(const QString &glyph)
{
    update([&](AppSettings &s) { s.setMarkGlyph(glyph); });
}

void AppSettingsStore::setMarkColorHex(const std::optional<QString> &colorHex)
{
    update([&](AppSettings &s) { s.markColorHex = colorHex; });
}

void AppSettingsStore::setTerminalApp(TerminalApp app)
{
    update([&](AppSettings &s) {
        // Any other app forces the new-window mode; choosing the tab-capable one leaves the mode
        // as it was.
        s.terminalApp = app;
        // Only WezTerm is driven in a way that can open a tab.
        if (app != TerminalApp::wezterm)
            s.terminalOpenMode = TerminalOpenMode::newWindow;
    });
}

void AppSettingsStore::setTerminalOpenMode(TerminalOpenMode mode)
{
    update([&](AppSettings &s) { s.terminalOpenMode = mode; });
}

void AppSettingsStore::setLanguage(const std::optional<AppLanguage> &language)
{
    update([&](AppSettings &s) { s.language = language; });
}

void AppSettingsStore::setNoiseExclusions(const QStringList &patterns)
{
    update([&](AppSettings &s) { s.noiseExclusions = patterns; });
}

void AppSettingsStore::setKeyBinding(const QString &key, KeyBinding::Command command)
{
    update([&](AppSettings &s) {
        // Returning from the lambda leaves `next` unchanged, yet update still schedules a save.
        if (!commandInfo(command).isRebindable())
            return;
        const QString name = rawValue(command);
        // The default key drops the override entry; any other key inserts or replaces it under the
        // command's raw name.
        if (key == KeyBinding::defaultKey(command))
            s.keyBindings.remove(name);
        else
            s.keyBindings.insert(name, key);
    });
}

void AppSettingsStore::resetKeyBindings()
{
    update([](AppSettings &s) { s.keyBindings.clear(); });
}

void AppSettingsStore::setHasShownFullDiskAccessPrompt(bool shown)
{
    update([&](AppSettings &s) { s.hasShownFullDiskAccessPrompt = shown; });
}

void AppSettingsStore::resetMark()
{
    update([](AppSettings &s) {
        // The glyph is set through setMarkGlyph so it goes through the same normalisation as any
        // other glyph.
        s.setMarkGlyph(QStringLiteral("✓"));
        s.markColorHex.reset();
    });
}
