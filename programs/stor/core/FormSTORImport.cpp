/*
 * Stages an opening stock for centre 100 from one worksheet, working mostly in SQL on the table
 * TmpStorHead. The menu function opens the file through the form, whose ImportSheet hands the
 * sheet to LoadHeadStockToStaging; that loads the rows, derives prices and persons, stages the
 * references, matches them and stages the cards, in one transaction. The steps share state through
 * TmpStorHead.DefCode: empty or 0 is a raw row, 10 a group total, 1 and 2 the rows that become
 * cards. Cards come last because they need the item keys that staging the references writes back.
 */
#include "FormSTORImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "CardArchive.h"
#include "CardWorkbook.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include <QtWidgets/QLineEdit>

namespace {

// Must name the columns in the order in which LoadHeadStockToStaging lists the nine values of a
// row; a change to one needs the same change to the other.
const QString kColumns = QStringLiteral("Name,KodOs,EiCode,EiName,SklCode,SklName,Kolvo,Ost,Acc");

void Exec(TAmbQuery& Q, const QString& Text) {
  Q.Close();
  RunQueryLines(&Q, false, {Text});
}

// Rows of the kinds that become cards.
const char* kStaged = "DefCode IN (1,2)";

// Equal item, unit and account (a missing value equal to a missing one).
QString SameItem(const char* A, const char* B) {
  // These five columns must stay equal to the GROUP BY list in DeriveRows. GROUP BY puts missing
  // values into one group, so with a plain = a row without a unit could not find its own total.
  QStringList c;
  for (const char* f : {"Name", "KodOs", "EiCode", "EiName", "Acc"})
    c << QStringLiteral("%1.%3 IS NOT DISTINCT FROM %2.%3").arg(QLatin1String(A), QLatin1String(B), QLatin1String(f));
  return c.join(QStringLiteral(" AND "));
}

// The order of the statements carries the logic: totals give the price, the price fills missing
// sums, and after that raw rows turn into kind 1 or 2. Rows without a warehouse code stay at 0 and
// are not staged. The rows of TmpOsHead come in last, so the updates before them do not touch
// them.
void DeriveRows(TAmbQuery& Q) {
  Exec(Q, QStringLiteral("INSERT INTO TmpStorHead (Name,KodOs,EiCode,EiName,Acc,Kolvo,Ost,DefCode) "
                         "SELECT Name,KodOs,EiCode,EiName,Acc,SUM(Kolvo),SUM(Ost),10 FROM TmpStorHead WHERE COALESCE(DefCode,0)=0 "
                         "GROUP BY Name,KodOs,EiCode,EiName,Acc"));
  // Average price of the group: 3 pieces for 30 and 1 piece for 14 total 4 and 44, which gives
  // 11.0000. Totals without a quantity are skipped, which also avoids a division by zero.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead SET Cost=round(Ost/Kolvo::numeric,4) WHERE DefCode=10 AND Kolvo>0"));
  Exec(Q, QStringLiteral("UPDATE TmpStorHead t SET Cost=s.Cost FROM TmpStorHead s WHERE COALESCE(t.DefCode,0)=0 AND s.DefCode=10 AND ") +
              SameItem("t", "s"));
  // A raw row without a sum is valued at the group price, so 3 pieces at 11 get 33; sums read from
  // the sheet are kept.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead SET Ost=round(Cost*Kolvo::numeric,4) WHERE COALESCE(DefCode,0)=0 AND COALESCE(Ost,0)=0"));
  // DISTINCT ON leaves one person per warehouse, the one with the lowest EmpKOd, so the update has
  // a single source row and gives the same result on every run.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead t SET EmpCode=h.EmpKOd, EmpName=h.EmpName FROM "
                         "(SELECT DISTINCT ON (CMOKOd) CMOKOd, EmpKOd, EmpName FROM TmpOsHead ORDER BY CMOKOd, EmpKOd) h "
                         "WHERE COALESCE(t.DefCode,0)=0 AND t.SklCode>0 AND h.CMOKOd=t.SklCode"));
  // Where no person was found, the warehouse's own code and name stand in, and StageReferences
  // later stages them as an employee.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead SET EmpCode=SklCode, EmpName=SklName "
                         "WHERE COALESCE(DefCode,0)=0 AND SklCode>0 AND COALESCE(EmpCode,0)=0"));
  Exec(Q, QStringLiteral("UPDATE TmpStorHead SET DefCode=1 WHERE COALESCE(DefCode,0)=0 AND SklCode>0"));
  // Works on the rows just set to 1: accounts beginning with 105 stay there, while other accounts
  // and rows with no account go to 2.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead SET DefCode=2 WHERE DefCode=1 AND COALESCE(Acc,'') NOT LIKE '105%'"));
  Exec(Q, QStringLiteral("INSERT INTO TmpStorHead (Name,KodOs,SklCode,SklName,Kolvo,Ost,Acc,EmpCode,EmpName,NomCode,Cost,DefCode) "
                         "SELECT Name,left(KodOs,10),CMOKOd,left(CMOName,100),Kolvo,Ost,Acc,EmpKOd,EmpName,0,"
                         "CASE WHEN Kolvo>0 THEN round(Ost/Kolvo::numeric,4) ELSE 0 END,2 FROM TmpOsHead WHERE COALESCE(IsOs,0)=0"));
}

// The staged references of centre 100 taken from the derived rows.
void StageReferences(TAmbQuery& Q) {
  const QString staged = QLatin1String(kStaged);
  // Staged rows whose NewCouId is already set survive a repeated import, which is why the inserts
  // below test NOT EXISTS.
  Exec(Q, QStringLiteral("DELETE FROM CouReference WHERE Cou=100 AND COALESCE(NewCouId,0)=0 AND type IN ('ед.изм.','СКЛАДЫ')"));
  // Units and warehouses share the staged reference's keys: one code cannot stand for both.
  Q.Close();
  // Finds the lowest code in conflict. If 7 is both a unit and a warehouse in the work table, or a
  // remaining row of centre 100 uses 7 under another type, the query returns 7 and the import
  // stops.
  RunQueryLines(&Q, true,
                {QStringLiteral("WITH w AS (SELECT DISTINCT EiCode c,'ед.изм.' k FROM TmpStorHead WHERE ") + staged +
                 QStringLiteral(" AND EiCode>0 UNION ALL SELECT DISTINCT SklCode,'СКЛАДЫ' FROM TmpStorHead WHERE ") + staged +
                 QStringLiteral(" AND SklCode>0) SELECT w.c FROM w WHERE EXISTS (SELECT 1 FROM w o WHERE o.c=w.c AND o.k<>w.k) "
                                "OR EXISTS (SELECT 1 FROM CouReference r WHERE r.Cou=100 AND r.code=w.c AND r.type IS DISTINCT FROM w.k) "
                                "ORDER BY 1 LIMIT 1")});
  if (!Q.Eof()) {
    const QString code = Q.Fields(0)->AsString();
    Q.Close();
    throw EAmbError(QStringLiteral("Код ") + code + QStringLiteral(" назначен и складу, и единице измерения"));
  }
  Q.Close();
  // One code may come with several spellings of its name; DISTINCT ON with this ORDER BY takes the
  // first by name, so a code gives one row.
  Exec(Q, QStringLiteral("INSERT INTO CouReference (code,shifr,type,del,name,Cou) "
                         "SELECT DISTINCT ON (t.EiCode) t.EiCode,t.EiCode::text,'ед.изм.',0,EiName,100 FROM TmpStorHead t WHERE ") +
              staged +
              QStringLiteral(" AND EiCode>0 AND NOT EXISTS (SELECT 1 FROM CouReference r WHERE r.Cou=100 AND r.code=t.EiCode) ORDER BY t.EiCode, t.EiName"));
  Exec(Q, QStringLiteral("INSERT INTO CouReference (code,shifr,type,del,name,Cou) "
                         "SELECT DISTINCT ON (t.SklCode) t.SklCode,left(t.SklCode::text,10),'СКЛАДЫ',0,left(SklName,100),100 FROM TmpStorHead t WHERE ") +
              staged +
              QStringLiteral(" AND SklCode>0 AND NOT EXISTS (SELECT 1 FROM CouReference r WHERE r.Cou=100 AND r.code=t.SklCode) "
                             "ORDER BY t.SklCode, t.SklName"));
  // The codes were inserted explicitly, and PostgreSQL does not advance a sequence for such rows;
  // a key generated later could otherwise repeat one of them.
  MoveKeySequence(Q, QStringLiteral("CouReference"), QStringLiteral("code"));
  Exec(Q, QStringLiteral("DELETE FROM CouBuhSrcFin WHERE Cou=100"));
  Exec(Q, QStringLiteral("INSERT INTO CouBuhSrcFin (Id,Shifr,Del,Name,Cou) VALUES (1,'001',0,'Федеральный бюджет',100)"));
  MoveKeySequence(Q, QStringLiteral("CouBuhSrcFin"), QStringLiteral("id"));
  Exec(Q, QStringLiteral("DELETE FROM Coustorcarddef WHERE Cou=100"));
  // Keys 1 and 2 are the DefCode values that DeriveRows assigns and StageCards copies into the
  // cards, so they must change together.
  Exec(Q, QStringLiteral("INSERT INTO Coustorcarddef (keycard,Name,RspCode,SklCode,Account,Cost,Cou) VALUES "
                         "(1,'КАРТОТЕКА',1,1,1,1,100),(2,'Количественный учет',1,2,3,1,100)"));
  MoveKeySequence(Q, QStringLiteral("Coustorcarddef"), QStringLiteral("keycard"));
  Exec(Q, QStringLiteral("INSERT INTO CouEmployee (keyemp,Tabnum,family,name,patronymic,Cou) "
                         "SELECT DISTINCT ON (t.EmpCode) t.EmpCode,t.EmpCode::text,") +
              FioColumnsSql(QStringLiteral("t.EmpName")) + QStringLiteral(",100 FROM TmpStorHead t WHERE ") + staged +
              QStringLiteral(" AND COALESCE(t.EmpCode,0)<>0 AND NOT EXISTS (SELECT 1 FROM CouEmployee e WHERE e.Cou=100 AND e.keyemp=t.EmpCode) "
                             "ORDER BY t.EmpCode, t.EmpName"));
  MoveKeySequence(Q, QStringLiteral("CouEmployee"), QStringLiteral("keyemp"));
  Exec(Q, QStringLiteral("DELETE FROM CouNomenclature WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  Exec(Q, QStringLiteral("INSERT INTO CouNomenclature (path,shifr,name,edizm,CodeIzm,Cou) "
                         "SELECT DISTINCT '\\',KodOs,Name,EiName,EiCode,100 FROM TmpStorHead t WHERE ") +
              staged +
              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CouNomenclature n WHERE n.Cou=100 AND n.shifr IS NOT DISTINCT FROM t.KodOs "
                             "AND n.name IS NOT DISTINCT FROM t.Name AND COALESCE(n.CodeIzm,0)=COALESCE(t.EiCode,0))"));
  // Runs after the insert because keynom is assigned by the database. EiName takes part in
  // DISTINCT above but not in this match, so one item with two unit spellings has two rows, and
  // min settles on the lower key.
  Exec(Q, QStringLiteral("UPDATE TmpStorHead t SET NomCode=(SELECT min(n.keynom) FROM CouNomenclature n WHERE n.Cou=100 "
                         "AND n.shifr IS NOT DISTINCT FROM t.KodOs AND n.name IS NOT DISTINCT FROM t.Name "
                         "AND COALESCE(n.CodeIzm,0)=COALESCE(t.EiCode,0)) WHERE ") +
              staged);
  // The path is built by the same expression as in StageCards; if the two differed, cards would
  // point to accounts that were not staged.
  Exec(Q, QStringLiteral("INSERT INTO Coubuhplan (Plan_id,Path,Shifr,SrcFin,Del,Cou) "
                         "SELECT DISTINCT 'ЕПС2011',ltrim(Acc)||'.1','1',1,0,100 FROM TmpStorHead t WHERE ") +
              staged +
              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Coubuhplan p WHERE p.Cou=100 AND p.Plan_id='ЕПС2011' AND p.Path=ltrim(t.Acc)||'.1')"));
  Exec(Q, QStringLiteral("UPDATE Coubuhplan Dst SET Name=Src.Name, NewCouId=Src.Code FROM buhplan Src "
                         "WHERE Dst.Cou=100 AND Dst.Plan_id=Src.Plan_Id AND Dst.Path=Src.Path"));
}

void StageCards(TAmbQuery& Q) {
  // Opening and current balances are filled from the same Kolvo and Ost. EdPac is 1, so a quantity
  // of 5 appears as 5 in both the package and the unit counts.
  Exec(Q, QStringLiteral("DELETE FROM Coustorcard WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  // The opening date stays 1 August 2012, as the head centre's take-over always had it.
  Exec(Q, QStringLiteral("INSERT INTO Coustorcard (DefCode,RspCode,SklCode,BudCode,Plan_Id,Account,NomCode,PacCode,EdPac,Cost,CntPac,Cnt,"
                         "CurSum,RestDate,RestCntPac,RestCnt,RestSum,Cou) "
                         "SELECT DefCode,EmpCode,SklCode,1,'ЕПС2011',ltrim(Acc)||'.1',NomCode,EiCode,1,Cost,Kolvo,Kolvo,Ost,"
                         "TIMESTAMP '2012-08-01',Kolvo,Kolvo,Ost,100 FROM TmpStorHead WHERE ") +
              QLatin1String(kStaged) + QStringLiteral(" ORDER BY ID"));
}

}  // namespace

QString ShortenNomCode(const QString& S) {
  QString s = S.trimmed();
  // The length is taken after trimming. 12000345678 has eleven characters and becomes 12345678,
  // while a code of ten is left alone even if it contains 000. The result may still exceed ten, so
  // the caller cuts it.
  if (s.size() > 10) {
    const qsizetype at = s.indexOf(QLatin1String("000"));
    if (at >= 0) s.remove(at, 3);
  }
  return s;
}

bool LoadHeadStockToStaging(const TWorkbookSheet& Sheet) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // StageCards deletes just the cards without NewCouId, so after a finished import a second run
  // would add the stock again beside the finished cards.
  RunQueryLines(&q, true, {QStringLiteral("SELECT EXISTS (SELECT 1 FROM Coustorcard WHERE Cou=100 AND NewCouId>0)")});
  const bool finished = q.Fields(0)->AsBoolean();
  q.Close();
  if (finished) {
    ShowMessage(QStringLiteral("Картотека ЦОУ 100 уже загружена"));
    return false;
  }
  if (!AskReplaceWorkTable(q, QStringLiteral("TmpStorHead"), QStringLiteral("Таблица остатков уже есть, заменить?"))) return false;
  // The code is shortened and cut to ten characters as plain text and quoted last; quoted earlier,
  // the quotes would count towards the ten.
  const TSheetRows rows = ReadSheetRows(Sheet, [](const TSheetRow& R) {
    return QStringList{R.Str(1, 60), SqlStrLiteral(ShortenNomCode(R.Value(2)).left(10)), R.Int(3), R.Str(4, 20), R.Int(5), R.Str(6, 100),
                       R.Number(7), R.Number(8), R.Account(9)};
  });
  if (rows.Rows.empty()) return false;
  RunInTransaction(&q, [&] {
    LoadWorkTable(q, QStringLiteral("TmpStorHead"), kColumns, rows.Rows);
    DeriveRows(q);
    StageReferences(q);
    MatchStagedReferences(q, 100, false);
    StageCards(q);
  });
  TAmbQuery review;
  review.SetDatabaseName(CurrentDatabaseName());
  review.SQL().SetText(QStringLiteral("SELECT * FROM TmpStorHead ORDER BY ID"));
  ShowQueryGrid(&review, QStringLiteral("TmpStorHead"));
  return true;
}

// ==== TFormSTORImport ====

TFormSTORImport::TFormSTORImport(QWidget* Parent)
    : TFormWorkbookImport(Parent, QStringLiteral("FormSTORImport"), QStringLiteral("Импорт STOR из Excel")) {}

TFormSTORImport::~TFormSTORImport() = default;

bool TFormSTORImport::OpenStorWorkbook() { return OpenWorkbook(QStringLiteral("Наименование"), QStringLiteral("номенклатурой")); }

void TFormSTORImport::CloseStorWorkbook() { CloseWorkbook(); }

bool TFormSTORImport::ImportSheet(const TWorkbookSheet& Sheet) { return LoadHeadStockToStaging(Sheet); }

// False covers a cancelled file choice, a workbook that could not be opened and a window closed
// without mrOk. The file name goes into the editor first because OpenStorWorkbook reads it from
// there.
bool ImportStorFromExcel() {
  QString file;
  if (!SelectImportWorkbook(QStringLiteral("CbcFile"), QStringLiteral("Файл STOR (Номенклатуры)"), file)) return false;
  TFormSTORImport form;
  form.EFileName->setText(file);
  if (!form.OpenStorWorkbook()) return false;
  form.CheckModeOrAbort();
  return form.ShowModal() == mrOk;
}
