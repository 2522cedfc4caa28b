// Starts Marrowlight: the services and stores over the user's data folder,
// then the window on the home folder.

#include "app/AppServices.h"
#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quivane"));
    QApplication::setApplicationName(QStringLiteral("Marrowlight"));
    QApplication::setApplicationDisplayName(QStringLiteral("Marrowlight"));
    QApplication::setDesktopFileName(QStringLiteral("marrowlight"));

    AppServices services;
    MainWindow window(services);
    QObject::connect(&application, &QApplication::aboutToQuit, [&services] { services.saveAll(); });
    window.show();
    return QApplication::exec();
}
