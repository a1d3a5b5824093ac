#pragma once
#include <QtGui/QBrush>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

// The figures a shape draws, in the order stored forms number them.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A plain figure on a form: the print forms use it for lines, frames and round stamps.
class TShape : public QWidget {
public:
  explicit TShape(QWidget* Parent = nullptr);

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  const QPen& Pen() const { return FPen; }
  void SetPen(const QPen& Value);
  const QBrush& Brush() const { return FBrush; }
  void SetBrush(const QBrush& Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TShapeType FShape = stRectangle;
  QPen FPen{Qt::black, 1};
  QBrush FBrush{Qt::white};
};
