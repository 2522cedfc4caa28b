// Starts Marrowlight: the services and stores over the user's data folder,
// the start-up that loads them, then the window on the restored session.
// Every way of ending the program runs the one quit sequence.

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/ProcessLocale.h"
#include "app/QuitRequests.h"
#include "app/StartedApp.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication::setOrganizationName(QStringLiteral("quivane"));
    QApplication::setApplicationName(QStringLiteral("Marrowlight"));
    // Before the application object and the settings read the system locale:
    // Qt's own views and the font fallback follow the language of this run.
    ProcessLocale locale(ProcessLocale::storedCode(ProcessLocale::settingsFile(
        QApplication::organizationName(), QApplication::applicationName())));
    QApplication application(argc, argv);
    locale.settleFonts();
    QApplication::setApplicationDisplayName(QStringLiteral("Marrowlight"));
    QApplication::setDesktopFileName(QStringLiteral("marrowlight"));
    // The icon the install step puts into the icon theme.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("marrowlight")));

    AppServices services;
    QuitRequests quitRequests(services.quit());
    quitRequests.watchSignals();
    quitRequests.watchSessionManager(application);

    StartedApp &started = services.start();
    MainWindow window(services, started);
    quitRequests.watchWindow(window);
    window.show();
    services.showStartupNotice(&window);
    // The search loads its index or crawls while the user already works.
    QTimer::singleShot(0, &window, [&started] { started.startFileSearch(); });
    return QApplication::exec();
}
