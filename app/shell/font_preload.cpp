#include "app/shell/font_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace zeph {

// FcInit loads the configuration once per process; a thread that cannot be started leaves the
// loading to Qt, as without the preload.
FontConfigPreload::FontConfigPreload() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigPreload::~FontConfigPreload() { Wait(); }

void FontConfigPreload::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zeph
