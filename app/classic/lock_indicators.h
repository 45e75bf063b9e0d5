#pragma once

namespace zeph {

struct LockStates {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The key-lock states of the status bar. On X11 Caps and Num Lock are read from the keyboard's
// indicators; Kana and Scroll Lock (and Caps and Num on platforms without X11, such as
// offscreen) are toggled by their key presses as the application sees them.
class LockIndicators {
  public:
    LockIndicators();

    // Every key press of the application, wherever it goes.
    void TrackKeyPress(int qt_key);

    LockStates Current() const;

  private:
    bool kana_ = false;
    bool scroll_ = false;
    bool caps_ = false;
    bool num_ = false;
    void* display_ = nullptr;  // the X11 Display of the xcb platform, or null
    unsigned caps_mask_ = 1u << 0;
    unsigned num_mask_ = 1u << 1;
};

}  // namespace zeph
