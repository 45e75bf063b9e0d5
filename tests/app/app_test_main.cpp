#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/modal_watcher.h"

// The windows need a QApplication; the offscreen platform is the default, so that test discovery
// runs without a display. A modal window that no test script answers fails the test it opens in.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const zeph::test::ModalWatcher watcher;
    return RUN_ALL_TESTS();
}
