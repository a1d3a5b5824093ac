#include "BudgetMainForm.h"

#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "MenuBuh.h"
#include "RecSource.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

TBudgetMainForm::TBudgetMainForm(QWidget* Parent) : TCustomMainForm(Parent) {}

TBudgetMainForm::~TBudgetMainForm() {
  delete BudDS;
  delete BuhDS;
}

void TBudgetMainForm::BuildBudgetStatusLine(const std::function<void()>& Changed) {
  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет: Не определен"));
  EBudget->setVisible(false);
  EPlace = AddStatusItem(ButtonBar, "EPlace", QStringLiteral("Раб.место: "));
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь: "));
  PPlan = AddStatusLabel(ButtonBar, "PPlan", QStringLiteral(" План счетов: "));

  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [Changed](TFldRec*) { Changed(); };
  BuhDS = new TRecSource;
  BuhDS->OnRecordChanged = [Changed](TFldRec*) { Changed(); };
}

void TBudgetMainForm::BindBudgetStatusSources() {
  if (!BudDS->TableRec())
    if (TTableRec* r = BudgetChoiceRecord()) BudDS->SetTableRec(r);
  EBudget->setVisible(true);
  if (!BuhDS->TableRec())
    if (TTableRec* r = PlanIdRec()) BuhDS->SetTableRec(r);
}

void TBudgetMainForm::UpdateStatusLine() {
  QString login;
  try {
    if (TCustomArm* arm = CurrentArm()) login = arm->GetLoginName();
  } catch (...) {
  }
  ShowBudgetPlaceUserPlan(EBudget, EPlace, EShuser, PPlan, login);
  ButtonBar->setEnabled(false);
}
