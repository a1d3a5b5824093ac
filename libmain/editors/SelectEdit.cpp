/*
 * Lets a form vet or fill an edit through one callback, and paints and hit-tests check boxes and
 * picture buttons in grid cells. A button click and a post both end in the virtual DoCheck and
 * differ only in ASelect, so the override in TSelectEdit serves both paths. The check-box routines
 * take their square from SquareInRect.
 */
#include "SelectEdit.h"

#include "DMBmp.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "StrUtils.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <algorithm>

TCustomSelEdit::TCustomSelEdit(QWidget* Parent) : TAmbEditCustom(Parent) {
  SetButtonEditStyle(AmbBESCustom);
  SetButtonImage(32);
}

bool TCustomSelEdit::DoCheck(QObject* Sender, bool ASelect) {
  if (!OnCheck) return true;
  const bool accepted = OnCheck(Sender, ASelect);
  // The focus returns only to an edit the user can correct; for a read-only one the refusal is
  // still reported, without moving the focus.
  if (!accepted && focusPolicy() != Qt::NoFocus && CanFocusControl(this) && !isReadOnly()) FocusControlBack(this);
  return accepted;
}

void TCustomSelEdit::ButtonClick(QObject* Sender) {
  (void)Sender;
  // The handler receives the edit as sender, not the button, and the answer is dropped: DoCheck
  // has already dealt with a refusal.
  DoCheck(this, true);
}

bool TCustomSelEdit::PostText() {
  if (!TAmbEditCustom::PostText()) return false;
  // When no check is required the form is not asked, and TSelectEdit's trimmed write, which sits
  // in DoCheck, does not run either.
  return ChecksRequired() ? DoCheck(this, false) : true;
}

TSelectEdit::TSelectEdit(QWidget* Parent) : TCustomSelEdit(Parent) {}

bool TSelectEdit::DoCheck(QObject* Sender, bool ASelect) {
  if (!TCustomSelEdit::DoCheck(Sender, ASelect)) return false;
  // The text is read after the handler has returned, so a value the handler put into the edit is
  // the one stored.
  if (TFldRec* field = GetFldRec()) field->SetAsString(amb::TrimBlanks(text()));
  return true;
}

// ---- cells ----

QRect SquareInRect(const QRect& Rect, int Align) {
  const int side = Rect.height();
  // For a rect at left 10, 50 wide and 20 high, the square starts at 40 for Align 1, at 25 for
  // Align 2 and at 10 otherwise.
  if (Rect.width() < side) return Rect;
  int left = Rect.left();
  if (Align == 1)
    left = Rect.left() + Rect.width() - side;
  else if (Align == 2)
    left = Rect.left() + (Rect.width() - side) / 2;
  return QRect(left, Rect.top(), side, side);
}

void DrawCheckBox(QPainter* Painter, const QRect& Rect, bool Checked, bool Enabled) {
  QStyleOptionButton option;
  const QRect square = SquareInRect(Rect, 2);
  const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
  // The style draws its indicator at its own size: centred in the square, never larger.
  const int side = std::min(indicator, square.width());
  option.rect =
      QRect(square.left() + (square.width() - side) / 2, square.top() + (square.height() - side) / 2, side, side);
  option.state = Checked ? QStyle::State_On : QStyle::State_Off;
  if (Enabled) option.state |= QStyle::State_Enabled;
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, Painter);
}

void DrawCellCheckBox(QPainter* Painter, const QRect& Rect, bool Checked) {
  const QRect inner = Rect.adjusted(1, 1, -1, -1);
  // The caller sets the painter's brush to the cell's background beforehand.
  Painter->fillRect(SquareInRect(inner, 2), Painter->brush());
  DrawCheckBox(Painter, inner, Checked, true);
}

bool IsOnCellCheckBox(const QAbstractItemView* Grid, int X, int Y, int Align) {
  if (!Grid) return false;
  // indexAt and visualRect both use viewport coordinates, so the point needs no mapping.
  const QModelIndex index = Grid->indexAt(QPoint(X, Y));
  if (!index.isValid()) return false;
  const QRect square = SquareInRect(Grid->visualRect(index), Align);
  return X >= square.left() && X <= square.left() + square.width() && Y >= square.top() &&
         Y <= square.top() + square.height();
}

void DrawImageButton(QPainter* Painter, const QRect& Rect, bool Down, int ImageIndex, const TAmbImageList* ImageList) {
  const QPalette palette = QApplication::palette();
  Painter->fillRect(Rect, palette.button());
  const QRect edge = Rect.adjusted(0, 0, -1, -1);
  Painter->save();
  Painter->setPen(Down ? palette.color(QPalette::Dark) : palette.color(QPalette::Light));
  Painter->drawLine(edge.topLeft(), edge.topRight());
  Painter->drawLine(edge.topLeft(), edge.bottomLeft());
  // The second pair of lines is drawn last and so colours the two corners it shares with the
  // first.
  Painter->setPen(Down ? palette.color(QPalette::Light) : palette.color(QPalette::Dark));
  Painter->drawLine(edge.bottomLeft(), edge.bottomRight());
  Painter->drawLine(edge.topRight(), edge.bottomRight());
  Painter->restore();
  if (!ImageList) return;
  // The added 1 rounds an odd remainder up: a 16-pixel picture in a width of 25 starts at 5.
  const int x = Rect.left() + (Rect.width() - ImageList->Width() + 1) / 2;
  const int y = Rect.top() + (Rect.height() - ImageList->Height() + 1) / 2;
  ImageList->Draw(Painter, x, y, ImageIndex);
}
