/*
 * Shows a table in a grid beside a vertical toolbar, where rows can be ticked, moved and applied.
 * A tick is the text "*" in the field Mark; the draw handler paints it as a check box, while the
 * mouse, the Space key and BtnMark change it through ToggleMark. The grid gets its data source in
 * OpenTable, not in the constructor. ReloadMarkTable empties the table and has FillMarkTable fill
 * it again, and BtnSelect ends the dialog through ApplyMarkTable.
 */
#include "MarkTableForm.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "MTable.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolBar>

namespace amb {

// FSource is built from FTable, so the class must declare FTable first.
TMarkTableForm::TMarkTableForm(QWidget* Parent)
    : TAmbForm(Parent), FTable(std::make_unique<TMTable>()), FSource(std::make_unique<TDataSource>(FTable.get())) {
  FTable->SetName(QStringLiteral("MTable"));
  FTable->CreateField(QStringLiteral("Sid"), ftInteger)->SetVisible(false);
  FTable->FieldByName(QStringLiteral("Sid"))->SetDisplayLabel(QStringLiteral("Системный номер"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FGrid = new TAmbDBGrid(this);
  FGrid->setObjectName(QStringLiteral("Grid"));
  FGrid->SetOptions(dgRowLines | dgConfirmDelete | dgCancelOnExit | dgIndicator | dgColLines | dgTabs |
                    dgColumnResize | dgTitles | dgEditing);
  FGrid->installEventFilter(this);
  layout->addWidget(FGrid, 1);
  FToolBar = new QToolBar(this);
  FToolBar->setObjectName(QStringLiteral("ToolBar"));
  FToolBar->setOrientation(Qt::Vertical);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(FToolBar);
  const auto add = [this](const char* name, const QString& caption, const QString& hint) {
    QAction* a = FToolBar->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    a->setProperty("Tag", 2000);
    if (QWidget* w = FToolBar->widgetForAction(a)) w->setObjectName(QLatin1String(name));
    return a;
  };
  BtnUp = add("BtnUp", QStringLiteral("Вверх"), QStringLiteral("Передвинуть вверх"));
  BtnDown = add("BtnDown", QStringLiteral("Вниз"), QStringLiteral("Передвинуть вниз"));
  BtnMark = add("BtnMark", QStringLiteral("Отметить"), QStringLiteral("Отметить"));
  BtnSelect = add("BtnSelect", QStringLiteral("Применить"), QStringLiteral("Применить"));
  BtnSelect->setProperty("Tag", 1005);
  connect(BtnUp, &QAction::triggered, this, [this] { MoveUp(); });
  connect(BtnDown, &QAction::triggered, this, [this] { MoveDown(); });
  connect(BtnMark, &QAction::triggered, this, [this] { ToggleMark(FGrid->SelectedField()); });
  connect(BtnSelect, &QAction::triggered, this, [this] {
    try {
      ApplyMarkTable();
      // Reached only when ApplyMarkTable did not throw; after an error the form stays open with
      // its marks.
      SetModalResult(mrOk);
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  FGrid->OnDrawColumnCell = [this](TAmbDBGrid* grid, QPainter* p, const QRect& rect, TColumn* column, TGridDrawState) {
    TField* f = column->Field();
    if (!IsMarkField(f)) return;
    // Takes the text of the row being painted from the model, since the field itself speaks for
    // the current record.
    const bool ticked = grid->GridModel()->CellText(grid->rowAt(rect.center().y()), column->Index()).trimmed() == QLatin1String("*");
    p->fillRect(rect, grid->palette().base());
    QStyleOptionButton opt;
    // Leaves a pixel above and below: with an indicator width of 13, a row 20 high gives 13 and a
    // row 12 high gives 10.
    const int side = std::min(rect.height() - 2, grid->style()->pixelMetric(QStyle::PM_IndicatorWidth));
    opt.rect = QRect(0, 0, side, side);
    opt.rect.moveCenter(rect.center());
    opt.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, grid);
  };
  FGrid->OnAfterMouseDown = [this](TAmbDBGrid* grid, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    if (button != Qt::LeftButton || mods != Qt::NoModifier) return;
    const QModelIndex idx = grid->indexAt(QPoint(x, y));
    if (!idx.isValid()) return;
    TColumn* column = grid->GridModel()->Column(idx.column());
    if (!column || !IsMarkField(column->Field())) return;
    // Only a click on the check box itself.
    const QRect cell = grid->visualRect(idx);
    // The hit area is a centred square as high as the cell: in a cell 100 wide and 20 high at x 0,
    // it spans x 40 to 59.
    QRect square(0, 0, cell.height(), cell.height());
    square.moveCenter(cell.center());
    if (square.contains(x, y)) ToggleMark(column->Field());
  };
}

// The grid is a child widget and outlives the members, so it must drop FSource before that is
// destroyed.
TMarkTableForm::~TMarkTableForm() {
  FGrid->SetDataSource(nullptr);
}

void TMarkTableForm::OpenTable() {
  FTable->Open();
  FGrid->SetDataSource(FSource.get());
}

// Accepts null, so callers can pass the selected field unchecked.
bool TMarkTableForm::IsMarkField(const TField* Field) const {
  return Field && Field->FieldName().compare(QLatin1String("Mark"), Qt::CaseInsensitive) == 0;
}

// Works on a closed table too: nothing is deleted then, and First runs only if the table is open
// after the fill. Controls are enabled again on both paths.
void TMarkTableForm::ReloadMarkTable() {
  if (FTable->Active()) FTable->DeleteAllRecords();
  FTable->DisableControls();
  try {
    FillMarkTable();
  } catch (...) {
    FTable->EnableControls();
    throw;
  }
  FTable->EnableControls();
  if (FTable->Active()) FTable->First();
}

// The state of BtnMark governs the mouse and the Space key as well: disabling or hiding the button
// stops ticking altogether.
void TMarkTableForm::ToggleMark(TField* Field) {
  if (!IsMarkField(Field) || !BtnMark->isEnabled() || !BtnMark->isVisible() || !FTable->Active() || FTable->IsEmpty())
    return;
  try {
    FTable->Edit();
    // Trimming makes an empty value and " " both count as unticked, so either turns into "*", and
    // "*" turns into " ".
    Field->SetAsString(Field->AsString().trimmed() == QLatin1String("*") ? QStringLiteral(" ") : QStringLiteral("*"));
  } catch (...) {
    // Ends the edit state before the error travels on; if Edit itself failed, there is nothing to
    // post.
    if (FTable->State() == dsEdit) FTable->Post();
    throw;
  }
  FTable->Post();
}

// An error is reported here and comes back as false, so no exception reaches the caller.
bool TMarkTableForm::MoveRow(int Delta, bool Relative) {
  try {
    return FTable->MoveCurrentRecord(Delta, Relative);
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
    return false;
  }
}

bool TMarkTableForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Enter is swallowed while no cell editor is open; during editing it goes on to the grid.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !FGrid->IsEditing())
      return true;
    if (key->key() == Qt::Key_Space && IsMarkField(FGrid->SelectedField())) {
      // Space toggles only while the table is browsing, but on a mark column the key is consumed
      // in any state.
      if (FTable->State() == dsBrowse) {
        try {
          ToggleMark(FGrid->SelectedField());
        } catch (...) {
          // Qt does not support exceptions leaving an event handler, so the error is reported on
          // the spot.
          TAmbApplication::HandleException(std::current_exception());
        }
      }
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

}  // namespace amb
