/*
 * Lets the user edit the two default correspondents of the bill section without touching the
 * section until OK. Setup copies both codes into the window's own record, FRec, and the lookups
 * edit that copy; SaveRecord writes them back and marks the section modified. Setup has to run
 * before the window is used, since it also connects the lookups to their references. The section
 * is held by plain pointer and not owned, so it must outlive the editing.
 */
#include "FormBilCor.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BilCorSection.h"
#include "CustomRef.h"
#include "Firm.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kFlatRef = 2;

// The field is the editor's name without its first letter, so "EFirmCode" edits "FirmCode"; an
// editor renamed alone loses its field in FRec. Label refers to the caller's member, which Setup
// later hands to SetupForRef.
TAmbFldRefLookup* AddLookup(QWidget* Parent, QGridLayout* Grid, int Row, const char* Name, const char* LabelName, const QString& Caption,
                            QLabel*& Label) {
  Label = new QLabel(Caption, Parent);
  Label->setObjectName(QString::fromLatin1(LabelName));
  auto* edit = new TAmbFldRefLookup(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->SetFieldName(QString::fromLatin1(Name).mid(1));
  edit->setFixedWidth(100);
  // The name of the chosen row beside the code, kept in the layout.
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
  name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  name->SetBevelInner(bvLowered);
  edit->SetDisplayControl(name);
  Grid->addWidget(Label, Row, 0);
  Grid->addWidget(edit, Row, 1);
  Grid->addWidget(name, Row, 2);
  return edit;
}

}  // namespace

TFormBilCor::TFormBilCor(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilCor"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка  \"неопределенных\" корреспондентов");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BilCor"));
  FRec.DeclareFields({"FirmCode INT", "FlatCode INT"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(PTop);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(2, 1);
  EFirmCode = AddLookup(PTop, grid, 0, "EFirmCode", "LFirmCode", QStringLiteral("Юр.лицо"), LFirmCode);
  EFlatCode = AddLookup(PTop, grid, 1, "EFlatCode", "LFlatCode", QStringLiteral("Физ.лицо"), LFlatCode);
  AddControl(PTop);
  resize(520, 10);
}

TFormBilCor::~TFormBilCor() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

// A null Section is accepted: both codes start at 0, and SaveRecord then has nowhere to store
// them.
void TFormBilCor::Setup(TBilCorSection* Section) {
  FSection = Section;
  FRec.FieldByName(QStringLiteral("FirmCode"))->SetAsInteger(Section ? Section->FirmCode() : 0);
  FRec.FieldByName(QStringLiteral("FlatCode"))->SetAsInteger(Section ? Section->FlatCode() : 0);
  // Filling the fields is not an edit by the user, so the flag is cleared before the record is
  // shown.
  FRec.SetModified(false);
  EFirmCode->SetupForRef(FirmRef(), BtnOk->minimumWidth(), LFirmCode, true, 4);
  // The individuals' reference is there only where a program registers it.
  EFlatCode->SetupForRef(CurrentRefList().FindOrCreate(kFlatRef), BtnOk->minimumWidth(), LFlatCode, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

// The base class goes first: when it refuses, the section keeps its old codes.
bool TFormBilCor::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    FSection->SetFirmCode(FRec.FieldByName(QStringLiteral("FirmCode"))->GetAsInteger());
    FSection->SetFlatCode(FRec.FieldByName(QStringLiteral("FlatCode"))->GetAsInteger());
    FSection->SetModified(true);
  }
  return true;
}
