/*
 * Runs the payment window: header editors bound by field name to one record, and pages for the
 * distribution, other data, reversals and entries. SetRecord first picks the fields of the four
 * side editors by the payment's direction, then lets the base class show the record; BindControls
 * remembers the number and date as the baseline for later comparison. Edits recalculate the tax
 * and rest and lock or unlock the sides, without writing to the entries. On saving, UpdateRecord
 * compares the number and date with the baseline and sends the entries' new header together with
 * the payment's update. When the distribution page reports a change, the record is reread by key
 * and the amounts are shown again.
 */
#include "FormPay.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbFormat.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFormControls.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "Budget.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "DecimalFactor.h"
#include "DisplayFormats.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridPayLsp.h"
#include "GridPayPrv.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "Workplace.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kPayKindRef = 102;
constexpr int kPlaceRef = 9;
constexpr int kEmpRef = 3;
constexpr int kBudgetRefNo = 31;
// Entries keep a number of 10 characters.
constexpr int kEntryNumDocSize = 10;

// An unset BilBudgetsInUse counts as yes.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// Currency counts in ten-thousandths, so raw 90 is just under one kopeck: a difference of 0.01 is
// noticed, a smaller remainder is taken as zero.
Currency Tolerance() { return Currency::FromRaw(90); }  // 0.009

QString Plain(Currency C) { return FloatToStr(C.Round(4, TRoundMode::HalfAway).ToDouble()); }

// Makes the two editors of one side: Ref chooses among references 1, 2 and 3, and Code picks a row
// in the chosen one through RefControl. No field names are given here, because they depend on the
// payment's direction and come later from BindSide.
void MakeSide(QWidget* Parent, const char* RefName, const char* CodeName, TAmbFldCorRef*& Ref, TAmbFldRefLookup*& Code) {
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QLatin1String(RefName));
  Ref->SetRefNumbers({1, 2, 3});
  Ref->setFixedWidth(160);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  Code->RefControl = Ref;
}

// Points one side's editors at a pair of record fields. RefField goes to both editors: Ref edits
// it, and Code needs it to know which reference its number belongs to, so the two must never be
// given different names.
void BindSide(QLabel* Label, TAmbFldCorRef* Ref, TAmbFldRefLookup* Code, const QString& Caption, const QString& RefField,
              const QString& CodeField) {
  Label->setText(Caption);
  Ref->SetFieldName(RefField);
  Code->SetFieldName(CodeField);
  Code->SetFieldNameRef(RefField);
}

QLabel* Label(const QString& Text, QWidget* Parent = nullptr) { return new QLabel(Text, Parent); }

// The name of the row a lookup holds, shown beside it.
QLabel* NameOf(TAmbFldRefLookup* Edit, int Width = 220) {
  auto* l = new QLabel(Edit->parentWidget());
  l->setObjectName(Edit->objectName() + QStringLiteral("Name"));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(Width);
  // The editor's width is fixed here as well, replacing whatever width it had before the call.
  Edit->setFixedWidth(110);
  Edit->SetDisplayControl(l);
  return l;
}

}  // namespace

// ==== TGridStrPay_ ====

TGridStrPay_::TGridStrPay_(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStrPay_"));
  setWindowTitle(QStringLiteral("Сторно"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("pay");
  KeyFields = QStringLiteral("keypay");
  SetStoreColumns(true);
  // The list is for viewing only: no buttons, an empty action set, and actView as the single
  // right.
  ButtonBar->setVisible(false);
  SetActions(TActionSet());
  SetRights(MakeActionSet({actView}));
}

// Lists the rows grouped under the payment in the master window, leaving out the row that heads
// the group, whose keypay equals its keygroup. For master key 15 the filter is keypay<>keygroup
// AND keygroup=15.
void TGridStrPay_::BuildQuery() {
  TGridToolBar::BuildQuery();
  Variant key;
  GetMasterKey(key);
  // A null or empty master key becomes 0, so the condition below still gets a number.
  const int master = key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
  // Status 2 and 3 have their own words; any other value, NULL included, reads as a reversal. Rows
  // without a date come first, and keypay settles the order within one date.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("datereg,numreg,sumprc,"), QStringLiteral("CASE FlgSts"),
                         QStringLiteral("WHEN 2 THEN 'остаток'"), QStringLiteral("WHEN 3 THEN 'перезачёт'"),
                         QStringLiteral("ELSE 'сторно' END FlgSts"), QStringLiteral("FROM pay"), QStringLiteral("WHERE keypay<>keygroup"),
                         QStringLiteral("AND keygroup=") + SqlIntLiteral(master), QStringLiteral("ORDER BY datereg NULLS FIRST,keypay"),
                         QStringLiteral("")});
}

void TGridStrPay_::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("№;numreg;10") << QStringLiteral("Сумма;sumprc;12")
       << QStringLiteral("Статус;FlgSts;10");
}

// ==== TFormPay ====

namespace {

// Passes the key releases of an editor on; the editor gets them as well.
class TKeyUpRelay : public QObject {
public:
  TKeyUpRelay(QObject* Owner, std::function<void(int Key)> Handler) : QObject(Owner), FHandler(std::move(Handler)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyRelease) FHandler(static_cast<QKeyEvent*>(Event)->key());
    // The base implementation returns false, and that is what lets the event travel on to the
    // editor after the handler has run.
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void(int Key)> FHandler;
};

}  // namespace

// Both hooks are static, so one assignment serves every payment window. Either may stay empty: the
// callers test it at each event, so it can also be set after a window has been built.
std::function<void(TFormPay* Form, int Key)> TFormPay::NumRecKeyUpHook;
std::function<void(TFormPay* Form)> TFormPay::NumRecUpdateHook;

// Builds the header, the pages and the handlers. Most editors get their field names here; the four
// side pairs stay without fields until SetRecord knows the direction.
TFormPay::TFormPay(QWidget* Parent) : TChildFormAvto(Parent), TBilRecordFields(Record) {
  setObjectName(QStringLiteral("FormPay"));
  DesignCaption = QStringLiteral("Платеж");
  setWindowTitle(DesignCaption);

  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();

  ENumReg = NewBilEdit(top, "ENumReg", "NumReg", 110);
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->SetButtonHint(QStringLiteral("Следующий номер"));
  ENumReg->SetButtonImage(8);
  EDateReg = NewBilDate(top, "EDateReg", "DateReg");
  ENumRec = NewBilEdit(top, "ENumRec", "NumRec", 110);
  // The editor owns its relay, so the filter lives exactly as long as the control it watches.
  ENumRec->installEventFilter(new TKeyUpRelay(ENumRec, [this](int Key) {
    if (NumRecKeyUpHook) NumRecKeyUpHook(this, Key);
  }));
  ENumRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (NumRecUpdateHook) NumRecUpdateHook(this);
  };
  EDateRec = NewBilDate(top, "EDateRec", "DateRec");
  ECodeType = NewBilRef(top, "ECodeType", "CodeType", kPayKindRef);
  g->addWidget(Label(QStringLiteral("Рег-ый №"), top), 0, 0);
  g->addWidget(BilControlRow(top, {ENumReg, Label(QStringLiteral("от")), EDateReg, Label(QStringLiteral("№ док-та")), ENumRec,
                         Label(QStringLiteral("от")), EDateRec}),
               0, 1);
  g->addWidget(Label(QStringLiteral("Тип"), top), 1, 0);
  EEmpCode = NewBilRef(top, "EEmpCode", "EmpCode", kEmpRef);
  g->addWidget(BilControlRow(top, {ECodeType, NameOf(ECodeType, 160), Label(QStringLiteral("Через кого")), EEmpCode, NameOf(EEmpCode, 160)}), 1, 1);

  LPay = Label(QStringLiteral("Плательщик"), top);
  MakeSide(top, "ESprPay", "ECodePay", ESprPay, ECodePay);
  LDst = Label(QStringLiteral("Грузополучатель"), top);
  MakeSide(top, "ESprDst", "ECodeDst", ESprDst, ECodeDst);
  g->addWidget(LPay, 2, 0);
  g->addWidget(BilControlRow(top, {ESprPay, ECodePay, NameOf(ECodePay, 300)}), 2, 1);
  g->addWidget(LDst, 3, 0);
  g->addWidget(BilControlRow(top, {ESprDst, ECodeDst, NameOf(ECodeDst, 300)}), 3, 1);

  ESumPrc = NewBilEdit(top, "ESumPrc", "SumPrc", 100);
  ESumStr = NewBilEdit(top, "ESumStr", "SumStr", 100);
  ESumPay = NewBilEdit(top, "ESumPay", "SumPay", 100);
  // The rest is calculated and has no field in the record, hence a plain read-only line that
  // ShowRest fills.
  eSumRest = new QLineEdit(top);
  eSumRest->setObjectName(QStringLiteral("eSumRest"));
  eSumRest->setReadOnly(true);
  eSumRest->setFixedWidth(100);
  eSumRest->setAlignment(Qt::AlignRight);
  LRgnCode = Label(QStringLiteral("Район"), top);
  eRgnCode = NewBilEdit(top, "eRgnCode", "RgnCode", 60);
  g->addWidget(Label(QStringLiteral("Сумма"), top), 4, 0);
  g->addWidget(BilControlRow(top, {ESumPrc, Label(QStringLiteral("Сторнировано")), ESumStr, Label(QStringLiteral("Разнесено")), ESumPay,
                         Label(QStringLiteral("Остаток")), eSumRest, LRgnCode, eRgnCode}),
               4, 1);

  PBudget = new QWidget(top);
  PBudget->setObjectName(QStringLiteral("PBudget"));
  // The reference number is left at 0 here and set at the end of the constructor, only when
  // budgets are in use.
  EBudCode = NewBilRef(PBudget, "EBudCode", "BudCode", 0);
  LSrcFin = Label(QStringLiteral("Ист.фин."), PBudget);
  ESrcFin = NewBilSrcFin(PBudget);
  PCou = new QWidget(top);
  PCou->setObjectName(QStringLiteral("PCou"));
  ERegCode = new TAmbFldLookup(PCou);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("Reg"));
  ERegCode->setFixedWidth(200);
  LayBilRow(PBudget, {Label(QStringLiteral("Бюджет"), PBudget), EBudCode, NameOf(EBudCode, 160), LSrcFin, ESrcFin});
  LayBilRow(PCou, {Label(QStringLiteral("ЦОУ"), PCou), ERegCode});
  g->addWidget(BilControlRow(top, {PBudget, PCou}), 5, 0, 1, 2);

  EComm = NewBilEdit(top, "EComm", "Comm");
  EPlace = NewBilRef(top, "EPlace", "Place", kPlaceRef);
  g->addWidget(Label(QStringLiteral("Примечание"), top), 6, 0);
  g->addWidget(EComm, 6, 1);
  g->addWidget(Label(QStringLiteral("Место"), top), 7, 0);
  PCrucial = new QWidget(top);
  PCrucial->setObjectName(QStringLiteral("PCrucial"));
  // This lookup also starts with number 0; SetRecord gives it the employee reference when the
  // record has a Crucial field.
  ECrucial = NewBilRef(PCrucial, "ECrucial", "Crucial", 0);
  BtnFromAgr = new QPushButton(QStringLiteral("Из договора "), PCrucial);
  BtnFromAgr->setObjectName(QStringLiteral("BtnFromAgr"));
  BtnFromAgr->setVisible(false);
  {
    auto* h = new QHBoxLayout(PCrucial);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Label(QStringLiteral("Ответственный"), PCrucial));
    h->addWidget(ECrucial);
    h->addWidget(NameOf(ECrucial, 160));
    h->addWidget(BtnFromAgr);
  }
  PCrucial->setVisible(false);
  g->addWidget(BilControlRow(top, {EPlace, NameOf(EPlace, 160), PCrucial}), 7, 1);
  g->setColumnStretch(1, 1);
  AddControl(top, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // Pages are addressed by index through the Pg constants, here and in the page methods below, so
  // the order of these calls must agree with those constants.
  Pages->AddPage(QStringLiteral("Разноска"), QStringLiteral("PgLsp"));
  QWidget* other = Pages->AddPage(QStringLiteral("Прочее"), QStringLiteral("PgOther"));
  Pages->AddPage(QStringLiteral("Сторно"), QStringLiteral("PgStr"));
  Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PgProv"));
  Pages->AddPage(QStringLiteral("Счета"), QStringLiteral("PgBills"));
  Pages->AddPage(QStringLiteral("Авансовые СФ"), QStringLiteral("PgAvans"));
  // These two pages start hidden, and GetPageFormClass leaves their forms to the base class.
  Pages->setTabVisible(PgBills, false);
  Pages->setTabVisible(PgAvans, false);
  AddControl(Pages, 1);
  SetPageControl(Pages);

  auto* og = new QGridLayout(other);
  LRec = Label(QStringLiteral("Получатель"), other);
  MakeSide(other, "ESprRec", "ECodeRec", ESprRec, ECodeRec);
  LSrc = Label(QStringLiteral("Грузоотправитель"), other);
  MakeSide(other, "ESprSrc", "ECodeSrc", ESprSrc, ECodeSrc);
  og->addWidget(LRec, 0, 0);
  og->addWidget(BilControlRow(other, {ESprRec, ECodeRec, NameOf(ECodeRec, 300)}), 0, 1);
  og->addWidget(LSrc, 1, 0);
  og->addWidget(BilControlRow(other, {ESprSrc, ECodeSrc, NameOf(ECodeSrc, 300)}), 1, 1);
  PTax = new QWidget(other);
  PTax->setObjectName(QStringLiteral("PTax"));
  ETaxPayRate = NewBilEdit(PTax, "ETaxPayRate", "TaxPayRate", 60);
  ETaxPaySum = NewBilEdit(PTax, "ETaxPaySum", "TaxPaySum", 100);
  {
    auto* h = new QHBoxLayout(PTax);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Label(QStringLiteral("НСП"), PTax));
    h->addWidget(ETaxPayRate);
    h->addWidget(Label(QStringLiteral("%"), PTax));
    h->addWidget(Label(QStringLiteral("Сумма"), PTax));
    h->addWidget(ETaxPaySum);
    h->addStretch(1);
  }
  og->addWidget(PTax, 2, 0, 1, 2);
  ENumDem = NewBilEdit(other, "ENumDem", "NumDem", 140);
  EDateDem = NewBilDate(other, "EDateDem", "DateDem");
  og->addWidget(Label(QStringLiteral("Договор"), other), 3, 0);
  og->addWidget(BilControlRow(other, {ENumDem, Label(QStringLiteral("от")), EDateDem}), 3, 1);
  LAccount = Label(QStringLiteral("Расчетный счет"), other);
  EAccount = NewBilEdit(other, "EAccount", "Account", 200);
  LAccount->setVisible(false);
  EAccount->setVisible(false);
  og->addWidget(LAccount, 4, 0);
  og->addWidget(EAccount, 4, 1);
  og->setRowStretch(5, 1);
  og->setColumnStretch(1, 1);

  ENumReg->OnButtonClick = [this](QObject*) { ENumRegButtonClick(); };
  ENumReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENumRegUpdateRecord(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegUpdateRecord(); };
  ESumPrc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESumPrcExit(); };
  ETaxPayRate->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcTax(); };
  ETaxPaySum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcTax(); };
  // Both editors of a side share one handler, because a change of the reference has to be carried
  // over just like a change of the code.
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodePayUpdateRecord(); };
  ESprPay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodePayUpdateRecord(); };
  ECodeRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeRecUpdateRecord(); };
  ESprRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeRecUpdateRecord(); };

  // ---- creation ----
  const bool budgets = BudgetsOn();
  PBudget->setVisible(budgets);
  if (budgets) {
    EBudCode->SetSysNo(kBudgetRefNo);
    TBilCustomSection* section = BilSectionOrNull();
    // The same section setting decides in SetRecord whether ESrcFin is visible, so the list is
    // filled only where the editor can be shown.
    if (section && section->HasPaySrcFin()) {
      QStringList srcFin;
      FillSrcFinList(srcFin);
      ESrcFin->SetChoiceList(srcFin);
    }
  }
  ENumReg->setFocus();
  Pages->setCurrentIndex(PgLsp);
  resize(860, 600);
}

TFormPay::~TFormPay() = default;

// ---- record access ----

// ---- showing ----

void TFormPay::SetRecord(TFldsRec* Rec) {
  // The side editors must have their fields before the base call at the end, which shows the
  // record through them. A null record skips the preparation and goes straight to the base class.
  if (Rec) {
    const TFldRec* dir = Rec->FindField(QStringLiteral("FlgDir"));
    // A record without FlgDir is treated as direction 0, which BindControls titles as an incoming
    // payment.
    const int d = dir ? dir->GetAsInteger() : 0;
    QString caption, spr, code;
    // The first pass sets up the pairs in the header, the second those on the second page. For
    // each pair the helpers turn the direction into a caption, a reference field and a code field,
    // so the same controls serve payments both ways.
    for (const bool first : {true, false}) {
      PayRecCaption(d, first, caption);
      PayRecSprField(d, first, spr);
      PayRecCodeField(d, first, code);
      BindSide(first ? LPay : LRec, first ? ESprPay : ESprRec, first ? ECodePay : ECodeRec, caption, spr, code);
      DstSrcCaption(d, first, caption);
      DstSrcSprField(d, first, spr);
      DstSrcCodeField(d, first, code);
      BindSide(first ? LDst : LSrc, first ? ESprDst : ESprSrc, first ? ECodeDst : ECodeSrc, caption, spr, code);
    }
    TBilCustomSection* section = BilSectionOrNull();
    const bool srcFin = section && section->HasPaySrcFin();
    ESrcFin->setVisible(srcFin);
    LSrcFin->setVisible(srcFin);
    LRgnCode->setVisible(false);
    eRgnCode->setVisible(false);
    const TFldRec* reg = Rec->FindField(QStringLiteral("Reg"));
    FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 1, false, true, true);
    // Not every record carries this field; the panel is shown, and its lookup given a reference,
    // only when it does.
    const bool crucial = Rec->FindField(QStringLiteral("Crucial")) != nullptr;
    if (crucial) ECrucial->SetSysNo(kEmpRef);
    PCrucial->setVisible(crucial);
  }
  TChildFormAvto::SetRecord(Rec);
}

// The baseline is taken as soon as the record is bound, before the user can change the number or
// date; taken later, it would hide the change from EntryHeaderSql. The rest comes last because it
// is worked out from the bound record.
void TFormPay::BindControls() {
  SetRecordTitle(Int("FlgDir") != 0 ? QStringLiteral("Исходящий платеж") : QStringLiteral("Входящий платеж"));
  TChildFormAvto::BindControls();
  RememberStored();
  ShowRest();
}

// The base class sets the controls by mode first, and the exceptions follow so that it cannot undo
// them. The reversed and distributed sums are totals, so they stay read-only even while editing.
void TFormPay::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  ESumStr->setReadOnly(true);
  ESumPay->setReadOnly(true);
  // The flag is kept because RecalcTax does nothing for a record without a tax rate.
  FTaxShown = Has("TaxPayRate");
  PTax->setVisible(FTaxShown);
  UpdateSideEditing();
}

// Locks the payer and recipient once anything is distributed: a SumPay of 0.01 is already enough,
// in either sign. The centre needs the same condition and, in addition, that the own centre is the
// head one. In delete mode the controls stay as the base class left them.
void TFormPay::UpdateSideEditing() {
  if (Mode == actDelete || !Record) return;
  const bool free = Money("SumPay").Abs() < Tolerance();
  for (QWidget* w : std::initializer_list<QWidget*>{ESprPay, ECodePay, ESprRec, ECodeRec}) w->setEnabled(free && IsEditMode(Mode));
  ERegCode->setEnabled(free && IsEditMode(Mode) && OwnCouNo() == HeadCouNo());
  BtnFromAgr->setVisible(false);
}

// The required marks follow Active, so they hold only while checking is switched on.
void TFormPay::SetChecking(bool Active) {
  ECodeType->Required = Active;
  // An empty amount would be stored as 0.
  ESumPrc->Required = Active;
  TBilCustomSection* section = BilSectionOrNull();
  // Two section settings are involved: one says that the field is used at all, the other that it
  // must be filled. Without the first the mark is left alone.
  if (section && section->HasPaySrcFin()) ESrcFin->Required = Active && section->PaySrcFinRequired;
}

// ---- rest and tax ----

Currency TFormPay::Rest() const { return Money("SumPrc") - Money("SumStr") - Money("SumPay"); }

// Shows the amount less the reversed and distributed sums: 1000 with 100 reversed and 250
// distributed gives 650. The tax is recalculated here too, since it depends on the same amount.
void TFormPay::ShowRest() {
  eSumRest->setText(FormatFloat(QStringLiteral("0.##"), Rest().Round(2, TRoundMode::HalfAway).ToDouble()));
  RecalcTax();
}

// Derives the tax sum from the rate. With a rate of 0 it returns early and a typed sum stands;
// with any other rate a typed sum is replaced, because ETaxPaySum also reports its changes here.
// At 5 percent, an amount of 1200 gives 60.00.
void TFormPay::RecalcTax() {
  if (!FTaxShown || !Record) return;
  TFldRec* rate = Record->FindField(QStringLiteral("TaxPayRate"));
  TFldRec* sum = Record->FindField(QStringLiteral("TaxPaySum"));
  if (!rate || !sum || rate->GetAsFloat() == 0) return;
  // Rate × amount / 100, rounded once to the kopeck.
  sum->SetAsCurrency(MulByDecimal(Money("SumPrc"), rate->GetAsFloat() / 100.0, 2, TRoundMode::HalfAway));
  ETaxPaySum->ShowFieldValue();
}

// Refuses an amount smaller in size than what is already distributed and reversed. With 80
// distributed and 30 reversed, an amount of 100 leaves a rest of -10 and the message names 110 as
// the least. For negative payments the test is mirrored: -100 against -130 leaves 30, and -130 is
// named as the upper limit.
bool TFormPay::CheckAmount() {
  const Currency rest = Rest();
  const Currency amount = Money("SumPrc");
  const Currency covered = Money("SumPay") + Money("SumStr");
  QString message;
  if (rest < -Tolerance() && amount > Tolerance()) message = QStringLiteral("Сумма не может быть менее ") + Plain(covered);
  else if (rest > Tolerance() && amount < -Tolerance()) message = QStringLiteral("Сумма не может быть более ") + Plain(covered);
  if (message.isEmpty()) return true;
  // The count tells CheckBeforeSave that the user has already seen a refusal.
  ++FAmountRefusals;
  ShowMessage(message);
  ESumPrc->setFocus();
  return false;
}

// A refused amount stops here, so the rest, the locks and the distribution page's commands are not
// updated from it.
void TFormPay::ESumPrcExit() {
  if (!CheckAmount()) return;
  UpdateSideEditing();
  ShowRest();
  // The cast gives null when there is no distribution form, and then there are no commands to
  // update.
  if (auto* lsp = qobject_cast<TGridPayLsp*>(GetPageForm(PgLsp))) lsp->UpdateCommands();
}

bool TFormPay::CheckBeforeSave() {
  // Comparing the count before and after the base check avoids showing the same message twice
  // during one save.
  const int refusals = FAmountRefusals;
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // The amount that failed its check on leaving the field is never stored; the check of the
  // editors may have said so already.
  if (FAmountRefusals != refusals) return false;
  // Deleting a payment needs no amount check.
  return !Record || Mode == actDelete || CheckAmount();
}

// ---- numbers and dates ----

QString TFormPay::NextPayNumber() {
  // The next number follows the latest payment of the own centre, within the section's places if
  // it limits them. The latest is decided by date and then by key, not by the highest number: if
  // that payment is 41, the result is 42 even when an older one is 90.
  TBilCustomSection* section = BilSectionOrNull();
  QStringList conds;
  const QString places = PlaceListCondition(QStringLiteral("Place"), section ? section->FltPlacePay : QString());
  if (!places.isEmpty()) conds << places;
  conds << QStringLiteral("Reg=") + SqlIntLiteral(OwnCouNo());
  auto* rec = dynamic_cast<TTableRec*>(Record);
  TAmbQuery q;
  // The record's own database is asked when it has one; otherwise the current database is used.
  q.SetDatabaseName(rec ? rec->DatabaseName() : CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT NumReg"), QStringLiteral("FROM Pay"), QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND ")),
                 QStringLiteral("ORDER BY DateReg DESC NULLS LAST,KeyPay DESC"), QStringLiteral("LIMIT 1")});
  // With no earlier payment, or with a number that is not a whole integer, such as 12/3, counting
  // starts from 0 and the result is 1.
  long long last = 0;
  if (!q.Eof()) {
    bool ok = false;
    last = q.Fields(0)->AsString().trimmed().toLongLong(&ok);
    if (!ok) last = 0;
  }
  q.Close();
  return QString::number(last + 1);
}

void TFormPay::ENumRegButtonClick() {
  if (!Record || !IsEditMode(Mode)) return;
  ENumReg->setText(NextPayNumber());
  // Setting the text changes only the editor; posting it brings the new number into the record.
  ENumReg->PostToField();
}

void TFormPay::ENumRegUpdateRecord() {
  // The entries take the new number when the payment is stored (UpdateRecord); nothing is
  // written yet, so "Выход" still drops the change with the rest of the window.
  SetPageRefreshNeeded(PgProv, true);
}

// A new date reaches the entries by the same route as a new number.
void TFormPay::EDateRegUpdateRecord() { ENumRegUpdateRecord(); }

// Sets the baseline that EntryHeaderSql compares with. It may be called only when the record
// matches what is stored: after binding, a successful update or a reread. Called between an edit
// and its save, it would make the entries miss the change.
void TFormPay::RememberStored() {
  FStoredNumReg = Text("NumReg");
  FStoredDateReg = Date("DateReg");
}

// Builds the statements for the payment's entries without running them. The number and the date
// have separate updates, so a change of one does not rewrite the other; if neither has changed,
// the list is empty and callers take that as nothing to do.
QStringList TFormPay::EntryHeaderSql() const {
  if (!Record) return {};
  const QString where = QStringLiteral("WHERE HDoc_Id=") + SqlIntLiteral(Int("keypay")) + QStringLiteral(" AND HTable_Id='pay';");
  QStringList lines;
  // The comparison uses the full text, while the entries get it trimmed and cut to ten characters:
  // AB-1234567890 is kept there as AB-1234567.
  const QString num = Text("NumReg");
  if (num != FStoredNumReg)
    lines << QStringLiteral("UPDATE BUHPROV SET") << QStringLiteral("NumDoc=") + SqlStrLiteral(num.trimmed().left(kEntryNumDocSize)) << where;
  const TDateTime date = Date("DateReg");
  // An empty date is not passed on; the entries then keep the dates they have.
  if (date != FStoredDateReg && date.Value() != 0) {
    // The CASE sees the row as it was before the update, so DateDoc there is still the old
    // document date. When the payment moves from 5 to 8 March, an entry registered on 5 March
    // moves too, and one registered on 10 March stays.
    const QString d = SqlDateLiteral(date);
    // An entry dated as its document moves with it; one with its own date keeps it.
    lines << QStringLiteral("UPDATE BUHPROV SET") << QStringLiteral("DateDoc=") + d + QLatin1Char(',')
          << QStringLiteral("DateReg=CASE WHEN DateDoc=DateReg THEN ") + d + QStringLiteral(" ELSE DateReg END") << where;
  }
  return lines;
}

// A copy of a payment goes through InsertPaymentCopy with the key in CopyOf; any other insert
// takes the ordinary path. The copy branch returns true unconditionally, so a failure there can
// only show itself as an exception.
bool TFormPay::InsertRecord(TFldsRec* Rec) {
  auto* pay = dynamic_cast<TPayRec*>(Rec);
  if (!CopyOf || !pay) return TChildFormAvto::InsertRecord(Rec);
  InsertPaymentCopy(pay, CopyOf);
  return true;
}

// Stores the payment and its entries' header together. The statements are built first, while the
// baseline still holds the old number and date. A TPayRec carries them itself, another table
// record gets a transaction here, and with nothing to add the plain update is enough.
bool TFormPay::UpdateRecord(TFldsRec* Rec) {
  const QStringList tail = EntryHeaderSql();
  auto* pay = dynamic_cast<TPayRec*>(Rec);
  bool ok = false;
  if (pay) {
    // The tail belongs to this one update. It is cleared after success and after an exception
    // alike, so that a later update of the same record does not run it again.
    pay->UpdateTail = tail;
    try {
      ok = TChildFormAvto::UpdateRecord(Rec);
    } catch (...) {
      pay->UpdateTail.clear();
      throw;
    }
    pay->UpdateTail.clear();
  } else if (auto* rec = dynamic_cast<TTableRec*>(Rec); rec && !tail.isEmpty()) {
    // Another record of pay: its update and the entries in a transaction of the window's own.
    TAmbQuery q;
    // BEGIN and COMMIT have to enclose the record's own update, so the query uses the record's
    // database name.
    q.SetDatabaseName(rec->DatabaseName());
    try {
      RunQueryLines(&q, false, {QStringLiteral("BEGIN")});
      ok = TChildFormAvto::UpdateRecord(Rec);
      // The entries are touched only after the payment's update has succeeded, and both are
      // committed at once; a false result rolls back and leaves the entries unchanged.
      if (ok) {
        RunQueryLines(&q, false, tail);
        RunQueryLines(&q, false, {QStringLiteral("COMMIT")});
      } else {
        RunQueryLines(&q, false, {QStringLiteral("ROLLBACK")});
      }
    } catch (...) {
      // An exception from ROLLBACK itself is swallowed, so that the caller gets the original error
      // from the rethrow below.
      try {
        RunQueryLines(&q, false, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
      throw;
    }
  } else {
    ok = TChildFormAvto::UpdateRecord(Rec);
  }
  // The baseline moves only on success. After a failed save the old values remain, so the next
  // attempt builds the entries' statements again.
  if (ok) {
    RememberStored();
    if (!tail.isEmpty()) SetPageRefreshNeeded(PgProv, true);
  }
  return ok;
}

// ---- sides ----

void TFormPay::CopySide(TAmbFldCorRef* FromRef, TAmbFldRefLookup* From, TAmbFldCorRef* ToRef, TAmbFldRefLookup* To) {
  // The second side follows the first only while a payment is being added or copied; in an
  // existing payment the two are edited independently. Fields are found by the names the editors
  // hold at the moment, so the copy follows the direction set in SetRecord.
  if (!ModeIn(Mode, {actAdd, actCopy})) return;
  TFldRec* srcRef = Record ? Record->FindField(FromRef->FieldName()) : nullptr;
  TFldRec* src = Record ? Record->FindField(From->FieldName()) : nullptr;
  TFldRec* dstRef = Record ? Record->FindField(ToRef->FieldName()) : nullptr;
  TFldRec* dst = Record ? Record->FindField(To->FieldName()) : nullptr;
  if (srcRef && dstRef) dstRef->SetAsInteger(srcRef->GetAsInteger());
  if (src && dst) dst->SetAsInteger(src->GetAsInteger());
  // The reference is shown before the code, because the code is looked up in that reference.
  ToRef->ShowFieldValue();
  To->ShowFieldValue();
}

void TFormPay::ECodePayUpdateRecord() { CopySide(ESprPay, ECodePay, ESprDst, ECodeDst); }

void TFormPay::ECodeRecUpdateRecord() { CopySide(ESprRec, ECodeRec, ESprSrc, ECodeSrc); }

// ---- closing ----

void TFormPay::AfterSaveClose(bool& CanClose) {
  // Keeps the window open when a date lies outside the current year and puts the focus on it.
  // DateReg is tested first, so if both dates are outside, the focus goes there.
  if (DateOutsideCurrentYear(Date("DateReg"))) {
    EDateReg->setFocus();
    CanClose = false;
  } else if (DateOutsideCurrentYear(Date("DateRec"))) {
    EDateRec->setFocus();
    CanClose = false;
  }
}

// ---- pages ----

TFormClass TFormPay::GetPageFormClass(int Index) {
  // The second page has its controls built in the constructor and needs no form class here; like
  // the hidden pages, it falls to the base class.
  switch (Index) {
    case PgLsp: return TFormClass::Of<TGridPayLsp>();
    case PgStr: return TFormClass::Of<TGridStrPay_>();
    case PgProv: return TFormClass::Of<TGridPayPrv>();
    default: return TChildFormAvto::GetPageFormClass(Index);
  }
}

bool TFormPay::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  // The base class decides first, and its set is then adjusted by page: distribution lines cannot
  // be copied and can be refreshed wherever they can be changed, the entries can always be
  // refreshed, and the reversals allow nothing. The returned flag stays the base class's.
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == PgLsp) {
    Result.reset(size_t(actCopy));
    if (Result.test(size_t(actChange))) Result.set(size_t(actRefresh));
  } else if (Index == PgProv) {
    Result.set(size_t(actRefresh));
  } else if (Index == PgStr) {
    Result = TActionSet();
  }
  return editing;
}

// PlaceText has to be in the distribution form before the base class opens it. The entries page is
// marked for refresh at each opening.
void TFormPay::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (Index == PgLsp)
    if (auto* lsp = qobject_cast<TGridPayLsp*>(Form)) lsp->PlaceText = PlaceText;
  if (Index == PgProv) SetPageRefreshNeeded(PgProv, true);
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

void TFormPay::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Only the distribution page changes the payment's own totals; for the other pages the base
  // class's handling is enough.
  if (Form != GetPageForm(PgLsp)) return;
  if (auto* rec = dynamic_cast<TTableRec*>(Record)) {
    const Variant key(Int("keypay"));
    // The reread puts the stored number and date back into the record, so the baseline has to be
    // taken again right after it.
    rec->ReadByKey(key);
    RememberStored();
    for (const char* name : {"ESumPrc", "ESumStr", "ESumPay"})
      if (auto* e = findChild<TFldEdit*>(QLatin1String(name))) e->ShowFieldValue();
  }
  ShowRest();
  // The distributed sum may have just left zero or returned to it, which locks or frees the payer
  // and recipient.
  UpdateSideEditing();
}
