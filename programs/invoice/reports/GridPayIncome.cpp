/*
 * Shows payments as incomes and expenses by quarter, with total rows mixed into the same list, and
 * renumbers the chosen payments. Opening the list runs PrepareQuery, which copies the filtered
 * payments into a temporary table, reads the counters from it, adds the totals, opens the grid's
 * query over that table and then drops it. The column NN tells the rows apart: 0 is a payment, 1 a
 * quarter's total and 2 a running total, and the default order, drawing, texts and renumbering all
 * depend on it. Renumbering writes to Pay itself and then reopens the list.
 */
#include "GridPayIncome.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "BillKinds.h"
#include "Currency.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "StrUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormGetRenum.h"
#include "FormPay.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "UnderGrid.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

namespace {

// A temporary table belongs to one PostgreSQL session, so the query that fills it and qSelect,
// which reads it, have to work over the same connection; PrepareQuery gives both the same database
// name.
const QString kTmpPays = QStringLiteral("tmp_TmpPays");

// A quarter outside 1 to 4 gives an empty string, so the array is not read past its ends.
QString Roman(int Quarter) {
  static const char* const numerals[] = {"I", "II", "III", "IV"};
  return Quarter >= 1 && Quarter <= 4 ? QLatin1String(numerals[Quarter - 1]) : QString();
}

QString Money(const Currency& C) { return FormatFloat(QStringLiteral("#,##0.00"), C.ToDouble()); }

}  // namespace

QString TGridPayIncome::CashArmLabel = QStringLiteral("Касса");
int TGridPayIncome::RenumStart = 0;
int TGridPayIncome::RenumStep = 0;

QString TGridPayIncome::WorkTable() { return kTmpPays; }

// For the third quarter of 2024, NN 1 gives "Итого за III квартал 2024 г." and NN 2 gives "Итого
// за 9 месяцев 2024 г.". A running total of the first quarter has no text, which agrees with
// PrepareQuery making no such row: it would repeat the quarter's own total.
QString TGridPayIncome::TotalText(int NN, int Year, int Quarter) {
  const QString y = QString::number(Year);
  if (NN == 1) return QStringLiteral("Итого за ") + Roman(Quarter) + QStringLiteral(" квартал ") + y + QStringLiteral(" г.");
  if (NN != 2) return {};
  switch (Quarter) {
    case 2: return QStringLiteral("Итого за полугодие ") + y + QStringLiteral(" г.");
    case 3: return QStringLiteral("Итого за 9 месяцев ") + y + QStringLiteral(" г.");
    case 4: return QStringLiteral("Итого за ") + y + QStringLiteral(" год");
    default: return {};
  }
}

TGridPayIncome::TGridPayIncome(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridPayIncome"));
  DesignCaption = QStringLiteral("Платежи");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("pay");
  KeyFields = QStringLiteral("keypay");
  SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
  SetRights(MakeActionSet({actChange, actView, actFilter, actSort}));
  SetStoreColumns(true);
  AskFilter = true;

  TDBFlt* flt = EnsureDBFlt(this);
  FltPayFlgDir = AddPayDirFilter(flt, nullptr, QStringLiteral("Pay.FlgDir"));
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Pay.DateReg"));
  FltDateReg->SynchroDates = false;
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Pay.Place"));
  FltPayCodeType = AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));

  PAll = new QWidget(this);
  PAll->setObjectName(QStringLiteral("PAll"));
  auto* bottom = new QHBoxLayout(PAll);
  bottom->setContentsMargins(4, 2, 4, 2);
  LShowCount = new QLabel(QStringLiteral("Записей  "), PAll);
  LShowCount->setObjectName(QStringLiteral("LShowCount"));
  LSumIn = new QLabel(QStringLiteral("Приходы  "), PAll);
  LSumIn->setObjectName(QStringLiteral("LSumIn"));
  LSumOut = new QLabel(QStringLiteral("Расходы  "), PAll);
  LSumOut->setObjectName(QStringLiteral("LSumOut"));
  for (QLabel* l : {LShowCount, LSumIn, LSumOut}) bottom->addWidget(l);
  bottom->addStretch(1);
  PutUnderGrid(PanelGrid, PAll);

  // Total rows in navy, unless the row is selected.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    TDataSet* ds = GetDataSet();
    const int row = ds && ds->Active() ? G->GridModel()->DataSetRow(Row) : -1;
    bool total = false;
    if (row >= 0) {
      // Painting visits rows other than the current one, so the drawn row is made active while its
      // NN is read and the scope ends before the cell is painted.
      TActiveRowScope scope(*ds, row);
      TField* f = ds->FindField(QStringLiteral("NN"));
      total = f && f->AsInteger() != 0;
    }
    if (!total || (State & (gdSelected | gdFocused))) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    G->DrawCellStyled(P, {Col, Row}, R, G->palette().color(QPalette::Base), QColor(0, 0, 128), G->font());
  };
  CollectActions();
  // The change action means renumbering in this window: its button is renamed here, and
  // ExecuteRecordAction sends the action to BtnChangeClick instead of an edit form.
  BtnChange = qobject_cast<QAction*>(FindActionControl(actChange));
  if (BtnChange) {
    BtnChange->setText(QStringLiteral("Перенумеровать"));
    BtnChange->setToolTip(QStringLiteral("Перенумеровать"));
  }
  resize(1000, 520);
}

TGridPayIncome::~TGridPayIncome() = default;

void TGridPayIncome::ApplySectionFilters() {
  FltPayFlgDir->SetIsOn(false);
  TBilCustomSection* s = BilSectionOrNull();
  FltBilPlace->SetPlaces(s ? s->FltPlacePay : QString());
}

TFldsRec* TGridPayIncome::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPayRec(qSelect->DatabaseName());
}

TAmbForm* TGridPayIncome::CreateEditForm(int Action) {
  (void)Action;
  return new TFormPay(this);
}

// Other actions go to the base class. The change action is finished by the time this returns,
// because BtnChangeClick reopens the list itself.
bool TGridPayIncome::ExecuteRecordAction(int Action) {
  if (Action != actChange) return TGridToolBar::ExecuteRecordAction(Action);
  BtnChangeClick();
  return false;
}

// A double click that would mean "change" becomes "view"; otherwise it would start a renumbering.
int TGridPayIncome::GetDblClickAction() {
  const int a = TGridToolBar::GetDblClickAction();
  return a == actChange ? actView : a;
}

// Builds and opens the list in one go. The flag set here does two jobs: a nested call returns at
// once, and SetQueryActive passes the opening on to the base class instead of coming back here. It
// has to be cleared on both the normal and the failing way out, or the list could not be rebuilt
// again.
void TGridPayIncome::PrepareQuery() {
  if (FBuilding) return;
  FBuilding = true;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(false);
  const auto drop = [&q] {
    q.Close();
    DropTableQuiet(&q, kTmpPays);
  };
  try {
    QString where;
    GetWhereClause(where);
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpPays + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kTmpPays +
                       QStringLiteral(" (NN SMALLINT NULL, NumReg VARCHAR(10) NULL, DateReg TIMESTAMP(0) NULL, DateYear INT NULL, DateQuarter INT NULL,"
                                      " NumRec VARCHAR(10) NULL, DateRec TIMESTAMP(0) NULL, CodeType INT NULL, CorSpr INT NULL, CorCode INT NULL,"
                                      " SumIn NUMERIC(19,4) NULL, SumOut NUMERIC(19,4) NULL, ARM VARCHAR(8) NULL, keygroup INT NULL, FlgSts INT NULL, keypay INT NULL)")});
    // The direction decides both the correspondent and the column. With FlgDir 0 and a SumPrc of
    // 500 the payer is the correspondent, SumIn is 500 and SumOut 0; with another direction the
    // receiver is the correspondent and the columns swap. The year and quarter are stored with
    // each row because the totals are grouped by them. The filter's condition names its columns
    // with Pay., hence the alias of the source table.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + kTmpPays +
                       QStringLiteral(" (NN,NumReg,DateReg,NumRec,DateRec,DateYear,DateQuarter,CodeType,keygroup,FlgSts,keypay,CorSpr,CorCode,SumIn,SumOut)"),
                   QStringLiteral("SELECT 0,left(Pay.NumReg,10),Pay.DateReg,left(Pay.NumRec,10),Pay.DateRec,"
                                  "EXTRACT(YEAR FROM Pay.DateReg)::int,EXTRACT(QUARTER FROM Pay.DateReg)::int,"),
                   QStringLiteral("Pay.CodeType,Pay.keygroup,COALESCE(Pay.FlgSts,0),Pay.keypay,"),
                   QStringLiteral("CASE Pay.FlgDir WHEN 0 THEN Pay.SprPay ELSE Pay.SprRec END,CASE Pay.FlgDir WHEN 0 THEN Pay.CodePay ELSE Pay.CodeRec END,"),
                   QStringLiteral("CASE Pay.FlgDir WHEN 0 THEN Pay.SumPrc ELSE 0 END,CASE Pay.FlgDir WHEN 0 THEN 0 ELSE Pay.SumPrc END"),
                   QStringLiteral("FROM Pay Pay"), where});
    // The counters count payments only: they are read before the total rows go in.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*),SUM(SumIn),SUM(SumOut) FROM ") + kTmpPays});
    LShowCount->setText(QStringLiteral("Платежей: ") + QString::number(q.Fields(0)->AsInteger()) + QStringLiteral("  "));
    LSumIn->setText(QStringLiteral("Доходы: ") + Money(q.Fields(1)->AsCurrency()) + QStringLiteral("  "));
    LSumOut->setText(QStringLiteral("Расходы: ") + Money(q.Fields(2)->AsCurrency()) + QStringLiteral("  "));
    q.Close();
    // The ARM column holds 8 characters, and PostgreSQL refuses a longer text on assignment, so
    // the label is cut first.
    const QString label = CashArmLabel.left(8);
    // The order of the four statements matters. Cash orders mark their payments first, and bank
    // orders then take just those still without a label. Quarter totals are summed while the table
    // holds nothing but payments, and the running totals are summed from those quarter rows. With
    // incomes of 100, 50 and 30 in quarters one to three, the running rows are 150 for the second
    // and 180 for the third. They cover only payments that passed the filter.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE ") + kTmpPays + QStringLiteral(" Tmp SET ARM=") + QuoteSqlStr(label) +
                       QStringLiteral(" FROM KASSORDER Doc WHERE Tmp.ARM IS NULL AND Tmp.keygroup=Doc.KeyPay AND Tmp.FlgSts=0;"),
                   QStringLiteral("UPDATE ") + kTmpPays +
                       QStringLiteral(" Tmp SET ARM='Банк' FROM BANKDORDER Doc WHERE Tmp.ARM IS NULL AND Tmp.keygroup=Doc.KeyPay AND Tmp.FlgSts=0;"),
                   QStringLiteral("INSERT INTO ") + kTmpPays + QStringLiteral(" (NN,DateYear,DateQuarter,SumIn,SumOut) SELECT 1,DateYear,DateQuarter,SUM(SumIn),SUM(SumOut) FROM ") +
                       kTmpPays + QStringLiteral(" GROUP BY DateYear,DateQuarter;"),
                   QStringLiteral("INSERT INTO ") + kTmpPays +
                       QStringLiteral(" (NN,DateYear,DateQuarter,SumIn,SumOut) SELECT 2,Src.DateYear,Src.DateQuarter,SUM(Dst.SumIn),SUM(Dst.SumOut) FROM ") +
                       kTmpPays + QStringLiteral(" Src, ") + kTmpPays +
                       QStringLiteral(" Dst WHERE Src.NN=1 AND Src.DateQuarter>1 AND Dst.NN=1 AND Dst.DateYear=Src.DateYear AND Dst.DateQuarter<=Src.DateQuarter"
                                      " GROUP BY Src.DateYear,Src.DateQuarter")});
    // The base query is closed first, then prepared and opened while the work table still exists;
    // the table is dropped right after this.
    TGridToolBar::SetQueryActive(false);
    TGridToolBar::PrepareQuery();
    TGridToolBar::SetQueryActive(true);
  } catch (...) {
    drop();
    FBuilding = false;
    throw;
  }
  drop();
  FBuilding = false;
}

// Opening a closed list always goes through PrepareQuery, since the work table of the previous
// opening is gone and the query alone would have nothing to read. Closing, and the opening made
// during a build, go straight to the base class.
void TGridPayIncome::SetQueryActive(bool Active) {
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

// The work table takes the alias Pay, so column and sort names written as Pay.NumReg fit both the
// payments table and this one.
void TGridPayIncome::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderBy(order);
  // NN comes after the year and quarter, which puts a quarter's payments first, then its total,
  // then the running total. The number is text, so it is compared right aligned: "9" stands before
  // "10". A sort chosen by the user replaces this whole order.
  if (order.trimmed().isEmpty())
    order = QStringLiteral("Pay.DateYear,Pay.DateQuarter,Pay.NN,") + SqlRightAlignExpr(QStringLiteral("Pay.NumReg"), 10);
  // Without the reference of payment kinds a null TypName is selected instead, so the column and
  // its text handler still find their field.
  TCustomRef* kinds = PayKindRef();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Pay.NN,Pay.DateYear,Pay.DateQuarter,"),
                         QStringLiteral("Pay.NumReg,Pay.NumRec,Pay.DateRec,Pay.ARM,Pay.keygroup,Pay.keypay,"),
                         (kinds ? kinds->NameSelectItem(QStringLiteral("Typ")) : QStringLiteral("CAST(NULL AS VARCHAR(100)) TypName")) + QLatin1Char(','),
                         QStringLiteral("Cor.Name CorName,"), QStringLiteral("Pay.SumIn,Pay.SumOut"), QStringLiteral("FROM ") + kTmpPays + QStringLiteral(" Pay"),
                         kinds ? kinds->GetJoin(QStringLiteral("Typ"), QStringLiteral("Pay.CodeType")) : QString(),
                         SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Pay.CorSpr"), QStringLiteral("Pay.CorCode")),
                         QStringLiteral("ORDER BY ") + order});
}

void TGridPayIncome::GetColumns(QStringList& List) {
  List.clear();
  AddColumn(List, QStringLiteral("№ п/п"), QStringLiteral("Pay.NumReg;10"));
  AddColumn(List, QStringLiteral("Дата и номер документа"), QStringLiteral("Pay.NumRec;20"));
  AddColumn(List, QStringLiteral("Корреспондент"), QStringLiteral("CorName;30"));
  AddColumn(List, QStringLiteral("Содержание операции"), QStringLiteral("TypName;30"));
  AddColumn(List, QStringLiteral("Доходы"), QStringLiteral("Pay.SumIn;12"));
  AddColumn(List, QStringLiteral("Расходы"), QStringLiteral("Pay.SumOut;12"));
}

// Takes over the title and width passed for Pay.NumRec and replaces them with two entries of width
// 10; other columns become "title;field;width" as given.
void TGridPayIncome::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // The document's number and date stand as two columns, so either can be sorted on.
  if (FieldName.startsWith(QLatin1String("Pay.NumRec"), Qt::CaseInsensitive)) {
    List << QStringLiteral("№ док-та;Pay.NumRec;10") << QStringLiteral("Дата;Pay.DateRec;10");
    return;
  }
  List << Title + QLatin1Char(';') + FieldName;
}

// Sets the display texts. The handlers read NN, DateYear, DateQuarter and ARM from the current row
// without a test for a missing field, so BuildQuery must keep selecting them.
void TGridPayIncome::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("TypName")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      const int nn = DataSet->FieldByName(QStringLiteral("NN"))->AsInteger();
      if (nn == 0) {
        Text = F.AsString();
        return;
      }
      Text = TotalText(nn, DataSet->FieldByName(QStringLiteral("DateYear"))->AsInteger(), DataSet->FieldByName(QStringLiteral("DateQuarter"))->AsInteger());
    };
  // Number "15" with a date and the label "Банк" reads as "15 от", the date and "АРМ: Банк"; a
  // missing date or label is left out with its words.
  if (TField* f = DataSet->FindField(QStringLiteral("NumRec")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      Text = F.AsString().trimmed();
      TField* date = DataSet->FindField(QStringLiteral("DateRec"));
      if (date && !date->IsNull()) Text += QStringLiteral(" от ") + DateToStrDmy(date->AsDateTime());
      const QString arm = DataSet->FieldByName(QStringLiteral("ARM"))->AsString().trimmed();
      if (!arm.isEmpty()) Text += QStringLiteral(" АРМ: ") + arm;
    };
}

// The number is a text field, so it is set to the right by hand. This follows the base call
// because that call rebuilds the columns, and the names here come without the Pay. prefix.
void TGridPayIncome::RebuildColumns() {
  TGridToolBar::RebuildColumns();
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i)
    if (columns[i]->FieldName().compare(QLatin1String("NumReg"), Qt::CaseInsensitive) == 0) GetGridIntf()->SetColumnAlignment(i, taRightJustify);
}

void TGridPayIncome::AfterReopen() {
  TGridToolBar::AfterReopen();
  QString t = QStringLiteral("Доходы и расходы");
  if (FltDateReg->GetIsOn()) t += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinValue()), TDateTime(FltDateReg->MaxValue()));
  setWindowTitle(t);
}

// Renumbers the chosen payments and reopens the list. The start and step are remembered as soon as
// the dialog is accepted, even when the list turns out to be closed; a cancelled dialog changes
// nothing.
void TGridPayIncome::BtnChangeClick() {
  int start = RenumStart, step = RenumStep;
  if (!AskRenumbering(start, step)) return;
  RenumStart = start;
  RenumStep = step;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  const Variant key = CurrentKey();
  // The current row joins the selection, so with nothing marked the command still works on the row
  // under the cursor.
  Grid->SelectedRows().SetCurrentRowSelected(true);
  // The chosen payment rows in the list's order, total rows passed over without a number.
  QStringList values;
  int number = start;
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  // The walk follows the order on the screen, not the order of marking. With a start of 5 and a
  // step of 2, a payment, a total row and another payment give 5 and 7, because the total row is
  // passed before the number grows.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (!Grid->SelectedRows().Contains(ds->GetBookmark())) continue;
    if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 0) continue;
    values << QLatin1Char('(') + SqlIntLiteral(ds->FieldByName(QStringLiteral("keypay"))->AsInteger()) + QLatin1Char(',') +
                  QuoteSqlStr(QString::number(number)) + QLatin1Char(')');
    number += step;
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  Grid->SelectedRows().Clear();
  // When only total rows were chosen there are no pairs, and an empty VALUES list would not be
  // valid SQL.
  if (!values.isEmpty()) {
    // One statement: a failure leaves every number as it was.
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    q.SetParamCheck(false);
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE Pay SET NumReg=V.NumReg FROM (VALUES ") + values.join(QLatin1Char(',')) +
                   QStringLiteral(") AS V(KeyPay,NumReg) WHERE Pay.KeyPay=V.KeyPay")});
  }
  LocateKey(key);
  Reopen();
}
