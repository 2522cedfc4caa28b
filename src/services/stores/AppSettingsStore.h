#pragma once

#include "model/keys/KeyBinding.h"
#include "model/settings/AppSettings.h"
#include "services/stores/StoreSaver.h"

#include <QObject>

// The one AppSettings value of the running program. Every operation below
// replaces the value and schedules "app-settings.json" to be written 0.5 s
// later, also when the value did not change; settingsChanged fires only when
// it did. GUI thread only.
class AppSettingsStore final : public QObject {
    Q_OBJECT
public:
    AppSettingsStore(PersistenceService &service, Scheduler &scheduler,
                     AppSettings initial = defaultAppSettings(), QObject *parent = nullptr);

    const AppSettings &settings() const { return m_settings; }
    // Assigns from outside (the loaded file at start-up): no save.
    void setSettings(const AppSettings &settings);

    void setTagPalette(const QList<TagPaletteEntry> &palette);
    void setMarkGlyph(const QString &glyph);
    void setMarkColorHex(const std::optional<QString> &colorHex);
    // Any terminal but WezTerm opens folders in a new window.
    void setTerminalApp(TerminalApp app);
    void setTerminalOpenMode(TerminalOpenMode mode);
    void setLanguage(const std::optional<AppLanguage> &language);
    void setNoiseExclusions(const QStringList &patterns);
    // Binds `key` to the command; the command's default key removes its
    // override. Conflicts are the caller's to check beforehand. A command
    // that is not rebindable has no key to set: the settings stay as they are.
    void setKeyBinding(const QString &key, KeyBinding::Command command);
    void resetKeyBindings();
    void setHasShownFullDiskAccessPrompt(bool shown);
    // The check mark in the accent colour.
    void resetMark();

    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes the current value now (at quit).
    void saveNow();

Q_SIGNALS:
    void settingsChanged(const AppSettings &settings);

private:
    // Copies the current value (its glyph normalised again, as every new
    // value is), lets `change` edit it, assigns it and schedules the save.
    void update(const std::function<void(AppSettings &)> &change);

    AppSettings m_settings;
    StoreSaver m_saver;
};
