#pragma once

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// What any listing of a directory costs at least, the floor the listing's
// figures stand beside: its names read and sorted, nothing else. Returns
// how many there were, or -1 when the directory cannot be read.
inline long ReaddirQsort(const char* directory_path) {
  DIR* directory = opendir(directory_path);
  if (directory == nullptr) return -1;
  std::vector<char*> names;
  for (const dirent* entry = readdir(directory); entry != nullptr; entry = readdir(directory)) {
    names.push_back(strdup(entry->d_name));
  }
  closedir(directory);
  std::qsort(names.data(), names.size(), sizeof(char*), [](const void* a, const void* b) {
    return std::strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
  });
  const auto count = static_cast<long>(names.size());
  for (char* name : names) std::free(name);
  return count;
}
