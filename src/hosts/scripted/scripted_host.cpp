/*
 * Turns a text script into steps and plays them to a program through the host interface on a
 * virtual clock. ParseScript builds the step list, and FillSecrets must replace its secret steps
 * before they are reached. From then on WaitEvents drives the run: it moves a cursor through the
 * steps, hands out keys and breaks, takes shots from the last presented frame and moves the clock.
 * Now derives the wall time from that clock plus the script's own clock moves, and CheckProgress
 * ends runs whose waits lead nowhere.
 */
#include "hosts/scripted/scripted_host.h"

#include <algorithm>
#include <charconv>

#include "runtime/bios_keys.h"
#include "translation/translation.h"

namespace velmora {
namespace {

// A loop that draws makes a few waits of no length in a row, never this many.
constexpr int kMostStalledWaits = 1000;
// Far beyond the program's longest pause, well within a test's patience.
constexpr std::int64_t kMostRunOnMs = 3'600'000;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years run from March here, so a leap day falls at the year's end, and January and February
  // belong to the year before. For 1970-01-01 that gives year 1969, era 4, year_of_era 369,
  // day_of_year 306 and day_of_era 135080; 4 * 146097 + 135080 - 719468 is 0.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = static_cast<int>(year - era * 400);
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  // Division truncates toward zero, so negative days are shifted down first: -1 lands in era -1,
  // not in era 0.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int day_of_era = static_cast<int>(days - era * 146097);
  // Taking out the leap days passed so far leaves years of 365 days. The last term keeps the era's
  // final day, 146096, in year 399 instead of 400.
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int shifted_month = (5 * day_of_year + 2) / 153;
  day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  year = static_cast<int>(year_of_era + era * 400) + (month <= 2);
}

int ParseMs(std::string_view digits, std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so the end test refuses trailing text
  // such as 20ms; an empty or too large number sets error.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
    throw std::invalid_argument(Fill(Tr("bad wait in script: \"{1}\""), {word}));
  }
  return value;
}

int ParseClockMove(std::string_view word) {
  const std::string_view move = word.substr(6);
  if (move.empty() || (move[0] != '+' && move[0] != '-')) {
    throw std::invalid_argument(Fill(Tr("bad wait in script: \"{1}\""), {word}));
  }
  // The sign is already taken off and ParseMs refuses a negative, so clock:+-5 fails while
  // clock:-250 gives -250.
  const int ms = ParseMs(move.substr(1), word);
  return move[0] == '-' ? -ms : ms;
}

KeyStroke ParseStroke(std::string_view word) {
  const std::string_view codes = word.substr(7);
  unsigned character = 0;
  unsigned scan = 0;
  const char* end = codes.data() + codes.size();
  const auto first = std::from_chars(codes.data(), end, character, 16);
  // The size test comes first, so first.ptr is read only inside the word. Five characters with the
  // colon third leave two hex digits on each side: 1b:01 gives character 27 and scan code 1.
  const bool shaped = codes.size() == 5 && first.ptr == codes.data() + 2 && *first.ptr == ':' &&
                      std::from_chars(first.ptr + 1, end, scan, 16).ptr == end;
  if (!shaped) throw std::invalid_argument(Fill(Tr("unknown key in script: \"{1}\""), {word}));
  return {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}

void ParseWord(std::string_view word, std::vector<ScriptStep>& steps) {
  if (word.starts_with("clock:")) {
    steps.push_back({ScriptStep::Kind::kSetClock, {}, ParseClockMove(word), {}});
  } else if (word.starts_with("wait:")) {
    steps.push_back({ScriptStep::Kind::kWait, {}, ParseMs(word.substr(5), word), {}});
  } else if (word.starts_with("shot:") && word.size() > 5) {
    steps.push_back({ScriptStep::Kind::kShot, {}, 0, std::string(word.substr(5))});
  } else if (word.starts_with("text:") && word.size() > 5) {
    steps.push_back({ScriptStep::Kind::kText, {}, 0, std::string(word.substr(5))});
  } else if (word.starts_with("type:") && word.size() > 5) {
    for (const char c : word.substr(5)) {
      const auto key = KeyByName(std::string_view(&c, 1));
      if (!key) {
        throw std::invalid_argument(Fill(Tr("cannot type \"{1}\" in script"), {std::string(1, c)}));
      }
      steps.push_back({ScriptStep::Kind::kKey, *key, 0, {}});
    }
  } else if (word.starts_with("stroke:")) {
    steps.push_back({ScriptStep::Kind::kKey, ParseStroke(word), 0, {}});
  } else if (word == "secret") {
    steps.push_back({ScriptStep::Kind::kSecret, {}, 0, {}});
  } else if (word == "Break") {
    steps.push_back({ScriptStep::Kind::kBreak, {}, 0, {}});
  } else if (const auto key = KeyByName(word)) {
    steps.push_back({ScriptStep::Kind::kKey, *key, 0, {}});
  } else {
    throw std::invalid_argument(Fill(Tr("unknown key in script: \"{1}\""), {word}));
  }
}

}  // namespace

std::vector<ScriptStep> ParseScript(std::string_view script) {
  std::vector<ScriptStep> steps;
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '#') {
      pos = std::min(script.find('\n', pos), script.size());
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++pos;
    } else {
      // A # starts a comment only where a word would begin; inside one, as in type:a#b, it belongs
      // to the text.
      const std::size_t end = std::min(script.find_first_of(" \t\r\n", pos), script.size());
      ParseWord(script.substr(pos, end - pos), steps);
      pos = end;
    }
  }
  return steps;
}

int SecretCount(const std::vector<ScriptStep>& steps) {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const ScriptStep& step) {
    return step.kind == ScriptStep::Kind::kSecret;
  }));
}

bool FillSecrets(std::vector<ScriptStep>& steps, std::string_view typed) {
  if (static_cast<std::size_t>(SecretCount(steps)) != typed.size()) return false;
  // The keys are collected before a step is touched, so a character without a key leaves the
  // script as it was.
  std::vector<KeyStroke> keys;
  for (const char c : typed) {
    const auto key = KeyByName(std::string_view(&c, 1));
    if (!key) return false;
    keys.push_back(*key);
  }
  std::size_t next = 0;
  for (ScriptStep& step : steps) {
    if (step.kind != ScriptStep::Kind::kSecret) continue;
    step = {ScriptStep::Kind::kKey, keys[next++], 0, {}};
  }
  return true;
}

ScriptedHost::ScriptedHost(LocalTime start, std::vector<ScriptStep> steps)
    : start_(start), steps_(std::move(steps)) {}

void ScriptedHost::Add(const std::vector<ScriptStep>& steps) {
  // cursor_ is an index, so it stays valid when the vector grows in the middle of a run.
  steps_.insert(steps_.end(), steps.begin(), steps.end());
}

bool ScriptedHost::OpenDisplay() {
  display_open_ = display_available_;
  return display_open_;
}

void ScriptedHost::CloseDisplay() {
  display_open_ = false;
}

void ScriptedHost::Present(const Framebuffer& frame, const Box& changed) {
  last_frame_ = frame;
  last_changed_ = changed;
  ++present_count_;
}

void ScriptedHost::WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) {
  const std::size_t first_step = cursor_;
  bool clock_set = false;
  while (cursor_ < steps_.size()) {
    const ScriptStep& step = steps_[cursor_];
    if (step.kind == ScriptStep::Kind::kWait) {
      // A wait is passed at once and only moves the due time, which holds back the steps after it.
      // Waits in a row add up: at 0 ms, wait:100 wait:50 makes the next step due at 150. If the
      // old due time has gone by, the wait counts from now.
      due_ms_ = std::max(due_ms_, now_ms_) + step.wait_ms;
      ++cursor_;
      continue;
    }
    if (now_ms_ < due_ms_) break;
    if (step.kind == ScriptStep::Kind::kShot || step.kind == ScriptStep::Kind::kText) {
      // Only once the program has handled everything before the shot and
      // gone once round its waiting loop, so what a pass draws after its
      // first look at the keyboard (the selected title's underline) shows.
      if (reason != WaitFor::kKey || !events.empty() || idle_key_waits_ == 0) break;
      // Taking a shot adds no event, so shots in a row copy the same frame within one call.
      shots_.push_back({step.name, last_frame_, step.kind == ScriptStep::Kind::kText});
    } else if (step.kind == ScriptStep::Kind::kBreak) {
      events.push_back({InputEvent::Kind::kBreak, {}});
    } else if (step.kind == ScriptStep::Kind::kSecret) {
      throw std::invalid_argument(Tr("a password key of the script was not given"));
    } else if (step.kind == ScriptStep::Kind::kSetClock) {
      wall_offset_ms_ += step.wait_ms;
      clock_set = true;
    } else {
      events.push_back({InputEvent::Kind::kKey, step.key});
    }
    ++cursor_;
  }
  // An event or a wait for another reason starts the count over. The first empty key wait makes it
  // 1, and the next one may take a shot.
  const bool idle = events.empty() && reason == WaitFor::kKey;
  idle_key_waits_ = idle ? idle_key_waits_ + 1 : 0;
  // A set clock ends the wait at once, as the desktop host's does.
  if (!events.empty() || clock_set) {
    stalled_waits_ = 0;
    return;
  }
  // The run ends only once the script's last wait has run out; a closing shot has been taken by
  // the loop above before this throws.
  if (cursor_ == steps_.size() && reason == WaitFor::kKey && now_ms_ >= due_ms_) {
    throw ScriptExhausted();
  }
  // A real host wakes when its wait ends, so the clock jumps to the same
  // instant; but a due shot is taken on the loop's next pass at once, as a
  // person looks at the screen the moment it has settled.
  const bool shot_due = cursor_ < steps_.size() &&
                        (steps_[cursor_].kind == ScriptStep::Kind::kShot ||
                         steps_[cursor_].kind == ScriptStep::Kind::kText) &&
                        reason == WaitFor::kKey && now_ms_ >= due_ms_;
  // A wait with no deadline lasts until the next step is due.
  std::int64_t step_ms = shot_due || wait_ms == 0 ? 0 : wait_ms;
  if (due_ms_ > now_ms_) {
    // The earlier of the caller's end and the due time wins: a 200 ms wait at 1000 with a step due
    // at 1050 moves the clock by 50, and the next call reaches the step.
    step_ms = step_ms < 0 ? due_ms_ - now_ms_ : std::min<std::int64_t>(step_ms, due_ms_ - now_ms_);
  }
  // A wait with no deadline and nothing due is still negative here; it moves no time and counts as
  // stalled unless the cursor moved.
  step_ms = std::max<std::int64_t>(step_ms, 0);
  now_ms_ += step_ms;
  CheckProgress(step_ms > 0 || cursor_ != first_step);
}

void ScriptedHost::CheckProgress(bool progressed) {
  stalled_waits_ = progressed ? 0 : stalled_waits_ + 1;
  if (stalled_waits_ > kMostStalledWaits) {
    throw ScriptStalled(Fill(Tr("the program waited {1} times in a row without the clock moving"),
                             {std::to_string(stalled_waits_)}));
  }
  // Key waits past the last due time have already thrown ScriptExhausted, so this catches waits
  // for other reasons that keep moving the clock.
  if (cursor_ == steps_.size() && now_ms_ - due_ms_ > kMostRunOnMs) {
    throw ScriptStalled(Tr("the program still waits an hour after the script's last step"));
  }
}

LocalTime ScriptedHost::Now() {
  const std::int64_t start_ms =
      ((start_.hour * 60 + start_.minute) * 60 + start_.second) * 1000 + start_.millisecond;
  const std::int64_t total_ms = start_ms + now_ms_ + wall_offset_ms_;
  // Floored: a clock set back may reach the days before the start.
  const std::int64_t day_ms = (total_ms % 86400000 + 86400000) % 86400000;
  // Without day_ms the total is a whole number of days, so the division is exact. One second
  // before a midnight start, total_ms is -1000 and day_ms 86399000, which gives -1 day and
  // 23:59:59.
  const std::int64_t days =
      DaysFromCivil(start_.year, start_.month, start_.day) + (total_ms - day_ms) / 86400000;
  LocalTime now;
  CivilFromDays(days, now.year, now.month, now.day);
  // Sunday is 0. The remainder may be as low as -6, and adding 11 keeps the sum positive: day 0
  // gives 4, day -1 gives 3.
  now.day_of_week = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  now.hour = static_cast<int>(day_ms / 3600000);
  now.minute = static_cast<int>(day_ms / 60000 % 60);
  now.second = static_cast<int>(day_ms / 1000 % 60);
  now.millisecond = static_cast<int>(day_ms % 1000);
  return now;
}

int ScriptedHost::KeysLeft() const {
  int keys = 0;
  for (std::size_t i = cursor_; i < steps_.size(); ++i) {
    const ScriptStep::Kind kind = steps_[i].kind;
    if (kind == ScriptStep::Kind::kKey || kind == ScriptStep::Kind::kBreak) ++keys;
  }
  return keys;
}

}  // namespace velmora
