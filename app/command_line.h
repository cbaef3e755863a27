// The window program's command line: an optional file to open, --exact, --help and
// --version.
// Parsing needs no application object; printing the help does (the program's name and
// Qt's translation of the parser's own words come from it).
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace pelomir_app {

class TCommandLine {
 public:
  enum class Request { OpenWindow, PrintHelp, PrintVersion, BadUsage };

  TCommandLine();

  // arguments[0] is the program. One parse per object. Qt's own options (-platform,
  // -style and the others the application object takes out) are faults here: drop them
  // first with WithoutQtOptions when parsing before that object exists.
  Request Parse(const QStringList& arguments);

  // --exact (-x): the file opens in the exact mode, whose box is ticked.
  bool ExactMode() const;

  // The first file argument as an absolute path; empty when none was given. Further
  // files are ignored: the window holds one file.
  QString FileToOpen() const;
  // The same in the file system's own bytes: the argument's bytes among arguments (the
  // process's, as argv holds them after the application object took its options), so a
  // name that is not valid in the locale's encoding still names its file. Empty when none.
  std::filesystem::path NativeFileToOpen(const std::vector<std::string>& arguments) const;

  // Answers a request other than OpenWindow: the help or the version on standard
  // output (exit code 0), or the fault and the usage on standard error (exit code 2).
  int Answer(Request request) const;

 private:
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption version_;
  QCommandLineOption exact_;
};

// arguments without the options that Qt's GUI application object takes for itself (and
// their values), so a parse before that object is made judges only the program's own.
QStringList WithoutQtOptions(const QStringList& arguments);

// The process's arguments as Qt reads them, for parsing before any application object.
QStringList ArgumentsOf(int argc, const char* const* argv);
std::vector<std::string> NativeArgumentsOf(int argc, const char* const* argv);

}  // namespace pelomir_app
