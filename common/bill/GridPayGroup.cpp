/*
 * Lists the payments of one group, found by the group key in the master record, and fills a new
 * payment from the master's fields. Each opening of the list reads the group's totals, and Rest
 * subtracts them from the master's document sum. That rest decides whether adding is enabled and
 * is offered as the sum of the next payment, so the totals must be read before either is asked. A
 * master without a group has key 0 and an empty list; its first stored payment hands the new key
 * back to it.
 */
#include "GridPayGroup.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "BillKinds.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormPay.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace PayGroupHooks {
// When set, this supplies the edit form in place of TFormPay and receives the correspondent's
// text. The bill workplaces are passed only to TFormPay.
std::function<TAmbForm*(QWidget* Owner, const QString& CorrText)> CreatePayForm;
}  // namespace PayGroupHooks

namespace {

// Budgets count as in use when no hook is set, so adding then requires a budget code in the
// master.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// Rounds halves away from zero before formatting: 0.125 becomes 0.13 and -0.125 becomes -0.13.
QString Plain(Currency C) { return FloatToStr(C.Round(2, TRoundMode::HalfAway).ToDouble()); }

// A null record or an absent field is passed over silently, so a mistyped field name leaves the
// value unset without any message.
void Set(TFldsRec* Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetValue(Value);
}

// Gives 0 for a null record or an absent field, so callers can't tell these from a stored 0.
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

}  // namespace

TGridPayGroup::TGridPayGroup(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Платежи"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("pay");
  KeyFields = QStringLiteral("KeyPay");
  SetAutoSave(true);
  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setContentsMargins(4, 2, 4, 2);
  // The label goes directly below the grid panel. If the panel is not in this layout, indexOf
  // gives -1 and the label lands at position 0.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid) + 1, LTotals);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  resize(760, 300);
}

TGridPayGroup::~TGridPayGroup() = default;

// ---- the master's values ----

TFldRec* TGridPayGroup::MasterFieldNamed(const QString& Name) {
  // Null without a master record, with a blank name or when the record lacks the field, so callers
  // must test the result.
  return MasterRecord && !Name.isEmpty() ? MasterRecord->FindField(Name) : nullptr;
}

// Without the sum field the document counts as zero, which makes the rest the negated total of the
// payments.
Currency TGridPayGroup::GetDocSum() {
  const TFldRec* f = MasterFieldNamed(GetSumFieldName());
  return f ? f->GetAsCurrency() : Currency();
}

// 0 covers both budgets switched off and no code in the master; GetCommandEnabled checks BudgetsOn
// first to tell them apart.
int TGridPayGroup::GetBudCode() {
  if (!BudgetsOn()) return 0;
  const TFldRec* f = MasterFieldNamed(QStringLiteral("BudCode"));
  return f ? f->GetAsInteger() : 0;
}

QString TGridPayGroup::GetNumFieldName() { return NumFieldName; }
QString TGridPayGroup::GetDateFieldName() { return DateFieldName; }
QString TGridPayGroup::GetSumFieldName() { return SumFieldName; }
QString TGridPayGroup::GetBasisFieldName() { return BasisFieldName; }
int TGridPayGroup::GetDirection() { return Direction; }
int TGridPayGroup::GetOwnRefKind() { return OwnRefKind; }
int TGridPayGroup::GetOwnCode() { return OwnCode; }
int TGridPayGroup::GetCorrRefKind() { return CorrRefKind; }
int TGridPayGroup::GetCorrCode() { return CorrCode; }
QString TGridPayGroup::GetPlaceText() { return PlaceText; }
QString TGridPayGroup::GetBillPlaces() {
  TBilCustomSection* section = BilSectionOrNull();
  return section ? section->FltPlaceBill : QString();
}
QString TGridPayGroup::GetCorrText() { return CorrText; }
int TGridPayGroup::GetPayType() { return PayType; }

// Needs the field in both records; otherwise the payment keeps the value it has.
void TGridPayGroup::CopySrcFin(TFldsRec* Pay) {
  const TFldRec* src = MasterFieldNamed(QStringLiteral("SrcFin"));
  TFldRec* dst = Pay ? Pay->FindField(QStringLiteral("SrcFin")) : nullptr;
  if (src && dst) dst->AssignValue(*src);
}

// ---- the list ----

int TGridPayGroup::GroupKey() {
  // A null or empty master key becomes 0, the one value the other methods test for "no group yet".
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

TFldsRec* TGridPayGroup::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPayRec(qSelect->DatabaseName());
}

void TGridPayGroup::BuildQuery() {
  TGridTools::BuildQuery();
  const int key = GroupKey();
  TCustomRef* kinds = PayKindRef();
  // The rest of a row with SumPrc 1000, SumStr 100 and SumPay 600 is 300; COALESCE keeps one null
  // sum from making it null. Without a kinds reference, TypName is still selected as a typed null,
  // because GetColumns names it. Key 0 is replaced by -1, so payments stored with group 0 are not
  // listed.
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Pay.Place,Pay.DateReg,Pay.NumReg,") + CorNameSql(QStringLiteral("Pay.FlgDir")) + QStringLiteral(" CorName,"),
                         QStringLiteral("COALESCE(Pay.SumPrc,0)-COALESCE(Pay.SumStr,0)-COALESCE(Pay.SumPay,0) SumRest,"),
                         QStringLiteral("Pay.SumPrc,Pay.SumPay,Pay.SumStr,Pay.Comm,Pay.KeyPay,") +
                             (kinds ? kinds->NameSelectItem(QStringLiteral("Typ")) : QStringLiteral("CAST(NULL AS VARCHAR(100)) TypName")),
                         QStringLiteral("FROM pay Pay"),
                         kinds ? kinds->GetJoin(QStringLiteral("Typ"), QStringLiteral("Pay.CodeType")) : QString(),
                         CorPayRecJoinsSql(QStringLiteral("Pay.")),
                         QStringLiteral("WHERE Pay.KeyGroup=") + SqlIntLiteral(key == 0 ? -1 : key)});
}

void TGridPayGroup::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Место;Pay.Place;8") << QStringLiteral("Дата;Pay.DateReg;10") << QStringLiteral("Номер;Pay.NumReg;8")
       << QStringLiteral("Тип;TypName;10") << QStringLiteral("Корреспондент;CorName;30") << QStringLiteral("Остаток;SumRest;10")
       << QStringLiteral("Сумма;Pay.SumPrc;10") << QStringLiteral("Разнесено;Pay.SumPay;10") << QStringLiteral("Отказ;Pay.SumStr;10")
       << QStringLiteral("Комментарий;Pay.Comm;40");
}

void TGridPayGroup::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The rest is computed, so it has no money type of its own to show by.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("SumRest")) : nullptr) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

// ---- totals ----

void TGridPayGroup::ReadTotals() {
  // Clearing first matters for a master without a group: the early return then leaves zero totals,
  // and Rest equals the whole document sum.
  FCount = 0;
  FSumPrc = FSumPay = FSumStr = Currency();
  const int key = GroupKey();
  if (key == 0) return;
  // One statement over the whole group, whatever part of the list has been fetched.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // SUM over no rows is null, hence COALESCE; a group without payments reads as zeros.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(*) n,COALESCE(SUM(SumPrc),0) prc,COALESCE(SUM(SumPay),0) paid,COALESCE(SUM(SumStr),0) refused"),
                 QStringLiteral("FROM pay WHERE KeyGroup=") + SqlIntLiteral(key)});
  FCount = q.FieldByName(QStringLiteral("n"))->AsInteger();
  FSumPrc = q.FieldByName(QStringLiteral("prc"))->AsCurrency();
  FSumPay = q.FieldByName(QStringLiteral("paid"))->AsCurrency();
  FSumStr = q.FieldByName(QStringLiteral("refused"))->AsCurrency();
  q.Close();
}

// Uses the totals of the last ReadTotals but the master's present sum, so an edited document sum
// counts at once.
Currency TGridPayGroup::Rest() { return GetDocSum() - FSumPrc; }

void TGridPayGroup::AfterOpen() {
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active()) {
    ReadTotals();
    LTotals->setText(QStringLiteral(" Кол-во платежей : ") + QString::number(FCount) + QStringLiteral(" на сумму : ") + Plain(FSumPrc) +
                     QStringLiteral(" разнесено : ") + Plain(FSumPay) + QStringLiteral(" остаток : ") + Plain(Rest()));
  }
  // Called last, so that anything the base does after opening already finds the new totals.
  TGridTools::AfterOpen();
}

void TGridPayGroup::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (!Enabled || Control != BtnAdd) return;
  const Currency rest = Rest();
  const Currency zero;
  // With a document of 1000 and payments of 600 the rest is 400 and adding is allowed; at 0 it is
  // not. Payments of 1200 give -200, which allows a correcting payment only while nothing in the
  // group is allocated or refused.
  Enabled = rest > zero || (rest < zero && FSumPay == zero && FSumStr == zero);
  if (Enabled && BudgetsOn()) Enabled = GetBudCode() != 0;
}

// ---- a new payment ----

TAmbForm* TGridPayGroup::CreateEditForm(int Action) {
  (void)Action;
  if (PayGroupHooks::CreatePayForm) return PayGroupHooks::CreatePayForm(this, GetCorrText());
  auto* form = new TFormPay(this);
  form->PlaceText = GetBillPlaces();
  return form;
}

void TGridPayGroup::CheckAction(int& Action, const Variant& Key) {
  // An empty list takes its key from the master record again.
  if (Action == actAdd && !HasRecords()) MasterKey = Variant(0);
  // As a page the list is never run through Execute, which makes the record.
  if (!DataRec) {
    // The list owns this record through FOwnRec, while DataRec only refers to it.
    FOwnRec.reset(CreateRecord());
    SetRecord(FOwnRec.get());
  }
  // The base takes Action by reference and may change it, so the tests below must follow this
  // call.
  TGridTools::CheckAction(Action, Key);
  TFldsRec* pay = DataRec;
  if (!pay || (Action != actAdd && Action != actCopy)) return;
  if (Action == actAdd) {
    Set(pay, "KeyGroup", Variant(GroupKey()));
    const int dir = GetDirection();
    Set(pay, "FlgDir", Variant(dir));
    if (BudgetsOn()) Set(pay, "BudCode", Variant(GetBudCode()));
    CopySrcFin(pay);
    // The organisation pays when the direction is not 0, else the correspondent does.
    const bool ownPays = dir != 0;
    // With direction 1 the own code goes to CodePay and the correspondent's to CodeRec; with 0
    // they change places. Each code travels with its reference kind.
    Set(pay, "CodePay", Variant(ownPays ? GetOwnCode() : GetCorrCode()));
    Set(pay, "SprPay", Variant(ownPays ? GetOwnRefKind() : GetCorrRefKind()));
    Set(pay, "CodeRec", Variant(ownPays ? GetCorrCode() : GetOwnCode()));
    Set(pay, "SprRec", Variant(ownPays ? GetCorrRefKind() : GetOwnRefKind()));
    Set(pay, "Place", Variant(GetPlaceText()));
    Set(pay, "CodeType", Variant(GetPayType()));
    // Source takes the recipient and destination the payer. The values are read back from the
    // record, so these lines must stay after the four assignments above.
    Set(pay, "CodeSrc", Variant(IntOf(pay, "CodeRec")));
    Set(pay, "CodeDst", Variant(IntOf(pay, "CodePay")));
    Set(pay, "SprSrc", Variant(IntOf(pay, "SprRec")));
    Set(pay, "SprDst", Variant(IntOf(pay, "SprPay")));
    const TFldRec* num = MasterFieldNamed(GetNumFieldName());
    const QString number = num ? num->GetAsString().trimmed() : QString();
    Set(pay, "NumReg", Variant(number));
    Set(pay, "NumRec", Variant(number));
    if (const TFldRec* date = MasterFieldNamed(GetDateFieldName())) {
      Set(pay, "DateReg", Variant(date->GetAsDateTime()));
      Set(pay, "DateRec", Variant(date->GetAsDateTime()));
    }
    // Offers what is still unpaid: 400 for a document of 1000 with payments of 600.
    Set(pay, "SumPrc", Variant(Rest()));
    if (const TFldRec* basis = MasterFieldNamed(GetBasisFieldName())) Set(pay, "Comm", Variant(basis->GetAsString()));
  } else {
    // A copy keeps its SumPrc but starts with nothing allocated or refused, so its rest is the
    // full sum.
    Set(pay, "SumPay", Variant(Currency()));
    Set(pay, "SumStr", Variant(Currency()));
  }
  Set(pay, "Reg", Variant(OwnCouNo()));
}

void TGridPayGroup::AfterEditForm(bool Result, int Action) {
  // Taken before the base call, so that it tells whether the group existed before this payment.
  const bool keyless = GroupKey() == 0;
  TGridTools::AfterEditForm(Result, Action);
  if (!Result || Action != actAdd || !keyless || !DataRec) return;
  // The first payment of a new master made the group: the master keeps its key.
  SetMasterKey(Variant(IntOf(DataRec, "KeyGroup")));
  // Marks the master's edit window as changed, since its record has just gained a key. Under
  // another kind of window only the key is set.
  if (auto* edit = qobject_cast<TChildFormAvto*>(MasterWindow.data())) edit->SetModified(true);
}

void TGridPayGroup::ShowAgain() {
  // The current key has to be taken before Reopen replaces the rows.
  LocateKey(CurrentKey());
  Reopen();
  TGridTools::ShowAgain();
}
