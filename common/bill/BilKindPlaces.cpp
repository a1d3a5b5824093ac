#include "BilKindPlaces.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbSqlIniFile.h"
#include "BilCfgControls.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kBoot = QStringLiteral("Boot");

}  // namespace

// ---- section ----

TBilKindPlacesSection::TBilKindPlacesSection(bool WithEmployees) : WithEmployees(WithEmployees) {}

QString TBilKindPlacesSection::PayPlaceOf(int KorrType) const {
  return KorrType == 2 ? QPlacePayIn : KorrType == 3 && WithEmployees ? EPlacePayIn : PlacePayIn;
}

QString TBilKindPlacesSection::BillPlacesOf(int KorrType) const {
  return KorrType == 2 ? QFltPlaceBillOut : KorrType == 3 && WithEmployees ? EFltPlaceBillOut : FltPlaceBillOut;
}

bool TBilKindPlacesSection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return true;
  DefCodeTPay = s->ReadInteger(kBoot, QStringLiteral("DefCodeTPay"), 0);
  PlacePayIn = ReadPlaceSetting(s, "PlacePayIn");
  QPlacePayIn = ReadPlaceSetting(s, "QPlacePayIn");
  FltPlaceBillOut = ReadPlaceListSetting(s, "FltPlaceBillOut");
  QFltPlaceBillOut = ReadPlaceListSetting(s, "QFltPlaceBillOut");
  if (WithEmployees) {
    EPlacePayIn = ReadPlaceSetting(s, "EPlacePayIn");
    EFltPlaceBillOut = ReadPlaceListSetting(s, "EFltPlaceBillOut");
  }
  return true;
}

void TBilKindPlacesSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteInteger(kBoot, QStringLiteral("DefCodeTPay"), DefCodeTPay);
  WritePlaceSetting(s, "PlacePayIn", PlacePayIn);
  WritePlaceSetting(s, "QPlacePayIn", QPlacePayIn);
  WritePlaceSetting(s, "FltPlaceBillOut", FltPlaceBillOut);
  WritePlaceSetting(s, "QFltPlaceBillOut", QFltPlaceBillOut);
  if (WithEmployees) {
    WritePlaceSetting(s, "EPlacePayIn", EPlacePayIn);
    WritePlaceSetting(s, "EFltPlaceBillOut", EFltPlaceBillOut);
  }
}

// ---- window ----

TFormBilKindPlacesCfg::TFormBilKindPlacesCfg(QWidget* Parent, const QString& Name, const QString& RecName, bool WithEmployees)
    : TChildFormAvto(Parent) {
  setObjectName(Name);
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка платежей");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(RecName);
  FRec.DeclareFields({"DefCodeTPay INT", "PlacePayIn VARCHAR(10)", "FltPlaceBillOut VARCHAR(250)", "QPlacePayIn VARCHAR(10)",
                      "QFltPlaceBillOut VARCHAR(250)"});
  if (WithEmployees) FRec.DeclareFields({"EPlacePayIn VARCHAR(10)", "EFltPlaceBillOut VARCHAR(250)"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* rows = new QVBoxLayout(PTop);
  rows->setContentsMargins(4, 4, 4, 4);
  auto* top = new QGridLayout;
  top->setColumnStretch(2, 1);
  EDefCodeTPay = AddCfgLookup(PTop, top, 0, QStringLiteral("Тип платежа"), QStringLiteral("EDefCodeTPay"), &LDefCodeTPay);
  rows->addLayout(top);
  GFirm = AddPlaceGroup(PTop, rows, QStringLiteral(" Юридические лица "), QStringLiteral("GFirm"), QString(), EPlacePayIn, EFltPlaceBillOut);
  GFlat = AddPlaceGroup(PTop, rows, QStringLiteral(" Физические лица "), QStringLiteral("GFlat"), QStringLiteral("Q"), EQPlacePayIn,
                        EQFltPlaceBillOut);
  if (WithEmployees)
    GEmp = AddPlaceGroup(PTop, rows, QStringLiteral(" Сотрудники "), QStringLiteral("GEmp"), QStringLiteral("E"), EEPlacePayIn,
                         EEFltPlaceBillOut);
  for (TFldEdit* e : {EFltPlaceBillOut, EQFltPlaceBillOut, EEFltPlaceBillOut})
    if (e) e->OnButtonClick = [this, e](QObject*) { ChoosePlace(e); };
  AddControl(PTop);
  resize(600, 10);
}

TFormBilKindPlacesCfg::~TFormBilKindPlacesCfg() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

QStringList TFormBilKindPlacesCfg::PlaceFields() const {
  QStringList fields{QStringLiteral("PlacePayIn"), QStringLiteral("FltPlaceBillOut"), QStringLiteral("QPlacePayIn"),
                     QStringLiteral("QFltPlaceBillOut")};
  if (GEmp) fields << QStringLiteral("EPlacePayIn") << QStringLiteral("EFltPlaceBillOut");
  return fields;
}

void TFormBilKindPlacesCfg::Setup(TBilKindPlacesSection* Section) {
  FSection = Section;
  if (Section) {
    FRec.FieldByName(QStringLiteral("DefCodeTPay"))->SetAsInteger(Section->DefCodeTPay);
    const QString values[] = {Section->PlacePayIn,  Section->FltPlaceBillOut, Section->QPlacePayIn,
                              Section->QFltPlaceBillOut, Section->EPlacePayIn,     Section->EFltPlaceBillOut};
    const QStringList fields = PlaceFields();
    for (int i = 0; i < fields.size(); ++i) FRec.FieldByName(fields[i])->SetAsString(values[i]);
  }
  FRec.SetModified(false);
  EDefCodeTPay->SetupForRef(PayKindRef(), 90, LDefCodeTPay, true, 4);
  for (TAmbFldRefLookup* e : {EPlacePayIn, EQPlacePayIn, EEPlacePayIn})
    if (e) e->SetupForRef(WorkplaceRef(), 90, e->LabelControl(), true, 4);
}

void TFormBilKindPlacesCfg::ChoosePlace(TFldEdit* Edit) { PickPlace(Edit, FRec); }

bool TFormBilKindPlacesCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    FSection->DefCodeTPay = FRec.FieldByName(QStringLiteral("DefCodeTPay"))->GetAsInteger();
    QString* targets[] = {&FSection->PlacePayIn,       &FSection->FltPlaceBillOut, &FSection->QPlacePayIn,
                          &FSection->QFltPlaceBillOut, &FSection->EPlacePayIn,     &FSection->EFltPlaceBillOut};
    const QStringList fields = PlaceFields();
    for (int i = 0; i < fields.size(); ++i) *targets[i] = FRec.FieldByName(fields[i])->GetAsString();
    FSection->SetModified(true);
  }
  return true;
}
