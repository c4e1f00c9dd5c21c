/*
 * Lists a directory one entry per call, giving each name with its kind, and answers the same
 * question of kind for a single path. The reader opens its directory stream when constructed and
 * holds it until destroyed; a failed open leaves a null stream, which Next treats as an empty
 * listing. Symbolic links are followed for the kind, so a link to a directory counts as a
 * directory.
 */
#include "os/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {
namespace {

ListedKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return ListedKind::kFile;
  if (S_ISDIR(mode)) return ListedKind::kDirectory;
  return ListedKind::kOther;
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

struct DirectoryReader::State {
  DIR* directory = nullptr;
};

DirectoryReader::DirectoryReader(const std::filesystem::path& directory)
    : state_(std::make_unique<State>()) {
  state_->directory = opendir(directory.c_str());
}

DirectoryReader::~DirectoryReader() {
  if (state_->directory != nullptr) closedir(state_->directory);
}

bool DirectoryReader::Next(ListedEntry& entry) {
  if (state_->directory == nullptr) return false;
  const dirent* found = nullptr;
  do {
    found = readdir(state_->directory);
  } while (found != nullptr && IsDotOrDotDot(found->d_name));
  if (found == nullptr) return false;
  entry = ListedEntry{};
  entry.name = found->d_name;
  // The directory itself tells the type of most entries; links and file
  // systems that do not say cost a look at the entry.
  unsigned char type = found->d_type;
  struct stat status {};
  const int directory = dirfd(state_->directory);
  if (type == DT_UNKNOWN) {
    // An entry whose status cannot be read, for instance because it was removed since readdir, is
    // still listed, with the default kind of a fresh ListedEntry.
    if (fstatat(directory, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return true;
    type = S_ISLNK(status.st_mode)   ? DT_LNK
           : S_ISREG(status.st_mode) ? DT_REG
           : S_ISDIR(status.st_mode) ? DT_DIR
                                     : DT_UNKNOWN;
  }
  if (type == DT_REG) {
    entry.kind = ListedKind::kFile;
  } else if (type == DT_DIR) {
    entry.kind = ListedKind::kDirectory;
  } else if (type == DT_LNK) {
    entry.through_link = true;
    // Flags of 0 follow the link, so the kind is the target's; a dangling link keeps the default
    // kind.
    if (fstatat(directory, found->d_name, &status, 0) == 0) entry.kind = KindOfMode(status.st_mode);
  }
  return true;
}

ListedKind KindAt(const std::filesystem::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? KindOfMode(status.st_mode) : ListedKind::kOther;
}

// Counts raw entries, including "." and ".." where the system lists them, which Next skips; 0
// means the directory could not be opened.
std::size_t CountEntries(const std::filesystem::path& directory) {
  DIR* const listing = opendir(directory.c_str());
  if (listing == nullptr) return 0;
  std::size_t count = 0;
  while (readdir(listing) != nullptr) ++count;
  closedir(listing);
  return count;
}

}  // namespace velmora
