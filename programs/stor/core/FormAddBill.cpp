/*
 * Runs a modal window over the header of a bill made from a stock document. ShowAddBill builds the
 * form on the stack, gives it the document key and the caller's record, and returns the key of the
 * new bill. SetRecord hangs handlers on the record's fields so that one edit can fill others, and
 * the destructor takes them off because the record is the caller's. The bill itself is made in
 * SaveRecord, which passes the edited record and the document key to MakeBillFromDoc.
 */
#include "FormAddBill.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BilFormControls.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillKinds.h"
#include "CouSection.h"
#include "SqlUtils.h"
#include "Budget.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "StorBill.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// Both editors come back through the reference parameters. The code lookup is also told RefField,
// the field the first editor is bound to, so the pair hangs on one reference field of the record.
void Side(QWidget* Parent, const char* RefName, const char* CodeName, const char* RefField, const char* CodeField, TAmbFldCorRef*& Ref,
          TAmbFldRefLookup*& Code) {
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QLatin1String(RefName));
  Ref->SetRefNumbers({1, 2, 3});
  Ref->setFixedWidth(150);
  Ref->SetFieldName(QLatin1String(RefField));
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  Code->setMinimumWidth(260);
  Code->SetFieldName(QLatin1String(CodeField));
  Code->SetFieldNameRef(QLatin1String(RefField));
}

}  // namespace

TFormAddBill::TFormAddBill(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAddBill"));
  // The save makes the bill with its contents; the window writes nothing by itself.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Создание счета-фактуры по документу");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  g->setContentsMargins(6, 6, 6, 6);
  auto label = [this](const QString& Text) { return new QLabel(Text, PMain); };
  int row = 0;
  ENumReg = NewBilEdit(PMain, "ENumReg", "NumReg", 110);
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->SetButtonHint(QStringLiteral("Следующий номер"));
  ENumReg->SetButtonImage(32);
  ENumReg->OnButtonClick = [this](QObject*) { NextNumReg(); };
  EDateReg = NewBilDate(PMain, "EDateReg", "DateReg");
  g->addWidget(label(QStringLiteral("Регистрационный №")), row, 0);
  g->addWidget(BilControlRow(PMain, {ENumReg, label(QStringLiteral("от")), EDateReg}), row++, 1, 1, 2);
  ENumTrb = NewBilEdit(PMain, "ENumTrb", "NumTrb", 110);
  EDateTrb = NewBilDate(PMain, "EDateTrb", "DateTrb");
  g->addWidget(label(QStringLiteral("№ документа")), row, 0);
  g->addWidget(BilControlRow(PMain, {ENumTrb, label(QStringLiteral("от")), EDateTrb}), row++, 1, 1, 2);
  EPMonth = NewBilEdit(PMain, "EPMonth", "PMonth", 40);
  EPYear = NewBilEdit(PMain, "EPYear", "PYear", 60);
  EPlace = NewBilRef(PMain, "EPlace", "Place", kWorkplaceRef);
  g->addWidget(label(QStringLiteral("Отч.период")), row, 0);
  g->addWidget(BilControlRow(PMain, {EPMonth, EPYear, label(QStringLiteral("Рабочее место")), EPlace}), row++, 1, 1, 2);
  EFlgDir = new TFldComboBox(PMain);
  EFlgDir->setObjectName(QStringLiteral("EFlgDir"));
  EFlgDir->SetFieldName(QStringLiteral("FlgDir"));
  EFlgDir->SetStyle(csDropDownList);
  EFlgDir->SetIsNumeric(true);
  // Each entry is caption;value with a numeric value: NextNumReg reads FlgDir as an integer and
  // numbers the bills of 0 and 1 apart.
  EFlgDir->SetChoiceList({QStringLiteral("Исходящий;0"), QStringLiteral("Входящий;1")});
  // The direction follows the document's card files.
  EFlgDir->setEnabled(false);
  ECodeType = NewBilRef(PMain, "ECodeType", "CodeType", kBillKindRef);
  g->addWidget(label(QStringLiteral("Направление")), row, 0);
  g->addWidget(BilControlRow(PMain, {EFlgDir, label(QStringLiteral("Тип")), ECodeType}), row++, 1, 1, 2);
  // R and C point at the form's own members, so Side fills them through this table.
  const struct {
    const char* Caption;
    const char* Ref;
    const char* Code;
    const char* RefField;
    const char* CodeField;
    TAmbFldCorRef** R;
    TAmbFldRefLookup** C;
  } sides[] = {{"Грузоотправитель", "ESprSrc", "ECodeSrc", "SprSrc", "CodeSrc", &ESprSrc, &ECodeSrc},
               {"Получатель", "ESprRec", "ECodeRec", "SprRec", "CodeRec", &ESprRec, &ECodeRec},
               {"Грузополучатель", "ESprDst", "ECodeDst", "SprDst", "CodeDst", &ESprDst, &ECodeDst},
               {"Плательщик", "ESprPay", "ECodePay", "SprPay", "CodePay", &ESprPay, &ECodePay}};
  for (const auto& s : sides) {
    Side(PMain, s.Ref, s.Code, s.RefField, s.CodeField, *s.R, *s.C);
    g->addWidget(label(QString::fromUtf8(s.Caption)), row, 0);
    g->addWidget(*s.R, row, 1);
    g->addWidget(*s.C, row++, 2);
  }
  EComm = NewBilEdit(PMain, "EComm", "Comm");
  g->addWidget(label(QStringLiteral("Примечание")), row, 0);
  g->addWidget(EComm, row++, 1, 1, 2);
  ESumPrc = NewBilEdit(PMain, "ESumPrc", "SumPrc", 110);
  ETaxPayRate = NewBilEdit(PMain, "ETaxPayRate", "TaxPayRate", 60);
  ETaxPaySum = NewBilEdit(PMain, "ETaxPaySum", "TaxPaySum", 110);
  g->addWidget(label(QStringLiteral("Сумма")), row, 0);
  g->addWidget(BilControlRow(PMain, {ESumPrc, label(QStringLiteral("Ставка налога с продаж")), ETaxPayRate, label(QStringLiteral("Сумма")),
                                     ETaxPaySum}),
               row++, 1, 1, 2);
  EBudCode = NewBilRef(PMain, "EBudCode", "BudCode", kBudgetRef);
  ESrcFin = NewBilSrcFin(PMain);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  ESrcFin->SetChoiceList(srcFin);
  EBClasCode = NewBilEdit(PMain, "EBClasCode", "BClasCode", 200);
  g->addWidget(label(QStringLiteral("Бюджет")), row, 0);
  g->addWidget(BilControlRow(PMain, {EBudCode, label(QStringLiteral("Ист.фин.")), ESrcFin}), row++, 1, 1, 2);
  g->addWidget(label(QStringLiteral("Код бюдж.класс.")), row, 0);
  g->addWidget(EBClasCode, row++, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(PMain, 1);
  resize(640, 10);
}

TFormAddBill::~TFormAddBill() {
  // The two tax handlers hold this form and the record can outlive it, so a later change of SumPrc
  // would call into a dead object. The list has to name every field that SetRecord hooks.
  if (Record)
    for (const char* f : {"CodeSrc", "SprSrc", "CodeDst", "SprDst", "TaxPayRate", "SumPrc"})
      if (TFldRec* fld = Record->FindField(QString::fromLatin1(f))) fld->OnChange = nullptr;
}

void TFormAddBill::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  // A changed consignor is the recipient too, a changed consignee the payer.
  const auto follow = [Rec](const char* From, const char* To) {
    // A field the record lacks is skipped. The handler keeps To as a bare pointer, so follow must
    // be given string literals.
    if (TFldRec* f = Rec->FindField(QString::fromLatin1(From)))
      f->OnChange = [Rec, To](TFldRec* Field) {
        if (TFldRec* t = Rec->FindField(QString::fromLatin1(To))) {
          Variant v;
          Field->GetValue(v);
          t->SetValue(v);
        }
      };
  };
  // The copying runs one way and has no memory: if SprRec is set by hand and SprSrc changes
  // afterwards, the new SprSrc replaces it.
  follow("SprSrc", "SprRec");
  follow("CodeSrc", "CodeRec");
  follow("SprDst", "SprPay");
  follow("CodeDst", "CodePay");
  // Both fields must be there because CountTaxPaySum fetches them by name. A record that has them
  // must have SumPrc too.
  const bool taxPay = Rec->FindField(QStringLiteral("TaxPayRate")) && Rec->FindField(QStringLiteral("TaxPaySum"));
  ETaxPayRate->setVisible(taxPay);
  ETaxPaySum->setVisible(taxPay);
  if (taxPay) {
    for (const char* f : {"TaxPayRate", "SumPrc"}) Rec->FindField(QString::fromLatin1(f))->OnChange = [this](TFldRec*) { CountTaxPaySum(); };
    // The handlers run on changes, so the sum for values already in the record is counted here.
    CountTaxPaySum();
  }
}

void TFormAddBill::NextNumReg() {
  if (!Record) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The latest bill of the direction, by key, whose number is a number.
  RunQueryLines(&q, true, {QStringLiteral("SELECT numreg FROM bill WHERE flgdir = ") + SqlIntLiteral(FieldIntOf(Record, "FlgDir")) +
                           QStringLiteral(" AND btrim(numreg) ~ '^[0-9]+$' AND Reg = ") + SqlIntLiteral(OwnCouNo()) +
                           QStringLiteral(" ORDER BY keybill DESC LIMIT 1")});
  // No row gives 1. Otherwise the newest key decides, not the largest number: if key 10 has number
  // 57 and key 11 has number 12, the result is 13. A number like 7-A is passed over by the
  // pattern, and 007 gives 8.
  const qint64 next = q.Eof() ? 1 : q.Fields(0)->AsString().trimmed().toLongLong() + 1;
  q.Close();
  Record->FieldByName(QStringLiteral("NumReg"))->SetAsString(QString::number(next));
  // The number went into the record, so the editor has to be told to show it.
  ENumReg->ShowFieldValue();
}

void TFormAddBill::CountTaxPaySum() {
  if (FCounting || !Record) return;
  const double rate = Record->FieldByName(QStringLiteral("TaxPayRate"))->GetAsFloat();
  // With a zero rate TaxPaySum stays as it is, which keeps a sum typed by hand.
  if (rate == 0) return;
  FCounting = true;
  const Currency sum = Record->FieldByName(QStringLiteral("SumPrc"))->GetAsCurrency();
  // Multiplying comes first so that the quotient is not rounded early: 1000 at rate 5 gives 5000,
  // then 50.
  Record->FieldByName(QStringLiteral("TaxPaySum"))->SetAsCurrency(sum.Mul(Currency::FromDouble(rate), TRoundMode::HalfAway).Div(100, TRoundMode::HalfAway));
  FCounting = false;
}

bool TFormAddBill::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  // The key is kept for ShowAddBill to return; zero or less counts as a failed save.
  BillKey = MakeBillFromDoc(Rec, DocKey);
  return BillKey > 0;
}

int ShowAddBill(TFldsRec* Bill, int DocKey, QWidget* Owner) {
  TFormAddBill form(Owner);
  // DocKey has to be set before the window runs, since SaveRecord reads it.
  form.DocKey = DocKey;
  form.SetModeAndRecord(actAdd, Bill);
  return form.ShowModal() == mrOk ? form.BillKey : 0;
}
