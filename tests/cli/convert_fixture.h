// The fixture of the pelomir-convert process tests: a fresh work folder for inputs and
// outputs, a scratch folder as the working directory, and the run of the built program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

class PelomirConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(work_);
    std::filesystem::create_directory(scratch_);
  }

  std::filesystem::path Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = work_ / name;
    testsupport::WriteBytes(path, bytes);
    return path;
  }

  static std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    return testsupport::ReadBytes(path);
  }

  // Every name in the work folder, hidden temporaries included.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work_))
      names.insert(entry.path().filename().string());
    return names;
  }

  testsupport::ProcessResult Run(const std::vector<std::string>& args) {
    return testsupport::RunProcess(PELOMIR_CONVERT_PATH, args, scratch_);
  }

  std::string In(const std::string& name) const { return (work_ / name).string(); }

  // A line of standard error about one file, as every such line begins.
  static std::string About(const std::string& path, const std::string& text) {
    return "pelomir-convert: " + path + ": " + text + "\n";
  }

  testsupport::ScratchDir root_{"convert"};
  const std::filesystem::path work_ = root_.path() / "work";
  const std::filesystem::path scratch_ = root_.path() / "scratch";
};
