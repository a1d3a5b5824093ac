/*
 * Builds and runs the edit window shared by claims and suits; the TClaimFamily given to the
 * constructor supplies the type column, the type reference and the repaid-sum columns in which
 * they differ. SetRecord hands the edited record to the family's type reference, and both pages
 * are given that same reference. The remains and the contract text are computed rather than bound:
 * BindControls fills them, then the sum editors' callback and the contract button refresh them.
 * The reference holds a plain pointer to the record, so SetRecord(nullptr) and the destructor take
 * it back.
 */
#include "FormClm.h"

#include "AgrCode.h"
#include "AgrFormControls.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbFldRefLookup.h"
#include "AmbFormat.h"
#include "AmbPageControl.h"
#include "AmbSpeedButton.h"
#include "Employee.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridAgr.h"
#include "GridClm.h"
#include "GridParByAgr.h"
#include "GridWordDoc.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

// Empty until the first click on the contract button, which installs the contract list; a chooser
// assigned earlier is kept.
std::function<bool(int Kind, int& AgrKey)> TformClmCustom::ChooseAgreement;

namespace {

// The values follow the order of the AddPage calls in the constructor; GetPageFormClass relies on
// that match.
enum { pgParams, pgTexts };

// No record, no such column and a null value all count as zero, so a debt of 500 with nothing
// repaid yet leaves 500.
Currency SumOf(TFldsRec* Rec, const QString& Field) {
  const TFldRec* f = Rec ? Rec->FindField(Field) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

}  // namespace

// Family is kept by reference and must outlive the window. The row counter advances only with the
// last widget of a grid line, so a new pair of fields must keep to that.
TformClmCustom::TformClmCustom(const TClaimFamily& Family, QWidget* Parent) : TChildFormAvto(Parent), FFamily(Family) {
  auto* head = new QWidget(this);
  head->setObjectName(QStringLiteral("PnlHead"));
  auto* g = new QGridLayout(head);
  int row = 0;
  g->addWidget(new QLabel(QStringLiteral("Тип"), head), row, 0);
  g->addWidget(AgrFieldLookup(head, ETypeCode, "ETypeCode", Family.TypeColumn, Family.TypeRef, 220), row++, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Юрист"), head), row, 0);
  g->addWidget(AgrFieldLookup(head, EEmpCode, "EEmpCode", QStringLiteral("EmpCode"), kEmployeeRef, 220), row++, 1, 1, 3);
  EDocDate = AgrFieldEdit(head, "EDocDate", QStringLiteral("DocDate"), 110);
  EDocNum = AgrFieldEdit(head, "EDocNum", QStringLiteral("DocNum"), 110);
  g->addWidget(new QLabel(QStringLiteral("Дата"), head), row, 0);
  g->addWidget(EDocDate, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Номер"), head), row, 2);
  g->addWidget(EDocNum, row++, 3);

  // The contract is shown by its code item and chosen through the contract list.
  EAgrCode = new TAmbEditCustom(head);
  EAgrCode->setObjectName(QStringLiteral("EAgrCode"));
  EAgrCode->setReadOnly(true);
  // The editor shows a text while the record holds the contract's key, so the text must not be
  // written back; ChooseAgreementClick stores the key itself.
  EAgrCode->TextToField = false;
  EAgrCode->SetButtonEditStyle(AmbBESCustom);
  EAgrCode->SetButtonHint(QStringLiteral("Выбор договора"));
  EAgrCode->OnButtonClick = [this](QObject*) { ChooseAgreementClick(); };
  g->addWidget(new QLabel(QStringLiteral("Договор"), head), row, 0);
  g->addWidget(EAgrCode, row++, 1, 1, 3);

  ESumDeb = AgrFieldEdit(head, "ESumDeb", QStringLiteral("SumDeb"), 130);
  ESumFine = AgrFieldEdit(head, "ESumFine", QStringLiteral("SumFine"), 130);
  ESumPayDeb = AgrFieldEdit(head, "ESumPayDeb", Family.PayDeb, 130);
  ESumPayFine = AgrFieldEdit(head, "ESumPayFine", Family.PayFine, 130);
  EOstDeb = AgrShownLine(head, "EOstDeb", 130);
  EOstFine = AgrShownLine(head, "EOstFine", 130);
  g->addWidget(new QLabel(QStringLiteral("Сумма долга"), head), row, 0);
  g->addWidget(ESumDeb, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Сумма пени"), head), row, 2);
  g->addWidget(ESumFine, row++, 3);
  g->addWidget(new QLabel(QStringLiteral("Погашено"), head), row, 0);
  g->addWidget(ESumPayDeb, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Погашено пени"), head), row, 2);
  g->addWidget(ESumPayFine, row++, 3);
  g->addWidget(new QLabel(QStringLiteral("Остаток"), head), row, 0);
  g->addWidget(EOstDeb, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Остаток пени"), head), row, 2);
  g->addWidget(EOstFine, row++, 3);
  // For a family without suits these two pointers stay null, so code that uses them has to test
  // them.
  if (Family.Suits) {
    ESumDebSat = AgrFieldEdit(head, "ESumDebSat", QStringLiteral("SumDebSat"), 130);
    ESumFineSat = AgrFieldEdit(head, "ESumFineSat", QStringLiteral("SumFineSat"), 130);
    g->addWidget(new QLabel(QStringLiteral("Удовл. долга"), head), row, 0);
    g->addWidget(ESumDebSat, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Удовл. пени"), head), row, 2);
    g->addWidget(ESumFineSat, row++, 3);
  }
  // These four sums make up the remains, so a change to one of them recomputes both. The awarded
  // sums of a suit take no part and are left out.
  for (TFldEdit* sum : {ESumDeb, ESumFine, ESumPayDeb, ESumPayFine}) {
    sum->IsNumeric = true;
    sum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowRests(); };
  }
  EComm = AgrFieldEdit(head, "EComm", QStringLiteral("Comm"));
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), head), row, 0);
  g->addWidget(EComm, row++, 1, 1, 3);
  g->setColumnStretch(3, 1);
  AddControl(head);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Параметры"), QStringLiteral("PgPar"));
  Pages->AddPage(QStringLiteral("Тексты"), QStringLiteral("PgTxt"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(640, 560);
}

// The type reference outlives the window. It is cleared only while it still points to this
// window's record, because another window may have put its own record there since.
TformClmCustom::~TformClmCustom() {
  if (TFromAgrTypeRefClass* ref = TypeRef(); ref && ref->AgreementRecord && ref->AgreementRecord == GetRecord())
    ref->SetAgreementRecord(nullptr);
}

// Looked up anew on each call in the current database's list; the result is null when the entry
// found is of another class.
TFromAgrTypeRefClass* TformClmCustom::TypeRef() const {
  return dynamic_cast<TFromAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(FFamily.TypeRef));
}

void TformClmCustom::SetRecord(TFldsRec* Rec) {
  TFromAgrTypeRefClass* ref = TypeRef();
  // This has to come before the base call: afterwards GetRecord no longer gives the old record to
  // compare with.
  if (!Rec && ref && ref->AgreementRecord == GetRecord()) ref->SetAgreementRecord(nullptr);
  TChildFormAvto::SetRecord(Rec);
  // The type's pages read the document through its reference.
  if (Rec && ref) {
    // The record goes in first, since LoadAgreementType takes no argument and depends on what the
    // reference already holds.
    ref->SetAgreementRecord(Rec);
    ref->LoadAgreementType();
  }
}

void TformClmCustom::BindControls() {
  TChildFormAvto::BindControls();
  ShowRests();
  ShowAgreement();
}

void TformClmCustom::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The editor itself is read-only, so the button is the clerk's only way to change the contract;
  // in other modes it is disabled.
  EAgrCode->Button()->setEnabled(ModeIn(Mode, {actAdd, actChange, actCopy}));
}

// With SumDeb 1000 and 250 repaid the rest shown is 750; an overpayment shows as a negative
// number. The subtraction is done in Currency, and only the result becomes a double for display.
void TformClmCustom::ShowRests() {
  TFldsRec* rec = GetRecord();
  const Currency deb = SumOf(rec, QStringLiteral("SumDeb")) - SumOf(rec, FFamily.PayDeb);
  const Currency fine = SumOf(rec, QStringLiteral("SumFine")) - SumOf(rec, FFamily.PayFine);
  EOstDeb->setText(FloatToStr(deb.ToDouble()));
  EOstFine->setText(FloatToStr(fine.ToDouble()));
}

void TformClmCustom::ShowAgreement() {
  const int key = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("AgrCode")) : 0;
  TCodeItems items;
  auto* item = static_cast<TAgrCode*>(items.Add(std::make_unique<TAgrCode>(&items)));
  item->Source = QStringLiteral("AgrHdr");
  item->CodeField = QStringLiteral("AgrKey");
  item->NameExpr = QStringLiteral("AgrNum");
  item->Code = key;
  item->SetControl(EAgrCode);
  // A key of 0 means no contract, so the text is cleared without a lookup.
  if (key == 0) {
    EAgrCode->clear();
    return;
  }
  if (items.Resolve()) items.Apply();
}

void TformClmCustom::ChooseAgreementClick() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  if (!ChooseAgreement)
    ChooseAgreement = [](int Kind, int& Key) {
      TgridAgr list;
      QString owner, number;
      return list.SelectAgreement(Kind, true, owner, number, Key);
    };
  int key = FieldIntOf(rec, QStringLiteral("AgrCode"));
  // Kind 0 admits both kinds of contract. Cancelling, or picking the contract already set, returns
  // before the record is touched, so the window is not marked modified.
  if (!ChooseAgreement(0, key) || key == FieldIntOf(rec, QStringLiteral("AgrCode"))) return;
  // The key is stored before ShowAgreement, which reads it back from the record.
  SetFieldOf(rec, QStringLiteral("AgrCode"), Variant(std::int64_t(key)));
  SetModified(true);
  ShowAgreement();
}

TFormClass TformClmCustom::GetPageFormClass(int Index) {
  switch (Index) {
    case pgParams: return TFormClass::Of<TGridParByAgr>();
    case pgTexts: return TFormClass::Of<TGridWordDoc>();
    default: return TFormClass();
  }
}

// The form's class, not Index, decides what it receives, so each page gets the reference in the
// way its own class takes it.
void TformClmCustom::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* params = qobject_cast<TGridParByAgr*>(Form)) {
    params->TypeRef = TypeRef();
    params->setWindowTitle(QStringLiteral("Параметры"));
  } else if (auto* texts = qobject_cast<TGridWordDoc*>(Form)) {
    texts->SetTypeRef(TypeRef());
    texts->setWindowTitle(QStringLiteral("Тексты"));
  }
}

TformClm::TformClm(QWidget* Parent) : TformClmCustom(ClaimFamily(), Parent) {
  setObjectName(QStringLiteral("formClm"));
  DesignCaption = QStringLiteral("Претензия");
  setWindowTitle(DesignCaption);
}

TformSuit::TformSuit(QWidget* Parent) : TformClmCustom(SuitFamily(), Parent) {
  setObjectName(QStringLiteral("formSuit"));
  DesignCaption = QStringLiteral("Иск");
  setWindowTitle(DesignCaption);
}
