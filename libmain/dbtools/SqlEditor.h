#pragma once
#include "AmbFont.h"
#include "Colors.h"

#include <QtWidgets/QPlainTextEdit>

class TSqlHighlighter;

// The suite's SQL editor pane: a text editor with the SQL highlighter, a gutter with line
// numbers, a right-edge line and bracket matching (a bracket at the caret and its partner are
// drawn red while the highlighter counts them as symbols).
class TSqlEditor : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TSqlEditor(QWidget* Parent = nullptr);

  TSqlHighlighter* Highlighter() const { return FHighlighter; }

  int GutterWidth() const { return FGutterWidth; }
  void SetGutterWidth(int Width);
  TColor GutterColor() const { return FGutterColor; }
  void SetGutterColor(TColor Color);
  // The right-edge column; 0 or less draws none.
  int RightEdge() const { return FRightEdge; }
  void SetRightEdge(int Column);
  const TFont& EditorFont() const { return FFont; }
  void SetEditorFont(const TFont& Font);

  // Caret column and line, 1-based.
  int CaretColumn() const;
  int CaretLine() const;
  // "%.2d:%.2d" of column and line.
  QString CaretText() const;
  void SetCaretToStart();

  // The positions of the bracket pair marked now (-1 when none).
  int MarkedBracket() const { return FBracketA; }
  int MarkedPartner() const { return FBracketB; }

  // The editor font of a new pane: Courier New, 10 points.
  static TFont DefaultFont();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  friend class TSqlGutter;
  void PaintGutter(QPaintEvent* Event);
  void UpdateGutter(const QRect& Rect, int Dy);
  void MatchBrackets();
  bool IsSymbolAt(int Position) const;

  TSqlHighlighter* FHighlighter;
  QWidget* FGutter;
  int FGutterWidth = 30;
  TColor FGutterColor = clBtnFace;
  int FRightEdge = 80;
  TFont FFont;
  int FBracketA = -1;
  int FBracketB = -1;
};
