#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

// Where the office program is looked for. The program is LibreOffice ("soffice" or
// "libreoffice" on PATH, else Debian's own paths).
namespace OfficeSetup {
// When not empty, the only path looked at (the settings and the tests point it elsewhere).
extern QString ProgramOverride;
// Replaces the whole search when set (tests count and fail the look-ups with it).
extern std::function<QString()> FindProgramHook;
}  // namespace OfficeSetup

// The office program's full path, or an empty text when there is none. Unless the hook or the
// override points elsewhere, AMBREL_NO_OFFICE set (not empty) in the environment answers none.
QString FindOfficeProgram();

// The office layer's stand-in for a running office application: the program it converts and
// opens documents with, a private working folder for the documents it has handed to the desktop,
// and the office profile its conversions share (kept warm between them). One shared session runs
// per process; it starts on first need and ends when told to quit. A run that must not share it
// starts a session of its own, which ends with its owner.
class TOfficeSession {
public:
  ~TOfficeSession();
  TOfficeSession(const TOfficeSession&) = delete;
  TOfficeSession& operator=(const TOfficeSession&) = delete;

  // The running shared session, or nullptr.
  static TOfficeSession* Active();
  // The shared session, started when there is none.
  static TOfficeSession& Start();
  // A session apart from the shared one: its own folder and profile, both gone with it.
  static std::unique_ptr<TOfficeSession> StartSeparate();

  bool IsShared() const { return Active() == this; }

  const QString& Program() const { return FProgram; }
  // The session's own folder; removed with it.
  QString WorkDir() const;
  // Documents the session has opened and not yet been given back.
  int DocumentCount() const { return static_cast<int>(FDocuments.size()); }
  const QStringList& Documents() const { return FDocuments; }
  void AddDocument(const QString& Path);
  void RemoveDocument(const QString& Path);
  // The office profile of the session's conversions; made by the office program on first use.
  QString ProfileDir() const;
  // Forgets the profile (after a failed or stopped conversion it may be left half written).
  void DropProfile();
  // Ends the session: its folder goes and, for the shared one, Active() answers nullptr. A
  // separate session is then empty until its owner frees it.
  void Quit();

private:
  TOfficeSession();
  QString FProgram;
  std::unique_ptr<QTemporaryDir> FWorkDir;
  QStringList FDocuments;
};
