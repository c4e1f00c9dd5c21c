#pragma once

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

// Writes what the memory file `file` (from Release, or -1) holds to standard
// error, closes it and sets it to -1.
void TellHeldStderr(int& file);

}  // namespace velmora
