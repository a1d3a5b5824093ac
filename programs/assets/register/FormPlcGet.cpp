/*
 * Asks the user for a workplace and stores the choice in the assets section. The form edits a
 * one-field record held in memory: Setup fills it from the section, the lookup changes it and
 * Place reads it back. PickRegisterWorkplace drives this, calling Setup before the form is shown
 * and writing the section only after an mrOk result.
 */
#include "FormPlcGet.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AssetsArm.h"
#include "MfSection.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TFormPlcGet::TFormPlcGet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPlcGet"));
  // FRec has no table behind it, so the base class has nothing to write; PickRegisterWorkplace
  // passes the result on.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Рабочее место ") + AssetsTitle();
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("PlcGet"));
  FRec.DeclareFields({"Place VARCHAR(8)"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  LPlace = new QLabel(QStringLiteral("Рабочее место"), PMain);
  LPlace->setObjectName(QStringLiteral("LPlace"));
  EPlace = new TAmbFldRefLookup(PMain);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("Place"));
  EPlace->Required = true;
  auto* name = new TAmbLabel(PMain);
  name->setObjectName(QStringLiteral("LPlaceName"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(220);
  EPlace->SetDisplayControl(name);
  EPlace->setFixedWidth(90);
  grid->addWidget(LPlace, 0, 0);
  grid->addWidget(EPlace, 0, 1);
  grid->addWidget(name, 0, 2);
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  BtnOk->setText(QStringLiteral("Сохранить"));
  resize(440, 10);
}

TFormPlcGet::~TFormPlcGet() {
  // The editor is bound to FRec, which goes before the base class frees it.
  delete PMain;
  PMain = nullptr;
}

void TFormPlcGet::Setup() {
  TMfSection* section = SectionAssets();
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(section ? section->Place() : QString());
  // Filling in the current workplace is not an edit by the user, so the flag is reset before the
  // record is handed to the form.
  FRec.SetModified(false);
  EPlace->SetupForRef(WorkplaceRef(), EPlace->width(), LPlace, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

QString TFormPlcGet::Place() const { return FRec.FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(); }

void TFormPlcGet::FormShow() {
  TChildFormAvto::FormShow();
  // As high as its button panel needs.
  resize(width(), sizeHint().height());
  EPlace->setFocus();
}

bool PickRegisterWorkplace() {
  TFormPlcGet form;
  form.Setup();
  if (form.ShowModal() != mrOk) return false;
  if (TMfSection* section = SectionAssets()) {
    section->SetPlace(form.Place());
    section->SaveIfModified();
  }
  return true;
}
