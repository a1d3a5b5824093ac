/*
 * Lists open windows as rows of a table and runs commands on the windows behind them. A row's Sid
 * is the window's index in the form registry when the table was filled, or -1 for the root, and
 * WindowOfSid turns it back into a window. SetActiveForm has to come before the fill, because
 * FillWindows keeps just the windows that share FRoot. ApplyToWindows collects its targets first,
 * acts on them and refills, since closing a window can shift the registry indexes. ShowGridWindows
 * runs the whole cycle modally.
 */
#include "GridWindows.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "MTable.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolBar>

namespace {

// Becomes null by itself when the list is deleted, so neither exit path of ShowGridWindows has to
// reset it.
QPointer<TGridWindows> GOpenList;

bool IsModalWindow(QWidget* w) {
  if (auto* f = qobject_cast<TAmbForm*>(w)) return f->InModal();
  return w->isModal();
}

}  // namespace

TGridWindows::TGridWindows(QWidget* Parent) : TGridTools(Parent), FTable(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("GridWindows"));
  setWindowTitle(QStringLiteral("Управление окнами"));
  MTable = FTable.get();
  MTable->SetName(QStringLiteral("MTable"));
  TField* sid = MTable->CreateField(QStringLiteral("Sid"), ftInteger);
  sid->SetDisplayLabel(QStringLiteral("Системный номер"));
  sid->SetVisible(false);
  TField* caption = MTable->CreateField(QStringLiteral("Caption"), ftString, 255);
  caption->SetDisplayLabel(QStringLiteral(" "));
  caption->SetDisplayWidth(20);
  SetDataSet(MTable);

  const auto add = [this](const char* name, const QString& text, const QString& hint, int command) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    SetControlTag(a, 2000);
    ButtonBar->insertAction(BtnSelect, a);
    connect(a, &QAction::triggered, this, [this, command] { RunCommand([this, command] { ApplyToWindows(command); }); });
    return a;
  };
  BtnMinimize = add("BtnMinimize", QStringLiteral("Свернуть"), QStringLiteral("Свернуть выделенные окна"), 1);
  BtnNormal = add("BtnNormal", QStringLiteral("Восстановить"), QStringLiteral("Восстановить отмеченные окна"), 2);
  BtnMaximize = add("BtnMaximize", QStringLiteral("Развернуть"), QStringLiteral("Развернуть отмеченные окна"), 3);
  BtnFree = add("BtnFree", QStringLiteral("Закрыть"), QStringLiteral("Закрыть отмеченные окна"), 4);
  BtnSelect->setText(QStringLiteral("Перейти"));
  BtnSelect->setToolTip(QStringLiteral("Перейти в окно"));
  BtnExit->setText(QStringLiteral("Выход"));
  BtnExit->setToolTip(QStringLiteral("Выход"));
  SetButtonsDisplayMode(1, false);

  SetStoreColumns(true);
  // ExecuteSelect hands this field's value back as the key, which ShowGridWindows reads as a Sid.
  KeyFields = QStringLiteral("Sid");
  SetActions(MakeActionSet({actSelect}));
  resize(420, 360);
}

// Members are destroyed before the base class, so the grid and the base must let go of FTable's
// table here.
TGridWindows::~TGridWindows() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

// Without a form the main window stands in; without a form list the window counts as its own root.
void TGridWindows::SetActiveForm(QWidget* Form) {
  FActive = Form ? Form : TAmbApplication::MainForm();
  FRoot = FActive && FormList() ? FormList()->RootForm(FActive) : FActive.data();
}

void TGridWindows::PrepareQuery() {
  TGridTools::PrepareQuery();
  FillWindows();
}

void TGridWindows::FillWindows() {
  if (!MTable->Active()) MTable->Open();
  MTable->DisableControls();
  try {
    MTable->DeleteAllRecords();
    bool rootSeen = false;
    if (TAmbFormList* list = FormList()) {
      // Runs from the highest index down: with three listed windows the rows get Sid 2, 1, 0.
      for (int i = list->Count() - 1; i >= 0; --i) {
        QWidget* w = list->Items(i)->Form;
        if (!w || !FormFrame(w)->isVisible() || w == this) continue;
        if (w == FRoot) rootSeen = true;
        else if (list->RootForm(w) != FRoot) continue;
        MTable->AppendRecord({Variant(i), Variant(w->windowTitle())});
      }
    }
    // A root that is hidden or not in the registry was skipped by the loop, so it gets a row of
    // its own under -1.
    if (!rootSeen && FRoot) MTable->AppendRecord({Variant(-1), Variant(FRoot->windowTitle())});
    MTable->First();
  } catch (...) {
    MTable->EnableControls();
    throw;
  }
  MTable->EnableControls();
  RefreshActionControls();
  UpdateCommands();
}

// Gives null for an index outside the registry or a window already destroyed, so callers must test
// the result.
QWidget* TGridWindows::WindowOfSid(int Sid) const {
  if (Sid == -1) return FRoot;
  TAmbFormList* list = FormList();
  return list && Sid >= 0 && Sid < list->Count() ? list->Items(Sid)->Form.data() : nullptr;
}

QList<QWidget*> TGridWindows::TargetWindows() {
  QList<QWidget*> targets;
  if (!MTable->Active() || MTable->IsEmpty()) return targets;
  TField* sid = MTable->FieldByName(QStringLiteral("Sid"));
  const int marked = MarkedCount();
  if (marked == 0) {
    if (QWidget* w = WindowOfSid(sid->AsInteger())) targets << w;
    return targets;
  }
  IAmbDBGrid* g = GetGridIntf();
  for (int i = 0; i < marked; ++i) {
    const TBookmark b = g->GetSelectedBookmark(i);
    if (!MTable->BookmarkValid(b)) continue;
    for (int row = 0; row < MTable->RowCount(); ++row)
      if (MTable->RowBookmark(row) == b) {
        // Makes the marked row the active one while sid is read; otherwise each mark would yield
        // the current record's window.
        TActiveRowScope scope(*MTable, row);
        if (QWidget* w = WindowOfSid(sid->AsInteger())) targets << w;
      }
  }
  return targets;
}

void TGridWindows::ApplyToWindows(int Command) {
  // Guarded pointers, because closing one target may destroy another that is still waiting.
  QList<QPointer<QWidget>> targets;
  for (QWidget* w : TargetWindows()) targets << w;
  for (const QPointer<QWidget>& w : targets) {
    // Tested anew for each target, as an earlier close may have hidden or unregistered it. Modal
    // windows and the main window are left alone.
    if (!w || !FormList() || !FormList()->FindItemByForm(w) || !FormFrame(w)->isVisible() || IsModalWindow(w) ||
        w == TAmbApplication::MainForm())
      continue;
    QWidget* frame = FormFrame(w);
    switch (Command) {
      case 1: frame->showMinimized(); break;
      case 2: frame->showNormal(); break;
      case 3: frame->showMaximized(); break;
      case 4:
        // Through the window's own close query: it may keep an unsaved record or its lock.
        w->close();
        // Lets events caused by the close run before the next target is tested.
        QCoreApplication::processEvents();
        break;
      default: break;
    }
  }
  FillWindows();
  show();
  raise();
  activateWindow();
}

void TGridWindows::GoToWindow() {
  if (!MTable->Active() || MTable->IsEmpty()) return;
  QWidget* w = WindowOfSid(MTable->FieldByName(QStringLiteral("Sid"))->AsInteger());
  if (w) BringFormForward(w);
}

TGridWindows* OpenWindowList() { return GOpenList; }

void ShowGridWindows() {
  if (GOpenList) return;
  // Read before the list exists, so that the list cannot be taken for the active window.
  QWidget* active = QApplication::activeWindow();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(active)) active = sub->widget();
  auto* list = new TGridWindows(TAmbApplication::MainForm());
  list->SetActiveForm(active);
  GOpenList = list;
  Variant key;
  bool chosen = false;
  try {
    chosen = list->ExecuteSelect(key);
  } catch (...) {
    delete list;
    throw;
  }
  if (chosen) {
    const int sid = key.ToInt();
    // Must precede the delete: Sid -1 resolves through the list's own FRoot.
    if (QWidget* w = list->WindowOfSid(sid)) BringFormForward(w);
  }
  delete list;
}

void InstallWindowListHook() { ShowWindowListHook = [] { ShowGridWindows(); }; }
