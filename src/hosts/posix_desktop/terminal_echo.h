#pragma once

namespace velmora {

// While the program runs on a terminal, the terminal does not echo control
// characters (ECHOCTL off): a Ctrl+C then shows the program's own "^C" once,
// not the terminal's "^C" before it. The settings found at the start come back
// on every way out: a normal end, exit(), a fatal signal, a stop (Ctrl+Z;
// they are taken again on continuing).
//
// Called once by the desktop host at its start; harmless when standard input
// is no terminal.
void QuietControlEcho();

// Puts the terminal's settings back; async-signal-safe, so signal handlers
// that end the process call it first. Harmless when nothing was changed.
void RestoreTerminal();

}  // namespace velmora
