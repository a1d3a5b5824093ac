/*
 * Drives a page with a tree of items on the left and a two-column property grid on the right. The
 * grid asks the form through virtual callbacks for texts, styles and lists, each time passing a
 * preset answer that the page may change. An edit goes from the delegate's editor by a queued call
 * to the grid, which asks CanModify, hands the text to the form's SetEditText and then reads the
 * texts again. FormShow restores widths, sets AllowEdit, places the commands and builds the tree,
 * in that order, because the later steps read AllowEdit. FHooked keeps selection changes made
 * during a rebuild from reaching NodeChanged until the tree is complete.
 */
#include "XLLstForm.h"

#include "AmbError.h"
#include "AmbIniFile.h"
#include "GridToolBarStyle.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "XLObject.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// The same two constants are the fallback when the widths are read and the default passed when
// they are written, so both sides must go on using them together.
const int kPropWidth = 200;
const int kPropColumn = 100;

// A value line with the "…" button.
class TXLButtonEdit : public QWidget {
public:
  TXLButtonEdit(QWidget* Parent) : QWidget(Parent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    Edit = new QLineEdit(this);
    Edit->setFrame(false);
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("…"));
    Button->setObjectName(QStringLiteral("EditButton"));
    l->addWidget(Edit, 1);
    l->addWidget(Button);
    // The view gives focus to the editor widget itself; the proxy passes it on to the line, so the
    // user can type without clicking into it first.
    setFocusProxy(Edit);
  }
  QLineEdit* Edit;
  QToolButton* Button;
};

// Finds the text line inside whichever editor createEditor made. TXLButtonEdit has no Q_OBJECT, so
// it needs dynamic_cast instead of qobject_cast. A combo box that is not editable has no line, so
// the result can be null and callers test it.
QLineEdit* LineOf(QWidget* Editor) {
  if (auto* b = dynamic_cast<TXLButtonEdit*>(Editor)) return b->Edit;
  if (auto* c = qobject_cast<QComboBox*>(Editor)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(Editor);
}

}  // namespace

QString XLYesNo(bool Value) { return Value ? QStringLiteral("Да") : QStringLiteral("Нет"); }

// Blank text counts as empty: the lines "" and "  " join and trim to nothing and give "(sql)",
// while "SELECT 1" gives "(SQL)".
QString XLSqlMark(const QStringList& Lines) {
  return Lines.join(QString()).trimmed().isEmpty() ? QStringLiteral("(sql)") : QStringLiteral("(SQL)");
}

// Counts lines and ignores what is in them, so a list holding one empty line already gets the
// upper-case mark, unlike XLSqlMark.
QString XLListMark(const QStringList& Lines) {
  return Lines.isEmpty() ? QStringLiteral("(список)") : QStringLiteral("(СПИСОК)");
}

// ---- TXLPropGrid ----

TXLPropGrid::TXLPropGrid(TCustomXLLstForm* Owner, QWidget* Parent) : QTableWidget(Parent), FOwner(Owner) {
  setObjectName(QStringLiteral("Prop"));
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The value column takes whatever width the caption column leaves, so the width of column 0 is
  // enough to save and restore the layout.
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideRight);
  setGridStyle(Qt::DotLine);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // DoubleClicked is not among the triggers; a double click on a value is handled in
  // mouseDoubleClickEvent.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // setItemDelegate does not take ownership. The delegate is freed with the grid because its
  // constructor makes the grid its parent.
  setItemDelegate(new TXLPropDelegate(this));
  setColumnWidth(0, kPropColumn);
}

// New rows have no items until Refresh makes them. The form's GetCellText therefore runs inside
// this call, and the page must already be able to answer for each row below Count.
void TXLPropGrid::SetRowCount(int Count) {
  setRowCount(Count);
  Refresh();
}

// Asks the form for both cells of each row and rewrites text, tooltip and flags. Items are made on
// first use and reused later. AllowEdit is read here as well, so a change of that field shows in
// the flags only after the next Refresh.
void TXLPropGrid::Refresh() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < 2; ++c) {
      QString text;
      FOwner->GetCellText({c, r}, text);
      QTableWidgetItem* item = this->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        setItem(r, c, item);
      }
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      // The flag reflects the editing mode alone. Whether a particular row may be changed is asked
      // later, by CanModify in createEditor.
      if (c == 1 && AllowEdit) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      item->setText(text);
      item->setToolTip(text);
    }
}

// Reads from the form, not from the table item, so the answer is current even before a Refresh.
// TXLCell takes the column first, hence the swapped order.
QString TXLPropGrid::CellText(int Row, int Col) const {
  QString text;
  FOwner->GetCellText({Col, Row}, text);
  return text;
}

TXLEditStyle TXLPropGrid::EditStyle(int Row) const {
  TXLEditStyle style = esSimple;
  FOwner->GetEditStyle({1, Row}, style);
  return style;
}

// Read-only means that the text cannot be typed. Such a row can still change through its list, its
// button or a double click, as long as CanModify allows it.
bool TXLPropGrid::IsCellReadOnly(int Row) const {
  bool ro = false;
  FOwner->GetCellReadOnly({1, Row}, ro);
  return ro;
}

QStringList TXLPropGrid::PickList(int Row) const {
  QStringList items;
  FOwner->GetEditList({1, Row}, items);
  return items;
}

// The mode and the row range are tested before the form is asked, so EditCanModify sees only
// existing rows. A page that does not override it leaves the answer true.
bool TXLPropGrid::CanModify(int Row) const {
  if (!AllowEdit || Row < 0 || Row >= rowCount()) return false;
  bool can = true;
  FOwner->EditCanModify({1, Row}, can);
  return can;
}

// Writes the text through the form and reports whether it was taken. A page refuses by throwing:
// EAbort is caught first and ends the edit silently, while other standard exceptions show their
// message. Refresh runs after either one, so a refused text is replaced by the value the form
// still holds.
bool TXLPropGrid::CommitText(int Row, const QString& Text) {
  if (!CanModify(Row)) return false;
  bool ok = true;
  try {
    FOwner->SetEditText({1, Row}, Text);
  } catch (const EAbort&) {
    ok = false;
  } catch (const std::exception& E) {
    ShowMessage(QString::fromUtf8(E.what()));
    ok = false;
  }
  Refresh();
  return ok;
}

// The editor's button reaches this by a queued call, so the mode and the row range are tested at
// the moment it runs; the row count may have changed since the click.
void TXLPropGrid::PressButton(int Row) {
  if (!AllowEdit || Row < 0 || Row >= rowCount()) return;
  FOwner->EditButtonPress({1, Row});
  Refresh();
}

// The page turns the current text into the next one, and a changed text is committed like a typed
// one: if "Да" comes back as "Нет", "Нет" goes to CommitText. If the text comes back unchanged,
// the grid is only read again, which also shows a step the page carried out by itself.
void TXLPropGrid::SelectNext(int Row) {
  if (!CanModify(Row)) return;
  QString value = CellText(Row);
  const QString before = value;
  FOwner->EditSelectNext({1, Row}, value);
  // Read-only rows step through their list; the new text is their value.
  if (value != before) CommitText(Row, value);
  else Refresh();
}

// Index refers to the list as the page gives it now, so PickList must return the same order as
// when the drop-down was filled. EditCloseUp is asked before anything is written; if it clears
// accept, the text is not committed and the answer is false.
bool TXLPropGrid::ChooseItem(int Row, int Index) {
  const QStringList items = PickList(Row);
  if (Index < 0 || Index >= items.size() || !CanModify(Row)) return false;
  bool accept = true;
  FOwner->EditCloseUp({1, Row}, Index, accept);
  return accept && CommitText(Row, items[Index]);
}

void TXLPropGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  const QModelIndex index = indexAt(Event->position().toPoint());
  if (index.isValid() && index.column() == 1) {
    FOwner->CellClick({1, index.row()}, Event->modifiers(), int(Event->position().x()), int(Event->position().y()));
    // A list or yes/no value steps to its next value; a text row opens its editor.
    if (EditStyle(index.row()) == esPickList || IsCellReadOnly(index.row())) {
      SelectNext(index.row());
      // The base handler is skipped after a step, so the view's own double-click signals and edit
      // handling do not run on a value that has just changed.
      return;
    }
  }
  QTableWidget::mouseDoubleClickEvent(Event);
}

// ---- TXLPropDelegate ----

TXLPropDelegate::TXLPropDelegate(TXLPropGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

// A null result makes the view open no editor, which is how captions and refused rows stay closed.
// A read-only row still gets its editor, but one that cannot be typed into, so its list or button
// remains usable.
QWidget* TXLPropDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const {
  const int row = Index.row();
  if (Index.column() != 1 || !FGrid->CanModify(row)) return nullptr;
  const bool ro = FGrid->IsCellReadOnly(row);
  QWidget* editor = nullptr;
  switch (FGrid->EditStyle(row)) {
    case esPickList: {
      auto* box = new QComboBox(Parent);
      box->setEditable(!ro);
      box->addItems(FGrid->PickList(row));
      // activated fires for a user's choice and not for the setCurrentIndex call in setEditorData,
      // so loading the editor commits nothing. The call is queued so that the page's reaction,
      // which may refresh the grid, runs after the combo box has finished its own signal; it is
      // dropped if the grid is gone by then.
      connect(box, qOverload<int>(&QComboBox::activated), this, [this, row](int I) {
        // The choice is taken at once, as the drop-down closes.
        QMetaObject::invokeMethod(FGrid, [grid = FGrid, row, I] { grid->ChooseItem(row, I); }, Qt::QueuedConnection);
      });
      editor = box;
      break;
    }
    case esEllipsis: {
      auto* b = new TXLButtonEdit(Parent);
      b->Edit->setReadOnly(ro);
      connect(b->Button, &QToolButton::clicked, this, [this, row] {
        QMetaObject::invokeMethod(FGrid, [grid = FGrid, row] { grid->PressButton(row); }, Qt::QueuedConnection);
      });
      editor = b;
      break;
    }
    default: {
      auto* e = new QLineEdit(Parent);
      e->setFrame(false);
      e->setReadOnly(ro);
      editor = e;
    }
  }
  // A read-only pick list has no line, so it gets neither mask nor key check; there is nothing to
  // type there.
  if (QLineEdit* line = LineOf(editor)) {
    QString mask;
    FGrid->Owner()->GetEditMask({1, row}, mask);
    if (!mask.isEmpty()) line->setInputMask(mask);
    // One filter serves the lines of all rows, and eventFilter is told only the watched object, so
    // the row travels with the line as a property.
    line->setProperty("XLRow", row);
    line->installEventFilter(const_cast<TXLPropDelegate*>(this));
    // textEdited reports typing but not setText, so filling the editor in setEditorData does not
    // reach EditChange.
    connect(line, &QLineEdit::textEdited, this, [this, row] { FGrid->Owner()->EditChange({1, row}); });
  }
  return editor;
}

void TXLPropDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  const QString text = FGrid->CellText(Index.row());
  if (auto* box = qobject_cast<QComboBox*>(Editor)) {
    // findText gives -1 for a text that is not in the list, which leaves the box without a
    // selection. An editable box then gets the real text by setEditText; this must come second,
    // because setCurrentIndex overwrites the edit line.
    box->setCurrentIndex(box->findText(text));
    if (box->isEditable()) box->setEditText(text);
  } else if (QLineEdit* line = LineOf(Editor)) {
    line->setText(text);
  }
}

// The model argument stays unused: the text goes to the form, and the Refresh inside CommitText
// updates the items. Read-only rows return at once, since their changes arrive through ChooseItem,
// PressButton or SelectNext.
void TXLPropDelegate::setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const {
  const int row = Index.row();
  if (FGrid->IsCellReadOnly(row)) return;
  QString text;
  if (auto* box = qobject_cast<QComboBox*>(Editor)) text = box->currentText();
  else if (QLineEdit* line = LineOf(Editor)) text = line->text();
  // Opening and closing an editor without a change therefore writes nothing to the page.
  if (text == FGrid->CellText(row)) return;
  // Row and text are captured by value, because the editor may already be destroyed when the
  // queued commit runs.
  QMetaObject::invokeMethod(FGrid, [grid = FGrid, row, text] { grid->CommitText(row, text); }, Qt::QueuedConnection);
}

bool TXLPropDelegate::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const QString text = key->text();
    // Only printable characters are put to the page. Arrows have no text and Backspace gives a
    // control character, so they pass without a question. Returning true for a refused key
    // swallows it before the line sees it.
    if (!text.isEmpty() && text[0].isPrint()) {
      bool accept = true;
      FGrid->Owner()->EditAcceptKey({1, Watched->property("XLRow").toInt()}, text[0], accept);
      if (!accept) return true;
    }
  }
  return QStyledItemDelegate::eventFilter(Watched, Event);
}

// ---- TCustomXLLstForm ----

TCustomXLLstForm::TCustomXLLstForm(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("CustomXLLstForm"));
  WritesRecord = false;
  FixedCaptions = true;
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  pView = new QWidget(Splitter1);
  pView->setObjectName(QStringLiteral("pView"));
  auto* grid = new QGridLayout(pView);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto dock = [this](const char* Name, bool Vertical) {
    auto* w = new QWidget(pView);
    w->setObjectName(QString::fromLatin1(Name));
    // The cast gives both branches of the conditional a common pointer type, which the two layout
    // classes do not have by themselves.
    auto* l = Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
  };
  DockTop = dock("DockTop", false);
  DockBottom = dock("DockBottom", false);
  DockLeft = dock("DockLeft", true);
  DockRight = dock("DockRight", true);
  eTree = new TAmbTreeView(pView);
  eTree->setObjectName(QStringLiteral("eTree"));
  eTree->setHeaderHidden(true);
  grid->addWidget(DockTop, 0, 0, 1, 3);
  grid->addWidget(DockLeft, 1, 0);
  grid->addWidget(eTree, 1, 1);
  grid->addWidget(DockRight, 1, 2);
  grid->addWidget(DockBottom, 2, 0, 1, 3);
  ButtonBar = new QToolBar(QStringLiteral("Панель управления"), DockBottom);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setIconSize(QSize(16, 16));
  DockBottom->layout()->addWidget(ButtonBar);
  eMenu = new QMenu(this);
  eMenu->setObjectName(QStringLiteral("eMenu"));
  pProp = new QWidget(Splitter1);
  pProp->setObjectName(QStringLiteral("pProp"));
  auto* pl = new QVBoxLayout(pProp);
  pl->setContentsMargins(0, 0, 0, 0);
  Prop = new TXLPropGrid(this, pProp);
  pl->addWidget(Prop);
  Splitter1->addWidget(pView);
  Splitter1->addWidget(pProp);
  // Extra width goes to the tree when the page grows, and the inspector keeps its own.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  AddControl(Splitter1, 1);
  ToolBarStyle = new TGridToolBarStyle(this);
  // Must stay last: it uses eTree, Prop and ToolBarStyle, which have to exist by then.
  FormCreate();
}

TCustomXLLstForm::~TCustomXLLstForm() {
  // The tree empties itself later, when this form is gone: it must not call back.
  disconnect(eTree, nullptr, this, nullptr);
  // These hooks are function objects that capture this form, and disconnect does not touch them,
  // so they are cleared separately.
  eTree->OnDragOver = nullptr;
  eTree->OnDragDrop = nullptr;
  // Only a shown page has widths of its own to keep.
  if (TAmbIniFile* ini = ShellSettingsStore(); ini && !FSection.isEmpty()) {
    ini->WriteIntegerUnlessDefault(FSection, QStringLiteral("PropWidths"), pProp->width(), kPropWidth);
    ini->WriteIntegerUnlessDefault(FSection, QStringLiteral("PropColumn"), Prop->columnWidth(0), kPropColumn);
  }
}

QString TCustomXLLstForm::SettingsSection() const { return ClassNameWithoutT(this); }

void TCustomXLLstForm::FormCreate() {
  // Makes the tree create TXLTreeNode objects. The static casts of tree items throughout this form
  // depend on it, so it has to be set before the first node is added.
  eTree->NodeClass = [](TAmbTreeView* View) -> TAmbTreeNode* { return new TXLTreeNode(View); };
  connect(eTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Current) {
    if (FHooked) NodeChanged(eTree, static_cast<TAmbTreeNode*>(Current));
  });
  connect(eTree, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* Item) { eTreeDblClick(static_cast<TXLTreeNode*>(Item)); });
  eTree->setDragEnabled(true);
  eTree->setAcceptDrops(true);
  eTree->setDragDropMode(QAbstractItemView::DragDrop);
  // Accepts only drags that start in this same tree, while editing is allowed. NodeAt may find no
  // node under the pointer; CanDrop refuses a null target.
  eTree->OnDragOver = [this](QObject* Source, const QPoint& Pos, bool& Accept) {
    auto* target = static_cast<TXLTreeNode*>(eTree->NodeAt(Pos));
    Accept = Source == eTree && CanEdit() && CanDrop(SelectedNode(), target);
  };
  eTree->OnDragDrop = [this](QObject* Source, const QPoint& Pos) {
    if (Source != eTree) return;
    const bool ctrl = (QGuiApplication::keyboardModifiers() | DropModifiers) & Qt::ControlModifier;
    DragDrop(SelectedNode(), static_cast<TXLTreeNode*>(eTree->NodeAt(Pos)), ctrl);
  };
  eTree->setContextMenuPolicy(Qt::NoContextMenu);
  // Mouse presses arrive at the viewport and key presses at the tree itself, so the filter is
  // installed on both.
  eTree->viewport()->installEventFilter(this);
  eTree->installEventFilter(this);
  ToolBarStyle->AssignDefault();
  Prop->setColumnWidth(0, kPropColumn);
}

bool TCustomXLLstForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == eTree->viewport() && Event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    eTreeMouseDown(mouse->position().toPoint(), mouse->button());
    // The press stops here because eTreeMouseDown has already chosen the current node; left clicks
    // go on to the tree as usual.
    if (mouse->button() == Qt::RightButton) return true;
  }
  if (Watched == eTree && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
      if (CanEdit()) eTreeKeyDown(key);
      // Insert and Delete are swallowed outside an editing mode too, so they never reach the
      // tree's own key handling.
      return true;
    }
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

void TCustomXLLstForm::FormShow() {
  TChildFormAvto::FormShow();
  // Known here, not while the form is made or destroyed: the page's own class names it.
  FSection = SettingsSection();
  if (TAmbIniFile* ini = ShellSettingsStore()) {
    const int w = ini->ReadInteger(SettingsSection(), QStringLiteral("PropWidths"), kPropWidth);
    // The tree gets what the inspector leaves, but at least 100: with a page width of 900 and w =
    // 200 the sizes are 700 and 200, with a width of 250 they are 100 and 200.
    Splitter1->setSizes({qMax(100, width() - w), w});
    pProp->resize(w, pProp->height());
    Prop->setColumnWidth(0, ini->ReadInteger(SettingsSection(), QStringLiteral("PropColumn"), kPropColumn));
  } else {
    Splitter1->setSizes({qMax(100, width() - kPropWidth), kPropWidth});
  }
  // Set before the next two calls: SetupToolbar enables the commands by CanEdit, and the page's
  // grid takes its editable flags from this field.
  Prop->AllowEdit = IsEditMode(Mode);
  SetupToolbar();
  RebuildTree();
}

void TCustomXLLstForm::SetupToolbar() {
  ButtonBar->setUpdatesEnabled(false);
  const bool visible = ToolBarStyle->GetVisible();
  if (!visible) ButtonBar->hide();
  QWidget* dock = DockBottom;
  // Values 1, 3 and 4 select top, left and right; everything else leaves the bar at the bottom.
  switch (ToolBarStyle->GetAlign()) {
    case 1: dock = DockTop; break;
    case 3: dock = DockLeft; break;
    case 4: dock = DockRight; break;
    default: break;
  }
  const bool vertical = dock == DockLeft || dock == DockRight;
  ButtonBar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  if (ButtonBar->parentWidget() != dock) {
    // setParent hides a widget, so the bar has to be shown again at the end of the method when the
    // style wants it visible.
    ButtonBar->setParent(dock);
    dock->layout()->addWidget(ButtonBar);
  }
  if (visible) MoveMenuItemsToToolbar();
  else MoveToolbarItemsToMenu();
  const quint8 view = ToolBarStyle->GetButtonView();
  Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon;
  // Bit 1 asks for text and bit 2 for the image. View 2 gives icons only and view 1 text only,
  // while 3 and 0 both keep the text beside the icon.
  if ((view & 2) && !(view & 1)) style = Qt::ToolButtonIconOnly;
  else if ((view & 1) && !(view & 2)) style = Qt::ToolButtonTextOnly;
  // An item without an image shows its text.
  bool anyIcon = false;
  for (QAction* a : ButtonBar->actions()) anyIcon = anyIcon || !a->icon().isNull();
  if (!anyIcon) style = Qt::ToolButtonTextOnly;
  ButtonBar->setToolButtonStyle(style);
  auto enable = [this](QAction* a) {
    a->setEnabled(CanEdit());
    if (a->menu())
      for (QAction* sub : a->menu()->actions()) sub->setEnabled(CanEdit());
  };
  // The commands sit on the bar or in the menu group depending on the step above, so both places
  // are walked, each with one level of submenus.
  for (QAction* a : ButtonBar->actions()) enable(a);
  if (FMenuGroup)
    for (QAction* a : FMenuGroup->actions()) enable(a);
  if (visible) ButtonBar->show();
  ButtonBar->setUpdatesEnabled(true);
  FToolbarSet = true;
}

// The form is the parent of the action, so moving it between bar and menu never deletes it. It is
// put on the bar even while the commands are in the menu, so commands should be added before
// SetupToolbar runs. An empty Slot leaves the action unconnected.
QAction* TCustomXLLstForm::AddCommand(const char* Name, const QString& Caption, const std::function<void()>& Slot) {
  auto* a = new QAction(Caption, this);
  a->setObjectName(QString::fromLatin1(Name));
  if (Slot) connect(a, &QAction::triggered, this, Slot);
  ButtonBar->addAction(a);
  return a;
}

void TCustomXLLstForm::MoveToolbarItemsToMenu() {
  // A non-null group marks the commands as already moved, which makes a repeated call harmless.
  if (FMenuGroup) return;
  FMenuGroup = new QMenu(QStringLiteral("Команды"), eMenu);
  FMenuGroup->setObjectName(QStringLiteral("MenuGroup"));
  const QList<QAction*> items = ButtonBar->actions();
  for (QAction* a : items) {
    ButtonBar->removeAction(a);
    FMenuGroup->addAction(a);
  }
  // value(0) gives null for an empty menu, and inserting before null appends. With A and B on the
  // bar and X in the menu, the menu becomes A, B, separator, X. FMenuGroup is not shown as a
  // submenu; it remembers which actions have to go back.
  QAction* first = eMenu->actions().value(0);
  FMenuSeparator = eMenu->insertSeparator(first);
  eMenu->insertActions(FMenuSeparator, FMenuGroup->actions());
}

void TCustomXLLstForm::MoveMenuItemsToToolbar() {
  if (!FMenuGroup) return;
  for (QAction* a : FMenuGroup->actions()) {
    eMenu->removeAction(a);
    ButtonBar->addAction(a);
  }
  if (FMenuSeparator) eMenu->removeAction(FMenuSeparator);
  delete FMenuSeparator;
  FMenuSeparator = nullptr;
  // Commands made by AddCommand outlive the group because the form owns them. Clearing both
  // pointers makes CommandsInMenu false and allows the next move.
  delete FMenuGroup;
  FMenuGroup = nullptr;
}

// The node under the pointer becomes current before the menu opens, so the commands act on it. A
// click on empty space keeps the selection and passes a null node. The menu is needed only while
// the toolbar is hidden.
void TCustomXLLstForm::eTreeMouseDown(const QPoint& Pos, Qt::MouseButton Button) {
  if (Button != Qt::RightButton) return;
  TAmbTreeNode* node = eTree->NodeAt(Pos);
  if (node) eTree->setCurrentItem(node);
  if (!ToolBarStyle->GetVisible() && CanEdit()) ShowNodeMenu(node, Pos.x(), Pos.y());
}

void TCustomXLLstForm::eTreeKeyDown(int Key) { (void)Key; }

// The root cannot move, and a node cannot go onto itself, its present parent or its own subtree.
// With A over B over C, dropping A on C is refused because IsInside climbs from C to A; C on B is
// refused as no change; C on A is allowed.
bool TCustomXLLstForm::CanDrop(TXLTreeNode* Node, TXLTreeNode* Target) {
  if (!Node || !Target || Node == RootNode() || Node == Target) return false;
  if (Node->parent() == Target) return false;
  return !IsInside(Target, Node);
}

bool TCustomXLLstForm::DragDrop(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) {
  if (!CanEdit() || !CanDrop(Node, Target)) return false;
  DropNode(Node, Target, Ctrl);
  return true;
}

bool TCustomXLLstForm::IsInside(const QTreeWidgetItem* Node, const QTreeWidgetItem* Target) {
  for (const QTreeWidgetItem* n = Node; n; n = n->parent())
    if (n == Target) return true;
  return false;
}

// The node is detached first, because insertChild does not take an item that still has a parent.
// Index therefore counts the children after removal: moving A to 2 among A, B, C gives B, C, A. An
// index out of range appends. NewParent must not lie inside Node.
void TCustomXLLstForm::MoveNode(QTreeWidgetItem* Node, QTreeWidgetItem* NewParent, int Index) {
  QTreeWidgetItem* old = Node->parent();
  if (old) old->removeChild(Node);
  else if (QTreeWidget* tree = Node->treeWidget()) tree->takeTopLevelItem(tree->indexOfTopLevelItem(Node));
  if (Index < 0 || Index > NewParent->childCount()) Index = NewParent->childCount();
  NewParent->insertChild(Index, Node);
}

TXLTreeNode* TCustomXLLstForm::SelectedNode() const { return static_cast<TXLTreeNode*>(eTree->currentItem()); }

// The first top-level item is taken as the root; null while the tree is empty.
TXLTreeNode* TCustomXLLstForm::RootNode() const { return static_cast<TXLTreeNode*>(eTree->topLevelItem(0)); }

TXLTreeNode* TCustomXLLstForm::AddNode(TXLTreeNode* Parent, const QString& Text, int Key, int ParentKey) {
  auto* node = static_cast<TXLTreeNode*>(eTree->AddNode(Parent, Text));
  node->Key = Key;
  node->ParentKey = ParentKey;
  return node;
}

// Walks depth first and gives numbers without gaps: for a root with A (holding A1) and B, they
// become A = 0, A1 = 1, B = 2. A node whose key has no item uses up no number.
// TXLTreeData::SaveOrder relies on this dense order, and parents come before their children in it.
void TCustomXLLstForm::RenumberItems() {
  TXLTreeData* list = ItemList();
  if (!list || !RootNode()) return;
  int ord = 0;
  std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* Node) {
    for (int i = 0; i < Node->childCount(); ++i) {
      auto* child = static_cast<TXLTreeNode*>(Node->child(i));
      if (TXLTreeItem* item = list->FindById(child->Key)) item->Ord = ord++;
      visit(child);
    }
  };
  visit(RootNode());
}

// ---- the virtual operations ----

void TCustomXLLstForm::NodeChanged(TAmbTreeView*, TAmbTreeNode*) {}
// The empty bodies leave the caller's preset answer in place: a simple line, empty text, not
// read-only, modifiable, key and choice accepted. A page overrides just what differs.
void TCustomXLLstForm::GetEditStyle(const TXLCell&, TXLEditStyle&) {}
void TCustomXLLstForm::GetCellText(const TXLCell&, QString&) {}
void TCustomXLLstForm::SetEditText(const TXLCell&, const QString&) {}
void TCustomXLLstForm::GetEditList(const TXLCell&, QStringList&) {}
void TCustomXLLstForm::CellClick(const TXLCell&, Qt::KeyboardModifiers, int, int) {}
void TCustomXLLstForm::GetCellReadOnly(const TXLCell&, bool&) {}
void TCustomXLLstForm::EditAcceptKey(const TXLCell&, QChar, bool&) {}
void TCustomXLLstForm::EditButtonPress(const TXLCell&) {}
void TCustomXLLstForm::EditCanceled(const TXLCell&) {}
void TCustomXLLstForm::EditCanModify(const TXLCell&, bool&) {}
void TCustomXLLstForm::EditChange(const TXLCell&) {}
void TCustomXLLstForm::EditCloseUp(const TXLCell&, int, bool&) {}
void TCustomXLLstForm::EditSelectNext(const TXLCell&, QString&) {}
void TCustomXLLstForm::GetEditMask(const TXLCell&, QString&) {}

void TCustomXLLstForm::ShowNodeMenu(TAmbTreeNode*, int X, int Y) { PopupAt(X, Y); }

// X and Y are viewport coordinates. popup returns at once and does not wait for a choice.
void TCustomXLLstForm::PopupAt(int X, int Y) { eMenu->popup(eTree->viewport()->mapToGlobal(QPoint(X, Y))); }

// Key 0 gives Default, while an unknown key gives null and not Default. The search starts at 1 to
// leave out the first node, the root.
TXLTreeNode* TCustomXLLstForm::FindNodeByKey(int Key, TXLTreeNode* Default) {
  if (Key == 0) return Default;
  const auto& nodes = eTree->AllNodes();
  for (size_t i = 1; i < nodes.size(); ++i)
    if (static_cast<TXLTreeNode*>(nodes[i])->Key == Key) return static_cast<TXLTreeNode*>(nodes[i]);
  return nullptr;
}

// Clearing and filling the tree changes its current item, so the hook is off meanwhile. It is
// restored even when eTreeBuild throws; otherwise later selections would no longer reach the page.
void TCustomXLLstForm::RebuildTree() {
  FHooked = false;
  try {
    eTree->clear();
    eTreeBuild();
  } catch (...) {
    FHooked = true;
    throw;
  }
  FHooked = true;
  SelectCurrentNode();
}

void TCustomXLLstForm::SelectCurrentNode() {
  TXLTreeNode* found = nullptr;
  for (TAmbTreeNode* n : eTree->AllNodes())
    if (static_cast<TXLTreeNode*>(n)->Key == CurrentKey) {
      found = static_cast<TXLTreeNode*>(n);
      break;
    }
  eTree->expandAll();
  // The hook is off while the current item is set, and NodeChanged is called once below. The page
  // is thus told exactly once, even if the item was current already and the tree sends no signal.
  FHooked = false;
  if (found) {
    eTree->setCurrentItem(found);
    eTree->scrollToItem(found, QAbstractItemView::PositionAtTop);
  } else if (eTree->topLevelItemCount() > 0) {
    eTree->setCurrentItem(eTree->topLevelItem(0));
  }
  FHooked = true;
  if (QTreeWidgetItem* cur = eTree->currentItem(); cur && !cur->isExpanded()) cur->setExpanded(true);
  // The node is null when the tree is empty, so overrides of NodeChanged must accept that.
  NodeChanged(eTree, static_cast<TAmbTreeNode*>(eTree->currentItem()));
}
