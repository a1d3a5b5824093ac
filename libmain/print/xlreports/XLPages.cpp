/*
 * Supplies four inspector pages for editing one report definition: its queries, filter fields,
 * parameters and entry points. The first three build their tree straight from a collection of the
 * shared XLObject(), and the grid callbacks read and write the selected item by row, so an
 * accepted edit is in the definition at once. Adding, deleting or dragging follows one order:
 * change the item and its node, set CurrentKey, call RenumberItems, then RebuildTree. The entry
 * points page works instead on its own copy of the point registry, and its links reach the
 * database through SavePrintPointLinks.
 */
#include "XLPages.h"

#include "AmbContainers.h"
#include "CustomArm.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltDef.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormCalendar.h"
#include "FormEditStrings.h"
#include "FormXLBuild.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "XLExchange.h"
#include "XLObject.h"
#include "XLSqlEdit.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// Both words double as values: the pages' SetEditText and EditSelectNext compare cell text with
// "Да" literally, so a changed caption here has to be changed there as well.
const QStringList& YesNoList() {
  static const QStringList list{QStringLiteral("Нет"), QStringLiteral("Да")};
  return list;
}

// Items of a collection in Ord order.
std::vector<TXLTreeItem*> InOrder(TXLTreeData& Data) {
  // The collection itself keeps its order; what is sorted is a vector of pointers to its items.
  // The sort is stable, so items with equal Ord stay in collection order instead of changing
  // places between two rebuilds.
  std::vector<TXLTreeItem*> items;
  for (int i = 0; i < Data.Count(); ++i) items.push_back(Data.Item(i));
  std::stable_sort(items.begin(), items.end(), [](TXLTreeItem* A, TXLTreeItem* B) { return A->Ord < B->Ord; });
  return items;
}

// Delete takes an index, so the item is looked up by address first. The loop must end right after
// the deletion, as the later indexes have shifted and Item no longer points to a member of the
// list. An item that is not in the list changes nothing.
void DeleteItem(TXLTreeData& Data, TXLTreeItem* Item) {
  for (int i = 0; i < Data.Count(); ++i)
    if (Data.Item(i) == Item) {
      Data.Delete(i);
      return;
    }
}

bool IsLatinKey(QChar C) {
  return (C >= QLatin1Char('a') && C <= QLatin1Char('z')) || (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
         C.isDigit() || C == QLatin1Char('_');
}

// Adds the Unicode block 0400 to 04FF to the Latin set, which takes in Ё (0401) and ё (0451); a
// plain А to я range would miss these two.
bool IsNameKey(QChar C) {
  const bool cyrillic = C.unicode() >= 0x0400 && C.unicode() <= 0x04FF;
  return IsLatinKey(C) || cyrillic;
}

// Gives 0 for a null record, a record without an ID field and a null ID alike. Callers take 0 to
// mean that the definition has no key yet.
int HostKey(TFldsRec* Rec) {
  const TFldRec* f = Rec ? Rec->FindField(QStringLiteral("ID")) : nullptr;
  return f && !f->IsNull() ? f->Value().ToInt() : 0;
}

}  // namespace

// ======== TFormXLQuery ========

TFormXLQuery::TFormXLQuery(QWidget* Parent) : TCustomXLLstForm(Parent) {
  setObjectName(QStringLiteral("FormXLQuery"));
  setWindowTitle(QStringLiteral("Запросы"));
  BtnNew = AddCommand("BtnNew", QStringLiteral("Новый запрос"), [this] { BtnNewClick(); });
  BtnDel = AddCommand("BtnDel", QStringLiteral("Удалить запрос"), [this] { BtnDelClick(); });
}

// The base class gets the address of the live collection, not a copy, so what it does to the list
// happens to the report definition itself.
TXLTreeData* TFormXLQuery::ItemList() { return &XLObject()->Queries; }

// Looked up anew on each call, so no item pointer is held across a deletion or rebuild. Key 0
// belongs to the root node and gives null, which the callers below take as "nothing to edit".
TXLQueryItem* TFormXLQuery::CurrentQuery() const {
  return CurrentKey ? static_cast<TXLQueryItem*>(XLObject()->Queries.FindById(CurrentKey)) : nullptr;
}

// A node can be attached only to a parent that is already in the tree, so masters need a smaller
// Ord than their details. With ID 3 at Ord 1 and its detail at Ord 2 the detail lands under 3; in
// the opposite order FindNodeByKey finds nothing and the detail is shown directly under the root.
void TFormXLQuery::eTreeBuild() {
  TXLTreeNode* root = AddNode(nullptr, QStringLiteral("Список"), 0, 0);
  for (TXLTreeItem* item : InOrder(XLObject()->Queries)) {
    TXLTreeNode* parent = FindNodeByKey(item->ParentID, root);
    AddNode(parent ? parent : root, item->Name, item->ID, item->ParentID);
  }
}

// The 7 has to match the number of captions in GetCellText, whose row numbers are also used by the
// style, read-only and edit callbacks. The root has key 0, so it shows no rows.
void TFormXLQuery::NodeChanged(TAmbTreeView*, TAmbTreeNode* Node) {
  CurrentKey = Node ? static_cast<TXLTreeNode*>(Node)->Key : 0;
  Prop->SetRowCount(CurrentQuery() ? 7 : 0);
}

void TFormXLQuery::GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) {
  if (Cell.Row == 5) Style = esPickList;
  else if (Cell.Row == 6) Style = esEllipsis;
}

void TFormXLQuery::GetEditList(const TXLCell& Cell, QStringList& Items) {
  if (Cell.Row == 5) Items = YesNoList();
}

// Row 2, the master's alias, follows from the tree position and is set by dragging or by renaming
// the master. Rows 5 and 6 take no typed text: one is picked from a list, the other opens the SQL
// editor through its button.
void TFormXLQuery::GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) { ReadOnly = Cell.Row == 2 || Cell.Row >= 5; }

void TFormXLQuery::GetCellText(const TXLCell& Cell, QString& Text) {
  static const QStringList captions{QStringLiteral("Алиас"),
                                    QStringLiteral("Область"),
                                    QStringLiteral("Мастер алиас"),
                                    QStringLiteral("Макрос перед запросом"),
                                    QStringLiteral("Макрос после запроса"),
                                    QStringLiteral("Запрет передачи данных"),
                                    QStringLiteral("SQL запрос")};
  // Captions are answered before the query is looked up, so column 0 has text even when no query
  // is current. QStringList::value gives an empty string for a row past the end.
  if (Cell.Col == 0) {
    Text = captions.value(Cell.Row);
    return;
  }
  const TXLQueryItem* q = CurrentQuery();
  if (!q) return;
  switch (Cell.Row) {
    case 0: Text = q->Name; break;
    case 1: Text = q->RangeName; break;
    case 2: Text = q->MasterAlias; break;
    case 3: Text = q->MacroBefore; break;
    case 4: Text = q->MacroAfter; break;
    case 5: Text = XLYesNo(q->Disabled); break;
    case 6: Text = XLSqlMark(q->Lines); break;
    default: break;
  }
}

void TFormXLQuery::SetEditText(const TXLCell& Cell, const QString& Text) {
  TXLQueryItem* q = CurrentQuery();
  if (!q) return;
  switch (Cell.Row) {
    case 0: {
      TXLTreeData& list = XLObject()->Queries;
      // Checked before anything is assigned, so a refused alias leaves the query as it was. The
      // query itself is skipped, which lets "alias1" be changed to "Alias1" although the
      // comparison ignores case.
      for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i) != q && list.Item(i)->Name.compare(Text, Qt::CaseInsensitive) == 0)
          throw EAmbError(QStringLiteral("Алиас должен быть уникальным"));
      q->Name = Text;
      // The caption is changed in place; renaming alters neither order nor parentage, so the tree
      // need not be rebuilt.
      if (TXLTreeNode* node = FindNodeByKey(q->ID, nullptr)) node->setText(0, Text);
      // The details follow their master's new name.
      for (int i = 0; i < list.Count(); ++i) {
        // Details are found by ParentID, which a rename does not touch, while MasterAlias is a
        // copy of the master's name and would go stale without this loop.
        auto* d = static_cast<TXLQueryItem*>(list.Item(i));
        if (d->ParentID == q->ID) d->MasterAlias = Text;
      }
      break;
    }
    case 1: q->RangeName = Text; break;
    case 3: q->MacroBefore = Text; break;
    case 4: q->MacroAfter = Text; break;
    case 5: q->Disabled = Text == QStringLiteral("Да"); break;
    default: break;
  }
}

void TFormXLQuery::EditButtonPress(const TXLCell& Cell) {
  if (Cell.Row != 6) return;
  if (TXLQueryItem* q = CurrentQuery()) EditSqlLines(q->Lines);
}

void TFormXLQuery::EditSelectNext(const TXLCell& Cell, QString& Value) {
  if (Cell.Row == 5) Value = Value == QStringLiteral("Да") ? QStringLiteral("Нет") : QStringLiteral("Да");
}

// A full stop is accepted in an alias besides Latin letters, digits and the underscore; Cyrillic
// is not. For the other rows Accept keeps the value the caller gave it.
void TFormXLQuery::EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) {
  if (Cell.Row == 0) Accept = IsLatinKey(Key) || Key == QLatin1Char('.');
}

void TFormXLQuery::ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) {
  BtnDel->setEnabled(Node != nullptr);
  TCustomXLLstForm::ShowNodeMenu(Node, X, Y);
}

void TFormXLQuery::eTreeKeyDown(int Key) {
  if (Key == Qt::Key_Insert) BtnNewClick();
  else if (Key == Qt::Key_Delete) BtnDelClick();
}

void TFormXLQuery::eTreeDblClick(TXLTreeNode* Node) {
  // Row 6 is the SQL text, so a double click on a query goes straight to its editor through the
  // same path as the cell's button. The Key test leaves out the root.
  if (Node && Node->Key && CanEdit()) Prop->PressButton(6);
}

void TFormXLQuery::BtnNewClick() {
  if (!CanEdit()) return;
  TXLTreeData& list = XLObject()->Queries;
  // The name is chosen before the new item joins the list.
  const QString name = list.UniqueName(QStringLiteral("Alias"));
  auto* q = static_cast<TXLQueryItem*>(list.AddItem());
  q->Name = name;
  TXLTreeNode* sel = SelectedNode();
  TXLTreeNode* parent = RootNode();
  // The new query becomes a sibling of the selected one, not its detail: it takes over the same
  // ParentID and MasterAlias. With the root or nothing selected it stays at the top level with no
  // master.
  if (sel && sel != RootNode()) {
    if (auto* s = static_cast<TXLQueryItem*>(list.FindById(sel->Key))) {
      q->ParentID = s->ParentID;
      q->MasterAlias = s->MasterAlias;
      parent = static_cast<TXLTreeNode*>(sel->parent());
    }
  }
  // Count already includes the new item, so the third query gets 3 and is placed after the others
  // until RenumberItems runs.
  q->Ord = list.Count();
  AddNode(parent, q->Name, q->ID, q->ParentID);
  RenumberItems();
  // Set before RebuildTree, which discards the nodes just made; the key is what lets the new query
  // be found and selected again.
  CurrentKey = q->ID;
  RebuildTree();
}

void TFormXLQuery::BtnDelClick() {
  TXLTreeNode* sel = SelectedNode();
  // A query that still has details is not deleted, since their ParentID and MasterAlias would
  // refer to a query that is gone. The same test turns away the root.
  if (!CanEdit() || !sel || sel == RootNode() || sel->childCount() > 0) return;
  TXLQueryItem* q = static_cast<TXLQueryItem*>(XLObject()->Queries.FindById(sel->Key));
  if (!q) return;
  if (!AskYesNo(QStringLiteral("Удалить запрос \"") + q->Name + QStringLiteral("\" ?"), QStringLiteral("Удаление запроса"),
                false))
    return;
  // The parent's key is read while sel still exists, as the next line frees the node. After the
  // rebuild the selection moves to the deleted query's master, or to the root when the key is 0.
  CurrentKey = sel->ParentKey;
  delete sel;
  DeleteItem(XLObject()->Queries, q);
  RenumberItems();
  RebuildTree();
}

// Three outcomes: dropped on the root, the query loses its master; dropped with Ctrl on another
// query, it becomes that query's detail; dropped without Ctrl, it becomes a sibling placed just
// before the target. ParentID and MasterAlias are set together in each case because they describe
// the same link.
void TFormXLQuery::DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) {
  TXLTreeData& list = XLObject()->Queries;
  auto* q = static_cast<TXLQueryItem*>(list.FindById(Node->Key));
  if (!q) return;
  if (Target == RootNode()) {
    q->ParentID = 0;
    q->MasterAlias.clear();
    MoveNode(Node, Target, 0);
  } else {
    auto* t = static_cast<TXLQueryItem*>(list.FindById(Target->Key));
    if (!t) return;
    if (Ctrl) {
      q->ParentID = t->ID;
      q->MasterAlias = t->Name;
      MoveNode(Node, Target, 0);
    } else {
      q->ParentID = t->ParentID;
      q->MasterAlias = t->MasterAlias;
      QTreeWidgetItem* parent = Target->parent();
      MoveNode(Node, parent, 0);
      // The node is taken out before the target's index is read, so the insertion lands directly
      // in front of the target wherever the node stood before. With A, B, C and C dropped on B:
      // without C the list is A, B, B has index 1, and the result is A, C, B.
      parent->removeChild(Node);
      parent->insertChild(parent->indexOfChild(Target), Node);
    }
  }
  RenumberItems();
  CurrentKey = q->ID;
  RebuildTree();
}

// ======== TFormXLFlt ========

namespace {

// The position in this array is the field kind itself, 0 to 17: it goes into FltType,
// XLFltClassName and KindRows, and the number 14, the group, is tested by value in several places.
// Reordering or inserting entries would give existing items another kind.
const char* const kKinds[] = {"Строка",
                              "Дата",
                              "Дата (простая)",
                              "Логическое",
                              "Целое",
                              "Целое (простое)",
                              "Вещественное",
                              "Вещественное (простое)",
                              "Список",
                              "Время",
                              "Время (простое)",
                              "Период",
                              "Период (простой)",
                              "Набор",
                              "Группа",
                              "Промежуток от текущей даты",
                              "Список дат",
                              "Список дат (простое)"};

// Filter rows differ from kind to kind, so this page recognises a row by its caption and not by
// its number. These texts are therefore keys as well as labels, and sharing the constants keeps
// the row lists, the reading and the writing code in step.
const QString kOn = QStringLiteral("Включено");
const QString kBounds = QStringLiteral("Включая границы");
const QString kMinOn = QStringLiteral("Включена левая часть");
const QString kMaxOn = QStringLiteral("Включена правая часть");
const QString kZoomed = QStringLiteral("Развернуто");
const QString kChoice = QStringLiteral("Список значений");
const QString kDropSql = QStringLiteral("Запрос по созданию списка");
const QString kRound = QStringLiteral("Округлять до знаков после запятой");
const QString kMaxLen = QStringLiteral("Максимальная длина");
const QString kSqlType = QStringLiteral("Тип");
const QString kFixWhere = QStringLiteral("Дополнительное условие");

// Gives only the rows peculiar to a kind; RowCaptions puts the common ones around them. Kind 14
// has no case because RowCaptions answers for groups before it would call this.
QStringList KindRows(int Kind) {
  switch (Kind) {
    case 0: return {kOn, QStringLiteral("Маска"), kMaxLen, QStringLiteral("Разделитель"), kChoice, kDropSql};
    case 1:
    case 16: return {kBounds, kMinOn, kMaxOn, QStringLiteral("Дата со временем"), kZoomed};
    case 2:
    case 17: return {kOn, QStringLiteral("Дата и время")};
    case 3: return {kOn, QStringLiteral("Проверка на пустое")};
    case 4:
    case 11: return {kBounds, kMinOn, kMaxOn, kZoomed};
    case 5:
    case 12:
    case 15: return {kOn};
    case 6: return {kBounds, kMinOn, kMaxOn, kZoomed, kRound};
    case 7: return {kOn, kRound};
    case 8: return {kSqlType, kChoice, kDropSql};
    case 9: return {kBounds, kMinOn, kMaxOn, QStringLiteral("Время с секундами"), kZoomed};
    case 10: return {kOn, QStringLiteral("Время с секундами")};
    case 13: return {kChoice, QStringLiteral("Использовать как маску"), kZoomed};
    default: return {};
  }
}

// Being listed here is what gives a row its "Нет/Да" pick list, bars typing into it and makes
// EditSelectNext toggle it. A new yes/no row needs an entry here besides its branches in
// GetCellText and SetEditText.
bool IsYesNoRow(const QString& Caption) {
  static const QStringList rows{kOn,
                                kBounds,
                                kMinOn,
                                kMaxOn,
                                QStringLiteral("Дата со временем"),
                                QStringLiteral("Дата и время"),
                                QStringLiteral("Время с секундами"),
                                QStringLiteral("Проверка на пустое"),
                                kZoomed,
                                QStringLiteral("Использовать как маску"),
                                QStringLiteral("Используется в общем WHERE"),
                                QStringLiteral("Обязательное поле"),
                                QStringLiteral("Всегда включено")};
  return rows.contains(Caption);
}

// The position is cast to and from TVariantType, so the order must follow that type's values.
// EditSelectNext also counts on there being five names.
const QStringList& SqlTypeNames() {
  static const QStringList list{QStringLiteral("Неопределенный"), QStringLiteral("Целый"), QStringLiteral("Вещественный"),
                                QStringLiteral("Дата"), QStringLiteral("Строковый")};
  return list;
}

}  // namespace

const QStringList& TFormXLFlt::KindCaptions() {
  // Built once, on the first call, from the UTF-8 literals of kKinds; later calls return the same
  // list.
  static QStringList list = [] {
    QStringList l;
    for (const char* k : kKinds) l << QString::fromUtf8(k);
    return l;
  }();
  return list;
}

TFormXLFlt::TFormXLFlt(QWidget* Parent) : TCustomXLLstForm(Parent) {
  setObjectName(QStringLiteral("FormXLFlt"));
  setWindowTitle(QStringLiteral("Фильтр"));
  StdMenu = new QMenu(QStringLiteral("Стандартные поля фильтра"), this);
  for (int k = 0; k < KindCaptions().size(); ++k) {
    // One menu item per kind. The connection captures k by value, so each item adds its own kind
    // after the loop has moved on.
    auto* item = new TStdFltTBItem(KindCaptions()[k], StdMenu);
    item->Kind = k;
    item->FieldClass = XLFltClassName(k);
    item->setObjectName(QStringLiteral("Std%1").arg(k));
    connect(item, &QAction::triggered, this, [this, k] { AddStandard(k); });
    StdMenu->addAction(item);
  }
  BtnNewStd = StdMenu->menuAction();
  BtnNewStd->setObjectName(QStringLiteral("BtnNewStd"));
  ButtonBar->addAction(BtnNewStd);
  // The menu's action has no command of its own, so the button is set to open the menu on a plain
  // press.
  if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnNewStd))) b->setPopupMode(QToolButton::InstantPopup);
  RegMenu = new QMenu(QStringLiteral("Зарегистрированные в АРМе поля"), this);
  // Group names are gathered without regard to case and the first spelling met is the one shown:
  // "Dates" and "DATES" make a single submenu. The second pass compares in the same way, so
  // definitions under either spelling end up in it.
  QStringList groups;
  const TFltDefList& defs = FltDefList();
  for (int i = 0; i < defs.Count(); ++i) {
    const QString g = defs.Item(i)->Group();
    bool known = false;
    for (const QString& x : groups) known = known || x.compare(g, Qt::CaseInsensitive) == 0;
    if (!known) groups << g;
  }
  std::sort(groups.begin(), groups.end(), [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  bool anyVisible = false;
  for (const QString& g : groups) {
    QMenu* sub = RegMenu->addMenu(g);
    for (int i = 0; i < defs.Count(); ++i) {
      TFltDefItem* d = defs.Item(i);
      if (d->Group().compare(g, Qt::CaseInsensitive) != 0) continue;
      auto* item = new TRegFltTBItem(d->GetTitle(), sub);
      item->Group = d->Group();
      item->Key = d->Key();
      // The item is both the sender and the captured pointer, so it exists whenever the lambda
      // runs. Group and key are read from it at that moment and looked up again by AddRegistered.
      connect(item, &QAction::triggered, this, [this, item] { AddRegistered(item->Group, item->Key); });
      sub->addAction(item);
    }
    sub->menuAction()->setVisible(!sub->actions().isEmpty());
    anyVisible = anyVisible || !sub->actions().isEmpty();
  }
  BtnNewReg = RegMenu->menuAction();
  BtnNewReg->setObjectName(QStringLiteral("BtnNewReg"));
  ButtonBar->addAction(BtnNewReg);
  // With no registered definitions there would be nothing to choose, so the whole button is
  // hidden. The visibility goes on the action, which the tool bar follows.
  BtnNewReg->setVisible(anyVisible);
  if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnNewReg))) b->setPopupMode(QToolButton::InstantPopup);
  BtnDel = AddCommand("BtnDel", QStringLiteral("Удалить поле"), [this] { BtnDelClick(); });
  BtnFilter = AddCommand("BtnFilter", QStringLiteral("Показать фильтр"), [this] { BtnFilterClick(); });
}

TXLTreeData* TFormXLFlt::ItemList() { return &XLObject()->Filters; }

TXLFltItem* TFormXLFlt::CurrentItem() const {
  return CurrentKey ? static_cast<TXLFltItem*>(XLObject()->Filters.FindById(CurrentKey)) : nullptr;
}

void TFormXLFlt::eTreeBuild() {
  TXLTreeNode* root = AddNode(nullptr, QStringLiteral("Поля фильтра"), 0, 0);
  for (TXLTreeItem* i : InOrder(XLObject()->Filters)) {
    auto* item = static_cast<TXLFltItem*>(i);
    TXLTreeNode* parent = FindNodeByKey(item->ParentID, root);
    // An item whose field could not be made still gets a node, with an error caption, so that it
    // can be selected and deleted. As in the query tree, a group must come before its members in
    // Ord order.
    AddNode(parent ? parent : root, item->Field ? item->Field->Title : QStringLiteral("!Ошибочный элемент!"), item->ID,
            item->ParentID);
  }
}

// The row set is chosen in this order: no item (the root) gives the extra condition alone; an item
// without a field gives type and name; a registered field and a group get short fixed sets; the
// rest get the rows of their kind. Kind 5, for example, has 4 + 1 + 1 + 2 = 8 rows, with
// "Включено" at index 5. The registered test comes before those on FltType because AddRegistered
// does not set a kind.
QStringList TFormXLFlt::RowCaptions(const TXLFltItem* Item) const {
  if (!Item) return {kFixWhere};
  QStringList rows{QStringLiteral("Тип поля"), QStringLiteral("Наименование")};
  if (!Item->Field) return rows;
  rows << QStringLiteral("Заголовок");
  if (!Item->RegName.trimmed().isEmpty())
    return rows << QStringLiteral("Поле таблицы") << QStringLiteral("Используется в общем WHERE")
                << QStringLiteral("Обязательное поле");
  if (Item->FltType == 14)
    return rows << QStringLiteral("Используется в общем WHERE") << kZoomed << QStringLiteral("Всегда включено");
  rows << QStringLiteral("Поле таблицы") << QStringLiteral("Используется в общем WHERE") << KindRows(Item->FltType)
       << QStringLiteral("Обязательное поле") << QStringLiteral("Всегда включено");
  return rows;
}

// A row past the end gives an empty caption, which matches none of the tests in the callbacks, so
// they leave such a cell alone.
QString TFormXLFlt::RowCaption(int Row) const { return RowCaptions(CurrentItem()).value(Row); }

void TFormXLFlt::NodeChanged(TAmbTreeView*, TAmbTreeNode* Node) {
  CurrentKey = Node ? static_cast<TXLTreeNode*>(Node)->Key : 0;
  // Unlike on the query page, the root does have a row here: CurrentItem is null for it and
  // RowCaptions then returns the extra condition. Zero rows are left for the case of no node at
  // all.
  Prop->SetRowCount(Node ? int(RowCaptions(CurrentItem()).size()) : 0);
}

void TFormXLFlt::GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) {
  const QString row = RowCaption(Cell.Row);
  if (IsYesNoRow(row) || row == kSqlType) Style = esPickList;
  else if (row == kChoice || row == kDropSql || row == kFixWhere) Style = esEllipsis;
}

void TFormXLFlt::GetEditList(const TXLCell& Cell, QStringList& Items) {
  const QString row = RowCaption(Cell.Row);
  if (IsYesNoRow(row)) Items = YesNoList();
  else if (row == kSqlType) Items = SqlTypeNames();
}

void TFormXLFlt::GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) {
  const QString row = RowCaption(Cell.Row);
  // Typing is barred wherever the value comes from a list or a dialog, and in the field type,
  // which is fixed when the item is created.
  ReadOnly = IsYesNoRow(row) || row == kSqlType || row == kChoice || row == kDropSql || row == kFixWhere ||
             row == QStringLiteral("Тип поля");
}

void TFormXLFlt::GetCellText(const TXLCell& Cell, QString& Text) {
  const QString row = RowCaption(Cell.Row);
  if (Cell.Col == 0) {
    Text = row;
    return;
  }
  TXLFltItem* item = CurrentItem();
  // No item means the root is selected. Its one row is not kept in the filter collection but in
  // the build form that hosts this page, reached through ListWindow; with no such host the row is
  // shown as for an empty condition.
  if (!item) {
    auto* host = qobject_cast<TFormXLBuild*>(ListWindow.data());
    if (row == kFixWhere) Text = XLSqlMark(host ? host->FixFltWhere : QStringList());
    return;
  }
  TFltField* f = item->Field;
  // Null for fields that are not numeric and also for a missing field, since qobject_cast passes
  // null through; the bounds and rounding rows below test it. In the chain that follows, type and
  // name are answered before the check of f, so a broken item still shows both. Two rows show the
  // opposite of their property: "Всегда включено" is !UsrIsOn and "Использовать как маску" is
  // !AsList.
  auto* num = qobject_cast<TFltNumeric*>(f);
  if (row == QStringLiteral("Тип поля"))
    Text = !item->RegName.trimmed().isEmpty() ? QStringLiteral("Зарегистрированное в АРМе")
                                              : KindCaptions().value(item->FltType);
  else if (row == QStringLiteral("Наименование")) Text = item->Name;
  else if (!f) return;
  else if (row == QStringLiteral("Заголовок")) Text = f->Title;
  else if (row == QStringLiteral("Поле таблицы")) Text = f->FieldName;
  else if (row == QStringLiteral("Используется в общем WHERE")) Text = XLYesNo(f->ToSQL);
  else if (row == QStringLiteral("Обязательное поле")) Text = XLYesNo(item->Required);
  else if (row == QStringLiteral("Всегда включено")) Text = XLYesNo(!f->UsrIsOn);
  else if (row == kOn) Text = XLYesNo(f->GetIsOn());
  else if (row == QStringLiteral("Маска")) Text = f->EditMask;
  else if (row == kMaxLen) Text = QString::number(qobject_cast<TFltString*>(f) ? static_cast<TFltString*>(f)->MaxLength : 0);
  else if (row == QStringLiteral("Разделитель")) Text = qobject_cast<TFltString*>(f) ? static_cast<TFltString*>(f)->Separator : QString();
  else if (row == kChoice) Text = XLListMark(qobject_cast<TFltSelectValue*>(f) ? static_cast<TFltSelectValue*>(f)->Strings() : f->ChoiceList);
  else if (row == kDropSql) Text = XLSqlMark(item->DropDownSQL);
  else if (row == kBounds) Text = XLYesNo(num && num->IncBounds);
  else if (row == kMinOn) Text = XLYesNo(num && num->MinOn());
  else if (row == kMaxOn) Text = XLYesNo(num && num->MaxOn());
  else if (row == QStringLiteral("Дата со временем") || row == QStringLiteral("Дата и время"))
    Text = XLYesNo(qobject_cast<TCustomFltDate*>(f) && static_cast<TCustomFltDate*>(f)->WithTime);
  else if (row == QStringLiteral("Время с секундами"))
    Text = XLYesNo(qobject_cast<TCustomFltTime*>(f) && static_cast<TCustomFltTime*>(f)->WithSeconds);
  else if (row == kZoomed) Text = XLYesNo(f->Zoomed);
  else if (row == QStringLiteral("Проверка на пустое")) Text = XLYesNo(qobject_cast<TFltBoolean*>(f) && static_cast<TFltBoolean*>(f)->IsNull);
  else if (row == kRound) Text = QString::number(num ? num->Round : 0);
  else if (row == kSqlType) Text = SqlTypeNames().value(qobject_cast<TFltSelectValue*>(f) ? int(static_cast<TFltSelectValue*>(f)->SQLType) : 0);
  else if (row == QStringLiteral("Использовать как маску")) Text = XLYesNo(qobject_cast<TFltBits*>(f) && !static_cast<TFltBits*>(f)->AsList);
}

void TFormXLFlt::SetEditText(const TXLCell& Cell, const QString& Text) {
  const QString row = RowCaption(Cell.Row);
  TXLFltItem* item = CurrentItem();
  // The root's extra condition is not written here; EditButtonPress changes it directly in the
  // host.
  if (!item) return;
  TFltField* f = item->Field;
  const bool yes = Text == QStringLiteral("Да");
  auto* num = qobject_cast<TFltNumeric*>(f);
  // The name is handled before the check for a missing field, so an item in error can still be
  // renamed. Both tests throw before the assignment, which keeps the old name when the new one is
  // a duplicate or matches a reserved function.
  if (row == QStringLiteral("Наименование")) {
    TXLTreeData& list = XLObject()->Filters;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Item(i) != item && list.Item(i)->Name.compare(Text, Qt::CaseInsensitive) == 0)
        throw EAmbError(QStringLiteral("Имя поля должно быть уникально"));
    if (list.IsReservedName(Text)) throw EAmbError(QStringLiteral("Имя поля не должно совпадать с зарезервированными функциями"));
    item->Name = Text;
    return;
  }
  if (!f) return;
  if (row == QStringLiteral("Заголовок")) {
    // Title, table column and the WHERE flag are held twice, in the live filter field and in the
    // item, and both copies are written together here so that they agree. "Обязательное поле" is
    // kept in the item alone, and the remaining rows in the field alone.
    f->SetTitle(Text);
    item->Title = Text;
    if (TXLTreeNode* node = FindNodeByKey(item->ID, nullptr)) node->setText(0, Text);
  } else if (row == QStringLiteral("Поле таблицы")) {
    f->FieldName = Text;
    item->FieldName = Text;
  } else if (row == QStringLiteral("Используется в общем WHERE")) {
    f->ToSQL = yes;
    item->ToSql = yes;
  } else if (row == QStringLiteral("Обязательное поле")) {
    item->Required = yes;
  } else if (row == QStringLiteral("Всегда включено")) {
    // Inverted, as in GetCellText: "Да" for "always on" takes the switch away from the user.
    f->UsrIsOn = !yes;
  } else if (row == kOn) {
    f->SetIsOn(yes);
  } else if (row == QStringLiteral("Маска")) {
    f->EditMask = Text;
  } else if (row == kMaxLen) {
    if (auto* s = qobject_cast<TFltString*>(f)) s->MaxLength = Text.toInt();
  } else if (row == QStringLiteral("Разделитель")) {
    if (auto* s = qobject_cast<TFltString*>(f)) s->Separator = Text;
  } else if (row == kBounds) {
    if (num) num->IncBounds = yes;
  } else if (row == kMinOn) {
    if (num) num->SetMinOn(yes);
  } else if (row == kMaxOn) {
    if (num) num->SetMaxOn(yes);
  } else if (row == QStringLiteral("Дата со временем") || row == QStringLiteral("Дата и время")) {
    if (auto* d = qobject_cast<TCustomFltDate*>(f)) d->WithTime = yes;
  } else if (row == QStringLiteral("Время с секундами")) {
    if (auto* t = qobject_cast<TCustomFltTime*>(f)) t->WithSeconds = yes;
  } else if (row == kZoomed) {
    f->Zoomed = yes;
  } else if (row == QStringLiteral("Проверка на пустое")) {
    if (auto* b = qobject_cast<TFltBoolean*>(f)) b->IsNull = yes;
  } else if (row == kRound) {
    if (num) num->Round = Text.toInt();
  } else if (row == kSqlType) {
    // indexOf gives -1 for a text that is not in the list, and max turns that into 0, the
    // undefined type. "Дата" is at index 3 and is stored as TVariantType(3).
    if (auto* s = qobject_cast<TFltSelectValue*>(f)) s->SQLType = TVariantType(std::max(0, int(SqlTypeNames().indexOf(Text))));
  } else if (row == QStringLiteral("Использовать как маску")) {
    if (auto* b = qobject_cast<TFltBits*>(f)) b->AsList = !yes;
  }
}

void TFormXLFlt::EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) {
  const QString row = RowCaption(Cell.Row);
  if (row == QStringLiteral("Наименование")) Accept = IsNameKey(Key);
  else if (row == kMaxLen || row == kRound) Accept = Key.isDigit();
}

void TFormXLFlt::EditSelectNext(const TXLCell& Cell, QString& Value) {
  const QString row = RowCaption(Cell.Row);
  if (IsYesNoRow(row)) Value = Value == QStringLiteral("Да") ? QStringLiteral("Нет") : QStringLiteral("Да");
  else if (row == kSqlType) Value = SqlTypeNames()[(std::max(0, int(SqlTypeNames().indexOf(Value))) + 1) % 5];
}

void TFormXLFlt::EditButtonPress(const TXLCell& Cell) {
  const QString row = RowCaption(Cell.Row);
  TXLFltItem* item = CurrentItem();
  if (row == kFixWhere) {
    auto* host = qobject_cast<TFormXLBuild*>(ListWindow.data());
    // EditSqlLines works on the host's list directly, and a false result ends the handler before
    // the host is marked as modified.
    if (!host || !EditSqlLines(host->FixFltWhere)) return;
    host->SetModified(true);
    const QString text = host->FixFltWhere.join(QLatin1Char('\n'));
    // Longer conditions are kept; the old server's column held 255 characters.
    if (text.size() > 255) ShowMessage(QStringLiteral("Длина дополнительного условия не должна превышать длину 255 символов"));
    return;
  }
  if (!item || !item->Field) return;
  if (row == kChoice) {
    auto* sel = qobject_cast<TFltSelectValue*>(item->Field);
    // The editor gets a copy, so closing it without OK leaves the field's list as it was. Select
    // fields keep their values in Strings and the others in ChoiceList, hence the two ways of
    // reading and of writing back.
    QStringList copy = sel ? sel->Strings() : item->Field->ChoiceList;
    if (!EditStringList(QStringLiteral("Редактирование списка значений"), copy, true)) return;
    if (sel) sel->SetStrings(copy);
    else item->Field->SetChoiceList(&copy);
  } else if (row == kDropSql) {
    EditSqlLines(item->DropDownSQL);
  }
}

void TFormXLFlt::ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) {
  BtnDel->setEnabled(Node != nullptr);
  TCustomXLLstForm::ShowNodeMenu(Node, X, Y);
}

void TFormXLFlt::eTreeKeyDown(int Key) {
  if (Key == Qt::Key_Delete) {
    BtnDelClick();
  } else if (Key == Qt::Key_Insert) {
    // A new field needs a kind first, so Insert opens the popup menu under the selected node
    // instead of adding an item at once.
    if (TXLTreeNode* n = SelectedNode()) {
      const QRect r = eTree->visualItemRect(n);
      PopupAt(r.left(), r.bottom());
    }
  }
}

// Makes the item that AddStandard and AddRegistered then fill in, and hands back its name, the
// field that will be its group and the node to hang it on. With a standard group selected, say ID
// 4, the new item goes inside with ParentID 4; with a member of that group selected it becomes a
// sibling, again with ParentID 4. With the root or nothing selected it goes to the top level and
// Group stays null.
TXLFltItem* TFormXLFlt::NewItem(QString& Name, TFltField*& Group, TXLTreeNode*& ParentNode) {
  TXLFltData& list = XLObject()->Filters;
  TXLTreeNode* sel = SelectedNode();
  ParentNode = RootNode();
  int parentId = 0;
  Group = nullptr;
  if (sel && sel != RootNode()) {
    if (auto* s = static_cast<TXLFltItem*>(list.FindById(sel->Key))) {
      // A registered item does not count as a container even if its kind were 14, and neither does
      // a group whose field is missing, as there would be no field to put the new one into.
      if (s->FltType == 14 && s->RegName.isEmpty() && s->Field) {
        parentId = s->ID;
        Group = s->Field;
        ParentNode = sel;
      } else {
        parentId = s->ParentID;
        ParentNode = static_cast<TXLTreeNode*>(sel->parent());
        if (auto* g = static_cast<TXLFltItem*>(list.FindById(s->ParentID))) Group = g->Field;
      }
    }
  }
  // The name is picked before AddItem, so the new item cannot take part in the search for a free
  // name.
  Name = list.UniqueName(QStringLiteral("Поле"));
  auto* item = static_cast<TXLFltItem*>(list.AddItem());
  item->Name = Name;
  item->ToSql = true;
  item->ParentID = parentId;
  item->Ord = list.Count();
  return item;
}

void TFormXLFlt::AddStandard(int Kind) {
  if (!CanEdit()) return;
  QString name;
  TFltField* group = nullptr;
  TXLTreeNode* parent = nullptr;
  TXLFltItem* item = NewItem(name, group, parent);
  item->FltType = Kind;
  TDBFlt* filter = XLObject()->Filters.Filter();
  const QString cls = XLFltClassName(Kind);
  // The number of fields already in the group is passed as the new index, which puts the field
  // after them. The component name is made unique within the filter, the common owner of these
  // fields.
  TFltField* f = CreateFltField(cls, filter, group, QString(), QString(), QString(), UniqueComponentName(filter, cls),
                                FltFieldCount(filter, group));
  if (f) {
    f->ToSQL = true;
    // The node shows the title: a new field starts with its name there.
    f->SetTitle(name);
    item->Title = name;
    if (qobject_cast<TFltLook*>(f)) f->Visible = true;
  }
  // The field may be null when none could be created for the class. The item is kept all the same
  // and its node gets the error caption.
  item->Field = f;
  AddNode(parent, f ? f->Title : QStringLiteral("!Ошибочный элемент!"), item->ID, item->ParentID);
  CurrentKey = item->ID;
  RenumberItems();
  RebuildTree();
}

void TFormXLFlt::AddRegistered(const QString& Group, const QString& Key) {
  if (!CanEdit()) return;
  // Looked up before NewItem is called, so a definition that is no longer registered leaves no
  // half-made item in the list.
  TFltDefItem* def = FindFltDef(FltDefList(), Group, Key);
  if (!def) return;
  QString name;
  TFltField* group = nullptr;
  TXLTreeNode* parent = nullptr;
  TXLFltItem* item = NewItem(name, group, parent);
  // RegName is what marks the item as registered in RowCaptions, GetCellText and the group tests.
  // The definition's own spelling of group and key is stored, not the menu's.
  item->RegSection = def->Group();
  item->RegName = def->Key();
  TDBFlt* filter = XLObject()->Filters.Filter();
  def->CreateField(filter, group, def->Name(), QString(), def->GetTitle(), UniqueComponentName(filter, def->FieldClass()),
                   FltFieldCount(filter, group));
  // CreateField's result is taken from the definition list, which remembers the last field it
  // made; it must be read before another field is created.
  item->Field = FltDefList().LastCreatedField();
  if (item->Field) {
    item->Field->ToSQL = true;
    // Title and column come from the new field, so the item starts in step with what the
    // definition put there.
    item->Title = item->Field->Title;
    item->FieldName = item->Field->FieldName;
  }
  AddNode(parent, def->GetTitle(), item->ID, item->ParentID);
  CurrentKey = item->ID;
  RenumberItems();
  RebuildTree();
}

void TFormXLFlt::BtnDelClick() {
  TXLTreeNode* sel = SelectedNode();
  if (!CanEdit() || !sel || sel == RootNode() || sel->childCount() > 0) return;
  auto* item = static_cast<TXLFltItem*>(XLObject()->Filters.FindById(sel->Key));
  if (!item) return;
  if (!AskYesNo(QStringLiteral("Удалить поле \"") + sel->text(0) + QStringLiteral("\" ?"), QStringLiteral("Удаление поля"), false))
    return;
  CurrentKey = sel->ParentKey;
  delete sel;
  // The filter field is freed here and the pointer cleared before the item goes, so nothing that
  // still reaches the item during its removal finds a freed field.
  delete item->Field;
  item->Field = nullptr;
  DeleteItem(XLObject()->Filters, item);
  RenumberItems();
  RebuildTree();
}

// Keeps three things in step: the item's ParentID, the live field's parent and index within the
// filter, and the tree node's position. An item without a field is moved as well, with the field
// steps left out.
void TFormXLFlt::DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool Ctrl) {
  TXLFltData& list = XLObject()->Filters;
  auto* item = static_cast<TXLFltItem*>(list.FindById(Node->Key));
  if (!item) return;
  TFltField* f = item->Field;
  if (Target == RootNode()) {
    item->ParentID = 0;
    if (f) {
      f->SetParentField(nullptr);
      f->SetIndex(0);
    }
    MoveNode(Node, Target, 0);
  } else {
    auto* t = static_cast<TXLFltItem*>(list.FindById(Target->Key));
    if (!t) return;
    // Ctrl puts an item inside the target only when that is a standard group. On any other target
    // Ctrl makes no difference, and the item becomes the target's sibling.
    if (Ctrl && t->FltType == 14 && t->RegName.isEmpty()) {
      item->ParentID = t->ID;
      if (f && t->Field) {
        f->SetParentField(t->Field);
        // The field already belongs to the group when it is counted, hence the minus one: a group
        // that had two fields now counts three, and the last index is 2.
        f->SetIndex(FltFieldCount(list.Filter(), t->Field) - 1);
      }
      MoveNode(Node, Target, 0);
    } else {
      item->ParentID = t->ParentID;
      QTreeWidgetItem* parent = Target->parent();
      // Has to be worked out before the node is removed, as the indexes shift afterwards. A node
      // dragged down goes after the target, one dragged up goes before it. With A, B, C: A dropped
      // on C leaves B, C, C has index 1, and inserting at 2 gives B, C, A; C dropped on A is
      // inserted at 0 and gives C, A, B.
      const bool fromBefore = Node->parent() == parent && parent->indexOfChild(Node) < parent->indexOfChild(Target);
      if (f && t->Field) {
        f->SetParentField(t->Field->ParentField());
        // The field takes the target's index among its siblings, the counterpart in the filter of
        // the node's move below.
        f->SetIndex(t->Field->GetIndex());
      }
      Node->parent()->removeChild(Node);
      const int at = parent->indexOfChild(Target);
      parent->insertChild(fromBefore ? at + 1 : at, Node);
    }
  }
  RenumberItems();
  CurrentKey = item->ID;
  RebuildTree();
}

// Prepares the preview: a field with an SQL text for its list has its present values put aside and
// gets a hook that runs the SQL when the list is about to drop down. Blank SQL, missing fields,
// and kinds other than select and string fields are passed over. The saved pairs hold plain item
// pointers, so no item may be deleted before RestoreDropDownLists has run.
void TFormXLFlt::SaveDropDownLists(QList<TXLFltItem*>& Items) {
  FSavedLists.clear();
  for (TXLFltItem* item : Items) {
    if (item->DropDownSQL.join(QString()).trimmed().isEmpty() || !item->Field) continue;
    auto* sel = qobject_cast<TFltSelectValue*>(item->Field);
    if (!sel && !qobject_cast<TFltString*>(item->Field)) continue;
    FSavedLists.emplace_back(item, sel ? sel->Strings() : item->Field->ChoiceList);
    TFltField* field = item->Field;
    field->OnBeforeDropDown = [this, field](QObject*) { FillDropDownList(field); };
    field->ButtonAlways = true;
  }
}

void TFormXLFlt::RestoreDropDownLists(QList<TXLFltItem*>&) {
  // Works from the saved pairs, so just the fields that SaveDropDownLists picked get their lists
  // back. Clearing at the end keeps a second call from writing old values again.
  for (auto& [item, lines] : FSavedLists) {
    if (!item->Field) continue;
    if (auto* sel = qobject_cast<TFltSelectValue*>(item->Field)) sel->SetStrings(lines);
    else item->Field->SetChoiceList(&lines);
  }
  FSavedLists.clear();
}

void TFormXLFlt::PreviewFilter(TDBFlt* Filter) {
  QStringList state;
  // The preview form works on the definition's own filter, so values and switches set while trying
  // it out would otherwise become part of the report. The field states are saved before the form
  // runs and put back after it.
  Filter->SaveFieldStates(&state);
  TFltForm::Execute(Filter);
  Filter->RestoreFieldStates(&state, nullptr, QString(), nullptr);
}

void TFormXLFlt::FillDropDownList(TFltField* Field) {
  TXLFltData& list = XLObject()->Filters;
  TXLFltItem* item = nullptr;
  // The hook knows just the field, while the SQL is kept in the item, so the item is found through
  // its Field pointer. Nothing is filled when the field belongs to none of them.
  for (int i = 0; i < list.Count(); ++i)
    if (list.Flt(i)->Field == Field) item = list.Flt(i);
  if (!item) return;
  TAmbQuery q;
  q.SQL().Assign(item->DropDownSQL);
  RunQueryScript(&q, true);
  QStringList values;
  if (q.Active() && !q.Eof()) {
    int col = -1;
    // The first column with a text type supplies the values, and the loop stops there: for ID
    // (integer), Name (string), Note (string) col becomes 1. With no text column, or no rows,
    // values stays empty and the field's list is emptied.
    for (int c = 0; c < q.FieldCount() && col < 0; ++c)
      if (q.Fields(c)->DataType() == ftString || q.Fields(c)->DataType() == ftMemo || q.Fields(c)->DataType() == ftWideString ||
          q.Fields(c)->DataType() == ftFixedChar)
        col = c;
    if (col >= 0)
      for (q.First(); !q.Eof(); q.Next()) values << q.Fields(col)->AsString();
  }
  if (auto* sel = qobject_cast<TFltSelectValue*>(Field)) sel->SetStrings(values);
  else Field->SetChoiceList(&values);
}

void TFormXLFlt::BtnFilterClick() {
  QList<TXLFltItem*> items;
  TXLFltData& list = XLObject()->Filters;
  for (int i = 0; i < list.Count(); ++i) items << list.Flt(i);
  SaveDropDownLists(items);
  try {
    PreviewFilter(list.Filter());
  } catch (...) {
    RestoreDropDownLists(items);
    throw;
  }
  RestoreDropDownLists(items);
}

// ======== TFormXLParam ========

namespace {

// "DD.MM.YYYY" from a typed date: day, month and year digit groups; empty when unreadable.
QString ParseDmy(const QString& Text, bool& Untouched) {
  // Untouched tells a field left blank from one holding an unreadable date, as both give an empty
  // string. It stays true when the text has no digit at all, which is the case for an unfilled
  // mask with just its dots.
  Untouched = true;
  for (QChar c : Text)
    if (c.isDigit()) Untouched = false;
  if (Untouched) return {};
  // Anything that is not a digit separates, so "5/3/24" and "5.3.24" both give 5, 3 and 24 and end
  // as "05.03.2024". Exactly three groups are required.
  const QStringList parts = Text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (parts.size() != 3) return {};
  int year = parts[2].toInt();
  // A year of one or two digits is completed around 51: "51" becomes 1951 and "50" becomes 2050. A
  // longer year is taken as typed.
  if (parts[2].size() <= 2) year += year >= 51 ? 1900 : 2000;
  // QDate refuses days that do not exist, so "31.02.2024" comes back empty instead of rolling over
  // into March.
  const QDate d(year, parts[1].toInt(), parts[0].toInt());
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

// The position is the value of ParType: 0 string, 1 date, 2 integer, 3 floating point, 4 logical.
// The row callbacks test these numbers directly, so the order is fixed.
const QStringList& TFormXLParam::TypeNames() {
  static const QStringList list{QStringLiteral("Строковый"), QStringLiteral("Дата"), QStringLiteral("Целый"),
                                QStringLiteral("Вещественный"), QStringLiteral("Логический")};
  return list;
}

TFormXLParam::TFormXLParam(QWidget* Parent) : TCustomXLLstForm(Parent) {
  setObjectName(QStringLiteral("FormXLParam"));
  setWindowTitle(QStringLiteral("Параметры"));
  BtnNew = AddCommand("BtnNew", QStringLiteral("Новый параметр"), [this] { BtnNewClick(); });
  BtnDel = AddCommand("BtnDel", QStringLiteral("Удалить параметр"), [this] { BtnDelClick(); });
}

TXLTreeData* TFormXLParam::ItemList() { return &XLObject()->Params; }

TXLParamItem* TFormXLParam::CurrentParam() const {
  return CurrentKey ? static_cast<TXLParamItem*>(XLObject()->Params.FindById(CurrentKey)) : nullptr;
}

namespace {

// Stored parameters carry no identifier: each gets a key of its own while it is edited.
void KeyParams(TXLParamData& List) {
  // The largest key is found in a first pass, so new keys cannot collide with one further down the
  // list: IDs 0, 7, 0 become 8, 7, 9. Without keys every such parameter would look like the root,
  // whose key is 0.
  int maxId = 0;
  for (int i = 0; i < List.Count(); ++i) maxId = std::max(maxId, List.Item(i)->ID);
  for (int i = 0; i < List.Count(); ++i)
    if (List.Item(i)->ID == 0) List.Item(i)->ID = ++maxId;
}

}  // namespace

void TFormXLParam::eTreeBuild() {
  TXLParamData& list = XLObject()->Params;
  // Keys must be in place before the nodes are made, because AddNode stores them and CurrentParam
  // finds the item by them. Parameters form a flat list, hence the parent key 0.
  KeyParams(list);
  TXLTreeNode* root = AddNode(nullptr, QStringLiteral("Список"), 0, 0);
  for (TXLTreeItem* item : InOrder(list)) AddNode(root, item->Name, item->ID, 0);
}

void TFormXLParam::NodeChanged(TAmbTreeView*, TAmbTreeNode* Node) {
  CurrentKey = Node ? static_cast<TXLTreeNode*>(Node)->Key : 0;
  Prop->SetRowCount(CurrentParam() ? 5 : 0);
}

void TFormXLParam::GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) {
  const TXLParamItem* p = CurrentParam();
  if (!p) return;
  // Row 3, the default value, changes its editor with the type: a pick list for a logical
  // parameter, a button for a date and plain text for the rest.
  if (Cell.Row == 1 || Cell.Row == 2 || Cell.Row == 4 || (Cell.Row == 3 && p->ParType == 4)) Style = esPickList;
  else if (Cell.Row == 3 && p->ParType == 1) Style = esEllipsis;
}

void TFormXLParam::GetEditList(const TXLCell& Cell, QStringList& Items) {
  const TXLParamItem* p = CurrentParam();
  if (!p) return;
  if (Cell.Row == 1) {
    // Offers the names of the filter fields, in the order of the filter page, so a parameter is
    // tied to a field by name and not by key.
    for (TXLTreeItem* item : InOrder(XLObject()->Filters)) Items << item->Name;
  } else if (Cell.Row == 2) {
    Items = TypeNames();
  } else if (Cell.Row == 4 || (Cell.Row == 3 && p->ParType == 4)) {
    Items = YesNoList();
  }
}

void TFormXLParam::GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) {
  const TXLParamItem* p = CurrentParam();
  // Row 1 stays open to typing although it has a pick list; SetEditText matches the typed text
  // against the filter fields.
  ReadOnly = Cell.Row == 2 || Cell.Row == 4 || (p && Cell.Row == 3 && p->ParType == 4);
}

void TFormXLParam::GetCellText(const TXLCell& Cell, QString& Text) {
  static const QStringList captions{QStringLiteral("Наименование"), QStringLiteral("Поле фильтра"), QStringLiteral("Тип"),
                                    QStringLiteral("Значение по умолчанию"), QStringLiteral("Обязательный параметр")};
  if (Cell.Col == 0) {
    Text = captions.value(Cell.Row);
    return;
  }
  TXLParamItem* p = CurrentParam();
  if (!p) return;
  switch (Cell.Row) {
    case 0: Text = p->Name; break;
    // Reading this cell can change the parameter: a name that matches no filter field is wiped
    // here, which also unlocks the rows that EditCanModify holds back.
    case 1:
      // A filter field deleted since keeps no tie.
      if (!p->FltName.isEmpty() && !XLObject()->Filters.ItemByName(p->FltName)) p->FltName.clear();
      Text = p->FltName;
      break;
    case 2: Text = TypeNames().value(p->ParType); break;
    case 3:
      // A logical default is stored as "1" or "0", and an empty one is shown empty, not as "Нет".
      // A floating point default is stored with a full stop and shown in the user's locale without
      // trailing zeros: "2.5" becomes "2,500" and then "2,5" where the comma is the decimal sign,
      // and "10" goes through "10,000" back to "10".
      if (p->ParType == 4) Text = p->DefValue.isEmpty() ? QString() : XLYesNo(p->DefValue == QStringLiteral("1"));
      else if (p->ParType == 3 && !p->DefValue.isEmpty()) Text = QLocale().toString(p->DefValue.toDouble(), 'f', 3).remove(QRegularExpression(QStringLiteral("[.,]?0+$")));
      else Text = p->DefValue;
      break;
    case 4: Text = XLYesNo(p->Required); break;
    default: break;
  }
}

void TFormXLParam::SetEditText(const TXLCell& Cell, const QString& Text) {
  TXLParamItem* p = CurrentParam();
  if (!p) return;
  TXLParamData& list = XLObject()->Params;
  switch (Cell.Row) {
    case 0:
      // As with query aliases, the checks run before the assignment, ignore case and skip the
      // parameter itself.
      for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i) != p && list.Item(i)->Name.compare(Text, Qt::CaseInsensitive) == 0)
          throw EAmbError(QStringLiteral("Параметр должен быть уникальным"));
      if (list.IsReservedName(Text)) throw EAmbError(QStringLiteral("Параметр не должен совпадать с зарезервированными функциями"));
      p->Name = Text;
      if (TXLTreeNode* node = FindNodeByKey(p->ID, nullptr)) node->setText(0, Text);
      break;
    case 1: {
      // The name is stored in the field's own spelling, whatever case was typed. Empty text or an
      // unknown name removes the tie.
      const TXLTreeItem* f = Text.isEmpty() ? nullptr : XLObject()->Filters.ItemByName(Text);
      p->FltName = f ? f->Name : QString();
      break;
    }
    case 2: {
      const int type = std::max(0, int(TypeNames().indexOf(Text)));
      // The default is stored in a form that depends on the type, so it is dropped when the type
      // really changes; picking the same type again keeps it.
      if (type != p->ParType) p->DefValue.clear();
      p->ParType = type;
      break;
    }
    case 3:
      // Blank text clears the default for each type, before the conversions below could turn it
      // into a zero or a "Нет".
      if (Text.trimmed().isEmpty()) {
        p->DefValue.clear();
        break;
      }
      switch (p->ParType) {
        case 1: {
          bool untouched = false;
          // A date that ParseDmy cannot read comes back empty, so the parameter is then left
          // without a default.
          p->DefValue = ParseDmy(Text, untouched);
          break;
        }
        // The text goes through a number and back, which normalises it: "+007" is stored as "7".
        // QString::toLongLong gives 0 for text that is not an integer.
        case 2: p->DefValue = QString::number(Text.trimmed().toLongLong()); break;
        case 3: {
          bool ok = false;
          // Read by the user's locale but stored with a full stop, so the definition does not
          // depend on who edited it. "2,50" under a comma locale gives 2.5, then "2.500", then
          // "2.5"; "10" gives "10.000" and then "10". Input that is no number throws before the
          // old default is touched.
          const double v = QLocale().toDouble(Text.trimmed(), &ok);
          if (!ok) throw EAmbError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid floating point value"));
          QString s = QString::number(v, 'f', 3);
          s.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
          p->DefValue = s;
          break;
        }
        case 4: p->DefValue = Text == QStringLiteral("Да") ? QStringLiteral("1") : QStringLiteral("0"); break;
        default: p->DefValue = Text;
      }
      break;
    case 4: p->Required = Text == QStringLiteral("Да"); break;
    default: break;
  }
}

void TFormXLParam::EditCanModify(const TXLCell& Cell, bool& CanModify) {
  const TXLParamItem* p = CurrentParam();
  // A parameter tied to a filter field has its type, default value and required flag locked. Rows
  // 0 and 1 stay open, so it can still be renamed and the tie removed.
  if (p && !p->FltName.isEmpty() && Cell.Row > 1) CanModify = false;
}

void TFormXLParam::EditSelectNext(const TXLCell& Cell, QString& Value) {
  TXLParamItem* p = CurrentParam();
  if (!p) return;
  // Steps from the field stored in the parameter, not from the text in the cell, and wraps round:
  // with A, B, C and C stored the next is A. An untied parameter has no place to step from and
  // gets an empty value.
  if (Cell.Row == 1) {
    std::vector<TXLTreeItem*> flt = InOrder(XLObject()->Filters);
    Value.clear();
    if (p->FltName.isEmpty() || flt.empty()) return;
    for (size_t i = 0; i < flt.size(); ++i)
      if (flt[i]->Name.compare(p->FltName, Qt::CaseInsensitive) == 0) Value = flt[(i + 1) % flt.size()]->Name;
  } else if (Cell.Row == 2) {
    Value = TypeNames()[(p->ParType + 1) % 5];
  } else if (Cell.Row == 4 || (Cell.Row == 3 && p->ParType == 4)) {
    Value = Value == QStringLiteral("Да") ? QStringLiteral("Нет") : QStringLiteral("Да");
  }
}

void TFormXLParam::EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) {
  const TXLParamItem* p = CurrentParam();
  if (Cell.Row == 0) Accept = IsNameKey(Key);
  if (Cell.Row != 3 || !p) return;
  // The decimal sign allowed for a floating point default is the locale's own, since SetEditText
  // reads the number by that locale.
  const QChar sep = QLocale().decimalPoint().at(0);
  if (p->ParType == 1) Accept = Key.isDigit() || Key == QLatin1Char('.') || Key == QLatin1Char('/');
  else if (p->ParType == 2) Accept = Key.isDigit() || Key == QLatin1Char('+') || Key == QLatin1Char('-');
  else if (p->ParType == 3) Accept = Key.isDigit() || Key == QLatin1Char('+') || Key == QLatin1Char('-') || Key == sep;
}

void TFormXLParam::GetEditMask(const TXLCell& Cell, QString& Mask) {
  const TXLParamItem* p = CurrentParam();
  // The part after the semicolon makes the blank character of Qt's input mask a space, so unfilled
  // positions add no digits to what ParseDmy gets.
  if (p && Cell.Row == 3 && p->ParType == 1) Mask = QStringLiteral("99.99.9999; ");
}

void TFormXLParam::EditButtonPress(const TXLCell& Cell) {
  TXLParamItem* p = CurrentParam();
  if (!p || Cell.Row != 3 || p->ParType != 1) return;
  TFormCalendar cal(this);
  cal.setWindowTitle(QStringLiteral("Календарь"));
  // The stored form is the one ParseDmy writes. When the default is empty, fromString gives an
  // invalid date and the calendar keeps the date it opens with.
  const QDate cur = QDate::fromString(p->DefValue, QStringLiteral("dd.MM.yyyy"));
  if (cur.isValid()) cal.SetDate(TDateTime::FromDate(cur));
  const QRect r = Prop->visualItemRect(Prop->item(Cell.Row, 1));
  // Cell rectangles are in viewport coordinates, so the point is mapped to the screen. The
  // calendar hangs below the cell with its right edge on the cell's right edge.
  const QPoint at = Prop->viewport()->mapToGlobal(QPoint(r.right() - cal.width(), r.bottom()));
  cal.move(at);
  if (cal.ShowModal() == mrOk) p->DefValue = cal.Date().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void TFormXLParam::ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) {
  BtnDel->setEnabled(Node != nullptr);
  TCustomXLLstForm::ShowNodeMenu(Node, X, Y);
}

void TFormXLParam::eTreeKeyDown(int Key) {
  if (Key == Qt::Key_Insert) BtnNewClick();
  else if (Key == Qt::Key_Delete) BtnDelClick();
}

void TFormXLParam::BtnNewClick() {
  if (!CanEdit()) return;
  TXLParamData& list = XLObject()->Params;
  // Parameters loaded without an identifier get their keys before the new one joins, so the list
  // has no zero keys left when it is added.
  KeyParams(list);
  const QString name = list.UniqueName(QStringLiteral("Параметр"));
  auto* p = static_cast<TXLParamItem*>(list.AddItem());
  p->Name = name;
  p->Ord = list.Count();
  AddNode(RootNode(), p->Name, p->ID, 0);
  CurrentKey = p->ID;
  RenumberItems();
  RebuildTree();
}

void TFormXLParam::BtnDelClick() {
  TXLTreeNode* sel = SelectedNode();
  if (!CanEdit() || !sel || sel == RootNode() || sel->childCount() > 0) return;
  TXLParamItem* p = static_cast<TXLParamItem*>(XLObject()->Params.FindById(sel->Key));
  if (!p) return;
  if (!AskYesNo(QStringLiteral("Удалить параметр \"") + p->Name + QStringLiteral("\" ?"), QStringLiteral("Удаление параметра"),
                false))
    return;
  // The list is flat, so there is no master to go back to and the root is selected after the
  // deletion.
  CurrentKey = 0;
  delete sel;
  DeleteItem(XLObject()->Params, p);
  RenumberItems();
  RebuildTree();
}

void TFormXLParam::DropNode(TXLTreeNode* Node, TXLTreeNode* Target, bool) {
  QTreeWidgetItem* root = RootNode();
  root->removeChild(Node);
  // Dropping changes the order and nothing else; Ctrl has no meaning here. The target's index is
  // read after the removal, so the node goes in front of it: with A, B, C and A dropped on C the
  // list is B, C, C has index 1, and the result is B, A, C. A drop on the root puts the node
  // first. The collection is not touched here, so the new order has to reach it through
  // RenumberItems.
  root->insertChild(Target == root ? 0 : root->indexOfChild(Target), Node);
  RenumberItems();
  CurrentKey = Node->Key;
  RebuildTree();
}

// ======== TFormXLPoint ========

TFormXLPoint::TFormXLPoint(QWidget* Parent) : TCustomXLLstForm(Parent) {
  setObjectName(QStringLiteral("FormXLPoint"));
  setWindowTitle(QStringLiteral("Точки входа"));
  BtnLink = AddCommand("BtnLink", QStringLiteral("Подключить отчет к точке вызова"), [this] { BtnLinkClick(); });
  BtnUnLink = AddCommand("BtnUnLink", QStringLiteral("Отключить отчет от точки вызова"), [this] { BtnUnLinkClick(); });
  // The base's tree and inspector go onto the "Дерево" tab.
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  tsNewstyle = new QWidget;
  tsNewstyle->setObjectName(QStringLiteral("tsNewstyle"));
  tsOldStyle = new QWidget;
  tsOldStyle->setObjectName(QStringLiteral("tsOldStyle"));
  Pages->addTab(tsNewstyle, QStringLiteral("Список"));
  Pages->addTab(tsOldStyle, QStringLiteral("Дерево"));
  auto* old = new QVBoxLayout(tsOldStyle);
  old->setContentsMargins(0, 0, 0, 0);
  // Adding pView to this layout moves it out of the base form's splitter, which is why the tabs
  // can then be inserted at its place.
  old->addWidget(pView);
  // The tabs take the tree's place beside the inspector, which serves both.
  Splitter1->insertWidget(0, Pages);
  Splitter1->setStretchFactor(0, 1);
  auto* lists = new QHBoxLayout(tsNewstyle);
  lists->setContentsMargins(2, 2, 2, 2);
  auto* spGrid = new QSplitter(Qt::Horizontal, tsNewstyle);
  spGrid->setObjectName(QStringLiteral("spGrid"));
  // A list under its column caption.
  auto captioned = [spGrid](QListWidget*& List, const char* Name, const QString& Caption) {
    auto* box = new QWidget(spGrid);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* head = new QLabel(Caption, box);
    head->setFrameShape(QFrame::StyledPanel);
    head->setContentsMargins(4, 2, 4, 2);
    // List is a reference to the page's member, so this line is what sets GridSel or GridList.
    List = new QListWidget(box);
    List->setObjectName(QString::fromLatin1(Name));
    l->addWidget(head);
    l->addWidget(List, 1);
    return box;
  };
  QWidget* selBox = captioned(GridSel, "GridSel", QStringLiteral("Точки привязки"));
  auto* mid = new QWidget(spGrid);
  auto* ml = new QVBoxLayout(mid);
  ml->setContentsMargins(2, 2, 2, 2);
  BtnSel = new QToolButton(mid);
  BtnSel->setObjectName(QStringLiteral("BtnSel"));
  BtnSel->setText(QStringLiteral("<"));
  BtnSel->setToolTip(QStringLiteral("Подключить отчет к точке вызова"));
  BtnList = new QToolButton(mid);
  BtnList->setObjectName(QStringLiteral("BtnList"));
  BtnList->setText(QStringLiteral(">"));
  BtnList->setToolTip(QStringLiteral("Отключить отчет от точки вызова"));
  ml->addStretch(1);
  ml->addWidget(BtnSel);
  ml->addWidget(BtnList);
  ml->addStretch(1);
  QWidget* listBox = captioned(GridList, "GridList", QStringLiteral("Доступные точки"));
  spGrid->addWidget(selBox);
  spGrid->addWidget(mid);
  spGrid->addWidget(listBox);
  lists->addWidget(spGrid);
  // The 250 is used when there is no settings store or no saved width. It matches the default
  // given when the destructor writes the width.
  int w = 250;
  if (TAmbIniFile* ini = ShellSettingsStore()) w = ini->ReadInteger(QStringLiteral("FormXLPoint"), QStringLiteral("GridSelWidth"), 250);
  spGrid->setSizes({w, 30, 250});
  connect(BtnSel, &QToolButton::clicked, this, &TFormXLPoint::BtnSelClick);
  connect(BtnList, &QToolButton::clicked, this, &TFormXLPoint::BtnListClick);
  auto pick = [this](QListWidget* List) {
    connect(List, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
      // Rebuilding and selecting from code also change the current row, and the flag keeps those
      // changes from replacing the current point. Item is null when a list loses its current row,
      // for instance on being cleared.
      if (!FListEvents || !Item) return;
      auto* it = static_cast<TXLListItem*>(Item);
      TEditPoint* p = FindPoint(it->PointID);
      // A linked point is shown through this report's node below it, an unlinked one through the
      // point's own node, whose report key is 0.
      ShowPoint(it->PointID, p && p->Linked ? HdrID() : 0);
    });
  };
  pick(GridSel);
  pick(GridList);
  connect(Pages, &QTabWidget::currentChanged, this, [this] { ActivateCurrentPage(); });
  // The page's own copy of the registry, with every report linked, whatever the user may run.
  TXLReportPointData* reg = XLReportPoints();
  for (int i = 0; i < reg->Count(); ++i) {
    TXLReportPointItem* src = reg->Point(i);
    // Each point is copied, so linking and unlinking on this page leaves the shared registry as it
    // is.
    auto p = std::make_unique<TEditPoint>();
    p->Name = src->Name;
    p->PointID = src->PointID;
    p->Caption = src->Caption;
    p->Comment = src->Comment;
    p->Direct = src->Direct;
    p->ParamDefs.CopyFrom(src->ParamDefs);
    p->LoadReports(true);
    FPoints.push_back(std::move(p));
  }
  // Must be set before the tree is first built: eTreeBuild, NodeChanged and SelectCurrentNode cast
  // the nodes to TXLPointNode without a check.
  eTree->NodeClass = [](TAmbTreeView* View) -> TAmbTreeNode* { return new TXLPointNode(View); };
}

TFormXLPoint::~TFormXLPoint() {
  // QWidget deletes its child widgets in its own destructor, when this class's members are already
  // gone. The connections are cut first so that no signal sent during that time reaches a handler
  // of this page.
  for (QObject* o : std::initializer_list<QObject*>{GridSel, GridList, Pages}) disconnect(o, nullptr, this, nullptr);
  if (TAmbIniFile* ini = ShellSettingsStore())
    ini->WriteIntegerUnlessDefault(QStringLiteral("FormXLPoint"), QStringLiteral("GridSelWidth"), GridSel->width(), 250);
}

int TFormXLPoint::HdrID() const { return HostKey(Record); }

QString TFormXLPoint::HdrName() const {
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("Name")) : nullptr;
  return f ? f->GetAsString() : QString();
}

// The points are held by unique_ptr in FPoints, so the pointer returned belongs to the page and
// must not be deleted by the caller. Identifiers are compared without regard to case.
TEditPoint* TFormXLPoint::FindPoint(const QString& PointID) const {
  for (const auto& p : FPoints)
    if (p->PointID.compare(PointID, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

// Values equal to the defaults are left out: one copy without unloading gives an empty string,
// three copies with it give "Copies=3;Separated=1", and unloading alone gives "Separated=1".
QString TFormXLPoint::LinkOptions(int Copies, bool Separated) {
  QString text = Copies < 2 ? QString() : QStringLiteral("Copies=") + QString::number(Copies);
  if (Separated) text += (text.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("Separated=1");
  return text;
}

void TFormXLPoint::FormShow() {
  TCustomXLLstForm::FormShow();
  Pages->setCurrentWidget(tsNewstyle);
  // Called directly because setCurrentWidget sends no signal when the tab is already the current
  // one.
  ActivateCurrentPage();
}

void TFormXLPoint::eTreeBuild() {
  // The lists are emptied and filled again below, and their selection signals must not replace
  // CurrentPoint, by which the selection is found afterwards.
  FListEvents = false;
  GridSel->clear();
  GridList->clear();
  const int hdr = HdrID();
  auto* root = static_cast<TXLPointNode*>(AddNode(nullptr, QStringLiteral("Доступные точки вызова"), 0, 0));
  (void)root;
  // A running number for the tree's own use: a point with two reports takes 1, 2 and 3, and the
  // next point 4. Adding a link shifts the numbers behind it, so they cannot identify a point from
  // one build to the next.
  int key = 0;
  for (const auto& p : FPoints) {
    // Linked is worked out anew on each build from the reports of the point. Link and Unlink
    // change just that report list and rely on the rebuild to bring the flag, the copies and the
    // two lists into line.
    p->Linked = false;
    auto* node = static_cast<TXLPointNode*>(AddNode(RootNode(), p->Caption, ++key, 0));
    node->PointID = p->PointID;
    for (int i = 0; i < p->Reports.Count(); ++i) {
      TXLReportObjectItem* r = p->Reports.Report(i);
      auto* rn = static_cast<TXLPointNode*>(AddNode(node, r->Name, ++key, node->Key));
      rn->PointID = p->PointID;
      rn->ReportKey = r->ReportID;
      if (r->ReportID == hdr) {
        p->Linked = true;
        p->Copies = r->Copies;
        p->Separated = r->Separated;
      }
    }
    auto* item = new TXLListItem(p->Caption, p->Linked ? GridSel : GridList);
    item->PointID = p->PointID;
    item->setToolTip(p->PointID);
  }
  BtnSel->setEnabled(CanEdit() && GridList->count() > 0);
  BtnList->setEnabled(CanEdit() && GridSel->count() > 0);
  FListEvents = true;
}

void TFormXLPoint::SelectCurrentNode() {
  // The current point and report name the node; keys are only the tree's own.
  CurrentKey = -1;
  for (TAmbTreeNode* n : eTree->AllNodes()) {
    auto* pn = static_cast<TXLPointNode*>(n);
    // Point and report together single out a node: a report key of 0 selects the point itself,
    // this report's key the entry beneath it. When nothing matches, -1 is left and turned into 0,
    // the root.
    if (!CurrentPoint.isEmpty() && pn->PointID.compare(CurrentPoint, Qt::CaseInsensitive) == 0 && pn->ReportKey == CurrentReport) {
      CurrentKey = pn->Key;
      break;
    }
  }
  if (CurrentKey < 0) CurrentKey = 0;
  TCustomXLLstForm::SelectCurrentNode();
}

void TFormXLPoint::NodeChanged(TAmbTreeView*, TAmbTreeNode* Node) {
  auto* pn = static_cast<TXLPointNode*>(Node);
  if (pn && !pn->PointID.isEmpty()) ShowPoint(pn->PointID, pn->ReportKey);
  else ShowPoint(QString(), 0);
}

void TFormXLPoint::ShowPoint(const QString& PointID, int ReportKey) {
  CurrentPoint = PointID;
  CurrentReport = ReportKey;
  TEditPoint* p = CurrentEditPoint();
  // An unlinked point has no copies or unloading to set, so rows 4 and 5 drop out and the comment
  // moves up from row 6 to row 4. The other callbacks undo this shift before they test a row
  // number.
  Prop->SetRowCount(p ? (p->Linked ? 7 : 5) : 0);
  UpdateButtons();
}

void TFormXLPoint::UpdateButtons() {
  TEditPoint* p = CurrentEditPoint();
  BtnUnLink->setEnabled(CanEdit() && p && p->Linked);
  BtnLink->setEnabled(CanEdit() && p && !p->Linked);
}

void TFormXLPoint::GetEditStyle(const TXLCell& Cell, TXLEditStyle& Style) {
  TEditPoint* p = CurrentEditPoint();
  if (!p) return;
  // Turns the shown row into the full numbering: row 4 of an unlinked point is the comment, row 6.
  // For a linked point the numbers are the same.
  const int row = !p->Linked && Cell.Row == 4 ? 6 : Cell.Row;
  if (row == 2 || row == 6) Style = esEllipsis;
  else if (row == 5) Style = esPickList;
}

void TFormXLPoint::GetEditList(const TXLCell& Cell, QStringList& Items) {
  TEditPoint* p = CurrentEditPoint();
  if (p && p->Linked && Cell.Row == 5) Items = YesNoList();
}

void TFormXLPoint::GetCellReadOnly(const TXLCell& Cell, bool& ReadOnly) {
  TEditPoint* p = CurrentEditPoint();
  ReadOnly = !(p && p->Linked && Cell.Row == 4);
}

void TFormXLPoint::GetCellText(const TXLCell& Cell, QString& Text) {
  TEditPoint* p = CurrentEditPoint();
  if (!p) return;
  const int row = !p->Linked && Cell.Row == 4 ? 6 : Cell.Row;
  if (Cell.Col == 0) {
    static const QStringList captions{QStringLiteral("Точка вызова"),
                                      QStringLiteral("Наименование для запросов"),
                                      QStringLiteral("Список параметров"),
                                      QStringLiteral("Используется форма"),
                                      QStringLiteral("Количество копий по умолчанию"),
                                      QStringLiteral("Выгружать Excel из памяти после печати"),
                                      QStringLiteral("Комментарий")};
    Text = captions.value(row);
    return;
  }
  switch (row) {
    case 0: Text = p->Caption; break;
    case 1: Text = p->PointID; break;
    // Capital letters tell that the list has entries, small letters that it is empty, so this can
    // be seen without opening it.
    case 2: Text = p->ParamDefs.Count() ? QStringLiteral("(СПИСОК)") : QStringLiteral("(список)"); break;
    case 3: Text = XLYesNo(p->Direct); break;
    case 4: Text = QString::number(p->Copies); break;
    case 5: Text = XLYesNo(p->Separated); break;
    case 6:
      // Shows the first line, with dots when there are more; the cell's button opens the whole
      // text.
      Text = p->Comment.value(0);
      if (p->Comment.size() > 1) Text += QStringLiteral("...");
      break;
    default: break;
  }
}

void TFormXLPoint::SetEditText(const TXLCell& Cell, const QString& Text) {
  TEditPoint* p = CurrentEditPoint();
  if (!p || !p->Linked) return;
  // The values go both to the point and to its report entry, because eTreeBuild reloads the point
  // from that entry; a change made to the point alone would be lost at the next rebuild.
  TXLReportObjectItem* r = p->Reports.FindReport(HdrID());
  if (Cell.Row == 4) {
    int copies = Text.trimmed().toInt();
    // Empty or unreadable text converts to 0 and is raised to 1, so a link has at least one copy.
    if (copies < 1) copies = 1;
    if (copies != p->Copies) Modified = true;
    p->Copies = copies;
    if (r) r->Copies = copies;
  } else if (Cell.Row == 5) {
    p->Separated = Text == QStringLiteral("Да");
    if (r) r->Separated = p->Separated;
    Modified = true;
  }
}

void TFormXLPoint::EditCanModify(const TXLCell& Cell, bool& CanModify) {
  TEditPoint* p = CurrentEditPoint();
  const int row = p && !p->Linked && Cell.Row == 4 ? 6 : Cell.Row;
  // Rows 2 and 6 count as modifiable though their text is read-only, since they have a button that
  // opens a window.
  CanModify = p && (row == 2 || row == 4 || row == 5 || row == 6);
}

void TFormXLPoint::EditSelectNext(const TXLCell& Cell, QString& Value) {
  TEditPoint* p = CurrentEditPoint();
  if (p && p->Linked && Cell.Row == 5) Value = Value == QStringLiteral("Да") ? QStringLiteral("Нет") : QStringLiteral("Да");
}

void TFormXLPoint::EditAcceptKey(const TXLCell& Cell, QChar Key, bool& Accept) {
  if (Cell.Row == 4) Accept = Key.isDigit();
}

void TFormXLPoint::EditButtonPress(const TXLCell& Cell) {
  TEditPoint* p = CurrentEditPoint();
  if (!p) return;
  const int row = !p->Linked && Cell.Row == 4 ? 6 : Cell.Row;
  if (row == 2) {
    QStringList lines;
    for (int i = 0; i < p->ParamDefs.Count(); ++i) {
      // The parameters are written out as text, numbered from [1] and with a blank line after
      // each. The viewer gets this local list, so the definitions themselves are not touched.
      const TXLPointParamItem* par = p->ParamDefs.Param(i);
      lines << QStringLiteral("[%1]").arg(i + 1) << QStringLiteral("Название    : ") + par->Name
            << QStringLiteral("Тип         : ") +
                   (par->Kind == TXLPointParamItem::pkValue ? QStringLiteral("Значение") : QStringLiteral("Таблица"))
            << QStringLiteral("Комментарий : ") + par->Comment << QString();
    }
    EditStringList(QStringLiteral("Просмотр списка параметров"), lines, false);
  } else if (row == 6) {
    QStringList lines = p->Comment;
    EditStringList(QStringLiteral("Комментарий"), lines, false);
  }
}

void TFormXLPoint::ShowNodeMenu(TAmbTreeNode* Node, int X, int Y) {
  if (Node && CurrentEditPoint()) TCustomXLLstForm::ShowNodeMenu(Node, X, Y);
}

void TFormXLPoint::eTreeKeyDown(int Key) {
  TEditPoint* p = CurrentEditPoint();
  if (!p || !SelectedNode()) return;
  // Insert links at once, while Delete goes through the button's handler and so asks for
  // confirmation.
  if (Key == Qt::Key_Insert && !p->Linked) Link(p);
  else if (Key == Qt::Key_Delete && p->Linked) BtnUnLinkClick();
}

// Adds the report to the page's copy of the point; the database is written later by
// SavePrintPointLinks. Point->Linked turns true during RebuildTree, not here. The current point
// and report are set first so that the rebuild selects the new entry.
void TFormXLPoint::Link(TEditPoint* Point) {
  if (!CanEdit() || !Point || Point->Linked) return;
  Point->Reports.AddReport(HdrID(), HdrName(), QString());
  CurrentPoint = Point->PointID;
  CurrentReport = HdrID();
  Modified = true;
  RebuildTree();
}

void TFormXLPoint::Unlink(TEditPoint* Point) {
  if (!CanEdit() || !Point || !Point->Linked) return;
  for (int i = 0; i < Point->Reports.Count(); ++i)
    if (Point->Reports.Report(i)->ReportID == HdrID()) {
      Point->Reports.Delete(i);
      break;
    }
  CurrentPoint = Point->PointID;
  // The report's entry is gone, so the selection goes to the point itself, which the tree knows by
  // report key 0.
  CurrentReport = 0;
  Modified = true;
  RebuildTree();
}

void TFormXLPoint::BtnLinkClick() { Link(CurrentEditPoint()); }

void TFormXLPoint::BtnUnLinkClick() {
  TEditPoint* p = CurrentEditPoint();
  if (!p || !p->Linked) return;
  if (!AskYesNo(QStringLiteral("Отключить отчет от точки вызова \"") + p->Caption + QStringLiteral("\" ?"),
                QStringLiteral("Отключение отчета"), false))
    return;
  Unlink(p);
}

void TFormXLPoint::BtnSelClick() {
  auto* item = static_cast<TXLListItem*>(GridList->currentItem());
  if (!item) return;
  // Copied because Link rebuilds the lists and frees the item it was read from.
  const QString id = item->PointID;
  FListEvents = false;
  Link(FindPoint(id));
  for (int i = 0; i < GridSel->count(); ++i)
    if (static_cast<TXLListItem*>(GridSel->item(i))->PointID == id) GridSel->setCurrentRow(i);
  GridSel->setFocus();
  FListEvents = true;
}

void TFormXLPoint::BtnListClick() {
  auto* item = static_cast<TXLListItem*>(GridSel->currentItem());
  if (!item) return;
  const QString id = item->PointID;
  FListEvents = false;
  // The arrow button unlinks without a question, unlike BtnUnLinkClick. As above, the identifier
  // was copied before the rebuild could free the row.
  Unlink(FindPoint(id));
  for (int i = 0; i < GridList->count(); ++i)
    if (static_cast<TXLListItem*>(GridList->item(i))->PointID == id) GridList->setCurrentRow(i);
  GridList->setFocus();
  FListEvents = true;
}

void TFormXLPoint::ActivateCurrentPage() {
  // Carries the selection over when the tab changes. Going to the tree, the row of the left or
  // right list sets the current point and report; going to the lists, the current point is looked
  // up in the list that its Linked flag points to.
  if (Pages->currentWidget() == tsOldStyle) {
    if (auto* s = static_cast<TXLListItem*>(GridSel->currentItem())) {
      CurrentPoint = s->PointID;
      CurrentReport = HdrID();
    } else if (auto* l = static_cast<TXLListItem*>(GridList->currentItem())) {
      CurrentPoint = l->PointID;
      CurrentReport = 0;
    }
    SelectCurrentNode();
    return;
  }
  // Clearing and setting rows from code sends the same signals as a click, and with events on they
  // would call ShowPoint halfway through.
  FListEvents = false;
  GridSel->setCurrentRow(-1);
  GridList->setCurrentRow(-1);
  GridSel->clearSelection();
  GridList->clearSelection();
  TEditPoint* p = CurrentEditPoint();
  QListWidget* list = p && p->Linked ? GridSel : GridList;
  for (int i = 0; p && i < list->count(); ++i)
    if (static_cast<TXLListItem*>(list->item(i))->PointID == p->PointID) list->setCurrentRow(i);
  FListEvents = true;
}

void SavePrintPointLinks(TFormXLPoint* Page) {
  TVirtualArm* arm = CurrentVirtualArm();
  const QString label = arm ? arm->GetArmLabel() : QString();
  // Read at the time of saving, so links made while a new definition still had key 0 are written
  // with its real key. The record must therefore have its ID before this function is called.
  const int hdr = Page->HdrID();
  TAmbQuery q;
  // This report's links for this workstation are removed first and then written anew from the
  // page, so unlinked points need no statement of their own. A null and an empty label count as
  // the same, and case is ignored; links of other workstations and reports stay.
  XLExec(q, {QStringLiteral("DELETE FROM XLReportPoint WHERE upper(COALESCE(Arm, '')) = upper(COALESCE($1, '')) AND RepCode = $2")},
         {Variant(label), Variant(hdr)});
  for (int i = 0; i < Page->PointCount(); ++i) {
    TEditPoint* p = Page->Point(i);
    // A new definition's links were made before it had its key.
    if (!p->Linked) continue;
    const QString options = TFormXLPoint::LinkOptions(p->Copies, p->Separated);
    XLExec(q, {QStringLiteral("INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options) VALUES ($1, $2, $3, $4)")},
           {Variant(label), Variant(hdr), Variant(p->PointID), Variant(options)});
  }
}
