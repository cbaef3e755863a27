// The window program's command line (see command_line.h).
#include "app/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "MainForm/main_form_texts.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace pelomir_app {
namespace {

using mainform::Text;

// The options QGuiApplication and QApplication take out of the command line, by whether
// a value follows. Qt reads "--name" as "-name" too.
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "session", "style", "stylesheet",
    "display", "name", "dialogs", "fn", "font", "bg", "background", "fg", "foreground", "btn", "button",
    "visual", "ncols", "cmap", "im", "inputstyle"};
// These stand alone: the argument after one of them is judged by itself, not dropped as a value.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

bool IsOneOf(const QString& name, const auto& names) {
  for (const char* candidate : names)
    if (name == QLatin1String(candidate)) return true;
  return false;
}

// Writes in the locale's encoding and flushes at once, so the text is out even if the process ends
// soon after.
void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

// The options are kept as members because Parse and ExactMode later ask the parser about these
// same objects.
TCommandLine::TCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")}, Text(mainform::kHelpOptionHelp)),
      version_({QStringLiteral("v"), QStringLiteral("version")}, Text(mainform::kVersionOptionHelp)),
      exact_({QStringLiteral("x"), QStringLiteral("exact")}, Text(mainform::kExactOptionHelp)) {
  parser_.setApplicationDescription(Text(mainform::kCommandLineAbout));
  parser_.addOption(exact_);
  parser_.addOption(help_);
  parser_.addOption(version_);
  const QString file = Text(mainform::kFileArgument);
  // The third text is what the usage line shows; the brackets mark the file as optional.
  parser_.addPositionalArgument(file, Text(mainform::kFileArgumentHelp), QLatin1Char('[') + file + QLatin1Char(']'));
}

TCommandLine::Request TCommandLine::Parse(const QStringList& arguments) {
  // Unlike process(), parse() neither prints nor exits on a fault, so the caller decides when
  // Answer speaks. The order of the checks is the order of precedence: a fault beats --help, and
  // --help beats --version.
  if (!parser_.parse(arguments)) return Request::BadUsage;
  if (parser_.isSet(help_)) return Request::PrintHelp;
  if (parser_.isSet(version_)) return Request::PrintVersion;
  return Request::OpenWindow;
}

bool TCommandLine::ExactMode() const { return parser_.isSet(exact_); }

QString TCommandLine::FileToOpen() const {
  const QStringList files = parser_.positionalArguments();
  // Made absolute against the current directory at the time of the call, so a later change of
  // directory does not affect the path returned.
  return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absoluteFilePath();
}

std::filesystem::path TCommandLine::NativeFileToOpen(const std::vector<std::string>& arguments) const {
  const QStringList files = parser_.positionalArguments();
  if (files.isEmpty()) return {};
  const QString& file = files.constFirst();
  // Qt decodes each argument in the locale's encoding, replacing bytes it cannot read: the
  // argument that decodes to the file's text holds its real name.
  std::string bytes = QFile::encodeName(file).toStdString();
  // Starts at 1 to pass over the program's name. The first argument that matches wins; if none
  // does, the bytes encoded from Qt's text stay in use.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (QString::fromLocal8Bit(QByteArray::fromStdString(arguments[i])) == file) {
      bytes = arguments[i];
      break;
    }
  }
  // The path is tidied as text, without asking the disk: /a/./b becomes /a/b.
  return std::filesystem::absolute(std::filesystem::path(bytes)).lexically_normal();
}

int TCommandLine::Answer(Request request) const {
  const QString program = Text(mainform::kProgramName);
  switch (request) {
    case Request::PrintHelp:
      Print(stdout, parser_.helpText());
      return 0;
    case Request::PrintVersion:
      Print(stdout, program + QLatin1Char(' ') + QStringLiteral(PELOMIR_VERSION) + QLatin1Char('\n'));
      return 0;
    case Request::BadUsage:
      Print(stderr, program + QStringLiteral(": ") + parser_.errorText() + QStringLiteral("\n\n") + parser_.helpText());
      return 2;
    // Nothing is printed for this request; 0 is returned just so that every request has a result.
    case Request::OpenWindow:
      break;
  }
  return 0;
}

// Walks the list once and copies what is not Qt's: pelomir -style fusion -sync a.wav becomes
// pelomir a.wav. The program's name at index 0 is kept whatever it looks like.
QStringList WithoutQtOptions(const QStringList& arguments) {
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (i > 0 && argument == QLatin1String("--")) {
      // The marker itself is kept too, so the parser also treats what follows as files, even a
      // name that begins with a dash or equals one of Qt's options.
      kept.append(arguments.mid(i));  // file names only from here on
      break;
    }
    QString name = argument;
    // Takes one dash off here and the other below, so --style and -style compare alike with the
    // tables, which hold bare names.
    if (name.startsWith(QLatin1String("--"))) name.remove(0, 1);
    if (i > 0 && name.startsWith(QLatin1Char('-'))) {
      name.remove(0, 1);
      if (IsOneOf(name, kQtFlags)) continue;
      if (IsOneOf(name, kQtOptionsWithValue)) {
        // If the option comes last and has no value, the index passes the end and the loop simply
        // stops.
        ++i;  // its value goes with it
        continue;
      }
    }
    // The argument goes in as it was given, not the shortened name, so the program's own options
    // and any unknown ones reach the parser unchanged.
    kept.append(argument);
  }
  return kept;
}

QStringList ArgumentsOf(int argc, const char* const* argv) {
  QStringList arguments;
  // The same decoding that NativeFileToOpen applies to the raw arguments when it looks for the
  // file, so the two texts can be compared.
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

std::vector<std::string> NativeArgumentsOf(int argc, const char* const* argv) {
  // Copies the bytes undecoded, with the program's name at index 0, as NativeFileToOpen expects.
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace pelomir_app
