#include "hosts/posix_desktop/page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace velmora {
namespace {

// Fills in a range of pages; with an older kernel they fault in as drawn.
void Populate(std::uintptr_t begin, std::uintptr_t end) {
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

void PrefaultPages(void* pixels, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(pixels);
  const std::uintptr_t begin = first & ~(page - 1);
  const std::uintptr_t end = first + bytes;
  const std::uintptr_t middle = begin + ((end - begin) / 2 & ~(page - 1));
  std::thread second_half(Populate, middle, end);
  Populate(begin, middle);
  second_half.join();
}

}  // namespace velmora
