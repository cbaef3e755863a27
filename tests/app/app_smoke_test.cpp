// Starts the real pelomir binary offscreen with SDL's disk audio driver, checks that it
// comes up, opens its sound output and stays up for a second, then closes it; and that a
// file given on its command line is opened.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/wav_builder.h"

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

// "Open with Pelomir" in a file manager: the file given on the command line, here by a
// name relative to the current folder, goes through the open flow once the window is
// up. The flow keeps the file's folder in the settings, which is what is looked for.
TEST(AppSmoke, OpensTheFileGivenOnTheCommandLine) {
  const testsupport::ScratchDir dir("smoke-file");
  const fs::path sounds = dir.path() / "sounds";
  fs::create_directory(sounds);
  testsupport::WriteBytes(sounds / "a.wav", testsupport::CanonicalWav(testsupport::Bytes(1000, 0x80)));
  const fs::path configFolder = dir.path() / "config";
  const fs::path settingsFile = configFolder / "Pelomir" / "Pelomir.conf";

  Child child;
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
    if (chdir(sounds.c_str()) != 0) _exit(126);
    execl(PELOMIR_APP_PATH, PELOMIR_APP_PATH, "a.wav", "ignored.wav", static_cast<char*>(nullptr));
    _exit(127);
  }

  const std::string remembered = "lastFolder=" + sounds.string();
  std::string settings;
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (settings.find(remembered) == std::string::npos && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(StaysAlive(child.pid, std::chrono::milliseconds(20), &status)) << "status " << status;
    settings = testsupport::ReadText(settingsFile);
  }
  EXPECT_NE(settings.find(remembered), std::string::npos) << settings;

  ASSERT_EQ(kill(child.pid, SIGTERM), 0);
  ASSERT_FALSE(StaysAlive(child.pid, std::chrono::seconds(10), &status)) << "pelomir did not close";
  child.pid = -1;
}
