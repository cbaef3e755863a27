// RunProcess with posix_spawn. Output goes to files, not pipes, so a chatty child can
// never block on a full pipe while we wait for it.
#include "support/run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/files.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testsupport {
namespace {

// posix_spawn_file_actions_t with its destroy call tied to scope.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// This process's environment with changes applied, as "NAME=value" strings.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  for (const auto& [name, value] : options.environment) {
    // The comparison takes in the "=", so a change to PATH compares five characters and leaves an
    // entry such as PATHEXT=x alone.
    std::erase_if(entries, [&name](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    // The old entry is already gone, so the name appears once. An empty string still sets the
    // variable; only nullopt leaves it out.
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// Waits for child; past the timeout (if any) kills it first.
int WaitFor(pid_t child, std::chrono::milliseconds timeout, bool& timedOut) {
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + timeout;
  // With a zero timeout this loop is skipped and the blocking wait below does all the work.
  while (timeout.count() > 0) {
    // WNOHANG makes this return 0 while the child still runs. Asking before looking at the clock
    // means a child that ended just before the deadline counts as finished.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
    if (std::chrono::steady_clock::now() >= end) {
      timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A killed child must be collected as well, or it stays behind as a zombie. A signal that
  // interrupts the wait only restarts it.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
  }
  return status;
}

}  // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchFolder, const ProcessOptions& options) {
  // The names are fixed, so runs that overlap in time need different scratch folders.
  const std::filesystem::path outPath = scratchFolder / "child.stdout";
  const std::filesystem::path errPath = scratchFolder / "child.stderr";

  FileActions files;
  posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&files.actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<std::string> argvStrings{program.string()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argvStrings is complete: adding a string could move the others
  // and leave these dangling. Both vectors must outlive the posix_spawn call.
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> environmentStrings = ChildEnvironment(options);
  std::vector<char*> environment;
  for (std::string& entry : environmentStrings) environment.push_back(entry.data());
  environment.push_back(nullptr);

  pid_t child = 0;
  // posix_spawn returns the error number itself, so errno is not consulted. It takes program as a
  // path and does not search PATH.
  const int spawnError =
      posix_spawn(&child, program.c_str(), &files.actions, nullptr, argv.data(), environment.data());
  if (spawnError != 0)
    throw std::runtime_error("posix_spawn: " + std::string(std::strerror(spawnError)));

  ProcessResult result;
  const int status = WaitFor(child, options.timeout, result.timedOut);
  // WEXITSTATUS means something only after a normal exit; a child ended by a signal, such as the
  // SIGKILL in WaitFor, gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after the child has ended, when all it wrote is in the files.
  result.standardOutput = ReadText(outPath);
  result.standardError = ReadText(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace testsupport
