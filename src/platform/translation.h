#pragma once

namespace velmora {

// The tools' messages in the user's language (LC_MESSAGES, LANGUAGE), from
// the catalogue "velmora2": locale/ beside the program (a build tree), else
// ../share/locale from it (an installation, wherever it was unpacked).
// Called once at the start of a tool's main; velmora2 itself never calls it.
void StartTranslation();

// `message` in the user's language, or `message` itself.
const char* Tr(const char* message);

}  // namespace velmora
