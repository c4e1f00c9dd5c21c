/*
 * Each write calls CheckBreak before it reaches the host, so a pending break acts before output;
 * ConsoleWriteChar relies on ConsoleWrite for this.
 */
#include "runtime/console.h"

#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "text/transliteration.h"

namespace velmora {

void ConsoleWrite(const Text& text) {
  CheckBreak();
  ActiveHost().ConsoleWrite(Cp437ToUtf8(text.View()));
}

void ConsoleWriteChar(std::uint8_t code) {
  ConsoleWrite(Text::Char(code));
}

void ConsoleWriteLine() {
  CheckBreak();
  ActiveHost().ConsoleWrite("\n");
}

}  // namespace velmora
