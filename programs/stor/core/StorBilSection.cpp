/*
 * Keeps the bill and payment settings of the stock workstation and gives them a window to be
 * edited in. LoadSettings fills the section from the settings store and SaveSettings writes it
 * back; values equal to their default are mostly kept as a missing key, so both methods must agree
 * on the defaults. The window works on a copy in its own record: Setup copies the section into it,
 * and SaveRecord copies it back and marks the section modified. The signatories take another way,
 * through LoadBillSignatories and SaveBillSignatories.
 */
#include "StorBilSection.h"

#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "BilCfgControls.h"
#include "BilPlaces.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "StorDef.h"
#include "Workplace.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("Place");
const QString kBoot = QStringLiteral("Boot");
const QString kPostDefault = QStringLiteral("почтой");

// Accepts a comma or a point as the decimal sign: "2,5" and "2.5" both give 2.5. A missing key or
// text that is not a number gives 0.
double ReadRate(TAmbSqlIniFile* S, const QString& Key) {
  bool ok = false;
  const double v = S->ReadString(kBoot, Key, QString()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? v : 0;
}

// A zero rate is stored as no key at all, which ReadRate turns back into 0. Others are written
// with a point and three decimals, so 5 becomes "5.000".
void WriteRate(TAmbSqlIniFile* S, const QString& Key, double Rate) {
  if (Rate == 0)
    S->DeleteKey(kBoot, Key);
  else
    S->WriteString(kBoot, Key, QString::number(Rate, 'f', 3));
}

// The stock section's workplace: the default of every place of the bills and payments.
QString StorPlace() {
  TStorSection* s = FindStorSection();
  return s ? s->GetPlace().trimmed() : QString();
}

void SetText(TTableRec& Rec, const char* Name, const QString& Value) { Rec.FieldByName(QLatin1String(Name))->SetAsString(Value); }
QString Text(TTableRec& Rec, const char* Name) { return Rec.FieldByName(QLatin1String(Name))->GetAsString().trimmed(); }

}  // namespace

// The window is made by a factory, so the base class needs no knowledge of its type. The cast is
// unchecked: the factory must be called with a TStorBilSection.
TStorBilSection::TStorBilSection() { SettingsFormClass = [](TBilCustomSection* S) {
  auto form = std::make_unique<TFormStorBilCfg>();
  form->Setup(static_cast<TStorBilSection*>(S));
  return std::unique_ptr<TChildFormAvto>(std::move(form));
}; }

// Answers False when the base class did or when a needed workplace is missing. The remaining
// settings are read even then, so the section is filled for the settings window.
bool TStorBilSection::LoadSettings() {
  bool result = TBilCustomSection::LoadSettings();
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return result;
  const QString own = StorPlace();
  // A missing or blank entry takes the default; the quotes go first, so an entry of quoted spaces
  // counts as blank too.
  const auto place = [&](const char* Key, const QString& Default) {
    const QString v = UnquotePlace(s->ReadString(kPlace, QString::fromLatin1(Key), QString())).trimmed();
    return v.isEmpty() ? Default : v;
  };
  SetBillPlace(place("PlaceBill", own));
  // The list of available places defaults to the current one, so PlaceBill has to be set before
  // this line. The same holds for PlacePay and its list below.
  SetFltPlaceBill(ResolvePlaceList(place("FltPlaceBill", PlaceBill)));
  SetPayPlace(place("PlacePay", own));
  FltPlacePay = ResolvePlaceList(place("FltPlacePay", PlacePay));
  SetBillDirection(s->ReadInteger(kBoot, QStringLiteral("FlgDirBill"), 0));
  QStringList missing;
  if (PlaceBill.isEmpty()) missing << QStringLiteral("Не определено рабочее место по счетам-фактурам.");
  if (PlacePay.isEmpty()) missing << QStringLiteral("Не определено рабочее место по платежам.");
  // Without a stock workplace yet, the workstation asks for it first.
  if (!missing.isEmpty() && !own.isEmpty()) {
    ShowMessage(missing.join(QLatin1Char('\n')));
    result = false;
  }
  DefPYear = s->ReadInteger(kBoot, QStringLiteral("DefPYear"), 0);
  DefPMonth = s->ReadInteger(kBoot, QStringLiteral("DefPMonth"), 0);
  DefPost = s->ReadString(kBoot, QStringLiteral("Вид платежа"), kPostDefault);
  TaxPayRate = ReadRate(s, QStringLiteral("TaxPayRate"));
  TaxPayRateP = ReadRate(s, QStringLiteral("TaxPayRateP"));
  // SaveSettings does not write this value; the settings window stores it through
  // SaveBillSignatories.
  Answer = LoadBillSignatories(s);
  return result;
}

void TStorBilSection::SaveSettings() {
  TBilCustomSection::SaveSettings();
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  // Direction 0 is what LoadSettings assumes without a key, so it is stored by deleting the key;
  // this also clears an earlier 1.
  if (FlgDirBill == 0)
    s->DeleteKey(kBoot, QStringLiteral("FlgDirBill"));
  else
    s->WriteInteger(kBoot, QStringLiteral("FlgDirBill"), FlgDirBill);
  s->WriteString(kPlace, QStringLiteral("PlaceBill"), QuotePlace(PlaceBill));
  s->WriteString(kPlace, QStringLiteral("FltPlaceBill"), QuotePlace(FltPlaceBill));
  s->WriteString(kPlace, QStringLiteral("PlacePay"), QuotePlace(PlacePay));
  s->WriteString(kPlace, QStringLiteral("FltPlacePay"), QuotePlace(FltPlacePay));
  s->WriteInteger(kBoot, QStringLiteral("DefPYear"), DefPYear);
  s->WriteInteger(kBoot, QStringLiteral("DefPMonth"), DefPMonth);
  // The comparison ignores case, so "Почтой" is dropped as well and comes back as the default
  // "почтой".
  if (DefPost.compare(kPostDefault, Qt::CaseInsensitive) == 0)
    s->DeleteKey(kBoot, QStringLiteral("Вид платежа"));
  else
    s->WriteString(kBoot, QStringLiteral("Вид платежа"), DefPost);
  WriteRate(s, QStringLiteral("TaxPayRate"), TaxPayRate);
  WriteRate(s, QStringLiteral("TaxPayRateP"), TaxPayRateP);
}

void RegisterStorBilSection() {
  RegisterArmSection(ArmSectionClass<TStorBilSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи"));
}

// ---- the settings window ----

TFormStorBilCfg::TFormStorBilCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorBilCfg"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка пл.документов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("StorBilCfg"));
  FRec.DeclareFields({"TaxPayRate VARCHAR(20)", "PlaceBill VARCHAR(10)", "FltPlaceBill VARCHAR(250)", "TaxPayRateP VARCHAR(20)",
                      "PlacePay VARCHAR(10)", "FltPlacePay VARCHAR(250)", "Boss VARCHAR(100)", "GlBuh VARCHAR(100)",
                      "Answer VARCHAR(100)", "Post VARCHAR(30)"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* rows = new QVBoxLayout(PTop);
  auto* groups = new QHBoxLayout;
  // Builds one of the two twin groups and hands its editors back through the reference parameters.
  // The suffix tells them apart: "" gives the field TaxPayRate and the bill controls, "P" gives
  // TaxPayRateP and the payment controls.
  const auto group = [&](const QString& Caption, const char* Name, const char* Suffix, TFldEdit*& Rate, TAmbFldRefLookup*& Place,
                         TFldEdit*& List) {
    auto* box = new QGroupBox(Caption, PTop);
    box->setObjectName(QLatin1String(Name));
    auto* g = new QGridLayout(box);
    auto* l = new QLabel(QStringLiteral("Ставка налога с продаж в %"), box);
    Rate = new TFldEdit(box);
    Rate->setObjectName(QStringLiteral("ETaxPayRate") + QLatin1String(Suffix));
    Rate->SetFieldName(QStringLiteral("TaxPayRate") + QLatin1String(Suffix));
    Rate->setFixedWidth(90);
    g->addWidget(l, 0, 0);
    g->addWidget(Rate, 0, 1);
    Place = AddCfgLookup(box, g, 1, QStringLiteral("Текущее рабочее место"), QLatin1String(Suffix[0] ? "EPlacePay" : "EPlaceBill"));
    List = AddCfgListEdit(box, g, 2, QStringLiteral("Доступные рабочие места"), QLatin1String(Suffix[0] ? "EFltPlacePay" : "EFltPlaceBill"));
    // The handler outlives this call, so it captures the pointer List itself, by value and after
    // AddCfgListEdit has set it.
    List->OnButtonClick = [this, List](QObject*) { PickPlace(List, FRec); };
    g->setColumnStretch(2, 1);
    groups->addWidget(box, 1);
    return box;
  };
  GBill = group(QStringLiteral(" Счета-фактуры "), "GBill", "", ETaxPayRate, EPlaceBill, EFltPlaceBill);
  GPay = group(QStringLiteral(" Платежи "), "GPay", "P", ETaxPayRateP, EPlacePay, EFltPlacePay);
  rows->addLayout(groups);
  GTzr = new QGroupBox(QStringLiteral(" ТЗР "), PTop);
  GTzr->setObjectName(QStringLiteral("GTzr"));
  GTzr->hide();
  rows->addWidget(GTzr);
  auto* g = new QGridLayout;
  const auto edit = [&](int Row, const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TFldEdit(PTop);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    g->addWidget(new QLabel(Caption, PTop), Row, 0);
    g->addWidget(e, Row, 1);
    return e;
  };
  EBoss = edit(0, QStringLiteral("Руководитель"), "EBoss", "Boss");
  EGlBuh = edit(1, QStringLiteral("Гл.бухгалтер"), "EGlBuh", "GlBuh");
  EAnswer = edit(2, QStringLiteral("Ответственное лицо"), "EAnswer", "Answer");
  EPost = edit(3, QStringLiteral("Вид платежа"), "EPost", "Post");
  EFlgDir = new QComboBox(PTop);
  EFlgDir->setObjectName(QStringLiteral("EFlgDir"));
  // The order of the items is the stored value: index 0 is outgoing and index 1 incoming, and
  // SaveRecord passes the index on as the direction.
  EFlgDir->addItems({QStringLiteral("Исходящий"), QStringLiteral("Входящий")});
  g->addWidget(new QLabel(QStringLiteral("Направление"), PTop), 4, 0);
  g->addWidget(EFlgDir, 4, 1);
  g->setColumnStretch(1, 1);
  rows->addLayout(g);
  AddControl(PTop);
  resize(820, 10);
}

TFormStorBilCfg::~TFormStorBilCfg() {
  // FRec is a member and is destroyed before the base class frees the child widgets, so the
  // editors bound to it must go first.
  delete PTop;
  PTop = nullptr;
}

// Keeps a plain pointer to the section, which must outlive the window. With a null section its
// fields stay empty, while the signatories and the look-ups are still set up.
void TFormStorBilCfg::Setup(TStorBilSection* Section) {
  FSection = Section;
  if (Section) {
    SetText(FRec, "TaxPayRate", QString::number(Section->TaxPayRate, 'f', 3));
    SetText(FRec, "TaxPayRateP", QString::number(Section->TaxPayRateP, 'f', 3));
    SetText(FRec, "PlaceBill", Section->PlaceBill);
    SetText(FRec, "FltPlaceBill", Section->FltPlaceBill);
    SetText(FRec, "PlacePay", Section->PlacePay);
    SetText(FRec, "FltPlacePay", Section->FltPlacePay);
    SetText(FRec, "Answer", Section->Answer);
    SetText(FRec, "Post", Section->DefPost);
    // A combo box has no row for other values, so anything but 1 is shown as outgoing.
    EFlgDir->setCurrentIndex(Section->FlgDirBill == 1 ? 1 : 0);
  }
  TCustomArm* arm = CurrentArm();
  // The two names come from the workstation and not from the section; without a current
  // workstation they are empty.
  SetText(FRec, "Boss", arm ? arm->HeadName : QString());
  SetText(FRec, "GlBuh", arm ? arm->ChiefAccName : QString());
  // Names the current legal entity stores are its own and not edited here.
  TFirmAttr attr;
  if (CurrentFirmCode() != 0 && attr.Load(CurrentFirmCode())) {
    EBoss->setEnabled(!(attr.HasFIO && !attr.FIO.trimmed().isEmpty()));
    EGlBuh->setEnabled(!(attr.HasBuhFIO && !attr.BuhFIO.trimmed().isEmpty()));
  }
  // Filling the fields above is not an edit by the user, so the modified mark it may have left is
  // cleared.
  FRec.SetModified(false);
  EPlaceBill->SetupForRef(WorkplaceRef(), 90, EPlaceBill->LabelControl(), true, 4);
  EPlacePay->SetupForRef(WorkplaceRef(), 90, EPlacePay->LabelControl(), true, 4);
}

// The base class goes first; if it refuses, neither the section nor the signatories are touched.
bool TFormStorBilCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // Takes a comma or a point, like ReadRate. Text that is not a number becomes 0, and WriteRate
  // then removes the key.
  const auto rate = [this](const char* Name) { return Text(FRec, Name).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
  if (FSection) {
    FSection->TaxPayRate = rate("TaxPayRate");
    FSection->TaxPayRateP = rate("TaxPayRateP");
    FSection->SetBillPlace(Text(FRec, "PlaceBill"));
    FSection->SetFltPlaceBill(Text(FRec, "FltPlaceBill"));
    FSection->SetPayPlace(Text(FRec, "PlacePay"));
    FSection->FltPlacePay = Text(FRec, "FltPlacePay");
    FSection->Answer = Text(FRec, "Answer");
    FSection->DefPost = Text(FRec, "Post");
    FSection->SetBillDirection(EFlgDir->currentIndex());
    // The values have reached the section in memory; writing them to the store is the work of
    // SaveSettings, which is not called here.
    FSection->SetModified(true);
  }
  // Runs without a section too, since the signatories do not belong to it.
  SaveBillSignatories(Text(FRec, "Boss"), Text(FRec, "GlBuh"), Text(FRec, "Answer"));
  return true;
}
