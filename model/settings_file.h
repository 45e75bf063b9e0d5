#pragma once

#include <cstdint>
#include <string>

namespace zeph {

// Opened by this bare name, relative to the current directory at the moment of each access.
inline constexpr const char* SETTINGS_FILE_NAME = "zenvironment.dat";

// The edit lock kept across runs: four bytes, a signed 32-bit little-endian integer.
class SettingsFile {
  public:
    explicit SettingsFile(std::string path = SETTINGS_FILE_NAME) : path_(std::move(path)) {}

    // Sets edit_lock to 1, then to the file's first four bytes when the file can be read and
    // holds at least four (a shorter file counts as missing); remembers the result.
    void Load(std::int32_t& edit_lock);

    // Writes edit_lock only when it differs from the value Load remembered. A file that cannot be
    // written is ignored: the change is lost, nothing is reported.
    void Store(std::int32_t edit_lock) const;

    std::int32_t loaded_value() const { return loaded_value_; }

  private:
    std::string path_;
    std::int32_t loaded_value_ = 1;
};

}  // namespace zeph
