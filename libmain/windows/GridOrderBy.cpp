/*
 * Edits a sort order as a table of check boxes. SetOrder stores the order and fills one row per
 * item; the user then marks and moves rows, and ApplyMarkTable carries sequence, direction and
 * activity back into the same items. Until that call the order stays untouched.
 */
#include "GridOrderBy.h"

#include "AmbDBGrid.h"
#include "GridTemplate.h"
#include "MTable.h"
#include "SetOrder.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>

TGridOrderBy::TGridOrderBy(QWidget* Parent) : TGridMTMark(Parent) {
  setObjectName(QStringLiteral("GridOrderBy"));
  setWindowTitle(QStringLiteral("Сортировка"));
  MTableMark->SetDisplayLabel(QStringLiteral("Вкл"));
  MTableDesc = MTable->CreateField(QStringLiteral("Desc"), ftString, 1);
  MTableDesc->SetDisplayLabel(QStringLiteral("Обратная"));
  MTableDesc->SetIndex(MTableMark->Index() + 1);
  MTableCaption->SetDisplayLabel(QStringLiteral("Колонка"));
  BtnMark->setText(QStringLiteral("Вкл/Выкл"));
  MenuBar->setVisible(false);
  Grid->SetReadOnly(true);
  Grid->setContextMenuPolicy(Qt::NoContextMenu);
  GridTemplate->Version = 1;
  resize(420, 300);
}

TGridOrderBy::~TGridOrderBy() = default;

// Counting both fields as marks lets the mark handling inherited from the base serve the direction
// column too.
bool TGridOrderBy::IsMarkField(const TField* Field) const {
  return Field && (Field == MTableMark || Field == MTableDesc);
}

void TGridOrderBy::SetOrder(TSetOrder* Order) {
  // The order must be set before the fill, since FillMarkTable does nothing without one.
  FOrder = Order;
  PrepareQuery();
  // The columns fit their contents once, when the window is filled.
  GridTemplate->AutoFitColumns();
}

void TGridOrderBy::FillMarkTable() {
  if (!FOrder) return;
  const auto mark = [](bool on) { return Variant(on ? QStringLiteral("*") : QStringLiteral(" ")); };
  for (int i = 0; i < FOrder->GetCount(); ++i) {
    const TOrderItem* item = FOrder->Items(i);
    MTable->Append();
    MTableSid->SetAsInteger(i);
    MTableMark->SetValue(mark(item->Active));
    MTableDesc->SetValue(mark(item->Desc));
    MTableCaption->SetAsString(item->Caption);
    MTable->Post();
  }
}

void TGridOrderBy::ApplyMarkTable() {
  if (!FOrder) return;
  MTable->CheckBrowseMode();
  // The items in the table's order, the marked ones first.
  struct TRow {
    int Sid;
    bool Mark;
    bool Desc;
  };
  std::vector<TRow> marked, others;
  for (int row = 0; row < MTable->RowCount(); ++row) {
    TActiveRowScope scope(*MTable, row);
    const TRow r{MTableSid->AsInteger(), MTableMark->AsString() == QLatin1String("*"),
                 MTableDesc->AsString() == QLatin1String("*")};
    (r.Mark ? marked : others).push_back(r);
  }
  marked.insert(marked.end(), others.begin(), others.end());
  // Sid is the item's position when the window was filled.
  std::vector<TOrderItem*> items;
  // The pointers are collected before anything moves, because MoveTo shifts positions and Sid
  // refers to the old ones. With items A, B, C and table rows C marked, A unmarked, B marked, the
  // result is C at 0, B at 1 and A at 2.
  for (int i = 0; i < FOrder->GetCount(); ++i) items.push_back(FOrder->Items(i));
  int next = 0;
  for (const TRow& r : marked) {
    // Rows whose position no longer exists in the order are skipped.
    if (r.Sid < 0 || r.Sid >= int(items.size())) continue;
    TOrderItem* item = items[size_t(r.Sid)];
    item->Desc = r.Desc;
    item->MoveTo(next++);
    item->Active = r.Mark;
  }
}
