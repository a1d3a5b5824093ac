/*
 * Builds the group tree beside a reference list from one query and turns clicks and drops on its
 * nodes into changes of the list. Showing the panel or calling Refresh activates the view, and its
 * OnBuild hook runs GridBuild: rows first come in flat under the root, then are hung below their
 * parents by key. The base class handles the tree, the drawing and what follows a drop; the path
 * class supplies the SQL, the node keys and paths, and the UPDATEs that move rows. SetRef has to
 * come before the first build, since the SQL is composed from the role columns it stores.
 */
#include "GridTreePath.h"

#include "AmbApplication.h"
#include "AmbContainers.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormIni.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "GridSpr.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kRoot = QStringLiteral("\\");

// Keeps exceptions from travelling up into Qt's event dispatch, which can't carry them: the click,
// show and drop handlers run their work through here, so a refusal raised by MoveIntoGroup ends up
// in the application's handler.
void RunGuarded(const std::function<void()>& Body) {
  try {
    Body();
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}

// Two empty keys are equal whatever form their emptiness takes, and an empty key differs from a
// filled one; VarsEqual sees filled keys only.
bool SameKey(const Variant& A, const Variant& B) {
  const bool emptyA = RefKeyIsEmpty(A), emptyB = RefKeyIsEmpty(B);
  if (emptyA || emptyB) return emptyA == emptyB;
  return VarsEqual(A, B);
}

// The two node pictures: a folder, and an open one for the selected node.
QIcon NodeIcon(bool Open) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(150, 110, 20));
  p.setBrush(Open ? QColor(255, 214, 90) : QColor(236, 190, 70));
  p.drawRect(1, 3, 6, 3);
  p.drawRect(1, 5, 14, 9);
  if (Open) {
    p.setBrush(QColor(255, 232, 150));
    p.drawRect(3, 8, 12, 6);
  }
  return QIcon(pm);
}

}  // namespace

bool TGridCustomTreeNode::IsMultiSelect() const { return !RefKeyIsEmpty(Key) && TAmbTreeNode::IsMultiSelect(); }

// ==== TGridTreeGrp ====

TGridTreeGrp::TGridTreeGrp(QWidget* Parent) : TAmbForm(Parent) {
  // Qt::Widget drops the top-level window flags, so the form can sit inside another window as an
  // ordinary child.
  setWindowFlags(Qt::Widget);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PTree = new QWidget(this);
  PTree->setObjectName(QStringLiteral("PTree"));
  layout->addWidget(PTree);
  auto* inner = new QVBoxLayout(PTree);
  inner->setContentsMargins(0, 0, 0, 0);
  Grid = new TAmbTreeView(PTree);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setAcceptDrops(true);
  Grid->setDropIndicatorShown(false);
  Grid->setIconSize(QSize(16, 16));
  inner->addWidget(Grid);
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  AmbFormIni1->SetAutoSave(false);
  QSelect = new TAmbQuery();
  QSelect->SetName(QStringLiteral("QSelect"));
  // A starting value; SetRef replaces it with the reference's own database.
  QSelect->SetDatabaseName(CurrentDatabaseName());

  // The factory and the hooks have to be in place before the view is activated: the methods below
  // static_cast the view's nodes to the class made here.
  Grid->NodeClass = [](TAmbTreeView* View) -> TAmbTreeNode* { return new TGridCustomTreeNode(View); };
  Grid->OnBuild = [this](QObject*) { GridBuild(); };
  Grid->OnCustomDrawItem = [this](TAmbTreeNode* Node, QStyleOptionViewItem& Option) { DrawNode(Node, Option); };
  Grid->OnDragOver = [this](QObject* Source, const QPoint& Pos, bool& Accept) { GridDragOver(Source, Pos, Accept); };
  Grid->OnDragDrop = [this](QObject* Source, const QPoint& Pos) { GridDragDrop(Source, Pos); };
  // Qt item views receive mouse presses on their viewport, so the filter is installed there and
  // not on the view itself.
  Grid->viewport()->installEventFilter(this);
  connect(Grid, &QTreeWidget::itemClicked, this, [this] { RunGuarded([this] { GridClick(); }); });
}

TGridTreeGrp::~TGridTreeGrp() {
  // The nodes go before the view's owner does.
  Grid->Deactivate();
  // The query was created without an owner, so it is deleted by hand, after the view has let go of
  // its nodes.
  delete QSelect;
}

// Caches the column name of each role. A name is empty when the reference has no such column, and
// the SQL builders test for that. With null the old names stay, but showEvent and Refresh then
// build nothing.
void TGridTreeGrp::SetRef(TCustomRef* Ref) {
  FRef = Ref;
  if (!Ref) return;
  QSelect->SetDatabaseName(Ref->GetDatabaseName());
  setWindowTitle(Ref->GetCaption());
  FCodeCol = Ref->FieldName(RefRoleCode);
  FShifrCol = Ref->FieldName(RefRoleShifr);
  FPathCol = Ref->FieldName(RefRolePath);
  FDelCol = Ref->FieldName(RefRoleDel);
  FNameCol = Ref->FieldName(RefRoleName);
  FFlgGrpCol = Ref->FieldName(RefRoleFlgGrp);
}

// With no node selected this gives the reference's empty code, so callers can compare the result
// with SameKey without a separate test.
Variant TGridTreeGrp::SelectedKey() const {
  if (auto* n = dynamic_cast<TGridCustomTreeNode*>(Grid->SelectedNode())) return n->Key;
  return FRef ? FRef->GetEmptyCode() : Variant();
}

Variant TGridTreeGrp::SelectedParentKey() const {
  if (auto* n = dynamic_cast<TGridCustomTreeNode*>(Grid->SelectedNode())) return n->ParentKey;
  return FRef ? FRef->GetEmptyCode() : Variant();
}

QString TGridTreeGrp::GetGroupCondition() { return FFlgGrpCol + QStringLiteral("='*'"); }

QString TGridTreeGrp::GetRootText() { return FRef ? FRef->GetCaption() : QString(); }

// BuildTree creates this node before reading any row, and GridBuild relies on that when it takes
// the front node as the root. Its parent key equals its own key.
TGridCustomTreeNode* TGridTreeGrp::CreateRootNode() {
  auto* root = static_cast<TGridCustomTreeNode*>(Grid->AddNode(nullptr, GetRootText()));
  root->ExpandAfterBuild = true;
  root->Key = FRef ? FRef->GetEmptyCode() : Variant();
  root->ParentKey = root->Key;
  return root;
}

// With a code in use the text is, for example, "(12) Name"; an empty or absent code gives the
// plain name without brackets.
QString TGridTreeGrp::GetNodeText() {
  const QString name = QSelect->FieldByName(QStringLiteral("name"))->AsString();
  TField* shifr = QSelect->FindField(QStringLiteral("shifr"));
  if (FRef && FRef->UsesShifr() && shifr && !shifr->AsString().isEmpty())
    return QLatin1Char('(') + shifr->AsString() + QStringLiteral(") ") + name;
  return name;
}

TGridCustomTreeNode* TGridTreeGrp::AddNode(TGridCustomTreeNode* Parent) {
  return static_cast<TGridCustomTreeNode*>(Grid->AddNode(Parent, GetNodeText()));
}

void TGridTreeGrp::OpenQuery() {
  BeforeBuild();
  RunQuery(QSelect, true);
}

// Puts all rows directly below the root, in query order; GridBuild makes the hierarchy afterwards,
// so a child may come before its parent in the result. The query is closed on failure too, before
// the exception goes on.
void TGridTreeGrp::BuildTree() {
  TGridCustomTreeNode* root = CreateRootNode();
  try {
    OpenQuery();
    for (QSelect->First(); !QSelect->Eof(); QSelect->Next()) AddNode(root);
  } catch (...) {
    QSelect->Close();
    throw;
  }
  QSelect->Close();
}

// A linear search that returns the first match. An empty key finds the first node without a key,
// which can be the root.
TGridCustomTreeNode* TGridTreeGrp::FindNode(const Variant& Key) const {
  for (TAmbTreeNode* n : Grid->AllNodes())
    if (auto* g = static_cast<TGridCustomTreeNode*>(n); SameKey(g->Key, Key)) return g;
  return nullptr;
}

// Turns the flat list into a tree. The nodes are collected once before the moves, so rehanging
// them doesn't disturb the loops. Each node is compared with the others until its parent is found,
// so the cost grows with the square of the number of groups.
void TGridTreeGrp::GridBuild() {
  BuildTree();
  const std::vector<TAmbTreeNode*> nodes = Grid->AllNodes();
  TGridCustomTreeNode* root = nodes.empty() ? nullptr : static_cast<TGridCustomTreeNode*>(nodes.front());
  TGridCustomTreeNode* candidate = nullptr;
  for (TAmbTreeNode* n : nodes) {
    auto* node = static_cast<TGridCustomTreeNode*>(n);
    if (node != root) {
      TGridCustomTreeNode* parent = nullptr;
      for (TAmbTreeNode* p : nodes) {
        auto* g = static_cast<TGridCustomTreeNode*>(p);
        if (g != node && !RefKeyIsEmpty(node->ParentKey) && SameKey(g->Key, node->ParentKey)) {
          parent = g;
          break;
        }
      }
      // A node never goes below itself; a parent that is missing leaves it under the root.
      for (QTreeWidgetItem* up = parent; up; up = up->parent())
        if (up == node) parent = nullptr;
      if (parent && parent != node->parent()) {
        // Qt's addChild ignores an item that still has a parent, so the node is taken out of its
        // old place first.
        node->parent()->removeChild(node);
        parent->addChild(node);
      }
    }
    // There is no break here, so with duplicate keys the last matching node is selected.
    if (!RefKeyIsEmpty(KeyToSelect) && SameKey(node->Key, KeyToSelect)) candidate = node;
  }
  // Expansion waits until all nodes have reached their final places.
  for (TAmbTreeNode* n : nodes) n->setExpanded(static_cast<TGridCustomTreeNode*>(n)->ExpandAfterBuild);
  TGridCustomTreeNode* chosen = candidate ? candidate : root;
  if (chosen) {
    // The ancestors are opened so that the selected node is visible even when it lies deep in the
    // tree.
    for (QTreeWidgetItem* up = chosen->parent(); up; up = up->parent()) up->setExpanded(true);
    Grid->setCurrentItem(chosen);
    chosen->setExpanded(true);
  }
  // The request holds for one build; the next one selects the root unless a caller sets the key
  // again.
  KeyToSelect = FRef ? FRef->GetEmptyCode() : Variant();
}

void TGridTreeGrp::GridClick() {
  if (auto* node = dynamic_cast<TGridCustomTreeNode*>(Grid->SelectedNode())) NodeClick(node);
}

// FList is a QPointer that turns null when the list is destroyed, so it is tested before the grid
// is compared.
bool TGridTreeGrp::AcceptDrop(QObject* Source) { return FList && FList->Grid && Source == static_cast<QObject*>(FList->Grid); }

void TGridTreeGrp::ShowPanel() { show(); }

void TGridTreeGrp::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (FRef) RunGuarded([this] { Grid->Activate(); });
}

// Discards the nodes and builds them anew. Node pointers held from before are invalid afterwards,
// and the selection is lost unless KeyToSelect was set.
void TGridTreeGrp::Refresh() {
  Grid->Deactivate();
  if (!FRef) return;
  Grid->Activate();
}

// The base version just checks the node and writes nothing; overrides move the row. True tells
// DropOnNode to go on and update the tree and the list.
bool TGridTreeGrp::MoveIntoGroup(TGridCustomTreeNode* Node) {
  if (!Node) throw EAmbError(QStringLiteral("Нет выбранной группы"));
  return true;
}

void TGridTreeGrp::GridDragOver(QObject* Source, const QPoint& Pos, bool& Accept) {
  (void)Pos;
  Accept = Source == Grid || AcceptDrop(Source);
}

void TGridTreeGrp::GridDragDrop(QObject* Source, const QPoint& Pos) {
  if (!AcceptDrop(Source)) return;
  auto* node = dynamic_cast<TGridCustomTreeNode*>(Grid->NodeAt(Pos));
  if (!node) return;
  RunGuarded([&] { DropOnNode(Source, node); });
}

void TGridTreeGrp::DropOnNode(QObject* Source, TGridCustomTreeNode* Node) {
  if (!AcceptDrop(Source) || !Node || !FList) return;
  TGridSpr* list = FList;
  // The list already shows this group, so there is nothing to move.
  if (SameKey(Node->Key, list->GroupKey())) return;
  // Key and kind are read before the move, while the list still stands on the dragged row.
  const Variant moved = list->CurrentKey();
  const bool movedGroup = list->IsGroupRow();
  if (!MoveIntoGroup(Node)) return;
  // Moving a group changes the shape of the tree, so it is rebuilt; an ordinary row has no node.
  // The selected key is saved first because Refresh destroys the node it comes from.
  if (movedGroup && !FRef->FieldName(RefRoleFlgGrp).isEmpty()) {
    KeyToSelect = SelectedKey();
    Refresh();
  }
  // The moved row is the very group being listed, so the list leaves it instead of looking for a
  // neighbouring row.
  if (SameKey(moved, list->GroupKey())) {
    list->ZoomOut();
    return;
  }
  // The moved row has left the listed group: the list stands on the row after it.
  TDataSet* ds = list->GetDataSet();
  // MoveBy returns the number of rows stepped. With rows 1, 2, 3 and row 3 moved, the step forward
  // gives 0 and the list goes back to row 2.
  if (ds && ds->Active() && ds->MoveBy(1) == 0) ds->MoveBy(-1);
  list->LocateKey(list->CurrentKey());
  list->Reopen();
}

void TGridTreeGrp::DrawNode(TAmbTreeNode* Node, QStyleOptionViewItem& Option) {
  auto* node = static_cast<TGridCustomTreeNode*>(Node);
  if (node->Deleted) Option.font.setItalic(true);
  // Selected() is the multi-selection mark toggled by Ctrl+click, while State_Selected is the
  // view's own highlight. Both palette roles are set because the style picks one of them according
  // to that highlight.
  if (node->Selected()) {
    const bool current = Option.state & QStyle::State_Selected;
    Option.palette.setColor(QPalette::Text, current ? QColor(Qt::lightGray) : QColor(0, 0, 128));
    Option.palette.setColor(QPalette::HighlightedText, current ? QColor(Qt::lightGray) : QColor(0, 0, 128));
  }
  Option.icon = NodeIcon(Option.state & QStyle::State_Selected);
  // Qt's item delegate draws the icon only when this feature flag is set.
  Option.features |= QStyleOptionViewItem::HasDecoration;
}

bool TGridTreeGrp::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid->viewport() && Event->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(Event);
    const QPoint pos = me->position().toPoint();
    TAmbTreeNode* node = Grid->NodeAt(pos);
    // Ctrl+click toggles the mark and swallows the press, so the view's current node doesn't
    // change.
    if (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ControlModifier)) {
      if (node) node->SetSelected(!node->Selected());
      return true;
    }
    if (me->button() == Qt::RightButton && me->modifiers() == Qt::NoModifier) {
      // The node under the cursor becomes current before the menu opens, so the menu's actions
      // apply to it.
      if (node) Grid->setCurrentItem(node);
      if (Grid->contextMenuPolicy() == Qt::ActionsContextMenu && !Grid->actions().isEmpty())
        QMenu::exec(Grid->actions(), Grid->viewport()->mapToGlobal(pos), nullptr, Grid);
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

// ==== TGridTreePath ====

TGridTreePath::TGridTreePath(QWidget* Parent) : TGridTreeGrp(Parent) {
  // Replaces the base factory. The overrides below cast nodes to TGridPathTreeNode, so this has to
  // happen before the first build.
  Grid->NodeClass = [](TAmbTreeView* View) -> TAmbTreeNode* { return new TGridPathTreeNode(View); };
}

QString TGridTreePath::GetGroupCondition() {
  const QString root = Ref() ? Ref()->GetRootPath() : kRoot;
  QString cond = FFlgGrpCol + QStringLiteral("='*' AND ") +
                 SqlLikeCond(FPathCol, SqlLikeEscape(root, TLikeMode::Literal) + QLatin1Char('%'));
  // The tree hides deleted groups exactly when the list hides deleted rows.
  TGridSpr* list = ListWindow();
  if (!FDelCol.isEmpty() && list && list->FltDel && list->FltDel->GetIsOn()) {
    // The filter's SQL is taken with an empty prefix, as the other columns of this condition have
    // none. The filter belongs to the list, so its prefix is put back even when GetSql throws.
    const QString prefix = list->FltDel->GetPrefix();
    list->FltDel->SetPrefix(QString());
    QString del;
    try {
      del = list->FltDel->GetSql();
    } catch (...) {
      list->FltDel->SetPrefix(prefix);
      throw;
    }
    list->FltDel->SetPrefix(prefix);
    if (!del.isEmpty()) cond += QStringLiteral(" AND ") + del;
  }
  return cond;
}

// Follows the list's active sort items, matched by caption and translated to the aliases of the
// tree's query. A list sorted by code and then name gives "Shifr,Name"; items on other columns are
// skipped, and with none left the order is by name.
QString TGridTreePath::GetTreeOrder() {
  QStringList items;
  TGridSpr* list = ListWindow();
  if (list && Ref()) {
    const QString shifr = Ref()->GetFieldCaption(RefRoleShifr), name = Ref()->GetFieldCaption(RefRoleName),
                  del = Ref()->GetFieldCaption(RefRoleDel);
    TSetOrder* order = list->Order;
    QString dummy;
    order->GetOrderBy(dummy);  // the stored order is read first
    for (int i = 0; i < order->GetCount(); ++i) {
      const TOrderItem* item = order->Items(i);
      if (!item->Active) continue;
      if (!shifr.isEmpty() && item->Caption == shifr) items << QStringLiteral("Shifr");
      else if (!name.isEmpty() && item->Caption == name) items << QStringLiteral("Name");
      else if (!del.isEmpty() && item->Caption == del) items << QStringLiteral("Del");
    }
  }
  if (items.isEmpty()) items << QStringLiteral("Name");
  return items.join(QLatin1Char(','));
}

// Composes the query whose aliases AddNode, GetNodeText and GetTreeOrder use. The subquery finds
// the parent as the group whose path, code and a backslash together equal the row's path: for path
// "\A\B\" it is the group with path "\A\" and code "B". LIMIT 1 keeps the scalar subquery to one
// value, and constants stand in for unmapped columns so that the aliases exist.
void TGridTreePath::BeforeBuild() {
  TCustomRef* ref = Ref();
  const QString p = ref->GetAliasPrefix();
  const QString table = ref->GetTableName();
  const QString del = FDelCol.isEmpty() ? QStringLiteral("0") : p + FDelCol;
  const QString shifr = FShifrCol.isEmpty() ? QStringLiteral("''") : p + FShifrCol;
  const QString tmpShifr = FShifrCol.isEmpty() ? QStringLiteral("''") : QStringLiteral("Tmp.") + FShifrCol;
  QStringList sql{QStringLiteral("SELECT"),
                  p + FCodeCol + QStringLiteral(" Id,"),
                  shifr + QStringLiteral(" Shifr,"),
                  p + FPathCol + QStringLiteral(" Path,"),
                  QStringLiteral("(SELECT Tmp.") + FCodeCol + QStringLiteral(" FROM ") + table + QStringLiteral(" Tmp"),
                  QStringLiteral("WHERE ") + p + FPathCol + QStringLiteral("=Tmp.") + FPathCol + QStringLiteral("||") +
                      tmpShifr + QStringLiteral("||'\\'"),
                  QStringLiteral("AND Tmp.") + FFlgGrpCol + QStringLiteral("='*' LIMIT 1) Parent,"),
                  del + QStringLiteral(" Del,"),
                  p + FNameCol + QStringLiteral(" Name"),
                  QStringLiteral("FROM ") + ref->GetTableRef()};
  const QString where = GetGroupCondition();
  if (!where.isEmpty()) sql << QStringLiteral("WHERE ") + where;
  const QString order = GetTreeOrder();
  if (!order.isEmpty()) sql << QStringLiteral("ORDER BY ") + order;
  QSelect->Close();
  QSelect->SQL().Assign(sql);
}

void TGridTreePath::OpenQuery() {
  BeforeBuild();
  RunQuery(QSelect, true);
}

// A reference may start below the top, for example at "\A\"; the root node then takes the key and
// deleted mark of the group with path "\" and code "A". When no group matches, the empty key set
// by the base stays.
TGridCustomTreeNode* TGridTreePath::CreateRootNode() {
  auto* root = static_cast<TGridPathTreeNode*>(TGridTreeGrp::CreateRootNode());
  TCustomRef* ref = Ref();
  root->FullPath = ref->GetRootPath();
  const QString shifr = FShifrCol.isEmpty() ? QStringLiteral("''") : FShifrCol;
  TAmbQuery* q = ref->GetQuery();
  q->Close();
  RunQueryLines(q, true,
                {QStringLiteral("SELECT"),
                 FCodeCol + QLatin1Char(',') + (FDelCol.isEmpty() ? QStringLiteral("0") : FDelCol) + QLatin1Char(',') + FNameCol,
                 QStringLiteral("FROM ") + ref->GetTableName(), QStringLiteral("WHERE ") + FFlgGrpCol + QStringLiteral("='*'"),
                 QStringLiteral("AND ") + FPathCol + QStringLiteral("||") + shifr + QStringLiteral("||'\\'=") +
                     SqlStrLiteral(root->FullPath)});
  if (!q->IsEmpty()) {
    root->Key = q->Fields(0)->Value();
    root->Deleted = q->Fields(1)->AsInteger() != 0;
  }
  q->Close();
  return root;
}

TGridCustomTreeNode* TGridTreePath::AddNode(TGridCustomTreeNode* Parent) {
  auto* node = static_cast<TGridPathTreeNode*>(TGridTreeGrp::AddNode(Parent));
  node->Key = QSelect->FieldByName(QStringLiteral("Id"))->Value();
  TField* parent = QSelect->FieldByName(QStringLiteral("Parent"));
  // A row whose parent group isn't found takes the root's key, so GridBuild leaves it under the
  // root.
  node->ParentKey = parent->IsNull() ? Parent->Key : parent->Value();
  if (node->ParentKey.IsNull() || node->ParentKey.IsEmpty()) node->ParentKey = Ref()->GetEmptyCode();
  node->Deleted = QSelect->FieldByName(QStringLiteral("Del"))->AsInteger() != 0;
  // Path holds the place the group lies in; adding its own code and a backslash gives the path its
  // members carry.
  node->FullPath = QSelect->FieldByName(QStringLiteral("Path"))->AsString() +
                   QSelect->FieldByName(QStringLiteral("Shifr"))->AsString() + kRoot;
  return node;
}

void TGridTreePath::NodeClick(TGridCustomTreeNode* Node) {
  auto* node = dynamic_cast<TGridPathTreeNode*>(Node);
  TGridSpr* list = ListWindow();
  if (!node || !list) return;
  // Clicking the group already listed does nothing, which spares a needless reopening of the list.
  if (node->FullPath.compare(list->CurrentPath(), Qt::CaseInsensitive) == 0) return;
  list->SetCurrentPath(node->FullPath);
  list->LocateKey(list->CurrentKey());
  list->Reopen();
}

// Moves the list's current row into the node's group. All checks come before the first UPDATE, so
// a refused move leaves the table unchanged.
bool TGridTreePath::MoveIntoGroup(TGridCustomTreeNode* Node) {
  auto* node = dynamic_cast<TGridPathTreeNode*>(Node);
  if (!node) throw EAmbError(QStringLiteral("Нет выбранной группы"));
  TGridSpr* list = ListWindow();
  TCustomRef* ref = Ref();
  TDataSet* ds = list ? list->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) throw EAmbError(QStringLiteral("Нет выбранной группы"));
  const QString target = node->FullPath;
  const QString path = ds->FieldByName(FPathCol)->AsString();
  const QString code = FShifrCol.isEmpty() ? QString() : ds->FieldByName(FShifrCol)->AsString();
  if (path == target) throw EAmbError(QStringLiteral("Уже в группе"));
  const Variant key = ds->FieldByName(FCodeCol)->Value();
  const QString keyLiteral = SqlVarLiteralOrNull(key);
  const QString table = ref->GetTableName();
  const bool group = ds->FieldByName(FFlgGrpCol)->AsString() == QLatin1String("*");
  TAmbQuery* q = ref->GetQuery();
  q->Close();
  const QStringList moveRow{QStringLiteral("UPDATE ") + table + QStringLiteral(" SET"),
                            FPathCol + QLatin1Char('=') + SqlStrLiteral(target),
                            QStringLiteral("WHERE ") + FCodeCol + QLatin1Char('=') + keyLiteral};
  // An ordinary row has nothing below it, so changing its own path is enough.
  if (!group) {
    RunQueryLines(q, false, moveRow);
    return true;
  }
  const QString full = path + code + kRoot;
  if (target == full) throw EAmbError(QStringLiteral("Та же группа"));
  if (SameKey(node->Key, key)) throw EAmbError(QStringLiteral("Нельзя переместить группу в себя!"));
  // The closing backslash in the prefix matters: "\A\C\" lies inside "\A\" and is refused, while
  // "\AB\" is a different group and passes.
  if (target.startsWith(full)) throw EAmbError(QStringLiteral("Нельзя переместить группу в свою подгруппу!"));
  // Two groups with the same code in one place would share a full path, and their members could no
  // longer be told apart.
  RunQueryLines(q, true,
                {QStringLiteral("SELECT") + QLatin1Char(' ') + FPathCol, QStringLiteral("FROM ") + table,
                 QStringLiteral("WHERE ") + FPathCol + QLatin1Char('=') + SqlStrLiteral(target),
                 QStringLiteral("AND ") + FShifrCol + QLatin1Char('=') + SqlStrLiteral(code),
                 QStringLiteral("AND ") + FFlgGrpCol + QLatin1Char('=') + SqlStrLiteral(QStringLiteral("*"))});
  const bool clash = !q->IsEmpty();
  q->Close();
  if (clash) throw EAmbError(QStringLiteral("Есть подгруппа с шифром: ") + code + QLatin1Char('!'));
  // The members are found by their literal prefix (a "_" or "%" in a code is no wildcard), and
  // both rewrites commit together or not at all.
  const QStringList moveMembers{
      QStringLiteral("UPDATE ") + table + QStringLiteral(" SET"),
      FPathCol + QLatin1Char('=') + SqlStrLiteral(target + code + kRoot) + QStringLiteral("||SUBSTRING(") + FPathCol +
          QStringLiteral(" FROM ") + QString::number(full.size() + 1) + QLatin1Char(')'),
      QStringLiteral("WHERE ") + SqlLikeCond(FPathCol, SqlLikeEscape(full, TLikeMode::Literal) + QLatin1Char('%'))};
  // Moving "\A\" into "\B\" gives the group row the path "\B\". A member at "\A\C\" keeps its text
  // from position 4, "C\", and becomes "\B\A\C\". The group row isn't caught by the second update,
  // because its new path doesn't start with the old full path, as checked above.
  RunInTransaction(q, [&] {
    RunQueryLines(q, false, moveRow);
    RunQueryLines(q, false, moveMembers);
  });
  return true;
}
