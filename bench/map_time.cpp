// Time from exec to the first map of a top-level window, for start-up measurements. Watches the
// root window of $DISPLAY for a child being mapped (no window manager: top-level windows are the
// root's children), starts the program given, prints the milliseconds, then ends the program.
// With --paint it also waits for the window's first paint (the screen's pixel under a point near
// the window's top left corner changing from what the screen held there before the exec) and
// prints both times. The screen is read through the root window, so the window must have the
// root's depth (Qt's default visual has).
//   map_time [--paint] PROGRAM [ARGUMENTS...]
// A program that ends, or shows nothing within 20 s, is an error (exit status 1).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr double GIVE_UP_MS = 20000;

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

bool Ended(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

// The pixel at (x, y) of `window`, or false when it cannot be read.
bool ReadPixel(Display* display, Window window, int x, int y, unsigned long& pixel) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return true;
}

// The whole screen as the root window shows it, or null.
XImage* ReadScreen(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, root, &attributes) == 0) return nullptr;
    return XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
}

int Fail(pid_t child, const char* what) {
    std::fprintf(stderr, "map_time: %s\n", what);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool paint = argc > 1 && std::strcmp(argv[1], "--paint") == 0;
    if (paint) ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: map_time [--paint] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_time: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // What the screen holds before the program can draw anything: a program may paint between
    // the map and any read after it.
    XImage* screen = paint ? ReadScreen(display) : nullptr;
    if (paint && screen == nullptr) {
        std::fprintf(stderr, "map_time: the screen cannot be read\n");
        return 2;
    }
    XSync(display, False);
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    double mapped = -1;
    Window window = 0;
    while (mapped < 0) {
        if (XPending(display) == 0) {
            if (Ended(child)) return Fail(child, "the program ended before mapping a window");
            if (Now() - start > GIVE_UP_MS) return Fail(child, "no window mapped");
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            mapped = Now();
            window = event.xmap.window;
        }
    }
    double painted = -1;
    if (paint) {
        // The window's place on the screen is known once it is mapped (no window manager moves
        // it later).
        int x = 0;
        int y = 0;
        Window inner = 0;
        if (!XTranslateCoordinates(display, window, root, 3, 3, &x, &y, &inner) || x < 0 || y < 0 ||
            x >= screen->width || y >= screen->height) {
            return Fail(child, "the window's corner is not on the screen");
        }
        const unsigned long before = XGetPixel(screen, x, y);
        XDestroyImage(screen);
        while (painted < 0) {
            unsigned long now = before;
            if (ReadPixel(display, root, x, y, now) && now != before) {
                painted = Now();
            } else if (Ended(child)) {
                return Fail(child, "the program ended before painting");
            } else if (Now() - start > GIVE_UP_MS) {
                return Fail(child, "the window was never painted");
            } else {
                usleep(200);
            }
        }
    }
    if (paint) {
        std::printf("%.2f %.2f\n", mapped - start, painted - start);
    } else {
        std::printf("%.2f\n", mapped - start);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
