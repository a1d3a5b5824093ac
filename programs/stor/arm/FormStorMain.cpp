/*
 * Builds the main window of the stor workplace: its menus, its status bar and the rules for which
 * items show. Many items have their action in another module, which registers an opener under the
 * item's object name; an item marked as later is visible only while such an opener exists. The
 * constructor makes the fixed items, and BuildRefMenu adds what depends on the data, above all the
 * menus of card files and documents taken from the stor section. ApplyVisibility then decides what
 * is shown and must run after any change to the items. Reports must be registered before the
 * window is made, openers only before visibility is next applied.
 */
#include "FormStorMain.h"

#include "AmbDatabase.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FormBudSel.h"
#include "FormFirmCode.h"
#include "MenuBuh.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "StorArm.h"
#include "StorDef.h"
#include "StorMenu.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLReportGrid.h"
#include "ReportConfig.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

// Made on the first call, so a module may register from a static initializer whatever the order in
// which the files are initialized.
QHash<QString, TStorMenuOpener>& Openers() {
  static QHash<QString, TStorMenuOpener> openers;
  return openers;
}

// What AddItem needs to turn a plain item into a report item: the report's name, its kinds, and
// the function that gets the chosen kind.
struct TMenuReport {
  QString ReportName;
  QList<int> Kinds;
  TStorMenuReport Click;
};

QHash<QString, TMenuReport>& Reports() {
  static QHash<QString, TMenuReport> reports;
  return reports;
}

// These numbers find the references of card file and document descriptions, and are also kept as
// the tag of their menu items.
constexpr int kCardDefRef = 309;
constexpr int kDocDefRef = 310;

// Separators do not count, so a menu with nothing but separators is taken as empty.
bool AnyVisible(QMenu* Menu) {
  for (QAction* a : Menu->actions())
    if (!a->isSeparator() && a->isVisible()) return true;
  return false;
}

}  // namespace

// A second registration under the same name replaces the first.
void RegisterStorMenuOpener(const QString& ItemName, const TStorMenuOpener& Opener) { Openers().insert(ItemName, Opener); }

void RegisterStorMenuReport(const QString& ItemName, const QString& ReportName, const QList<int>& Kinds, const TStorMenuReport& Click) {
  // AddItem looks here only while the window is being built, so a report registered after that
  // does not reach its item.
  Reports().insert(ItemName, {ReportName, Kinds, Click});
  // Visible like any item with an opener; the kinds do the work.
  RegisterStorMenuOpener(ItemName, [](TFormMain*) {});
}

// An opener registered empty counts as none, so the caller may call any result that is not null.
// The pointer leads into the hash and is to be used at once: a later registration may move the
// entries.
const TStorMenuOpener* FindStorMenuOpener(const QString& ItemName) {
  auto it = Openers().constFind(ItemName);
  return it == Openers().constEnd() || !*it ? nullptr : &*it;
}

// With Later the item joins FLater, and its visibility depends on an opener. A report item gets
// the submenu of its kinds and no click handler; another item gets a handler that looks for its
// opener. Without Later the caller connects the action itself.
QAction* TFormMain::AddItem(QMenu* Menu, const char* Name, const char* Caption, bool Later) {
  QAction* a = NewMenuItem(Menu, Name, Caption);
  if (Later) {
    FLater.insert(a);
    const auto report = Reports().constFind(a->objectName());
    if (report != Reports().constEnd()) {
      // The function is copied, so the lambda does not depend on the entry staying in the hash.
      const TStorMenuReport click = report->Click;
      TRepMenuItem* item = RepCfgList().CreateMenuItem(
          this, report->ReportName, [click](QObject* Sender) { click(static_cast<TRepMenuItem*>(Sender)->Kind); }, report->Kinds);
      if (item->menu()) a->setMenu(item->menu());
      return a;
    }
    // The opener is searched for at the click, not here, so it may be registered after the window
    // is made.
    connect(a, &QAction::triggered, this, [this, a] {
      if (const TStorMenuOpener* open = FindStorMenuOpener(a->objectName())) (*open)(this);
    });
  }
  return a;
}

TFormMain::TFormMain(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  ModelessWindows = true;
  WindowCloseAction = 2;
  Arm = new TStorArm(qApp);
  Arm->SetAsCurrent();
  setWindowTitle(ArmTitle);

  // Each menu is inserted before this same action, so the menus stand to the left of the
  // references in the order they are created.
  QAction* before = NMFRef->menuAction();
  auto menu = [&](const char* Name, const char* Caption) {
    QMenu* m = NewSubmenu(this, Name, Caption);
    menuBar()->insertMenu(before, m);
    return m;
  };
  nPayDocs = menu("nPayDocs", "Пл.документы");
  nBills = AddItem(nPayDocs, "nBills", "Счета-фактуры");
  nPays = AddItem(nPayDocs, "nPays", "Платежи");

  nSpr = menu("nSpr", "Справки");
  nMoveNom = AddItem(nSpr, "nMoveNom", "Движение материалов по картотеке");
  nCardRest = AddItem(nSpr, "nCardRest", "Наличие материалов по картотеке");
  nMainBookDif = AddItem(nSpr, "nMainBookDif", "Сверка с главной книгой");
  nPrvByDoc = AddItem(nSpr, "nPrvByDoc", "Проводки по документам");
  nWriJournal = AddItem(nSpr, "nWriJournal", "Журнал списания");
  nWriVed = AddItem(nSpr, "nWriVed", "Ведомость списания");
  // Inactive items: hidden for good.
  for (const char* caption : {"Журнал заготовления", "Расход по документам", "Расход по Заказам/Подотчетникам", "Неоплаченные",
                              "Расшифровка НДС", "Материалы в пути"})
    InactiveItems << nSpr->addAction(QString::fromUtf8(caption));
  QMenu* expense = nSpr->addMenu(QStringLiteral("Расход"));
  for (const char* caption : {"Расход по группам", "Расход по балансовым счетам", "Расход по цехам", "Расход по складам",
                              "Расход по заказам", "Расход в подотчет", "Расход по статьям затрат"})
    expense->addAction(QString::fromUtf8(caption));
  // Hiding the submenu's own action takes its seven items away with it, so they are not listed one
  // by one.
  InactiveItems << expense->menuAction() << nSpr->addAction(QStringLiteral("Приход по заказам"));

  nVed = menu("nVed", "Ведомости");
  nAllOb = AddItem(nVed, "nAllOb", "Обороты по счетам");
  nCardOb = AddItem(nVed, "nCardOb", "Оборотная по картотеке");
  nOAVed = AddItem(nVed, "nOAVed", "Обороты корреспондент/счета");
  nVedAp = AddItem(nVed, "nVedAp", "Списание на основные ср-ва");
  nInvenVed = AddItem(nVed, "nInvenVed", "Инвентаризационная по картотеке");
  InactiveItems << nVed->addAction(QStringLiteral("Оборотная ведомость"));
  nVed->addSeparator();
  // This item waits for no opener: BuildRefMenu binds it to a report point, and ApplyVisibility
  // can only hide it.
  nVedExcel = AddItem(nVed, "nVedExcel", "Excel отчеты", false);
  nDragOpis = AddItem(nVed, "nDragOpis", "Инвентаризационная опись по драг. металлам");
  nDragMove = AddItem(nVed, "nDragMove", "Сведения об остатках, поступлении и расходе драг.металлов");

  // The estimators' references and documents; the estimates module brings their windows.
  nSmeta = menu("nSmeta", "Сметы");
  // These items have no members of their own; modules reach them by object name, so a changed name
  // here cuts the item off from its opener.
  for (const auto& [name, caption] : {std::pair{"nSmType", "Типы смет"}, std::pair{"nSmNu", "Расчетные коды"},
                                      std::pair{"nSmPrz", "Признаки"}, std::pair{"nSmCntType", "Типы договоров (сметы)"},
                                      std::pair{"nSmWSmeta", "Типы текстов смет"}, std::pair{"nSmWAct", "Типы текстов актов"},
                                      std::pair{"nSmWrk", "Список работ"}, std::pair{"nSmTempl", "Типовые сметы"},
                                      std::pair{"nSmHdr", "Сметы"}, std::pair{"nSmAct", "Акты"}, std::pair{"nSmCnt", "Договоры"}})
    AddItem(nSmeta, name, caption);

  // A plain action on the menu bar, without a submenu: a click opens the menu of accounting
  // entries directly.
  nProv = new QAction(QStringLiteral("Проводки"), this);
  nProv->setObjectName(QStringLiteral("nProv"));
  menuBar()->insertAction(before, nProv);
  connect(nProv, &QAction::triggered, this, [] { ShowBuhMenu(TFormClass::Of<TmenuBuh>()); });

  NMFConfig->addSeparator();
  // The items made with false are served by this window and are connected below or bound later;
  // nBilCfg is one that waits for an opener.
  nBudget = AddItem(NMFConfig, "nBudget", "Бюджет", false);
  nCardDef = AddItem(NMFConfig, "nCardDef", "Описание картотеки", false);
  nCardDef->setProperty("tag", kCardDefRef);
  nDocDef = AddItem(NMFConfig, "nDocDef", "Описание документов", false);
  nDocDef->setProperty("tag", kDocDefRef);
  nArmCfg = AddItem(NMFConfig, "nArmCfg", "Конфигурация АРМа", false);
  nCurFirm = AddItem(NMFConfig, "nCurFirm", "Текущие реквизиты", false);
  nBilCfg = AddItem(NMFConfig, "nBilCfg", "Настройка пл.документов");
  nPrintCfg = NMFConfig->addMenu(QStringLiteral("Настройка печати"));
  nPrintCfg->setObjectName(QStringLiteral("nPrintCfg"));
  nExcelReports = AddItem(NMFConfig, "nExcelReports", "Excel отчеты", false);
  nImport = NMFConfig->addMenu(QStringLiteral("Импорт"));
  nImport->setObjectName(QStringLiteral("nImport"));
  for (const auto& [name, caption] : {std::pair{"nImp1C", "Импорт из файла выгрузки номенклатуры 1С"},
                                      std::pair{"nImpFile", "Импорт из файла"}, std::pair{"nCouBud", "Сведение бюджетов"},
                                      std::pair{"nCouSkl", "Сведение складов"}, std::pair{"nCouIzm", "Сведение едениц измерения"},
                                      std::pair{"nCouSbd", "Сведение подразделений"}, std::pair{"nCouEmp", "Сведение сотрудников"},
                                      std::pair{"nCouPlan", "Сведение плана счетов"}, std::pair{"nCouCard", "Сведение типов картотек"},
                                      std::pair{"nImpEnd", "Завершение импорта (картотеки)"}})
    AddItem(nImport, name, caption);

  connect(nBudget, &QAction::triggered, this, [] { ChangeBudgetDialog(); });
  connect(nCardDef, &QAction::triggered, this, [this] { EditCardDefs(); });
  connect(nDocDef, &QAction::triggered, this, [this] { EditDocDefs(); });
  connect(nArmCfg, &QAction::triggered, this, [this] { ConfigureArm(); });
  connect(nCurFirm, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nExcelReports, &QAction::triggered, this,
          [this] { OpenXLReportList(nExcelReports, this, kStorRightsGroup, ModelessWindows, WindowCloseAction); });

  for (QAction* a : InactiveItems) a->setVisible(false);

  StatusBar = NewStatusBar("StatusBar");
  EBudget = AddStatusItem(StatusBar, "EBudget", QStringLiteral("Бюджет: Не определен"));
  EPlace = AddStatusItem(StatusBar, "EPlace", QStringLiteral("Раб.место: "));
  EShuser = AddStatusItem(StatusBar, "EShuser", QStringLiteral("Пользователь: "));
  PPlan = AddStatusLabel(StatusBar, "PPlan", QStringLiteral(" План счетов: "));

  // The two sources have no table yet; BuildRefMenu attaches it. After that a change of the budget
  // or the plan record refreshes the status bar.
  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [this](TFldRec*) { UpdateStatus(); };
  BuhDS = new TRecSource;
  BuhDS->OnRecordChanged = [this](TFldRec*) { UpdateStatus(); };
  resize(1100, 700);
}

TFormMain::~TFormMain() {
  // The sources belong to the window and their callbacks hold this, so they must not outlive it.
  delete BudDS;
  delete BuhDS;
}

bool TFormMain::StartWorkstation() {
  return TCustomMainForm::StartWorkstation();
}

void TFormMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  // Added after the numbers of the base class; 3203 is kMetalKindsRef, the reference of metal
  // kinds that the metals grid joins.
  Numbers << 1 << 2 << 3 << 23 << 0 << 101 << 102 << 6 << 7 << 0 << 5 << 120 << 121 << 3203 << 8 << 0;
}

void TFormMain::RegisterRightGroups() {
  TCustomMainForm::RegisterRightGroups();
  // The hook may be unset, and then no group of this window is added. The group of estimates is
  // added only when the workplace uses them.
  if (!MainFormHooks::AddRightGroup) return;
  MainFormHooks::AddRightGroup(kStorRightsGroup);
  if (Arm->UseSmeta) MainFormHooks::AddRightGroup(QStringLiteral("Сметы"));
  MainFormHooks::AddRightGroup(QStringLiteral("Бухгалтерские проводки"));
}

// Can run more than once. The card menu is built before the document menu, whose place depends on
// it, and visibility is applied last, because it counts the items that the earlier steps have made
// or shown.
void TFormMain::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  // The table is attached once; if the record is not there yet, the next call tries again.
  if (!BudDS->TableRec())
    if (TTableRec* r = BudgetChoiceRecord()) BudDS->SetTableRec(r);
  if (!BuhDS->TableRec())
    if (TTableRec* r = PlanIdRec()) BuhDS->SetTableRec(r);
  UpdateStatus();
  TStorSection* section = FindStorSection();
  if (section) section->IsUsed();
  BuildCardMenu();
  BuildDocMenu();
  setWindowTitle(ArmTitle);
  BuildPrintCfgMenu(nPrintCfg, true);
  // An item of a point without reports would do nothing: it shows once a report is put there.
  XLReportPoints()->BindControl(QStringLiteral("MainMenuPoint"), nVedExcel, nullptr, nullptr, false, nullptr, true);
  ApplyVisibility();
}

void TFormMain::BuildCardMenu() {
  TStorSection* section = FindStorSection();
  // Without a section, with DocLevel at 0 or below, or with no module to open a card file, the
  // menu is built from an empty list with no item factory.
  if (!section || section->DocLevel <= 0 || !StorMainHooks::OpenCardFile) {
    BuildDefMenu(TCardDefList(), menuBar(), QString(), nullptr, nCard, 0);
  } else {
    BuildDefMenu(section->CardDefs(), menuBar(), QStringLiteral("Картотека"),
                 [](QObject* Owner) {
                   auto* item = new TMIGridByCode(Owner);
                   // The hook is tested again at the click, since the item may outlive the state
                   // in which the menu was built.
                   item->OnOpenByCode = [](int Code) {
                     if (StorMainHooks::OpenCardFile) StorMainHooks::OpenCardFile(Code);
                   };
                   return item;
                 },
                 nCard, 0);
  }
  // The number of card files in use decides on several items of other menus, so their visibility
  // is worked out again.
  ApplyVisibility();
}

// Works like BuildCardMenu, but with the document list and the journal hook. It goes to position 1
// when the card menu exists and to 0 when it does not, so BuildCardMenu must have set nCard before
// this runs.
void TFormMain::BuildDocMenu() {
  TStorSection* section = FindStorSection();
  if (!section || section->DocLevel <= 0 || !StorMainHooks::OpenDocJournal) {
    BuildDefMenu(TDocDefList(), menuBar(), QString(), nullptr, nDocs, 1);
    return;
  }
  BuildDefMenu(section->DocDefs(), menuBar(), QStringLiteral("Документы"),
               [](QObject* Owner) {
                 auto* item = new TMIGridByCode(Owner);
                 item->OnOpenByCode = [](int Code) {
                   if (StorMainHooks::OpenDocJournal) StorMainHooks::OpenDocJournal(Code);
                 };
                 return item;
               },
               nDocs, nCard ? 1 : 0);
}

// The order matters: items are first shown or hidden by their openers, then further conditions
// only hide some of them, and the top menus come last because each shows if it has a visible item.
void TFormMain::ApplyVisibility() {
  TStorSection* section = FindStorSection();
  const bool cards = section && section->CardDefs().UsedCount() > 0;
  for (QAction* a : FLater) a->setVisible(FindStorMenuOpener(a->objectName()) != nullptr);
  // Only hides: with cards in use these items keep what their openers gave them in the loop above.
  for (QAction* a : {nMoveNom, nCardRest, nCardOb, nInvenVed, nOAVed, nVedAp})
    if (!cards) a->setVisible(false);
  // Without a section the setup is allowed, yet each item also needs its reference to exist.
  const bool setup = !section || section->CanSetupCardFiles;
  nCardDef->setVisible(setup && FindRefByNumber(kCardDefRef));
  nDocDef->setVisible(setup && FindRefByNumber(kDocDefRef));
  // Stays false when the report tables do not exist, and the rights are then not asked for.
  bool canEditReports = false;
  if (XLReportTablesExist()) {
    const TActionSet rights = GetXLReportRights(kStorRightsGroup);
    canEditReports = rights.test(size_t(actChange));
  }
  nExcelReports->setVisible(canEditReports);
  // Hides the item but never shows it, so what the binding in BuildRefMenu decided stays in force
  // when the tables exist.
  if (!XLReportTablesExist()) nVedExcel->setVisible(false);
  nImport->menuAction()->setVisible(section && section->CanEditOpening && AnyVisible(nImport));
  // The item is found by name among the children of the import menu, as it has no member. It stays
  // only when OwnCouNo gives 100.
  if (QAction* head = nImport->findChild<QAction*>(QStringLiteral("nImp1C")); head && OwnCouNo() != 100) head->setVisible(false);
  for (QAction* a : InactiveItems) a->setVisible(false);
  for (QMenu* m : {nPayDocs, nSpr, nVed, nPrintCfg}) m->menuAction()->setVisible(AnyVisible(m));
  // Estimates need both the workplace setting and at least one item with an opener.
  nSmeta->menuAction()->setVisible(Arm->UseSmeta && AnyVisible(nSmeta));
}

// Works at any moment, also before a budget, a section or a database exists: a missing budget
// gives the words for undefined, a missing place or user leaves the text after the colon empty.
void TFormMain::UpdateStatus() {
  const QString bud = CurrentBudName();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  TStorSection* section = FindStorSection();
  EPlace->setText(QStringLiteral("Раб.место: ") + (section ? section->GetPlace() : QString()));
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->LoginName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  PPlan->setText(QStringLiteral(" План счетов: ") + CurrentPlanId() + QStringLiteral("   ") + CouName(OwnCouNo()));
  // Disabling the bar disables the widgets on it too, so they only show text and take no input.
  StatusBar->setEnabled(false);
}

// Rebuilds the menus only if the dialog was accepted and the workplace changed. The comparison
// ignores case: a change from Sklad to SKLAD rebuilds nothing.
void TFormMain::ConfigureArm() {
  TStorSection* section = FindStorSection();
  if (!section) return;
  const QString before = section->GetPlace();
  if (!section->Configure()) return;
  if (section->GetPlace().compare(before, Qt::CaseInsensitive) == 0) return;
  // The section reloaded its lists when its workplace changed.
  BuildCardMenu();
  BuildDocMenu();
  UpdateStatus();
}

void TFormMain::EditCardDefs() {
  if (TCustomRef* ref = FindRefByNumber(kCardDefRef)) ref->OpenWindow(nullptr, 0);
  if (TStorSection* section = FindStorSection()) {
    // Switching the list off and on makes it load again, so the menu below is built from the
    // edited descriptions and not from the rows held before.
    section->CardDefs().SetActive(false);
    section->CardDefs().SetActive(true);
  }
  BuildCardMenu();
}

void TFormMain::EditDocDefs() {
  if (TCustomRef* ref = FindRefByNumber(kDocDefRef)) ref->OpenWindow(nullptr, 0);
  if (TStorSection* section = FindStorSection()) {
    // The same reload for the documents; the card menu is not touched, so nCard still gives the
    // right position.
    section->DocDefs().SetActive(false);
    section->DocDefs().SetActive(true);
  }
  BuildDocMenu();
}
