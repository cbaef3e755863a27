// The ".bin" digi file: its name beside the ".wav", the save report, and a write that
// replaces the target only once the new content is complete on disk.
#include "conversion/digi_file.h"

#include "conversion/conversion_texts.h"
#include "conversion/staged_file.h"
#include "riff/utf8_path.h"

namespace conversion {

std::string BinFileNameFor(const std::string& fileName) {
  const std::size_t lastDot = fileName.rfind('.');
  return (lastDot == std::string::npos ? fileName : fileName.substr(0, lastDot)) + ".bin";
}

std::filesystem::path BinPathBeside(const std::filesystem::path& wavPath) {
  return wavPath.parent_path() /
         riff::PathFromUtf8(BinFileNameFor(riff::Utf8Of(wavPath.filename())));
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  TStagedFile staged(target, bytes);
  staged.Commit();
}

std::vector<std::string> SaveReportLines(const std::string& binName, const TDigiImage& image) {
  std::vector<std::string> lines{std::string(texts::SavedPrefix) + binName,
                                 std::string(texts::SizePrefix) + std::to_string(image.FDigiSize) +
                                     texts::Byte};
  if (image.Truncated) lines.emplace_back(TruncationWarning);
  return lines;
}

}  // namespace conversion
