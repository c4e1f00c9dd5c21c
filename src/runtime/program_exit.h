#pragma once

#include <cstdint>

namespace velmora {

// Thrown by ExitProgram and the run-time failures; main catches it, closes the
// window and returns the code, so no exit happens deep inside the program.
struct ProgramExit {
  int code;
};

[[noreturn]] void ExitProgram(int code);

// Runs `program` on a fresh platform (nothing queued, no surface open) and
// returns the code it ended with, 0 when it returns. Graphics mode is closed on
// every way out; exceptions other than ProgramExit pass through.
int RunFromStart(void (*program)());

// Where a run-time failure was raised, shown as segment:offset in its line.
enum class FailureSite : std::uint16_t {
  kTextRead = 0x0001,
  kTextClose = 0x0002,
  kAllocBlock = 0x0003
};

// Writes "Runtime error NNN at XXXX:XXXX." on its own console line and ends
// the program with `code`.
[[noreturn]] void RunTimeFailure(int code, FailureSite site);

}  // namespace velmora
