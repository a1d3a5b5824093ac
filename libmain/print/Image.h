#pragma once
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

// A picture on a form (a stamp, a signature, a logo). A transparent picture without an alpha
// channel takes the colour of its bottom-left pixel as its transparent colour, as a scanned
// stamp on white expects.
class TImage : public QWidget {
public:
  explicit TImage(QWidget* Parent = nullptr);

  const QPixmap& Picture() const { return FPicture; }
  void SetPicture(const QPixmap& Value);
  // Drawn into the whole control; else at its own size from the top-left corner.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The picture as it is drawn, transparency applied.
  QPixmap DrawnPicture() const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  QPixmap FPicture;
  bool FStretch = false;
  bool FTransparent = false;
};
