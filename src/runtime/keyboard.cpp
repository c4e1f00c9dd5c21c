/*
 * Turns the host's input events into a queue of bytes that the program takes one at a time.
 * Waiting only fills the queue or marks a break as pending; CheckBreak later ends the program,
 * outside the wait. The journal keeps a parallel queue, so each byte pushed or popped here must be
 * reported to it in step.
 */
#include "runtime/keyboard.h"

#include <vector>

#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/host.h"
#include "runtime/program_exit.h"
#include "runtime/session_journal.h"
#include "runtime/wait_rule.h"

namespace velmora {
namespace {

KeyboardState& Keyboard() {
  return Platform().keyboard;
}

void WaitForInput(int wait_ms, Host::WaitFor reason) {
  std::vector<InputEvent> events;
  ActiveHost().WaitEvents(wait_ms, reason, events);
  KeyboardState& keyboard = Keyboard();
  for (const InputEvent& event : events) {
    JournalInput(event);
    if (event.kind == InputEvent::Kind::kBreak) {
      keyboard.break_pending = true;
      continue;
    }
    // Character 0 with scan 72 queues the two bytes 0 and 72, which take two reads; character 65
    // queues one byte and its scan code is dropped.
    keyboard.queue.push_back(event.key.character);
    if (event.key.character == 0) keyboard.queue.push_back(event.key.scan);
  }
}

}  // namespace

void PollInput(int wait_ms) {
  WaitForInput(wait_ms, Host::WaitFor::kPauseEnd);
}

void CheckBreak() {
  KeyboardState& keyboard = Keyboard();
  if (!keyboard.break_pending) return;
  keyboard.break_pending = false;
  keyboard.queue.clear();
  // Emptied together with the keyboard queue, or later reads would be matched to the wrong
  // entries.
  Platform().journal.queued.clear();
  ActiveHost().ConsoleWrite("^C\n");
  ActiveHost().BreakEnding();
  ExitProgram(255);
}

bool KeyPressed() {
  // A pass that changed the frame may still draw after this look (the
  // selected title's underline): only a pass that changed nothing waits.
  const bool settled = !PresentIfChanged();
  // While bytes are queued the host is not asked, so the look returns without waiting.
  if (Keyboard().queue.empty()) {
    const int wait_ms = settled ? IdleWaitMs(ActiveHost().Now().millisecond) : 0;
    WaitForInput(wait_ms, Host::WaitFor::kKey);
  }
  CheckBreak();
  return !Keyboard().queue.empty();
}

namespace {

std::uint8_t ReadQueuedKey(bool secret) {
  PresentIfChanged();
  CheckBreak();
  KeyboardState& keyboard = Keyboard();
  // A wait may return with no key, hence the loop.
  while (keyboard.queue.empty()) {
    WaitForInput(kUntilInput, Host::WaitFor::kKey);
    CheckBreak();
  }
  const std::uint8_t key = keyboard.queue.front();
  keyboard.queue.pop_front();
  JournalRead(secret);
  return key;
}

}  // namespace

std::uint8_t ReadKey() {
  return ReadQueuedKey(false);
}

std::uint8_t ReadSecretKey() {
  return ReadQueuedKey(true);
}

}  // namespace velmora
