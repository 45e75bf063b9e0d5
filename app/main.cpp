/*
 * Brings the application up and turns the result of InitInstance() into an exit code, 0 for
 * success, 1 for failure and 2 for usage, or into the event loop. The font preload is begun before
 * QApplication is made and waited for right after.
 */
#include <QApplication>
#include <string>
#include <vector>

#include "app/font_preload.h"
#include "app/zeph_app.h"

int main(int argc, char** argv) {
    zeph::FontConfigPreload fonts;
    QApplication qt(argc, argv);
    fonts.Wait();
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0 is the program's own name, so the arguments start at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        args.push_back(arguments[i].toLocal8Bit().toStdString());
    }
    zeph::CZephApp app;
    switch (app.InitInstance(args)) {
        case zeph::CZephApp::StartResult::ExitSuccess:
            return 0;
        case zeph::CZephApp::StartResult::ExitFailure:
            return 1;
        case zeph::CZephApp::StartResult::ExitUsage:
            return 2;
        case zeph::CZephApp::StartResult::Running:
            break;
    }
    return QApplication::exec();
}
