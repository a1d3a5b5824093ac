/*
 * Runs a modal settings window that shows the current legal entity, the workplace and the bill,
 * inventory-number and card-number defaults, and stores them when the user presses OK. The
 * constructor builds each code box through LookupRow, then LoadValues fills the controls from the
 * assets section. Typed text is resolved against the reference tables by the helpers at the top,
 * which both the name labels and the final check rely on. Saving is driven by CloseQuery: it calls
 * SaveValues, and a refusal there keeps the window open.
 */
#include "ArmCfgForm.h"

#include "AssetsSettings.h"
#include "CustomRef.h"
#include "Firm.h"
#include "InputValidation.h"
#include "MfRight.h"
#include "MfSection.h"
#include "SqlTStrings.h"
#include "Workplace.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The parent given here is temporary, because LookupRow moves the box into its own row widget. The
// object name matters: LookupRow derives the names of the button and the label from it.
QLineEdit* CodeEdit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  return e;
}

// Blank or non-numeric text counts as 0, which the callers treat as "no code": " 15 " gives 15,
// "15a" gives 0.
int IntText(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Counterpart of IntText: 0 becomes an empty box, and an empty box reads back as 0.
QString CodeText(int Code) { return Code == 0 ? QString() : QString::number(Code); }

// ReadByCode has to succeed first, since GetNameText takes no code and reads the row the table now
// stands on. Code 0, a missing table or an unknown code gives an empty name.
QString FirmName(int Code) {
  TCustomRef* ref = FirmRef();
  return ref && Code != 0 && ref->ReadByCode(Variant(Code)) ? ref->GetNameText().trimmed() : QString();
}

// Falls back to the digits of the code when no row is found. FirmOfText accepts a code as well as
// a shifr, so what is shown here can be typed back.
QString FirmShifr(int Code) {
  TCustomRef* ref = FirmRef();
  return ref && Code != 0 && ref->ReadByCode(Variant(Code)) ? ref->GetFieldValue(RefRoleShifr).ToString().trimmed() : CodeText(Code);
}

// The legal entity the clerk typed: by its shifr as the window shows it, else by its code;
// -1 when neither names one. Empty text is no legal entity (0).
int FirmOfText(const QString& Text) {
  // The shifr is tried before the code: if some row has the shifr "12", typing 12 selects that
  // row, even when another row has code 12.
  const QString text = Text.trimmed();
  if (text.isEmpty()) return 0;
  TCustomRef* ref = FirmRef();
  if (!ref) return -1;
  if (ref->FindByShifr(text, false)) return ref->GetFieldValue(RefRoleCode).ToInt();
  bool number = false;
  const int code = text.toInt(&number);
  return number && code > 0 && ref->ReadByCode(Variant(code)) ? code : -1;
}

bool WorkplaceExists(const QString& Place) {
  TCustomRef* ref = FindRefByNumber(kWorkplaceRef);
  return ref && ref->FindByShifr(Place, false);
}

// The name of the row the box names: by shifr for the legal entity and the workplaces, by code
// for the bill type and the tax.
QString RefNameOf(int Number, const QString& Text) {
  const QString text = Text.trimmed();
  TCustomRef* ref = Number == kFirmRef ? FirmRef() : FindRefByNumber(Number);
  if (!ref || text.isEmpty()) return QString();
  if (Number == kFirmRef) {
    // Goes through FirmOfText so that the label names the same legal entity that SaveValues would
    // store, whether a shifr or a code was typed.
    const int code = FirmOfText(text);
    return code > 0 ? FirmName(code) : QString();
  }
  if (Number == kWorkplaceRef) return ref->FindByShifr(text, false) ? ref->GetNameText().trimmed() : QString();
  const int code = IntText(text);
  return code != 0 && ref->ReadByCode(Variant(code)) ? ref->GetNameText().trimmed() : QString();
}

// Puts the user back in the failing box with its text selected, so that typing replaces the wrong
// value.
void Refuse(QLineEdit* Edit) {
  ShowControlMessage(QStringLiteral("Запись не найдена!"), Edit);
  Edit->setFocus(Qt::OtherFocusReason);
  Edit->selectAll();
}

}  // namespace

TArmCfgForm::TArmCfgForm(QWidget* Parent, bool AChangeMode) : TEditForm(Parent), ChangeMode(AChangeMode) {
  setObjectName(QStringLiteral("ArmCfgForm"));
  setWindowTitle(QStringLiteral("Настройка АРМа"));
  auto* layout = new QVBoxLayout(ClientArea());
  auto* top = new QFormLayout;
  EFirmCode = CodeEdit(ClientArea(), "EFirmCode");
  top->addRow(QStringLiteral("Предприятие "), LookupRow(ClientArea(), EFirmCode, kFirmRef));
  // LookupRow has just created this label as the box's name plus "Name", so the search must come
  // after that call and before the renaming.
  LFirmName = ClientArea()->findChild<QLabel*>(QStringLiteral("EFirmCodeName"));
  LFirmName->setObjectName(QStringLiteral("LFirmName"));
  EPlace = CodeEdit(ClientArea(), "EPlace");
  EPlace->setMaxLength(8);
  top->addRow(QStringLiteral("Рабочее место"), LookupRow(ClientArea(), EPlace, kWorkplaceRef));
  layout->addLayout(top);

  GroupBill = new QGroupBox(QStringLiteral(" Параметры С/Ф "), ClientArea());
  auto* bill = new QFormLayout(GroupBill);
  ECodeType = CodeEdit(GroupBill, "ECodeType");
  ECodeTax = CodeEdit(GroupBill, "ECodeTax");
  EBilPlace = CodeEdit(GroupBill, "EBilPlace");
  bill->addRow(QStringLiteral("Тип"), LookupRow(GroupBill, ECodeType, 101));
  bill->addRow(QStringLiteral("Налог"), LookupRow(GroupBill, ECodeTax, 6));
  bill->addRow(QStringLiteral("Место"), LookupRow(GroupBill, EBilPlace, kWorkplaceRef));
  layout->addWidget(GroupBill);

  GroupInv = new QGroupBox(QStringLiteral(" Инвентарный номер "), ClientArea());
  auto* inv = new QVBoxLayout(GroupInv);
  ChkInvAutoInc = new QCheckBox(QStringLiteral("Автонумерация"), GroupInv);
  ChkInvAutoInc->setObjectName(QStringLiteral("ChkInvAutoInc"));
  ChkInvUnique = new QCheckBox(QStringLiteral("Проверка на уникальность"), GroupInv);
  ChkInvUnique->setObjectName(QStringLiteral("ChkInvUnique"));
  inv->addWidget(ChkInvAutoInc);
  inv->addWidget(ChkInvUnique);
  layout->addWidget(GroupInv);

  GroupNum = new QGroupBox(QStringLiteral(" Номер карточки "), ClientArea());
  auto* num = new QFormLayout(GroupNum);
  EOfcNumGen = new QComboBox(GroupNum);
  EOfcNumGen->setObjectName(QStringLiteral("EOfcNumGen"));
  // The item order is the stored format: SaveValues writes the current index and LoadValues reads
  // "1" as the second item. Reordering the items would change the meaning of settings already
  // saved.
  EOfcNumGen->addItem(QStringLiteral("По максимальному номеру"));
  EOfcNumGen->addItem(QStringLiteral("По подотчетнику,бал.счету,месту") + QLatin1Char(',') + QStringLiteral("бюджету"));
  num->addRow(QStringLiteral("Тип генерации"), EOfcNumGen);
  layout->addWidget(GroupNum);

  PUnused = new QGroupBox(QStringLiteral("Неиспользуемые"), ClientArea());
  PUnused->setObjectName(QStringLiteral("PUnused"));
  PUnused->hide();
  PResponsible = new QGroupBox(QStringLiteral("Лицо, ответственное за ведение карточек"), ClientArea());
  PResponsible->setObjectName(QStringLiteral("PResponsible"));
  PResponsible->hide();
  layout->addStretch();

  if (!ChangeMode) {
    for (QWidget* w : std::initializer_list<QWidget*>{EFirmCode, EPlace, ECodeType, ECodeTax, EBilPlace, ChkInvAutoInc,
                                                       ChkInvUnique, EOfcNumGen})
      w->setEnabled(false);
    BtnOk->setEnabled(false);
  }
  LoadValues();
  resize(460, 360);
}

// Builds box, "..." button and name label as one row and registers the trio in FNames for
// ShowNames. The button follows ChangeMode here, while the constructor disables the boxes
// themselves.
QWidget* TArmCfgForm::LookupRow(QWidget* Parent, QLineEdit* Edit, int Number) {
  auto* row = new QWidget(Parent);
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  Edit->setParent(row);
  Edit->setMaximumWidth(90);
  auto* button = new QToolButton(row);
  button->setObjectName(Edit->objectName() + QStringLiteral("Btn"));
  button->setText(QStringLiteral("..."));
  button->setEnabled(ChangeMode);
  auto* name = new QLabel(row);
  name->setObjectName(Edit->objectName() + QStringLiteral("Name"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  l->addWidget(Edit);
  l->addWidget(button);
  l->addWidget(name, 1);
  connect(Edit, &QLineEdit::editingFinished, name, [Edit, name, Number] { name->setText(RefNameOf(Number, Edit->text())); });
  connect(button, &QToolButton::clicked, this, [this, Edit, name, Number] {
    TCustomRef* ref = Number == kFirmRef ? FirmRef() : FindRefByNumber(Number);
    if (!ref) return;
    Variant key;
    QString text, shown;
    // Tables addressed by code start the lookup from the numeric key when there is one; legal
    // entity and workplace start from the typed shifr.
    if (Number != kFirmRef && Number != kWorkplaceRef && IntText(Edit->text()) != 0) key = Variant(IntText(Edit->text()));
    else text = Edit->text().trimmed();
    // A lookup that returns false leaves the box and its label untouched.
    if (!ref->LookupText(false, false, false, true, key, text, shown)) return;
    const bool byShifr = Number == kFirmRef || Number == kWorkplaceRef;
    Edit->setText(byShifr ? text.trimmed() : (RefKeyIsEmpty(key) ? QString() : key.ToString()));
    // setText does not emit editingFinished, so the label has to be refreshed by hand.
    name->setText(RefNameOf(Number, Edit->text()));
    Edit->setFocus(Qt::OtherFocusReason);
  });
  FNames.append({Edit, name, Number});
  return row;
}

// Needed after LoadValues fills the boxes in code, which does not trigger the editingFinished
// handlers.
void TArmCfgForm::ShowNames() {
  for (const TNamedEdit& n : FNames) n.Name->setText(RefNameOf(n.Number, n.Edit->text()));
}

void TArmCfgForm::LoadValues() {
  EFirmCode->setText(FirmShifr(CurrentFirmCode()));
  TMfSection* section = SectionAssets();
  EPlace->setText(section ? section->Place() : QString());
  if (!section) return;
  TSqlTStrings* bill = section->BillDefaults();
  ECodeType->setText(CodeText(section->BillDefaultInt(QStringLiteral("BillTypeDef"))));
  ECodeTax->setText(CodeText(section->BillDefaultInt(QStringLiteral("TaxDef"))));
  EBilPlace->setText(bill->Values(QStringLiteral("PlaceDef")).trimmed());
  ChkInvAutoInc->setChecked(bill->Values(QStringLiteral("InvAutoInc")).trimmed() == QLatin1String("1"));
  ChkInvUnique->setChecked(bill->Values(QStringLiteral("InvUnique")).trimmed() == QLatin1String("1"));
  // Only "1" is the second kind; any other stored value numbers by the highest number.
  EOfcNumGen->setCurrentIndex(bill->Values(QStringLiteral("OfcNumGen")).trimmed() == QLatin1String("1") ? 1 : 0);
  ShowNames();
}

// Returns false, leaving the window open, when there is no section, a code is not found or the
// period is not settled. An empty legal entity box is accepted and stored as 0 with an empty name.
bool TArmCfgForm::SaveValues() {
  TMfSection* section = SectionAssets();
  if (!section) return false;
  const int firm = FirmOfText(EFirmCode->text());
  if (firm < 0) {
    Refuse(EFirmCode);
    return false;
  }
  const QString place = EPlace->text().trimmed();
  if (!WorkplaceExists(place)) {
    Refuse(EPlace);
    return false;
  }
  // The period of the chosen workplace is settled before anything is stored: a cancelled month
  // leaves every setting as it was.
  const QString oldPlace = section->Place();
  // Kept by value, because CalcPeriod() gives access to the shared period itself, which is written
  // back below on failure.
  const TDateTime oldPeriod = CalcPeriod();
  // The new workplace must be set before LoadCalcPeriod, which is not passed one; on failure both
  // workplace and period are put back.
  section->SetPlace(place);
  if (!LoadCalcPeriod(true)) {
    section->SetPlace(oldPlace);
    CalcPeriod() = oldPeriod;
    return false;
  }
  if (TIncSqlTStrings* params = EnterpriseParams()) {
    params->SetValue(QStringLiteral("CurFirmCode"), QString::number(firm));
    params->SetValue(QStringLiteral("Название"), FirmName(firm));
  }
  SetCurrentFirmCode(firm);
  TSqlTStrings* bill = section->BillDefaults();
  bill->SetValue(QStringLiteral("BillTypeDef"), QString::number(IntText(ECodeType->text())));
  bill->SetValue(QStringLiteral("TaxDef"), QString::number(IntText(ECodeTax->text())));
  bill->SetValue(QStringLiteral("PlaceDef"), EBilPlace->text().trimmed());
  bill->SetValue(QStringLiteral("InvAutoInc"), ChkInvAutoInc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  bill->SetValue(QStringLiteral("InvUnique"), ChkInvUnique->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  bill->SetValue(QStringLiteral("OfcNumGen"), QString::number(EOfcNumGen->currentIndex()));
  if (TIncSqlTStrings* params = EnterpriseParams()) params->Save();
  bill->Save();
  section->SaveIfModified();
  return true;
}

// The base class decides first. Saving happens only on OK in change mode, so closing any other way
// stores nothing.
void TArmCfgForm::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk && ChangeMode) CanClose = SaveValues();
}

// A Settings right of 2 or more opens the window for changes; with 1 it only shows the values. The
// result is true only when the window closed with OK.
bool OpenAssetsConfig() {
  TArmCfgForm form(nullptr, AssetsRights ? AssetsRights->Settings >= 2 : true);
  return form.ShowModal() == mrOk;
}
