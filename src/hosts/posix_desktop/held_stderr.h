#pragma once

#include <functional>

namespace velmora {

// Standard error into a memory file while it lives: what libraries print
// while a display is started ahead of its time is told when the program
// reaches the point where the start belongs.
class HeldStderr {
 public:
  HeldStderr();
  ~HeldStderr();
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Gives standard error back; returns the memory file with what was
  // written meanwhile, or -1.
  int Release();

 private:
  int file_ = -1;
  int saved_ = -1;
};

// A display started ahead of its time: `start` runs with standard error
// held. When it succeeds, returns the memory file with what was written, to
// be told by TellHeldStderr when the program reaches the start's point (-1
// when there is none); when it fails, drops it and returns -1, as the start
// is tried again there, in the open, and tells its failure itself.
int StartHeldBack(const std::function<bool()>& start);

// Writes what the memory file `file` (from Release, or -1) holds to standard
// error, closes it and sets it to -1.
void TellHeldStderr(int& file);

}  // namespace velmora
