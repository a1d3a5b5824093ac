/*
 * Adds the menus of invoice and payment postings to the accounting menu that the base class
 * builds, and opens their windows. The constructor starts the build; each item then acts through a
 * lambda that reads the section "Bil" at the moment of the click. The same section decides which
 * rule items are enabled, and that state is worked out again after the build, after a visibility
 * pass and after the settings window reports a change.
 */
#include "MenuBuhBill.h"

#include "BilCustomSection.h"
#include "BillKinds.h"
#include "FeeRef.h"
#include "FormORacc.h"
#include "GridORSpr.h"
#include "FormOrCfg.h"
#include "GridORCodeAcc.h"
#include "GridPrvBlc.h"
#include "GridBilProv.h"
#include "GridPrvPay.h"
#include "GridJO0511802ByBil.h"
#include "FltFlags.h"
#include "Workplace.h"
#include "Tax.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

// Gives 0 when there is no section. It is called inside the click handlers, so a changed direction
// counts from the next click without rebuilding the menu.
int BillDirection() {
  TBilCustomSection* s = BilSection();
  return s ? s->FlgDirBill : 0;
}

}  // namespace

TmenuBuhBill::TmenuBuhBill(QWidget* Parent) : TmenuBuh(Parent) {
  setObjectName(QStringLiteral("menuBuhBill"));
  EnsureMenu();
}

// The base build has to come first, because nConfig and N2005 are dereferenced below.
void TmenuBuhBill::BuildMenu() {
  TmenuBuh::BuildMenu();
  const auto item = [this](QMenu* m, const char* Name, const QString& Caption, auto Fn) {
    QAction* a = AddNamedMenuItem(m, Name, Caption, 0);
    connect(a, &QAction::triggered, this, Fn);
    return a;
  };
  // Both new menus are inserted before this one action, so they end up in the order of insertion:
  // nBill, nPay, then nConfig.
  QAction* before = nConfig->menuAction();
  nBill = new QMenu(QStringLiteral("Счета"), MainMenu);
  nBill->setObjectName(QStringLiteral("nBill"));
  MainMenu->insertMenu(before, nBill);
  ngBlcProv = item(nBill, "ngBlcProv", QStringLiteral("Проводки по блокам счетов"), [this] { OpenWindow(TFormClass::Of<TGridPrvBlc>(), 0, true); });
  ngBillProv = item(nBill, "ngBillProv", QStringLiteral("Проводки по счетам"), [this] { OpenBillPostings(); });
  nBill->addSeparator();
  // The handler captures this and not the action, since ngORbill is assigned only after item
  // returns; by the time of a click it is set.
  ngORbill = item(nBill, "ngORbill", QStringLiteral("Настройка шаблонов счетов"), [this] {
    ShowBlockTypeTemplates(ngORbill->text(), BillDirection(), QStringLiteral("billListBlc"), QStringLiteral("счета"));
  });
  ngORtax = item(nBill, "ngORtax", QStringLiteral("Настройка шаблонов налогов по счетам"), [this] {
    ShowLineTemplates(ngORtax->text(), BillDirection(), QStringLiteral("BillTax"), TaxRef(), BillKindRef(), QStringLiteral("billListBlc"));
  });
  ngORfee = item(nBill, "ngORfee", QStringLiteral("Настройка шаблонов начислений по счетам"), [this] {
    ShowLineTemplates(ngORfee->text(), BillDirection(), QStringLiteral("BillFee"), FeeRef(), BillKindRef(), QStringLiteral("billListBlc"));
  });

  nPay = new QMenu(QStringLiteral("Оплата"), MainMenu);
  nPay->setObjectName(QStringLiteral("nPay"));
  MainMenu->insertMenu(before, nPay);
  ngPayProv = item(nPay, "ngPayProv", QStringLiteral("Проводки по оплатам"), [this] { OpenWindow(TFormClass::Of<TGridPrvPay>(), 0, true); });
  nPay->addSeparator();
  ngORbillAcc = item(nPay, "ngORbillAcc", QStringLiteral("Настройка типов счетов на бал.счета"), [this] {
    ShowTypeAccounts(ngORbillAcc->text(), BillDirection(), QStringLiteral("orBillType"), true, QStringLiteral("счета"));
  });
  ngORPayAcc = item(nPay, "ngORPayAcc", QStringLiteral("Настройка типов оплат на бал.счета"), [this] {
    ShowTypeAccounts(ngORPayAcc->text(), BillDirection(), QStringLiteral("orPayType"), true, QStringLiteral("оплаты"));
  });

  NZhoperByBil = item(N2005, "NZhoperByBil", QStringLiteral("Журнал операций по СФ"), [this] { OpenWindow(TFormClass::Of<TGridJO0511802ByBil>()); });

  // With an empty menu first is null, and Qt then appends, so the new item and its separator keep
  // their order in both cases.
  QAction* first = nConfig->actions().isEmpty() ? nullptr : nConfig->actions().first();
  nfORcfg = new QAction(QStringLiteral("Автогенерация проводок"), nConfig);
  nfORcfg->setObjectName(QStringLiteral("nfORcfg"));
  nConfig->insertAction(first, nfORcfg);
  nConfig->insertSeparator(first);
  connect(nfORcfg, &QAction::triggered, this, [this] {
    if (ShowAutoPostingSettings(this)) EnableRuleItems();
  });
  EnableRuleItems();
}

// The base pass runs first so that the lines below can override what it hid.
void TmenuBuhBill::ApplyVisibility() {
  TmenuBuh::ApplyVisibility();
  // The journal stands in "2005" whether or not the common journals are linked.
  NZhoperByBil->setVisible(true);
  // An item inside a hidden submenu can't be reached, so the submenu is shown as well.
  N2005->menuAction()->setVisible(true);
  EnableRuleItems();
}

// Without a section both switches count as off. The null checks allow a call before BuildMenu has
// made the items.
void TmenuBuhBill::EnableRuleItems() {
  TBilCustomSection* s = BilSection();
  const bool bill = s && s->AutoProvBill;
  const bool pay = s && s->AutoProvPay;
  if (ngORbill) ngORbill->setEnabled(bill);
  if (ngORtax) ngORtax->setEnabled(bill);
  if (ngORbillAcc) ngORbillAcc->setEnabled(pay);
  if (ngORPayAcc) ngORPayAcc->setEnabled(pay);
}

// The filters are applied between finding the window and showing it, and made tells the list
// whether it is new.
void TmenuBuhBill::OpenBillPostings() {
  TAmbForm* form = nullptr;
  const bool made = FindOrCreateWindow(TFormClass::Of<TGridBilProv>(), form);
  auto* grid = qobject_cast<TGridBilProv*>(form);
  if (!grid) return;
  grid->ApplySectionFilters(made);
  OpenWindow(TFormClass::Of<TGridBilProv>());
}
