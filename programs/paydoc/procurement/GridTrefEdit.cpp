/*
 * Puts record actions, a filter and a sort order on a group tree. A toolbar click or a key press
 * is reduced to an action number and ends in TryAction, which checks the button, lets RunAction do
 * the work and then refreshes the tree. Record actions go on through PrepareRecord and a modal
 * edit form that uses the same record object, so the record is filled before the form opens.
 * Rights decide which record buttons are visible, and a hidden button also blocks its key. SetRef
 * supplies the record, the rights and the form class, and NodeClick passes the chosen group to the
 * paired list.
 */
#include "GridTrefEdit.h"

#include "AmbApplication.h"
#include "ChildFormAvto.h"
#include "ComponentUtils.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FormRef.h"
#include "FltForm.h"
#include "GridSpr.h"
#include "GridToolBarStyle.h"
#include "Prompter.h"
#include "SetOrder.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

struct TItemDef {
  const char* Name;
  const char* Caption;
  const char* Hint;
  // The last three digits are the action number: 2008 gives 8 and 9010 gives 10. ActionOfItem and
  // FindActionItem take it with % 1000, so two tags with the same ending would mean the same
  // action.
  int Tag;
  int Picture;
};

// The order here is the button order, and it has to match the targets array in the constructor,
// which fills the member pointers by index.
const TItemDef kItems[] = {
    {"BtnAdd", "Добавить", "Добавить", 1001, 43},       {"BtnCopy", "Копия", "Копировать", 2008, 44},
    {"BtnChange", "Изменить", "Изменить", 2002, 45},    {"BtnView", "Просмотр", "Просмотр", 2004, 9},
    {"BtnDelete", "Удалить", "Удаление", 2003, 46},     {"BtnFilter", "Фильтр", "Фильтр", 9009, 47},
    {"BtnSort", "Сортировка", "Сортировать", 9010, 48}, {"BtnSelect", "Выбрать", "Выбрать", 2005, 24},
};

TActionSet SetOf(std::initializer_list<int> Actions) {
  TActionSet s;
  for (int a : Actions) s.set(size_t(a));
  return s;
}

}  // namespace

TGridTrefEdit::TGridTrefEdit(QWidget* Parent) : TGridTreeGrp(Parent) {
  ButtonBar = new QToolBar(QStringLiteral("Панель управления деревом"), this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setFloatable(false);
  ButtonBar->setMovable(false);
  ButtonBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, ButtonBar);
  PMGrid = new QMenu(this);
  PMGrid->setObjectName(QStringLiteral("PMGrid"));
  QAction** targets[] = {&BtnAdd, &BtnCopy, &BtnChange, &BtnView, &BtnDelete, &BtnFilter, &BtnSort, &BtnSelect};
  for (size_t i = 0; i < std::size(kItems); ++i) {
    auto* item = new QAction(QString::fromUtf8(kItems[i].Caption), this);
    item->setObjectName(QString::fromLatin1(kItems[i].Name));
    item->setToolTip(QString::fromUtf8(kItems[i].Hint));
    item->setProperty("Tag", kItems[i].Tag);
    DMBmp->AssignItemImage(item, kItems[i].Picture, true);
    // Exceptions must not leave a slot and run through Qt's own code, so they end in the
    // application's handler; eventFilter does the same for keys.
    connect(item, &QAction::triggered, this, [this, item] {
      try {
        FuncBarBtnClick(item);
      } catch (...) {
        TAmbApplication::HandleException(std::current_exception());
      }
    });
    ButtonBar->addAction(item);
    FItems << item;
    *targets[i] = item;
  }
  // TryAction turns down hidden items, so selecting through it works only once this button has
  // been shown.
  BtnSelect->setVisible(false);
  Order = new TSetOrder(this);
  Order->setObjectName(QStringLiteral("Order"));
  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  Flt->Title = QStringLiteral("Фильтр");
  // The full record set applies until other rights are set. A virtual call in a constructor runs
  // this class's version, so a subclass override has no effect here.
  FRights = GetRecordActions();
  Grid->installEventFilter(this);
}

// Gives 0, meaning no action, for an object that is not a QAction and for an item that opens a
// submenu.
int TGridTrefEdit::ActionOfItem(QObject* Component) const {
  auto* item = qobject_cast<QAction*>(Component);
  if (!item || item->menu()) return 0;
  return item->property("Tag").toInt() % 1000;
}

QAction* TGridTrefEdit::FindActionItem(int Action) const {
  if (Action == 0) return nullptr;
  for (QAction* item : FItems) {
    if (item->property("Tag").toInt() % 1000 == Action) return item;
    if (QMenu* sub = item->menu())
      for (QAction* s : sub->actions())
        if (s->property("Tag").toInt() % 1000 == Action) return s;
  }
  return nullptr;
}

// Enter and Ctrl+Enter both mean change, while Insert adds and Ctrl+Insert copies. The keypad flag
// is dropped first, since Qt sets it for the numeric pad's Enter, which would then fail the
// comparison with NoModifier. Other modifiers, such as Shift, give 0 and leave the key to the
// tree.
int TGridTrefEdit::KeyToAction(int Key, Qt::KeyboardModifiers Shift) const {
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  Shift &= ~Qt::KeypadModifier;
  if (Shift == Qt::ControlModifier) {
    if (enter) return actChange;
    if (Key == Qt::Key_Insert) return actCopy;
    return 0;
  }
  if (Shift != Qt::NoModifier) return 0;
  if (enter) return actChange;
  if (Key == Qt::Key_Insert) return actAdd;
  if (Key == Qt::Key_Delete) return actDelete;
  return 0;
}

TActionSet TGridTrefEdit::GetRecordActions() const { return SetOf({actAdd, actChange, actDelete, actView, actCopy}); }

TActionSet TGridTrefEdit::GetPresentActions() const {
  TActionSet s;
  for (QAction* item : FItems) {
    const int a = ActionOfItem(item);
    if (a && item->isVisible()) s.set(size_t(a));
  }
  return s;
}

void TGridTrefEdit::SetRights(const TActionSet& Set) {
  if (Set == FRights) return;
  FRights = Set;
  const TActionSet present = GetPresentActions();
  ApplyActions((Set & present) | (present & ~GetRecordActions()));
}

// Rights limit the record actions alone; filter, sort and select follow Set as given. With Set
// {add, filter} and rights {view}, just the filter item is shown.
void TGridTrefEdit::ApplyActions(const TActionSet& Set) {
  const TActionSet shown = (Set & FRights) | (Set & ~GetRecordActions());
  for (QAction* item : FItems) {
    const int a = ActionOfItem(item);
    if (a) SetComponentVisible(item, shown.test(size_t(a)));
  }
}

int TGridTrefEdit::GetItemCount() const { return int(FItems.size()); }

QAction* TGridTrefEdit::GetItem(int Index) const { return FItems.value(Index); }

// A missing selection or a node with an empty key is answered with the reference's own empty code,
// or with an empty Variant when there is no reference.
Variant TGridTrefEdit::GetCurrentKey() const {
  auto* n = dynamic_cast<TGridCustomTreeNode*>(Grid->SelectedNode());
  if (n && !RefKeyIsEmpty(n->Key)) return n->Key;
  return Ref() ? Ref()->GetEmptyCode() : Variant();
}

Variant TGridTrefEdit::GetParentKey() const {
  auto* n = dynamic_cast<TGridCustomTreeNode*>(Grid->SelectedNode());
  if (n && !RefKeyIsEmpty(n->Key)) return n->ParentKey;
  return Ref() ? Ref()->GetEmptyCode() : Variant();
}

// A single key field gives its bare value; several names separated by semicolons give an array in
// the order of PrimaryFields.
Variant TGridTrefEdit::GetKeyValues() const {
  if (!FRecord || FRecord->PrimaryFields().isEmpty()) return Variant();
  const QStringList keys = FRecord->PrimaryFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (keys.size() == 1) {
    TFldRec* f = FRecord->FindField(keys.first());
    return f ? f->Value() : Variant();
  }
  std::vector<Variant> values;
  for (const QString& k : keys)
    if (TFldRec* f = FRecord->FindField(k)) values.push_back(f->Value());
  return Variant::Array(std::move(values));
}

bool TGridTrefEdit::EditFilter() {
  if (Flt->GetFieldCount() == 0) return false;
  return TFltForm::Execute(Flt);
}

// Moves the focus to the tree and back as a test: a control that does not let the focus go stops
// the action. A hidden tree cannot take the focus, so that case counts as passed.
bool TGridTrefEdit::CanRunAction() {
  QWidget* had = QApplication::focusWidget();
  if (!had || had == Grid || Grid->focusPolicy() == Qt::NoFocus) return true;
  Grid->setFocus();
  const bool arrived = QApplication::focusWidget() == Grid || !Grid->isVisible();
  if (had) had->setFocus();
  return arrived;
}

bool TGridTrefEdit::ItemUsable(QAction* Item) const { return Item && Item->isVisible() && Item->isEnabled(); }

void TGridTrefEdit::FuncBarBtnClick(QAction* Item) {
  if (!CanRunAction()) return;
  TryAction(ActionOfItem(Item), true);
}

// Falls back from change to view when the change button is hidden or disabled, so Enter can still
// open the record for reading. When the action reports false, as after a cancelled form, the tree
// is not refreshed.
bool TGridTrefEdit::TryAction(int Action, bool FromToolbar) {
  (void)FromToolbar;
  if (Action == 0) return false;
  if (!ItemUsable(FindActionItem(Action))) {
    if (Action != actChange || !ItemUsable(FindActionItem(actView))) return false;
    Action = actView;
  }
  if (!RunAction(Action)) return false;
  // Once the window is marked as closing, the refresh and the focus change are skipped, yet the
  // action still counts as done.
  if (auto* top = window(); top && top->property("ClosingModal").toBool()) return true;
  Refresh();
  Grid->setFocus();
  return true;
}

// Record actions are tested first; 9, 5 and 10 are filter, select and sort. Select needs a tree
// without a parent widget, because it answers through the modal result of its own window.
bool TGridTrefEdit::RunAction(int Action) {
  if (GetRecordActions().test(size_t(Action))) return RunRecordAction(Action);
  if (Action == 9) {
    // Read before the dialog opens, so that the refresh in TryAction has the same node to select.
    const Variant key = GetCurrentKey();
    if (!EditFilter()) return false;
    KeyToSelect = key;
    return true;
  }
  if (Action == 5) {
    if (parentWidget()) return false;
    SetModalResult(mrOk);
    return true;
  }
  if (Action == 10) return Order->GetCount() > 0 && ShowSortOrder(Order);
  return false;
}

void TGridTrefEdit::DoChanged() {
  if (OnChange) OnChange(this);
}

bool TGridTrefEdit::RunRecordAction(int Action) {
  if (!ExecuteRecordAction(Action)) return false;
  DoChanged();
  return true;
}

// Loads the record for the edit form. Add leaves it cleared, while the other actions must read the
// row by its key; an empty key ends in the message and cancels the action. With no record object
// there is nothing to load and the action goes on.
bool TGridTrefEdit::PrepareRecord(int Action, const Variant& Key) {
  if (!FRecord) return true;
  FRecord->ClearValues();
  if (Action == actAdd) return true;
  TFldRec* keyField = FRecord->PrimaryFields().isEmpty() ? nullptr : FRecord->FindField(FRecord->PrimaryFields());
  bool read = false;
  if (keyField && !RefKeyIsEmpty(Key)) {
    keyField->SetValue(Key);
    read = FRecord->Read();
  }
  // A successful read implies that keyField was found, so the copy step below can use the pointer
  // without testing it again.
  if (!read) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  // Saving the copy inserts a new row.
  if (Action == actCopy) keyField->SetValue(Ref() ? Ref()->GetEmptyCode() : Variant());
  return true;
}

// newInstance needs a constructor marked Q_INVOKABLE that takes a QWidget*. A null result is
// accepted by SetupEditForm and ShowEditForm and ends like a cancelled form.
TAmbForm* TGridTrefEdit::CreateEditForm() {
  if (!EditFormClass) return nullptr;
  return qobject_cast<TAmbForm*>(EditFormClass->newInstance(Q_ARG(QWidget*, nullptr)));
}

// CheckModeOrAbort comes last, after the list, mode, record and reference are set. An exception
// from it reaches ExecuteRecordAction, which frees the form and throws it on.
void TGridTrefEdit::SetupEditForm(int Action, TAmbForm* Form) {
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  if (!edit) return;
  edit->ListWindow = this;
  edit->SetMode(Action);
  edit->SetRecord(FRecord);
  if (auto* ref = qobject_cast<TFormRef*>(Form)) ref->SetRef(Ref());
  edit->CheckModeOrAbort();
}

bool TGridTrefEdit::ShowEditForm(TAmbForm* Form) { return Form && Form->ShowModal() == mrOk; }

void TGridTrefEdit::FreeEditForm(TAmbForm* Form) { delete Form; }

bool TGridTrefEdit::ExecuteRecordAction(int Action) {
  const Variant key = GetCurrentKey();
  if (!PrepareRecord(Action, key)) return false;
  TAmbForm* form = CreateEditForm();
  bool ok = false;
  try {
    SetupEditForm(Action, form);
    ok = ShowEditForm(form);
  } catch (...) {
    FreeEditForm(form);
    throw;
  }
  FreeEditForm(form);
  AfterEditForm();
  if (!ok) return false;
  // TryAction refreshes the tree after this, so following a delete the selected node can still
  // name its parent as the next selection. After the other actions the current node's key is kept.
  KeyToSelect = Action == actDelete ? GetParentKey() : GetCurrentKey();
  return true;
}

void TGridTrefEdit::SetRef(TCustomRef* Ref) {
  TGridTreeGrp::SetRef(Ref);
  if (!Ref) return;
  SetRecord(Ref->Record());
  TActionSet rights;
  Ref->GetRights(rights);
  SetRights(rights);
  EditFormClass = Ref->GetEditFormClass();
}

// An empty node key is turned into the reference's empty code so that it can be compared with the
// list's group; a click on the group already shown does nothing. The list's row key is read before
// the group changes and handed back ahead of Reopen.
void TGridTrefEdit::NodeClick(TGridCustomTreeNode* Node) {
  TGridSpr* list = ListWindow();
  if (!list || !Node) return;
  const Variant key = RefKeyIsEmpty(Node->Key) && Ref() ? Ref()->GetEmptyCode() : Node->Key;
  if (VarsEqual(list->GroupKey(), key)) return;
  Variant row;
  list->GetCurrentKey(row);
  list->SetGroupKey(key);
  list->LocateKey(row);
  list->Reopen();
}

void TGridTrefEdit::ApplyToolbarStyle() {
  TGridSpr* list = ListWindow();
  TGridToolBarStyle* style = list ? list->ToolbarStyle : nullptr;
  if (!style) return;
  const bool hide = !style->GetVisible();
  const quint8 view = style->GetButtonView();
  // Bit 0 asks for text and bit 1 for the picture: 1 gives text, 2 gives the icon, and both 3 and
  // 0 give text beside the icon.
  const Qt::ToolButtonStyle mode = view == 0 || (view & 3) == 3 ? Qt::ToolButtonTextBesideIcon
                                   : (view & 2) == 0            ? Qt::ToolButtonTextOnly
                                                                : Qt::ToolButtonIconOnly;
  ButtonBar->setToolButtonStyle(mode);
  // FInPopup lets the items move just when the state changes, though showEvent calls this on each
  // show. The actions are children of this widget, so taking them off the bar or the menu does not
  // delete them.
  if (hide && !FInPopup) {
    PMGrid->addSeparator();
    FGroupItem = PMGrid->addMenu(ButtonBar->windowTitle());
    for (QAction* item : FItems) {
      ButtonBar->removeAction(item);
      FGroupItem->addAction(item);
    }
    ButtonBar->setVisible(false);
    FInPopup = true;
  } else if (!hide && FInPopup) {
    for (QAction* item : FItems) {
      FGroupItem->removeAction(item);
      ButtonBar->addAction(item);
    }
    PMGrid->clear();
    FGroupItem = nullptr;
    ButtonBar->setVisible(true);
    FInPopup = false;
  }
  // Alignment 2 puts the bar at the end of the layout, other values at its start.
  if (auto* box = qobject_cast<QBoxLayout*>(layout()); box && !hide) {
    box->removeWidget(ButtonBar);
    if (style->GetAlign() == 2) box->addWidget(ButtonBar);
    else box->insertWidget(0, ButtonBar);
  }
}

void TGridTrefEdit::showEvent(QShowEvent* Event) {
  TGridTreeGrp::showEvent(Event);
  ApplyToolbarStyle();
}

bool TGridTrefEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid && Event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(Event);
    if (const int action = KeyToAction(ke->key(), ke->modifiers())) {
      try {
        TryAction(action, false);
      } catch (...) {
        TAmbApplication::HandleException(std::current_exception());
      }
      // A mapped key is swallowed even when its action was refused, so the tree does not react to
      // it as well.
      return true;
    }
  }
  if (Watched == Grid && Event->type() == QEvent::ContextMenu && FInPopup) {
    PMGrid->exec(static_cast<QContextMenuEvent*>(Event)->globalPos());
    return true;
  }
  return TGridTreeGrp::eventFilter(Watched, Event);
}
