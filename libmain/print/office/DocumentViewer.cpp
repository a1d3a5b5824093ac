#include "DocumentViewer.h"

#include "AmbError.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "Prompter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>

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

void OfferCopy(const QString& FileName) {
  const QString text = QStringLiteral("Не найдена программа для просмотра файла.\rФайл записан: %1\r"
                                      "Он будет удален после выхода из программы. Сохранить его в другое место?")
                           .arg(QDir::toNativeSeparators(FileName));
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

}  // namespace

TDocumentViewer FindDocumentViewer(const QString& FileName) {
  if (KindOf(FileName) == dkOther)
    return {};
  const QString office = FindOfficeProgram();
  if (!office.isEmpty())
    return {office, {QStringLiteral("--norestore")}};
  return {};
}

bool OpenWrittenDocument(const QString& FileName) {
  if (OleContainerHooks::OpenDocument)
    return OleContainerHooks::OpenDocument(QUrl::fromLocalFile(FileName));
  const TDocumentViewer viewer = FindDocumentViewer(FileName);
  if (!viewer.IsEmpty() && QProcess::startDetached(viewer.Program, QStringList(viewer.Arguments) << FileName))
    return true;
  // The desktop's opener, which picks the program the clerk's desktop has for the file.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!opener.isEmpty() && QProcess::startDetached(opener, {FileName}))
    return true;
  OfferCopy(FileName);
  return true;
}
