#pragma once
#include "AmbContainers.h"
#include "AmbFont.h"
#include "AmbDBGrid.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <initializer_list>
#include <memory>
#include <vector>

class QPainter;
class TDataSet;

// The initial value of one row state: its caption, colour and font style.
struct TStyleState {
  QString Name;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
};

// How rows of one state are shown: Kind 0 plainly, 1 in a colour, 2 in a font style, 3 both.
class TStyleItem : public TDataItem {
public:
  int DefaultKind = 0;
  int Kind = 0;
  TColor DefaultColor = clWindowText;
  TColor Color = clWindowText;
  TFontStyles DefaultStyle = 0;
  TFontStyles Style = 0;
};

// Row highlighting of a list by a value of the row: one item per state, chosen by
// ItemIndexFor, kept per user in the program's settings under "GridStyle_" + the class name.
// Nothing is highlighted until the user chooses otherwise.
class TCustomGridStyle {
public:
  // ClassName names the settings section.
  TCustomGridStyle(const QString& ClassName, std::initializer_list<TStyleState> Items);
  virtual ~TCustomGridStyle();
  TCustomGridStyle(const TCustomGridStyle&) = delete;
  TCustomGridStyle& operator=(const TCustomGridStyle&) = delete;

  // Bits: 1 colours, 2 font styles.
  int AllowedKinds = 3;
  QFont Font;
  bool Loaded = false;
  bool Modified = false;

  int Count() const { return int(FItems.size()); }
  TStyleItem* GetItem(int Index) const;
  int GetMode(int Index) const;
  void SetMode(int Index, int Mode);
  void GetState(int Index, TColor& Color, TFontStyles& Style) const;
  void SetColor(int Index, TColor Color);
  void SetStyle(int Index, TFontStyles Style);
  const QString& ClassName() const { return FClassName; }

  // The item of the data set's current row; negative or too large for none.
  virtual int ItemIndexFor(TDataSet* DataSet) = 0;
  virtual QString GetSection() const;
  virtual QFont MapStyle(TDataSet* DataSet, TStyleItem* Item, const QFont& F);
  virtual TColor MapColor(TDataSet* DataSet, TStyleItem* Item, TColor Color);
  // Draws the cell with Font and text colour Color (the grid's default drawing otherwise).
  virtual void DrawCell(TAmbDBGrid* Grid, QPainter* Painter, const QRect& Rect, TGridDrawState State, int Col,
                        int Row, const QFont& CellFont, const QColor& Color);
  // The settings dialog ("Выделение"); true on OK.
  virtual bool Edit();
  virtual void Load();
  virtual void Save();

  // Makes this style the grid's cell drawing.
  void Attach(TAmbDBGrid* Grid);
  // Draws one cell of Grid by the algorithm of the style.
  void DrawGridCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* Painter, const QRect& Rect, TGridDrawState State);

private:
  QString FClassName;
  std::vector<std::unique_ptr<TStyleItem>> FItems;
};

// The editor of a style collection; filled in by the dialog's unit.
extern bool (*GridStyleEditHook)(TCustomGridStyle* Style);
