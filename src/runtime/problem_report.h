#pragma once

#include <string_view>

namespace velmora {

// Tells the user, beside the console, that `file_name` was not found in the
// current directory, naming that directory: the console's "NENALEZEN !!!"
// names neither.
void ReportMissingFile(std::string_view file_name);

}  // namespace velmora
