#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// FileName with its extension replaced by Ext (".old"); a name without one gets Ext appended.
QString ReplaceFileExt(const QString& FileName, const QString& Ext);

// Replaces a program file by its update copy: the copy goes to Target".new" first, Target is
// renamed to Target".old" (or ".old1" ... ".old100" while older copies cannot be removed), and
// ".new" takes Target's name. A running program file may be renamed, so this also replaces the
// program that runs.
class TCopyExe {
public:
  virtual ~TCopyExe() = default;

  QString Source;
  QString Target;
  // Copy only a strictly newer Source.
  bool CheckVersion = false;
  // Remove Source after copying.
  bool MoveSource = false;
  // The older form some programs keep: only the one ".old" name is tried, and the messages
  // break the names onto lines of their own instead of quoting them.
  bool OlderForm = false;

  virtual void ReportError(const QString& Text);
  virtual void ReportWarning(const QString& Text);
  virtual void ReportDone(const QString& Text);
  virtual bool Execute();
};

// The start-up variant: newer copies only, the source stays, and after a copy the program is
// started anew from Target with its own command line. Its reports show only when the command
// line carries "DebugUpdateVersion".
class TCopyExe_ : public TCopyExe {
public:
  TCopyExe_();
  bool ShowMessages = false;

  void ReportError(const QString& Text) override;
  void ReportWarning(const QString& Text) override;
  bool Execute() override;
};

// Starts Program with Arguments as a new process of its own. Tests replace it; the default
// raises EAmbError when the process cannot start.
extern std::function<void(const QString& Program, const QStringList& Arguments)> RestartProgramHook;

// TCopyExe_ from Source to Target: true when the copy was made and the new program started.
bool SelfUpdateFromFile(const QString& Source, const QString& Target);
// The same in the older form (TCopyExe::OlderForm).
bool SelfUpdateFromFileOlderForm(const QString& Source, const QString& Target);
