#pragma once
#include "AmbDBGrid.h"
#include "AmbFont.h"
#include "Colors.h"

#include <QtCore/QString>

class QPainter;
class QRect;

// The three distinctions of contract rows: terminated, suspended and preliminary rows drawn in
// their own colour and font style; guarded rows are drawn plainly.
struct TAgrStyleItem {
  QString Caption;
  QString Key;          // settings key of the mode
  TColor DefaultColor;
  TFontStyles DefaultStyle;
  int Mode = 3;         // 0 none, 1 colour, 2 font style, 3 both
  TColor Color;
  TFontStyles Style;
};

// The style collection of contract grids: items 0 "Расторгнутые", 1 "Приостановленные",
// 2 "В предварительной обработке".
class TAgrGridStyle {
public:
  TAgrGridStyle();
  static constexpr int Count = 3;
  TAgrStyleItem& GetItem(int Index) { return FItems[Index]; }
  const TAgrStyleItem& GetItem(int Index) const { return FItems[Index]; }
  int GetMode(int Index) const { return FItems[Index].Mode; }
  void SetMode(int Index, int Mode);
  bool Changed = false;

private:
  TAgrStyleItem FItems[Count];
};

// The program's contract grid style; made when the workstation starts.
TAgrGridStyle* AgrGridStyle();
TAgrGridStyle& EnsureAgrGridStyle();
void FreeAgrGridStyle();

// The item that marks a 2-bit state: 0 -> 2, 2 -> 1, 3 -> 0, 1 (guarded) -> none (-1).
int DistinctionItemOfState(int State);

// Look-ups by the packed state of one part: 0 line, 1 object, 2 contract.
class TAgrDisting {
public:
  TFontStyles FontStyleFor(int Packed, int Part) const;
  TColor ColorFor(int Packed, int Part) const;
};
TAgrDisting& AgrDisting();

// The font style and colour of a row whose contract state value is 0, 16, 32 or 48.
TFontStyles ContractStateFontStyle(int Value);
TColor ContractStateColor(int Value);

// Draws a cell of a contract row in its state's font style and colour (the colour only when
// the cell is neither selected nor focused).
void DrawContractStateCell(int Value, TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                           TGridCoord Cell);

void SetDistinctionMode(int Item, int Mode);
// Modes from the settings section "Agree Disting" (default 3).
void LoadDistinctions();
void SaveDistinctions();
