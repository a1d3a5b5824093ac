#include "DragMetReports.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <memory>

namespace {

const QString kSection = QStringLiteral("MfDragMetSect");
const QString kTable = QStringLiteral("tmp_TmpMet");

std::unique_ptr<TMfDragMetRepCfg>& Instance() {
  static std::unique_ptr<TMfDragMetRepCfg> cfg;
  return cfg;
}

// The statement with the four metal codes bound as :c0 .. :c3.
void ExecWithCodes(const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(true);
  q.SQL().Assign(Lines);
  for (int i = 0; i < 4; ++i)
    if (q.FindParam(QStringLiteral("c%1").arg(i))) q.SetParamValue(QStringLiteral("c%1").arg(i), Variant(DragMetRepCfg()->Code(i)));
  q.ExecSQL();
}

void Exec(const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Lines);
  q.ExecSQL();
}

}  // namespace

TMfDragMetRepCfg::TMfDragMetRepCfg() {
  TAmbIniFile* ini = SettingsStore();
  for (int i = 0; i < 4; ++i) FValues[i] = ini ? ini->ReadString(kSection, Keys().at(i), QString()) : QString();
  Cou = OwnCouNo();
}

const QStringList& TMfDragMetRepCfg::Keys() {
  static const QStringList keys = {QStringLiteral("Aurum"), QStringLiteral("Argentum"), QStringLiteral("Platinum"),
                                   QStringLiteral("МПГ")};
  return keys;
}

QString TMfDragMetRepCfg::Get(int Index) const {
  if (Index < 0 || Index > 3) return QStringLiteral("0");
  return FValues[Index].trimmed().isEmpty() ? QStringLiteral("0") : FValues[Index];
}

void TMfDragMetRepCfg::Set(int Index, const QString& Value) {
  if (Index < 0 || Index > 3) return;
  if (FValues[Index].compare(Value, Qt::CaseInsensitive) == 0) return;
  FValues[Index] = Value;
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kSection, Keys().at(Index), Value);
}

int TMfDragMetRepCfg::Code(int Index) const {
  bool ok = false;
  const int n = Get(Index).trimmed().toInt(&ok);
  return ok ? n : 0;
}

TMfDragMetRepCfg* DragMetRepCfg() {
  auto& p = Instance();
  if (!p) p = std::make_unique<TMfDragMetRepCfg>();
  return p.get();
}

QString DragMetCfgGet(int Index) { return DragMetRepCfg()->Get(Index); }
void DragMetCfgSet(int Index, const QString& Value) { DragMetRepCfg()->Set(Index, Value); }
void FreeDragMetRepCfg() { Instance().reset(); }

void DropDragMetTable() { DropTables(kTable, true); }

void FillDragMetInventory(TDateTime Date, const QString& Where, int Cou) {
  const QString d = SqlDateLiteral(Date);
  CreateTempTable(QStringLiteral("TmpMet"),
                  {QStringLiteral("Num SERIAL,"), QStringLiteral("Ord INT NULL,"), QStringLiteral("Pg INT NULL,"),
                   QStringLiteral("PgTot INT NULL,"), QStringLiteral("Pr INT NULL,"), QStringLiteral("CardKey INT NULL,"),
                   QStringLiteral("Name VARCHAR(100) NULL,"), QStringLiteral("InvNum VARCHAR(50) NULL,"),
                   QStringLiteral("Aurum FLOAT NULL,"), QStringLiteral("Argentum FLOAT NULL,"), QStringLiteral("Platinum FLOAT NULL,"),
                   QStringLiteral("MPG FLOAT NULL")});
  // In use at the date: put into service (act month, else acquisition) before it and not
  // written off before it.
  QString cond = QStringLiteral("WHERE COALESCE(Card.ActMy, Card.BegDate) < ") + d +
                 QStringLiteral(" AND (Card.ExitMy >= ") + d + QStringLiteral(" OR Card.ExitMy IS NULL)");
  if (!Where.trimmed().isEmpty()) cond += QStringLiteral(" AND (") + Where + QStringLiteral(")");
  cond += QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Card.Plan_Id"));
  if (Cou > 0) cond += QStringLiteral(" AND Card.Reg=") + SqlIntLiteral(Cou);
  ExecWithCodes({QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (Pr, CardKey, Aurum, Argentum, Platinum, MPG)"),
                 QStringLiteral("SELECT 0, Drm.CardKey,"),
                 QStringLiteral("  CASE Drm.VidMet WHEN :c0 THEN Drm.Weight END, CASE Drm.VidMet WHEN :c1 THEN Drm.Weight END,"),
                 QStringLiteral("  CASE Drm.VidMet WHEN :c2 THEN Drm.Weight END, CASE Drm.VidMet WHEN :c3 THEN Drm.Weight END"),
                 QStringLiteral("FROM MFDragMet Drm")});
  Exec({QStringLiteral("DELETE FROM ") + kTable +
        QStringLiteral(" WHERE COALESCE(Aurum,0)+COALESCE(Argentum,0)+COALESCE(Platinum,0)+COALESCE(MPG,0)=0")});
  Exec({QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (Pr, CardKey, Name, InvNum, Aurum, Argentum, Platinum, MPG, Ord)"),
        QStringLiteral("SELECT 1, Card.OfcKey, Card.Name, Card.InvNum, SUM(Aurum), SUM(Argentum), SUM(Platinum), SUM(MPG),"),
        QStringLiteral("  row_number() OVER (ORDER BY Card.Name, Card.InvNum, Card.OfcKey)"),
        QStringLiteral("FROM ") + kTable + QStringLiteral(" tmp JOIN MFCard Card ON Card.OfcKey = tmp.CardKey"), cond,
        QStringLiteral("GROUP BY Card.OfcKey, Card.Name, Card.InvNum")});
  Exec({QStringLiteral("DELETE FROM ") + kTable + QStringLiteral(" WHERE Pr = 0")});
  Exec({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET Pg = (Ord + 6) / 7")});
  Exec({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" Dst SET PgTot = COALESCE((SELECT MAX(t.Ord) FROM ") + kTable +
        QStringLiteral(" t WHERE t.Pg = Dst.Pg), 0) - 7 * (Dst.Pg - 1)")});
}

void FillDragMetMovement(TDateTime From, TDateTime To, int Cou) {
  CreateTempTable(QStringLiteral("TmpMet"),
                  {QStringLiteral("Line SERIAL,"), QStringLiteral("CodeMet INT NOT NULL,"), QStringLiteral("NAME VARCHAR(30) NULL,"),
                   QStringLiteral("BegSum FLOAT NULL,"), QStringLiteral("InSum FLOAT NULL,"), QStringLiteral("OutSum FLOAT NULL,"),
                   QStringLiteral("EndSum FLOAT NULL")});
  ExecWithCodes({QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (CodeMet, Name) VALUES (:c0, 'Золото'), (:c1, 'Серебро'),"),
                 QStringLiteral(" (:c2, 'Платина'), (:c3, 'Металлы платиновой группы')")});
  const QString reg = [Cou](const QString& Alias) {
    return Cou > 0 ? QStringLiteral(" AND ") + Alias + QStringLiteral(".Reg=") + SqlIntLiteral(Cou) : QString();
  }(QStringLiteral("src"));
  const QString movReg = Cou > 0 ? QStringLiteral(" AND crd.Reg=") + SqlIntLiteral(Cou) : QString();
  const auto stock = [&](const char* Column, TDateTime At) {
    const QString d = SqlDateLiteral(At);
    Exec({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + QLatin1String(Column) +
              QStringLiteral(" = (SELECT SUM(dst.Weight) FROM MFDragMet dst JOIN MFCard src ON dst.CardKey = src.OfcKey"),
          QStringLiteral(" WHERE COALESCE(src.ActMy, src.BegDate) < ") + d + QStringLiteral(" AND (src.ExitMy >= ") + d +
              QStringLiteral(" OR src.ExitMy IS NULL)"),
          QStringLiteral(" AND dst.VidMet = ") + kTable + QStringLiteral(".CodeMet") + reg + QStringLiteral(" AND ") +
              PlanIdCondSql(QStringLiteral("src.Plan_Id")) + QStringLiteral(")")});
  };
  const auto moved = [&](const char* Column, int Dir) {
    Exec({QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + QLatin1String(Column) +
              QStringLiteral(" = (SELECT SUM(dst.Weight) FROM MFDragMet dst JOIN MFMove src ON dst.CardKey = src.OfcCode"),
          QStringLiteral(" JOIN MFCard crd ON dst.CardKey = crd.OfcKey"),
          QStringLiteral(" WHERE src.FlgDir = ") + SqlIntLiteral(Dir) + QStringLiteral(" AND src.DocDate >= ") + SqlDateLiteral(From) +
              QStringLiteral(" AND src.DocDate <= ") + SqlDateLiteral(To),
          QStringLiteral(" AND dst.VidMet = ") + kTable + QStringLiteral(".CodeMet") + movReg + QStringLiteral(" AND ") +
              PlanIdCondSql(QStringLiteral("crd.Plan_Id")) + QStringLiteral(")")});
  };
  stock("BegSum", From);
  stock("EndSum", To);
  moved("InSum", 1);
  moved("OutSum", 3);
}
