#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "os/directory_listing.h"
#include "runtime/dir_search.h"
#include "runtime/embedding.h"
#include "support/temp_dir.h"

// Windows only: the hidden and system attributes leave a record out of the
// listing as a leading dot does, and so do names no path opens.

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

// Each listed name and whether the system marks it hidden.
std::map<std::string, bool> HiddenMarks(const fs::path& directory) {
  std::map<std::string, bool> marks;
  DirectoryReader reader(directory);
  for (ListedEntry entry; reader.Next(entry);) marks[std::string(entry.name)] = entry.hidden;
  return marks;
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
  const std::map<std::string, bool> marks = HiddenMarks(records);
  ASSERT_EQ(marks.size(), std::size(cases));
  for (const Case& entry : cases) {
    EXPECT_EQ(marks.at(entry.name), entry.hidden) << entry.name;
  }
  // Out by its name, whatever its attributes (wine gives dot-files the
  // hidden one, Windows does not).
  WriteFileBytes(records / ".TECKA.TXT", "zaznam\r\n");
  EXPECT_EQ(Listing(records), "ADRESAR.TXT CTENI.TXT");
  // A mark set later leaves the folder's time as it was: a listing kept for
  // an unchanged folder must still see it.
  EXPECT_EQ(Listing(records), "ADRESAR.TXT CTENI.TXT");
  ASSERT_NE(Platform().search_cache.watch, nullptr);
  const std::string hide = "attrib +h \"" + (records / "ADRESAR.TXT").string() + "\"";
  ASSERT_EQ(std::system(hide.c_str()), 0);
  EXPECT_EQ(Listing(records), "CTENI.TXT");
  // A read-only file would outlast the temporary directory.
  const std::string writable = "attrib -r \"" + (records / "CTENI.TXT").string() + "\"";
  EXPECT_EQ(std::system(writable.c_str()), 0);
}

// Names Windows lists but no ordinary path reaches, made through the
// prefix that passes a name to the file system as it is; removed the same way,
// which the temporary folder's removal cannot.
class LiteralNames {
 public:
  LiteralNames(const fs::path& directory, std::vector<std::wstring> names)
      : prefix_(L"\\\\?\\" + fs::absolute(directory).native() + L"\\"), names_(std::move(names)) {
    for (const std::wstring& name : names_) std::ofstream(fs::path(prefix_ + name)) << "zaznam";
  }
  ~LiteralNames() {
    for (const std::wstring& name : names_) {
      std::error_code ignored;
      fs::remove(fs::path(prefix_ + name), ignored);
    }
  }
  LiteralNames(const LiteralNames&) = delete;
  LiteralNames& operator=(const LiteralNames&) = delete;

  bool AllExist() const {
    for (const std::wstring& name : names_) {
      if (!fs::exists(fs::path(prefix_ + name))) return false;
    }
    return true;
  }

 private:
  std::wstring prefix_;
  std::vector<std::wstring> names_;
};

TEST(WindowsNamesTest, NamesNoPathOpensAreLeftOutWithOneLinePerRead) {
  const TempDir temp;
  const fs::path records = temp.Path() / "ZAZNAMY";
  WriteFileBytes(records / "ZAZNAM.TXT", "zaznam\r\n");
  const LiteralNames unopenable(
      records, {L"CON", L"nul", L"AUX.TXT", L"COM1", L"LPT\u00B9.DAT", L"tecka.", L"mezera "});
  ASSERT_TRUE(unopenable.AllExist());
  ScriptedHost host;
  const HostAttachment attached(host);
  ResetPlatform();
  const fs::path previous = fs::current_path();
  fs::current_path(temp.Path());
  SearchRec record;
  FindFirst("ZAZNAMY\\*.*", kArchiveAttribute, record);
  EXPECT_EQ(std::string(record.name.View()), "ZAZNAM.TXT");
  FindNext(record);
  EXPECT_EQ(DosError(), 18);
  const std::string line =
      "velmora2: 7 records in ZAZNAMY have names Windows cannot open: AUX.TXT, COM1, CON, "
      "LPT\u00B9.DAT, mezera , nul, tecka.";
  EXPECT_EQ(host.Problems(), std::vector<std::string>{line});
  // The listing kept for the unchanged folder says nothing more; a change
  // reads it again, and the line comes again.
  FindFirst("ZAZNAMY\\*.*", kArchiveAttribute, record);
  EXPECT_EQ(host.Problems().size(), 1u);
  WriteFileBytes(records / "DALSI.TXT", "zaznam\r\n");
  FindFirst("ZAZNAMY\\*.*", kArchiveAttribute, record);
  EXPECT_EQ(host.Problems().size(), 2u);
  fs::current_path(previous);
  ResetPlatform();
}

}  // namespace
}  // namespace velmora
