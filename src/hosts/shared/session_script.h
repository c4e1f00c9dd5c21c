#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/host.h"
#include "runtime/session_journal.h"

namespace velmora {

// A session as velmora2-replay's script: from the program's start to
// `until_ms`, since a replay starts where the program starts. Comments first:
// "# start: YYYY-MM-DD HH:MM:SS.mmm" (the replay's --start when it is not
// given) and the journal's notes ("# layout: log"), which the replay checks;
// then the keys with "wait:MS" before each, shots where screenshots were
// taken, "# recording started" where the user started it. A key read by the
// password field is "secret", unless it is Enter or Backspace.
std::string SessionScript(const SessionJournal& journal, std::int64_t until_ms);

// "YYYY-MM-DD HH:MM:SS.mmm", as --start takes it.
std::string StartText(const LocalTime& time);

// The comment a script gives its start in, and a note's.
inline constexpr std::string_view kStartComment = "# start: ";

}  // namespace velmora
