/*
 * Builds the employee window as a stack of rows in the main panel, then fits it to the table and
 * to the user's rights. The constructor creates an editor for every column the window knows;
 * SetRef sets up the lookups, and ShowPresentEditors hides what the reference or its record lacks.
 * ApplyRights runs after that and again on each mode change, locking editors according to the mode
 * and the outside mark. Choosing a subdivision also writes its displayed text into the record. The
 * free functions for lookup labels and read-only check boxes serve other windows too.
 */
#include "FormEmp.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "RefPopup.h"
#include "Subdivision.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Makes a row of label and editor, and gives both back through Label and Editor. Made is
// reparented to the row, which owns it from then on. The label's object name swaps the first
// letter of Name for "L": "pName1" gives "LName1".
QWidget* AddRow(QWidget* Parent, const char* Name, QLabel*& Label, const QString& Caption, QWidget*& Editor,
                QWidget* Made) {
  auto* row = new QWidget(Parent);
  row->setObjectName(QString::fromLatin1(Name));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  Label = new QLabel(Caption, row);
  Label->setObjectName(QStringLiteral("L") + QString::fromLatin1(Name).mid(1));
  Label->setMinimumWidth(90);
  Made->setParent(row);
  Editor = Made;
  h->addWidget(Label);
  h->addWidget(Made, 1);
  if (auto* main = qobject_cast<QBoxLayout*>(Parent->layout())) main->addWidget(row);
  return row;
}

TFldEdit* MakeEdit(const char* Name, const QString& Field, int Width) {
  auto* e = new TFldEdit();
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(Field);
  e->setMinimumWidth(Width);
  return e;
}

}  // namespace

// Lookup must already stand in its parent's row and have its object name, because the label's
// place and name derive from them: "EOwnCode" at index 0 gives "EOwnCodeName" at index 1. The
// label takes the spare width, the lookup none. If the parent has no box layout, the label is
// still tied to the lookup but not placed.
TAmbLabel* AddLookupNameLabel(TAmbFldRefLookup* Lookup, int Width) {
  auto* row = qobject_cast<QBoxLayout*>(Lookup->parentWidget()->layout());
  auto* label = new TAmbLabel(Lookup->parentWidget());
  label->setObjectName(Lookup->objectName() + QStringLiteral("Name"));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->SetBevelInner(bvLowered);
  Lookup->setFixedWidth(Width);
  if (row) {
    const int at = row->indexOf(Lookup);
    row->setStretchFactor(Lookup, 0);
    row->insertWidget(at + 1, label, 1);
  }
  Lookup->SetDisplayControl(label);
  return label;
}

// The box stays enabled, so it is not greyed: clicks pass through it and it cannot take the focus
// for the keyboard. Code can still change it. The property only records the state for
// CheckBoxReadOnly.
void SetCheckBoxReadOnly(QCheckBox* Box, bool ReadOnly) {
  Box->setAttribute(Qt::WA_TransparentForMouseEvents, ReadOnly);
  Box->setFocusPolicy(ReadOnly ? Qt::NoFocus : Qt::StrongFocus);
  Box->setProperty("ReadOnly", ReadOnly);
}

// A box never passed to SetCheckBoxReadOnly has no such property, and the empty value reads as
// false.
bool CheckBoxReadOnly(const QCheckBox* Box) { return Box->property("ReadOnly").toBool(); }

TFormEmp::TFormEmp(QWidget* Parent) : TFormRef(Parent) {
  QWidget* w = nullptr;
  // AddRow hands the editor back in w as a plain QWidget; the cast holds because MakeEdit made it
  // a TFldEdit.
  pName1 = AddRow(PMain, "pName1", lName1, QStringLiteral("Имя"), w, MakeEdit("eName1", QStringLiteral("name"), 200));
  eName1 = static_cast<TFldEdit*>(w);
  pName2 = AddRow(PMain, "pName2", lName2, QStringLiteral("Отчество"), w,
                  MakeEdit("eName2", QStringLiteral("patronymic"), 200));
  eName2 = static_cast<TFldEdit*>(w);
  PAddress = AddRow(PMain, "PAddress", LAddress, QStringLiteral("Адрес"), w, MakeEdit("EAddress", QStringLiteral("Address"), 320));
  EAddress = static_cast<TFldEdit*>(w);
  PPassport = AddRow(PMain, "PPassport", LPassport, QStringLiteral("Документ"), w,
                     MakeEdit("EPassport", QStringLiteral("Passport"), 320));
  EPassport = static_cast<TFldEdit*>(w);
  PPhone = AddRow(PMain, "PPhone", LPhone, QStringLiteral("Телефон"), w, MakeEdit("EPhone", QStringLiteral("Phone"), 160));
  EPhone = static_cast<TFldEdit*>(w);

  EFlgRsp = new TFldCheckBox(PMain);
  EFlgRsp->setObjectName(QStringLiteral("EFlgRsp"));
  EFlgRsp->setText(QStringLiteral("Материально ответственное лицо"));
  EFlgRsp->SetFieldName(QStringLiteral("FlgRsp"));
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(EFlgRsp);

  auto* sbd = new TAmbFldRefLookup();
  sbd->SetFieldName(QStringLiteral("SbdCode"));
  PSbdCode = AddRow(PMain, "PSbdCode", LSbdCode, QStringLiteral("Подразделение"), w, sbd);
  ESbdCode = sbd;
  ESbdCode->setObjectName(QStringLiteral("ESbdCode"));
  ESbdCode->SetLabelControl(LSbdCode);
  AddLookupNameLabel(ESbdCode, 120);

  PWhoseType = new QWidget(PMain);
  PWhoseType->setObjectName(QStringLiteral("PWhoseType"));
  auto* whose = new QVBoxLayout(PWhoseType);
  whose->setContentsMargins(0, 0, 0, 0);
  EWhoseType = new TFldCheckBox(PWhoseType);
  EWhoseType->setObjectName(QStringLiteral("EWhoseType"));
  EWhoseType->setText(QStringLiteral("Сторонняя организация"));
  EWhoseType->SetFieldName(QStringLiteral("WhoseType"));
  auto* ownRow = new QWidget(PWhoseType);
  auto* own = new QHBoxLayout(ownRow);
  own->setContentsMargins(0, 0, 0, 0);
  EOwnCode = new TAmbFldRefLookup(ownRow);
  EOwnCode->setObjectName(QStringLiteral("EOwnCode"));
  EOwnCode->SetFieldName(QStringLiteral("OwnCode"));
  own->addSpacing(94);
  own->addWidget(EOwnCode);
  AddLookupNameLabel(EOwnCode, 120);
  whose->addWidget(EWhoseType);
  whose->addWidget(ownRow);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(PWhoseType);

  // The subdivision (and the organisation) chosen: the text column follows the subdivision.
  ESbdCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { SubdivisionWritten(); };
  EOwnCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { SubdivisionWritten(); };
  EWhoseType->OnAfterUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    EOwnCode->setEnabled(EWhoseType->isChecked());
  };
  // The signal also comes when code changes the box, but not when its state stays the same;
  // ApplyRights therefore sets EOwnCode by itself as well.
  connect(EWhoseType, &QCheckBox::toggled, this, [this](bool On) { EOwnCode->setEnabled(On); });
}

TFormEmp::~TFormEmp() = default;

// Null when no reference is set or it is not an employee one; callers must test the result.
TEmpRefClass* TFormEmp::EmpRef() const { return dynamic_cast<TEmpRefClass*>(Ref()); }

void TFormEmp::SetRef(TCustomRef* Ref) {
  // Compared before the base call, which takes the new reference over. Setting the same one again,
  // or null, ends after that call and does not repeat the setup.
  const bool first = Ref && Ref != this->Ref();
  TFormRef::SetRef(Ref);
  TEmpRefClass* emp = EmpRef();
  if (!first || !emp) return;
  // The subdivision's name beside its lookup is as wide as the code editor.
  ESbdCode->setFixedWidth(eShifr->minimumWidth());
  ESbdCode->SetupForRef(SubdivisionRef(), eShifr->minimumWidth(), LSbdCode, true, 4);
  // The organisation lookup is set up only if the table has the column and the list can supply
  // reference OwnRefNo; otherwise it stays without one.
  if (emp->HasWhoseType)
    if (TCustomRef* own = CurrentRefList().FindOrCreate(emp->OwnRefNo))
      EOwnCode->SetupForRef(own, eShifr->minimumWidth(), nullptr, true, 4);
  if (!EAddress->findChild<TPopupMenu_*>()) AttachAddressMenu(EAddress, emp->Record());
  ShowPresentEditors();
  ApplyRights();
}

void TFormEmp::ShowPresentEditors() {
  TEmpRefClass* emp = EmpRef();
  TFldsRec* rec = GetRecord();
  if (!emp || !rec) return;
  const auto has = [rec](const char* Column) { return rec->FindField(QString::fromLatin1(Column)) != nullptr; };
  // Hiding alone would leave the editor bound to a column the record may lack, so its field name
  // is cleared too.
  const auto show = [](QWidget* Panel, TAmbEditCustom* Editor, bool On) {
    Panel->setVisible(On);
    if (!On) Editor->SetFieldName(QString());
  };
  // With one full-name column the separate name and patronymic stay hidden even if the table has
  // them.
  show(pName1, eName1, !emp->HasFIO && has("name"));
  show(pName2, eName2, !emp->HasFIO && has("patronymic"));
  show(PAddress, EAddress, has("Address"));
  show(PPassport, EPassport, has("Passport"));
  show(PPhone, EPhone, has("Phone"));
  EFlgRsp->setVisible(has("FlgRsp"));
  // This box has no panel of its own, so show cannot handle it and the same two steps are written
  // out.
  if (!has("FlgRsp")) EFlgRsp->SetFieldName(QString());
  show(PSbdCode, ESbdCode, has("SbdCode"));
  PWhoseType->setVisible(emp->HasWhoseType && emp->WhoseTypeMode > 1);
  ContentChanged();
}

// Hidden rows take no room in the layout, so the size hint, read after the rows are shown or
// hidden, is the height of what is left.
void TFormEmp::ContentChanged() {
  PMain->setFixedHeight(PMain->sizeHint().height());
  adjustSize();
}

void TFormEmp::ApplyRights() {
  TEmpRefClass* emp = EmpRef();
  if (!emp) return;
  TActionSet own;
  emp->GetRights(own);
  // The exact class is compared, so windows derived from this one, such as TFormEmpCou, skip this
  // lock. Only the code, name and subdivision are locked here.
  if (Mode == actChange && !own.test(actChange) && metaObject() == &TFormEmp::staticMetaObject) {
    eShifr->setReadOnly(true);
    eName->setReadOnly(true);
    ESbdCode->setReadOnly(true);
  }
  if (emp->HasWhoseType && IsEditMode(Mode)) {
    const bool outside = EWhoseType->isChecked();
    // A copy creates a new row, so it is judged by the right to add.
    const int mode = Mode == actCopy ? actAdd : Mode;
    // An outside person cannot be made an own employee without the employees' right, nor an
    // own employee an outside one without the outside right.
    if (outside) EWhoseType->setEnabled(own.test(size_t(mode)));
    else SetCheckBoxReadOnly(EWhoseType, !emp->ExternalRights.test(size_t(mode)));
  }
  // Done in every mode, after the box has been settled: an organisation can be chosen only for an
  // outside person.
  EOwnCode->setEnabled(EWhoseType->isChecked());
}

// The base class goes first, so that the limits set here are applied on top of its handling of the
// mode. Before an employee reference is set, only the base part runs.
void TFormEmp::ApplyModeToControls() {
  TFormRef::ApplyModeToControls();
  if (EmpRef()) {
    ShowPresentEditors();
    ApplyRights();
  }
}

// Does nothing if the record has no SubDiv field. A choice in EOwnCode also ends here, and it is
// still the subdivision's text that is copied.
void TFormEmp::SubdivisionWritten() {
  TFldsRec* rec = GetRecord();
  TFldRec* text = rec ? rec->FindField(QStringLiteral("SubDiv")) : nullptr;
  if (!text) return;
  text->SetAsString(ESbdCode->GetDisplayText());
}
