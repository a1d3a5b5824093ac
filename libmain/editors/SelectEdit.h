#pragma once
#include "AmbEditCustom.h"

#include <QtCore/QRect>
#include <functional>

class QAbstractItemView;
class QPainter;
class TAmbImageList;

// Asked when the button of a select edit is pressed (ASelect true) and when its text is posted
// (ASelect false); the answer says whether the input is accepted.
using TCheckEvent = std::function<bool(QObject* Sender, bool ASelect)>;

// A field edit with a button at the right edge whose click and whose posting both go to the
// form's OnCheck. A refusal brings the edit back to the user.
class TCustomSelEdit : public TAmbEditCustom {
  Q_OBJECT
public:
  explicit TCustomSelEdit(QWidget* Parent = nullptr);

  TCheckEvent OnCheck;

  // True without a handler; a refusal focuses the edit when the user may type into it.
  virtual bool DoCheck(QObject* Sender, bool ASelect);
  void ButtonClick(QObject* Sender) override;
  // The base's post, then the form's check of the posted text.
  bool PostText() override;
};

// A text edit (a document number, say) that the form checks or fills through OnCheck; an
// accepted text is written trimmed into the field.
class TSelectEdit : public TCustomSelEdit {
  Q_OBJECT
public:
  explicit TSelectEdit(QWidget* Parent = nullptr);

  bool DoCheck(QObject* Sender, bool ASelect) override;
};

// ---- Check boxes and picture buttons in grid cells ----

// A square as high as Rect inside it: Align 1 at the right edge, 2 centred, else at the left.
// A rect narrower than it is high comes back unchanged.
QRect SquareInRect(const QRect& Rect, int Align);
// The platform's check box in the centred square of Rect.
void DrawCheckBox(QPainter* Painter, const QRect& Rect, bool Checked, bool Enabled);
// Rect shrunk by a pixel, its centred square filled with the painter's brush and an enabled
// check box drawn in it.
void DrawCellCheckBox(QPainter* Painter, const QRect& Rect, bool Checked);
// The point (viewport coordinates) lies in the check-box square of the cell under it, edges
// included.
bool IsOnCellCheckBox(const QAbstractItemView* Grid, int X, int Y, int Align);
// A button face with a one-pixel inner edge (sunken when Down) and picture ImageIndex centred.
void DrawImageButton(QPainter* Painter, const QRect& Rect, bool Down, int ImageIndex, const TAmbImageList* ImageList);
