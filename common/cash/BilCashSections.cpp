#include "BilCashSections.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbSqlIniFile.h"
#include "BilPlaces.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("Place");
const QString kBoot = QStringLiteral("Boot");

QString ReadPlace(TAmbSqlIniFile* Store, const char* Key) { return UnquotePlace(Store->ReadString(kPlace, QLatin1String(Key), QString())); }

QString ReadPlaceList(TAmbSqlIniFile* Store, const char* Key) { return ResolvePlaceList(ReadPlace(Store, Key)); }

void WritePlace(TAmbSqlIniFile* Store, const char* Key, const QString& Value) {
  Store->WriteString(kPlace, QLatin1String(Key), QuotePlace(Value));
}

TAmbFldRefLookup* AddLookup(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name,
                            QLabel** LabelOut = nullptr) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QStringLiteral("L") + Name.mid(1));
  auto* edit = new TAmbFldRefLookup(Parent);
  edit->setObjectName(Name);
  edit->SetFieldName(Name.mid(1));
  edit->SetLabelControl(label);
  edit->setFixedWidth(90);
  auto* display = new TAmbLabel(Parent);
  display->setObjectName(Name + QStringLiteral("Name"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(160);
  edit->SetDisplayControl(display);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(edit, Row, 1);
  Grid->addWidget(display, Row, 2);
  if (LabelOut) *LabelOut = label;
  return edit;
}

TFldEdit* AddListEdit(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QStringLiteral("L") + Name.mid(1));
  auto* edit = new TFldEdit(Parent);
  edit->setObjectName(Name);
  edit->SetFieldName(Name.mid(1));
  edit->SetLabelControl(label);
  edit->SetButtonEditStyle(AmbBESCustom);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(edit, Row, 1, 1, 2);
  return edit;
}

QGroupBox* AddPlaceGroup(QWidget* Parent, QVBoxLayout* Rows, const QString& Caption, const QString& Name, const QString& Prefix,
                         TAmbFldRefLookup*& PayIn, TFldEdit*& BillOut) {
  auto* box = new QGroupBox(Caption, Parent);
  box->setObjectName(Name);
  auto* grid = new QGridLayout(box);
  grid->setColumnStretch(2, 1);
  PayIn = AddLookup(box, grid, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("E") + Prefix + QStringLiteral("PlacePayIn"));
  BillOut = AddListEdit(box, grid, 1, QStringLiteral("Доступные рабочие места по счетам"),
                        QStringLiteral("E") + Prefix + QStringLiteral("FltPlaceBillOut"));
  Rows->addWidget(box);
  return box;
}

// The workplace picked from reference 9, starting from the last code typed.
void PickPlace(TFldEdit* Edit, TTableRec& Rec) {
  TCustomRef* ref = WorkplaceRef();
  if (!ref || !Edit) return;
  const QString list = Edit->text();
  Variant key;
  QString text = list.section(QLatin1Char(','), -1).trimmed();
  QString name;
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull()) return;
  const QString joined = AppendPlace(list, text.isEmpty() ? key.ToString() : text);
  Edit->setText(joined);
  Rec.FieldByName(Edit->objectName().mid(1))->SetAsString(joined);
}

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
  PlacePayIn = ReadPlace(s, "PlacePayIn");
  FltPlaceBillOut = ReadPlaceList(s, "FltPlaceBillOut");
  return true;
}

void TBilRspSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteInteger(kBoot, QStringLiteral("DefCodeTPay"), DefCodeTPay);
  WritePlace(s, "PlacePayIn", PlacePayIn);
  WritePlace(s, "FltPlaceBillOut", FltPlaceBillOut);
}

TBilKasSection::TBilKasSection() {
  SettingsFormClass = [](TBilCustomSection* Section) -> std::unique_ptr<TChildFormAvto> {
    auto form = std::make_unique<TFormBilKasCfg>();
    form->Setup(static_cast<TBilKasSection*>(Section));
    return form;
  };
}

QString TBilKasSection::PayPlaceOf(int KorrType) const {
  return KorrType == 2 ? QPlacePayIn : KorrType == 3 ? EPlacePayIn : PlacePayIn;
}

QString TBilKasSection::BillPlacesOf(int KorrType) const {
  return KorrType == 2 ? QFltPlaceBillOut : KorrType == 3 ? EFltPlaceBillOut : FltPlaceBillOut;
}

bool TBilKasSection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return true;
  DefCodeTPay = s->ReadInteger(kBoot, QStringLiteral("DefCodeTPay"), 0);
  PlacePayIn = ReadPlace(s, "PlacePayIn");
  QPlacePayIn = ReadPlace(s, "QPlacePayIn");
  EPlacePayIn = ReadPlace(s, "EPlacePayIn");
  FltPlaceBillOut = ReadPlaceList(s, "FltPlaceBillOut");
  QFltPlaceBillOut = ReadPlaceList(s, "QFltPlaceBillOut");
  EFltPlaceBillOut = ReadPlaceList(s, "EFltPlaceBillOut");
  return true;
}

void TBilKasSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteInteger(kBoot, QStringLiteral("DefCodeTPay"), DefCodeTPay);
  WritePlace(s, "PlacePayIn", PlacePayIn);
  WritePlace(s, "QPlacePayIn", QPlacePayIn);
  WritePlace(s, "EPlacePayIn", EPlacePayIn);
  WritePlace(s, "FltPlaceBillOut", FltPlaceBillOut);
  WritePlace(s, "QFltPlaceBillOut", QFltPlaceBillOut);
  WritePlace(s, "EFltPlaceBillOut", EFltPlaceBillOut);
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
  EPlacePayIn = AddLookup(PTop, grid, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("EPlacePayIn"));
  EFltPlaceBillOut = AddListEdit(PTop, grid, 1, QStringLiteral("Доступные рабочие места по счетам"), QStringLiteral("EFltPlaceBillOut"));
  EDefCodeTPay = AddLookup(PTop, grid, 2, QStringLiteral("Тип платежа"), QStringLiteral("EDefCodeTPay"), &LDefCodeTPay);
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

TFormBilKasCfg::TFormBilKasCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilKasCfg"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка платежей");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BilKasCfg"));
  FRec.DeclareFields({"DefCodeTPay INT", "PlacePayIn VARCHAR(10)", "FltPlaceBillOut VARCHAR(250)", "QPlacePayIn VARCHAR(10)",
                      "QFltPlaceBillOut VARCHAR(250)", "EPlacePayIn VARCHAR(10)", "EFltPlaceBillOut VARCHAR(250)"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* rows = new QVBoxLayout(PTop);
  rows->setContentsMargins(4, 4, 4, 4);
  auto* top = new QGridLayout;
  top->setColumnStretch(2, 1);
  EDefCodeTPay = AddLookup(PTop, top, 0, QStringLiteral("Тип платежа"), QStringLiteral("EDefCodeTPay"), &LDefCodeTPay);
  rows->addLayout(top);
  GFirm = AddPlaceGroup(PTop, rows, QStringLiteral(" Юридические лица "), QStringLiteral("GFirm"), QString(), EPlacePayIn, EFltPlaceBillOut);
  GFlat = AddPlaceGroup(PTop, rows, QStringLiteral(" Физические лица "), QStringLiteral("GFlat"), QStringLiteral("Q"), EQPlacePayIn,
                        EQFltPlaceBillOut);
  GEmp = AddPlaceGroup(PTop, rows, QStringLiteral(" Сотрудники "), QStringLiteral("GEmp"), QStringLiteral("E"), EEPlacePayIn,
                       EEFltPlaceBillOut);
  for (TFldEdit* e : {EFltPlaceBillOut, EQFltPlaceBillOut, EEFltPlaceBillOut}) e->OnButtonClick = [this, e](QObject*) { ChoosePlace(e); };
  AddControl(PTop);
  resize(600, 10);
}

TFormBilKasCfg::~TFormBilKasCfg() {
  delete PTop;
  PTop = nullptr;
}

void TFormBilKasCfg::Setup(TBilKasSection* Section) {
  FSection = Section;
  if (Section) {
    FRec.FieldByName(QStringLiteral("DefCodeTPay"))->SetAsInteger(Section->DefCodeTPay);
    SetText(FRec, "PlacePayIn", Section->PlacePayIn);
    SetText(FRec, "FltPlaceBillOut", Section->FltPlaceBillOut);
    SetText(FRec, "QPlacePayIn", Section->QPlacePayIn);
    SetText(FRec, "QFltPlaceBillOut", Section->QFltPlaceBillOut);
    SetText(FRec, "EPlacePayIn", Section->EPlacePayIn);
    SetText(FRec, "EFltPlaceBillOut", Section->EFltPlaceBillOut);
  }
  FRec.SetModified(false);
  EDefCodeTPay->SetupForRef(PayKindRef(), 90, LDefCodeTPay, true, 4);
  for (TAmbFldRefLookup* e : {EPlacePayIn, EQPlacePayIn, EEPlacePayIn}) e->SetupForRef(WorkplaceRef(), 90, e->LabelControl(), true, 4);
}

void TFormBilKasCfg::ChoosePlace(TFldEdit* Edit) { PickPlace(Edit, FRec); }

bool TFormBilKasCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    FSection->DefCodeTPay = FRec.FieldByName(QStringLiteral("DefCodeTPay"))->GetAsInteger();
    FSection->PlacePayIn = Text(FRec, "PlacePayIn");
    FSection->FltPlaceBillOut = Text(FRec, "FltPlaceBillOut");
    FSection->QPlacePayIn = Text(FRec, "QPlacePayIn");
    FSection->QFltPlaceBillOut = Text(FRec, "QFltPlaceBillOut");
    FSection->EPlacePayIn = Text(FRec, "EPlacePayIn");
    FSection->EFltPlaceBillOut = Text(FRec, "EFltPlaceBillOut");
    FSection->SetModified(true);
  }
  return true;
}
