/*
 * Builds the main window of the assets program and routes its menu items to list windows, dialogs,
 * imports and hooks set by other libraries. The constructor makes the menus, the status line and
 * two record sources that watch the chosen budget and chart of accounts. StartWorkstation then
 * applies the user's rights and binds the Excel report item, while BuildRefMenu completes the
 * reference menu and gives the sources their records. Changes of period, budget or chart end in
 * UpdateStatus, which redraws the status line and sets the two month items.
 */
#include "FormMain.h"

#include "CardArchiveImport.h"
#include "FormOSImport.h"

#include "MFCalcAmort.h"

#include "AmbDatabase.h"
#include "ArmCfgForm.h"
#include "AssetsArm.h"
#include "AssetsSettings.h"
#include "EditSqlStrings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Firm.h"
#include "FormBudSel.h"
#include "GridConv.h"
#include "GridCouChgRef.h"
#include "StagedCardTransfer.h"
#include "GridCards.h"
#include "GridAvtMove.h"
#include "GridLoss.h"
#include "MFCalcAmort.h"
#include "MenuBuh.h"
#include "MfRight.h"
#include "MfSection.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "RecSource.h"
#include "ReportConfig.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLReportGrid.h"
#include "XLReportPoints.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace AssetsMainHooks {
// This hook and the four below are tested when their item is clicked, so they may be filled after
// the window is built; an empty one makes the click do nothing.
std::function<void(TFormMain* Main)> OpenHboShpz;
std::function<void(TFormMain* Main)> OpenMoveDoc;
std::function<void(TFormMain* Main)> OpenShzHdr;
std::function<void(TFormMain* Main)> OpenProvDoc;
std::function<void(TFormMain* Main)> OpenMove;
// Read once, in the TFormMain constructor, which copies the openers into the menu items. An entry
// added after the window exists has no effect on it.
std::map<QString, std::function<void(TFormMain* Main)>> OpenReport;
// Copied with RunDragMove in the TFormMain constructor, so both must be set before the window is
// made; an empty one leaves its item without a submenu of output kinds.
std::function<void(int Kind)> RunDragOpis;
std::function<void(int Kind)> RunDragMove;
}  // namespace AssetsMainHooks

namespace {

// A zero period stands for "none chosen" and must be caught before DecodeDate. The day is decoded
// but not shown: 1 March 2024 gives the name of month 3 and "2024".
QString PeriodText() {
  const TDateTime p = CalcPeriod();
  if (p.IsZero()) return QStringLiteral("Период: не определен");
  int y = 0, m = 0, d = 0;
  p.DecodeDate(y, m, d);
  return QStringLiteral("Период: ") + MonthNameNominative(m) + QLatin1Char(' ') + QString::number(y);
}

}  // namespace

TFormMain::TFormMain(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("FormMain"));
  SetAssetsOptions();
  // Given qApp and not this window as its parent, and left alone by the destructor.
  Arm = new TAssetsArm(qApp);
  Arm->SetAsCurrent();
  setWindowTitle(AssetsTitle());
  // "MDI": list windows open as MDI children, freed when closed.
  bool mdi = false;
  for (QString a : ProgramArguments().mid(1)) {
    a = a.trimmed();
    // One leading slash or dash is dropped and case is ignored, so "/mdi", "-MDI" and "mdi" mean
    // the same, while "--mdi" keeps a dash and does not match. The first argument, the program
    // itself, is skipped.
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('-'))) a = a.mid(1);
    mdi = mdi || a.compare(QLatin1String("MDI"), Qt::CaseInsensitive) == 0;
  }
  if (mdi) {
    ModelessWindows = true;
    WindowCloseAction = 2;
  }

  // The fixed anchor of the top-level menus: as each is inserted before it, they stand in the
  // order of the calls below, from the card file to the statements.
  QAction* before = NMFRef->menuAction();
  nCards = new QAction(QStringLiteral("Картотека"), this);
  nCards->setObjectName(QStringLiteral("nCards"));
  menuBar()->insertAction(before, nCards);

  nLossMenu = NewSubmenu(this, "nLossMenu", "Начисленный износ");
  nLoss = NewMenuItem(nLossMenu, "nLoss", "Начисленный износ");
  nLossAll = NewMenuItem(nLossMenu, "nLossAll", "Суммарный начисленный износ");
  nShzHdr = NewMenuItem(nLossMenu, "nShzHdr", "Распределение начислений по ШПЗ");
  nProvDoc = NewMenuItem(nLossMenu, "nProvDoc", "Распределенние проводок по документам");
  menuBar()->insertMenu(before, nLossMenu);

  nMoveMenu = NewSubmenu(this, "nMoveMenu", "Движение");
  nMoveDoc = NewMenuItem(nMoveMenu, "nMoveDoc", "Документы движения");
  nMove = NewMenuItem(nMoveMenu, "nMove", "Перемещения");
  menuBar()->insertMenu(before, nMoveMenu);

  nBuh = new QAction(QStringLiteral("Проводки"), this);
  nBuh->setObjectName(QStringLiteral("nBuh"));
  menuBar()->insertAction(before, nBuh);

  nReports = NewSubmenu(this, "nReports", "Ведомости");
  for (const char* caption :
       {"Инвентаризационная ведомость", "Анализ начисления амортизации", "Сводная ведомость по амортизации", "Оборотная ведомость",
        "Ведомость наличия и движения ОС", "Ведомость движения ОС", "Инвентаризационная ведомость по архиву",
        "Ведомость наличия ОС по архиву", "Итоговая ведомость наличия ОС по архиву", "Итоговая ведомость наличия ОС по картотеке",
        "Налоговая база", "Ведомость наличия ОС по картотеке", "Ведомость износа основных средств",
        "Ведомость износа по шифрам оборудования", "Годовой отчет по форме №11(0602001)"})
    if (QString::fromUtf8(caption) == QStringLiteral("Ведомость движения ОС")) {
      // Receipts and expenses, each an item of its own.
      QMenu* moves = nReports->addMenu(QString::fromUtf8(caption));
      moves->setObjectName(QStringLiteral("nMoveVed"));
      for (const char* side : {"Приход", "Расход"}) {
        QAction* a = moves->addAction(QString::fromUtf8(side));
        // "Приход" alone would not tell which statement it belongs to, so the data holds the full
        // key "Ведомость движения ОС/Приход". The search in OpenReport below prefers this data to
        // the item's text.
        a->setData(QString::fromUtf8(caption) + QLatin1Char('/') + QString::fromUtf8(side));
        ReportItems << a;
      }
    } else {
      ReportItems << nReports->addAction(QString::fromUtf8(caption));
    }
  nXLReports = NewMenuItem(nReports, "nXLReports", "Excel отчеты");
  // The precious-metal items stand before the last seven items, after a separator.
  const QList<QAction*> items = nReports->actions();
  // The 15 captions and the Excel item make 16 actions, so index 16 - 7 = 9 picks "Итоговая
  // ведомость наличия ОС по картотеке". A caption added before it leaves the anchor in place; one
  // added after it moves the anchor one item down, and the count must follow.
  QAction* anchor = items.at(items.size() - 7);
  nReports->insertSeparator(anchor);
  nDragOpis = new QAction(QStringLiteral("Инвентаризационная опись по драг. металлам"), nReports);
  nDragOpis->setObjectName(QStringLiteral("nDragOpis"));
  nDragMove = new QAction(QStringLiteral("Сведения об остатках, поступлении и расходе драг.металлов"), nReports);
  nDragMove->setObjectName(QStringLiteral("nDragMove"));
  nReports->insertAction(anchor, nDragOpis);
  nReports->insertAction(anchor, nDragMove);
  for (auto [item, report, run] : {std::tuple{nDragOpis, "DragMetOpis", AssetsMainHooks::RunDragOpis},
                                   std::tuple{nDragMove, "RepMoveDragMet", AssetsMainHooks::RunDragMove}}) {
    // Without its hook the item stays in the menu, but no kinds are built for it.
    if (!run) continue;
    // The cast in the callback relies on the sender being one of the TRepMenuItem objects made by
    // this call; its Kind is the number passed to the hook.
    TRepMenuItem* kinds = RepCfgList().CreateMenuItem(
        this, QLatin1String(report), [run = run](QObject* Sender) { run(static_cast<TRepMenuItem*>(Sender)->Kind); }, {1, 2, 6, 7});
    if (kinds->menu()) item->setMenu(kinds->menu());
  }
  menuBar()->insertMenu(before, nReports);

  nUtils = NewSubmenu(this, "nUtils", "Утилиты");
  nRefreshRef = NewMenuItem(nUtils, "nRefreshRef", "Обновление справочника ОС");
  nRefreshSep = nUtils->addSeparator();
  nNextMonth = NewMenuItem(nUtils, "nNextMonth", "Переход к следующему месяцу");
  nPrevMonth = NewMenuItem(nUtils, "nPrevMonth", "Возврат к предыдущему месяцу");
  nAvtMove = NewMenuItem(nUtils, "nAvtMove", "Ввод пробега автотранспорта");
  nRptView = NewMenuItem(nUtils, "nRptView", "Просмотр отчетов");
  menuBar()->insertMenu(NMFConfig->menuAction(), nUtils);

  NMFConfig->addSeparator();
  nBudget = NewMenuItem(NMFConfig, "nBudget", "Бюджет");
  nArmCfg = NewMenuItem(NMFConfig, "nArmCfg", "Настройка АРМа");
  nPayParams = NewMenuItem(NMFConfig, "nPayParams", "Параметры платежных документов");
  nXLEdit = NewMenuItem(NMFConfig, "nXLEdit", "Excel отчеты");
  nImport = NMFConfig->addMenu(QStringLiteral("Импорт картотеки"));
  nImport->setObjectName(QStringLiteral("nImport"));
  nFrFile = NewMenuItem(nImport, "nFrFile", "Закачка из файла в промежуточные таблицы");
  // The Excel imports write their rows under centre number 100 as a constant, hence they are
  // offered to that centre alone.
  if (OwnCouNo() == 100) {
    // Numbered in the order they are meant to run: the classifier, the characteristics, the cards.
    const std::pair<const char*, int> books[] = {{"nOkof", 1}, {"nExtra", 2}, {"nExcel", 0}};
    const char* const captions[] = {"1. Закачка из Excel-файла справочника ОКОФ из 1С в промежуточные таблицы",
                                    "2. Закачка из Excel-файла Доп характеристик ОС из 1С в промежуточные таблицы",
                                    "3. Закачка из Excel-файла выгрузки из 1С в промежуточные таблицы"};
    for (int i = 0; i < 3; ++i) {
      QAction* a = NewMenuItem(nImport, books[i].first, captions[i]);
      connect(a, &QAction::triggered, this, [mode = books[i].second] { RunExcelImport(mode); });
    }
  }
  // The staged rows of the common references are matched in their consolidation window.
  // Employees of the branch may also be added as new own rows.
  const std::tuple<const char*, int, bool> staged[] = {{"Сведение бюджетов", 31, false},          {"Сведение подразделений", 10, false},
                                                       {"Сведение сотрудников", 3, true},         {"Сведение плана счетов", 110, false},
                                                       {"Сведение марок автомобилей", 156, false}, {"Сведение эксплуатационных групп", 157, false}};
  for (const auto& [name, no, adds] : staged) {
    QAction* a = nImport->addAction(QString::fromUtf8(name));
    connect(a, &QAction::triggered, this, [no = no, adds = adds] {
      // The reference is looked up at the click, not while the menu is built; one that is not
      // found makes the item do nothing.
      TCustomRef* ref = FindRefByNumber(no);
      if (!ref) return;
      if (adds) RunCouChgRef(ref, OwnCouNo(), {actAdd, actChange, actSort, actRefresh});
      else RunCouChgRef(ref, OwnCouNo(), {actChange, actSort, actRefresh});
    });
  }
  for (int t = 1; t <= 5; ++t) {
    QAction* a = nImport->addAction(QStringLiteral("Сведение ") + CodeTypeCaption(t));
    a->setToolTip(QStringLiteral("Установка соответствия справочников"));
    // The type number is captured by value, as t has moved on by the time of the click.
    connect(a, &QAction::triggered, this, [t] { ShowCodeMapping(OwnCouNo(), t); });
  }
  QAction* write = nImport->addAction(QStringLiteral("Запись в базу"));
  write->setObjectName(QStringLiteral("nWriteStaged"));
  write->setToolTip(QStringLiteral("Запись в базу из промежуточных таблиц"));
  connect(write, &QAction::triggered, this, [] { TransferStagedCards(); });
  nHelpProgram = NewMenuItem(nHelp, "nHelpProgram", "Справка по программе");

  // Only made here; BuildRefMenu puts it into the reference menu.
  nHboShpz = new QAction(QStringLiteral("Типовые операции по ШПЗ"), this);
  nHboShpz->setObjectName(QStringLiteral("nHboShpz"));
  connect(nHboShpz, &QAction::triggered, this, [this] {
    if (AssetsMainHooks::OpenHboShpz) AssetsMainHooks::OpenHboShpz(this);
  });

  connect(nCards, &QAction::triggered, this, [this] { OpenCards(); });
  connect(nMoveDoc, &QAction::triggered, this, [this] {
    if (AssetsMainHooks::OpenMoveDoc) AssetsMainHooks::OpenMoveDoc(this);
  });
  connect(nMove, &QAction::triggered, this, [this] {
    if (AssetsMainHooks::OpenMove) AssetsMainHooks::OpenMove(this);
  });
  connect(nShzHdr, &QAction::triggered, this, [this] {
    if (AssetsMainHooks::OpenShzHdr) AssetsMainHooks::OpenShzHdr(this);
  });
  connect(nProvDoc, &QAction::triggered, this, [this] {
    if (AssetsMainHooks::OpenProvDoc) AssetsMainHooks::OpenProvDoc(this);
  });
  connect(nLoss, &QAction::triggered, this, [this] { OpenList<TGridLoss>(); });
  connect(nLossAll, &QAction::triggered, this, [this] { OpenList<TGridLossAll>(); });
  connect(nAvtMove, &QAction::triggered, this, [this] { OpenList<TGridAvtMove>(); });
  connect(nBuh, &QAction::triggered, this, [] { ShowBuhMenu(TFormClass::Of<TmenuBuh>()); });
  connect(nBudget, &QAction::triggered, this, [this] {
    ChangeBudgetDialog();
    UpdateStatus();
  });
  connect(nArmCfg, &QAction::triggered, this, [this] {
    OpenAssetsConfig();
    UpdateStatus();
  });
  connect(nPayParams, &QAction::triggered, this, [] {
    // With no parameter set there is nothing to edit, and the item stays silent.
    if (PaymentDocParams())
      EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), PaymentDocParams(), QString(), true, QStringLiteral("DocStr"));
  });
  connect(nXLEdit, &QAction::triggered, this, [this] { OpenXLReportList(nXLEdit, this, AssetsTitle()); });
  connect(nRefreshRef, &QAction::triggered, this, [] { RefreshAssetReference(); });
  connect(nNextMonth, &QAction::triggered, this, [this] {
    // The status line is redrawn only when the step to another month reports success.
    if (AdvanceCalcPeriod()) UpdateStatus();
  });
  connect(nPrevMonth, &QAction::triggered, this, [this] {
    if (RollBackCalcPeriod()) UpdateStatus();
  });

  connect(nRptView, &QAction::triggered, this, [] { ShowQueryGrid(nullptr, QStringLiteral("Просмотр отчетов")); });

  // The items the Part leaves without an action (hidden by the visibility rules) open nothing.
  for (QAction* a : ReportItems) {
    const QString key = a->data().toString().isEmpty() ? a->text() : a->data().toString();
    // A key must equal the item's data or caption to the letter; a caption changed in the list
    // above loses its opener without any message.
    const auto opener = AssetsMainHooks::OpenReport.find(key);
    if (opener != AssetsMainHooks::OpenReport.end())
      connect(a, &QAction::triggered, this, [this, open = opener->second] { open(this); });
  }
  connect(nFrFile, &QAction::triggered, this, [] { ImportCardArchive(); });

  StatusBar = NewStatusBar("StatusBar");
  ECalcMY = AddStatusItem(StatusBar, "ECalcMY");
  EBudget = AddStatusItem(StatusBar, "EBudget");
  EPlace = AddStatusItem(StatusBar, "EPlace");
  EShuser = AddStatusItem(StatusBar, "EShuser");
  PPlan = AddStatusLabel(StatusBar, "PPlan");

  // The sources have no record yet; BuildRefMenu attaches it. Their callbacks end in UpdateStatus,
  // which writes to the status items and the month items, so those have to exist before this
  // point.
  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [this](TFldRec*) { UpdateStatus(); };
  BuhDS = new TRecSource;
  BuhDS->OnRecordChanged = [this](TFldRec*) { BuhDSRecordChanged(); };
  UpdateStatus();
  resize(1100, 700);
}

TFormMain::~TFormMain() {
  // The sources were made without a parent, so they are freed by hand, while the window their
  // callbacks point to still exists.
  delete BudDS;
  delete BuhDS;
}

bool TFormMain::StartWorkstation() {
  // If the base start fails, neither rights nor report points are applied.
  if (!TCustomMainForm::StartWorkstation()) return false;
  ApplyVisibility();
  if (TXLReportPointData* points = XLReportPoints())
    points->BindControl(QStringLiteral("MainMenuPoint"), nXLReports, [](TXLPointControlItem*, TXLPointParamData& Params) {
      // Each parameter is filled only if the report point has it. Without an assets section the
      // workplace is an empty string.
      if (TXLPointParamItem* p = Params.FindParam(QStringLiteral("Предприятие"))) p->Value = Variant(CurrentFirmCode());
      if (TXLPointParamItem* p = Params.FindParam(QStringLiteral("Рабочее_место")))
        p->Value = Variant(SectionAssets() ? SectionAssets()->Place() : QString());
    }, nullptr, false, nullptr, true);
  // The point hides its item while it has no report; a menu left empty goes with it.
  ApplyVisibility();
  return true;
}

void TFormMain::RegisterRightGroups() {
  TCustomMainForm::RegisterRightGroups();
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(AssetsRightGroup());
}

void TFormMain::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 155 << 31 << 0 << 156 << 157 << 0 << 151 << 135 << 153 << 154 << 158 << 159 << 0 << 10 << 3 << 23 << 1 << 2 << 8;
}

void TFormMain::ReferenceItemClick(QAction* Item) {
  // This item has its own triggered handler; passed on, it would be treated by the base as a
  // reference.
  if (Item == nHboShpz) return;
  TCustomMainForm::ReferenceItemClick(Item);
}

void TFormMain::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  // Done after the base has built the menu, so the item stands last. Adding an action that a Qt
  // menu already holds moves it and makes no second entry, so the menu may be built again.
  NMFRef->addAction(nHboShpz);
  // The record is attached once; if the budget choice is not available yet, the next build of the
  // menu tries again. The chart of accounts below works the same way.
  if (!BudDS->TableRec())
    if (TTableRec* r = BudgetChoiceRecord()) BudDS->SetTableRec(r);
  if (!BuhDS->TableRec())
    if (TTableRec* r = PlanIdRec()) BuhDS->SetTableRec(r);
  nNextMonth->setEnabled(!CalcPeriod().IsZero());
  nPrevMonth->setEnabled(!CalcPeriod().IsZero());
  nXLEdit->setVisible(::TableExists(QStringLiteral("XLReportHdr")));
  UpdateStatus();
}

// Sets the visibility afresh from the rights, so it may be called again at any time. With no
// rights object the items that depend on a right are hidden.
void TFormMain::ApplyVisibility() {
  TMfRight* r = AssetsRights;
  nCards->setVisible(r && r->CardFileActions.test(size_t(actView)));
  nMove->setVisible(r && r->CanMove(0));
  nMoveDoc->setVisible(r && r->CanMove(0));
  nLoss->setVisible(r && r->CanChargedWear(0));
  nLossAll->setVisible(r && r->CanChargedWear(0));
  nRefreshRef->setVisible(r && r->CanUpdateRef());
  nRefreshSep->setVisible(r && r->CanUpdateRef());
  nArmCfg->setVisible(r && r->CanSettings(0));
  nProvDoc->setVisible(false);
  nHelpProgram->setVisible(false);
  for (QAction* a : ReportItems) {
    const QString t = a->text();
    // Compared by visible text, so these captions must stay the same as those in the constructor.
    if (t == QStringLiteral("Сводная ведомость по амортизации") || t == QStringLiteral("Налоговая база") ||
        t == QStringLiteral("Годовой отчет по форме №11(0602001)") || t == QStringLiteral("Ведомость износа по шифрам оборудования"))
      a->setVisible(false);
  }
  nAvtMove->setVisible(false);
  nImport->menuAction()->setVisible(true);
  // Runs last, as it judges the items set above. Without the right to movements both items of
  // nMoveMenu are hidden, so its heading goes too; separators do not count as content.
  for (QMenu* m : {nLossMenu, nMoveMenu, nReports, nUtils}) {
    bool any = false;
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    m->menuAction()->setVisible(any);
  }
}

// Bears a missing section, database or budget, because the constructor calls it before the
// workstation is started.
void TFormMain::UpdateStatus() {
  ECalcMY->setText(PeriodText());
  const QString bud = CurrentBudName();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  TMfSection* section = SectionAssets();
  EPlace->setText(QStringLiteral("Раб.место: ") + (section ? section->Place() : QString()));
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  PPlan->setText(QStringLiteral(" План счетов: ") + CurrentPlanId() + QStringLiteral("   ") + CouName(OwnCouNo()));
  nNextMonth->setEnabled(!CalcPeriod().IsZero());
  nPrevMonth->setEnabled(!CalcPeriod().IsZero());
}

void TFormMain::BuhDSRecordChanged() {
  // While the accounting settings are open, or before there is a section, the period is left as it
  // is and only the status line is redrawn.
  if (!BuhState().BuhSettingsOpen && SectionAssets()) {
    // The previous chart's month is no period of this one.
    if (!LoadCalcPeriod(true)) CalcPeriod() = TDateTime();
  }
  UpdateStatus();
}

void TFormMain::OpenCards() {
  TGridCards* list = nullptr;
  // The card file is the register's working window: it stays open beside the menu, as in the
  // MDI mode, instead of blocking it.
  if (FindOrCreateWindow(list, 0) && list && MainFormHooks::PrepareListWindow)
    MainFormHooks::PrepareListWindow(list, true, 2);
  // The list is run whether it was just made or found open; only the preparation above depends on
  // what FindOrCreateWindow returns.
  if (!list) return;
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
}
