#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host.h"

namespace velmora {

// What the program got from its host since it started, each with its time,
// so that a window can write the session down as a replay script
// (hosts/shared/session_script.h). Kept in memory only, and only so much.

struct JournalEntry {
  enum class Kind : std::uint8_t { kKey, kBreak, kShot, kRecordingStarted };
  Kind kind = Kind::kKey;
  std::int64_t ms = 0;  // since the program started
  KeyStroke key;
  bool secret = false;  // read by ReadSecretKey: the script never holds it
  std::string name;     // of a shot
};

struct SessionJournal {
  LocalTime start;            // the wall clock when the program started
  std::int64_t start_ms = 0;  // the host's steady clock then
  std::vector<JournalEntry> entries;
  // The key entry of each byte in the keyboard queue, in the same order.
  std::deque<std::size_t> queued;
  bool secret_field = false;
  bool full = false;  // kMaxEntries reached: what came later is not kept
  // What the configuration made of the screen ("layout" "log"), for the replay to check.
  std::vector<std::pair<std::string, std::string>> notes;

  static constexpr std::size_t kMaxEntries = 1'000'000;
};

// Started anew, as the program starts.
void StartJournal();

// What the host handed the program; called as its keys are queued.
void JournalInput(const InputEvent& event);
// A byte of the queue was read; `secret` when by ReadSecretKey.
void JournalRead(bool secret);

// The host kept a key for itself: a screenshot named `name` was taken now,
// or a recording was started now.
void JournalShot(std::string_view name);
void JournalRecordingStarted();

// A note on what the screen shows for the replay to check (the app's).
void JournalNote(std::string_view key, std::string_view value);

const SessionJournal& Journal();

// Milliseconds since the program started, by the host's steady clock.
std::int64_t JournalNowMs();

}  // namespace velmora
