// The window program's command line (see command_line.h).
#include "app/command_line.h"

#include <QFileInfo>
#include <cstdio>

#include "MainForm/main_form_texts.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace pelomir_app {
namespace {

using mainform::Text;

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

TCommandLine::TCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")}, Text(mainform::kHelpOptionHelp)),
      version_({QStringLiteral("v"), QStringLiteral("version")}, Text(mainform::kVersionOptionHelp)) {
  parser_.setApplicationDescription(Text(mainform::kCommandLineAbout));
  parser_.addOption(help_);
  parser_.addOption(version_);
  const QString file = Text(mainform::kFileArgument);
  parser_.addPositionalArgument(file, Text(mainform::kFileArgumentHelp), QLatin1Char('[') + file + QLatin1Char(']'));
}

TCommandLine::Request TCommandLine::Parse(const QStringList& arguments) {
  if (!parser_.parse(arguments)) return Request::BadUsage;
  if (parser_.isSet(help_)) return Request::PrintHelp;
  if (parser_.isSet(version_)) return Request::PrintVersion;
  return Request::OpenWindow;
}

QString TCommandLine::FileToOpen() const {
  const QStringList files = parser_.positionalArguments();
  return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absoluteFilePath();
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
    case Request::OpenWindow:
      break;
  }
  return 0;
}

QStringList ArgumentsOf(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

}  // namespace pelomir_app
