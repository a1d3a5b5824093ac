#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QMainWindow;
class QMenuBar;
class QWidget;

namespace amb::test {

// An item the walk leaves alone: Path is the item's menu path ("Помощь → Обновить с FTP") or
// its object name ("NMFExit"); a path ending in " → *" skips a whole submenu, one starting with
// "* → " names a control wherever it is ("* → Вниз"), and "* → Поля → *" all under it.
struct WalkSkip {
  QString Path;
  QString Reason;
};

// A message box a walked item is meant to ask: Path as in WalkSkip (or a prefix of the path
// ending in " → *"), Text the message's beginning. An empty Path allows the text everywhere.
// A question is answered "Нет", or "Да" when Yes is set (the walk then follows the work).
struct WalkMessage {
  QString Path;
  QString Text;
  bool Yes = false;
};

// What a clerk fills in a window before applying it (a filter that must name an account) or in
// an edit window before its pages take rows (a head's mandatory fields): Path as in WalkSkip,
// matched against the item's or list button's path and its "→ Закрыть" reopening; Answer is
// given every window the item or button opens before the walk goes on in it, applies or closes
// it, and ignores the windows it does not know.
struct WalkAnswer {
  QString Path;
  std::function<void(QWidget* Window)> Answer;
};

// A fault the walk still finds and that waits for its mending: Path as in WalkSkip (matched
// against the path the walk names it by), Fault the beginning of the walk's words for it. The
// walk visits it as ever and reports it apart, without failing.
struct WalkFault {
  QString Path;
  QString Fault;
};

struct WalkOptions {
  QList<WalkSkip> Skips;
  QList<WalkMessage> Messages;
  QList<WalkAnswer> Answers;
  // The database the program works on, as a superuser conninfo: the walk reads a list's table
  // before and after each cancelled edit window there.
  QString ConnInfo;
  // The tables the program's document windows, their pages and line windows write: read with a
  // list's table before and after each edit window is closed unsaved, and while an add or copy
  // window stands open.
  QStringList Tables;
  // Windows allowed to open no row (a list whose rows the clerk makes first): paths as in
  // WalkSkip.
  QStringList EmptyLists;
  // Controls of the windows (buttons, their menus and the windows' own menus) that do their work
  // without a window or a word (paths as in WalkSkip, with the reason): they are run, and their
  // opening nothing is no failure. An item of the main menu is never silent: it opens a window,
  // asks, tells or prints, or the walk fails.
  QList<WalkSkip> Silent;
  // Items and list buttons whose work is to change their list's table at once, without a window
  // or a question (paths as in WalkSkip, with the reason): that change is no failure.
  QList<WalkSkip> Writes;
  QList<WalkFault> OpenFaults;
  // Figures that keep a form of their own where they stand (a payment's purpose names its sum
  // as the bank reads it): Path as in WalkSkip, Text the figure itself. Elsewhere the walk
  // refuses a date with slashes and a sum in neither of the suite's forms.
  QList<WalkMessage> OwnFigures;
  // Windows the walk must reach (a line window behind a head the answers fill): Path as in
  // WalkSkip, matched against the path each window opened at, Text the beginning of its caption;
  // one never opened fails the walk.
  QList<WalkMessage> Reach;
  int TimeoutMs = 10000;
};

struct WalkResult {
  int Items = 0;
  int Windows = 0;
  int Buttons = 0;
  // Items of the windows' own menus and of their buttons' drop-down menus.
  int MenuItems = 0;
  // Files the PDF file printer wrote that hold text on their pages.
  int Printed = 0;
  // Workbooks and documents handed to the desktop's viewer.
  int Documents = 0;
  QStringList Failures;
  // Failures found that Options.OpenFaults lists.
  QStringList OpenFaults;
  // Listed open faults the walk no longer found.
  QStringList Mended;
  // Paths with the reason they were left alone.
  QStringList Skipped;
  QString Summary() const;
};

// The items every main window has that end the program or replace it.
QList<WalkSkip> CommonWalkSkips();
// The controls every program's windows share that work without a window or a word.
QList<WalkSkip> CommonWalkSilent();
// What the shared windows ask or tell on the demo rows.
QList<WalkMessage> CommonWalkMessages();
// The options a program's walk starts from: its database, the common skips, silent controls and
// messages.
WalkOptions DemoWalkOptions(const QString& ConnInfo);

// Opens every visible and enabled item of Main's menus and submenus through the item's action
// and walks each window that opens as a clerk would: a list must show rows; its add, copy,
// change and view buttons open an edit window that Esc or "Выход" closes with the list's table
// unchanged, an add window writing nothing while it is open; "Фильтр" opens and closes its
// window; the list closes by Esc, and opened again by its own close button. In every window it
// opens, and one level further in the windows those open, the walk presses each visible and
// enabled toolbar button, each item of the window's menus and of its buttons' drop-down menus,
// and each page tab; each must open a window, ask something, print, or be listed in
// Options.Silent (an item of the main menu cannot be). Buttons that save, choose or close are left to the walk's own closing. A
// preview prints its pages to a PDF file, which must hold text inside its pages; every window
// must lie on a 1400×900 screen with a one-line caption that is not an identifier. An item that
// opens no window and asks nothing fails, and so does a menu without a visible item. Every
// message box is recorded and must be one of Options.Messages; questions are answered "No" or
// "Отмена". Failures are named by menu path. The walk's progress goes to stderr, so a crash
// names the last item.
WalkResult WalkProgramMenus(QMainWindow* Main, const WalkOptions& Options);
// The first word of Text that has both Latin and Cyrillic letters ("ОКAТО" with a Latin A),
// empty when there is none: a caption or a printed word the walk meets must have none.
QString MixedScriptWord(const QString& Text);
// The same for a main window that is a plain window with a menu bar of its own.
WalkResult WalkProgramMenus(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options);

// The frame of a program's walk test. Made before the program's options are set, it gives the
// program a database of its own with the demo rows (PrepareDemoStart, ExtraIni appended to the
// program's settings file), logged in as User (the demo administrator, or a plain clerk such as
// buh1, so that a refusal of the server shows up where a window allows the action); Start shows the main window, which starts the program as its main
// does (without the version check: the test cluster has no version tables); Finish closes it; the
// process is put back when the frame goes.
class DemoWalk {
public:
  explicit DemoWalk(const QByteArray& ExtraIni = {}, const QString& User = QStringLiteral("admin"));
  ~DemoWalk();
  DemoWalk(const DemoWalk&) = delete;
  DemoWalk& operator=(const DemoWalk&) = delete;
  bool Ready() const { return !FConnInfo.isEmpty(); }
  const QString& ConnInfo() const { return FConnInfo; }
  WalkOptions Options() const { return DemoWalkOptions(FConnInfo); }
  static void Start(QWidget* Main);
  static void Finish(QWidget* Main);

private:
  QString FConnInfo;
};

// Walks Main and expects no failure; the walk's summary goes to the test's output.
void ExpectWalkPasses(QMainWindow* Main, const WalkOptions& Options);
void ExpectWalkPasses(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options);

}  // namespace amb::test
