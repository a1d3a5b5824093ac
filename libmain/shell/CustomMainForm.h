#pragma once
#include <QtCore/QList>
#include <QtWidgets/QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QToolBar;
class QMdiArea;
class QMenu;
class QMenuBar;
class TAmbFormIni;
class TCustomRef;

// What the main window asks of the layers above the shell (references, list windows, the
// style and print dialogs, the about box, rights and inspectors). Each layer fills its hooks
// at start; a command whose hook is empty is disabled.
namespace MainFormHooks {
// The caption of a reference object.
extern std::function<QString(TCustomRef* Ref)> RefCaption;
// The reference's access flag; no hook: access.
extern std::function<bool(TCustomRef* Ref)> RefAccess;
// Opens the reference's window under Parent, without blocking when Modeless.
extern std::function<void(TCustomRef* Ref, QWidget* Parent, bool Modeless)> OpenRefWindow;
// "Общий стиль...": the common style window on the default toolbar style.
extern std::function<void()> EditCommonStyle;
// "Параметры печати таблиц": the grid print parameters, saved as the defaults when confirmed.
extern std::function<void()> EditGridPrintParams;
// "О программе".
extern std::function<void()> ShowAbout;
// A list window just made by the main window takes NonModal and CloseAction; false when Form
// is no list window.
extern std::function<bool(QWidget* Form, bool NonModal, int CloseAction)> PrepareListWindow;
// Runs a list window (its Execute) with Result; false when Form is no list window.
extern std::function<bool(QWidget* Form, int& Result)> ExecuteListWindow;
// Adds a group name to the right groups of the main database's rights.
extern std::function<void(const QString& Group)> AddRightGroup;
// Installs the inspectors' Alt+key handling as the application's message handler.
extern std::function<void()> InstallInspectorHook;
}  // namespace MainFormHooks

// The base of every program's main window: a menu bar, a status bar and an MDI area. It
// starts the current workstation when it is first shown and stops it when it closes, builds
// the "Справочники" menu from the reference numbers the program lists, and opens windows
// through the window registry. (The shell's tab mode is off in every program and not built.)
class TCustomMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TCustomMainForm(QWidget* Parent = nullptr);
  ~TCustomMainForm() override;

  QMdiArea* MdiArea() const { return FMdiArea; }

  QMenu* NMFRef;
  QMenu* NMFConfig;
  QAction* NMFFontPrnChg;
  QAction* NMFGridPP;
  QMenu* NMFWindows;
  QAction* NMFWinSep;
  QMenu* nHelp;
  QAction* nAbout;
  QAction* NFtpLoadExe;
  QAction* NMFExit;
  TAmbFormIni* AmbFormIni1;

  // List windows opened by OpenWindow and reference windows do not block (MDI children in an
  // MDI program) instead of being modal.
  bool ModelessWindows = false;
  // The close action (0 none, 1 hide, 2 free, 3 minimise) every new list window gets.
  quint8 WindowCloseAction = 0;
  // Passed to the registry as NewInstance.
  bool NewWindowInstance = false;

  virtual bool StartWorkstation();
  virtual void StopWorkstation();
  virtual void BuildRefMenu();
  // The reference numbers of the "Справочники" menu in order, 0 for a separator; the base
  // lists none.
  virtual void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers);
  virtual void AddReferenceItems(QMenu* Submenu, const QList<int>& Numbers);
  // An item with the caption whose "tag" is the reference number; a click opens it.
  virtual QAction* CreateReferenceItem(const QString& Caption, int Number);
  virtual void OpenReference(TCustomRef* Ref, bool Modeless);
  virtual void ReferenceItemClick(QAction* Item);
  virtual void RegisterRightGroups();
  // The reference item Number shows picture ImageCode; nothing when there is no such item.
  virtual void SetMenuImage(int Number, int ImageCode);
  // The first item of Submenu (NMFRef without one) whose "tag" is Number.
  QAction* FindRefMenuItem(int Number, QMenu* Submenu = nullptr) const;

  // The open window of the class and tag under this window, or a new one (true); a new list
  // window takes ModelessWindows and WindowCloseAction.
  bool FindOrCreateWindow(const QString& ClassName, const std::function<QWidget*(QWidget*)>& Create, QWidget*& Form,
                          int Tag = 0);
  template <class T>
  bool FindOrCreateWindow(T*& Form, int Tag = 0) {
    QWidget* w = nullptr;
    const bool made = FindOrCreateWindow(QString::fromLatin1(T::staticMetaObject.className()),
                                         [](QWidget* o) -> QWidget* { return new T(o); }, w, Tag);
    Form = static_cast<T*>(w);
    return made;
  }
  // FindOrCreateWindow, then a list window runs (its result: the chosen key as a selector, else
  // 0) and any other window is shown modally (its modal result).
  int OpenWindow(const QString& ClassName, const std::function<QWidget*(QWidget*)>& Create, int Tag = 0);
  template <class T>
  int OpenWindow(int Tag = 0) {
    return OpenWindow(QString::fromLatin1(T::staticMetaObject.className()),
                      [](QWidget* o) -> QWidget* { return new T(o); }, Tag);
  }

protected:
  // The close query: the exit question (with GlbMainAskOnExit), each MDI child's close query,
  // then FormCloseQuery.
  virtual void CloseQuery(bool& CanClose);
  // Registered children close first; one that refuses keeps the program open. Otherwise the
  // workstation stops.
  virtual void FormCloseQuery(bool& CanClose);
  // Runs on the first show: the workstation starts; then the placement is kept and the
  // references menu built.
  virtual void FormShow();
  // Ends the program after a failed start (once the event loop runs).
  virtual void TerminateApplication();

  // The bottom bar of status items, in the order they are added; DisplayOnly greys it out of
  // reach of the mouse.
  QToolBar* NewStatusBar(const char* Name, bool DisplayOnly = true);
  // A status item of Bar with a separator after it.
  QAction* AddStatusItem(QToolBar* Bar, const char* Name, const QString& Text = QString());
  // A label at the end of Bar.
  QLabel* AddStatusLabel(QToolBar* Bar, const char* Name, const QString& Text = QString());

  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void NMFRefClick(QAction* Item);
  void NMFFontPrnChgClick();
  void NMFGridPPClick();
  void NMFWindowsClick();
  void NMFConfigSelect();
  void nHelpSelect();
  void nAboutClick();
  void NFtpLoadExeClick();
  void NMFExitClick();

  QMdiArea* FMdiArea;
  bool FShown = false;
};

// Disables Bar so that no click reaches its items, yet its texts read as plainly as the menu
// above it: a status bar a clerk reads and never presses.
void SetDisplayOnly(QWidget* Bar);

// A menu item appended to Menu, named Name (its objectName, as settings and tests find it) with
// the caption Caption (UTF-8).
QAction* NewMenuItem(QMenu* Menu, const char* Name, const char* Caption);
// A menu owned by Owner, named Name with the caption Caption (UTF-8), not yet placed anywhere.
QMenu* NewSubmenu(QWidget* Owner, const char* Name, const char* Caption);
// An item of the menu bar Bar owned by Owner, named Name with the caption Caption (UTF-8), placed
// before Before (at the end without it).
QAction* NewMenuBarItem(QMenuBar* Bar, QAction* Before, QObject* Owner, const char* Name, const char* Caption);
