#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "runtime/host.h"

namespace velmora {

// Saves `shown` (the frame's palette indices, index 0 in `background`'s
// colour) as a PNG in the screenshot subfolder of `pictures`, under the first
// free name for `time`. Returns the window title that tells the user how it
// went; a failure is also reported on standard error. An empty `pictures`
// (none known) fails. The file's name goes to `file_name` when given and saved.
std::string SaveScreenshot(const std::filesystem::path& pictures, const LocalTime& time,
                           std::span<const std::uint8_t> shown, std::uint8_t background,
                           std::string* file_name = nullptr);

}  // namespace velmora
