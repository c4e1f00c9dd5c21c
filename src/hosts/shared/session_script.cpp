/*
 * Writes a session journal as a replay script: comment lines first, then a line per entry, with
 * the pause before it where there is one. WordOf turns an entry into its word and runs over the
 * journal twice, first to learn whether the header must speak of secrets, then for the lines
 * themselves. Pauses are differences between entry times, so their sum follows the session's
 * clock.
 */
#include "hosts/shared/session_script.h"

#include <cstdio>

#include "runtime/bios_keys.h"

namespace velmora {
namespace {

std::string Hex(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string WordOf(const JournalEntry& entry) {
  switch (entry.kind) {
    case JournalEntry::Kind::kBreak:
      return "Break";
    case JournalEntry::Kind::kShot:
      return "shot:" + entry.name;
    case JournalEntry::Kind::kRecordingStarted:
      return "# recording started";
    case JournalEntry::Kind::kKey:
      break;
  }
  const KeyStroke key = entry.key;
  const bool editing = key.character == keys::kEnter || key.character == keys::kBackspace;
  if (entry.secret && !editing) return "secret";
  const std::string name = NameOfStroke(key);
  // A stroke without a name is given by its two bytes: character 0 and scan 0x54 would make
  // "stroke:00:54".
  return name.empty() ? "stroke:" + Hex(key.character) + ":" + Hex(key.scan) : name;
}

}  // namespace

std::string StartText(const LocalTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year, time.month,
                time.day, time.hour, time.minute, time.second, time.millisecond);
  return text;
}

std::string SessionScript(const SessionJournal& journal, std::int64_t until_ms) {
  std::string script = "# A session of Velmora II, recorded by its window, for velmora2-replay:\n";
  script += "#   velmora2-replay --dir FOLDER --script THIS_FILE";
  bool secrets = false;
  for (const JournalEntry& entry : journal.entries) secrets = secrets || WordOf(entry) == "secret";
  if (secrets) script += " --password-stdin";
  script += "\n";
  if (secrets) {
    script +=
        "# The keys typed into the password field are the word \"secret\"; give the\n"
        "# characters typed there, in order, on standard input.\n";
  }
  script += std::string(kStartComment) + StartText(journal.start) + "\n";
  for (const auto& [key, value] : journal.notes) {
    script.append("# ").append(key).append(": ").append(value).append("\n");
  }
  if (journal.full) script += "# (the journal was full: later keys are missing)\n";
  std::int64_t last_ms = 0;
  for (const JournalEntry& entry : journal.entries) {
    // Relies on the entries being in time order: the first one past the end stops the script.
    if (entry.ms > until_ms) break;
    const std::string word = WordOf(entry);
    // A comment takes no wait and leaves last_ms alone: a key at 100, a recording started at 250
    // and a key at 400 give wait:100, the comment, then wait:300.
    if (word.starts_with('#')) {
      script += word + "\n";
      continue;
    }
    if (entry.ms > last_ms) script += "wait:" + std::to_string(entry.ms - last_ms) + " ";
    last_ms = std::max(last_ms, entry.ms);
    script += word + "\n";
  }
  // A closing wait lets the replay last as long as the session: last key at 400, end at 1000,
  // wait:600.
  if (until_ms > last_ms) script += "wait:" + std::to_string(until_ms - last_ms) + "\n";
  return script;
}

}  // namespace velmora
