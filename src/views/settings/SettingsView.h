#pragma once

#include <QWidget>

#include <array>

class AppSettingsStore;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class QTabWidget;
class SettingsTabStore;
class SharedColorPanel;
class TagStore;
class TerminalService;
class Updater;

// The settings window's content: seven tabs, each editing one group of
// settings through the stores, which save every change themselves. The
// window keeps only the selected tab, in the user's settings, opens on it
// and follows it when it is written while open. Its height is that of the
// selected tab; its width that of the tab, or of the row of tab titles
// where that is wider (every title shows whole).
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    enum Tab { general, mark, terminal, tags, search, keybindings, privacy };

    struct Inputs {
        AppSettingsStore &store;
        Updater &updater;
        TagStore &tagStore;
        TerminalService &terminalService;
        LanguageEnvironment &lang;
        FullDiskAccessCoordinator &coordinator;
        SettingsTabStore &selectedTab;
        SharedColorPanel &colorPanel;
    };

    explicit SettingsView(const Inputs &inputs, QWidget *parent = nullptr);

    QTabWidget &tabs() const { return *m_tabs; }
    // The content of a tab, at the size its tab asks for.
    QWidget *tab(Tab tab) const;

protected:
    // A tab whose content grows (longer texts in another language, a new
    // section) makes the window grow with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Ctrl+Tab and its like: `key` moves `step` tabs on, round the ends.
    void addTabStep(const char *key, int step);
    void relabel();
    void showSelectedTab();
    void fitToTab();
    QWidget *currentPage() const;

    LanguageEnvironment &m_lang;
    SettingsTabStore &m_selectedTab;
    QTabWidget *m_tabs;
    std::array<QWidget *, 7> m_pages {};
};
