#pragma once

#include <string_view>

namespace velmora {

// A console that the process's own start made (a double-click on Windows)
// closes with the process, before anyone has read its last lines. After an
// exit `code` other than 0 and 255, when the process is that console's only
// one and both standard input and output are the console, writes `line` on
// it and waits for a key. Nothing else changes anything: another process on
// the console (a command prompt), a redirected stream, or a system whose
// consoles outlive their programs (POSIX). Returns `code`.
int HoldConsoleAfterFailure(int code, std::string_view line);

}  // namespace velmora
