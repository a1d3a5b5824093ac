/*
 * Builds the main book: a row per account with opening balance, turnovers, closing balance and a
 * debit and credit column per journal. BuildTable reads the journals, lets TBuhOstCalc create and
 * fill the book table, then adds the journal sums, drops empty rows and inserts the total. Journal
 * columns are numbered by position in FJournals, so that list must keep its order from the build
 * until the columns are shown. GridDblClick goes the other way, from a column caption back to the
 * journal and its entries. The filter is kept in the shared BuhRep settings, except for ByBranch,
 * which belongs to the window.
 */
#include "GridMainBook.h"

#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhOstCalc.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FormFltMBook.h"
#include "GridMessage.h"
#include "GridProvDblClick.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QSet>
#include <QtWidgets/QCheckBox>
#include <memory>

namespace {

const QString kBook = QStringLiteral("tmp_MainBook");
// The period's entries a row a side, read once for the balances and the journal columns.
const QString kEntries = QStringLiteral("tmp_MainBookPrv");

QString N(int Value) { return QString::number(Value); }
// The number is the position in FJournals plus one, not the journal's Id: the first journal owns
// DbSum1 and CrSum1.
QString Db(int N1) { return QStringLiteral("DbSum") + N(N1); }
QString Cr(int N1) { return QStringLiteral("CrSum") + N(N1); }

}  // namespace

TGridMainBook::TGridMainBook(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMainBook"));
  FltCou = accrep::SetUpBookWindow(this);
  CollectActions();
  resize(1000, 520);
}

TGridMainBook::~TGridMainBook() = default;

QStringList TGridMainBook::WorkTables() { return {kBook, kEntries}; }

// The shared group setting may be filled while the section does not use account groups, so both
// are tested. When this is false the group is ignored everywhere in the report.
bool TGridMainBook::GroupMode() const { return GroupsEnabled && !BuhRepGroup().isEmpty(); }

int TGridMainBook::Execute() {
  // Set before the base class takes over, because EditFilter and GroupMode depend on it.
  GroupsEnabled = BuhSection() && BuhSection()->UsesAccountGroups();
  return TGridTools::Execute();
}

bool TGridMainBook::EditFilter() {
  TFormFltMBook f(this);
  f.GroupsAvailable = GroupsEnabled;
  f.SetDateBeg(BuhRepDateBeg());
  f.SetDateEnd(BuhRepDateEnd());
  f.SetCurBaseAcc(BuhRepAcc());
  f.SetCurGrp(BuhRepGroup());
  f.SetSrcFin(BuhRepSrcFin());
  f.CouFilter = FltCou;
  f.SetByBranch(ByBranch ? 1 : 0);
  if (!f.Run()) return false;
  BuhRepDateBeg() = f.DateBeg();
  BuhRepDateEnd() = f.DateEnd();
  BuhRepAcc() = f.CurBaseAcc();
  BuhRepGroup() = f.CurGrp();
  BuhRepSrcFin() = f.SrcFin();
  ByBranch = f.ByBranch() != 0;
  return true;
}

// Takes every journal of the plan, with or without turnover; BuildTable sets HasDeb and HasCre at
// its end. Sorting by Shifr fixes the order of the columns on screen.
void TGridMainBook::ReadJournals(TAmbQuery* Query) {
  FJournals.clear();
  RunQueryLines(Query, true, {QStringLiteral("SELECT Id,Shifr FROM BUHZHO WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
                                  QStringLiteral(" ORDER BY Shifr")});
  for (Query->First(); !Query->Eof(); Query->Next()) {
    TJournal j;
    j.Id = Query->Fields(0)->AsInteger();
    j.Shifr = Query->Fields(1)->AsString().trimmed();
    FJournals << j;
  }
  Query->Close();
}

QString TGridMainBook::PeriodEntriesSql() const {
  // The period's entries in one pass for the balances and every journal: summed by the pair of
  // accounts first, where the server reads in parallel and meets a few hundred groups, then
  // spread a row a side. The calculator takes the amounts rounded to kopecks, the journal
  // columns the entries' own amounts.
  // The sides' centres only where a centre is broken down or tested.
  QString cou;
  // Only whether this condition is empty matters here. The condition itself is applied later, in
  // JournalColumnsSql.
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Reg"));
  const bool regs = ByBranch || !cou.isEmpty();
  // The same list serves the inner SELECT and its GROUP BY, so a key added here reaches both.
  QStringList keys{QStringLiteral("Prv.Deb"), QStringLiteral("Prv.Cre"), QStringLiteral("Prv.BudCode"), QStringLiteral("Prv.ZhoCode")};
  if (regs) keys << QStringLiteral("Prv.DebReg") << QStringLiteral("Prv.CreReg");
  const QString dates = SqlDateRangeCond(QStringLiteral("Prv.DateReg"), BuhRepDateBeg(), BuhRepDateEnd());
  // An entry of 100 from account A to account B becomes two rows: Side 1 with A and Side 2 with B.
  // Two entries of 10.004 give SumPrv 20.00 but Exact 20.008. Without centres, Reg is still
  // created as a typed NULL, so the table keeps the same columns in both cases. The closing GROUP
  // BY goes by position and gains a fifth number when Reg is a real key.
  return QStringList{QStringLiteral("CREATE TEMP TABLE ") + kEntries + QStringLiteral(" AS SELECT x.Side,x.Path,G.BudCode,G.ZhoCode,") +
                         (regs ? QStringLiteral("x.Reg") : QStringLiteral("NULL::SMALLINT AS Reg")) +
                         QStringLiteral(",SUM(G.SumPrv) AS SumPrv,SUM(G.Exact) AS Exact"),
                     QStringLiteral("FROM (SELECT ") + keys.join(QLatin1Char(',')) +
                         QStringLiteral(",SUM(ROUND(Prv.SumPrv,2)) AS SumPrv,SUM(Prv.SumPrv) AS Exact FROM BUHPROV Prv"),
                     QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + (dates.isEmpty() ? QString() : QStringLiteral(" AND ") + dates) +
                         accrep::BudCond(QStringLiteral("Prv.BudCode")),
                     QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(',')) + QStringLiteral(") G"),
                     regs ? QStringLiteral("CROSS JOIN LATERAL (VALUES (1,G.Deb,G.DebReg),(2,G.Cre,G.CreReg)) x(Side,Path,Reg) GROUP BY 1,2,3,4,5")
                          : QStringLiteral("CROSS JOIN LATERAL (VALUES (1,G.Deb),(2,G.Cre)) x(Side,Path) GROUP BY 1,2,3,4")}
      .join(QLatin1Char('\n'));
}

QStringList TGridMainBook::JournalColumnsSql() const {
  // With no journals the UPDATE would have an empty SET list, so no statement is produced.
  if (FJournals.isEmpty()) return {};
  const QList<int>& src = BuhRepSrcFin();
  // Each side of the period's entries matched to the rows of its account and its parents; the
  // sums of all journals come out of the one grouped pass.
  QStringList sums, sets, any, ids;
  for (int i = 0; i < FJournals.size(); ++i) {
    const QString id = N(FJournals[i].Id);
    ids << id;
    // For a journal with Id 5 in first place, its Side 1 sums go to DbSum1 and its Side 2 sums to
    // CrSum1. A row without such entries gets NULL.
    sums << QStringLiteral("SUM(CASE WHEN e.Side=1 AND e.ZhoCode=") + id + QStringLiteral(" THEN e.SumPrv END) ") + Db(i + 1)
         << QStringLiteral("SUM(CASE WHEN e.Side=2 AND e.ZhoCode=") + id + QStringLiteral(" THEN e.SumPrv END) ") + Cr(i + 1);
    sets << Db(i + 1) + QStringLiteral("=Prv.") + Db(i + 1) << Cr(i + 1) + QStringLiteral("=Prv.") + Cr(i + 1);
    // Turnover in a single journal column is enough to keep a row. If one journal has 100 and
    // another -100, the debit turnover is 0, yet WithObor becomes 1 and the later DELETE spares
    // the account.
    any << QStringLiteral("COALESCE(Prv.") + Db(i + 1) + QStringLiteral(",0)<>0") << QStringLiteral("COALESCE(Prv.") + Cr(i + 1) + QStringLiteral(",0)<>0");
  }
  QString cou;
  // The leading AND is asked for here because the text is appended to an existing WHERE; it may
  // also be empty.
  CouCondition(QStringLiteral("AND"), OwnCouNo(), FltCou, cou, QStringLiteral("s.Reg"));
  // The sides are summed by account, journal (and centre) first, so that the join to the book's
  // rows meets one row per account.
  const QString reg = ByBranch ? QStringLiteral("COALESCE(s.Reg,0)") : QStringLiteral("0");
  QStringList l{QStringLiteral("UPDATE ") + kBook + QStringLiteral(" Dst SET ") + sets.join(QLatin1Char(',')) +
                    QStringLiteral(",WithObor=CASE WHEN COALESCE(Dst.WithObor,0)<>0 OR ") + any.join(QStringLiteral(" OR ")) +
                    QStringLiteral(" THEN 1 ELSE 0 END"),
                QStringLiteral("FROM (SELECT Dst.Path,COALESCE(Dst.IsReg,0) IsReg,COALESCE(Dst.Reg,0) Reg,") + sums.join(QLatin1Char(',')),
                QStringLiteral("FROM (SELECT s.Path Acc,") + reg + QStringLiteral(" Reg,s.ZhoCode,s.Side,SUM(s.Exact) SumPrv"),
                QStringLiteral("FROM ") + kEntries + QStringLiteral(" s")};
  // The plan is joined only when sources of finance are chosen, and the test concerns the account
  // of the side being counted, not the opposite one.
  if (!src.isEmpty()) l << QStringLiteral("LEFT OUTER JOIN buhplan SF ON ") + PlanIdCondSql(QStringLiteral("SF.Plan_Id")) + QStringLiteral(" AND SF.Path=s.Path");
  // The join matches an account to itself and its parents: an amount on 201.11 is added to the row
  // 201.11 and also to the row 201.
  l << QStringLiteral("WHERE s.ZhoCode IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')')
    << (src.isEmpty() ? QString() : QStringLiteral("AND ") + SrcFinSetCondition(src, QStringLiteral("SF.SrcFin"))) << cou
    << QStringLiteral("GROUP BY 1,2,3,4) e")
    << QStringLiteral("JOIN ") + kBook + QStringLiteral(" Dst ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("e.Acc"), QStringLiteral("Dst.Path")) +
           QStringLiteral(" AND COALESCE(Dst.NN,0)=0");
  // A centre row takes its own centre's entries only.
  if (ByBranch) l << QStringLiteral("AND (COALESCE(Dst.IsReg,0)=0 OR e.Reg=COALESCE(Dst.Reg,0))");
  // Path, IsReg and Reg together identify a book row. The COALESCE calls are needed on both sides
  // of the match, since NULL never equals NULL and such rows would miss their sums.
  l << QStringLiteral("GROUP BY 1,2,3) Prv")
    << QStringLiteral("WHERE Dst.Path=Prv.Path AND COALESCE(Dst.IsReg,0)=Prv.IsReg AND COALESCE(Dst.Reg,0)=Prv.Reg;");
  return l;
}

// The steps depend on each other: the journals define the table's columns, the calculation creates
// and fills the table, and only then can the journal sums, the clean-up and the total follow.
void TGridMainBook::BuildTable(TAmbQuery* Query) {
  TGridMessage::AddLine(QStringLiteral("Чтение (") + QStringLiteral("Журналы операций") + QLatin1Char(')'));
  ReadJournals(Query);
  QStringList cols;
  for (int i = 0; i < FJournals.size(); ++i)
    cols << QLatin1Char(',') + Db(i + 1) + QStringLiteral(" NUMERIC(19,4) NULL,") + Cr(i + 1) + QStringLiteral(" NUMERIC(19,4) NULL");
  TGridMessage::AddLine(QStringLiteral("Считываем счета по фильтру"));
  const QString acc = BuhRepAcc();
  const QString grp = GroupMode() ? BuhRepGroup() : QString();
  const QString shifr = QStringLiteral("Acc.Shifr COLLATE \"C\"");
  // The table, its accounts and the period's entries go in the calculation's first round trip
  // and share its snapshot: the journal columns add up to the turnovers beside them.
  QStringList l{QStringLiteral("CREATE TEMP TABLE ") + kBook + QStringLiteral("(WithObor SMALLINT NULL,NN SMALLINT NULL DEFAULT 0,") +
                    BalanceTableColumnsSql() + cols.join(QString()) + QStringLiteral(");"),
                QStringLiteral("CREATE INDEX tmp_MainBookByPath ON ") + kBook + QStringLiteral("(path);"),
                QStringLiteral("INSERT INTO ") + kBook + QStringLiteral("(NN,Path,BudCode) SELECT DISTINCT 0,Acc.Path,") + N(CurrentBudCode()),
                QStringLiteral("FROM buhplan Acc")};
  // An account found in several matching groups is joined more than once; the DISTINCT above keeps
  // it to one row.
  if (!grp.isEmpty()) l << QStringLiteral("JOIN BuhAccGrp Grp ON Acc.Path=Grp.Acc AND Acc.Plan_Id=Grp.Plan_Id");
  l << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"));
  // A group lists accounts with exactly one dot in the path. A chosen account lists itself and its
  // direct children: for 201, path 201.11 with Shifr 11 matches '201.'||'11', while 201.11.1 with
  // Shifr 1 is compared with 201.1 and left out. With neither, the top two levels are listed.
  if (!grp.isEmpty())
    l << QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Grp.Grp"), grp) + QStringLiteral(" AND (Acc.Path LIKE '%.%' AND NOT Acc.Path LIKE '%.%.%')");
  else if (!acc.isEmpty())
    l << QStringLiteral("AND (Acc.Path=") + SqlStrLiteral(acc) + QStringLiteral(" OR Acc.Path=") + SqlStrLiteral(acc + QLatin1Char('.')) + QStringLiteral("||") +
             shifr + QLatin1Char(')');
  else l << QStringLiteral("AND (Acc.Path=") + shifr + QStringLiteral(" OR (Acc.Path LIKE '%.%' AND NOT Acc.Path LIKE '%.%.%'))");
  // The semicolon closes the INSERT before the statement that creates the entries table. That
  // table is made even when a date is missing, because the journal columns read it in any case.
  l << BuhRepSrcFinCond(BuhRepSrcFin(), QStringLiteral("Acc")) << accrep::RptDelCond(QStringLiteral("Acc")) << QStringLiteral(";") << PeriodEntriesSql();
  TBuhOstCalc calc;
  calc.ShowProgress = true;
  calc.TableName = QStringLiteral("#MainBook");
  // The sources of finance and the centre settings must be the ones JournalColumnsSql uses, or the
  // balances and the journal columns of a row would cover different entries.
  calc.SrcFinSet = BuhRepSrcFin();
  calc.CouNo = OwnCouNo();
  calc.CouFilter = FltCou;
  calc.ByReg = ByBranch;
  calc.DateBeg = BuhRepDateBeg();
  calc.DateEnd = BuhRepDateEnd();
  // The calculator's turnover bounds are both dates; the shared read's are the report's.
  if (!calc.DateBeg.IsZero() && !calc.DateEnd.IsZero()) calc.PeriodEntries = kEntries;
  calc.Before = l;
  calc.Calculate();
  TGridMessage::AddLine(QStringLiteral("Обороты по колонкам"));
  // One list supplies both the target columns and the SUM expressions of the total row, so the two
  // cannot drift apart.
  QStringList sums{QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"), QStringLiteral("CrObor"), QStringLiteral("DbEnd"),
                   QStringLiteral("CrEnd")};
  for (int i = 0; i < FJournals.size(); ++i) sums << Db(i + 1) << Cr(i + 1);
  // The UPDATE has to precede the DELETE, which relies on the WithObor mark it sets.
  QStringList rest = JournalColumnsSql();
  rest << QStringLiteral("DELETE FROM ") + kBook
       << QStringLiteral("WHERE COALESCE(WithObor,0)=0 AND COALESCE(DbBeg,0)=0 AND COALESCE(CrBeg,0)=0 AND COALESCE(DbObor,0)=0 AND "
                         "COALESCE(CrObor,0)=0;");
  // A report on one account gets no total row. Otherwise parents already contain their children:
  // with 201 at 100 and 201.11 at the same 100, only 201 is added and the total is 100, not 200. A
  // group lists second-level accounts alone, so there the test for a dot would drop every row and
  // is left out.
  if (acc.isEmpty()) {
    TGridMessage::AddLine(QStringLiteral("Обороты по итого"));
    QStringList exprs;
    for (const QString& c : sums) exprs << QStringLiteral("SUM(") + c + QLatin1Char(')');
    // The top-level accounts (every listed account of a group), never the centre rows.
    rest << QStringLiteral("INSERT INTO ") + kBook + QStringLiteral("(NN,Name,") + sums.join(QLatin1Char(',')) + QLatin1Char(')')
         << QStringLiteral("SELECT 1,'ИТОГО',") + exprs.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kBook + QStringLiteral(" WHERE NN=0") +
                (grp.isEmpty() ? QStringLiteral(" AND NOT Path LIKE '%.%'") : QString()) + (ByBranch ? QStringLiteral(" AND COALESCE(IsReg,0)=0") : QString());
  }
  accrep::Exec(Query, rest);
  // Which journal columns have turnover, in one probe.
  QStringList probes;
  // Two probes per journal, debit then credit. bool_or gives NULL when there are no rows or only
  // NULL values, hence the COALESCE to false.
  for (int i = 0; i < FJournals.size(); ++i)
    probes << QStringLiteral("COALESCE(bool_or(") + Db(i + 1) + QStringLiteral("<>0),false)") << QStringLiteral("COALESCE(bool_or(") + Cr(i + 1) +
                                                                                                  QStringLiteral("<>0),false)");
  if (!probes.isEmpty()) {
    RunQueryLines(Query, true, {QStringLiteral("SELECT ") + probes.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kBook + QStringLiteral(" WHERE NN=0")});
    for (int i = 0; i < FJournals.size(); ++i) {
      // Read back in the order of the probes: the third journal (i=2) takes fields 4 and 5. The
      // aggregate query returns exactly one row even for an empty book, so no check for the end is
      // needed.
      FJournals[i].HasDeb = Query->Fields(2 * i)->AsBoolean();
      FJournals[i].HasCre = Query->Fields(2 * i + 1)->AsBoolean();
    }
    Query->Close();
  }
  TGridMessage::AddLine(QStringLiteral("Расчет закончен"));
}

void TGridMainBook::PrepareQuery() {
  accrep::BuildOnWorkTables(
      WorkTables(),
      [&](TAmbQuery* Query) {
        BuildTable(Query);
        // The set of journal columns depends on the data just built, so the grid's columns are
        // rebuilt on each run.
        SetRebuildColumns(true);
        PrepareAndOpenQuery();
      },
      QStringLiteral("Главная книга"));
}

void TGridMainBook::BuildQuery() {
  // NN puts the total last, and IsReg and Reg order the rows that share a path. All journal
  // columns are fetched, including those GetColumns leaves out.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kBook, QStringLiteral("ORDER BY NN,Path"), QStringLiteral(",IsReg,Reg")});
}

// Each item is caption, field and width. GridDblClick takes the captions apart again, so a changed
// fixed caption must be changed in its set too, and a journal caption must stay "Дб " or "Кр "
// followed by Shifr.
void TGridMainBook::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Счет;Path;15") << QStringLiteral("Название счета;Name;30") << QStringLiteral("Дб Нач.сальдо;DbBeg;10")
       << QStringLiteral("Кр Нач.сальдо;CrBeg;10");
  for (int i = 0; i < FJournals.size(); ++i) {
    if (FJournals[i].HasDeb) List << QStringLiteral("Дб ") + FJournals[i].Shifr + QLatin1Char(';') + Db(i + 1) + QStringLiteral(";10");
    if (FJournals[i].HasCre) List << QStringLiteral("Кр ") + FJournals[i].Shifr + QLatin1Char(';') + Cr(i + 1) + QStringLiteral(";10");
  }
  List << QStringLiteral("Дб Итого;DbObor;10") << QStringLiteral("Кр Итого;CrObor;10") << QStringLiteral("Дб Кон.сальдо;DbEnd;10")
       << QStringLiteral("Кр Кон.сальдо;CrEnd;10");
}

void TGridMainBook::SetTemplateDefFields(const QStringList& Columns) {
  // The journal columns change between builds: the list is applied even when it looks the same.
  TGridTools::SetTemplateDefFields(QStringList());
  TGridTools::SetTemplateDefFields(Columns);
}

void TGridMainBook::AfterReopen() {
  TGridTools::AfterReopen();
  QString t = QStringLiteral("Главная книга ") + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  // The group wins over the account, the same precedence as in BuildTable.
  if (GroupMode()) t += QStringLiteral(" по счету ") + BuhRepGroup();
  else if (!BuhRepAcc().isEmpty()) t += QStringLiteral(" по счету ") + BuhRepAcc();
  setWindowTitle(t);
}

void TGridMainBook::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // Centre rows exist only in the breakdown by centre. The handlers change just the displayed
  // text: Path keeps its value in the data, which GridDblClick needs on a centre row.
  if (!DataSet || !ByBranch) return;
  TField* isReg = DataSet->FindField(QStringLiteral("IsReg"));
  TField* reg = DataSet->FindField(QStringLiteral("Reg"));
  if (!isReg || !reg) return;
  if (TField* path = DataSet->FindField(QStringLiteral("Path")))
    path->OnGetText = [=](TField& F, QString& Text, bool) { Text = isReg->AsInteger() != 0 ? QString() : F.AsString(); };
  if (TField* name = DataSet->FindField(QStringLiteral("Name")))
    name->OnGetText = [=](TField& F, QString& Text, bool) {
      Text = F.AsString();
      if (isReg->AsInteger() == 0) return;
      const int r = reg->AsInteger();
      // Zero stands for entries whose side has no centre.
      Text = r == 0 ? QStringLiteral("  0 - ЦОУ не определен") : QStringLiteral("  ") + CouNumberText(r);
    };
}

void TGridMainBook::GridDblClick() {
  TDataSet* ds = GetDataSet();
  const QString title = accrep::SelectedCaption(Grid, ds);
  if (title.isEmpty()) return;
  const QString path = ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed();
  // The total row is inserted without a path, so a double click on it ends here.
  if (path.isEmpty()) return;
  static const QSet<QString> fixed{QStringLiteral("Счет"),          QStringLiteral("Название счета"), QStringLiteral("Дб Нач.сальдо"),
                                   QStringLiteral("Кр Нач.сальдо"), QStringLiteral("Дб Итого"),       QStringLiteral("Кр Итого"),
                                   QStringLiteral("Дб Кон.сальдо"), QStringLiteral("Кр Кон.сальдо")};
  if (fixed.contains(title)) return;
  // In "Дб 6" the first space is at 2, so the text from 3 on, "6", is the journal's Shifr. Without
  // a second space the length is -1, which takes the rest of the caption.
  const int from = title.indexOf(QLatin1Char(' '));
  if (from < 0) return;
  const int to = title.indexOf(QLatin1Char(' '), from + 1);
  const QString shifr = title.mid(from + 1, to < 0 ? -1 : to - from - 1);
  int id = 0;
  for (const TJournal& j : FJournals)
    if (j.Shifr == shifr) id = j.Id;
  // No journal with this Shifr was found, so there is nothing to open.
  if (id == 0) return;
  const bool debit = title.startsWith(QStringLiteral("Д"));
  TGridProvDblClick drill(this);
  drill.DateFrom = BuhRepDateBeg();
  drill.DateTo = BuhRepDateEnd();
  // The head centre's choice comes first, then the workstation's own centre, and last the centre
  // of the clicked row.
  if (FltCou) drill.CentreFilter = FltCou;
  else if (OwnCouNo() != 0) drill.CentreNo = OwnCouNo();
  else if (TField* reg = ds->FindField(QStringLiteral("Reg"))) drill.CentreNo = reg->AsInteger();
  // With no centre to apply, the list's own centre filter is switched off so that it does not
  // narrow the entries.
  if (drill.CentreNo == 0 && !FltCou)
    if (TGridProvBySum* list = drill.ProvList())
      if (list->FltHeadCou) list->FltHeadCou->SetIsOn(false);
  drill.ZhoCode = id;
  // The list tests a centre on either side; the book counted the side's own centre only, and a
  // centre row only its own centre.
  const QString side = debit ? QStringLiteral("Prv.DebReg") : QStringLiteral("Prv.CreReg");
  // The condition is rebuilt with the arguments used for the book, but on the clicked side's
  // column.
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, side);
  if (!cou.isEmpty()) accrep::AddCond(&drill, cou);
  TField* isReg = ds->FindField(QStringLiteral("IsReg"));
  if (ByBranch && isReg && isReg->AsInteger() != 0)
    accrep::AddCond(&drill, QStringLiteral("COALESCE(") + side + QStringLiteral(",0)=") + SqlIntLiteral(ds->FieldByName(QStringLiteral("Reg"))->AsInteger()));
  const QSet<int> src(BuhRepSrcFin().begin(), BuhRepSrcFin().end());
  // The account and the sources of finance go to the clicked side alone, as the journal column
  // tested nothing on the opposite account.
  if (debit) {
    drill.DebAccounts = accrep::AccountsValue(path);
    drill.DebSrcFins = src;
  } else {
    drill.CreAccounts = accrep::AccountsValue(path);
    drill.CreSrcFins = src;
  }
  // The hook receives a pointer to a local object that is destroyed on return, so it must finish
  // with it before coming back.
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}
