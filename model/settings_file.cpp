#include "model/settings_file.h"

#include <array>
#include <cstdio>

namespace zeph {

void SettingsFile::Load(std::int32_t& edit_lock) {
    edit_lock = 1;
    if (std::FILE* file = std::fopen(path_.c_str(), "rb")) {
        std::array<unsigned char, 4> b{};
        if (std::fread(b.data(), 1, b.size(), file) == b.size()) {
            const std::uint32_t v = b[0] | (std::uint32_t{b[1]} << 8) |
                                    (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
            edit_lock = static_cast<std::int32_t>(v);
        }
        std::fclose(file);
    }
    loaded_value_ = edit_lock;
}

void SettingsFile::Store(std::int32_t edit_lock) const {
    if (edit_lock == loaded_value_) return;
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) return;
    const auto v = static_cast<std::uint32_t>(edit_lock);
    const std::array<unsigned char, 4> b = {
        static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b.data(), 1, b.size(), file);
    std::fclose(file);
}

}  // namespace zeph
