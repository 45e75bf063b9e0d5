#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

namespace zeph {

struct LockStates {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The key-lock states of the status bar. On X11 Caps and Num Lock are the keyboard's indicators,
// read once at the start and then followed through the server's indicator events, whichever
// client changed them; Kana and Scroll Lock (and Caps and Num on platforms without X11, such as
// offscreen) are toggled by their key presses as the application sees them. `on_change` is
// called after every change, on the UI thread.
class LockIndicators final : public QAbstractNativeEventFilter {
  public:
    LockIndicators();
    ~LockIndicators() override;
    LockIndicators(const LockIndicators&) = delete;
    LockIndicators& operator=(const LockIndicators&) = delete;

    // Every key press of the application, wherever it goes.
    void TrackKeyPress(int qt_key);

    LockStates Current() const;

    std::function<void()> on_change;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

  private:
    void Changed() const;

    bool kana_ = false;
    bool scroll_ = false;
    bool caps_ = false;
    bool num_ = false;
    void* display_ = nullptr;  // the X11 Display of the xcb platform, or null
    unsigned caps_mask_ = 1u << 0;
    unsigned num_mask_ = 1u << 1;
    int xkb_event_ = -1;  // the first event code of the keyboard extension, once selected
};

}  // namespace zeph
