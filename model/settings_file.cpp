#include "model/settings_file.h"

#include <array>
#include <cstdio>
#include <vector>

#include "model/little_endian.h"

namespace zeph {

void SettingsFile::Load(std::int32_t& edit_lock) {
    edit_lock = 1;
    if (std::FILE* file = std::fopen(path_.c_str(), "rb")) {
        std::array<std::uint8_t, 4> b{};
        if (std::fread(b.data(), 1, b.size(), file) == b.size()) {
            edit_lock = static_cast<std::int32_t>(Le32(b, 0));
        }
        std::fclose(file);
    }
    loaded_value_ = edit_lock;
}

void SettingsFile::Store(std::int32_t edit_lock) const {
    if (edit_lock == loaded_value_) return;
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) return;
    std::vector<std::uint8_t> b;
    AppendLe32(b, static_cast<std::uint32_t>(edit_lock));
    std::fwrite(b.data(), 1, b.size(), file);
    std::fclose(file);
}

}  // namespace zeph
