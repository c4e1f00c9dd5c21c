#pragma once

namespace velmora {

// The entry password dialog: returns once EntryPassword has been typed; after
// the third wrong one it closes graphics mode and ends the program with code 0.
void AskEntryPassword();

}  // namespace velmora
