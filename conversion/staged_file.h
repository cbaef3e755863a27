// A file written in full under a temporary name in its target's folder, moved over the
// target only by Commit(). Several can be staged before any is committed, so a run can
// finish every write before it replaces any output. Standard C++ only (no fsync).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace conversion {

class TStagedFile {
 public:
  // Writes bytes to a new temporary file beside target and closes it. Throws IoError with
  // the system's text (a write that stores nothing reads as ENOSPC); then no temporary is
  // left. Refused here, before anything is committed or touched: a target that is a
  // directory, an existing FIFO, device or socket (texts::NotRegularOutput), and an
  // existing target whose owner write bit is cleared (texts::WriteProtected, whoever
  // runs the program, root included). A symlink is written through: the file it leads
  // to is the target (checked as above), and the link stays. The temporary of an
  // existing target gets that target's permission bits, so the replaced file keeps them.
  TStagedFile(std::filesystem::path target, std::span<const std::uint8_t> bytes);
  // Removes the temporary unless it was committed; the target is then untouched.
  ~TStagedFile();
  TStagedFile(const TStagedFile&) = delete;
  TStagedFile& operator=(const TStagedFile&) = delete;

  // Renames the temporary over the target. Throws IoError on failure; the target is then
  // unchanged.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty once committed
};

}  // namespace conversion
