/*
 * Computes the turnover statement of accountable persons, either one row per person or broken down
 * by CBC and account, and lists the entries behind the advance documents. Both statements work
 * through one temp table, tmp_Oborot: BuildTable fills it with raw rows told apart by NN, folds
 * them into summary rows and reads the totals, and BuildQuery then writes the SELECT over what is
 * left. PrepareQuery and PrintStatement do this inside RunDroppingTable, so the figures are
 * computed anew for each opening and each print, and the SELECT works only while the table exists.
 * The period comes from the filter and is shared with the entries window through ReportPeriod.
 */
#include "OborotTable.h"
#include "OborotRpt.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CashFilters.h"
#include "GridBuhPrvOb.h"
#include "GridRspDoc.h"
#include "Prompter.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Employee.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormFltRspBuhObor.h"
#include "QueryUtils.h"
#include "RspReportPeriod.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "RspStatements.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "UnderGrid.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

namespace {

// The name given to RunDroppingTable; the SQL below writes the same table as tmp_Oborot.
const QString kTmpOborot = QStringLiteral("#Oborot");

// For statements that return no rows; the SELECTs read back below call RunQueryLines with true
// instead.
void Run(TAmbQuery& Q, const QStringList& Lines) { RunQueryLines(&Q, false, Lines); }

// Zero is written out here, so that the six figures under the grid keep their places.
QString MoneyTotal(Currency C) { return FormatCurr(QStringLiteral("#,##0.00"), C.Round(2, TRoundMode::HalfAway)); }

}  // namespace

TFormOborotTable::TFormOborotTable(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("FormOborotTable"));
  // Decides whether tmp_Oborot gets a BudCode column and whether balances and documents are
  // matched budget by budget.
  ByBudget = CardsPerBudget();
  AddStatementFilters(EnsureDBFlt(this), FltBeg, FltEnd, FltCou);
  // The period is the clerk's to choose: the filter comes before the first figures.
  AskFilter = true;

  qSelect->SetDatabaseName(CurrentDatabaseName());
  // BuildTable leaves one row per person, so the person's code identifies a row. The CBC statement
  // has several rows per person and uses RowNo instead.
  KeyFields = QStringLiteral("CodeEmp");
  DefaultOrder = QStringLiteral("EmpName");
  SetStoreColumns(true);
  // A row of the statement has no window of its own to view it in.
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));

  LTotals = AddLabelUnderGrid(PanelGrid, "LTotals");
  BtnPrintStatement = AddButton("BtnPrintStatement", QStringLiteral("Печать ведомости"), QStringLiteral("Печать ведомости"), 0);
  connect(BtnPrintStatement, &QAction::triggered, this, [this] { RunCommand([this] { PrintStatement(true); }); });
  UpdateCaption();
  resize(1000, 520);
}

TFormOborotTable::~TFormOborotTable() = default;

TDateTime TFormOborotTable::PeriodStart() const { return TDateTime(FltBeg->Value()); }
TDateTime TFormOborotTable::PeriodEnd() const { return TDateTime(FltEnd->Value()); }

void TFormOborotTable::UpdateCaption() {
  QString text = QStringLiteral("Оборотная ведомость ") + PeriodText(false, PeriodStart(), PeriodEnd());
  if (ByBudget && CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(text);
}

// The shared period and the caption change only after the base class has accepted the filter, so
// cancelling leaves both as they were. RunAdvanceEntries later opens its dialog with the dates
// stored here.
bool TFormOborotTable::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  TRspReportPeriod& p = ReportPeriod();
  p.Start = PeriodStart();
  p.End = PeriodEnd();
  UpdateCaption();
  return true;
}

// Gives a fragment led by "AND ", or nothing, so it has to follow a WHERE that already holds a
// condition. Alias is the table's name in that statement. With WithPlace false, as for the
// balances by CBC, only the centre limits the rows.
QString TFormOborotTable::CommonCondition(const QString& Alias, bool WithPlace) const {
  QString cond = WithPlace ? RspSettings().PlaceCondition(Alias + QStringLiteral(".Place")) : QString();
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, Alias + QStringLiteral(".Reg"));
  AppendAndCond(cond, cou);
  return cond.isEmpty() ? QString() : QStringLiteral("AND ") + cond;
}

// Budget code 0 means that none is chosen: the rows of all budgets are then read, and balances are
// still matched to documents within each budget.
QString TFormOborotTable::BudgetCondition(const QString& Alias) const {
  return ByBudget && CurrentBudCode() != 0 ? QStringLiteral("AND ") + Alias + QStringLiteral(".BudCode=") + SqlIntLiteral(CurrentBudCode())
                                           : QString();
}

// NN 0 marks the card balances, NN 1 the movements and NN 2 the summary rows that remain. For
// April, a card balance of 100.00 dated 1 March, a debit document of 50.00 on 20 March and a
// credit one of 30.00 in April give DbBeg 150.00, CrOb 30.00 and DbEnd 120.00.
void TFormOborotTable::BuildTable() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString start = SqlDateLiteral(PeriodStart());
  // The upper bound is the day after the period, compared with "<", so documents of the last day
  // count whatever their time of day.
  const QString afterEnd = SqlDayAfterLiteral(PeriodEnd());
  // A plain "=" would not match two NULL budgets; COALESCE lets a card without a budget meet the
  // documents without one.
  const QString sameBud = ByBudget ? QStringLiteral("AND COALESCE(Src.BudCode,0)=COALESCE(Dst.BudCode,0)") : QString();
  // FlgDir 0 or NULL adds the document and any other value subtracts it. The alias replaces each
  // %1, because the two statements below read RSPDOC under different names.
  const QString signedSum = QStringLiteral("SUM(CASE COALESCE(%1.FlgDir,0) WHEN 0 THEN %1.SumDoc ELSE -%1.SumDoc END)");
  {
    // A temp table lives as long as its connection, so one left by an interrupted run would make
    // the CREATE fail.
    Run(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_Oborot")});
    // Each stage fills just its own sum columns. The others stay NULL, which SUM skips but the
    // later arithmetic has to COALESCE.
    Run(q, {QStringLiteral("CREATE TEMP TABLE tmp_Oborot (NN SMALLINT, CodeEmp INT, DateRest TIMESTAMP(0), DbBeg NUMERIC(19,4),"
                           " CrBeg NUMERIC(19,4), DbOb NUMERIC(19,4), CrOb NUMERIC(19,4), DbEnd NUMERIC(19,4), CrEnd NUMERIC(19,4)") +
                (ByBudget ? QStringLiteral(", BudCode INT)") : QStringLiteral(")"))});
    const QString bud = ByBudget ? QStringLiteral(",BudCode") : QString();
    // Card balances.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DateRest,DbBeg") + bud + QLatin1Char(')'),
            QStringLiteral("SELECT 0,Card.CodeEmp,Card.DateRest,Card.SumRest") + (ByBudget ? QStringLiteral(",COALESCE(Card.BudCode,0)") : QString()),
            QStringLiteral("FROM RSPCARD Card WHERE Card.DateRest<") + afterEnd, CommonCondition(QStringLiteral("Card")),
            BudgetCondition(QStringLiteral("Card"))});
    // Documents between the card's date and the period start; of a person's two cards the
    // earlier gives the date, so that no document counts twice.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg) SELECT 1,Dst.CodeEmp,") + signedSum.arg(QStringLiteral("Src")),
            QStringLiteral("FROM (SELECT CodeEmp") + bud + QStringLiteral(",MIN(DateRest) DateRest FROM tmp_Oborot WHERE NN=0 GROUP BY CodeEmp") + bud +
                QStringLiteral(") Dst JOIN RSPDOC Src ON Src.CodeEmp=Dst.CodeEmp ") + sameBud,
            QStringLiteral("WHERE Src.DateReg<") + start + QStringLiteral(" AND Src.DateReg>=Dst.DateRest"),
            CommonCondition(QStringLiteral("Src")), BudgetCondition(QStringLiteral("Src")), QStringLiteral("GROUP BY Dst.CodeEmp")});
    // Persons without a card: all their documents before the start.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg) SELECT 1,Dst.CodeEmp,") + signedSum.arg(QStringLiteral("Dst")),
            QStringLiteral("FROM RSPDOC Dst LEFT OUTER JOIN tmp_Oborot Src ON Src.CodeEmp=Dst.CodeEmp AND Src.NN=0 ") + sameBud,
            QStringLiteral("WHERE Src.CodeEmp IS NULL AND Dst.DateReg<") + start, CommonCondition(QStringLiteral("Dst")),
            BudgetCondition(QStringLiteral("Dst")), QStringLiteral("GROUP BY Dst.CodeEmp")});
    // Turnover of the period, both days included.
    for (int dir : {0, 1})
      Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,") + (dir == 0 ? QStringLiteral("DbOb") : QStringLiteral("CrOb")) +
                  QStringLiteral(") SELECT 1,Doc.CodeEmp,SUM(Doc.SumDoc) FROM RSPDOC Doc"),
              QStringLiteral("WHERE Doc.DateReg>=") + start + QStringLiteral(" AND Doc.DateReg<") + afterEnd +
                  QStringLiteral(" AND COALESCE(Doc.FlgDir,0)=") + SqlIntLiteral(dir),
              CommonCondition(QStringLiteral("Doc")), BudgetCondition(QStringLiteral("Doc")), QStringLiteral("GROUP BY Doc.CodeEmp")});
    // Grouping by person alone merges the budgets into one row. DbEnd is computed here from the
    // signed opening balance, before debit and credit are split. A person with 50.00 issued and
    // 50.00 returned stays in, since the turnover is not zero; one with all three sums at zero
    // drops out.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg,DbOb,CrOb,DbEnd)"),
            QStringLiteral("SELECT 2,CodeEmp,SUM(DbBeg),SUM(DbOb),SUM(CrOb),COALESCE(SUM(DbBeg),0)+COALESCE(SUM(DbOb),0)-COALESCE(SUM(CrOb),0)"),
            QStringLiteral("FROM tmp_Oborot GROUP BY CodeEmp"),
            QStringLiteral("HAVING COALESCE(SUM(DbBeg),0)<>0 OR COALESCE(SUM(DbOb),0)<>0 OR COALESCE(SUM(CrOb),0)<>0")});
    // The raw rows are already contained in the NN 2 rows; left in place they would be counted
    // twice in the totals and shown in the grid.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN<>2")});
    // A negative balance is a credit one.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrBeg=-DbBeg, DbBeg=0 WHERE DbBeg<0")});
    // A DbEnd of -30.00 becomes DbEnd 0 and CrEnd 30.00.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrEnd=-DbEnd, DbEnd=0 WHERE DbEnd<0")});
    // The totals are taken after the split, so balances of different persons do not cancel out:
    // 100.00 and -30.00 give 100.00 debit and 30.00 credit, not 70.00.
    RunQueryLines(&q, true, {QStringLiteral("SELECT SUM(DbBeg),SUM(CrBeg),SUM(DbOb),SUM(CrOb),SUM(DbEnd),SUM(CrEnd) FROM tmp_Oborot")});
    QStringList parts;
    for (int i = 0; i < 6; ++i) {
      // SUM over an empty table is NULL, so a statement without persons gets zero totals rather
      // than those of the run before.
      Totals[i] = q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency();
      parts << MoneyTotal(Totals[i]);
    }
    q.Close();
    LTotals->setText(QStringLiteral(" Итого: ") + parts.join(QStringLiteral("   ")));
  }
}

// The query has to be opened inside the callback, while tmp_Oborot still exists. The CBC statement
// passes through here too, with its own BuildTable.
void TFormOborotTable::PrepareQuery() {
  RunDroppingTable(qSelect->DatabaseName(), kTmpOborot, [&] {
    BuildTable();
    PrepareAndOpenQuery();
  });
}

// Assign replaces whatever SQL the base class left. The name and the join come from the employee
// reference; without one, a plain outer join keeps persons who have no Employee row, with an empty
// name.
void TFormOborotTable::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT Tmp.CodeEmp,") + (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.family")) +
                      QStringLiteral(" EmpName,Tmp.DbBeg,Tmp.CrBeg,Tmp.DbOb,Tmp.CrOb,Tmp.DbEnd,Tmp.CrEnd"),
                  QStringLiteral("FROM tmp_Oborot Tmp"),
                  emp ? emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("Tmp.CodeEmp"))
                      : QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Tmp.CodeEmp"),
                  order};
  qSelect->SQL().Assign(sql);
}

// Each entry starts with the column title and its field, which must be one that BuildQuery
// selects. The name has to stay first, as the CBC statement inserts its own column right after it.
void TFormOborotTable::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Ф.И.О;EmpName;25") << QStringLiteral("Нач.дебет;DbBeg;12") << QStringLiteral("Нач.кредит;CrBeg;12")
       << QStringLiteral("Дебет;DbOb;12") << QStringLiteral("Кредит;CrOb;12") << QStringLiteral("Кон.дебет;DbEnd;12")
       << QStringLiteral("Кон.кредит;CrEnd;12");
}

// ==== by CBC ====

namespace {

QString SumsText(const Currency (&Sums)[6]) {
  QStringList parts;
  for (const Currency& c : Sums) parts << MoneyTotal(c);
  return parts.join(QStringLiteral("   "));
}

// Reads the six sums over the rows that Where picks, in the same order as Totals. If it picks
// none, the NULL sums become zeros.
void ReadSums(TAmbQuery& Q, const QString& Where, Currency (&Sums)[6]) {
  RunQueryLines(&Q, true, {QStringLiteral("SELECT SUM(DbBeg),SUM(CrBeg),SUM(DbOb),SUM(CrOb),SUM(DbEnd),SUM(CrEnd) FROM tmp_Oborot WHERE ") + Where});
  for (int i = 0; i < 6; ++i) Sums[i] = Q.Fields(i)->IsNull() ? Currency() : Q.Fields(i)->AsCurrency();
  Q.Close();
}

// Background of a person whose documents and entries differ (IsNot).
const QColor kNotEqualBack(166, 202, 240);

}  // namespace

TFormOborotCbcTable::TFormOborotCbcTable(QWidget* Parent) : TFormOborotTable(Parent) {
  setObjectName(QStringLiteral("FormOborotCbcTable"));
  FltBeg->SetTitle(QStringLiteral("Дата документа.Начало"));
  FltEnd->SetTitle(QStringLiteral("Дата документа.Окончание"));
  // Person, CBC and account are conditions of chosen sources only: each is written per source.
  TDBFlt* flt = EnsureDBFlt(this);
  FltEmp = AddRspEmpFilter(flt, QStringLiteral("CodeEmp"));
  FltCbc = AddCbcFilter(flt, nullptr, QStringLiteral("Cbc"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  FltAcc = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("Acc"), QString(), QStringLiteral("Счет"),
                          QStringLiteral("FltAcc"), FltFieldCount(flt, nullptr));
  // With ToSQL off the conditions are left to FilterOn, which names the column each time. A filter
  // that was not created is passed over here and gives no condition there.
  for (TFltField* f : {FltEmp, FltCbc, FltAcc})
    if (f) f->ToSQL = false;
  // Within one CBC the NN 2 row comes before its accounts, which have NN 3. PersonName is sorted
  // on because EmpName holds the CBC or account in the rows below a person.
  DefaultOrder = QStringLiteral("PersonName,COALESCE(Tmp.Cbc,''),Tmp.NN");
  KeyFields = QStringLiteral("RowNo");
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  LTotals->setWordWrap(true);
  // The grid draws rows away from the current one: their marks are read once per opening.
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState State) {
    TField* field = Column ? Column->Field() : nullptr;
    if (!field) return;
    // The middle of the cell gives the grid row, which is mapped to the row of the data set that
    // indexes FRowFlags. A row outside the vector, as when no flags have been read, gets no marks.
    const int row = G->GridModel()->DataSetRow(G->rowAt(R.center().y()));
    if (row < 0 || row >= int(FRowFlags.size())) return;
    const unsigned char flags = FRowFlags[size_t(row)];
    // The bits are those ReadRowFlags sets: 1 for a difference, 2 for an expired CBC, 4 for a row
    // from the documents.
    const bool isNot = flags & 1, isOld = flags & 2;
    const bool check = field->FieldName().compare(QLatin1String("IsDoc"), Qt::CaseInsensitive) == 0;
    // Unmarked cells are left as they are; only marked rows and the IsDoc column are painted over.
    if (!isNot && !isOld && !check) return;
    const bool selected = State & (gdSelected | gdFocused);
    P->save();
    // The selection colour takes precedence over the mark, so the current row stays recognisable.
    P->fillRect(R, selected ? G->palette().color(QPalette::Highlight) : isNot ? kNotEqualBack : G->palette().color(QPalette::Base));
    if (selected) P->setPen(G->palette().color(QPalette::HighlightedText));
    if (check) {
      // The fill has covered the number in the cell: a 1 is shown as a tick, a 0 stays blank.
      if (flags & 4) G->DrawCellText(P, R, QStringLiteral("\u2714"), false, false, taCenter, G->TopMargin, G->LeftMargin);
    } else {
      QFont font = G->font();
      font.setStrikeOut(isOld);
      P->setFont(font);
      const QString text = G->GridModel()->CellText(G->rowAt(R.center().y()), G->columnAt(R.center().x()));
      const bool name = field->FieldName().compare(QLatin1String("EmpName"), Qt::CaseInsensitive) == 0;
      G->DrawCellText(P, R, text, false, false, name ? taLeftJustify : taRightJustify, G->TopMargin, G->LeftMargin);
    }
    P->restore();
  };
  UpdateCaption();
}

// The breakdown is made of entries on the base account, so without one the window does not start.
// BuildTable checks it again, because printing and reopening do not pass through here.
int TFormOborotCbcTable::Execute() {
  if (BuhState().CurBaseAcc.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Не выбран базовый счет"));
    return 0;
  }
  return TFormOborotTable::Execute();
}

// Offers no sort fields: the rows form a tree of person, CBC and account that DefaultOrder holds
// together, and sorting by a sum would scatter it.
void TFormOborotCbcTable::GetDefaultSortFields(QStringList& List) { List.clear(); }

// Writes one filter's condition for a column of the source at hand: the filter borrows the
// column's name while it builds its SQL, then gets its own back. A filter that is missing,
// switched off or blank gives nothing. The brackets keep an OR within the condition from reaching
// the rest of the WHERE.
QString TFormOborotCbcTable::FilterOn(TFltField* F, const QString& Column) {
  if (!F || !F->GetIsOn()) return {};
  const QString kept = F->FieldName;
  F->FieldName = Column;
  const QString sql = F->BuildSql();
  F->FieldName = kept;
  return sql.trimmed().isEmpty() ? QString() : QStringLiteral("AND (") + sql + QLatin1Char(')');
}

// Gathers two views of the same money. Rows with IsDoc 1 come from cards and documents per person,
// rows with IsDoc 0 are split by CBC and account. The raw rows are NN 0 for balances, 10 for
// documents per person, 5 for documents with a CBC of their own and 1 for entries. They fold into
// NN 11 for the person, 2 for a CBC and 3 for an account, and the steps depend on their order.
void TFormOborotCbcTable::BuildTable() {
  const QString base = BuhState().CurBaseAcc.trimmed();
  if (base.isEmpty()) throw EAmbError(QStringLiteral("Не выбран базовый счет"));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString start = SqlDateLiteral(PeriodStart());
  const QString afterEnd = SqlDayAfterLiteral(PeriodEnd());
  const QString plan = SqlStrLiteral(CurrentPlanId());
  const QString bud = ByBudget ? QStringLiteral(",BudCode") : QString();
  // Joins two aliases within one budget, reading NULL as 0 on both sides; empty when cards are not
  // kept per budget.
  const auto sameBud = [&](const QString& A, const QString& B) {
    return ByBudget ? QStringLiteral(" AND COALESCE(") + A + QStringLiteral(".BudCode,0)=COALESCE(") + B + QStringLiteral(".BudCode,0)") : QString();
  };
  const auto budOf = [&](const QString& A) { return ByBudget ? QStringLiteral(",COALESCE(") + A + QStringLiteral(".BudCode,0)") : QString(); };
  const QString signedDoc = QStringLiteral("SUM(CASE COALESCE(Dst.FlgDir,0) WHEN 0 THEN Dst.SumDoc ELSE -Dst.SumDoc END)");
  // The sign of an entry follows its document's FlgDir, not the side on which the base account
  // stands, so that entries and documents can be compared.
  const QString signedPrv = QStringLiteral("SUM(CASE COALESCE(Dst.FlgDir,0) WHEN 0 THEN Prv.SumPrv ELSE -Prv.SumPrv END)");
  // The entries of an advance document: its own, or those of the document it was made from.
  const QString entries = QStringLiteral("JOIN BUHPROV Prv ON Prv.Plan_Id=") + plan +
                          QStringLiteral(" AND ((lower(Dst.Table_Id)='rspdoc' AND lower(Prv.HTable_Id)='rspdoc' AND Prv.HDoc_Id=Dst.Code)"
                                         " OR (COALESCE(lower(Dst.Table_Id),'')<>'rspdoc' AND lower(Prv.HTable_Id)=lower(Dst.Table_Id)"
                                         " AND Prv.HDoc_Id=Dst.CodeDoc))");
  {
    Run(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_Oborot")});
    // RowNo numbers the rows on insertion and serves as the grid's key. The flags default to 0, so
    // a stage that does not name them leaves its rows unmarked.
    Run(q, {QStringLiteral("CREATE TEMP TABLE tmp_Oborot (RowNo SERIAL, NN SMALLINT, IsDoc SMALLINT DEFAULT 0, IsNot SMALLINT DEFAULT 0,"
                           " IsOld SMALLINT DEFAULT 0, Cnt INT DEFAULT 0, CodeEmp INT, Cbc VARCHAR(25), Acc VARCHAR(48), DateRest TIMESTAMP(0),"
                           " DbBeg NUMERIC(19,4), CrBeg NUMERIC(19,4), DbOb NUMERIC(19,4), CrOb NUMERIC(19,4), DbEnd NUMERIC(19,4),"
                           " CrEnd NUMERIC(19,4)") +
                (ByBudget ? QStringLiteral(", BudCode INT)") : QStringLiteral(")"))});
    // 1. Card balances and the latest balance of each CBC and account.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,DateRest,DbBeg") + bud + QLatin1Char(')'),
            QStringLiteral("SELECT 0,1,Card.CodeEmp,Card.DateRest,Card.SumRest") + budOf(QStringLiteral("Card")),
            QStringLiteral("FROM RSPCARD Card WHERE Card.DateRest<") + SqlDayAfterLiteral(PeriodStart()), CommonCondition(QStringLiteral("Card")),
            BudgetCondition(QStringLiteral("Card")), FilterOn(FltEmp, QStringLiteral("Card.CodeEmp"))});
    // DISTINCT ON keeps the first row of each group, and DateRest DESC makes that the latest: of
    // balances dated 1 March and 1 April, a statement from 1 April keeps the second. PostgreSQL
    // wants the ORDER BY to begin with the DISTINCT ON expressions, so the two lists must change
    // together.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,DateRest,DbBeg") + bud + QLatin1Char(')'),
            QStringLiteral("SELECT DISTINCT ON (Ost.CodeEmp,COALESCE(Ost.Cbc,''),SUBSTRING(COALESCE(Ost.Acc,''),1,6)") + budOf(QStringLiteral("Ost")) +
                QStringLiteral(") 0,0,Ost.CodeEmp,COALESCE(Ost.Cbc,''),SUBSTRING(COALESCE(Ost.Acc,''),1,6),Ost.DateRest,Ost.SumRest") +
                budOf(QStringLiteral("Ost")),
            QStringLiteral("FROM AmbRspOstByCbc Ost WHERE Ost.DateRest<") + SqlDayAfterLiteral(PeriodStart()), CommonCondition(QStringLiteral("Ost"), false),
            BudgetCondition(QStringLiteral("Ost")), FilterOn(FltEmp, QStringLiteral("Ost.CodeEmp")), FilterOn(FltCbc, QStringLiteral("Ost.Cbc")),
            FilterOn(FltAcc, QStringLiteral("Ost.Acc")),
            QStringLiteral("ORDER BY Ost.CodeEmp,COALESCE(Ost.Cbc,''),SUBSTRING(COALESCE(Ost.Acc,''),1,6)") + budOf(QStringLiteral("Ost")) +
                QStringLiteral(",Ost.DateRest DESC")});
    // Of a person's two cards the earlier gives the date: no document joins twice.
    const QString cardJoin = QStringLiteral("LEFT OUTER JOIN (SELECT CodeEmp") + bud + QStringLiteral(",MIN(DateRest) DateRest FROM tmp_Oborot") +
                             QStringLiteral(" WHERE NN=0 AND IsDoc=1 GROUP BY CodeEmp") + bud + QStringLiteral(") Rest ON Rest.CodeEmp=Dst.CodeEmp") +
                             sameBud(QStringLiteral("Rest"), QStringLiteral("Dst"));
    // Cbc and Acc are SQL expressions, as documents and entries keep them in different columns.
    // They get the treatment the stored balances had, '' for a missing value and six characters of
    // the account, or the rows would not meet: 208.12.001 has to be compared as 208.12.
    const auto cbcJoin = [&](const QString& Cbc, const QString& Acc) {
      return QStringLiteral("LEFT OUTER JOIN tmp_Oborot Rest ON Rest.CodeEmp=Dst.CodeEmp AND Rest.NN=0 AND Rest.IsDoc=0 AND Rest.Cbc=COALESCE(") +
             Cbc + QStringLiteral(",'') AND Rest.Acc=SUBSTRING(COALESCE(") + Acc + QStringLiteral(",''),1,6)") +
             sameBud(QStringLiteral("Rest"), QStringLiteral("Dst"));
    };
    // Both joins call the balance Rest, so this condition serves either. Without a balance all
    // documents before the period count; with one, only those from its date on. For a balance of 1
    // March and a period from 1 April, a document of 28 February is passed over and one of 5 March
    // is added.
    const QString before = QStringLiteral("Dst.DateReg<") + start + QStringLiteral(" AND (Rest.CodeEmp IS NULL OR Dst.DateReg>=Rest.DateRest)");
    const QString inPeriod = QStringLiteral("Dst.DateReg>=") + start + QStringLiteral(" AND Dst.DateReg<") + afterEnd;
    const QString common = CommonCondition(QStringLiteral("Dst")) + QLatin1Char(' ') + BudgetCondition(QStringLiteral("Dst")) + QLatin1Char(' ') +
                           FilterOn(FltEmp, QStringLiteral("Dst.CodeEmp"));
    // This tests the document's own CBC and account, and so belongs to the NN 5 statements, which
    // group by those columns.
    const QString cbcAcc = FilterOn(FltCbc, QStringLiteral("Dst.Cbc")) + QLatin1Char(' ') + FilterOn(FltAcc, QStringLiteral("Dst.Acc"));
    // 2, 3. Opening movement from the documents: per person, and per CBC and account.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,DbBeg") + bud + QStringLiteral(") SELECT 10,1,Dst.CodeEmp,") + signedDoc +
                budOf(QStringLiteral("Dst")),
            QStringLiteral("FROM RSPDOC Dst ") + cardJoin, QStringLiteral("WHERE ") + before, common,
            QStringLiteral("GROUP BY Dst.CodeEmp") + budOf(QStringLiteral("Dst"))});
    // The opening sums keep their sign through all the folding; credit balances are split off in
    // step 8.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,DbBeg") + bud +
                QStringLiteral(") SELECT 5,0,Dst.CodeEmp,Dst.Cbc,SUBSTRING(COALESCE(Dst.Acc,''),1,6),") + signedDoc + budOf(QStringLiteral("Dst")),
            QStringLiteral("FROM RSPDOC Dst ") + cbcJoin(QStringLiteral("Dst.Cbc"), QStringLiteral("Dst.Acc")),
            QStringLiteral("WHERE COALESCE(Dst.Cbc,'')<>'' AND ") + before, common, cbcAcc,
            QStringLiteral("GROUP BY Dst.CodeEmp,Dst.Cbc,SUBSTRING(COALESCE(Dst.Acc,''),1,6)") + budOf(QStringLiteral("Dst"))});
    // 4. Opening movement from the entries on the base account, each side on its own.
    for (const QString& side : {QStringLiteral("Deb"), QStringLiteral("Cre")}) {
      // An entry is taken on the side where the base account or its sub-account stands, under that
      // side's CBC. One with the base account on both sides is taken once for each.
      const QString cbc = QStringLiteral("Prv.") + side + QStringLiteral("CBC");
      const QString acc = QStringLiteral("Prv.") + side;
      Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,DbBeg") + bud + QStringLiteral(") SELECT 1,0,Dst.CodeEmp,COALESCE(") +
                  cbc + QStringLiteral(",''),SUBSTRING(") + acc + QStringLiteral(",1,6),") + signedPrv + budOf(QStringLiteral("Dst")),
              QStringLiteral("FROM RSPDOC Dst ") + entries, cbcJoin(cbc, acc),
              QStringLiteral("WHERE ") + before + QStringLiteral(" AND ") + AccOrSubAccCondSql(acc, base), common,
              QStringLiteral("GROUP BY Dst.CodeEmp,COALESCE(") + cbc + QStringLiteral(",''),SUBSTRING(") + acc + QStringLiteral(",1,6)") +
                  budOf(QStringLiteral("Dst"))});
    }
    // 5. Turnover of the period.
    for (int dir : {0, 1}) {
      // The column tells the direction, so the turnover sums carry no sign, unlike the opening
      // ones.
      const QString col = dir == 0 ? QStringLiteral("DbOb") : QStringLiteral("CrOb");
      const QString cond = QStringLiteral("WHERE ") + inPeriod + QStringLiteral(" AND COALESCE(Dst.FlgDir,0)=") + SqlIntLiteral(dir);
      // The inserts repeat the NN values of the opening steps, so that step 6 folds opening and
      // turnover together. No balance is joined, since documents of the period count in full.
      Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,") + col + bud + QStringLiteral(") SELECT 10,1,Dst.CodeEmp,SUM(Dst.SumDoc)") +
                  budOf(QStringLiteral("Dst")),
              QStringLiteral("FROM RSPDOC Dst"), cond, common, QStringLiteral("GROUP BY Dst.CodeEmp") + budOf(QStringLiteral("Dst"))});
      Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,") + col + bud +
                  QStringLiteral(") SELECT 5,0,Dst.CodeEmp,Dst.Cbc,SUBSTRING(COALESCE(Dst.Acc,''),1,6),SUM(Dst.SumDoc)") + budOf(QStringLiteral("Dst")),
              QStringLiteral("FROM RSPDOC Dst"), cond + QStringLiteral(" AND COALESCE(Dst.Cbc,'')<>''"), common, cbcAcc,
              QStringLiteral("GROUP BY Dst.CodeEmp,Dst.Cbc,SUBSTRING(COALESCE(Dst.Acc,''),1,6)") + budOf(QStringLiteral("Dst"))});
      for (const QString& side : {QStringLiteral("Deb"), QStringLiteral("Cre")}) {
        const QString cbc = QStringLiteral("Prv.") + side + QStringLiteral("CBC");
        const QString acc = QStringLiteral("Prv.") + side;
        Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,") + col + bud +
                    QStringLiteral(") SELECT 1,0,Dst.CodeEmp,COALESCE(") + cbc + QStringLiteral(",''),SUBSTRING(") + acc +
                    QStringLiteral(",1,6),SUM(Prv.SumPrv)") + budOf(QStringLiteral("Dst")),
                QStringLiteral("FROM RSPDOC Dst ") + entries, cond + QStringLiteral(" AND ") + AccOrSubAccCondSql(acc, base), common,
                QStringLiteral("GROUP BY Dst.CodeEmp,COALESCE(") + cbc + QStringLiteral(",''),SUBSTRING(") + acc + QStringLiteral(",1,6)") +
                    budOf(QStringLiteral("Dst"))});
      }
    }
    // 6. Per person and CBC, per CBC and account, and per person from the documents (the card
    // balance belongs to the person's opening balance).
    const QString sums = QStringLiteral("SUM(DbBeg),SUM(DbOb),SUM(CrOb)");
    // The raw rows hold a missing CBC as '', so entries without a CBC form one group of their own.
    // A NULL Cbc is thereby left to the person's rows, which is how DrillDown tells them apart.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,DbBeg,DbOb,CrOb) SELECT 2,0,CodeEmp,Cbc,") + sums +
            QStringLiteral(" FROM tmp_Oborot WHERE NN IN (0,1,5) AND IsDoc=0 GROUP BY CodeEmp,Cbc")});
    // Folds the same raw rows once more, so the accounts of a CBC add up to its NN 2 row.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,Cbc,Acc,DbBeg,DbOb,CrOb) SELECT 3,0,CodeEmp,Cbc,Acc,") + sums +
            QStringLiteral(" FROM tmp_Oborot WHERE NN IN (0,1,5) AND IsDoc=0 GROUP BY CodeEmp,Cbc,Acc")});
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,DbBeg,DbOb,CrOb) SELECT 11,1,CodeEmp,") + sums +
            QStringLiteral(" FROM tmp_Oborot WHERE IsDoc=1 AND NN IN (0,10) GROUP BY CodeEmp")});
    // 7. Only the summary rows stay, without the empty ones.
    const QString zero = QStringLiteral("COALESCE(DbBeg,0)=0 AND COALESCE(CrBeg,0)=0 AND COALESCE(DbOb,0)=0 AND COALESCE(CrOb,0)=0");
    // The raw rows must be gone before step 8, which uses NN 1 again for the person's CBC totals.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN IN (0,1,5,10)")});
    // Empty accounts go first, so that Cnt below counts just the accounts that will be shown.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN=3 AND ") + zero});
    Run(q, {QStringLiteral("UPDATE tmp_Oborot Dst SET Cnt=(SELECT COUNT(*) FROM tmp_Oborot Src WHERE Src.NN=3 AND Src.CodeEmp=Dst.CodeEmp"
                           " AND Src.Cbc IS NOT DISTINCT FROM Dst.Cbc) WHERE Dst.NN=2")});
    // A CBC with zero sums stays while it has accounts: openings of 50.00 and -50.00 cancel out in
    // the CBC but are shown below it.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN=2 AND Cnt=0 AND ") + zero});
    // 8. The person's CBC totals; a negative opening balance is a credit one.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,IsDoc,CodeEmp,DbBeg,DbOb,CrOb) SELECT 1,0,CodeEmp,") + sums +
            QStringLiteral(" FROM tmp_Oborot WHERE NN=2 GROUP BY CodeEmp")});
    // This must come after the NN 1 insert, which adds up signed openings, and before step 9,
    // which compares CrBeg as well.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrBeg=-DbBeg, DbBeg=0 WHERE DbBeg<0")});
    // 9. A person whose documents and entries differ (a missing side counts as zeros).
    const QString differs = QStringLiteral("COALESCE(T.DbBeg,0)<>COALESCE(D.DbBeg,0) OR COALESCE(T.DbOb,0)<>COALESCE(D.DbOb,0)"
                                           " OR COALESCE(T.CrOb,0)<>COALESCE(D.CrOb,0) OR COALESCE(T.CrBeg,0)<>COALESCE(D.CrBeg,0)");
    // Looks for an NN 1 row equal in all four amounts. Documents of 100.00 against entries of
    // 90.00 set the mark, and so does a person with no NN 1 row at all.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot D SET IsNot=1 WHERE D.NN=11 AND NOT EXISTS (SELECT 1 FROM tmp_Oborot T WHERE T.NN=1"
                           " AND T.CodeEmp=D.CodeEmp AND NOT (") + differs + QStringLiteral("))")});
    // At this point the rows other than NN 1 and 11 are the person's CBCs and accounts; while
    // there are any, the person's row is kept as their heading.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot D SET Cnt=(SELECT COUNT(*) FROM tmp_Oborot T WHERE T.CodeEmp=D.CodeEmp AND T.NN NOT IN (1,11))"
                           " WHERE D.NN=11")});
    // These rows served only the comparison; in the grid they would appear as a second row of the
    // person.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN=1")});
    // The zero test has to include CrBeg here, because after step 8 a credit opening balance
    // stands in that column alone.
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE IsNot=0 AND Cnt=0 AND ") + zero});
    // 10. Closing balances; CBCs that expired before the period are struck out.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET DbEnd=COALESCE(DbBeg,0)-COALESCE(CrBeg,0)+COALESCE(DbOb,0)-COALESCE(CrOb,0)")});
    // With CrBeg 30.00, DbOb 100.00 and CrOb 90.00 the closing balance is -20.00, which becomes
    // DbEnd 0 and CrEnd 20.00.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrEnd=-DbEnd, DbEnd=0 WHERE DbEnd<0")});
    // Account rows carry their CBC and are marked along with it. A NULL Cbc or EndDate fails the
    // comparison, so persons and CBCs without an end date stay unmarked.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot Dst SET IsOld=1 WHERE EXISTS (SELECT 1 FROM CBCRef C WHERE C.Shifr=Dst.Cbc AND C.EndDate<") + start +
            QLatin1Char(')')});
    // The two levels are totalled apart. NN 3 is left out, as it repeats the NN 2 amounts by
    // account.
    ReadSums(q, QStringLiteral("NN=11"), DocTotals);
    ReadSums(q, QStringLiteral("NN=2"), CbcTotals);
    // The inherited totals take the side of the documents, like those of the statement per person.
    for (int i = 0; i < 6; ++i) Totals[i] = DocTotals[i];
    LTotals->setText(QStringLiteral(" Док: ") + SumsText(DocTotals) + QStringLiteral("\n КБК: ") + SumsText(CbcTotals));
  }
}

void TFormOborotCbcTable::PrepareQuery() {
  TFormOborotTable::PrepareQuery();
  ReadRowFlags();
}

// Goes through the opened data set in its own order, so that element i belongs to row i, as the
// drawing handler expects; the flags must therefore be read again after each opening. A person
// whose documents and entries differ gets 1 + 4 = 5. The vector is emptied first, so a closed data
// set leaves no old marks, and the cursor ends on the first row.
void TFormOborotCbcTable::ReadRowFlags() {
  FRowFlags.clear();
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  TField* isNot = ds->FieldByName(QStringLiteral("IsNot"));
  TField* isOld = ds->FieldByName(QStringLiteral("IsOld"));
  TField* isDoc = ds->FieldByName(QStringLiteral("IsDoc"));
  for (ds->First(); !ds->Eof(); ds->Next())
    FRowFlags.push_back((isNot->AsInteger() == 1 ? 1 : 0) | (isOld->AsInteger() == 1 ? 2 : 0) | (isDoc->AsInteger() == 1 ? 4 : 0));
  ds->First();
}

// Calls TGridTools directly, as nothing of the parent's SELECT is used. EmpName shows the tree in
// one column: the person's name, the CBC indented by four spaces, the account by six.
void TFormOborotCbcTable::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  const QString person = emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.family");
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Tmp.RowNo,Tmp.NN,Tmp.IsDoc,Tmp.IsNot,Tmp.IsOld,Tmp.CodeEmp,Tmp.Cbc,Tmp.Acc,") + person + QStringLiteral(" PersonName,"),
       QStringLiteral("CASE Tmp.NN WHEN 11 THEN ") + person +
           QStringLiteral(" WHEN 2 THEN '    '||COALESCE(Tmp.Cbc,'') ELSE '      '||COALESCE(Tmp.Acc,'') END EmpName,"),
       QStringLiteral("Tmp.DbBeg,Tmp.CrBeg,Tmp.DbOb,Tmp.CrOb,Tmp.DbEnd,Tmp.CrEnd"), QStringLiteral("FROM tmp_Oborot Tmp"),
       emp ? emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("Tmp.CodeEmp")) : QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Tmp.CodeEmp"),
       order});
}

void TFormOborotCbcTable::GetColumns(QStringList& List) {
  TFormOborotTable::GetColumns(List);
  List.insert(1, QStringLiteral("По документу;IsDoc;5"));
}

void TFormOborotCbcTable::GridDblClick() {
  TField* f = Grid->SelectedField();
  RunCommand([this, f] { DrillDown(f ? f->FieldName() : QString()); });
}

// Opens the documents behind one turnover cell of a person; other cells and rows get a message
// instead.
void TFormOborotCbcTable::DrillDown(const QString& Field) {
  TDataSet* ds = GetDataSet();
  const bool debit = Field.compare(QLatin1String("DbOb"), Qt::CaseInsensitive) == 0;
  const bool credit = Field.compare(QLatin1String("CrOb"), Qt::CaseInsensitive) == 0;
  // The order of the tests matters: the field is looked up only once the data set is known to
  // exist and to have a row. Even an empty Cbc that is not NULL belongs to a CBC or account row.
  if (!ds || ds->IsEmpty() || !(debit || credit) || !ds->FieldByName(QStringLiteral("Cbc"))->IsNull()) {
    ShowMessage(QStringLiteral("Нельзя развернуть"));
    return;
  }
  TGridRspDoc docs;
  // The period bounds and the reading of FlgDir are the same as in the turnover of BuildTable.
  docs.ExplicitWhere = QStringLiteral("Rsp.CodeEmp=") + SqlIntLiteral(ds->FieldByName(QStringLiteral("CodeEmp"))->AsInteger()) +
                       QStringLiteral(" AND Rsp.DateReg>=") + SqlDateLiteral(PeriodStart()) + QStringLiteral(" AND Rsp.DateReg<") +
                       SqlDayAfterLiteral(PeriodEnd()) + QStringLiteral(" AND COALESCE(Rsp.FlgDir,0)=") + SqlIntLiteral(debit ? 0 : 1);
  docs.SetActions(MakeActionSet({actView, actSort}));
  docs.ShowModal();
}

// ==== entries of the documents ====

void ShowAdvanceEntries(TGridBuhPrvOb& Window, const QString& Caption, TDateTime Start, TDateTime End, int Reg) {
  QString caption = Caption + QLatin1Char(' ') + PeriodText(false, Start, End);
  if (CurrentBudCode() != 0) caption += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  Window.setWindowTitle(caption);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The window takes its documents from this temp table, so it has to be filled and the window
  // reopened within the callback.
  RunDroppingTable(&q, QStringLiteral("#DocTable"), [&] {
    Run(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_DocTable")});
    Run(q, {QStringLiteral("CREATE TEMP TABLE tmp_DocTable (table_id VARCHAR(30) NULL, doc_id INT NULL)")});
    // An advance document names its source document; one of the desk's own names itself by its
    // key, which its CodeDoc holds only after a later save.
    QStringList sql{QStringLiteral("INSERT INTO tmp_DocTable (table_id, doc_id)"),
                    QStringLiteral("SELECT Doc.Table_Id, CASE WHEN lower(Doc.Table_Id)='rspdoc' THEN Doc.Code ELSE Doc.CodeDoc END FROM RSPDOC Doc"),
                    QStringLiteral("WHERE Doc.DateReg>=") + SqlDateLiteral(Start) + QStringLiteral(" AND Doc.DateReg<") + SqlDayAfterLiteral(End)};
    // A centre or budget of 0 sets no limit.
    if (Reg != 0) sql << QStringLiteral("AND Doc.Reg=") + SqlIntLiteral(Reg);
    if (CurrentBudCode() != 0) sql << QStringLiteral("AND Doc.BudCode=") + SqlIntLiteral(CurrentBudCode());
    Run(q, sql);
    // The window is told the table and its two key columns by name; they must agree with the
    // CREATE above.
    Window.SourceTable = QStringLiteral("#DocTable");
    Window.SourceTableColumn = QStringLiteral("Table_Id");
    Window.SourceDocColumn = QStringLiteral("Doc_Id");
    Window.Reopen();
  });
}

void RunAdvanceEntries(const QString& Caption) {
  TRspReportPeriod& p = ReportPeriod();
  TFormFltRspBuhObor dialog;
  dialog.Setup(p.Start, p.End, BuhState().CurBaseAcc.trimmed(), OwnCouNo());
  // Cancelling leaves the shared period as it was; after OK the new dates are also stored for the
  // next report.
  if (dialog.ShowModal() != mrOk) return;
  p.Start = dialog.DateBeg();
  p.End = dialog.DateEnd();
  TGridBuhPrvOb window;
  window.SetRights(MakeActionSet({actView}));
  ShowAdvanceEntries(window, Caption, p.Start, p.End, dialog.Reg());
  // Its rows are read: the list of documents is gone, the window shows what it holds.
  window.Execute();
}

// Prints from a table built anew, not from the rows in the grid. BuildTable also refreshes the
// totals that the report's footer reads, and BuildQuery supplies the SELECT. The printing stays
// inside the callback because the report reads its rows from tmp_Oborot. Returns what RunPrintMode
// reports.
bool TFormOborotTable::PrintStatement(bool PreviewMode) {
  bool printed = false;
  RunDroppingTable(qSelect->DatabaseName(), kTmpOborot, [&] {
    BuildTable();
    BuildQuery();
    TOborotRpt rpt(*this);
    rpt.DetailQR->SetDatabaseName(qSelect->DatabaseName());
    // The report runs the grid's own SELECT, so it has the same rows in the same order, and in the
    // CBC statement the same indented names.
    rpt.DetailQR->SQL().Assign(qSelect->SQL().Lines());
    printed = TPrForm::RunPrintMode({}, PreviewMode, &rpt);
  });
  return printed;
}
