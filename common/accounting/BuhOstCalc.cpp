/*
 * Fills a work table of accounts with opening balances, turnovers and closing balances from the
 * closings in buhost and the entries in BUHPROV. OstNN keeps its rows apart meanwhile: 0 for the
 * caller's, 1 for leaf accounts read under a parent, 2 for raw sums, 4 for sums of parents. Raw
 * sums are gathered on leaf accounts, normalised by balance type and then added up into parents,
 * so the order matters. Statements wait in FPending and travel with the next read or the final
 * flush. The COSGU routines split the same accounts into a second table.
 */
#include "BuhOstCalc.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "GridMessage.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>
#include <utility>

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }
QString D(TDateTime Date) { return SqlDateLiteral(Date); }
QString N(int Value) { return SqlIntLiteral(Value); }
// Each entry is rounded to two decimals before it is summed: 1.004 and 1.004 give 2.00, where
// rounding the sum would give 2.01.
const QString kSum = QStringLiteral("SUM(ROUND(Src.SumPrv,2))");

// Paths strictly under Base: "Base.<more>" in byte order, so the index on Field serves it.
QString SubPathCond(const QString& Field, const QString& Base) {
  // In byte order '/' directly follows '.', so the bounds enclose exactly the texts that begin
  // with Base and a dot. For Base 201 the range takes 201.34 and 201.34.1; 201 itself sorts before
  // it and 2013 after it. A language collation may order punctuation otherwise, hence COLLATE "C".
  return Field + QStringLiteral(">=") + Base + QStringLiteral("||'.' COLLATE \"C\" AND ") + Field + QStringLiteral("<") + Base +
         QStringLiteral("||'/' COLLATE \"C\"");
}

// Base itself or any path under it, as one index range with a check of the character after Base.
QString PathOrSubPathCond(const QString& Field, const QString& Base) {
  // The range from 201 to 201/ also lets in 201-1, because '-' sorts before '.'. The check of the
  // fourth character, at length 3 + 1, drops it and keeps 201.34, while 201 itself passes by
  // equality.
  return Field + QStringLiteral(">=") + Base + QStringLiteral(" AND ") + Field + QStringLiteral("<") + Base +
         QStringLiteral("||'/' COLLATE \"C\" AND (") + Field + QLatin1Char('=') + Base + QStringLiteral(" OR substr(") + Field +
         QStringLiteral(",length(") + Base + QStringLiteral(")+1,1)='.')");
}

// Pairs a source row with a table row by budget. A table row with budget 0 or null collects all
// counted budgets, one with a code takes that code alone: 100 under budget 1 and 50 under budget 2
// give 150 to a row of budget 0 and 50 to a row of budget 2.
QString Budget(const QString& Src, const QString& Dst) {
  return QStringLiteral("AND ") + CountedBudgetCond(Src + QStringLiteral(".BudCode")) + QStringLiteral(" AND (COALESCE(") + Dst +
         QStringLiteral(".BudCode,0)=0 OR COALESCE(") + Src + QStringLiteral(".BudCode,0)=COALESCE(") + Dst +
         QStringLiteral(".BudCode,0))");
}

QString Nz(const QString& X) { return QStringLiteral("COALESCE(") + X + QStringLiteral(",0)"); }

}  // namespace

// A null budget code is treated as 0, and both stay out of the sums. AddEntrySums writes out the
// same test for the entries, so the two must change together.
QString CountedBudgetCond(const QString& Column) { return QStringLiteral("COALESCE(") + Column + QStringLiteral(",0)<>0"); }

// Query points at the query FQuery owns, so it lives as long as this object. The work table has to
// be visible on that query's connection, as a temporary table belongs to the connection that
// created it.
TBuhOstCalc::TBuhOstCalc() : Query(nullptr), FQuery(std::make_unique<TAmbQuery>()) {
  FQuery->SetDatabaseName(BuhDatabaseName());
  Query = FQuery.get();
}

TBuhOstCalc::~TBuhOstCalc() = default;

// Table names go into statements unquoted, so a name with anything but letters, digits and
// underscores, or starting with a digit, raises an exception. A leading # becomes tmp_: #Ost is
// used as tmp_Ost.
QString TBuhOstCalc::TempTableName(const QString& Name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  const QString name = Name.startsWith(QLatin1Char('#')) ? QStringLiteral("tmp_") + Name.mid(1) : Name;
  if (!plain.match(name).hasMatch()) throw EBuhException(QStringLiteral("Неверное имя таблицы: ") + Name);
  return name;
}

QString TBuhOstCalc::Table() const { return TempTableName(TableName); }

QString TBuhOstCalc::Plan(const QString& Column) const { return PlanIdCondSql(Column); }

// Runs Lines at once but behind whatever is still queued, so an immediate statement sees the
// effect of the queued ones. Running a query here without TakePending would overtake them.
void TBuhOstCalc::Exec(const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, TakePending() + Lines);
}

// An error in a queued statement surfaces later, at the call that sends the batch.
void TBuhOstCalc::Queue(const QStringList& Lines) { FPending << Lines << QStringLiteral(";"); }

void TBuhOstCalc::Flush() {
  if (!FPending.isEmpty()) Exec({});
}

// The queue is emptied before the batch is sent, so a batch that fails is not sent again by a
// later Exec.
QStringList TBuhOstCalc::TakePending() { return std::exchange(FPending, {}); }

// The line appears when a step is queued, which can be well before the server runs it.
void TBuhOstCalc::LogStep(const QString& Line) {
  if (ShowProgress) TGridMessage::AddLine(Line);
}

// Without a mask or a column the result is empty, Prefix included, so it can be put into a
// statement as it is. A mask with % is matched by LIKE; one without it must equal the code in
// full.
QString TBuhOstCalc::CbcMaskCond(const QString& Field, const QString& Prefix) const {
  if (CbcMask.isEmpty() || Field.isEmpty()) return {};
  if (CbcMask.contains(QLatin1Char('%'))) return Prefix + SqlLikeCond(Field, SqlLikeEscape(CbcMask, TLikeMode::Pattern));
  return Prefix + Field + QLatin1Char('=') + Q(CbcMask);
}

// Finds out once per object which optional columns exist, from the section's flags or, without an
// open section, from the database itself. Statements that name CBC, COSGU or RptDel depend on
// these flags, so this has to run before they are built.
void TBuhOstCalc::ReadSchema() {
  if (FSchemaRead) return;
  FSchemaRead = true;
  if (TBuhSection* s = BuhSection(); s && s->Database()) {
    FOstCbc = s->HasOstCBC();
    FOstCosgu = s->HasOstCOSGU();
    FRptDel = s->HasRptDel();
    return;
  }
  const QString db = Query->DatabaseName();
  FOstCbc = ColumnExists(db, QStringLiteral("buhost"), QStringLiteral("CBC"));
  FOstCosgu = ColumnExists(db, QStringLiteral("buhost"), QStringLiteral("COSGU"));
  FRptDel = ColumnExists(db, QStringLiteral("buhplan"), QStringLiteral("RptDel"));
}

// Limits Column by centre number and filter, then by closed state: CouClosedMode 0 drops closed
// centres, 1 keeps just those, other values add nothing. The probe looks for a closed centre, so a
// row whose centre is null or absent from the centre table stays in mode 0 and goes in mode 1.
QString TBuhOstCalc::CouConds(const QString& Column) const {
  QString cou;
  CouCondition(QStringLiteral("AND"), CouNo, CouFilter, cou, Column);
  if (CouClosedMode != 0 && CouClosedMode != 1) return cou;
  // A probe rather than a joined COALESCE(IsClose,0): the planner cannot count what a test on
  // a joined expression drops, takes a year's entries for a few rows and sorts them on disk.
  QString table = QStringLiteral("tmp_Cou"), key = QStringLiteral("Id");
  if (TCouRef* ref = CouRef(); ref && !ref->GetTableName().isEmpty()) {
    table = ref->GetTableName();
    key = ref->GetCodeFieldName();
  } else if (TAmbDatabase* db = FindAmbDatabase(Query->DatabaseName())) {
    // The centre table lives on the connection, like the caller's table.
    EnsureCouTable(db);
  }
  const QString probe = QStringLiteral("EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" Reg WHERE Reg.") + key + QLatin1Char('=') + Column +
                        QStringLiteral(" AND Reg.IsClose<>0)");
  return cou + QStringLiteral(" AND ") + (CouClosedMode == 0 ? QStringLiteral("NOT ") + probe : probe);
}

// The latest closing on or before DateBeg.
QString TBuhOstCalc::DateCloseSql() const {
  // MAX over no rows yields null, which the readers turn into an empty DateClose: there is no
  // closing, and entries are summed from the beginning. A closing dated exactly DateBeg qualifies.
  return QStringLiteral("SELECT MAX(DateClose) FROM buhost WHERE ") + Plan(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DateClose<=") + D(DateBeg);
}

// Sends the queued statements along with the read. It serves StartCosgu, which queues its marking
// of accounts just before; CalculateInSnapshot combines this read with another one.
void TBuhOstCalc::CalcDateClose() {
  Query->Close();
  RunQueryLines(Query, true,
                TakePending() + QStringList{DateCloseSql()});
  DateClose = Query->IsEmpty() || Query->Fields(0)->IsNull() ? TDateTime() : Query->Fields(0)->AsDateTime();
  Query->Close();
}

void TBuhOstCalc::Calculate() {
  // Every step reads the closings and entries as they stood at the first one: while others
  // post, a sheet computed statement by statement would not balance.
  const bool ownTx = !QueryInTransaction(Query);
  FPending.clear();
  // A transaction the caller already holds is left alone: no BEGIN, COMMIT or rollback is issued
  // here, and its isolation level decides what the steps see.
  if (ownTx) Queue({QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")});
  // The caller's statements share the snapshot: a report's own read of the entries sees the
  // ones the balances were computed from.
  if (!Before.isEmpty()) Queue(Before);
  try {
    CalculateInSnapshot();
    // After stands in front of COMMIT, so its statements take effect with the balances or not at
    // all. Flush then sends whatever has been queued since the last read.
    if (!After.isEmpty()) Queue(After);
    if (ownTx) Queue({QStringLiteral("COMMIT")});
    Flush();
  } catch (...) {
    // Unsent statements are dropped first, since they would otherwise run with the next batch on a
    // table left half filled.
    FPending.clear();
    if (ownTx) RollbackQuietly(Query);
    throw;
  }
}

// Runs the steps in the order their inputs need. TypeSub must be set before the rest, since it
// decides which rows are leaves that receive sums and which are parents added up from them.
void TBuhOstCalc::CalculateInSnapshot() {
  ReadSchema();
  // Keeps the caller's wish before ByCbc is switched off for a buhost without a CBC column. With
  // FCbcRequested true and ByCbc false the turnovers are still split by CBC, while the stored
  // balances cannot be.
  FCbcRequested = ByCbc;
  if (!FOstCbc) ByCbc = false;
  // IgnoreRptDel is what keeps the column's name out of the statements below, so it must be true
  // where buhplan has no such column.
  if (!FRptDel) IgnoreRptDel = true;
  const QString T = Table();

  LogStep(QStringLiteral("Считаем дату остатков"));
  LogStep(QStringLiteral("Проставляем характеристики счетов"));
  // Rows are matched to the chart by path; one whose path is not found there keeps the attributes
  // the caller gave it. Shifr and Name are cut to the 8 and 70 characters their columns hold.
  Queue({QStringLiteral("UPDATE ") + T + QStringLiteral(" Dst SET Code=Src.Code,Shifr=left(Src.Shifr,8),Name=left(Src.Name,70),SrcFin=Src.SrcFin,") +
            (IgnoreRptDel ? QString() : QStringLiteral("RptDel=Src.RptDel,")) +
            QStringLiteral("TypeSub=Src.TypeSub,TypeBalance=Src.TypeBalance,TypeSaldo=Src.TypeSaldo"),
        QStringLiteral("FROM buhplan Src"), QStringLiteral("WHERE Src.Path=Dst.Path AND ") + Plan(QStringLiteral("Src.Plan_Id"))});
  // The closing date and whether any row is a parent account, in the round trip that marks
  // the accounts: a table of leaf accounts needs no sub-accounts read and no parents summed.
  Query->Close();
  // This read also sends BEGIN, the caller's Before and the attribute update, on which the EXISTS
  // test depends. Both values stand in a SELECT without a FROM, so one row comes back even when
  // there is no closing.
  RunQueryLines(Query, true,
                TakePending() + QStringList{QStringLiteral("SELECT (") + DateCloseSql() + QStringLiteral("),"),
                                            QStringLiteral("EXISTS (SELECT 1 FROM ") + T + QStringLiteral(" WHERE TypeSub=1)")});
  DateClose = Query->IsEmpty() || Query->Fields(0)->IsNull() ? TDateTime() : Query->Fields(0)->AsDateTime();
  const bool parents = Query->Fields(1)->AsBoolean();
  Query->Close();

  if (parents) ReadSubAccounts();
  AddSums();
  GroupBySubAccounts();
  // Leaf balances are netted before they are added up. A parent that shows both sides then keeps
  // them apart: leaves with openings of 70 debit and 20 credit give it 70 and 20, not a single 50.
  // Bit 1 or bit 4 of Parts starts this step, which leaves the turnover columns alone.
  if (Parts & 5) {
    LogStep(QStringLiteral("Нормализация сальдо субсчетов"));
    Queue(NormalizeSaldoSql(T, QStringLiteral("TypeBalance"), QStringLiteral("TypeSaldo"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"),
                   QStringLiteral("DbEnd"), QStringLiteral("CrEnd"), QStringLiteral("TypeSub<>1")));
  }
  GroupByAccounts(parents);
  // Without parents there are no sub-account rows (OstNN 1) to normalise or take away.
  if (!parents) return;
  // Parents are netted in turn, together with their detail rows, which copy OstNN and TypeSub. The
  // condition passes over parents with TypeSaldo 1 and a TypeBalance other than 0 or 1, for which
  // the expressions would return the same values.
  if (Parts & 5) {
    LogStep(QStringLiteral("Нормализация сальдо счетов"));
    Queue(NormalizeSaldoSql(T, QStringLiteral("TypeBalance"), QStringLiteral("TypeSaldo"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"),
                   QStringLiteral("DbEnd"), QStringLiteral("CrEnd"),
                   QStringLiteral("OstNN=0 AND TypeSub=1 AND (TypeBalance IN (0,1) OR TypeSaldo<>1)")));
  }
  // The added leaf accounts have passed on their sums by now. Their detail rows leave with them,
  // having copied OstNN 1.
  Queue({QStringLiteral("DELETE FROM ") + T, QStringLiteral("WHERE OstNN<>0")});
}

// Adds the leaf accounts under each parent with OstNN 1 and the parent's budget, because sums are
// collected on leaves. DISTINCT matters when listed parents are nested: with 201 and 201.30 both
// in the table for one budget, leaf 201.30.1 is found twice but added once.
void TBuhOstCalc::ReadSubAccounts() {
  const QString T = Table();
  LogStep(QStringLiteral("Считываем субсчета для счетов"));
  const QString srcFin = SrcFinSetCondition(SrcFinSet, QStringLiteral("Src.SrcFin"));
  // The DELETE at the end takes out an added leaf that the caller had listed for the same budget.
  // Left in, both rows would join the same balances and entries, and as the sums are grouped by
  // path and budget, the account's amounts would double.
  Queue({QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (OstNN,Code,Path,Shifr,SrcFin,") + (IgnoreRptDel ? QString() : QStringLiteral("RptDel,")) +
            QStringLiteral("Name,TypeSub,TypeBalance,BudCode,TypeSaldo)"),
        QStringLiteral("SELECT DISTINCT 1,Src.Code,Src.Path,left(Src.Shifr,8),Src.SrcFin,") + (IgnoreRptDel ? QString() : QStringLiteral("Src.RptDel,")) +
            QStringLiteral("left(Src.Name,70),Src.TypeSub,Src.TypeBalance,COALESCE(Dst.BudCode,0),0"),
        QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN buhplan Src ON ") + SubPathCond(QStringLiteral("Src.Path"), QStringLiteral("Dst.Path")),
        QStringLiteral("WHERE Dst.TypeSub=1 AND COALESCE(Src.TypeSub,0)<>1 AND ") + Plan(QStringLiteral("Src.Plan_Id")) +
            (srcFin.isEmpty() ? QString() : QStringLiteral(" AND ") + srcFin) +
            (IgnoreRptDel ? QString() : QStringLiteral(" AND COALESCE(Src.RptDel,0)=0")) + QLatin1Char(';'),
        // Counted first: without statistics the self-join below is a nested loop over every
        // pair of rows.
        QStringLiteral("ANALYZE ") + T + QLatin1Char(';'),
        QStringLiteral("DELETE FROM ") + T + QStringLiteral(" S WHERE S.OstNN=1 AND EXISTS(SELECT 1 FROM ") + T +
            QStringLiteral(" O WHERE O.OstNN=0 AND O.Path=S.Path AND COALESCE(O.BudCode,0)=COALESCE(S.BudCode,0));")});
}

// Chooses the sources by the dates. With a closing on 1 January and DateBeg 1 March, the opening
// is the stored balance plus the entries from 1 January to the end of February; with DateBeg 1
// January the stored balance is enough. Without a closing, the entries before DateBeg make the
// whole opening. Bit 1 of Parts asks for the opening, bit 2 for the turnovers.
void TBuhOstCalc::AddSums() {
  const bool opening = Parts & 1;
  const bool turnover = Parts & 2;
  const bool closed = DateClose != TDateTime();
  if (opening && closed) {
    LogStep(QStringLiteral("Добавление сумм с остатков"));
    AddBalanceSums();
  }
  // Entries before DateBeg (after the closing) open the period; those of [DateBeg, DateEnd]
  // are its turnovers.
  const bool openingEntries = opening && (!closed || DateBeg > DateClose);
  // Both read in one pass when they group alike (the CBC of entries counts in turnovers also
  // when the balances have none).
  const bool together = openingEntries && turnover && ByCbc == FCbcRequested && !SharedTurnovers();
  const auto logOpening = [this, closed](bool Deb) {
    LogStep(Deb ? (closed ? QStringLiteral("Добавление нач.сальдо по дебету") : QStringLiteral("Добавляем нач.сальдо по дебету"))
                : (closed ? QStringLiteral("Добавление нач.сальдо по кредиту") : QStringLiteral("Добавляем нач.сальдо по кредиту")));
  };
  const auto logTurnover = [this](bool Deb) {
    LogStep(Deb ? QStringLiteral("Добавляем обороты по дебету") : QStringLiteral("Добавляем обороты по кредиту"));
  };
  // The single pass reads both periods from the entries at once and tells them apart by date
  // inside the sums; otherwise each period has a pass of its own.
  if (together) {
    for (const bool deb : {true, false}) {
      logOpening(deb);
      logTurnover(deb);
    }
    AddEntrySums(true, true);
    return;
  }
  if (openingEntries) {
    logOpening(true);
    logOpening(false);
    AddEntrySums(true, false);
  }
  if (turnover) {
    logTurnover(true);
    logTurnover(false);
    AddEntrySums(false, true);
  }
}

// Turns the balances of the closing into raw rows with OstNN 2, per account and budget and, where
// asked for, CBC and centre. Raw rows have no TypeSub and would pass for leaf accounts, so the
// join shuts out OstNN 2 explicitly.
void TBuhOstCalc::AddBalanceSums() {
  const QString T = Table();
  const QString cou = CouConds(QStringLiteral("Src.Reg"));
  // The three lists are built in step: a new column needs its value at the same place in vals, and
  // its expression in keys unless it is a sum or a constant.
  QStringList cols{QStringLiteral("OstNN"), QStringLiteral("Path"), QStringLiteral("BudCode")};
  QStringList vals{QStringLiteral("2"), QStringLiteral("Dst.Path"), QStringLiteral("COALESCE(Dst.BudCode,0)")};
  QStringList keys{QStringLiteral("Dst.Path"), QStringLiteral("COALESCE(Dst.BudCode,0)")};
  if (ByCbc) {
    cols << QStringLiteral("CBC");
    vals << QStringLiteral("left(COALESCE(Src.CBC,''),20)");
    keys << QStringLiteral("left(COALESCE(Src.CBC,''),20)");
  }
  if (ByReg) {
    cols << QStringLiteral("Reg");
    vals << QStringLiteral("COALESCE(Src.Reg,0)");
    keys << QStringLiteral("COALESCE(Src.Reg,0)");
  }
  cols << QStringLiteral("DbBeg") << QStringLiteral("CrBeg");
  vals << QStringLiteral("SUM(ROUND(Src.DebBeg,2))") << QStringLiteral("SUM(ROUND(Src.CreBeg,2))");
  // Where buhost has a COSGU column, rows that carry one are skipped; reading them too would add
  // the COSGU parts on top of the rows without one. CalcCosgu reads the others. HAVING tests each
  // side, so a group with 100 on both sides stays.
  Queue({QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
        QStringLiteral("SELECT ") + vals.join(QLatin1Char(',')),
        QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN buhost Src ON Src.Path=Dst.Path"),
        QStringLiteral("WHERE ") + Plan(QStringLiteral("Src.Plan_Id")) + QStringLiteral(" AND Src.DateClose=") + D(DateClose),
        Budget(QStringLiteral("Src"), QStringLiteral("Dst")),
        FOstCosgu ? QStringLiteral("AND COALESCE(Src.COSGU,'')=''") : QString(),
        FOstCbc ? CbcMaskCond(QStringLiteral("Src.CBC"), QStringLiteral("AND ")) : QString(), cou,
        QStringLiteral("AND COALESCE(Dst.TypeSub,0)<>1 AND Dst.OstNN<>2"),
        QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(',')),
        QStringLiteral("HAVING SUM(ROUND(Src.DebBeg,2))<>0 OR SUM(ROUND(Src.CreBeg,2))<>0")});
}

// Sums the entries into raw rows with OstNN 2, first per side, account and budget, then spread
// over the rows of the work table. An entry has a debit and a credit account and so takes part in
// two sums. With both flags set, O holds the opening and T the turnover; with one flag, O holds
// whichever was asked for.
void TBuhOstCalc::AddEntrySums(bool WithOpening, bool WithTurnover) {
  const QString T = Table();
  const bool closed = DateClose != TDateTime();
  // The CBC of entries: with an effective breakdown, or asked for and this is the turnover.
  const bool withCbc = ByCbc || (FCbcRequested && WithTurnover && !WithOpening);

  QString dates;
  QString openFilter, turnFilter;
  if (WithOpening && WithTurnover) {
    // If DateEnd lies before DateBeg there are no turnovers, but the opening still needs the
    // entries up to DateBeg, so the upper bound changes to that date. For 1 to 31 March the pass
    // reads through 31 March and splits the entries at 1 March.
    dates = (closed ? QStringLiteral("AND Src.DateReg>=") + D(DateClose) + QLatin1Char(' ') : QString()) +
            (DateEnd >= DateBeg ? QStringLiteral("AND Src.DateReg<=") + D(DateEnd) : QStringLiteral("AND Src.DateReg<") + D(DateBeg));
    openFilter = QStringLiteral("Src.DateReg<") + D(DateBeg);
    turnFilter = QStringLiteral("Src.DateReg>=") + D(DateBeg) + QStringLiteral(" AND Src.DateReg<=") + D(DateEnd);
  } else if (WithOpening) {
    // The stored balance is taken as standing at the start of its day, so entries dated on the
    // closing day itself are added to it.
    dates = QStringLiteral("AND Src.DateReg<") + D(DateBeg) + (closed ? QStringLiteral(" AND Src.DateReg>=") + D(DateClose) : QString());
  } else {
    dates = QStringLiteral("AND Src.DateReg>=") + D(DateBeg) + QStringLiteral(" AND Src.DateReg<=") + D(DateEnd);
  }

  // Written so the planner can count the rows: behind COALESCE() it takes the accounts for one
  // row and reads a year's entries of every account through the index, account by account.
  const QString rows = QStringLiteral("Dst.TypeSub IS DISTINCT FROM 1 AND Dst.OstNN<>2") +
                       (IgnoreRptDel ? QString() : QStringLiteral(" AND (Dst.RptDel IS NULL OR Dst.RptDel=0)"));
  // The caller's entries hold only the period and its own accounts' sides: the join with the
  // rows below picks them out.
  const bool shared = WithTurnover && !WithOpening && SharedTurnovers();
  QString list;
  if (!shared) {
    // The accounts go into the pass as a list: a condition on the work table, a temporary one,
    // would keep the server from reading the entries in parallel, and only a new table's
    // filling runs in parallel, an INSERT never does.
    Query->Close();
    // Sends the queue first, so the list includes leaf accounts whose insert was still waiting.
    RunQueryLines(Query, true,
                  TakePending() + QStringList{QStringLiteral("SELECT DISTINCT Dst.Path FROM ") + T + QStringLiteral(" Dst WHERE ") + rows +
                                              QStringLiteral(" AND Dst.Path IS NOT NULL")});
    QStringList paths;
    for (Query->First(); !Query->Eof(); Query->Next()) paths << Q(Query->Fields(0)->AsString());
    Query->Close();
    // Without accounts there is nothing to sum, and PostgreSQL would refuse an empty ARRAY[] of
    // unknown type.
    if (paths.isEmpty()) return;
    list = QStringLiteral("ANY(ARRAY[") + paths.join(QLatin1Char(',')) + QStringLiteral("])");
  }

  // The entries are summed per account, budget (and centre, code) first, both sides in one
  // statement the server may read a side a process, then spread over the rows of the table.
  QStringList cols{QStringLiteral("OstNN"), QStringLiteral("Path"), QStringLiteral("BudCode")};
  QStringList vals{QStringLiteral("2"), QStringLiteral("Dst.Path"), QStringLiteral("COALESCE(Dst.BudCode,0)")};
  QStringList keys{QStringLiteral("Dst.Path"), QStringLiteral("COALESCE(Dst.BudCode,0)")};
  if (ByReg) {
    cols << QStringLiteral("Reg");
    vals << QStringLiteral("S.Reg");
    keys << QStringLiteral("S.Reg");
  }
  if (withCbc) {
    cols << QStringLiteral("CBC");
    vals << QStringLiteral("S.Cbc");
    keys << QStringLiteral("S.Cbc");
  }
  // The caller's few rows are summed where they are used; BUHPROV's sums go into a new table,
  // which the server may fill in parallel.
  QString sums = QStringLiteral("tmp_OstCalcSums");
  QStringList sql, sides;
  // A table of this name may remain on the connection from an earlier pass, hence the DROP in
  // front of CREATE.
  if (!shared) sql << QStringLiteral("DROP TABLE IF EXISTS ") + sums + QLatin1Char(';') << QStringLiteral("CREATE TEMP TABLE ") + sums + QStringLiteral(" AS");
  for (const bool deb : {true, false}) {
    // The caller's entries hold a row a side, its columns without the side's prefix.
    const QString side = shared ? QString() : deb ? QStringLiteral("Deb") : QStringLiteral("Cre");
    const QString sidePath = shared ? QStringLiteral("Src.Path") : QStringLiteral("Src.") + side;
    const QString sideReg = QStringLiteral("Src.") + side + QStringLiteral("Reg");
    const QString sideCbc = QStringLiteral("Src.") + side + QStringLiteral("CBC");
    // Centre and CBC conditions apply to each side by its own columns: an entry between two
    // centres counts for a chosen centre just on the side that names it.
    const QString cou = CouConds(sideReg);
    QStringList inner{N(deb ? 1 : 2) + QStringLiteral(" AS Side"), sidePath + QStringLiteral(" AS Path"), QStringLiteral("COALESCE(Src.BudCode,0) AS Bud")};
    QStringList innerKeys{sidePath, QStringLiteral("COALESCE(Src.BudCode,0)")};
    if (ByReg) {
      inner << sideReg + QStringLiteral(" AS Reg");
      innerKeys << sideReg;
    }
    if (withCbc) {
      const QString cbc = QStringLiteral("left(COALESCE(") + sideCbc + QStringLiteral(",''),20)");
      inner << cbc + QStringLiteral(" AS Cbc");
      innerKeys << cbc;
    }
    if (WithOpening && WithTurnover)
      inner << kSum + QStringLiteral(" FILTER (WHERE ") + openFilter + QStringLiteral(") AS O")
            << kSum + QStringLiteral(" FILTER (WHERE ") + turnFilter + QStringLiteral(") AS T");
    else inner << kSum + QStringLiteral(" AS O");
    sides << (deb ? QString() : QStringLiteral("UNION ALL")) << QStringLiteral("SELECT ") + inner.join(QLatin1Char(','));
    // Chart, ZhoCode and dates are not tested on shared entries, so the caller has to narrow them
    // beforehand. Without PeriodCredits both sides come from PeriodEntries and are told apart by
    // Side.
    if (shared)
      sides << QStringLiteral("  FROM ") + TempTableName(deb || PeriodCredits.isEmpty() ? PeriodEntries : PeriodCredits) + QStringLiteral(" Src")
            << QStringLiteral("  WHERE Src.Side=") + N(deb ? 1 : 2);
    else
      sides << QStringLiteral("  FROM BUHPROV Src")
            << QStringLiteral("  WHERE ") + Plan(QStringLiteral("Src.Plan_Id")) + QStringLiteral(" AND Src.") + side + QLatin1Char('=') + list
            << (ZhoCode != 0 ? QStringLiteral("  AND Src.ZhoCode=") + N(ZhoCode) : QString()) << QStringLiteral("  ") + dates;
    sides << cou
        << QStringLiteral("  AND COALESCE(Src.BudCode,0)<>0") << CbcMaskCond(sideCbc, QStringLiteral("  AND "))
        << QStringLiteral("  GROUP BY ") + innerKeys.join(QLatin1Char(','));
  }
  // As a subquery the shared sums are worked out in each of the two inserts below, while the
  // temporary table is filled once and read twice.
  if (shared) sums = QStringLiteral("(") + sides.join(QLatin1Char('\n')) + QLatin1Char(')');
  else sql << sides << QStringLiteral(";");
  // The debit side first.
  const QString srcFin = SrcFinSetCondition(SrcFinSet, QStringLiteral("Dst.SrcFin"));
  // Each side writes raw rows of its own and leaves the other side's columns null;
  // GroupBySubAccounts brings them together. The credit insert does not take the fresh debit rows
  // for accounts, because rows excludes OstNN 2.
  for (const bool deb : {true, false}) {
    QStringList c = cols, v = vals;
    QString having;
    if (WithOpening && WithTurnover) {
      // A side that sums to nothing is left null, as if its own statement had written no row.
      c << (deb ? QStringLiteral("DbBeg") : QStringLiteral("CrBeg")) << (deb ? QStringLiteral("DbObor") : QStringLiteral("CrObor"));
      v << QStringLiteral("NULLIF(SUM(S.O),0)") << QStringLiteral("NULLIF(SUM(S.T),0)");
      having = QStringLiteral("SUM(S.O)<>0 OR SUM(S.T)<>0");
    } else {
      c << (WithOpening ? (deb ? QStringLiteral("DbBeg") : QStringLiteral("CrBeg")) : (deb ? QStringLiteral("DbObor") : QStringLiteral("CrObor")));
      v << QStringLiteral("SUM(S.O)");
      having = QStringLiteral("SUM(S.O)<>0");
    }
    // S is grouped by budget, but the grouping here uses the budget of Dst, so the budgets that a
    // row of budget 0 collects merge into one raw row.
    sql << QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (") + c.join(QLatin1Char(',')) + QLatin1Char(')')
        << QStringLiteral("SELECT ") + v.join(QLatin1Char(',')) << QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN ") + sums +
               QStringLiteral(" S ON S.Side=") + N(deb ? 1 : 2) + QStringLiteral(" AND S.Path=Dst.Path")
        << QStringLiteral("WHERE ") + rows + QStringLiteral(" AND (COALESCE(Dst.BudCode,0)=0 OR S.Bud=COALESCE(Dst.BudCode,0))")
        << (srcFin.isEmpty() ? QString() : QStringLiteral("AND ") + srcFin) << QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(','))
        << QStringLiteral("HAVING ") + having + QLatin1Char(';');
  }
  if (!shared) sql << QStringLiteral("DROP TABLE ") + sums;
  Queue(sql);
}

namespace {

// Detail rows (by CBC and/or centre) of the rows Dst from the rows S: the attributes of Dst,
// the turnovers of S, and its opening and closing sums when WithBalances; all-zero groups go.
QStringList DetailRowsSql(const QString& T, const QString& From, const QString& Where, bool Cbc, bool Reg, bool WithBalances,
                          const QString& Closing) {
  // A detail row copies OstNN from its main row, so the two are later kept or deleted together,
  // and the balance types, so it can be netted by itself. attrs is select list and grouping key at
  // once, which keeps the two in agreement.
  QString cols = QStringLiteral("OstNN,Code,Path,Shifr,BudCode,SrcFin,Name,TypeSub,TypeBalance,TypeSaldo");
  const QString attrs = QStringLiteral("Dst.OstNN,Dst.Code,Dst.Path,Dst.Shifr,Dst.BudCode,Dst.SrcFin,Dst.Name,Dst.TypeSub,Dst.TypeBalance,Dst.TypeSaldo");
  QString vals = attrs;
  QString keys = attrs;
  if (Cbc) {
    cols += QStringLiteral(",IsCBC,CBC");
    vals += QStringLiteral(",1,S.CBC");
    keys += QStringLiteral(",S.CBC");
  }
  if (Reg) {
    cols += QStringLiteral(",IsReg,Reg");
    vals += QStringLiteral(",1,S.Reg");
    keys += QStringLiteral(",S.Reg");
  }
  // Without balances the opening and closing columns are written as 0, since a closing made of
  // turnovers alone would pass for a real balance.
  const QString dbBeg = WithBalances ? QStringLiteral("SUM(S.DbBeg)") : QStringLiteral("0");
  const QString crBeg = WithBalances ? QStringLiteral("SUM(S.CrBeg)") : QStringLiteral("0");
  // Closing is a pattern with %1 for the side, and arg() replaces each occurrence: SUM(S.%1End)
  // becomes SUM(S.DbEnd) here and SUM(S.CrEnd) on the next line.
  const QString dbEnd = WithBalances ? Closing.arg(QStringLiteral("Db")) : QStringLiteral("0");
  const QString crEnd = WithBalances ? Closing.arg(QStringLiteral("Cr")) : QStringLiteral("0");
  cols += QStringLiteral(",DbObor,CrObor,DbBeg,CrBeg,DbEnd,CrEnd");
  vals += QStringLiteral(",SUM(S.DbObor),SUM(S.CrObor),") + dbBeg + QLatin1Char(',') + crBeg + QLatin1Char(',') + dbEnd + QLatin1Char(',') + crEnd;
  // The six sums are tested separately, so a group with 100 debit against 100 credit is written
  // although its difference is zero.
  QStringList zero;
  for (const QString& s : {QStringLiteral("SUM(S.DbObor)"), QStringLiteral("SUM(S.CrObor)"), dbBeg, crBeg, dbEnd, crEnd})
    zero << QStringLiteral("COALESCE(") + s + QStringLiteral(",0)=0");
  return {QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (") + cols + QLatin1Char(')'), QStringLiteral("SELECT ") + vals, From,
          QStringLiteral("WHERE ") + Where, QStringLiteral("GROUP BY ") + keys, QStringLiteral("HAVING NOT (") + zero.join(QStringLiteral(" AND ")) + QLatin1Char(')')};
}

}  // namespace

// Moves the raw sums onto the leaf accounts. Detail rows are made first, as they need the single
// CBCs and centres of the raw rows, which the last statement deletes.
void TBuhOstCalc::GroupBySubAccounts() {
  const QString T = Table();
  LogStep(QStringLiteral("Группируем суммы по субсчетам"));
  if (FCbcRequested || ByReg) {
    LogStep(QStringLiteral("Добавляем КБК по субсчетам"));
    // A work table has no statistics of its own; without them the self-join below is planned
    // as a nested loop over every sub-account row.
    Queue({QStringLiteral("ANALYZE ") + T});
    // With both breakdowns there is one detail row per pair of CBC and centre. Balances are left
    // out in one case: CBC was asked for, the stored balances have none, and there is no split by
    // centre.
    Queue(DetailRowsSql(T,
                       QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN ") + T +
                           QStringLiteral(" S ON S.OstNN=2 AND S.Path=Dst.Path AND S.BudCode=COALESCE(Dst.BudCode,0)"),
                       QStringLiteral("Dst.OstNN IN (0,1) AND COALESCE(Dst.TypeSub,0)<>1"), FCbcRequested, ByReg, ByCbc || ByReg,
                       QStringLiteral("SUM(COALESCE(S.%1Beg,0)+COALESCE(S.%1Obor,0))")));
  }
  // Closing sides are still gross here: an opening debit of 100 with turnovers of 40 debit and 30
  // credit gives DbEnd 140 and CrEnd 30, which normalising turns into 110 and 0 for TypeBalance 0.
  // The tests of IsReg and IsCBC keep these totals off the detail rows just inserted, which share
  // path and budget.
  LogStep(QStringLiteral("Проставление сумм по субсчетам"));
  // Each row takes its summed parts straight from their groups.
  Queue({QStringLiteral("UPDATE ") + T +
            QStringLiteral(" Dst SET DbBeg=S.DbBeg,CrBeg=S.CrBeg,DbObor=S.DbObor,CrObor=S.CrObor,"
                           "DbEnd=COALESCE(S.DbBeg,0)+COALESCE(S.DbObor,0),CrEnd=COALESCE(S.CrBeg,0)+COALESCE(S.CrObor,0)"),
        QStringLiteral("FROM (SELECT Path,BudCode,SUM(DbBeg) AS DbBeg,SUM(CrBeg) AS CrBeg,SUM(DbObor) AS DbObor,SUM(CrObor) AS CrObor FROM ") + T +
            QStringLiteral(" WHERE OstNN=2 GROUP BY Path,BudCode) S"),
        QStringLiteral("WHERE S.Path=Dst.Path AND S.BudCode=COALESCE(Dst.BudCode,0) AND Dst.OstNN<>2 AND COALESCE(Dst.TypeSub,0)<>1"),
        IfByReg(QStringLiteral("AND COALESCE(Dst.IsReg,0)=0")), FCbcRequested ? QStringLiteral("AND COALESCE(Dst.IsCBC,0)=0") : QString(),
        QStringLiteral(";DELETE FROM ") + T + QStringLiteral(" WHERE OstNN=2")});
}

// Parents come first, so that their rows by CBC and centre exist when the rows by centre alone are
// derived for leaves and parents alike.
void TBuhOstCalc::GroupByAccounts(bool Parents) {
  const QString T = Table();
  if (Parents) GroupParentAccounts();
  if (!(FCbcRequested && ByReg)) return;
  LogStep(QStringLiteral("Добавляем ЦОУ по счетам"));
  // Adds up the pairs of CBC and centre into one row per centre. The closing is summed from the
  // pairs' closing columns, because those of leaf accounts have already been netted and opening
  // plus turnover would bring back the gross sides.
  Queue(DetailRowsSql(T,
                     QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN ") + T +
                         QStringLiteral(" S ON S.OstNN=Dst.OstNN AND S.Path=Dst.Path AND COALESCE(S.BudCode,0)=COALESCE(Dst.BudCode,0)"
                                        " AND S.IsReg=1 AND S.IsCBC=1"),
                     QStringLiteral("Dst.OstNN IN (0,1) AND COALESCE(Dst.IsReg,0)=0 AND COALESCE(Dst.IsCBC,0)=0"), false, true, true,
                     QStringLiteral("SUM(S.%1End)")));
}

// Adds up a parent from its leaves at any depth and not from other parents: 201 takes leaf
// 201.30.1 directly and passes over 201.30, or the leaf would count twice. Both the leaves the
// caller listed and the added ones take part. The totals go through rows with OstNN 4, from which
// each row of the same parent and budget is then set.
void TBuhOstCalc::GroupParentAccounts() {
  const QString T = Table();
  LogStep(QStringLiteral("Группируем суммы по счетам"));
  // One group per parent account and budget, however often the caller listed it.
  Queue({QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (OstNN,Path,BudCode,DbBeg,CrBeg,DbObor,CrObor)"),
        QStringLiteral("SELECT 4,Acc.Path,Acc.BudCode,SUM(Sub.DbBeg),SUM(Sub.CrBeg),SUM(Sub.DbObor),SUM(Sub.CrObor)"),
        QStringLiteral("FROM (SELECT DISTINCT Path,COALESCE(BudCode,0) AS BudCode FROM ") + T + QStringLiteral(" WHERE TypeSub=1) Acc"),
        QStringLiteral("JOIN ") + T + QStringLiteral(" Sub ON ") + SubPathCond(QStringLiteral("Sub.Path"), QStringLiteral("Acc.Path")) +
            QStringLiteral(" AND COALESCE(Sub.BudCode,0)=Acc.BudCode"),
        QStringLiteral("WHERE COALESCE(Sub.TypeSub,0)<>1 AND Sub.OstNN IN (0,1)"), IfByReg(QStringLiteral("AND COALESCE(Sub.IsReg,0)=0")),
        FCbcRequested ? QStringLiteral("AND COALESCE(Sub.IsCBC,0)=0") : QString(), QStringLiteral("GROUP BY Acc.Path,Acc.BudCode")});
  // A parent without leaf rows finds no group and keeps the sums it had.
  LogStep(QStringLiteral("Проставление сумм по счетам"));
  // A parent's closing sides are its summed opening sides plus its turnovers, also when one
  // of them is missing.
  Queue({QStringLiteral("UPDATE ") + T +
            QStringLiteral(" Dst SET DbBeg=S.DbBeg,CrBeg=S.CrBeg,DbObor=S.DbObor,CrObor=S.CrObor,"
                           "DbEnd=COALESCE(S.DbBeg,0)+COALESCE(S.DbObor,0),CrEnd=COALESCE(S.CrBeg,0)+COALESCE(S.CrObor,0)"),
        QStringLiteral("FROM ") + T + QStringLiteral(" S"),
        QStringLiteral("WHERE S.OstNN=4 AND S.Path=Dst.Path AND S.BudCode=COALESCE(Dst.BudCode,0) AND Dst.TypeSub=1 AND Dst.OstNN<>4"),
        IfByReg(QStringLiteral("AND COALESCE(Dst.IsReg,0)=0")), FCbcRequested ? QStringLiteral("AND COALESCE(Dst.IsCBC,0)=0") : QString(),
        QStringLiteral(";DELETE FROM ") + T + QStringLiteral(" WHERE OstNN=4")});
  if (!(FCbcRequested || ByReg)) return;
  LogStep(QStringLiteral("Добавляем КБК по счетам"));
  // Details of a parent come from the details of its leaves, as its own totals no longer know CBC
  // or centre. The join asks for the kind of detail row GroupBySubAccounts made for this request.
  // OstNN 0 is enough for Dst, since the added accounts are leaves.
  QString subCond = QStringLiteral("Dst.OstNN=0 AND Dst.TypeSub=1 AND COALESCE(Dst.IsReg,0)=0 AND COALESCE(Dst.IsCBC,0)=0");
  QString join = QStringLiteral("FROM ") + T + QStringLiteral(" Dst JOIN ") + T + QStringLiteral(" S ON ") +
                 SubPathCond(QStringLiteral("S.Path"), QStringLiteral("Dst.Path")) +
                 QStringLiteral(" AND COALESCE(S.BudCode,0)=COALESCE(Dst.BudCode,0) AND S.OstNN IN (0,1) AND COALESCE(S.TypeSub,0)<>1") +
                 (FCbcRequested ? QStringLiteral(" AND S.IsCBC=1") : QStringLiteral(" AND COALESCE(S.IsCBC,0)=0")) +
                 (ByReg ? QStringLiteral(" AND S.IsReg=1") : QStringLiteral(" AND COALESCE(S.IsReg,0)=0"));
  Queue(DetailRowsSql(T, join, subCond, FCbcRequested, ByReg, ByCbc || ByReg, QStringLiteral("SUM(COALESCE(S.%1Beg,0)+COALESCE(S.%1Obor,0))")));
}

// Both columns are needed because the split names CBC and COSGU together. Where this answers
// false, CreateCosguTable, IndexCosguTable and CalcCosgu return at once, and no COSGU table is
// made.
bool TBuhOstCalc::HasCosguBalances() {
  ReadSchema();
  return FOstCosgu && FOstCbc;
}

// Has to run before CalcCosgu, which inserts into this table. The Reg column depends on ByReg, so
// that setting must stay the same from here until CalcCosgu is done.
void TBuhOstCalc::CreateCosguTable() {
  if (!HasCosguBalances()) return;
  const QString c = TempTableName(CosguTable);
  Exec({QStringLiteral("DROP TABLE IF EXISTS ") + c + QLatin1Char(';'),
        QStringLiteral("CREATE TEMP TABLE ") + c + QStringLiteral(" (NN SMALLINT NULL, Path VARCHAR(") + N(AccPathSize()) +
            QStringLiteral(") COLLATE \"C\" NULL, BudCode INT NULL,") + IfByReg(QStringLiteral(" Reg INT NULL,")) +
            QStringLiteral(" CBC VARCHAR(20) NULL, ByCosgu SMALLINT NULL DEFAULT 0, COSGU VARCHAR(3) NULL,"
                           " DebBeg NUMERIC(19,4) NULL, CreBeg NUMERIC(19,4) NULL, DebSum NUMERIC(19,4) NULL, CreSum NUMERIC(19,4) NULL)")});
}

// Built after CalcCosgu, the index spares the inserts and deletes there its upkeep. PostgreSQL
// chooses the index name.
void TBuhOstCalc::IndexCosguTable() {
  if (!HasCosguBalances()) return;
  Exec({QStringLiteral("CREATE INDEX ON ") + TempTableName(CosguTable) + QStringLiteral(" (Path)")});
}

namespace {
// The rows of the account table whose COSGU balances are wanted: the main row of each leaf
// account kept by COSGU. The centres come from the balances and entries themselves, so an
// account whose total is zero keeps its COSGU parts.
QString CosguRowsJoin(const QString& T, const QString& Plan) {
  return QStringLiteral("FROM ") + T + QStringLiteral(" Tmp JOIN buhplan Acc ON Acc.Path=Tmp.Path AND ") + Plan +
         QStringLiteral(" AND COALESCE(Acc.TypeSub,0)<>1");
}
// Main rows alone take part: a detail row has the same path and budget, and joining it too would
// count the same amounts again.
const QString kCosguRows =
    QStringLiteral("AND COALESCE(Tmp.IsCBC,0)=0 AND COALESCE(Tmp.IsReg,0)=0 AND COALESCE(Tmp.ByCosgu,0)<>0 AND Tmp.OstNN=0");
}  // namespace

// Sums one side of the entries that carry a COSGU into TargetColumn, as rows with NN 1. The other
// sum columns stay null until CalcCosgu merges the rows. Entries count when they name the
// account's path or one below it.
void TBuhOstCalc::AddCosguEntrySums(const QString& TargetColumn, const QString& Side, const QString& DateCond) {
  const QString T = Table();
  const QString c = TempTableName(CosguTable);
  const QString reg = QStringLiteral("Src.") + Side + QStringLiteral("Reg");
  const QString cbc = QStringLiteral("left(COALESCE(Src.") + Side + QStringLiteral("CBC,''),20)");
  const QString cosgu = QStringLiteral("Src.") + Side + QStringLiteral("COSGU");
  const QString cou = CouConds(reg);
  // Serves as select list and grouping key alike, and must follow the order of the columns named
  // in the insert: the centre, when there is one, comes last before the sum.
  const QString keys = QStringLiteral("Tmp.Path,COALESCE(Tmp.BudCode,0),") + cbc + QLatin1Char(',') + cosgu +
                       IfByReg(QStringLiteral(",COALESCE(") + reg + QStringLiteral(",0)"));
  Exec({QStringLiteral("INSERT INTO ") + c + QStringLiteral(" (NN,Path,BudCode,CBC,COSGU,") + IfByReg(QStringLiteral("Reg,")) + TargetColumn +
            QLatin1Char(')'),
        QStringLiteral("SELECT 1,") + keys + QLatin1Char(',') + kSum, CosguRowsJoin(T, Plan(QStringLiteral("Acc.Plan_Id"))),
        QStringLiteral("JOIN BUHPROV Src ON ") + PathOrSubPathCond(QStringLiteral("Src.") + Side, QStringLiteral("Tmp.Path")),
        QStringLiteral("WHERE ") + Plan(QStringLiteral("Src.Plan_Id")) + QStringLiteral(" AND COALESCE(") + cosgu + QStringLiteral(",'')<>''"),
        QStringLiteral("AND ") + DateCond, Budget(QStringLiteral("Src"), QStringLiteral("Tmp")), kCosguRows, cou,
        QStringLiteral("GROUP BY ") + keys, QStringLiteral("HAVING ") + kSum + QStringLiteral("<>0")});
}

// Marks the accounts to split; kCosguRows tests the flag. The update is merely queued, and
// CalcDateClose sends it ahead of its own read, so the flag is in place before CalcCosgu inserts
// anything.
void TBuhOstCalc::StartCosgu(const QString& Table) {
  LogStep(QStringLiteral("Ищем счета по КОСГУ"));
  Queue({QStringLiteral("UPDATE ") + Table + QStringLiteral(" Dst SET ByCosgu=1"),
         QStringLiteral("WHERE EXISTS (SELECT 1 FROM buhplan Src WHERE ") + Plan(QStringLiteral("Src.Plan_Id")) +
             QStringLiteral(" AND COALESCE(Src.ByCosgu,0)<>0 AND ") + AccOrSubAccCondSqlExpr(QStringLiteral("Dst.Path"), QStringLiteral("Src.Path")) +
             QLatin1Char(')')});
  LogStep(QStringLiteral("Считаем дату остатков"));
  CalcDateClose();
}

// Works in two stages: rows with NN 1 hold separate sums from the closing and from each side of
// the entries, then a row with NN 0 per key gathers them. It needs the account table filled and
// the COSGU table created. No transaction is opened here, so a caller who wants these reads and
// the balances from one snapshot has to hold it.
void TBuhOstCalc::CalcCosgu(bool OnlyBalances) {
  if (!HasCosguBalances()) return;
  const QString T = Table();
  const QString c = TempTableName(CosguTable);
  StartCosgu(T);
  const bool closed = DateClose != TDateTime();
  if (closed) {
    LogStep(QStringLiteral("Добавление сумм с остатков"));
    const QString cou = CouConds(QStringLiteral("Src.Reg"));
    const QString keys = QStringLiteral("Tmp.Path,COALESCE(Tmp.BudCode,0),left(COALESCE(Src.CBC,''),20),Src.COSGU") +
                         IfByReg(QStringLiteral(",COALESCE(Src.Reg,0)"));
    Exec({QStringLiteral("INSERT INTO ") + c + QStringLiteral(" (NN,Path,BudCode,CBC,COSGU,") + IfByReg(QStringLiteral("Reg,")) +
              QStringLiteral("DebBeg,CreBeg)"),
          QStringLiteral("SELECT 1,") + keys + QStringLiteral(",SUM(ROUND(Src.DebBeg,2)),SUM(ROUND(Src.CreBeg,2))"),
          CosguRowsJoin(T, Plan(QStringLiteral("Acc.Plan_Id"))),
          QStringLiteral("JOIN buhost Src ON ") + PathOrSubPathCond(QStringLiteral("Src.Path"), QStringLiteral("Tmp.Path")),
          QStringLiteral("WHERE ") + Plan(QStringLiteral("Src.Plan_Id")) + QStringLiteral(" AND COALESCE(Src.COSGU,'')<>'' AND Src.DateClose=") + D(DateClose),
          Budget(QStringLiteral("Src"), QStringLiteral("Tmp")), kCosguRows, cou, QStringLiteral("GROUP BY ") + keys,
          QStringLiteral("HAVING SUM(ROUND(Src.DebBeg,2))<>0 OR SUM(ROUND(Src.CreBeg,2))<>0")});
  }
  // The same choice of opening entries as in AddSums: those from the closing up to DateBeg, none
  // when the closing falls on DateBeg, and all earlier ones when there is no closing.
  if (closed && DateBeg > DateClose) {
    const QString cond = QStringLiteral("Src.DateReg>=") + D(DateClose) + QStringLiteral(" AND Src.DateReg<") + D(DateBeg);
    AddCosguEntrySums(QStringLiteral("DebBeg"), QStringLiteral("Deb"), cond);
    AddCosguEntrySums(QStringLiteral("CreBeg"), QStringLiteral("Cre"), cond);
  } else if (!closed) {
    const QString cond = QStringLiteral("Src.DateReg<") + D(DateBeg);
    AddCosguEntrySums(QStringLiteral("DebBeg"), QStringLiteral("Deb"), cond);
    AddCosguEntrySums(QStringLiteral("CreBeg"), QStringLiteral("Cre"), cond);
  }
  if (!OnlyBalances) {
    const QString cond = QStringLiteral("Src.DateReg>=") + D(DateBeg) + QStringLiteral(" AND Src.DateReg<=") + D(DateEnd);
    AddCosguEntrySums(QStringLiteral("DebSum"), QStringLiteral("Deb"), cond);
    AddCosguEntrySums(QStringLiteral("CreSum"), QStringLiteral("Cre"), cond);
  }
  const QString keys = QStringLiteral("Path,BudCode,") + IfByReg(QStringLiteral("Reg,")) + QStringLiteral("CBC,COSGU");
  // The gathered rows are written before the NN 1 rows go. The last update nets openings and
  // turnovers by the account's types: for TypeBalance 0, turnovers of 50 debit and 20 credit
  // become DebSum 30 and CreSum 0. Amounts for one key that cancel to zero in all four columns
  // leave no row.
  Exec({QStringLiteral("INSERT INTO ") + c + QStringLiteral(" (NN,") + keys + QStringLiteral(",DebBeg,CreBeg,DebSum,CreSum)"),
        QStringLiteral("SELECT 0,") + keys + QStringLiteral(",SUM(DebBeg),SUM(CreBeg),SUM(DebSum),SUM(CreSum)"), QStringLiteral("FROM ") + c,
        QStringLiteral("WHERE NN=1 GROUP BY ") + keys,
        QStringLiteral("HAVING COALESCE(SUM(DebBeg),0)<>0 OR COALESCE(SUM(CreBeg),0)<>0 OR COALESCE(SUM(DebSum),0)<>0 OR COALESCE(SUM(CreSum),0)<>0;"),
        QStringLiteral("DELETE FROM ") + c + QStringLiteral(" WHERE NN<>0;"),
        QStringLiteral("UPDATE ") + c + QStringLiteral(" Dst SET DebBeg=") +
            DebitSaldoExpr(QStringLiteral("Acc.TypeBalance"), QStringLiteral("Acc.TypeSaldo"), QStringLiteral("Dst.DebBeg"), QStringLiteral("Dst.CreBeg")) +
            QStringLiteral(",CreBeg=") +
            CreditSaldoExpr(QStringLiteral("Acc.TypeBalance"), QStringLiteral("Acc.TypeSaldo"), QStringLiteral("Dst.DebBeg"), QStringLiteral("Dst.CreBeg")) +
            QStringLiteral(",DebSum=") +
            DebitSaldoExpr(QStringLiteral("Acc.TypeBalance"), QStringLiteral("Acc.TypeSaldo"), QStringLiteral("Dst.DebSum"), QStringLiteral("Dst.CreSum")) +
            QStringLiteral(",CreSum=") +
            CreditSaldoExpr(QStringLiteral("Acc.TypeBalance"), QStringLiteral("Acc.TypeSaldo"), QStringLiteral("Dst.DebSum"), QStringLiteral("Dst.CreSum")),
        QStringLiteral("FROM buhplan Acc WHERE Acc.Path=Dst.Path AND ") + Plan(QStringLiteral("Acc.Plan_Id"))});
}

// ---- routines ----

void CalcAccountBalances(bool ShowProgress, const QString& TableName, const QList<int>& SrcFinSet, bool ByCbc, int CouNo,
                         TFltField* CouFilter, bool ByReg, TDateTime DateBeg, TDateTime DateEnd, bool IgnoreRptDel, int Parts,
                         int ZhoCode, int CouClosedMode) {
  // The object serves this one calculation. CbcMask, Before, After and the caller's own period
  // entries are not set here; whoever needs them fills a TBuhOstCalc directly.
  TBuhOstCalc calc;
  calc.ShowProgress = ShowProgress;
  calc.TableName = TableName;
  calc.SrcFinSet = SrcFinSet;
  calc.ByCbc = ByCbc;
  calc.CouNo = CouNo;
  calc.CouFilter = CouFilter;
  calc.ByReg = ByReg;
  calc.DateBeg = DateBeg;
  calc.DateEnd = DateEnd;
  calc.IgnoreRptDel = IgnoreRptDel;
  calc.Parts = Parts;
  calc.ZhoCode = ZhoCode;
  calc.CouClosedMode = CouClosedMode;
  calc.Calculate();
}

// A row inserted with just its path is valid input: OstNN, IsReg and IsCBC default to 0, which
// makes it a main row, and a null BudCode means all counted budgets together. Path has COLLATE "C"
// to agree with the byte-order ranges of SubPathCond.
QString BalanceTableColumnsSql() {
  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  return QStringList{QStringLiteral("OstNN SMALLINT NULL DEFAULT 0"),
                     QStringLiteral("Code INT NULL"),
                     QStringLiteral("Path VARCHAR(") + N(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL"),
                     QStringLiteral("Shifr VARCHAR(8) NULL"),
                     QStringLiteral("BudCode INT NULL"),
                     QStringLiteral("SrcFin INT NULL"),
                     QStringLiteral("IsReg SMALLINT NULL DEFAULT 0"),
                     QStringLiteral("Reg INT NULL"),
                     QStringLiteral("ByCosgu SMALLINT NULL"),
                     QStringLiteral("IsCBC SMALLINT NULL DEFAULT 0"),
                     QStringLiteral("CBC VARCHAR(20) NULL"),
                     QStringLiteral("Name VARCHAR(70) NULL"),
                     QStringLiteral("RptDel SMALLINT NULL"),
                     QStringLiteral("TypeSub SMALLINT NULL"),
                     QStringLiteral("TypeBalance SMALLINT NULL"),
                     QStringLiteral("TypeSaldo SMALLINT NULL"),
                     QStringLiteral("DbBeg") + money,
                     QStringLiteral("CrBeg") + money,
                     QStringLiteral("DbObor") + money,
                     QStringLiteral("CrObor") + money,
                     QStringLiteral("DbEnd") + money,
                     QStringLiteral("CrEnd") + money}
      .join(QStringLiteral(",\n"));
}

// With debit 30 and credit 50, TypeBalance 0 puts the difference on this side even when negative,
// so -20; 1 gives 0. For other types TypeSaldo 0 shows a positive difference or 0, here 0, and any
// other TypeSaldo leaves 30 as it is. Null counts as 0 in the differences but stays null where the
// column is left unchanged.
QString DebitSaldoExpr(const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DebCol, const QString& CreCol) {
  const QString n = Nz(DebCol) + QLatin1Char('-') + Nz(CreCol);
  return QStringLiteral("CASE ") + TypeBalanceCol + QStringLiteral(" WHEN 0 THEN ") + n + QStringLiteral(" WHEN 1 THEN 0 ELSE CASE ") +
         TypeSaldoCol + QStringLiteral(" WHEN 0 THEN CASE WHEN ") + n + QStringLiteral(">0 THEN ") + n + QStringLiteral(" ELSE 0 END ELSE ") +
         DebCol + QStringLiteral(" END END");
}

// Must stay the mirror of DebitSaldoExpr, or debit minus credit would change. For debit 30 and
// credit 50 it gives 0 with TypeBalance 0 and 20 with 1; for other types 20 with TypeSaldo 0 and
// otherwise the unchanged 50. The leading minus applies to the debit alone.
QString CreditSaldoExpr(const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DebCol, const QString& CreCol) {
  const QString m = QLatin1Char('-') + Nz(DebCol) + QLatin1Char('+') + Nz(CreCol);
  return QStringLiteral("CASE ") + TypeBalanceCol + QStringLiteral(" WHEN 0 THEN 0 WHEN 1 THEN ") + m + QStringLiteral(" ELSE CASE ") +
         TypeSaldoCol + QStringLiteral(" WHEN 0 THEN CASE WHEN ") + m + QStringLiteral(">0 THEN ") + m + QStringLiteral(" ELSE 0 END ELSE ") +
         CreCol + QStringLiteral(" END END");
}

// The columns are set in one UPDATE because SQL computes the right-hand sides from the row as it
// was before. In separate updates, 100 debit and 30 credit with TypeBalance 1 would first lose the
// debit and then give a credit of 30 instead of -70. Repeating the whole update changes nothing
// more.
QStringList NormalizeSaldoSql(const QString& Table, const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DbBegCol,
                              const QString& CrBegCol, const QString& DbEndCol, const QString& CrEndCol, const QString& Where) {
  return {QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET"),
          DbBegCol + QLatin1Char('=') + DebitSaldoExpr(TypeBalanceCol, TypeSaldoCol, DbBegCol, CrBegCol) + QLatin1Char(','),
          CrBegCol + QLatin1Char('=') + CreditSaldoExpr(TypeBalanceCol, TypeSaldoCol, DbBegCol, CrBegCol) + QLatin1Char(','),
          DbEndCol + QLatin1Char('=') + DebitSaldoExpr(TypeBalanceCol, TypeSaldoCol, DbEndCol, CrEndCol) + QLatin1Char(','),
          CrEndCol + QLatin1Char('=') + CreditSaldoExpr(TypeBalanceCol, TypeSaldoCol, DbEndCol, CrEndCol),
          Where.isEmpty() ? QString() : QStringLiteral("WHERE ") + Where};
}

void NormalizeSaldo(TAmbQuery* Query, const QString& Table, const QString& TypeBalanceCol, const QString& TypeSaldoCol,
                    const QString& DbBegCol, const QString& CrBegCol, const QString& DbEndCol, const QString& CrEndCol,
                    const QString& Where) {
  // Runs at once, apart from the queue of any TBuhOstCalc, and closes whatever result the query
  // had open.
  Query->Close();
  RunQueryLines(Query, false, NormalizeSaldoSql(Table, TypeBalanceCol, TypeSaldoCol, DbBegCol, CrBegCol, DbEndCol, CrEndCol, Where));
}

QString ReportPeriodCondSql(const QString& Field) {
  // The bounds are read at the time of the call, so the condition has to be built again after the
  // report period changes.
  return SqlDateRangeCond(Field, BuhState().ReportPeriodFrom, BuhState().ReportPeriodTo);
}
