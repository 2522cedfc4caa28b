#include "app/MainWindow.h"

#include "app/AppServices.h"
#include "services/desktop/DefaultFinderHandoff.h"
#include "services/scheduling/QtScheduler.h"
#include "state/app/AppState.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileOperationFlows.h"
#include "views/common/DestinationChooser.h"

MainWindow::MainWindow(AppServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_chooser(makeFileDialogDestinationChooser())
    , m_finder(std::make_unique<DefaultFinderHandoff>(services.desktop()))
    , m_pane(new ContentView(
          services.appState().activeTab()->navigator(), services.appState(), services.appSettings(),
          services.bookmarks(), services.tags(), services.viewOptions(), services.terminal(),
          ViewEnvironment {services.language(), services.fullDiskAccess(),
                           services.commandPalette(), services.scheduler(), services.alerts(),
                           &services.applications(), &services.previewPanel()},
          this))
{
    new FileOperationFlows(*m_pane,
                           {services.appState(), *m_chooser, services.alerts(), *m_finder,
                            services.language(), services.scheduler()});
    setCentralWidget(m_pane);
    setMinimumSize(720, 480);
    resize(1000, 640);
    setWindowTitle(QStringLiteral("Marrowlight"));
}

MainWindow::~MainWindow() = default;
