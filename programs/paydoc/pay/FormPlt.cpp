/*
 * Builds and runs the edit window of a payment demand whose editors are bound by field name to one
 * record. The constructor creates and wires the editors; SetRecord and BindControls then settle
 * which columns the VAT rate and the purpose use, because these differ between tables. Choosing a
 * payer or receiver writes straight into the record, fills an empty counterpart and redraws the
 * requisites labels. The sales tax is worked out from the record's sum and rate. The handlers read
 * through HasField, IntValue and TextValue, which turn a missing record, column or value into
 * false, zero or an empty string.
 */
#include "FormPlt.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BoundEditor.h"
#include "BrsRef.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "LookupWithName.h"
#include "PaySection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

QLabel* Label(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

}  // namespace

// Multiplies before dividing so that the quotient is rounded to kopecks just once, at the end. For
// 1000.00 at 18 the steps are 100000 / 118 = 847.4576..., which gives 847.46. The rate itself is
// first turned into a Currency, so it carries no more decimals than that type keeps.
Currency VatBaseSum(Currency Sum, double Rate) {
  // A rate of -100 would make the divisor zero, so the sum comes back unchanged. The comparison
  // has a tolerance because the rate is a double.
  if (std::abs(Rate + 100.0) < 1e-10) return Sum;
  const Currency rate = Currency::FromDouble(Rate, TRoundMode::HalfAway);
  return Sum.Mul(Currency::FromInt(100), TRoundMode::HalfAway)
      .Div(rate + Currency::FromInt(100), TRoundMode::HalfAway)
      .Round(2, TRoundMode::HalfAway);
}

TFormPlt::TFormPlt(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Платежное требование"));
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PBody"));
  auto* v = new QVBoxLayout(body);

  auto* head = new QGridLayout;
  ENumDoc = BoundEditor<TFldEdit>(body, "ENumDoc", "NumDoc");
  ENumDoc->IsNumeric = true;
  ENumDoc->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ENumDoc->SetButtonHint(QStringLiteral("Следующий номер"));
  EDateReg = BoundEditor<TDateEdit>(body, "EDateReg", "datereg");
  EDateReg->Required = true;
  EPost = BoundEditor<TFldComboBox>(body, "EPost", "Post");
  EPost->SetStyle(csDropDown);
  EPost->SetChoiceList({QStringLiteral(";"), QStringLiteral("почтой;почтой"), QStringLiteral("телеграфом;телеграфом"),
                        QStringLiteral("электронно;электронно"), QStringLiteral("срочно;срочно")});
  ESenderStatus = BoundEditor<TFldComboBox>(body, "ESenderStatus", "SenderStatus");
  QStringList statuses;
  // Both places of the pattern take the same number padded to two digits, so the list runs from
  // "01;01" to "08;08".
  for (int i = 1; i <= 8; ++i) statuses << QStringLiteral("%1;%1").arg(i, 2, 10, QLatin1Char('0'));
  ESenderStatus->SetChoiceList(statuses);
  EPayCond = BoundEditor<TFldEdit>(body, "EPayCond", "PayCond");
  EAcceptDay = BoundEditor<TFldEdit>(body, "EAcceptDay", "AcceptDay");
  ESumDoc = BoundEditor<TFldEdit>(body, "ESumDoc", "sumdoc");
  head->addWidget(Label("№", body), 0, 0);
  head->addWidget(ENumDoc, 0, 1);
  head->addWidget(Label("Дата", body), 0, 2);
  head->addWidget(EDateReg, 0, 3);
  head->addWidget(Label("Вид платежа", body), 0, 4);
  head->addWidget(EPost, 0, 5);
  head->addWidget(Label("Статус", body), 0, 6);
  head->addWidget(ESenderStatus, 0, 7);
  head->addWidget(Label("Условие оплаты", body), 1, 0);
  head->addWidget(EPayCond, 1, 1, 1, 3);
  head->addWidget(Label("Срок акцепта", body), 1, 4);
  head->addWidget(EAcceptDay, 1, 5);
  head->addWidget(Label("Сумма", body), 1, 6);
  head->addWidget(ESumDoc, 1, 7);
  v->addLayout(head);

  // Makes one titled box with a firm lookup. Info is null for the consignor and consignee, which
  // therefore get no requisites label; for the payer and receiver it returns the label that
  // ShowPartyLabels fills. The box is returned with the lookup because the caller places it in a
  // layout, and the consignor's box is also resized later.
  const auto party = [&](QWidget* Owner, const char* Title, const char* Name, const char* Field, QLabel** Info) {
    auto* box = new QGroupBox(QString::fromUtf8(Title), Owner);
    box->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Box"));
    auto* g = new QVBoxLayout(box);
    auto* lookup = BoundEditor<TAmbFldRefLookup>(box, Name, Field);
    lookup->SetSysNo(kFirmRef);
    g->addWidget(LookupWithName(lookup));
    if (Info) {
      *Info = new QLabel(box);
      (*Info)->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Info"));
      g->addWidget(*Info);
    }
    return std::pair{lookup, box};
  };
  auto [pay, payBox] = party(body, "Плательщик", "ECodePay", "CodePay", &LPay);
  ECodePay = pay;
  v->addWidget(payBox);
  auto [rec, recBox] = party(body, "Получатель", "ECodeRec", "CodeRec", &LRec);
  ECodeRec = rec;
  v->addWidget(recBox);
  auto* goods = new QHBoxLayout;
  auto [src, srcBox] = party(body, "Грузоотправитель", "ECodeSrc", "CodeSrc", nullptr);
  ECodeSrc = src;
  // Kept for resizeEvent, which holds this box at half the width; the consignee's box has the
  // stretch and takes what is left.
  PSrc = srcBox;
  auto [dst, dstBox] = party(body, "Грузополучатель", "ECodeDst", "CodeDst", nullptr);
  ECodeDst = dst;
  goods->addWidget(srcBox);
  goods->addWidget(dstBox, 1);
  v->addLayout(goods);

  auto* fixRow = new QHBoxLayout;
  EFix = BoundEditor<TFldMemoEdit>(body, "EFix", "Fix");
  EFix->setMinimumHeight(56);
  f2fix = new QPushButton(QStringLiteral("?"), body);
  f2fix->setObjectName(QStringLiteral("f2fix"));
  f2fix->setToolTip(QStringLiteral("Типовые назначения"));
  f2fix->setFixedWidth(24);
  auto* fixCol = new QVBoxLayout;
  fixCol->addWidget(Label("Назначение платежа", body));
  fixCol->addWidget(EFix);
  fixRow->addLayout(fixCol, 1);
  fixRow->addWidget(f2fix, 0, Qt::AlignBottom);
  v->addLayout(fixRow);

  auto* codes = new QGridLayout;
  int c = 0;
  // Places the next caption and editor, four pairs to a row. The sixth call has c = 5, so it lands
  // in row 1, columns 2 and 3. The order of the calls is therefore the order on screen, and a new
  // field put in the middle shifts all that follow.
  const auto code = [&](const char* Caption, QWidget* W) {
    codes->addWidget(Label(Caption, body), c / 4, (c % 4) * 2);
    codes->addWidget(W, c / 4, (c % 4) * 2 + 1);
    ++c;
  };
  for (auto [name, field, caption] :
       {std::tuple{"EOperPay", "OperPay", "Вид опер."}, std::tuple{"EFixPay", "FixPay", "Наз.пл."},
        std::tuple{"EDatePay", "datepay", "Срок плат."}, std::tuple{"ETurnPay", "TurnPay", "Очер.плат."},
        std::tuple{"ENgBank", "ngbank", "Код"}, std::tuple{"ERezField", "RezField", "Рез. поле"},
        std::tuple{"ENumCnt", "NumCnt", "№ договора"}})
    code(caption, BoundEditor<TFldEdit>(body, name, field));
  code("Дата договора", BoundEditor<TDateEdit>(body, "EDateCnt", "datecnt"));
  code("Дата отгрузки", BoundEditor<TDateEdit>(body, "EDateLoad", "DateLoad"));
  code("Отгрузка", BoundEditor<TFldEdit>(body, "EStrLoad", "StrLoad"));
  code("Дата отсылки", BoundEditor<TDateEdit>(body, "EDateSend", "DateSend"));
  // This column name is only the starting one: SetRecord binds the editor again to the rate column
  // the record really has.
  ENdsRate = BoundEditor<TFldEdit>(body, "ENdsRate", "NdsRate");
  ENdsRate->IsNumeric = true;
  code("Ставка НДС", ENdsRate);
  code("Страна", BoundEditor<TFldEdit>(body, "ECntr", "Cntr"));
  code("№ ГТД", BoundEditor<TFldEdit>(body, "ENumTam", "NumTam"));
  code("Товар", BoundEditor<TFldEdit>(body, "EStrList", "StrList"));
  code("Номенкл. код", BoundEditor<TFldEdit>(body, "EDService", "DService"));
  code("ОКДП", BoundEditor<TFldEdit>(body, "EOKDP", "OKDP"));
  ETaxPayRate = BoundEditor<TFldEdit>(body, "ETaxPayRate", "TaxPayRate");
  ETaxPayRate->IsNumeric = true;
  code("Ставка НсП", ETaxPayRate);
  ETaxPaySum = BoundEditor<TFldEdit>(body, "ETaxPaySum", "TaxPaySum");
  code("Сумма НсП", ETaxPaySum);
  v->addLayout(codes);

  auto* tax = new QGroupBox(QStringLiteral(" При перечислении налогов, сборов и иных обязательных платежей "), body);
  auto* tx = new QGridLayout(tax);
  EBClasCode = BoundEditor<TFldEdit>(tax, "EBClasCode", "BClasCode");
  EBClasCode->SetCharCase(ecUpperCase);
  EBClasCode->SetButtonEditStyle(TAmbButtonEditStyle(1));
  int t = 0;
  // The first entry spells out the pair type and the braced entries after it take that type, so
  // the first one must keep it. The position is computed as in the grid above, four pairs to a
  // row.
  for (auto [caption, w] : {std::pair<const char*, QWidget*>{"КБК", EBClasCode},
                            {"Код муницип.обр.", BoundEditor<TFldEdit>(tax, "EMOBCode", "MOBCode")},
                            {"Осн.платежа", BoundEditor<TFldEdit>(tax, "EPayOsn", "PayOsn")},
                            {"Налоговый период", BoundEditor<TFldEdit>(tax, "ETaxPeriod", "TaxPeriod")},
                            {"Номер требов.", BoundEditor<TFldEdit>(tax, "ETrbNum", "TrbNum")},
                            {"Дата требования", BoundEditor<TFldEdit>(tax, "ETrbDate", "TrbDate")},
                            {"Тип платежа", BoundEditor<TFldEdit>(tax, "EPayType", "PayType")}}) {
    tx->addWidget(Label(caption, tax), t / 4, (t % 4) * 2);
    tx->addWidget(w, t / 4, (t % 4) * 2 + 1);
    ++t;
  }
  v->addWidget(tax);
  AddControl(body, 1);

  ENumDoc->OnButtonClick = [this](QObject*) { eNumDocButtonClick(); };
  EBClasCode->OnButtonClick = [this](QObject*) { ChoosePayDocCbc(Record, QStringLiteral("BClasCode"), EBClasCode); };
  connect(f2fix, &QPushButton::clicked, this, [this] { f2fixClick(); });
  // Both lookups share one handler, and the flag tells which side changed: false for the payer,
  // true for the receiver.
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { PartyChosen(false); };
  ECodeRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { PartyChosen(true); };
  // An edited tax sum goes through the same calculation, so a value typed by hand stays only while
  // the rate is empty or zero.
  for (TFldEdit* e : {ETaxPayRate, ETaxPaySum, EPayCond})
    e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { TaxPayExit(); };
  // Held in a replaceable function so that f2fixClick does not depend on the reference window. A
  // missing reference, a cancelled choice and a null key all return false and leave Name
  // untouched. The text comes from the reference's name field, not from the text that SelectValue
  // hands back.
  ChoosePurpose = [](QString& Name) {
    TCustomRef* ref = FindRefByNumber(kPurposeRef);
    Variant key;
    QString text;
    if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull()) return false;
    Name = ref->GetFieldValue(RefRoleName).ToString();
    return true;
  };
  resize(860, 720);
}

bool TFormPlt::HasField(const char* Field) const { return Record && Record->FindField(QString::fromLatin1(Field)); }

// Zero stands for no record, no such column and a null value alike, so callers can treat it as "no
// firm chosen".
int TFormPlt::IntValue(const char* Field) const {
  TFldRec* f = Record ? Record->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

QString TFormPlt::TextValue(const char* Field) const {
  TFldRec* f = Record ? Record->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString() : QString();
}

// The rate editor gets its column before the base class takes the record. Percent wins if a table
// has both columns. With neither, the name is cleared, since otherwise the editor would keep the
// column of an earlier record. A null Rec leaves the binding as it was.
void TFormPlt::SetRecord(TFldsRec* Rec) {
  // The rate column is Percent or NdsRate, whichever the table has.
  if (Rec) {
    if (Rec->FindField(QStringLiteral("Percent"))) ENdsRate->SetFieldName(QStringLiteral("Percent"));
    else if (Rec->FindField(QStringLiteral("NdsRate"))) ENdsRate->SetFieldName(QStringLiteral("NdsRate"));
    else ENdsRate->SetFieldName(QString());
  }
  TChildFormAvto::SetRecord(Rec);
  // The labels read Record rather than Rec, so they are filled after the base call.
  ShowPartyLabels();
}

// The purpose lives in FixText where the table has it, otherwise in the Fix column named at
// construction. f2fixClick makes the same choice and must stay in step with this one. The name is
// set before the base class binds the editors.
void TFormPlt::BindControls() {
  if (HasField("FixText")) EFix->SetFieldName(QStringLiteral("FixText"));
  TChildFormAvto::BindControls();
  // Every table record here speaks the server dialect the reference choice needs.
  f2fix->setVisible(true);
}

void TFormPlt::resizeEvent(QResizeEvent* Event) {
  TChildFormAvto::resizeEvent(Event);
  // The width is taken from the box's parent, not from the window: a parent 800 pixels wide gives
  // a consignor box of 400.
  if (PSrc && PSrc->parentWidget()) PSrc->setFixedWidth(PSrc->parentWidget()->width() / 2);
}

void TFormPlt::f2fixClick() {
  if (!Record || !ChoosePurpose) return;
  QString name;
  if (!ChoosePurpose(name)) return;
  // Text still being typed is posted to the record first. The purpose is read back from the field
  // just below, so without this step the unposted words would be lost.
  EFix->PostToField();
  const char* field = HasField("FixText") ? "FixText" : "Fix";
  const QString purpose = TextValue(field) + QLatin1Char(' ') + name;
  if (TFldRec* f = Record->FindField(QString::fromLatin1(field))) f->SetAsString(purpose);
  // The editor receives the same text as the field, so a later post from it does not bring the old
  // purpose back.
  EFix->setPlainText(purpose);
}

void TFormPlt::eNumDocButtonClick() {
  // The numbering helper needs a table record; with any other kind of record, or none, the button
  // does nothing.
  if (auto* rec = dynamic_cast<TTableRec*>(Record)) CheckPayDocNumber(rec, QStringLiteral("CodeRec"), ENumDoc, true);
}

// Only an empty counterpart is filled. Choosing payer 15 with no consignee sets the consignee to
// 15; changing the payer to 20 afterwards leaves it at 15. Clearing a party gives code 0, which is
// not copied.
void TFormPlt::PartyChosen(bool Receiver) {
  if (!Record) return;
  // An empty consignee takes the payer, an empty consignor the recipient.
  const char* source = Receiver ? "CodeRec" : "CodePay";
  const char* target = Receiver ? "codesrc" : "codedst";
  const int code = IntValue(source);
  if (code != 0 && IntValue(target) == 0)
    if (TFldRec* f = Record->FindField(QString::fromLatin1(target))) {
      // The value goes into the record directly, so the other lookup has to be told to show it.
      f->SetAsInteger(code);
      (Receiver ? ECodeSrc : ECodeDst)->ShowFieldValue();
    }
  ShowPartyLabels();
}

// Rereads both firms on each call, whichever side changed. A firm that is not found empties its
// label, so no requisites of an earlier choice remain. All six values go into one arg call, which
// keeps a percent sign inside a bank name from being taken for a placeholder.
void TFormPlt::ShowPartyLabels() {
  for (bool receiver : {false, true}) {
    const TFirmRequisites r = ReadFirmRequisites(IntValue(receiver ? "CodeRec" : "CodePay"));
    (receiver ? LRec : LPay)
        ->setText(r.Found ? QStringLiteral("ИНН %1   КПП %2   Банк %3\nР/сч %4   БИК %5   Кор/сч %6")
                                .arg(r.Inn, r.Kpp, r.NameBank, r.Account, r.Mfo, r.Kabank)
                          : QString());
  }
}

// Sets the sales tax to sum × rate / 100: a sum of 10000 at 5 gives 500. An empty or zero rate
// returns early and keeps the tax sum already there, while an empty document sum counts as zero.
// Tables without both tax columns are left alone.
void TFormPlt::TaxPayExit() {
  if (!Record || !HasField("TaxPayRate") || !HasField("TaxPaySum")) return;
  TFldRec* rate = Record->FindField(QStringLiteral("TaxPayRate"));
  const double r = rate->IsNull() ? 0.0 : rate->GetAsFloat();
  if (std::abs(r) < 1e-12) return;
  TFldRec* sum = Record->FindField(QStringLiteral("sumdoc"));
  const Currency s = sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency();
  Record->FindField(QStringLiteral("TaxPaySum"))
      ->SetAsCurrency(s.Mul(Currency::FromDouble(r, TRoundMode::HalfAway), TRoundMode::HalfAway)
                          .Div(Currency::FromInt(100), TRoundMode::HalfAway));
  ETaxPaySum->ShowFieldValue();
}
