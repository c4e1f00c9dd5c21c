#include "program/globals.h"

namespace velmora {

TextFile CfgFile;
Text EntryPassword;
bool CommandDisplay = false;
std::int32_t LogCounter = 0;
bool DialogActive = false;
bool CenterText = false;

void ResetGlobals() {
  CloseTextFile(CfgFile);
  CfgFile = TextFile{};
  EntryPassword.Clear();
  CommandDisplay = false;
  LogCounter = 0;
  DialogActive = false;
  CenterText = false;
}

}  // namespace velmora
