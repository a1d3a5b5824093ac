/*
 * Builds the main window of the clr program: menu items that open lists and dialogs, and a status
 * bar with budget, place and user. The constructor creates the workstation first, since menu
 * visibility depends on its operator flags. Those flags can change during start-up, so visibility
 * is applied again after StartWorkstation. The status captions are refreshed after each command
 * here that may change the budget.
 */
#include "ClrMainForm.h"

#include "AmbDatabase.h"
#include "BnkSection.h"
#include "Budget.h"
#include "ClrAgr.h"
#include "ClrArm.h"
#include "ClrRef.h"
#include "ClrSync.h"
#include "FormBudSel.h"
#include "FormClass.h"
#include "GridBankLst.h"
#include "GridClrPay.h"
#include "MenuBuh.h"
#include "SessionSettings.h"
#include "XLReportGrid.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

// Inserting each item before the same anchor keeps the order of the calls: nBnk, nClrPay, nAgrs,
// nBuh, all ahead of the configuration menu.
QAction* BarItem(TMainForm* Form, QAction* Before, const char* Name, const char* Caption) {
  auto* a = new QAction(QString::fromUtf8(Caption), Form);
  a->setObjectName(QString::fromLatin1(Name));
  Form->menuBar()->insertAction(Before, a);
  return a;
}

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  Arm = new TClrArm(qApp);
  // ClrArm and ClrSection find the workstation through the current one, so it is made current
  // before anything can ask for it.
  Arm->SetAsCurrent();
  setWindowTitle(ClrTitle);

  QAction* before = NMFConfig->menuAction();
  nBnk = BarItem(this, before, "nBnk", "Выписки");
  nClrPay = BarItem(this, before, "nClrPay", "Разноски");
  nAgrs = BarItem(this, before, "nAgrs", "Договора");
  nBuh = BarItem(this, before, "nBuh", "Проводки");
  nXLReports = new QMenu(QStringLiteral("Отчеты"), this);
  nXLReports->setObjectName(QStringLiteral("nXLReports"));
  menuBar()->insertMenu(before, nXLReports);

  NMFConfig->addSeparator();
  nSetBud = NewMenuItem(NMFConfig, "nSetBud", "Бюджет");
  nBankSet = NewMenuItem(NMFConfig, "nBankSet", "Настройка банка");
  nOpt = NewMenuItem(NMFConfig, "nOpt", "Конфигурация");
  nXLSet = NewMenuItem(NMFConfig, "nXLSet", "Excel отчеты");
  nSendPacket = NewMenuItem(NMFConfig, "nSendPacket", "Отправка пакета в район");

  connect(nBnk, &QAction::triggered, this, [this] { OpenList<TGridBankLst>(); });
  connect(nClrPay, &QAction::triggered, this, [this] { OpenList<TGridClrPay>(); });
  connect(nAgrs, &QAction::triggered, this, [this] { OpenAgreements(); });
  connect(nBuh, &QAction::triggered, this, [this] {
    ShowBuhMenu(TFormClass::Of<TmenuBuh>());
    UpdateStatusCaptions();
  });
  connect(nSetBud, &QAction::triggered, this, [this] {
    ChangeBudgetDialog();
    UpdateStatusCaptions();
  });
  connect(nBankSet, &QAction::triggered, this, [] { BnkSection()->Configure(); });
  // The section is looked up at the click, not while the window is built, because it is registered
  // only when a session opens.
  connect(nOpt, &QAction::triggered, this, [] { ClrSection()->Configure(); });
  connect(nXLSet, &QAction::triggered, this, [this] { OpenXLReportList(nXLSet, this, ClrTitle, ModelessWindows); });
  connect(nSendPacket, &QAction::triggered, this, [this] { ShowSendPacket(this); });

  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет: Не определен"));
  EPlace = AddStatusItem(ButtonBar, "EPlace", QStringLiteral("Раб.место: "));
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь: "));
  // With no rights loaded yet the operator flags are empty, so "Выписки" starts hidden.
  ApplyVisibility();
  resize(1100, 700);
}

TMainForm::~TMainForm() = default;

bool TMainForm::StartWorkstation() {
  if (!TCustomMainForm::StartWorkstation()) return false;
  ApplyVisibility();
  return true;
}

void TMainForm::ApplyVisibility() {
  // A main operator passes this test too: the index that sets kMainOperator also sets kOperator.
  nBnk->setVisible(Arm->IsOperator());
}

void TMainForm::RegisterRightGroups() {
  TCustomMainForm::RegisterRightGroups();
  // The hook may be empty. The group carries the same title under which the operator right is
  // looked up.
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(ClrTitle);
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << kClrRegionRef;
}

void TMainForm::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  UpdateStatusCaptions();
  // "Отчеты" shows only once a report is bound to its call point: an empty menu opens nothing.
  QAction* reports = nXLReports->menuAction();
  // Hidden first, so the menu also stays out of sight when the call point has not been registered
  // yet.
  reports->setVisible(false);
  if (XLReportPoints()->FindPoint(QStringLiteral("MainMenuPoint")))
    XLReportPoints()->BindControl(QStringLiteral("MainMenuPoint"), reports, nullptr, nullptr, true, nullptr, true);
}

// Budget code 0 and a blank budget name both show as "Не определен"; without a database the user
// name stays empty.
void TMainForm::UpdateStatusCaptions() {
  const QString bud = CurrentBudCode() != 0 ? CurrentBudName().trimmed() : QString();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  EPlace->setText(QStringLiteral("Раб.место: ") + CurrentPlace());
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserFullName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  ButtonBar->setEnabled(false);
}

TGridClrAgr* TMainForm::OpenAgreements() { return OpenList<TGridClrAgr>(); }
