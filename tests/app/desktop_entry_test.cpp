// The launcher entry: valid for desktop-file-validate, offered for every kind of sound
// file the exact mode reads (the MIME type a file manager gives each sample of the exact
// decoder's fuzz seeds), and described as a converter of sound files.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString kEntry = QStringLiteral(PELOMIR_DESKTOP_ENTRY);
const QString kSoundSamples = QStringLiteral(PELOMIR_SOUND_SAMPLES);

// The entry's keys (with their locale, as "Comment[hu]") and values.
QMap<QString, QString> EntryKeys() {
  QFile file(kEntry);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QMap<QString, QString> keys;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0 && !line.startsWith(QLatin1Char('#'))) keys.insert(line.left(equals), line.mid(equals + 1));
  }
  return keys;
}

}  // namespace

class DesktopEntryTest : public QObject {
  Q_OBJECT
 private slots:
  void passesDesktopFileValidate();
  void offersEverySoundKindTheExactModeReads();
  void callsItsInputSoundFiles_data();
  void callsItsInputSoundFiles();
};

void DesktopEntryTest::passesDesktopFileValidate() {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  QVERIFY2(!validator.isEmpty(), "desktop-file-validate (Debian: desktop-file-utils) is not installed");
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(validator, {kEntry});
  QVERIFY(process.waitForFinished(30000));
  const QString said = QString::fromLocal8Bit(process.readAll());
  QCOMPARE(process.exitCode(), 0);
  QCOMPARE(said, QString());  // not even a hint or a warning
}

void DesktopEntryTest::offersEverySoundKindTheExactModeReads() {
  const QStringList declared = EntryKeys().value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QVERIFY(!declared.isEmpty());
  const QMimeDatabase mimes;
  const QFileInfoList samples = QDir(kSoundSamples).entryInfoList(QDir::Files);
  QVERIFY(samples.size() >= 5);
  for (const QFileInfo& sample : samples) {
    const QMimeType type = mimes.mimeTypeForFile(sample.filePath());
    QVERIFY2(type.isValid() && type.name().startsWith(QLatin1String("audio/")),
             qPrintable(sample.fileName() + QStringLiteral(": ") + type.name()));
    // A file manager offers the entry for the type itself or a type it is a kind of.
    bool offered = false;
    for (const QString& name : declared) offered = offered || type.inherits(name);
    QVERIFY2(offered, qPrintable(sample.fileName() + QStringLiteral(" is ") + type.name() +
                                 QStringLiteral(", which the entry does not declare")));
  }
}

void DesktopEntryTest::callsItsInputSoundFiles_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("words");
  QTest::newRow("GenericName") << "GenericName" << "Sound file";
  QTest::newRow("Comment") << "Comment" << "sound files";
  QTest::newRow("GenericName[hu]") << "GenericName[hu]" << "Hangfájl";
  QTest::newRow("Comment[hu]") << "Comment[hu]" << "Hangfájlok";
}

void DesktopEntryTest::callsItsInputSoundFiles() {
  QFETCH(QString, key);
  QFETCH(QString, words);
  const QString value = EntryKeys().value(key);
  QVERIFY2(value.contains(words), qPrintable(value));
  QVERIFY2(!value.contains(QLatin1String("8")) && !value.contains(QLatin1String("WAV"), Qt::CaseInsensitive),
           qPrintable(value));
}

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "desktop_entry_test.moc"
