#include "GridOrderBy.h"

#include "AmbDBGrid.h"
#include "GridTemplate.h"
#include "MTable.h"
#include "SetOrder.h"

#include <QtWidgets/QToolBar>

TGridOrderBy::TGridOrderBy(QWidget* Parent) : amb::TMarkTableForm(Parent) {
  setObjectName(QStringLiteral("GridOrderBy"));
  setWindowTitle(QStringLiteral("Сортировка"));
  TMTable* t = MTable();
  t->CreateField(QStringLiteral("Mark"), ftString, 1)->SetDisplayLabel(QStringLiteral("Вкл"));
  t->CreateField(QStringLiteral("Desc"), ftString, 1)->SetDisplayLabel(QStringLiteral("Обратная"));
  TField* caption = t->CreateField(QStringLiteral("Caption"), ftString, 255);
  caption->SetDisplayLabel(QStringLiteral("Колонка"));
  caption->SetDisplayWidth(20);
  BtnMark->setText(QStringLiteral("Вкл/Выкл"));
  Grid()->SetReadOnly(true);
  Grid()->setContextMenuPolicy(Qt::NoContextMenu);
  FTemplate = new TGridTemplate(this);
  FTemplate->setObjectName(QStringLiteral("GridTemplate"));
  FTemplate->Version = 1;
  OpenTable();
  resize(420, 300);
}

TGridOrderBy::~TGridOrderBy() = default;

bool TGridOrderBy::IsMarkField(const TField* Field) const {
  return Field && (Field->FieldName().compare(QLatin1String("Mark"), Qt::CaseInsensitive) == 0 ||
                   Field->FieldName().compare(QLatin1String("Desc"), Qt::CaseInsensitive) == 0);
}

void TGridOrderBy::SetOrder(TSetOrder* Order) {
  FOrder = Order;
  ReloadMarkTable();
  // The columns fit their contents once, when the window is filled.
  FTemplate->SetGrid(Grid());
  FTemplate->AutoFitColumns();
}

void TGridOrderBy::FillMarkTable() {
  if (!FOrder) return;
  TMTable* t = MTable();
  for (int i = 0; i < FOrder->GetCount(); ++i) {
    const TOrderItem* item = FOrder->Items(i);
    t->AppendRecord({Variant(i), Variant(item->Active ? QStringLiteral("*") : QStringLiteral(" ")),
                     Variant(item->Desc ? QStringLiteral("*") : QStringLiteral(" ")), Variant(item->Caption)});
  }
}

void TGridOrderBy::ApplyMarkTable() {
  if (!FOrder) return;
  TMTable* t = MTable();
  t->CheckBrowseMode();
  // The items in the table's order, the marked ones first.
  struct TRow {
    int Sid;
    bool Mark;
    bool Desc;
  };
  std::vector<TRow> marked, others;
  for (int row = 0; row < t->RowCount(); ++row) {
    TActiveRowScope scope(*t, row);
    const TRow r{t->FieldByName(QStringLiteral("Sid"))->AsInteger(),
                 t->FieldByName(QStringLiteral("Mark"))->AsString().trimmed() == QLatin1String("*"),
                 t->FieldByName(QStringLiteral("Desc"))->AsString().trimmed() == QLatin1String("*")};
    (r.Mark ? marked : others).push_back(r);
  }
  marked.insert(marked.end(), others.begin(), others.end());
  // Sid is the item's position when the window was filled.
  std::vector<TOrderItem*> items;
  for (int i = 0; i < FOrder->GetCount(); ++i) items.push_back(FOrder->Items(i));
  int next = 0;
  for (const TRow& r : marked) {
    if (r.Sid < 0 || r.Sid >= int(items.size())) continue;
    TOrderItem* item = items[size_t(r.Sid)];
    item->Desc = r.Desc;
    item->MoveTo(next++);
    item->Active = r.Mark;
  }
}
