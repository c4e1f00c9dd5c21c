/*
 * Works out the user's pictures folder from the environment and the desktop's user-dirs.dirs file,
 * and words a note about what could not be used. The home folder is settled first, since the
 * default settings path and the fallback folder both build on it. FindPicturesFolder gets its
 * inputs as arguments and prints nothing; UserPicturesFolder feeds it the process's environment
 * and prints the note.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "hosts/shared/screenshot_files.h"
#include "os/account_home.h"
#include "os/settings_file.h"

namespace velmora {

PicturesLookup FindPicturesFolder(const char* home_variable, const char* config_home_variable,
                                  const std::filesystem::path& account_home) {
  PicturesLookup lookup;
  std::filesystem::path home;
  // An empty HOME fails the test for a leading slash too, and is noted as not absolute.
  if (home_variable != nullptr && home_variable[0] == '/') {
    home = home_variable;
  } else if (account_home.empty()) {
    lookup.note = "HOME is not set and the account has no home folder; no screenshot can be saved";
    return lookup;
  } else {
    home = account_home;
    lookup.note = "HOME is " + std::string(home_variable == nullptr ? "not set" : "not absolute") +
                  "; using the account's home folder " + home.string();
  }
  const std::filesystem::path config =
      config_home_variable != nullptr && config_home_variable[0] == '/'
          ? std::filesystem::path(config_home_variable)
          : home / ".config";
  const std::filesystem::path settings = config / "user-dirs.dirs";
  std::string why;
  const std::optional<std::string> text = ReadSettingsFile(settings, std::size_t{64} * 1024, &why);
  std::string unused;
  lookup.folder = PicturesFolder(text.value_or(""), home, &unused);
  std::error_code error;
  // Having no settings file is normal and gets no note. symlink_status does not follow links, so a
  // dangling link counts as present and its read error is reported.
  const bool missing =
      !text && !std::filesystem::exists(std::filesystem::symlink_status(settings, error));
  std::string problem;
  if (!text && !missing) problem = why;
  // This cannot hide a read error: without text there is no line to be unusable.
  if (!unused.empty()) {
    problem = "XDG_PICTURES_DIR in " + settings.string() + " is not usable (" + unused + ")";
  }
  if (!problem.empty()) {
    if (!lookup.note.empty()) lookup.note += "; ";
    lookup.note += problem + "; screenshots go to " + lookup.folder.string();
  }
  return lookup;
}

std::filesystem::path UserPicturesFolder() {
  const PicturesLookup lookup =
      FindPicturesFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), AccountHome());
  if (!lookup.note.empty()) std::fprintf(stderr, "velmora2: %s\n", lookup.note.c_str());
  return lookup.folder;
}

}  // namespace velmora
