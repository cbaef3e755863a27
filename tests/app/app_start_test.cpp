// The window program started as a process without a window to show: --help, --version
// and a bad option (with its usage) answer without a display, and a missing display gets
// one clear line instead of Qt's abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessOptions;
using testsupport::ProcessResult;

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

const std::string kNoDisplayLine =
    "pelomir: nem érhető el grafikus megjelenítő (X11 vagy Wayland), így az ablak nem nyitható meg\n";

// No X11 or Wayland server to talk to, and no platform chosen: Qt's default one.
const Environment kNoDisplay{{"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"QT_QPA_PLATFORM", std::nullopt}};

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt warns about a run-time folder it does not like; give it a proper one.
    fs::create_directory(dir_.path() / "runtime");
    fs::permissions(dir_.path() / "runtime", fs::perms::owner_all);
  }

  ProcessResult Run(const std::vector<std::string>& args, Environment environment) {
    environment.emplace_back("XDG_RUNTIME_DIR", (dir_.path() / "runtime").string());
    environment.emplace_back("XDG_CONFIG_HOME", (dir_.path() / "config").string());
    environment.emplace_back("SDL_AUDIODRIVER", "dummy");
    ProcessOptions options;
    options.environment = std::move(environment);
    options.timeout = std::chrono::seconds(30);  // a window that came up by mistake
    return testsupport::RunProcess(PELOMIR_APP_PATH, args, dir_.path(), options);
  }

  testsupport::ScratchDir dir_{"app-start"};
};

TEST_F(AppStart, HelpAndVersionNeedNoDisplay) {
  for (const std::string option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = Run({option}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput.rfind(std::string("Használat: ") + PELOMIR_APP_PATH + " [kapcsolók] [fájl]\n", 0),
              0u)
        << result.standardOutput;
    for (const char* line : {"  -h, --help     Megjeleníti ezt a súgót.\n",
                             "  -v, --version  Megjeleníti a program verziószámát.\n",
                             "  fájl           a megnyitandó wav fájl (ha több is van, az első)\n"})
      EXPECT_NE(result.standardOutput.find(line), std::string::npos) << line;
    EXPECT_EQ(result.standardError, "");
  }
  for (const std::string option : {"--version", "-v"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = Run({option, "a.wav"}, kNoDisplay);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, std::string("pelomir ") + PELOMIR_VERSION + "\n");
    EXPECT_EQ(result.standardError, "");
  }
}

TEST_F(AppStart, BadOptionPrintsTheUsageOnStandardErrorAndExitsTwo) {
  // Bad usage whatever the display: with one, and without any.
  const std::pair<const char*, Environment> rows[] = {
      {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}},
      {"no display", kNoDisplay},
  };
  for (const auto& [name, environment] : rows) {
    SCOPED_TRACE(name);
    const ProcessResult result = Run({"--bogus", "a.wav"}, environment);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError.rfind("pelomir: Ismeretlen kapcsoló: „bogus”.\n\nHasználat: ", 0), 0u)
        << result.standardError;
    EXPECT_NE(result.standardError.find("-v, --version"), std::string::npos);
    EXPECT_NE(result.standardError.find("-x, --exact"), std::string::npos);
  }
}

TEST_F(AppStart, QtsOwnOptionsAreNoFault) {
  const ProcessResult result = Run({"-platform", "offscreen", "--version"}, {{"QT_QPA_PLATFORM", std::nullopt}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, std::string("pelomir ") + PELOMIR_VERSION + "\n");
}

TEST_F(AppStart, WithoutADisplaySaysSoInOneLineAndExitsOne) {
  struct Row {
    const char* name;
    Environment environment;
    std::vector<std::string> args;
  };
  const Row rows[] = {
      {"no display at all", kNoDisplay, {}},
      {"a file given, no display", kNoDisplay, {"a.wav"}},
      {"X11 chosen, its server not there",
       {{"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":pelomir-none"}},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ProcessResult result = Run(row.args, row.environment);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);  // not Qt's abort, which ends with a signal
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, kNoDisplayLine);
  }
}

}  // namespace
