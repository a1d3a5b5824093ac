/*
 * Supplies the procurement lists with their numbers, linked keys, sums, SQL text and display
 * helpers. The lookups run at once on a local query and hand back plain values, while
 * ZakRegisterSql only returns text for its caller to run, though for the ByCont variant it first
 * queries the contract chain. The register and the plan table share one convention: IsAll is 0 on
 * ordinary rows and sorts first, which keeps the totals row at the end.
 */
#include "ZakRules.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "DataSet.h"
#include "FormDataSet.h"
#include "ListActions.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"


namespace {

// Returns the caller's own query so that the call can be chained; the caller keeps ownership.
TAmbQuery* NewQuery(TAmbQuery& q, const QStringList& Sql) {
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(Sql);
  return &q;
}

QList<int> Keys(const QStringList& Sql) {
  TAmbQuery q;
  RunQuery(NewQuery(q, Sql), true);
  QList<int> r;
  for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0)->AsInteger();
  return r;
}

}  // namespace

int ZakNextNumReg(TDateTime DateReg) { return ZakNextNumReg(DateReg, QStringLiteral("ZakHdr")); }

// Only the year of DateReg matters. If the highest number is 57 the answer is 58, and a year
// without numbers starts at 1.
int ZakNextNumReg(TDateTime DateReg, const QString& Table) {
  // The server gives the year's highest number of every centre, as the register is the office's.
  TAmbQuery q;
  RunQuery(NewQuery(q, {QStringLiteral("SELECT AmbTopRegNumber(") + SqlStrLiteral(Table) + QStringLiteral(", ") +
                        SqlIntLiteral(DateReg.Year()) + QLatin1Char(')')}),
           true);
  return (q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger()) + 1;
}

QList<int> ZakContractKeys(int ZakCode) {
  return Keys({QStringLiteral("SELECT KeyCnt FROM ZakContracts WHERE ZakCode = ") + SqlIntLiteral(ZakCode),
               QStringLiteral("ORDER BY KeyCnt")});
}

QList<int> ZakPaidOrders(int ZakCode) {
  return Keys({QStringLiteral("SELECT keyplp FROM ZakPaidPlp WHERE ZakCode = ") + SqlIntLiteral(ZakCode),
               QStringLiteral("ORDER BY keyplp")});
}

TZakSums ZakSums(int ZakCode) {
  TZakSums s;
  TAmbQuery q;
  RunQuery(NewQuery(q, {QStringLiteral("SELECT LstCnt, LstSumAll, DopCnt, DopSumAll, SumPay, SumPP, CntPlp, SumOst"),
                        QStringLiteral("FROM ZakHdrSums WHERE Id = ") + SqlIntLiteral(ZakCode)}),
           true);
  if (q.Eof()) return s;
  auto money = [&](int i) { return q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency(); };
  s.LstCnt = q.Fields(0)->AsInteger();
  s.LstSumAll = money(1);
  s.DopCnt = q.Fields(2)->AsInteger();
  s.DopSumAll = money(3);
  s.SumPay = money(4);
  // The money helper turns a null into a default Currency, so this flag is what tells a missing
  // SumPP from a sum of zero.
  s.HasSumPP = !q.Fields(5)->IsNull();
  s.SumPP = money(5);
  s.CntPlp = q.Fields(6)->AsInteger();
  s.SumOst = money(7);
  return s;
}

void ZakAttach(int ZakCode, int CntCode) {
  TAmbQuery q;
  NewQuery(q, {QStringLiteral("INSERT INTO ZakByCont (ZakCode, CntCode) VALUES (") + SqlIntLiteral(ZakCode) +
                   QStringLiteral(", ") + SqlIntLiteral(CntCode) + QLatin1Char(')')})
      ->ExecSQL();
}

void ZakDetach(int ZakCode, int CntCode) {
  TAmbQuery q;
  NewQuery(q, {QStringLiteral("DELETE FROM ZakByCont WHERE ZakCode = ") + SqlIntLiteral(ZakCode) +
                   QStringLiteral(" AND CntCode = ") + SqlIntLiteral(CntCode)})
      ->ExecSQL();
}

// Climbs from a contract to the one in its BOCode for as long as IsLong is set. If 30 is long with
// BOCode 20, and 20 is not long, the result is 20 and 30, sorted by key and not by distance. An
// unknown KeyCnt gives an empty list.
QList<int> ZakByContChain(int KeyCnt) {
  // UNION drops a contract already reached, so a loop of BOCode ends.
  return Keys({QStringLiteral("WITH RECURSIVE up(KeyCnt) AS ("),
               QStringLiteral("  SELECT KeyCnt FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(KeyCnt),
               QStringLiteral("  UNION"),
               QStringLiteral("  SELECT a.BOCode FROM up JOIN AmbContract a ON a.KeyCnt = up.KeyCnt"),
               QStringLiteral("  WHERE COALESCE(a.IsLong,0) <> 0 AND COALESCE(a.BOCode,0) <> 0"),
               QStringLiteral(")"), QStringLiteral("SELECT KeyCnt FROM up ORDER BY KeyCnt")});
}

QStringList ZakRegisterSql(TZakVariant Variant, const QString& Where, int MasterKey, const QString& Order) {
  QStringList conds;
  if (Variant == TZakVariant::ByCont) {
    // The contract's procurements and those of the obligations it corrects, each once.
    conds << QStringLiteral("Hdr.Id IN (SELECT L.ZakCode FROM ZakByCont L WHERE L.CntCode IN (") +
                 [&] {
                   QStringList k;
                   for (int c : ZakByContChain(MasterKey)) k << SqlIntLiteral(c);
                   // IN (NULL) matches no row and is valid SQL, so an empty chain gives an empty
                   // register.
                   return k.isEmpty() ? QStringLiteral("NULL") : k.join(QLatin1Char(','));
                 }() +
                 QStringLiteral("))");
  } else if (!Where.trimmed().isEmpty()) {
    // The brackets keep an OR inside Where from splitting the AND with the Selector condition
    // below.
    conds << QLatin1Char('(') + Where + QLatin1Char(')');
  }
  if (Variant == TZakVariant::Selector)
    conds << QStringLiteral("NOT EXISTS (SELECT 1 FROM ZakByCont L WHERE L.ZakCode = Hdr.Id)");
  const QString where = conds.isEmpty() ? QString() : QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND "));
  // UNION ALL pairs columns by position, so a column added here needs a NULL or SUM at the same
  // place in the totals SELECT.
  const QString cols = QStringLiteral(
      "Hdr.Id, Hdr.NumReg, Hdr.DateReg, Hdr.DateBeg, Hdr.DateEnd, Hdr.Q, Hdr.TypeCode, Hdr.SrcFin, Hdr.SingleSrc,"
      " Hdr.ForGuard, Hdr.COSGU, Hdr.Cbc, S.LstCnt, S.LstSumAll, S.SumPay, S.SumPP, S.DopCnt, S.DopSumAll, Hdr.SMP,"
      " Hdr.Comm, Hdr.Cost, Hdr.OKDP, Hdr.Ord, Hdr.OKPD, Hdr.SupCode, Hdr.Status, Hdr.InCash, Hdr.UserID, S.CntPlp,"
      " Hdr.ChgDate, Hdr.Reg");
  // Rows and totals both read the Hdr CTE, so the sums cover exactly the filtered rows, and HAVING
  // leaves an empty register without a totals row. SumOst is worked out after the union: costs 100
  // and 50 with SumPP 30 and null give 70, 50 and a total of 120. The outer joins keep the totals
  // row, whose codes are null.
  return QStringList{
      QStringLiteral("WITH Hdr AS (SELECT 0 IsAll, ") + cols,
      QStringLiteral("  FROM ZakHdr Hdr JOIN ZakHdrSums S ON S.Id = Hdr.Id"),
      QStringLiteral("  ") + where + QLatin1Char(')'),
      QStringLiteral("SELECT Hdr.*, COALESCE(Hdr.Cost,0)-COALESCE(Hdr.SumPP,0) SumOst,"),
      QStringLiteral("  Typ.name TypName, Sup.name SupName, Sup.Inn, Sup.Address, Usr.Comm UsrName FROM ("),
      QStringLiteral("  SELECT * FROM Hdr"),
      QStringLiteral("  UNION ALL"),
      QStringLiteral("  SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, SUM(LstCnt), SUM(LstSumAll),"),
      QStringLiteral("    SUM(SumPay), SUM(SumPP), SUM(DopCnt), SUM(DopSumAll), NULL, NULL, SUM(Cost), NULL, NULL, NULL, NULL,"),
      QStringLiteral("    NULL, NULL, NULL, SUM(CntPlp), NULL, NULL"),
      QStringLiteral("  FROM Hdr HAVING COUNT(*) > 0) Hdr"),
      QStringLiteral("LEFT OUTER JOIN ZakType Typ ON Typ.Id = Hdr.TypeCode"),
      QStringLiteral("LEFT OUTER JOIN Firm Sup ON Sup.code = Hdr.SupCode"),
      // The users reference names a user by its column Comm (the full name).
      QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode = Hdr.UserID"),
      QStringLiteral("ORDER BY Hdr.IsAll, ") + (Order.isEmpty() ? QStringLiteral("Hdr.DateReg, Hdr.NumReg") : Order)};
}

// Columns is cut at every comma, so it must hold plain column names: "Id,NumReg" is read as
// "Hdr.Id,Hdr.NumReg". CreateSql has to provide these columns, IsAll and the Id that is indexed.
// TotalSql runs after the insert, when the rows are there to be summed, and Open comes last so
// that it finds the table complete.
void FillZakPlanTable(TAmbQuery* Query, const QString& Table, const QString& CreateSql, const QString& Columns,
                      const QString& Where, const QString& TotalSql, const std::function<void()>& Open) {
  QStringList hdrColumns;
  for (const QString& c : Columns.split(QLatin1Char(','))) hdrColumns << QStringLiteral("Hdr.") + c;
  DropTableQuiet(Query, Table);
  RunDroppingTable(Query, Table, [&] {
    RunQueryLines(Query, false, {CreateSql});
    RunQueryLines(Query, false, {QStringLiteral("CREATE INDEX ON ") + Table + QStringLiteral(" (Id)")});
    QStringList insert = {QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (IsAll,") + Columns + QLatin1Char(')'),
                          QStringLiteral("SELECT 0,") + hdrColumns.join(QLatin1Char(',')), QStringLiteral("FROM ZakPlanHdr Hdr")};
    if (!Where.trimmed().isEmpty()) insert << QStringLiteral("WHERE ") + Where;
    RunQueryLines(Query, false, insert);
    RunQueryLines(Query, false, {TotalSql});
    Open();
  });
}

// DefaultOrder must not be empty, or a blank Order would leave the clause ending in a comma.
QString ZakPlanOrder(const QString& Order, const QString& DefaultOrder) {
  return QStringLiteral("Hdr.IsAll,") + (Order.trimmed().isEmpty() ? DefaultOrder : Order);
}

void ZakDropChooseAndRefresh(TFormDataSet& List) {
  List.CollectActions();
  DropChooseAndRefresh(List);
}

// Replaces only the displayed text of UsrName; the field's value stays. ChgDate is looked up on
// each call, so the text follows the current row: initials and date joined by a comma, or
// whichever of the two exists. The handler keeps the DataSet pointer and must not be called after
// the dataset is gone.
void ShowZakLastChange(TDataSet* DataSet, const QString& DateFormat) {
  TField* f = DataSet ? DataSet->FindField(QStringLiteral("UsrName")) : nullptr;
  if (!f) return;
  f->OnGetText = [DataSet, DateFormat](TField& F, QString& Text, bool) {
    TField* date = DataSet->FindField(QStringLiteral("ChgDate"));
    QString when;
    if (date && !date->IsNull())
      when = DateFormat.isEmpty() ? date->DisplayText() : date->AsDateTime().ToDateTime().toString(DateFormat);
    const QString who = PersonInitials(F.AsString().trimmed());
    Text = who.isEmpty() ? when : when.isEmpty() ? who : who + QLatin1Char(',') + when;
  };
}
