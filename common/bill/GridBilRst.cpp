/*
 * Lets the user spread the open sum of a bill over payments, or of a payment over bills, and
 * writes the result as allocation records. The caller sets Master and PlaceText, Prepare fills a
 * temporary table with candidates, and Execute shows it. Marking touches only that table; after
 * each mark the list is reopened and UpdateTotals recomputes the sums that decide whether the
 * select button shows. Allocate then turns the marked rows into records. TGridRstCustom holds this
 * flow, while the two derived lists supply the candidates, the advance check and the keys and date
 * of an allocation.
 */
#include "GridBilRst.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormMaxSum.h"
#include "GridRowFont.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Workplace.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QVBoxLayout>
#include <atomic>
#include <memory>

// Value comes in as the row's present mark and goes out as the new one; false means cancelled. The
// hook can be replaced, and MarkRow does nothing when it is empty.
std::function<bool(Currency& Value, Currency Limit)> AskMaxSumHook = [](Currency& Value, Currency Limit) {
  return TFormMaxSum::Execute(Value, Limit);
};

// For equal signs both differences match and the result is 0; for opposite signs it is twice the
// smaller amount. 100 and -30 give 130-70=60, so false. Zero agrees with either sign: 0 and -30
// give 30-30=0.
bool SameSign(Currency A, Currency B) {
  return ((A - B).Abs() - (A.Abs() - B.Abs()).Abs()) < Currency::FromDouble(0.001);
}

namespace {

QString N(int V) { return SqlIntLiteral(V); }
QString Money(Currency C) { return C.ToString(); }
// One arg call fills all three places, so the prefix "bil." gives COALESCE(bil.sumprc,0) and so
// on. There are no outer brackets: a comparison may follow directly, a multiplication may not. The
// formula must stay equal to MasterRest.
const QString kRest = QStringLiteral("COALESCE(%1sumprc,0)-COALESCE(%1sumpay,0)-COALESCE(%1sumstr,0)");
// Gives each window its own table name, so several windows on one connection do not drop each
// other's rows.
std::atomic<int> gTempCounter{0};

QString RestExpr(const QString& Prefix) { return kRest.arg(Prefix); }

void RunLines(const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, Sql);
}

// An unset hook counts as budgets in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// A zero date stands for a missing dataset, field or value; the advance checks test for it.
TDateTime DateOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

}  // namespace

// ---- common ----

TGridRstCustom::TGridRstCustom(QWidget* Parent)
    : TGridToolBar(Parent), FTemp(QStringLiteral("tmp_tmppay_") + QString::number(++gTempCounter)) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("keytmp");
  SetActions(MakeActionSet({actChange, actSelect}));
  // The window is shown only with the right to view it.
  SetRights(MakeActionSet({actChange, actView, actSelect}));
  SetStoreColumns(true);
  BtnChange->setText(QStringLiteral("Отметить сумму"));
  BtnChange->setToolTip(QStringLiteral("Отметить сумму"));
  BtnSelect->setText(QStringLiteral("Выбрать"));
  auto* totals = new QWidget(this);
  totals->setObjectName(QStringLiteral("PTotals"));
  auto* h = new QHBoxLayout(totals);
  LSum = new QLabel(totals);
  LSum->setObjectName(QStringLiteral("LSum"));
  LMark = new QLabel(totals);
  LMark->setObjectName(QStringLiteral("LMark"));
  LRest = new QLabel(totals);
  LRest->setObjectName(QStringLiteral("LRest"));
  for (QLabel* l : {LSum, LMark, LRest}) h->addWidget(l);
  h->addStretch(1);
  // The cast is unchecked: the base must have installed a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addWidget(totals);
  // Rows that CheckAdvance would refuse are drawn in italics, so the user sees them before trying
  // to mark.
  amb::bill::DrawRowsInFont(Grid, [this](int Row) { return AdvanceRefusedAt(Row) ? amb::bill::TRowFont::Italic : amb::bill::TRowFont::Plain; });
  CollectActions();
  resize(820, 420);
}

// An exception leaving a destructor would end the program, so a failing drop is swallowed.
TGridRstCustom::~TGridRstCustom() {
  try {
    DropTempTable();
  } catch (...) {
    // A lost connection took the table with it.
  }
}

// IF EXISTS matters because Prepare drops the table of an empty list and the destructor drops it
// again.
void TGridRstCustom::DropTempTable() { RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + FTemp}); }

int TGridRstCustom::MasterInt(const char* Field) const {
  const TFldRec* f = Master ? Master->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// The sum still to be allocated on the master's side; without a master it is 0. Prepare stores it
// as Total, which then stays fixed while marks change Rest.
Currency TGridRstCustom::MasterRest() const {
  auto money = [this](const char* F) {
    const TFldRec* f = Master ? Master->FindField(QLatin1String(F)) : nullptr;
    return f ? f->GetAsCurrency() : Currency();
  };
  return money("SumPrc") - money("SumPay") - money("SumStr");
}

// Restricts candidates to the master's counterparty: the receiver when FlgDir is nonzero, the
// payer otherwise. Code and reference are compared together, since a code has meaning only within
// its reference. The text starts with "AND ", and the callers that join their own list cut these
// four characters with mid(4).
QString TGridRstCustom::SideCondition(const QString& Prefix) const {
  return MasterInt("FlgDir") != 0 ? QStringLiteral("AND ") + Prefix + QStringLiteral("coderec=") + N(MasterInt("CodeRec")) +
                                        QStringLiteral(" AND ") + Prefix + QStringLiteral("sprrec=") + N(MasterInt("SprRec"))
                                  : QStringLiteral("AND ") + Prefix + QStringLiteral("codepay=") + N(MasterInt("CodePay")) +
                                        QStringLiteral(" AND ") + Prefix + QStringLiteral("sprpay=") + N(MasterInt("SprPay"));
}

// Must run after Master and PlaceText are set and before the window is shown. It cannot move into
// the constructor, where the derived classes' table methods are not yet reachable. False means
// there is nothing to allocate and the user has been told.
bool TGridRstCustom::Prepare() {
  QStringList sql;
  sql << QStringLiteral("DROP TABLE IF EXISTS ") + FTemp + QLatin1Char(';');
  CreateTempTable(sql);
  FillTempTable(sql);
  RunLines(sql);
  Total = MasterRest();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM ") + FTemp});
  const bool empty = q.Eof() || q.Fields(0)->AsInteger() == 0;
  q.Close();
  if (empty) {
    DropTempTable();
    ShowMessage(EmptyMessage());
    return false;
  }
  UpdateTotals();
  return true;
}

// The base's text is replaced by the derived list's select from the temporary table.
void TGridRstCustom::BuildQuery() {
  TGridToolBar::BuildQuery();
  qSelect->SQL().Assign({ListSql()});
}

// Reopening is how a changed mark reaches the labels and the button, so the totals are recomputed
// here.
void TGridRstCustom::AfterReopen() {
  TGridToolBar::AfterReopen();
  UpdateTotals();
}

// Marked is summed in the table and not over the grid's rows. Rest is derived from it each time,
// so a value changed in memory lasts only until the next call.
void TGridRstCustom::UpdateTotals() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(summark),0) FROM ") + FTemp});
  Marked = q.Eof() ? Currency() : q.Fields(0)->AsCurrency();
  q.Close();
  Rest = Total - Marked;
  const QString fmt = QStringLiteral("#,##0.00");
  LSum->setText(QStringLiteral("Cумма: ") + FormatCurr(fmt, Total));
  LMark->setText(QStringLiteral("Отмечено : ") + FormatCurr(fmt, Marked));
  LRest->setText(QStringLiteral("Остаток: ") + FormatCurr(fmt, Rest));
  RefreshActionControls();
}

void TGridRstCustom::RefreshActionControls() {
  TGridToolBar::RefreshActionControls();
  // The button needs a mark and a Rest that has not passed zero. With Total 1000, marks of 1000
  // leave 0 and show it; marks of 1200 leave -200 and hide it. ExecuteAction relies on this
  // visibility.
  BtnSelect->setVisible(Marked.Abs() >= Currency::FromDouble(0.001) && SameSign(Rest, Total));
}

// Reads the dataset's current row as of the last opening; a missing field or null counts as 0.
Currency TGridRstCustom::RowMoney(const char* Field) {
  TDataSet* ds = GetDataSet();
  TField* f = ds ? ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Painting asks about any row while the cursor stands on another. The grid row is translated to a
// dataset row, which the scope makes active for the check, since AdvanceRefused reads the active
// row.
bool TGridRstCustom::AdvanceRefusedAt(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return false;
  TActiveRowScope scope(*ds, row);
  return AdvanceRefused();
}

bool TGridRstCustom::CheckAdvance() {
  if (!AdvanceRefused()) return true;
  ShowMessage(QStringLiteral("По данному платежу есть авансовая СФ за более позднюю дату\r\nРазноска запрещена"));
  return false;
}

// Delta is the change of the mark, not the new mark. Only the temporary table is written, so the
// grid shows the result after a Reopen, and no allocation exists before Allocate.
void TGridRstCustom::MoveMark(int KeyTmp, Currency Delta) {
  RunLines({QStringLiteral("UPDATE ") + FTemp + QStringLiteral(" SET"), QStringLiteral("summark=summark+") + Money(Delta) + QLatin1Char(','),
            QStringLiteral("sumrest=sumrest-") + Money(Delta), QStringLiteral("WHERE keytmp=") + N(KeyTmp)});
}

void TGridRstCustom::MarkRow() {
  if (!HasRecords() || !CheckAdvance()) return;
  const Currency mark = RowMoney("summark");
  // The present mark is about to be replaced, so it counts as available again, on the row and in
  // the total. Row rest 300, mark 200 and Rest 100 give 500 by the row but 300 by the total, so
  // the limit is 300.
  Currency limit = RowMoney("sumrest") + mark;
  if (limit > Rest + mark) limit = Rest + mark;
  Currency value = mark;
  if (!AskMaxSumHook || !AskMaxSumHook(value, limit)) return;
  // The key is taken before the list is reopened, while the row is still current.
  const int key = GetDataSet()->FieldByName(QStringLiteral("keytmp"))->AsInteger();
  MoveMark(key, value - mark);
  LocateKey(Variant(key));
  Reopen();
}

// Marks as much of the row as possible without asking. It does nothing once the marks have passed
// the total.
void TGridRstCustom::AllocateWhole() {
  if (!HasRecords() || !SameSign(Rest, Total)) return;
  const Currency rest = RowMoney("sumrest"), sum = RowMoney("sumprc");
  // A row whose rest is used up, or has the opposite sign to its sum, has nothing to give.
  if ((rest <= Currency() && sum > Currency()) || (rest >= Currency() && sum < Currency())) return;
  if (!CheckAdvance()) return;
  Currency amount = rest;
  // If the row's rest would carry Rest past zero, only Rest is taken. With Total 1000, Rest 300
  // and a row rest of 500, 300-500=-200 has the wrong sign, so 300 is marked.
  if (!SameSign(Rest - amount, Total)) amount = Rest;
  Rest -= amount;
  const int key = GetDataSet()->FieldByName(QStringLiteral("keytmp"))->AsInteger();
  MoveMark(key, amount);
  LocateKey(Variant(key));
  Reopen();
}

// Writes one allocation per marked row, oldest document first. Rows are written one by one, so a
// failed one does not stop those after it; the user gets a single message at the end.
bool TGridRstCustom::Allocate() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Undated rows lead, as in the lists. Marks under 0.01 are left out; abs keeps negative marks
  // in.
  RunQueryLines(&q, true, {QStringLiteral("SELECT keytmp FROM ") + FTemp + QStringLiteral(" WHERE abs(summark)>=0.01 ORDER BY datereg NULLS FIRST, keytmp")});
  QList<int> keys;
  for (q.First(); !q.Eof(); q.Next()) keys << q.Fields(0)->AsInteger();
  q.Close();
  TDataSet* ds = GetDataSet();
  int written = 0, failed = 0;
  for (int key : keys) {
    // RowAllocation and RowMoney read the current row, so the dataset has to stand on the key
    // first.
    if (!ds || !ds->Locate(QStringLiteral("keytmp"), Variant(key), {})) continue;
    TLspRec rec;
    rec.ClearValues();
    int bill = 0, pay = 0;
    TDateTime date;
    RowAllocation(bill, pay, date);
    rec.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(bill);
    rec.FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(pay);
    rec.FieldByName(QStringLiteral("SumPay"))->SetAsCurrency(RowMoney("summark"));
    rec.FieldByName(QStringLiteral("DatePay"))->SetAsDateTime(date);
    bool ok = false;
    // EAbort is passed on before the general handler can count it as a failed row; other
    // exceptions only mark this row as failed.
    try {
      ok = rec.Insert();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      ok = false;
    }
    ok ? ++written : ++failed;
  }
  if (failed > 0) ShowMessage(QStringLiteral("Были разнесены не все отмеченные суммы"));
  // One written row is enough for mrOk, even when others failed, because the caller then has
  // changed sums to refresh.
  SetModalResult(written > 0 ? mrOk : mrCancel);
  return written > 0;
}

// Both actions return false because they finish their own work: MarkRow reopens the list, Allocate
// sets the modal result.
bool TGridRstCustom::ExecuteAction(int Action) {
  if (Action == actChange) {
    MarkRow();
    return false;
  }
  if (Action == actSelect) {
    if (!BtnSelect->isVisible()) return false;
    Allocate();
    return false;
  }
  return TGridToolBar::ExecuteAction(Action);
}

int TGridRstCustom::KeyToAction(int Key, Qt::KeyboardModifiers Shift) {
  const int action = TGridToolBar::KeyToAction(Key, Shift);
  // Enter marks; only the button allocates.
  return action == actSelect ? actChange : action;
}

// A double click takes the row's whole rest; entering a sum goes through MarkRow.
void TGridRstCustom::GridDblClick() { AllocateWhole(); }

// ---- payments of a bill ----

TGridBilRst::TGridBilRst(QWidget* Parent) : TGridRstCustom(Parent) {
  setObjectName(QStringLiteral("GridBilRst"));
  setWindowTitle(QStringLiteral("Неразнесенные  платежи"));
}

void TGridBilRst::CreateTempTable(QStringList& Sql) {
  // Widths as in pay, so that no code is cut.
  Sql << QStringLiteral("CREATE TEMP TABLE ") + TempTable() +
             QStringLiteral(" (keytmp INT GENERATED BY DEFAULT AS IDENTITY, place VARCHAR(10) NULL, datereg TIMESTAMP(0) NULL,"
                            " AvansDate TIMESTAMP(3) NULL, summark NUMERIC(19,4) NULL, sumrest NUMERIC(19,4) NULL, numreg VARCHAR(30) NULL,"
                            " sumprc NUMERIC(19,4) NULL, comm VARCHAR(255) NULL, KeyPay INT NULL);")
      << QStringLiteral("CREATE INDEX ON ") + TempTable() + QStringLiteral(" (datereg);");
}

// Candidates are payments of the same direction, region field and counterparty as the bill, with a
// positive rest. IS DISTINCT FROM also keeps payments without a place, which a plain <> would
// lose. The update afterwards stores the latest advance invoice date for each payment, as every
// row here is a different payment.
void TGridBilRst::FillTempTable(QStringList& Sql) {
  QStringList where;
  if (const QString places = PlaceListCondition(QStringLiteral("Place"), PlaceText); !places.isEmpty()) where << places;
  where << QStringLiteral("Place IS DISTINCT FROM ") + SqlStrLiteral(QStringLiteral("АВАНС"));
  where << QStringLiteral("FlgDir=") + N(MasterInt("FlgDir"));
  // BudCode is compared only when budgets are in use; a null code equals 0.
  if (BudgetsOn()) where << QStringLiteral("COALESCE(BudCode,0)=") + N(MasterInt("BudCode"));
  where << QStringLiteral("COALESCE(Reg,0)=") + N(MasterInt("Reg"));
  where << SideCondition(QString()).mid(4);
  where << RestExpr(QString()) + QStringLiteral(">0");
  // summark starts at 0 and not null, because MoveMark adds to it and null plus a sum stays null.
  // The select must follow the order of the insert's columns.
  Sql << QStringLiteral("INSERT INTO ") + TempTable() + QStringLiteral("(datereg,place,summark,numreg,comm,KeyPay,sumrest,sumprc)")
      << QStringLiteral("SELECT datereg,place,0,numreg,comm,keypay,") + RestExpr(QString()) + QStringLiteral(",COALESCE(sumprc,0)")
      << QStringLiteral("FROM pay") << QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(';');
  // The latest advance invoice of each payment.
  Sql << QStringLiteral("UPDATE ") + TempTable() + QStringLiteral(" t SET AvansDate=(SELECT MAX(b.DateReg) FROM bill b JOIN TblToTbl l ON l.DstId=b.keybill") +
             QStringLiteral(" WHERE l.DstTbl='bill' AND l.SrcTbl='pay' AND l.SrcID=t.KeyPay AND l.Kind=3);");
}

QString TGridBilRst::ListSql() {
  return QStringLiteral("SELECT AvansDate,datereg,place,summark,sumrest,numreg,sumprc,comm,keypay,keytmp FROM ") + TempTable() +
         QStringLiteral(" ORDER BY datereg NULLS FIRST, keytmp");
}

void TGridBilRst::GetColumns(QStringList& List) {
  TGridRstCustom::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Место;place;8") << QStringLiteral("Отмечено;summark;12")
       << QStringLiteral("Остаток;sumrest;12") << QStringLiteral("Номер;numreg;8") << QStringLiteral("Сумма;sumprc;12")
       << QStringLiteral("Комментарий;comm;15");
}

QString TGridBilRst::EmptyMessage() { return QStringLiteral("Неразнесенных остатков по плательщику нет."); }

// Refuses when the bill is dated before the payment's latest advance invoice. Only days are
// compared: a bill of 10 March against an advance invoice of 15 March is refused, one of 15 March
// is not.
bool TGridBilRst::AdvanceRefused() {
  const TDateTime avans = DateOf(GetDataSet(), "AvansDate");
  if (avans.IsZero()) return false;
  const TFldRec* f = Master ? Master->FindField(QStringLiteral("DateReg")) : nullptr;
  const TDateTime bill = f ? f->GetAsDateTime() : TDateTime();
  return bill.ToDate() < avans.ToDate();
}

// The bill is the master and the payment is the row. The allocation takes the payment's date, not
// the bill's.
void TGridBilRst::RowAllocation(int& KeyBill, int& KeyPay, TDateTime& DatePay) {
  KeyBill = MasterInt("keybill");
  KeyPay = GetDataSet()->FieldByName(QStringLiteral("keypay"))->AsInteger();
  DatePay = DateOf(GetDataSet(), "datereg");
}

// ---- bills of a payment ----

TGridPayRst::TGridPayRst(QWidget* Parent) : TGridRstCustom(Parent) {
  setObjectName(QStringLiteral("GridPayRst"));
  setWindowTitle(QStringLiteral("Неоплаченные счета"));
}

void TGridPayRst::CreateTempTable(QStringList& Sql) {
  // keytmp identifies a row, not dkey: FillTempTable can insert the same bill twice for a negative
  // payment.
  Sql << QStringLiteral("CREATE TEMP TABLE ") + TempTable() +
             QStringLiteral(" (keytmp INT GENERATED BY DEFAULT AS IDENTITY, place VARCHAR(10) NULL, datereg TIMESTAMP(0) NULL,"
                            " summark NUMERIC(19,4) NULL, sumrest NUMERIC(19,4) NULL, numreg VARCHAR(30) NULL, numtrb VARCHAR(30) NULL,"
                            " sumprc NUMERIC(19,4) NULL, comm VARCHAR(255) NULL, codet INT NULL, shifr VARCHAR(30) NULL, name VARCHAR(255) NULL,"
                            " dkey INT NULL, NumDem VARCHAR(30) NULL, DateDem TIMESTAMP(0) NULL);")
      << QStringLiteral("CREATE INDEX ON ") + TempTable() + QStringLiteral(" (datereg);");
}

// Candidates are bills matching the payment. Besides building the script, this sets AvansDate and
// the window title, so it must run before either is used.
void TGridPayRst::FillTempTable(QStringList& Sql) {
  const int payKey = MasterInt("keypay");
  {
    // All rows share one payment, so a single date serves the whole list. MAX over no rows gives
    // null, which becomes a zero date.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT MAX(Bil.datereg)"), QStringLiteral("FROM bill bil"),
                   QStringLiteral("JOIN TblToTbl Tbl ON Tbl.DstId=Bil.keybill"),
                   QStringLiteral("WHERE Tbl.DstTbl='bill' AND Tbl.SrcTbl='pay' AND Tbl.SrcID=") + N(payKey) + QStringLiteral(" AND Tbl.Kind=3")});
    AvansDate = q.Eof() || q.Fields(0)->IsNull() ? TDateTime() : q.Fields(0)->AsDateTime();
    q.Close();
  }
  // A negative payment is a reversal: it gets its own title and, further down, the paid bills as
  // additional candidates.
  const TFldRec* sum = Master ? Master->FindField(QStringLiteral("SumPrc")) : nullptr;
  const bool negative = sum && sum->GetAsCurrency() < Currency();
  setWindowTitle(negative ? QStringLiteral("Сторнирование платежа") : QStringLiteral("Неоплаченные счета"));
  QStringList where;
  const TFldRec* place = Master ? Master->FindField(QStringLiteral("Place")) : nullptr;
  const QString payPlace = place ? place->GetAsString().trimmed() : QString();
  // The payment's own place is allowed besides the listed ones. The brackets are needed because
  // the conditions are joined with AND, which binds tighter than OR. An empty place condition sets
  // no limit.
  if (const QString places = PlaceListCondition(QStringLiteral("bil.Place"), PlaceText); !places.isEmpty())
    where << (payPlace.isEmpty() ? places
                                 : QLatin1Char('(') + places + QStringLiteral(" OR bil.Place=") + SqlStrLiteral(payPlace) + QLatin1Char(')'));
  where << QStringLiteral("bil.Place IS DISTINCT FROM ") + SqlStrLiteral(QStringLiteral("АВАНС"));
  where << QStringLiteral("bil.flgdir=") + N(MasterInt("FlgDir"));
  if (BudgetsOn()) where << QStringLiteral("COALESCE(bil.BudCode,0)=") + N(MasterInt("BudCode"));
  where << QStringLiteral("COALESCE(bil.Reg,0)=") + N(MasterInt("Reg"));
  where << SideCondition(QStringLiteral("bil.")).mid(4);
  // Shared by both inserts; the select in the lambda below has to keep this order, with keybill
  // going into dkey and codetype into codet.
  const QString head = QStringLiteral("INSERT INTO ") + TempTable() +
                       QStringLiteral("(place,datereg,summark,numreg,numtrb,sumprc,comm,dkey,codet,sumrest,NumDem,DateDem)");
  // Uses where by reference, so the condition list must be complete before the first call.
  auto insert = [&](const QString& RestSql, const QString& Extra) {
    Sql << head
        << QStringLiteral("SELECT bil.place,bil.datereg,0,bil.numreg,bil.numtrb,COALESCE(bil.sumprc,0),bil.comm,bil.keybill,bil.codetype,") + RestSql +
               QStringLiteral(",bil.NumDem,bil.DateDem")
        << QStringLiteral("FROM bill bil") << QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + Extra + QLatin1Char(';');
  };
  // Here the rest of a bill is what has been paid on it. The next insert runs as well, so a bill
  // of 1000 with 400 paid appears twice, with 400 and with 600.
  if (negative) insert(QStringLiteral("COALESCE(bil.sumpay,0)"), QStringLiteral("COALESCE(bil.sumpay,0)>0"));
  // abs also admits overpaid bills with a negative rest, unlike the payment list, which takes only
  // positive ones.
  insert(RestExpr(QStringLiteral("bil.")), QStringLiteral("abs(") + RestExpr(QStringLiteral("bil.")) + QStringLiteral(")>0.01"));
  // Filled in afterwards, so bills whose type is not in reference stay in the list with an empty
  // type.
  Sql << QStringLiteral("UPDATE ") + TempTable() + QStringLiteral(" Tmp SET shifr=Ref.shifr, name=Ref.name FROM reference Ref WHERE Ref.code=Tmp.codet;");
}

QString TGridPayRst::ListSql() {
  return QStringLiteral("SELECT datereg,summark,sumrest,sumprc,numreg,numtrb,shifr,name,place,comm,dkey,keytmp,NumDem,DateDem FROM ") + TempTable() +
         QStringLiteral(" ORDER BY datereg NULLS FIRST, keytmp");
}

void TGridPayRst::GetColumns(QStringList& List) {
  TGridRstCustom::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Отмечено;summark;12") << QStringLiteral("Остаток;sumrest;12")
       << QStringLiteral("Сумма;sumprc;12") << QStringLiteral("Номер;numreg;8") << QStringLiteral("№ счета;numtrb;8") << QStringLiteral("Тип;shifr;8")
       << QStringLiteral("Наименование;name;15") << QStringLiteral("Место;place;8") << QStringLiteral("Комментарий;comm;15")
       << QStringLiteral("№ дог.;NumDem;10") << QStringLiteral("Дата дог.;DateDem;10");
}

// Repeats the sign test of FillTempTable, so the message fits the candidates that were looked for.
QString TGridPayRst::EmptyMessage() {
  const TFldRec* sum = Master ? Master->FindField(QStringLiteral("SumPrc")) : nullptr;
  return sum && sum->GetAsCurrency() < Currency() ? QStringLiteral("Оплаченных счетов по корреспонденту нет.")
                                                   : QStringLiteral("Неразнесенных остатков по плательщику нет.");
}

// The roles are reversed against the bill's list: the row holds the bill date and AvansDate
// belongs to the master. Again the same day is allowed.
bool TGridPayRst::AdvanceRefused() {
  if (AvansDate.IsZero()) return false;
  const TDateTime bill = DateOf(GetDataSet(), "datereg");
  return bill.ToDate() < AvansDate.ToDate();
}

// The row is the bill and the master is the payment, whose date goes into the allocation here too.
void TGridPayRst::RowAllocation(int& KeyBill, int& KeyPay, TDateTime& DatePay) {
  KeyBill = GetDataSet()->FieldByName(QStringLiteral("dkey"))->AsInteger();
  KeyPay = MasterInt("keypay");
  const TFldRec* f = Master ? Master->FindField(QStringLiteral("DateReg")) : nullptr;
  DatePay = f ? f->GetAsDateTime() : TDateTime();
}

// ---- entries ----

namespace {

// Master is only borrowed and must outlive the window. Both settings come before Prepare, which
// reads them to select candidates. Leaving the function destroys the window and with it the
// temporary table.
template <class T>
bool RunRestWindow(TFldsRec* Master, const QString& Places) {
  auto window = std::make_unique<T>();
  window->Master = Master;
  window->PlaceText = Places;
  if (!window->Prepare()) return false;
  window->Execute();
  return window->ModalResult() == mrOk;
}

}  // namespace

bool ShowBillRestWindow(TFldsRec* Bill, const QString& Places) { return RunRestWindow<TGridBilRst>(Bill, Places); }

bool ShowPayRestWindow(TFldsRec* Pay, const QString& Places) { return RunRestWindow<TGridPayRst>(Pay, Places); }
