/*
 * Draws grid rows in a colour and font chosen by a value of the row, and keeps those choices in
 * the settings store. Attach routes the grid's cell drawing to DrawGridCell, which loads the
 * settings on first need, asks the derived class for the row's item and either falls back to the
 * grid's default drawing or works out font and colour for DrawCell. The setters change items in
 * memory and note it in Modified; Save writes them.
 */
#include "CustomGridStyle.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFocusRect>

bool (*GridStyleEditHook)(TCustomGridStyle* Style) = nullptr;

TCustomGridStyle::TCustomGridStyle(const QString& ClassName, std::initializer_list<TStyleState> Items)
    : FClassName(ClassName) {
  // The state name is also the settings key, so names within one style must differ, and renaming a
  // state loses its stored choice.
  for (const TStyleState& s : Items) {
    auto item = std::make_unique<TStyleItem>();
    item->Name = s.Name;
    item->DefaultColor = item->Color = s.Color;
    item->DefaultStyle = item->Style = s.Style;
    FItems.push_back(std::move(item));
  }
}

TCustomGridStyle::~TCustomGridStyle() {
  // A style that was never loaded still holds its defaults; saving it would erase the user's
  // stored choices.
  if (Loaded) {
    try {
      Save();
    } catch (...) {
      // The program is ending; a settings file that cannot be written loses the styles only.
    }
  }
}

TStyleItem* TCustomGridStyle::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

int TCustomGridStyle::GetMode(int Index) const {
  const TStyleItem* item = GetItem(Index);
  return item ? item->Kind : 0;
}

void TCustomGridStyle::SetMode(int Index, int Mode) {
  if (TStyleItem* item = GetItem(Index); item && item->Kind != Mode) {
    item->Kind = Mode;
    Modified = true;
  }
}

void TCustomGridStyle::GetState(int Index, TColor& Color, TFontStyles& Style) const {
  const TStyleItem* item = GetItem(Index);
  Color = item ? item->Color : clWindowText;
  Style = item ? item->Style : 0;
}

void TCustomGridStyle::SetColor(int Index, TColor Color) {
  if (TStyleItem* item = GetItem(Index); item && item->Color != Color) {
    item->Color = Color;
    Modified = true;
  }
}

void TCustomGridStyle::SetStyle(int Index, TFontStyles Style) {
  if (TStyleItem* item = GetItem(Index); item && item->Style != Style) {
    item->Style = Style;
    Modified = true;
  }
}

QString TCustomGridStyle::GetSection() const { return QStringLiteral("GridStyle_") + FClassName; }

QFont TCustomGridStyle::MapStyle(TDataSet*, TStyleItem*, const QFont& F) { return F; }

TColor TCustomGridStyle::MapColor(TDataSet*, TStyleItem*, TColor Color) { return Color; }

bool TCustomGridStyle::Edit() {
  if (!Loaded) Load();
  return GridStyleEditHook ? GridStyleEditHook(this) : false;
}

void TCustomGridStyle::Load() {
  if (TAmbIniFile* ini = SettingsStore()) {
    const QString section = GetSection();
    for (auto& item : FItems) {
      item->Kind = ini->ReadInteger(section, item->Name, item->DefaultKind);
      item->Color = ini->ReadInteger(section, item->Name + QStringLiteral("_Color"), item->DefaultColor);
      item->Style = TextToFontStyle(
          ini->ReadString(section, item->Name + QStringLiteral("_Style"), FontStyleToText(item->DefaultStyle)));
    }
  }
  // Set even without a settings store, otherwise DrawGridCell would try to load again for each
  // cell.
  Loaded = true;
}

void TCustomGridStyle::Save() {
  TAmbIniFile* ini = SettingsStore();
  if (!ini) return;
  const QString section = GetSection();
  // Erasing first removes values that have since returned to their default. A default needs no
  // key: with Kind 1 over default 0 and an untouched colour, Load reads the 1 and supplies
  // DefaultColor itself.
  ini->EraseSection(section);
  for (auto& item : FItems) {
    ini->WriteIntegerUnlessDefault(section, item->Name, item->Kind, item->DefaultKind);
    ini->WriteIntegerUnlessDefault(section, item->Name + QStringLiteral("_Color"), item->Color, item->DefaultColor);
    ini->WriteStringUnlessDefault(section, item->Name + QStringLiteral("_Style"), FontStyleToText(item->Style),
                                  FontStyleToText(item->DefaultStyle));
  }
  Modified = false;
}

// The handler keeps a raw pointer to this style, so the style must live as long as the grid draws
// through it. An earlier OnDrawCell handler is replaced.
void TCustomGridStyle::Attach(TAmbDBGrid* Grid) {
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    DrawGridCell(G, Col, Row, P, R, State);
  };
}

void TCustomGridStyle::DrawGridCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* Painter, const QRect& Rect,
                                    TGridDrawState State) {
  TDataSet* ds = Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
  // Row counts grid rows, dsRow data set rows. A negative dsRow, as with no data set or an
  // inactive one, leads to default drawing.
  const int dsRow = ds && ds->Active() ? Grid->GridModel()->DataSetRow(Row) : -1;
  if (dsRow < 0) {
    Grid->DefaultDrawCell(Painter, {Col, Row}, Rect, State);
    return;
  }
  if (!Loaded) Load();
  TStyleItem* item = nullptr;
  {
    // ItemIndexFor reads the data set's current row, so the painted row is made active just for
    // this call; the inner block ends the scope before any drawing.
    TActiveRowScope scope(*ds, dsRow);
    item = GetItem(ItemIndexFor(ds));
  }
  if (!item || item->Kind == 0) {
    Grid->DefaultDrawCell(Painter, {Col, Row}, Rect, State);
    return;
  }
  const QPalette& pal = Grid->palette();
  TColumn* column = Grid->GridModel()->Column(Col);
  TColor fontColor = (State & gdSelected) ? clHighlightText : (column ? column->FontColor() : clWindowText);
  Font = Grid->font();
  // The four flags replace those of the grid's font: an italic-only style on a bold grid gives
  // italic without bold.
  if (item->Kind == 2 || item->Kind == 3) {
    Font.setBold(item->Style & fsBold);
    Font.setItalic(item->Style & fsItalic);
    Font.setUnderline(item->Style & fsUnderline);
    Font.setStrikeOut(item->Style & fsStrikeOut);
  }
  // Marked rows and the focused cell keep the grid's own colours.
  const bool marked = Grid->SelectedRows().RowSelected(Row) || Grid->HighlightCell(Col, Row);
  // A selected row whose item colour is plain clWindowText keeps the highlight text colour, which
  // belongs to the highlight background; another item colour is used even when selected.
  if (!(State & gdFocused) && (item->Kind == 1 || item->Kind == 3) && !marked &&
      !(fontColor == clHighlightText && item->Color == clWindowText)) {
    TActiveRowScope scope(*ds, dsRow);
    fontColor = MapColor(ds, item, item->Color);
  }
  QFont cellFont;
  {
    TActiveRowScope scope(*ds, dsRow);
    cellFont = MapStyle(ds, item, Font);
  }
  DrawCell(Grid, Painter, Rect, State, Col, Row, cellFont, ColorToQColor(fontColor, &pal));
}

void TCustomGridStyle::DrawCell(TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect, TGridDrawState State, int Col,
                                int Row, const QFont& CellFont, const QColor& Color) {
  TColumn* column = Grid->GridModel()->Column(Col);
  if (!column) return;
  const QPalette& pal = Grid->palette();
  const QColor background = (State & gdSelected) ? pal.color(QPalette::Highlight) : ColorToQColor(column->Color(), &pal);
  Grid->DrawCellFramed(Painter, {Col, Row}, Rect, State, background, Color, CellFont);
}
