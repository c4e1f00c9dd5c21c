#pragma once

#include <filesystem>

namespace velmora {

// Whether the file system marks the entry at `path` hidden beyond its name (a
// leading "." hides an entry everywhere): on Windows the hidden or system
// attribute, which a DOS search for ordinary files passed over too; no other
// system has such a mark. Each build links its system's answer from
// src/hosts, so the program, its tools and its tests see one listing.
bool HasHiddenAttribute(const std::filesystem::path& path);

// Whether the system has such marks. Setting or clearing one leaves the
// directory's modification time as it was, so there no time stamp proves a
// listing unchanged.
bool SystemHasHiddenAttribute();

}  // namespace velmora
