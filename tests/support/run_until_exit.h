#pragma once

#include <optional>

#include "runtime/program_exit.h"

namespace velmora {

// Runs some of the program's steps: the exit code when they end the program,
// nothing when they return.
template <typename Steps>
std::optional<int> RunUntilExit(Steps&& steps) {
  try {
    steps();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace velmora
