#pragma once

#include <cstdint>

namespace velmora {

// True while a key byte waits; takes nothing. Presents a changed frame and,
// when nothing waits, waits for input until the wall clock's next whole
// second (the waiting rule in runtime/host.h), so that polling loops idle.
bool KeyPressed();

// Waits for one key byte: the character code, or 0 and then the scan code.
std::uint8_t ReadKey();
// ReadKey for a field that takes a secret: a recorded session holds the keys
// it reads only as placeholders.
std::uint8_t ReadSecretKey();

// Ends the program the way Ctrl-Break does when one is pending: the queue is
// emptied, "^C" and a line end are written, exit code 255.
void CheckBreak();

}  // namespace velmora
