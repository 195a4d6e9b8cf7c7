// The toolkit's floor for start-up: an empty Qt window of the same size, or with
// a text one label of it, to show what rendering CJK text costs.
// Usage: bare_window WIDTH HEIGHT [TEXT]
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    window.setFixedSize(arguments.at(1).toInt(), arguments.at(2).toInt());
    if (arguments.size() > 3) {
        (new QLabel(arguments.at(3), &window))->move(10, 10);
    }
    window.show();
    return app.exec();
}
