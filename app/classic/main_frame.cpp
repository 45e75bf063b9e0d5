#include "app/classic/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>

#include "resources/menu_128.h"
#include "resources/strings.h"

namespace zeph {

namespace {

constexpr const char* COMMAND_PROPERTY = "zephCommand";
// The untranslated text of a menu item or popup (UTF-8), which the item is shown translated from.
constexpr const char* SOURCE_TEXT_PROPERTY = "zephSourceText";

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString MenuText(const char* text) { return QCoreApplication::translate(MENU_TEXT_CONTEXT, text); }

QString StringText(const char* text) {
    return QCoreApplication::translate(STRING_TEXT_CONTEXT, text);
}

void SetSourceText(QAction* action, const char* text) {
    action->setProperty(SOURCE_TEXT_PROPERTY, QByteArray(text));
}

constexpr const char* INDICATOR_TEXTS[4] = {INDICATOR_KANA, INDICATOR_CAPS, INDICATOR_NUM,
                                            INDICATOR_SCRL};

// A check mark, and no empty check box where there is none.
void SetMark(QAction* action, bool on) {
    action->setCheckable(on);
    action->setChecked(on);
}

// Grey items are highlighted like the others, by the pointer and by the arrow keys, so that
// their prompts show; choosing one still does nothing.
class MenuStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    // A highlighted grey item gets the highlight bar with its text still grey.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item != nullptr && (item->state & State_Selected) &&
            !(item->state & State_Enabled)) {
            QStyleOptionMenuItem lit(*item);
            lit.state |= State_Enabled;
            const QColor grey = item->palette.color(QPalette::Disabled, QPalette::Text);
            lit.palette.setCurrentColorGroup(QPalette::Active);
            lit.palette.setColor(QPalette::Active, QPalette::HighlightedText, grey);
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

int CommandOf(const QAction* action) {
    if (action == nullptr) return 0;
    return action->property(COMMAND_PROPERTY).toInt();
}

CMainFrame::CMainFrame() {
    setWindowTitle(Utf8(APPLICATION_TITLE));
    BuildMenuBar();
    BuildStatusBar();
}

void CMainFrame::BuildMenuBar() {
    AddMenuEntries(MENU_128, nullptr);
    // Made after the menus and a child of the bar like them, so it outlives them.
    menu_style_ = new MenuStyle(QApplication::style()->name());
    menu_style_->setParent(menuBar());
    for (QMenu* menu : popups_) menu->setStyle(menu_style_);
}

void CMainFrame::AddMenuEntries(std::span<const MenuEntry> entries, QAction* before) {
    QMenuBar* bar = menuBar();
    QMenu* current = nullptr;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntryKind::Popup: {
                current = new QMenu(MenuText(entry.text), bar);
                QAction* popup_action = bar->insertMenu(before, current);
                SetSourceText(popup_action, entry.text);
                popup_action->setEnabled((entry.flags & MENU_GRAYED) == 0);
                popups_.push_back(current);
                popup_ids_.emplace_back(entry.command, current);
                connect(current, &QMenu::aboutToShow, this, [this, menu = current] {
                    SetMessageText(QString());
                    UpdateMenuStates(menu);
                });
                connect(current, &QMenu::hovered, this,
                        [this, menu = current](QAction*) { ShowPromptOfActiveItem(menu); });
                current->installEventFilter(this);
                connect(current, &QMenu::aboutToHide, this, &CMainFrame::OnMenuHidden);
                if (menu_style_ != nullptr) current->setStyle(menu_style_);
                if (file_menu_ == nullptr) file_menu_ = current;
                break;
            }
            case MenuEntryKind::PopupEnd:
                current = nullptr;
                break;
            case MenuEntryKind::Separator:
                if (current != nullptr) current->addSeparator();
                break;
            case MenuEntryKind::Command: {
                QAction* action = current != nullptr ? AddCommand(current, entry, nullptr)
                                                     : AddCommand(bar, entry, before);
                if (entry.command == ID_FILE_MRU_FILE1) mru_placeholder_ = action;
                break;
            }
        }
    }
}

QAction* CMainFrame::AddCommand(QWidget* menu, const MenuEntry& entry, QAction* before) {
    auto* action = new QAction(MenuText(entry.text), menu);
    action->setProperty(COMMAND_PROPERTY, entry.command);
    SetSourceText(action, entry.text);
    SetMark(action, (entry.flags & MENU_CHECKED) != 0);
    action->setEnabled((entry.flags & MENU_GRAYED) == 0);
    connect(action, &QAction::triggered, this, [this, command = entry.command] {
        if (on_command) on_command(command);
    });
    menu->insertAction(before, action);
    return action;
}

QMenu* CMainFrame::Popup(int id) const {
    for (const auto& [popup, menu] : popup_ids_) {
        if (popup == id) return menu;
    }
    return nullptr;
}

void CMainFrame::AddStripWidget(QWidget* strip) {
    // Left of the key-lock panes, right of the message pane.
    statusBar()->insertPermanentWidget(1, strip);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    message_pane_ = new QLabel(StringText(IDLE_MESSAGE), bar);
    message_pane_->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(message_pane_, 1);
    for (int i = 0; i < 4; ++i) {
        auto* pane = new QLabel(bar);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
        indicator_panes_[i] = pane;
    }
    SizeIndicatorPanes();
}

void CMainFrame::SizeIndicatorPanes() {
    for (int i = 0; i < 4; ++i) {
        QLabel* pane = indicator_panes_[i];
        // A pane keeps the width of its text while the lock is off.
        pane->setMinimumWidth(
            pane->fontMetrics().horizontalAdvance(StringText(INDICATOR_TEXTS[i])) + 12);
    }
}

void CMainFrame::RetranslateUi() {
    const auto retranslate = [](QAction* action) {
        const QByteArray source = action->property(SOURCE_TEXT_PROPERTY).toByteArray();
        if (!source.isEmpty()) action->setText(MenuText(source.constData()));
    };
    for (QAction* action : menuBar()->actions()) {
        retranslate(action);
        if (QMenu* menu = action->menu()) {
            for (QAction* item : menu->actions()) retranslate(item);
        }
    }
    SizeIndicatorPanes();
    ShowIndicators(indicators_);
    if (QApplication::activePopupWidget() == nullptr) SetMessageText(StringText(IDLE_MESSAGE));
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QMainWindow::changeEvent(event);
}

QAction* CMainFrame::ActionOf(int command) const {
    for (QAction* action : menuBar()->actions()) {
        if (CommandOf(action) == command) return action;
        if (QMenu* menu = action->menu()) {
            for (QAction* item : menu->actions()) {
                if (CommandOf(item) == command) return item;
            }
        }
    }
    return nullptr;
}

void CMainFrame::UpdateMenuStates(QMenu* menu) {
    if (!query_command) return;
    for (QAction* action : menu->actions()) {
        const int command = CommandOf(action);
        if (command == 0 || action == mru_placeholder_) continue;
        // A command nobody handles is disabled.
        const std::optional<CommandState> state = query_command(command);
        action->setEnabled(state && state->enabled);
        if (state && state->check) SetMark(action, *state->check != 0);
    }
}

void CMainFrame::SetRecentFiles(const QStringList& menu_texts) {
    for (QAction* action : mru_actions_) {
        file_menu_->removeAction(action);
        action->deleteLater();
    }
    mru_actions_.clear();
    mru_placeholder_->setVisible(menu_texts.isEmpty());
    for (int i = 0; i < menu_texts.size(); ++i) {
        auto* action = new QAction(menu_texts[i], file_menu_);
        const int command = ID_FILE_MRU_FILE1 + i;
        action->setProperty(COMMAND_PROPERTY, command);
        connect(action, &QAction::triggered, this, [this, command] {
            if (on_command) on_command(command);
        });
        file_menu_->insertAction(mru_placeholder_, action);
        mru_actions_.push_back(action);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::Leave:
            // These move a menu's highlight, also onto nothing (a separator, outside the menu),
            // which no signal tells. The menu handles the event after this filter: look then.
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] {
                    if (menu) ShowPromptOfActiveItem(menu);
                });
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowPromptOfActiveItem(QMenu* menu) {
    // A closed menu has nothing highlighted; the idle text stands then.
    if (!menu->isVisible()) return;
    // Nothing highlighted and a popup's own title have no prompt; an item shows the first line
    // of its prompt string, greyed or not.
    const QAction* action = menu->activeAction();
    const int command = (action == nullptr || action->menu() != nullptr) ? 0 : CommandOf(action);
    const char* prompt = PromptStringOf(command);
    const QString text =
        prompt == nullptr ? QString() : QCoreApplication::translate(PROMPT_TEXT_CONTEXT, prompt);
    SetMessageText(text.left(text.indexOf(QLatin1Char('\n'))));
}

void CMainFrame::OnMenuHidden() {
    // Moving from one popup to the next hides one and shows the other; only when no popup is
    // left open is the menu closed.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr) SetMessageText(StringText(IDLE_MESSAGE));
    });
}

void CMainFrame::SetMessageText(const QString& text) { message_pane_->setText(text); }

void CMainFrame::ShowIndicators(const LockStates& states) {
    indicators_ = states;
    const bool on[4] = {states.kana, states.caps, states.num, states.scroll};
    for (int i = 0; i < 4; ++i) {
        const QString text = on[i] ? StringText(INDICATOR_TEXTS[i]) : QString();
        if (indicator_panes_[i]->text() != text) indicator_panes_[i]->setText(text);
    }
}

void CMainFrame::UpdateTitle(const QString& document_title) {
    setWindowTitle(document_title + QStringLiteral(" - ") + Utf8(APPLICATION_TITLE));
}

void CMainFrame::ApplyInitialGeometry() {
    move(0, 0);
    resize(OUTER_WIDTH, OUTER_HEIGHT);
    // The window manager's frame is known only some time after the window is shown.
    for (int delay : {0, 100, 400}) QTimer::singleShot(delay, this, &CMainFrame::FitOuterSize);
}

void CMainFrame::FitOuterSize() {
    const QWindow* window = windowHandle();
    if (window == nullptr || !isVisible()) return;
    const QMargins margins = window->frameMargins();
    const QSize client(OUTER_WIDTH - margins.left() - margins.right(),
                       OUTER_HEIGHT - margins.top() - margins.bottom());
    if (size() != client) resize(client);
    if (pos() != QPoint(0, 0)) move(0, 0);
}

void CMainFrame::ApplyPlayerGeometry(QSize view_size) {
    player_view_size_ = view_size;
    FitPlayerSize();
    // The window manager's frame is known only some time after the window is shown.
    for (int delay : {0, 100, 400}) QTimer::singleShot(delay, this, &CMainFrame::FitPlayerSize);
}

void CMainFrame::FitPlayerSize() {
    const QScreen* screen = this->screen();
    if (screen == nullptr || player_view_size_.isEmpty()) return;
    const QRect available = screen->availableGeometry();
    const QWindow* window = windowHandle();
    const QMargins frame = (window != nullptr && isVisible()) ? window->frameMargins() : QMargins();
    // What the window holds besides the view: from the laid-out window once it is shown, else
    // from the bars' own sizes.
    const QWidget* view_widget = centralWidget();
    const int bars = (isVisible() && view_widget != nullptr)
                         ? height() - view_widget->height()
                         : menuBar()->sizeHint().height() +
                               (statusBar()->isHidden() ? 0 : statusBar()->sizeHint().height());
    const int sides = (isVisible() && view_widget != nullptr) ? width() - view_widget->width() : 0;
    const int room_w = available.width() - frame.left() - frame.right() - sides;
    const int room_h = available.height() - frame.top() - frame.bottom() - bars;
    QSize view = player_view_size_;
    if (view.width() > room_w || view.height() > room_h) {
        view = view.scaled(std::max(room_w, 1), std::max(room_h, 1), Qt::KeepAspectRatio);
    }
    const QSize client(view.width() + sides, view.height() + bars);
    if (size() != client) resize(client);
    // Moved into the available area when it would stand outside it.
    const QRect outer(pos(), client.grownBy(frame));
    if (!available.contains(outer)) move(available.topLeft());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (can_close && !can_close()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zeph
