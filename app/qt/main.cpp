/*
 * Sets the application's name, version, desktop file name and icon, then shows the main window and
 * runs the event loop until it ends.
 */
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(BREVANTA_NAME));
    QApplication::setApplicationVersion(QStringLiteral(BREVANTA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BREVANTA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/brevanta.png")));
    MainWindow window;
    window.show();
    return app.exec();
}
