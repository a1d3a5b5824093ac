/*
 * Holds back a new row until a budget code and a plan id are set, naming the first one missing.
 */
#include "StorListWindows.h"

#include "BuhSection.h"
#include "Prompter.h"

bool StorBudgetAndChartChosen(int BudCode) {
  if (BudCode == 0) {
    ShowMessage(QStringLiteral("Не определен бюджет"));
    return false;
  }
  if (CurrentPlanId().isEmpty()) {
    ShowMessage(QStringLiteral("Не определен план счетов"));
    return false;
  }
  return true;
}
