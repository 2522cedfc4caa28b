#include "app/MainWindow.h"

#include "app/AppServices.h"
#include "services/scheduling/QtScheduler.h"
#include "state/app/AppState.h"
#include "views/browser/ContentView.h"

MainWindow::MainWindow(AppServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_pane(new ContentView(
          services.appState().activeTab()->navigator(), services.appState(), services.appSettings(),
          services.bookmarks(), services.tags(), services.viewOptions(), services.terminal(),
          ViewEnvironment {services.language(), services.fullDiskAccess(),
                           services.commandPalette(), services.scheduler(), services.alerts(),
                           &services.applications(), &services.previewPanel()},
          this))
{
    setCentralWidget(m_pane);
    setMinimumSize(720, 480);
    resize(1000, 640);
    setWindowTitle(QStringLiteral("Marrowlight"));
}

MainWindow::~MainWindow() = default;
