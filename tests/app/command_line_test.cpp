// The window program's command line as parsed: what it asks for and which file it opens.
// How the program answers, as a process, is app_start_test's.
#include <QDir>
#include <QtTest>

#include "app/command_line.h"

using pelomir_app::TCommandLine;
using Request = TCommandLine::Request;
// Makes the enum usable as a column type. The rows and QFETCH can say Request, since the alias
// names the same type.
Q_DECLARE_METATYPE(TCommandLine::Request)

class CommandLineTest : public QObject {
  Q_OBJECT
 private slots:
  void parses_data();
  void parses();
  void opensInTheExactMode_data();
  void opensInTheExactMode();
  void leavesOutQtsOwnOptions_data();
  void leavesOutQtsOwnOptions();
  void keepsTheFileArgumentsOwnBytes_data();
  void keepsTheFileArgumentsOwnBytes();
};

void CommandLineTest::parses_data() {
  QTest::addColumn<QStringList>("arguments");  // after the program
  QTest::addColumn<Request>("request");
  QTest::addColumn<QString>("file");  // relative to the current folder; empty for none
  // Relative names are expected as absolute paths, built from the current folder as it is when the
  // rows are made. A test that changed the folder before Parse would break these rows.
  const QString here = QDir::currentPath() + QLatin1Char('/');
  QTest::newRow("nothing: an empty window") << QStringList{} << Request::OpenWindow << QString();
  QTest::newRow("a file by its full path") << QStringList{"/music/a.wav"} << Request::OpenWindow << "/music/a.wav";
  QTest::newRow("a file in the current folder") << QStringList{"a.wav"} << Request::OpenWindow << here + "a.wav";
  QTest::newRow("several files: the first") << QStringList{"b.wav", "a.wav"} << Request::OpenWindow << here + "b.wav";
  // Everything after "--" is a file name, so "-v.wav" must not be taken for -v with more letters
  // behind it.
  QTest::newRow("a file named like an option, after --") << QStringList{"--", "-v.wav"} << Request::OpenWindow
                                                         << here + "-v.wav";
  QTest::newRow("--help") << QStringList{"--help"} << Request::PrintHelp << QString();
  // Asking for help does not drop the file: it is still resolved and reported, and the request
  // alone tells that no window is wanted.
  QTest::newRow("-h, with a file") << QStringList{"a.wav", "-h"} << Request::PrintHelp << here + "a.wav";
  QTest::newRow("--version") << QStringList{"--version"} << Request::PrintVersion << QString();
  QTest::newRow("-v") << QStringList{"-v"} << Request::PrintVersion << QString();
  QTest::newRow("an unknown option") << QStringList{"--bogus", "a.wav"} << Request::BadUsage << QString();
  QTest::newRow("an unknown short option") << QStringList{"-z"} << Request::BadUsage << QString();
  // Parse by itself does not know Qt's options. They have to be gone from the list beforehand,
  // which is what WithoutQtOptions does in the test further down.
  QTest::newRow("a Qt option is a fault once Qt has taken its own")
      << QStringList{"-platform", "offscreen"} << Request::BadUsage << QString();
}

void CommandLineTest::parses() {
  QFETCH(QStringList, arguments);
  QFETCH(Request, request);
  QFETCH(QString, file);
  TCommandLine commandLine;
  // The list stands for argv, so the program's name comes first; without it the first real
  // argument would be taken for the name.
  QCOMPARE(commandLine.Parse(QStringList{"pelomir"} + arguments), request);
  // After bad usage the file is left unchecked, so the empty file column of those rows promises
  // nothing about FileToOpen.
  if (request != Request::BadUsage) QCOMPARE(commandLine.FileToOpen(), file);
  // No row here contains --exact or -x, so the mode must be off in all of them, bad usage
  // included.
  QVERIFY(!commandLine.ExactMode());
}

void CommandLineTest::opensInTheExactMode_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("file");
  const QString here = QDir::currentPath() + QLatin1Char('/');
  QTest::newRow("--exact FILE") << QStringList{"--exact", "song.flac"} << here + "song.flac";
  QTest::newRow("-x FILE") << QStringList{"-x", "song.flac"} << here + "song.flac";
  // The option may come after the file: its position changes neither the mode nor the file.
  QTest::newRow("FILE -x") << QStringList{"song.flac", "-x"} << here + "song.flac";
  // The mode does not depend on a file being given. QString() compares equal to an empty string,
  // so either would pass as "no file".
  QTest::newRow("-x alone: the box ticked, no file") << QStringList{"-x"} << QString();
}

void CommandLineTest::opensInTheExactMode() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, file);
  TCommandLine commandLine;
  QCOMPARE(commandLine.Parse(QStringList{"pelomir"} + arguments), Request::OpenWindow);
  QVERIFY(commandLine.ExactMode());
  QCOMPARE(commandLine.FileToOpen(), file);
}

void CommandLineTest::leavesOutQtsOwnOptions_data() {
  QTest::addColumn<QStringList>("arguments");  // after the program
  QTest::addColumn<QStringList>("kept");
  // An option that takes a value has to go together with it; otherwise "offscreen" would stay
  // behind and be opened as the first file.
  QTest::newRow("an option with its value") << QStringList{"-platform", "offscreen", "a.wav"}
                                            << QStringList{"a.wav"};
  QTest::newRow("with two dashes") << QStringList{"--style", "Fusion", "-x"} << QStringList{"-x"};
  // -reverse takes no value, so the argument after it must survive. Dropping two here would hide
  // the unknown option from Parse.
  QTest::newRow("a flag") << QStringList{"-reverse", "--bogus"} << QStringList{"--bogus"};
  // Names are matched whole: --platformx merely begins like one of Qt's options and stays, to be
  // judged by Parse.
  QTest::newRow("the program's own and unknown ones stay")
      << QStringList{"--exact", "-v", "--platformx", "b.wav"} << QStringList{"--exact", "-v", "--platformx", "b.wav"};
  // The filter has to stop at "--" as well, or a file called "-style" would vanish along with the
  // name after it.
  QTest::newRow("file names after --") << QStringList{"--", "-style", "a.wav"}
                                       << QStringList{"--", "-style", "a.wav"};
}

void CommandLineTest::leavesOutQtsOwnOptions() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, kept);
  QCOMPARE(pelomir_app::WithoutQtOptions(QStringList{"pelomir"} + arguments), QStringList{"pelomir"} + kept);
}

void CommandLineTest::keepsTheFileArgumentsOwnBytes_data() {
  QTest::addColumn<QByteArray>("argument");
  QTest::addColumn<QByteArray>("file");  // relative to the current folder
  QTest::newRow("plain") << QByteArray("a.wav") << QByteArray("a.wav");
  // A hex escape takes in every hex digit that follows it. These names work because a character
  // such as z, a dot or a slash comes next; a letter from a to f there would need the literal
  // split.
  QTest::newRow("UTF-8 accents") << QByteArray("h\xc3\xa1z.wav") << QByteArray("h\xc3\xa1z.wav");
  // A Latin-2 name, not valid UTF-8: Qt's text of it has lost the byte.
  QTest::newRow("Latin-2 byte") << QByteArray("hangminta_\xe9.flac") << QByteArray("hangminta_\xe9.flac");
  // The path is cleaned by its text alone: the test creates no such folder, yet "./", the folder
  // and "../" cancel out and leave the bare name.
  QTest::newRow("in a folder, cleaned") << QByteArray("./d\xf6/../x\xe9.wav") << QByteArray("x\xe9.wav");
}

void CommandLineTest::keepsTheFileArgumentsOwnBytes() {
  QFETCH(QByteArray, argument);
  QFETCH(QByteArray, file);
  // The array borrows the bytes of argument, which must outlive it. It has no closing null
  // pointer, so the count of 2 passed below is what bounds it.
  const char* argv[] = {"pelomir", argument.constData()};
  TCommandLine commandLine;
  QCOMPARE(commandLine.Parse(pelomir_app::ArgumentsOf(2, argv)), Request::OpenWindow);
  const std::filesystem::path expected = std::filesystem::current_path() / file.toStdString();
  // Parse works on decoded text and settles which argument is the file; the raw arguments are then
  // passed again to recover its bytes. They must be the same ones in the same order. Comparing as
  // QByteArray keeps a lost byte from being hidden by decoding.
  QCOMPARE(QByteArray::fromStdString(commandLine.NativeFileToOpen(pelomir_app::NativeArgumentsOf(2, argv)).string()),
           QByteArray::fromStdString(expected.string()));
}

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
