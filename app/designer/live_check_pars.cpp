/*
 * Builds a saved level's par files on a worker thread while a progress dialog shows the current
 * step. Start checks the request and launches the thread; the thread never touches widgets but
 * posts Progress and finally Done to this object's own thread. Done joins the worker, removes the
 * dialog, reports the result and calls `on_done`. Stopping only sets the stop token, so a
 * cancelled build also finishes through Done.
 */
#include "app/designer/live_check_pars.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <functional>
#include <sstream>
#include <streambuf>
#include <thread>

#include "app/player/widgets/dialog_parts.h"
#include "course/line_sink.h"
#include "model/key_file.h"
#include "play/level_info.h"

namespace zeph {

namespace {

// The step a progress line of the build names, in the order the build takes them.
struct Step {
    const char* line;
    const char* text;
};
// A progress line takes the first entry whose text it contains; the opening parenthesis keeps the
// plan's own line apart from the one about its grade.
constexpr Step STEPS[] = {
    {"the forgiving plan's grade",
     QT_TRANSLATE_NOOP("zeph::ParSaver", "余裕のある走りを評価しています…")},
    {"how forgiving", QT_TRANSLATE_NOOP("zeph::ParSaver", "走りの余裕を測っています…")},
    {"the forgiving plan (", QT_TRANSLATE_NOOP("zeph::ParSaver", "余裕のある走りを探しています…")},
    {"the par run (", QT_TRANSLATE_NOOP("zeph::ParSaver", "パーの走りを探しています…")},
};

}  // namespace

ParSaver::ParSaver(QWidget* window) : QObject(window), window_(window) {
    options.par_budget_seconds = 20;
    options.forgiving_budget_seconds = 40;
    // hardware_concurrency() may return 0 when the count is unknown; one job is the least.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ParSaver::~ParSaver() {
    // Its thread tells this object what it did: it may not outlive it.
    thread_.reset();
}

// True means only that the build has started; its outcome comes later through Done. Each refusal
// shows its reason and starts nothing.
bool ParSaver::Start(const QString& path, bool modified, bool read_only) {
    if (Busy()) {
        Tell(tr("パーを保存しています。終わるまでお待ちください。"), {}, false);
        return false;
    }
    if (path.isEmpty() || modified) {
        Tell(tr("パーは保存されたレベルのファイルに付きます。先にレベルを保存してください。"), {},
             false);
        return false;
    }
    if (read_only) {
        Tell(tr("このレベルは読み取り専用のフォルダーにあるため、パーを保存できません。"), {},
             true);
        return false;
    }
    progress_ = new QProgressDialog(window_);
    progress_->setObjectName(QStringLiteral("parProgress"));
    progress_->setWindowTitle(tr("パーを保存"));
    progress_->setLabelText(tr("パーの走りを探しています…"));
    progress_->setCancelButtonText(tr("取り消し"));
    // An empty range shows a busy bar, as the length of the search is not known.
    progress_->setRange(0, 0);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setModal(false);
    connect(progress_, &QProgressDialog::canceled, this, &ParSaver::Stop);
    progress_->show();

    const std::string level = path.toStdString();
    // The thread works on its own copy, so changing `options` during a build does not affect it.
    CourseBuildOptions build = options;
    thread_ = std::make_unique<std::jthread>([this, level, build](std::stop_token stop) mutable {
        build.stop = stop;
        LineSink sink([this](const std::string& line) {
            for (const Step& step : STEPS) {
                if (line.find(step.line) == std::string::npos) continue;
                const QString text = tr(step.text);
                // The sink's callback runs in the build, off the GUI thread, so the label's text
                // is passed by value through the event queue.
                QMetaObject::invokeMethod(
                    this, [this, text] { Progress(text); }, Qt::QueuedConnection);
                return;
            }
        });
        std::ostream progress(&sink);
        build.progress = &progress;
        std::ostringstream report;
        const int status = BuildLevelPars(level, build, report);
        const QString said = QString::fromStdString(report.str());
        const QString at = QString::fromStdString(level);
        QMetaObject::invokeMethod(
            this, [this, status, said, at] { Done(status, said, at); }, Qt::QueuedConnection);
    });
    return true;
}

void ParSaver::Stop() {
    // The dialog and the thread stay until the build notices the token and Done runs.
    if (thread_) thread_->request_stop();
}

void ParSaver::Progress(const QString& step) {
    if (progress_ != nullptr) progress_->setLabelText(step);
}

void ParSaver::Done(int status, const QString& report, const QString& level) {
    // The worker posts Done as its last step, so this join has next to nothing to wait for.
    thread_.reset();
    if (progress_ != nullptr) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // A cancelled build shows no message, but `on_done` is still called.
    if (status == BUILD_STOPPED) {
        last_message_.clear();
        if (on_done) on_done(status);
        return;
    }
    const std::string path = level.toStdString();
    std::string error;
    std::optional<double> par;
    // The par shown is read back from the solution file. A file from an earlier build could still
    // hold one after a failure, so the status must be 0 as well.
    if (const std::optional<KeyFile> file =
            ReadKeyFile(ParSolutionPath(path), SymbolicLinks::Follow, error)) {
        par = file->script.notes.time;
    }
    if (status == 0 && par) {
        Tell(tr("パーの保存が終わりました（パー %1）。").arg(ShownSeconds(*par)), report, false);
    } else {
        Tell(tr("パーを保存できませんでした。クリアが見つからないか、ファイルを書けません。"),
             report, true);
    }
    if (on_done) on_done(status);
}

void ParSaver::Tell(const QString& text, const QString& details, bool warning) {
    last_message_ = text;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, tr("パーを保存"),
                    text, QMessageBox::Ok, window_);
    if (!details.isEmpty()) box.setDetailedText(details);
    // Blocks until the user closes the box, so Done calls `on_done` only after that;
    // `last_message_` is already set meanwhile.
    box.exec();
}

}  // namespace zeph
