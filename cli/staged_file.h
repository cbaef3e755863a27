// A file written in full under a temporary name beside its target, moved over the target
// only by Commit(). It lets a run finish every write before it replaces any output.
// Dropping an uncommitted StagedFile removes the temporary and leaves the target alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace cli {

class StagedFile {
 public:
  // Writes bytes to a new temporary file in target's folder and closes it. Throws
  // conversion::IoError with the system's text (a short write reads as a full disk); then
  // no temporary is left. A target that is a directory is refused here, before any commit.
  StagedFile(std::filesystem::path target, std::span<const std::uint8_t> bytes);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Renames the temporary over the target. Throws conversion::IoError on failure, and the
  // target is then unchanged.
  void Commit();

  const std::filesystem::path& Target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty once committed
};

}  // namespace cli
