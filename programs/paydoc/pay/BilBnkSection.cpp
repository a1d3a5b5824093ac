#include "BilBnkSection.h"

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

TBilBnkSection::TBilBnkSection() {
  SettingsFormClass = [](TBilCustomSection* Section) -> std::unique_ptr<TChildFormAvto> {
    auto form = std::make_unique<TFormBilBnkCfg>();
    form->Setup(static_cast<TBilBnkSection*>(Section));
    return form;
  };
}

QString TBilBnkSection::PayPlaceOf(int KorrType) const { return KorrType == 2 ? QPlacePayIn : PlacePayIn; }

QString TBilBnkSection::BillPlacesOf(int KorrType) const { return KorrType == 2 ? QFltPlaceBillOut : FltPlaceBillOut; }

bool TBilBnkSection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return true;
  DefCodeTPay = s->ReadInteger(kBoot, QStringLiteral("DefCodeTPay"), 0);
  PlacePayIn = ReadPlaceSetting(s, "PlacePayIn");
  QPlacePayIn = ReadPlaceSetting(s, "QPlacePayIn");
  FltPlaceBillOut = ReadPlaceListSetting(s, "FltPlaceBillOut");
  QFltPlaceBillOut = ReadPlaceListSetting(s, "QFltPlaceBillOut");
  return true;
}

void TBilBnkSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  WritePlaceSetting(s, "PlacePayIn", PlacePayIn);
  WritePlaceSetting(s, "QPlacePayIn", QPlacePayIn);
  WritePlaceSetting(s, "FltPlaceBillOut", FltPlaceBillOut);
  WritePlaceSetting(s, "QFltPlaceBillOut", QFltPlaceBillOut);
  s->WriteInteger(kBoot, QStringLiteral("DefCodeTPay"), DefCodeTPay);
}

// ---- window ----

TFormBilBnkCfg::TFormBilBnkCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilBnkCfg"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка платежей");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BilBnkCfg"));
  FRec.DeclareFields({"DefCodeTPay INT", "PlacePayIn VARCHAR(10)", "FltPlaceBillOut VARCHAR(250)", "QPlacePayIn VARCHAR(10)",
                      "QFltPlaceBillOut VARCHAR(250)"});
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
  EFltPlaceBillOut->OnButtonClick = [this](QObject*) { ChoosePlace(EFltPlaceBillOut); };
  EQFltPlaceBillOut->OnButtonClick = [this](QObject*) { ChoosePlace(EQFltPlaceBillOut); };
  AddControl(PTop);
  resize(600, 10);
}

TFormBilBnkCfg::~TFormBilBnkCfg() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

void TFormBilBnkCfg::Setup(TBilBnkSection* Section) {
  FSection = Section;
  if (Section) {
    FRec.FieldByName(QStringLiteral("DefCodeTPay"))->SetAsInteger(Section->DefCodeTPay);
    FRec.FieldByName(QStringLiteral("PlacePayIn"))->SetAsString(Section->PlacePayIn);
    FRec.FieldByName(QStringLiteral("FltPlaceBillOut"))->SetAsString(Section->FltPlaceBillOut);
    FRec.FieldByName(QStringLiteral("QPlacePayIn"))->SetAsString(Section->QPlacePayIn);
    FRec.FieldByName(QStringLiteral("QFltPlaceBillOut"))->SetAsString(Section->QFltPlaceBillOut);
  }
  FRec.SetModified(false);
  EDefCodeTPay->SetupForRef(PayKindRef(), 90, LDefCodeTPay, true, 4);
  EPlacePayIn->SetupForRef(WorkplaceRef(), 90, EPlacePayIn->LabelControl(), true, 4);
  EQPlacePayIn->SetupForRef(WorkplaceRef(), 90, EQPlacePayIn->LabelControl(), true, 4);
}

void TFormBilBnkCfg::ChoosePlace(TFldEdit* Edit) { PickPlace(Edit, FRec); }

bool TFormBilBnkCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    FSection->DefCodeTPay = FRec.FieldByName(QStringLiteral("DefCodeTPay"))->GetAsInteger();
    FSection->PlacePayIn = FRec.FieldByName(QStringLiteral("PlacePayIn"))->GetAsString();
    FSection->FltPlaceBillOut = FRec.FieldByName(QStringLiteral("FltPlaceBillOut"))->GetAsString();
    FSection->QPlacePayIn = FRec.FieldByName(QStringLiteral("QPlacePayIn"))->GetAsString();
    FSection->QFltPlaceBillOut = FRec.FieldByName(QStringLiteral("QFltPlaceBillOut"))->GetAsString();
    FSection->SetModified(true);
  }
  return true;
}
