/*
 * Shows the accounting menu and opens lists, references and reports from it. Openers are
 * registered under item names; RunOpener looks them up on a click, and ApplyVisibility hides
 * opener items that have none. Each show builds what is still absent (the menu, the budget source,
 * the MDI area) and then refreshes visibility and status. OpenWindow finds or creates a window
 * through the form list and shows it inside the MDI area or on its own. The program's single menu
 * window is held in a guarded pointer shared by ShowBuhMenu, BuhMenuWindow and FreeBuhMenuWindow.
 */
#include "MenuBuh.h"

#include "AmbFormList.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "FormBudSel.h"
#include "FormDataSet.h"
#include "FormIniBuh.h"
#include "GridBuhDoc.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "GridPrvRule.h"
#include "QueryWindow.h"
#include "RecSource.h"
#include "TableRec.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

QMap<QString, TBuhMenuOpener>& Openers() {
  // Created on first use, so openers can be registered during static initialisation of other
  // units, whatever their order.
  static QMap<QString, TBuhMenuOpener> map;
  return map;
}

QPointer<TmenuBuh>& MenuWindow() {
  // QPointer turns null when the window is destroyed elsewhere, so ShowBuhMenu then makes a new
  // one and does not touch a dead pointer.
  static QPointer<TmenuBuh> w;
  return w;
}

// Lower case makes item names match regardless of case: "gProv" and "GPROV" are one entry.
QString Key(const QString& Name) { return Name.toLower(); }

// The self-update folder of the programs that keep books.
const bool GFtpDirDefault = (FtpDefaultDir = QStringLiteral("//home/ЦОУ/EXE/"), true);

QString RefCaption(int Number) {
  QString table, caption;
  GetRefTableAndCaption(Number, table, caption);
  return caption;
}

QLabel* StatusLabel(QWidget* Parent, const char* Name) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  return l;
}

}  // namespace

void RegisterBuhMenuOpener(const QString& ItemName, const TBuhMenuOpener& Opener) {
  // An opener with neither a class nor a function removes the registration; another one replaces
  // what the name had before.
  if (!Opener.FormClass && !Opener.Run)
    Openers().remove(Key(ItemName));
  else
    Openers().insert(Key(ItemName), Opener);
}

const TBuhMenuOpener* FindBuhMenuOpener(const QString& ItemName) {
  auto it = Openers().constFind(Key(ItemName));
  // The pointer leads into the map itself, so it must not be kept across a change of the
  // registrations.
  return it == Openers().constEnd() ? nullptr : &it.value();
}

// ---- the window ----

TmenuBuh::TmenuBuh(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("menuBuh"));
  setWindowTitle(QStringLiteral("Проводки"));
  // The menu finds its windows in the window list; a program whose main window is this menu
  // has no other to make it.
  if (!FormList()) CreateFormList();
  // Read once: showEvent builds the MDI area by it and FindOrCreateWindow sets the flags of new
  // lists by it, so both follow the same mode for the window's whole life.
  MdiMode = DeveloperMode();
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  box->setMenuBar(MainMenu);

  PPlan = new QLabel(this);
  PPlan->setObjectName(QStringLiteral("PPlan"));
  PPlan->setFrameShape(QFrame::StyledPanel);
  PPlan->setMinimumHeight(24);
  box->addWidget(PPlan);
  box->addStretch(1);

  ButtonBar = new QWidget(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  auto* bar = new QHBoxLayout(ButtonBar);
  bar->setContentsMargins(2, 2, 2, 2);
  EBudget = StatusLabel(ButtonBar, "EBudget");
  EShuser = StatusLabel(ButtonBar, "EShuser");
  EPlace = StatusLabel(ButtonBar, "EPlace");
  ECalcMY = StatusLabel(ButtonBar, "ECalcMY");
  for (QLabel* l : {EBudget, EShuser, EPlace, ECalcMY}) bar->addWidget(l, 1);
  SetDisplayOnly(ButtonBar);
  box->addWidget(ButtonBar);
  resize(640, 120);
}

TmenuBuh::~TmenuBuh() = default;

QAction* TmenuBuh::AddOpenerItem(QMenu* Menu, const char* Name, const QString& Caption) {
  QAction* a = AddNamedMenuItem(Menu, Name, Caption, 0);
  const QString name = QLatin1String(Name);
  // The name is captured as a copy and looked up on the click, so an opener registered or replaced
  // after the menu was built still takes effect.
  connect(a, &QAction::triggered, this, [this, name] { RunOpener(name); });
  return a;
}

void TmenuBuh::BuildMenu() {
  MainMenu->clear();
  // Adds an item and connects it with this window as the context, so the connection ends together
  // with the window.
  auto item = [this](QMenu* m, const char* name, const QString& caption, auto fn) {
    QAction* a = AddNamedMenuItem(m, name, caption, 0);
    connect(a, &QAction::triggered, this, fn);
    return a;
  };

  Nbuhs = AddNamedMenu(MainMenu, "Nbuhs", QStringLiteral("Проводки"));
  // The last argument asks for the filter when the list is first created; the document list below
  // is opened without it.
  gProv = item(Nbuhs, "gProv", QStringLiteral("Журнал проводок"), [this] { OpenWindow(TFormClass::Of<TGridProv>(), 0, true); });
  gProvOper =
      item(Nbuhs, "gProvOper", QStringLiteral("Журнал операций"), [this] { OpenWindow(TFormClass::Of<TGridProvOper>(), 0, true); });
  NGBuhDoc = item(Nbuhs, "NGBuhDoc", QStringLiteral("Документы типовых операций"), [this] { OpenWindow(TFormClass::Of<TGridBuhDoc>()); });

  nReports = AddNamedMenu(MainMenu, "nReports", QStringLiteral("Отчеты по пров."));
  ngProvAcc = AddOpenerItem(nReports, "ngProvAcc", QStringLiteral("Ведомость операций по счету"));
  nOborAcc = AddOpenerItem(nReports, "nOborAcc", QStringLiteral("Оборотная ведомость по счету"));
  nOborAccAn = AddOpenerItem(nReports, "nOborAccAn", QStringLiteral("Оборотная ведомость по счету с аналитикой"));
  nDayObor = AddOpenerItem(nReports, "nDayObor", QStringLiteral("Сальдо-оборотная ведомость"));
  nObor = AddOpenerItem(nReports, "nObor", QStringLiteral("Сводная сальдо-оборотная ведомость"));
  nMainBook = AddOpenerItem(nReports, "nMainBook", QStringLiteral("Главная книга"));
  nShaRep = AddOpenerItem(nReports, "nShaRep", QStringLiteral("Шахматка"));
  nAnIspBud = AddOpenerItem(nReports, "nAnIspBud", QStringLiteral("Анализ использования бюджета"));
  nMOrderSep = nReports->addSeparator();
  nMOrder = AddNamedMenuItem(nReports, "nMOrder", QStringLiteral("Мемориальные ордера"), 0);
  nMOrderDop = AddNamedMenuItem(nReports, "nMOrderDop", QStringLiteral("Приложение к мемориальному ордеру"), 0);
  nReports->addSeparator();
  nOrv1 = AddOpenerItem(nReports, "nOrv1", QStringLiteral("Журнал-ордер"));
  nOrv0 = AddOpenerItem(nReports, "nOrv0", QStringLiteral("Ведомость"));
  nReports->addSeparator();
  nBuhRptView = item(nReports, "nBuhRptView", QStringLiteral("Просмотр отчетов"), [] {
    // The saved-report viewer: no statement of its own, the user loads a report into it.
    const QString caption = QStringLiteral("Просмотр отчетов");
    TShowQueryForm form;
    form.SetTitle(caption);
    form.PrintHeader = QStringList{caption};
    ShowQueryGrid(nullptr, caption, &form);
  });

  NMOs = AddNamedMenu(MainMenu, "NMOs", QStringLiteral("Мемориальные ордера"));
  for (const auto& [name, caption] : {std::pair{"NMO1", "Мемориальный ордер 1"}, std::pair{"NMO2", "Мемориальный ордер 2"},
                                      std::pair{"NMO3", "Мемориальный ордер 3"}, std::pair{"NMO9", "Мемориальный ордер 9"},
                                      std::pair{"NMO10", "Мемориальный ордер 10"}, std::pair{"NMO13", "Мемориальный ордер 13"},
                                      std::pair{"NMO", "Мемориальный ордер"}})
    AddNamedMenuItem(NMOs, name, QString::fromUtf8(caption), 0);

  N2005 = AddNamedMenu(MainMenu, "N2005", QStringLiteral("2005"));
  NZhoper = AddOpenerItem(N2005, "NZhoper", QStringLiteral("Журнал операций"));
  NGJO0511802Pril = AddOpenerItem(N2005, "NGJO0511802Pril", QStringLiteral("Приложение к журналу операций"));
  NMB0511811 = AddOpenerItem(N2005, "NMB0511811", QStringLiteral("Главная книга"));
  NMB0511811ZhOp = AddOpenerItem(N2005, "NMB0511811ZhOp", QStringLiteral("Итоговые суммы по журналам операций"));
  NGByCOSGU = AddOpenerItem(N2005, "NGByCOSGU", QStringLiteral("Оборотная ведомость по КОСГУ"));

  nSpr = AddNamedMenu(MainMenu, "nSpr", QStringLiteral("Справочники"));
  ngAcc = item(nSpr, "ngAcc", QStringLiteral("План счетов"), [this] { OpenReference(kBuhPlanRef); });
  ngOper = item(nSpr, "ngOper", QStringLiteral("Шаблоны операций"), [this] { OpenReference(kBuhHboRef); });
  nSpr->addSeparator();
  NPrvRule = item(nSpr, "NPrvRule", QStringLiteral("Допустимые проводки"), [this] { OpenWindow(TFormClass::Of<TGridPrvRule>()); });
  NPrvInvalid =
      item(nSpr, "NPrvInvalid", QStringLiteral("Недопустимые проводки"), [this] { OpenWindow(TFormClass::Of<TGridPrvInvalid>()); });
  nSpr->addSeparator();
  // ApplyVisibility sets this caption again on each show, as it does for the two other reference
  // items whose captions are looked up.
  ngZho = item(nSpr, "ngZho", ZhoRefCaption(), [this] { OpenReference(kBuhZhoRef); });
  NSrcFin = item(nSpr, "NSrcFin", RefCaption(31), [this] {
    if (TBudgetRef* ref = BudgetRef()) ref->OpenWindow(this, actView);
  });
  NCOSGU = item(nSpr, "NCOSGU", RefCaption(kBuhCosguRef), [this] { OpenReference(kBuhCosguRef); });
  nCBC = item(nSpr, "nCBC", QStringLiteral("Коды бюджетной классификации"), [this] {
    if (TCBCRef* ref = CbcRef()) ref->OpenWindow(this, actView);
  });
  nSpr->addSeparator();
  ngOrvZho = item(nSpr, "ngOrvZho", QStringLiteral("Журналы-ордера"), [this] { OpenReference(kOrvZhoRef); });
  ngOrvVed = item(nSpr, "ngOrvVed", QStringLiteral("Ведомости"), [this] { OpenReference(kOrvVedRef); });
  // Clearing the menu drops the old item, and the null lets ApplyVisibility add it again.
  nCou = nullptr;

  nConfig = AddNamedMenu(MainMenu, "nConfig", QStringLiteral("Конфигурация"));
  NBudCode = item(nConfig, "NBudCode", QStringLiteral("Бюджет"), [this] {
    ChangeBudgetDialog();
    RefreshStatus();
  });
  nIniBuh = item(nConfig, "nIniBuh", QStringLiteral("Настройка на план счетов"), [this] {
    // When the settings dialog returns true, the report account is reset to the current base
    // account, so reports do not go on with an account chosen under the earlier settings.
    if (ShowBuhSettingsDialog()) BuhState().ReportAccount = BuhState().CurBaseAcc;
    RefreshStatus();
  });
  nCfgMO = AddNamedMenuItem(nConfig, "nCfgMO", QStringLiteral("Настройка содержания МО"), 0);
  nConfig->addSeparator();
  nExit = item(nConfig, "nExit", QStringLiteral("Выход"), [this] { close(); });
}

// Works in passes whose order matters: openers decide on single items, fixed settings follow,
// rights may then hide whole menus, and last the menus left empty are hidden. It uses the item
// pointers directly, so BuildMenu must have run.
void TmenuBuh::ApplyVisibility() {
  // Items whose windows come from libraries not linked in stay hidden.
  for (QMenu* m : {Nbuhs, nReports, N2005})
    for (QAction* a : m->actions())
      if (!a->isSeparator() && a != gProv && a != gProvOper && a != NGBuhDoc && a != nBuhRptView && a != nMOrder && a != nMOrderDop)
        a->setVisible(FindBuhMenuOpener(a->objectName()) != nullptr);
  // An earlier pass may have hidden these menus, so they are switched on again before rights and
  // the empty-menu test decide anew.
  for (QMenu* m : {Nbuhs, nReports}) m->menuAction()->setVisible(true);
  EBudget->setVisible(true);
  NBudCode->setVisible(true);
  NSrcFin->setVisible(true);
  NCOSGU->setVisible(true);
  nCBC->setVisible(true);
  N2005->menuAction()->setVisible(true);
  nMOrder->setVisible(false);
  nMOrderDop->setVisible(false);
  nMOrderSep->setVisible(false);
  nCfgMO->setVisible(false);
  NMOs->menuAction()->setVisible(false);
  ngZho->setText(ZhoRefCaption());
  NSrcFin->setText(RefCaption(31));
  NCOSGU->setText(RefCaption(kBuhCosguRef));
  // The item and its separator are added once, on the first show that finds the table; on later
  // shows the pointer is already set.
  if (!nCou && CouTableExists()) {
    nSpr->addSeparator();
    nCou = AddNamedMenuItem(nSpr, "nCou", QStringLiteral("ЦОУ"), 0);
    connect(nCou, &QAction::triggered, this, [this] {
      if (TCouRef* ref = CouRef()) ref->OpenWindow(this, actView);
    });
  }
  // Without a rights object nothing more is hidden. With one, the viewing right on entries governs
  // both the entries and the reports menu, whatever openers are registered.
  if (TBuhRights* rights = BuhRights()) {
    const bool entries = InActionSet(actView, rights->EntryRights);
    Nbuhs->menuAction()->setVisible(entries);
    nReports->menuAction()->setVisible(entries);
    ngAcc->setVisible(InActionSet(actView, rights->PlanRights));
  }
  // A submenu whose items are all hidden goes too.
  for (QMenu* m : {Nbuhs, nReports, N2005}) {
    // Separators do not count. If none of the five items of N2005 has an opener, the flag stays
    // false and the menu disappears. This pass only hides, so it cannot bring back a menu that
    // rights have hidden.
    bool any = false;
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    if (!any) m->menuAction()->setVisible(false);
  }
}

void TmenuBuh::RefreshStatus() {
  const int bud = CurrentBudCode();
  // Budget code 0 means that no budget is chosen, and the label says so in place of a code.
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud != 0 ? CurrentBudShifr() : QStringLiteral("Не определен")));
  PPlan->setText(QStringLiteral(" План счетов: ") + CurrentPlanId());
  EShuser->setText(QStringLiteral("Пользователь: ") + CurrentLoginName());
  EPlace->setText(QStringLiteral("Раб.место: ") + CurrentPlace());
  ECalcMY->setText(QStringLiteral("Расч.период: с ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), OpeningBalanceDate()));
}

void TmenuBuh::EnsureMenu() {
  // An empty menu bar is the sign that the menu was not built yet, so repeated shows do not double
  // the items.
  if (MainMenu->actions().isEmpty()) BuildMenu();
}

void TmenuBuh::showEvent(QShowEvent* Event) {
  // Must come first, because ApplyVisibility below uses the items it creates.
  EnsureMenu();
  if (!BudDS) {
    BudDS = std::make_unique<TRecSource>();
    // Keeps the status line in step when the budget record changes while the window is open.
    BudDS->OnRecordChanged = [this](TFldRec*) { RefreshStatus(); };
  }
  // Tested apart from the creation above, so a record that was not there on one show is attached
  // on a later one.
  if (!BudDS->TableRec()) BudDS->SetTableRec(BudgetChoiceRecord());
  if (MdiMode && !MdiArea) {
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    WindowBar = new QToolBar(this);
    WindowBar->setObjectName(QStringLiteral("WindowBar"));
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The area takes the place of the button bar and pushes it down. The layout holds the plan
    // label at 0, the stretch at 1 and the bar at 2, so the area goes to 2, the window bar to 3
    // and the button bar ends at 4.
    const int at = box->indexOf(ButtonBar);
    box->insertWidget(at, MdiArea, 1);
    box->insertWidget(at + 1, WindowBar);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateWindowBar(); });
    // Only enlarges: the initial 640 by 120 becomes 900 by 600, while a window already 1200 wide
    // keeps its width.
    resize(qMax(width(), 900), qMax(height(), 600));
  }
  ApplyVisibility();
  RefreshStatus();
  TAmbForm::showEvent(Event);
}

void TmenuBuh::UpdateWindowBar() {
  // Outside MDI mode there is no bar. The bar and the area are created together, so this one test
  // covers both.
  if (!WindowBar) return;
  WindowBar->clear();
  for (QMdiSubWindow* w : MdiArea->subWindowList()) {
    QAction* a = WindowBar->addAction(w->windowTitle());
    // The guarded pointer covers a window closed before its button is pressed: the click then does
    // nothing.
    connect(a, &QAction::triggered, this, [this, p = QPointer<QMdiSubWindow>(w)] {
      if (p) MdiArea->setActiveSubWindow(p);
    });
  }
}

// Returns true only when the window was created by this call; an existing one comes back in Form
// with false. Form stays null when there is no class or form list, or when the widget found is not
// a TAmbForm, so callers test Form and not the result.
bool TmenuBuh::FindOrCreateWindow(const TFormClass& FormClass, TAmbForm*& Form, int Tag) {
  Form = nullptr;
  if (!FormClass || !FormList()) return false;
  QWidget* w = nullptr;
  const bool made = FormList()->FindOrCreateForm(
      this, FormClass.ClassName(), [&FormClass](QWidget* Owner) -> QWidget* { return FormClass.Create(Owner); }, Tag, this, false, w);
  Form = qobject_cast<TAmbForm*>(w);
  if (made)
    if (auto* list = qobject_cast<TFormDataSet*>(Form)) {
      // Set only on a new list: in MDI mode it runs beside the others and is freed when closed,
      // otherwise both flags are off.
      list->NonModal = MdiMode;
      list->FreeOnClose = MdiMode;
    }
  return made;
}

TAmbForm* TmenuBuh::OpenWindow(const TFormClass& FormClass, int Tag, bool AskFilterFirst) {
  TAmbForm* form = nullptr;
  const bool made = FindOrCreateWindow(FormClass, form, Tag);
  if (!form) return nullptr;
  if (auto* list = qobject_cast<TFormDataSet*>(form)) {
    // A list that was already open keeps its own setting, so choosing the menu item again does not
    // force the filter question on it.
    if (made && AskFilterFirst) list->AskFilter = true;
    list->Execute();
    // In MDI mode the list, shown on its own, moves into the menu's area.
    if (MdiArea && list->isVisible() && list->isWindow() && !list->IsMdiChild()) list->ShowMdiChild(MdiArea);
  } else if (MdiArea) {
    // Forms that are not lists have no Execute: they go into the area if there is one and are
    // shown modally otherwise.
    form->ShowMdiChild(MdiArea);
  } else {
    form->ShowModal();
  }
  UpdateWindowBar();
  return form;
}

void TmenuBuh::RunOpener(const QString& ItemName) {
  const TBuhMenuOpener* opener = FindBuhMenuOpener(ItemName);
  if (!opener) return;
  // A registered function takes precedence over a class; the class and its filter flag count only
  // when there is no function.
  if (opener->Run)
    opener->Run(this);
  else
    OpenWindow(opener->FormClass, 0, opener->AskFilterFirst);
}

void TmenuBuh::OpenReference(int Number) {
  TCustomRef* ref = nullptr;
  // The listed numbers go to their own accessors and the others are searched by number. When no
  // reference is found, the click does nothing.
  switch (Number) {
    case kBuhPlanRef: ref = BuhPlanRef(); break;
    case kBuhHboRef: ref = BuhHboRef(); break;
    case kBuhZhoRef: ref = BuhZhoRef(); break;
    case kBuhCosguRef: ref = BuhCosguRef(); break;
    case kOrvZhoRef: ref = OrvZhoRef(); break;
    case kOrvVedRef: ref = OrvVedRef(); break;
    default: ref = FindRefByNumber(Number); break;
  }
  if (ref) ref->OpenWindow(this, actView);
}

// ---- the program's menu ----

void ShowBuhMenu(const TFormClass& FormClass) {
  QPointer<TmenuBuh>& w = MenuWindow();
  // A window of the requested class, or of one derived from it, is reused; another kind is deleted
  // and replaced. With an empty class the existing window is kept whatever it is.
  if (w && FormClass && !w->inherits(FormClass.Meta()->className())) {
    delete w.data();
    w = nullptr;
  }
  if (!w) {
    TAmbForm* made = FormClass ? FormClass.Create(nullptr) : new TmenuBuh();
    w = qobject_cast<TmenuBuh*>(made);
    // The requested class need not be a menu. If the cast fails, the new form is deleted here, as
    // nothing else holds it, and no window opens.
    if (!w) {
      delete made;
      return;
    }
  }
  w->ShowModal();
}

TmenuBuh* BuhMenuWindow() { return MenuWindow().data(); }

void FreeBuhMenuWindow() {
  // Deleting null does nothing, so this can be called before the window exists or more than once.
  delete MenuWindow().data();
  MenuWindow() = nullptr;
}

void ShowBudgetPlaceUserPlan(QAction* Budget, QAction* Place, QAction* User, QLabel* Plan, const QString& Login) {
  // Shows the budget's name, where RefreshStatus shows its code. A chosen budget whose name is
  // blank after trimming reads as undefined, just like no budget.
  const QString bud = CurrentBudCode() != 0 ? CurrentBudName().trimmed() : QString();
  Budget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  Place->setText(QStringLiteral("Раб.место: ") + CurrentPlace());
  User->setText(QStringLiteral("Пользователь: ") + Login);
  // Without a section the chart is left blank after its caption.
  Plan->setText(QStringLiteral(" План счетов: ") + (BuhSection() ? BuhSection()->PlanId() : QString()));
}
