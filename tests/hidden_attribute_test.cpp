#include "os/hidden_attribute.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "runtime/dir_search.h"
#include "runtime/embedding.h"
#include "support/temp_dir.h"

// Windows only: the hidden and system attributes leave a record out of the
// listing as a leading dot does, and opening it by name still works.

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Listing(const fs::path& directory) {
  std::string names;
  SearchRec record;
  for (FindFirst(Text((directory / "*.*").string()), kArchiveAttribute, record); DosError() == 0;
       FindNext(record)) {
    if (!names.empty()) names += ' ';
    names += std::string(record.name.View());
  }
  return names;
}

TEST(HiddenAttributeTest, HiddenAndSystemFilesAreLeftOutAsDotFilesAre) {
  const TempDir temp;
  const fs::path records = temp.Path() / "ZAZNAMY";
  struct Case {
    const char* name;
    const char* attrib;  // the attrib command's switch, or none
    bool hidden;
  };
  const Case cases[] = {
      {"ADRESAR.TXT", nullptr, false},
      {"SKRYTY.TXT", "+h", true},
      {"SYSTEM.TXT", "+s", true},
      {"CTENI.TXT", "+r", false},
  };
  for (const Case& entry : cases) {
    WriteFileBytes(records / entry.name, "zaznam\r\n");
    if (entry.attrib == nullptr) continue;
    const std::string command =
        std::string("attrib ") + entry.attrib + " \"" + (records / entry.name).string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  for (const Case& entry : cases) {
    EXPECT_EQ(HasHiddenAttribute(records / entry.name), entry.hidden) << entry.name;
  }
  EXPECT_FALSE(HasHiddenAttribute(records / "CHYBI.TXT"));
  // Out by its name, whatever its attributes (wine gives dot-files the
  // hidden one, Windows does not).
  WriteFileBytes(records / ".TECKA.TXT", "zaznam\r\n");
  EXPECT_EQ(Listing(records), "ADRESAR.TXT CTENI.TXT");
  // A mark set later leaves the folder's time as it was; the folder's time
  // cannot be set back here, so it ages past the listing cache's quiet time.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(Listing(records), "ADRESAR.TXT CTENI.TXT");
  const std::string hide = "attrib +h \"" + (records / "ADRESAR.TXT").string() + "\"";
  ASSERT_EQ(std::system(hide.c_str()), 0);
  EXPECT_EQ(Listing(records), "CTENI.TXT");
  // A read-only file would outlast the temporary directory.
  const std::string writable = "attrib -r \"" + (records / "CTENI.TXT").string() + "\"";
  EXPECT_EQ(std::system(writable.c_str()), 0);
}

}  // namespace
}  // namespace velmora
