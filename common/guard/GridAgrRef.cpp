/*
 * Extends reference grids with columns of their own, some of them tick boxes that write straight
 * to the database. An override calls its base and then adds its part: GetColumns names a field,
 * GetSelectFields must supply it under that same name, and AddJoins must bring in the table alias
 * it uses. InstallCheckColumn paints the tick and handles the mouse, and GridKeyDown does the same
 * job for the space bar. Both lead to a toggle method that runs SQL, reopens the data set and
 * finds the row again.
 */
#include "GridAgrRef.h"

#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbForm.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "Firm.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace {

bool IsField(const TField* Field, const QString& Name) {
  return Field && Field->FieldName().compare(Name, Qt::CaseInsensitive) == 0;
}

// Runs on the database of the window's reference. The lines form one text, so a line that ends a
// statement has to carry its own semicolon when another statement follows.
void RunLines(TGridSpr* Window, const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(Window->Ref()->GetDatabaseName());
  RunQueryLines(&q, false, Lines);
}

// The form is created through Qt's meta-object, so its class needs an invokable constructor taking
// a QWidget*. Without one, or when the class is not a TAmbForm, the result is null.
TFormClass FormClassOf(const QMetaObject* Meta) {
  return TFormClass(Meta, [Meta](QWidget* Owner) -> TAmbForm* {
    return qobject_cast<TAmbForm*>(Meta->newInstance(Q_ARG(QWidget*, Owner)));
  });
}

// Drawing and hit testing share this square, so the clickable area matches the painted box. Its
// side is 14 at most: a cell 20 high gives 14, a cell 12 high gives 10.
QRect CheckRect(const QRect& Cell) {
  const int side = qMin(Cell.height() - 2, 14);
  return {Cell.center().x() - side / 2, Cell.center().y() - side / 2, side, side};
}

}  // namespace

// Does nothing when the window has no grid yet. An existing OnDrawCell handler is kept and called
// first, whereas OnAfterMouseDown is replaced. Ticked receives a non-null field whose value may
// still be null. Enabled is asked again at each paint and click, so the box follows the window's
// current state.
void InstallCheckColumn(TGridSpr* Window, const QString& Column, std::function<bool(const TField*)> Ticked,
                        std::function<bool()> Enabled, std::function<void()> Toggle) {
  TAmbDBGrid* grid = Window->Grid;
  if (!grid) return;
  auto previous = grid->OnDrawCell;
  grid->OnDrawCell = [Window, Column, Ticked, Enabled, previous](TAmbDBGrid* G, int Col, int Row, QPainter* P,
                                                                 const QRect& R, TGridDrawState State) {
    if (previous) previous(G, Col, Row, P, R, State);
    else G->DefaultDrawCell(P, {Col, Row}, R, State);
    TColumn* column = G->GridModel()->Column(Col);
    TField* field = column ? column->Field() : nullptr;
    TDataSet* ds = Window->GetDataSet();
    const int row = G->GridModel()->DataSetRow(Row);
    if (!IsField(field, Column) || !ds || !ds->Active() || row < 0) return;
    // The field reads the active row of the data set, so the row being painted has to be active
    // while Ticked looks at it.
    TActiveRowScope scope(*ds, row);
    // Covers the value already drawn as text by the handler above; the inset of one pixel spares
    // the cell's border.
    P->fillRect(R.adjusted(1, 1, -1, -1), (State & gdSelected) ? G->palette().highlight() : G->palette().base());
    QStyleOptionButton opt;
    opt.rect = CheckRect(R);
    opt.state = Ticked(field) ? QStyle::State_On : QStyle::State_Off;
    if (Enabled()) opt.state |= QStyle::State_Enabled;
    G->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, P, G);
  };
  grid->OnAfterMouseDown = [Column, Enabled, Toggle](TAmbDBGrid* G, Qt::MouseButton Button,
                                                             Qt::KeyboardModifiers, int X, int Y) {
    if (Button != Qt::LeftButton || !Enabled() || !IsField(G->SelectedField(), Column)) return;
    const QRect r = G->visualRect(G->indexAt(QPoint(X, Y)));
    // A click beside the box, though inside the cell, changes nothing.
    if (r.isValid() && CheckRect(r).contains(X, Y)) Toggle();
  };
}

// ---- privileges ----

TGridPrivRef::TGridPrivRef(QWidget* Parent) : TGridSpr(Parent) {}

void TGridPrivRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Процент;prc;8");
}

QString TGridPrivRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("prc"));
  return list;
}

void TGridPrivRef::SetupFields(TDataSet* DataSet) {
  TGridSpr::SetupFields(DataSet);
  // The last section of the format is a space, so a zero percentage shows as blank.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("prc")) : nullptr)
    f->SetDisplayFormat(QStringLiteral("#,##0.##;; "));
}

// ---- kinds of guarding ----

TGridAgrMnsRef::TGridAgrMnsRef(QWidget* Parent) : TGridSpr(Parent) {}

void TGridAgrMnsRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Ед.изм.;EIName;15");
}

QString TGridAgrMnsRef::GetSelectFields() { return TGridSpr::GetSelectFields() + QStringLiteral(",EI.Name EIName"); }

// Goes from the guarding kind through its link row to the unit, under the alias EI that
// GetSelectFields reads. The joins are outer, so a kind without a unit stays in the list with an
// empty EIName.
void TGridAgrMnsRef::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  TCustomRef* ref = Ref();
  Sql << QStringLiteral("LEFT OUTER JOIN TblToTbl Tbl ON ") +
             GuardKindUnitLinkCond(QStringLiteral("Tbl"), ref->GetName(), ref->GetAliasPrefix() + ref->FieldName(RefRoleCode))
      << QStringLiteral("LEFT OUTER JOIN Reference EI ON EI.Code = Tbl.DstID");
}

// For alias Tbl, table Kinds and key R.Code this gives lower(Tbl.SrcTbl)='kinds' AND
// Tbl.SrcID=R.Code AND lower(Tbl.DstTbl)='edizm'. Table names are compared in lower case on both
// sides. KeyExpr is inserted as it is, so it must be an SQL expression and not a plain value.
QString GuardKindUnitLinkCond(const QString& Alias, const QString& KindTable, const QString& KeyExpr) {
  const QString a = Alias + QLatin1Char('.');
  return QStringLiteral("lower(") + a + QStringLiteral("SrcTbl)=") + SqlStrLiteral(KindTable.toLower()) + QStringLiteral(" AND ") + a +
         QStringLiteral("SrcID=") + KeyExpr + QStringLiteral(" AND lower(") + a + QStringLiteral("DstTbl)='edizm'");
}

// ---- service organisations ----

TGridWhoSrvRef::TGridWhoSrvRef(QWidget* Parent) : TGridSpr(Parent) {
  GridTemplate->Version = 1;
  InstallCheckColumn(
      this, QStringLiteral("FGUP"), [](const TField* F) { return !F->IsNull() && F->AsInteger() != 0; },
      [] { return true; }, [this] { RunCommand([this] { ToggleFgup(); }); });
}

void TGridWhoSrvRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("ФГУП;FGUP;5");
}

QString TGridWhoSrvRef::GetSelectFields() { return TGridSpr::GetSelectFields() + QStringLiteral(",WhoSrv.FGUP"); }

// The inner join limits the firms to those with a row in EngWhoSrv. Adding to or deleting from
// this list therefore changes that table and leaves the firm itself alone.
void TGridWhoSrvRef::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  Sql << QStringLiteral("JOIN EngWhoSrv WhoSrv ON WhoSrv.FrmCode=") + Ref()->GetAliasPrefix() +
             Ref()->FieldName(RefRoleCode);
}

// The base sets Actions first; copying is then taken out of the result.
void TGridWhoSrvRef::ApplyRefRights() {
  TGridSpr::ApplyRefRights();
  TActionSet actions = Actions;
  actions.reset(actCopy);
  SetActions(actions);
}

// Returns 0 when there is no current row, which the delete and toggle paths take as nothing to do.
int TGridWhoSrvRef::CurrentCode() const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  const TField* f = ds->FindField(Ref()->FieldName(RefRoleCode));
  return f ? f->AsInteger() : 0;
}

// Reopening loses the position, so the row is found again by its code; 0 skips the search, as
// after a deletion.
void TGridWhoSrvRef::ReopenAt(int Code) {
  Reopen();
  if (TDataSet* ds = GetDataSet(); ds && Code != 0) ds->Locate(Ref()->FieldName(RefRoleCode), Variant(Code), 0);
}

// Adding opens no edit form: the user picks an existing firm, and a cancelled or empty choice
// returns false with nothing written. Deleting asks first. Other actions go to the base.
bool TGridWhoSrvRef::ExecuteRecordAction(int Action) {
  if (Action == actAdd) {
    Variant key;
    QString text;
    if (!FirmRef()->SelectValue(key, text, false, true) || RefKeyIsEmpty(key)) return false;
    AddOrganisation(key.ToInt());
    return true;
  }
  if (Action == actDelete) {
    const int code = CurrentCode();
    if (code == 0 || !AskYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление"), true)) return false;
    RunLines(this, {QStringLiteral("DELETE FROM EngWhoSrv WHERE FrmCode=") + SqlIntLiteral(code)});
    ReopenAt(0);
    return true;
  }
  return TGridSpr::ExecuteRecordAction(Action);
}

// The delete before the insert keeps one row per firm when a listed firm is picked again. The new
// row names only FrmCode, so an earlier FGUP tick is not carried over.
void TGridWhoSrvRef::AddOrganisation(int FrmCode) {
  RunLines(this, {QStringLiteral("DELETE FROM EngWhoSrv WHERE FrmCode=") + SqlIntLiteral(FrmCode) + QLatin1Char(';'),
                  QStringLiteral("INSERT INTO EngWhoSrv (FrmCode) VALUES (") + SqlIntLiteral(FrmCode) +
                      QStringLiteral(")")});
  ReopenAt(FrmCode);
}

// A null or 0 becomes 1, and any other value becomes 0.
void TGridWhoSrvRef::ToggleFgup() {
  const int code = CurrentCode();
  if (code == 0) return;
  RunLines(this, {QStringLiteral("UPDATE EngWhoSrv SET FGUP = CASE WHEN COALESCE(FGUP,0)=0 THEN 1 ELSE 0 END"),
                  QStringLiteral("WHERE FrmCode=") + SqlIntLiteral(code)});
  ReopenAt(code);
}

bool TGridWhoSrvRef::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Space && Shift == Qt::NoModifier && Grid && IsField(Grid->SelectedField(), QStringLiteral("FGUP"))) {
    RunCommand([this] { ToggleFgup(); });
    return true;
  }
  return TGridSpr::GridKeyDown(Key, Shift);
}

// ---- workplaces ----

namespace {

// Sort key for the place numbers: 3 stays 3, while null and 0 both become 9999 and so fall behind
// the usual numbers.
const QString kNNOrder = QStringLiteral("CASE WHEN COALESCE(Ini.IntVal,0)=0 THEN 9999 ELSE Ini.IntVal END");

}  // namespace

TGridAgrWrp::TGridAgrWrp(QWidget* Parent) : TGridWrp(Parent) {
  // The flag is read once, so a window keeps its layout for life even if the setting changes
  // later.
  FMarks = AgrWrpMarksOn;
  if (FMarks)
    InstallCheckColumn(
        this, QStringLiteral("Otm"), [](const TField* F) { return F->AsString() == QStringLiteral("*"); },
        [this] { return !SelectionMode(); }, [this] { RunCommand([this] { ToggleMark(); }); });
}

// The window counts as a chooser when its actions include actSelect; marks are then shown but
// cannot be changed.
bool TGridAgrWrp::SelectionMode() {
  TActionSet actions;
  GetActions(actions);
  return actions.test(size_t(actSelect));
}

void TGridAgrWrp::SetRef(TCustomRef* Ref) {
  TGridWrp::SetRef(Ref);
  // Unnumbered places last, then the usual order.
  if (FMarks && Ref && Order->GetCount() > 1) DefaultOrder = QStringLiteral("NNOrd,") + Order->Items(1)->FieldName;
}

// The second prepend lands in front of the first, so the order is the mark, the number, then the
// base columns.
void TGridAgrWrp::GetColumns(QStringList& List) {
  TGridWrp::GetColumns(List);
  if (!FMarks) return;
  List.prepend(QStringLiteral("№№;NN;3"));
  List.prepend(QStringLiteral("Исп.;Otm;5"));
}

QString TGridAgrWrp::GetSelectFields() {
  QString list = TGridWrp::GetSelectFields();
  if (FMarks) list += QStringLiteral(",Ini.Value Otm,Ini.IntVal NN,") + kNNOrder + QStringLiteral(" NNOrd");
  return list;
}

// Settings are matched by the place's short code within the section Places. The outer join keeps
// places that have no settings row; their mark and number are null, which shows as unticked and
// unnumbered.
void TGridAgrWrp::AddJoins(QStringList& Sql) {
  TGridWrp::AddJoins(Sql);
  if (!FMarks) return;
  Sql << QStringLiteral("LEFT OUTER JOIN AgrParStr Ini ON Ini.Name=") + Ref()->GetAliasPrefix() +
             Ref()->FieldName(RefRoleShifr) + QStringLiteral(" AND Ini.Section='Places'");
}

// NNOrd goes ahead of the base entries; SetRef likewise puts it in front of the field it takes
// from Order.
void TGridAgrWrp::SetDefaultOrder(QStringList& List) {
  TGridWrp::SetDefaultOrder(List);
  if (FMarks) List.prepend(QStringLiteral("№№;NNOrd"));
}

void TGridAgrWrp::SetupFields(TDataSet* DataSet) {
  TGridWrp::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("NN")) : nullptr) f->SetDisplayFormat(QStringLiteral("0;; "));
  // The sort key has to be selected for ordering but is of no use to the reader, so it is hidden.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("NNOrd")) : nullptr) f->SetVisible(false);
}

// The registered form is used only with marks on and outside selection mode; otherwise the base
// chooses.
TFormClass TGridAgrWrp::GetEditFormClass(int Action) {
  if (FMarks && GlbAgrWrpFormClass && !SelectionMode()) return FormClassOf(GlbAgrWrpFormClass);
  return TGridWrp::GetEditFormClass(Action);
}

// Replaces the settings row instead of updating it, so a place that had none gets one. The place,
// mark and number are read before the SQL and the reopening. A marked place with number 7 is
// stored again with a space as its mark and still 7; a null number stays NULL.
void TGridAgrWrp::ToggleMark() {
  if (!FMarks || SelectionMode()) return;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const QString placeField = Ref()->FieldName(RefRoleShifr);
  const QString place = ds->FieldByName(placeField)->AsString();
  const TField* otm = ds->FindField(QStringLiteral("Otm"));
  const TField* nn = ds->FindField(QStringLiteral("NN"));
  const bool marked = otm && otm->AsString() == QStringLiteral("*");
  const QString number = !nn || nn->IsNull() ? QStringLiteral("NULL") : SqlIntLiteral(nn->AsInteger());
  RunLines(this, {QStringLiteral("DELETE FROM AgrParStr WHERE Section='Places' AND Name=") + SqlStrLiteral(place) +
                      QLatin1Char(';'),
                  QStringLiteral("INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES ('Places', ") +
                      SqlStrLiteral(place) + QLatin1Char(',') + SqlStrLiteral(marked ? QStringLiteral(" ") : QStringLiteral("*")) +
                      QLatin1Char(',') + number + QLatin1Char(')')});
  Reopen();
  if (TDataSet* again = GetDataSet()) again->Locate(placeField, Variant(place), 0);
}

bool TGridAgrWrp::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (FMarks && Key == Qt::Key_Space && Shift == Qt::NoModifier && Grid &&
      IsField(Grid->SelectedField(), QStringLiteral("Otm"))) {
    if (!SelectionMode()) RunCommand([this] { ToggleMark(); });
    // On the mark column the space bar is consumed in selection mode too, where it toggles nothing
    // and does not reach the base.
    return true;
  }
  return TGridWrp::GridKeyDown(Key, Shift);
}
