#include "BilBnkSection.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbSqlIniFile.h"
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
  PlacePayIn = UnquotePlace(s->ReadString(kPlace, QStringLiteral("PlacePayIn"), QString()));
  QPlacePayIn = UnquotePlace(s->ReadString(kPlace, QStringLiteral("QPlacePayIn"), QString()));
  FltPlaceBillOut = ResolvePlaceList(UnquotePlace(s->ReadString(kPlace, QStringLiteral("FltPlaceBillOut"), QString())));
  QFltPlaceBillOut = ResolvePlaceList(UnquotePlace(s->ReadString(kPlace, QStringLiteral("QFltPlaceBillOut"), QString())));
  return true;
}

void TBilBnkSection::SaveSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  s->WriteString(kPlace, QStringLiteral("PlacePayIn"), QuotePlace(PlacePayIn));
  s->WriteString(kPlace, QStringLiteral("QPlacePayIn"), QuotePlace(QPlacePayIn));
  s->WriteString(kPlace, QStringLiteral("FltPlaceBillOut"), QuotePlace(FltPlaceBillOut));
  s->WriteString(kPlace, QStringLiteral("QFltPlaceBillOut"), QuotePlace(QFltPlaceBillOut));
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
  EDefCodeTPay = AddLookup(PTop, top, 0, QStringLiteral("Тип платежа"), QStringLiteral("EDefCodeTPay"), &LDefCodeTPay);
  rows->addLayout(top);

  GFirm = new QGroupBox(QStringLiteral(" Юридические лица "), PTop);
  GFirm->setObjectName(QStringLiteral("GFirm"));
  auto* firm = new QGridLayout(GFirm);
  firm->setColumnStretch(2, 1);
  EPlacePayIn = AddLookup(GFirm, firm, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("EPlacePayIn"));
  EFltPlaceBillOut = AddListEdit(GFirm, firm, 1, QStringLiteral("Доступные рабочие места по счетам"), QStringLiteral("EFltPlaceBillOut"));
  rows->addWidget(GFirm);

  GFlat = new QGroupBox(QStringLiteral(" Физические лица "), PTop);
  GFlat->setObjectName(QStringLiteral("GFlat"));
  auto* flat = new QGridLayout(GFlat);
  flat->setColumnStretch(2, 1);
  EQPlacePayIn = AddLookup(GFlat, flat, 0, QStringLiteral("Рабочее место по платежу"), QStringLiteral("EQPlacePayIn"));
  EQFltPlaceBillOut = AddListEdit(GFlat, flat, 1, QStringLiteral("Доступные рабочие места по счетам"), QStringLiteral("EQFltPlaceBillOut"));
  rows->addWidget(GFlat);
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

void TFormBilBnkCfg::ChoosePlace(TFldEdit* Edit) {
  TCustomRef* ref = WorkplaceRef();
  if (!ref || !Edit) return;
  const QString list = Edit->text();
  Variant key;
  QString text = list.section(QLatin1Char(','), -1).trimmed();
  QString name;
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull()) return;
  const QString code = text.isEmpty() ? key.ToString() : text;
  const QString joined = AppendPlace(list, code);
  Edit->setText(joined);
  FRec.FieldByName(Edit->objectName().mid(1))->SetAsString(joined);
}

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
