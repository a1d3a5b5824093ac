/*
 * Shows the card-file definitions as a reference: a lookup source, a list with a mark per
 * workplace, and an edit window. A mark is a storplace row for the section's place; the shared
 * join gives it alias Plc, and both the list's Otm column and the filters that keep only marked
 * definitions read that alias. In the list, a click or the space bar writes or deletes the mark,
 * calls the change hook and reopens the data. The edit window moves values between its controls
 * and the record, and its save adjusts the price kind before the base class writes.
 */
#include "StorRef.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefFormRows.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace {

// Without a stock section the place becomes an empty literal, so the SQL built around it still
// parses.
QString PlaceLiteral() {
  TStorSection* s = FindStorSection();
  return SqlStrLiteral(s ? s->GetPlace() : QString());
}

// The answer is the first column of the first row: no row or a zero counts as not found. The SQL
// must therefore put a number there, not just any column of a matching row.
bool Exists(const QString& Database, const QStringList& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  const bool found = !q.Eof() && q.Fields(0)->AsInteger() != 0;
  q.Close();
  return found;
}

// Qualifies a column with the alias that DefineFields sets, so names stay unambiguous once
// storplace is joined.
QString Pfx(const char* Column) { return kStorDefPrefix + QLatin1Char('.') + QString::fromLatin1(Column); }

}  // namespace

// The set is emptied first, so the caller's earlier contents don't survive. With no section at all
// the full editing rights apply; only a section that lacks CanSetupCardFiles cuts them down to
// viewing.
void StorDefRights(TActionSet& Set) {
  Set.reset();
  TStorSection* s = FindStorSection();
  if (!s || s->CanSetupCardFiles) {
    for (int a : {actAdd, actChange, actDelete, actView, actCopy}) Set.set(size_t(a));
  } else {
    Set.set(size_t(actView));
  }
}

// ---- reference 309 ----

TStorCardDefRef::TStorCardDefRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridCardDef::staticMetaObject;
  EditFormClass = &TFormCardDef::staticMetaObject;
}

void TStorCardDefRef::GetRights(TActionSet& Set) const { StorDefRights(Set); }

std::unique_ptr<TTableRec> TStorCardDefRef::CreateRecord() { return std::make_unique<TStorCardDefRec>(GetDatabaseName()); }

void TStorCardDefRef::DefineFields() {
  TRefClass::DefineFields();
  // The list's ToggleMark asks for the field of this role to find the code it marks, so it must be
  // the same key that StorPlaceJoin compares with Plc.codedef.
  MapField(RefRoleCode, QStringLiteral("keycard"));
  MapField(RefRoleName, QStringLiteral("Name"));
  SetFieldCaption(RefRoleName, QStringLiteral("Название"));
  SetAlias(kStorDefPrefix);
}

QObject* TStorCardDefRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldStorCardDefEventer(Owner); }

TAmbFldStorCardDefEventer::TAmbFldStorCardDefEventer(QObject* Owner) : TAmbFldRefEventer(Owner) { AskSqlClause = true; }

void TAmbFldStorCardDefEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->SetFilterType(AmbEFTMiddle);
    lookup->AutoShow = true;
  }
}

// The two branches depend on each other: the WHERE condition names Plc, which exists only through
// the JOIN text. Together they limit the lookup to definitions marked for the current place.
void TAmbFldStorCardDefEventer::AdjustSqlClause(const QString& Clause, QString& Sql) {
  TAmbFldRefEventer::AdjustSqlClause(Clause, Sql);
  if (Clause.compare(QStringLiteral("WHERE"), Qt::CaseInsensitive) == 0) {
    AppendAndCond(Sql, QStringLiteral("Plc.doc_id IS NOT NULL"));
  } else if (Clause.compare(QStringLiteral("JOIN"), Qt::CaseInsensitive) == 0) {
    // The clause may already hold text from the base class; the line break keeps the new join from
    // running into its last word.
    if (!Sql.isEmpty()) Sql += QLatin1Char('\n');
    Sql += StorPlaceJoin(1, Pfx("keycard")).join(QLatin1Char('\n'));
  }
}

// The type and place tests belong to the ON part. Moved to WHERE they would drop the unmarked
// definitions, which must stay in the list with a null Plc row to be shown unticked.
QStringList StorPlaceJoin(int Type, const QString& KeyColumn) {
  return {QStringLiteral("LEFT OUTER JOIN storplace Plc ON Plc.codedef=") + KeyColumn,
          QStringLiteral("AND Plc.type=") + QString::number(Type), QStringLiteral("AND Plc.place=") + PlaceLiteral()};
}

// Works only in a query that also carries StorPlaceJoin. DrawCell and ToggleMark compare the
// result with '*' exactly.
QString StorPlaceMarkColumn() { return QStringLiteral("CASE WHEN Plc.doc_id IS NULL THEN ' ' ELSE '*' END Otm"); }

// ---- the marked lists ----

TGridStorDefMarked::TGridStorDefMarked(int PlaceType, QWidget* Parent) : TGridSpr(Parent), FPlaceType(PlaceType) {
  KeepSort = true;
  SetAutoSave(true);
  if (QObject* refresh = FindActionControl(actRefresh)) {
    if (auto* a = qobject_cast<QAction*>(refresh)) {
      a->setText(QStringLiteral("Отметка"));
      a->setToolTip(QStringLiteral("Сменить отметку"));
    }
  }
  if (Grid) {
    // The default painting comes first because DrawCell covers the text of check columns with a
    // box and leaves other columns as painted.
    Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      TDataSet* ds = GetDataSet();
      // A grid row without a data row behind it maps to a negative number and gets no box.
      const int row = G->GridModel()->DataSetRow(Row);
      if (!ds || !ds->Active() || row < 0) return;
      // DrawCell reads field values without naming a row, so the dataset has to stand on the
      // painted row while it runs.
      TActiveRowScope scope(*ds, row);
      DrawCell(G, P, R, G->GridModel()->Column(Col), unsigned(State));
    };
    Grid->OnAfterMouseDown = [this](TAmbDBGrid* G, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
      if (Button != Qt::LeftButton || SelectionMode()) return;
      TField* f = G->SelectedField();
      if (!f || f->FieldName().compare(QStringLiteral("Otm"), Qt::CaseInsensitive) != 0) return;
      // A point outside the cells gives an invalid index and so an invalid rectangle, which ends
      // the handler.
      const QRect r = G->visualRect(G->indexAt(QPoint(X, Y)));
      if (!r.isValid()) return;
      // Repeats the box geometry of DrawCell, so that only a click on the visible box toggles;
      // change both together. A cell 20 high gives min(18, 14) = 14, one 12 high gives 10.
      const int side = qMin(r.height() - 2, 14);
      const QRect box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
      if (box.contains(X, Y)) RunCommand([this] { ToggleMark(); });
    };
  }
}

// Worked out from the current actions on each call, not stored: the list is being used to pick a
// row when actSelect is among them. Marks are then read-only and unmarked definitions are filtered
// out.
bool TGridStorDefMarked::SelectionMode() {
  TActionSet actions;
  GetActions(actions);
  return actions.test(size_t(actSelect));
}

bool TGridStorDefMarked::IsCheckColumn(const QString& Field) const {
  for (const QString& c : FCheckColumns)
    if (c.compare(Field, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TGridStorDefMarked::DrawCell(TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, unsigned State) {
  TField* f = Column ? Column->Field() : nullptr;
  if (!f) return;
  const QString name = f->FieldName();
  const bool mark = name.compare(QStringLiteral("Otm"), Qt::CaseInsensitive) == 0;
  if (!mark && !IsCheckColumn(name)) return;
  // The mark is text and the other check columns are numbers, where null counts as unticked, like
  // zero.
  const bool ticked = mark ? f->AsString() == QStringLiteral("*") : (!f->IsNull() && f->AsInteger() != 0);
  // Wipes the text the default painting left, such as the '*' itself; the one-pixel inset leaves
  // the cell's edge alone.
  P->fillRect(R.adjusted(1, 1, -1, -1), (State & gdSelected) ? G->palette().highlight() : G->palette().base());
  QStyleOptionButton opt;
  const int side = qMin(R.height() - 2, 14);
  opt.rect = QRect(R.center().x() - side / 2, R.center().y() - side / 2, side, side);
  opt.state = (ticked ? QStyle::State_On : QStyle::State_Off);
  // While picking, the mark's box is drawn disabled, since neither click nor space changes it
  // then.
  if (!mark || !SelectionMode()) opt.state |= QStyle::State_Enabled;
  G->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, P, G);
}

// Flips the current row's mark by its state as loaded: '*' deletes the storplace row, anything
// else adds one. The code is taken before Reopen, because it is needed afterwards to find the same
// row again.
void TGridStorDefMarked::ToggleMark() {
  if (SelectionMode()) return;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const QString keyField = Ref()->FieldName(RefRoleCode);
  const int code = ds->FieldByName(keyField)->AsInteger();
  TField* otm = ds->FindField(QStringLiteral("Otm"));
  const bool marked = otm && otm->AsString() == QStringLiteral("*");
  const QString place = StorSection()->GetPlace();
  if (marked)
    DeleteStorPlace(place, FPlaceType, code);
  else
    AddStorPlace(place, FPlaceType, code);
  MarkChanged();
  Reopen();
  // The dataset is asked for anew after the reopen instead of trusting the earlier pointer.
  if (TDataSet* again = GetDataSet()) again->Locate(keyField, Variant(code), 0);
}

// Passes on the place type, 1 for card files, so the receiver knows which definitions changed.
// With no hook set, nothing happens.
void TGridStorDefMarked::MarkChanged() {
  // Windows keep items of the lists, so the lists are reloaded by the main window, not here.
  if (StorHooks::DefinitionsChanged) StorHooks::DefinitionsChanged(FPlaceType);
}

// The condition names Plc, so a descendant has to add StorPlaceJoin in AddJoins, as TGridCardDef
// does.
void TGridStorDefMarked::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  if (SelectionMode()) AppendAndCond(Text, QStringLiteral("Plc.doc_id IS NOT NULL"));
}

// Picking a row must not change definitions, so the four editing actions are taken out before the
// base class runs the window. Viewing and selecting are left as they were.
int TGridStorDefMarked::Execute() {
  if (SelectionMode()) {
    TActionSet actions;
    GetActions(actions);
    for (int a : {actAdd, actChange, actDelete, actCopy}) actions.reset(size_t(a));
    SetActions(actions);
  }
  return TGridSpr::Execute();
}

// Space on the mark column is consumed even while picking, when it toggles nothing, so the base
// class doesn't act on it there.
bool TGridStorDefMarked::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Space && Shift == Qt::NoModifier && Grid) {
    TField* f = Grid->SelectedField();
    if (f && f->FieldName().compare(QStringLiteral("Otm"), Qt::CaseInsensitive) == 0) {
      if (!SelectionMode()) RunCommand([this] { ToggleMark(); });
      return true;
    }
  }
  return TGridSpr::GridKeyDown(Key, Shift);
}

void TGridStorDefMarked::DoAfterReopen() { TGridSpr::DoAfterReopen(); }

// Edits of the definitions themselves go through the same notice as a changed mark, since lists
// kept elsewhere show them too.
void TGridStorDefMarked::DoDataChanged() {
  TGridSpr::DoDataChanged();
  MarkChanged();
}

// ---- card files ----

QString CardCostKindText(int Kind) {
  // The numbers are those the edit window's price box stores in Cost; a new kind has to be added
  // in both places. An unknown number shows as blank.
  switch (Kind) {
    case 0: return QStringLiteral("Нет");
    case 1: return QStringLiteral("Учитывается");
    case 2: return QStringLiteral("Средняя");
    default: return QString();
  }
}

TGridCardDef::TGridCardDef(QWidget* Parent) : TGridStorDefMarked(1, Parent) {
  setWindowTitle(QStringLiteral("Описание картотек"));
  // These columns are drawn as boxes but only display the definition; the click and space handlers
  // react to Otm alone.
  FCheckColumns = {QStringLiteral("RspCode"), QStringLiteral("IsMesto"), QStringLiteral("Account"), QStringLiteral("SklCode")};
  // Cost is stored as a number but shown as words by SetupFields, hence the left alignment.
  if (Grid)
    Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      if (Column && Column->Field() && Column->Field()->FieldName().compare(QStringLiteral("Cost"), Qt::CaseInsensitive) == 0)
        Alignment = taLeftJustify;
    };
}

void TGridCardDef::GetColumns(QStringList& List) {
  TGridStorDefMarked::GetColumns(List);
  List << QStringLiteral("Подотчетник;") + Pfx("RspCode") + QStringLiteral(";8") << QStringLiteral("Склад;") + Pfx("SklCode") + QStringLiteral(";8")
       << QStringLiteral("Бал.счет;") + Pfx("Account") + QStringLiteral(";8") << QStringLiteral("Цена;") + Pfx("Cost") + QStringLiteral(";8")
       << QStringLiteral("Местоположения;") + Pfx("IsMesto") + QStringLiteral(";8");
  // Prepended so the mark stands before the base class's columns. Otm has no table prefix because
  // it is an alias computed in the select list.
  List.prepend(QStringLiteral("Используется;Otm;8"));
  List << QStringLiteral("Группа;") + Pfx("GrpNum") + QStringLiteral(";8");
}

// Supplies the fields GetColumns refers to; a column added there needs its field here as well. The
// Otm expression relies on the join from AddJoins.
QString TGridCardDef::GetSelectFields() {
  QString list = TGridStorDefMarked::GetSelectFields();
  list += QLatin1Char(',') + Pfx("RspCode") + QLatin1Char(',') + Pfx("IsMesto") + QLatin1Char(',') + Pfx("SklCode") + QLatin1Char(',') +
          Pfx("Account") + QLatin1Char(',') + Pfx("Cost") + QLatin1Char(',') + StorPlaceMarkColumn() + QLatin1Char(',') + Pfx("GrpNum");
  return list;
}

void TGridCardDef::AddJoins(QStringList& Sql) { Sql << StorPlaceJoin(1, Pfx("keycard")); }

void TGridCardDef::SetDefaultOrder(QStringList& List) {
  TGridStorDefMarked::SetDefaultOrder(List);
  List << QStringLiteral("Группа;") + Pfx("GrpNum");
}

// The base class may already have changed the action, so the check runs only if it is still a
// delete. For key 5, one storcard row with defcode 5 is enough to show the message and turn the
// action into actNone.
void TGridCardDef::CheckAction(int& Action, const Variant& Key) {
  TGridStorDefMarked::CheckAction(Action, Key);
  if (Action != actDelete) return;
  if (Exists(qSelect->DatabaseName(), {QStringLiteral("SELECT CASE WHEN EXISTS(SELECT * FROM storcard"),
                                        QStringLiteral("WHERE defcode=") + SqlIntLiteral(Key.ToInt()) + QStringLiteral(")"),
                                        QStringLiteral("THEN 1 ELSE 0 END")})) {
    ShowMessage(QStringLiteral("Запись удалить нельзя - есть карточки!"));
    Action = actNone;
  }
}

void TGridCardDef::SetupFields(TDataSet* DataSet) {
  TGridStorDefMarked::SetupFields(DataSet);
  // Only the displayed text changes: 2 reads as "Средняя" and null as blank, while the field keeps
  // its number.
  if (TField* f = DataSet->FindField(QStringLiteral("Cost")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : CardCostKindText(F.AsInteger()); };
}

// ---- the card file's edit window ----

TFormCardDef::TFormCardDef(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Описание картотеки");
  GbMandatory = new QGroupBox(QStringLiteral(" Обязательные поля "), PMain);
  GbMandatory->setObjectName(QStringLiteral("GbMandatory"));
  auto* g = new QVBoxLayout(GbMandatory);
  auto box = [&](const char* Name, const QString& Caption) {
    auto* c = new QCheckBox(Caption, GbMandatory);
    c->setObjectName(QString::fromLatin1(Name));
    g->addWidget(c);
    return c;
  };
  cbRspCode = box("cbRspCode", QStringLiteral("Подотчетник"));
  cbSklCode = box("cbSklCode", QStringLiteral("Склад"));
  cbAccount = box("cbAccount", QStringLiteral("Б.счет"));
  auto* costRow = new QHBoxLayout;
  costRow->addWidget(new QLabel(QStringLiteral("Цена"), GbMandatory));
  cbCost = new QComboBox(GbMandatory);
  cbCost->setObjectName(QStringLiteral("cbCost"));
  // Each item's position equals its stored value. SetRecord selects by position and ToRecord saves
  // the value, so an item inserted out of order would load one kind and save another.
  cbCost->addItem(QStringLiteral("Не учитывается"), 0);
  cbCost->addItem(QStringLiteral("Учитывается"), 1);
  cbCost->addItem(QStringLiteral("Средняя"), 2);
  costRow->addWidget(cbCost, 1);
  g->addLayout(costRow);
  cbByCostDst = new QComboBox(GbMandatory);
  cbByCostDst->setObjectName(QStringLiteral("cbByCostDst"));
  cbByCostDst->addItem(QStringLiteral("Списание по цене карточки"), 0);
  cbByCostDst->addItem(QStringLiteral("Списание по исх.цене"), 1);
  g->addWidget(cbByCostDst);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(GbMandatory);
  eGrpNum = AddRefFormEdit(this, QStringLiteral("№ Группы"), QStringLiteral("eGrpNum"), QStringLiteral("GrpNum"));
  pGrpNum = RefFormLine(eGrpNum);
  auto* mesto = new QCheckBox(QStringLiteral("Показывать местоположения"), PMain);
  mesto->setObjectName(QStringLiteral("cbIsMesto"));
  cbIsMesto = mesto;
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(mesto);
  // Connected last: filling an empty combo box already emits this signal, and CostChanged uses
  // cbByCostDst, which is created after cbCost.
  connect(cbCost, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { CostChanged(); });
}

void TFormCardDef::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  if (!Rec) return;
  // A field that is missing or null leaves its box unticked.
  auto flag = [Rec](const char* Name) {
    const TFldRec* f = Rec->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() && f->GetAsInteger() != 0;
  };
  cbRspCode->setChecked(flag("RspCode"));
  cbSklCode->setChecked(flag("SklCode"));
  cbAccount->setChecked(flag("Account"));
  cbIsMesto->setChecked(flag("IsMesto"));
  const TFldRec* cost = Rec->FindField(QStringLiteral("Cost"));
  // Clamped to the existing items, so a stored 5 selects the last one, 2.
  cbCost->setCurrentIndex(qBound(0, cost ? cost->GetAsInteger() : 0, 2));
  const TFldRec* byDst = Rec->FindField(QStringLiteral("ByCostDst"));
  // Whether the box is hidden records that the field is absent; CostChanged and ToRecord test this
  // before touching it.
  cbByCostDst->setVisible(byDst != nullptr);
  if (byDst) cbByCostDst->setCurrentIndex(qBound(0, byDst->GetAsInteger(), 1));
  pGrpNum->setVisible(Rec->FindField(QStringLiteral("GrpNum")) != nullptr);
  // Called directly because the combo box signals only a changed index, and an unchanged one would
  // leave the write-off box in its old state. It must follow the loading of ByCostDst: a record
  // with Cost 1 and ByCostDst 1 ends up showing 0.
  CostChanged();
}

void TFormCardDef::CostChanged() {
  // isHidden tells an explicitly hidden box from one whose window isn't on screen yet; isVisible
  // would be false for both, and this runs while the record is being loaded.
  if (cbByCostDst->isHidden()) return;
  const bool average = cbCost->currentData().toInt() == 2;
  cbByCostDst->setEnabled(average);
  // The choice of write-off price applies only to average pricing, so any other kind resets it to
  // the card's price, and a save then stores 0.
  if (!average) cbByCostDst->setCurrentIndex(0);
}

// Fields the record doesn't have are skipped, so the window also works with a table that lacks
// some of them.
void TFormCardDef::ToRecord(TFldsRec* rec) {
  if (!rec) return;
  auto put = [rec](const char* Name, int Value) {
    if (TFldRec* f = rec->FindField(QString::fromLatin1(Name))) f->SetAsInteger(Value);
  };
  put("RspCode", cbRspCode->isChecked() ? 1 : 0);
  put("SklCode", cbSklCode->isChecked() ? 1 : 0);
  put("Account", cbAccount->isChecked() ? 1 : 0);
  put("IsMesto", cbIsMesto->isChecked() ? 1 : 0);
  put("Cost", cbCost->currentData().toInt());
  if (!cbByCostDst->isHidden()) put("ByCostDst", cbByCostDst->currentData().toInt());
}

bool TFormCardDef::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // In other modes the record goes to the base class without the controls' values.
  if (SaveMode == actAdd || SaveMode == actChange || SaveMode == actCopy) {
    ToRecord(Rec);
    // A card file that splits by account keeps prices.
    TFldRec* account = Rec ? Rec->FindField(QStringLiteral("Account")) : nullptr;
    TFldRec* cost = Rec ? Rec->FindField(QStringLiteral("Cost")) : nullptr;
    // Has to come after ToRecord, which would overwrite it, and before the base class saves.
    // Account 1 with Cost 0 is saved with Cost 1; an average kind, 2, stays as chosen.
    if (account && cost && account->GetAsInteger() != 0 && cost->GetAsInteger() == 0) cost->SetAsInteger(1);
  }
  return TFormRef::SaveRecord(SaveMode, Rec);
}

namespace {

// The constant exists for its initialiser, which registers the reference under its number while
// the program's static objects are set up, with no explicit call needed.
const bool GStorRefsRegistered = [] {
  RegisterRefClass<TStorCardDefRef>(kStorCardDefRef, QStringLiteral("StorCardDef"), QStringLiteral("Описание картотек"));
  return true;
}();

}  // namespace
