// A fresh, empty folder under the system's temporary folder, made for one test and
// removed with everything in it when the object goes. No GoogleTest or Qt needed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ScratchDir {
 public:
  // The folder's name starts with "pelomir-<label>-"; the rest makes it unique. Throws
  // std::system_error when no folder can be made.
  explicit ScratchDir(const std::string& label = "test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The names in the folder, sorted, so a test can compare the whole listing.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
