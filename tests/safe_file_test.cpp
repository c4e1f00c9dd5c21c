/*
 * Checks that WriteFileSafely either puts the complete new bytes in place and returns an empty
 * string, or returns a reason and leaves the folder as it was. A table of planted targets covers
 * links, directories and read-only files; separate tests cover a missing folder, large and empty
 * contents, permissions, a full disk and signals. Folder listings are compared throughout, because
 * a forgotten temporary file shows only there. The last two situations need a child process, whose
 * exit status carries the result back to the test.
 */
#include "os/safe_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kNew = "new bytes";
const std::string kVictim = "the victim's notes";

// A view, not a copy: the string must outlive the use of the span. A temporary passed within the
// same call expression lives long enough.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What each hostile case plants in the work folder before the write; false when
// this system cannot make it. The victim lives outside the folder.
struct HostileTarget {
  const char* name;
  std::function<bool(const fs::path& target, const fs::path& victim)> plant;
  // Handed to WriteFileSafely as its replace option. With false, even an ordinary existing file is
  // a reason to refuse.
  bool replace;
  const char* refusal;  // in the reason; nullptr: the write succeeds
};

// Gives false where the system does not allow symbolic links, which makes the test skip that case.
// The destination need not exist, so the same helper can plant a dangling link.
bool Link(const fs::path& to, const fs::path& at) {
  std::error_code error;
  fs::create_symlink(to, at, error);
  return !error;
}

const HostileTarget kHostileTargets[] = {
    {"nothing there", [](const fs::path&, const fs::path&) { return true; }, true, nullptr},
    {"a regular file, replaced",
     [](const fs::path& target, const fs::path&) {
       WriteFileBytes(target, "old");
       return true;
     },
     true, nullptr},
    {"a regular file, kept when not replacing",
     [](const fs::path& target, const fs::path&) {
       WriteFileBytes(target, "old");
       return true;
     },
     false, "already exists"},
    {"a link to the victim",
     [](const fs::path& target, const fs::path& victim) { return Link(victim, target); }, true,
     "not a regular file"},
    {"a link to the victim, when not replacing",
     [](const fs::path& target, const fs::path& victim) { return Link(victim, target); }, false,
     "not a regular file"},
    {"a dangling link where the victim would be made",
     [](const fs::path& target, const fs::path& victim) {
       // Writing through this link would create a new file beside the victim, which the listing of
       // the outside folder would reveal.
       return Link(victim.parent_path() / "made-by-link", target);
     },
     true, "not a regular file"},
    {"a directory",
     [](const fs::path& target, const fs::path&) {
       fs::create_directory(target);
       WriteFileBytes(target / "inside", "kept");
       return true;
     },
     true, "not a regular file"},
    {"a read-only file",
     [](const fs::path& target, const fs::path&) {
       WriteFileBytes(target, "old");
       // On POSIX systems a rename over a file depends on the folder's permissions and not on the
       // file's, so replacing this one would succeed unless the write permission is looked at
       // separately.
       fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
       return true;
     },
     true, "read-only"},
    {"temporary-looking names planted beside it, links to the victim",
     [](const fs::path& target, const fs::path& victim) {
       // Names a writer might pick for its temporary file. If it opened one of them and followed
       // the link, the victim would be overwritten; the write must succeed and leave these links
       // where they are.
       const fs::path folder = target.parent_path();
       return Link(victim, fs::path(target) += ".partial") &&
              Link(victim, folder / ".velmora2-aaaaaaaa") && Link(victim, folder / ".velmora2-");
     },
     true, nullptr},
#ifndef _WIN32
    {"a FIFO",
     [](const fs::path& target, const fs::path&) { return mkfifo(target.c_str(), 0600) == 0; },
     true, "not a regular file"},
#endif
};

// Each case gets two fresh folders, one for the target and one for the victim, so a leftover
// cannot affect the next case. The victim and its folder must be unchanged whether the write
// succeeds or is refused.
TEST(SafeFile, HostileTargetsLeaveTheVictimAndNothingBehind) {
  for (const HostileTarget& hostile : kHostileTargets) {
    SCOPED_TRACE(hostile.name);
    const TempDir outside;
    const TempDir work;
    const fs::path victim = outside.Path() / "victim.txt";
    WriteFileBytes(victim, kVictim);
    const fs::path target = work.Path() / "out.bin";
    if (!hostile.plant(target, victim)) {
      std::cerr << "cannot plant here: " << hostile.name << '\n';
      continue;
    }
    // Taken after planting and before the write, so that the planted entries count as expected and
    // only what the write adds or removes shows as a difference.
    const std::vector<std::string> before = Names(work.Path());
    std::error_code ignored;
    // Looks at the link itself and not at what it points to. The error code keeps the case with
    // nothing there from throwing.
    const fs::file_status planted = fs::symlink_status(target, ignored);

    const std::string reason = WriteFileSafely(target, Bytes(kNew), {.replace = hostile.replace});

    EXPECT_EQ(ReadFileBytes(victim), kVictim);
    EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{"victim.txt"});
    if (hostile.refusal == nullptr) {
      EXPECT_EQ(reason, "");
      // symlink_status again, so a link to a regular file does not pass for one.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      EXPECT_EQ(ReadFileBytes(target), kNew);
      std::vector<std::string> expected = before;
      // The target adds a name only if it was not there already. Names are compared in order, so
      // the added one has to be sorted into place.
      if (std::find(expected.begin(), expected.end(), "out.bin") == expected.end()) {
        expected.push_back("out.bin");
        std::sort(expected.begin(), expected.end());
      }
      EXPECT_EQ(Names(work.Path()), expected);
    } else {
      EXPECT_NE(reason.find(hostile.refusal), std::string::npos) << reason;
      EXPECT_NE(reason.find("out.bin"), std::string::npos) << reason;
      EXPECT_EQ(Names(work.Path()), before);
      EXPECT_EQ(fs::symlink_status(target).type(), planted.type());
      // True for the two refused cases that planted a regular file, the one kept when not
      // replacing and the read-only one. Both were written with the bytes checked here.
      if (fs::is_regular_file(planted)) {
        EXPECT_EQ(ReadFileBytes(target), "old");
        // Removable again on every system.
        fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
  }
}

// The missing parent must be reported and not created, so the work folder stays empty.
TEST(SafeFile, AFolderThatIsNotThereIsAReasonNotAFolder) {
  const TempDir work;
  const fs::path target = work.Path() / "missing" / "out.bin";
  const std::string reason = WriteFileSafely(target, Bytes(kNew));
  EXPECT_NE(reason.find("cannot write"), std::string::npos) << reason;
  EXPECT_TRUE(Names(work.Path()).empty());
}

TEST(SafeFile, AnEmptyFileAndALargeOneArriveWhole) {
  const TempDir work;
  std::string large(3 << 20, '\0');
  // The pattern repeats every 251 bytes, which does not line up with power-of-two buffers: 4096
  // bytes further on, the value differs, since 4096 % 251 = 80. A lost or repeated block would
  // therefore change the contents.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  // The empty file is written first and the large one then replaces it under the same name, which
  // also shows that replacing is the default.
  for (const std::string& bytes : {std::string(), large}) {
    EXPECT_EQ(WriteFileSafely(work.Path() / "out.bin", Bytes(bytes)), "");
    EXPECT_EQ(ReadFileBytes(work.Path() / "out.bin"), bytes);
  }
  EXPECT_EQ(Names(work.Path()), std::vector<std::string>{"out.bin"});
}

#ifndef _WIN32

// Keeps the permission bits and drops the file type bits from st_mode. A failed stat gives -1,
// which equals no real mode.
int Mode(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

TEST(SafeFile, TheNewFileHasTheModeAskedForFromTheStart) {
  const TempDir work;
  // The umask belongs to the whole process, so it is fixed for the test and put back at the end.
  // 022 removes only write permission for group and others, which neither 0600 nor 0644 grants, so
  // both must arrive unchanged.
  const mode_t previous = umask(022);
  for (const unsigned mode : {0600U, 0644U}) {
    EXPECT_EQ(WriteFileSafely(work.Path() / "out.bin", Bytes(kNew), {.mode = mode}), "");
    EXPECT_EQ(Mode(work.Path() / "out.bin"), static_cast<int>(mode));
  }
  umask(previous);
}

// Runs `body` in a child with a mount namespace of its own, so that what it
// mounts goes with it; its exit code, 77 when it cannot have one.
int InOwnMounts(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      _exit(77);
    }
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SafeFile, AFullFileSystemKeepsTheOldFileAndLeavesNothingBehind) {
  const TempDir work;
  const fs::path disk = work.Path() / "disk";
  fs::create_directory(disk);
  // The body runs in the child, where a failed expectation would not reach the parent's test
  // result. It therefore gathers its findings in booleans and returns 0, 1 or 77.
  const int result = InOwnMounts([&] {
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
    WriteFileBytes(disk / "out.bin", "old");
    // Fills what is left, so the new file finds no room.
    const int filler = open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    // 64k is 16 blocks of 4096 bytes. The loop goes on until a write fails, after which the new
    // file of 16384 bytes, four such blocks, cannot fit.
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
    const std::string reason = WriteFileSafely(disk / "out.bin", Bytes(std::string(16384, 'n')));
    const bool kept = ReadFileBytes(disk / "out.bin") == "old";
    // Has to be listed here in the child, because the parent does not see this mount.
    const bool clean = Names(disk) == std::vector<std::string>{"filler", "out.bin"};
    const bool said = reason.find("No space") != std::string::npos;
    if (!said) std::cerr << "reason: " << reason << '\n';
    return kept && clean && said ? 0 : 1;
  });
  if (result == 77) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(result, 0);
}

// A type that a signal handler may set while the loop reads it. The child changes its own copy
// after fork, so the parent's stays 0 for the next round.
volatile sig_atomic_t own_handler_ran = 0;
void OwnHandler(int) {
  own_handler_ran = 1;
}

// A signal lands somewhere in a run of large writes: no temporary file may
// stay, and the process goes on to do what it would have done without them.
TEST(SafeFile, EndingSignalsRemoveTheTemporaryFileAndKeepTheirMeaning) {
  // 64 MiB, so that each write lasts long enough for the signal to arrive while a temporary file
  // exists.
  const std::string large(64 << 20, 'x');
  for (const bool own_handler : {false, true}) {
    SCOPED_TRACE(own_handler ? "the process's own handler" : "the default action");
    const TempDir work;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      struct sigaction action {};
      // Installed before the first write, so it is the action that must still take effect when
      // SIGTERM arrives during one.
      action.sa_handler = own_handler ? OwnHandler : SIG_DFL;
      sigemptyset(&action.sa_mask);
      sigaction(SIGTERM, &action, nullptr);
      while (own_handler_ran == 0) WriteFileSafely(work.Path() / "out.bin", Bytes(large));
      // Reached only after OwnHandler has run, so exit code 42 proves that the handler was called
      // and that the child carried on. Under the default action the loop ends only with the death
      // of the child.
      _exit(42);
    }
    // Sent once a temporary file stands, while the child is writing it.
    const auto writing = [&] {
      for (const std::string& name : Names(work.Path())) {
        if (name != "out.bin") return true;
      }
      return false;
    };
    while (!writing()) usleep(200);
    kill(child, SIGTERM);
    int status = 0;
    // The child must be gone before the folder is listed, or the listing could catch a write still
    // in progress.
    waitpid(child, &status, 0);
    if (own_handler) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 42);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
    }
    // The target itself may be there or not, depending on whether a write was completed before the
    // signal; anything else is a leftover.
    for (const std::string& name : Names(work.Path())) EXPECT_EQ(name, "out.bin");
  }
}

#endif

}  // namespace
}  // namespace velmora
