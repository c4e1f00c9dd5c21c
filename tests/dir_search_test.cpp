/*
 * Exercises the DOS-style file search, in which FindFirst and FindNext fill a SearchRec and
 * DosError tells whether a name was found. The tests build real directory trees in a temporary
 * directory that is also the current one, then compare the short upper-case names returned.
 * Several go on to open a listed name with OpenTextFile, since search and open must agree on which
 * entry a short name stands for. Others change the tree between searches to show that a reused
 * listing never hides a change. Links, FIFOs, sockets and case twins are covered on POSIX systems
 * alone.
 */
#include "runtime/dir_search.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/text_file.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/odd_entries.h"
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Makes the temporary directory current, so patterns can be relative. TearDown steps back out
// before the members are destroyed, so temp_ does not go away while it is still the current
// directory.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_dir_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(previous_dir_); }

  // Creates missing parent directories and leaves a one-byte file; an existing file is truncated
  // first.
  static void Touch(const fs::path& path) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }

  // Collects names until DosError turns nonzero. Reading the error does not clear it, so callers
  // can check afterwards why the search ended: 18 for no more files, 3 for a bad directory.
  static std::vector<std::string> FindAll(const Text& pattern) {
    std::vector<std::string> names;
    SearchRec record;
    FindFirst(pattern, kArchiveAttribute, record);
    while (DosError() == 0) {
      names.emplace_back(record.name.View());
      FindNext(record);
    }
    return names;
  }

  const TempDir temp_;
  // Initialised from temp_, so it must stay declared after it.
  const fs::path dir_ = temp_.Path();
  fs::path previous_dir_;
};

// The dot file and both subdirectories must be left out. "a long record.txt" loses its spaces,
// keeps six characters and gains a number, giving ALONGR~1.TXT.
TEST_F(FindTest, FindsOrdinaryFilesOnlyInShortNameOrder) {
  Touch("Zaznamy/zeta.txt");
  Touch("Zaznamy/Alpha.dat");
  Touch("Zaznamy/a long record.txt");
  Touch("Zaznamy/.hidden");
  Touch("Zaznamy/sub/inner.txt");
  fs::create_directory("Zaznamy/emptydir");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"),
            (std::vector<std::string>{"ALONGR~1.TXT", "ALPHA.DAT", "ZETA.TXT"}));
  EXPECT_EQ(DosError(), 18);
}

// The listing is reused only while the directory shows no change; a
// directory whose time stamp is an hour old stands for one left alone.
TEST_F(FindTest, ARepeatedSearchSeesEveryChange) {
  Touch("ZAZNAMY/a.txt");
  // Windows' C library cannot date a folder back: there the folder stays
  // fresh, and each search must still see each change.
  const auto quiet = [] {
    std::error_code error;
    // The error_code overload keeps a refused time change from throwing.
    fs::last_write_time("ZAZNAMY", fs::file_time_type::clock::now() - std::chrono::hours(1), error);
  };
  // Back-dating makes the directory look settled, so the listing from the next search may be
  // reused; adding b.txt then has to invalidate it.
  quiet();
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), std::vector<std::string>{"A.TXT"});
  Touch("ZAZNAMY/b.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  quiet();
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  // A rename leaves the number of entries unchanged, so a count could not reveal it.
  fs::rename("ZAZNAMY/b.txt", "ZAZNAMY/c.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "C.TXT"}));

  // Another directory under the same name.
  fs::rename("ZAZNAMY", "OLD");
  Touch("ZAZNAMY/d.txt");
  // The path is the same but the directory is new, so a listing remembered by path alone would
  // still show A.TXT and C.TXT.
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), std::vector<std::string>{"D.TXT"});
}

TEST_F(FindTest, MatchesDosWildcardsAgainstShortNames) {
  for (const char* name : {"a.txt", "ab.txt", "abc.doc", "readme", "b.t", "long name.txt"}) {
    Touch(fs::path("d") / name);
  }
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"d\\*.*", {"A.TXT", "AB.TXT", "ABC.DOC", "B.T", "LONGNA~1.TXT", "README"}},
      {"d\\*.txt", {"A.TXT", "AB.TXT", "LONGNA~1.TXT"}},
      {"d\\a*.*", {"A.TXT", "AB.TXT", "ABC.DOC"}},
      {"d\\?.*", {"A.TXT", "B.T"}},
      {"d\\??.TXT", {"A.TXT", "AB.TXT"}},
      {"d\\*", {"README"}},
      {"d\\*.t??", {"A.TXT", "AB.TXT", "B.T", "LONGNA~1.TXT"}},
      {"d\\README", {"README"}},
      {"d\\LONGNA~1.TXT", {"LONGNA~1.TXT"}},
      {"d\\long name.txt", {}},
      {"d\\", {}},
  };
  for (const Case& search : cases) {
    SCOPED_TRACE(search.pattern);
    EXPECT_EQ(FindAll(search.pattern), search.names);
    EXPECT_EQ(DosError(), 18);
  }
}

// Directory parts may be relative or absolute and use either slash.
TEST_F(FindTest, ResolvesTheDirectoryPartIgnoringCase) {
  Touch("Mixed/Case/deep.txt");
  EXPECT_EQ(FindAll("MIXED\\CASE\\*.*"), std::vector<std::string>{"DEEP.TXT"});
  EXPECT_EQ(FindAll("mixed/case/*.*"), std::vector<std::string>{"DEEP.TXT"});
  EXPECT_EQ(FindAll(Text((dir_ / "mixed\\case\\*.*").string())),
            std::vector<std::string>{"DEEP.TXT"});
}

TEST_F(FindTest, FindsInTheCurrentDirectoryWithoutADirectoryPart) {
  Touch("here.txt");
  fs::create_directory("there");
  EXPECT_EQ(FindAll("*.*"), std::vector<std::string>{"HERE.TXT"});
}

// A directory part that is missing or names a file gives 3; an existing directory without files
// gives 18.
TEST_F(FindTest, ReportsAMissingOrFileDirectory) {
  Touch("plain.txt");
  fs::create_directory("empty");
  struct Case {
    const char* pattern;
    int error;
  };
  for (const Case& search : {Case{"missing\\*.*", 3}, Case{"plain.txt\\*.*", 3},
                             Case{"plain.txt\\sub\\*.*", 3}, Case{"empty\\*.*", 18}}) {
    SCOPED_TRACE(search.pattern);
    SearchRec record;
    // Starts from a used record, and FindNext after the failed or empty FindFirst must report 18
    // rather than carry on an earlier search.
    record.name = "OLD.TXT";
    FindFirst(search.pattern, kArchiveAttribute, record);
    EXPECT_EQ(DosError(), search.error);
    FindNext(record);
    EXPECT_EQ(DosError(), 18);
  }
}

// Interleaves two searches: starting the second must not move or end the first, so the position
// has to belong to the record and not to shared state.
TEST_F(FindTest, ASearchRecordKeepsItsOwnPlace) {
  Touch("one/a.txt");
  Touch("one/b.txt");
  Touch("two/c.txt");
  SearchRec first;
  SearchRec second;
  FindFirst("one\\*.*", kArchiveAttribute, first);
  FindFirst("two\\*.*", kArchiveAttribute, second);
  EXPECT_EQ(std::string(first.name.View()), "A.TXT");
  EXPECT_EQ(std::string(second.name.View()), "C.TXT");
  FindNext(first);
  EXPECT_EQ(DosError(), 0);
  EXPECT_EQ(std::string(first.name.View()), "B.TXT");
  FindNext(second);
  EXPECT_EQ(DosError(), 18);
}

// The system's names are wide on Windows and bytes elsewhere; the short
// names and what they open are the same on both.
TEST_F(FindTest, EveryListedNameOpensItsFileWhateverItsCharacters) {
  struct Case {
    const char8_t* host_name;
    const char* short_name;
  };
  const Case cases[] = {
      {u8"\u017elu\u0165ou\u010dk\u00fd.txt", "ZLUTOU~1.TXT"},
      {u8"\u0148.dat", "N~1.DAT"},
      {u8"\u65e5\u672c\u8a9e.txt", "___~1.TXT"},
      {u8"Cen\u00edk 2024.txt", "CENIK2~1.TXT"},
      {u8"\U0001F600 smajl\u00edk.txt", "_SMAJL~1.TXT"},
  };
  for (const Case& entry : cases) {
    // Each file holds its own expected short name, so the line read back below proves which file
    // was opened.
    WriteFileBytes(fs::path("ZAZNAMY") / fs::path(entry.host_name), entry.short_name);
  }
  std::vector<std::string> expected;
  for (const Case& entry : cases) expected.emplace_back(entry.short_name);
  // Listings come in short-name byte order, where '_' sorts after the capitals: ZLUTOU~1 comes
  // before _SMAJL~1, which comes before ___~1.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), expected);
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.short_name);
    TextFile file;
    ASSERT_EQ(OpenTextFile(file, Text(std::string("zaznamy\\") + entry.short_name)), 0);
    EXPECT_EQ(std::string(ReadTextLine(file).View()), entry.short_name);
    CloseTextFile(file);
  }
}

#ifndef _WIN32
// What only a POSIX file system holds: links, FIFOs, sockets, and names that
// differ only in case side by side.

TEST_F(FindTest, ListsLinksToFilesButNoOtherKindOfEntry) {
  Touch("Zaznamy/zeta.txt");
  Touch("Zaznamy/Alpha.dat");
  Touch("Zaznamy/a long record.txt");
  Touch("Zaznamy/sub/inner.txt");
  fs::create_symlink("zeta.txt", "Zaznamy/link.txt");
  fs::create_symlink("missing.txt", "Zaznamy/dangling.txt");
  // A link to a directory counts as a directory and stays unlisted, while the link to zeta.txt is
  // listed under its own name.
  fs::create_directory_symlink("sub", "Zaznamy/sublink");
  ASSERT_EQ(mkfifo("Zaznamy/pipe", 0600), 0);

  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (dir_ / "Zaznamy/socket").string();
  // sun_path is a fixed array, so the path and its terminating NUL must fit before the copy below.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  // bind is what creates the socket's directory entry, which the search then has to skip.
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"),
            (std::vector<std::string>{"ALONGR~1.TXT", "ALPHA.DAT", "LINK.TXT", "ZETA.TXT"}));
  EXPECT_EQ(DosError(), 18);
  close(sock);
}

// Entries the search never lists must not be what a listed name opens.
TEST_F(FindTest, AListedNameOpensTheEntryItStandsFor) {
  struct Case {
    const char* label;
    const char* other;  // made as `kind` beside the regular "readme.txt"
    OddEntry kind;
  };
  // The odd entry either spells the listed name README.TXT exactly or precedes "readme.txt" in
  // byte order, so an open that took the first match without checking its kind would pick the
  // wrong one.
  const Case cases[] = {
      {"FIFO differing in case", "Readme.TXT", OddEntry::kFifo},
      {"dangling link differing in case", "Readme.TXT", OddEntry::kDanglingLink},
      {"FIFO of the listed name", "README.TXT", OddEntry::kFifo},
      {"directory first in byte order", "README.TXT", OddEntry::kDirectory},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.label);
    fs::remove_all("ZAZNAMY");
    Touch("ZAZNAMY/readme.txt");
    // Reopening truncates the "x" from Touch, leaving "regular" as the mark that identifies the
    // right file.
    std::ofstream("ZAZNAMY/readme.txt") << "regular";
    ASSERT_TRUE(MakeOddEntry(fs::path("ZAZNAMY") / entry.other, entry.kind));
    const std::vector<std::string> listed = FindAll("ZAZNAMY\\*.*");
    // One name must remain: the odd entry is neither listed nor allowed to hide the regular file.
    ASSERT_EQ(listed.size(), 1u);
    TextFile file;
    ASSERT_EQ(OpenTextFile(file, Text("ZAZNAMY\\" + listed[0])), 0) << listed[0];
    EXPECT_EQ(std::string(ReadTextLine(file).View()), "regular");
    CloseTextFile(file);
  }
}

// A link's target comes and goes without the directory changing.
TEST_F(FindTest, ARepeatedSearchSeesALinksTargetComeAndGo) {
  const auto quiet = [] {
    fs::last_write_time("ZAZNAMY", fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  Touch("ZAZNAMY/a.txt");
  fs::create_symlink("../target.txt", "ZAZNAMY/link.txt");
  quiet();
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT"}));
  // The target lies outside ZAZNAMY, so creating it leaves that directory's time stamp an hour
  // old. A listing reused on the time stamp alone would miss LINK.TXT.
  Touch("target.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "LINK.TXT"}));
}

// An exact spelling picks its own twin. "DATA\RECORDS" matches neither exactly and is expected to
// land in Data, which comes before data in byte order.
TEST_F(FindTest, ResolvesTheDirectoryPartExactFirstAmongCaseTwins) {
  Touch("Data/Records/upper.txt");
  Touch("data/records/lower.txt");
  EXPECT_EQ(FindAll("Data\\Records\\*.*"), std::vector<std::string>{"UPPER.TXT"});
  EXPECT_EQ(FindAll("data/records/*.*"), std::vector<std::string>{"LOWER.TXT"});
  EXPECT_EQ(FindAll("DATA\\RECORDS\\*.*"), std::vector<std::string>{"UPPER.TXT"});
}
#endif

}  // namespace
}  // namespace velmora
