/*
 * Turns contract, object and line states into a font style and text colour and paints grid cells
 * with them. A state is mapped to an item of one shared style collection, and the item's mode
 * decides whether its style, its colour or both apply. The drawing functions make the cell's row
 * current, ask for its look and paint it, with the highlight colours winning on selected cells.
 * The collection has to be created by EnsureAgrGridStyle, directly or through loading, before
 * looks differ from plain text.
 */
#include "AgrDisting.h"

#include "AgrStates.h"
#include "AmbDBGridModel.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"

#include <QtGui/QPainter>

#include <memory>

namespace {

const QString kSection = QStringLiteral("Agree Disting");
constexpr int kDefaultMode = 3;
const TColor kMaroon = clMaroon;

std::unique_ptr<TAgrGridStyle>& Instance() {
  static std::unique_ptr<TAgrGridStyle> s;
  return s;
}

// Null both for an unmarked state and while no collection exists; StyleOf and ColorOf turn that
// null into style 0 and clWindowText, so drawing works before the settings are loaded.
const TStyleItem* ItemOfState(int State) {
  const int i = DistinctionItemOfState(State);
  TAgrGridStyle* s = AgrGridStyle();
  return i < 0 || !s ? nullptr : s->GetItem(i);
}

// Mode 1 applies the colour alone, 2 the font style alone, 3 both; any other mode leaves the row
// plain.
TFontStyles StyleOf(const TStyleItem* Item) { return Item && (Item->Kind == 2 || Item->Kind == 3) ? Item->Style : 0; }
TColor ColorOf(const TStyleItem* Item) { return Item && (Item->Kind == 1 || Item->Kind == 3) ? Item->Color : clWindowText; }

// Values other than 0, 32 and 48, including 16, become state 1, which has no item and is drawn
// plainly.
int ContractValueToState(int Value) {
  switch (Value) {
    case 0: return 0;
    case 32: return 2;
    case 48: return 3;
    default: return 1;
  }
}

}  // namespace

// The order of the items is fixed by DistinctionItemOfState and by the keys in ModeKey; moving one
// means changing all three places.
TAgrGridStyle::TAgrGridStyle()
    : TCustomGridStyle(QStringLiteral("TAgrGridStyle"), {{QStringLiteral("Расторгнутые"), kMaroon, fsStrikeOut},
                                                         {QStringLiteral("Приостановленные"), clRed, fsItalic},
                                                         {QStringLiteral("В предварительной обработке"), clGreen, 0}}) {
  for (int i = 0; i < ItemCount; ++i) GetItem(i)->DefaultKind = GetItem(i)->Kind = kDefaultMode;
}

QString TAgrGridStyle::ModeKey(int Index) {
  static const char* const keys[ItemCount] = {"Breaked", "Stoped", "Begined"};
  return Index >= 0 && Index < ItemCount ? QString::fromLatin1(keys[Index]) : QString();
}

int TAgrGridStyle::ItemIndexFor(TDataSet* DataSet) {
  TField* f = DataSet ? DataSet->FindField(QStringLiteral("CurStat")) : nullptr;
  return f ? DistinctionItemOfState(ContractValueToState(f->AsInteger())) : -1;
}

TAgrGridStyle* AgrGridStyle() { return Instance().get(); }

TAgrGridStyle& EnsureAgrGridStyle() {
  if (!Instance()) Instance() = std::make_unique<TAgrGridStyle>();
  return *Instance();
}

// Pointers got from AgrGridStyle dangle after this. A collection made later starts with the
// constructor's defaults until LoadDistinctions runs.
void FreeAgrGridStyle() { Instance().reset(); }

int DistinctionItemOfState(int State) {
  switch (State) {
    case 0: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return -1;
  }
}

// Each part takes two bits, the line lowest. For Packed 32, part 2 gives (32 >> 4) & 3 = 2, item
// 1, while part 0 gives 0, item 2.
TFontStyles TAgrDisting::FontStyleFor(int Packed, int Part) const { return StyleOf(ItemOfState((Packed >> (2 * Part)) & 3)); }
TColor TAgrDisting::ColorFor(int Packed, int Part) const { return ColorOf(ItemOfState((Packed >> (2 * Part)) & 3)); }

TAgrDisting& AgrDisting() {
  static TAgrDisting d;
  return d;
}

TFontStyles ContractStateFontStyle(int Value) { return StyleOf(ItemOfState(ContractValueToState(Value))); }
TColor ContractStateColor(int Value) { return ColorOf(ItemOfState(ContractValueToState(Value))); }

void DrawContractStateCell(int Value, TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                           TGridCoord Cell) {
  DrawDistinctionCell({ContractStateFontStyle(Value), ContractStateColor(Value)}, Grid, Painter, Rect, State, Cell);
}

void DrawDistinctionCell(const TDistinctionLook& Look, TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect,
                         TGridDrawState State, TGridCoord Cell) {
  const QPalette& pal = Grid->palette();
  // Focus alone counts as selected here, so such a cell gets the highlight background and text
  // colour but keeps its font style.
  const bool selected = (State & (gdSelected | gdFocused)) != 0;
  QFont f = Grid->font();
  f.setBold(Look.Style & fsBold);
  f.setItalic(Look.Style & fsItalic);
  f.setUnderline(Look.Style & fsUnderline);
  f.setStrikeOut(Look.Style & fsStrikeOut);
  // The plain window-text colour never overwrites the highlight's text colour.
  const QColor pen = selected ? pal.color(QPalette::HighlightedText) : ColorToQColor(Look.Color, &pal);
  Grid->DrawCellStyled(Painter, Cell, Rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base), pen, f);
}

void DrawListRowCell(TAmbDBGrid* Grid, TGridCoord Cell, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                     const std::function<void(TDataSet& Row)>& Draw) {
  TDataSet* ds = Grid->GridModel()->DataSet();
  const int row = Grid->GridModel()->DataSetRow(Cell.Y);
  if (!ds || !ds->Active() || row < 0 || ds->IsEmpty()) {
    Grid->DefaultDrawCell(Painter, Cell, Rect, State);
    return;
  }
  // Draw reads fields of the current row, so the scope must be in place before the call and last
  // until it returns.
  TActiveRowScope scope(*ds, row);
  Draw(*ds);
}

void DrawDistinctionRowCell(TAmbDBGrid* Grid, TGridCoord Cell, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                            const std::function<TDistinctionLook(TDataSet& Row)>& LookOf) {
  DrawListRowCell(Grid, Cell, Painter, Rect, State,
                  [&](TDataSet& Row) { DrawDistinctionCell(LookOf(Row), Grid, Painter, Rect, State, Cell); });
}

// A missing SqnStat column counts as packed value 0. EffectiveLineState reduces the packed value
// first, and its result is then read as part 0, its two lowest bits.
TDistinctionLook GuardLineLook(TDataSet& Row) {
  const TField* stat = Row.FindField(QStringLiteral("SqnStat"));
  const int shown = EffectiveLineState(stat ? stat->AsInteger() : 0);
  return {AgrDisting().FontStyleFor(shown, 0), AgrDisting().ColorFor(shown, 0)};
}

void SetDistinctionMode(int Item, int Mode) { EnsureAgrGridStyle().SetMode(Item, Mode); }

void LoadDistinctions() {
  TAgrGridStyle& s = EnsureAgrGridStyle();
  // Colours and font styles first; the modes of "Agree Disting" have the last word.
  s.Load();
  TAmbSqlIniFile* ini = SettingsStore();
  for (int i = 0; i < TAgrGridStyle::ItemCount; ++i)
    s.SetMode(i, ini ? ini->ReadInteger(kSection, TAgrGridStyle::ModeKey(i), kDefaultMode) : kDefaultMode);
  s.Modified = false;
}

void SaveDistinctions() {
  TAgrGridStyle& s = EnsureAgrGridStyle();
  TAmbSqlIniFile* ini = SettingsStore();
  if (!ini) return;
  s.Save();
  // Erasing first keeps a mode that went back to the default 3 from leaving its old value in the
  // section.
  ini->EraseSection(kSection);
  for (int i = 0; i < TAgrGridStyle::ItemCount; ++i)
    ini->WriteIntegerUnlessDefault(kSection, TAgrGridStyle::ModeKey(i), s.GetMode(i), kDefaultMode);
  s.Modified = false;
}
