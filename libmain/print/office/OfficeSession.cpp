/*
 * Finds the office program and owns the working folders that conversions and opened documents use.
 * The shared session lives in one process-wide slot, which Start fills and Quit empties; separate
 * sessions belong to their callers and never enter it. Each session keeps the program path found
 * when it was made.
 */
#include "OfficeSession.h"

#include "AmbError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

namespace OfficeSetup {
QString ProgramOverride;
std::function<QString()> FindProgramHook;
}  // namespace OfficeSetup

namespace {

bool IsProgram(const QString& Path) {
  const QFileInfo info(Path);
  return info.isFile() && info.isExecutable();
}

// Made on first call, so it does not depend on the order of static initialisation. A session
// nobody has quit is destroyed at normal program exit.
std::unique_ptr<TOfficeSession>& SessionSlot() {
  static std::unique_ptr<TOfficeSession> session;
  return session;
}

}  // namespace

QString FindOfficeProgram() {
  if (OfficeSetup::FindProgramHook) return OfficeSetup::FindProgramHook();
  // An override that is not an executable file answers none; the search does not go on to PATH.
  if (!OfficeSetup::ProgramOverride.isEmpty())
    return IsProgram(OfficeSetup::ProgramOverride) ? QFileInfo(OfficeSetup::ProgramOverride).absoluteFilePath()
                                                   : QString();
  // A machine that has the office program runs as one without it (CI's first pass).
  if (!qEnvironmentVariableIsEmpty("AMBREL_NO_OFFICE")) return QString();
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  for (const char* path : {"/usr/lib/libreoffice/program/soffice", "/usr/bin/soffice", "/usr/bin/libreoffice"}) {
    if (IsProgram(QString::fromLatin1(path))) return QString::fromLatin1(path);
  }
  return QString();
}

// A missing program is no error here: FProgram is then empty and the folder is made all the same.
TOfficeSession::TOfficeSession() : FProgram(FindOfficeProgram()) {
  FWorkDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ambrel-office-XXXXXX"));
  if (!FWorkDir->isValid())
    throw EAmbError(QStringLiteral("Не удалось создать рабочую папку офисных документов: ") + FWorkDir->errorString());
}

// Defined here because QTemporaryDir is only forward-declared in the header.
TOfficeSession::~TOfficeSession() = default;

std::unique_ptr<TOfficeSession> TOfficeSession::StartSeparate() {
  // std::make_unique cannot reach the private constructor.
  return std::unique_ptr<TOfficeSession>(new TOfficeSession());
}

TOfficeSession* TOfficeSession::Active() { return SessionSlot().get(); }

TOfficeSession& TOfficeSession::Start() {
  auto& slot = SessionSlot();
  // If the constructor throws, the slot stays empty and the next call tries again.
  if (!slot) slot.reset(new TOfficeSession());
  return *slot;
}

QString TOfficeSession::WorkDir() const { return FWorkDir ? FWorkDir->path() : QString(); }

QString TOfficeSession::ProfileDir() const {
  return FWorkDir ? FWorkDir->filePath(QStringLiteral("profile")) : QString();
}

void TOfficeSession::DropProfile() {
  // The path stays the same, so the next conversion starts a new profile there.
  if (FWorkDir) QDir(ProfileDir()).removeRecursively();
}

void TOfficeSession::AddDocument(const QString& Path) {
  if (!FDocuments.contains(Path)) FDocuments << Path;
}

void TOfficeSession::RemoveDocument(const QString& Path) { FDocuments.removeAll(Path); }

void TOfficeSession::Quit() {
  auto& slot = SessionSlot();
  if (slot.get() == this) {
    slot.reset();  // deletes this
    // No member may be touched after the reset.
    return;
  }
  FDocuments.clear();
  FWorkDir.reset();
}
