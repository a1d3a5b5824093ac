#include "GridMTMark.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "DMBmp.h"
#include "GridToolBarStyle.h"
#include "MTable.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolBar>

TGridMTMark::TGridMTMark(QWidget* Parent) : TGridTools(Parent), FTable(std::make_unique<TMTable>()) {
  MTable = FTable.get();
  MTable->SetName(QStringLiteral("MTable"));
  MTable->CaseInsensitiveSort = false;
  MTable->DescendingSort = false;
  MTableSid = MTable->CreateField(QStringLiteral("Sid"), ftInteger);
  MTableSid->SetDisplayLabel(QStringLiteral("Системный номер"));
  MTableSid->SetVisible(false);
  MTableMark = MTable->CreateField(QStringLiteral("Mark"), ftString, 1);
  MTableMark->SetDisplayLabel(QStringLiteral(" "));
  MTableCaption = MTable->CreateField(QStringLiteral("Caption"), ftString, 255);
  MTableCaption->SetDisplayLabel(QStringLiteral(" "));
  MTableCaption->SetDisplayWidth(20);
  SetDataSet(MTable);

  BtnUp = AddBarButton("BtnUp", QStringLiteral("Вверх"), QStringLiteral("Передвинуть вверх"), 21);
  BtnDown = AddBarButton("BtnDown", QStringLiteral("Вниз"), QStringLiteral("Передвинуть вниз"), 20);
  BtnMark = AddBarButton("BtnMark", QStringLiteral("Отметить"), QStringLiteral("Отметить"), 0);
  BtnSelect->setText(QStringLiteral("Применить"));
  BtnSelect->setToolTip(QStringLiteral("Применить"));
  connect(BtnUp, &QAction::triggered, this, [this] { RunCommand([this] { MoveUp(); }); });
  connect(BtnDown, &QAction::triggered, this, [this] { RunCommand([this] { MoveDown(); }); });
  connect(BtnMark, &QAction::triggered, this, [this] { RunCommand([this] { BtnMarkClick(); }); });

  Grid->SetOptions(dgRowLines | dgConfirmDelete | dgCancelOnExit | dgIndicator | dgColLines | dgTabs | dgColumnResize |
                   dgTitles);
  Grid->SetMultiSelected(false);
  Grid->OnDrawColumnCell = [this](TAmbDBGrid*, QPainter* p, const QRect& rect, TColumn* column, TGridDrawState) {
    GridDrawColumnCell(p, rect, column);
  };
  Grid->OnAfterMouseDown = [this](TAmbDBGrid*, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    RunCommand([&] { GridAfterMouseDown(button, mods, x, y); });
  };
  Grid->viewport()->installEventFilter(this);

  // The buttons stand on the right whatever the program's toolbar look.
  TToolBarUserStyle::Set(ButtonBar, false);
  PanelGrid->addToolBar(Qt::RightToolBarArea, ButtonBar);
  ButtonBar->setOrientation(Qt::Vertical);
  SetActions(MakeActionSet({actSelect}));
}

TGridMTMark::~TGridMTMark() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

QAction* TGridMTMark::AddBarButton(const char* Name, const QString& Caption, const QString& Hint, int Picture) {
  auto* a = new QAction(Caption, this);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  SetControlTag(a, 2000);
  DMBmp->AssignItemImage(a, Picture, false);
  ButtonBar->insertAction(BtnSelect, a);
  return a;
}

void TGridMTMark::ParentSet() {
  TGridTools::ParentSet();
  MenuBar->setVisible(false);
}

// ---- the table ----

void TGridMTMark::PrepareQuery() {
  MTable->Close();
  MTable->Open();
  ReloadMarkTable();
  MTable->First();
  RefreshActionControls();
}

int TGridMTMark::Execute() {
  if (!isVisible()) PrepareQuery();
  return TGridTools::Execute();
}

void TGridMTMark::ReloadMarkTable() {
  if (MTable->Active()) MTable->DeleteAllRecords();
  FillMarkTable();
}

bool TGridMTMark::ExecuteAction(int Action) {
  if (Action != actSelect) return TGridTools::ExecuteAction(Action);
  ApplyMarkTable();
  SetModalResult(mrOk);
  return true;
}

bool TGridMTMark::MoveRow(int Delta, bool Relative) { return MTable->MoveCurrentRecord(Delta, Relative); }

bool TGridMTMark::IsMarkField(const TField* Field) const { return Field && Field == MTableMark; }

void TGridMTMark::ToggleMark(TField* Field) {
  if (!IsMarkField(Field) || !BtnMark->isEnabled() || !BtnMark->isVisible()) return;
  if (!MTable->Active() || MTable->IsEmpty()) return;
  MTable->Edit();
  try {
    Field->SetAsString(Field->AsString() == QLatin1String("*") ? QStringLiteral(" ") : QStringLiteral("*"));
  } catch (...) {
    // The table never stays in edit state.
    MTable->Post();
    throw;
  }
  MTable->Post();
}

void TGridMTMark::BtnMarkClick() { ToggleMark(Grid->SelectedField()); }

// ---- keys ----

bool TGridMTMark::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) return true;
  if (Key == Qt::Key_Escape) {
    if (MTable->State() != dsBrowse) return true;
    return TGridTools::GridKeyDown(Key, Shift);
  }
  if (Key == Qt::Key_Space && IsMarkField(Grid->SelectedField())) {
    if (MTable->State() == dsBrowse) ToggleMark(Grid->SelectedField());
    return true;
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

// ---- mouse ----

QRect TGridMTMark::CheckBoxRect(const QRect& Cell) const {
  const QRect inner = Cell.adjusted(1, 1, -1, -1);
  const int side = std::min(inner.width(), inner.height());
  QRect square(0, 0, side, side);
  square.moveCenter(inner.center());
  return square;
}

bool TGridMTMark::MarkAtMouse(int X, int Y) {
  if (!IsMarkField(Grid->SelectedField()) || !HasRecords()) return false;
  const QModelIndex index = Grid->indexAt(QPoint(X, Y));
  if (!index.isValid()) return false;
  TColumn* column = Grid->GridModel()->Column(index.column());
  if (!column || !IsMarkField(column->Field())) return false;
  if (!CheckBoxRect(Grid->visualRect(index)).contains(X, Y)) return false;
  ToggleMark(column->Field());
  return true;
}

void TGridMTMark::GridAfterMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  FDragArmed = false;
  const bool onCells = FPressOnCells;
  FPressOnCells = false;
  if (!Grid->isVisible() || !Grid->isEnabled() || Button != Qt::LeftButton || Shift != Qt::NoModifier) return;
  if (!HasRecords()) return;
  if (onCells && Grid->indexAt(QPoint(X, Y)).isValid() && MarkAtMouse(X, Y)) return;
  // The title row is the grid's header, never a press on the cells.
  FDragArmed = onCells;
  FPressPos = QPoint(X, Y);
}

void TGridMTMark::GridStartDrag() {
  FDragStart = MTable->RecNo();
  FDragging = true;
}

void TGridMTMark::GridDragOver(int X, int Y, bool& Accept) {
  (void)X;
  Accept = Y >= 0;  // above the cells lies the title row
  const int rows = MTable->RowCount();
  if (rows == 0) return;
  const int under = Grid->rowAt(Y);
  const int current = MTable->CurrentRow();
  if (under >= 0) {
    if (under != current) MTable->MoveBy(under - current);
  } else if (Y < 0 || current == 0) {
    MTable->MoveBy(-1);
  } else {
    MTable->MoveBy(1);
  }
}

void TGridMTMark::GridEndDrag(int X, int Y) {
  FDragging = false;
  if (!Grid->indexAt(QPoint(X, Y)).isValid()) return;
  const int current = MTable->RecNo();
  if (current != FDragStart) MoveRow(FDragStart - current, false);
}

bool TGridMTMark::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid->viewport()) {
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
        FPressOnCells = true;
        break;
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(Event);
        const QPoint p = me->position().toPoint();
        if (FDragging) {
          bool accept = true;
          RunCommand([&] { GridDragOver(p.x(), p.y(), accept); });
          Grid->viewport()->setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
          return true;
        }
        if (FDragArmed && (me->buttons() & Qt::LeftButton) &&
            (p - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
          FDragArmed = false;
          RunCommand([this] { GridStartDrag(); });
          return true;
        }
        break;
      }
      case QEvent::MouseButtonRelease:
        FDragArmed = false;
        if (FDragging) {
          const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
          Grid->viewport()->unsetCursor();
          RunCommand([&] { GridEndDrag(p.x(), p.y()); });
          return true;
        }
        break;
      default:
        break;
    }
  }
  return TGridTools::eventFilter(Watched, Event);
}

// ---- drawing ----

void TGridMTMark::GridDrawColumnCell(QPainter* Painter, const QRect& Rect, TColumn* Column) {
  if (!Column || !IsMarkField(Column->Field())) return;
  const int row = Grid->rowAt(Rect.center().y());
  const bool ticked =
      Grid->GridModel()->CellText(row, Column->Index()).compare(QLatin1String("*"), Qt::CaseInsensitive) == 0;
  Painter->fillRect(Rect, Grid->palette().base());
  QStyleOptionButton option;
  option.rect = CheckBoxRect(Rect);
  const int side = std::min(option.rect.height(), Grid->style()->pixelMetric(QStyle::PM_IndicatorWidth));
  const QPoint centre = option.rect.center();
  option.rect.setSize(QSize(side, side));
  option.rect.moveCenter(centre);
  option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
  Grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, Painter, Grid);
}
