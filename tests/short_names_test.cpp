/*
 * Gives ShortNames lists of host names and checks the DOS 8.3 names it returns, the name for entry
 * i at index i. Whole lists are needed because one name's result depends on the others: names that
 * collide get different numbers after a "~", handed out in byte order. Later tests drive those
 * numbers up until the base must shrink, and use the optional second argument, the highest number
 * allowed, to reach the hashed names that come after it.
 */
#include "runtime/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Each case is one call, so names compete only within their case. Both lists must have the same
// length and order, as they are compared index by index.
struct ShortNameCase {
  const char* label;
  std::vector<std::string> host_names;
  std::vector<std::string> short_names;
};

// A name that fits apart from its case is only put in capitals, unless a twin has that name
// already. A greater change brings a numbered tail even where the result would fit, so "my file"
// is MYFILE~1. The tail counts towards the eight characters: "verylongname" keeps six and becomes
// VERYLO~1. Numbers run separately for each extension, so LONGNA~1.TXT and LONGNA~1.DOC can stand
// side by side. Of the case twins NOTES.TXT comes first, since capitals sort before small letters.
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
  // These two share the base RECORD, so here the order decides: "record a.txt" sorts first and
  // gets ~1 although it is given second. The other pair has two different bases, and both its
  // names get ~1.
  const std::vector<std::string> same_prefix = {"record b.txt", "record a.txt"};
  EXPECT_EQ(ShortNames(same_prefix), (std::vector<std::string>{"RECORD~2.TXT", "RECORD~1.TXT"}));
  EXPECT_EQ(ShortNames(backward), (std::vector<std::string>{"ALPHAR~1.TXT", "BETARE~1.TXT"}));
}

TEST(ShortNamesTest, ShortensTheBaseWhenTheNumberGrows) {
  std::vector<std::string> host_names;
  // The names are made in byte order, so the one at index i gets number i + 1.
  for (char c = 'a'; c <= 'j'; ++c) host_names.push_back(std::string("longname ") + c + ".txt");
  const std::vector<std::string> short_names = ShortNames(host_names);
  EXPECT_EQ(short_names[0], "LONGNA~1.TXT");
  EXPECT_EQ(short_names[8], "LONGNA~9.TXT");
  // "~10" takes three of the eight characters and leaves five for the base, where "~9" left six.
  EXPECT_EQ(short_names[9], "LONGN~10.TXT");
}

// Shortened for a longer number, one base's names can be another's: the
// first in byte order has it.
TEST(ShortNamesTest, BasesMeetOnceShortened) {
  std::vector<std::string> host_names;
  for (char c = '0'; c <= '9'; ++c) host_names.push_back(std::string("longname ") + c + ".txt");
  // A blank sorts before the dot, so the name with ten blanks comes first and the one with a
  // single blank last.
  for (std::size_t blanks = 1; blanks <= 10; ++blanks)
    host_names.push_back("longn" + std::string(blanks, ' ') + ".txt");
  const std::vector<std::string> short_names = ShortNames(host_names);
  EXPECT_EQ(short_names[8], "LONGNA~9.TXT");
  // The tenth name of base LONGNA is cut to LONGN for its two-digit number. LONGN~10 already
  // belongs to a "longn" name, which sorts earlier, so it moves on to 11.
  EXPECT_EQ(short_names[9], "LONGN~11.TXT");
  EXPECT_EQ(short_names[10], "LONGN~10.TXT");  // "longn .txt" is the last of its base
  EXPECT_EQ(short_names[19], "LONGN~1.TXT");
}

TEST(ShortNamesTest, ManySimilarNamesStayUniqueAndShort) {
  constexpr int kNumberedNames = 1200;
  std::vector<std::string> host_names;
  host_names.reserve(kNumberedNames + 2);
  for (int i = 0; i < kNumberedNames; ++i)
    host_names.push_back("document number " + std::to_string(i) + ".txt");
  // These two are valid names that the numbering would reach by itself, at 7 and at 100, where the
  // base has shrunk to four characters. They must keep their names, and the numbering has to step
  // over them.
  host_names.push_back("DOCUME~7.TXT");
  host_names.push_back("DOCU~100.TXT");
  const std::vector<std::string> short_names = ShortNames(host_names);
  // A set drops duplicates, so equal sizes mean that no two names are the same.
  EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(),
            host_names.size());
  for (const std::string& name : short_names) {
    // The dot's position is also the length of the base.
    const std::size_t dot = name.find('.');
    EXPECT_LE(dot, 8u) << name;
    EXPECT_EQ(name.substr(dot), ".TXT") << name;
  }
  EXPECT_EQ(short_names.back(), "DOCU~100.TXT");
}

// Past the last numbered tail a name gets a hashed one; a small limit stands
// in for the ten million names it takes to get there for real.
TEST(ShortNamesTest, StayEightDotThreeAndUniquePastTheNumberedTails) {
  constexpr int kRecordNames = 400;
  std::vector<std::string> host_names;
  host_names.reserve(kRecordNames + 2);
  for (int i = 0; i < kRecordNames; ++i) {
    host_names.push_back("record " + std::to_string(i) + ".txt");
  }
  host_names.push_back("RE~5.TXT");
  host_names.push_back("plain.txt");
  // Each letter is optional because the base shrinks as the number grows: RECORD~9, then RECOR~10.
  const std::regex numbered("R?E?C?O?R?D?~([0-9]+)\\.TXT");
  // Two letters of the base, four hex digits, the tilde and one digit make exactly eight
  // characters.
  const std::regex hashed("RE[0-9A-F]{4}~[1-9]\\.TXT");
  // The limits leave different numbers of names to be hashed: at least 399 of the 400 at limit 1,
  // 391 at 9 and 301 at 99.
  for (const int last_numbered_tail : {1, 9, 99}) {
    SCOPED_TRACE(last_numbered_tail);
    const std::vector<std::string> short_names = ShortNames(host_names, last_numbered_tail);
    EXPECT_EQ(std::set<std::string>(short_names.begin(), short_names.end()).size(),
              host_names.size());
    int hashed_count = 0;
    for (std::size_t i = 0; i < std::size_t{kRecordNames}; ++i) {
      std::smatch number;
      if (std::regex_match(short_names[i], number, numbered)) {
        EXPECT_LE(std::stoi(number[1]), last_numbered_tail) << short_names[i];
      } else {
        EXPECT_TRUE(std::regex_match(short_names[i], hashed)) << short_names[i];
        ++hashed_count;
      }
    }
    // The records share one base and one extension, so each number can serve only one of them, and
    // all the others must be hashed.
    EXPECT_GE(hashed_count, kRecordNames - last_numbered_tail);
    EXPECT_EQ(short_names[kRecordNames], "RE~5.TXT");
    EXPECT_EQ(short_names[kRecordNames + 1], "PLAIN.TXT");
    // The same names given backwards, with the result turned round again to line up by index: a
    // hashed name must not depend on the input order either.
    std::vector<std::string> reversed(host_names.rbegin(), host_names.rend());
    std::vector<std::string> reversed_names = ShortNames(reversed, last_numbered_tail);
    std::reverse(reversed_names.begin(), reversed_names.end());
    EXPECT_EQ(reversed_names, short_names);
  }
}

// A limit of 11 ends in the middle of the two-digit numbers. The tenth and eleventh of the twelve
// names must still get theirs, and only the twelfth is hashed.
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
  // With limit 1 "record 0.txt" takes the only number, so "record 1.txt" at index 1 must be
  // hashed.
  const std::vector<std::string> pair = {"record 0.txt", "record 1.txt"};
  const std::string first_choice = ShortNames(pair, 1)[1];
  ASSERT_TRUE(std::regex_match(first_choice, std::regex("RE[0-9A-F]{4}~1\\.TXT"))) << first_choice;
  // In REhhhh~1.TXT, h being a hex digit, the number is at index 7. It is one character, so only 1
  // to 9 will do.
  const auto with_number = [&](int number) {
    std::string name = first_choice;
    name[7] = static_cast<char>('0' + number);
    return name;
  };
  for (const int taken : {1, 2, 5, 8, 9}) {
    SCOPED_TRACE(taken);
    std::vector<std::string> host_names = pair;
    // These are valid short names and keep themselves, which blocks the numbers 1 to taken for
    // "record 1.txt".
    for (int number = 1; number <= taken; ++number) host_names.push_back(with_number(number));
    const std::string given = ShortNames(host_names, 1)[1];
    if (taken < 9) {
      // With 1 and 2 taken, for example, the name must end in ~3 behind the same four digits.
      EXPECT_EQ(given, with_number(taken + 1));
    } else {
      EXPECT_TRUE(std::regex_match(given, std::regex("RE[0-9A-F]{4}~[1-9]\\.TXT"))) << given;
      // The first six characters are RE and the hex digits. RE stays, so a difference means other
      // digits.
      EXPECT_NE(given.substr(0, 6), first_choice.substr(0, 6));
    }
  }
}

}  // namespace
}  // namespace velmora
