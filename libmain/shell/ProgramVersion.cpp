/*
 * Compares the running file's version with the minimum recorded in the database to decide whether
 * the program may go on, and records a start of the program. CheckProgramVersion gets the minimum
 * from ReadMinimalVersion, which reads single rows through ReadTopRow, and then talks to the user
 * through the prompter. RegisterProgramStart works on its own table and needs no earlier check.
 * Both share gKnown, the remembered answers on which tables and columns exist. InstallVersionHooks
 * puts the functions into hook variables, through which other units reach them.
 */
#include "ProgramVersion.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "AmbVersion.h"
#include "ArmHooks.h"
#include "CopyExe.h"
#include "CustomArm.h"
#include "FtpUpdate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include <QtCore/QFileInfo>
#include <optional>

bool EveryMinimalVersionMandatory = false;

namespace {

// An empty optional means "not asked yet". A stored false is an answer too, so a table created
// later stays unnoticed until ForgetVersionTables.
struct TKnownTables {
  std::optional<bool> VersionLog, CheckP, ProgramLog, ProgDate;
};
TKnownTables gKnown;

// Ask runs only while Slot is empty. If it throws, Slot stays empty and the next call asks again.
bool Remember(std::optional<bool>& Slot, const std::function<bool()>& Ask) {
  if (!Slot) Slot = Ask();
  return *Slot;
}

bool VersionLogExists(TAmbQuery* Query) {
  return Remember(gKnown.VersionLog, [Query] { return TableExists(QStringLiteral("AmbVersionLog"), Query->DatabaseName()); });
}

bool CheckPExists(TAmbQuery* Query) {
  return Remember(gKnown.CheckP, [Query] {
    return ColumnExists(Query->DatabaseName(), QStringLiteral("AmbVersionLog"), QStringLiteral("CheckP"));
  });
}

// The top row of the minimal versions of ProgID (the mandatory ones only with OnlyMandatory);
// false without one.
bool ReadTopRow(TAmbQuery* Query, const QString& ProgID, bool OnlyMandatory, int& Major, int& Minor, int& Release,
                int& Build, QString& Comm, int& CheckP, bool HasCheckP) {
  // SELECT * fits the table with and without the CheckP column, which is read below only where it
  // exists.
  QStringList lines{QStringLiteral("SELECT *"), QStringLiteral("FROM AmbVersionLog"),
                    QStringLiteral("WHERE upper(ProgID)=upper(") + SqlStrLiteral(ProgID) + QLatin1Char(')')};
  // This names CheckP in the SQL, so OnlyMandatory may be true only when the column exists;
  // ReadMinimalVersion keeps to that.
  if (OnlyMandatory) lines << QStringLiteral("AND CheckP<>0");
  // PostgreSQL puts nulls first in a descending order. Without NULLS LAST a row with an unfilled
  // number would win over the filled ones.
  lines << QStringLiteral("ORDER BY MajorVersion DESC NULLS LAST, MinorVersion DESC NULLS LAST, Release DESC NULLS LAST, "
                          "Build DESC NULLS LAST")
        << QStringLiteral("LIMIT 1");
  RunQueryLines(Query, true, lines);
  const bool found = !Query->IsEmpty();
  // Without a row the output arguments keep what the caller put there.
  if (found) {
    Major = Query->FieldByName(QStringLiteral("MajorVersion"))->AsInteger();
    Minor = Query->FieldByName(QStringLiteral("MinorVersion"))->AsInteger();
    Release = Query->FieldByName(QStringLiteral("Release"))->AsInteger();
    Build = Query->FieldByName(QStringLiteral("Build"))->AsInteger();
    Comm = Query->FieldByName(QStringLiteral("Comm"))->AsString();
    // A table without the column has optional versions only, hence 0.
    CheckP = HasCheckP ? Query->FieldByName(QStringLiteral("CheckP"))->AsInteger() : 0;
  }
  Query->Close();
  return found;
}

// The hooks hand over the query by reference, while the functions here take a pointer; this and
// the next function only adapt the call.
bool CheckVersionHook(TAmbQuery& Query, const QString& ProgId) { return CheckProgramVersion(&Query, ProgId); }
void RegisterStartHook(TAmbQuery& Query, const QString& ProgId) { RegisterProgramStart(&Query, ProgId); }

bool ReadArmVersionInfo(TArmVersionInfo& Info) {
  // The getters below are called only after a successful load; on false Info is left untouched.
  if (!LoadVersionInfo()) return false;
  Info.ProductName = GetProductName();
  Info.VersionText = GetVersionText(true);
  Info.VersionTextNoDate = GetVersionText(false);
  Info.FileVersion = GetFileVersion();
  Info.Copyright = GetCopyright();
  Info.Comments = GetComments();
  return true;
}

}  // namespace

void ForgetVersionTables() { gKnown = {}; }

void ReadMinimalVersion(TAmbQuery* Query, const QString& ProgID, int& Major, int& Minor, int& Release, int& Build,
                        QString& Comm, bool& Mandatory) {
  Major = Minor = Release = Build = 0;
  Comm.clear();
  Mandatory = false;
  const bool hasCheckP = CheckPExists(Query);
  int checkP = 0;
  if (ReadTopRow(Query, ProgID, false, Major, Minor, Release, Build, Comm, checkP, hasCheckP)) Mandatory = checkP != 0;
  if (hasCheckP && !Mandatory) {
    int ma = 0, mi = 0, re = 0, bu = 0;
    QString comm;
    if (ReadTopRow(Query, ProgID, true, ma, mi, re, bu, comm, checkP, hasCheckP)) {
      Major = ma;
      Minor = mi;
      Release = re;
      Build = bu;
      Comm = comm;
      Mandatory = true;
    }
  }
}

bool CheckProgramVersion(TAmbQuery* Query, QString ProgID) {
  if (!VersionLogExists(Query)) return true;
  // Only the last suffix is cut off: "prog.v2.exe" gives "prog.v2".
  if (ProgID.isEmpty()) ProgID = QFileInfo(ProgramFileName()).completeBaseName();
  int ma, mi, re, bu;
  GetFileVersionNumbers(ProgramFileName(), ma, mi, re, bu);
  int minMa, minMi, minRe, minBu;
  QString comm;
  bool mandatory = false;
  ReadMinimalVersion(Query, ProgID, minMa, minMi, minRe, minBu, comm, mandatory);
  if (VersionAtLeast(ma, mi, re, bu, minMa, minMi, minRe, minBu)) return true;
  QString text = QStringLiteral("Минимальная правильная версия: ") + FormatVersion(minMa, minMi, minRe, minBu) +
                 QStringLiteral("\r\n") + QStringLiteral("У вас установлена: ") + FormatVersion(ma, mi, re, bu);
  if (!comm.isEmpty()) text += QStringLiteral("\r\n") + comm;
  // From here on the answer is false on every path: an enforced minimum lets the user choose the
  // update, but not to go on with the old version.
  if (mandatory || EveryMinimalVersionMandatory) {
    if (FtpUpdateConfigured()) {
      text += QStringLiteral("\r\n") + QStringLiteral("Обновляем с FTP?");
      if (!AskYesNo(text, QStringLiteral("Старая версия программы"), true)) return false;
      // Even after a successful copy this process is still the old program, so it must end and be
      // started again.
      if (UpdateFromFtp()) ShowMessage(QStringLiteral("Программа успешно скопировалась.\r\nЗапустите ее еще раз"));
      return false;
    }
    text += QStringLiteral("\r\n") + QStringLiteral("Продолжение работы невозможно");
    ShowMessage(text);
    return false;
  }
  text += QStringLiteral("\r\n") + QStringLiteral("Заканчиваем работу?");
  // The question is whether to finish work, so the answer is turned round: Yes, the default, gives
  // false and ends the program, No lets it go on.
  return !AskYesNo(text, QStringLiteral("Старая версия программы"), true);
}

void RegisterProgramStart(TAmbQuery* Query, const QString& ProgID) {
  if (!Remember(gKnown.ProgramLog,
                [Query] { return TableExists(QStringLiteral("AmbProgramLog"), Query->DatabaseName()); }))
    return;
  // Asked only once the table is known to exist. The flag adds ProgDate to the column list and its
  // value to VALUES, last in both, so the two lists must change together.
  const bool progDate = Remember(gKnown.ProgDate, [Query] {
    return ColumnExists(Query->DatabaseName(), QStringLiteral("AmbProgramLog"), QStringLiteral("ProgDate"));
  });
  int ma, mi, re, bu;
  const QString program = ProgramFileName();
  GetFileVersionNumbers(program, ma, mi, re, bu);
  // These literals serve both the DELETE and the INSERT, so the row removed and the row added have
  // the same key.
  const QString version = SqlStrLiteral(FormatVersion(ma, mi, re, bu));
  const QString path = SqlStrLiteral(QFileInfo(program).absoluteFilePath());
  const QString id = SqlStrLiteral(ProgID);
  const QString host = SqlStrLiteral(LocalComputerName());
  // One text is one transaction: the row of this start replaces the old one or neither
  // happens. Of two starts at once the table keeps one row (its unique index), not a lock that
  // any session could hold against every start.
  QStringList lines{QStringLiteral("DELETE FROM AmbProgramLog"),
                    QStringLiteral("WHERE VerName=") + version,
                    QStringLiteral("AND ProgName=") + path,
                    QStringLiteral("AND UsrName=session_user"),
                    QStringLiteral("AND CompName=") + host,
                    QStringLiteral("AND upper(ProgID)=upper(") + id + QStringLiteral(");"),
                    QStringLiteral("INSERT INTO AmbProgramLog("),
                    QStringLiteral("ProgID,ProgName,UsrName,CompName,VerName,LastDate") +
                        (progDate ? QStringLiteral(",ProgDate") : QString()),
                    QStringLiteral(") VALUES ("),
                    id + QLatin1Char(','),
                    path + QLatin1Char(','),
                    QStringLiteral("session_user,"),
                    host + QLatin1Char(','),
                    version + QLatin1Char(','),
                    QStringLiteral("LOCALTIMESTAMP") +
                        (progDate ? QLatin1Char(',') +
                                        SqlDateLiteral(TDateTime::FromDateTime(QFileInfo(program).lastModified()))
                                  : QString()),
                    QStringLiteral(") ON CONFLICT DO NOTHING")};
  // The second argument is false because the text returns no rows; the SELECT in ReadTopRow passes
  // true.
  RunQueryLines(Query, false, lines);
}

void InstallVersionHooks() {
  // A hook filled already (a program's own, a test's fake) stays.
  if (!ArmHooks::CheckProgramVersion) ArmHooks::CheckProgramVersion = CheckVersionHook;
  if (!ArmHooks::RegisterProgramStart) ArmHooks::RegisterProgramStart = RegisterStartHook;
  if (!ArmHooks::SelfUpdateFromFile) ArmHooks::SelfUpdateFromFile = SelfUpdateFromFile;
  if (!TCustomArm::ReadVersionInfo) TCustomArm::ReadVersionInfo = ReadArmVersionInfo;
  if (!AmbHooks::ProgramVersionText)
    AmbHooks::ProgramVersionText = [] {
      // The numbers are read from the program file at the time of the call, not when the hook is
      // installed.
      int ma, mi, re, bu;
      GetFileVersionNumbers(ProgramFileName(), ma, mi, re, bu);
      return FormatVersion(ma, mi, re, bu);
    };
}
