/*
 * Builds the main window of the purchase and sales books program and opens its lists and reports.
 * The constructor creates the workstation object, the menus and the status line and connects the
 * actions; BuildRefMenu later fills the status line and decides which items show. Most windows are
 * opened by one pattern: find or create the window, keep a pointer to it, give it the current
 * filters, then run it through MainFormHooks or, without a hook, directly. The direction and the
 * places come from the invoice section, which is read anew at each use, so a changed configuration
 * takes effect at the next opening.
 */
#include "FormMain.h"
#include "DateAndKorrForm.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "BilCorSection.h"
#include "BillFix.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FormBudSel.h"
#include "FormDataSet.h"
#include "FormFirmCode.h"
#include "GridBilBook.h"
#include "GridBilInv.h"
#include "GridCliOstByCbc.h"
#include "GridCorCard.h"
#include "GridDocTypeAcc.h"
#include "GridChkLsn.h"
#include "GridClrDbCor.h"
#include "GridLsnGrp.h"
#include "GridLstDbCr.h"
#include "GridObByNach.h"
#include "GridSFSO.h"
#include "GridUniRepCliCbc.h"
#include "GridAnalDoc.h"
#include "GridMO6Bil.h"
#include "PrPayIncome.h"
#include "GridPayProv.h"
#include "GridPayIncome.h"
#include "GridZhoBil.h"
#include "GridMovePay.h"
#include "GridNotice.h"
#include "GridSONds.h"
#include "JournalsForm.h"
#include "FltSelect.h"
#include "GridOptions.h"
#include "InvoiceArm.h"
#include "MenuBuhBill.h"
#include "Notice.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "RecSource.h"
#include "RepOborByNotice.h"
#include "RepSvodPay.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "Workplace.h"
#include "XLReportGrid.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

// Empty until other code assigns it. While it is empty the payments item is hidden and
// OpenPaymentList returns at once, so this program can run without a payments list.
std::function<void(const TPaymentListRequest& Request)> OpenPaymentListHook;

namespace {

// Turns the exception that InvoiceSection may throw into a null pointer, so menus and status texts
// can be built before or without the section. Callers must test the result; most fall back to
// direction 0 and empty places.
TInvoiceSection* Bil() {
  try {
    return InvoiceSection();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A reference that is not registered counts as one the user may not view, so its menu item is
// hidden rather than left to fail.
bool CanViewRef(int Number) {
  TCustomRef* ref = FindRefByNumber(Number);
  if (!ref) return false;
  TActionSet rights;
  ref->GetRights(rights);
  return rights.test(size_t(actView));
}

}  // namespace

// Sets program-wide variables, not members of the form. The constructor sets InvoiceBookMode once
// more, so the mode holds for this window even if this function was not called.
void SetInvoiceOptions() {
  ProgramId = QStringLiteral("invoice");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  InvoiceBookMode = true;
}

TFormMain::TFormMain(QWidget* Parent) : TBudgetMainForm(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  WindowCloseAction = 1;
  // The workstation object must exist and be current before the rest of the constructor: the title
  // is set on it and the MDI switch is read from it. Its owner is the application, not this
  // window, so it is not deleted together with the window's children.
  Arm = new TInvoiceArm(qApp);
  Arm->SetAsCurrent();
  ArmTitle = QStringLiteral("Книги покупок и продаж");
  Arm->SetTitle(ArmTitle);
  setWindowTitle(ArmTitle);
  InvoiceBookMode = true;
  // The switch decides two things together: with MDI the lists open as modeless windows and the
  // status bar shows, without it neither is so. ModelessWindows is then passed along at each
  // opening.
  const bool mdi = Arm->HasSwitch(QStringLiteral("MDI"));
  ModelessWindows = mdi;
  statusBar()->setVisible(mdi);

  // Every top-level item is inserted directly in front of the configuration menu. The order of the
  // insert calls is therefore the order on the bar: bills, payments, notices, Справки, Ведомости,
  // postings, Утилиты, and the configuration menu last.
  QAction* before = NMFConfig->menuAction();
  nBill = new QAction(QStringLiteral("Счета"), this);
  nBill->setObjectName(QStringLiteral("nBill"));
  menuBar()->insertAction(before, nBill);
  nPay = new QAction(QStringLiteral("Платежи"), this);
  nPay->setObjectName(QStringLiteral("nPay"));
  menuBar()->insertAction(before, nPay);
  nNotices = new QAction(QStringLiteral("Извещения"), this);
  nNotices->setObjectName(QStringLiteral("nNotices"));
  menuBar()->insertAction(before, nNotices);

  nSpr = NewSubmenu(this, "nSpr", "Справки");
  nSverCor = NewMenuItem(nSpr, "nSverCor", "Сверка по корреспонденту");
  nCorCard = NewMenuItem(nSpr, "nCorCard", "Карточка корреспондента");
  nSverNom = NewMenuItem(nSpr, "nSverNom", "Сверка по номенклатуре");
  nSpr->addSeparator();
  nIncome = NewMenuItem(nSpr, "nIncome", "Доходы и расходы (документы)");
  nIncTitle = NewMenuItem(nSpr, "nIncTitle", "Книга учета доходов и расходов (титульный лист)");
  nInc1 = NewMenuItem(nSpr, "nInc1", "I. Доходы и расходы");
  nInc2 = NewMenuItem(nSpr, "nInc2", "II. Доходы и расходы с корреспондентами");
  nInc3 = NewMenuItem(nSpr, "nInc3", "III. Расчет налоговой базы по единому налогу");
  menuBar()->insertMenu(before, nSpr);

  nVed = NewSubmenu(this, "nVed", "Ведомости");
  nObNach = NewMenuItem(nVed, "nObNach", "Оборотная по начислению");
  nDebtors = NewMenuItem(nVed, "nDebtors", "Список дебиторов");
  nCreditors = NewMenuItem(nVed, "nCreditors", "Список кредиторов");
  nSFSO = NewMenuItem(nVed, "nSFSO", "Сальдо-оборотная ведомость");
  nSFSOCliCbc = NewMenuItem(nVed, "nSFSOCliCbc", "Сальдо-оборотная ведомость(клиенты и КБК)");
  nZhoBil = NewMenuItem(nVed, "nZhoBil", "Журнал операций расчетов с поставщиками и подрядчиками");
  nMO6 = NewMenuItem(nVed, "nMO6", "Мемориальный ордер 6");
  nSONds = NewMenuItem(nVed, "nSONds", "Раздельный учет по налогам");
  nSONdsBlc = NewMenuItem(nVed, "nSONdsBlc", "Расшифровка раздельного учета по налогам(по плательщикам)");
  nVed->addSeparator();
  nBookShip = NewMenuItem(nVed, "nBookShip", "Книга продаж по отгрузке");
  nBookReal = NewMenuItem(nVed, "nBookReal", "Книга продаж по реализации");
  nJournal = NewMenuItem(nVed, "nJournal", "Журнал учета счет-фактур");
  nLsnGrp = NewMenuItem(nVed, "nLsnGrp", "Отчет по номенклатуре");
  nVed->addSeparator();
  nAnalDoc = NewMenuItem(nVed, "nAnalDoc", "Анализ документов за период");
  nMovePay = NewMenuItem(nVed, "nMovePay", "Движение средств");
  nRestPay = NewMenuItem(nVed, "nRestPay", "Расшифровка остатков по оплате");
  nPayOfBill = NewMenuItem(nVed, "nPayOfBill", "Расшифровка оплаты требований");
  nReestr = NewMenuItem(nVed, "nReestr", "Реестр");
  nPayProv = NewMenuItem(nVed, "nPayProv", "Проводки по платежам");
  // The tags 0 for payments and 1 for bills agree with the window numbers in OpenPayProv; the
  // handlers below pass the choice as a bool.
  nPayProv->setProperty("tag", 0);
  nBillProv = NewMenuItem(nVed, "nBillProv", "Проводки по счетам");
  nBillProv->setProperty("tag", 1);
  nSvodPay = NewMenuItem(nVed, "nSvodPay", "Сводная ведомость по платежам");
  // Nothing is defined behind these two items: they are not shown.
  nSvodPerc = NewMenuItem(nVed, "nSvodPerc", "Сводная для начисления процента");
  nSvodPerc->setVisible(false);
  nVed->addSeparator();
  nOborNotice = NewMenuItem(nVed, "nOborNotice", "Оборотная ведомость по извещениям");
  nVedExcel = NewSubmenu(this, "nVedExcel", "Excel отчеты");
  nVed->addMenu(nVedExcel);
  menuBar()->insertMenu(before, nVed);
  // The book items depend on the direction, which can change while the program runs, so their
  // texts are set again each time the menu opens.
  connect(nVed, &QMenu::aboutToShow, this, [this] { VedPopup(); });

  nBuh = new QAction(QStringLiteral("Проводки"), this);
  nBuh->setObjectName(QStringLiteral("nBuh"));
  menuBar()->insertAction(before, nBuh);

  nUtil = NewSubmenu(this, "nUtil", "Утилиты");
  nCopyNach = NewMenuItem(nUtil, "nCopyNach", "Копирование начисления за месяц");
  nCopyNach->setVisible(false);
  nRptView = NewMenuItem(nUtil, "nRptView", "Просмотр отчетов");
  nUtil->addSeparator();
  nImpBill = NewMenuItem(nUtil, "nImpBill", "Импорт счетов");
  nImpBillLog = NewMenuItem(nUtil, "nImpBillLog", "Лог импорта счетов");
  nImpPay = NewMenuItem(nUtil, "nImpPay", "Импорт платежей");
  nImpPayLog = NewMenuItem(nUtil, "nImpPayLog", "Лог импорта платежей");
  nExpBill = NewMenuItem(nUtil, "nExpBill", "Экспорт счетов");
  nExpPay = NewMenuItem(nUtil, "nExpPay", "Экспорт платежей");
  nStatements = NewMenuItem(nUtil, "nStatements", "Выписки");
  nStatementLines = NewMenuItem(nUtil, "nStatementLines", "Содержание выписок");
  nAvansMake = NewMenuItem(nUtil, "nAvansMake", "Формирование авансовых СФ");
  nAvansDel = NewMenuItem(nUtil, "nAvansDel", "Удаление авансовых СФ");
  nUtil->addSeparator();
  nBillFix = NewMenuItem(nUtil, "nBillFix", "Корректировка с/ф");
  nClrPay = NewMenuItem(nUtil, "nClrPay", "Выписки расчетного центра");
  menuBar()->insertMenu(before, nUtil);

  NMFConfig->addSeparator();
  nBudget = NewMenuItem(NMFConfig, "nBudget", "Бюджет");
  nCurFirm = NewMenuItem(NMFConfig, "nCurFirm", "Текущие реквизиты");
  nArmCfg = NewMenuItem(NMFConfig, "nArmCfg", "Конфигурация АРМа");
  nUnDefCor = NewMenuItem(NMFConfig, "nUnDefCor", "Настройка \"неопределённых\" корреспондентов");
  nBilTypeAcc = NewMenuItem(NMFConfig, "nBilTypeAcc", "Настройка типов счетов на бух.счета");
  nPayTypeAcc = NewMenuItem(NMFConfig, "nPayTypeAcc", "Настройка типов платежей на бух.счета");
  nCliOstByCbc = NewMenuItem(NMFConfig, "nCliOstByCbc", "Остатки клиентов по КБК");
  nExcelReports = NewMenuItem(NMFConfig, "nExcelReports", "Excel отчеты");

  connect(nBill, &QAction::triggered, this, [this] { OpenBillList(); });
  connect(nPay, &QAction::triggered, this, [this] { OpenPaymentList(); });
  connect(nDebtors, &QAction::triggered, this, [this] { OpenDebtorList(); });
  connect(nBillFix, &QAction::triggered, this, [this] { OpenBillFix(); });
  connect(nBookShip, &QAction::triggered, this, [this] { OpenBook(true); });
  connect(nBookReal, &QAction::triggered, this, [this] { OpenBook(false); });
  connect(nBuh, &QAction::triggered, this, [] { ShowBuhMenu(TFormClass::Of<TmenuBuhBill>()); });
  connect(nRptView, &QAction::triggered, this, [] { ShowQueryGrid(nullptr, QStringLiteral("Просмотр отчетов")); });
  connect(nBudget, &QAction::triggered, this, [] { ChangeBudgetDialog(); });
  connect(nCurFirm, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nArmCfg, &QAction::triggered, this, [this] {
    // The status line shows the places from this section, so it is refreshed, but only when
    // Configure reports true.
    if (TInvoiceSection* s = Bil(); s && s->Configure()) UpdateStatusItems();
  });
  connect(nUnDefCor, &QAction::triggered, this, [] {
    if (TVirtualArm* arm = CurrentVirtualArm())
      if (TCustomArmSection* s = arm->FindSection(QStringLiteral("Bill"))) s->Configure();
  });
  // Items whose window needs no more than a class name. Each name must also have a line in the
  // factory inside OpenReport; a name without one compiles, but the item would open nothing.
  const std::pair<QAction*, const char*> reports[] = {
      {nJournal, "TJournalsForm"}, {nSverNom, "TGridChkLsn"}, {nSONds, "TGridSONds"}, {nSONdsBlc, "TGridSONdsBlc"},
      {nCreditors, "TGridLstDbCr"}, {nMovePay, "TGridMovePay"}, {nRestPay, "TGridRestPay"}, {nPayOfBill, "TGridPayOfBill"},
      {nReestr, "TGridReestr"}, {nMO6, "TGridMO6Bil"}, {nZhoBil, "TGridZhoBil"}, {nAnalDoc, "TGridAnalDoc"}, {nIncome, "TGridPayIncome"},
      {nBilTypeAcc, "TGridBilTypeAcc"}, {nPayTypeAcc, "TGridPayTypeAcc"}, {nCliOstByCbc, "TGridCliOstByCbc"}, {nSFSO, "TGridSFSO"}, {nSFSOCliCbc, "TGridUniRepCliCbc"},
      {nObNach, "TGridObByNach"}};
  for (const auto& [item, name] : reports) {
    // The name is turned into a QString of its own for each pass and captured by value, as the
    // handler runs after the loop is over.
    const QString className = QLatin1String(name);
    connect(item, &QAction::triggered, this, [this, className] { OpenReport(className); });
  }
  connect(nIncTitle, &QAction::triggered, this, [this] {
    // The title sheet takes the kind of activity and the object of taxation from the section,
    // where the configuration dialog keeps them. Without the section the form runs with the values
    // it was constructed with.
    TPrPayIncome0 form;
    if (TInvoiceSection* s = Bil()) {
      form.OKPD = s->OKPD;
      form.ObjectNal = s->ObjectNal;
    }
    form.Run();
  });
  connect(nInc1, &QAction::triggered, this, [] { TPrPayIncome1().Run(); });
  connect(nInc2, &QAction::triggered, this, [] { TPrPayIncCorr().Run(); });
  connect(nInc3, &QAction::triggered, this, [] { TPrPayIncome3().Run(); });
  connect(nPayProv, &QAction::triggered, this, [this] { OpenPayProv(false); });
  connect(nBillProv, &QAction::triggered, this, [this] { OpenPayProv(true); });
  connect(nSvodPay, &QAction::triggered, this, [this] { ShowSvodPay(this); });
  connect(nLsnGrp, &QAction::triggered, this, [this] { ShowLsnGrp(this); });
  connect(nSverCor, &QAction::triggered, this, [] { RunCorReconciliation(); });
  connect(nCorCard, &QAction::triggered, this, [] { OpenCorCard(true); });
  connect(nOborNotice, &QAction::triggered, this, [this] { ShowOborByNotice(this); });
  connect(nNotices, &QAction::triggered, this, [this] { OpenReport(QStringLiteral("TGridNotice")); });
  connect(nExcelReports, &QAction::triggered, this,
          [this] { OpenXLReportList(nExcelReports, this, QStringLiteral("Инвойсы"), ModelessWindows, 2); });

  const QList<QAction*> places = BuildBudgetStatusLine([this] { UpdateStatusItems(); },
                                                       {{"EBilPlace", QStringLiteral("Место счета: ")}, {"EPayPlace", QStringLiteral("Место платежа: ")}});
  // The actions are taken by position, in the order of the list passed above: 0 is the bill place
  // and 1 the payment place. A new entry put in front would shift both indexes.
  EBilPlace = places[0];
  EPayPlace = places[1];
  // The rules by rights and centre run once the workstation has started (BuildRefMenu).
  nPay->setVisible(bool(OpenPaymentListHook));
  // Notices show once the workstation knows the user may see them.
  nNotices->setVisible(false);
  nOborNotice->setVisible(false);
  resize(1100, 700);
}

TFormMain::~TFormMain() = default;

// The inherited groups are registered first, then this program's own. The hook is optional, and
// without it no group is added here.
void TFormMain::RegisterRightGroups() {
  TCustomMainForm::RegisterRightGroups();
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(QStringLiteral("Инвойсы"));
}

void TFormMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 3 << 0;
  // Reference 600 goes in together with its following 0 or not at all. With it the added numbers
  // run 1, 2, 3, 0, 600, 0, 101 and so on; without it they run 1, 2, 3, 0, 101, so two zeros never
  // stand side by side.
  if (FindRefByNumber(600)) Numbers << 600 << 0;
  Numbers << 101 << 102 << 5 << 7 << 6 << 0 << 9 << 0 << 38;
}

// The second stage of start-up, for what the constructor could not know yet: the status texts, the
// own centre's name and the user's rights. The inherited part runs first, and ApplyVisibility
// comes last.
void TFormMain::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  BindBudgetStatusSources();
  UpdateStatusItems();
  const QString own = CouName(OwnCouNo());
  // The name is appended to the text that UpdateStatusItems has just written. The order matters,
  // because that method replaces the whole text of PPlan and would wipe out a name added earlier.
  if (!own.isEmpty()) PPlan->setText(PPlan->text() + QStringLiteral("   ") + own);
  // A submenu of a point without reports would be empty: it shows once a report is put there.
  if (XLReportPoints()->FindPoint(QStringLiteral("MainMenuPoint")))
    XLReportPoints()->BindControl(QStringLiteral("MainMenuPoint"), nVedExcel->menuAction(), nullptr, nullptr, true, nullptr, true);
  ApplyVisibility();
}

// Sets which items show, from the user's rights, the centre, the payments hook and the notices
// section. It can be called again, since each condition is computed afresh and the items it
// governs are set both ways.
void TFormMain::ApplyVisibility() {
  nBilTypeAcc->setVisible(CanViewRef(101));
  nPayTypeAcc->setVisible(CanViewRef(102));
  // Items that do nothing are not offered: the two without an action of their own go with them.
  for (QAction* a : {nClrPay, nImpBill, nImpBillLog, nImpPay, nImpPayLog, nExpBill, nExpPay, nStatements, nStatementLines,
                     nAvansMake, nAvansDel, nSvodPerc, nCopyNach})
    a->setVisible(false);
  for (QAction* a : {nSverCor, nSverNom, nIncome, nIncTitle, nInc1, nInc2, nInc3, nCreditors, nJournal, nLsnGrp, nZhoBil, nMO6,
                     nSONds, nSONdsBlc, nAnalDoc, nMovePay, nRestPay, nPayOfBill, nReestr, nPayProv, nBillProv, nSvodPay})
    a->setEnabled(false);
  // The setup of undefined correspondents and the list of debtors are offered only where the own
  // centre is the head one.
  const bool head = OwnCouNo() == HeadCouNo();
  nUnDefCor->setVisible(head);
  nDebtors->setVisible(head);
  nPay->setVisible(bool(OpenPaymentListHook));
  TVirtualArm* arm = CurrentVirtualArm();
  // The order of the tests matters: NoticeSection() is called only after a workstation exists and
  // the section has been found in it. If either is absent, both notice items stay hidden.
  const bool notices = arm && arm->FindSection(QStringLiteral("Notice")) && NoticeSection()->NoticesVisible();
  nNotices->setVisible(notices);
  nOborNotice->setVisible(notices);
  VedPopup();
  // A menu whose items are all hidden would open empty, so its title is hidden as well. Separators
  // do not count, but a visible item that is disabled does. This must follow all the setVisible
  // calls above, whose results it reads.
  for (QMenu* m : {nSpr, nUtil}) {
    bool any = false;
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    m->menuAction()->setVisible(any);
  }
}

// Direction 1 leaves one book, so the shipment item is renamed to the purchase book and the other
// is hidden. Any other value, and a missing section, gives the two sales books. Both texts are set
// again in that branch because an earlier call may have renamed the item.
void TFormMain::VedPopup() {
  TInvoiceSection* s = Bil();
  const int direction = s ? s->FlgDirBill : 0;
  if (direction == 1) {
    nBookShip->setText(QStringLiteral("Книга покупок"));
    nBookReal->setVisible(false);
  } else {
    nBookShip->setText(QStringLiteral("Книга продаж по отгрузке"));
    nBookReal->setText(QStringLiteral("Книга продаж по реализации"));
    nBookShip->setVisible(true);
    nBookReal->setVisible(true);
  }
}

// Rewrites each text in full, caption included, so repeated calls do not pile up. Each source may
// be absent: without a section or database the caption stands alone, and an unnamed budget is
// shown as "Не определен".
void TFormMain::UpdateStatusItems() {
  const QString bud = CurrentBudName();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  TInvoiceSection* s = Bil();
  EBilPlace->setText(QStringLiteral("Место счета: ") + (s ? s->PlaceBill : QString()));
  EPayPlace->setText(QStringLiteral("Место платежа: ") + (s ? s->PlacePay : QString()));
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  PPlan->setText(QStringLiteral(" План счетов: ") + (BuhSection() ? BuhSection()->PlanId() : QString()));
  ButtonBar->setEnabled(false);
}

TGridBilInv* TFormMain::OpenBillList() {
  TInvoiceSection* s = Bil();
  if (!FBillList) {
    TGridBilInv* list = nullptr;
    FindOrCreateWindow(list, 0);
    FBillList = list;
    // Kept for the life of the main window: closing only hides it.
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
    // Set once, when the window is created; the filters below are set at each opening instead.
    list->AskFilter = true;
  }
  if (s) {
    // Directions 0 and 1 become a filter on the list: with 1 only the value 1 passes. A value
    // above 1 switches the filter off, so bills of both directions are listed.
    if (s->FlgDirBill > 1) {
      FBillList->FltBilFlgDir->SetIsOn(false);
    } else {
      FBillList->FltBilFlgDir->Value = Variant(s->FlgDirBill);
      FBillList->FltBilFlgDir->SetIsOn(true);
    }
    FBillList->FltBilPlace->SetPlaces(s->FltPlaceBill);
    FBillList->PayPlaces = s->FltPlacePay;
  }
  int result = 0;
  // The hook, when present, decides how the window is run and fills result, which is not used
  // here. Without it the list runs itself.
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FBillList, result);
  else FBillList->Execute();
  return FBillList;
}

// Hands the whole opening over to the hook, so this form needs no knowledge of the list's class.
// Without a section the request carries just the form and the window mode, and its other members
// keep their defaults.
void TFormMain::OpenPaymentList() {
  if (!OpenPaymentListHook) return;
  TPaymentListRequest request;
  request.MainForm = this;
  request.Modeless = ModelessWindows;
  if (TInvoiceSection* s = Bil()) {
    request.FltPlaceBill = s->FltPlaceBill;
    request.Direction = s->FlgDirBill;
    request.FltPlacePay = s->FltPlacePay;
  }
  OpenPaymentListHook(request);
}

TGridBilBook* TFormMain::OpenBook(bool ByShipment) {
  // A reference to one of two members, so the assignment below stores the window in the right one.
  // QPointer turns null by itself when the window is deleted, and the next call then creates it
  // again.
  QPointer<TGridBilBook>& kept = ByShipment ? FBookShip : FBookReal;
  if (!kept) {
    TGridBilBook* book = nullptr;
    // Both books are windows of one class, and the number keeps them apart: 1 for shipment, 2 for
    // realization. With one number for both, the second book could be handed the window of the
    // first.
    FindOrCreateWindow(book, ByShipment ? 1 : 2);
    kept = book;
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(book, ModelessWindows, 1);
  }
  TInvoiceSection* s = Bil();
  // Direction and kind are set at each opening, not just at creation. If the direction was changed
  // from 0 to 1 in the meantime, the kept shipment window now shows the purchase book, as its menu
  // item says.
  kept->SetDirection(s ? s->FlgDirBill : 0);
  kept->ByShipmentFlag = ByShipment;
  if (s) kept->FltPlace->SetPlaces(s->FltPlaceBill);
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(kept, result);
  else kept->Execute();
  return kept;
}

// Unlike the bills and the books, this list gets no direction or places from the section here; it
// is kept and run in the same way.
TGridClrDbCor* TFormMain::OpenDebtorList() {
  if (!FDebtorList) {
    TGridClrDbCor* list = nullptr;
    FindOrCreateWindow(list, 0);
    FDebtorList = list;
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FDebtorList, result);
  else FDebtorList->Execute();
  return FDebtorList;
}

TFormDataSet* TFormMain::OpenReport(const QString& ClassName) {
  // Looking up a new name adds a null pointer under it, and the reference lets the code below fill
  // that same entry. There is thus one kept window per class name.
  QPointer<TFormDataSet>& kept = FReports[ClassName];
  // Taken before the window is made, since afterwards kept is no longer null. Some forms below
  // need to know whether this is their first opening.
  const bool created = !kept;
  if (!kept) {
    QWidget* form = nullptr;
    // Names are compared as text and each class is constructed directly, so a class need not be
    // registered anywhere to be opened. An unknown name gives null.
    const auto make = [&ClassName](QWidget* Parent) -> QWidget* {
      if (ClassName == QLatin1String("TJournalsForm")) return new TJournalsForm(Parent);
      if (ClassName == QLatin1String("TGridChkLsn")) return new TGridChkLsn(Parent);
      if (ClassName == QLatin1String("TGridSONds")) return new TGridSONds(Parent);
      if (ClassName == QLatin1String("TGridSONdsBlc")) return new TGridSONdsBlc(Parent);
      if (ClassName == QLatin1String("TGridLstDbCr")) return new TGridLstDbCr(Parent);
      if (ClassName == QLatin1String("TGridMovePay")) return new TGridMovePay(Parent);
      if (ClassName == QLatin1String("TGridRestPay")) return new TGridRestPay(Parent);
      if (ClassName == QLatin1String("TGridPayOfBill")) return new TGridPayOfBill(Parent);
      if (ClassName == QLatin1String("TGridReestr")) return new TGridReestr(Parent);
      if (ClassName == QLatin1String("TGridNotice")) return new TGridNotice(Parent);
      if (ClassName == QLatin1String("TGridMO6Bil")) return new TGridMO6Bil(Parent);
      if (ClassName == QLatin1String("TGridZhoBil")) return new TGridZhoBil(Parent);
      if (ClassName == QLatin1String("TGridAnalDoc")) return new TGridAnalDoc(Parent);
      if (ClassName == QLatin1String("TGridPayIncome")) return new TGridPayIncome(Parent);
      if (ClassName == QLatin1String("TGridBilTypeAcc")) return new TGridBilTypeAcc(Parent);
      if (ClassName == QLatin1String("TGridPayTypeAcc")) return new TGridPayTypeAcc(Parent);
      if (ClassName == QLatin1String("TGridCliOstByCbc")) return new TGridCliOstByCbc(Parent);
      if (ClassName == QLatin1String("TGridSFSO")) return new TGridSFSO(Parent);
      if (ClassName == QLatin1String("TGridUniRepCliCbc")) return new TGridUniRepCliCbc(Parent);
      if (ClassName == QLatin1String("TGridObByNach")) return new TGridObByNach(Parent);
      return nullptr;
    };
    FindOrCreateWindow(ClassName, make, form, 0);
    kept = qobject_cast<TFormDataSet*>(form);
    // Null comes from an unknown name or from a window that is not a TFormDataSet. The entry then
    // stays null, and the next call tries again.
    if (!kept) return nullptr;
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(kept, ModelessWindows, 1);
  }
  TInvoiceSection* s = Bil();
  // Sets up the window by its actual class at each opening, also when it was kept from before.
  // Classes not listed here need nothing from this form and go straight to the run.
  if (auto* journal = qobject_cast<TJournalsForm*>(kept.data())) {
    journal->FltFlgDir->Value = Variant(std::int64_t(s ? s->FlgDirBill : 0));
    journal->FltFlgDir->SetIsOn(true);
    // The journal's direction follows the configuration, so the user may not change this filter in
    // the window. Without a section it is fixed at 0.
    journal->FltFlgDir->SetUsrEdit(false);
    if (s) journal->FltPlace->SetPlaces(s->FltPlaceBill);
  } else if (auto* vat = qobject_cast<TGridSONdsCustom*>(kept.data())) {
    if (s) vat->FltBilPlace->SetPlaces(s->FltPlaceBill);
  } else if (auto* creditors = qobject_cast<TGridLstDbCr*>(kept.data())) {
    creditors->Creditor = true;
  } else if (auto* mo = qobject_cast<TGridMO6Bil*>(kept.data())) {
    // The flag lets the form tell its first opening, when its filters are new, from a later one,
    // when the user may have changed them.
    mo->ApplySectionFilters(created);
  } else if (auto* income = qobject_cast<TGridPayIncome*>(kept.data())) {
    income->ApplySectionFilters();
  } else if (auto* sfso = qobject_cast<TGridSFSO*>(kept.data())) {
    sfso->ApplySectionFilters(created);
  } else if (auto* accruals = qobject_cast<TGridObByNach*>(kept.data())) {
    accruals->ApplySectionFilters();
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(kept, result);
  else kept->Execute();
  return kept;
}

// Keeps no pointer of its own: the window is found again by class name and number, 1 for bills and
// 0 for payments, so the two can exist side by side.
TFormDataSet* TFormMain::OpenPayProv(bool ByBill) {
  QWidget* form = nullptr;
  const bool made = FindOrCreateWindow(QStringLiteral("TGridPayProv"), [](QWidget* Parent) -> QWidget* { return new TGridPayProv(Parent); }, form,
                                       ByBill ? 1 : 0);
  auto* list = qobject_cast<TGridPayProv*>(form);
  if (!list) return nullptr;
  // The kind is set once, on creation. The number ties each window to one kind, so a window found
  // later already has the right one.
  if (made) {
    list->SetByBill(ByBill);
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  else list->Execute();
  return list;
}

// The list of corrections is created at the first call and reused later, with no filters set from
// here. The pointer returned is the kept window, so the caller must not delete it.
TGridBillFix* TFormMain::OpenBillFix() {
  if (!FBillFix) {
    TGridBillFix* list = nullptr;
    FindOrCreateWindow(list, 0);
    FBillFix = list;
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FBillFix, result);
  else FBillFix->Execute();
  return FBillFix;
}
