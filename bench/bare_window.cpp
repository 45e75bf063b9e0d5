// The yardsticks of the start-up time: a bare Qt Widgets window of the main window's size, and
// with --texts the same window carrying the main window's menu bar and status bar texts (what
// Qt itself spends to show those, fonts and fallback fonts included), nothing else of zeph.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <cstring>

#include "resources/menu_128.h"
#include "resources/strings.h"

namespace {

void AddTexts(QMainWindow& window) {
    QMenu* menu = nullptr;
    for (const zeph::MenuEntry& entry : zeph::MENU_128) {
        const QString text = QString::fromUtf8(entry.text);
        if (entry.kind == zeph::MenuEntryKind::Popup) {
            menu = window.menuBar()->addMenu(text);
        } else if (entry.kind == zeph::MenuEntryKind::Command) {
            if (menu != nullptr) {
                menu->addAction(text);
            } else {
                window.menuBar()->addAction(text);
            }
        } else if (entry.kind == zeph::MenuEntryKind::PopupEnd) {
            menu = nullptr;
        }
    }
    QStatusBar* bar = window.statusBar();
    bar->addWidget(new QLabel(QString::fromUtf8(zeph::IDLE_MESSAGE), bar), 1);
    for (const char* text : {zeph::INDICATOR_KANA, zeph::INDICATOR_CAPS, zeph::INDICATOR_NUM,
                             zeph::INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 12);
        bar->addPermanentWidget(pane);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    // zeph's main window: 1000 x 750 at the top left corner of the screen.
    window.move(0, 0);
    window.resize(1000, 750);
    if (argc > 1 && std::strcmp(argv[1], "--texts") == 0) AddTexts(window);
    window.show();
    return QApplication::exec();
}
