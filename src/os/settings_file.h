#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// The text of a settings file the user controls: only a regular file, opened without
// blocking, at most `limit_bytes`; nullopt otherwise (with `why` set when given).
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path,
                                            std::size_t limit_bytes = 64 * 1024,
                                            std::string* why = nullptr);

}  // namespace velmora
