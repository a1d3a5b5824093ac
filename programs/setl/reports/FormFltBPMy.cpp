/*
 * Edits a range of months, a place and, in the derived form, a payer, with the record FRec
 * standing between the widgets and the caller's TFltBPMyValues. Run loads the values into FRec,
 * ShowFilterRecord copies them to the widgets and PostFilterRecord brings them back; the caller's
 * values change only after OK. The derived form extends these steps by calling the base first, and
 * its SetPlace keeps the payer's reference in line with the place. ShowCorPayAnalysis alternates
 * between this dialog and the report until the dialog is refused.
 */
#include "FormFltBPMy.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CorPayAnalysis.h"
#include "FldRec.h"
#include "SelectPanel.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <vector>

// Each item carries the place's Id as its data. ShowFilterRecord finds the item by that Id and
// PostFilterRecord reads it back, so the captions are free to change.
void FillPlaceBox(QComboBox* Box) {
  Box->clear();
  for (int i = 0; i < PlaceList().Count(); ++i) {
    TBilPlace* p = PlaceList().Places(i);
    if (p->Visible()) Box->addItem(p->Caption(), p->Id());
  }
}

namespace {

// M and Y are set for the caller, while the widgets belong to the returned pair and through it to
// Parent.
QWidget* MonthYearPair(QWidget* Parent, QComboBox*& M, QSpinBox*& Y, const char* MN, const char* YN) {
  auto* w = new QWidget(Parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  M = new QComboBox(w);
  M->setObjectName(QLatin1String(MN));
  // The months go in without gaps from 1, so index = month - 1. The form loads and saves by index
  // and not by item data, so an extra item at the top would shift every month.
  for (int m = 1; m <= 12; ++m) {
    QString n = MonthNameNominative(m);
    if (!n.isEmpty()) n[0] = n[0].toUpper();
    M->addItem(n, m);
  }
  Y = new QSpinBox(w);
  Y->setObjectName(QLatin1String(YN));
  // The spin box clamps to this range: a year of 0 in the record would be shown, and then saved,
  // as 1990.
  Y->setRange(1990, 2100);
  h->addWidget(M);
  h->addWidget(Y);
  return w;
}

}  // namespace

TFormFltBPMy::TFormFltBPMy(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltBPMy"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltBPMy"));
  TFormFltBPMy::DeclareFilterFields(FRec);
  FBody = new QWidget(this);
  FBody->setObjectName(QStringLiteral("PFilter"));
  auto* form = new QFormLayout(FBody);
  form->setContentsMargins(6, 6, 6, 6);
  EPlace = new QComboBox(FBody);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  FillPlaceBox(EPlace);
  form->addRow(QStringLiteral("Требования"), EPlace);
  form->addRow(QStringLiteral("Начало периода"), MonthYearPair(FBody, EMinMonth, EMinYear, "EMinMonth", "EMinYear"));
  form->addRow(QStringLiteral("Конец периода"), MonthYearPair(FBody, EMaxMonth, EMaxYear, "EMaxMonth", "EMaxYear"));
  AddControl(FBody);
  // Connected only after FillPlaceBox, because adding the first item already changes the index
  // from -1 to 0. At that moment the derived form has not yet built the payer panel its SetPlace
  // works on.
  connect(EPlace, &QComboBox::currentIndexChanged, this, [this] { SetPlace(EPlace->currentData().toString()); });
}

TFormFltBPMy::~TFormFltBPMy() = default;

void TFormFltBPMy::DeclareFilterFields(TTableRec& Rec) {
  Rec.DeclareFields({"MinYear INT", "MinMonth INT", "MaxYear INT", "MaxMonth INT", "Place CHAR(8)"});
}

void TFormFltBPMy::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

void TFormFltBPMy::GetCaptionText(QString& Text) { Text = FTitle.isEmpty() ? DesignCaption : FTitle; }

// An empty title leaves the present one in place.
void TFormFltBPMy::SetFilterTitle(const QString& Title) {
  if (Title.isEmpty()) return;
  FTitle = Title;
  setWindowTitle(Title);
}

// A field that is absent and one that is NULL both read as 0. That lets Run ask for PaySpr and
// PayCode on the base form, which does not declare them.
int TFormFltBPMy::Int(const char* Field) const {
  const TFldRec* f = FRec.FindField(QLatin1String(Field));
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The field is declared CHAR(8), so surrounding blanks are cut before the Id is compared.
QString TFormFltBPMy::PlaceId() const {
  const TFldRec* f = FRec.FindField(QStringLiteral("Place"));
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

// The base form has nothing that depends on the place; the derived form does its work here.
void TFormFltBPMy::SetPlace(const QString& Place) { (void)Place; }

void TFormFltBPMy::ShowFilterRecord() {
  const int place = EPlace->findData(PlaceId());
  // A changed index emits the signal, which calls SetPlace through the connection. When the index
  // stays the same, or the place is not in the box, no signal comes and SetPlace is called
  // directly.
  if (place >= 0 && place != EPlace->currentIndex()) EPlace->setCurrentIndex(place);
  else SetPlace(PlaceId());
  // Month 0 gives index -1, nothing selected, and PostFilterRecord turns -1 back into 0.
  EMinMonth->setCurrentIndex(Int("MinMonth") - 1);
  EMinYear->setValue(Int("MinYear"));
  EMaxMonth->setCurrentIndex(Int("MaxMonth") - 1);
  EMaxYear->setValue(Int("MaxYear"));
}

void TFormFltBPMy::PostFilterRecord() {
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(EPlace->currentData().toString());
  FRec.FieldByName(QStringLiteral("MinMonth"))->SetAsInteger(EMinMonth->currentIndex() + 1);
  FRec.FieldByName(QStringLiteral("MinYear"))->SetAsInteger(EMinYear->value());
  FRec.FieldByName(QStringLiteral("MaxMonth"))->SetAsInteger(EMaxMonth->currentIndex() + 1);
  FRec.FieldByName(QStringLiteral("MaxYear"))->SetAsInteger(EMaxYear->value());
}

// The widgets are copied into the record before the base class saves it.
bool TFormFltBPMy::SaveRecord(int SaveMode, TFldsRec* Rec) {
  PostFilterRecord();
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

bool TFormFltBPMy::Run(TFltBPMyValues& V) {
  // What the record held, for Cancel.
  std::vector<std::pair<TFldRec*, Variant>> kept;
  // Taken before any default or caller's value is written into the record.
  for (TFldRec* f : FRec.Fields()) {
    Variant value;
    f->GetValue(value);
    kept.emplace_back(f, value);
  }
  // Defaults go into a copy, so V is untouched if the dialog is cancelled.
  TFltBPMyValues v = V;
  if (v.Place.trimmed().isEmpty() && PlaceList().Count() > 0) v.Place = PlaceList().Places(0)->Id();
  // A first month of 0 means that no period has been chosen yet; both ends are then set to the
  // current month, whatever the other fields held.
  if (v.MinMonth == 0) {
    const QDate today = QDate::currentDate();
    v.MinMonth = v.MaxMonth = today.month();
    v.MinYear = v.MaxYear = today.year();
  }
  // Fields the record does not have are skipped, such as the payer's on the base form.
  const auto set = [this](const char* Name, int Value) {
    if (TFldRec* f = FRec.FindField(QLatin1String(Name))) f->SetAsInteger(Value);
  };
  set("MinYear", v.MinYear);
  set("MinMonth", v.MinMonth);
  set("MaxYear", v.MaxYear);
  set("MaxMonth", v.MaxMonth);
  set("PaySpr", v.PaySpr);
  set("PayCode", v.PayCode);
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(v.Place.trimmed());
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
  // Comes after the record is filled, since the widgets are loaded from it.
  ShowFilterRecord();
  if (ShowModal() != mrOk) {
    for (auto& [f, value] : kept) f->SetValue(value);
    return false;
  }
  PostFilterRecord();
  V.Place = PlaceId();
  V.MinYear = Int("MinYear");
  V.MinMonth = Int("MinMonth");
  V.MaxYear = Int("MaxYear");
  V.MaxMonth = Int("MaxMonth");
  // On a form without payer fields both values come back as 0, so a payer passed in V is cleared.
  V.PaySpr = Int("PaySpr");
  V.PayCode = Int("PayCode");
  return true;
}

TFormFltBPMYCor::TFormFltBPMYCor(QWidget* Parent) : TFormFltBPMy(Parent) {
  setObjectName(QStringLiteral("FormFltBPMYCor"));
  TFormFltBPMYCor::DeclareFilterFields(FRec);
  pKorr = new TSelectPanel(FBody);
  pKorr->setObjectName(QStringLiteral("pKorr"));
  pKorr->SetWithType(true);
  pKorr->SetWithLabel(true);
  pKorr->setMinimumWidth(360);
  pKorr->TypeList()->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The cast relies on the base constructor having given FBody a QFormLayout.
  static_cast<QFormLayout*>(FBody->layout())->addRow(QStringLiteral("Плательщик"), pKorr);
}

void TFormFltBPMYCor::DeclareFilterFields(TTableRec& Rec) {
  TFormFltBPMy::DeclareFilterFields(Rec);
  Rec.DeclareFields({"PaySpr INT", "PayCode INT"});
}

// Code 0 stands for no payer chosen; the reference is still set, so that the choice starts in the
// right one.
void TFormFltBPMYCor::ResetPayer(int Ref) {
  pKorr->DefaultSprNum = Ref;
  pKorr->SetValues(Ref, QString(), QString(), QString(), 0);
}

void TFormFltBPMYCor::SetPlace(const QString& Place) {
  const QString id = Place.trimmed();
  // A repeated call for the same place returns early and so keeps the payer already chosen.
  if (id.isEmpty() || id == FPlace) return;
  FPlace = id;
  TBilPlace* p = PlaceList().FindPlace(id);
  if (!p) return;
  // Another place's payers are other references: a payer of another reference no longer fits.
  p->ApplyPayerKinds({pKorr}, false);
  const int ref = p->PayerRef();
  // A chosen payer survives a change of place only if the new place uses the same reference.
  if (pKorr->SelectedCode() == 0 || pKorr->SprNum() != ref) ResetPayer(ref);
}

void TFormFltBPMYCor::ShowFilterRecord() {
  // Must run first: it leads to SetPlace, which may reset the panel, and the payer from the record
  // is then put over that.
  TFormFltBPMy::ShowFilterRecord();
  // The reference in the record wins; without one the place decides.
  const int spr = Int("PaySpr") > 0 ? Int("PaySpr") : PayerRefOfPlace(PlaceId());
  const int code = Int("PayCode");
  if (code == 0) {
    ResetPayer(spr);
    return;
  }
  pKorr->SetValues(spr, QString(), QString(), QString(), code);
  ShowRefValue(pKorr->Ref(), spr, code, pKorr);
}

void TFormFltBPMYCor::PostFilterRecord() {
  TFormFltBPMy::PostFilterRecord();
  FRec.FieldByName(QStringLiteral("PaySpr"))->SetAsInteger(pKorr->SprNum());
  FRec.FieldByName(QStringLiteral("PayCode"))->SetAsInteger(pKorr->SelectedCode());
}

void ShowCorPayAnalysis() {
  // The form pointer and the values are static, so a later call starts from the form and the
  // choice of the one before.
  static TFormFltBPMYCor* form = nullptr;
  static TFltBPMyValues values;
  TAmbQuery query;
  query.SetDatabaseName(CurrentDatabaseName());
  query.SetParamCheck(false);
  // After each report the dialog comes back with the last values. With no payer chosen,
  // RunCorPayAnalysis only shows its message and the loop returns to the dialog.
  while (ShowFilterDialog(form, QStringLiteral("Расшифровка платежей по корреспонденту"), values)) {
    QString cond;
    // If the place is not found the condition stays empty, and the report then covers every place.
    if (TBilPlace* p = PlaceList().FindPlace(values.Place.trimmed())) cond = p->GetPlaceCondition();
    // Direction is fixed at 0, so only rows with FlgDir 0 or NULL are counted.
    RunCorPayAnalysis(&query, values.PaySpr, values.PayCode, values.MinYear, values.MinMonth, values.MaxYear, values.MaxMonth, 0, cond);
  }
}
