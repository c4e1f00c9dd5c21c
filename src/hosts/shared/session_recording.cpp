/*
 * Turns the journal of keys into a replay file when a recording ends. Start marks the journal and
 * keeps the time that will name the file; Stop builds the script from the shared journal up to the
 * present moment and writes it out.
 */
#include "hosts/shared/session_recording.h"

#include <cstdio>
#include <optional>

#include "hosts/shared/screenshot_files.h"
#include "hosts/shared/session_script.h"
#include "hosts/shared/window_keys.h"
#include "runtime/session_journal.h"

namespace velmora {
std::string SessionFileName(const LocalTime& time, int attempt) {
  return DatedFileName("velmora2-session", "txt", time, attempt);
}

void SessionRecording::Start(const LocalTime& now) {
  JournalRecordingStarted();
  started_ = now;
  active_ = true;
}

std::string SessionRecording::Stop(const std::filesystem::path& pictures) {
  // Cleared before the write, so a failed save ends the recording too.
  active_ = false;
  const std::string script = SessionScript(Journal(), JournalNowMs());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
  const std::filesystem::path folder = pictures / kScreenshotSubfolder;
  // Stands as the reason when `pictures` is empty, since nothing is then written; otherwise
  // WriteDatedFile is given it for its own.
  std::string why = "no pictures folder is known";
  if (!pictures.empty()) {
    // Private to the user, as the keys of a session are.
    const std::optional<std::filesystem::path> path =
        WriteDatedFile(folder, "velmora2-session", "txt", started_, bytes, 0600, &why);
    if (path) return std::string(kWindowTitle) + " - zaznam ulozen: " + path->filename().string();
  }
  std::fprintf(stderr, "velmora2: the session could not be saved in %s: %s\n",
               folder.string().c_str(), why.c_str());
  return std::string(kWindowTitle) + " - zaznam nelze ulozit";
}

}  // namespace velmora
