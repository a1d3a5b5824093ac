/*
 * Shows a report's columns as rows of MTable and carries each edit back to the bound collection.
 * Refill loads the table; a later post, row move or bulk tick ends in ApplyMarkTable, which puts
 * the items in row order and copies the ticks. FBulk separates the two directions: while it is
 * set, posting a row does not write back. The two subclasses give access to their own collection,
 * and the grouping one adds a second tick column.
 */
#include "GridGrpEdt.h"

#include "AmbDBGrid.h"
#include "DMBmp.h"
#include "GroupReport.h"
#include "MTable.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolBar>

namespace {

const QString kOn = QStringLiteral("*");
const QString kOff = QStringLiteral(" ");

// Only the exact "*" counts as ticked; a blank or any other text is off.
bool IsOn(const TField* Mark) { return Mark->AsString() == kOn; }

}  // namespace

// ==== TGridGrpEdt ====

TGridGrpEdt::TGridGrpEdt(QWidget* Parent) : TGridMTMark(Parent) {
  MTableFieldName = MTable->CreateField(QStringLiteral("FieldName"), ftString, 255);
  MTableFieldName->SetDisplayWidth(20);
  MTableFieldName->SetDisplayLabel(QStringLiteral(" "));
  MTableFieldName->SetVisible(false);
  MTableMark->SetDisplayWidth(3);
  BtnAllOn = AddBarButton("BtnAllOn", QStringLiteral("Все вкл"), QStringLiteral("Все включить"), 16);
  BtnAllOff = AddBarButton("BtnAllOff", QStringLiteral("Все выкл"), QStringLiteral("Все выключить"), 17);
  connect(BtnAllOn, &QAction::triggered, this, [this] { RunCommand([this] { SetAllMark(true); }); });
  connect(BtnAllOff, &QAction::triggered, this, [this] { RunCommand([this] { SetAllMark(false); }); });
  // Nothing to confirm: every change is written back at once.
  SetActions(TActionSet());
  // A single edit is written back as soon as it is posted. Bulk steps suppress this, because a
  // half-filled table would reorder the collection by the rows present so far.
  MTable->AfterPost = [this](TDataSet&) {
    if (!FBulk) ApplyMarkTable();
  };
  // The handler already installed is copied before being replaced, so cells that DrawExtraCell
  // declines are still drawn by it.
  const auto drawMarks = Grid->OnDrawColumnCell;
  Grid->OnDrawColumnCell = [this, drawMarks](TAmbDBGrid* g, QPainter* p, const QRect& rect, TColumn* column,
                                             TGridDrawState state) {
    if (DrawExtraCell(p, rect, column)) return;
    if (drawMarks) drawMarks(g, p, rect, column, state);
  };
}

// MTable is still there while the base class is being destroyed, and the handler captures this
// object.
TGridGrpEdt::~TGridGrpEdt() { MTable->AfterPost = nullptr; }

// Keeps write-back off for the whole reload. The flag is cleared on an exception too, or later
// edits would stop reaching the collection.
void TGridGrpEdt::Refill() {
  FBulk = true;
  try {
    PrepareQuery();
  } catch (...) {
    FBulk = false;
    throw;
  }
  FBulk = false;
}

void TGridGrpEdt::FillMarkTable() {
  // Restored at the end instead of cleared: when Refill has already set the flag, it must stay set
  // after the rows are filled.
  const bool bulk = FBulk;
  FBulk = true;
  try {
    for (int i = 0; i < ItemCount(); ++i) {
      TQGrpField& item = *ItemAt(i);
      MTable->Append();
      // The place in the collection at loading time. Write-back does not rely on it and finds
      // items by field name.
      MTableSid->SetAsInteger(i);
      MTableMark->SetAsString(item.Visible ? kOn : kOff);
      MTableCaption->SetAsString(item.Title);
      MTableFieldName->SetAsString(item.FieldName);
      RowFromItem(item);
      MTable->Post();
    }
  } catch (...) {
    FBulk = bulk;
    throw;
  }
  FBulk = bulk;
}

void TGridGrpEdt::ApplyMarkTable() {
  if (!MTable->Active()) return;
  // Rows whose field has gone from the collection hold no place in it: positions count found rows only.
  int position = 0;
  for (int row = 0; row < MTable->RowCount(); ++row) {
    TActiveRowScope scope(*MTable, row);
    // Looked up anew for each row, since earlier moves shift the items. With items A, B, C and
    // rows C, A, B, the first row finds C at 2 and moves it to 0; the next row's item must then
    // stand at 1.
    const int index = FindItem(MTableFieldName->AsString());
    if (index < 0) continue;
    if (index != position) MoveItem(index, position);
    TQGrpField& item = *ItemAt(position++);
    item.Visible = IsOn(MTableMark);
    ItemFromRow(item);
  }
  // Runs once, after the last row, so the listener sees the finished order and ticks.
  if (OnChanged) OnChanged();
}

bool TGridGrpEdt::MoveRow(int Delta, bool Relative) {
  const bool moved = TGridMTMark::MoveRow(Delta, Relative);
  if (moved) ApplyMarkTable();
  return moved;
}

void TGridGrpEdt::RowFromItem(TQGrpField& Item) { (void)Item; }

void TGridGrpEdt::ItemFromRow(TQGrpField& Item) { (void)Item; }

bool TGridGrpEdt::DrawExtraCell(QPainter* Painter, const QRect& Rect, TColumn* Column) {
  (void)Painter;
  (void)Rect;
  (void)Column;
  return false;
}

// Posts with write-back off, so the caller applies the table once: ten rows cause one
// ApplyMarkTable, not ten. The flag ends as false, so do not call this inside another bulk step.
bool TGridGrpEdt::WriteEveryRow(const std::function<void()>& Write) {
  if (!MTable->Active() || MTable->IsEmpty()) return false;
  const TBookmark current = MTable->GetBookmark();
  FBulk = true;
  MTable->DisableControls();
  try {
    for (MTable->First(); !MTable->Eof(); MTable->Next()) {
      MTable->Edit();
      Write();
      MTable->Post();
    }
  } catch (...) {
    FBulk = false;
    MTable->GotoBookmark(current);
    MTable->EnableControls();
    throw;
  }
  FBulk = false;
  MTable->GotoBookmark(current);
  MTable->EnableControls();
  return true;
}

void TGridGrpEdt::SetAllMark(bool On) {
  if (WriteEveryRow([&] { MTableMark->SetAsString(On ? kOn : kOff); })) ApplyMarkTable();
}

// ==== TGridGrpEdtGrp ====

TGridGrpEdtGrp::TGridGrpEdtGrp(QWidget* Parent) : TGridGrpEdt(Parent) {
  setObjectName(QStringLiteral("GridGrpEdtGrp"));
  MTableAlled = MTable->CreateField(QStringLiteral("Alled"), ftInteger);
  MTableAlled->SetDisplayLabel(QStringLiteral("Всего"));
  MTableAlled->SetDisplayWidth(3);
  // Puts the column directly after the ticks.
  MTableAlled->SetIndex(MTableMark->Index() + 1);
  MTableCaption->SetDisplayLabel(QStringLiteral("Порядок группировки"));
  BtnAlled = new QAction(QStringLiteral("\"Всего\""), this);
  BtnAlled->setObjectName(QStringLiteral("BtnAlled"));
  BtnAlled->setToolTip(QStringLiteral("Выводить \"Всего по...\""));
  SetControlTag(BtnAlled, 2000);
  DMBmp->AssignItemImage(BtnAlled, 6, false);
  ButtonBar->insertAction(BtnAllOn, BtnAlled);
  connect(BtnAlled, &QAction::triggered, this, [this] { RunCommand([this] { ToggleAlled(); }); });
}

// Keeps the pointer, so the collection must live as long as it is bound. Null gives an empty list.
void TGridGrpEdtGrp::SetFields(TGroupedFields* Fields) {
  FFields = Fields;
  Refill();
}

void TGridGrpEdtGrp::GetColumns(QStringList& List) {
  List = {QStringLiteral(";Mark;3"), QStringLiteral(";Alled;3"), QStringLiteral("Порядок группировки;Caption;20")};
}

void TGridGrpEdtGrp::RowFromItem(TQGrpField& Item) {
  // The meaning is reversed: SelectOnly is stored as 0, a group with totals as 1. The cast holds
  // because ItemAt returns items of a TGroupedFields.
  MTableAlled->SetAsInteger(static_cast<TQGrouped&>(Item).SelectOnly ? 0 : 1);
}

void TGridGrpEdtGrp::ItemFromRow(TQGrpField& Item) {
  static_cast<TQGrouped&>(Item).SelectOnly = MTableAlled->AsInteger() == 0;
}

bool TGridGrpEdtGrp::DrawExtraCell(QPainter* Painter, const QRect& Rect, TColumn* Column) {
  if (!Column || Column->Field() != MTableAlled) return false;
  const int row = Grid->rowAt(Rect.center().y());
  // Read from the grid's model by the painted row; the field itself would give the value of the
  // active row for every line.
  const bool ticked = Grid->GridModel()->CellText(row, Column->Index()).trimmed() == QLatin1String("1");
  Painter->fillRect(Rect, Grid->palette().base());
  QStyleOptionButton option;
  // The box fits the row: height 20 with a 13 pixel indicator gives 13, height 12 gives 10.
  const int side = std::min(Rect.height() - 2, Grid->style()->pixelMetric(QStyle::PM_IndicatorWidth));
  option.rect = QRect(0, 0, side, side);
  option.rect.moveCenter(Rect.center());
  option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
  Grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, Painter, Grid);
  return true;
}

void TGridGrpEdtGrp::SetAllMark(bool On) {
  // Writes the totals column without applying it; the base call then sets the ticks and applies
  // both columns together. An empty table stops here.
  if (WriteEveryRow([&] { MTableAlled->SetAsInteger(On ? 1 : 0); })) TGridGrpEdt::SetAllMark(On);
}

void TGridGrpEdtGrp::ToggleAlled() {
  if (!MTable->Active() || MTable->IsEmpty()) return;
  MTable->Edit();
  MTableAlled->SetAsInteger(MTableAlled->AsInteger() == 0 ? 1 : 0);
  // This post is outside a bulk step, so AfterPost writes the change back.
  MTable->Post();
}

int TGridGrpEdtGrp::ItemCount() const { return FFields ? FFields->Count() : 0; }

// Needs no null check: callers pass an index below ItemCount or one found by FindItem, and neither
// exists without a collection.
TQGrpField* TGridGrpEdtGrp::ItemAt(int Index) const { return FFields->Items(Index); }

int TGridGrpEdtGrp::FindItem(const QString& FieldName) const {
  return FFields ? FFields->IndexOf(FFields->FindByFieldName(FieldName)) : -1;
}

void TGridGrpEdtGrp::MoveItem(int From, int To) { FFields->Move(From, To); }

// ==== TGridGrpEdtSum ====

TGridGrpEdtSum::TGridGrpEdtSum(QWidget* Parent) : TGridGrpEdt(Parent) {
  setObjectName(QStringLiteral("GridGrpEdtSum"));
  MTableCaption->SetDisplayLabel(QStringLiteral("Суммируемые поля"));
}

// This list has no column of its own, so the empty RowFromItem and ItemFromRow of the base do;
// order and ticks are what goes back.
void TGridGrpEdtSum::SetFields(TSummedFields* Fields) {
  FFields = Fields;
  Refill();
}

void TGridGrpEdtSum::GetColumns(QStringList& List) {
  List = {QStringLiteral(";Mark;3"), QStringLiteral("Суммируемые поля;Caption;20")};
}

int TGridGrpEdtSum::ItemCount() const { return FFields ? FFields->Count() : 0; }

TQGrpField* TGridGrpEdtSum::ItemAt(int Index) const { return FFields->Items(Index); }

int TGridGrpEdtSum::FindItem(const QString& FieldName) const {
  return FFields ? FFields->IndexOf(FFields->FindByFieldName(FieldName)) : -1;
}

void TGridGrpEdtSum::MoveItem(int From, int To) { FFields->Move(From, To); }
