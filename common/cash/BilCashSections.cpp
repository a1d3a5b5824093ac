#include "BilCashSections.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbSqlIniFile.h"
#include "BilCfgControls.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kBoot = QStringLiteral("Boot");

void SetText(TTableRec& Rec, const char* Name, const QString& Value) { Rec.FieldByName(QLatin1String(Name))->SetAsString(Value); }
QString Text(TTableRec& Rec, const char* Name) { return Rec.FieldByName(QLatin1String(Name))->GetAsString(); }

}  // namespace

// ---- sections ----

TBilRspSection::TBilRspSection() {
  SettingsFormClass = [](TBilCustomSection* Section) -> std::unique_ptr<TChildFormAvto> {
    auto form = std::make_unique<TFormBilRspCfg>();
    form->Setup(static_cast<TBilRspSection*>(Section));
    return form;
  };
}

bool TBilRspSection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return true;
  DefCodeTPay = s->ReadInteger(kBoot, QStringLiteral("DefCodeTPay"), 0);
  PlacePayIn = ReadPlaceSetting(s, "PlacePayIn");
  FltPlaceBillOut = ReadPlaceListSetting(s, "FltPlaceBillOut");
  return true;
}

void TBilRspSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteInteger(kBoot, QStringLiteral("DefCodeTPay"), DefCodeTPay);
  WritePlaceSetting(s, "PlacePayIn", PlacePayIn);
  WritePlaceSetting(s, "FltPlaceBillOut", FltPlaceBillOut);
}

TBilKasSection::TBilKasSection() : TBilKindPlacesSection(true) {
  SettingsFormClass = [](TBilCustomSection* Section) -> std::unique_ptr<TChildFormAvto> {
    auto form = std::make_unique<TFormBilKasCfg>();
    form->Setup(static_cast<TBilKasSection*>(Section));
    return form;
  };
}

// ---- advance's window ----

TFormBilRspCfg::TFormBilRspCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilRspCfg"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка платежей");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BilRspCfg"));
  FRec.DeclareFields({"DefCodeTPay INT", "PlacePayIn VARCHAR(10)", "FltPlaceBillOut VARCHAR(250)"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(PTop);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setColumnStretch(2, 1);
  EPlacePayIn = AddCfgLookup(PTop, grid, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("EPlacePayIn"));
  EFltPlaceBillOut = AddCfgListEdit(PTop, grid, 1, QStringLiteral("Доступные рабочие места по счетам"), QStringLiteral("EFltPlaceBillOut"));
  EDefCodeTPay = AddCfgLookup(PTop, grid, 2, QStringLiteral("Тип платежа"), QStringLiteral("EDefCodeTPay"), &LDefCodeTPay);
  EFltPlaceBillOut->OnButtonClick = [this](QObject*) { ChoosePlace(EFltPlaceBillOut); };
  AddControl(PTop);
  resize(560, 10);
}

TFormBilRspCfg::~TFormBilRspCfg() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

void TFormBilRspCfg::Setup(TBilRspSection* Section) {
  FSection = Section;
  if (Section) {
    FRec.FieldByName(QStringLiteral("DefCodeTPay"))->SetAsInteger(Section->DefCodeTPay);
    SetText(FRec, "PlacePayIn", Section->PlacePayIn);
    SetText(FRec, "FltPlaceBillOut", Section->FltPlaceBillOut);
  }
  FRec.SetModified(false);
  EDefCodeTPay->SetupForRef(PayKindRef(), 90, LDefCodeTPay, true, 4);
  EPlacePayIn->SetupForRef(WorkplaceRef(), 90, EPlacePayIn->LabelControl(), true, 4);
}

void TFormBilRspCfg::ChoosePlace(TFldEdit* Edit) { PickPlace(Edit, FRec); }

bool TFormBilRspCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    FSection->DefCodeTPay = FRec.FieldByName(QStringLiteral("DefCodeTPay"))->GetAsInteger();
    FSection->PlacePayIn = Text(FRec, "PlacePayIn");
    FSection->FltPlaceBillOut = Text(FRec, "FltPlaceBillOut");
    FSection->SetModified(true);
  }
  return true;
}

// ---- the cash desk's window ----

TFormBilKasCfg::TFormBilKasCfg(QWidget* Parent)
    : TFormBilKindPlacesCfg(Parent, QStringLiteral("FormBilKasCfg"), QStringLiteral("BilKasCfg"), true) {}
