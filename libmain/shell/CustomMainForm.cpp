/*
 * Runs a program's main window from construction to close. The constructor builds the menus and
 * the MDI area and connects the handlers; the first show event starts the workstation, turns on
 * saving of the placement and builds the references menu. A click on a reference item goes from
 * its "tag" number to a TCustomRef and on through a hook to the layer that opens it. Closing
 * passes a chain of queries, and the workstation stops only after the last of them agrees.
 */
#include "CustomMainForm.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbFormIni.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "DMBmp.h"
#include "FtpUpdate.h"
#include "ProgramVersion.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "SessionSettings.h"
#include "StartSignal.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

namespace MainFormHooks {
// Calling an empty std::function throws std::bad_function_call, so a new use of these hooks needs
// the same test before the call as the existing ones.
std::function<QString(TCustomRef*)> RefCaption;
std::function<bool(TCustomRef*)> RefAccess;
std::function<void(TCustomRef*, QWidget*, bool)> OpenRefWindow;
std::function<void()> EditCommonStyle;
std::function<void()> EditGridPrintParams;
std::function<void()> ShowAbout;
std::function<bool(QWidget*, bool, int)> PrepareListWindow;
std::function<bool(QWidget*, int&)> ExecuteListWindow;
std::function<void(const QString&)> AddRightGroup;
std::function<void()> InstallInspectorHook;
}  // namespace MainFormHooks

namespace {

QMenu* AddSubmenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction* AddItem(QWidget* menu, const QString& name, const QString& caption) {
  auto* action = new QAction(caption, menu);
  action->setObjectName(name);
  menu->addAction(action);
  return action;
}

// A reference that the current database made without registering it.
TCustomRef* UnregisteredRef(int Number) {
  TRefListClass& refs = CurrentDatabase()->RefList();
  for (int i = 0; i < refs.Count(); ++i)
    if (refs.NumberAt(i) == Number) return refs.Items(i);
  return nullptr;
}

}  // namespace

TCustomMainForm::TCustomMainForm(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("CustomMainForm"));
  InstallVersionHooks();
  if (!FormList()) CreateFormList();
  // The first window built becomes the main one; a later one leaves it in place, and
  // StartWorkstation and StopWorkstation then do nothing for that later window.
  if (!TAmbApplication::MainForm()) TAmbApplication::SetMainForm(this);

  FMdiArea = new QMdiArea(this);
  FMdiArea->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(FMdiArea);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  bar->setWindowTitle(QStringLiteral("Главное меню"));

  NMFRef = AddSubmenu(bar, QStringLiteral("NMFRef"), QStringLiteral("Справочники"));
  // The program's list may put separators side by side; they stay as listed.
  NMFRef->setSeparatorsCollapsible(false);
  // One connection on the menu also serves the items that BuildRefMenu adds later, so
  // CreateReferenceItem connects nothing itself.
  connect(NMFRef, &QMenu::triggered, this, &TCustomMainForm::NMFRefClick);

  NMFConfig = AddSubmenu(bar, QStringLiteral("NMFConfig"), QStringLiteral("Конфигурация"));
  NMFFontPrnChg = AddItem(NMFConfig, QStringLiteral("NMFFontPrnChg"), QStringLiteral("Общий стиль..."));
  NMFGridPP = AddItem(NMFConfig, QStringLiteral("NMFGridPP"), QStringLiteral("Параметры печати таблиц"));
  // The states are set each time the menu is about to open, so a hook filled after this
  // constructor still counts.
  connect(NMFConfig, &QMenu::aboutToShow, this, &TCustomMainForm::NMFConfigSelect);
  connect(NMFFontPrnChg, &QAction::triggered, this, &TCustomMainForm::NMFFontPrnChgClick);
  connect(NMFGridPP, &QAction::triggered, this, &TCustomMainForm::NMFGridPPClick);

  NMFWindows = AddSubmenu(bar, QStringLiteral("NMFWindows"), QStringLiteral("Окна"));
  NMFWinSep = NMFWindows->addSeparator();
  NMFWinSep->setObjectName(QStringLiteral("NMFWinSep"));
  NMFWindows->menuAction()->setVisible(false);
  connect(NMFWindows, &QMenu::aboutToShow, this, &TCustomMainForm::NMFWindowsClick);

  nHelp = AddSubmenu(bar, QStringLiteral("nHelp"), QStringLiteral("Помощь"));
  nAbout = AddItem(nHelp, QStringLiteral("nAbout"), QStringLiteral("О программе"));
  NFtpLoadExe = AddItem(nHelp, QStringLiteral("NFtpLoadExe"), QStringLiteral("Обновить с FTP"));
  connect(nHelp, &QMenu::aboutToShow, this, &TCustomMainForm::nHelpSelect);
  connect(nAbout, &QAction::triggered, this, &TCustomMainForm::nAboutClick);
  connect(NFtpLoadExe, &QAction::triggered, this, &TCustomMainForm::NFtpLoadExeClick);

  NMFExit = AddItem(bar, QStringLiteral("NMFExit"), QStringLiteral("Выход"));
  NMFExit->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10));
  NMFExit->setShortcutContext(Qt::WindowShortcut);
  connect(NMFExit, &QAction::triggered, this, &TCustomMainForm::NMFExitClick);

  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  // The placement is restored only once the workstation has started.
  AmbFormIni1->SetAutoSave(false);
  AmbFormIni1->ScaleToFont();
  AmbFormIni1->Loaded();
}

TCustomMainForm::~TCustomMainForm() {
  if (TAmbApplication::MainForm() == this) TAmbApplication::SetMainForm(nullptr);
}

bool TCustomMainForm::StartWorkstation() {
  TCustomArm* arm = CurrentArm();
  // True also means there was nothing to start: a window that is not the main one, no workstation,
  // or one already running. False is left for a start that RunStart refused, and FormShow ends the
  // program on it.
  if (TAmbApplication::MainForm() != this || !arm || arm->Started) return true;
  const bool started = arm->RunStart();
  if (started) RegisterRightGroups();
  return started;
}

void TCustomMainForm::StopWorkstation() {
  TCustomArm* arm = CurrentArm();
  if (TAmbApplication::MainForm() == this && arm && arm->Started) arm->Stop();
}

void TCustomMainForm::BuildRefMenu() {
  QList<int> numbers;
  ListMenuRefs(NMFRef, numbers);
  AddReferenceItems(NMFRef, numbers);
}

void TCustomMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  Q_UNUSED(Submenu);
  Q_UNUSED(Numbers);
}

void TCustomMainForm::AddReferenceItems(QMenu* Submenu, const QList<int>& Numbers) {
  // The list {5, 0, 9} gives item 5, a separator and item 9; if 9 is neither registered nor in the
  // current database, the menu ends with the separator.
  for (const int number : Numbers) {
    if (number == 0) {
      Submenu->addSeparator();
      continue;
    }
    QString caption;
    bool found = false;
    if (const TRefRegItem* item = RefRegList().FindByNumber(number)) {
      caption = item->Caption;
      found = true;
    } else if (TCustomRef* ref = UnregisteredRef(number); ref && MainFormHooks::RefCaption) {
      caption = MainFormHooks::RefCaption(ref);
      found = true;
    }
    // An unregistered number adds nothing and says nothing.
    if (found) Submenu->addAction(CreateReferenceItem(caption, number));
  }
}

QAction* TCustomMainForm::CreateReferenceItem(const QString& Caption, int Number) {
  // NMFRef owns the item even when AddReferenceItems puts it in another submenu. An override must
  // keep the "tag" property, which both ReferenceItemClick and FindRefMenuItem read; without it
  // the click would look for number 0.
  auto* item = new QAction(Caption, NMFRef);
  item->setProperty("tag", Number);
  item->setProperty("RefNumber", Number);
  return item;
}

void TCustomMainForm::NMFRefClick(QAction* Item) {
  if (Item && !Item->isSeparator()) ReferenceItemClick(Item);
}

void TCustomMainForm::ReferenceItemClick(QAction* Item) {
  if (!Item || Item->menu()) return;
  const int number = Item->property("tag").toInt();
  TCustomRef* ref = nullptr;
  // A virtual workstation, when there is one, answers alone; the database list is not asked even
  // if it returns null.
  if (TVirtualArm* arm = CurrentVirtualArm()) ref = arm->RefByNumber(number);
  else ref = CurrentDatabase()->RefList().FindOrCreate(number);
  if (!ref) {
    ShowMessage(QStringLiteral("Справочник с номером ") + QString::number(number) + QStringLiteral(" не найден!"));
    // Hidden rather than deleted, because the item's own triggered signal is still being handled
    // here.
    Item->setVisible(false);
    return;
  }
  if (MainFormHooks::RefAccess && !MainFormHooks::RefAccess(ref)) {
    const QString caption = MainFormHooks::RefCaption ? MainFormHooks::RefCaption(ref) : Item->text();
    ShowMessage(QStringLiteral("Нет доступа к справочнику ") + QLatin1Char('"') + caption + QLatin1Char('"'));
    Item->setVisible(false);
    return;
  }
  OpenReference(ref, ModelessWindows);
}

void TCustomMainForm::OpenReference(TCustomRef* Ref, bool Modeless) {
  if (Ref && MainFormHooks::OpenRefWindow) MainFormHooks::OpenRefWindow(Ref, this, Modeless);
}

void TCustomMainForm::RegisterRightGroups() {
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(QStringLiteral("Справочники"));
  if (MainFormHooks::InstallInspectorHook) MainFormHooks::InstallInspectorHook();
}

QAction* TCustomMainForm::FindRefMenuItem(int Number, QMenu* Submenu) const {
  const QMenu* menu = Submenu ? Submenu : NMFRef;
  // Items of nested submenus are not searched. The isValid test matters for number 0: an action
  // without a "tag" would read as 0 and match.
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->property("tag").isValid() && a->property("tag").toInt() == Number) return a;
  return nullptr;
}

void TCustomMainForm::SetMenuImage(int Number, int ImageCode) {
  if (QAction* item = FindRefMenuItem(Number)) DMBmp->AssignItemImage(item, ImageCode, false);
}

bool TCustomMainForm::FindOrCreateWindow(const QString& ClassName, const std::function<QWidget*(QWidget*)>& Create,
                                         QWidget*& Form, int Tag) {
  if (!FormList()) CreateFormList();
  const bool made = FormList()->FindOrCreateForm(nullptr, ClassName, Create, Tag, this, NewWindowInstance, Form);
  // A window that was already open keeps the mode and close action it has; just a new one is
  // prepared.
  if (made && Form && MainFormHooks::PrepareListWindow)
    MainFormHooks::PrepareListWindow(Form, ModelessWindows, WindowCloseAction);
  return made;
}

int TCustomMainForm::OpenWindow(const QString& ClassName, const std::function<QWidget*(QWidget*)>& Create, int Tag) {
  QWidget* form = nullptr;
  FindOrCreateWindow(ClassName, Create, form, Tag);
  if (!form) return 0;
  int result = 0;
  // The list hook goes first and falls through on false; then come the two modal kinds. A window
  // of neither kind is brought forward and 0 is returned at once, without waiting for it to close.
  if (MainFormHooks::ExecuteListWindow && MainFormHooks::ExecuteListWindow(form, result)) return result;
  if (auto* amb = qobject_cast<TAmbForm*>(form)) return amb->ShowModal();
  if (auto* dialog = qobject_cast<QDialog*>(form)) return dialog->exec();
  BringFormForward(form);
  return 0;
}

void TCustomMainForm::NMFConfigSelect() {
  NMFFontPrnChg->setEnabled(bool(MainFormHooks::EditCommonStyle));
  NMFGridPP->setEnabled(bool(MainFormHooks::EditGridPrintParams));
}

void TCustomMainForm::NMFFontPrnChgClick() {
  if (MainFormHooks::EditCommonStyle) MainFormHooks::EditCommonStyle();
}

void TCustomMainForm::NMFGridPPClick() {
  if (MainFormHooks::EditGridPrintParams) MainFormHooks::EditGridPrintParams();
}

void TCustomMainForm::NMFWindowsClick() { BuildWindowMenu(NMFWindows, this); }

void TCustomMainForm::nHelpSelect() {
  nAbout->setEnabled(bool(MainFormHooks::ShowAbout));
  NFtpLoadExe->setVisible(FtpUpdateConfigured());
}

void TCustomMainForm::nAboutClick() {
  if (MainFormHooks::ShowAbout) MainFormHooks::ShowAbout();
}

void TCustomMainForm::NFtpLoadExeClick() {
  if (!UpdateFromFtp()) return;
  ShowMessage(QStringLiteral("Программа успешно скопировалась.\r\nНужно будет запусть ее по новой"));
  // close() runs the same queries as the exit command, so a refusal there leaves the program
  // running after the update.
  close();
}

void TCustomMainForm::NMFExitClick() { close(); }

void TCustomMainForm::FormShow() {
  // After a refused start the steps below are skipped: automatic saving is not turned on and no
  // reference items are built.
  if (!StartWorkstation()) {
    TerminateApplication();
    return;
  }
  AmbFormIni1->SetAutoSave(true);
  BuildRefMenu();
}

void TCustomMainForm::TerminateApplication() {
  // The start wrapper has usually asked for the end already; this holds for any other refusal.
  TCustomArm* arm = CurrentArm();
  // A zero exit code would read as success, so it becomes 1, while for example 3 stays 3.
  const int code = arm && arm->ExitCode() != 0 ? arm->ExitCode() : 1;
  // exit() has no effect before exec() runs, and the first show may come earlier; the queued call
  // waits for the event loop. The code is captured by value because the lambda outlives this
  // method.
  QMetaObject::invokeMethod(qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void TCustomMainForm::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  if (FShown) return;
  // Set before FormShow, since a start that runs its own event loop could bring another show event
  // and so a second start.
  FShown = true;
  FormShow();
  TCustomArm* arm = CurrentArm();
  if (TAmbApplication::MainForm() == this && arm && arm->Started) SignalStartedWhenAsked(this);
}

void TCustomMainForm::CloseQuery(bool& CanClose) {
  if (GlbMainAskOnExit && !AskYesNo(QStringLiteral("Вы хотите выйти из программы?"), QStringLiteral("Выход"), true)) {
    CanClose = false;
    return;
  }
  if (!MdiChildrenCloseQuery(FMdiArea)) {
    CanClose = false;
    return;
  }
  FormCloseQuery(CanClose);
}

void TCustomMainForm::FormCloseQuery(bool& CanClose) {
  if (FormList() && !FormList()->CloseChildren(this)) {
    CanClose = false;
    return;
  }
  // An override that sets CanClose to false before calling the base keeps the workstation running,
  // though the registered windows have been asked to close by then all the same.
  if (CanClose) StopWorkstation();
}

void TCustomMainForm::closeEvent(QCloseEvent* Event) {
  bool canClose = true;
  CloseQuery(canClose);
  if (!canClose) {
    Event->ignore();
    return;
  }
  // Reached only when all the queries agreed, so a refused close saves no placement.
  AmbFormIni1->SaveIfAuto();
  QMainWindow::closeEvent(Event);
  // The workstation may already be stopped here, so the close is no longer open to refusal.
  Event->accept();
}

QToolBar* TCustomMainForm::NewStatusBar(const char* Name, bool DisplayOnly) {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QLatin1String(Name));
  bar->setMovable(false);
  addToolBar(Qt::BottomToolBarArea, bar);
  // Qt passes the disabled state and the palette on to child widgets, so items added after this
  // method returns are covered too.
  if (DisplayOnly) SetDisplayOnly(bar);
  return bar;
}

void SetDisplayOnly(QWidget* Bar) {
  Bar->setEnabled(false);
  // The Active text colours are copied into the Disabled group, so black text stays black instead
  // of turning grey; the other roles keep their disabled look.
  QPalette p = Bar->palette();
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  Bar->setPalette(p);
}

QAction* TCustomMainForm::AddStatusItem(QToolBar* Bar, const char* Name, const QString& Text) {
  QAction* a = Bar->addAction(Text);
  a->setObjectName(QLatin1String(Name));
  Bar->addSeparator();
  return a;
}

QLabel* TCustomMainForm::AddStatusLabel(QToolBar* Bar, const char* Name, const QString& Text) {
  auto* label = new QLabel(Text, Bar);
  label->setObjectName(QLatin1String(Name));
  Bar->addWidget(label);
  return label;
}

QAction* NewMenuItem(QMenu* Menu, const char* Name, const char* Caption) {
  QAction* a = Menu->addAction(QString::fromUtf8(Caption));
  a->setObjectName(QString::fromLatin1(Name));
  return a;
}

QMenu* NewSubmenu(QWidget* Owner, const char* Name, const char* Caption) {
  auto* m = new QMenu(QString::fromUtf8(Caption), Owner);
  m->setObjectName(QString::fromLatin1(Name));
  return m;
}

QAction* NewMenuBarItem(QMenuBar* Bar, QAction* Before, QObject* Owner, const char* Name, const char* Caption) {
  // insertAction takes no ownership, so the item lives as long as Owner, not Bar.
  auto* a = new QAction(QString::fromUtf8(Caption), Owner);
  a->setObjectName(QString::fromLatin1(Name));
  Bar->insertAction(Before, a);
  return a;
}
