#pragma once

#include <cstddef>

namespace velmora {

// Has the kernel put memory under `bytes` at `pixels`, a new window image,
// before the first frame is drawn into it. A shared-memory segment's pages
// otherwise fault in one by one as drawn, some 5 ms of the first frame at
// scale 2 spent in the kernel; filled from two threads at once the same
// takes about half, and more threads only contend for the segment.
void PrefaultPages(void* pixels, std::size_t bytes);

}  // namespace velmora
