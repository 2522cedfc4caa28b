#pragma once

#include <QMainWindow>

#include <memory>

class AppServices;
class ContentView;
class DestinationChooser;
class FinderHandoff;

// The program's window: for now the active tab's browser pane over the whole
// window. The window shell (tab sidebar, panels, menus) grows around it.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ContentView &pane() const { return *m_pane; }

private:
    AppServices &m_services;
    // Before the pane, which the flows that use them hang on.
    std::unique_ptr<DestinationChooser> m_chooser;
    std::unique_ptr<FinderHandoff> m_finder;
    ContentView *m_pane;
};
