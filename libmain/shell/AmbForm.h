#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <functional>

class QAbstractButton;
class QMdiArea;
class QMdiSubWindow;
class TAmbMdiSubWindow;

// Modal results as the platform numbered them.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// What happens to a window that may close: stay open, hide, be freed, be minimised.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The base of every window of the suite. One class serves as a modal dialog (ShowModal answers
// the modal result), an MDI child (inside a sub-window of a QMdiArea), a plain top-level window
// and a window embedded in another one. Every way of closing (the close button or Alt+F4, code,
// the MDI sub-window's close, ModalResult of a modal window) runs CloseQuery and then DoClose
// with the window's close action. Esc does nothing unless a window binds it.
class TAmbForm : public QDialog {
  Q_OBJECT
public:
  explicit TAmbForm(QWidget* Parent = nullptr);
  ~TAmbForm() override;

  // Modal show; answers the modal result (mrCancel when the window closed without one).
  TModalResult ShowModal();
  int exec() override;
  bool InModal() const { return FInModal; }
  TModalResult ModalResult() const { return FModalResult; }
  // A non-zero result ends a modal show, through the close query; a refused close puts mrNone
  // back. A window that is not modal only keeps the value.
  void SetModalResult(TModalResult Value);
  // The button sets the window's modal result when clicked.
  void SetButtonModalResult(QAbstractButton* Button, TModalResult Value);

  // Shows the window inside a sub-window of Area (made on first use, reused afterwards).
  QMdiSubWindow* ShowMdiChild(QMdiArea* Area);
  bool IsMdiChild() const;
  QMdiSubWindow* MdiSubWindow() const;
  // Shows the window as an ordinary top-level window.
  void ShowPlain();
  // Puts the window inside Parent, filling it, and shows it there.
  void Embed(QWidget* Parent);
  bool IsEmbedded() const { return !isWindow() && !IsMdiChild(); }

  // The window's geometry holder: the MDI sub-window for an MDI child, else the window.
  QWidget* FrameWidget();

  // Runs the close query alone; true when the window may close.
  bool RunCloseQuery();
  // Runs once, before the window is first shown (or by hand earlier): the settings components
  // apply the common font and restore the placement.
  void EnsureLoaded();

  std::function<void(TAmbForm* Sender, bool& CanClose)> OnCloseQuery;
  std::function<void(TAmbForm* Sender, TCloseAction& Action)> OnClose;

  void done(int Result) override;

protected:
  // Descendants override; the base asks OnCloseQuery.
  virtual void CloseQuery(bool& CanClose);
  // Descendants override; the base asks OnClose. Action starts as caHide (caMinimize for an
  // MDI child).
  virtual void DoClose(TCloseAction& Action);
  // The end of loading: the settings components (TAmbFormIni) take over here.
  virtual void Loaded();

  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  friend class TAmbMdiSubWindow;
  void BeforeDestroy();

  TModalResult FModalResult = mrNone;
  bool FInModal = false;
  bool FInCloseEvent = false;
  bool FFinishing = false;
  bool FLoaded = false;
  bool FDestroying = false;
  QPointer<TAmbMdiSubWindow> FSubWindow;
  QPointer<QWidget> FOwner;  // the parent given at creation: the owner of a plain window
};

// The close query of every MDI child form of Area, as the frame asks it before it closes;
// false as soon as one refuses.
bool MdiChildrenCloseQuery(QMdiArea* Area);
