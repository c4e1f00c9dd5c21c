#pragma once

#include <signal.h>

#include <array>

namespace velmora {

// The signals the program takes as a break: Ctrl+C (SIGINT), a supervisor's
// SIGTERM and the terminal closed (SIGHUP).
inline constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP};

}  // namespace velmora
