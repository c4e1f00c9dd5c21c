#pragma once

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program; glibc's unistd.h has it
// only under _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration)
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/default_signals.h"
#include "support/temp_dir.h"

namespace velmora {

struct ToolResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

#ifdef _WIN32
// A command-line word as the C runtime splits it again: quoted when it holds
// blanks or quotes, backslashes doubled before a quote.
inline std::string QuotedWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}
#endif

// Runs `tool` with `args` as they are (no shell), `input` as its standard
// input, in `dir` when given.
inline ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                          const std::string& input = "", const std::filesystem::path& dir = {}) {
  const TempDir streams;
  WriteFileBytes(streams / "in", input);
  ToolResult result;
#ifdef _WIN32
  // The child inherits the descriptors and the directory of the moment.
  std::fflush(nullptr);
  const std::string names[] = {streams / "in", streams / "out", streams / "err"};
  const int flags[] = {_O_RDONLY | _O_BINARY, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                       _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY};
  int saved[3];
  for (int fd = 0; fd < 3; ++fd) {
    saved[fd] = _dup(fd);
    const int file = _open(names[fd].c_str(), flags[fd], 0600);
    _dup2(file, fd);
    _close(file);
  }
  const std::filesystem::path previous_dir = std::filesystem::current_path();
  if (!dir.empty()) std::filesystem::current_path(dir);
  std::vector<std::string> words = {QuotedWord(tool)};
  for (const std::string& arg : args) words.push_back(QuotedWord(arg));
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const intptr_t code = _spawnv(_P_WAIT, tool.c_str(), argv.data());
  std::filesystem::current_path(previous_dir);
  for (int fd = 0; fd < 3; ++fd) {
    _dup2(saved[fd], fd);
    _close(saved[fd]);
  }
  if (code >= 0) result.exit_code = static_cast<int>(code);
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (streams / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (streams / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (streams / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> words = {tool};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool spawned =
      posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  }
#endif
  result.out = ReadFileBytes(streams.Path() / "out");
  result.err = ReadFileBytes(streams.Path() / "err");
  return result;
}

#ifndef _WIN32
struct WatchedRun {
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, else 0
  long max_rss_kb = 0;
  std::string err;
};

// A tool still running after this long is killed.
inline constexpr int kToolDeadlineMs = 30'000;

// Runs `tool` with `args` as they are, standard input from `input_file`,
// calling `while_running` with its process id once it runs; its peak memory
// and how it ended.
template <typename WhileRunning>
WatchedRun RunWatched(const std::string& tool, const std::vector<std::string>& args,
                      const std::filesystem::path& input_file, WhileRunning while_running) {
  const TempDir streams;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (streams / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words = {tool};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  WatchedRun result;
  // The signals it is sent must act as they would from a terminal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  DefaultSignals::ForSpawn(attributes);
  pid_t pid = 0;
  const bool spawned =
      posix_spawn(&pid, tool.c_str(), &actions, &attributes, argv.data(), environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return result;
  while_running(pid);
  int status = 0;
  rusage usage{};
  for (int waited_ms = 0; wait4(pid, &status, WNOHANG, &usage) != pid; waited_ms += 10) {
    if (waited_ms >= kToolDeadlineMs) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    usleep(10'000);
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.max_rss_kb = usage.ru_maxrss;
  result.err = ReadFileBytes(streams.Path() / "err");
  return result;
}
#endif

}  // namespace velmora
