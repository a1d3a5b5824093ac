/*
 * Swaps a program file for its update copy by renames and, in the start-up variant, launches the
 * new program. TCopyExe::Execute does the file work and reports through virtual methods whose base
 * versions are silent; TCopyExe_ shows errors and warnings on request and adds the restart through
 * RestartProgramHook. The copy is complete under its ".new" name before Target is touched, so a
 * failed copy leaves Target as it was.
 */
#include "CopyExe.h"

#include "AmbError.h"
#include "AmbVersion.h"
#include "Prompter.h"
#include "WaitCursor.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>

namespace {

const QChar q(u'"');

// QFileInfo::exists follows a symbolic link and reports a dangling one as missing; isSymLink adds
// it, since its name is still taken.
bool Exists(const QString& Path) {
  const QFileInfo info(Path);
  return info.exists() || info.isSymLink();
}

// True when Path is not there (any more).
bool RemoveIfExists(const QString& Path) { return !Exists(Path) || QFile::remove(Path); }

// A detached process goes on running after this one ends.
void DefaultRestart(const QString& Program, const QStringList& Arguments) {
  QProcess process;
  process.setProgram(Program);
  process.setArguments(Arguments);
  if (!process.startDetached()) {
    const QString reason = process.errorString();
    throw EAmbError(QStringLiteral("Не удалось запустить ") + Program + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
  }
}

}  // namespace

std::function<void(const QString& Program, const QStringList& Arguments)> RestartProgramHook = DefaultRestart;

QString ReplaceFileExt(const QString& FileName, const QString& Ext) {
  const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
  // Only a dot inside the last path part, and not at its start, begins an extension:
  // "/opt/app.exe" becomes "/opt/app.old", while "/opt/v1.2/app" and "/opt/.app" get Ext appended.
  if (dot > slash + 1) return FileName.left(dot) + Ext;
  return FileName + Ext;
}

void TCopyExe::ReportError(const QString& Text) { Q_UNUSED(Text); }
void TCopyExe::ReportWarning(const QString& Text) { Q_UNUSED(Text); }
void TCopyExe::ReportDone(const QString& Text) { Q_UNUSED(Text); }

bool TCopyExe::Execute() {
  if (!Exists(Source)) {
    ReportError(QStringLiteral("Нет файла: ") + Source);
    return false;
  }
  if (Exists(Target) && CheckVersion) {
    int ma1, mi1, re1, bu1, ma2, mi2, re2, bu2;
    GetFileVersionNumbers(Target, ma1, mi1, re1, bu1);
    GetFileVersionNumbers(Source, ma2, mi2, re2, bu2);
    if (VersionAtLeast(ma1, mi1, re1, bu1, ma2, mi2, re2, bu2)) {
      ReportWarning(QStringLiteral("Уже последняя версия"));
      return false;
    }
  }
  const QString oldName = ReplaceFileExt(Target, QStringLiteral(".old"));
  const QString newName = ReplaceFileExt(Target, QStringLiteral(".new"));
  // QFile::copy does not overwrite, so a ".new" left by an earlier run has to go first.
  if (!RemoveIfExists(newName)) {
    ReportError(QStringLiteral("Не могу удалить: ") + newName);
    return false;
  }
  const QString crlf = QStringLiteral("\r\n");
  if (!QFile::copy(Source, newName)) {
    ReportError(OlderForm ? QStringLiteral("Не могу скопировать: ") + crlf + Source + crlf + QStringLiteral("на") + crlf + newName
                          : QStringLiteral("Не могу скопировать ") + q + Source + q + QStringLiteral(" на ") + q + newName + q);
    return false;
  }
  // Old copies that cannot be removed (another program still runs from one) are stepped over.
  QString freeOld;
  // Takes the first name that is free or can be freed, because QFile::rename below refuses a name
  // in use.
  for (int i = 0; i <= (OlderForm ? 0 : 100) && freeOld.isEmpty(); ++i) {
    const QString candidate = i == 0 ? oldName : oldName + QString::number(i);
    if (RemoveIfExists(candidate)) freeOld = candidate;
  }
  if (freeOld.isEmpty()) {
    ReportError(OlderForm ? QStringLiteral("Не могу удалить: ") + oldName : QStringLiteral("Не могу удалить ") + q + oldName + q);
    return false;
  }
  const auto renameText = [&](const QString& From, const QString& To) {
    return OlderForm ? QStringLiteral("Не могу переименовать: ") + crlf + From + crlf + QStringLiteral("на") + crlf + To
                     : QStringLiteral("Не могу переименовать ") + q + From + q + QStringLiteral(" на ") + q + To + q;
  };
  // A missing Target skips this step, and ".new" simply takes the name.
  if (Exists(Target) && !QFile::rename(Target, freeOld)) {
    ReportError(renameText(Target, freeOld));
    return false;
  }
  if (!QFile::rename(newName, Target)) {
    ReportError(renameText(newName, Target));
    return false;
  }
  if (MoveSource) {
    if (!QFile::remove(Source)) {
      ReportWarning(QStringLiteral("Не могу удалить ") + q + Source + q);
      return false;
    }
    ReportDone(QStringLiteral("Переместили ") + q + Source + q + QStringLiteral(" на ") + q + Target + q);
    return true;
  }
  ReportDone(QStringLiteral("Скопировали ") + q + Source + q + QStringLiteral(" на ") + q + Target + q);
  return true;
}

TCopyExe_::TCopyExe_() {
  CheckVersion = true;
  MoveSource = false;
  const QStringList args = QCoreApplication::arguments();
  // The word is compared as a whole argument, without a leading dash or slash; the program path at
  // index 0 is left out.
  for (int i = 1; i < args.size(); ++i)
    if (args[i].compare(QLatin1String("DebugUpdateVersion"), Qt::CaseInsensitive) == 0) ShowMessages = true;
}

void TCopyExe_::ReportError(const QString& Text) {
  if (ShowMessages) AppMessageBox(Text, QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
}

void TCopyExe_::ReportWarning(const QString& Text) {
  if (ShowMessages) AppMessageBox(Text, QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
}

bool TCopyExe_::Execute() {
  bool copied = false;
  {
    // The wait cursor ends with this block, before the new program is started.
    TWaitCursor wait;
    copied = TCopyExe::Execute();
  }
  if (!copied) return false;
  // The program starts again from Target: the running file has moved to its ".old" name.
  const QStringList args = QCoreApplication::arguments().mid(1);
  // Here an EAmbError from the hook goes on to the caller, while the older form below reports it
  // and returns false. Either way Target is already the new file.
  if (!OlderForm) {
    RestartProgramHook(Target, args);
    return true;
  }
  try {
    RestartProgramHook(Target, args);
  } catch (const EAmbError&) {
    ReportError(QStringLiteral("Процесс не запустился: \r\n") + QStringList(QStringList{Target} + args).join(QLatin1Char(' ')));
    return false;
  }
  return true;
}

bool SelfUpdateFromFile(const QString& Source, const QString& Target) {
  TCopyExe_ copy;
  copy.Source = Source;
  copy.Target = Target;
  return copy.Execute();
}

bool SelfUpdateFromFileOlderForm(const QString& Source, const QString& Target) {
  TCopyExe_ copy;
  copy.OlderForm = true;
  copy.Source = Source;
  copy.Target = Target;
  return copy.Execute();
}
