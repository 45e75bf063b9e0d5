#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/classic/lock_indicators.h"
#include "edit/edit_commands.h"
#include "resources/menu_128.h"

class QAction;
class QLabel;
class QMenu;
class QStyle;

namespace zeph {

// The main window: the menu bar of menu 128, the status bar with its message pane and the four
// key-lock panes, and the view as its client. Commands are not handled here: a chosen item is
// passed to `on_command`, and before a menu opens every item's rule is asked through
// `query_command` (disabled items are greyed, marked items checked).
class CMainFrame final : public QMainWindow {
    Q_OBJECT

  public:
    // Pixels: the window's size at start, frame, menu bar and status bar included, so the view
    // shows a little less than the whole field.
    static constexpr int OUTER_WIDTH = 1000;
    static constexpr int OUTER_HEIGHT = 750;

    CMainFrame();

    std::function<void(int)> on_command;
    std::function<std::optional<CommandState>(int)> query_command;
    // Asked before the window closes; false keeps it open.
    std::function<bool()> can_close;

    // The first menu action with this command, or nullptr.
    QAction* ActionOf(int command) const;
    const std::vector<QMenu*>& Popups() const { return popups_; }
    // The popup of the menu data's PopupId `id`; nullptr when the bar has none.
    QMenu* Popup(int id) const;

    // The entries of the recent-file list in the File menu (texts in order); with none the grey
    // placeholder stands there.
    void SetRecentFiles(const QStringList& menu_texts);

    // The message pane and the lock panes.
    QLabel* MessagePane() const { return message_pane_; }
    QLabel* IndicatorPane(int index) const { return indicator_panes_[index]; }
    void SetMessageText(const QString& text);
    void ShowIndicators(const LockStates& states);

    // Sets the caption "<document title> - Zeph".
    void UpdateTitle(const QString& document_title);

    // Menus added to the bar's: `entries` as the menu data gives them, before the popup
    // `before` (nullptr: at the end); one command item of a popup, before `before` (nullptr: at
    // the end). They follow the state rules and the translations as the bar's own do.
    void AddMenuEntries(std::span<const MenuEntry> entries, QAction* before);
    QAction* AddCommand(QWidget* menu, const MenuEntry& entry, QAction* before);
    // A widget of the status bar left of the key-lock panes (the player's window's course strip).
    void AddStripWidget(QWidget* strip);

    // The player's window: a client area that holds the view at `view_size` below the menu bar
    // and above the status bar, shrunk (keeping the view's aspect ratio) to fit the screen's
    // available area, frame included once the window manager's frame is known.
    void ApplyPlayerGeometry(QSize view_size);

    // Places the window at (0, 0) with the outer size 1000 x 750, taking the window manager's
    // frame into account once it is known (without one, outer and client size are the same).
    void ApplyInitialGeometry();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A LanguageChange retranslates the menus and the status bar's panes.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenuBar();
    void BuildStatusBar();
    void SizeIndicatorPanes();
    void RetranslateUi();
    void UpdateMenuStates(QMenu* menu);
    void ShowPromptOfActiveItem(QMenu* menu);
    void OnMenuHidden();
    void FitOuterSize();
    void FitPlayerSize();
    QSize player_view_size_;

    std::vector<QMenu*> popups_;
    std::vector<std::pair<int, QMenu*>> popup_ids_;
    QStyle* menu_style_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QAction* mru_placeholder_ = nullptr;
    std::vector<QAction*> mru_actions_;
    QLabel* message_pane_ = nullptr;
    QLabel* indicator_panes_[4] = {};
    LockStates indicators_;  // as last shown
};

// The command number a menu action carries (0 for popups and separators).
int CommandOf(const QAction* action);

}  // namespace zeph
