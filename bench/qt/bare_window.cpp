// The toolkit's floor for start-up: an empty Qt window of the same size, or with
// --chinese one label of Chinese text, to show what rendering CJK text costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(566, 308);
    if (QApplication::arguments().contains(QStringLiteral("--chinese"))) {
        (new QLabel(QStringLiteral("使用说明 生成代码后复制到代码编辑窗口"), &window))
            ->move(10, 10);
    }
    window.show();
    return app.exec();
}
