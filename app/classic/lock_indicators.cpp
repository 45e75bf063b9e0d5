#include "app/classic/lock_indicators.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>
#include <Qt>

// X11 defines macros (None, Bool, KeyPress, ...) that collide with Qt names: this is the only
// file that includes its headers, and only after Qt's.
#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace zeph {

namespace {

#if QT_CONFIG(xcb)
Display* X11Display() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

// The indicator bit named `name` in the core keyboard's indicator state, or `fallback`.
unsigned IndicatorMask(Display* display, const char* name, unsigned fallback) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return fallback;
    int index = -1;
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr)) return fallback;
    if (index < 0 || index >= 32) return fallback;
    return 1u << index;
}
#endif

}  // namespace

LockIndicators::LockIndicators() {
#if QT_CONFIG(xcb)
    if (Display* display = X11Display()) {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        if (XkbLibraryVersion(&major, &minor)) {
            display_ = display;
            caps_mask_ = IndicatorMask(display, "Caps Lock", caps_mask_);
            num_mask_ = IndicatorMask(display, "Num Lock", num_mask_);
        }
    }
#endif
}

void LockIndicators::TrackKeyPress(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Kana_Lock:
        case Qt::Key_Hiragana_Katakana:
            kana_ = !kana_;
            break;
        case Qt::Key_ScrollLock:
            scroll_ = !scroll_;
            break;
        case Qt::Key_CapsLock:
            caps_ = !caps_;
            break;
        case Qt::Key_NumLock:
            num_ = !num_;
            break;
        default:
            break;
    }
}

LockStates LockIndicators::Current() const {
    LockStates states{kana_, caps_, num_, scroll_};
#if QT_CONFIG(xcb)
    if (display_ != nullptr) {
        unsigned state = 0;
        if (XkbGetIndicatorState(static_cast<Display*>(display_), XkbUseCoreKbd, &state) ==
            Success) {
            states.caps = (state & caps_mask_) != 0;
            states.num = (state & num_mask_) != 0;
        }
    }
#endif
    return states;
}

}  // namespace zeph
