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
#include <regex>
#include <set>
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

struct ShortNameCase {
  const char* label;
  std::vector<std::string> host_names;
  std::vector<std::string> short_names;
};

TEST(ShortNamesTest, MapsHostNamesToDosNames) {
  const std::vector<ShortNameCase> cases = {
      {"valid apart from case", {"notes.txt", "Readme", "A"}, {"NOTES.TXT", "README", "A"}},
      {"allowed punctuation", {"a-b_c!~1.$$$", "{x}@'`.^#%"}, {"A-B_C!~1.$$$", "{X}@'`.^#%"}},
      {"every character a short name may hold",
       {"!#$%&'().-@^", "_`{}~.&()", "abcdefgh.ijk", "lmnopqrs.tuv", "wxyz0123.456", "789"},
       {"!#$%&'().-@^", "_`{}~.&()", "ABCDEFGH.IJK", "LMNOPQRS.TUV", "WXYZ0123.456", "789"}},
      {"long base", {"verylongname.text"}, {"VERYLO~1.TEX"}},
      {"blanks removed", {"a long name.txt", "my file"}, {"ALONGN~1.TXT", "MYFILE~1"}},
      {"blank in the extension", {"x.tx t"}, {"X~1.TXT"}},
      {"several dots: last extension", {"archive.tar.gz", "a.b.c"}, {"ARCHIV~1.GZ", "AB~1.C"}},
      {"trailing dot", {"name."}, {"NAME~1"}},
      {"too long in both parts", {"12345678.1234"}, {"123456~1.123"}},
      {"leading dot is not an extension",
       {".profile", ".hidden.txt"},
       {"PROFIL~1", "HIDDEN~1.TXT"}},
      {"nothing left of the base", {" .txt"}, {"_~1.TXT"}},
      {"forbidden characters",
       {"a+b.txt", "x=y", "\"*,/:;<", ">?[\\]|\x7F"},
       {"A_B~1.TXT", "X_Y~1", "______~1", "______~2"}},
      {"one _ per UTF-8 character",
       {"\xCE\xA9"
        "aj.txt",
        "\xE2\x82\xAC"},
       {"_AJ~1.TXT", "_~1"}},
      {"Latin letters lose their diacritics, others stay _",
       {"cen\xC3\xADk.txt",
        "\xC4\x8D"
        "aj \xE2\x82\xAC.txt",
        "Stra\xC3\x9F"
        "e.doc"},
       {"CENIK~1.TXT", "CAJ_~1.TXT", "STRASS~1.DOC"}},
      {"stray high bytes", {"\xFF\xFE.txt"}, {"__~1.TXT"}},
      {"case twins: byte order keeps the name",
       {"notes.txt", "NOTES.TXT", "Notes.txt"},
       {"NOTES~2.TXT", "NOTES.TXT", "NOTES~1.TXT"}},
      {"existing ~N name is kept, the generated one moves on",
       {"longname1.txt", "LONGNA~1.TXT"},
       {"LONGNA~2.TXT", "LONGNA~1.TXT"}},
      {"generated names collide with each other",
       {"longname1.txt", "longname2.txt", "longname3.doc"},
       {"LONGNA~1.TXT", "LONGNA~2.TXT", "LONGNA~1.DOC"}},
  };
  for (const ShortNameCase& name_case : cases) {
    SCOPED_TRACE(name_case.label);
    EXPECT_EQ(ShortNames(name_case.host_names), name_case.short_names);
  }
}

TEST(ShortNamesTest, NumbersFollowByteOrderWhateverTheInputOrder) {
  const std::vector<std::string> forward = {"beta report.txt", "alpha report.txt"};
  const std::vector<std::string> backward = {"alpha report.txt", "beta report.txt"};
  EXPECT_EQ(ShortNames(forward), (std::vector<std::string>{"BETARE~1.TXT", "ALPHAR~1.TXT"}));
  const std::vector<std::string> same_prefix = {"record b.txt", "record a.txt"};
  EXPECT_EQ(ShortNames(same_prefix), (std::vector<std::string>{"RECORD~2.TXT", "RECORD~1.TXT"}));
  EXPECT_EQ(ShortNames(backward), (std::vector<std::string>{"ALPHAR~1.TXT", "BETARE~1.TXT"}));
}

TEST(ShortNamesTest, ShortensTheBaseWhenTheNumberGrows) {
  std::vector<std::string> host_names;
  for (char c = 'a'; c <= 'j'; ++c) host_names.push_back(std::string("longname ") + c + ".txt");
  const std::vector<std::string> short_names = ShortNames(host_names);
  EXPECT_EQ(short_names[0], "LONGNA~1.TXT");
  EXPECT_EQ(short_names[8], "LONGNA~9.TXT");
  EXPECT_EQ(short_names[9], "LONGN~10.TXT");
}

// Shortened for a longer number, one base's names can be another's: the
// first in byte order has it.
TEST(ShortNamesTest, BasesMeetOnceShortened) {
  std::vector<std::string> host_names;
  for (char c = '0'; c <= '9'; ++c) host_names.push_back(std::string("longname ") + c + ".txt");
  for (std::size_t blanks = 1; blanks <= 10; ++blanks)
    host_names.push_back("longn" + std::string(blanks, ' ') + ".txt");
  const std::vector<std::string> short_names = ShortNames(host_names);
  EXPECT_EQ(short_names[8], "LONGNA~9.TXT");
  EXPECT_EQ(short_names[9], "LONGN~11.TXT");
  EXPECT_EQ(short_names[10], "LONGN~10.TXT");  // "longn .txt" is the last of its base
  EXPECT_EQ(short_names[19], "LONGN~1.TXT");
}

TEST(ShortNamesTest, ManySimilarNamesStayUniqueAndShort) {
  std::vector<std::string> host_names;
  for (int i = 0; i < 1200; ++i)
    host_names.push_back("document number " + std::to_string(i) + ".txt");
  host_names.push_back("DOCUME~7.TXT");
  host_names.push_back("DOCU~100.TXT");
  const std::vector<std::string> short_names = ShortNames(host_names);
  EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(),
            host_names.size());
  for (const std::string& name : short_names) {
    const std::size_t dot = name.find('.');
    EXPECT_LE(dot, 8u) << name;
    EXPECT_EQ(name.substr(dot), ".TXT") << name;
  }
  EXPECT_EQ(short_names.back(), "DOCU~100.TXT");
}

// Past the last numbered tail a name gets a hashed one; a small limit stands
// in for the ten million names it takes to get there for real.
TEST(ShortNamesTest, StayEightDotThreeAndUniquePastTheNumberedTails) {
  std::vector<std::string> host_names;
  for (int i = 0; i < 400; ++i) host_names.push_back("record " + std::to_string(i) + ".txt");
  host_names.push_back("RE~5.TXT");
  host_names.push_back("plain.txt");
  const std::regex numbered("R?E?C?O?R?D?~([0-9]+)\\.TXT");
  const std::regex hashed("RE[0-9A-F]{4}~[1-9]\\.TXT");
  for (const int last_numbered_tail : {1, 9, 99}) {
    SCOPED_TRACE(last_numbered_tail);
    const std::vector<std::string> short_names = ShortNames(host_names, last_numbered_tail);
    EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(),
              host_names.size());
    int hashed_count = 0;
    for (std::size_t i = 0; i < 400; ++i) {
      std::smatch number;
      if (std::regex_match(short_names[i], number, numbered)) {
        EXPECT_LE(std::stoi(number[1]), last_numbered_tail) << short_names[i];
      } else {
        EXPECT_TRUE(std::regex_match(short_names[i], hashed)) << short_names[i];
        ++hashed_count;
      }
    }
    EXPECT_GE(hashed_count, 400 - last_numbered_tail);
    EXPECT_EQ(short_names[400], "RE~5.TXT");
    EXPECT_EQ(short_names[401], "PLAIN.TXT");
    std::vector<std::string> reversed(host_names.rbegin(), host_names.rend());
    std::vector<std::string> reversed_names = ShortNames(reversed, last_numbered_tail);
    std::reverse(reversed_names.begin(), reversed_names.end());
    EXPECT_EQ(reversed_names, short_names);
  }
}

TEST(ShortNamesTest, KeepTheLastNumberedTailsAtTheirFullLength) {
  std::vector<std::string> host_names;
  for (char c = 'a'; c <= 'l'; ++c) host_names.push_back(std::string("longname ") + c + ".t");
  const std::vector<std::string> short_names = ShortNames(host_names, 11);
  EXPECT_EQ(short_names[9], "LONGN~10.T");
  EXPECT_EQ(short_names[10], "LONGN~11.T");
  EXPECT_TRUE(std::regex_match(short_names[11], std::regex("LO[0-9A-F]{4}~1\\.T")))
      << short_names[11];
}

// A hashed tail whose name is taken goes on to the next number with the same
// digits, and only once all nine are taken to other digits.
TEST(ShortNamesTest, AHashedTailThatIsTakenProbesTheNextNumbers) {
  const std::vector<std::string> pair = {"record 0.txt", "record 1.txt"};
  const std::string first_choice = ShortNames(pair, 1)[1];
  ASSERT_TRUE(std::regex_match(first_choice, std::regex("RE[0-9A-F]{4}~1\\.TXT"))) << first_choice;
  const auto with_number = [&](int number) {
    std::string name = first_choice;
    name[7] = static_cast<char>('0' + number);
    return name;
  };
  for (const int taken : {1, 2, 5, 8, 9}) {
    SCOPED_TRACE(taken);
    std::vector<std::string> host_names = pair;
    for (int number = 1; number <= taken; ++number) host_names.push_back(with_number(number));
    const std::string given = ShortNames(host_names, 1)[1];
    if (taken < 9) {
      EXPECT_EQ(given, with_number(taken + 1));
    } else {
      EXPECT_TRUE(std::regex_match(given, std::regex("RE[0-9A-F]{4}~[1-9]\\.TXT"))) << given;
      EXPECT_NE(given.substr(0, 6), first_choice.substr(0, 6));
    }
  }
}

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_dir_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(previous_dir_); }

  static void Touch(const fs::path& path) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }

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
  const fs::path dir_ = temp_.Path();
  fs::path previous_dir_;
};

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
    fs::last_write_time("ZAZNAMY", fs::file_time_type::clock::now() - std::chrono::hours(1), error);
  };
  quiet();
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), std::vector<std::string>{"A.TXT"});
  Touch("ZAZNAMY/b.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  quiet();
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
  fs::rename("ZAZNAMY/b.txt", "ZAZNAMY/c.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "C.TXT"}));

  // Another directory under the same name.
  fs::rename("ZAZNAMY", "OLD");
  Touch("ZAZNAMY/d.txt");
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
    record.name = "OLD.TXT";
    FindFirst(search.pattern, kArchiveAttribute, record);
    EXPECT_EQ(DosError(), search.error);
    FindNext(record);
    EXPECT_EQ(DosError(), 18);
  }
}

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
    WriteFileBytes(fs::path("ZAZNAMY") / fs::path(entry.host_name), entry.short_name);
  }
  std::vector<std::string> expected;
  for (const Case& entry : cases) expected.emplace_back(entry.short_name);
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
  fs::create_directory_symlink("sub", "Zaznamy/sublink");
  ASSERT_EQ(mkfifo("Zaznamy/pipe", 0600), 0);

  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (dir_ / "Zaznamy/socket").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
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
    std::ofstream("ZAZNAMY/readme.txt") << "regular";
    ASSERT_TRUE(MakeOddEntry(fs::path("ZAZNAMY") / entry.other, entry.kind));
    const std::vector<std::string> listed = FindAll("ZAZNAMY\\*.*");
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
  Touch("target.txt");
  EXPECT_EQ(FindAll("ZAZNAMY\\*.*"), (std::vector<std::string>{"A.TXT", "LINK.TXT"}));
}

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
