/*
 * Builds the budget use analysis: balances, turnovers of the report accounts, their differences
 * and a control figure for each CBC, COSGU and linked account list. PrepareQuery has BuildTable
 * fill a temporary table by SQL script, opens the select over it and drops the work tables. The
 * column NN tells the stage of a row: 0 or null for raw parts, 1 for summed lines, 2 for the grand
 * total. EditFilter sets the period, sources, centre and closed mode, which the table building and
 * the drill-down both read, so a double click has to repeat the conditions of the column it
 * explains.
 */
#include "GridAnIspBud.h"

#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "BandedHeader.h"
#include "AmbDBGridModel.h"
#include "Colors.h"
#include "DateUtils.h"
#include "FormFltAnIspBud.h"
#include "FormProvs.h"
#include "PrAnIspBud.h"
#include "GridProvDblClick.h"
#include "Prompter.h"
#include "AmbQuery.h"
#include "BuhOstCalc.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Budget.h"
#include "CouSection.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <memory>

namespace {

const QString kTmp = QStringLiteral("tmp_AnIspBud");
// The '#' name and the 'tmp_' name below stand for one table: the balance run is given the first,
// while the scripts written here use the second. Change them together.
const QString kBookName = QStringLiteral("#AnIspMainBook");
const QString kBook = QStringLiteral("tmp_AnIspMainBook");
const QString kSide = QStringLiteral("tmp_AnIspSide");

// A filtered SUM is null where no entry matched, and one null term makes a whole SQL expression
// null, so every term of the differences is wrapped.
QString Nz(const QString& Column) { return QStringLiteral("COALESCE(") + Column + QStringLiteral(",0)"); }
QString Nz(const char* Column) { return Nz(QString::fromLatin1(Column)); }
QString Q(const QString& Text) { return SqlStrLiteral(Text); }
// Negates the whole test, so an entry on a sub-account is excluded along with one on the account
// itself.
QString NotSide(const QString& Field, const QString& Account) {
  return QStringLiteral("(NOT (") + AccOrSubAccCondSql(Field, Account) + QStringLiteral("))");
}

}  // namespace

// GridDblClick calls this without a check, so it must always hold a function. The two lists are
// local variables of that caller: a replacement must not keep their pointers after it returns.
std::function<void(TGridProvDblClick*, TGridProvDblClick*, const QString&)> AnIspBudDrillHook = [](TGridProvDblClick* Top,
                                                                                                   TGridProvDblClick* Bottom,
                                                                                                   const QString& Caption) {
  ShowEntryLists(Top, Bottom, Caption, QString());
};

// Takes the base class, so a list that is not a TGridAnIspBud can be given the same settings.
void PresetAnIspBudList(TGridPrint& List) {
  List.setWindowTitle(QStringLiteral("Анализ использования бюджета"));
  List.UseStandardPrint = true;
  List.qSelect->SetDatabaseName(BuhDatabaseName());
  List.SetStoreColumns(true);
  List.SetRebuildColumns(true);
  List.SetActions(MakeActionSet({actFilter}));
}

TGridAnIspBud::TGridAnIspBud(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridAnIspBud"));
  PresetAnIspBudList(*this);
  // The period starts on 1 January of the year of the reporting start: a start of 1 April gives 1
  // January of the same year. Without a reporting start DateBeg keeps its initial value.
  if (BuhRepDateBeg().Value() != 0) DateBeg = TDateTime::EncodeDate(BuhRepDateBeg().ToDate().year(), 1, 1);
  DateEnd = BuhRepDateEnd();
  CouNo = OwnCouNo();
  PrAnIspBud = new TprAnIspBud(this);
  // The report is given functions instead of values, so it gets the rows and the period as they
  // are when it asks, also after the filter was changed.
  PrAnIspBud->Rows = [this] { return GetDataSet(); };
  PrAnIspBud->PeriodOf = [this](TDateTime& Beg, TDateTime& End) {
    Beg = DateBeg;
    End = DateEnd;
  };
  // The item may come back null; then nothing is added, and AfterReopen tests the pointer again
  // before using it.
  if ((NAnIspBudReport = CreateAnalysisReportItem(PrAnIspBud, {1, 2, 6, 7}))) ButtonBar->addAction(NAnIspBudReport);
  CollectActions();
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  resize(900, 520);
}

TGridAnIspBud::~TGridAnIspBud() = default;

QStringList TGridAnIspBud::WorkTables() { return {kTmp, kSide, kBook}; }

// This one list drives the columns of the work table, the sums of the lines and the sums of the
// grand total. A new figure must be added here and also to the select in BuildQuery to be seen.
// Chk and Vosst stay out: the first is computed after the summing, the second is used up on the
// raw rows. The mixed case of the names does no harm, since PostgreSQL folds unquoted names to
// lower case.
const QStringList& TGridAnIspBud::ValueColumns() {
  static const QStringList l{
      QStringLiteral("DT"),       QStringLiteral("KT"),       QStringLiteral("DtEnd"),     QStringLiteral("KTEnd"),    QStringLiteral("Kt304"),
      QStringLiteral("DT20134"),  QStringLiteral("KT20134"),  QStringLiteral("S20134"),    QStringLiteral("DT401"),    QStringLiteral("KT401"),
      QStringLiteral("S401"),     QStringLiteral("DT106"),    QStringLiteral("KT106"),     QStringLiteral("S106"),     QStringLiteral("Otklon"),
      QStringLiteral("DT304izv"), QStringLiteral("KT304izv"), QStringLiteral("DT304043"),  QStringLiteral("KT304043"), QStringLiteral("Izvesh"),
      QStringLiteral("Izvesh3"),  QStringLiteral("DT304047"), QStringLiteral("KT304047"),  QStringLiteral("Izvesh7"),  QStringLiteral("DT30406"),
      QStringLiteral("KT30406"),  QStringLiteral("VPer30406"), QStringLiteral("DT304062"), QStringLiteral("KT304062"), QStringLiteral("VPer304062"),
      QStringLiteral("DT210KT304"), QStringLiteral("DT999"),  QStringLiteral("KT999"),     QStringLiteral("S999")};
  return l;
}

QString TGridAnIspBud::AccountAndChildrenCondSql(const QString& Alias, const QString& Account) {
  const QString a = Alias + QLatin1Char('.');
  return QStringLiteral("((") + a + QStringLiteral("Path = ") + Q(Account) + QStringLiteral(") OR ") + a + QStringLiteral("Path = ") + Q(Account) +
         QStringLiteral("||'.'||") + a + QStringLiteral("Shifr)");
}

// Both arguments are SQL expressions, such as column names, and are put into the text unquoted.
// The list items are trimmed, so "211, 212" also matches 212.
QString TGridAnIspBud::CosguInListSql(const QString& Cosgu, const QString& CosguStr) {
  // Whole items only: "21" is not in "211,212", and an empty code joins no group.
  return QStringLiteral("(COALESCE(TRIM(") + Cosgu + QStringLiteral("),'')<>'' AND TRIM(") + Cosgu +
         QStringLiteral(") = ANY (SELECT TRIM(x) FROM unnest(string_to_array(") + CosguStr + QStringLiteral(",',')) x))");
}

// Joins the parts that are given with AND, each in its own brackets, so an OR inside one of them
// cannot spill over. With no part at all the result is TRUE, which keeps the text valid inside a
// FILTER.
QString TGridAnIspBud::TurnoverCond(const QString& DebAcc, const QString& CreAcc, const QString& Extra) {
  QStringList c;
  if (!DebAcc.isEmpty()) c << AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), DebAcc);
  if (!CreAcc.isEmpty()) c << AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), CreAcc);
  if (!Extra.isEmpty()) c << Extra;
  return c.isEmpty() ? QStringLiteral("TRUE") : QLatin1Char('(') + c.join(QStringLiteral(") AND (")) + QLatin1Char(')');
}

// All columns of one side in one pass over the entries: each column sums the entries of its
// own condition, so a line gets no value where it had no entry.
void TGridAnIspBud::AddTurnoverRows(QStringList& Sql, const QString& Side, const QList<std::pair<QString, QString>>& Columns) {
  // Side chooses whose codes classify the entry: "Cre" reads Prv.CreCBC and Prv.CreCOSGU. It does
  // not limit which side the column conditions may test.
  const QString p = QStringLiteral("Prv.") + Side;
  QStringList names, sums, any;
  for (const auto& [column, cond] : Columns) {
    // A name may come several times with different conditions, as DT999 does for each account of
    // its list. The first occurrence collects them all into one output column, and the later ones
    // are skipped.
    if (names.contains(column)) continue;
    QStringList conds;
    for (const auto& [c2, cond2] : Columns)
      if (c2 == column) conds << cond2;
    names << column;
    any << conds;
    if (conds.size() == 1) {
      sums << QStringLiteral("SUM(Prv.SumPrv) FILTER (WHERE ") + conds[0] + QLatin1Char(')');
    } else {
      // An entry that two of the accounts take counts for each of them.
      QStringList parts;
      // Each part is made 0 when empty, as one null would wipe out the others. The COUNT around
      // them restores the null when nothing matched: 100 and no entry give 100, no entry for
      // either gives null.
      for (const QString& c : conds) parts << QStringLiteral("COALESCE(SUM(Prv.SumPrv) FILTER (WHERE ") + c + QStringLiteral("),0)");
      sums << QStringLiteral("CASE WHEN COUNT(*) FILTER (WHERE (") + conds.join(QStringLiteral(") OR (")) + QStringLiteral(")) > 0 THEN ") +
                  parts.join(QLatin1Char('+')) + QStringLiteral(" END");
    }
  }
  // A year's pass over every entry: it fills a new table, which the server may read in
  // parallel (an INSERT it never does), and the lines are moved from there.
  QStringList named;
  for (int i = 0; i < sums.size(); ++i) named << sums[i] + QStringLiteral(" AS ") + names[i];
  QStringList l{QStringLiteral("CREATE TEMP TABLE ") + kSide + QStringLiteral(" AS"),
                QStringLiteral("SELECT 0 AS NN,COALESCE(") + p + QStringLiteral("CBC,'') AS CBC,COALESCE(") + p + QStringLiteral("COSGU,'') AS COSGU,") +
                    named.join(QLatin1Char(',')),
                QStringLiteral("FROM BUHPROV Prv")};
  // The plan is joined on the account of the classifying side, so the source filter tests that
  // account and not the opposite one.
  if (!FSrcCond.isEmpty())
    l << SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Plan_Id=Prv.Plan_Id AND ") + p + QStringLiteral("=Acc.Path"));
  if (!FStateCond.isEmpty())
    l << QStringLiteral("LEFT OUTER JOIN AmbReg DebReg ON DebReg.Id=Prv.DebReg LEFT OUTER JOIN AmbReg CreReg ON CreReg.Id=Prv.CreReg");
  l << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + accrep::BudCond(QStringLiteral("Prv.BudCode"));
  if (!FSrcCond.isEmpty()) l << QStringLiteral("AND ") + FSrcCond;
  QString deb, cre;
  // An empty condition means no restriction by centre. Otherwise an entry is taken when either of
  // its sides belongs to the centre, and so an entry between two centres appears in the analysis
  // of both.
  CouCondition(QString(), CouNo, nullptr, deb, QStringLiteral("Prv.DebReg"));
  if (!deb.isEmpty()) {
    CouCondition(QString(), CouNo, nullptr, cre, QStringLiteral("Prv.CreReg"));
    l << QStringLiteral("AND ((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  }
  // FStateCond brings its own leading AND, unlike FSrcCond, and may be empty.
  l << FStateCond;
  // Both ends of the period are included, and a zero date leaves its end open.
  if (DateBeg.Value() != 0) l << QStringLiteral("AND Prv.DateReg>=") + SqlDateLiteral(DateBeg);
  if (DateEnd.Value() != 0) l << QStringLiteral("AND Prv.DateReg<=") + SqlDateLiteral(DateEnd);
  // Entries that no column takes are dropped before grouping; otherwise their codes would form
  // lines without a single figure.
  l << QStringLiteral("AND ((") + any.join(QStringLiteral(") OR (")) + QStringLiteral("))");
  l << QStringLiteral("GROUP BY 2,3;");
  // SELECT * relies on the work table having its columns in the order NN, CBC, COSGU and then
  // names, as created above. The table is dropped at once because the pass for the other side
  // creates it again under the same name.
  l << QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(NN,CBC,COSGU,") + names.join(QLatin1Char(',')) + QStringLiteral(") SELECT * FROM ") + kSide +
           QStringLiteral(";DROP TABLE ") + kSide + QLatin1Char(';');
  Sql << l;
}

// Puts the stored opening balance of the cash account into the same columns as its turnover, so
// that S20134 becomes the closing cash. An opening debit of 100, a debit turnover of 50 and a
// credit turnover of 30 give 150 - 30 = 120. The rows must therefore be in place before the
// differences are computed. Their NN stays null.
void TGridAnIspBud::AddCashOpeningRows(QStringList& Sql, const QString& Account) {
  QStringList l{QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(CBC,COSGU,DT20134,KT20134)"),
                QStringLiteral("SELECT COALESCE(ost.CBC,''),ost.COSGU,SUM(ost.debbeg),SUM(ost.crebeg)"), QStringLiteral("FROM buhost ost"),
                QStringLiteral("LEFT OUTER JOIN buhplan pln ON ost.path = pln.path AND pln.Plan_Id=ost.Plan_Id"),
                QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=ost.Reg"),
                QStringLiteral("WHERE ost.dateclose=") + SqlDateLiteral(DateBeg),
                QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("ost.plan_id")), QStringLiteral("AND COALESCE(ost.COSGU,'')<>''"),
                QStringLiteral("AND ") + AccountAndChildrenCondSql(QStringLiteral("pln"), Account)};
  QString cou;
  CouCondition(QString(), CouNo, nullptr, cou, QStringLiteral("ost.Reg"));
  if (!cou.isEmpty()) l << QStringLiteral("AND ") + cou;
  if (const QString f = FlagCondSql(IsClose, QStringLiteral("Reg.IsClose")); !f.isEmpty()) l << QStringLiteral("AND ") + f;
  l << accrep::BudCond(QStringLiteral("ost.BudCode"));
  // With a source filter, an account that has no source of its own still passes when its TypeSub
  // is 1. AddLinkedBalances uses the same rule for its accounts.
  if (!SrcFinSet.isEmpty())
    l << QStringLiteral("AND (") + SrcFinSetCondition(SrcFinSet, QStringLiteral("pln.SrcFin")) +
             QStringLiteral(" OR (COALESCE(pln.SrcFin,0)=0 AND pln.TypeSub=1))");
  l << accrep::RptDelCond(QStringLiteral("pln")) << QStringLiteral("GROUP BY 1,2;");
  Sql << l;
}

// Runs Sql, then the balance calculation with Rest as its tail. Rest is executed once on either
// path: inside the calculation, or directly when no linked account was found.
void TGridAnIspBud::AddLinkedBalances(TAmbQuery* Query, QStringList Sql, const QStringList& Rest) {
  // Every account of every link in one balance run; the rows are split by link and account
  // afterwards, so a path shared by two links counts in each.
  const QString links = QStringLiteral("(SELECT DISTINCT t.CBC,t.COSGU,t.Acc,TRIM(a.Acc) A FROM ") + kTmp +
                        QStringLiteral(" t CROSS JOIN LATERAL unnest(string_to_array(t.Acc,',')) a(Acc)"
                                       " WHERE COALESCE(t.Acc,'')<>'' AND TRIM(a.Acc)<>'') L");
  // An account is a link's account itself or its direct sub-account (Path = A.'.'.Shifr): each
  // account offers both keys it can be found by, so the join is one hashed equality and not a
  // test of every pair.
  QStringList fill{QStringLiteral("INSERT INTO ") + kBook + QStringLiteral("(Path,BudCode) SELECT DISTINCT Acc.Path,") +
                       SqlIntLiteral(CurrentBudCode()),
                   QStringLiteral("FROM buhplan Acc CROSS JOIN LATERAL (VALUES (Acc.Path::text),"
                                  " (CASE WHEN right(Acc.Path,length(Acc.Shifr)+1)='.'||Acc.Shifr"
                                  " THEN left(Acc.Path,length(Acc.Path)-length(Acc.Shifr)-1) END)) K(A)"),
                   QStringLiteral("JOIN ") + links + QStringLiteral(" ON L.A=K.A"),
                   QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"))};
  if (!SrcFinSet.isEmpty())
    fill << QStringLiteral("AND (") + SrcFinSetCondition(SrcFinSet, QStringLiteral("Acc.SrcFin")) +
                QStringLiteral(" OR (COALESCE(Acc.SrcFin,0)=0 AND Acc.TypeSub=1))");
  fill << accrep::RptDelCond(QStringLiteral("Acc")) + QLatin1Char(';');
  // The closing SELECT tells in the same round trip whether any account was found. As an example
  // of the key pairs above, the path 105.31 with Shifr 31 offers 105.31 and 105, so a link to
  // either finds it; a path that does not end in its Shifr offers only itself.
  Query->Close();
  RunQueryLines(Query, true, Sql + fill + QStringList{QStringLiteral("SELECT 1 FROM ") + kBook + QStringLiteral(" LIMIT 1")});
  const bool any = !Query->Eof();
  Query->Close();
  // With no account there is nothing to calculate, but the lines and totals still have to be made
  // from the turnovers.
  if (!any) {
    accrep::Exec(Query, Rest);
    return;
  }
  TBuhOstCalc calc;
  calc.TableName = kBookName;
  calc.SrcFinSet = SrcFinSet;
  calc.ByCbc = true;
  calc.CouNo = CouNo;
  calc.ByReg = ByBranch;
  calc.DateBeg = DateBeg;
  calc.DateEnd = DateEnd;
  calc.CouClosedMode = IsClose;
  // Writes the balances back as raw rows under the full account list of the link, one row per
  // account. A link "A1,A2" can thus give two rows with the same Acc, which the later summing
  // folds into one line.
  calc.After = QStringList{QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(CBC,COSGU,Acc,DT,KT,DtEnd,KtEnd)"),
                           QStringLiteral("SELECT L.CBC,L.COSGU,L.Acc,SUM(B.DbBeg),SUM(B.CrBeg),SUM(B.DbEnd),SUM(B.CrEnd)"),
                           QStringLiteral("FROM ") + links + QStringLiteral(" JOIN ") + kBook + QStringLiteral(" B ON B.Path=L.A AND B.CBC=L.CBC"),
                           QStringLiteral("GROUP BY L.CBC,L.COSGU,L.Acc,L.A;")} +
               Rest;
  calc.Calculate();
}

// Composes one long script in which each step reads what the earlier ones wrote: raw turnovers and
// opening cash, differences, linked accounts and their balances, summed lines, exclusion marks,
// the grand total, COSGU groups, the control figure and finally the expired codes. Moving a step
// changes the figures. The part up to the linked accounts goes to sql, the part that needs the
// balances to rest.
void TGridAnIspBud::BuildTable(TAmbQuery* Query) {
  LoadReportAccounts();
  // An empty source set means no filter by source, not an empty result.
  FSrcCond = SrcFinSet.isEmpty() ? QString() : SrcFinSetCondition(SrcFinSet, QStringLiteral("Acc.SrcFin"));
  // Modes 0 and 1 keep an entry when the centre of at least one side is in the wanted state; any
  // other value switches the test off.
  FStateCond = IsClose == 0 || IsClose == 1 ? QStringLiteral("AND ((") + FlagCondSql(IsClose, QStringLiteral("DebReg.IsClose")) +
                                                  QStringLiteral(") OR (") + FlagCondSql(IsClose, QStringLiteral("CreReg.IsClose")) +
                                                  QStringLiteral("))")
                                            : QString();
  // The table of links is optional. Without it the steps that read it are left out, no balances
  // are calculated, and the lines consist of turnovers and opening cash.
  FHasLinks = TableExists(QStringLiteral("BuhSetCbcAcc"), BuhDatabaseName());
  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  QStringList cols{QStringLiteral("NN SMALLINT NULL"),        QStringLiteral("CBC VARCHAR(25) NULL"),      QStringLiteral("COSGU VARCHAR(3) NULL"),
                   QStringLiteral("Acc VARCHAR(255) NULL"),   QStringLiteral("CosGuStr VARCHAR(255) NULL"), QStringLiteral("CGS VARCHAR(255) NULL"),
                   QStringLiteral("CosGuOsn VARCHAR(3) NULL"), QStringLiteral("NotIt SMALLINT NULL"),      QStringLiteral("CbcOld SMALLINT NULL"),
                   QStringLiteral("Chk") + money,             QStringLiteral("Vosst") + money};
  for (const QString& v : ValueColumns()) cols << v + money;
  // Everything up to the linked balances goes in one round trip, the rest with the balance
  // run's last one: the steps are many and small, and their round trips cost more than the work.
  QStringList sql{QStringLiteral("CREATE TEMP TABLE ") + kTmp + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(");"),
                  QStringLiteral("CREATE TEMP TABLE ") + kBook + QLatin1Char('(') + BalanceTableColumnsSql() + QStringLiteral(");"),
                  QStringLiteral("CREATE INDEX ON ") + kBook + QStringLiteral("(Path);")};

  const QString a304_05 = RptAcc304_05(), a304_04 = RptAcc304_04(), deb = QStringLiteral("Deb"), cre = QStringLiteral("Cre");
  // These two keep entries against the account in a304_05 out of the notice and transfer columns:
  // the debit test goes with credit turnovers, the credit test with debit ones.
  const QString notDeb05 = NotSide(QStringLiteral("Prv.Deb"), a304_05), notCre05 = NotSide(QStringLiteral("Prv.Cre"), a304_05);
  QList<std::pair<QString, QString>> byCre, byDeb;
  const auto add = [&](const char* Column, const QString& Side, const QString& DebAcc, const QString& CreAcc, const QString& Extra) {
    (Side == cre ? byCre : byDeb).append({QLatin1String(Column), TurnoverCond(DebAcc, CreAcc, Extra)});
  };
  add("KT304", cre, {}, a304_05, {});
  add("DT20134", deb, RptAcc201_34(), {}, {});
  add("KT20134", cre, {}, RptAcc201_34(), {});
  add("KT401", cre, {}, RptAcc40101(), {});
  add("DT401", deb, RptAcc40101(), {}, {});
  add("KT106", cre, {}, RptAcc106(), {});
  add("DT106", deb, RptAcc106(), {}, {});
  // Every account of the list adds a condition under the same two column names, and
  // AddTurnoverRows merges them. Empty items, as in "A,,B", are skipped.
  for (const QString& raw : RptSpisAcc_999().split(QLatin1Char(','))) {
    const QString acc = raw.trimmed();
    if (acc.isEmpty()) continue;
    add("KT999", cre, {}, acc, {});
    add("DT999", deb, acc, {}, {});
  }
  add("KT304izv", cre, {}, RptAcc_304_izv(), notDeb05);
  add("DT304izv", deb, RptAcc_304_izv(), {}, notCre05);
  add("KT304043", cre, {}, RptAcc304_04_3(), notDeb05);
  add("DT304043", deb, RptAcc304_04_3(), {}, notCre05);
  add("KT304047", cre, {}, RptAcc304_04_7(), notDeb05);
  add("DT304047", deb, RptAcc304_04_7(), {}, notCre05);
  add("KT30406", cre, {}, RptAcc304_06(), notDeb05);
  add("DT30406", deb, RptAcc304_06(), {}, notCre05);
  add("KT304062", cre, {}, RptAcc304_062(), {});
  add("DT304062", deb, RptAcc304_062(), {}, {});
  // Vosst is the debit turnover of a304_05 except entries against a304_04, and it is taken off the
  // credit turnover. A credit of 100 and a Vosst of 30 leave KT304 at 70. Otklon also starts from
  // the old 100 and subtracts the 30 itself, so the amount is deducted once in each.
  add("Vosst", deb, a304_05, {}, NotSide(QStringLiteral("Prv.Cre"), a304_04));
  // The account is tested on the debit side, but the row is classified by the credit side's CBC
  // and COSGU. The drill-down for this column has to keep the same pairing.
  add("DT210KT304", cre, RptAcc210_2(), {}, {});
  AddTurnoverRows(sql, cre, byCre);
  AddTurnoverRows(sql, deb, byDeb);
  AddCashOpeningRows(sql, RptAcc201_34());

  // Every right-hand side reads the values from before the statement.
  sql << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET S401=") + Nz("DT401") + QLatin1Char('-') + Nz("KT401") +
                       QStringLiteral(",S106=") + Nz("DT106") + QLatin1Char('-') + Nz("KT106") + QStringLiteral(",S999=") + Nz("DT999") +
                       QLatin1Char('-') + Nz("KT999") + QStringLiteral(",KT304=") + Nz("KT304") + QLatin1Char('-') + Nz("Vosst") +
                       QStringLiteral(",S20134=") + Nz("DT20134") + QLatin1Char('-') + Nz("KT20134") + QStringLiteral(",Otklon=") + Nz("Kt304") +
                       QLatin1Char('-') + Nz("Vosst") + QLatin1Char('-') + Nz("DT401") + QLatin1Char('+') + Nz("KT401") +
                       QStringLiteral(",Izvesh=-") + Nz("DT304izv") + QLatin1Char('+') + Nz("KT304izv") + QStringLiteral(",Izvesh3=-") +
                       Nz("DT304043") + QLatin1Char('+') + Nz("KT304043") + QStringLiteral(",Izvesh7=-") + Nz("DT304047") + QLatin1Char('+') +
                       Nz("KT304047") + QStringLiteral(",VPer30406=-") + Nz("DT30406") + QLatin1Char('+') + Nz("KT30406") +
                       QStringLiteral(",VPer304062=") + Nz("DT304062") + QLatin1Char('-') + Nz("KT304062") + QLatin1Char(';')};
  const QString plan = QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id"));
  // Acc must be on the raw rows before they are summed, because it is part of the group key and
  // AddLinkedBalances reads the links from these rows.
  if (FHasLinks)
    sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET Acc=Src.Acc FROM BuhSetCbcAcc Src")
        << QStringLiteral("WHERE Src.CBC=Dst.CBC AND Src.COSGU=Dst.COSGU AND COALESCE(Src.Acc,'')<>''") + plan + QLatin1Char(';');
  QStringList rest;
  QStringList sums;
  for (const QString& v : ValueColumns()) sums << QStringLiteral("SUM(") + v + QLatin1Char(')');
  const QString values = ValueColumns().join(QLatin1Char(','));
  // No condition on NN is needed, since only raw rows exist at this point; the statement must stay
  // ahead of everything else that inserts lines. Turnovers, opening cash and balances of the same
  // CBC, COSGU and Acc meet here in one line.
  rest << QStringList{QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(NN,CBC,COSGU,Acc,") + values + QLatin1Char(')'),
                       QStringLiteral("SELECT 1,CBC,COSGU,COALESCE(Acc,''),") + sums.join(QLatin1Char(',')),
                       QStringLiteral("FROM ") + kTmp + QStringLiteral(" GROUP BY CBC,COSGU,COALESCE(Acc,'')")} << QStringLiteral(";");
  // The mark has to be set between the two inserts: it goes onto the summed lines, and the grand
  // total below leaves the marked ones out.
  if (FHasLinks)
    rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET NotIt=Src.NotIt FROM BuhSetCbcAcc Src"),
                         QStringLiteral("WHERE Src.CBC=Dst.CBC AND Src.COSGU=Dst.COSGU AND COALESCE(Src.NotIt,0)<>0") + plan +
                             QStringLiteral(" AND Dst.NN=1")} << QStringLiteral(";");
  rest << QStringList{QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(NN,") + values + QLatin1Char(')'),
                       QStringLiteral("SELECT 2,") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kTmp +
                           QStringLiteral(" WHERE NN=1 AND COALESCE(NotIt,0)=0")} << QStringLiteral(";");
  if (FHasLinks) {
    rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CosGuStr=Src.CosGuStr,CGS=Src.CosGuStr FROM BuhSetCbcAcc Src"),
                         QStringLiteral("WHERE Src.CBC=Dst.CBC AND Src.COSGU=Dst.COSGU AND COALESCE(Src.CosGuStr,'')<>''") + plan} << QStringLiteral(";");
    rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CGS=Src.CosGuStr,CosGuOsn=Src.COSGU FROM ") + kTmp +
                             QStringLiteral(" Src"),
                         QStringLiteral("WHERE Src.CBC=Dst.CBC AND COALESCE(Src.CosGuStr,'')<>'' AND COALESCE(Dst.CosGuStr,'')=''"),
                         QStringLiteral("AND ") + CosguInListSql(QStringLiteral("Dst.COSGU"), QStringLiteral("Src.CosGuStr"))} << QStringLiteral(";");
  }
  // The control figure is zero when the line's balances and movements agree. With an opening debit
  // of 10, cash expense of 100, accrued expense of 90, a closing debit of 20 and zeros elsewhere
  // it is 10 + 100 - 90 - 20 = 0.
  rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET Chk=") + Nz("DT") + QLatin1Char('+') + Nz("Kt304") + QLatin1Char('-') +
                       Nz("S20134") + QLatin1Char('+') + Nz("Izvesh") + QLatin1Char('+') + Nz("Izvesh3") + QLatin1Char('+') + Nz("Izvesh7") +
                       QLatin1Char('+') + Nz("VPer30406") + QLatin1Char('-') + Nz("VPer304062") + QLatin1Char('+') + Nz("KTEnd") +
                       QLatin1Char('-') + Nz("KT") + QLatin1Char('-') + Nz("S401") + QLatin1Char('+') + Nz("S106") + QLatin1Char('-') +
                       Nz("DT210KT304") + QLatin1Char('-') + Nz("DTEnd") + QLatin1Char('-') + Nz("S999")} << QStringLiteral(";");
  // Lines tied by CBC and CGS are checked as a group: each gets the sum of their control figures.
  // Figures of 5 and -5 both become 0, while 5 and -2 both become 3. The grand total keeps its own
  // figure.
  rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET Chk=G.Chk FROM (SELECT CBC,CGS,SUM(Chk) Chk FROM ") + kTmp +
                           QStringLiteral(" WHERE NN=1 AND COALESCE(CGS,'')<>'' GROUP BY CBC,CGS) G"),
                       QStringLiteral("WHERE Dst.NN=1 AND Dst.CBC=G.CBC AND Dst.CGS=G.CGS")} << QStringLiteral(";");
  // Marks codes whose EndDate is not later than the start of the period. The grand total has no
  // CBC and so is never marked.
  rest << QStringList{QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CbcOld=1 FROM CBCRef Cbc"),
                       QStringLiteral("WHERE Cbc.Shifr=Dst.CBC AND Dst.NN<>0 AND Cbc.EndDate<=") + SqlDateLiteral(DateBeg)} << QStringLiteral(";");
  // Of the lines with an expired code, those whose listed figures add up to 0 are removed. A line
  // with a current code stays even when all its figures are zero.
  QStringList nineteen;
  for (const char* c : {"DT", "Kt304", "S20134", "Izvesh", "Izvesh3", "Izvesh7", "VPer30406", "VPer304062", "KTEnd", "DT30406", "KT30406",
                        "DT304062", "KT304062", "KT", "S401", "S106", "DT210KT304", "DTEnd", "S999"})
    nineteen << Nz(QLatin1String(c));
  rest << QStringList{QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE NN<>0 AND CbcOld=1 AND ") + nineteen.join(QLatin1Char('+')) +
                       QStringLiteral("=0")} << QStringLiteral(";");
  if (FHasLinks) AddLinkedBalances(Query, sql, rest);
  else accrep::Exec(Query, sql + rest);
}

void TGridAnIspBud::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Temporary tables live as long as the session, and CREATE fails on a name still in use, so
  // leftovers go first. Opening the select belongs inside the block because it reads the work
  // table that is dropped when the block ends.
  accrep::DropQuiet(q.get(), WorkTables());
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    BuildTable(q.get());
    PrepareAndOpenQuery();
  });
}

void TGridAnIspBud::BuildQuery() {
  TGridPrint::BuildQuery();
  // PPP, FKR, KCSR and KVR are empty placeholders whose text SetupLineFields cuts out of CBC on
  // display. NN<>0 also rejects the raw rows with a null NN, and sorting by NN first puts the
  // grand total last.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT '' PPP,'' FKR,'' KCSR,'' KVR,NN,CBC,COSGU,CosGuStr,CGS,CosGuOsn,Acc,DT,KT,DTend,KTend,"),
       QStringLiteral("Kt304,DT20134,KT20134,S20134,DT401,KT401,S401,DT106,KT106,S106,Otklon,DT304izv,KT304izv,DT304043,KT304043,"),
       QStringLiteral("DT304047,KT304047,DT30406,KT30406,DT304062,KT304062,Izvesh,Izvesh3,Izvesh7,VPer30406,VPer304062,DT210KT304,Chk,"),
       QStringLiteral("CbcOld,NotIt,DT999,KT999,S999"), QStringLiteral("FROM ") + kTmp, QStringLiteral("WHERE NN<>0"),
       QStringLiteral("ORDER BY NN,CBC,COSGU,Acc")});
}

void TGridAnIspBud::GetColumns(QStringList& List) {
  List.clear();
  // Each entry is title, field name and width, parted by semicolons. Some titles include account
  // numbers from the settings, so they are put together on every call.
  List << QStringLiteral("ППП;PPP;6") << QStringLiteral("ФКР;FKR;7") << QStringLiteral("КЦСР;KCSR;13") << QStringLiteral("КВР;KVR;6")
       << QStringLiteral("КОСГУ;COSGU;8") << QStringLiteral("Счет;Acc;10") << QStringLiteral("ДТ;DT;15") << QStringLiteral("КТ;KT;15")
       << QStringLiteral("Кассовый расход;Kt304;15") << QStringLiteral("начислено расходов;S401;15") << QStringLiteral("отклонение;Otklon;15")
       << QStringLiteral("Извещения ") + RptAcc_304_izv() + QStringLiteral(";Izvesh;15")
       << QStringLiteral("Извещения от ") + NotifierName3() + RptAcc304_04_3() + QStringLiteral(";Izvesh3;15")
       << QStringLiteral("Извещения от ") + NotifierName7() + RptAcc304_04_7() + QStringLiteral(";Izvesh7;15")
       << QStringLiteral("Перемещения Город ") + RptAcc304_06() + QStringLiteral(";VPer30406;15")
       << QStringLiteral("Внутренние перемещения ") + RptAcc304_062() + QStringLiteral(";VPer304062;15")
       << QStringLiteral("Деньги прошлого периода;DT210KT304;15") << QStringLiteral("Списано/получено через доход;S999;15")
       << QStringLiteral("Перевод материалов в ОСН;S106;15") << QStringLiteral("ДТ на конец;DTEnd;15") << QStringLiteral("КТ на конец;KTEnd;15")
       << QStringLiteral("Остаток по кассе;S20134;15") << QStringLiteral("Осн КОСГУ;CosGuOsn;5") << QStringLiteral("Контроль;Chk;15");
}

void TGridAnIspBud::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  SetupLineFields(DataSet);
}

void TGridAnIspBud::SetupLineFields(TDataSet* DataSet) {
  if (!DataSet) return;
  // The handler reads CBC from the row that is current when the text is asked for, so one function
  // serves all rows; a null code shows as empty text. The data set is captured by pointer and must
  // outlive its fields' handlers.
  const auto cbcPart = [DataSet](QString (*Part)(const QString&)) {
    return [DataSet, Part](TField&, QString& Text, bool) {
      TField* c = DataSet->FindField(QStringLiteral("CBC"));
      Text = c && !c->IsNull() ? Part(c->AsString().trimmed()) : QString();
    };
  };
  if (TField* f = DataSet->FindField(QStringLiteral("PPP"))) f->OnGetText = cbcPart(&CbcPPP);
  if (TField* f = DataSet->FindField(QStringLiteral("FKR"))) f->OnGetText = cbcPart(&CbcFKR);
  if (TField* f = DataSet->FindField(QStringLiteral("KCSR"))) f->OnGetText = cbcPart(&CbcKCSR);
  if (TField* f = DataSet->FindField(QStringLiteral("KVR"))) f->OnGetText = cbcPart(&CbcKVR);
  if (TField* f = DataSet->FindField(QStringLiteral("COSGU")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      TField* nn = DataSet->FindField(QStringLiteral("NN"));
      // The grand total has no COSGU of its own, so its cell is used for the caption, recognised
      // by NN = 2.
      Text = nn && nn->AsInteger() == 2 ? QStringLiteral("Всего") : F.AsString().trimmed();
    };
}

namespace {
// The platform's sky blue, in its blue-green-red order.
const TColor kSkyBlue = 0xF0CAA6;
}  // namespace

// The later test wins: a group member is sky blue, a nonzero control makes it fuchsia, or red
// outside a group, and exclusion from the totals makes it lime over both. The strike-out is
// independent, so an excluded line of an expired code is lime and struck through.
TGridAnIspBud::TLineLook TGridAnIspBud::LineLook(const QString& Cgs, bool ChkNonZero, bool NotIt, bool CbcOld) {
  TLineLook l;
  const bool group = !Cgs.trimmed().isEmpty();
  if (group) l.Back = ColorToQColor(kSkyBlue);
  if (ChkNonZero) l.Back = ColorToQColor(group ? clFuchsia : clRed);
  if (NotIt) l.Back = ColorToQColor(clLime);
  l.StrikeOut = CbcOld;
  return l;
}

TGridAnIspBud::TLineLook TGridAnIspBud::CurrentLineLook() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  // A missing field or a null counts as zero, so a line without marks gets the plain look.
  const auto num = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    return f && !f->IsNull() && !f->AsCurrency().IsZero();
  };
  TField* cgs = ds->FindField(QStringLiteral("CGS"));
  return LineLook(cgs && !cgs->IsNull() ? cgs->AsString() : QString(), num("Chk"), num("NotIt"), num("CbcOld"));
}

void TGridAnIspBud::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  TLineLook look;
  if (ds && row >= 0) {
    // CurrentLineLook reads the current record, whereas painting goes over all visible rows. The
    // scope makes the painted row active for the time of the reading; without it every line would
    // take the colours of the selected one.
    TActiveRowScope scope(*ds, row);
    try {
      look = CurrentLineLook();
    } catch (const std::exception&) {
      // The cell is painted plain.
    }
  }
  DrawLineCell(G, Col, Row, P, R, State, look);
}

void TGridAnIspBud::DrawLineCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State, const TLineLook& Look) {
  const bool selected = State & (gdSelected | gdFocused);
  // The grid's own painting is enough when the line has no colour, or when a selected cell hides
  // it under the highlight. A struck-out line is always painted below, because the default drawing
  // would lose the strike.
  if ((!Look.Back.isValid() || selected) && !Look.StrikeOut) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QFont font = G->font();
  font.setStrikeOut(Look.StrikeOut);
  const QColor back = Look.Back.isValid() && !selected ? Look.Back : G->palette().color(selected ? QPalette::Highlight : QPalette::Base);
  // The white text goes only with the line's own background; selected and uncoloured cells keep
  // the palette's text colour.
  const QColor pen = Look.Back.isValid() && !selected ? QColor(Qt::white) : G->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
  G->DrawCellStyled(P, {Col, Row}, R, back, pen, font);
}

int TGridAnIspBud::FillLegend() {
  // The legend texts contain account numbers, so the accounts are loaded before the items are put
  // together.
  LoadReportAccounts();
  const QString a05 = RptAcc304_05(), a04 = RptAcc304_04(), izv = RptAcc_304_izv(), a06 = RptAcc304_06();
  const QColor plain = ColorToQColor(clWhite), text = ColorToQColor(clWindowText, &Grid->palette()), white = ColorToQColor(clWhite);
  const struct {
    QString Text;
    QColor Back, Font;
  } items[] = {
      {QStringLiteral("Счет берется из настройки КБК"), plain, text},
      {QStringLiteral("ДТ и КТ на начало и конец только для выбранных счетов"), plain, text},
      {QStringLiteral("Кассовый расход = КТ") + a05 + QStringLiteral(" - (ДТ") + a05 + QStringLiteral(" кроме КТ") + a04 + QLatin1Char(')'), plain, text},
      {QStringLiteral("Начислено расходов = ДТ") + RptAcc40101() + QStringLiteral(" - КТ") + RptAcc40101(), plain, text},
      {QStringLiteral("Отклонение = Кассовый расход - Начислено расходов"), plain, text},
      {QStringLiteral("Извещения = (КТ") + izv + QStringLiteral(" кроме ДТ") + a05 + QStringLiteral(") -(ДТ") + izv + QStringLiteral(" кроме КТ") + a05 +
           QLatin1Char(')'),
       plain, text},
      {QStringLiteral("Внутренние перемещения = (КТ") + a06 + QStringLiteral(" кроме ДТ") + a05 + QStringLiteral(") -(ДТ") + a06 +
           QStringLiteral(" кроме КТ") + a05 + QLatin1Char(')'),
       plain, text},
      {QStringLiteral("Деньги прошлого периода = ДТ") + RptAcc210_2() + QStringLiteral("КТ") + a05, plain, text},
      {QStringLiteral("Списано/получено через доход =  ДТ ") + RptSpisAcc_999() + QStringLiteral(" - КТ ") + RptSpisAcc_999(), plain, text},
      {QStringLiteral("Контроль = ДТнач+Кассовый расход+Извещения+Внутр.перем.+КТконец-КТнач-Нач.расх-Деньги прош.пер-ДТкон+Перевод м-ов в ОСН"), plain,
       text},
      {QStringLiteral("Если Контроль <> 0"), ColorToQColor(clRed), white},
      {QStringLiteral("Если Контроль <> 0 и есть настройка связанных КОСГУ"), ColorToQColor(clFuchsia), white},
      {QStringLiteral("Связанные с другими КОСГУ"), ColorToQColor(kSkyBlue), white},
      {QStringLiteral("Не включать в итоги"), ColorToQColor(clLime), white},
      {QStringLiteral("Остаток по кассе=КТ") + RptAcc201_34() + QStringLiteral("-ДТ") + RptAcc201_34(), ColorToQColor(clLime), white},
      {QStringLiteral("Перевод м-ов в ОСН = ДТ") + RptAcc106() + QStringLiteral(" - КТ") + RptAcc106(), plain, text}};
  int n = 0;
  for (const auto& i : items) {
    // Legend is indexed without a check: it must have room for every item of the array above. The
    // returned count tells how many of its entries were filled.
    Legend[size_t(n)].Text = i.Text;
    Legend[size_t(n)].Style = 0;
    Legend[size_t(n)].Color = i.Back;
    Legend[size_t(n)].FontColor = i.Font;
    ++n;
  }
  return n;
}

void TGridAnIspBud::AfterReopen() {
  TGridPrint::AfterReopen();
  // The title is composed anew after each reopening, because the filter may have changed the
  // period or the centre. The centre is named only when CouNo is above zero.
  QString t = QStringLiteral("Анализ использования бюджета \rза период ") + PeriodText(false, DateBeg, DateEnd);
  if (CouNo > 0) t += QStringLiteral("  ЦОУ ") + CouName(CouNo);
  setWindowTitle(t);
  if (NAnIspBudReport) NAnIspBudReport->setVisible(ReportAllowed());
}

bool TGridAnIspBud::EditFilter() {
  TFormFltAnIspBud f(this);
  f.SetValues(DateBeg, DateEnd, SrcFinSet, CouNo, ByBranch, IsClose);
  const bool ok = f.exec() == QDialog::Accepted;
  // The values are taken over only on OK. After a cancel the members still describe the lines on
  // screen, which the drill-down depends on.
  if (ok) {
    DateBeg = f.DateBeg();
    DateEnd = f.DateEnd();
    SrcFinSet = f.SrcFinSet();
    CouNo = f.Reg();
    ByBranch = f.ByBranch();
    IsClose = f.IsClose();
  }
  return ok;
}

// DebitSide says which side of an entry carries the line's codes and sources, not which account is
// given. The past-period column passes a debit account with DebitSide false, since its amounts are
// classified by the credit side.
void TGridAnIspBud::PrepareDrillDownList(TGridProvDblClick* List, bool DebitSide, const QString& DebitAccount, const QString& CreditAccount,
                                         const QString& Extra) {
  // With nothing to search by, the list is made empty on purpose; without this it would show
  // entries of all accounts.
  if (DebitAccount.isEmpty() && CreditAccount.isEmpty() && Extra.isEmpty()) {
    List->ExtraWhere = QStringLiteral("0=1");
    return;
  }
  List->DateFrom = DateBeg;
  List->DateTo = DateEnd;
  List->CentreNo = CouNo;
  QString cond;
  // The same test as the columns' own: a side whose centre is not in the reference counts as open.
  if (IsClose == 0 || IsClose == 1) {
    const QString op = IsClose == 0 ? QStringLiteral("=0") : QStringLiteral("<>0");
    cond = QStringLiteral("(COALESCE((SELECT Reg.IsClose FROM AmbReg Reg WHERE Reg.Id=Prv.DebReg),0)") + op +
           QStringLiteral(" OR COALESCE((SELECT Reg.IsClose FROM AmbReg Reg WHERE Reg.Id=Prv.CreReg),0)") + op + QLatin1Char(')');
  }
  AppendAndCond(cond, Extra);
  List->DebAccounts = accrep::AccountsValue(DebitAccount);
  List->CreAccounts = accrep::AccountsValue(CreditAccount);
  if (!cond.isEmpty()) List->ExtraWhere = cond;
  // The source filter goes to the classifying side only, as it does in AddTurnoverRows.
  const QSet<int> src(SrcFinSet.begin(), SrcFinSet.end());
  if (DebitSide) List->DebSrcFins = src;
  else List->CreSrcFins = src;
  TDataSet* ds = GetDataSet();
  const QString cbc = ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed();
  if (!cbc.isEmpty()) accrep::SetCbcCond(List, DebitSide, cbc);
  const QString cosgu = ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed();
  if (DebitSide) List->SetDebCosgu(cosgu);
  else List->SetCreCosgu(cosgu);
}

void TGridAnIspBud::GridDblClick() {
  TDataSet* ds = GetDataSet();
  TField* field = Grid->SelectedField();
  if (!ds || !ds->Active() || ds->IsEmpty() || !field) return;
  TField* nn = ds->FindField(QStringLiteral("NN"));
  // Only the summed lines open. The grand total has no CBC or COSGU by which its entries could be
  // found.
  if (!nn || nn->IsNull() || nn->AsInteger() != 1) return;
  LoadReportAccounts();
  // The field name is lowered, so the names compared below must be written in lower case.
  const QString a05 = RptAcc304_05(), name = field->FieldName().toLower();
  const auto notDeb = [](const QString& A) { return NotSide(QStringLiteral("Prv.Deb"), A); };
  const auto notCre = [](const QString& A) { return NotSide(QStringLiteral("Prv.Cre"), A); };
  // One column's drill-down: the Up members select the debit entries of the upper list, the Low
  // members the credit entries of the lower one, and the two texts describe them in the caption.
  struct TCase {
    QString Caption, UpDeb, UpExtra, LowCre, LowExtra, DebText, CreText;
  };
  // Repeats the conditions of the notice and transfer columns: debits without a05 on the credit
  // side, credits without a05 on the debit side.
  const auto notified = [&](const QString& Caption, const QString& A) {
    return TCase{Caption, A, notCre(a05), A, notDeb(a05), A + QStringLiteral(" кроме КТ") + a05, A + QStringLiteral(" кроме ДТ") + a05};
  };
  const auto plain = [](const QString& Caption, const QString& A) { return TCase{Caption, A, {}, A, {}, A, A}; };
  TGridProvDblClick upper(this), lower(this);
  TCase c;
  // The cash expense is a credit turnover less Vosst, so the upper list shows exactly the debits
  // that were subtracted: those of a05 not entered against the account of RptAcc304_04.
  if (name == QLatin1String("kt304"))
    c = {QStringLiteral("Кассовый расход"), a05, notCre(RptAcc304_04()), a05, {}, a05 + QStringLiteral(" кроме кредита ") + RptAcc304_04(), a05};
  else if (name == QLatin1String("s20134")) c = plain(QStringLiteral("Остаток по кассе"), RptAcc201_34());
  else if (name == QLatin1String("s401")) c = plain(QStringLiteral("Начислено расходов"), RptAcc40101());
  else if (name == QLatin1String("s106")) c = plain(QStringLiteral("Перевод м-ов в ОСН"), RptAcc106());
  else if (name == QLatin1String("izvesh")) c = notified(QStringLiteral("Извещения"), RptAcc_304_izv());
  else if (name == QLatin1String("izvesh3")) c = notified(QStringLiteral("Извещения ") + NotifierName3(), RptAcc304_04_3());
  else if (name == QLatin1String("izvesh7")) c = notified(QStringLiteral("Извещения ") + NotifierName7(), RptAcc304_04_7());
  else if (name == QLatin1String("vper30406")) c = notified(QStringLiteral("Перемещения Город"), RptAcc304_06());
  else if (name == QLatin1String("vper304062")) c = plain(QStringLiteral("Внутренние перемещения"), RptAcc304_062());
  else if (name == QLatin1String("dt210kt304")) {
    // Debits of the past-period account classified by their credit side, as the column counts them.
    PrepareDrillDownList(&upper, false, RptAcc210_2(), {}, {});
    // This column has no opposite turnover, so the lower list is given no condition and stays
    // empty.
    PrepareDrillDownList(&lower, true, {}, {}, {});
    AnIspBudDrillHook(&upper, &lower,
                      QStringLiteral("Деньги прошлого периода: Дебет ") + RptAcc210_2() + QStringLiteral(" сверху  - Кредит  снизу "));
    return;
  } else if (name == QLatin1String("s999")) {
    // The column sums several accounts, so they are joined with OR and passed as the extra
    // condition, while the account arguments stay empty. Empty items are skipped, as they are when
    // the column is built.
    QStringList deb, cre;
    for (const QString& raw : RptSpisAcc_999().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      deb << AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), raw.trimmed());
      cre << AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), raw.trimmed());
    }
    c = {QStringLiteral("Списано/получено через доход"), {}, QLatin1Char('(') + deb.join(QStringLiteral(" OR ")) + QLatin1Char(')'), {},
         QLatin1Char('(') + cre.join(QStringLiteral(" OR ")) + QLatin1Char(')'), RptSpisAcc_999(), RptSpisAcc_999()};
  } else {
    ShowMessage(QStringLiteral("Нельзя развернуть"));
    return;
  }
  PrepareDrillDownList(&upper, true, c.UpDeb, {}, c.UpExtra);
  PrepareDrillDownList(&lower, false, {}, c.LowCre, c.LowExtra);
  AnIspBudDrillHook(&upper, &lower,
                    c.Caption + QStringLiteral(": Дебет ") + c.DebText + QStringLiteral(" сверху  - Кредит ") + c.CreText + QStringLiteral(" снизу "));
}

void TGridAnIspBud::RebuildColumns() {
  // The header height and the fixed columns belong to the column set, so they are applied again
  // after the base has rebuilt it.
  TGridPrint::RebuildColumns();
  SetLineHeader(Grid);
}

void TGridAnIspBud::SetLineHeader(TAmbDBGridView* G) {
  // Three strips high, so that the long titles wrap.
  SetWrappedHeader(G, 3);
  // In the order given by GetColumns, COSGU has index 4, after the four parts of the code, so five
  // columns are fixed. The position is looked up by field name and follows the column if it is
  // moved.
  TDBGridColumns& columns = G->Columns();
  // The code columns stay in place while the figures scroll sideways.
  G->SetFixedCols(columns.IndexOf(columns.FindByFieldName(QStringLiteral("COSGU"))) + 1);
}
