/*
 * Edits a grid's columns as table rows, one row per column, where the row order is the column
 * order. FillMarkTable loads the rows; a posted edit, a moved row or "Показать все" sends the
 * whole table back through ApplyMarkTable. A plain grid has its columns and template entries
 * cleared and rebuilt, while a tree window's columns are changed in place. FBulk marks posts made
 * by the code itself, for which the post handlers neither check nor apply anything.
 */
#include "GridColsSet.h"

#include "AmbApplication.h"
#include "AmbDX.h"
#include "TreeCustomDataSet.h"
#include "ColorText.h"
#include "DMBmp.h"
#include "GridTemplate.h"
#include "MTable.h"
#include "Prompter.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QToolBar>
#include <algorithm>
#include <cstdlib>

namespace {

const QString kWidthMessage = QStringLiteral("Ширина должна быть между 0 и 1000");

// Empty text and text that StringToColor rejects both give def, so a bad colour entry stops
// neither painting nor applying.
TColor ColorOrDefault(const QString& text, TColor def) {
  try {
    return text.trimmed().isEmpty() ? def : StringToColor(text.trimmed());
  } catch (const EConvertError&) {
    return def;
  }
}

}  // namespace

// Held in a variable, so another chooser can be put in its place. False means cancelled, and the
// colour is then left unchanged.
std::function<bool(TColor&, QWidget*)> TGridColsSet::ChooseColor = [](TColor& color, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(color), parent);
  if (!chosen.isValid()) return false;
  color = QColorToColor(chosen);
  return true;
};

// ==== TAmbDBColorInplaceEdit ====

TAmbDBColorInplaceEdit::TAmbDBColorInplaceEdit(TAmbDBGrid* Grid, TColumn* Column, QWidget* Parent)
    : TAmbDBInplaceEdit(Grid, Column, Parent, esEllipsis) {
  setObjectName(QStringLiteral("AmbDBColorInplaceEdit"));
  UpdateContents();
}

void TAmbDBColorInplaceEdit::UpdateContents() {
  // The colour alone: the text takes the background's colour and cannot be typed over.
  const QColor color = ColorToQColor(ColorOrDefault(text(), clWindow), &Grid()->palette());
  QPalette pal = palette();
  pal.setColor(QPalette::Base, color);
  pal.setColor(QPalette::Text, color);
  // Selected text needs the same colour, or selecting it would make the colour's name readable.
  pal.setColor(QPalette::Highlight, color);
  pal.setColor(QPalette::HighlightedText, color);
  setPalette(pal);
  setReadOnly(true);
}

// ==== TGridColsSet ====

TGridColsSet::TGridColsSet(QWidget* Parent) : TGridMTMark(Parent) {
  setObjectName(QStringLiteral("GridColsSet"));
  setWindowTitle(QStringLiteral("Настройка колонок"));
  MTableFName = MTable->CreateField(QStringLiteral("FName"), ftString, 255);
  // Hidden from the user but essential: it is the field name by which a row is tied back to its
  // grid or tree column.
  MTableFName->SetVisible(false);
  MTableFName->SetIndex(MTableSid->Index() + 1);
  MTableCaption->SetDisplayLabel(QStringLiteral("Колонка"));
  MTableCaption->SetDisplayWidth(30);
  // Worked out after FName has been moved, so the two SetIndex calls must keep this order.
  MTableCaption->SetIndex(MTableFName->Index() + 1);
  MTableMark->SetSize(2);
  MTableMark->SetDisplayLabel(QStringLiteral("Видна"));
  MTableColWidth = MTable->CreateField(QStringLiteral("ColWidth"), ftInteger);
  MTableColWidth->SetDisplayLabel(QStringLiteral("Ширина"));
  MTableTextColor = MTable->CreateField(QStringLiteral("TextColor"), ftString, 50);
  MTableTextColor->SetDisplayLabel(QStringLiteral("Цвет текста"));
  MTableFonColor = MTable->CreateField(QStringLiteral("FonColor"), ftString, 50);
  MTableFonColor->SetDisplayLabel(QStringLiteral("Цвет фона"));
  BtnAll = new QAction(QStringLiteral("Показать все"), this);
  BtnAll->setObjectName(QStringLiteral("BtnAll"));
  DMBmp->AssignItemImage(BtnAll, 16, false);
  ButtonBar->insertAction(BtnSelect, BtnAll);
  connect(BtnAll, &QAction::triggered, this, [this] { RunCommand([this] { ShowAll(); }); });
  // Every change applies at once: no standard action, nothing to confirm.
  SetActions(TActionSet());

  // Widths and colours are edited in place; the rest of the row is read-only.
  Grid->SetOptions(Grid->Options() | dgEditing);
  Grid->OnCanEditShow = [this](TAmbDBGrid* g, bool& enabled) {
    const TField* f = g->SelectedField();
    // Only narrows the decision: a refusal already in enabled stays a refusal.
    enabled = enabled && f && (f == MTableColWidth || IsColorField(f));
  };
  Grid->InplaceEditorClass = [this](TAmbDBGrid* g, TColumn* column, QWidget* parent) -> TAmbDBInplaceEdit* {
    if (IsColorField(column ? column->Field() : nullptr)) return new TAmbDBColorInplaceEdit(g, column, parent);
    return new TAmbDBInplaceEdit(g, column, parent);
  };
  Grid->OnEditButtonClick = [this](TAmbDBGrid*) { RunCommand([this] { ChooseCellColor(); }); };
  // The handler present before is kept and called for the columns that show no colour; replacing
  // it outright would lose its drawing.
  const auto drawMarks = Grid->OnDrawColumnCell;
  Grid->OnDrawColumnCell = [this, drawMarks](TAmbDBGrid* g, QPainter* p, const QRect& rect, TColumn* column,
                                             TGridDrawState state) {
    if (IsColorField(column->Field())) {
      // The text comes from the row being painted, found by the middle of the cell. The table's
      // fields would give the current row's colour instead.
      const QString text = g->GridModel()->CellText(g->rowAt(rect.center().y()), column->Index());
      p->fillRect(rect.adjusted(1, 1, -1, -1), ColorToQColor(ColorOrDefault(text, clWindow), &g->palette()));
      return;
    }
    if (drawMarks) drawMarks(g, p, rect, column, state);
  };
  // Enter in a cell editor posts the row.
  connect(Grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    // Closing an editor without a pending edit posts nothing, so the columns are not rebuilt for
    // it.
    if (MTable->State() != dsEdit) return;
    RunCommand([this] { MTable->Post(); });
  });
  MTable->BeforePost = [this](TDataSet&) {
    if (FBulk) return;
    const bool visible = MTableMark->AsString().trimmed() == QLatin1String("*");
    const int width = MTableColWidth->AsInteger();
    // A visible column needs a width from 1 to 999. A hidden one may have 0, and only the upper
    // limit applies to it.
    if ((visible && width < 1) || width > 999) {
      ShowMessage(kWidthMessage);
      // Leaves the post before it completes, so AfterPost does not carry the refused width to the
      // grid.
      throw EAbort();
    }
  };
  MTable->AfterPost = [this](TDataSet&) {
    // One changed cell reapplies the whole table, because ApplyMarkTable works on complete rows
    // and their order.
    if (!FBulk) ApplyMarkTable();
  };
  DataSource->OnDataChange = [this](TDataSource&, TField*) { UpdateMarkButton(); };
  resize(520, 360);
}

TGridColsSet::~TGridColsSet() {
  // The handlers capture this object and use its members. They are cleared so that the base class
  // cannot fire them while it is being torn down.
  MTable->BeforePost = nullptr;
  MTable->AfterPost = nullptr;
  DataSource->OnDataChange = nullptr;
}

bool TGridColsSet::IsColorField(const TField* Field) const {
  return Field && (Field == MTableTextColor || Field == MTableFonColor);
}

void TGridColsSet::SetTemplate(TGridTemplate* Template) {
  FTemplate = Template;
  PrepareQuery();
  UpdateMarkButton();
}

void TGridColsSet::SetListWindow(TGridCustomDataSet* Window) {
  // Must be set before SetTemplate, since FillMarkTable and ApplyMarkTable choose the tree or grid
  // path by it. It is null for any window that is not a tree.
  FTreeWindow = qobject_cast<TTreeCustomDataSet*>(Window);
  SetTemplate(Window ? Window->GridTemplate : nullptr);
}

void TGridColsSet::FillTreeRows() {
  TAmbdxDBTreeList* tree = FTreeWindow->Tree;
  // The window's own columns: those its column list names.
  QStringList own;
  for (const QString& line : FTreeWindow->ColumnList) {
    if (line.trimmed().isEmpty()) continue;
    QString title, field;
    int width = 0, index = -1;
    bool visible = true;
    TColor text = clWindowText, back = clWindow;
    ParseColumnLine(line.trimmed(), 1, title, field, width, index, visible, text, back);
    // Kept in lower case to match the comparison below. A tree column missing from this list gets
    // no row and so is not offered for editing.
    own << field.toLower();
  }
  // Otherwise the first Post would run ApplyTreeRows on a half-filled table and reorder the
  // columns this loop is still reading.
  FBulk = true;
  try {
    for (int i = 0; i < tree->ColumnCount(); ++i) {
      TTreeListColumn* c = tree->Columns(i);
      if (!own.contains(c->FieldName().toLower())) continue;
      MTable->Append();
      MTableSid->SetAsInteger(c->ID());
      MTableFName->SetAsString(c->FieldName());
      MTableCaption->SetAsString(c->Caption());
      MTableMark->SetAsString(c->Visible() ? QStringLiteral("*") : QString());
      MTableColWidth->SetAsInteger(c->Width());
      MTableTextColor->SetAsString(ColorToString(c->FontColor()));
      MTableFonColor->SetAsString(ColorToString(c->Color()));
      MTable->Post();
    }
  } catch (...) {
    FBulk = false;
    throw;
  }
  FBulk = false;
}

void TGridColsSet::ApplyTreeRows() {
  TAmbdxDBTreeList* tree = FTreeWindow->Tree;
  TMTable* t = MTable;
  // The end call must follow on both paths, so the exception branch repeats it before rethrowing.
  tree->TreeModel()->BeginColumnsUpdate();
  try {
    for (int row = 0; row < t->RowCount(); ++row) {
      // Makes the field objects read this row for the length of the loop body.
      TActiveRowScope scope(*t, row);
      TTreeListColumn* c = tree->FindColumnByFieldName(MTableFName->AsString());
      if (!c) continue;
      c->SetCaption(MTableCaption->AsString());
      c->SetWidth(MTableColWidth->AsInteger());
      c->SetVisible(MTableMark->AsString().trimmed() == QLatin1String("*"));
      c->SetFontColor(ColorOrDefault(MTableTextColor->AsString(), clWindowText));
      c->SetColor(ColorOrDefault(MTableFonColor->AsString(), clWindow));
      // The row number becomes the column position, which is how MoveRow changes the order in the
      // tree.
      c->SetIndex(row);
    }
  } catch (...) {
    tree->TreeModel()->EndColumnsUpdate();
    throw;
  }
  tree->TreeModel()->EndColumnsUpdate();
}

void TGridColsSet::FillMarkTable() {
  if (FTreeWindow) {
    FillTreeRows();
    return;
  }
  IAmbDBGrid* g = FTemplate ? FTemplate->GridIntf() : nullptr;
  if (!g) return;
  const int charWidth = FTemplate->CharWidth();
  // Without the flag, the first Post would make ApplyMarkTable clear the grid and rebuild it from
  // the single row present: a grid of three columns would be left with one.
  FBulk = true;
  try {
    for (int i = 0; i < g->GetColumnCount(); ++i) {
      QString name, caption;
      g->GetColumnFieldName(i, name);
      g->GetColumnCaption(i, caption);
      const bool visible = g->GetColumnVisible(i);
      // A visible column gives its real width. A hidden one takes its template width without sign,
      // capped at MaxWidth characters: with charWidth 7 and MaxWidth 40, a stored -90 gives 90 and
      // 400 gives 280. Without a template entry, a field 10 characters wide gives 70, and a column
      // without a field takes the grid's default.
      int width;
      if (visible) {
        width = g->GetColumnWidth(i);
      } else if (const TColTemplate* e = FTemplate->FindColTemplate(name)) {
        width = std::min(std::abs(e->Width), charWidth * FTemplate->MaxWidth);
      } else if (TField* f = g->GetColumnField(i)) {
        width = f->DisplayWidth() * charWidth;
      } else {
        width = g->GetColumnDefaultWidth(i);
      }
      MTable->Append();
      MTableSid->SetAsInteger(g->GetColumn(i)->ID());
      MTableFName->SetAsString(name);
      MTableCaption->SetAsString(caption);
      MTableMark->SetAsString(visible ? QStringLiteral("*") : QString());
      MTableColWidth->SetAsInteger(width);
      MTableTextColor->SetAsString(ColorToString(g->GetColumnFontColor(i)));
      MTableFonColor->SetAsString(ColorToString(g->GetColumnColor(i)));
      MTable->Post();
    }
  } catch (...) {
    // A flag left on would keep the user's later edits from being checked or applied.
    FBulk = false;
    throw;
  }
  FBulk = false;
}

void TGridColsSet::ApplyMarkTable() {
  if (FTreeWindow) {
    ApplyTreeRows();
    return;
  }
  IAmbDBGrid* g = FTemplate ? FTemplate->GridIntf() : nullptr;
  if (!g) return;
  TMTable* t = MTable;
  // Read before ClearColumns, as the selection cannot be relied on once the columns are gone.
  const int selected = g->GetSelectedIndex();
  // The template is emptied along with the grid and refilled in the same loop, so both end up with
  // the same columns in the same order.
  FTemplate->ClearEntries();
  g->BeginColumnsUpdate();
  try {
    g->ClearColumns();
    for (int row = 0; row < t->RowCount(); ++row) {
      TActiveRowScope scope(*t, row);
      TColTemplate e;
      e.Title = MTableCaption->AsString();
      e.FieldName = MTableFName->AsString();
      e.Width = MTableColWidth->AsInteger();
      e.Visible = MTableMark->AsString().trimmed() == QLatin1String("*");
      e.TextColor = ColorOrDefault(MTableTextColor->AsString(), clWindowText);
      e.FonColor = ColorOrDefault(MTableFonColor->AsString(), clWindow);
      g->AddColumn();
      // The column just added is the last one: after the third AddColumn the index is 2.
      e.Index = g->GetColumnCount() - 1;
      g->SetColumnFieldName(e.Index, e.FieldName);
      g->SetColumnCaption(e.Index, e.Title);
      g->SetColumnWidth(e.Index, e.Width);
      g->SetColumnVisible(e.Index, e.Visible);
      g->SetColumnFontColor(e.Index, e.TextColor);
      g->SetColumnColor(e.Index, e.FonColor);
      FTemplate->AddEntry(e);
    }
  } catch (...) {
    g->EndColumnsUpdate();
    throw;
  }
  g->EndColumnsUpdate();
  FTemplate->SortEntries();
  // An old selection of 5 in a grid that now has 3 columns becomes 2. The count is tested first
  // because std::clamp requires the upper bound not to be below the lower.
  if (g->GetColumnCount() > 0) g->SetSelectedIndex(std::clamp(selected, 0, g->GetColumnCount() - 1));
}

void TGridColsSet::ToggleMark(TField* Field) {
  if (!IsMarkField(Field) || !MTable->Active() || MTable->IsEmpty()) return;
  // The last visible column stays.
  if (Field->AsString().trimmed() == QLatin1String("*")) {
    // The row to be unmarked is counted too, so a result of 1 means it is the only visible column
    // and the toggle is refused.
    int visible = 0;
    for (int row = 0; row < MTable->RowCount(); ++row) {
      TActiveRowScope scope(*MTable, row);
      if (Field->AsString().trimmed() == QLatin1String("*")) ++visible;
    }
    if (visible < 2) return;
  }
  TGridMTMark::ToggleMark(Field);
  UpdateMarkButton();
}

bool TGridColsSet::MoveRow(int Delta, bool Relative) {
  const bool moved = TGridMTMark::MoveRow(Delta, Relative);
  // A move that the base class refuses leaves the grid's columns alone.
  if (moved) ApplyMarkTable();
  return moved;
}

void TGridColsSet::GridDblClick() {
  const TField* f = Grid->SelectedField();
  // Only width and colour cells open an editor on double click; other cells ignore it.
  if (f != MTableColWidth && !IsColorField(f)) return;
  // The view's own edit slot: the grid still decides whether the cell may be edited now.
  if (const QModelIndex cell = Grid->currentIndex(); cell.isValid()) static_cast<QAbstractItemView*>(Grid)->edit(cell);
}

void TGridColsSet::ShowAll() {
  TMTable* t = MTable;
  if (!t->Active()) return;
  const TBookmark current = t->GetBookmark();
  // The rows are posted without applying, and the grid is rebuilt once at the end. With ten
  // columns it would otherwise be rebuilt ten times.
  FBulk = true;
  t->DisableControls();
  try {
    for (t->First(); !t->Eof(); t->Next()) {
      t->Edit();
      MTableMark->SetAsString(QStringLiteral("*"));
      t->Post();
    }
  } catch (...) {
    FBulk = false;
    t->EnableControls();
    throw;
  }
  // The cursor goes back before the controls are enabled, so the user does not see it run through
  // the rows.
  if (t->BookmarkValid(current)) t->GotoBookmark(current);
  FBulk = false;
  t->EnableControls();
  ApplyMarkTable();
  UpdateMarkButton();
}

void TGridColsSet::ChooseCellColor() {
  TField* f = Grid->SelectedField();
  if (!IsColorField(f) || !MTable->Active() || MTable->IsEmpty()) return;
  // The chooser opens on the cell's present colour, or on the usual text or background colour when
  // the cell holds none.
  TColor color = ColorOrDefault(f->AsString(), f == MTableTextColor ? clWindowText : clWindow);
  if (!ChooseColor || !ChooseColor(color, this)) return;
  // The open editor still holds the old colour text, so it is closed before the new value is
  // written.
  Grid->HideEditor();
  MTable->Edit();
  f->SetAsString(ColorToString(color));
  // AfterPost carries the new colour to the grid at once.
  MTable->Post();
}

void TGridColsSet::UpdateMarkButton() {
  if (!MTable->Active() || MTable->IsEmpty()) return;
  // The caption names what a click would do: a row marked "*" offers "Убрать", an unmarked one
  // "Показать". OnDataChange calls this, so the caption follows the current row.
  const bool visible = MTableMark->AsString().trimmed() == QLatin1String("*");
  BtnMark->setText(visible ? QStringLiteral("Убрать") : QStringLiteral("Показать"));
  BtnMark->setToolTip(BtnMark->text() + QStringLiteral(" колонку"));
}
