#include "GridColsSet.h"

#include "AmbApplication.h"
#include "ColorText.h"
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

TColor ColorOrDefault(const QString& text, TColor def) {
  try {
    return text.trimmed().isEmpty() ? def : StringToColor(text.trimmed());
  } catch (const EConvertError&) {
    return def;
  }
}

}  // namespace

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
  pal.setColor(QPalette::Highlight, color);
  pal.setColor(QPalette::HighlightedText, color);
  setPalette(pal);
  setReadOnly(true);
}

// ==== TGridColsSet ====

TGridColsSet::TGridColsSet(QWidget* Parent) : amb::TMarkTableForm(Parent) {
  setObjectName(QStringLiteral("GridColsSet"));
  setWindowTitle(QStringLiteral("Настройка колонок"));
  TMTable* t = MTable();
  t->CreateField(QStringLiteral("FName"), ftString, 255)->SetVisible(false);
  t->CreateField(QStringLiteral("Caption"), ftString, 255)->SetDisplayLabel(QStringLiteral("Колонка"));
  t->FieldByName(QStringLiteral("Caption"))->SetDisplayWidth(30);
  t->CreateField(QStringLiteral("Mark"), ftString, 2)->SetDisplayLabel(QStringLiteral("Видна"));
  t->CreateField(QStringLiteral("ColWidth"), ftInteger)->SetDisplayLabel(QStringLiteral("Ширина"));
  t->CreateField(QStringLiteral("TextColor"), ftString, 50)->SetDisplayLabel(QStringLiteral("Цвет текста"));
  t->CreateField(QStringLiteral("FonColor"), ftString, 50)->SetDisplayLabel(QStringLiteral("Цвет фона"));
  BtnAll = ToolBar()->addAction(QStringLiteral("Показать все"));
  BtnAll->setObjectName(QStringLiteral("BtnAll"));
  BtnAll->setProperty("ImageIndex", 16);
  if (QWidget* w = ToolBar()->widgetForAction(BtnAll)) w->setObjectName(QStringLiteral("BtnAll"));
  connect(BtnAll, &QAction::triggered, this, [this] { ShowAll(); });

  TAmbDBGrid* grid = Grid();
  grid->OnCanEditShow = [this](TAmbDBGrid* g, bool& enabled) {
    const TField* f = g->SelectedField();
    enabled = enabled && f &&
              (f->FieldName() == QLatin1String("ColWidth") || IsColorField(f));
  };
  grid->InplaceEditorClass = [this](TAmbDBGrid* g, TColumn* column, QWidget* parent) -> TAmbDBInplaceEdit* {
    if (IsColorField(column ? column->Field() : nullptr)) return new TAmbDBColorInplaceEdit(g, column, parent);
    return new TAmbDBInplaceEdit(g, column, parent);
  };
  grid->OnEditButtonClick = [this](TAmbDBGrid*) { ChooseCellColor(); };
  const auto drawMarks = grid->OnDrawColumnCell;
  grid->OnDrawColumnCell = [this, drawMarks](TAmbDBGrid* g, QPainter* p, const QRect& rect, TColumn* column,
                                             TGridDrawState state) {
    if (IsColorField(column->Field())) {
      const QString text = g->GridModel()->CellText(g->rowAt(rect.center().y()), column->Index());
      p->fillRect(rect.adjusted(1, 1, -1, -1), ColorToQColor(ColorOrDefault(text, clWindow), &g->palette()));
      return;
    }
    if (drawMarks) drawMarks(g, p, rect, column, state);
  };
  // Enter in a cell editor posts the row.
  connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    if (MTable()->State() != dsEdit) return;
    try {
      MTable()->Post();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  t->BeforePost = [this](TDataSet& ds) {
    if (FBulk) return;
    const bool visible = ds.FieldByName(QStringLiteral("Mark"))->AsString().trimmed() == QLatin1String("*");
    const int width = ds.FieldByName(QStringLiteral("ColWidth"))->AsInteger();
    if ((visible && width < 1) || width > 999) {
      ShowMessage(kWidthMessage);
      throw EAbort();
    }
  };
  t->AfterPost = [this](TDataSet&) {
    if (!FBulk) ApplyMarkTable();
  };
  OpenTable();
  Source()->OnDataChange = [this](TDataSource&, TField*) { UpdateMarkButton(); };
  resize(520, 360);
}

TGridColsSet::~TGridColsSet() {
  MTable()->BeforePost = nullptr;
  MTable()->AfterPost = nullptr;
  Source()->OnDataChange = nullptr;
}

bool TGridColsSet::IsColorField(const TField* Field) const {
  return Field && (Field->FieldName() == QLatin1String("TextColor") || Field->FieldName() == QLatin1String("FonColor"));
}

void TGridColsSet::SetTemplate(TGridTemplate* Template) {
  FTemplate = Template;
  ReloadMarkTable();
  UpdateMarkButton();
}

void TGridColsSet::FillMarkTable() {
  IAmbDBGrid* g = FTemplate ? FTemplate->GridIntf() : nullptr;
  if (!g) return;
  const int charWidth = FTemplate->CharWidth();
  FBulk = true;
  try {
    for (int i = 0; i < g->GetColumnCount(); ++i) {
      QString name, caption;
      g->GetColumnFieldName(i, name);
      g->GetColumnCaption(i, caption);
      const bool visible = g->GetColumnVisible(i);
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
      MTable()->AppendRecord({Variant(g->GetColumn(i)->ID()), Variant(name), Variant(caption),
                              Variant(visible ? QStringLiteral("*") : QString()), Variant(width),
                              Variant(ColorToString(g->GetColumnFontColor(i))),
                              Variant(ColorToString(g->GetColumnColor(i)))});
    }
  } catch (...) {
    FBulk = false;
    throw;
  }
  FBulk = false;
}

void TGridColsSet::ApplyMarkTable() {
  IAmbDBGrid* g = FTemplate ? FTemplate->GridIntf() : nullptr;
  if (!g) return;
  TMTable* t = MTable();
  const int selected = g->GetSelectedIndex();
  FTemplate->ClearEntries();
  g->BeginColumnsUpdate();
  try {
    g->ClearColumns();
    for (int row = 0; row < t->RowCount(); ++row) {
      TActiveRowScope scope(*t, row);
      TColTemplate e;
      e.Title = t->FieldByName(QStringLiteral("Caption"))->AsString();
      e.FieldName = t->FieldByName(QStringLiteral("FName"))->AsString();
      e.Width = t->FieldByName(QStringLiteral("ColWidth"))->AsInteger();
      e.Visible = t->FieldByName(QStringLiteral("Mark"))->AsString().trimmed() == QLatin1String("*");
      e.TextColor = ColorOrDefault(t->FieldByName(QStringLiteral("TextColor"))->AsString(), clWindowText);
      e.FonColor = ColorOrDefault(t->FieldByName(QStringLiteral("FonColor"))->AsString(), clWindow);
      g->AddColumn();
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
  if (g->GetColumnCount() > 0) g->SetSelectedIndex(std::clamp(selected, 0, g->GetColumnCount() - 1));
}

void TGridColsSet::ToggleMark(TField* Field) {
  if (!IsMarkField(Field) || !MTable()->Active() || MTable()->IsEmpty()) return;
  // The last visible column stays.
  if (Field->AsString().trimmed() == QLatin1String("*")) {
    int visible = 0;
    for (int row = 0; row < MTable()->RowCount(); ++row) {
      TActiveRowScope scope(*MTable(), row);
      if (Field->AsString().trimmed() == QLatin1String("*")) ++visible;
    }
    if (visible < 2) return;
  }
  amb::TMarkTableForm::ToggleMark(Field);
  UpdateMarkButton();
}

void TGridColsSet::MoveUp() {
  if (MoveRow(-1, true)) ApplyMarkTable();
}

void TGridColsSet::MoveDown() {
  if (MoveRow(1, true)) ApplyMarkTable();
}

void TGridColsSet::ShowAll() {
  TMTable* t = MTable();
  if (!t->Active()) return;
  const TBookmark current = t->GetBookmark();
  FBulk = true;
  t->DisableControls();
  try {
    for (t->First(); !t->Eof(); t->Next()) {
      t->Edit();
      t->FieldByName(QStringLiteral("Mark"))->SetAsString(QStringLiteral("*"));
      t->Post();
    }
  } catch (...) {
    FBulk = false;
    t->EnableControls();
    throw;
  }
  if (t->BookmarkValid(current)) t->GotoBookmark(current);
  FBulk = false;
  t->EnableControls();
  ApplyMarkTable();
  UpdateMarkButton();
}

void TGridColsSet::ChooseCellColor() {
  TField* f = Grid()->SelectedField();
  if (!IsColorField(f) || !MTable()->Active() || MTable()->IsEmpty()) return;
  TColor color = ColorOrDefault(f->AsString(), f->FieldName() == QLatin1String("TextColor") ? clWindowText : clWindow);
  if (!ChooseColor || !ChooseColor(color, this)) return;
  Grid()->HideEditor();
  MTable()->Edit();
  f->SetAsString(ColorToString(color));
  MTable()->Post();
}

void TGridColsSet::UpdateMarkButton() {
  if (!MTable()->Active() || MTable()->IsEmpty()) return;
  const bool visible = MTable()->FieldByName(QStringLiteral("Mark"))->AsString().trimmed() == QLatin1String("*");
  BtnMark->setText(visible ? QStringLiteral("Убрать") : QStringLiteral("Показать"));
  BtnMark->setToolTip(BtnMark->text() + QStringLiteral(" колонку"));
}
