#pragma once

#include <QMainWindow>

class AppServices;
class ContentView;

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
    ContentView *m_pane;
};
