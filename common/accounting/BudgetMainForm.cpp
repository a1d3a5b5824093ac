/*
 * Builds a main window's status bar and keeps two record sources whose changes call the function
 * the window handed in. The bar and the sources are created first, then BindBudgetStatusSources
 * ties the sources to their records, and UpdateStatusLine rewrites the texts through the stored
 * item pointers, so it needs a bar already built.
 */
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
  // Only this form sets EPlace; a window passing its own places gets their actions back instead.
  EPlace = BuildBudgetStatusLine(Changed, {{"EPlace", QStringLiteral("Раб.место: ")}}).value(0);
}

QList<QAction*> TBudgetMainForm::BuildBudgetStatusLine(const std::function<void()>& Changed, const QList<TPlaceItem>& Places) {
  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет: Не определен"));
  EBudget->setVisible(false);
  QList<QAction*> places;
  for (const TPlaceItem& p : Places) places << AddStatusItem(ButtonBar, p.Name, p.Caption);
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь: "));
  PPlan = AddStatusLabel(ButtonBar, "PPlan", QStringLiteral(" План счетов: "));

  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [Changed](TFldRec*) { Changed(); };
  BuhDS = new TRecSource;
  BuhDS->OnRecordChanged = [Changed](TFldRec*) { Changed(); };
  return places;
}

void TBudgetMainForm::BindBudgetStatusSources() {
  // A source that already has its record is left alone, so a later call can fill in one that was
  // not available before.
  if (!BudDS->TableRec())
    if (TTableRec* r = BudgetChoiceRecord()) BudDS->SetTableRec(r);
  EBudget->setVisible(true);
  if (!BuhDS->TableRec())
    if (TTableRec* r = PlanIdRec()) BuhDS->SetTableRec(r);
}

void TBudgetMainForm::UpdateStatusLine() {
  QString login;
  // A failure to get the login leaves it empty, and the line is still shown.
  try {
    if (TCustomArm* arm = CurrentArm()) login = arm->GetLoginName();
  } catch (...) {
  }
  ShowBudgetPlaceUserPlan(EBudget, EPlace, EShuser, PPlan, login);
  ButtonBar->setEnabled(false);
}
