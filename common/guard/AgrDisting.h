#pragma once
#include "AmbDBGrid.h"
#include "AmbFont.h"
#include "Colors.h"
#include "CustomGridStyle.h"

#include <QtCore/QString>

#include <functional>

class QPainter;
class QRect;

// The style collection of contract grids: items 0 "Расторгнутые", 1 "Приостановленные",
// 2 "В предварительной обработке"; guarded rows are drawn plainly. Each item is shown in colour
// and font style unless the user chose otherwise; the modes are kept in "Agree Disting", the
// colours and font styles with the collection's own settings.
class TAgrGridStyle : public TCustomGridStyle {
public:
  TAgrGridStyle();
  static constexpr int ItemCount = 3;
  // The settings key of item Index's mode in "Agree Disting".
  static QString ModeKey(int Index);
  // By the contract state column CurStat (0, 16, 32, 48) of the current row.
  int ItemIndexFor(TDataSet* DataSet) override;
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

// How a row of a contract grid is marked.
struct TDistinctionLook {
  TFontStyles Style = 0;
  TColor Color = clWindowText;
};

// Draws a cell in Look's font style and colour (the colour only when the cell is neither
// selected nor focused).
void DrawDistinctionCell(const TDistinctionLook& Look, TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect,
                         TGridDrawState State, TGridCoord Cell);
// Runs Draw for a cell of a list with the cell's row current; the cells of a closed or
// empty list are drawn plainly.
void DrawListRowCell(TAmbDBGrid* Grid, TGridCoord Cell, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                     const std::function<void(TDataSet& Row)>& Draw);
// Draws a cell in the look LookOf gives its row, read with that row current; the cells of a
// closed or empty list are drawn plainly.
void DrawDistinctionRowCell(TAmbDBGrid* Grid, TGridCoord Cell, QPainter* Painter, const QRect& Rect, TGridDrawState State,
                            const std::function<TDistinctionLook(TDataSet& Row)>& LookOf);
// The look of a guard-kind line by its packed state (column SqnStat).
TDistinctionLook GuardLineLook(TDataSet& Row);

void SetDistinctionMode(int Item, int Mode);
// Modes from the settings section "Agree Disting" (default 3).
void LoadDistinctions();
void SaveDistinctions();
