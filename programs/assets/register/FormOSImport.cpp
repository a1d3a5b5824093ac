/*
 * Imports three Excel sheets into work tables and turns the third, the asset sheet, into staged
 * cards of centre 100. RunExcelImport picks the file and shows the form, whose ImportSheet sends
 * the sheet to the classifier, characteristics or card import by mode. The card import first needs
 * the classifier loaded; it then fills TmpOsBex and, in the same transaction, stages references,
 * derives the missing values, adds vehicle data and inserts the cards. These steps share the work
 * tables and must keep their order. Rows already matched to a common reference are spared when
 * unmatched ones are cleared.
 */
#include "FormOSImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AmbSqlIniFile.h"
#include "CardWorkbook.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include <QtWidgets/QLineEdit>

namespace {

void Exec(TAmbQuery& Q, const QString& Text) {
  Q.Close();
  RunQueryLines(&Q, false, {Text});
}

bool Exists(TAmbQuery& Q, const QString& Select) {
  Q.Close();
  // EXISTS returns exactly one row even when nothing is found, so field 0 can be read without a
  // test for an empty result.
  RunQueryLines(&Q, true, {QStringLiteral("SELECT EXISTS (") + Select + QLatin1Char(')')});
  const bool yes = Q.Fields(0)->AsBoolean();
  Q.Close();
  return yes;
}

void ShowWorkTable(const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT * from ") + Table + QStringLiteral(" ORDER BY ID"));
  ShowQueryGrid(&q, Table);
}

// Reads the sheet and, in one transaction, replaces the work table and runs After.
bool ImportSheet(const TWorkbookSheet& Sheet, const QString& Table, const QString& Columns,
                 const std::function<QStringList(const TSheetRow&)>& Convert, const std::function<void(TAmbQuery&)>& After = {}) {
  const TSheetRows rows = ReadSheetRows(Sheet, Convert);
  // The sheet is read before the transaction opens, so one with no rows ends here, before
  // LoadWorkTable is reached.
  if (rows.Rows.empty()) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunInTransaction(&q, [&] {
    LoadWorkTable(q, Table, Columns, rows.Rows);
    // Runs in the transaction that loads the table, so the statements of After already see the new
    // rows.
    if (After) After(q);
  });
  ShowWorkTable(Table);
  return true;
}

// Matched with the values of CardRow by position alone: 49 names for 49 values. A column added
// here needs its value at the same place there.
const QString kCardColumns = QStringLiteral(
    "Name,KodOs,Kolvo,Ost,Acc,Uch,AccUch,KBK,Kvd,OKOf,VidNfa,NameAll,Maker,Passport,SerNum,MnfDate,IsGrp,IsRee,Cost,OfcNum,Nazn,InvNum,"
    "VidUch,Mesto,VidIm,AccLoss,KOSGU,PorPog,SposNA,IstPost,Firm,Srok,AccZatr,Cub1Kod,Cub1Name,KBK1,KOSGU1,IsLoss,CMOKOd,CMOName,EmpKOd,"
    "EmpName,SbdKOd,SbdName,Sost,InvNum1,DataPri,DataVV,DataEx");

// The numbers are sheet columns, which run level with the list of names up to 35. Sheet columns 36
// to 39 and 42 are not read, so the 36th name, KBK1, takes sheet column 40.
QStringList CardRow(const TSheetRow& R) {
  return {R.Str(1, 60),     R.Str(2, 20),     R.Number(3),      R.Number(4),      R.Account(5),     R.Str(6, 24),     R.Account(7),
          R.TextStr(8, 20), R.Int(9),         R.Digits(10, 20), R.Str(11, 100),   R.Str(12, 60),    R.Str(13, 15),    R.Str(14, 15),
          R.Str(15, 255),   R.Date(16),       R.Flag(17),       R.Flag(18),       R.Number(19),     R.DigitsInt(20),  R.Str(21, 256),
          R.Str(22, 20),    R.Str(23, 256),   R.Str(24, 15),    R.Str(25, 256),   R.Account(26),    R.Str(27, 3),     R.Str(28, 256),
          R.Str(29, 256),   R.Str(30, 25),    R.Str(31, 25),    R.Int(32),        R.Account(33),    R.Int(34),        R.Str(35, 24),
          R.TextStr(40, 20), R.Str(41, 3),    R.Flag(43),       R.Int(44),        R.Str(45, 60),    R.Int(46),        R.Str(47, 60),
          R.Int(48),        R.Str(49, 60),    R.Str(50, 20),    R.Str(51, 20),    R.Date(52),       R.Date(53),       R.Date(54)};
}

// Usable only in a statement that gives TmpOsBex the alias Tmp, and only after DeriveAssets has
// set IsOs.
const char* kAsset = "Tmp.IsOs=1";

// The columns of a staged card taken from an asset row of the workbook (Tmp).
struct TCardCol {
  const char* Column;
  // An SQL expression over the alias Tmp, put into the SELECT list as it stands; text constants
  // therefore carry their own quotes.
  const char* Value;
  bool Vehicle;  // left out for the cards of a group
};
// Several values exist only after DeriveAssets and StageVehicles have run, among them Loss,
// OkofCode, AmortGrCode, AmrNormCur and AvType. Account is joined from two columns: Acc "101.34"
// and Kvd 4 give "101.34.4", the same form that StageReferences writes to Coubuhplan.Path.
const TCardCol kCardCols[] = {{"OfcGrp", "0", false},
                              {"OfcNum", "Tmp.OfcNum", false},
                              {"BegDate", "Tmp.DataVV", false},
                              {"ActMY", "Tmp.DataVV", false},
                              {"Name", "Tmp.Name", false},
                              {"Maker", "Tmp.Maker", false},
                              {"Passport", "Tmp.Passport", false},
                              {"SerNum", "left(Tmp.SerNum,10)", false},
                              {"MnfDate", "Tmp.MnfDate", false},
                              {"AmrMY", "Tmp.DataPri", false},
                              {"SbdCode", "Tmp.SbdKOd", false},
                              {"EmpCode", "Tmp.EmpKOd", false},
                              {"Account", "ltrim(Tmp.Acc)||'.'||Tmp.Kvd", false},
                              {"AmrCode", "Tmp.OkofCode", false},
                              {"Cost", "Tmp.Ost", false},
                              {"Loss", "Tmp.Loss", false},
                              {"FlgNoCalc", "COALESCE(Tmp.FlgNoCalc,0)", false},
                              {"ExitMY", "Tmp.DataEx", false},
                              {"FlgExit", "CASE WHEN Tmp.DataEx IS NOT NULL THEN 1 ELSE 0 END", false},
                              {"BegLoss", "0", false},
                              {"LastNorm", "Tmp.AmrNormCur", false},
                              {"AmrNormCur", "Tmp.AmrNormCur", false},
                              {"BudCode", "1", false},
                              {"Place", "'ОСН'", false},
                              {"AmrGroup", "Tmp.AmortGrCode", false},
                              {"AmrMonth", "Tmp.Srok", false},
                              {"Plan_Id", "'ЕПС2011'", false},
                              {"GosNum", "Tmp.GosNum", true},
                              {"AvType", "Tmp.AvType", true},
                              {"Model", "Tmp.Model", true},
                              {"TPNum", "Tmp.TPNum", true},
                              {"SrcCode", "0", false},
                              {"AccLoss", "ltrim(Tmp.AccLoss)||'.'||Tmp.Kvd", false},
                              {"FlgNorm", "0", true},
                              {"Cou", "100", false}};

// The insert of staged cards from the asset rows; a group's cards are numbered InvNum_n.
QString CardInsert(bool Group) {
  QStringList cols{QStringLiteral("Oftype"), QStringLiteral("InvNum")}, vals;
  if (Group)
    vals << QStringLiteral("CASE WHEN Tmp.Acc LIKE '101.35' THEN 2 ELSE 1 END") << QStringLiteral("left(Tmp.InvNum||'_'||n,20)");
  else
    vals << QStringLiteral("CASE WHEN Tmp.Acc LIKE '101.35%' THEN 2 ELSE 1 END") << QStringLiteral("Tmp.InvNum");
  for (const TCardCol& c : kCardCols)
    if (!Group || !c.Vehicle) {
      // Column and expression are appended together, which keeps both lists of the INSERT in step
      // when the vehicle columns are left out.
      cols << QLatin1String(c.Column);
      vals << QString::fromUtf8(c.Value);
    }
  // The two forms split the assets without overlap: a row with IsGrp=1 belongs to the group
  // insert, one with 0 or NULL to the single one.
  return QStringLiteral("INSERT INTO CouMFCard (") + cols.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + vals.join(QLatin1Char(',')) +
         QStringLiteral(" FROM TmpOsBex Tmp") +
         (Group ? QStringLiteral(" CROSS JOIN generate_series(1,round(Tmp.Kolvo)::int) n WHERE Tmp.IsOs=1 AND COALESCE(Tmp.IsGrp,0)=1 ORDER BY Tmp.ID,n")
                : QStringLiteral(" WHERE Tmp.IsOs=1 AND COALESCE(Tmp.IsGrp,0)=0 ORDER BY Tmp.ID"));
}

void StageReferences(TAmbQuery& Q) {
  // Subdivisions, employees and accounts of the head centre, unless staged already.
  Exec(Q, QStringLiteral("DELETE FROM Cousubdivision WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  // DISTINCT ON with the order by ID takes the name from the first workbook row of each code. The
  // existing rows are checked by both keysbd and ikey, because the code is written to both.
  Exec(Q, QStringLiteral("INSERT INTO Cousubdivision (ikey,keysbd,shifr,name,path,flggrp,Cou) "
                         "SELECT DISTINCT ON (t.SbdKOd) t.SbdKOd,t.SbdKOd,") +
              SqlStrLiteral(StagedSubdivisionShifr().left(20)) +
              QStringLiteral(",t.SbdName,'\\',NULL,100 FROM TmpOsBex t WHERE t.SbdKOd>0 AND NOT EXISTS "
                             "(SELECT 1 FROM Cousubdivision s WHERE s.Cou=100 AND (s.keysbd=t.SbdKOd OR s.ikey=t.SbdKOd)) ORDER BY t.SbdKOd,t.ID"));
  // The keys were inserted with explicit values, which does not advance a PostgreSQL sequence; a
  // later row with a default key could otherwise collide with them.
  MoveKeySequence(Q, QStringLiteral("Cousubdivision"), QStringLiteral("ikey"));
  Exec(Q, QStringLiteral("DELETE FROM CouEmployee WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  Exec(Q, QStringLiteral("INSERT INTO CouEmployee (keyemp,Tabnum,family,name,patronymic,Cou) SELECT DISTINCT ON (t.EmpKOd) t.EmpKOd,t.EmpKOd::text,") +
              FioColumnsSql(QStringLiteral("t.EmpName")) +
              QStringLiteral(",100 FROM TmpOsBex t WHERE t.EmpKOd>0 AND NOT EXISTS "
                             "(SELECT 1 FROM CouEmployee e WHERE e.Cou=100 AND e.keyemp=t.EmpKOd) ORDER BY t.EmpKOd,t.ID"));
  MoveKeySequence(Q, QStringLiteral("CouEmployee"), QStringLiteral("keyemp"));
  Exec(Q, QStringLiteral("DELETE FROM Coubuhplan WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  Exec(Q, QStringLiteral("INSERT INTO Coubuhplan (Plan_Id,Path,Shifr,SrcFin,Del,Cou) "
                         "SELECT DISTINCT 'ЕПС2011',ltrim(t.Acc)||'.'||t.Kvd,left(t.Kvd::text,1),t.Kvd,0,100 FROM TmpOsBex t "
                         "WHERE t.Acc IS NOT NULL AND t.Kvd IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Coubuhplan p WHERE p.Cou=100 "
                         "AND p.Plan_Id='ЕПС2011' AND p.SrcFin=t.Kvd AND p.Shifr=left(t.Kvd::text,1) AND p.Path=ltrim(t.Acc)||'.'||t.Kvd)"));
  // Accounts with the same plan and path in the common chart are matched at once; the rest keep an
  // empty NewCouId for the consolidation window.
  Exec(Q, QStringLiteral("UPDATE Coubuhplan Dst SET Name=Src.Name, NewCouId=Src.Code FROM buhplan Src "
                         "WHERE Dst.Cou=100 AND Dst.Plan_Id=Src.Plan_Id AND Dst.Path=Src.Path"));
}

void DeriveAssets(TAmbQuery& Q) {
  // Holds the WHERE itself, so a further condition is added with AND after it.
  const QString fixed = QStringLiteral(" WHERE Acc LIKE '101.%'");
  // Depreciation group from the useful life in whole years.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET AmortGr=Srok/12") + fixed);
  // The lower bound is excluded and the upper included: 5 years fall into a group of 3 to 5, not
  // into one of 5 to 7. Two fallbacks follow for rows still without a group: up to 2 years the
  // lower bound counts as well, which lets 0 match, and above 30 the upper bound is ignored.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex t SET AmortGrCode=(SELECT g.Id FROM MfAmrGroups g WHERE g.BegYear<t.AmortGr AND t.AmortGr<=g.EndYear "
                         "ORDER BY g.Id LIMIT 1)") +
              fixed + QStringLiteral(" AND AmortGr>0"));
  Exec(Q, QStringLiteral("UPDATE TmpOsBex t SET AmortGrCode=(SELECT g.Id FROM MfAmrGroups g WHERE g.BegYear<=t.AmortGr AND t.AmortGr<=g.EndYear "
                         "ORDER BY g.Id LIMIT 1)") +
              fixed + QStringLiteral(" AND AmortGrCode IS NULL AND AmortGr<=2"));
  Exec(Q, QStringLiteral("UPDATE TmpOsBex t SET AmortGrCode=(SELECT g.Id FROM MfAmrGroups g WHERE g.BegYear<t.AmortGr AND g.BegYear>=30 "
                         "ORDER BY g.Id LIMIT 1)") +
              fixed + QStringLiteral(" AND AmortGrCode IS NULL AND AmortGr>30"));
  // Depreciation-norm codes of the head centre from the OKOF codes, mapped to the norm shifrs.
  Exec(Q, QStringLiteral("DELETE FROM ConvShz WHERE Reg=100 AND COALESCE(NewCode,0)=0"));
  // IS NOT DISTINCT FROM treats two NULL codes as equal, so an asset without an OKOF code does not
  // add another empty row when one is already there.
  Exec(Q, QStringLiteral("INSERT INTO ConvShz (Reg,TypeCode,Code,Acc,Name) SELECT 100,2,0,o.OKOf,"
                         "(SELECT k.Name FROM TmpOsOKOF k WHERE k.OKOf=o.OKOf ORDER BY k.ID LIMIT 1) "
                         "FROM (SELECT DISTINCT OKOf FROM TmpOsBex") +
              fixed +
              QStringLiteral(") o WHERE NOT EXISTS (SELECT 1 FROM ConvShz c WHERE c.Reg=100 AND c.TypeCode=2 AND c.Acc IS NOT DISTINCT FROM o.OKOf) "
                             "ORDER BY o.OKOf"));
  // Code was inserted as 0 since the Id was not known yet. The value set here is what later
  // reaches the card as AmrCode, by way of OkofCode.
  Exec(Q, QStringLiteral("UPDATE ConvShz SET Code=Id WHERE Reg=100 AND TypeCode=2"));
  const QString map = QStringLiteral("UPDATE ConvShz Dst SET NewCode=Src.Id FROM MfAmrShifr Src WHERE Dst.Acc=Src.Shifr AND Dst.TypeCode=2 "
                                     "AND Dst.Reg=100 AND COALESCE(Dst.NewCode,0)=0");
  // Run twice on purpose: this pass links codes to norms that exist, the INSERT below adds norms
  // for codes still unlinked, and the second pass links those.
  Exec(Q, map);
  // The new ids are counted on from MAX(Id): with 40 as the highest, two new norms get 41 and 42.
  // That holds only while nobody else adds norms, so this call has to stand before the INSERT.
  Exec(Q, QStringLiteral("SELECT AmbSerialize('amb counter mfamrshifr ')"));
  Exec(Q, QStringLiteral("INSERT INTO MfAmrShifr (Id,Shifr,Name,AmrGroup) SELECT (SELECT COALESCE(MAX(Id),0) FROM MfAmrShifr)+row_number() OVER "
                         "(ORDER BY s.Acc),s.Acc,s.Name,s.AmortGrCode FROM (SELECT DISTINCT ON (Sh.Acc) Sh.Acc,Sh.Name,Tmp.AmortGrCode "
                         "FROM ConvShz Sh JOIN TmpOsBex Tmp ON Tmp.OKOf=Sh.Acc AND Tmp.Acc LIKE '101.%' WHERE Sh.Reg=100 AND Sh.TypeCode=2 "
                         "AND COALESCE(Sh.NewCode,0)=0 ORDER BY Sh.Acc,Tmp.ID) s"));
  Exec(Q, map);
  // Assets and their wear rows.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET IsOs=1") + fixed);
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET IsOs=2 WHERE Acc LIKE '104.%'"));
  // An asset's wear is the Ost of the 104 row with the same name, code and card number, the lowest
  // ID winning; without such a row Loss becomes NULL. Both IsOs marks must be set before.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex Tmp SET Loss=(SELECT w.Ost FROM TmpOsBex w WHERE w.IsOs=2 AND w.Name IS NOT DISTINCT FROM Tmp.Name "
                         "AND w.KodOs IS NOT DISTINCT FROM Tmp.KodOs AND w.OfcNum IS NOT DISTINCT FROM Tmp.OfcNum ORDER BY w.ID LIMIT 1) WHERE ") +
              QLatin1String(kAsset));
  // A group row holds totals, while its cards need the share of one piece: 1000 for 3 pieces
  // becomes 333.33. The totals are kept in Ost1 and Loss1, as SET expressions read the old values.
  // NULLIF turns a zero quantity into NULL instead of a division error.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET Ost1=Ost, Loss1=Loss, Ost=ROUND(Ost/NULLIF(Kolvo,0)::numeric,2), "
                         "Loss=ROUND(Loss/NULLIF(Kolvo,0)::numeric,2) WHERE IsGrp=1 AND IsOs=1"));
  // The yearly rate in percent from a life in months: 60 months give 1200 / 60 = 20.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET AmrNormCur=1200.0/Srok WHERE IsOs=1 AND Srok>0"));
  Exec(Q, QStringLiteral("UPDATE TmpOsBex Tmp SET OkofCode=c.Code FROM ConvShz c WHERE c.Reg=100 AND c.TypeCode=2 AND c.Acc=Tmp.OKOf AND ") +
              QLatin1String(kAsset));
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET FlgNoCalc=1 WHERE IsOs=1 AND COALESCE(KOSGU1,'')=''"));
  // The inventory number falls back first to InvNum1, then to the asset code. It has to be settled
  // before StageCards, which finds the cards by it.
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET InvNum=InvNum1 WHERE IsOs=1 AND COALESCE(InvNum,'')=''"));
  Exec(Q, QStringLiteral("UPDATE TmpOsBex SET InvNum=KodOs WHERE IsOs=1 AND COALESCE(InvNum,'')=''"));
}

void StageVehicles(TAmbQuery& Q) {
  Exec(Q, QStringLiteral("DELETE FROM CouReference WHERE Cou=100 AND COALESCE(NewCouId,0)=0 AND type='avtype'"));
  Exec(Q, QStringLiteral("INSERT INTO CouReference (type,shifr,del,name,Cou) SELECT DISTINCT 'avtype',left(d.Value,10),0,left(d.Value,100),100 "
                         "FROM TmpOsDop d WHERE d.Code=2 AND d.Value IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CouReference r WHERE r.Cou=100 "
                         "AND r.type='avtype' AND r.Name=d.Value)"));
  // Equal names may stand under several codes; the lowest is taken, so the result is the same on
  // each run.
  Exec(Q, QStringLiteral("UPDATE TmpOsDop d SET NewCode=(SELECT MIN(r.code) FROM CouReference r WHERE r.Cou=100 AND r.type='avtype' "
                         "AND r.Name=d.Value) WHERE d.Code=2"));
  // Set is the list of assignments over the alias d, and Kind the Code of the characteristic.
  // Where an asset has several rows of one kind, the one with the lowest ID counts.
  const auto take = [&Q](const char* Set, int Kind) {
    Exec(Q, QStringLiteral("UPDATE TmpOsBex Tmp SET ") + QLatin1String(Set) +
                QStringLiteral(" FROM (SELECT DISTINCT ON (Kod) Kod,Value,NewCode FROM TmpOsDop WHERE Code=") + QString::number(Kind) +
                QStringLiteral(" ORDER BY Kod,ID) d WHERE d.Kod=Tmp.KodOs"));
  };
  take("GosNum=left(d.Value,16)", 1);
  take("Model=left(d.Value,15)", 3);
  take("TPNum=left(d.Value,16)", 4);
  // Uses NewCode, so it depends on the update of TmpOsDop above.
  take("AvType=d.NewCode, Marka=d.Value", 2);
}

void StageCards(TAmbQuery& Q) {
  // The workbook's description lines carry no centre: those of the cards about to be replaced go
  // with them.
  Exec(Q, QStringLiteral("DELETE FROM CouMFCardLst l WHERE COALESCE(l.Cou,0) IN (0,100) AND COALESCE(l.NewCouId,0)=0 AND EXISTS "
                         "(SELECT 1 FROM CouMFCard c WHERE c.Cou=100 AND COALESCE(c.NewCouId,0)=0 AND c.OfcKey=l.OfcCode)"));
  // Comes after the deletion of the lines, which finds them through these very cards.
  Exec(Q, QStringLiteral("DELETE FROM CouMFCard WHERE Cou=100 AND COALESCE(NewCouId,0)=0"));
  Exec(Q, CardInsert(false));
  // Gives new cards their own key as OfcKey; the description lines below refer to the card by it.
  Exec(Q, QStringLiteral("UPDATE CouMFCard SET OfcKey=i_key WHERE Cou=100 AND COALESCE(OfcKey,0)=0"));
  // Characteristics with Code 0 or NULL become description lines, the coded ones having gone into
  // card columns. Only single cards are staged at this point, so the cards made from group rows
  // get no lines.
  Exec(Q, QStringLiteral("INSERT INTO CouMFCardLst (OfcCode,NN,Name1,Name2) SELECT cr.OfcKey,1,Dop.GName,Dop.Value FROM TmpOsBex Tmp "
                         "JOIN TmpOsDop Dop ON Dop.Kod=Tmp.KodOs AND COALESCE(Dop.Code,0)=0 "
                         "JOIN CouMFCard cr ON cr.InvNum=Tmp.InvNum AND cr.OfcNum=Tmp.OfcNum AND cr.Cou=100 AND COALESCE(cr.NewCouId,0)=0 "
                         "WHERE Tmp.IsOs=1 ORDER BY cr.OfcKey,Dop.ID"));
}

void MatchAndStageGroups(TAmbQuery& Q) {
  Exec(Q, QStringLiteral("UPDATE CouReference Dst SET NewCouId=Src.Code FROM reference Src WHERE Dst.Name=Src.Name AND Dst.Type=Src.Type "
                         "AND COALESCE(Dst.NewCouId,0)=0 AND Dst.Cou=100"));
  Exec(Q, CardInsert(true));
  // Repeated for the group cards, which did not exist when StageCards filled the keys.
  Exec(Q, QStringLiteral("UPDATE CouMFCard SET OfcKey=i_key WHERE Cou=100 AND COALESCE(OfcKey,0)=0"));
}

// Returns false so that a caller can show the reason and leave in one statement.
bool Refuse(const QString& Text) {
  ShowMessage(Text);
  return false;
}

}  // namespace

QString StagedSubdivisionShifr() {
  TAmbIniFile* ini = UserSettingsFile();
  // The same default serves both a missing settings file and a missing entry. StageReferences cuts
  // the result to 20 characters.
  return ini ? ini->ReadString(QStringLiteral("Excell"), QStringLiteral("SbdShifr"), QStringLiteral("ГБУ")) : QStringLiteral("ГБУ");
}

bool ImportOkofSheet(const TWorkbookSheet& Sheet) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  if (!AskReplaceWorkTable(q, QStringLiteral("TmpOsOKOF"), QStringLiteral("Таблица справочник ОКОФ уже есть, заменить?"))) return false;
  return ImportSheet(Sheet, QStringLiteral("TmpOsOKOF"), QStringLiteral("Okof,Name,GOkof,GName"), [](const TSheetRow& R) {
    return QStringList{R.Digits(1, 20, false), R.TextStr(2, 60), R.Digits(3, 20), R.TextStr(4, 60)};
  });
}

bool ImportExtraSheet(const TWorkbookSheet& Sheet) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  if (!AskReplaceWorkTable(q, QStringLiteral("TmpOsDop"), QStringLiteral("Таблица  уже есть, заменить?"))) return false;
  return ImportSheet(Sheet, QStringLiteral("TmpOsDop"), QStringLiteral("Kod,Name,Vid,GName,Value,Code"), [](const TSheetRow& R) {
    return QStringList{R.Str(1, 20), R.TextStr(2, 60), R.TextStr(3, 20), R.TextStr(4, 60), R.TextStr(5, 60),
                       SqlIntLiteral(StrToIntOrZero(R.Text(6)))};
  });
}

bool ImportCardSheet(const TWorkbookSheet& Sheet) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  if (!Exists(q, QStringLiteral("SELECT 1 FROM TmpOsOKOF"))) return Refuse(QStringLiteral("Не загружен справочник ОКОФ"));
  // A single card already matched to the common register blocks a new import for the centre;
  // unmatched ones do not, as StageCards replaces them.
  if (Exists(q, QStringLiteral("SELECT 1 FROM CouMFCard WHERE Cou=100 AND NewCouId>0")))
    return Refuse(QStringLiteral("ЦОУ 100: картотека уже загружена"));
  if (!AskReplaceWorkTable(q, QStringLiteral("TmpOsBex"), QStringLiteral("Таблица картотеки ОС уже есть, заменить?"))) return false;
  return ImportSheet(Sheet, QStringLiteral("TmpOsBex"), kCardColumns, CardRow, [](TAmbQuery& Q) {
    StageReferences(Q);
    // Sets IsOs, the inventory numbers and the shares of group rows, on which the inserts of the
    // later steps depend.
    DeriveAssets(Q);
    StageVehicles(Q);
    StageCards(Q);
    MatchAndStageGroups(Q);
  });
}

// ==== TFormOSImport ====

TFormOSImport::TFormOSImport(QWidget* Parent)
    : TFormWorkbookImport(Parent, QStringLiteral("FormOSImport"), QStringLiteral("Импорт ОС из Excel")) {}

TFormOSImport::~TFormOSImport() = default;

bool TFormOSImport::OpenImportWorkbook() {
  static const char* const kHeaders[] = {"НаименованиеОС", "ОКОФКод", "ОсновноеСредствоКод"};
  static const char* const kKinds[] = {"ведомостью по ОС ", "справочником ОКОФ", "справочником доп. характеристик ОС"};
  // A mode outside 0 to 2 counts as 0, the card sheet, which agrees with the last branch of
  // ImportSheet.
  const int m = Mode >= 0 && Mode <= 2 ? Mode : 0;
  if (!OpenWorkbook(QString::fromUtf8(kHeaders[m]), QString::fromUtf8(kKinds[m]))) return false;
  // Row 1 holds the headings, so the data starts at row 2.
  FirstRow = 2;
  return true;
}

void TFormOSImport::CloseImportWorkbook() { CloseWorkbook(); }

bool TFormOSImport::ImportSheet(const TWorkbookSheet& Sheet) {
  return Mode == 1 ? ImportOkofSheet(Sheet) : Mode == 2 ? ImportExtraSheet(Sheet) : ImportCardSheet(Sheet);
}

bool RunExcelImport(int Mode) {
  static const char* const kTitles[] = {"Файл картотеки ОС", "Файл ОКОФ", "Доп характеристики"};
  const int m = Mode >= 0 && Mode <= 2 ? Mode : 0;
  QString file;
  // The key ends in the mode number, "CbcFile0" to "CbcFile2", so the three kinds of workbook do
  // not share one.
  if (!SelectImportWorkbook(QStringLiteral("CbcFile") + QString::number(m), QString::fromUtf8(kTitles[m]), file)) return false;
  TFormOSImport form;
  form.Mode = m;
  // The name must be in the form before the workbook is opened; a failure there ends the import
  // without showing the window.
  form.EFileName->setText(file);
  if (!form.OpenImportWorkbook()) return false;
  form.CheckModeOrAbort();
  return form.ShowModal() == mrOk;
}
