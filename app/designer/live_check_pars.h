#pragma once

// Object names a test or an end-to-end driver reaches:
//   parProgress  the progress window of a build under way (its cancel button stops it)

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

#include "course/course_command.h"

class QProgressDialog;
class QWidget;

namespace zeph {

// コース > パーを保存: the par run and the forgiving plan of the level saved at a path, written
// beside it (L.keys, L.easy.keys) by the course build's rules on a thread of its own, with a
// progress window whose cancel stops it. A level not saved, or read-only, is refused with a
// message, as is a second build while one is under way.
class ParSaver final : public QObject {
    Q_OBJECT

  public:
    explicit ParSaver(QWidget* window);
    ~ParSaver() override;

    // `path`: the level's file, empty while untitled; `modified`: the level differs from it.
    // False when it was refused (the message shown).
    bool Start(const QString& path, bool modified, bool read_only);
    bool Busy() const { return static_cast<bool>(thread_); }
    void Stop();

    // The build's budgets and jobs: a third of zeph-cli course build's budgets, a minute for the
    // searches of a level while its designer waits, on every core.
    CourseBuildOptions options;
    // Called once the build has ended and its message is up (or, when stopped, without one),
    // with BuildLevelPars's status.
    std::function<void(int status)> on_done;
    // The text of the last message shown and its details.
    QString last_message() const { return last_message_; }

  private:
    void Progress(const QString& step);
    void Done(int status, const QString& report, const QString& level);
    void Tell(const QString& text, const QString& details, bool warning);

    QWidget* window_;
    QProgressDialog* progress_ = nullptr;
    std::unique_ptr<std::jthread> thread_;
    QString last_message_;
};

}  // namespace zeph
