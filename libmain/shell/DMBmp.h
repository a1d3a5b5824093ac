#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>

class QAbstractButton;
class QAction;
class QBrush;
class QIcon;
class QPainter;
class QPixmap;
class QRect;

// A list of same-sized pictures, read from the suite's picture resource on first use
// (":/pictures/<Name>/NN.png").
class TAmbImageList {
public:
  TAmbImageList(QString Name, int Width, int Height);

  const QString& Name() const { return FName; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const;
  QImage Image(int Index) const;
  QPixmap Pixmap(int Index) const;
  QIcon Icon(int Index) const;
  // Draws picture Index with its transparency at X, Y; nothing for an index outside the list.
  void Draw(QPainter* Painter, int X, int Y, int Index) const;

private:
  void Load() const;
  QString FName;
  int FWidth;
  int FHeight;
  mutable bool FLoaded = false;
  mutable QList<QImage> FImages;
};

// The suite's shared pictures: three lists, and the codes by which windows name a picture.
class TDMBmp {
public:
  TDMBmp();
  TDMBmp(const TDMBmp&) = delete;
  TDMBmp& operator=(const TDMBmp&) = delete;

  TAmbImageList ImageList;  // the main pictures, 16 × 16
  TAmbImageList Images18;   // 18 × 18
  TAmbImageList Images12;   // 12 × 12

  TAmbImageList* GetImageList(int Code);
  int GetImageIndex(int Code) const;
  // Size of picture Index of ImageList (the last one asked is kept).
  void GetImageSize(int Index, int& Width, int& Height);

  // The item shows the code's picture; its "ImageList" and "ImageIndex" properties say which.
  // With OnlyIfEmpty an item that has a picture, or a picture list other than the code's,
  // stays as it is.
  void AssignItemImage(QAction* Item, int Code, bool OnlyIfEmpty);
  void AssignButtonGlyph(int Code, QAbstractButton* Button);

  // Grid cells with picture 0 (the check mark). The text variant fills the cell, draws the
  // picture at the left with a margin of half the free height, and leaves the rest of the cell
  // to DrawText; without ShowImage the text keeps its place as if the picture were there.
  void DrawImageAndTextCell(QPainter* Painter, const QRect& Rect, bool ShowImage, const QBrush& Background,
                            const std::function<void(const QRect& TextRect)>& DrawText);
  // Fills the cell when Fill; picture 0 centred when ShowImage.
  void DrawImageCell(QPainter* Painter, const QRect& Rect, bool Fill, bool ShowImage, const QBrush& Background);
  // The square of Rect's height centred in Rect less 1 pixel: filled, and picture 0 at its
  // top-left corner when Show.
  void DrawCheckImage(QPainter* Painter, const QRect& Rect, bool Show, const QBrush& Background);
  // Where picture 0 lies in a cell: Align 1 at the right (4 pixels in), 2 centred, else 4
  // pixels from the left; always centred vertically.
  void GetCellImageRect(const QRect& Rect, int Align, QRect& Image);
  // The point lies on picture 0 of the cell Cell.
  bool IsPointOnCellImage(const QRect& Cell, int X, int Align, int Y);

private:
  int FLastIndex = -1;
  int FLastWidth = 0;
  int FLastHeight = 0;
};

// The one picture module of the program.
extern TDMBmp* const DMBmp;
