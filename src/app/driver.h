#pragma once

namespace velmora {

// The whole life of the program on the attached host, from the console banner
// to the closing line; returns the exit code. Every global and the platform
// start afresh, so one process can run the program many times (tests, tools).
// Graphics mode is closed on every way out; a ScriptExhausted of the scripted
// host passes through.
int RunProgram();

}  // namespace velmora
