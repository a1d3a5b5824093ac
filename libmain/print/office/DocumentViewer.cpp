#include "DocumentViewer.h"

#include "AmbError.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "Prompter.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>

#include <memory>

namespace {

enum TDocumentKind { dkOther, dkWorkbook, dkText };

TDocumentKind KindOf(const QString& FileName) {
  const QString ext = QFileInfo(FileName).suffix().toLower();
  if (QStringList{"xlsx", "xls", "xlsm", "ods", "csv"}.contains(ext))
    return dkWorkbook;
  if (QStringList{"docx", "doc", "odt", "rtf"}.contains(ext))
    return dkText;
  return dkOther;
}

QString FilterOf(const QString& FileName) {
  const QString ext = QFileInfo(FileName).suffix().toLower();
  if (ext.isEmpty())
    return QStringLiteral("Все файлы|*");
  return QStringLiteral("Файл %1|*.%2|Все файлы|*").arg(ext.toUpper(), ext);
}

void OfferCopy(const QString& FileName, const QString& Why) {
  const QString text = QStringLiteral("%1\rФайл записан: %2\r"
                                      "Он будет удален после выхода из программы. Сохранить его в другое место?")
                           .arg(Why, QDir::toNativeSeparators(FileName));
  if (!AskYesNo(text, QGuiApplication::applicationDisplayName(), true))
    return;
  QString target = QDir::home().filePath(QFileInfo(FileName).fileName());
  if (!SelectFileName(target, QStringLiteral("Сохранить файл"), QDir::homePath(), QFileInfo(FileName).suffix(),
                      FilterOf(FileName), false))
    return;
  if (QFileInfo(target) == QFileInfo(FileName))
    return;
  // The save dialog asked before overwriting.
  if (QFile::exists(target) && !QFile::remove(target))
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + target);
  if (!QFile::copy(FileName, target))
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + target);
}

// A viewer that ends in failure this soon after its start has not shown the file; one that ends
// later was closed by the clerk, whatever it answers.
constexpr qint64 kShowFailsWithinMs = 30000;

// Starts the viewers in turn: one that cannot start, or ends in failure at once, hands over to
// the next; when none is left the clerk is told. A viewer's process is never deleted while it
// runs, so that the program's end does not close what the clerk is reading.
void ShowWith(QList<TDocumentViewer> Viewers, const QString& FileName, const QString& Failed) {
  if (Viewers.isEmpty()) {
    OfferCopy(FileName, Failed.isEmpty() ? QStringLiteral("Не найдена программа для просмотра файла.")
                                         : QStringLiteral("Не удалось показать файл: %1.").arg(Failed));
    return;
  }
  const TDocumentViewer viewer = Viewers.takeFirst();
  auto* process = new QProcess;
  process->setProgram(viewer.Program);
  process->setArguments(QStringList(viewer.Arguments) << FileName);
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  auto started = std::make_shared<QElapsedTimer>();
  auto handOver = [process, Viewers, FileName, Failed](const QString& What) {
    process->deleteLater();
    const QString failed = (Failed.isEmpty() ? QString() : Failed + QStringLiteral("; ")) +
                           QStringLiteral("%1 %2").arg(QFileInfo(process->program()).fileName(), What);
    ShowWith(Viewers, FileName, failed);
  };
  QObject::connect(process, &QProcess::errorOccurred, process, [process, handOver](QProcess::ProcessError Error) {
    if (Error == QProcess::FailedToStart) handOver(QStringLiteral("не запускается"));
  });
  QObject::connect(process, &QProcess::finished, process,
                   [process, started, handOver](int Code, QProcess::ExitStatus Status) {
                     if ((Status == QProcess::NormalExit && Code == 0) || started->elapsed() > kShowFailsWithinMs) {
                       process->deleteLater();
                       return;
                     }
                     handOver(Status == QProcess::CrashExit ? QStringLiteral("завершилась аварийно")
                                                            : QStringLiteral("завершилась с кодом %1").arg(Code));
                   });
  started->start();
  process->start();
}

}  // namespace

bool OfficeShowsDocuments(const QString& Office) {
  const QDir folder = QFileInfo(QFileInfo(Office).canonicalFilePath()).dir();
  return !folder.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

QList<TDocumentViewer> FindDocumentViewers(const QString& FileName) {
  QList<TDocumentViewer> viewers;
  // The desktop's opener starts what the clerk's desktop has for the file.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!opener.isEmpty())
    viewers.append({opener, {}});
  if (KindOf(FileName) != dkOther) {
    const QString office = FindOfficeProgram();
    if (!office.isEmpty() && OfficeShowsDocuments(office))
      viewers.append({office, {QStringLiteral("--norestore")}});
  }
  return viewers;
}

bool OpenWrittenDocument(const QString& FileName) {
  if (OleContainerHooks::OpenDocument)
    return OleContainerHooks::OpenDocument(QUrl::fromLocalFile(FileName));
  ShowWith(FindDocumentViewers(FileName), FileName, QString());
  return true;
}
