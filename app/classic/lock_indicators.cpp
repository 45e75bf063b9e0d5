/*
 * Follows four lock states from two sources: key presses counted as toggles and, on X11, indicator
 * events of the keyboard extension. The constructor tries to select those events, and xkb_event_
 * stays -1 if it cannot. That field then decides which source drives Caps and Num: key presses
 * leave them alone once it is set, and the native filter ignores everything until it is. Both
 * paths report through Changed.
 */
#include "app/classic/lock_indicators.h"

#include <QtGui/qguiapplication_platform.h>

#include <QByteArray>
#include <QGuiApplication>
#include <Qt>
#include <cstdint>
#include <cstring>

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
    // True looks the atom up without creating it, so a name the server does not know gives 0 and
    // the fallback.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return fallback;
    int index = -1;
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr)) return fallback;
    // The state has 32 bits, and a shift outside 0 to 31 would be undefined. Index 1 gives the
    // mask 2.
    if (index < 0 || index >= 32) return fallback;
    return 1u << index;
}
#endif

}  // namespace

LockIndicators::LockIndicators() {
#if QT_CONFIG(xcb)
    Display* display = X11Display();
    int opcode = 0;
    int event_base = 0;
    int error_base = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (display == nullptr || !XkbLibraryVersion(&major, &minor) ||
        !XkbQueryExtension(display, &opcode, &event_base, &error_base, &major, &minor)) {
        return;
    }
    display_ = display;
    caps_mask_ = IndicatorMask(display, "Caps Lock", caps_mask_);
    num_mask_ = IndicatorMask(display, "Num Lock", num_mask_);
    unsigned state = 0;
    // The first state is stored without a call to on_change, which nobody can have set during
    // construction.
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success) {
        caps_ = (state & caps_mask_) != 0;
        num_ = (state & num_mask_) != 0;
    }
    if (XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                        XkbIndicatorStateNotifyMask)) {
        // Set only when the selection worked; otherwise key presses go on toggling from the state
        // just read.
        xkb_event_ = event_base;
        qGuiApp->installNativeEventFilter(this);
    }
    // Sends the requests that may still wait in Xlib's output buffer.
    XFlush(display);
#endif
}

LockIndicators::~LockIndicators() {
    // The filter was installed only if xkb_event_ was set, and the application object may already
    // be gone.
    if (xkb_event_ >= 0 && qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

void LockIndicators::Changed() const {
    if (on_change) on_change();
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
            // Returns without Changed, because the indicator event brings the new state.
            if (xkb_event_ >= 0) return;
            caps_ = !caps_;
            break;
        case Qt::Key_NumLock:
            if (xkb_event_ >= 0) return;
            num_ = !num_;
            break;
        default:
            return;
    }
    Changed();
}

LockStates LockIndicators::Current() const { return {kana_, caps_, num_, scroll_}; }

bool LockIndicators::nativeEventFilter(const QByteArray& event_type, void* message,
                                       qintptr* /*result*/) {
#if QT_CONFIG(xcb)
    // The keyboard extension's events share one code; the second byte names the kind. An
    // indicator event carries the new state of every indicator at bytes 12 to 15.
    constexpr std::size_t STATE_OFFSET = 12;
    if (xkb_event_ < 0 || event_type != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    // The top bit marks an event sent by another client; masking it leaves the code, so 0xD5
    // becomes 0x55.
    if ((bytes[0] & 0x7F) != xkb_event_ || bytes[1] != XkbIndicatorStateNotify) return false;
    std::uint32_t state = 0;
    std::memcpy(&state, bytes + STATE_OFFSET, sizeof state);
    const bool caps = (state & caps_mask_) != 0;
    const bool num = (state & num_mask_) != 0;
    // Other indicators can raise this event too, so listeners are called only when Caps or Num
    // differs.
    if (caps != caps_ || num != num_) {
        caps_ = caps;
        num_ = num;
        Changed();
    }
#else
    (void)event_type;
    (void)message;
#endif
    // False lets Qt handle the event as well.
    return false;
}

}  // namespace zeph
