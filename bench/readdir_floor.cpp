// The floor of a listing in a process of its own, for the benchmark of the
// real program's listing: a directory's names read and sorted once.
//
//   readdir_floor DIRECTORY
//     prints "floor-ms N" (the time of the reading and sorting) and
//     "floor-peak-kb N" (the process's peak resident memory after it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "readdir_qsort.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: readdir_floor DIRECTORY\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  if (ReaddirQsort(argv[1]) < 0) {
    std::fprintf(stderr, "readdir_floor: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("floor-ms %.2f\n", took.count());
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      std::printf("floor-peak-kb %ld\n", std::strtol(line + 6, nullptr, 10));
    }
  }
  if (status != nullptr) std::fclose(status);
  return 0;
}
