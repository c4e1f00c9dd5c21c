#pragma once

namespace velmora {

// The screen's background: the work panel, in the listing layout the record
// listing of ZAZNAMY (searched afresh each time), and the dimmed key legend.
void DrawWorkspace();

}  // namespace velmora
