/*
 * Shows the rows of one reference in a grid, where the user can browse groups, edit, select,
 * destroy and replace rows. SetRef prepares the window: it points the query at the reference's
 * database, takes rights and record, creates default order and filter fields and sets the current
 * group. The path held in FltPath then drives the list: zooming changes it, GetPathCondition turns
 * it into SQL for the query, and ReopenAt reads the rows again on a given key. An optional tree
 * panel beside the list works on the same reference and is deleted before the list it points at.
 * InstallRefWindowHooks lets the reference classes open these windows and has to run before they
 * do.
 */
#include "GridSpr.h"

#include "AmbApplication.h"
#include "AmbContainers.h"
#include "AmbDBGrid.h"
#include "AmbFormIni.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSplitter.h"
#include "Colors.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FltFlags.h"
#include "FltString.h"
#include "FormRef.h"
#include "MTable.h"
#include "GridTreePath.h"
#include "RefClass.h"
#include "RefDepend.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFocusRect>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Read in the constructor, so a change reaches only windows created later. While it is false the
// refresh action is taken away.
bool GlbRefGridRefresh = false;

namespace {

// Separates the group codes in a path; a code itself must not contain it.
const QString kSep = QStringLiteral("\\");

// A key of one of these types is handled as a plain integer. For any other type SetupKeyField
// switches the window to variant keys.
bool IsIntegerKeyType(TFieldType T) { return T == ftSmallint || T == ftInteger || T == ftWord; }

// A boolean field of the window's filter, made as the filter's kinds are.
TFltBoolean* AddFltBoolean(TDBFlt* Filter, const QString& Name, const QString& Title, const QString& Prefix,
                           const QString& FieldName) {
  // The cast relies on the class name given to CreateFltField, so the two have to change together.
  // Passing the present field count as the position appends the field at the end.
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, FieldName, Prefix,
                                                     Title, Name, FltFieldCount(Filter, nullptr)));
  f->SetIsOn(false);
  return f;
}

// Wraps a meta class as a form class. Creation goes through newInstance, which needs a Q_INVOKABLE
// constructor taking a QWidget*; a class without one yields null, as does one not derived from
// TAmbForm.
TFormClass FormClassOf(const QMetaObject* Meta) {
  if (!Meta) return {};
  return TFormClass(Meta, [Meta](QWidget* Owner) -> TAmbForm* {
    return qobject_cast<TAmbForm*>(Meta->newInstance(Q_ARG(QWidget*, Owner)));
  });
}

// StartRowDrag stores the current key under this type, so a drop target has to ask for the same
// name.
constexpr const char* kRowsMime = "application/x-ambrel-ref-rows";

}  // namespace

// ==== creation ====

TGridSpr::TGridSpr(QWidget* Parent) : TGridTools(Parent) {
  // The reference list works with the filter engine's own filter, whatever the hook made.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    // The replacement takes over the title, and the old filter is deleted only after Flt points at
    // the new one. Reading and saving stay off until SetRef copies the reference's settings.
    TCustomDBFlt* old = Flt;
    Flt = new TDBFlt(this);
    Flt->setObjectName(QStringLiteral("Flt"));
    Flt->Title = old->Title;
    Flt->AutoRead = false;
    Flt->CanSave = false;
    delete old;
  }

  FRightColumn = new QWidget(PanelGrid);
  FRightColumn->setObjectName(QStringLiteral("PRight"));
  auto* column = new QVBoxLayout(FRightColumn);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  PGridTop = new QWidget(FRightColumn);
  PGridTop->setObjectName(QStringLiteral("PGridTop"));
  auto* top = new QHBoxLayout(PGridTop);
  top->setContentsMargins(2, 2, 2, 2);
  top->setSpacing(2);
  BtnZoomIn = new QToolButton(PGridTop);
  BtnZoomIn->setObjectName(QStringLiteral("BtnZoomIn"));
  BtnZoomIn->setArrowType(Qt::DownArrow);
  BtnZoomIn->setToolTip(QStringLiteral("Раскрыть Ctrl-PgDn"));
  BtnZoomIn->setAutoRaise(true);
  BtnZoomOut = new QToolButton(PGridTop);
  BtnZoomOut->setObjectName(QStringLiteral("BtnZoomOut"));
  BtnZoomOut->setArrowType(Qt::UpArrow);
  BtnZoomOut->setToolTip(QStringLiteral("Свернуть Ctrl-PgUp"));
  BtnZoomOut->setAutoRaise(true);
  EGrpCaption = new QLineEdit(PGridTop);
  EGrpCaption->setObjectName(QStringLiteral("EGrpCaption"));
  EGrpCaption->setReadOnly(true);
  EGrpCaption->setFocusPolicy(Qt::NoFocus);
  QFont bold = EGrpCaption->font();
  bold.setBold(true);
  EGrpCaption->setFont(bold);
  // Like the toolbar's buttons they take no focus, which stays with the grid and its keys (Esc).
  BtnZoomIn->setFocusPolicy(Qt::NoFocus);
  BtnZoomOut->setFocusPolicy(Qt::NoFocus);
  top->addWidget(BtnZoomIn);
  top->addWidget(BtnZoomOut);
  top->addWidget(EGrpCaption, 1);
  // Stays hidden until SetRef finds a tree reference. The zoom commands test this visibility, so
  // elsewhere they do nothing.
  PGridTop->setVisible(false);
  // The grid is taken out first because QMainWindow deletes a central widget that gets replaced.
  // It then moves into the column below the zoom bar, and the column becomes the central widget.
  QWidget* grid = PanelGrid->takeCentralWidget();
  column->addWidget(PGridTop);
  column->addWidget(grid, 1);
  PanelGrid->setCentralWidget(FRightColumn);

  N3 = nSetup->addSeparator();
  N3->setObjectName(QStringLiteral("N3"));
  NSavPath = AddMenuItem(nSetup, "NSavPath", QStringLiteral("Запомнить базовую группу"), 0);
  NSavPath->setVisible(false);
  NRefShowTree = AddMenuItem(nSetup, "NRefShowTree", QStringLiteral("Показывать дерево"), 0);
  NRefShowTree->setCheckable(true);
  NRefShowTree->setVisible(false);

  connect(BtnZoomIn, &QToolButton::clicked, this, [this] { RunCommand([this] { ZoomIntoRow(); }); });
  connect(BtnZoomOut, &QToolButton::clicked, this, [this] { RunCommand([this] { ZoomOut(); }); });
  connect(NSavPath, &QAction::triggered, this, [this] { RunCommand([this] { NSavPathClick(); }); });
  connect(NRefShowTree, &QAction::triggered, this, [this] { RunCommand([this] { NRefShowTreeClick(); }); });

  Grid->OnDrawCell = [this](TAmbDBGrid*, int Col, int Row, QPainter* Painter, const QRect& Rect, TGridDrawState State) {
    DrawGridCell(Col, Row, Painter, Rect, State);
  };
  // The grid's own dragging is off; eventFilter recognises the gesture and starts the drag with
  // the row's key.
  Grid->setDragEnabled(false);

  if (!GlbRefGridRefresh) {
    TActionSet actions = Actions;
    actions.reset(actRefresh);
    SetActions(actions);
  }
  FGroupKey = Variant(0);
}

TGridSpr::~TGridSpr() {
  // The tree goes before the list it points at; the grid stays where it is, since moving it
  // while its window is being destroyed walks a focus chain that is half gone.
  delete TreePanel;
  TreePanel = nullptr;
  TreeGrid = nullptr;
  TreeSplitter = nullptr;
  // The record may be FOwnedRec, which is freed right after this body and before the base class
  // destructor runs, so the base must not keep pointing at it.
  SetRecord(nullptr);
}

// Throws when no reference is set. Methods that can run earlier, such as painting and key
// handling, test FRef instead.
TCustomRef* TGridSpr::Ref() const {
  if (!FRef) throw EAmbError(QStringLiteral("Справочник не определен"));
  return FRef;
}

TDBFlt* TGridSpr::DBFlt() const { return qobject_cast<TDBFlt*>(Flt); }

// Empty when there is no reference or it does not map the role. Callers take that as the feature
// being absent.
QString TGridSpr::RoleColumn(const QString& Role) const { return FRef ? FRef->FieldName(Role) : QString(); }

bool TGridSpr::IsPathRef() const { return !RoleColumn(RefRolePath).isEmpty(); }

QString TGridSpr::CurrentPath() const { return FltPath ? FltPath->Value : QString(); }

// ==== binding ====

void TGridSpr::SetRef(TCustomRef* Ref) {
  if (Ref == FRef) return;
  // The record is detached before FOwnedRec is released, because it may be that very object.
  SetRecord(nullptr);
  FOwnedRec.reset();
  FRef = Ref;
  if (!Ref) return;
  qSelect->SetDatabaseName(Ref->GetDatabaseName());
  InitFromRef();
  ApplyRefRights();
  // Comes before SetupKeyField, which reads the primary key from this record.
  SetRecord(GetEditRecord());
  SetupKeyField();
  SetDefaultLocateField();

  // With KeepSort the order is left as it is and no defaults are added here.
  if (KeepSort) {
    Order->AutoSave = true;
  } else {
    QStringList list;
    SetDefaultOrder(list);
    if (!list.isEmpty()) {
      Order->SetFields(list);
      // An order line has the form title;expression, and the part after the first semicolon is
      // taken: "Группа;FullPath" gives FullPath.
      DefaultOrder = list.first().section(QLatin1Char(';'), 1, 1);
    }
    // With nothing to sort by the sort action is removed. Otherwise saving is switched on, after
    // the defaults are in place.
    if (Order->GetCount() == 0) {
      TActionSet actions = Actions;
      actions.reset(actSort);
      SetActions(actions);
    } else {
      Order->AutoSave = true;
    }
  }

  TDBFlt* flt = DBFlt();
  flt->Title = Ref->GetCaption() + QStringLiteral(" (Фильтр)");
  flt->SetCanSave(Ref->FltCanSave);
  flt->SetAutoRead(Ref->FltAutoRead);
  EnsureFilterFields();
  // A reference without any of the filtered roles leaves the filter empty, so the filter action
  // goes as well.
  if (flt->GetFieldCount() == 0) {
    TActionSet actions = Actions;
    actions.reset(actFilter);
    SetActions(actions);
  }

  NSavPath->setVisible(IsPathRef());
  PGridTop->setVisible(Ref->IsTreeRef());
  // These items appear only if the user may destroy rows, deleting is both enabled and permitted
  // here, and other tables depend on the reference. ApplyRefRights has to run earlier for this
  // test.
  if (Ref->HasDestroyRight() && InActionSet(actDelete, Actions) && InActionSet(actDelete, Rights) &&
      Ref->HasDependencies())
    BuildDependencyItems();
  setWindowTitle(Ref->GetSelectCaption());
  SetStoreColumns(true);
  // The path comes after EnsureFilterFields, since SetCurrentPath does nothing without FltPath. A
  // saved base group wins over the root.
  if (IsPathRef()) SetCurrentPath(Ref->BasePath.isEmpty() ? Ref->GetRootPath() : Ref->BasePath);
  UpdateZoomButtons();
}

void TGridSpr::InitFromRef() {
  // Only the plain TGridSpr takes the reference's number as its subtype. A derived class with its
  // own meta object keeps the one it has.
  if (metaObject() == &TGridSpr::staticMetaObject) SetSubType(QString::number(Ref()->GetNumber()));
}

void TGridSpr::ApplyRefRights() {
  TActionSet rights;
  Ref()->GetRights(rights);
  SetRights(rights);
}

TTableRec* TGridSpr::GetEditRecord() {
  TCustomRef* ref = Ref();
  // A non-modal window of a reference opened for adding gets a record of its own, so that its new
  // row does not share the reference's record. If CreateRecord gives none, the shared one serves.
  if (NonModal && ref->OpenMode == actAdd) {
    FOwnedRec = ref->CreateRecord();
    if (FOwnedRec) return FOwnedRec.get();
  }
  return ref->Record();
}

void TGridSpr::SetupKeyField() {
  TTableRec* rec = DataTableRec();
  if (!rec) return;
  // Only the first primary field is used: "id,lang" gives id. A field missing from the record
  // counts as non-integer and leads to a variant key.
  const QString key = rec->PrimaryFields().section(QLatin1Char(','), 0, 0).trimmed();
  const TFldRec* f = rec->FindField(key);
  SetVariantKey(!(f && IsIntegerKeyType(f->DataType())));
  KeyFields = key;
}

void TGridSpr::SetDefaultLocateField() {
  TCustomRef* ref = Ref();
  const QString alias = ref->Alias();
  // Path references are searched by FullPath, the name GetSelectFields gives to path and code
  // joined. Others take the first mapped role of shifr, name and code.
  if (IsPathRef() && ref->UsesShifr()) {
    LocateField = QStringLiteral("FullPath");
    return;
  }
  for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleCode}) {
    const QString column = ref->FieldName(role);
    if (!column.isEmpty()) {
      LocateField = ref->QualifyField(alias, column);
      return;
    }
  }
}

// Proposes lines only while the order is empty, so an order that is already there is not mixed
// with defaults. In a path reference the full path comes first, which keeps the rows of a group
// together.
void TGridSpr::SetDefaultOrder(QStringList& List) {
  if (Order->GetCount() > 0) return;
  TCustomRef* ref = Ref();
  if (IsPathRef() && ref->UsesShifr()) List << QStringLiteral("Группа;FullPath");
  for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) {
    const QString column = ref->FieldName(role);
    if (!column.isEmpty())
      List << ref->GetFieldCaption(role) + QLatin1Char(';') + ref->QualifyField(ref->Alias(), column);
  }
}

// ==== filter fields ====

void TGridSpr::EnsureFilterFields() {
  // A filter that already has fields is left untouched, which also keeps repeated calls from
  // adding them twice.
  if (DBFlt()->GetFieldCount() > 0) return;
  for (const QString& role : {RefRolePath, RefRoleShifr, RefRoleName, RefRoleDel}) {
    const QString column = RoleColumn(role);
    if (!column.isEmpty()) CreateStdFilterField(column);
  }
  if (FRef->IsTreeRef()) CreateStdFilterField(QStringLiteral("Zoomed"));
}

// Creates the filter field for one column and remembers it in the matching pointer (FltPath,
// FltCode, FltName, FltDel or FltZoomed), which other methods test before use. A column that fits
// no known role gives null.
TFltField* TGridSpr::CreateStdFilterField(const QString& Column) {
  TCustomRef* ref = Ref();
  TDBFlt* flt = DBFlt();
  const QString alias = ref->Alias();
  const int at = FltFieldCount(flt, nullptr);
  // The old server compared text ignoring case; here the text fields compare in upper case.
  const TFltStrOptions text = FltOpt(fsoAstAsLike) | FltOpt(fsoUpCase);
  // Compares with the column mapped to a role. An unmapped role has an empty name and so matches
  // no real column.
  const auto same = [&](const QString& Role) { return Column.compare(ref->FieldName(Role), Qt::CaseInsensitive) == 0; };
  if (Column == QLatin1String("Zoomed")) {
    if (!ref->IsTreeRef()) return nullptr;
    auto* f = AddFltBoolean(flt, QStringLiteral("FltZoomed"), QStringLiteral("Свернутый"), alias, QStringLiteral("Zoomed"));
    // The table has no such column, so the field stays out of the SQL. GetPathCondition reads it
    // to choose between one level and the whole subtree.
    f->ToSQL = false;
    f->CanRestored = false;
    f->Value = ref->Zoomed;
    f->SetIsOn(ref->Zoomed);
    FltZoomed = f;
    return f;
  }
  if (same(RefRolePath)) {
    FltPath = AddFltString(flt, nullptr, at, QStringLiteral("Flt") + Column, ref->GetFieldCaption(RefRolePath), alias,
                           Column, text | FltOpt(fsoSubLStr));
    // The user neither sees nor edits this field: it stays on and its value is the window's
    // current group. SetCurrentPath changes it.
    FltPath->SetUsrEdit(false);
    FltPath->UsrVisible = false;
    FltPath->Value = ref->GetRootPath();
    FltPath->SetIsOn(true);
    // The condition the field would build itself is replaced as a whole, because it depends on the
    // zoom state and on rows stored without a path.
    FltPath->OnSqlValue = [this](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
      Value = GetPathCondition();
      Replace = rsReplace;
    };
    return FltPath;
  }
  if (same(RefRoleShifr)) {
    const TFldRec* f = ref->FieldByRole(RefRoleShifr);
    // An integer code gets a number filter, but only when the reference has no level limit. An
    // unknown type and a non-zero limit lead to the text filter.
    const bool isText = !f || IsStringFieldType(f->DataType()) || GetTreeLevelLimit() != 0;
    if (isText)
      FltCode = AddFltString(flt, nullptr, at, QStringLiteral("Flt") + Column, ref->GetFieldCaption(RefRoleShifr), alias,
                             Column, text | FltOpt(fsoSubLStr));
    else {
      FltCode = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, Column, alias,
                               ref->GetFieldCaption(RefRoleShifr), QStringLiteral("Flt") + Column, at);
      FltCode->SetIsOn(false);
    }
    return FltCode;
  }
  if (same(RefRoleName)) {
    // No table prefix is passed, since QualifiedName already received the alias.
    FltName = AddFltString(flt, nullptr, at, QStringLiteral("Flt") + Column, ref->GetNameCaption(), QString(),
                           ref->QualifiedName(alias), text | FltOpt(fsoSubMStr));
    return FltName;
  }
  if (same(RefRoleDel)) {
    auto* f = AddFltBoolean(flt, QStringLiteral("Flt") + Column, ref->GetFieldCaption(RefRoleDel), alias, Column);
    f->CanRestored = false;
    // Switched on with the value false, the filter hides rows marked as deleted from the start.
    // SetFull switches it off.
    f->Value = false;
    f->SetIsOn(true);
    FltDel = f;
    return f;
  }
  return nullptr;
}

// ==== query ====

void TGridSpr::AddSelectField(QString& List, const QString& Column) {
  TCustomRef* ref = Ref();
  // A column the record does not know is left out silently, so an unmapped role cannot put a wrong
  // name into the SELECT.
  if (Column.isEmpty() || !ref->Record() || !ref->Record()->FindField(Column)) return;
  AppendDelimited(List, QStringLiteral(","), ref->QualifyField(ref->Alias(), Column));
}

void TGridSpr::AddSelectFields(QString& List, const QString& Columns, const QString& Delim) {
  for (const QString& c : Columns.split(Delim, Qt::SkipEmptyParts)) AddSelectField(List, c.trimmed());
}

QString TGridSpr::GetSelectFields() {
  TCustomRef* ref = Ref();
  const QString alias = ref->Alias();
  const QString path = ref->FieldName(RefRolePath), shifr = ref->FieldName(RefRoleShifr),
                code = ref->FieldName(RefRoleCode);
  QString list;
  if (!path.isEmpty() && !shifr.isEmpty())
    list = ref->QualifyField(alias, path) + QStringLiteral("||") + ref->QualifyField(alias, shifr) +
           QStringLiteral(" FullPath");
  if (!path.isEmpty()) {
    AddSelectField(list, path);
    AddSelectField(list, ref->FieldName(RefRoleFlgGrp));
  }
  // Where one column serves as both key and code it is added once, by the next line.
  if (code.compare(shifr, Qt::CaseInsensitive) != 0) AddSelectField(list, code);
  AddSelectField(list, shifr);
  const QString nameColumn = ref->FieldName(RefRoleName);
  const QString nameExpr = ref->GetNameExpr();
  if (!nameExpr.isEmpty()) {
    // A composite name still reaches the list under the name column.
    const bool plain = nameExpr.compare(ref->QualifyField(alias, nameColumn), Qt::CaseInsensitive) == 0;
    AppendDelimited(list, QStringLiteral(","),
                    plain || nameColumn.isEmpty() ? nameExpr : nameExpr + QLatin1Char(' ') + nameColumn);
  }
  AddSelectField(list, ref->FieldName(RefRoleDel));
  return list;
}

QString TGridSpr::GetFromClause() { return Ref()->GetTableRef(); }

QString TGridSpr::GetTreeWhere() {
  QString where;
  GetWhere(where);
  return where;
}

void TGridSpr::BuildQuery() {
  // Whatever SQL the base class leaves in qSelect is replaced at the end of this method; its other
  // effects stay.
  if (KeepSort) TGridTools::BuildQuery();
  QStringList sql{QStringLiteral("SELECT ") + GetSelectFields(), QStringLiteral("FROM ") + GetFromClause()};
  AddJoins(sql);
  const QString where = GetTreeWhere();
  if (!where.isEmpty()) sql << QStringLiteral("WHERE ") + where;
  const QString group = GetGroupBy();
  if (!group.isEmpty()) sql << QStringLiteral("GROUP BY ") + group;
  QString order;
  // Added as it comes, so the clause has to bring its own ORDER BY words, unlike the WHERE and
  // GROUP BY parts.
  GetOrderByClause(order);
  if (!order.isEmpty()) sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridSpr::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  TCustomRef* ref = Ref();
  AppendAndCond(Text, ref->GetWhere());
  AppendAndCond(Text, ref->GetBaseWhere());
  // The group condition is joined by OR to what was collected so far, so rows meeting it show even
  // when the filter or the reference's conditions would drop them. With A collected and G for
  // groups the text becomes (A) OR (G), and the order of these steps therefore matters.
  const QString group = GetGroupWhere();
  if (!group.isEmpty())
    Text = Text.isEmpty() ? group : QLatin1Char('(') + Text + QStringLiteral(") OR (") + group + QLatin1Char(')');
  // A reference with a type column lists the rows that carry its name there. CheckAction writes
  // the same name into new rows, without which they would vanish from the list.
  const QString type = ref->FieldName(RefRoleType);
  if (!type.isEmpty())
    AppendAndCond(Text, ref->QualifyField(ref->Alias(), type) + QLatin1Char('=') + SqlStrLiteral(ref->GetName()));
}

void TGridSpr::GetColumns(QStringList& List) {
  List.clear();
  TCustomRef* ref = Ref();
  // The path column is offered but starts hidden, as the caption above the grid already names the
  // current group.
  if (IsPathRef()) AddRefColumn(List, ref->FieldName(RefRolePath), 0, false, ref->GetFieldCaption(RefRolePath));
  if (ref->UsesShifr()) AddRefColumn(List, ref->FieldName(RefRoleShifr), 0, true, ref->GetFieldCaption(RefRoleShifr));
  AddRefColumn(List, ref->FieldName(RefRoleName), 0, true, ref->GetNameCaption());
}

// Adds one line of the form title;expression;width, with ";v" at the end for a column that starts
// hidden. A column missing from the record adds nothing.
void TGridSpr::AddRefColumn(QStringList& Columns, const QString& Column, int Width, bool Visible, const QString& Title) {
  TCustomRef* ref = Ref();
  const TFldRec* field = Column.isEmpty() || !ref->Record() ? nullptr : ref->Record()->FindField(Column);
  if (!field) return;
  QString expr = ref->QualifyField(ref->Alias(), Column);
  if (expr != ref->GetAliasPrefix() + ref->FieldName(Column)) expr = Column;
  const auto* text = dynamic_cast<const TFldString*>(field);
  // A positive Width wins, then the size of a text field, then 10, and the result is capped at 30.
  // So a text field of 50 gives 30, and a number field gives 10.
  int width = Width > 0 ? Width : text ? text->Size() : 10;
  if (width > 30) width = 30;
  QString line = Title + QLatin1Char(';') + expr + QLatin1Char(';') + QString::number(width);
  if (!Visible) line += QStringLiteral(";v");
  Columns << line;
}

void TGridSpr::GetDefaultSortFields(QStringList& List) {
  TGridTools::GetDefaultSortFields(List);
  if (KeepSort && IsPathRef() && Ref()->UsesShifr()) {
    // The line has to read the same as in SetDefaultOrder, and the contains test keeps it from
    // being listed twice.
    const QString line = QStringLiteral("Группа;FullPath");
    if (!List.contains(line)) List << line;
  }
}

// ==== rows ====

QString TGridSpr::RowText(const QString& Column) const {
  TDataSet* ds = GetDataSet();
  // A missing column, a closed or empty data set and a column outside the SELECT all give an empty
  // string, which the callers read as "no".
  if (Column.isEmpty() || !ds || !ds->Active() || ds->IsEmpty()) return {};
  TField* f = ds->FindField(Column);
  return f ? f->AsString() : QString();
}

bool TGridSpr::IsDeletedRow() {
  const QString del = RowText(RoleColumn(RefRoleDel)).trimmed();
  // Both an empty value and "0" mean a live row; 1 and 2, which the edit window writes, mean a
  // deleted one.
  return !del.isEmpty() && del != QLatin1String("0");
}

// Looks at the row in the list, while RecordIsGroup looks at the edit record, which may hold
// values the list has not read yet.
bool TGridSpr::IsGroupRow() { return RowText(RoleColumn(RefRoleFlgGrp)) == QLatin1String("*"); }

bool TGridSpr::HasGroups() { return RecordIsGroup(); }

bool TGridSpr::RecordIsGroup() const {
  const TFldRec* f = DataRec && FRef ? DataRec->FindField(FRef->FieldName(RefRoleFlgGrp)) : nullptr;
  return f && f->GetAsString() == QLatin1String("*");
}

void TGridSpr::GetRowFontStyle(int Row, bool& Bold, bool& Italic) {
  Bold = Italic = false;
  TDataSet* ds = GetDataSet();
  if (!FRef || !ds || !ds->Active()) return;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return;
  // Field reads refer to the active row, so the scope makes the painted row active while the two
  // fields are read. Without it each line would get the style of the current row.
  TActiveRowScope scope(*ds, row);
  if (TField* f = ds->FindField(RoleColumn(RefRoleFlgGrp))) Bold = f->AsString() == QLatin1String("*");
  if (TField* f = ds->FindField(RoleColumn(RefRoleDel))) Italic = !f->IsNull() && f->AsInteger() != 0;
}

void TGridSpr::DrawGridCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State) {
  bool bold = false, italic = false;
  // Qt does not support exceptions that leave an event handler, and this code runs while the grid
  // paints.
  try {
    GetRowFontStyle(Row, bold, italic);
  } catch (const std::exception&) {
    // Painting goes on with the plain font.
  }
  QFont font = Grid->font();
  font.setBold(bold);
  font.setItalic(italic);
  Grid->DefaultDrawCell(Painter, {Col, Row}, Rect, State, font);
}

// ==== groups ====

QString TGridSpr::GetPathCondition() {
  TCustomRef* ref = Ref();
  const QString column = ref->QualifyField(ref->Alias(), ref->FieldName(RefRolePath));
  const QString path = CurrentPath();
  auto* zoom = qobject_cast<TFltBoolean*>(FltZoomed);
  QString cond = zoom && zoom->GetIsOn() && zoom->Value
                     ? column + QLatin1Char('=') + SqlStrLiteral(path)
                     // The stored path is a literal prefix: its "\", "_" and "%" are no wildcards.
                     : SqlLikeCond(column, SqlLikeEscape(path, TLikeMode::Literal) + QLatin1Char('%'));
  // A row written without a path (imported, or made by another program) stands at the root.
  if (path == ref->GetRootPath())
    cond = QLatin1Char('(') + cond + QStringLiteral(" OR COALESCE(") + column + QStringLiteral(",'')='')");
  return cond;
}

void TGridSpr::SplitPath(const QString& Path, QString& Parent, QString& Code) { SplitCodePath(Path, kSep, Parent, Code); }

// Path may be the same string as Parent, as in ZoomIntoRow, because the joined text is complete
// before it is assigned.
void TGridSpr::JoinPath(const QString& Parent, const QString& Code, QString& Path) {
  Path = JoinCodePath(kSep, Parent, Code);
}

// Looks up the row that stands for a group path. When nothing is found the output arguments keep
// the caller's values, and SetCurrentPath uses that for its defaults.
bool TGridSpr::FindGroup(const QString& Path, Variant& Key, QString& Name, QString& Code, QString& GroupPath) {
  TCustomRef* ref = Ref();
  if (!IsPathRef()) return false;
  // The root has no row in the table, so its answer is put together here: an empty key and the
  // reference's caption as the name.
  if (Path == ref->GetRootPath() || Path == kSep) {
    Key = ref->GetEmptyCode();
    Code.clear();
    Name = ref->GetSelectCaption();
    GroupPath = kSep;
    return true;
  }
  QString parent, code;
  SplitPath(Path, parent, code);
  const QString alias = ref->Alias();
  const auto q = [&](const QString& Role) { return ref->QualifyField(alias, ref->FieldName(Role)); };
  // A group's row carries its own code, the mark "*" and the path of its parent, so the path is
  // split and all three are compared. The reads by index below depend on the order of the selected
  // columns.
  QStringList sql{QStringLiteral("SELECT"),
                  q(RefRoleCode) + QLatin1Char(',') + q(RefRolePath) + QLatin1Char(',') + q(RefRoleShifr) +
                      QLatin1Char(',') + ref->GetNameExpr(),
                  QStringLiteral("FROM ") + ref->GetTableRef(),
                  QStringLiteral("WHERE ") + q(RefRoleShifr) + QLatin1Char('=') + SqlStrLiteral(code),
                  QStringLiteral("AND ") + q(RefRoleFlgGrp) + QLatin1Char('=') + SqlStrLiteral(QStringLiteral("*")),
                  QStringLiteral("AND ") + q(RefRolePath) + QLatin1Char('=') + SqlStrLiteral(parent)};
  const QString base = ref->GetBaseWhere();
  if (!base.isEmpty()) sql << QStringLiteral("AND ") + base;
  TAmbQuery query;
  query.SetDatabaseName(ref->GetDatabaseName());
  RunQueryLines(&query, true, sql);
  const bool found = !query.IsEmpty();
  if (found) {
    Key = query.Fields(0)->Value();
    GroupPath = query.Fields(1)->AsString();
    Code = query.Fields(2)->AsString();
    Name = query.Fields(3)->AsString();
  }
  query.Close();
  return found;
}

void TGridSpr::SetCurrentPath(const QString& Path) {
  if (!FltPath) return;
  // FGroupPath is empty until the first call has finished, so that call goes through even if
  // FltPath already holds the same path. Later calls with an unchanged path skip the query in
  // FindGroup.
  if (!FGroupPath.isEmpty() && Path.compare(CurrentPath(), Qt::CaseInsensitive) == 0) return;
  FltPath->Value = Path;
  TCustomRef* ref = Ref();
  Variant key = ref->GetEmptyCode();
  // These defaults stay if the path no longer leads to a group: the caption then shows the
  // reference itself, while the filter keeps the path asked for.
  QString name = ref->GetSelectCaption(), code, path = ref->GetRootPath();
  FindGroup(Path, key, name, code, path);
  SetGroupKey(key);
  FGroupPath = path.isEmpty() ? kSep : path;
  FGroupCode = code;
  FGroupName = name;
  EGrpCaption->setText(name);
  // The list is not read again here; callers that want the new rows follow with ReopenAt.
  UpdateZoomButtons();
}

void TGridSpr::SetGroupKey(const Variant& Key) { FGroupKey = Key; }

void TGridSpr::ReopenAt(const Variant& Key) {
  // The key is set first, so that the reopened list has a row to look for.
  LocateKey(Key);
  Reopen();
}

void TGridSpr::ZoomIntoRow() {
  if (!FRef || !PGridTop->isVisible() || !BtnZoomIn->isVisible() || !HasRecords()) return;
  QString target = RowText(RoleColumn(RefRolePath));
  // A group row leads into that group. An ordinary row leads to the group it stands in, which
  // narrows a list that also shows the levels below.
  if (IsGroupRow()) JoinPath(target, RowText(RoleColumn(RefRoleShifr)), target);
  if (target.compare(CurrentPath(), Qt::CaseInsensitive) == 0) return;
  // Taken before the path changes, because the current row is lost when the list is read again.
  const Variant key = CurrentKey();
  SetCurrentPath(target);
  ReopenAt(key);
}

// Opens the group of the current row. It does not test the group mark itself; the Enter key and
// the double click do so before calling it.
void TGridSpr::ZoomIn() {
  if (!FRef || !PGridTop->isVisible() || !BtnZoomIn->isVisible() || !BtnZoomOut->isVisible() || !HasRecords()) return;
  QString target;
  JoinPath(RowText(RoleColumn(RefRolePath)), RowText(RoleColumn(RefRoleShifr)), target);
  // If the row is the very group being shown, the step goes the other way, to its parent. At the
  // root nothing happens.
  if (target.compare(CurrentPath(), Qt::CaseInsensitive) == 0) {
    if (CurrentPath() == Ref()->GetRootPath()) return;
    QString code;
    SplitPath(CurrentPath(), target, code);
  }
  const Variant key = CurrentKey();
  SetCurrentPath(target);
  ReopenAt(key);
}

void TGridSpr::ZoomOut() {
  if (!FRef || !PGridTop->isVisible() || !BtnZoomOut->isVisible()) return;
  const QString current = CurrentPath();
  if (current.isEmpty() || current == Ref()->GetRootPath()) return;
  // The list above is to stand on the group just left. When that group has no key the current row
  // is kept instead.
  const Variant key = RefKeyIsEmpty(FGroupKey) ? CurrentKey() : FGroupKey;
  QString parent, code;
  SplitPath(current, parent, code);
  SetCurrentPath(parent);
  ReopenAt(key);
}

void TGridSpr::UpdateZoomButtons() {
  const bool root = !FRef || CurrentPath().isEmpty() || CurrentPath() == FRef->GetRootPath();
  BtnZoomOut->setEnabled(!root);
}

void TGridSpr::UpdateCommands() {
  TGridTools::UpdateCommands();
  BtnZoomIn->setEnabled(HasRecords());
  UpdateZoomButtons();
}

void TGridSpr::NSavPathClick() {
  TCustomRef* ref = Ref();
  // SetRef and Execute start from this path the next time, unless Execute finds the group of a
  // stored key.
  ref->BasePath = CurrentPath();
  ref->SaveIniSettings();
}

// True shows deleted rows by switching the del filter off. False also resets its value, since a
// user may have set the filter to show only deleted rows.
void TGridSpr::SetFull(bool Value) {
  auto* del = qobject_cast<TFltBoolean*>(FltDel);
  if (!del) return;
  if (!Value) del->Value = false;
  del->SetIsOn(!Value);
}

// Without a del column nothing is hidden, so the answer is true.
bool TGridSpr::GetFull() { return !FltDel || !FltDel->GetIsOn(); }

// ==== window steps ====

int TGridSpr::Execute() {
  if (FRef && IsPathRef()) {
    // The window opens in the group holding the stored key. If the key is empty, the row cannot be
    // read or its path is empty, the base group is used, and then the root.
    const Variant stored = StoredKeyValue();
    QString path;
    if (!RefKeyIsEmpty(stored) && FRef->ReadByCode(stored))
      if (const TFldRec* f = FRef->FieldByRole(RefRolePath)) path = f->GetAsString();
    if (path.isEmpty()) path = FRef->BasePath.isEmpty() ? FRef->GetRootPath() : FRef->BasePath;
    SetCurrentPath(path);
  }
  return TGridTools::Execute();
}

// Remembers the del filter before the user edits it. EditFilter compares the two states and
// rebuilds the tree only on a difference.
void TGridSpr::SaveTreeState() {
  auto* del = qobject_cast<TFltBoolean*>(FltDel);
  FDelWasOn = del && del->GetIsOn();
  FDelWasInverted = del && del->GetInverted();
  FDelWasValue = del && del->Value;
}

bool TGridSpr::TreeStateChanged() {
  auto* del = qobject_cast<TFltBoolean*>(FltDel);
  if (!del) return false;
  return del->GetIsOn() != FDelWasOn || del->GetInverted() != FDelWasInverted || del->Value != FDelWasValue;
}

bool TGridSpr::EditFilter() {
  SaveTreeState();
  const bool ok = TGridTools::EditFilter();
  if (ok && FRef) {
    // Hands the new zoom state back to the reference, from which CreateStdFilterField fills the
    // field of the next window.
    if (auto* zoom = qobject_cast<TFltBoolean*>(FltZoomed)) FRef->SetFlgZoom(zoom->GetIsOn() && zoom->Value);
    if (TreeStateChanged()) RefreshTree();
  }
  return ok;
}

void TGridSpr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec || !FRef) return;
  // A new row starts in the group on display; with another path it could drop out of the list it
  // was added to.
  if (IsPathRef())
    if (TFldRec* f = DataRec->FindField(RoleColumn(RefRolePath))) f->SetAsString(CurrentPath());
  if (TFldRec* f = DataRec->FindField(RoleColumn(RefRoleType))) f->SetAsString(FRef->GetName());
}

bool TGridSpr::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridTools::SetupEditForm(Action, Form);
  // The reference is attached after the base class has set up the form, because SetRef works on
  // the form's mode and record.
  if (auto* edit = qobject_cast<TFormRef*>(Form)) edit->SetRef(Ref());
  return result;
}

TFormClass TGridSpr::GetEditFormClass(int Action) {
  // A form class named by the reference wins over the one the base class would choose.
  if (FRef)
    if (const QMetaObject* meta = FRef->GetEditFormClass()) return FormClassOf(meta);
  return TGridTools::GetEditFormClass(Action);
}

void TGridSpr::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  // The tree is read again only if the edited record is a group.
  if (Result && HasGroups()) RefreshTree();
}

bool TGridSpr::ExecuteAction(int Action) {
  const bool result = TGridTools::ExecuteAction(Action);
  if (result && Action == actSort) RefreshTree();
  return result;
}

bool TGridSpr::IsStandalone() {
  // A window opened for typed text belongs to the editor being typed in and does not count as
  // standalone.
  if (FRef && FRef->Typing) return false;
  return TGridTools::IsStandalone();
}

void TGridSpr::Reopen() {
  TGridTools::Reopen();
  // The marks refer to the rows read before, so while the menu item is checked they are set anew
  // after each reopening.
  if (NMarkUnused && NMarkUnused->isChecked() && FRef && GetDataSet())
    MarkUnusedRows(*FRef, *GetDataSet(), KeyFields, [this] { Grid->SelectedRows().SetCurrentRowSelected(true); });
}

bool TGridSpr::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  // Exactly Ctrl is asked for; with Shift held as well the key goes on to the base class.
  if (FRef && FRef->IsTreeRef() && Shift == Qt::ControlModifier && (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)) {
    if (Key == Qt::Key_PageUp) ZoomOut();
    else ZoomIntoRow();
    return true;
  }
  // The menu item shows this shortcut but is limited to its own widget, so the grid triggers it
  // here. NUsageOne is null while the dependency items have not been built.
  if (Shift == Qt::ControlModifier && Key == Qt::Key_1 && NUsageOne) {
    NUsageOne->trigger();
    return true;
  }
  // Enter on a group opens the group instead of doing what the base class does with the key.
  if (Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && FRef && IsGroupRow()) {
    ZoomIn();
    return true;
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

void TGridSpr::GridDblClick() {
  if (FRef && IsGroupRow()) {
    ZoomIn();
    return;
  }
  TGridTools::GridDblClick();
}

// ==== tree panel ====

const QMetaObject* TGridSpr::GetTreeGridClass() { return FRef ? FRef->TreePanelClass : nullptr; }

// Dragging needs both the right to destroy deleted rows and an existing tree to drop on.
bool TGridSpr::CanUseTree() { return FRef && FRef->CanDestroyDeleted() && TreeGrid; }

// Creates the tree on first use and refreshes it later. A class that is not derived from
// TGridTreeGrp is ignored, and a failed creation removes the empty panel again, so TreePanel and
// TreeGrid are set or null together.
void TGridSpr::ShowTreePanel() {
  const QMetaObject* cls = GetTreeGridClass();
  if (!cls || !cls->inherits(&TGridTreeGrp::staticMetaObject)) return;
  if (!TreePanel) {
    TreePanel = new QWidget(PanelGrid);
    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    TreePanel->setMinimumWidth(100);
    auto* layout = new QVBoxLayout(TreePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeGrid = qobject_cast<TGridTreeGrp*>(cls->newInstance(Q_ARG(QWidget*, TreePanel)));
    if (!TreeGrid) {
      delete TreePanel;
      TreePanel = nullptr;
      return;
    }
    TreeGrid->AmbFormIni1->SetSubType(GetFormSubType());
    TreeGrid->SetListWindow(this);
    TreeGrid->SetRef(Ref());
    TreeGrid->KeyToSelect = FGroupKey;
    layout->addWidget(TreeGrid);
    TreeSplitter = new TAmbSplitter(Qt::Horizontal);
    TreeSplitter->setObjectName(QStringLiteral("TreeSplitter"));
    // The list column is taken out before the splitter replaces it, otherwise the main window
    // would delete it. The column then becomes the splitter's second part.
    QWidget* right = PanelGrid->takeCentralWidget();
    TreeSplitter->SetControlFirst(TreePanel);
    TreeSplitter->SetControlSecond(right);
    TreeSplitter->setStretchFactor(0, 0);
    TreeSplitter->setStretchFactor(1, 1);
    PanelGrid->setCentralWidget(TreeSplitter);
    // A layout shows new children only later; the tree is built when it is shown.
    TreeSplitter->show();
    TreePanel->show();
    right->show();
    // The tree gets a third of the width but at least 160, the list the rest but at least 100: 900
    // gives 300 and 600, while 300 gives 160 and 140.
    const int tree = std::max(160, width() / 3);
    TreeSplitter->setSizes({tree, std::max(100, width() - tree)});
  }
  TreeGrid->SetListWindow(this);
  // Repeated for a panel that already exists, since the reference or the current group may have
  // changed meanwhile.
  TreeGrid->SetRef(Ref());
  TreeGrid->KeyToSelect = FGroupKey;
  TreeGrid->AttachButtonBar(ButtonBar);
  if (TreeGrid->isVisible()) TreeGrid->Refresh();
  else TreeGrid->ShowPanel();
  UpdateCommands();
}

void TGridSpr::HideTreePanel() {
  if (!TreeSplitter) return;
  PanelGrid->takeCentralWidget();
  // The column has to leave the splitter before that is deleted, or the grid would be deleted with
  // it. The tree does go with the splitter, so its pointers are cleared below.
  FRightColumn->setParent(PanelGrid);
  PanelGrid->setCentralWidget(FRightColumn);
  FRightColumn->show();
  delete TreeSplitter;
  TreeSplitter = nullptr;
  TreePanel = nullptr;
  TreeGrid = nullptr;
  UpdateCommands();
}

void TGridSpr::RefreshTree() {
  if (!TreeGrid || !TreeGrid->isVisible()) return;
  // The selected key is saved first, because reading the tree again loses the selection.
  TreeGrid->KeyToSelect = TreeGrid->SelectedKey();
  TreeGrid->Refresh();
}

void TGridSpr::FormShow() {
  TGridTools::FormShow();
  const bool hasTree = FRef && FRef->TreePanelClass;
  NRefShowTree->setVisible(hasTree);
  if (!hasTree) return;
  NRefShowTree->setChecked(FRef->ShowTree);
  // The panel test keeps a window that is shown again from attaching a tree that is already there.
  if (FRef->ShowTree && !TreePanel) ShowTreePanel();
}

void TGridSpr::NRefShowTreeClick() {
  TCustomRef* ref = Ref();
  // The setting is kept in the reference, so the next window on it opens the same way.
  ref->ShowTree = !ref->ShowTree;
  NRefShowTree->setChecked(ref->ShowTree);
  if (ref->ShowTree) ShowTreePanel();
  else HideTreePanel();
}

void TGridSpr::FormClose(TCloseAction& Action) {
  // An MDI child drops the tree before the base class handles the close. Other windows wait for
  // the outcome, since the close may be refused, and a second call finds no splitter and returns.
  if (IsMdiChild()) HideTreePanel();
  TGridTools::FormClose(Action);
  if (Action == caHide || Action == caFree) HideTreePanel();
}

// ==== dragging rows ====

void TGridSpr::StartRowDrag() {
  auto* drag = new QDrag(Grid);
  auto* mime = new QMimeData();
  // The key travels as UTF-8 text. The drag object owns the mime data, and Qt frees the drag once
  // exec has returned.
  mime->setData(QString::fromLatin1(kRowsMime), CurrentKey().ToString().toUtf8());
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
}

bool TGridSpr::eventFilter(QObject* Watched, QEvent* Event) {
  // Watches the grid's viewport, where the mouse events arrive. A left press on a cell is
  // remembered, and a move far enough away turns it into a drag.
  if (Grid && Watched == Grid->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(Event);
      FPressPos = me->position().toPoint();
      FPressOnCell = me->button() == Qt::LeftButton && Grid->indexAt(FPressPos).isValid();
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      FPressOnCell = false;
    } else if (Event->type() == QEvent::MouseMove && FPressOnCell) {
      auto* me = static_cast<QMouseEvent*>(Event);
      // The distance is the sum of both directions: with a threshold of 10, a move by 6 and 5
      // counts 11 and starts the drag, while 4 and 5 still counts as a click.
      if ((me->buttons() & Qt::LeftButton) &&
          (me->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag runs, so that further moves of the same press do not start a
        // second one.
        FPressOnCell = false;
        // Without the tree there is nowhere to drop: the drag does not start.
        if (HasRecords() && CanUseTree()) {
          RunCommand([this] { StartRowDrag(); });
          // The move is consumed, which keeps the grid from treating it as a selection by mouse.
          return true;
        }
      }
    }
  }
  return TGridTools::eventFilter(Watched, Event);
}

// ==== dependencies ====

void TGridSpr::BuildDependencyItems() {
  // NMarkUnused also tells that the items exist, so a second call adds no duplicates.
  if (NMarkUnused) return;
  nSelect->addSeparator();
  NMarkUnused = AddMenuItem(nSelect, "NMarkUnused", QStringLiteral("Отмечать неиспользуемые"), 9000);
  NMarkUnused->setCheckable(true);
  DMBmp->AssignItemImage(NMarkUnused, 16, false);
  NUsage = new QMenu(QStringLiteral("Посмотреть использование записи"), nSelect);
  NUsage->setObjectName(QStringLiteral("NUsage"));
  NUsage->menuAction()->setObjectName(QStringLiteral("NUsage"));
  SetControlTag(NUsage, 2000);
  SetControlTag(NUsage->menuAction(), 2000);
  DMBmp->AssignItemImage(NUsage->menuAction(), 9, false);
  nSelect->addMenu(NUsage);
  NUsageOne = AddMenuItem(NUsage, "NUsageOne", QStringLiteral("По одной"), 2000);
  NUsageOne->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_1));
  NUsageOne->setShortcutContext(Qt::WidgetShortcut);
  NUsageAll = AddMenuItem(NUsage, "NUsageAll", QStringLiteral("Все"), 2000);
  NDestroyMarked = AddMenuItem(nSelect, "NDestroyMarked", QStringLiteral("Навсегда удалить отмеченные"), 2000);
  DMBmp->AssignItemImage(NDestroyMarked, 46, false);
  NReplace = AddMenuItem(nSelect, "NReplace", QStringLiteral("Заменить во всех зависимых таблицах"), 2000);
  DMBmp->AssignItemImage(NReplace, 45, false);

  connect(NMarkUnused, &QAction::toggled, this, [this](bool On) {
    RunCommand([this, On] {
      if (On) {
        if (GetDataSet())
          MarkUnusedRows(*Ref(), *GetDataSet(), KeyFields, [this] { Grid->SelectedRows().SetCurrentRowSelected(true); });
      } else {
        // Unchecking clears the whole selection, including rows the user selected by hand.
        Grid->SelectedRows().Clear();
      }
      Grid->viewport()->update();
    });
  });
  const auto usage = [this](bool FirstOnly) {
    RunCommand([this, FirstOnly] {
      TTableRec* rec = DataTableRec();
      // The record is reloaded first, so that the usage search works on the stored row and not on
      // the shorter one in the list. A failed reload ends the command.
      if (!rec || !HasRecords() || !ReloadCurrentRecord()) return;
      ShowRowUsage(*Ref(), *rec, FirstOnly);
    });
  };
  connect(NUsageOne, &QAction::triggered, this, [usage] { usage(true); });
  connect(NUsageAll, &QAction::triggered, this, [usage] { usage(false); });
  connect(NDestroyMarked, &QAction::triggered, this, [this] {
    RunCommand([this] {
      TTableRec* rec = DataTableRec();
      TDataSet* ds = GetDataSet();
      if (!rec || !ds || !HasRecords()) return;
      // The steps give DestroyMarkedRows its access to the grid without making it depend on one.
      // They capture this window and are used during the call alone.
      TDestroyRowsSteps steps;
      steps.SelectedCount = [this] { return Grid->SelectedRows().Count(); };
      // Item 0 is the next row each time, since UnselectCurrent takes a finished row out of the
      // selection.
      steps.MakeFirstSelectedCurrent = [this, ds] { ds->GotoBookmark(Grid->SelectedRows().Items(0)); };
      steps.ReloadCurrentRecord = [this] { return ReloadCurrentRecord(); };
      steps.UnselectCurrent = [this] { Grid->SelectedRows().SetCurrentRowSelected(false); };
      // Pending events are handled between rows, so that the window keeps painting and reacting
      // during a long run.
      steps.ProcessMessages = [] { QApplication::processEvents(); };
      const TDestroyOutcome outcome = DestroyMarkedRows(*Ref(), *rec, steps);
      // The list is read again when the run ended or was stopped midway, because rows may be gone
      // by then. Other outcomes leave it alone.
      if (outcome == TDestroyOutcome::Finished || outcome == TDestroyOutcome::Stopped) ReopenAt(CurrentKey());
    });
  });
  connect(NReplace, &QAction::triggered, this, [this] { RunCommand([this] { ReplaceInAllTables(); }); });
}

void TGridSpr::ReplaceInAllTables() {
  TTableRec* rec = DataTableRec();
  TDataSet* ds = GetDataSet();
  if (!rec || !ds || !HasRecords()) return;
  // A false answer leaves the list where it is.
  if (!RunReplaceInAllTables(*Ref(), *rec, [this] { return ReloadCurrentRecord(); }, this)) return;
  // The list stands on the row after the replaced one (or on it when it was the last).
  ds->MoveBy(1);
  ReopenAt(CurrentKey());
}

// ==== hooks ====

void InstallRefWindowHooks() {
  TRefClass::DefaultGridClass = &TGridSpr::staticMetaObject;
  TRefClass::DefaultEditFormClass = &TFormRef::staticMetaObject;

  // Opens a reference's list window for a selection or for browsing. The result is the chosen key,
  // or 0 if the window cannot be made, is not modal or closes without a choice.
  TRefClass::RunSelectWindow = [](TRefClass& Ref, const TRefSelectRequest& Request) -> Variant {
    const QMetaObject* cls = Ref.GetGridClass();
    if (!cls || !cls->inherits(&TFormDataSet::staticMetaObject)) return Variant(0);
    std::unique_ptr<TFormDataSet> own;
    TFormDataSet* window = nullptr;
    bool made = true;
    // A child window goes through the form list, which may hand back one that is already open. The
    // other windows are created here and owned by own.
    if (!Request.Modal && Request.AsChild && FormList()) {
      QWidget* form = nullptr;
      made = FormList()->FindOrCreateForm(
          TAmbApplication::MainForm(), QString::fromLatin1(cls->className()),
          [cls](QWidget* Owner) -> QWidget* { return qobject_cast<QWidget*>(cls->newInstance(Q_ARG(QWidget*, Owner))); },
          Ref.GetNumber(), nullptr, Ref.NewWindow, form);
      window = qobject_cast<TFormDataSet*>(form);
    } else {
      own.reset(qobject_cast<TFormDataSet*>(cls->newInstance(Q_ARG(QWidget*, nullptr))));
      window = own.get();
    }
    if (!window) return Variant(0);
    auto* grid = qobject_cast<TGridSpr*>(window);
    if (grid) {
      const bool canSave = Ref.FltCanSave, autoRead = Ref.FltAutoRead;
      // While text is being typed no saved filter may mix with it, so both settings are off during
      // SetRef, which copies them into the filter. They are put back right after, as the reference
      // is used elsewhere too.
      if (Ref.Typing) Ref.FltCanSave = Ref.FltAutoRead = false;
      grid->SetRef(&Ref);
      Ref.FltCanSave = canSave;
      Ref.FltAutoRead = autoRead;
      // Has to follow SetRef, which creates the del filter that SetFull switches.
      grid->SetFull(Request.Full);
      if (Ref.Typing) {
        // The window opens on the rows the typed text matches.
        grid->AskFilter = false;
        grid->KeepAskFilter = false;
        grid->DBFlt()->SetAutoRead(false);
        // An integer code has a different filter class, for which the cast gives null, so typed
        // text narrows only a text code.
        if (auto* code = qobject_cast<TFltString*>(grid->FltCode); code && !Request.Text.isEmpty())
          code->SetValueText(0, Request.Text);
        if (grid->FltName && !Request.Name.isEmpty()) grid->FltName->SetValueText(0, Request.Name);
      }
    }
    TActionSet actions;
    window->GetActions(actions);
    // Choosing a row makes sense only when the caller waits for the answer, so the action is
    // switched by Modal.
    if (Request.Modal) actions.set(actSelect);
    else actions.reset(actSelect);
    window->SetActions(actions);
    if (Request.SelectionTable) {
      window->SetLinkedDataSet(Request.SelectionTable);
      window->LinkedAppend = Request.AppendSelection;
    }
    window->LocateKey(Ref.SelectWindowPosition(window->KeyFields, Request.Key, Request.Text));
    Ref.PrepareSelectWindow(window);
    if (!Request.Modal) {
      window->NonModal = true;
      // Only a window just made is set to free itself on closing; one found in the form list keeps
      // its own setting.
      if (made) window->CloseAction = caFree;
      window->Execute();
      // The function returns while the window is still open, so ownership passes to the window,
      // which deletes itself when closed.
      if (own) own.release()->setAttribute(Qt::WA_DeleteOnClose);
      return Variant(0);
    }
    Variant key;
    // A cancelled window and an empty key both give 0, so callers have a single value to test for
    // no choice.
    if (!window->ExecuteSelect(key) || RefKeyIsEmpty(key)) return Variant(0);
    return key;
  };

  RefDialogHooks::RunEditWindow = [](TCustomRef& Ref, int Mode, TTableRec& Rec) -> bool {
    const QMetaObject* cls = Ref.GetEditFormClass();
    // False also stands for a class that is no TFormRef or cannot be created, so the caller cannot
    // tell this from a cancel.
    if (!cls || !cls->inherits(&TFormRef::staticMetaObject)) return false;
    std::unique_ptr<TFormRef> window(qobject_cast<TFormRef*>(cls->newInstance(Q_ARG(QWidget*, nullptr))));
    if (!window) return false;
    // Mode and record come before SetRef, which would otherwise take the reference's own record
    // and miss the resets of a copy.
    window->SetModeAndRecord(Mode, &Rec);
    window->SetRef(&Ref);
    return window->ShowModal() == mrOk;
  };
}
