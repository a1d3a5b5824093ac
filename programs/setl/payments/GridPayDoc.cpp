/*
 * Lists the payments of one master packet, totals them and prepares new payments for what the
 * master's sum still lacks. BuildQuery joins filter and packet into one condition and keeps it;
 * AfterOpen runs the totals over that same condition, and the footer, the add button and a new
 * payment's amount all read the result, so they are as fresh as the last opening. CheckAction
 * fills the record for an add and clears its settled sums for a copy. Several marked rows are
 * deleted by DeleteMarkedPayments, in one transaction per payment.
 */
#include "GridPayDoc.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "BilPlace.h"
#include "BilRecords.h"
#include "BilUtils.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldRec.h"
#include "FormPay.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

namespace {

// A null record or an unknown field name is passed over without error, so a misspelt name shows
// only as an unfilled field.
void Set(TFldsRec* Rec, const char* Field, const Variant& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Field)) : nullptr) f->SetValue(Value);
}

Currency Money(TFldsRec* Rec, const QString& Field) {
  const TFldRec* f = Rec && !Field.isEmpty() ? Rec->FindField(Field) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

bool IsNoPacket(const QString& Key) {
  const QString k = Key.trimmed();
  return k.isEmpty() || k == QStringLiteral("0") || k == QStringLiteral("-1");
}

// "#,##0.##;;": a zero shows empty.
QString MoneyText(Currency Value) { return Value.IsZero() ? QString() : FormatFloat(QStringLiteral("#,##0.##"), Value.ToDouble()); }

// Runs on the caller's query, so that the count falls inside the transaction opened there. Closing
// frees the query for the statement that ends the transaction.
int AllocationCount(TAmbQuery* Q, int PayKey) {
  RunQueryLines(Q, true, {QStringLiteral("SELECT COUNT(*) FROM ListPay WHERE KeyPay=") + SqlIntLiteral(PayKey)});
  const int n = Q->IsEmpty() ? 0 : Q->Fields(0)->AsInteger();
  Q->Close();
  return n;
}

}  // namespace

// The place starts from an empty string. FillNewPayment reads direction, type and payer reference
// from it, so the embedding window must set it through Place() before an add.
TGridPayDoc::TGridPayDoc(QWidget* Parent) : TGridToolBar(Parent), FPlace(std::make_unique<TBilPlace>(nullptr, QString())) {
  setObjectName(QStringLiteral("GridPayDoc"));
  setWindowTitle(QStringLiteral("Платежи"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("Pay");
  KeyFields = QStringLiteral("keypay");
  DefaultOrder = QStringLiteral("Frm.Name");
  EditFormClass = TFormClass::Of<TFormPay>();
  SetStoreColumns(true);
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (Платежи)");
  CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("Src.NumReg"), QString(), QStringLiteral("Номер"),
                 QStringLiteral("FltNumReg"), FltFieldCount(flt, nullptr))
      ->SetIsOn(false);
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Src.DateReg"), QString(), QStringLiteral("Дата"),
                 QStringLiteral("FltDateReg"), FltFieldCount(flt, nullptr))
      ->SetIsOn(false);
  AddBilPayerFilter(flt, QStringLiteral("Src."));
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Src.SumPrc"), QString(), QStringLiteral("Сумма"),
                 QStringLiteral("FltSumPrc"), FltFieldCount(flt, nullptr))
      ->SetIsOn(false);
  NMarkAll = AddPopupItem("NMarkAll", QStringLiteral("Отметить все"), 0);
  NInvertMarks = AddPopupItem("NInvertMarks", QStringLiteral("Обратить выделение"), 0);
  connect(NMarkAll, &QAction::triggered, this, [this] { RunCommand([this] { nSelAllClick(); }); });
  connect(NInvertMarks, &QAction::triggered, this, [this] { RunCommand([this] { nInvertSelClick(); }); });
  LAllSum = new QLabel(this);
  LAllSum->setObjectName(QStringLiteral("LAllSum"));
  if (layout()) layout()->addWidget(LAllSum);
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("numreg"), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  CollectActions();
  resize(820, 320);
}

// Defined here, where BilPlace.h is included: the header only declares TBilPlace, and unique_ptr
// needs the full type to delete it.
TGridPayDoc::~TGridPayDoc() = default;

TFldsRec* TGridPayDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPayRec(qSelect->DatabaseName());
}

void TGridPayDoc::SetMasterRecord(TFldsRec* Rec) {
  // As a page the list never runs Execute, which makes the record.
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridToolBar::SetMasterRecord(Rec);
}

QString TGridPayDoc::PacketKey() {
  Variant key;
  GetMasterKey(key);
  const QString k = key.IsNull() ? QString() : key.ToString().trimmed();
  return IsNoPacket(k) ? QString() : k;
}

// A master sum of 1000 with listed payments of 700 and 400 gives -100. GetCommandEnabled depends
// on the sign.
Currency TGridPayDoc::Remainder() {
  if (MasterSumField.isEmpty()) return Currency();
  return Money(MasterRecord, MasterSumField) - FSumPrc;
}

void TGridPayDoc::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  const QString packet = PacketKey();
  // Without a packet the list asks for '-1', a key IsNoPacket rejects, rather than dropping the
  // condition and showing payments of every packet.
  QString cond = QStringLiteral("Src.Packet=") + SqlStrLiteral(packet.isEmpty() ? QStringLiteral("-1") : packet);
  // The brackets hold an OR of the filter together: in "a OR b AND packet" rows of other packets
  // that satisfy a would get in.
  if (!where.isEmpty()) cond = QLatin1Char('(') + where + QStringLiteral(") AND ") + cond;
  // SumOst is what is neither refused nor allocated: 1000 less 100 refused and 300 allocated
  // leaves 600. COALESCE keeps one null part from making the whole rest null.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Src.Place,Src.DateReg,Src.NumReg,Frm.Name PayName,"),
       QStringLiteral(" COALESCE(Src.SumPrc,0)-COALESCE(Src.SumStr,0)-COALESCE(Src.SumPay,0) SumOst,"),
       QStringLiteral(" Src.SumPrc,Src.SumPay,Src.SumStr,Src.Comm,Src.keypay"),
       QStringLiteral("FROM Pay Src LEFT OUTER JOIN allref Frm ON (Frm.codespr=Src.sprpay AND Frm.code=Src.codepay)"),
       QStringLiteral("WHERE ") + cond, order});
  FTotalsCondition = cond;
}

void TGridPayDoc::ReadTotals() {
  FCount = 0;
  FSumPrc = FSumPay = FSumStr = Currency();
  if (FTotalsCondition.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The join repeats the list's, so that a condition naming Src or Frm stays valid here. SUM over
  // no rows gives null, hence the COALESCE.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(*),COALESCE(SUM(Src.SumPrc),0),COALESCE(SUM(Src.SumPay),0),COALESCE(SUM(Src.SumStr),0)"),
                 QStringLiteral("FROM Pay Src LEFT OUTER JOIN allref Frm ON (Frm.codespr=Src.sprpay AND Frm.code=Src.codepay)"),
                 QStringLiteral("WHERE ") + FTotalsCondition});
  if (q.IsEmpty()) return;
  FCount = q.Fields(0)->AsInteger();
  FSumPrc = q.Fields(1)->AsCurrency();
  FSumPay = q.Fields(2)->AsCurrency();
  FSumStr = q.Fields(3)->AsCurrency();
}

QString TGridPayDoc::FooterText() {
  QString text = QStringLiteral(" Кол-во платежей : ") + QString::number(FCount) + QStringLiteral(" на сумму : ") + MoneyText(FSumPrc) +
                 QStringLiteral(" разнесено : ") + MoneyText(FSumPay);
  if (!MasterSumField.isEmpty()) text += QStringLiteral(" остаток : ") + MoneyText(Remainder());
  return text;
}

void TGridPayDoc::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Место;Place;8") << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Номер;NumReg;10")
       << QStringLiteral("Плательщик;PayName;20") << QStringLiteral("Остаток;SumOst;10") << QStringLiteral("Сумма;SumPrc;10")
       << QStringLiteral("Разнесено;SumPay;10") << QStringLiteral("Отказ;SumStr;10") << QStringLiteral("Комментарий;Comm;20");
}

void TGridPayDoc::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  // A computed rest has no money type of its own to be shown by.
  if (TField* f = DataSet->FindField(QStringLiteral("SumOst"))) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

void TGridPayDoc::AfterOpen() {
  ReadTotals();
  if (LAllSum) LAllSum->setText(FooterText());
  TGridToolBar::AfterOpen();
}

void TGridPayDoc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridToolBar::GetCommandEnabled(Control, Enabled);
  // A refusal by the base stands, and without a master sum there is no limit to keep. Against a
  // sum of 1000, 600 listed leaves 400 and allows an add; exactly 1000 leaves 0 and blocks it.
  if (Control != BtnAdd || !Enabled || MasterSumField.isEmpty()) return;
  const Currency rest = Remainder();
  if (rest > Currency()) return;
  // Past the master's sum more may come only while nothing of the packet is allocated or refused.
  Enabled = rest < Currency() && FSumPay.IsZero() && FSumStr.IsZero();
}

// Called from CheckAction once the base has handled the add. Throws when the embedding window's
// defaults leave either party's code at 0.
void TGridPayDoc::FillNewPayment(TFldsRec* Pay) {
  TBilPlace* place = FPlace.get();
  const int dir = place->Direction;
  Set(Pay, "FlgDir", Variant(dir));
  Set(Pay, "Place", Variant(place->Id()));
  Set(Pay, "CodeType", Variant(place->PayType));
  TPayDocDefaults d;
  if (OnDefaults) {
    OnDefaults(this, d);
    if (d.PayerCode == 0) throw EAmbError(QStringLiteral("Не определен плательщик!"));
    if (d.RecipientCode == 0) throw EAmbError(QStringLiteral("Не определен получатель!"));
  } else {
    d.DateReg = TDateTime::Today();
    // A nonzero direction makes the current firm the payer and takes the recipient's reference
    // from the place; zero swaps the sides. The other party's code stays 0, since only its
    // reference is known here.
    if (dir != 0) {
      d.PayerRef = 1;
      d.PayerCode = CurrentFirmCode();
      d.RecipientRef = place->PayerRef();
    } else {
      d.RecipientRef = 1;
      d.RecipientCode = CurrentFirmCode();
      d.PayerRef = place->PayerRef();
    }
  }
  Set(Pay, "CodePay", Variant(d.PayerCode));
  Set(Pay, "CodeDst", Variant(d.PayerCode));
  Set(Pay, "SprPay", Variant(d.PayerRef));
  Set(Pay, "SprDst", Variant(d.PayerRef));
  Set(Pay, "CodeRec", Variant(d.RecipientCode));
  Set(Pay, "CodeSrc", Variant(d.RecipientCode));
  Set(Pay, "SprRec", Variant(d.RecipientRef));
  Set(Pay, "SprSrc", Variant(d.RecipientRef));
  {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    Set(Pay, "NumReg", Variant(QString::number(PayGetMaxRegNum(&q, place->GetPlaceCondition(), dir, 0) + 1)));
  }
  Set(Pay, "DateReg", Variant(d.DateReg.IsZero() ? TDateTime::Today() : d.DateReg));
  Set(Pay, "NumRec", Variant(d.NumRec));
  if (!d.DateRec.IsZero()) Set(Pay, "DateRec", Variant(d.DateRec));
  Set(Pay, "Comm", Variant(d.Comm));
  // With 600 listed against a master sum of 1000 this proposes 400; without a sum field it is 0.
  Set(Pay, "SumPrc", Variant(Remainder()));
  Set(Pay, "Packet", Variant(PacketKey()));
}

void TGridPayDoc::CheckAction(int& Action, const Variant& Key) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridToolBar::CheckAction(Action, Key);
  if (!DataRec) return;
  if (Action == actAdd) {
    FillNewPayment(DataRec);
  } else if (Action == actCopy) {
    // Allocations belong to the original's key, so carrying its allocated and refused sums over
    // would give the copy a wrong rest.
    Set(DataRec, "SumPay", Variant(Currency()));
    Set(DataRec, "SumStr", Variant(Currency()));
  }
}

bool TGridPayDoc::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* pay = qobject_cast<TFormPay*>(Form)) pay->PlaceText = FPlace->Id();
  return TGridToolBar::SetupEditForm(Action, Form);
}

bool TGridPayDoc::ExecuteAction(int Action) {
  // One marked row or none takes the base's ordinary delete. The list is reopened even when the
  // clerk declines.
  if (Action == actDelete && Grid && Grid->SelectedRows().Count() > 1) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    const bool deleted = DeleteMarkedPayments(&q, Grid);
    ReopenAtCurrentRow();
    return deleted;
  }
  return TGridToolBar::ExecuteAction(Action);
}

bool PayDocHasPayments(TGridPayDoc* Window) {
  // Counts in the table itself, so payments hidden by the list's filter are included, unlike in
  // PayCount().
  const QString packet = Window ? Window->PacketKey() : QString();
  if (packet.isEmpty()) return false;
  TAmbQuery q;
  q.SetDatabaseName(Window->qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM Pay WHERE Packet=") + SqlStrLiteral(packet)});
  return !q.IsEmpty() && q.Fields(0)->AsInteger() > 0;
}

bool DeleteMarkedPayments(TAmbQuery* Query, TAmbDBGrid* Grid) {
  if (!Grid || !Grid->DataSet()) return false;
  TBookmarkList& marks = Grid->SelectedRows();
  if (!AskYesNo(QString::asprintf("Отмечено %d платежей(а).", marks.Count()) + QLatin1Char('\r') + QStringLiteral("Удалить их все ?"),
                QString(), true))
    return false;
  TDataSet* ds = Grid->DataSet();
  // The keys are gathered before anything is deleted, because reading them moves the cursor from
  // mark to mark. Controls are off meanwhile, and the cursor then returns to its row if that is
  // still valid.
  std::vector<int> keys;
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  for (int i = 0; i < marks.Count(); ++i) {
    if (!ds->BookmarkValid(marks.Items(i))) continue;
    ds->GotoBookmark(marks.Items(i));
    keys.push_back(ds->FieldByName(QStringLiteral("keypay"))->AsInteger());
  }
  if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  ds->EnableControls();
  int deleted = 0, skipped = 0;
  TPayRec pay(Query->DatabaseName());
  for (const int key : keys) {
    pay.ClearValues();
    // A payment that can no longer be read enters neither count.
    if (!pay.ReadByKey(Variant(key))) continue;
    // The payment locked first: an allocation made meanwhile would go with it.
    RunQueryLines(Query, false, {QStringLiteral("BEGIN")});
    // Each payment has its own transaction: those already committed stay deleted when a later one
    // fails and the exception ends the loop.
    try {
      RunQueryLines(Query, false, {QStringLiteral("SELECT AmbLockPaysAndBills(ARRAY[") + SqlIntLiteral(key) + QStringLiteral("], '{}')")});
      if (AllocationCount(Query, key) > 0) {
        // The transaction must end before the loop goes on, or the next BEGIN would meet one still
        // open.
        RunQueryLines(Query, false, {QStringLiteral("ROLLBACK")});
        ++skipped;
        continue;
      }
      const bool done = pay.Delete();
      RunQueryLines(Query, false, {done ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
      if (done) ++deleted;
    } catch (...) {
      // After a lost connection no ROLLBACK can be sent. Otherwise a failing one is swallowed, so
      // that the caller gets the first error and not the second.
      if (!Query->IsConnectionLost()) {
        try {
          RunQueryLines(Query, false, {QStringLiteral("ROLLBACK")});
        } catch (...) {
        }
      }
      throw;
    }
  }
  QString text = QStringLiteral("Удалено ") + QString::number(deleted) + QStringLiteral(" платежей");
  if (skipped > 0) text += QStringLiteral("\r,") + QString::number(skipped) + QStringLiteral(" разнесенных платежей не удалено.");
  ShowMessage(text);
  return deleted > 0;
}
