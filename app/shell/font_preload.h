#pragma once

#include <thread>

namespace zeph {

// Reads fontconfig's configuration and font cache on a thread of its own. Made first thing in
// main, it runs while the application object connects to the display; the window's first text
// would otherwise wait for it (parsing the configuration files is most of a window's font cost
// at start-up). Qt then finds the configuration loaded and uses it as is, so nothing shown
// changes.
class FontConfigPreload {
  public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Waits until the configuration is loaded; call it before the first text is laid out, so
    // that Qt does not load a second one beside it. Later calls return at once.
    void Wait();

  private:
    std::thread thread_;
};

}  // namespace zeph
