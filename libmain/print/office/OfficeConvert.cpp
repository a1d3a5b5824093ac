/*
 * Converts an office document by running the office program headless on a private copy of it. The
 * source's own bytes choose the import filter and the target's extension the export filter; the
 * two must be of the same document kind. Input, output and, unless a session lends one, the
 * profile live in a temporary folder that goes at the end of the call. The target is written last,
 * from the finished output. A lent profile is given up on every way out but success.
 */
#include "OfficeConvert.h"

#include "OfficeSession.h"
#include "OleContainer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <csignal>
#include <unistd.h>

// Read anew for each run. It covers the wait for the end only; starting the program has its own
// limit of 30 seconds.
int OfficeConvertTimeoutMs = 120000;

// A normal return means only that the process has ended: exit status, exit code and output are
// left for the caller to judge.
void RunOfficeProgram(QProcess& Process, const QString& Program, const QStringList& Arguments, const QString& Late) {
  // Runs in the child between fork and exec, so nothing but async-signal-safe calls may stand
  // here. setsid makes the child the leader of a new group whose id is its own pid, which the kill
  // below relies on.
  Process.setChildProcessModifier([] { ::setsid(); });
  Process.start(Program, Arguments);
  if (!Process.waitForStarted(30000))
    throw EOfficeConvert(QStringLiteral("Не удалось запустить %1: %2").arg(Program, Process.errorString()));
  if (!Process.waitForFinished(OfficeConvertTimeoutMs)) {
    const qint64 pid = Process.processId();
    // A negative pid addresses the whole group. The check matters: with pid 0 the call would
    // become kill(0), which signals this program's own group.
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    Process.kill();
    // Collects the killed child, so that the caller does not destroy a QProcess that is still
    // running.
    Process.waitForFinished(5000);
    // Rounded up to whole seconds: 120000 ms gives 120, 1500 ms gives 2.
    throw EOfficeConvert(QStringLiteral("%1 за %2 с").arg(Late).arg((OfficeConvertTimeoutMs + 999) / 1000));
  }
}

namespace {

enum TDocKind { dkUnknown, dkSpreadsheet, dkText };

// ClassName has to be spelled as TOleContainer::ClassNameOf returns it. Kind is what ties an
// import to the exports that fit it.
struct TImport {
  const char* ClassName;
  TDocKind Kind;
  const char* Filter;
};

// The import filter is named: left to guess, the office program reads a damaged workbook as
// plain text and converts that without a word.
const TImport Imports[] = {
    {"Excel.Sheet.12", dkSpreadsheet, "Calc MS Excel 2007 XML"},
    {"Excel.Sheet.8", dkSpreadsheet, "MS Excel 97"},
    {"Excel.OpenDocumentSpreadsheet.12", dkSpreadsheet, "calc8"},
    {"Word.Document.12", dkText, "MS Word 2007 XML"},
    {"Word.Document.8", dkText, "MS Word 97"},
    {"Word.OpenDocumentText.12", dkText, "writer8"},
};

struct TExport {
  const char* Suffix;
  TDocKind Kind;
  const char* Filter;
};

// Suffix and Kind are matched together, as "pdf" needs a different filter for each kind. There is
// no row for "doc": such a file can be read but not written.
const TExport Exports[] = {
    {"pdf", dkSpreadsheet, "calc_pdf_Export"},
    {"pdf", dkText, "writer_pdf_Export"},
    {"xlsx", dkSpreadsheet, "Calc MS Excel 2007 XML"},
    {"xls", dkSpreadsheet, "MS Excel 97"},
    {"ods", dkSpreadsheet, "calc8"},
    {"docx", dkText, "MS Word 2007 XML"},
    {"odt", dkText, "writer8"},
};

// What the program said, without its start-up chatter.
QString ErrorText(const QByteArray& Output) {
  // Empty when nothing but chatter was printed; the caller then falls back on the exit code.
  QStringList lines;
  for (const QString& line : QString::fromLocal8Bit(Output).split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1String("convert ")) || t.contains(QLatin1String("javaldx"))) continue;
    lines << t;
  }
  return lines.join(QLatin1Char(' '));
}

}  // namespace

const QString OfficeMissingLead = QStringLiteral("Нужна программа LibreOffice, а она не установлена");

QString OfficeMissingText(const QString& What) {
  return OfficeMissingLead + QStringLiteral(": %1. Установить её может администратор.").arg(What);
}

// Searches again on every call, so a program installed while the suite runs can be found by the
// next step.
QString RequireOfficeProgram(const QString& What) {
  const QString program = FindOfficeProgram();
  if (program.isEmpty()) throw EOfficeMissing(OfficeMissingText(What));
  return program;
}

void ConvertOfficeDocument(const QString& Source, const QString& Target, TOfficeSession* Session) {
  const QString program =
      RequireOfficeProgram(QStringLiteral("преобразование документа в формат ") + QFileInfo(Target).suffix().toUpper());

  QFile source(Source);
  if (!source.open(QIODevice::ReadOnly))
    throw EOfficeConvert(QStringLiteral("Cannot open file \"%1\". %2").arg(Source, source.errorString()));
  // Read once: the same bytes tell the type and become the input copy, so a source changed
  // meanwhile cannot mix two states.
  const QByteArray data = source.readAll();
  source.close();
  const QString className = TOleContainer::ClassNameOf(data);
  const TImport* import = nullptr;
  for (const TImport& i : Imports)
    if (className == QLatin1String(i.ClassName)) import = &i;
  // A "Package", which is also what an empty file is told as, has no row in Imports and ends here.
  if (!import)
    throw EOfficeConvert(QStringLiteral("Файл %1 не является книгой Excel или документом Word").arg(Source));
  // In lower case, "Report.PDF" gives "pdf"; the same text later names the format and the output
  // file.
  const QString suffix = QFileInfo(Target).suffix().toLower();
  // Stays null for a wrong pairing too: a workbook with target "x.docx" finds the suffix but not
  // the kind.
  const TExport* exportTo = nullptr;
  for (const TExport& e : Exports)
    if (suffix == QLatin1String(e.Suffix) && e.Kind == import->Kind) exportTo = &e;
  if (!exportTo)
    throw EOfficeConvert(QStringLiteral("Файл %1 нельзя преобразовать в формат %2").arg(Source, suffix));

  // The input and the output of this run only, and its profile unless the session lends its
  // own: runs sharing a profile at the same time fail.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ambrel-convert-XXXXXX"));
  if (!work.isValid())
    throw EOfficeConvert(QStringLiteral("Не удалось создать временную папку: ") + work.errorString());
  // A copy under a plain name: the output is named after the input, and no file name of the
  // user's can be taken for an option.
  const QString input = work.filePath(QStringLiteral("document") + TOleContainer::ExtensionOf(className));
  {
    // The inner block closes the copy, and so flushes it, before the office program reads it.
    QFile copy(input);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(data) != data.size())
      throw EOfficeConvert(QStringLiteral("Cannot create file \"%1\". %2").arg(input, copy.errorString()));
  }
  // A folder apart from the input: converting .xlsx to .xlsx would otherwise name input and output
  // alike.
  const QString outDir = work.filePath(QStringLiteral("out"));
  const QString output = outDir + QStringLiteral("/document.") + suffix;

  QProcess process;
  // Error messages are then part of readAll below.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setWorkingDirectory(work.path());
  // Numbers are shown as the suite shows them: Russian grouping and decimal comma.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LC_ALL outranks LANG and the other LC_ variables the user may have set.
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
  environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
  process.setProcessEnvironment(environment);
  // A session that has quit has an empty ProfileDir and is treated like no session.
  const QString profile = Session && !Session->ProfileDir().isEmpty() ? Session->ProfileDir()
                                                                     : work.filePath(QStringLiteral("profile"));
  // A profile the office program was stopped in, or failed with, is not lent again.
  struct TProfileGuard {
    TOfficeSession* Session;
    bool Done = false;
    // Runs on exceptions as well, so each throw below drops the lent profile; without a session it
    // does nothing.
    ~TProfileGuard() {
      if (Session && !Done) Session->DropProfile();
    }
  } profileGuard{Session};
  // The arguments go as a list, without a shell, so blanks in paths need no quoting. For a
  // workbook to PDF the format argument reads "pdf:calc_pdf_Export".
  RunOfficeProgram(process, program,
                   {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                    QStringLiteral("--infilter=") + QLatin1String(import->Filter), QStringLiteral("--convert-to"),
                    suffix + QLatin1Char(':') + QLatin1String(exportTo->Filter), QStringLiteral("--outdir"), outDir, input},
                   QStringLiteral("LibreOffice не преобразовал файл %1").arg(Source));
  const QString said = ErrorText(process.readAll());
  // The program answers 0 also when it could not load the file: the output tells.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(output).isFile() ||
      QFileInfo(output).size() == 0) {
    // With no message, exit code 0 and no output file, the text ends in "код завершения 0".
    QString reason = said;
    if (reason.isEmpty())
      reason = process.exitStatus() != QProcess::NormalExit ? QStringLiteral("программа завершилась аварийно")
                                                            : QStringLiteral("код завершения %1").arg(process.exitCode());
    throw EOfficeConvert(QStringLiteral("Не удалось преобразовать файл %1: %2").arg(Source, reason));
  }
  QFile result(output);
  // QSaveFile replaces Target only in commit, which is reached only after a complete write.
  QSaveFile target(Target);
  if (!result.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
      target.write(result.readAll()) != result.size() || !target.commit())
    throw EOfficeConvert(QStringLiteral("Cannot create file \"%1\". %2").arg(Target, target.errorString()));
  // Set after the commit, so a failed write of Target gives up the profile too.
  profileGuard.Done = true;
}
