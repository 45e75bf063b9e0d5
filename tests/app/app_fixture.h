#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/classic/main_frame.h"
#include "app/classic/zeph_view.h"
#include "app/shell/zeph_app.h"
#include "app/shell/zeph_doc.h"
#include "modal_script.h"
#include "model/scene_file.h"
#include "resources/command_ids.h"
#include "tests/support/wait_until.h"

namespace zeph::test {

// std::cerr into a string while it lives.
class CapturedErrors {
  public:
    CapturedErrors() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(old_); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// A started application in a scratch folder: its own settings file (the edit lock given to
// Start), its own profile, runs store and course folder.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    void TearDown() override {
        app_.reset();
        QApplication::processEvents();
    }

    void Start(std::int32_t edit_lock = 0, const std::vector<std::string>& args = {}) {
        WriteSettings(edit_lock);
        app_ = std::make_unique<CZephApp>(Paths());
        ASSERT_EQ(app_->InitInstance(args), CZephApp::StartResult::Running);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
        Settle();
    }

    // A start refused for a wrong request: no window and no box; what it wrote on stderr.
    std::string StartRefused(const std::vector<std::string>& args) {
        WriteSettings(0);
        ModalScript none;
        CapturedErrors errors;
        app_ = std::make_unique<CZephApp>(Paths());
        EXPECT_EQ(app_->InitInstance(args), CZephApp::StartResult::ExitUsage);
        EXPECT_EQ(app_->frame(), nullptr);
        return errors.text();
    }

    AppPaths Paths() const {
        AppPaths paths;
        paths.profile = Path("zeph.ini");
        paths.settings = LocalPath(Path("zenvironment.dat"));
        paths.runs_store = LocalPath(Path("runs"));
        paths.levels = Path("levels");
        return paths;
    }

    void WriteSettings(std::int32_t edit_lock) const {
        QFile file(Path("zenvironment.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const auto v = static_cast<std::uint32_t>(edit_lock);
        const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                               static_cast<char>((v >> 16) & 0xFF),
                               static_cast<char>((v >> 24) & 0xFF)};
        file.write(bytes, 4);
    }

    // A level file with one point charge at (x, 100).
    QString WriteLevel(const QString& name, double x) const {
        auto world = MakeWorld();
        world->scene.charges[0] = PointCharge{x, 100, 500, 4};
        const QString path = Path(name);
        const SaveResult saved = WriteLevelFile(LocalPath(path), world->scene, EmbeddedObjects{});
        EXPECT_TRUE(saved.ok) << saved.error;
        return path;
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Lets queued repaints and timers of the moment run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(frame()->windowHandle(), key, modifiers);
        Settle();
    }

    World& world() { return app_->world(); }
    CZephDoc& doc() { return *app_->document(); }
    CMainFrame* frame() { return app_->frame(); }
    CZephView* view() { return app_->view(); }

    QTemporaryDir dir_;
    std::unique_ptr<CZephApp> app_;
};

}  // namespace zeph::test
