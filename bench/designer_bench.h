#pragma once

// What the designer's window's benchmarks share: the window on a copy of a level, shown and
// exposed offscreen, and the median of a sample.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/designer/designer_window.h"
#include "app/shell/zeph_app.h"

namespace zeph::bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The designer's window on a copy of `level` in `dir` (with its profile and settings file there
// and no runs store), `width` x `height`, shown and exposed; nullptr, told on stderr after
// `name`, when the copy or the start failed.
inline std::unique_ptr<CZephApp> StartDesignerOnCopy(const char* name, const QString& level,
                                                     const QTemporaryDir& dir, int width,
                                                     int height) {
    const QString copy = dir.filePath(QStringLiteral("level"));
    if (!dir.isValid() || !QFile::copy(level, copy)) {
        std::fprintf(stderr, "%s: cannot copy %s\n", name, qPrintable(level));
        return nullptr;
    }
    AppPaths paths;
    paths.profile = dir.filePath(QStringLiteral("zeph.ini"));
    paths.settings = dir.filePath(QStringLiteral("zenvironment.dat")).toStdString();
    paths.runs_store = std::nullopt;
    paths.levels = dir.path();
    auto app = std::make_unique<CZephApp>(paths);
    if (app->InitInstance({"--design", copy.toStdString()}) != CZephApp::StartResult::Running ||
        app->designer() == nullptr) {
        std::fprintf(stderr, "%s: the designer's window did not start\n", name);
        return nullptr;
    }
    CDesignerWindow& window = *app->designer();
    window.resize(width, height);
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return app;
}

}  // namespace zeph::bench
