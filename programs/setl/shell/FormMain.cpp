/*
 * Builds setl's main window and keeps its menus, toolbars and status line in step with rights,
 * billing places and budget mode. The constructor makes the items once; BuildRefMenu then applies
 * rights, places and pictures, and can be run again whenever these change. Most windows are
 * reached through the opener table by a text key, so an item shows only when an opener is
 * registered for it and a click looks the opener up anew. ApplyVisibility settles what is shown,
 * working from items to menus to toolbar buttons, because each stage reads the one before. The
 * place list and the current budget are shared with other code and are read afresh on use.
 */
#include "FormMain.h"

#include "AgrExchange.h"
#include "AgrRef.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BilPlace.h"
#include "BilUtils.h"
#include "Budget.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DMBmp.h"
#include "FormBudSel.h"
#include "FormDeptIni.h"
#include "GrdArm.h"
#include "GridFindOptions.h"
#include "GridOptions.h"
#include "ImageForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "RecSource.h"
#include "RefRegList.h"
#include "PerechPrint.h"
#include "RepCfgSchV.h"
#include "SessionSettings.h"
#include "SetlArm.h"
#include "SetlOpeners.h"
#include "SetlParameters.h"
#include "SetlRight.h"
#include "SetlSection.h"
#include "UsrRights.h"
#include "Workplace.h"
#include "XLReportGrid.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

const QString kTitle = QStringLiteral("Договоры охраны");
// Position tested in the Actions set of the setl right; without it the whole nBank menu stays
// hidden.
constexpr int kViewAction = 4;

// Separators do not count, so a menu left with nothing but separators reads as empty and its
// caller can hide it.
bool AnyVisible(QMenu* Menu) {
  for (QAction* a : Menu->actions())
    if (!a->isSeparator() && a->isVisible()) return true;
  return false;
}

TAgrRights& Rights() { return EnsureAgrRights(); }

}  // namespace

void SetSetlOptions() {
  ProgramId = QStringLiteral("setl");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  GlbLocatorFilter = DeveloperMode();
  // setl keeps its files in the settings folder and never logs in with a stored password.
  PerUserFolder = false;
  StoredPassword = false;
  FtpDefaultHost.clear();
  FtpDefaultUser.clear();
  FtpDefaultDir.clear();
  // Workplaces are setl's billing places, edited with their attributes.
  AgrWrpMarksOn = true;
}

// Starting the arm raises an error naming "Schet" when that configuration is not registered, so
// this has to run before the start.
void RegisterSetlReportConfigs() {
  RegisterRepCfgSchV();
  RegisterPerechConfig();
  RegisterImageConfig();
}

// The arm is created and made current first, since the title, the switches and the later
// visibility rules all depend on it. The items come next, then their connections, then the
// toolbars, and ApplyVisibility last, because it touches nearly all of them.
TFormMain::TFormMain(QWidget* Parent) : TContractMainForm(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  Arm = new TSetlArm(qApp);
  Arm->SetAsCurrent();
  // ApplyVisibility shows nCfgPlace only while this hook is set. The hook is global, so the
  // destructor clears it again.
  GrdArmHooks::EditSettings = [] { return EditSetlSettings(); };
  ArmTitle = kTitle;
  Arm->SetTitle(kTitle);
  Arm->SetArmLabel(QStringLiteral("Setl"));
  setWindowTitle(kTitle);
  BillNumberFallback = true;
  MdiMode = Arm->HasSwitch(QStringLiteral("MDI"));
  ModelessWindows = MdiMode;

  // Remembered as the anchor: the menus of this window are inserted in front of the configuration
  // menu.
  QAction* before = NMFConfig->menuAction();
  nFirms = AddSubmenu("nFirms", "Объекты");
  // The false keeps an item out of FLater. Such an item is connected by hand below under its own
  // key or action, and needs its own line in ApplyVisibility.
  nAgrFirms = AddItem(nFirms, "nAgrFirms", "Договоры", false);
  nAppFirm = AddItem(nFirms, "nAppFirm", "Заявления", false);
  NObjList = AddItem(nFirms, "NObjList", "Список объектов");
  NFirmAllLst = AddItem(nFirms, "NFirmAllLst", "Список видов охраны");
  nDeskWrk = AddItem(nFirms, "nDeskWrk", "Объекты рабочих столов", false);
  nHstFirm = AddItem(nFirms, "nHstFirm", "Изменения договоров");
  nObjSch = AddItem(nFirms, "nObjSch", "Изменения объектов");
  nFirms->addSeparator();
  ngClmFirm = AddItem(nFirms, "ngClmFirm", "Претензии");
  ngSuitFirm = AddItem(nFirms, "ngSuitFirm", "Иски");

  nFlats = AddSubmenu("nFlats", "Квартиры");
  NAgrFlat = AddItem(nFlats, "NAgrFlat", "Договоры", false);
  nAppFlat = AddItem(nFlats, "nAppFlat", "Заявления", false);
  NObjFlat = AddItem(nFlats, "NObjFlat", "Список квартир");
  NFlatAllLst = AddItem(nFlats, "NFlatAllLst", "Список видов охраны");
  nHstFlat = AddItem(nFlats, "nHstFlat", "Изменения договоров");
  nFlats->addSeparator();
  ngClmFlat = AddItem(nFlats, "ngClmFlat", "Претензии");
  ngSuitFlat = AddItem(nFlats, "ngSuitFlat", "Иски");

  nBillList = AddSubmenu("nBillList", "Требования");
  // Added while the menu is still empty, so that it parts the place items, which BuildPlaceMenus
  // puts at the head, from the fixed items below. The same holds for nPays.
  nBillList->addSeparator();
  nCalcFine = AddItem(nBillList, "nCalcFine", "Расчет пени");
  nPays = AddSubmenu("nPays", "Платежи");
  nPays->addSeparator();
  NPayLsp = AddItem(nPays, "NPayLsp", "Расшифровка платежей");
  NPayHdrImport = AddItem(nPays, "NPayHdrImport", "Импорт платежей");
  nClrPay = AddItem(nPays, "nClrPay", "Выписки из ЦОП");

  nBank = AddSubmenu("nBank", "Банк");
  nGSetlOut = AddItem(nBank, "nGSetlOut", "Отправленные реестры");
  nGSetlIn = AddItem(nBank, "nGSetlIn", "Принятые реестры");
  NGSetlDel = AddItem(nBank, "NGSetlDel", "Реестры расторгнутых");
  NGSetlTemp = AddItem(nBank, "NGSetlTemp", "Реестры отмены разовых услуг");
  NRSetl = AddItem(nBank, "NRSetl", "Отчет");
  nBank->addSeparator();
  nIniSetl = AddItem(nBank, "nIniSetl", "Настройка", false);

  nRefs = AddSubmenu("nRefs", "Справки");
  nRefPay = AddItem(nRefs, "nRefPay", "Сверка");
  nCorCard = AddItem(nRefs, "nCorCard", "Карточка корреспондента");
  nAnalTreb = AddItem(nRefs, "nAnalTreb", "Анализ требований по договорам");
  NGFineHst = AddItem(nRefs, "NGFineHst", "История начисления пени");
  nVedHour = AddItem(nRefs, "nVedHour", "По видам охраны (по требованиям)");
  nVedHand = AddItem(nRefs, "nVedHand", "По введенным вручную требованиям");
  nVHAgr = AddItem(nRefs, "nVHAgr", "По видам охраны (по договорам)");
  nDiffWO = AddItem(nRefs, "nDiffWO", "Сверка раб.стол/тек.перечень");
  nVedObj = AddItem(nRefs, "nVedObj", "Операции над объектами");
  nFlatLst = AddItem(nRefs, "nFlatLst", "Список договоров с физ.лицами");

  nVeds = AddSubmenu("nVeds", "Ведомости");
  NGBPObor = AddItem(nVeds, "NGBPObor", "Оборотная ведомость");
  NGBilNoPay = AddItem(nVeds, "NGBilNoPay", "Неоплаченные начисления");
  NGPBSO = AddItem(nVeds, "NGPBSO", "Сальдо-оборотная");
  NBPMYCor = AddItem(nVeds, "NBPMYCor", "Расшифровка платежей по корреспонденту");
  nDebLst = AddItem(nVeds, "nDebLst", "Список дебиторов");
  nCreLst = AddItem(nVeds, "nCreLst", "Список кредиторов");
  nBilPay = AddItem(nVeds, "nBilPay", "Дебеторская задолженность по инспекторам");
  nDebAnalys = AddItem(nVeds, "nDebAnalys", "Анализ по дебиторам");
  NGridPayOfBil = AddItem(nVeds, "NGridPayOfBil", "Оплата начислений");
  nInspCalc = AddItem(nVeds, "nInspCalc", "Анализ по испекторам");
  nFlatPrvlg = AddItem(nVeds, "nFlatPrvlg", "Список договоров с льготами по оплате");
  nVeds->addSeparator();
  nExcelReport = NewSubmenu(this, "nExcelReport", "Excel отчеты");
  nVeds->addMenu(nExcelReport);
  // Each menu goes directly in front of the same anchor, so the bar shows them in the order of
  // this list.
  for (QMenu* m : {nFirms, nFlats, nBillList, nPays, nBank, nRefs, nVeds}) menuBar()->insertMenu(before, m);

  NMFConfig->addSeparator();
  NBudCode = AddItem(NMFConfig, "NBudCode", "Бюджет", false);
  nCfgPlace = AddItem(NMFConfig, "nCfgPlace", "Конфигурация АРМа", false);
  NPlaces = AddItem(NMFConfig, "NPlaces", "Рабочие места", false);
  nMaketWrd = AddItem(NMFConfig, "nMaketWrd", "Шаблон Word", false);
  nStrPar = AddItem(NMFConfig, "nStrPar", "Настройка строковых параметров", false);
  nPayPars = AddItem(NMFConfig, "nPayPars", "Параметры платежных документов", false);
  nPerPar = AddItem(NMFConfig, "nPerPar", "Настройка параметров перечня", false);
  nPrintCfg = NMFConfig->addMenu(QStringLiteral("Настройка печати"));
  nPrintCfg->setObjectName(QStringLiteral("nPrintCfg"));
  nTemp = NMFConfig->addMenu(QStringLiteral("Шаблоны"));
  nTemp->setObjectName(QStringLiteral("nTemp"));
  nMaketSpr = AddItem(nTemp, "nMaketSpr", "Шаблоны договоров");
  nTempClaim = AddItem(nTemp, "nTempClaim", "Шаблоны претензий");
  nTempSuit = AddItem(nTemp, "nTempSuit", "Шаблоны исков");
  nExcelRepSet = AddItem(NMFConfig, "nExcelRepSet", "Excel отчеты", false);
  nShowQR = AddItem(NMFConfig, "nShowQR", "Просмотр отчетов", false);
  nSendPacket = AddItem(NMFConfig, "nSendPacket", "Отправка перечней в ЦОП");
  nRstrOut = AddItem(NMFConfig, "nRstrOut", "Реестр задолженностей");
  NRstrIn = AddItem(NMFConfig, "NRstrIn", "Реестр платежей");
  nIniAllSetl = AddItem(NMFConfig, "nIniAllSetl", "Настройка");
  NReeOstExp = AddItem(NMFConfig, "NReeOstExp", "Экспорт реестра задолженностей ");

  // The contract lists and the windows of later layers open through the opener table.
  connect(nAgrFirms, &QAction::triggered, this, [this] { RunOpener(kOpenAgrList, 1); });
  connect(NAgrFlat, &QAction::triggered, this, [this] { RunOpener(kOpenAgrFlatList, 2); });
  // 205 and 206 are reference numbers. ApplyVisibility asks the reference registry for the same
  // two, so they have to be changed in both places.
  nAppFirm->setProperty("tag", 205);
  nAppFlat->setProperty("tag", 206);
  connect(nAppFirm, &QAction::triggered, this, [this] { ReferenceItemClick(nAppFirm); });
  connect(nAppFlat, &QAction::triggered, this, [this] { ReferenceItemClick(nAppFlat); });
  // Runs after the last AddItem call, because an item added to FLater later would get no click
  // handler. The object name is the opener key, so renaming an item cuts it off from its opener.
  // Items whose parent is nFlats pass kind 2, the others kind 1: NObjFlat runs opener "NObjFlat"
  // with 2, nVedHour runs "nVedHour" with 1.
  for (QAction* a : FLater) {
    const int kind = a->parent() == nFlats ? 2 : 1;
    connect(a, &QAction::triggered, this, [this, a, kind] { RunOpener(a->objectName(), kind); });
  }
  // The budget can change between two openings of the menu, so the state of nCalcFine is worked
  // out again each time it is about to show.
  connect(nBillList, &QMenu::aboutToShow, this, [this] { nBillListSelect(); });
  connect(nIniSetl, &QAction::triggered, this, [] {
    if (TSetlArm* arm = CurrentSetlArm(); arm && arm->SetlSection()) arm->SetlSection()->Configure();
  });
  connect(NBudCode, &QAction::triggered, this, [] { ChangeBudgetDialog(); });
  connect(nCfgPlace, &QAction::triggered, this, [] {
    if (TSetlArm* arm = CurrentSetlArm(); arm && arm->EditProgramSettings()) arm->SaveSectionSettings();
  });
  // The list is loaded again before the menus are rebuilt from it; in the other order they would
  // still show the places as they were before the edit.
  connect(NPlaces, &QAction::triggered, this, [this] {
    OpenReference(WorkplaceRef(), false);
    PlaceList().Load();
    BuildPlaceMenus();
  });
  connect(nStrPar, &QAction::triggered, this, [] { EditSqlStrAnd(); });
  connect(nPayPars, &QAction::triggered, this, [] { EditSetlDocParams(); });
  connect(nPerPar, &QAction::triggered, this, [] { EditSetlListParams(); });
  connect(nExcelRepSet, &QAction::triggered, this,
          [this] { OpenXLReportList(nExcelRepSet, this, QStringLiteral("Договорная"), ModelessWindows); });
  connect(nShowQR, &QAction::triggered, this, [] { ShowQueryGrid(nullptr, QStringLiteral("Просмотр отчетов")); });

  BtnBar = new QToolBar(QStringLiteral("Главное меню"), this);
  BtnBar->setObjectName(QStringLiteral("BtnBar"));
  BtnBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  addToolBar(Qt::TopToolBarArea, BtnBar);
  const auto label = [this](const char* Name, const char* Text) {
    auto* l = new QLabel(QString::fromUtf8(Text), BtnBar);
    l->setObjectName(QString::fromLatin1(Name));
    BtnBar->addWidget(l);
    return l;
  };
  // Makes a bare action with no text, picture or handler. Mirror fills in the buttons that copy a
  // menu item, PlaceButtons those that stand for a billing place.
  const auto button = [this](const char* Name) {
    auto* b = new QAction(BtnBar);
    b->setObjectName(QString::fromLatin1(Name));
    BtnBar->addAction(b);
    return b;
  };
  Label1 = label("Label1", " Объекты ");
  BtnAgrFirms = button("BtnAgrFirms");
  BtnObjList = button("BtnObjList");
  BtnFirmAllLst = button("BtnFirmAllLst");
  BtnBil = button("BtnBil");
  BtnPay = button("BtnPay");
  NFirmSep = BtnBar->addSeparator();
  NFirmSep->setObjectName(QStringLiteral("NFirmSep"));
  LFlat = label("LFlat", " Квартиры ");
  BtnAgrFlat = button("BtnAgrFlat");
  BtnBilFlat = button("BtnBilFlat");
  BtnPayFlat = button("BtnPayFlat");
  NFlatSep = BtnBar->addSeparator();
  NFlatSep->setObjectName(QStringLiteral("NFlatSep"));
  Label3 = label("Label3", " Отчетность ");
  BtnGPBSO = button("BtnGPBSO");

  MDIBar = new QToolBar(QStringLiteral("Главное меню"), this);
  MDIBar->setObjectName(QStringLiteral("MDIBar"));
  MDIBar->addAction(NMFWindows->menuAction());
  addToolBar(Qt::TopToolBarArea, MDIBar);

  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет"));
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь"));
  EBudget->setVisible(false);
  NBudCode->setVisible(false);
  // Holds no record yet. BuildRefMenu attaches the budget record in budget mode, and the handler
  // is set beforehand so that later changes reach BudDSRecordChanged.
  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [this](TFldRec*) { BudDSRecordChanged(); };

  // Until the workstation has started only what needs no rights shows.
  ApplyVisibility();
  resize(1100, 700);
}

// The hook outlives the window and has to be emptied. BudDS is created without an owner, and its
// handler captures this window, so it must go together with it.
TFormMain::~TFormMain() {
  GrdArmHooks::EditSettings = nullptr;
  delete BudDS;
}

// Later puts the item in FLater, which has two effects: the constructor connects its click to the
// opener of the same name, and ApplyVisibility shows it only while that opener is registered.
QAction* TFormMain::AddItem(QMenu* Menu, const char* Name, const char* Caption, bool Later) {
  QAction* a = NewMenuItem(Menu, Name, Caption);
  if (Later) FLater.insert(a);
  return a;
}

QMenu* TFormMain::AddSubmenu(const char* Name, const char* Caption) { return NewSubmenu(this, Name, Caption); }

// A key without an opener does nothing. Since the lookup happens at the click, openers registered
// after the window was made work too. Kind means 1 or 2 for the contract lists and menu items, but
// the place's index for the bill and payment lists.
void TFormMain::RunOpener(const QString& Key, int Kind) {
  if (const TSetlOpener* open = FindSetlOpener(Key)) (*open)(this, Kind);
}

// The notice waits until the base class has started successfully; a failed start returns before
// it.
bool TFormMain::StartWorkstation() {
  if (!TContractMainForm::StartWorkstation()) return false;
  if (TSetlArm* arm = CurrentSetlArm(); arm && arm->FGUPBase())
    ShowMessage(QStringLiteral("Программа запущена на базе предприятия."));
  return true;
}

// The base class fills Numbers first, so these entries follow its own in the given order.
void TFormMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 3 << 0 << 506 << 122 << 123 << 118 << 0 << 101 << 102 << 0 << 108 << 109 << 103 << 0 << 608 << 617 << 0
          << 119;
}

bool TFormMain::BudgetMode() { return AgrSets().HasBudCode; }

// Has to stand being run more than once. The rights are set before the closing ApplyVisibility
// call, because the toolbar buttons copy the enabled state of their menu items there.
void TFormMain::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  // No window is defined behind "Объекты рабочих столов" and "Шаблон Word": not shown either.
  for (QAction* a : {nRstrOut, NRstrIn, nIniAllSetl, nInspCalc, nBilPay, NGSetlTemp, NPayHdrImport, nDeskWrk, nMaketWrd}) {
    // Hiding alone would not last: ApplyVisibility shows each member of FLater that has an opener.
    // Taken out of the set, the item stays hidden even if an opener with its name is registered.
    // For an item that was not in the set the removal does nothing.
    FLater.remove(a);
    a->setVisible(false);
  }

  // Contract rights grey an item out, while the opener table decides whether it is shown at all;
  // the two are kept apart so that neither overwrites the other.
  TAgrRights& r = Rights();
  const bool legal = r.LegalContractsAbove(0);
  for (QAction* a : {nAgrFirms, NObjList, NFirmAllLst, nHstFirm, nObjSch}) a->setEnabled(legal);
  // In budget mode this is only the first value: nBillListSelect sets it again, with the budget
  // taken into account, when the menu opens.
  nCalcFine->setEnabled(r.ClaimsAbove(2));
  const bool flats = r.IndividualContractsAbove(0);
  for (QAction* a : {NAgrFlat, NObjFlat, NFlatAllLst, nHstFlat}) a->setEnabled(flats);

  BuildPlaceMenus();

  TAmbImageList* images = MainDataModule().ImageList1;
  const struct {
    QAction* Item;
    int Image;
  } pictures[] = {{nAgrFirms, 11}, {NObjList, 12}, {NFirmAllLst, 13}, {NAgrFlat, 11}, {NGPBSO, 14}};
  for (const auto& p : pictures) p.Item->setIcon(images->Icon(p.Image));

  MDIBar->setVisible(MdiMode);
  // The record is attached once; on a rebuild the existing one is kept. If no budget record is
  // available yet, BudDS stays empty and the next rebuild tries again.
  if (BudgetMode() && !BudDS->TableRec())
    if (TTableRec* rec = BudgetChoiceRecord()) BudDS->SetTableRec(rec);
  UpdateStatusCaptions();
  // A submenu of a point without reports would be empty: it shows once a report is put there.
  XLReportPoints()->BindControl(QStringLiteral("MainMenuPoint"), nExcelReport->menuAction(), nullptr, nullptr, true, nullptr, true);
  TariffTableExists = HasAgrTarif();
  ApplyVisibility();
}

// Runs at the end of the constructor, when neither a started arm nor a database can be counted on,
// and again after each BuildRefMenu. The single items must be settled first, then the menus that
// count their visible items, and last the buttons that copy them.
void TFormMain::ApplyVisibility() {
  for (QAction* a : FLater) a->setVisible(FindSetlOpener(a->objectName()) != nullptr);
  // The debt registry is the main database administrator's, and only when started for the exchange.
  const TAmbDatabase* db = CurrentDatabase();
  // NReeOstExp is also in FLater, so the loop above has just shown it if it has an opener. This
  // narrower condition has to come after the loop to win: an administrator without the exchange
  // switch, for example, still does not see it.
  const TVirtualArm* arm = CurrentVirtualArm();
  NReeOstExp->setVisible(FindSetlOpener(NReeOstExp->objectName()) && db && db->IsAdmin && arm &&
                         arm->HasSwitch(kAgrExchangeSwitch));
  // The two contract lists use opener keys of their own instead of their object names, so the loop
  // over FLater cannot handle them.
  nAgrFirms->setVisible(FindSetlOpener(kOpenAgrList) != nullptr);
  NAgrFlat->setVisible(FindSetlOpener(kOpenAgrFlatList) != nullptr);
  // Asked of the registry: the window is made before the database is there to open a reference.
  auto registered = [](int Number) {
    const TRefRegItem* item = RefRegList().FindByNumber(Number);
    return item && item->RefClass;
  };
  nAppFirm->setVisible(registered(205));
  nAppFlat->setVisible(registered(206));
  // Tested first in the conditions below, so that the budget column, the setl rights and the
  // report table are not asked about before the start.
  const bool started = Arm->Started;
  const bool budget = started && BudgetMode();
  EBudget->setVisible(budget);
  NBudCode->setVisible(budget);
  nCfgPlace->setVisible(bool(GrdArmHooks::EditSettings));
  for (QAction* a : {NPlaces, nStrPar, nPayPars, nPerPar, nShowQR}) a->setVisible(started);
  TSetlRight* setl = started ? SetlRights() : nullptr;
  // Needs the section as well as the right, since the click configures that section. Set before
  // nBank is judged, because a visible nIniSetl counts towards that menu.
  nIniSetl->setVisible(setl && setl->CanSetup && Arm->SetlSection());
  // The table lookup stands last, so the database is asked only after the start and with template
  // editing on.
  nExcelRepSet->setVisible(started && ReportTemplateEditing && ::TableExists(QStringLiteral("XLReportHdr"), CurrentDatabaseName()));
  nPrintCfg->menuAction()->setVisible(!nPrintCfg->isEmpty());

  // "Требования" and "Платежи" come with their lists.
  nBillList->menuAction()->setVisible(FindSetlOpener(kOpenBillList) != nullptr);
  nPays->menuAction()->setVisible(FindSetlOpener(kOpenPayList) != nullptr);
  nBank->menuAction()->setVisible(setl && setl->Actions.test(kViewAction) && AnyVisible(nBank));
  for (QMenu* m : {nFirms, nFlats, nRefs, nTemp}) m->menuAction()->setVisible(AnyVisible(m));
  // Reports placed in the Excel submenu are enough to keep nVeds, even when none of its own items
  // is visible.
  nVeds->menuAction()->setVisible(AnyVisible(nVeds) || !nExcelReport->isEmpty());

  const auto mirror = [this](QAction* Item, QAction* Button, int Image, const QString& Hint) { Mirror(Item, Button, Image, Hint); };
  mirror(nAgrFirms, BtnAgrFirms, 11, QStringLiteral("Договоры с юр.лицами"));
  mirror(NObjList, BtnObjList, 12, QString());
  mirror(NFirmAllLst, BtnFirmAllLst, 13, QString());
  mirror(NAgrFlat, BtnAgrFlat, 11, QStringLiteral("Договоры с физ.лицами"));
  mirror(NGPBSO, BtnGPBSO, 14, QStringLiteral("Сальдо-оборотная ведомость"));
}

// Copies the state of the menu item as it is now; a later change of the item reaches the button
// only through another ApplyVisibility. An empty Hint makes the item's text the tooltip.
void TFormMain::Mirror(QAction* Item, QAction* Button, int Image, const QString& Hint) {
  Button->setIcon(MainDataModule().ImageList1->Icon(Image));
  Button->setVisible(Item->isVisible());
  Button->setEnabled(Item->isEnabled());
  Button->setText(Item->text());
  Button->setToolTip(Hint.isEmpty() ? Item->text() : Hint);
  // This runs again on each ApplyVisibility, and connecting a lambda adds a further handler every
  // time. Without the disconnect, two passes would make one click trigger the item twice.
  Button->disconnect(this);
  connect(Button, &QAction::triggered, this, [Item] { Item->trigger(); });
}

// Works from the shared place list and may be repeated, as a rebuild replaces the earlier place
// items. A place item hands on its text, so the caption is what links a click to its place.
void TFormMain::BuildPlaceMenus() {
  TAmbImageList* images = MainDataModule().ImageList1;
  const TPlaceList& places = PlaceList();
  places.BuildPlaceMenu(nBillList, 0, 8, images, [this](QAction* Item) { OpenPlaceBills(Item->text()); });
  places.BuildPlaceMenu(nPays, 0, 10, images, [this](QAction* Item) { OpenPlacePayments(Item->text()); });
  // The cast picks out the place items, so fixed items such as nCalcFine keep their own look.
  for (QAction* a : nBillList->actions())
    if (qobject_cast<TMenuBilItem*>(a)) a->setIcon(images->Icon(8));
  for (QAction* a : nPays->actions())
    if (qobject_cast<TMenuBilItem*>(a)) a->setIcon(images->Icon(10));
  PlaceButtons(1, BtnBil, BtnPay);
  PlaceButtons(2, BtnBilFlat, BtnPayFlat);
}

// Takes the first visible place whose PayerRef equals Kind; the loop ends as soon as one is found.
// With PayerRef 2, 1, 1 and the second place hidden, Kind 1 gets the place at index 2.
void TFormMain::PlaceButtons(int Kind, QAction* Bil, QAction* Pay) {
  const TPlaceList& places = PlaceList();
  TBilPlace* place = nullptr;
  for (int i = 0; i < places.Count() && !place; ++i)
    if (places.Places(i)->Visible() && places.Places(i)->PayerRef() == Kind) place = places.Places(i);
  TAmbImageList* images = MainDataModule().ImageList1;
  const struct {
    QAction* Button;
    int Image;
    const char* Hint;
    QString Key;
    bool Bills;
  } buttons[] = {{Bil, 8, "Требования", kOpenBillList, true}, {Pay, 10, "Платежи", kOpenPayList, false}};
  for (const auto& b : buttons) {
    // Dropped before the test for a place, so a button that loses its place also loses the old
    // handler, and a rebuild does not open the list twice.
    b.Button->disconnect(this);
    // A button opens its place's list; without the place, or before the list exists, it hides.
    b.Button->setVisible(place && FindSetlOpener(b.Key));
    if (!place) continue;
    // The handler keeps the caption rather than the place pointer, because the list may be loaded
    // again before the click; the place is then looked up by caption.
    const QString caption = place->Caption();
    b.Button->setIcon(images->Icon(b.Image));
    b.Button->setText(caption);
    // A place captioned "Офис" gives "Требования (Офис)" on the bill button and "Платежи (Офис)"
    // on the payment button.
    b.Button->setToolTip(QString::fromUtf8(b.Hint) + QStringLiteral(" (") + caption + QLatin1Char(')'));
    // Copied to a local for the lambda to capture by value: b refers into an array that is gone
    // once this method returns.
    const bool bills = b.Bills;
    connect(b.Button, &QAction::triggered, this, [this, caption, bills] {
      if (bills) OpenPlaceBills(caption);
      else OpenPlacePayments(caption);
    });
  }
}

void TFormMain::OpenPlaceBills(const QString& Caption) {
  TGridItem* place = PlaceList().ItemByCaption(Caption, true);
  // The index is the position in the whole list, hidden places included. If place 1 of 0, 1, 2 is
  // hidden, the second menu item still opens with 2.
  RunOpener(kOpenBillList, place->Index());
}

void TFormMain::OpenPlacePayments(const QString& Caption) {
  TGridItem* place = PlaceList().ItemByCaption(Caption, true);
  RunOpener(kOpenPayList, place->Index());
}

void TFormMain::UpdateStatusCaptions() {
  if (BudgetMode()) {
    // Code 0 means that no budget is chosen. That case and a budget with an empty name both show
    // as "Не определен".
    const QString name = CurrentBudCode() != 0 ? CurrentBudName() : QString();
    EBudget->setText(QStringLiteral("Бюджет: ") + (name.isEmpty() ? QStringLiteral("Не определен") : name));
  }
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  // The bar is a toolbar used for display, so it is disabled to keep its entries from being
  // clicked.
  ButtonBar->setEnabled(false);
}

// Stores the chosen budget in the database in budget mode; without the BudCode column the UPDATE
// would fail, hence the test. The captions are refreshed either way.
void TFormMain::BudDSRecordChanged() {
  if (BudgetMode()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The statement is complete text with the number already in it, such as "UPDATE AgrMainPars
    // SET BudCode=7", so there are no parameters to look for. It has no WHERE and applies to
    // whatever rows the table holds.
    q.SetParamCheck(false);
    RunQueryLines(&q, false, {QStringLiteral("UPDATE AgrMainPars SET BudCode=") + QString::number(CurrentBudCode())});
  }
  UpdateStatusCaptions();
}

void TFormMain::nBillListSelect() {
  // Needs both a chosen budget and the claims right. Outside budget mode the state set by
  // BuildRefMenu stands.
  if (BudgetMode()) nCalcFine->setEnabled(CurrentBudCode() != 0 && Rights().ClaimsAbove(2));
}
