/*
 * Computes two journal-orders of accountable persons: the filtered grid TGridRspZho and No 7,
 * which RunJournalOrder7 builds after a dialog. Both load the cards into one work table, assign
 * documents to cards, collect the entries on the base account and fold them into opening balance,
 * turnovers and closing balance per card. The corresponding accounts found in the period then
 * become columns of a final table with a line per person and a total. The document and entry
 * tables are reused between passes and have to be emptied in between. The tables are dropped as
 * soon as the result is open, and the list of account columns stays in memory to label the fields.
 */
#include "GridRspZho.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Employee.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FormFltRspBuhObor.h"
#include "Prompter.h"
#include "QueryInGrid.h"
#include "QueryUtils.h"
#include "RspReportPeriod.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "RspStatements.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>

namespace {

// The first table has a row per card with its balances; the next two hold the documents and
// entries of the current pass. The last two are the list of account columns and the finished
// statement.
const QString kOst = QStringLiteral("#RspTableOst");
const QString kDoc = QStringLiteral("#RspTableDoc");
const QString kPrv = QStringLiteral("#RspTablePrv");
const QString kCols = QStringLiteral("#TableCols");
const QString kEnd = QStringLiteral("#TableEnd");

QString N(const QString& Table) { return TempTableName(Table); }

void Exec(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  RunQueryLines(Q, false, Lines);
}

// Without an employee reference the name falls back to the family column alone.
QString EmpNameSql(const QString& Alias) {
  TEmpRefClass* emp = EmployeeRef();
  return emp ? emp->QualifiedName(Alias) : Alias + QStringLiteral(".family");
}

}  // namespace

// Reads all rows of the document table and appends to the entry table, so both must have been
// empty before the current pass filled them. IsCre tells the side on which the base account
// stands, and AccKorr is the account opposite: with base account X, an entry debiting X and
// crediting Y gives IsCre=0, AccKorr=Y. An entry that matches the base condition on both sides is
// taken twice, once per side, and so cancels out in a balance.
void CollectEntries(TAmbQuery* Query, const QString& BaseAcc) {
  const QString doc = N(kDoc), prv = N(kPrv);
  const auto side = [&](int IsCre, const QString& Base, const QString& Korr) {
    return QStringList{QStringLiteral("INSERT INTO ") + prv + QStringLiteral(" (CodeEmp,BudCode,CardKey,IsCre,AccKorr,SumPrv)"),
                       QStringLiteral("SELECT d.CodeEmp,d.BudCode,d.CardKey,") + SqlIntLiteral(IsCre) + QStringLiteral(",p.") + Korr +
                           QStringLiteral(",COALESCE(p.SumPrv,0)"),
                       QStringLiteral("FROM ") + doc + QStringLiteral(" d JOIN BUHPROV p ON d.Table_Id=p.HTable_Id AND d.Doc_Id=p.HDoc_Id"),
                       QStringLiteral("WHERE ") + AccOrSubAccCondSql(QStringLiteral("p.") + Base, BaseAcc)};
  };
  Exec(Query, side(0, QStringLiteral("Deb"), QStringLiteral("Cre")));
  Exec(Query, side(1, QStringLiteral("Cre"), QStringLiteral("Deb")));
  // Comes after both sides are in, so one call covers them. The account columns are later built
  // from the values AccKorr has after this step.
  CutPathToSubAccSql(Query, prv, QString(), QStringLiteral("AccKorr"), QStringLiteral("Pos"));
}

namespace {

// The work tables both journal-orders fill.
void CreateWorkTables(TAmbQuery* Q) {
  const QString path = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')');
  // BudCode is the join key, with a missing budget turned into 0, or 0 throughout when cards are
  // not per budget. CardBud keeps the card's raw budget for choosing between cards, and CardKey
  // ties documents and entries to one card.
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + N(kOst) +
               QStringLiteral(" (CodeEmp INT NULL, BudCode INT NULL, CardKey INT NULL, CardBud INT NULL, DateReg TIMESTAMP(0) NULL,"
                              " SumBeg NUMERIC(19,4) NULL, SumDeb NUMERIC(19,4) NULL, SumCre NUMERIC(19,4) NULL, SumEnd NUMERIC(19,4) NULL);"),
           QStringLiteral("CREATE TEMP TABLE ") + N(kDoc) +
               QStringLiteral(" (CodeEmp INT NULL, BudCode INT NULL, CardKey INT NULL, DateReg TIMESTAMP(0) NULL, Table_Id VARCHAR(30) NULL,"
                              " Doc_Id INT NULL);"),
           QStringLiteral("CREATE TEMP TABLE ") + N(kPrv) +
               QStringLiteral(" (CodeEmp INT NULL, BudCode INT NULL, CardKey INT NULL, IsCre SMALLINT NULL, AccKorr ") + path +
               QStringLiteral(" NULL, Pos INT NULL, SumPrv NUMERIC(19,4) NULL)")});
}

// An own document names its entries by its own key, which its CodeDoc holds only after a later
// save.
QString DocKeySql(const QString& Alias) {
  // Returns two select items in one text, for the columns Table_Id and Doc_Id in that order. A
  // document with Table_Id 'RspDoc' and Code 15 gives 'rspdoc' and 15, whatever its CodeDoc holds.
  return QStringLiteral("lower(") + Alias + QStringLiteral(".Table_Id),CASE WHEN lower(") + Alias + QStringLiteral(".Table_Id)='rspdoc' THEN ") + Alias +
         QStringLiteral(".Code ELSE ") + Alias + QStringLiteral(".CodeDoc END");
}

// A person's document belongs to one of the person's cards, never to each: the card of its own
// budget, then the latest card dated on or before it, then the earliest.
QString OneCardPerDoc(const QString& DocAlias, const QString& CardAlias) {
  const QString d = DocAlias + QLatin1Char('.'), o = CardAlias + QLatin1Char('.');
  // Works together with DISTINCT ON over the document's Code in the caller: that keeps the first
  // row per Code, and Code must therefore lead the sort. True sorts before false under DESC. With
  // equal budgets and cards of 1 January, 1 March and 1 April, a document of 10 March takes the
  // March card, and one of 20 December before them takes the January card. When cards are not per
  // budget, CardBud is NULL for all of them and the first test does not separate them. CardKey
  // settles equal dates, so the choice is repeatable.
  return QStringLiteral(" ORDER BY ") + d + QStringLiteral("Code,(COALESCE(") + d + QStringLiteral("BudCode,0)=COALESCE(") + o +
         QStringLiteral("CardBud,0)) DESC,(") + o + QStringLiteral("DateReg<=") + d + QStringLiteral("DateReg) DESC,CASE WHEN ") + o +
         QStringLiteral("DateReg<=") + d + QStringLiteral("DateReg THEN ") + o + QStringLiteral("DateReg END DESC,") + o +
         QStringLiteral("DateReg,") + o + QStringLiteral("CardKey");
}

// Both tables go together: leftover documents would have their entries collected again, and
// leftover entries would be summed into the next figure.
void TruncateDocs(TAmbQuery* Q) { Exec(Q, {QStringLiteral("TRUNCATE TABLE ") + N(kDoc) + QStringLiteral(", ") + N(kPrv)}); }

void DropQuiet(TAmbQuery* Q, const QStringList& Tables) {
  for (const QString& t : Tables) DropTableQuiet(Q, t);
}

}  // namespace

TGridRspZho::TGridRspZho(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRspZho"));
  // Taken once per window; the card rows, the document join and the caption all follow this value.
  ByBudget = CardsPerBudget();
  DesignCaption = RspSettings().zhoname();
  setWindowTitle(DesignCaption);
  // Sets the filter pointers that PeriodStart and PeriodEnd dereference without a check, so it has
  // to run before either is called.
  AddStatementFilters(EnsureDBFlt(this), FltBeg, FltEnd, FltCou);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("CodeEmp");
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  resize(1000, 480);
}

TGridRspZho::~TGridRspZho() = default;

TDateTime TGridRspZho::PeriodStart() const { return TDateTime(FltBeg->Value()); }
TDateTime TGridRspZho::PeriodEnd() const { return TDateTime(FltEnd->Value()); }

QStringList TGridRspZho::WorkTables() { return {kEnd, kCols, kOst, kDoc, kPrv}; }

// The shared report period changes only after the filter is accepted; RunJournalOrder7 offers the
// same period in its dialog.
bool TGridRspZho::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  TRspReportPeriod& p = ReportPeriod();
  p.Start = PeriodStart();
  p.End = PeriodEnd();
  return true;
}

// Serves the cards with an empty prefix and the documents with "Doc", so both obey the same
// workplace and centre rules. The result starts with AND or is empty, which means the statement
// must already have a WHERE.
QString TGridRspZho::CardCondition(const QString& Prefix) const {
  const QString lead = Prefix.isEmpty() ? QString() : Prefix + QLatin1Char('.');
  QString cond = RspSettings().PlaceCondition(lead + QStringLiteral("Place"));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, lead + QStringLiteral("Reg"));
  AppendAndCond(cond, cou);
  return cond.isEmpty() ? QString() : QStringLiteral("AND ") + cond;
}

// Needs the work tables to be absent. The sequence is fixed: cards, opening pass, emptying, period
// pass, account columns, final table. FAccounts is refilled on the way and has to match the table
// that BuildQuery then selects from.
void TGridRspZho::BuildTables(TAmbQuery* Q) {
  const QString base = BuhState().CurBaseAcc.trimmed();
  const QString start = SqlDateLiteral(PeriodStart());
  // The upper bound is exclusive, so documents with a time of day on the last day still count: for
  // 1 to 31 March the range is from 1 March to before 1 April.
  const QString afterEnd = SqlDayAfterLiteral(PeriodEnd());
  // 0 switches the budget condition off, either because no budget is current or because cards are
  // not kept per budget.
  const int bud = ByBudget ? CurrentBudCode() : 0;
  const QString ost = N(kOst), doc = N(kDoc), prv = N(kPrv), cols = N(kCols), end = N(kEnd);
  const QString cash = SqlStrLiteral(kRspCashAccount);
  CreateWorkTables(Q);
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + cols + QStringLiteral(" (IsCre SMALLINT NULL, AccKorr VARCHAR(") + QString::number(AccPathSize()) +
           QStringLiteral(") NULL, NameKorr VARCHAR(30) NULL)")});

  // Cards up to the period's end; one dated after its start opens the period at 0.
  Exec(Q, {QStringLiteral("INSERT INTO ") + ost + QStringLiteral(" (CodeEmp,BudCode,CardKey,CardBud,DateReg,SumBeg,SumDeb,SumCre,SumEnd)"),
           QStringLiteral("SELECT CodeEmp,") + (ByBudget ? QStringLiteral("COALESCE(BudCode,0)") : QStringLiteral("0")) +
               QStringLiteral(",KeyRsp,") + (ByBudget ? QStringLiteral("BudCode") : QStringLiteral("NULL")) +
               QStringLiteral(",DateRest,COALESCE(SumRest,0),0,0,0 FROM RSPCARD"),
           QStringLiteral("WHERE DateRest<") + afterEnd, CardCondition(QString()),
           bud != 0 ? QStringLiteral("AND BudCode=") + SqlIntLiteral(bud) : QString()});
  // The opening pass adds nothing to such a card either: a document cannot be before the period's
  // start and also on or after a card date later than that start.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" SET SumBeg=0 WHERE DateReg>") + start});

  // One pass: picks the documents that satisfy When, gives each to a single card and collects
  // their entries. The opening call leaves the explicit budget condition out, but the cards were
  // already limited to that budget and the join compares budgets, so other budgets do not get in.
  const auto docs = [&](const QString& When, bool WithBudget) {
    Exec(Q, {QStringLiteral("INSERT INTO ") + doc + QStringLiteral(" (CodeEmp,BudCode,CardKey,DateReg,Table_Id,Doc_Id)"),
             QStringLiteral("SELECT DISTINCT ON (Doc.Code) Doc.CodeEmp,Ost.BudCode,Ost.CardKey,Doc.DateReg,") + DocKeySql(QStringLiteral("Doc")),
             QStringLiteral("FROM RSPDOC Doc JOIN ") + ost + QStringLiteral(" Ost ON Ost.CodeEmp=Doc.CodeEmp") +
                 (ByBudget ? QStringLiteral(" AND COALESCE(Doc.BudCode,0)=Ost.BudCode") : QString()),
             QStringLiteral("WHERE ") + When, WithBudget && bud != 0 ? QStringLiteral("AND Doc.BudCode=") + SqlIntLiteral(bud) : QString(),
             CardCondition(QStringLiteral("Doc")), OneCardPerDoc(QStringLiteral("Doc"), QStringLiteral("Ost"))});
    CollectEntries(Q, base);
  };
  // Compares cards, not persons: a person with several cards gets a separate sum for each, and
  // they are added up only in the final table.
  const QString samePerson = QStringLiteral("p.CardKey=o.CardKey");
  // Opening: the card's balance and its documents from its date to the period's start.
  docs(QStringLiteral("Doc.DateReg<") + start + QStringLiteral(" AND Doc.DateReg>=Ost.DateReg"), false);
  // Debits of the base account raise the balance and credits lower it. A card of 1000 with debits
  // of 500 and credits of 300 before the period opens at 1200. The outer COALESCE keeps the
  // balance of a card without entries, which a NULL sum would wipe out.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" o SET SumBeg=COALESCE(SumBeg,0)+COALESCE((SELECT SUM(CASE p.IsCre WHEN 1 THEN -p.SumPrv"
                                                             " ELSE p.SumPrv END) FROM ") +
           prv + QStringLiteral(" p WHERE ") + samePerson + QStringLiteral("),0)")});
  // Without this the opening entries would be counted again in the period's turnovers and would
  // add account columns of their own. After the next pass the entries stay, because the columns
  // and cells are read from them.
  TruncateDocs(Q);
  // The period.
  docs(QStringLiteral("Doc.DateReg>=") + start + QStringLiteral(" AND Doc.DateReg<") + afterEnd, true);
  // SumEnd is a separate statement because the right-hand sides of an UPDATE see the old row,
  // where the turnovers are still 0. Opening 1200, debits 200 and credits 900 close at 500. Cards
  // with nothing in all four sums are removed, and a person left without cards gets no line.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" o SET"),
           QStringLiteral("SumDeb=COALESCE((SELECT SUM(p.SumPrv) FROM ") + prv + QStringLiteral(" p WHERE ") + samePerson + QStringLiteral(" AND p.IsCre=0),0),"),
           QStringLiteral("SumCre=COALESCE((SELECT SUM(p.SumPrv) FROM ") + prv + QStringLiteral(" p WHERE ") + samePerson + QStringLiteral(" AND p.IsCre<>0),0);"),
           QStringLiteral("UPDATE ") + ost + QStringLiteral(" SET SumEnd=SumBeg+SumDeb-SumCre;"),
           QStringLiteral("DELETE FROM ") + ost + QStringLiteral(" WHERE SumBeg=0 AND SumDeb=0 AND SumCre=0 AND SumEnd=0")});

  // The account columns: the cash desk's stand apart.
  Exec(Q, {QStringLiteral("INSERT INTO ") + cols + QStringLiteral(" (IsCre,AccKorr) SELECT DISTINCT IsCre,AccKorr FROM ") + prv +
               QStringLiteral(" WHERE AccKorr<>") + cash + QLatin1Char(';'),
           QStringLiteral("UPDATE ") + cols + QStringLiteral(" SET NameKorr=left(CASE IsCre WHEN 1 THEN 'Дб.' ELSE 'Кр.' END||trim(AccKorr),30)")});
  // Emptied first, since each PrepareQuery finds its own set of accounts. Fields are numbered in
  // reading order, debit side first: two accounts there and one on the credit side become acc1,
  // acc2 and acc3. An account's text thus never serves as a column name.
  FAccounts.clear();
  Q->Close();
  RunQueryLines(Q, true, {QStringLiteral("SELECT IsCre,AccKorr,NameKorr FROM ") + cols + QStringLiteral(" ORDER BY IsCre,AccKorr")});
  for (Q->First(); !Q->Eof(); Q->Next())
    FAccounts << TAccColumn{Q->Fields(0)->AsInteger(), Q->Fields(1)->AsString(), QStringLiteral("acc") + QString::number(FAccounts.size() + 1)};
  Q->Close();

  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  // The order of this list is the order of columns on screen, because BuildQuery selects
  // everything. It runs: opening balance, debit total, debit accounts, cash paid out, credit
  // total, credit accounts, cash returned, closing balance.
  QStringList decl{QStringLiteral("no SMALLINT NULL"), QStringLiteral("CodeEmp INT NULL"), QStringLiteral("shifrkorr VARCHAR(8) NULL"),
                   QStringLiteral("namekorr VARCHAR(70) NULL"), QStringLiteral("ostbeg") + money, QStringLiteral("allout") + money};
  QStringList sums;
  for (int side : {0, 1}) {
    if (side == 1) decl << QStringLiteral("allin") + money;
    for (const TAccColumn& a : FAccounts)
      if (a.IsCre == side) {
        decl << a.Field + money;
        sums << a.Field + QStringLiteral("=s.") + a.Field;
      }
    decl << (side == 0 ? QStringLiteral("kordout") : QStringLiteral("kordin")) + money;
  }
  decl << QStringLiteral("ostend") + money;
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + end + QStringLiteral(" (") + decl.join(QLatin1Char(',')) + QLatin1Char(')')});
  // Cards of one person merge here into one line, whatever their budgets.
  Exec(Q, {QStringLiteral("INSERT INTO ") + end + QStringLiteral(" (no,CodeEmp,ostbeg,ostend) SELECT 0,CodeEmp,SUM(SumBeg),SUM(SumEnd) FROM ") + ost +
           QStringLiteral(" GROUP BY CodeEmp")});

  // Every column of a person in one grouped pass over the entries.
  const auto part = [&](int IsCre, const QString& Acc) {
    // FILTER lets one scan fill all columns. A column without matching entries gets NULL, so its
    // cell stays empty instead of showing 0.
    return QStringLiteral("SUM(SumPrv) FILTER (WHERE IsCre=") + SqlIntLiteral(IsCre) + QStringLiteral(" AND AccKorr") + Acc + QLatin1Char(')');
  };
  // The cash desk is kept out of the two totals: with debits of 500 against cash and 200 against
  // another account, kordout is 500 and allout is 200.
  QStringList parts{part(0, QLatin1Char('=') + cash) + QStringLiteral(" kordout"), part(1, QLatin1Char('=') + cash) + QStringLiteral(" kordin"),
                    part(1, QStringLiteral("<>") + cash) + QStringLiteral(" allin"), part(0, QStringLiteral("<>") + cash) + QStringLiteral(" allout")};
  for (const TAccColumn& a : FAccounts) parts << part(a.IsCre, QLatin1Char('=') + SqlStrLiteral(a.Acc)) + QLatin1Char(' ') + a.Field;
  // The comma is added only when there are account columns; otherwise it would end the SET list
  // and break the statement. A person with a balance but no entries in the period finds no match
  // here and keeps empty turnover cells.
  Exec(Q, {QStringLiteral("UPDATE ") + end + QStringLiteral(" d SET kordout=s.kordout,kordin=s.kordin,allin=s.allin,allout=s.allout") +
               (sums.isEmpty() ? QString() : QLatin1Char(',') + sums.join(QLatin1Char(','))),
           QStringLiteral("FROM (SELECT CodeEmp,") + parts.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + prv +
               QStringLiteral(" GROUP BY CodeEmp) s WHERE s.CodeEmp=d.CodeEmp")});
  // The cuts match the widths declared above. A person missing from Employee keeps an empty name
  // and number.
  Exec(Q, {QStringLiteral("UPDATE ") + end + QStringLiteral(" d SET shifrkorr=left(e.tabnum,8),namekorr=left(") + EmpNameSql(QStringLiteral("e")) +
           QStringLiteral(",70) FROM Employee e WHERE d.CodeEmp=e.keyemp")});

  QStringList totals{QStringLiteral("ostbeg"), QStringLiteral("ostend"), QStringLiteral("kordout"), QStringLiteral("kordin"), QStringLiteral("allin"),
                     QStringLiteral("allout")};
  // Account fields join the fixed ones, so the total line covers the same money columns as the
  // lines of persons.
  for (const TAccColumn& a : FAccounts) totals << a.Field;
  QStringList totalSums;
  for (const QString& c : totals) totalSums << QStringLiteral("SUM(") + c + QLatin1Char(')');
  // WHERE no=0 limits the sums to persons. The value 1 puts the total behind them in BuildQuery's
  // sort.
  Exec(Q, {QStringLiteral("INSERT INTO ") + end + QStringLiteral(" (no,namekorr,") + totals.join(QLatin1Char(',')) + QStringLiteral(") SELECT 1,'ИТОГО',") +
           totalSums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + end + QStringLiteral(" WHERE no=0")});
}

// BuildTables has to finish before the query opens: it creates the table BuildQuery reads and the
// FAccounts list that SetupFields labels from. A failure at either step drops the tables and
// passes the exception on.
void TGridRspZho::PrepareQuery() {
  TAmbQuery work;
  work.SetDatabaseName(qSelect->DatabaseName());
  DropQuiet(&work, WorkTables());
  try {
    BuildTables(&work);
    PrepareAndOpenQuery();
  } catch (...) {
    DropQuiet(&work, WorkTables());
    throw;
  }
  // The open cursor keeps the rows without the tables.
  DropQuiet(&work, WorkTables());
}

void TGridRspZho::BuildQuery() {
  TGridTools::BuildQuery();
  // The star is needed because the account columns differ from run to run. Persons without a name
  // come first, and the total comes last through no.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + N(kEnd), QStringLiteral("ORDER BY no,namekorr NULLS FIRST")});
}

void TGridRspZho::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Both fields are needed in the result, no for sorting and CodeEmp as the key field, but are not
  // meant for display.
  for (const char* f : {"no", "CodeEmp"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  const struct {
    const char* Field;
    const char* Label;
  } labels[] = {{"namekorr", "Ф.И.О."},         {"shifrkorr", "Таб.номер"},      {"ostbeg", "С-до нач"}, {"ostend", "С-до кон"},
                {"kordout", "Выд.из кассы"}, {"kordin", "Возвр.в кассу"}, {"allin", "Итого КТ"}, {"allout", "Итого ДТ"}};
  // Field names are plain ASCII, while the labels hold Cyrillic in UTF-8 and therefore need
  // fromUtf8.
  for (const auto& l : labels)
    if (TField* field = DataSet->FindField(QLatin1String(l.Field))) field->SetDisplayLabel(QString::fromUtf8(l.Label));
  // The side mark goes: the column's place tells the side.
  for (const TAccColumn& a : FAccounts)
    if (TField* field = DataSet->FindField(a.Field)) field->SetDisplayLabel(QStringLiteral("Сч.") + a.Acc.trimmed().left(20));
}

// The budget is named only when cards are per budget, which is also when BuildTables restricts by
// it.
void TGridRspZho::AfterReopen() {
  TGridTools::AfterReopen();
  QString text = DesignCaption + QLatin1Char(' ') + PeriodText(false, PeriodStart(), PeriodEnd());
  if (ByBudget && CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(text);
}

// ==== No 7 ====

namespace {

const QString kCols7 = QStringLiteral("#Cols");
const QString kEnd7 = QStringLiteral("#End");

// A column's place in the list is also its field name: item 0 is F0, item 1 is F1. The list must
// keep its order from building the table to labelling the fields.
struct TCol7 {
  int IsCre = 0;
  QString Acc;
  QString Name;
};

// Fills tmp_End for the period; Cols gets its "F" columns in their order.
void BuildJournalOrder7(TAmbQuery* Q, TDateTime Start, TDateTime End, int Reg, const QString& BaseAcc, QList<TCol7>& Cols) {
  const bool byBudget = CardsPerBudget();
  const QString start = SqlDateLiteral(Start);
  const QString afterEnd = SqlDayAfterLiteral(End);
  const QString ost = N(kOst), doc = N(kDoc), prv = N(kPrv), cols = N(kCols7), end = N(kEnd7);
  // The conjunction is handed over as well, because the card query has no WHERE of its own while
  // the document query already has one.
  const auto cou = [&](const QString& Conj, const QString& Field) {
    QString sql;
    CouCondition(Conj, Reg, nullptr, sql, Field);
    return sql;
  };
  CreateWorkTables(Q);
  // Every card of the centre, whatever its date, budget or workplace.
  Exec(Q, {QStringLiteral("INSERT INTO ") + ost + QStringLiteral(" (CodeEmp,BudCode,CardKey,CardBud,DateReg,SumBeg,SumDeb,SumCre,SumEnd)"),
           QStringLiteral("SELECT CodeEmp,") + (byBudget ? QStringLiteral("COALESCE(BudCode,0)") : QStringLiteral("0")) +
               QStringLiteral(",KeyRsp,") + (byBudget ? QStringLiteral("BudCode") : QStringLiteral("NULL")) +
               QStringLiteral(",DateRest,COALESCE(SumRest,0),0,0,0 FROM RSPCARD"),
           cou(QStringLiteral("WHERE"), QStringLiteral("Reg"))});
  // Runs one pass on emptied tables. When may also limit the cards, and that happens before the
  // choice of one card per document, so a document competes only for the cards admitted to the
  // pass.
  const auto docs = [&](const QString& When) {
    Exec(Q, {QStringLiteral("INSERT INTO ") + doc + QStringLiteral(" (CodeEmp,BudCode,CardKey,DateReg,Table_Id,Doc_Id)"),
             QStringLiteral("SELECT DISTINCT ON (d.Code) d.CodeEmp,o.BudCode,o.CardKey,d.DateReg,") + DocKeySql(QStringLiteral("d")),
             QStringLiteral("FROM RSPDOC d JOIN ") + ost + QStringLiteral(" o ON d.CodeEmp=o.CodeEmp") +
                 (byBudget ? QStringLiteral(" AND COALESCE(d.BudCode,0)=o.BudCode") : QString()),
             QStringLiteral("WHERE ") + When, cou(QStringLiteral("AND"), QStringLiteral("d.Reg")), OneCardPerDoc(QStringLiteral("d"), QStringLiteral("o"))});
    CollectEntries(Q, BaseAcc);
  };
  const QString samePerson = QStringLiteral("p.CardKey=o.CardKey");
  // Debits minus credits of a card's entries, 0 when it has none. The two opening steps below use
  // it differently: the first puts it in place of the balance, the second adds it.
  const QString signedSum = QStringLiteral("COALESCE((SELECT SUM(CASE p.IsCre WHEN 0 THEN p.SumPrv ELSE -p.SumPrv END) FROM ") + prv +
                            QStringLiteral(" p WHERE ") + samePerson + QStringLiteral("),0)");
  // A card dated after the start: its balance gives way to the entries of everything before.
  docs(QStringLiteral("o.DateReg>") + start + QStringLiteral(" AND d.DateReg<") + start);
  // For a start of 1 March, a card of 10 March with 1000 and earlier entries of 700 debit and 200
  // credit opens at 500; the 1000 is not used.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" o SET SumBeg=") + signedSum + QStringLiteral(" WHERE o.DateReg>") + start});
  // The second pass must not see these entries, or they would be added to the cards it handles.
  TruncateDocs(Q);
  // A card dated before the start: its balance and the entries from its date; one dated on the
  // start keeps its balance.
  docs(QStringLiteral("o.DateReg<") + start + QStringLiteral(" AND d.DateReg<") + start + QStringLiteral(" AND d.DateReg>=o.DateReg"));
  // A card of 1 January with 1000 and the same entries made since then opens at 1500 on 1 March.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" o SET SumBeg=SumBeg+") + signedSum + QStringLiteral(" WHERE o.DateReg<") + start});
  // Empties the tables for the period pass, whose entries then remain for the columns and cells.
  TruncateDocs(Q);
  docs(QStringLiteral("d.DateReg>=") + start + QStringLiteral(" AND d.DateReg<") + afterEnd);
  // No card is deleted for having only zeros, so its person still gets a line in the statement.
  Exec(Q, {QStringLiteral("UPDATE ") + ost + QStringLiteral(" o SET"),
           QStringLiteral("SumDeb=COALESCE((SELECT SUM(p.SumPrv) FROM ") + prv + QStringLiteral(" p WHERE ") + samePerson + QStringLiteral(" AND p.IsCre=0),0),"),
           QStringLiteral("SumCre=COALESCE((SELECT SUM(p.SumPrv) FROM ") + prv + QStringLiteral(" p WHERE ") + samePerson + QStringLiteral(" AND p.IsCre<>0),0);"),
           QStringLiteral("UPDATE ") + ost + QStringLiteral(" SET SumEnd=SumBeg+SumDeb-SumCre")});

  // Every corresponding account in a column of its own, the cash desk's too.
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + cols + QStringLiteral(" (IsCre SMALLINT NULL, AccKorr VARCHAR(") + QString::number(AccPathSize()) +
               QStringLiteral(") NULL, NameKorr VARCHAR(30) NULL);"),
           QStringLiteral("INSERT INTO ") + cols + QStringLiteral(" (IsCre,AccKorr) SELECT DISTINCT IsCre,AccKorr FROM ") + prv + QLatin1Char(';'),
           QStringLiteral("UPDATE ") + cols + QStringLiteral(" SET NameKorr=left(CASE IsCre WHEN 1 THEN 'Дб.' ELSE 'Кр.' END||COALESCE(trim(AccKorr),''),30)")});
  // The caller uses this list for the labels, so it is filled anew together with the table. An
  // entry without a corresponding account forms a column too and is read first on its side.
  Cols.clear();
  Q->Close();
  RunQueryLines(Q, true, {QStringLiteral("SELECT IsCre,AccKorr,NameKorr FROM ") + cols + QStringLiteral(" ORDER BY IsCre,AccKorr NULLS FIRST")});
  for (Q->First(); !Q->Eof(); Q->Next()) Cols << TCol7{Q->Fields(0)->AsInteger(), Q->Fields(1)->AsString(), Q->Fields(2)->AsString()};
  Q->Close();

  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  QStringList decl{QStringLiteral("no SMALLINT NULL"),       QStringLiteral("CodeEmp INT NULL"), QStringLiteral("shifrkorr VARCHAR(8) NULL"),
                   QStringLiteral("namekorr VARCHAR(70) NULL"), QStringLiteral("debbeg") + money, QStringLiteral("crebeg") + money};
  QStringList fields, parts;
  // Places the debit accounts before sumdeb and the credit accounts before sumcre. The list is
  // sorted by side, so field numbers rise from left to right.
  for (int side : {0, 1}) {
    for (int j = 0; j < Cols.size(); ++j)
      if (Cols[j].IsCre == side) decl << QStringLiteral("F") + QString::number(j) + money;
    decl << (side == 0 ? QStringLiteral("sumdeb") : QStringLiteral("sumcre")) + money;
  }
  decl << QStringLiteral("debend") + money << QStringLiteral("creend") + money;
  // A missing account needs IS NULL, since a comparison with NULL is never true and the column
  // would stay empty. This relies on a null string in Acc standing for NULL, as distinct from an
  // empty one.
  for (int j = 0; j < Cols.size(); ++j) {
    const QString f = QStringLiteral("F") + QString::number(j);
    fields << f;
    parts << QStringLiteral("SUM(SumPrv) FILTER (WHERE IsCre=") + SqlIntLiteral(Cols[j].IsCre) + QStringLiteral(" AND AccKorr") +
                 (Cols[j].Acc.isNull() ? QStringLiteral(" IS NULL") : QLatin1Char('=') + SqlStrLiteral(Cols[j].Acc)) + QStringLiteral(") ") + f;
  }
  Exec(Q, {QStringLiteral("CREATE TEMP TABLE ") + end + QStringLiteral(" (") + decl.join(QLatin1Char(',')) + QLatin1Char(')')});
  // A balance goes to the side its sign gives.
  Exec(Q, {QStringLiteral("INSERT INTO ") + end + QStringLiteral(" (no,CodeEmp,debbeg,crebeg,sumdeb,sumcre,debend,creend) SELECT 0,CodeEmp,"),
           QStringLiteral("CASE WHEN COALESCE(SUM(SumBeg),0)>0 THEN SUM(SumBeg) ELSE 0 END,CASE WHEN COALESCE(SUM(SumBeg),0)<0 THEN -SUM(SumBeg) ELSE 0 END,"),
           QStringLiteral("SUM(SumDeb),SUM(SumCre),"),
           QStringLiteral("CASE WHEN COALESCE(SUM(SumEnd),0)>0 THEN SUM(SumEnd) ELSE 0 END,CASE WHEN COALESCE(SUM(SumEnd),0)<0 THEN -SUM(SumEnd) ELSE 0 END"),
           QStringLiteral("FROM ") + ost + QStringLiteral(" GROUP BY CodeEmp")});
  // With no entries in the period there are no account columns, and an UPDATE with an empty SET
  // list would fail.
  if (!fields.isEmpty()) {
    QStringList sets;
    for (const QString& f : fields) sets << f + QStringLiteral("=s.") + f;
    Exec(Q, {QStringLiteral("UPDATE ") + end + QStringLiteral(" d SET ") + sets.join(QLatin1Char(',')),
             QStringLiteral("FROM (SELECT CodeEmp,") + parts.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + prv +
                 QStringLiteral(" GROUP BY CodeEmp) s WHERE s.CodeEmp=d.CodeEmp")});
  }
  Exec(Q, {QStringLiteral("UPDATE ") + end + QStringLiteral(" d SET shifrkorr=left(e.tabnum,8),namekorr=left(") + EmpNameSql(QStringLiteral("e")) +
           QStringLiteral(",70) FROM Employee e WHERE d.CodeEmp=e.keyemp")});
  // Debit and credit balances are totalled separately: one person at 300 debit and another at 200
  // credit give 300 and 200, not a net 100.
  QStringList totals{QStringLiteral("debbeg"), QStringLiteral("crebeg"), QStringLiteral("sumdeb"), QStringLiteral("sumcre"), QStringLiteral("debend"),
                     QStringLiteral("creend")};
  totals << fields;
  QStringList sums;
  // Here a column without values totals 0, while the persons' cells in it stay empty. With no
  // persons at all the total line still appears, filled with zeros.
  for (const QString& c : totals) sums << QStringLiteral("COALESCE(SUM(") + c + QStringLiteral("),0)");
  Exec(Q, {QStringLiteral("INSERT INTO ") + end + QStringLiteral(" (no,namekorr,") + totals.join(QLatin1Char(',')) + QStringLiteral(") SELECT 1,'ИТОГО',") +
           sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + end + QStringLiteral(" WHERE no=0")});
}

}  // namespace

// A cancelled dialog changes nothing. The period is a reference to the shared one, so confirmed
// dates are remembered at once, even if the missing base account then stops the report.
void RunJournalOrder7(const QString& Title) {
  TRspReportPeriod& period = ReportPeriod();
  TFormFltRspBuhObor dialog;
  dialog.Setup(period.Start, period.End, BuhState().CurBaseAcc.trimmed(), OwnCouNo());
  if (dialog.ShowModal() != mrOk) return;
  period.Start = dialog.DateBeg();
  period.End = dialog.DateEnd();
  // Without a base account no entry would count: an empty statement would look like a true one.
  if (dialog.BaseAcc().isEmpty()) {
    ShowMessage(QStringLiteral("Не выбран базовый счет"));
    return;
  }
  // Three of these names are shared with the grid's work tables. Both reports drop them right
  // after opening their result, so the names are free again while a statement is on screen.
  const QStringList tables{kEnd7, kCols7, kOst, kDoc, kPrv};
  // One object runs the chain of statements and closes itself before each, the other holds the
  // result. With a single query the rows could not stay open while the tables are dropped.
  TAmbQuery work, result;
  work.SetDatabaseName(CurrentDatabaseName());
  result.SetDatabaseName(CurrentDatabaseName());
  DropQuiet(&work, tables);
  try {
    QList<TCol7> cols;
    BuildJournalOrder7(&work, period.Start, period.End, dialog.Reg(), dialog.BaseAcc(), cols);
    RunQueryLines(&result, true, {QStringLiteral("SELECT * FROM ") + N(kEnd7), QStringLiteral("ORDER BY no,namekorr NULLS FIRST")});
    // The held cursor keeps the rows without the tables.
    DropQuiet(&work, tables);
    for (const char* f : {"no", "CodeEmp"})
      if (TField* field = result.FindField(QLatin1String(f))) field->SetVisible(false);
    // sumdeb is the base account's debit turnover, yet it is labelled by the opposite side, like
    // the account columns before it, whose names start with "Кр."; sumcre likewise closes the
    // "Дб." columns.
    const struct {
      const char* Field;
      const char* Label;
    } labels[] = {{"namekorr", "Ф.И.О."},   {"shifrkorr", "Таб.номер"}, {"debbeg", "Нач.Дб."}, {"crebeg", "Нач.Кр."},
                  {"sumdeb", "Итого Кр."}, {"sumcre", "Итого Дб."},   {"debend", "Кон.Дб."}, {"creend", "Кон.Кр."}};
    for (const auto& l : labels)
      if (TField* field = result.FindField(QLatin1String(l.Field))) field->SetDisplayLabel(QString::fromUtf8(l.Label));
    // Relies on the list still being in the order in which BuildJournalOrder7 numbered the fields.
    for (int j = 0; j < cols.size(); ++j)
      if (TField* field = result.FindField(QStringLiteral("F") + QString::number(j))) field->SetDisplayLabel(cols[j].Name);
    QString caption = Title + QLatin1Char(' ') + PeriodText(false, period.Start, period.End);
    if (CardsPerBudget() && CurrentBudCode() != 0) caption += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
    // Gets the address of a local query, so the rows last only until this function returns.
    ShowQueryInGrid(&result, caption);
  } catch (...) {
    DropQuiet(&work, tables);
    throw;
  }
}
