#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

// For a death test's child, which makes a host: a session of its own and
// standard input from /dev/null, so the host finds no terminal. On the one it
// inherits, the host would change the user's terminal settings (and leave
// them changed when the child dies), and in a background job the child would
// be stopped by SIGTTOU, stopping the whole suite with it.
inline void DetachFromTerminal() {
  setsid();
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  dup2(null_fd, STDIN_FILENO);
  if (null_fd != STDIN_FILENO) close(null_fd);
}

}  // namespace velmora
#endif
