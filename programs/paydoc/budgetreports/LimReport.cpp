/*
 * Builds budget limit execution reports from accounting entries by way of a temporary table. Each
 * step inserts sums into one figure column under a nonzero NN, and BuildTable then folds these
 * rows into one row per CBC and COSGU and adds the totals. TGridLimReport holds this frame
 * together with the headers, legend, filter and double-click handling, while TGridLimExec supplies
 * the steps, formulas and captions of one report. The period and switches sit in static states
 * outside the windows, so they outlast a window. Reopen drops the table when the build ends or
 * fails.
 */
#include "LimReport.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BudgetReportSql.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "DateUtils.h"
#include "FormFltLimExec.h"
#include "FormSetAccFoAnIspBud.h"
#include "FormProvs.h"
#include "GridProvDblClick.h"
#include "GridTemplate.h"
#include "GridZakHdr.h"
#include "GridZakPlanHdr.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>
#include <memory>

// The hooks are replaceable functions, so the way a list is shown can be changed without touching
// the grids. This one receives lists that GridDblClick owns on its stack, so it must be finished
// with them when it returns.
std::function<void(TGridProvDblClick*, TGridProvDblClick*, const QString&, const QString&)> LimShowEntriesHook =
    [](TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& TopTitle, const QString& BottomTitle) {
      ShowEntryLists(Top, Bottom, TopTitle, BottomTitle);
    };
// This hook and the next start out empty. Calling an empty std::function throws, so test it first.
std::function<void(QWidget*, const QString&)> ShowWaitOrdersHook;
std::function<void(QWidget*, const QString&)> ShowAccOrdersHook;
std::function<void(QWidget*, const QString&)> ShowPlanPositionsHook = [](QWidget* Owner, const QString& Condition) {
  auto* list = new TGridZakPlanHdr(Owner);
  // The list is created on the heap and no pointer to it is kept here, so closing it is what frees
  // it.
  list->setAttribute(Qt::WA_DeleteOnClose, true);
  list->setWindowModality(Qt::ApplicationModal);
  list->SetActions(MakeActionSet({actView, actSort}));
  list->AskFilter = false;
  list->FixedCondition = Condition;
  list->Execute();
};

namespace {

// The starting period runs from 1 January of the current year to today. It is worked out when a
// state is first asked for, and is not moved on if the program stays open past midnight.
TLimReportState NewState() {
  TLimReportState s;
  const TDateTime today = TDateTime::Today();
  s.DateBeg = TDateTime::EncodeDate(today.Year(), 1, 1);
  s.DateEnd = today;
  return s;
}

QString L(const char* Text) { return QString::fromUtf8(Text); }

// SUM over rows where a column is NULL throughout gives NULL, and NULL in a subtraction wipes out
// the whole result. R("Rashod") gives COALESCE(SUM(Rashod),0), so a figure without entries counts
// as zero in a formula.
QString Z(const QString& Expr) { return QStringLiteral("COALESCE(") + Expr + QStringLiteral(",0)"); }
QString SumOf(const QString& Column) { return QStringLiteral("SUM(") + Column + QLatin1Char(')'); }
QString R(const QString& Column) { return Z(SumOf(Column)); }

QString Acc(const QString& Setting) { return ReportAccountValue(Setting); }

}  // namespace

QString DrillDebCre(const QString& Deb, const QString& Cre) { return L(": Дебет ") + Deb + L(" Кредит ") + Cre; }

QString DrillDebExclCre(const QString& Deb, const QString& Cre) { return L(": Дебет ") + Deb + L(" кроме Кредит ") + Cre; }

// One state per report, created on the first call and returned by reference. Changes made through
// the reference are seen by every later caller, including a window opened afterwards.
TLimReportState& LimExecState() {
  static TLimReportState s = NewState();
  return s;
}

TLimReportState& LimWaitState() {
  static TLimReportState s = NewState();
  return s;
}

TLimReportState& LimLSState() {
  static TLimReportState s = NewState();
  return s;
}

TLimReportState& LimAccState() {
  static TLimReportState s = NewState();
  return s;
}

TLimReportState& LimBOState() {
  static TLimReportState s = NewState();
  return s;
}

// Replaces the digit 1 right after the point with N, for accounts whose point follows three
// characters. "501.13" with N = 2 keeps "501.", puts 2 in place of the 1 and appends "3", giving
// "501.23". An account of another shape, such as "501.23" or "50.113", returns an empty string.
QString PlanYearAccount(const QString& Account, int N) {
  if (Account.indexOf(QLatin1Char('.')) != 3 || Account.indexOf(QLatin1String(".1")) != 3) return {};
  return Account.left(4) + QString::number(N) + Account.mid(5);
}

// The month is that of DateEnd, cut at DateBeg. For 1 January to 20 March the result is 1 March;
// for 15 March to 20 March it is 15 March, so the month figure never reaches back before the
// period. Without an end date there is no month to take, and DateBeg is returned.
TDateTime MonthStart(TDateTime DateBeg, TDateTime DateEnd) {
  if (DateEnd.IsZero()) return DateBeg;
  const TDateTime first = TDateTime::EncodeDate(DateEnd.Year(), DateEnd.Month(), 1);
  return DateBeg.Value() > first.Value() ? DateBeg : first;
}

// Both the sums and the double-click conditions go through this function, so a change in how
// sub-accounts match reaches the two together.
QString LimAccountCond(const QString& Field, const QString& Account) { return AccOrSubAccCondSql(Field, Account); }

// An empty result means the mode sets no restriction; callers test for that before adding an AND.
QString CouClosedCond(int Mode, const QString& Field) { return FlagCondSql(Mode, Field); }

// KeyCond ties the subquery to the outer row and must name the centre table by its alias Reg. An
// empty result stands for no restriction, and the caller has to leave the condition out.
QString CouClosedExists(int Mode, const QString& KeyCond) {
  const QString flag = CouClosedCond(Mode, QStringLiteral("Reg.IsClose"));
  if (flag.isEmpty()) return {};
  TCouRef* ref = CouRef();
  const QString table = ref ? ref->GetTableName() : QStringLiteral("tmp_Cou");
  return QStringLiteral("EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" Reg WHERE (") + KeyCond + QStringLiteral(") AND ") + flag +
         QLatin1Char(')');
}

// Returns one INSERT that fills a single figure column; the table's other figures stay NULL in
// these rows. An empty string means there is nothing to run. An empty account in the step leaves
// that side untested, whereas one that is present but counts as unset cancels the whole step.
QString EntrySumsSql(const TEntryStep& Step, const TLimStepContext& Context) {
  // Without either account the step would sum every entry of the chart.
  if (Step.Deb.isEmpty() && Step.Cre.isEmpty()) return {};
  // An unset setting adds nothing, even as the credit the step leaves out.
  for (const QString* a : {&Step.Deb, &Step.Cre, &Step.ExclCre})
    if (!a->isEmpty() && IsEmptyAccount(*a)) return {};
  // Side chooses whose codes the sum is filed under, independently of which accounts are tested.
  // The Otozvano steps test both debit and credit but use the credit side, so their sums go to the
  // rows of CreCBC and CreCOSGU.
  const bool deb = Step.Side == TEntrySide::Debit;
  // Missing and empty codes become one group. The same expression must stand in both SELECT and
  // GROUP BY, or the database rejects the query.
  const QString cbc = QStringLiteral("COALESCE(Prv.") + (deb ? QStringLiteral("DebCBC") : QStringLiteral("CreCBC")) + QStringLiteral(",'')");
  const QString cosgu =
      QStringLiteral("COALESCE(Prv.") + (deb ? QStringLiteral("DebCOSGU") : QStringLiteral("CreCOSGU")) + QStringLiteral(",'')");
  QString sql = QStringLiteral("INSERT INTO ") + Context.Table + QStringLiteral("(NN,CBC,COSGU,") + Step.Column + QStringLiteral(") SELECT ") +
                SqlIntLiteral(Step.NN) + QLatin1Char(',') + cbc + QLatin1Char(',') + cosgu + QStringLiteral(",SUM(Prv.SumPrv) FROM BUHPROV Prv");
  // The joins supply the aliases DebReg and CreReg that the closed-centre condition below refers
  // to, so both parts depend on the same flag.
  if (Context.ClosedJoin) {
    TCouRef* ref = CouRef();
    sql += QLatin1Char(' ') + ref->GetJoin(QStringLiteral("DebReg"), QStringLiteral("Prv.DebReg")) + QLatin1Char(' ') +
           ref->GetJoin(QStringLiteral("CreReg"), QStringLiteral("Prv.CreReg"));
  }
  sql += QStringLiteral(" WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  if (CurrentBudCode() != 0) sql += QStringLiteral(" AND Prv.BudCode=") + SqlIntLiteral(CurrentBudCode());
  QString debCou, creCou;
  CouCondition(QString(), Context.CouNo, nullptr, debCou, QStringLiteral("Prv.DebReg"));
  // No debit condition means that all centres are wanted. Otherwise one matching side is enough,
  // so an entry between two centres counts for each of them.
  if (!debCou.isEmpty()) {
    CouCondition(QString(), Context.CouNo, nullptr, creCou, QStringLiteral("Prv.CreReg"));
    sql += QStringLiteral(" AND ((") + debCou + QStringLiteral(") OR (") + creCou + QStringLiteral("))");
  }
  if (Context.ClosedJoin) {
    const QString d = CouClosedCond(Context.CouClosedMode, QStringLiteral("DebReg.IsClose"));
    // Here too, one side in the requested state is enough for the entry to count.
    if (!d.isEmpty())
      sql += QStringLiteral(" AND ((") + d + QStringLiteral(") OR (") + CouClosedCond(Context.CouClosedMode, QStringLiteral("CreReg.IsClose")) +
             QStringLiteral("))");
  }
  if (!Step.Deb.isEmpty()) sql += QStringLiteral(" AND ") + LimAccountCond(QStringLiteral("Prv.Deb"), Step.Deb);
  if (!Step.Cre.isEmpty()) sql += QStringLiteral(" AND ") + LimAccountCond(QStringLiteral("Prv.Cre"), Step.Cre);
  // Takes out entries credited to this account or its sub-accounts; it is how restorations are
  // separated from financing received on the same debit account.
  if (!Step.ExclCre.isEmpty()) sql += QStringLiteral(" AND (NOT (") + LimAccountCond(QStringLiteral("Prv.Cre"), Step.ExclCre) + QStringLiteral("))");
  sql += ReportDateBounds(QStringLiteral("Prv.DateReg"), Step.From, Step.To);
  sql += QStringLiteral(" GROUP BY ") + cbc + QLatin1Char(',') + cosgu;
  return sql;
}

// ==== TGridLimReport ====

TGridLimReport::TGridLimReport(QWidget* Parent) : TGridPrint(Parent) {
  UseStandardPrint = true;
  GridTemplate->Version = 6;
  GridTemplate->SetAutoWidth(false);
  Grid->HeaderLines = 3;
  SetStoreColumns(true);
  // A new window starts with the workstation's own centre. Unlike the period, the centre belongs
  // to the window and is not kept in the shared state.
  CouNo = OwnCouNo();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("NN");
  resize(1100, 480);
}

TGridLimReport::~TGridLimReport() = default;

QString TGridLimReport::WorkTable() const { return TempTableName(QStringLiteral("#Tmp")); }

// Collects what a step needs from the window, so EntrySumsSql can build its text without knowing
// the grid. In a report without the closed-centre choice ClosedJoin is false, and the mode passed
// along has no effect.
TLimStepContext TGridLimReport::StepContext() const {
  TLimStepContext c;
  c.Table = WorkTable();
  c.CouNo = CouNo;
  c.ClosedJoin = UsesClosedChoice();
  c.CouClosedMode = State().CouClosedMode;
  return c;
}

void TGridLimReport::AddEntrySums(TAmbQuery& Query, const TEntryStep& Step) {
  const QString sql = EntrySumsSql(Step, StepContext());
  if (!sql.isEmpty()) RunReportStep(Query, sql);
}

void TGridLimReport::DropTable() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&q, WorkTable());
}

// NN tells the stages apart. Steps must write a nonzero NN, because the grouped rows are inserted
// as 0 and the raw ones are then deleted by NN<>0. A step that used 0 would survive the deletion
// and be counted again in the total.
void TGridLimReport::BuildTable() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
  const QString t = WorkTable();
  const QStringList figures = Figures();
  QStringList cols{QStringLiteral("NN SMALLINT NULL"), QStringLiteral("CBC VARCHAR(25) NULL"), QStringLiteral("COSGU VARCHAR(3) NULL")};
  for (const QString& f : figures) cols << f + QStringLiteral(" NUMERIC(19,4) NULL");
  // A table left from an earlier build would make the CREATE fail.
  DropTableQuiet(&q, t);
  RunReportStep(q, QStringLiteral("CREATE TEMP TABLE ") + t + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1Char(')'));
  RunSteps(q);
  QStringList exprs, sums;
  for (const QString& f : figures) {
    // These expressions are evaluated over the raw step rows, not over each other's results, so a
    // formula sees the figures as the steps wrote them.
    exprs << GroupingExpr(f);
    sums << SumOf(f);
  }
  const QString list = figures.join(QLatin1Char(','));
  RunReportStep(q, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,CBC,COSGU,") + list + QStringLiteral(") SELECT 0,CBC,COSGU,") +
              exprs.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + t + QStringLiteral(" GROUP BY CBC,COSGU"));
  RunReportStep(q, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NN<>0"));
  // Only grouped rows are left by now, so a plain SUM suits derived figures as well: remainders of
  // 750 and 50 total 800. An aggregate without GROUP BY always yields a row, so the total appears
  // with empty figures even when no entry was found.
  RunReportStep(q, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 1,") + sums.join(QLatin1Char(',')) +
              QStringLiteral(" FROM ") + t);
  // The second total copies the first rather than summing again, which would take in the total row
  // itself and double the figures.
  if (HasSecondTotal())
    RunReportStep(q, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,") + list + QStringLiteral(") SELECT 2,") + list + QStringLiteral(" FROM ") +
                t + QStringLiteral(" WHERE NN=1"));
}

// The table must be filled before the query that reads it is prepared.
void TGridLimReport::PrepareQuery() {
  BuildTable();
  SetRebuildColumns(!ColumnsLoaded);
  TGridPrint::PrepareQuery();
}

void TGridLimReport::BuildQuery() {
  TGridPrint::BuildQuery();
  // PPP, FKR, KCSR and KVR are selected as empty strings just so that fields of these names exist;
  // SetupFields derives their text from CBC. Sorting by NN first puts the code rows (0) above the
  // total (1) and the second total (2).
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("'' PPP,'' FKR,'' KCSR,'' KVR,"), QStringLiteral("NN,CBC,COSGU,"), SelectList(),
                         QStringLiteral("FROM ") + WorkTable(), QStringLiteral("ORDER BY NN,CBC,COSGU")});
}

// The table is dropped on both ways out, and an error is passed on after the cleanup.
void TGridLimReport::Reopen() {
  // The working table lives for one build: the grid's rows are read by then.
  try {
    TGridPrint::Reopen();
  } catch (...) {
    DropTable();
    throw;
  }
  DropTable();
}

void TGridLimReport::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  List << L("ППП;PPP;6") << L("ФКР;FKR;7") << L("КЦСР;KCSR;10") << L("КВР;KVR;6") << L("КОСГУ;COSGU;8") << FigureColumnLines();
}

// Walks the columns from left to right with one group open at a time. HeaderGroupOf returns a
// caption to open a group, "-" to leave grouping, or an empty string to stay where it is. In
// TGridLimExec's listed order BA_Year opens a group that BA_Month joins, LBO_Year opens the next,
// and Zakup stands alone. Grouping thus depends on column order: a column moved behind another
// group's opener falls under that group.
void TGridLimReport::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  THeaderSection* group = nullptr;
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* c = columns[i];
    const QString field = c->FieldName();
    const QString opens = field.compare(QLatin1String("PPP"), Qt::CaseInsensitive) == 0 ? L("Код") : HeaderGroupOf(field);
    if (opens == QLatin1String("-")) {
      group = nullptr;
    } else if (!opens.isEmpty()) {
      group = top.Add();
      group->Caption = opens;
      group->Alignment = taCenter;
      group->WordWrap = true;
    }
    THeaderSection* leaf = group ? group->Sections.Add() : top.Add();
    leaf->Caption = c->Caption();
    // Ties the header cell to its grid column by position, so the header has to be rebuilt
    // whenever the columns are.
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = true;
  }
  Grid->HeaderLines = 3;
  // With the code columns in their listed order COSGU has index 4, and 5 columns are fixed.
  Grid->HeaderChanged();
  // The code columns stay in place while the figures scroll sideways.
  Grid->SetFixedCols(columns.IndexOf(columns.FindByFieldName(QStringLiteral("COSGU"))) + 1);
}

THeaderSection* TGridLimReport::AddHeaderSection(THeaderSections& Owner, const QString& Caption) {
  THeaderSection* s = Owner.Add();
  s->Caption = Caption;
  s->Alignment = taCenter;
  s->WordWrap = true;
  return s;
}

// Builds a header from a table of places instead of from openers. Keys of Places must be lower
// case, as the field name is lowered before the lookup. Groups are found again by caption, so
// columns that are apart still share one group, while the leaves keep their own column index.
void TGridLimReport::BuildPlacedHeader(const QHash<QString, THeaderPlace>& Places) {
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  QHash<QString, THeaderSection*> groups;
  QHash<QString, THeaderSection*> middles;
  THeaderSection* last = nullptr;
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* c = columns[i];
    const auto it = Places.constFind(c->FieldName().toLower());
    // A column without a place goes straight under the group used last, not under its middle
    // section, or to the top level when no group exists yet.
    THeaderSection* parent = last;
    if (it != Places.constEnd()) {
      THeaderSection*& g = groups[it->Group];
      if (!g) g = AddHeaderSection(top, it->Group);
      last = g;
      parent = g;
      if (!it->Middle.isEmpty()) {
        // The key includes the group, so equal middle captions in two groups remain two sections.
        THeaderSection*& m = middles[it->Group + QLatin1Char('|') + it->Middle];
        if (!m) m = AddHeaderSection(g->Sections, it->Middle);
        parent = m;
      }
    }
    THeaderSection* leaf = AddHeaderSection(parent ? parent->Sections : top, c->Caption());
    leaf->ColumnIndex = i;
  }
  Grid->HeaderLines = 2;
  Grid->HeaderChanged();
}

void TGridLimReport::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  TField* cbc = DataSet->FindField(QStringLiteral("CBC"));
  TField* nn = DataSet->FindField(QStringLiteral("NN"));
  if (!cbc || !nn) return;
  // Makes a text handler that cuts one part out of the current row's CBC. It ignores its own
  // field, which the query leaves empty.
  const auto part = [cbc](QString (*Cut)(const QString&)) {
    return [cbc, Cut](TField&, QString& Text, bool) { Text = Cut(cbc->AsString()); };
  };
  if (TField* f = DataSet->FindField(QStringLiteral("PPP"))) f->OnGetText = part(&CbcPPP);
  if (TField* f = DataSet->FindField(QStringLiteral("FKR"))) f->OnGetText = part(&CbcFKR);
  if (TField* f = DataSet->FindField(QStringLiteral("KCSR"))) f->OnGetText = part(&CbcKCSR);
  if (TField* f = DataSet->FindField(QStringLiteral("KVR"))) f->OnGetText = part(&CbcKVR);
  if (TField* f = DataSet->FindField(QStringLiteral("COSGU")))
    f->OnGetText = [nn](TField& F, QString& Text, bool) {
      // Total rows have no COSGU, so their label takes its place.
      const int kind = nn->AsInteger();
      Text = kind == 1 ? L("Итого") : kind == 2 ? L("Всего") : F.AsString();
    };
}

// The first record without text ends the legend, so the records have to be filled without gaps.
QStringList TGridLimReport::LegendLines() const {
  QStringList lines;
  for (const TLegendRecord& r : Legend) {
    if (r.Text.isEmpty()) break;
    lines << r.Text;
  }
  return lines;
}

// All records are cleared first, so a shorter legend leaves no lines of the previous one behind.
// Texts beyond the capacity of Legend are dropped.
int TGridLimReport::FillLegend() {
  for (TLegendRecord& r : Legend) r = TLegendRecord();
  const QStringList texts = LegendTexts();
  const QColor text = palette().color(QPalette::WindowText);
  for (int i = 0; i < texts.size() && i < int(Legend.size()); ++i) {
    Legend[size_t(i)].Text = texts[i];
    Legend[size_t(i)].Color = Qt::white;
    Legend[size_t(i)].FontColor = text;
  }
  return 1;
}

// Sets up one entry list with the accounts, period, centre and codes behind a cell. On false the
// list has been given a condition that matches nothing, and the remaining settings are left
// untouched.
bool TGridLimReport::SetupEntriesDrill(TGridProvDblClick* Drill, const TDrillList& List, const QString& Extra, TDateTime From, TDateTime To,
                                       const QString& Cbc, const QString& Cosgu) {
  // The list of a step that adds nothing is empty, as its cell is.
  bool unset = List.Deb.isEmpty() && List.Cre.isEmpty();
  for (const QString* a : {&List.Deb, &List.Cre, &List.ExclCre})
    if (!a->isEmpty() && IsEmptyAccount(*a)) unset = true;
  if (unset) {
    Drill->ExtraWhere = QStringLiteral("0=1");
    return false;
  }
  Drill->DateFrom = From;
  Drill->DateTo = To;
  Drill->CentreNo = CouNo;
  // All centres: the list leaves its default centres too.
  if (CouNo == 0)
    if (TGridProvBySum* list = Drill->ProvList())
      if (list->FltHeadCou) list->FltHeadCou->SetIsOn(false);
  const bool deb = List.Side == TEntrySide::Debit;
  QString extra = Extra;
  // The list's account filters take sub-accounts as the report's sums do; two accounts on the
  // list's side go into the condition, which a single account filter cannot hold.
  const QString& own = deb ? List.Deb : List.Cre;
  // With Side Debit, accounts A in Deb and B in OrAcc, and C in Cre, the condition becomes (A or
  // B) on the debit, DebAccounts stays unset and CreAccounts becomes "C*". The opposite side keeps
  // its ordinary filter.
  const bool either = !List.OrAcc.isEmpty() && !own.isEmpty();
  if (either) {
    const QString field = deb ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
    AppendAndCond(extra, QStringLiteral("(") + LimAccountCond(field, own) + QStringLiteral(" OR ") + LimAccountCond(field, List.OrAcc) +
                             QStringLiteral(")"));
  }
  if (!List.Deb.isEmpty() && !(either && deb)) Drill->DebAccounts = List.Deb + QLatin1Char('*');
  if (!List.Cre.isEmpty() && !(either && !deb)) Drill->CreAccounts = List.Cre + QLatin1Char('*');
  if (!List.ExclCre.isEmpty())
    AppendAndCond(extra, QStringLiteral("(NOT (") + LimAccountCond(QStringLiteral("Prv.Cre"), List.ExclCre) + QStringLiteral("))"));
  if (!Cbc.isEmpty()) {
    // Matches codes that begin with the row's CBC. The code is escaped so that a wildcard
    // character in it is taken literally, and only the appended % acts as one.
    const QString cond = SqlLikeCond(deb ? QStringLiteral("Prv.DebCbc") : QStringLiteral("Prv.CreCbc"),
                                     SqlLikeEscape(Cbc, TLikeMode::Literal) + QLatin1Char('%'));
    TGridProvBySum* list = Drill->ProvList();
    TFltSelect* field = list ? (deb ? list->FltDebCBC : list->FltCreCBC) : nullptr;
    // The condition goes to the list's own CBC field when it has one, otherwise into the extra
    // condition, so it is applied in either case.
    if (field) field->FixSQL = cond;
    else AppendAndCond(extra, cond);
  }
  Drill->ExtraWhere = extra;
  if (deb) Drill->SetDebCosgu(Cosgu);
  else Drill->SetCreCosgu(Cosgu);
  return true;
}

void TGridLimReport::GridDblClick() {
  TDataSet* ds = GetDataSet();
  TField* f = Grid->SelectedField();
  if (!ds || !ds->Active() || ds->IsEmpty() || !f) return;
  // Totals carry no codes to narrow the lists by, so a double click on them does nothing.
  if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 0) return;
  const QString field = f->FieldName();
  // Document columns come first: true means the click has been dealt with, and neither the entry
  // lists nor the refusal message follow.
  if (DrillDocuments(field)) return;
  TDrillColumn column;
  if (!DrillColumn(field, column)) {
    ShowMessage(L("Нельзя развернуть"));
    return;
  }
  const QString cbc = ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed();
  const QString cosgu = ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed();
  const TLimReportState& s = State();
  // Month columns are summed from MonthStart, so their lists have to begin there too.
  const TDateTime from = column.Month ? MonthStart(s.DateBeg, s.DateEnd) : s.DateBeg;
  // Both lists are always set up. When DrillColumn fills only Lower, the default Upper has no
  // accounts and SetupEntriesDrill makes it an empty list.
  TGridProvDblClick upper(this), lower(this);
  SetupEntriesDrill(&upper, column.Upper, DrillExtraHead(), from, s.DateEnd, cbc, cosgu);
  SetupEntriesDrill(&lower, column.Lower, DrillExtraHead(), from, s.DateEnd, cbc, cosgu);
  const QString top = column.Label + QLatin1Char(' ') + column.Upper.Suffix;
  if (LimShowEntriesHook) LimShowEntriesHook(&upper, &lower, top, column.Lower.Suffix);
}

bool TGridLimReport::EditFilter() {
  TLimReportState& s = State();
  TFormFltLimExec form(this);
  form.Setup(s.DateBeg, s.DateEnd, s.IsKazn, CouNo, s.CouClosedMode);
  // Cancelling returns before anything is written, so the shared state and the window's centre
  // keep their values.
  if (!form.Run()) return false;
  s.DateBeg = form.DateBeg();
  s.DateEnd = form.DateEnd();
  // The form is given every value, but a switch is taken back only if this report uses it;
  // otherwise the state keeps what it had.
  if (UsesTreasurySwitch()) s.IsKazn = form.IsKazn();
  if (UsesClosedChoice()) s.CouClosedMode = form.ClosedMode();
  CouNo = form.Reg();
  return true;
}

void TGridLimReport::Caption() {
  const TLimReportState& s = State();
  setWindowTitle(L("Исполнение лимитов бюджетных обязательств получателем средств бюджета") + QLatin1Char('\n') + L("за период ") +
                 PeriodText(false, s.DateBeg, s.DateEnd));
}

// The title names the period, which the filter may have changed, so it is set again after each
// reopening.
void TGridLimReport::AfterReopen() {
  TGridPrint::AfterReopen();
  Caption();
}

// ==== TGridLimExec ====

TGridLimExec::TGridLimExec(QWidget* Parent) : TGridLimReport(Parent) {
  setObjectName(QStringLiteral("GridLimExec"));
  Caption();
}

// These names become the columns of the working table, so each column named in a step, in
// SelectList or in a grouping formula has to be among them.
QStringList TGridLimExec::Figures() const {
  return QStringLiteral("LBO_Year LBO_Month Polucheno Otozvano Rashod RashodBA VosstanovLbo VosstanovBA OstLBO OstFin BA_Year BA_Month OstBA Zakup")
      .split(QLatin1Char(' '));
}

// Runs the report's steps in order, calling AfterFirstTwo, if given, once the first pair is in.
// Several steps may feed one column: LBO_Year gets one set of rows from Acc501_05 and another from
// Acc_501_12, and the grouping adds them up.
void TGridLimExec::RunEntrySteps(TAmbQuery& Query, const std::function<void()>& AfterFirstTwo) {
  const TLimReportState& s = State();
  const TDateTime month = MonthStart(s.DateBeg, s.DateEnd);
  QStringList missing;
  // Each account is named by its setting; a step on an unset one adds nothing and the setting is told.
  const auto step = [&](const char* Column, int NN, TEntrySide Side, const char* Deb, const char* Cre, const char* Excl, bool Month) {
    // A null setting name means that this side is not tested, which differs from a setting that is
    // named but unset. Only the latter is reported, and once even if several steps use it.
    const auto acc = [&missing](const char* Setting) {
      if (!Setting) return QString();
      const QString v = Acc(QLatin1String(Setting));
      if (IsEmptyAccount(v) && !missing.contains(QLatin1String(Setting))) missing << QLatin1String(Setting);
      return v;
    };
    AddEntrySums(Query, {.NN = NN, .Side = Side, .Column = QLatin1String(Column), .Deb = acc(Deb), .Cre = acc(Cre), .ExclCre = acc(Excl),
                         .From = Month ? month : s.DateBeg, .To = s.DateEnd});
  };
  const TEntrySide D = TEntrySide::Debit, C = TEntrySide::Credit;
  step("LBO_Year", 1, D, "Acc501_05", "Acc501_03", nullptr, false);
  step("LBO_Month", 1, D, "Acc501_05", "Acc501_03", nullptr, true);
  if (AfterFirstTwo) AfterFirstTwo();
  step("LBO_Year", 1, D, "Acc_501_12", "Acc501_03", nullptr, false);
  step("LBO_Month", 1, D, "Acc_501_12", "Acc501_03", nullptr, true);
  step("BA_Year", 1, D, "Acc503_05", "Acc503_03", nullptr, false);
  step("BA_Month", 1, D, "Acc503_05", "Acc503_03", nullptr, true);
  step("BA_Year", 1, D, "Acc_503_12", "Acc503_03", nullptr, false);
  step("BA_Month", 1, D, "Acc_503_12", "Acc503_03", nullptr, true);
  // Held in a variable because step takes a plain pointer; the bytes must stay alive until the
  // last call that uses them.
  const QByteArray vosst = VosstanovColumn().toLatin1();
  // The treasury account splits expense and restoration between LBO and BA through two settings.
  // The bank branch below has a single account and fills no BA expense columns.
  if (s.IsKazn) {
    step("Polucheno", 2, D, "Acc304_05", "Acc304_04", nullptr, false);
    step("Polucheno", 2, D, "Acc304_05", "Acc304_04_5", nullptr, false);
    step("Otozvano", 2, C, "Acc304_04", "Acc304_05", nullptr, false);
    step("Otozvano", 2, C, "Acc304_04_5", "Acc304_05", nullptr, false);
    step("Rashod", 2, C, nullptr, "Acc304_05_1", nullptr, false);
    step("RashodBA", 2, C, nullptr, "Acc304_05_2", nullptr, false);
    step(vosst.constData(), 2, D, "Acc304_05_1", nullptr, "Acc304_04", false);
    step("VosstanovBA", 2, D, "Acc304_05_2", nullptr, "Acc304_04", false);
  } else {
    step("Polucheno", 2, D, "Acc201_01", "Acc304_04", nullptr, false);
    step("Polucheno", 2, D, "Acc201_01", "Acc304_04_5", nullptr, false);
    step("Otozvano", 2, C, "Acc304_04", "Acc201_01", nullptr, false);
    step("Otozvano", 2, C, "Acc304_04_5", "Acc201_01", nullptr, false);
    step("Rashod", 2, C, nullptr, "Acc201_01", nullptr, false);
    // Receipts against Acc304_04 are already counted in Polucheno, so they are left out of the
    // restorations.
    step(vosst.constData(), 2, D, "Acc201_01", nullptr, "Acc304_04", false);
  }
  TellMissingAccounts(missing);
}

// The text itself is the memory of what was told. Another set of missing settings gives another
// text and is shown; once nothing is missing the memory is cleared, so a setting that goes missing
// later is reported again.
void TGridLimExec::TellMissingAccounts(const QStringList& Settings) {
  QStringList captions;
  for (const QString& c : Settings) captions << QStringLiteral("«") + ReportAccountCaption(c) + QStringLiteral("»");
  QString text;
  if (captions.size() == 1)
    text = L("В настройке счетов для отчетов не задан счет ") + captions.first() + L(": суммы по нему не подсчитаны.");
  else if (!captions.isEmpty())
    text = L("В настройке счетов для отчетов не заданы счета ") + captions.join(QStringLiteral(", ")) + L(": суммы по ним не подсчитаны.");
  // Told once while the same settings stay missing, not at every rebuild of the window.
  const bool told = text == FMissingTold;
  FMissingTold = text;
  if (!text.isEmpty() && !told) ShowMessage(text);
}

void TGridLimExec::RunSteps(TAmbQuery& Query) {
  RunEntrySteps(Query, {});
  // Procurements are added only at the head body's workstation, and only when the window shows all
  // centres or that body itself.
  if (OwnCouNo() == kHeadBodyCou && (CouNo == 0 || CouNo == kHeadBodyCou)) AddZakupSums(Query);
}

void TGridLimExec::AddZakupSums(TAmbQuery& Query) {
  const TLimReportState& s = State();
  const QString t = WorkTable();
  QString dates = ReportDateBounds(QStringLiteral("Zak.DateReg"), s.DateBeg, s.DateEnd);
  // The bounds come with a leading " AND ", five characters long, which cannot follow WHERE
  // directly. It is moved to the end, so the Lst.Id test can follow; with no bounds that test
  // stands alone and the WHERE stays valid.
  if (dates.startsWith(QLatin1String(" AND "))) dates = dates.mid(5) + QStringLiteral(" AND ");
  // Procurements with lines are summed by line, each under its own codes. The second insert takes
  // those without lines at the header's cost and codes, so no procurement is counted both ways.
  RunReportStep(Query, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,CBC,COSGU,Zakup) SELECT 3,COALESCE(Lst.CBC,''),COALESCE(Lst.COSGU,''),") +
                  QStringLiteral("SUM(Lst.SumAll) FROM ZakHdr Zak JOIN ZakLst Lst ON Zak.Id=Lst.HdrCode AND Lst.HdrKind=1 WHERE ") + dates +
                  QStringLiteral("Lst.Id IS NOT NULL GROUP BY COALESCE(Lst.CBC,''),COALESCE(Lst.COSGU,'')"));
  RunReportStep(Query, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(NN,CBC,COSGU,Zakup) SELECT 3,COALESCE(Zak.CBC,''),COALESCE(Zak.COSGU,''),") +
                  QStringLiteral("SUM(Zak.Cost) FROM ZakHdr Zak LEFT OUTER JOIN ZakLst Lst ON Zak.Id=Lst.HdrCode AND Lst.HdrKind=1 WHERE ") +
                  dates + QStringLiteral("Lst.Id IS NULL GROUP BY COALESCE(Zak.CBC,''),COALESCE(Zak.COSGU,'')"));
}

// Works on the raw sums. With LBO_Year 1000, Rashod 300 and restorations 50, the Rashod column
// shows 250 and OstLBO is 1000-300+50 = 750. With Polucheno 500 and Otozvano 100, OstFin is
// 500-100-300+50 = 150. The restoration is added back because the raw Rashod does not yet have it
// deducted.
QString TGridLimExec::GroupingExpr(const QString& Figure) const {
  const QString v = VosstanovColumn();
  const QString f = Figure.toLower();
  if (f == QLatin1String("ostba")) return R(QStringLiteral("BA_Year")) + QLatin1Char('-') + R(QStringLiteral("RashodBA")) + QLatin1Char('+') + R(QStringLiteral("VosstanovBA"));
  if (f == QLatin1String("rashod")) return R(QStringLiteral("Rashod")) + QLatin1Char('-') + R(v);
  if (f == QLatin1String("rashodba")) return R(QStringLiteral("RashodBA")) + QLatin1Char('-') + R(QStringLiteral("VosstanovBA"));
  if (f == QLatin1String("ostlbo")) return R(QStringLiteral("LBO_Year")) + QLatin1Char('-') + R(QStringLiteral("Rashod")) + QLatin1Char('+') + R(v);
  if (f == QLatin1String("ostfin"))
    return R(QStringLiteral("Polucheno")) + QLatin1Char('-') + R(QStringLiteral("Otozvano")) + QLatin1Char('-') + R(QStringLiteral("Rashod")) +
           QLatin1Char('+') + R(v);
  return SumOf(Figure);
}

QString TGridLimExec::SelectList() const {
  return QStringLiteral("LBO_Year,LBO_Month,BA_Year,BA_Month,OstBA,Polucheno,Otozvano,Rashod,RashodBA,VosstanovLbo,VosstanovBA,OstLBO,OstFin,Zakup");
}

QStringList TGridLimExec::FigureColumnLines() const {
  return {L("На год;BA_Year;12"),
          L("В том числе текущее изменение за месяц;BA_Month;20"),
          L("На год;LBO_Year;12"),
          L("В том числе текущее изменение за месяц;LBO_Month;20"),
          L("Закупки;Zakup;12"),
          L("Получено;Polucheno;12"),
          L("Отозвано;Otozvano;12"),
          L("Не использовано объемов финансирования;OstFin;20"),
          L("Расход ЛБО;Rashod;12"),
          L("Расход БА;RashodBA;12"),
          L("Восстановлено ЛБО;VosstanovLbo;18"),
          L("Восстановлено БА;VosstanovBA;18"),
          L("Не использовано лимитов бюджетных обязательств;OstLBO;12"),
          L("Не использовано бюджетных ассигнований;OstBA;12")};
}

// Names the columns that open a group in RebuildColumns. Columns not mentioned here, such as
// BA_Month or Otozvano, return an empty string and join the group open at that point.
QString TGridLimExec::HeaderGroupOf(const QString& Field) const {
  const QString f = Field.toLower();
  if (f == QLatin1String("ba_year")) return L("Бюджетные ассигнования (БА)");
  if (f == QLatin1String("lbo_year")) return L("Лимиты бюджетных обязательств (ЛБО)");
  if (f == QLatin1String("polucheno")) return L("Объем финансирования расходов");
  if (f == QLatin1String("rashod")) return L("Кассовые расходы");
  if (f == QLatin1String("zakup") || f == QLatin1String("ostlbo") || f == QLatin1String("ostba") || f == QLatin1String("ostfin") ||
      f == QLatin1String("waitvypl_year") || f == QLatin1String("bnkchk"))
    return QStringLiteral("-");
  return {};
}

// The lines show the accounts currently set, and follow the same treasury or bank choice as the
// steps.
QStringList TGridLimExec::LegendTexts() {
  QStringList l{L("Счет берется из настройки КБК"),
                L("Бюджетные ассигнования = ДТ ") + Acc("Acc503_05") + L(" и ") + Acc("Acc_503_12") + L(" КТ ") + Acc("Acc503_03"),
                L("Лимиты бюджетных обязательств = ДТ ") + Acc("Acc501_05") + L(" и ") + Acc("Acc_501_12") + L(" КТ ") + Acc("Acc501_03")};
  if (State().IsKazn) {
    l << L("Учтено= ДТ ") + Acc("Acc501_03") + L(" КТ ") + Acc("Acc502_01")
      << L("Исполнено = ДТ ") + Acc("Acc502_01") + L(" КТ ") + Acc("Acc502_12")
      << L("Получено = ДТ ") + Acc("Acc304_05") + L(" КТ ") + Acc("Acc304_04") + L(" и ") + Acc("Acc304_04_5")
      << L("Отозвано= ДТ ") + Acc("Acc304_04") + L(" и ") + Acc("Acc304_04_5") + L(" КТ ") + Acc("Acc304_05")
      << L("Восстановлено ЛБО = ДТ ") + Acc("Acc304_05_1") + L(" кроме КТ ") + Acc("Acc304_04")
      << L("Восстановлено БА = ДТ ") + Acc("Acc304_05_2") + L(" кроме КТ ") + Acc("Acc304_04")
      << L("Расход ЛБО = КТ ") + Acc("Acc304_05_1") + L("-Восстановлено ЛБО")
      << L("Расход БА = КТ ") + Acc("Acc304_05_2") + L("-Восстановлено БА")
      << L("Не использовано объемов финансирования = Получено-Отозвано-Расход ЛБО");
  } else {
    l << L("Получено = ДТ ") + Acc("Acc201_01") + L(" КТ ") + Acc("Acc304_04") + L(" и ") + Acc("Acc304_04_5")
      << L("Отозвано= ДТ ") + Acc("Acc304_04") + L(" и ") + Acc("Acc304_04_5") + L(" КТ ") + Acc("Acc201_01")
      << L("Восстановлено = ДТ ") + Acc("Acc201_01") + L(" кроме КТ ") + Acc("Acc304_04")
      << L("Расход ЛБО = КТ ") + Acc("Acc201_01") + L("-Восстановлено");
  }
  return l;
}

// Describes the two entry lists behind a figure. An LBO cell sums two account pairs, so each list
// takes one of them. False means the column cannot be unfolded, as with the computed remainders
// OstLBO and OstFin. When a treasury step in RunEntrySteps changes its accounts, the matching
// branch here has to change with it.
bool TGridLimExec::DrillColumn(const QString& Field, TDrillColumn& Column) {
  const QString f = Field.toLower();
  const TEntrySide D = TEntrySide::Debit, C = TEntrySide::Credit;
  const bool kazn = State().IsKazn;
  if (f == QLatin1String("lbo_year") || f == QLatin1String("lbo_month")) {
    Column.Month = f.endsWith(QLatin1String("month"));
    Column.Label = Column.Month ? L("ЛБО за месяц") : L("ЛБО за год");
    Column.Upper = TDrillList{D, Acc("Acc_501_12"), Acc("Acc501_03"), {}, DrillDebCre(Acc("Acc_501_12"), Acc("Acc501_03"))};
    Column.Lower = TDrillList{D, Acc("Acc501_05"), Acc("Acc501_03"), {}, DrillDebCre(Acc("Acc501_05"), Acc("Acc501_03"))};
    return true;
  }
  if (f == QLatin1String("ba_year") || f == QLatin1String("ba_month")) {
    Column.Month = f.endsWith(QLatin1String("month"));
    Column.Label = Column.Month ? L("Бюджетные обязательства за месяц") : L("Бюджетные обязательства за год");
    Column.Upper = TDrillList{D, Acc("Acc_503_12"), Acc("Acc503_03"), {}, DrillDebCre(Acc("Acc_503_12"), Acc("Acc503_03"))};
    Column.Lower = TDrillList{D, Acc("Acc503_05"), Acc("Acc503_03"), {}, DrillDebCre(Acc("Acc503_05"), Acc("Acc503_03"))};
    return true;
  }
  // Lowered because it is compared with the lowered field name.
  const QString v = VosstanovColumn().toLower();
  if (kazn) {
    const QString a5 = Acc("Acc304_05");
    if (f == QLatin1String("polucheno")) {
      Column.Label = L("Получено");
      Column.Upper = TDrillList{D, a5, Acc("Acc304_04_5"), {}, DrillDebCre(a5, Acc("Acc304_04_5"))};
      Column.Lower = TDrillList{D, a5, Acc("Acc304_04"), {}, DrillDebCre(a5, Acc("Acc304_04"))};
      return true;
    }
    if (f == QLatin1String("otozvano")) {
      Column.Label = L("Отозвано ");
      Column.Upper = TDrillList{C, Acc("Acc304_04_5"), a5, {}, DrillDebCre(Acc("Acc304_04_5"), a5)};
      Column.Lower = TDrillList{C, Acc("Acc304_04"), a5, {}, DrillDebCre(Acc("Acc304_04"), a5)};
      return true;
    }
    if (f == v || f == QLatin1String("vosstanovba")) {
      const QString a = f == v ? Acc("Acc304_05_1") : Acc("Acc304_05_2");
      Column.Label = f == v ? L("Восстановлено ЛБО") : L("Восстановлено БА");
      Column.Lower = TDrillList{D, a, {}, Acc("Acc304_04"), DrillDebExclCre(a, Acc("Acc304_04"))};
      return true;
    }
    if (f == QLatin1String("rashod") || f == QLatin1String("rashodba")) {
      const QString a = f == QLatin1String("rashod") ? Acc("Acc304_05_1") : Acc("Acc304_05_2");
      Column.Label = f == QLatin1String("rashod") ? L("Расход ЛБО ") : L("Расход БА");
      // The cell is expense less restorations, so the upper list holds the credits and the lower
      // one the debits taken off: 300 above and 50 below explain a cell of 250.
      Column.Upper = TDrillList{C, {}, a, {}, L(": Кредит ") + a};
      Column.Lower = TDrillList{D, a, {}, Acc("Acc304_04"), L("за вычетом  : Дебет ") + a + L(" кроме Кредит ") + Acc("Acc304_04")};
      return true;
    }
    return false;
  }
  const QString b = Acc("Acc201_01");
  if (f == QLatin1String("polucheno")) {
    Column.Label = L("Получено");
    Column.Upper = TDrillList{C, b, Acc("Acc304_04_5"), {}, DrillDebCre(b, Acc("Acc304_04_5"))};
    Column.Lower = TDrillList{C, b, Acc("Acc304_04"), {}, DrillDebCre(b, Acc("Acc304_04"))};
    return true;
  }
  if (f == QLatin1String("otozvano")) {
    Column.Label = L("Отозвано");
    Column.Upper = TDrillList{C, Acc("Acc304_04_5"), b, {}, DrillDebCre(Acc("Acc304_04_5"), b)};
    Column.Lower = TDrillList{C, Acc("Acc304_04"), b, {}, DrillDebCre(Acc("Acc304_04"), b)};
    return true;
  }
  if (f == QLatin1String("rashod")) {
    Column.Label = L("Расход ");
    Column.Lower = TDrillList{C, {}, b, {}, L(":  Кредит ") + b};
    return true;
  }
  if (f == v) {
    Column.Label = L("Восстановлено");
    Column.Lower = TDrillList{D, b, {}, Acc("Acc304_04"), DrillDebExclCre(b, Acc("Acc304_04"))};
    return true;
  }
  return false;
}

// Missing codes are compared as empty strings, in the way AddZakupSums grouped them, so a row
// without a code finds its documents. AND binds tighter than OR, so a header matches only when its
// COSGU and its CBC both fit; the outer brackets keep the date bounds valid for both alternatives.
QString TGridLimExec::ZakupCondition(const QString& Cbc, const QString& Cosgu) const {
  const TLimReportState& s = State();
  // The register lists what the column counts: procurements of DateBeg itself included.
  return QStringLiteral("Hdr.DateReg>=") + SqlDateLiteral(s.DateBeg) + QStringLiteral(" AND Hdr.DateReg<=") + SqlDateLiteral(s.DateEnd) +
         QStringLiteral(" AND ( EXISTS(SELECT 1 FROM ZakLst Lst WHERE Lst.HdrCode=Hdr.Id AND Lst.HdrKind=1") +
         QStringLiteral(" AND COALESCE(Lst.Cbc,'')=") + SqlStrLiteral(Cbc) + QStringLiteral(" AND COALESCE(Lst.COSGU,'')=") + SqlStrLiteral(Cosgu) +
         QStringLiteral(") OR COALESCE(Hdr.CosGU,'')=") + SqlStrLiteral(Cosgu) + QStringLiteral(" AND COALESCE(Hdr.Cbc,'')=") + SqlStrLiteral(Cbc) +
         QStringLiteral(" )");
}

bool TGridLimExec::DrillDocuments(const QString& Field) {
  if (Field.compare(QLatin1String("Zakup"), Qt::CaseInsensitive) != 0) return false;
  // In this program the click counts as handled but opens nothing; returning false would bring up
  // the message that the column cannot be unfolded.
  if (ProgramId == QLatin1String("chiefacc")) return true;
  TDataSet* ds = GetDataSet();
  auto* list = new TGridZakHdr(this);
  list->setAttribute(Qt::WA_DeleteOnClose, false);
  list->SetActions(MakeActionSet({actView, actSort}));
  list->AskFilter = false;
  list->FixedCondition = ZakupCondition(ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed(),
                                        ds->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed());
  list->Execute();
  return true;
}
