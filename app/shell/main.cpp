#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/shell/extra_options.h"
#include "app/shell/font_preload.h"
#include "app/shell/zeph_app.h"

namespace {

// The player's window repaints a few small boxes every tick (the marker, the ghost). Put through
// MIT-SHM, each of them waits for the X server's completion event, which doubles the wake-ups of
// a run; sent over the connection they cost less, and the rare whole-window repaint a few
// milliseconds more. The classic window keeps Qt's default, and a user's own setting stands.
void PreferSocketImagesForThePlayerWindow(const zeph::ExtraOptions& options) {
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return;
    if (options.course) qputenv("QT_XCB_NO_MITSHM", "1");
}

int Print(const std::string& text) {
    std::cout << text << std::flush;
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists, which needs a display.
    std::string error;
    const std::optional<zeph::ExtraOptions> options =
        zeph::TakeExtraOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zeph: " << error << '\n';
        return 2;
    }
    if (options->help) return Print(zeph::HelpText());
    if (options->version) return Print(zeph::VersionText());
    PreferSocketImagesForThePlayerWindow(*options);
    zeph::FontConfigPreload fonts;
    QApplication qt(argc, argv);
    fonts.Wait();
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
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
