// Starts the real pelomir binary offscreen with SDL's disk audio driver, checks that it
// comes up, opens its sound output and stays up for a second, then closes it; and that a
// file given on its command line is opened, with --exact in the exact mode.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// How one pelomir is started: offscreen, with its settings in configFolder (never the
// user's), these variables set, from folder (empty: the test's own), with arguments.
struct Launch {
  fs::path configFolder;
  std::vector<std::pair<std::string, std::string>> environment;
  fs::path folder;
  std::vector<std::string> arguments;
};

void Start(Child& child, const Launch& launch) {
  // Everything the child needs is made before the fork.
  std::vector<char*> argv{const_cast<char*>(PELOMIR_APP_PATH)};
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", launch.configFolder.c_str(), 1);
    for (const auto& [name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
    if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(126);
    execv(PELOMIR_APP_PATH, argv.data());
    _exit(127);
  }
}

}  // namespace

TEST(AppSmoke, StartsStaysUpWithSoundAndCloses) {
  const testsupport::ScratchDir dir("smoke");
  const fs::path audioFile = dir.path() / "disk-audio.raw";

  Child child;
  ASSERT_NO_FATAL_FAILURE(Start(child, {dir.path() / "config",
                                        {{"SDL_AUDIODRIVER", "disk"},
                                         {"SDL_DISKAUDIOFILE", audioFile.string()},
                                         {"SDL_DISKAUDIODELAY", "10"}},
                                        {},
                                        {}}));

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
  ASSERT_NO_FATAL_FAILURE(
      Start(child, {configFolder, {{"SDL_AUDIODRIVER", "dummy"}}, sounds, {"a.wav", "ignored.wav"}}));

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

// "pelomir --exact song.flac": the box is ticked (the settings keep it) and the file goes
// through the open flow (which keeps its folder); what that flow does in the exact mode
// is the window tests' part.
TEST(AppSmoke, OpensTheFileGivenWithExactInTheExactMode) {
  for (const char* option : {"--exact", "-x"}) {
    SCOPED_TRACE(option);
    const testsupport::ScratchDir dir("smoke-exact");
    const fs::path sounds = dir.path() / "sounds";
    fs::create_directory(sounds);
    fs::copy_file(fs::path(PELOMIR_SOUND_SAMPLES) / "flac_16_mono.flac", sounds / "song.flac");
    const fs::path configFolder = dir.path() / "config";
    const fs::path settingsFile = configFolder / "Pelomir" / "Pelomir.conf";

    Child child;
    ASSERT_NO_FATAL_FAILURE(Start(child, {configFolder, {{"SDL_AUDIODRIVER", "dummy"}}, sounds, {option, "song.flac"}}));

    const std::string remembered = "lastFolder=" + sounds.string();
    std::string settings;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (settings.find(remembered) == std::string::npos && std::chrono::steady_clock::now() < end) {
      ASSERT_TRUE(StaysAlive(child.pid, std::chrono::milliseconds(20), &status)) << "status " << status;
      settings = testsupport::ReadText(settingsFile);
    }
    EXPECT_NE(settings.find(remembered), std::string::npos) << settings;
    EXPECT_NE(settings.find("exactConversion=true"), std::string::npos) << settings;

    ASSERT_EQ(kill(child.pid, SIGTERM), 0);
    ASSERT_FALSE(StaysAlive(child.pid, std::chrono::seconds(10), &status)) << "pelomir did not close";
    child.pid = -1;
  }
}
