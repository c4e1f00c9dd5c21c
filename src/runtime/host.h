#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/framebuffer.h"
#include "runtime/build_info.h"

namespace velmora {

// One key as the keyboard BIOS reports it: a character code with the scan
// code of its key, or character 0 for a key without one (the program then
// reads 0 and the scan code as two bytes).
struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// What the outside world can tell the program between two waits.
struct InputEvent {
  enum class Kind : std::uint8_t { kKey, kBreak };
  Kind kind = Kind::kKey;
  KeyStroke key;
};

// Local calendar time as the DOS clock services report it.
struct LocalTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int day_of_week = 2;  // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The one door from the runtime to the machine. The graphics kernel and the
// DOS services call it; the program never does. Hosts live under src/hosts/:
// a window or the page for users, the scripted host for tests and tools.
class Host {
 public:
  virtual ~Host() = default;

  // Called by InitGraph. Returns false when no display can be shown to a
  // person; the surface then reports a negative GraphResult.
  virtual bool OpenDisplay() = 0;

  // Called by CloseGraph and at process end; harmless when nothing is open.
  virtual void CloseDisplay() = 0;

  // Called at the program's waiting points only when the frame changed since
  // the last call; `frame` holds palette indices and the colour of index 0.
  // Every pixel that differs from the last presentation lies in `changed`
  // (the whole frame on the first presentation after OpenDisplay and when
  // index 0's colour changed), so a host may convert and send only that.
  virtual void Present(const Framebuffer& frame, const Box& changed) = 0;

  // Called by the presentation benchmarks only, after Present: returns once
  // the display server holds every frame presented so far, so that a timed
  // presentation ends where a bare client's put and round trip end. The X11
  // host waits for a round trip; the others return at once (a Win32 program
  // cannot wait past what its Present does).
  virtual void WaitUntilPresented() {}

  // Why the program waits: for a key (a polling loop or a key read), or for the
  // end of a pause. Only the scripted host cares: a script that has run out
  // while the program waits for a key is an error there.
  enum class WaitFor : std::uint8_t { kKey, kPauseEnd };

  // Waits at most `wait_ms` (0 = just look, kUntilInput = no deadline, never
  // more than kMaxWaitMs otherwise) for input and appends what arrived to `events`, in order.
  // Returns as soon as something arrived or a break (window closed, Ctrl+Break, a signal) came,
  // with or without a display; may return early with nothing, for instance
  // when the wall clock was set. Without a display it only waits for a break.
  //
  // The waiting rule, which the platform applies and every host relies on:
  // everything time-dependent that the program shows (the clock and its
  // day/night glyph) changes only when the wall clock passes a whole second,
  // and between two such instants every waiting loop repaints the same
  // pixels. So a look at the keyboard that finds nothing (KeyPressed), once
  // a pass of the loop has changed no pixel, waits until input arrives or the
  // wall clock passes its next whole second (IdleWaitMs); after a pass that
  // changed the frame it only looks, since that pass may still draw after
  // its look (the selected title's underline). ReadKey waits until a key,
  // with no deadline; Delay until its end; a break ends every wait at once.
  // A host therefore needs no timer of its own.
  virtual void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) = 0;

  // A monotonic millisecond clock for pauses.
  virtual std::int64_t SteadyMs() = 0;

  // The wall clock in local time, to the millisecond.
  virtual LocalTime Now() = 0;

  // Console output, already UTF-8; shown at once (no buffering left behind).
  virtual void ConsoleWrite(std::string_view utf8) = 0;

  // Called once the program has taken a break and written its "^C", before
  // the teardown: a host whose teardown may wait on something it does not
  // control bounds the time to the process's end here.
  virtual void BreakEnding() {}

  // Called by CloseGraph: the text screen comes back cleared where there is one.
  virtual void ConsoleClear() = 0;

  // A line for the user beside the console, never mixed into it (the console's
  // bytes stay exactly the program's): what a terse console line leaves out.
  // Desktop hosts write it to standard error, which is the default.
  virtual void ReportProblem(std::string_view line);

  // The texts of the build that the About box shows. Only a host that shows
  // the program to a person reports the real ones; test hosts report fixed
  // texts, so frames do not depend on the toolchain.
  virtual BuildInfo Build() = 0;
};

// The host the runtime talks to, attached by a HostAttachment.
Host& ActiveHost();

}  // namespace velmora
