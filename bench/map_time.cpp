// Time from exec to the first map of a top-level window, for start-up measurements. Watches the
// root window of $DISPLAY for a child being mapped (no window manager: top-level windows are the
// root's children), starts the program given, prints the milliseconds, then ends the program.
// With --paint it also waits for the window's first paint (a pixel near its top left corner
// changing from what the screen held when the window was mapped) and prints both times.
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

// The pixel at (x, y) of `window`, or false when it cannot be read (not viewable yet).
bool ReadPixel(Display* display, Window window, int x, int y, unsigned long& pixel) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return true;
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
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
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
        unsigned long before = 0;
        while (!ReadPixel(display, window, 3, 3, before)) {
            if (Now() - start > GIVE_UP_MS) return Fail(child, "the window cannot be read");
        }
        while (painted < 0) {
            unsigned long now = before;
            if (ReadPixel(display, window, 3, 3, now) && now != before) {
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
