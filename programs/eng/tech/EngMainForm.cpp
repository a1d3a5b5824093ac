/*
 * Builds eng's main window and keeps the table that ties menu items to the windows they open.
 * Other code registers an opener under an item's object name; RunOpener looks it up on a click,
 * and ApplyRights hides table-driven items that have none, so an item and its key must be renamed
 * together. The table is one map for the whole process and is best filled before the window
 * exists, because the constructor already calls ApplyRights. BuildRefMenu applies the rights again
 * after the base class has done its part.
 */
#include "EngMainForm.h"

#include "AgrSets.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "EngRights.h"
#include "GridWordDoc.h"
#include "FormIni.h"
#include "GrdArm.h"
#include "GridEngObj.h"
#include "GridRepEngSrbAll.h"
#include "PrActPsForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "RepCfgSchV.h"
#include "ReportConfig.h"
#include "SessionSettings.h"
#include "XLReportGrid.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <map>

namespace {

// A static inside the function is built on first use, so a registration works however early it
// runs, even from another unit's static initialiser.
std::map<QString, TEngOpener>& Openers() {
  static std::map<QString, TEngOpener> m;
  return m;
}

bool Opens(QAction* Item) { return Item && FindEngOpener(Item->objectName()); }

}  // namespace

void SetEngOptions() {
  ProgramId = QStringLiteral("eng");
  // The user settings file lies beside the program's settings file; grid export is always offered.
  PerUserFolder = false;
  SetGridCanExportEnabled(false);
  SetGridCanExport(true);
  // eng prints the texts of contracts and makes none.
  WordDocPrintOn = true;
  WordDocCreateOn = false;
}

void RegisterEngReportConfigs() {
  RegisterRepCfgSchV();
  ActPSCfg();
}

// A second registration under the same key replaces the first.
void RegisterEngOpener(const QString& Key, const TEngOpener& Opener) { Openers()[Key] = Opener; }
void UnregisterEngOpener(const QString& Key) { Openers().erase(Key); }
// The pointer leads into the map itself: later registrations leave it valid, but unregistering the
// same key destroys what it points to.
const TEngOpener* FindEngOpener(const QString& Key) {
  const auto it = Openers().find(Key);
  return it == Openers().end() ? nullptr : &it->second;
}

// The order matters: nObjects is set before AddItem compares against it, and ApplyRights runs
// after the menus, bars and status items exist, since most of these pointers have no initial
// value. Only the three export pointers start as null and may still be null there.
TFormMain::TFormMain(QWidget* Parent) : TContractMainForm(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  Arm = new TGrdArm(qApp);
  Arm->SetAsCurrent();
  ArmTitle = kEngTitle;
  Arm->SetTitle(kEngTitle);
  Arm->SetArmLabel(QStringLiteral("eng"));
  setWindowTitle(kEngTitle);
  ModelessWindows = true;
  // The rights of the technical part follow every rights load from now on.
  EngRightsInstance();
  GrdArmHooks::EditSettings = [] { return EditEngSettings(); };

  // Kept as the anchor for insertMenu below, which puts the six menus in front of the
  // configuration menu in list order.
  QAction* before = NMFConfig->menuAction();
  nObjects = AddSubmenu("nObjects", "Объекты");
  nObjList = AddItem(nObjects, "nObjList", "Список объектов");
  nFlatList = AddItem(nObjects, "nFlatList", "Список квартир");
  connect(nObjList, &QAction::triggered, this, [this] { OpenWindow<TGridEngObjAllFirm>(); });
  connect(nFlatList, &QAction::triggered, this, [this] { OpenWindow<TGridEngObjAllFlat>(); });

  nService = AddSubmenu("nService", "Обслуживание");
  nFitters = AddItem(nService, "nFitters", "Монтеры");
  nEngineers = AddItem(nService, "nEngineers", "Инженеры");
  nRegl = AddItem(nService, "nRegl", "Регламент");
  nZamer = AddItem(nService, "nZamer", "Замеры");
  nSchedTmp = AddItem(nService, "nSchedTmp", "Шаблон графика обслуживания ");

  nEquip = AddSubmenu("nEquip", "Оборудование");
  nAprs = AddItem(nEquip, "nAprs", "Приборы");
  nClues = AddItem(nEquip, "nClues", "Ключи");
  nFrontiers = AddItem(nEquip, "nFrontiers", "Рубежи");
  nCross = AddItem(nEquip, "nCross", "Кроссировка");
  nSrbSep = nEquip->addSeparator();
  nSrb = AddItem(nEquip, "nSrb", "Ложные сработки");

  nInspect = AddSubmenu("nInspect", "Обследование");
  nInsActs = AddItem(nInspect, "nInsActs", "Акты обследований");
  nSugs = AddItem(nInspect, "nSugs", "Предложения");
  nSugCtrl = AddItem(nInspect, "nSugCtrl", "Контроль");
  nInsStat = AddItem(nInspect, "nInsStat", "Статистика обследования");
  nInsScreen = AddItem(nInspect, "nInsScreen", "Экран-график обследований");

  nReports = AddSubmenu("nReports", "Отчеты");
  nRepOps = AddItem(nReports, "nRepOps", "Наличие средств ОПС");
  nRepUU = AddItem(nReports, "nRepUU", "Распределение УУ");
  nRepStates = AddItem(nReports, "nRepStates", "Изменение состояний объектов");
  nCrossJrnSep = nReports->addSeparator();
  nCrossJrn = AddItem(nReports, "nCrossJrn", "Журнал кроссировки");
  nFreeClues = AddItem(nReports, "nFreeClues", "Свободные ключи");
  nFalseAnalysisSep = nReports->addSeparator();
  nFalseAnalysis = AddItem(nReports, "nFalseAnalysis", "Анализ ложных сработок");
  nFalseByMonths = AddItem(nReports, "nFalseByMonths", "Детализация ложных сработок по месяцам");
  nFalseOfYear = AddItem(nReports, "nFalseOfYear", "Ложные сработки за год");
  nFlatJrnSep = nReports->addSeparator();
  nFlatJrn = AddItem(nReports, "nFlatJrn", "Журнал учета охраняемых квартир");
  // The two report items stand right after "Анализ ложных сработок".
  const QList<QAction*> reports = nReports->actions();
  // The list was copied before the two new items were made, so value(at + 1) is still
  // nFalseByMonths for both inserts. Each goes directly before it, which gives nFalseAnalysis,
  // nRepSrbAll, nRepSrbOnPeriod, nFalseByMonths. Were nFalseAnalysis the last item, value() would
  // give null and insertAction would append.
  const int at = int(reports.indexOf(nFalseAnalysis));
  nRepSrbAll = new QAction(QStringLiteral("Сработки по объектам и квартирам"), nReports);
  nRepSrbAll->setObjectName(QStringLiteral("nRepSrbAll"));
  // Always there, with its print, preview, settings and template kinds.
  nRepSrbOnPeriod = RepCfgList().CreateMenuItem(nReports, QStringLiteral("RepSrabOnPeriod"), [](QObject* Sender) {
    // The kind comes from the entry that was clicked, one of 1, 2, 6 and 7; a sender of another
    // type is ignored.
    if (auto* item = dynamic_cast<TRepMenuItem*>(Sender)) RunRepSrabOnPeriod(item->Kind);
  }, {1, 2, 6, 7});
  nRepSrbOnPeriod->setText(QStringLiteral("Анализ причин сработок по периодам"));
  nRepSrbOnPeriod->setObjectName(QStringLiteral("nRepSrbOnPeriod"));
  nReports->insertAction(reports.value(at + 1), nRepSrbAll);
  nReports->insertAction(reports.value(at + 1), nRepSrbOnPeriod);
  connect(nRepSrbAll, &QAction::triggered, this, [this] { RunOpener(nRepSrbAll); });

  nUtils = AddSubmenu("nUtils", "Утилиты");
  nCheckAgo = AddItem(nUtils, "nCheckAgo", "Сверка по состоянию с дог.объектами");
  nCheckMns = AddItem(nUtils, "nCheckMns", "Сверка по состоянию с видами охраны");
  nShowQRSep = nUtils->addSeparator();
  nShowQR = nUtils->addAction(QStringLiteral("Просмотр отчетов"));
  nShowQR->setObjectName(QStringLiteral("nShowQR"));
  connect(nShowQR, &QAction::triggered, this, [] { ShowQueryGrid(nullptr, QStringLiteral("Просмотр отчетов")); });
  for (QMenu* m : {nObjects, nService, nEquip, nInspect, nReports, nUtils}) menuBar()->insertMenu(before, m);

  nCfgArm = NMFConfig->addAction(QStringLiteral("Конфигурация АРМа"));
  nCfgArm->setObjectName(QStringLiteral("nCfgArm"));
  connect(nCfgArm, &QAction::triggered, this, [this] {
    if (Arm->EditProgramSettings()) Arm->SaveSectionSettings();
  });
  NMFConfig->addSeparator();
  nPrintCfg = NMFConfig->addMenu(QStringLiteral("Настройка печати"));
  nPrintCfg->setObjectName(QStringLiteral("nPrintCfg"));
  NMFConfig->addSeparator();
  nExcelRepSet = NMFConfig->addAction(QStringLiteral("Настройка Excel отчетов"));
  nExcelRepSet->setObjectName(QStringLiteral("nExcelRepSet"));
  connect(nExcelRepSet, &QAction::triggered, this, [this] { OpenXLReportList(nExcelRepSet, this, QStringLiteral("Техническая"), ModelessWindows); });

  BtnBar = new QToolBar(QStringLiteral("Главное меню"), this);
  BtnBar->setObjectName(QStringLiteral("BtnBar"));
  addToolBar(Qt::TopToolBarArea, BtnBar);
  MDIBar = new QToolBar(QStringLiteral("Главное меню"), this);
  MDIBar->setObjectName(QStringLiteral("MDIBar"));
  MDIBar->addAction(NMFWindows->menuAction());
  addToolBar(Qt::TopToolBarArea, MDIBar);
  BtnBar->setVisible(false);
  MDIBar->setVisible(false);
  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет"));
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь"));
  ApplyRights();
  resize(1100, 700);
}

// The hook is global and outlives the window, so it is cleared here.
TFormMain::~TFormMain() { GrdArmHooks::EditSettings = nullptr; }

// Items of nObjects are not wired to the opener table, because the constructor connects them to
// their windows directly; a new item in that menu needs its own connect. Items of the other menus
// find their opener by Name.
QAction* TFormMain::AddItem(QMenu* Menu, const char* Name, const char* Caption) {
  QAction* a = NewMenuItem(Menu, Name, Caption);
  if (Menu != nObjects) connect(a, &QAction::triggered, this, [this, a] { RunOpener(a); });
  return a;
}

QMenu* TFormMain::AddSubmenu(const char* Name, const char* Caption) {
  return NewSubmenu(this, Name, Caption);
}

// The lookup happens at the click, so the opener registered at that moment runs; without one the
// click does nothing.
void TFormMain::RunOpener(QAction* Item) {
  if (const TEngOpener* open = FindEngOpener(Item->objectName())) (*open)(this);
}

void TFormMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 3 << 3500 << 0 << 108 << 109 << 103 << 0 << 602 << 612 << 3001 << 0 << 113 << 617 << 609 << 0 << 604
          << 605 << 616 << 607 << 606;
}

// Can run repeatedly: the nExport test keeps a second call from adding the export items twice.
// ApplyRights comes last so that it also covers items just added. With no current database the
// user name is left empty.
void TFormMain::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  BtnBar->setVisible(false);
  MDIBar->setVisible(false);
  const TEngRights* r = EngRightsInstance();
  // The export items come only with the export table and the export right.
  if (!nExport && Arm->HasAgrExpRec() && r->ExportAllowed) {
    nExportSep = NMFConfig->addSeparator();
    nExport = NMFConfig->addAction(QStringLiteral("Экспорт"));
    nExport->setObjectName(QStringLiteral("nExport"));
    nExportCfg = NMFConfig->addAction(QStringLiteral("Настройка экспорта"));
    nExportCfg->setObjectName(QStringLiteral("nExportCfg"));
    for (QAction* a : {nExport, nExportCfg}) connect(a, &QAction::triggered, this, [this, a] { RunOpener(a); });
  }
  const bool budget = AgrSets().HasBudCode;
  EBudget->setVisible(budget);
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  ButtonBar->setEnabled(false);
  ApplyRights();
}

// Recomputes the state from scratch, so it can be called after any change of rights or openers.
// Items are settled first, then the separators that depend on them, then the menu titles; a
// changed order would judge separators and titles by old visibility. QAction::isVisible reads the
// action's own flag, so this works before the window is shown.
void TFormMain::ApplyRights() {
  const TEngRights* r = EngRightsInstance();
  // These two items are greyed without the right, not hidden like the rest.
  nObjList->setEnabled(r->ObjectsAbove(1, 0));
  nFlatList->setEnabled(r->ObjectsAbove(2, 0));
  // Items of windows not registered here stay hidden.
  for (QMenu* m : {nService, nEquip, nInspect, nReports, nUtils})
    for (QAction* a : m->actions())
      if (!a->isSeparator() && a != nShowQR && a != nRepSrbOnPeriod) a->setVisible(Opens(a));
  // The loop above looked at openers alone; here the right narrows the result, so an item needs
  // both.
  const bool cross = r->CrossAbove(0);
  nCross->setVisible(cross && Opens(nCross));
  nCrossJrn->setVisible(cross && Opens(nCrossJrn));
  nFreeClues->setVisible(cross && Opens(nFreeClues));
  nCrossJrnSep->setVisible(nCrossJrn->isVisible() || nFreeClues->isVisible());
  const bool alarms = r->FalseAlarmsAbove(0);
  nSrb->setVisible(alarms && Opens(nSrb));
  nSrbSep->setVisible(nSrb->isVisible());
  nFalseAnalysis->setVisible(alarms && Opens(nFalseAnalysis));
  // The separator stays while at least one of the three items below it shows: without the alarm
  // right nFalseAnalysis goes, but a visible nRepSrbOnPeriod still keeps the line.
  nFalseAnalysisSep->setVisible(nFalseAnalysis->isVisible() || nRepSrbAll->isVisible() || nRepSrbOnPeriod->isVisible());
  nFlatJrnSep->setVisible(nFlatJrn->isVisible());
  nShowQRSep->setVisible(nCheckAgo->isVisible() || nCheckMns->isVisible());
  for (QAction* a : {nExport, nExportCfg})
    if (a) a->setVisible(Opens(a));
  // The separator and both export items are created together, so testing the separator covers all
  // three pointers.
  if (nExportSep) nExportSep->setVisible(nExport->isVisible() || nExportCfg->isVisible());
  const bool started = Arm->Started;
  nCfgArm->setVisible(started);
  nShowQR->setVisible(started);
  // The started test comes first, so the table is not looked up before the workstation has
  // started.
  nExcelRepSet->setVisible(started && ::TableExists(QStringLiteral("XLReportHdr"), CurrentDatabaseName()));
  // QMenu::isEmpty counts visible actions only, so a submenu whose entries are all hidden
  // disappears too.
  nPrintCfg->menuAction()->setVisible(!nPrintCfg->isEmpty());
  for (QMenu* m : {nService, nEquip, nInspect, nReports}) {
    // A menu with nothing but separators left loses its title. nObjects and nUtils are not in this
    // list and keep theirs.
    bool any = false;
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    m->menuAction()->setVisible(any);
  }
}
