#include "AmbForm.h"

#include "AmbFormIni.h"
#include "FormPlacement.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

// The sub-window of an MDI child form. It lets the form save its placement while the frame
// still exists and tells the form when it goes.
class TAmbMdiSubWindow : public QMdiSubWindow {
public:
  explicit TAmbMdiSubWindow(TAmbForm* Form) : FForm(Form) {
    setWidget(Form);
    setWindowIcon(ChildIcon(Form));
  }
  // The form's icon, else the program's; never none, which the frame would fill with the
  // toolkit's logo.
  static QIcon ChildIcon(const TAmbForm* Form) {
    if (!Form->windowIcon().isNull()) return Form->windowIcon();
    if (!QApplication::windowIcon().isNull()) return QApplication::windowIcon();
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
  }
  ~TAmbMdiSubWindow() override {
    if (FForm) {
      FForm->BeforeDestroy();
      FForm->FSubWindow = nullptr;
    }
  }
  TAmbForm* FForm;
};

namespace {

// Sets a flag for the length of a scope.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }

private:
  bool& FFlag;
};

}  // namespace

TAmbForm::TAmbForm(QWidget* Parent) : QDialog(Parent), FOwner(Parent) {
  // A plain window by default: a caption with the usual buttons, no "?" button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TAmbForm::~TAmbForm() {
  BeforeDestroy();
  if (TAmbMdiSubWindow* sub = FSubWindow.data()) {
    FSubWindow = nullptr;
    sub->FForm = nullptr;
    sub->deleteLater();
  }
}

void TAmbForm::BeforeDestroy() {
  if (FDestroying) return;
  FDestroying = true;
  for (TAmbFormIni* ini : findChildren<TAmbFormIni*>(Qt::FindDirectChildrenOnly)) ini->WindowDestroying();
}

TModalResult TAmbForm::ShowModal() { return exec(); }

int TAmbForm::exec() {
  FModalResult = mrNone;
  FInModal = true;
  QDialog::exec();
  FInModal = false;
  if (FModalResult == mrNone) FModalResult = mrCancel;
  return FModalResult;
}

void TAmbForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (FInModal && Value != mrNone && !FInCloseEvent) close();
}

void TAmbForm::SetButtonModalResult(QAbstractButton* Button, TModalResult Value) {
  Button->setProperty("ModalResult", Value);
  connect(Button, &QAbstractButton::clicked, this, [this, Value] { SetModalResult(Value); });
}

void TAmbForm::done(int Result) {
  if (FFinishing) {
    QDialog::done(Result);
    return;
  }
  const TModalResult value = Result == QDialog::Rejected ? mrCancel : Result;
  if (FInModal) {
    SetModalResult(value);
  } else {
    FModalResult = value;
    close();
  }
}

QMdiSubWindow* TAmbForm::ShowMdiChild(QMdiArea* Area) {
  if (!FSubWindow) {
    auto* sub = new TAmbMdiSubWindow(this);
    Area->addSubWindow(sub);
    FSubWindow = sub;
  }
  show();
  if (FSubWindow->isMinimized()) FSubWindow->showNormal();
  else FSubWindow->show();
  PlaceSubWindowInArea(FSubWindow);
  Area->setActiveSubWindow(FSubWindow);
  return FSubWindow;
}

bool TAmbForm::IsMdiChild() const { return FSubWindow != nullptr; }

QMdiSubWindow* TAmbForm::MdiSubWindow() const { return FSubWindow; }

void TAmbForm::ShowPlain() {
  if (TAmbMdiSubWindow* sub = FSubWindow.data()) {
    FSubWindow = nullptr;
    sub->FForm = nullptr;
    setParent(FOwner, Qt::Window);
    sub->deleteLater();
  }
  if ((windowFlags() & Qt::WindowType_Mask) != Qt::Window) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
  show();
  raise();
  activateWindow();
}

void TAmbForm::Embed(QWidget* Parent) {
  if (TAmbMdiSubWindow* sub = FSubWindow.data()) {
    FSubWindow = nullptr;
    sub->FForm = nullptr;
    sub->deleteLater();
  }
  setParent(Parent, Qt::Widget);
  QLayout* layout = Parent->layout();
  if (!layout) {
    layout = new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(this);
  show();
}

bool TAmbForm::RunCloseQuery() {
  bool canClose = true;
  CloseQuery(canClose);
  return canClose;
}

void TAmbForm::CloseQuery(bool& CanClose) {
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
}

void TAmbForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TAmbForm::EnsureLoaded() {
  if (FLoaded) return;
  FLoaded = true;
  Loaded();
}

void TAmbForm::Loaded() {
  for (TAmbFormIni* ini : findChildren<TAmbFormIni*>(Qt::FindDirectChildrenOnly)) ini->Loaded();
}

QWidget* TAmbForm::FrameWidget() {
  if (FSubWindow) return FSubWindow;
  return this;
}

void TAmbForm::showEvent(QShowEvent* Event) {
  EnsureLoaded();
  QDialog::showEvent(Event);
}

void TAmbForm::closeEvent(QCloseEvent* Event) {
  if (FFinishing) {
    Event->accept();
    return;
  }
  if (FInCloseEvent) {
    Event->ignore();
    return;
  }
  TFlagScope inClose(FInCloseEvent);
  bool canClose = false;
  try {
    canClose = RunCloseQuery();
  } catch (...) {
    // A check that raised (a mandatory editor left empty) keeps the window: an accepted event
    // would hide it with nothing saved.
    if (FInModal) FModalResult = mrNone;
    Event->ignore();
    throw;
  }
  if (!canClose) {
    if (FInModal) FModalResult = mrNone;
    Event->ignore();
    return;
  }
  if (FInModal && FModalResult == mrNone) FModalResult = mrCancel;
  TCloseAction action = IsMdiChild() ? caMinimize : caHide;
  DoClose(action);
  if (action == caNone) {
    if (FInModal) FModalResult = mrNone;
    Event->ignore();
    return;
  }
  if (FInModal) {
    // A modal window always ends its show; a free action frees it after the show returns.
    Event->accept();
    {
      TFlagScope finishing(FFinishing);
      QDialog::done(FModalResult);
    }
    if (action == caFree) deleteLater();
    return;
  }
  switch (action) {
    case caMinimize:
      Event->ignore();
      if (FSubWindow) FSubWindow->showMinimized();
      else if (isWindow()) showMinimized();
      break;
    case caFree:
      Event->accept();
      if (FSubWindow) FSubWindow->deleteLater();
      else deleteLater();
      break;
    default:
      Event->accept();
      if (FSubWindow) FSubWindow->hide();
      break;
  }
}

void TAmbForm::keyPressEvent(QKeyEvent* Event) {
  // Esc belongs to the window's own controls; the dialog's reject-on-Esc is not wanted.
  if (Event->key() == Qt::Key_Escape) {
    Event->ignore();
    return;
  }
  // Alt+F4 closes a top-level window even where no window manager does it.
  if (Event->key() == Qt::Key_F4 && Event->modifiers() == Qt::AltModifier && isWindow()) {
    Event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(Event);
}

bool MdiChildrenCloseQuery(QMdiArea* Area) {
  if (!Area) return true;
  for (QMdiSubWindow* sub : Area->subWindowList()) {
    auto* form = qobject_cast<TAmbForm*>(sub->widget());
    if (form && sub->isVisible() && !form->RunCloseQuery()) return false;
  }
  return true;
}
