/*
 * Checks how DOS text is opened, read and closed, using real files in a temporary directory. The
 * steps of a test share one TextFile, so what an open, read or close leaves in it matters to the
 * next. The line tests fix how CR, LF, character 26 and the 255-character limit shape the text;
 * the open tests fix how names are matched and which DOS code a failure gives. The failure fixture
 * adds a scripted host, whose transcript shows the run-time error message.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/embedding.h"
#include "runtime/host.h"
#include "runtime/program_exit.h"
#include "support/run_until_exit.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/odd_entries.h"
#endif
#include "hosts/scripted/scripted_host.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  // Also runs when a failed ASSERT leaves a test early. Tests may have closed the file already, so
  // closing twice must be harmless.
  void TearDown() override { CloseTextFile(file_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir_ / name, bytes);
    return (dir_ / name).string();
  }

  // Does not stop at the end of the text: the result has `count` entries, and each line is copied
  // before the next read.
  std::vector<std::string> ReadLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lines.emplace_back(ReadTextLine(file_).View());
    return lines;
  }

  const TempDir temp_;
  const fs::path dir_ = temp_.Path();
  TextFile file_;
};

struct LineCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> lines;  // read one after another; later reads must be empty
};

TEST_F(TextFileTest, SplitsLinesAsDosText) {
  const std::string a300(300, 'a');
  const std::string a255(255, 'a');
  const std::vector<LineCase> cases = {
      {"crlf", "abc\r\ndef\r\n", {"abc", "def"}},
      {"lone cr", "abc\rdef", {"abc", "def"}},
      {"lone lf belongs to the line", "a\nb\r\nc", {"a\nb", "c"}},
      {"lf after crlf starts the next line", "ab\r\n\nc", {"ab", "\nc"}},
      {"cr cr lf", "ab\r\r\nc", {"ab", "", "c"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"no final line end", "abc", {"abc"}},
      {"empty file", "", {}},
      {"26 mid-line ends the text",
       std::string("ab\x1A"
                   "cd\r\nef"),
       {"ab"}},
      {"26 right after cr",
       std::string("ab\r\x1A"
                   "cd"),
       {"ab"}},
      {"26 at the start",
       std::string("\x1A"
                   "ab"),
       {}},
      {"nul and high codes are characters",
       std::string("\0\xFF\x80", 3) + "\r\n",
       {std::string("\0\xFF\x80", 3)}},
      {"256th character on is skipped", a300 + "\r\nnext", {a255, "next"}},
      {"exactly 255", a255 + "\r\nnext", {a255, "next"}},
      {"26 in the skipped part still ends the text", a300 + "\x1A\r\nnext", {a255}},
  };
  for (const LineCase& line_case : cases) {
    SCOPED_TRACE(line_case.label);
    ASSERT_EQ(OpenTextFile(file_, Text(Write("lines.txt", line_case.bytes))), 0);
    std::vector<std::string> expected = line_case.lines;
    // Two empty lines are added: "crlf" becomes {"abc", "def", "", ""}, so four reads are made and
    // the last two must find nothing.
    expected.resize(expected.size() + 2);
    EXPECT_EQ(ReadLines(static_cast<int>(expected.size())), expected);
    CloseTextFile(file_);
  }
}

TEST_F(TextFileTest, ReadsAHugeFirstLineAsAStream) {
  const std::string path = (dir_ / "huge.txt").string();
  {
    // The inner scope closes this stream, so its bytes are flushed before the file is opened for
    // reading.
    std::ofstream out(path, std::ios::binary);
    const std::string block(1 << 20, 'x');
    out << "0123456789";
    for (int i = 0; i < 8; ++i) out << block;
    out << "\r\nsecond\r\n";
  }
  ASSERT_EQ(OpenTextFile(file_, Text(path)), 0);
  const std::string first(ReadTextLine(file_).View());
  // The 10 digits and 245 of the x's make the 255 characters a line can hold. The rest of the 8
  // MiB is skipped up to the CR LF, so the next read gives "second".
  EXPECT_EQ(first, "0123456789" + std::string(245, 'x'));
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "second");
}

TEST_F(TextFileTest, OpensWithDosSeparatorsAndIgnoringCase) {
  Write("Data/velmora2.cfg", "config\r\n");
  const std::vector<std::string> names = {"DATA\\VELMORA2.CFG", "data/Velmora2.Cfg",
                                          "Data\\velmora2.cfg"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(OpenTextFile(file_, Text((dir_ / name).string())), 0);
    EXPECT_EQ(std::string(ReadTextLine(file_).View()), "config");
    CloseTextFile(file_);
  }
}

TEST_F(TextFileTest, OpensAFileByTheShortNameOfItsLongName) {
  Write("records of 1994/a long name.txt", "found\r\n");
  // Blanks are dropped and the first six characters left get ~1: "a long name.txt" becomes
  // ALONGN~1.TXT, "records of 1994" becomes RECORD~1.
  ASSERT_EQ(OpenTextFile(file_, Text((dir_ / "RECORD~1\\ALONGN~1.TXT").string())), 0);
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "found");
}

TEST_F(TextFileTest, ReportsOpenFailuresAsDosCodes) {
  Write("file.txt", "x");
  fs::create_directory(dir_ / "sub");
  struct Case {
    const char* name;
    int code;
  };
  // In DOS 2 is file not found, 3 path not found and 5 access denied. A missing last name gives 2,
  // a folder part that is missing or is a file gives 3, and a directory opened as text gives 5.
  std::vector<Case> failures = {Case{"missing.txt", 2}, Case{"nodir\\file.txt", 3},
                                Case{"file.txt\\inner.txt", 3}, Case{"sub", 5}};
#ifndef _WIN32
  fs::create_symlink(dir_ / "gone.txt", dir_ / "dangling.txt");
  failures.push_back({"dangling.txt", 2});
#endif
  for (const Case& failure : failures) {
    SCOPED_TRACE(failure.name);
    EXPECT_EQ(OpenTextFile(file_, Text((dir_ / failure.name).string())), failure.code);
    EXPECT_EQ(file_.stream, nullptr);
    // Reading after a failed open gives an empty line, not a run-time error.
    EXPECT_TRUE(ReadTextLine(file_).Empty());
  }
}

TEST_F(TextFileTest, ReopeningClosesTheFileFirst) {
  const std::string first = Write("first.txt", "one");
  const std::string second = Write("second.txt", "two\x1A");
  ASSERT_EQ(OpenTextFile(file_, Text(second)), 0);
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "two");
  // No close comes between the two opens, and the 26 that ended the other file's text must not end
  // this one.
  ASSERT_EQ(OpenTextFile(file_, Text(first)), 0);
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "one");
}

#ifndef _WIN32
// What only a POSIX file system holds: names that differ only in case side
// by side, modes that shut out the owner, FIFOs and links.

TEST_F(TextFileTest, PrefersTheExactNameOverOneDifferingInCase) {
  Write("notes.txt", "lower");
  Write("NOTES.TXT", "upper");
  ASSERT_EQ(OpenTextFile(file_, Text((dir_ / "notes.txt").string())), 0);
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "lower");
  // "Notes.txt" matches neither name exactly, so the first in byte order is taken: 'O' (79) comes
  // before 'o' (111), which makes it NOTES.TXT.
  ASSERT_EQ(OpenTextFile(file_, Text((dir_ / "Notes.txt").string())), 0);
  EXPECT_EQ(std::string(ReadTextLine(file_).View()), "upper");
}

TEST_F(TextFileTest, AnUnreadableFileFailsToOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = Write("secret.txt", "x");
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(OpenTextFile(file_, Text(path)), 5);
}

// Opening any of these as text could block or never end.
TEST_F(TextFileTest, OnlyRegularFilesOpen) {
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir_ / "pipe-link");
  for (const std::string& path : {fifo, (dir_ / "pipe-link").string(), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OpenTextFile(file_, Text(path)), 5);
    EXPECT_EQ(file_.stream, nullptr);
  }
}

// Each case: entries made beside the regular file the name must open.
TEST_F(TextFileTest, ANameOpensTheRegularFileBeforeAnythingElse) {
  struct Case {
    const char* label;
    const char* other;  // made as `kind` beside the regular "Velmora2.cfg"
    OddEntry kind;
  };
  const Case cases[] = {
      {"FIFO of the exact name", "velmora2.cfg", OddEntry::kFifo},
      {"directory of the exact name", "velmora2.cfg", OddEntry::kDirectory},
      {"dangling link of the exact name", "velmora2.cfg", OddEntry::kDanglingLink},
      {"FIFO first in byte order", "VELMORA2.CFG", OddEntry::kFifo},
      {"directory first in byte order", "VELMORA2.CFG", OddEntry::kDirectory},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.label);
    const fs::path dir = dir_ / "case";
    // Cases reuse the same names, so an entry left by the case before would get in the way.
    fs::remove_all(dir);
    Write("case/Velmora2.cfg", "regular\r\n");
    ASSERT_TRUE(MakeOddEntry(dir / entry.other, entry.kind));
    // The regular file matches this lower-case name only when case is ignored. The other entry
    // would win, by its exact name or because 'E' sorts before 'e', yet it must be passed over.
    ASSERT_EQ(OpenTextFile(file_, Text((dir / "velmora2.cfg").string())), 0);
    EXPECT_EQ(std::string(ReadTextLine(file_).View()), "regular");
    CloseTextFile(file_);
  }
}
#endif

class TextFileFailureTest : public TextFileTest {
 protected:
  ScriptedHost host_;
  // Declared after host_, so it is destroyed first and the host outlives its attachment.
  HostAttachment attachment_{host_};
};

#ifndef _WIN32
// Linux's /proc (wine passes it through, with another error).
TEST_F(TextFileFailureTest, AReadErrorIsARunTimeFailure) {
  // Reading this file at offset 0 reads the unmapped first page of the process.
  if (OpenTextFile(file_, "/proc/self/mem") != 0) GTEST_SKIP() << "no /proc/self/mem";
  EXPECT_EQ(RunUntilExit([this] { ReadTextLine(file_); }), EIO) << "the read error is reported";
  EXPECT_EQ(host_.Transcript(), "Runtime error 005 at 0001:0000.\n");
}
#endif

TEST_F(TextFileFailureTest, ACloseErrorIsARunTimeFailureAndLeavesTheFileClosed) {
  ASSERT_EQ(OpenTextFile(file_, Text(Write("a.txt", "a"))), 0);
  // Closes the descriptor underneath the stream, so closing the stream later fails with EBADF,
  // which is 9 and appears as 009 in the message.
  ASSERT_EQ(close(fileno(file_.stream)), 0);
  EXPECT_EQ(RunUntilExit([this] { CloseTextFile(file_); }), EBADF) << "the close error is reported";
  EXPECT_EQ(host_.Transcript(), "Runtime error 009 at 0002:0000.\n");
  EXPECT_EQ(file_.stream, nullptr);
  // A second close finds no stream and must not fail again; TearDown relies on the same.
  CloseTextFile(file_);
}

}  // namespace
}  // namespace velmora
