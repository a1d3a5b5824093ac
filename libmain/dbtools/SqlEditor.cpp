/*
 * Extends Qt's plain text edit by overlaying two things on it: a child widget in the left margin
 * that shows line numbers, and a vertical line drawn after the text. The strip keeps no data of
 * its own and calls back into the editor for its width and painting. Scrolling reaches it through
 * updateRequest, while caret moves and text changes recompute the bracket pair. Matching depends
 * on the token kinds of the highlighter, which must therefore exist before the signals are
 * connected.
 */
#include "SqlEditor.h"
#include "SqlHighlighter.h"

#include <QtGui/QPainter>
#include <QtGui/QTextBlock>

// The line-number strip left of the text.
class TSqlGutter : public QWidget {
public:
  explicit TSqlGutter(TSqlEditor* Editor) : QWidget(Editor), FEditor(Editor) { setObjectName(QStringLiteral("Gutter")); }
  QSize sizeHint() const override { return {FEditor->GutterWidth(), 0}; }

protected:
  void paintEvent(QPaintEvent* Event) override { FEditor->PaintGutter(Event); }

private:
  TSqlEditor* FEditor;
};

namespace {
// Openers stand at 0 to 3 and each partner four places later: ")" is 6, so 6 % 4 = 2 gives "(" and
// 2 + 4 its closer.
const QString kBrackets = QStringLiteral("{[(<}])>");
}

TFont TSqlEditor::DefaultFont() {
  TFont f;
  f.Name = QStringLiteral("Courier New");
  f.Height = -13;
  f.Color = clWindowText;
  return f;
}

TSqlEditor::TSqlEditor(QWidget* Parent) : QPlainTextEdit(Parent), FFont(DefaultFont()) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  FHighlighter = new TSqlHighlighter(document());
  FGutter = new TSqlGutter(this);
  // Passes the font on to FGutter, so the strip has to be made first.
  SetEditorFont(FFont);
  setViewportMargins(FGutterWidth, 0, 0, 0);
  connect(this, &QPlainTextEdit::updateRequest, this, &TSqlEditor::UpdateGutter);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TSqlEditor::MatchBrackets);
  connect(this, &QPlainTextEdit::textChanged, this, &TSqlEditor::MatchBrackets);
}

void TSqlEditor::SetGutterWidth(int Width) {
  // A negative width counts as 0, which hides the strip.
  FGutterWidth = std::max(0, Width);
  setViewportMargins(FGutterWidth, 0, 0, 0);
  const QRect cr = contentsRect();
  FGutter->setGeometry(QRect(cr.left(), cr.top(), FGutterWidth, cr.height()));
  FGutter->setVisible(FGutterWidth > 0);
  FGutter->update();
}

void TSqlEditor::SetGutterColor(TColor Color) {
  FGutterColor = Color;
  FGutter->update();
}

void TSqlEditor::SetRightEdge(int Column) {
  FRightEdge = Column;
  viewport()->update();
}

void TSqlEditor::SetEditorFont(const TFont& Font) {
  FFont = Font;
  QFont f = FontToQFont(Font);
  // If the face is missing, Qt then looks for a fixed-pitch font, which the right-edge column
  // relies on.
  f.setStyleHint(QFont::Monospace);
  setFont(f);
  FGutter->setFont(f);
  viewport()->update();
}

int TSqlEditor::CaretColumn() const { return textCursor().positionInBlock() + 1; }
int TSqlEditor::CaretLine() const { return textCursor().blockNumber() + 1; }
QString TSqlEditor::CaretText() const { return QString::asprintf("%.2d:%.2d", CaretColumn(), CaretLine()); }

void TSqlEditor::SetCaretToStart() {
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
}

void TSqlEditor::resizeEvent(QResizeEvent* Event) {
  QPlainTextEdit::resizeEvent(Event);
  const QRect cr = contentsRect();
  FGutter->setGeometry(QRect(cr.left(), cr.top(), FGutterWidth, cr.height()));
}

void TSqlEditor::paintEvent(QPaintEvent* Event) {
  QPlainTextEdit::paintEvent(Event);
  if (FRightEdge <= 0) return;
  // The scroll offset is part of x, so the line moves with the text. With 80 columns of 8 pixels,
  // a margin of 4 and no scrolling, x is 644.
  const int x = int(contentOffset().x() + document()->documentMargin() +
                    fontMetrics().horizontalAdvance(QString(FRightEdge, QLatin1Char('M'))));
  QPainter p(viewport());
  p.setPen(QColor(Qt::lightGray));
  p.drawLine(x, 0, x, viewport()->height());
}

void TSqlEditor::UpdateGutter(const QRect& Rect, int Dy) {
  // A scroll shifts the painted numbers by Dy pixels; otherwise just the changed band is
  // repainted.
  if (Dy) FGutter->scroll(0, Dy);
  else FGutter->update(0, Rect.y(), FGutter->width(), Rect.height());
}

void TSqlEditor::PaintGutter(QPaintEvent* Event) {
  QPainter p(FGutter);
  QColor back = ColorToQColor(FGutterColor, &palette());
  if (!back.isValid()) back = palette().color(QPalette::Button);
  p.fillRect(Event->rect(), back);
  p.setPen(palette().color(QPalette::WindowText));
  QTextBlock block = firstVisibleBlock();
  // Block geometry is in content coordinates; the offset turns it into viewport ones, whose top
  // the strip shares.
  int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + int(blockBoundingRect(block).height());
  while (block.isValid() && top <= Event->rect().bottom()) {
    if (block.isVisible() && bottom >= Event->rect().top())
      p.drawText(0, top, FGutter->width() - 3, fontMetrics().height(), Qt::AlignRight, QString::number(block.blockNumber() + 1));
    block = block.next();
    top = bottom;
    bottom = top + int(blockBoundingRect(block).height());
  }
}

bool TSqlEditor::IsSymbolAt(int Position) const {
  // KindAt takes an offset within the block; a position past the end finds no valid block and
  // gives false.
  const QTextBlock b = document()->findBlock(Position);
  return b.isValid() && FHighlighter->KindAt(b, Position - b.position()) == TSqlHighlighter::tkSymbol;
}

void TSqlEditor::MatchBrackets() {
  FBracketA = FBracketB = -1;
  QList<QTextEdit::ExtraSelection> marks;
  const QString text = document()->toPlainText();
  const int caret = textCursor().position();
  int at = -1;
  // The bracket after the caret wins over the one before it: between ")" and "(" the "(" is taken.
  if (caret < text.size() && kBrackets.contains(text[caret]) && IsSymbolAt(caret)) at = caret;
  else if (caret > 0 && kBrackets.contains(text[caret - 1]) && IsSymbolAt(caret - 1)) at = caret - 1;
  if (at >= 0) {
    const int k = int(kBrackets.indexOf(text[at]));
    const QChar open = kBrackets[k % 4], close = kBrackets[k % 4 + 4];
    const bool forward = k < 4;
    int depth = 0;
    for (int i = at; forward ? i < text.size() : i >= 0; i += forward ? 1 : -1) {
      const QChar c = text[i];
      if ((c != open && c != close) || !IsSymbolAt(i)) continue;
      // The starting bracket itself counts 1. In "(a(b))" from 0 the depth goes 1, 2, 1, 0 and
      // ends at 5.
      depth += (c == open) == forward ? 1 : -1;
      if (depth == 0) {
        FBracketA = at;
        FBracketB = i;
        break;
      }
    }
    for (int pos : {FBracketA, FBracketB}) {
      if (pos < 0) continue;
      QTextEdit::ExtraSelection s;
      s.cursor = QTextCursor(document());
      s.cursor.setPosition(pos);
      s.cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
      s.format.setForeground(QColor(Qt::red));
      marks << s;
    }
  }
  // Also runs with an empty list, which wipes the previous marks.
  setExtraSelections(marks);
}
