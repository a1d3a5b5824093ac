/*
 * Sets up the main window of the fund program: its menus, its bottom bar and the windows they
 * open. The constructor makes the arm current and then builds the menus; BuildRefMenu later fills
 * in the user and the workplace. Menu commands lead to OpenDisp, OpenInFinReport or
 * OpenVFinReport. The first two pass a number, 0 for income and 1 for expenses, that picks the
 * window and sets its mode.
 */
#include "FundArm.h"

#include "AmbFormList.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "ArmHooks.h"
#include "CopyExe.h"
#include "FinReports.h"
#include "GridDisp.h"
#include "ClrRef.h"
#include "FundRefs.h"
#include "SessionSettings.h"
#include "StrUtils.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

// ==== TFundArm ====

TFundArm::TFundArm(QObject* Owner) : TCustomArm(Owner) {
  SetArmLabel(QStringLiteral("Fund"));
  SetTitle(QStringLiteral("Финансирование"));
}

bool TFundArm::OpenSession() {
  // These settings and the hook are put in place before the base class opens the session, so they
  // already hold while it runs.
  PerUserFolder = false;
  SetGridCanExportEnabled(false);
  ArmHooks::SelfUpdateFromFile = SelfUpdateFromFileOlderForm;
  // An unreadable currency sign stays as it is.
  const QString currency = FormatSettings().CurrencyString;
  const bool result = TCustomArm::OpenSession();
  FormatSettings().CurrencyString = currency;
  return result;
}

void TFundArm::CreateSections() { TCustomArm::CreateSections(); }

bool TFundArm::InitReferences() { return TCustomArm::InitReferences(); }

// ==== TMainForm ====

TMainForm::TMainForm(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  ModelessWindows = true;
  WindowCloseAction = 2;
  // No program identifier: no version check and no start record.
  ProgramId.clear();
  CheckVersionOnStart = false;
  Arm = new TFundArm(this);
  Arm->SetAsCurrent();
  ArmTitle = QStringLiteral("Финансирование");
  setWindowTitle(ArmTitle);

  NDisp = new QMenu(QStringLiteral("Распределение"), this);
  NDisp->setObjectName(QStringLiteral("NDisp"));
  NIncome = NDisp->addAction(QStringLiteral("Приход"));
  NIncome->setObjectName(QStringLiteral("NIncome"));
  NExpense = NDisp->addAction(QStringLiteral("Расход"));
  NExpense->setObjectName(QStringLiteral("NExpense"));
  // Both new menus go in front of the reference menu, this one first, so the bar reads
  // distribution, reports, references.
  menuBar()->insertMenu(NMFRef->menuAction(), NDisp);
  // The tag is the direction given to OpenDisp. The handlers read it at each click instead of
  // capturing a number, so a later change of the tag takes effect.
  NIncome->setProperty("tag", 0);
  NExpense->setProperty("tag", 1);
  connect(NIncome, &QAction::triggered, this, [this] { OpenDisp(NIncome->property("tag").toInt()); });
  connect(NExpense, &QAction::triggered, this, [this] { OpenDisp(NExpense->property("tag").toInt()); });

  const QString org = FundOrgShortName();
  NReports = new QMenu(QStringLiteral("Отчеты"), this);
  NReports->setObjectName(QStringLiteral("NReports"));
  NRepExpense = NReports->addAction(QStringLiteral("Отчет по расходу средств на финансирование подразделений ") + org);
  NRepExpense->setObjectName(QStringLiteral("NRepExpense"));
  NRepCollapsed = NReports->addAction(QStringLiteral("Свернутый Отчет по расходу средств на финансирование подразделений ") + org);
  NRepCollapsed->setObjectName(QStringLiteral("NRepCollapsed"));
  NRepIncome = NReports->addAction(QStringLiteral("Отчет по приходу средств на финансирование подразделений ") + org);
  NRepIncome->setObjectName(QStringLiteral("NRepIncome"));
  menuBar()->insertMenu(NMFRef->menuAction(), NReports);
  connect(NRepExpense, &QAction::triggered, this, [this] { OpenVFinReport(); });
  // One window class serves this report and the income report; the flag chooses between them.
  connect(NRepCollapsed, &QAction::triggered, this, [this] { OpenInFinReport(true); });
  connect(NRepIncome, &QAction::triggered, this, [this] { OpenInFinReport(false); });

  BottomBar = new QToolBar(this);
  BottomBar->setObjectName(QStringLiteral("BottomBar"));
  BottomBar->setMovable(false);
  LPlace = new QLabel(QStringLiteral("Раб.место"), BottomBar);
  LPlace->setObjectName(QStringLiteral("LPlace"));
  BottomBar->addWidget(LPlace);
  BottomBar->addSeparator();
  LUser = new QLabel(QStringLiteral("Пользователь: "), BottomBar);
  LUser->setObjectName(QStringLiteral("LUser"));
  BottomBar->addWidget(LUser);
  NBudget = BottomBar->addAction(QStringLiteral("Бюджет"));
  NBudget->setObjectName(QStringLiteral("NBudget"));
  NBudget->setVisible(false);
  addToolBar(Qt::BottomToolBarArea, BottomBar);
  if (statusBar()) statusBar()->hide();
  NMFWindows->menuAction()->setVisible(true);
  // The window menu of the MDI frame: after the base rebuilds it, the frame's own commands.
  connect(NMFWindows, &QMenu::aboutToShow, this, [this] { AddMdiWindowCommands(NMFWindows, MdiArea()); });
  resize(1100, 700);
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  // Adds the fund's own references after those of the base class.
  Numbers << kClrRegionRef << kPargRef << kParAnRef;
}

void TMainForm::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  // Stays empty when no database is current, and the label then shows just its heading.
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserFullName();
  LUser->setText(QStringLiteral("Пользователь: ") + user);
  LPlace->setText(QStringLiteral("Раб.место ") + CurrentPlace());
  SetDisplayOnly(BottomBar);
  NMFConfig->menuAction()->setVisible(false);
  // The ampersand marks the shortcut letter and is left out of the comparison. text() returns a
  // copy, so removing it does not alter the menu itself.
  for (QAction* a : menuBar()->actions())
    if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Excel отчеты")) a->setVisible(false);
  // Set again after the base class has built its menu, so the two commands carry 0 and 1 whatever
  // that step did to them.
  NIncome->setProperty("tag", 0);
  NExpense->setProperty("tag", 1);
}

QWidget* TMainForm::OpenDisp(int Direction) {
  TGridDisp* list = nullptr;
  // The direction is also part of the window search, which keeps the income and expense lists
  // apart. SetDirection runs only when the search returns true.
  if (FindOrCreateWindow(list, Direction)) list->SetDirection(Direction);
  int result = 0;
  // Without a hook the window is returned but not run from here. The result is not used.
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  return list;
}

QWidget* TMainForm::OpenInFinReport(bool Expense) {
  TGridInFinRep* report = nullptr;
  // The numbers match the subtypes "1" and "0" that SetMode gives the window.
  if (FindOrCreateWindow(report, Expense ? 1 : 0)) report->SetMode(Expense);
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(report, result);
  return report;
}

void TMainForm::OpenVFinReport() { OpenWindow<TGridVFinRep>(); }
