#include <gtest/gtest.h>

#include <QGuiApplication>

// Text on an ImageSurface needs the font database of a QGuiApplication. The offscreen platform
// is the default here too, so that test discovery runs without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
