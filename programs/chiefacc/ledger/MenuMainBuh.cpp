#include "MenuMainBuh.h"

#include "AmbApplication.h"
#include "AmbFormList.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "ChiefaccArm.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FormFirmCode.h"
#include "GridUD.h"
#include "HeadRight.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

QAction* Item(QMenu* Menu, const char* Name, const QString& Caption) {
  QAction* a = Menu->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  return a;
}

QMenu* Submenu(QWidget* Owner, const char* Name, const QString& Caption) {
  auto* m = new QMenu(Caption, Owner);
  m->setObjectName(QLatin1String(Name));
  m->menuAction()->setObjectName(QLatin1String(Name));
  return m;
}

bool AnyItemVisible(const QMenu* Menu) {
  for (const QAction* a : Menu->actions())
    if (a->isVisible() && !a->isSeparator()) return true;
  return false;
}

}  // namespace

TmenuMainBuh::TmenuMainBuh(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("menuMainBuh"));
  Arm = new TChiefaccArm(this);
  Arm->SetAsCurrent();
  Arm->SetTitle(QStringLiteral("Итогар"));
  if (HasAmbrelSwitch(ProgramArguments())) ChiefaccMesOptions().AskOnNew = true;
  setWindowTitle(ChiefaccRightGroup());
  ModelessWindows = true;
  WindowCloseAction = 2;

  QMenuBar* bar = menuBar();
  QAction* refs = NMFRef->menuAction();
  nDocs = new QAction(QStringLiteral("Документы"), this);
  nDocs->setObjectName(QStringLiteral("nDocs"));
  bar->insertAction(refs, nDocs);
  connect(nDocs, &QAction::triggered, this, [this] { OpenDocuments(); });
  nDocsMenu = Submenu(this, "nDocsMenu", QStringLiteral("Документы"));
  nDocsDocs = Item(nDocsMenu, "nDocsDocs", QStringLiteral("Документы"));
  nZabal = Item(nDocsMenu, "nZabal", QStringLiteral("Невостребованная задолженность"));
  connect(nDocsDocs, &QAction::triggered, this, [this] { OpenDocuments(); });

  nLim = Submenu(this, "nLim", QStringLiteral("Лимиты"));
  nLimRbs = Item(nLim, "nLimRbs", QStringLiteral("Бюджетные данные РБС/ГРБС/ГАИФ"));
  nLimPbs = Item(nLim, "nLimPbs", QStringLiteral("Бюджетные данные ПБС/АИФ"));
  nLimRas = Item(nLim, "nLimRas", QStringLiteral("Расходные расписания"));
  bar->insertMenu(refs, nLim);

  nExcel = Submenu(this, "nExcel", QStringLiteral("Excel"));
  bar->insertMenu(refs, nExcel);
  nExcel->menuAction()->setVisible(false);

  QAction* config = NMFConfig->menuAction();
  nService = Submenu(this, "nService", QStringLiteral("Сервис"));
  nLostOst = Item(nService, "nLostOst", QStringLiteral("Потерянные остатки"));
  nLostAcc = Item(nService, "nLostAcc", QStringLiteral("Проводки с потерянными счетами"));
  bar->insertMenu(config, nService);

  nArh = Submenu(this, "nArh", QStringLiteral("Архив"));
  nClosePeriod = Item(nArh, "nClosePeriod", QStringLiteral("Закрытие периода"));
  nDelOst = Item(nArh, "nDelOst", QStringLiteral("Удаление остатков"));
  nHistory = nullptr;
  nArh->addSeparator();
  nMoveChart = Item(nArh, "nMoveChart", QStringLiteral("Переход на новый план счетов"));
  nAccChg = Item(nArh, "nAccChg", QStringLiteral("Изменение счетов"));
  nPlans = Item(nArh, "nPlans", QStringLiteral("Планы счетов"));
  bar->insertMenu(config, nArh);
  connect(nArh, &QMenu::aboutToShow, this, [this] { nArhSelect(); });

  nAccGroups = new QAction(QStringLiteral("Группы счетов"), NMFRef);
  nAccGroups->setObjectName(QStringLiteral("nAccGroups"));
  nAccGrpSetup = new QAction(QStringLiteral("Настройка групп счетов"), NMFRef);
  nAccGrpSetup->setObjectName(QStringLiteral("nAccGrpSetup"));
  nShpz = new QAction(QStringLiteral("Справочник ШПЗ"), NMFRef);
  nShpz->setObjectName(QStringLiteral("nShpz"));
  connect(NMFRef, &QMenu::aboutToShow, this, [this] { nSprSelect(); });

  // Configuration: the centre rights third, then the legal entity, the style and the printing.
  nCouRights = new QAction(QStringLiteral("Доступы к изменению ЦОУ"), NMFConfig);
  nCouRights->setObjectName(QStringLiteral("nCouRights"));
  nCurFirm = new QAction(QStringLiteral("Текущие реквизиты"), NMFConfig);
  nCurFirm->setObjectName(QStringLiteral("nCurFirm"));
  nFonts = new QAction(QStringLiteral("Настройка шрифтов..."), NMFConfig);
  nFonts->setObjectName(QStringLiteral("nFonts"));
  nExcelReports = new QAction(QStringLiteral("Excel отчеты"), NMFConfig);
  nExcelReports->setObjectName(QStringLiteral("nExcelReports"));
  nExcelReports->setVisible(false);
  NMFConfig->insertAction(NMFFontPrnChg, nCouRights);
  NMFConfig->insertAction(NMFFontPrnChg, nCurFirm);
  NMFConfig->insertAction(NMFGridPP, nFonts);
  NMFConfig->addAction(nExcelReports);
  NMFGridPP->setText(QStringLiteral("Настройка печати таблиц"));
  connect(nCurFirm, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  // Both items open the one style window.
  connect(nFonts, &QAction::triggered, NMFFontPrnChg, &QAction::trigger);

  // The windows of these items come with later builds of the program.
  for (QAction* a : {nZabal, nLimRbs, nLimPbs, nLimRas, nLostOst, nLostAcc, nClosePeriod, nDelOst, nMoveChart, nAccChg, nPlans, nAccGroups,
                     nAccGrpSetup, nShpz, nCouRights})
    FUnbuilt.insert(a);
  resize(1000, 660);
}

TmenuMainBuh::~TmenuMainBuh() = default;

bool TmenuMainBuh::IsBuilt(QAction* Item) const { return Item && !FUnbuilt.contains(Item); }

void TmenuMainBuh::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << kDocTypeRef;
}

void TmenuMainBuh::RegisterRightGroups() {
  if (MainFormHooks::AddRightGroup) {
    MainFormHooks::AddRightGroup(QStringLiteral("Бухгалтерские проводки"));
    MainFormHooks::AddRightGroup(ChiefaccRightGroup());
    MainFormHooks::AddRightGroup(QStringLiteral("Справочники"));
  }
  if (MainFormHooks::InstallInspectorHook) MainFormHooks::InstallInspectorHook();
}

void TmenuMainBuh::FormShow() {
  TCustomMainForm::FormShow();
  if (!Arm->Started && TAmbApplication::MainForm() == this) return;
  // The start names the window by its title; the caption is the right group's name.
  setWindowTitle(ChiefaccRightGroup());
  ApplyVisibilityRules();
}

void TmenuMainBuh::ApplyVisibilityRules() {
  QList<QAction*> ruled{nClosePeriod, nDelOst, nMoveChart, nAccChg, nPlans, nCouRights, nLim->menuAction(), nDocs};
  if (nHistory) ruled << nHistory;
  for (QAction* a : ruled) a->setVisible(true);

  TBuhSection* buh = BuhSection();
  if (const TBuhRights* rights = BuhRights()) {
    if (!rights->Archive) {
      for (QAction* a : {nClosePeriod, nDelOst, nMoveChart, nAccChg}) a->setVisible(false);
    } else if (buh && buh->HasPlanHst() && !nHistory) {
      nHistory = new QAction(QStringLiteral("История закрытия"), nArh);
      nHistory->setObjectName(QStringLiteral("nHistory"));
      const QList<QAction*> items = nArh->actions();
      const int at = items.indexOf(nDelOst);
      if (at >= 0 && at + 1 < items.size()) nArh->insertAction(items.at(at + 1), nHistory);
      else nArh->addAction(nHistory);
      // Its window comes with the period closing.
      FUnbuilt.insert(nHistory);
    }
  }
  const bool moveChart = HeadRights && HeadRights->CanMoveChart;
  if (!moveChart)
    for (QAction* a : {nMoveChart, nAccChg, nPlans}) a->setVisible(false);
  nCouRights->setVisible(HeadRights && HeadRights->CanEditCouRights);
  if (OwnCouNo() != HeadCouNo())
    for (QAction* a : {nClosePeriod, nDelOst, nMoveChart, nAccChg}) a->setVisible(false);
  nLim->menuAction()->setVisible(OwnCouNo() == kHeadBodyCou);
  const TActionSet docRights = HeadRights ? HeadRights->DocRights : MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  const bool docs = InActionSet(actView, docRights);
  nDocs->setVisible(docs);
  nDocs->setMenu(docs && IsBuilt(nZabal) && TableExists(QStringLiteral("BuhZabal")) ? nDocsMenu : nullptr);

  for (QMenu* m : {nDocsMenu, nLim, nService, nArh})
    for (QAction* a : m->actions())
      if (!a->isSeparator() && !IsBuilt(a)) a->setVisible(false);
  for (QAction* a : {nAccGroups, nAccGrpSetup, nShpz, nCouRights})
    if (!IsBuilt(a)) a->setVisible(false);
  nArh->menuAction()->setVisible(AnyItemVisible(nArh));
  for (QMenu* m : {nLim, nService})
    if (!AnyItemVisible(m)) m->menuAction()->setVisible(false);
}

void TmenuMainBuh::nArhSelect() {
  TBuhSection* buh = BuhSection();
  if (IsBuilt(nPlans) && buh && !buh->HasPlanCfg()) nPlans->setVisible(false);
}

void TmenuMainBuh::nSprSelect() {
  TBuhSection* buh = BuhSection();
  const bool groups = buh && buh->UsesAccountGroups();
  const TBuhRights* rights = BuhRights();
  nAccGrpSetup->setVisible(IsBuilt(nAccGrpSetup) && groups && rights && InActionSet(actView, rights->PlanRights));
  nAccGroups->setVisible(IsBuilt(nAccGroups) && groups);
}

QWidget* TmenuMainBuh::OpenDocuments() {
  TGridUD* list = nullptr;
  FindOrCreateWindow(list, 0);
  int result = 0;
  if (list && MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  return list;
}

void TmenuMainBuh::CloseQuery(bool& CanClose) {
  // Not the framework's main window: no question before leaving.
  if (!MdiChildrenCloseQuery(MdiArea())) {
    CanClose = false;
    return;
  }
  FormCloseQuery(CanClose);
}

bool TmenuMainBuh::event(QEvent* Event) {
  const bool result = TCustomMainForm::event(Event);
  if (Event->type() == QEvent::WindowActivate && !FActivated) {
    FActivated = true;
    TVirtualArm* arm = CurrentVirtualArm();
    if (arm && arm->FindSection(QStringLiteral("MesSection")) && ChiefaccHooks::ShowPendingMessages) ChiefaccHooks::ShowPendingMessages();
  }
  return result;
}
