/*
 * Turns picture codes into pictures and puts them on menu items, buttons and grid cells. A code
 * goes through the range table to one of three lists and an index in it, and the list reads its
 * files from the resources when first asked. The cell methods work with picture 0 of ImageList.
 */
#include "DMBmp.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <memory>

namespace {

std::unique_ptr<TDMBmp> GDMBmp = std::make_unique<TDMBmp>();

struct TCodeRange {
  int FirstCode;
  int LastCode;
  int List;  // 0 ImageList, 1 Images18, 2 Images12
  // The index of FirstCode; later codes count up from it. Code 40 lies in the range 37 to 52 with
  // first index 29, so it gives 29 + 3 = 32.
  int FirstIndex;
};

// The codes that do not simply name an index of ImageList.
constexpr TCodeRange kRanges[] = {
    {23, 23, 1, 0},  {24, 24, 0, 45}, {25, 25, 0, 46}, {26, 31, 0, 23}, {32, 36, 2, 0},
    {37, 52, 0, 29}, {53, 73, 0, 47}, {74, 74, 2, 5},  {75, 77, 0, 68},
};

const TCodeRange* RangeOf(int code) {
  // The ranges do not overlap, so at most one matches. A code below 23 or above 77 gives nullptr
  // and is then taken as an index of ImageList itself.
  for (const TCodeRange& r : kRanges)
    if (code >= r.FirstCode && code <= r.LastCode) return &r;
  return nullptr;
}

// A square of Rect's height inside it: 1 at the right edge, 2 centred, else at the left; a rect
// narrower than high stays as it is.
QRect SquareInRect(const QRect& rect, int align) {
  if (rect.width() < rect.height()) return rect;
  const int side = rect.height();
  int left = rect.x();
  if (align == 1) left = rect.x() + rect.width() - side;
  else if (align == 2) left = rect.x() + (rect.width() - side) / 2;
  return QRect(left, rect.y(), side, side);
}

}  // namespace

// Must stay below GDMBmp: objects in one source file are initialised in order of definition.
TDMBmp* const DMBmp = GDMBmp.get();

TAmbImageList::TAmbImageList(QString Name, int Width, int Height)
    : FName(std::move(Name)), FWidth(Width), FHeight(Height) {}

void TAmbImageList::Load() const {
  if (FLoaded) return;
  // Set before reading, so a list with no files is not searched again on each call.
  FLoaded = true;
  for (int i = 0;; ++i) {
    const QString path = QStringLiteral(":/pictures/%1/%2.png").arg(FName).arg(i, 2, 10, QLatin1Char('0'));
    // The first missing number ends the list: with 00, 01 and 03 present, Count is 2.
    if (!QFile::exists(path)) break;
    FImages.append(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
}

int TAmbImageList::Count() const {
  Load();
  return int(FImages.size());
}

QImage TAmbImageList::Image(int Index) const {
  Load();
  return Index >= 0 && Index < FImages.size() ? FImages[Index] : QImage();
}

QPixmap TAmbImageList::Pixmap(int Index) const { return QPixmap::fromImage(Image(Index)); }

QIcon TAmbImageList::Icon(int Index) const {
  const QImage image = Image(Index);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void TAmbImageList::Draw(QPainter* Painter, int X, int Y, int Index) const {
  const QImage image = Image(Index);
  if (!image.isNull()) Painter->drawImage(X, Y, image);
}

TDMBmp::TDMBmp()
    : ImageList(QStringLiteral("ImageList"), 16, 16),
      Images18(QStringLiteral("Images18"), 18, 18),
      Images12(QStringLiteral("Images12"), 12, 12) {}

TAmbImageList* TDMBmp::GetImageList(int Code) {
  const TCodeRange* r = RangeOf(Code);
  if (!r || r->List == 0) return &ImageList;
  return r->List == 1 ? &Images18 : &Images12;
}

int TDMBmp::GetImageIndex(int Code) const {
  const TCodeRange* r = RangeOf(Code);
  return r ? r->FirstIndex + (Code - r->FirstCode) : Code;
}

void TDMBmp::GetImageSize(int Index, int& Width, int& Height) {
  // The cell methods ask for picture 0 again and again, so one remembered index is enough. An
  // index outside the list gives 0 × 0.
  if (Index != FLastIndex) {
    const QImage image = ImageList.Image(Index);
    FLastIndex = Index;
    FLastWidth = image.isNull() ? 0 : image.width();
    FLastHeight = image.isNull() ? 0 : image.height();
  }
  Width = FLastWidth;
  Height = FLastHeight;
}

void TDMBmp::AssignItemImage(QAction* Item, int Code, bool OnlyIfEmpty) {
  if (!Item) return;
  TAmbImageList* list = GetImageList(Code);
  if (OnlyIfEmpty) {
    const QVariant index = Item->property("ImageIndex");
    const QString itemList = Item->property("ImageList").toString();
    // An "ImageIndex" of -1 counts as no picture, even with an icon set; without the property, the
    // icon itself decides.
    if ((index.isValid() && index.toInt() >= 0) || (index.isNull() && !Item->icon().isNull())) return;
    if (!itemList.isEmpty() && itemList != list->Name()) return;
  }
  const int index = GetImageIndex(Code);
  Item->setProperty("ImageList", list->Name());
  Item->setProperty("ImageIndex", index);
  Item->setIcon(list->Icon(index));
}

void TDMBmp::AssignButtonGlyph(int Code, QAbstractButton* Button) {
  if (!Button) return;
  TAmbImageList* list = GetImageList(Code);
  const int index = GetImageIndex(Code);
  Button->setProperty("ImageList", list->Name());
  Button->setProperty("ImageIndex", index);
  Button->setIcon(list->Icon(index));
  Button->setIconSize(QSize(list->Width(), list->Height()));
}

void TDMBmp::DrawImageAndTextCell(QPainter* Painter, const QRect& Rect, bool ShowImage, const QBrush& Background,
                                  const std::function<void(const QRect&)>& DrawText) {
  Painter->fillRect(Rect, Background);
  int w = 0;
  int h = 0;
  GetImageSize(0, w, h);
  // For a cell 20 high and a picture 16 high the margin is 2, and the text starts 2 + 16 + 2 = 20
  // pixels in.
  const int margin = (Rect.height() - h) / 2;
  if (ShowImage) ImageList.Draw(Painter, Rect.x() + margin, Rect.y() + margin, 0);
  if (DrawText) {
    QRect text = Rect;
    text.setLeft(Rect.x() + 2 * margin + w);
    DrawText(text);
  }
}

void TDMBmp::DrawImageCell(QPainter* Painter, const QRect& Rect, bool Fill, bool ShowImage, const QBrush& Background) {
  if (Fill) Painter->fillRect(Rect, Background);
  if (!ShowImage) return;
  int w = 0;
  int h = 0;
  GetImageSize(0, w, h);
  ImageList.Draw(Painter, Rect.x() + (Rect.width() - w) / 2, Rect.y() + (Rect.height() - h) / 2, 0);
}

void TDMBmp::DrawCheckImage(QPainter* Painter, const QRect& Rect, bool Show, const QBrush& Background) {
  // A 30 × 20 cell at 0, 0 shrinks to 28 × 18 at 1, 1, and the square of 18 starts at x = 1 + 5 =
  // 6.
  const QRect square = SquareInRect(Rect.adjusted(1, 1, -1, -1), 2);
  Painter->fillRect(square, Background);
  if (Show) ImageList.Draw(Painter, square.x(), square.y(), 0);
}

void TDMBmp::GetCellImageRect(const QRect& Rect, int Align, QRect& Image) {
  int w = 0;
  int h = 0;
  GetImageSize(0, w, h);
  int left = Rect.x() + 4;
  if (Align == 1) left = Rect.x() + Rect.width() - w - 4;
  else if (Align == 2) left = Rect.x() + (Rect.width() - w) / 2;
  Image = QRect(left, Rect.y() + (Rect.height() - h) / 2, w, h);
}

bool TDMBmp::IsPointOnCellImage(const QRect& Cell, int X, int Align, int Y) {
  // Align must be the one the picture was drawn with; 2 matches DrawImageCell. When picture 0 is
  // absent the rectangle is empty and no point lies on it.
  QRect image;
  GetCellImageRect(Cell, Align, image);
  return image.contains(X, Y);
}
