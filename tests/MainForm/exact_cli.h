// The command line's exact conversion beside the window's: pelomir-convert -x run on a
// sound, and files read back as bytes, for the window's exact-mode tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace formtest {

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray BytesOf(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// pelomir-convert -x with options on the sound at path, its .bin written into folder/cli:
// what it printed, and the .bin's bytes (empty when it failed).
struct CliRun {
  QStringList said;
  QByteArray bin;
};
inline CliRun RunExactCli(const QString& folder, std::vector<std::string> options, const QString& path) {
  const QDir dir(folder);
  dir.mkpath("cli");
  const std::string cliFolder = QFile::encodeName(dir.filePath("cli")).toStdString();
  const std::string bin = cliFolder + "/" + QFileInfo(path).completeBaseName().toStdString() + ".bin";
  options.insert(options.begin(), "-x");
  options.insert(options.end(), {"-o", bin, QFile::encodeName(path).toStdString()});
  const testsupport::ProcessResult run = testsupport::RunProcess(PELOMIR_CONVERT_PATH, options, cliFolder);
  if (run.exitCode != 0) return {};
  return {QString::fromStdString(run.standardOutput).split('\n', Qt::SkipEmptyParts),
          ReadAll(QFile::decodeName(QByteArray::fromStdString(bin)))};
}

}  // namespace formtest
