// Starts the real pelomir binary offscreen with SDL's disk audio driver, checks that it
// comes up, opens its sound output and stays up for a second, then closes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Polls for a running child for up to timeout; returns false when it exited.
bool StaysAlive(pid_t pid, std::chrono::milliseconds timeout, int* status) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

TEST(AppSmoke, StartsStaysUpWithSoundAndCloses) {
  const testsupport::ScratchDir dir("smoke");
  const fs::path audioFile = dir.path() / "disk-audio.raw";

  Child child;
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    execl(PELOMIR_APP_PATH, PELOMIR_APP_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }

  int status = 0;
  EXPECT_TRUE(StaysAlive(child.pid, std::chrono::milliseconds(1000), &status))
      << "pelomir exited early with status " << status;
  // The device is opened while the window is created, so by now SDL's disk driver has
  // created its output file: the real sound path came up.
  EXPECT_TRUE(fs::exists(audioFile));

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  ASSERT_FALSE(StaysAlive(child.pid, std::chrono::seconds(10), &status)) << "pelomir did not close";
  child.pid = -1;
  EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
              (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
      << "status " << status;
}
