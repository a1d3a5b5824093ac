#pragma once
#include "CustomMainForm.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class QAction;
class QLabel;
class QToolBar;
class TRecSource;

// A workstation's main window with the status line of budget, workplace, user and chart of
// accounts, refreshed whenever the current budget or chart record changes.
class TBudgetMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TBudgetMainForm(QWidget* Parent = nullptr);
  ~TBudgetMainForm() override;

  QToolBar* ButtonBar = nullptr;
  QAction* EBudget = nullptr;
  QAction* EPlace = nullptr;
  QAction* EShuser = nullptr;
  QLabel* PPlan = nullptr;
  TRecSource* BudDS = nullptr;
  TRecSource* BuhDS = nullptr;

  // The status line anew: the current budget, workplace, user and chart. Its bar shows them
  // only; it is no toolbar to click.
  void UpdateStatusLine();

protected:
  // The bar "ButtonBar", its budget item hidden until the references are known; Changed runs on
  // each change of either record.
  void BuildBudgetStatusLine(const std::function<void()>& Changed);
  // The same with other workplace items than "Раб.место: " between the budget and the user,
  // each named and captioned; answers them in that order.
  struct TPlaceItem {
    const char* Name;
    QString Caption;
  };
  QList<QAction*> BuildBudgetStatusLine(const std::function<void()>& Changed, const QList<TPlaceItem>& Places);
  // Ties the sources to the budget choice and the chart, once each, and shows the budget item.
  void BindBudgetStatusSources();
};
