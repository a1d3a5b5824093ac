#include "FormBudSel.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "Budget.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormBudSel::TFormBudSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBudSel"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Смена бюджета");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BudSel"));
  FRec.DeclareFields(QStringList{QStringLiteral("BudCode INTEGER")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  LBudCode = new QLabel(QStringLiteral("Бюджет"), PMain);
  LBudCode->setObjectName(QStringLiteral("LBudCode"));
  EBudCode = new TAmbFldRefLookup(PMain);
  EBudCode->setObjectName(QStringLiteral("EBudCode"));
  EBudCode->SetFieldName(QStringLiteral("BudCode"));
  auto* name = new TAmbLabel(PMain);
  name->setObjectName(QStringLiteral("LBudName"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(200);
  EBudCode->SetDisplayControl(name);
  EBudCode->setFixedWidth(90);
  grid->addWidget(LBudCode, 0, 0);
  grid->addWidget(EBudCode, 0, 1);
  grid->addWidget(name, 0, 2);
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  resize(420, 10);
}

TFormBudSel::~TFormBudSel() {
  // The editor is bound to FRec, which goes before the base class frees it.
  delete PMain;
  PMain = nullptr;
}

void TFormBudSel::Setup() {
  FRec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
  FRec.SetModified(false);
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), LBudCode, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

int TFormBudSel::BudCode() const { return FRec.FieldByName(QStringLiteral("BudCode"))->GetAsInteger(); }

bool ChangeBudgetDialog() {
  TFormBudSel form;
  form.Setup();
  if (form.ShowModal() != mrOk) return false;
  SetCurrentBudCode(form.BudCode());
  return true;
}
