#pragma once
#include "MenuBuh.h"

// "Проводки" of invoice: the common accounting menu with the posting lists of invoices and
// payments, their rule windows and the auto-posting settings. The rule items follow the
// auto-posting switches, again after the settings are saved.
class TmenuBuhBill : public TmenuBuh {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TmenuBuhBill(QWidget* Parent = nullptr);

  // "Счета"
  QMenu* nBill = nullptr;
  QAction* ngBlcProv = nullptr;
  QAction* ngBillProv = nullptr;
  QAction* ngORbill = nullptr;
  QAction* ngORtax = nullptr;
  QAction* ngORfee = nullptr;
  // "Оплата"
  QMenu* nPay = nullptr;
  QAction* ngPayProv = nullptr;
  QAction* ngORbillAcc = nullptr;
  QAction* ngORPayAcc = nullptr;
  // in "2005"
  QAction* NZhoperByBil = nullptr;
  // in "Конфигурация"
  QAction* nfORcfg = nullptr;

  // The rule items by the switches of the section "Bil".
  void EnableRuleItems();
  // "Проводки по счетам": the direction filter set on first use (off for both directions), the
  // workplaces of the section on every use.
  void OpenBillPostings();

protected:
  void BuildMenu() override;
  void ApplyVisibility() override;
};
