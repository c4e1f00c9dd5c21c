#pragma once

#include <cstdio>
#include <filesystem>

namespace velmora {

// `path` open for reading in binary mode, by its full name whatever the
// characters (Windows' narrow names lose those outside the code page); only
// a regular file, opened without waiting on a FIFO or a device. nullptr with
// errno set otherwise: ENOENT, EMFILE, ENAMETOOLONG, or EACCES for what is
// not a regular file.
std::FILE* OpenReadStream(const std::filesystem::path& path);

}  // namespace velmora
