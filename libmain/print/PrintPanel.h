#pragma once
#include "DataSet.h"
#include "IAmbDBGrid.h"

#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QPen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QFontMetrics;

// The band kinds of a print form.
enum TReportPart { rpTitle, rpPageHeader, rpDetail, rpPageFooter, rpFooter, rpOther };

// Frame lines of printed controls: the four edges and the two middle lines.
enum TAmbFrameType : unsigned {
  AmbFrTop = 1,
  AmbFrBottom = 2,
  AmbFrLeft = 4,
  AmbFrRight = 8,
  AmbFrHorz = 16,
  AmbFrVert = 32,
};
using TAmbFrameTypes = unsigned;

enum TTextLayout { tlTop, tlCenter, tlBottom };

// A band of a print form: its child controls are laid out in screen pixels and replayed onto the
// page canvas in printer pixels.
class TPrintPanel : public QFrame {
public:
  explicit TPrintPanel(QWidget* Parent = nullptr);
  ~TPrintPanel() override;

  // The band's data set (for a detail band the rows to print); forgotten when the data set goes.
  TDataSet* Query() const { return FQuerySource->DataSet(); }
  void SetQuery(TDataSet* Value) { FQuerySource->SetDataSet(Value); }
  TReportPart Part = rpOther;
  std::function<void(TPrintPanel&)> BeforePrint;
  std::function<void(TPrintPanel&)> AfterPrint;
  // Where the band was printed last, screen pixels.
  int PrintLeft = 0;
  int PrintTop = 0;

  // Prints the band on the global printer's canvas at a position in screen pixels.
  void PrintAt(int Top, int Left);
  static void PrintBand(QPainter* Canvas, TPrintPanel* Panel, int Top, int Left);

private:
  std::unique_ptr<TDataSource> FQuerySource;
};

// A label that prints: its text with margins, wrapping and alignment, and frame lines.
class TPrCustomLabel : public QWidget {
public:
  explicit TPrCustomLabel(QWidget* Parent = nullptr);

  const QPen& Pen() const { return FPen; }
  void SetPen(const QPen& Value);
  const QBrush& Brush() const { return FBrush; }
  void SetBrush(const QBrush& Value);
  TAmbFrameTypes FrameType() const { return FFrameType; }
  void SetFrameType(TAmbFrameTypes Value);
  // Inner left and right margin of the text, screen pixels.
  int HMargin() const { return FHMargin; }
  void SetHMargin(int Value);
  bool Vertical() const { return FVertical; }
  void SetVertical(bool Value);
  // Wrap only at blanks.
  bool ByWord() const { return FByWord; }
  void SetByWord(bool Value);
  // Kept for stored forms: always false.
  bool Truncate() const { return false; }
  void SetTruncate(bool) {}
  // A single line wider than the label is printed narrowed to its width, never cut.
  bool FitWidth() const { return FFitWidth; }
  void SetFitWidth(bool Value) { FFitWidth = Value; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& Value);

  // The text as it is shown and printed.
  virtual QString GetLabelText() const = 0;

  std::function<void(TPrCustomLabel&)> OnBeforePrint;
  std::function<void(TPrCustomLabel&, QPainter* Canvas, const QRect& Rect)> OnPrinted;

  // Prints the label of a band placed at (BandTop, BandLeft) screen pixels.
  void PrintLabel(QPainter* Canvas, int BandTop, int BandLeft);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void AdjustBounds();

private:
  QPen FPen;
  QBrush FBrush;
  TAmbFrameTypes FFrameType = 0;
  int FHMargin = 0;
  bool FVertical = false;
  bool FByWord = true;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FFitWidth = false;
  QColor FColor = Qt::white;
};

class TprLabel : public TPrCustomLabel {
public:
  explicit TprLabel(QWidget* Parent = nullptr, const QString& Caption = QString());
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  QString GetLabelText() const override { return FCaption; }

private:
  QString FCaption;
};

// A label showing the display text of a field.
class TprDBText : public TPrCustomLabel {
public:
  explicit TprDBText(QWidget* Parent = nullptr);
  ~TprDBText() override;
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  QString DataField() const { return FDataField; }
  void SetDataField(const QString& Value);
  TField* Field() const;
  // Empty without a field.
  QString GetLabelText() const override;

private:
  class TLink;
  std::unique_ptr<TLink> FLink;
  QString FDataField;
};

// Frame lines only, on screen and on paper.
class TPrShape : public QWidget {
public:
  explicit TPrShape(QWidget* Parent = nullptr);
  QPen Pen{Qt::black, 1};
  QBrush Brush{Qt::white};
  TAmbFrameTypes FrameType = AmbFrHorz;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

// The font of a screen control as drawn on the printer canvas.
QFont PrintCanvasFont(const QFont& Font);

// Frame lines in a printer rectangle, pen widths converted from screen to printer pixels.
void DrawFrameLines(QPainter* Canvas, const QRect& Rect, const QPen& Pen, const QBrush& Brush, TAmbFrameTypes Frame);

// The text layout of printed labels; Rect comes back resized to the text drawn.
void DrawTextInRect(QPainter* Canvas, QRect& Rect, const QString& Text, bool ByWord, bool AutoHeight, bool AutoWidth,
                    bool WordWrap, TTextLayout Layout, TAlignment Alignment);
// The lines of Text wrapped at Width in the canvas font.
QStringList WrapTextLines(const QFontMetrics& Metrics, const QString& Text, bool ByWord, int Width);
// The first piece of Line that fits Width; Rest gets what follows it.
QString TakeFittingChunk(const QFontMetrics& Metrics, const QString& Line, bool ByWord, int Width, QString& Rest);

// The pen position of a canvas, for DashedLineTo.
void CanvasMoveTo(QPainter* Canvas, int X, int Y);
QPoint CanvasPenPos(QPainter* Canvas);
// Dashed line on the global printer's canvas from the pen position to (X, Y), printer pixels.
void DashedLineTo(int X, int Y, int PenWidth);
// The black dashed tear-off line between two copies on one sheet of the global printer, Inset
// printer pixels in from each side; answers its y in printer pixels.
int DrawCutLine(int Inset = 0);
// Each label but the last takes the next line of Text that fits it; the last takes the rest.
void SplitTextToLabels(const QList<TprLabel*>& Labels, const QString& Text);
// Cuts from Text the first line that fits MaxWidth in the canvas font.
void TakeFittingText(QPainter* Canvas, QString& Text, int MaxWidth, QString& Line);
