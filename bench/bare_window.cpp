// The yardstick of the start-up time: a bare Qt Widgets window of the main window's size.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1016, 760);
    window.show();
    return QApplication::exec();
}
