#include "DMBmp.h"

#include "GuiTest.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

// Codes name pictures through the fixed table: list and index.
TEST(DMBmp, CodeTable) {
  struct Row {
    int Code;
    const char* List;
    int Index;
  };
  const Row rows[] = {
      {0, "ImageList", 0},   {5, "ImageList", 5},   {22, "ImageList", 22}, {23, "Images18", 0},
      {24, "ImageList", 45}, {25, "ImageList", 46}, {26, "ImageList", 23}, {31, "ImageList", 28},
      {32, "Images12", 0},   {36, "Images12", 4},   {37, "ImageList", 29}, {52, "ImageList", 44},
      {53, "ImageList", 47}, {73, "ImageList", 67}, {74, "Images12", 5},   {75, "ImageList", 68},
      {77, "ImageList", 70}, {100, "ImageList", 100},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DMBmp->GetImageList(row.Code)->Name(), QString::fromLatin1(row.List)) << row.Code;
    EXPECT_EQ(DMBmp->GetImageIndex(row.Code), row.Index) << row.Code;
  }
}

// Every code of the table has its picture, of its list's size; no code beyond the set has one.
TEST(DMBmp, EveryCodeHasAPicture) {
  EXPECT_EQ(DMBmp->ImageList.Count(), 71);
  EXPECT_EQ(DMBmp->Images18.Count(), 1);
  EXPECT_EQ(DMBmp->Images12.Count(), 6);
  for (int code = 0; code <= 77; ++code) {
    TAmbImageList* list = DMBmp->GetImageList(code);
    const QImage image = list->Image(DMBmp->GetImageIndex(code));
    ASSERT_FALSE(image.isNull()) << code;
    EXPECT_EQ(image.size(), QSize(list->Width(), list->Height())) << code;
    EXPECT_TRUE(image.hasAlphaChannel()) << code;
  }
  EXPECT_TRUE(DMBmp->ImageList.Image(78).isNull());
  int w = 0;
  int h = 0;
  DMBmp->GetImageSize(0, w, h);
  EXPECT_EQ(QSize(w, h), QSize(16, 16));
  DMBmp->GetImageSize(99, w, h);
  EXPECT_EQ(QSize(w, h), QSize(0, 0));
}

// An item gets the code's picture; with OnlyIfEmpty an item that has one keeps it.
TEST(DMBmp, AssignItemImage) {
  QAction item(QStringLiteral("Добавить"));
  DMBmp->AssignItemImage(&item, 43, true);
  EXPECT_EQ(item.property("ImageIndex").toInt(), 35);
  EXPECT_EQ(item.property("ImageList").toString(), QStringLiteral("ImageList"));
  EXPECT_FALSE(item.icon().isNull());
  DMBmp->AssignItemImage(&item, 44, true);
  EXPECT_EQ(item.property("ImageIndex").toInt(), 35);
  DMBmp->AssignItemImage(&item, 44, false);
  EXPECT_EQ(item.property("ImageIndex").toInt(), 36);

  QAction other(QStringLiteral("Календарь"));
  other.setProperty("ImageList", QStringLiteral("ImageList"));
  other.setProperty("ImageIndex", -1);
  DMBmp->AssignItemImage(&other, 35, true);  // another list than the code's
  EXPECT_EQ(other.property("ImageIndex").toInt(), -1);
  DMBmp->AssignItemImage(&other, 9, true);
  EXPECT_EQ(other.property("ImageIndex").toInt(), 9);

  QPushButton button(QStringLiteral("ОК"));
  DMBmp->AssignButtonGlyph(24, &button);
  EXPECT_FALSE(button.icon().isNull());
  EXPECT_EQ(button.iconSize(), QSize(16, 16));
}

// Where the check mark goes in a cell, and what the cell painters draw.
TEST(DMBmp, CellPictures) {
  struct Row {
    int Align;
    QRect Image;
  };
  const QRect cell(10, 20, 100, 22);
  const Row rows[] = {{0, QRect(14, 23, 16, 16)}, {1, QRect(90, 23, 16, 16)}, {2, QRect(52, 23, 16, 16)}};
  for (const Row& row : rows) {
    QRect image;
    DMBmp->GetCellImageRect(cell, row.Align, image);
    EXPECT_EQ(image, row.Image) << row.Align;
    EXPECT_TRUE(DMBmp->IsPointOnCellImage(cell, row.Image.x(), row.Align, row.Image.y())) << row.Align;
    EXPECT_FALSE(DMBmp->IsPointOnCellImage(cell, row.Image.x() + 16, row.Align, row.Image.y())) << row.Align;
  }

  QImage canvas(120, 30, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  QRect textRect;
  {
    QPainter p(&canvas);
    DMBmp->DrawImageAndTextCell(&p, QRect(0, 0, 120, 30), false, QBrush(Qt::yellow),
                                [&](const QRect& r) { textRect = r; });
  }
  EXPECT_EQ(textRect, QRect(30, 0, 90, 30)) << "the text keeps its place without the picture";
  EXPECT_EQ(canvas.pixelColor(12, 15), QColor(Qt::yellow));

  QImage check(40, 20, QImage::Format_ARGB32);
  check.fill(Qt::white);
  {
    QPainter p(&check);
    DMBmp->DrawCheckImage(&p, QRect(0, 0, 40, 20), true, QBrush(Qt::cyan));
  }
  // The square 18 × 18 centred in the rect less a pixel: x 11..28, y 1..18, with the mark at its corner.
  EXPECT_EQ(check.pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(check.pixelColor(28, 18), QColor(Qt::cyan));
  EXPECT_NE(check.pixelColor(11 + 6, 1 + 11), QColor(Qt::cyan)) << "the mark is drawn";
}

// The contact sheet of the whole set, for a person to look at: each list in a row of cells
// captioned with the code that names the picture.
TEST(DMBmp, ContactSheet) {
  const int cell = 44;
  const int perRow = 12;
  QList<int> codes;
  for (int code = 0; code <= 77; ++code) codes << code;
  const int rows = int((codes.size() + perRow - 1) / perRow);
  QImage sheet(perRow * cell, rows * cell, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  p.setFont(font);
  for (int i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    const QRect r((i % perRow) * cell, (i / perRow) * cell, cell, cell);
    p.setPen(QColor(220, 220, 220));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    TAmbImageList* list = DMBmp->GetImageList(code);
    const QImage image = list->Image(DMBmp->GetImageIndex(code)).scaled(list->Width() * 2, list->Height() * 2);
    p.drawImage(r.x() + (cell - image.width()) / 2, r.y() + 3, image);
    p.setPen(list->Width() == 16 ? Qt::black : Qt::darkBlue);
    p.drawText(QRect(r.x(), r.bottom() - 12, cell, 12), Qt::AlignCenter, QString::number(code));
  }
  p.end();
  const QString path = amb::test::screensFolder() + QStringLiteral("/pictures.png");
  QDir().mkpath(amb::test::screensFolder());
  EXPECT_TRUE(sheet.save(path));
}
