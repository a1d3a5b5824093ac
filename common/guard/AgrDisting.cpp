#include "AgrDisting.h"

#include "AmbSqlIniFile.h"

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

const TAgrStyleItem* ItemOfState(int State) {
  const int i = DistinctionItemOfState(State);
  TAgrGridStyle* s = AgrGridStyle();
  return i < 0 || !s ? nullptr : &s->GetItem(i);
}

TFontStyles StyleOf(const TAgrStyleItem* Item) { return Item && (Item->Mode == 2 || Item->Mode == 3) ? Item->Style : 0; }
TColor ColorOf(const TAgrStyleItem* Item) { return Item && (Item->Mode == 1 || Item->Mode == 3) ? Item->Color : clWindowText; }

int ContractValueToState(int Value) {
  switch (Value) {
    case 0: return 0;
    case 32: return 2;
    case 48: return 3;
    default: return 1;
  }
}

}  // namespace

TAgrGridStyle::TAgrGridStyle()
    : FItems{{QStringLiteral("Расторгнутые"), QStringLiteral("Breaked"), kMaroon, fsStrikeOut, kDefaultMode, kMaroon, fsStrikeOut},
             {QStringLiteral("Приостановленные"), QStringLiteral("Stoped"), clRed, fsItalic, kDefaultMode, clRed, fsItalic},
             {QStringLiteral("В предварительной обработке"), QStringLiteral("Begined"), clGreen, 0, kDefaultMode, clGreen, 0}} {}

void TAgrGridStyle::SetMode(int Index, int Mode) {
  if (Index < 0 || Index >= Count) return;
  if (FItems[Index].Mode != Mode) Changed = true;
  FItems[Index].Mode = Mode;
}

TAgrGridStyle* AgrGridStyle() { return Instance().get(); }

TAgrGridStyle& EnsureAgrGridStyle() {
  if (!Instance()) Instance() = std::make_unique<TAgrGridStyle>();
  return *Instance();
}

void FreeAgrGridStyle() { Instance().reset(); }

int DistinctionItemOfState(int State) {
  switch (State) {
    case 0: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return -1;
  }
}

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
  const QPalette& pal = Grid->palette();
  const bool selected = (State & (gdSelected | gdFocused)) != 0;
  QFont f = Grid->font();
  const TFontStyles style = ContractStateFontStyle(Value);
  f.setBold(style & fsBold);
  f.setItalic(style & fsItalic);
  f.setUnderline(style & fsUnderline);
  f.setStrikeOut(style & fsStrikeOut);
  QColor pen = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
  // The plain window-text colour never overwrites the highlight's text colour.
  if (!selected) pen = ColorToQColor(ContractStateColor(Value), &pal);
  Grid->DrawCellStyled(Painter, Cell, Rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base), pen, f);
}

void SetDistinctionMode(int Item, int Mode) { EnsureAgrGridStyle().SetMode(Item, Mode); }

void LoadDistinctions() {
  TAgrGridStyle& s = EnsureAgrGridStyle();
  TAmbSqlIniFile* ini = SettingsStore();
  for (int i = 0; i < TAgrGridStyle::Count; ++i)
    s.SetMode(i, ini ? ini->ReadInteger(kSection, s.GetItem(i).Key, kDefaultMode) : kDefaultMode);
  s.Changed = false;
}

void SaveDistinctions() {
  TAgrGridStyle& s = EnsureAgrGridStyle();
  TAmbSqlIniFile* ini = SettingsStore();
  if (!ini) return;
  ini->EraseSection(kSection);
  for (int i = 0; i < TAgrGridStyle::Count; ++i) ini->WriteIntegerUnlessDefault(kSection, s.GetItem(i).Key, s.GetMode(i), kDefaultMode);
  s.Changed = false;
}
