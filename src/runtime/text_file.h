#pragma once

#include <cstdio>

#include "text/text.h"

namespace velmora {

// A text file open for reading, read as DOS text: lines end at CR (a LF right
// after it belongs to the line end), character 26 ends the readable text.
struct TextFile {
  std::FILE* stream = nullptr;
  bool at_end_mark = false;  // character 26 seen: every later line is empty
};

// Opens `name` (DOS separators allowed) for reading, a file already open in
// `file` being closed first. Components missing as written are found ignoring
// case or by short name (see HostPath), a regular file before anything else.
// Returns 0, or a nonzero DOS-style code without ending the program: 2 not
// found, 3 path not found, 4 too many open files, 5 access denied (also for a
// directory, a FIFO, a socket or a device: only regular files are read).
int OpenTextFile(TextFile& file, const Text& name);

// The characters before the next CR or 26, at most 255 (the rest of the line
// is skipped); then skips the CR and a LF after it. A LF elsewhere is a
// character of the line. Empty past the end, after a 26 and on a file that is
// not open. Reads as a stream, so a line of any length costs no memory. A read
// error is a run-time failure with the OS error number.
Text ReadTextLine(TextFile& file);

// Closing a closed file does nothing. A failure to close is a run-time failure
// with the OS error number; the file counts as closed afterwards.
void CloseTextFile(TextFile& file);

}  // namespace velmora
