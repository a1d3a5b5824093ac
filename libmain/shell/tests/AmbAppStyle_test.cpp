/*
 * Compares TAmbAppStyle with Qt's own Fusion style, pixel by pixel. Small builders make a scroll
 * bar or a toolbar and hand back the widget to grab together with the one to restyle. Each is
 * grabbed once under Fusion and then twice under a single TAmbAppStyle that lives through all the
 * cases, so whatever that style keeps from one case is there for the next. The second test
 * compares toolbar extension icons by cache key and by pixels. The styles are declared before the
 * widgets and so outlive them, which matters because setStyle does not take ownership.
 */
#include "AmbAppStyle.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A widget painted by Style, as the screen would show it.
QImage Painted(QWidget* Shown, QWidget* Styled, QStyle* Style) {
  // The style goes to the one widget under test, while the grab takes the whole shown widget, so
  // the surroundings look the same in both pictures and any difference comes from the styled bar.
  Styled->setStyle(Style);
  return Shown->grab().toImage();
}

struct TPaintCase {
  const char* Name;
  // The unique_ptr owns everything; the plain pointer is the same widget or one inside it and dies
  // with it. Making the widgets in a function gives each case fresh ones, built when its turn
  // comes.
  std::function<std::pair<std::unique_ptr<QWidget>, QWidget*>()> Make;  // the widget shown, the one styled
};

std::pair<std::unique_ptr<QWidget>, QWidget*> ScrollBar(Qt::Orientation Orientation, QSize Size, int Value, bool Enabled,
                                                        QColor Button = QColor()) {
  auto bar = std::make_unique<QScrollBar>(Orientation);
  // An invalid colour, the default, leaves the application's palette alone.
  if (Button.isValid()) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Button, Button);
    bar->setPalette(palette);
  }
  // The range has to come before the value, because setValue clamps to the current range: with
  // QScrollBar's initial 0 to 99, a value of 500 would end up as 99.
  bar->setRange(0, 1000);
  bar->setPageStep(40);
  bar->setValue(Value);
  bar->setEnabled(Enabled);
  bar->resize(Size);
  // Taken before the move below, after which bar is null.
  QWidget* styled = bar.get();
  return {std::move(bar), styled};
}

// A list on a dark base: Fusion shades its scroll bars after the list's colour.
std::pair<std::unique_ptr<QWidget>, QWidget*> DarkList() {
  auto area = std::make_unique<QScrollArea>();
  QPalette palette = area->palette();
  palette.setColor(QPalette::Base, Qt::black);
  area->setPalette(palette);
  auto* inside = new QWidget;
  // The content is 2000 wide in an area 600 wide, so there is something to scroll sideways and the
  // horizontal bar is shown.
  inside->setMinimumSize(2000, 200);
  area->setWidget(inside);
  area->resize(600, 150);
  area->horizontalScrollBar()->setValue(300);
  // The scroll bar belongs to the area, so the area is returned as the owner and as the widget to
  // grab.
  QWidget* styled = area->horizontalScrollBar();
  return {std::move(area), styled};
}

std::pair<std::unique_ptr<QWidget>, QWidget*> ToolBar(Qt::ToolBarArea Area, QSize Size, QColor Window = QColor()) {
  auto window = std::make_unique<QMainWindow>();
  if (Window.isValid()) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Window);
    window->setPalette(palette);
  }
  // The window owns the toolbar. The bar is painted as part of a main window because its look
  // depends on the area it is docked in and on the window's palette, both of which the cases vary.
  auto* bar = new QToolBar(window.get());
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const char* caption : {"Добавить", "Изменить", "Удалить", "Фильтр", "Закрыть"}) bar->addAction(QString::fromUtf8(caption));
  window->addToolBar(Area, bar);
  window->setCentralWidget(new QWidget(window.get()));
  window->resize(Size);
  return {std::move(window), bar};
}

}  // namespace

// Painted in pieces, or copied from a bar painted before, each bar gives Fusion's pixels
// exactly: no seam where two pieces meet, and no kept bar shown for one that differs from it.
TEST(AmbAppStyle, PaintsLongBarsAsFusionDoes) {
  // Neighbouring rows differ in one respect: the horizontal bars keep the size 777 by 17 while the
  // value goes from 250 to 260, then the enabled state and the colours change. If a kept bar were
  // looked up without one of these, an earlier row's picture would turn up here as differing
  // pixels.
  const TPaintCase cases[] = {
      {"vertical scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 413}, 500, true); }},
      {"vertical scroll bar at its end", [] { return ScrollBar(Qt::Vertical, {17, 300}, 1000, true); }},
      {"disabled vertical scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 413}, 0, false); }},
      {"horizontal scroll bar", [] { return ScrollBar(Qt::Horizontal, {777, 17}, 250, true); }},
      {"horizontal scroll bar further on", [] { return ScrollBar(Qt::Horizontal, {777, 17}, 260, true); }},
      {"disabled horizontal scroll bar", [] { return ScrollBar(Qt::Horizontal, {777, 17}, 250, false); }},
      {"horizontal scroll bar of other colours", [] { return ScrollBar(Qt::Horizontal, {777, 17}, 250, true, QColor(200, 220, 255)); }},
      {"horizontal scroll bar of a dark list", [] { return DarkList(); }},
      {"short scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 50}, 10, true); }},
      {"toolbar at the bottom", [] { return ToolBar(Qt::BottomToolBarArea, {820, 420}); }},
      {"toolbar at the top", [] { return ToolBar(Qt::TopToolBarArea, {641, 300}); }},
      {"toolbar at the top of a window as wide as the one at the bottom", [] { return ToolBar(Qt::TopToolBarArea, {820, 420}); }},
      {"toolbar of other colours", [] { return ToolBar(Qt::TopToolBarArea, {820, 420}, QColor(230, 240, 200)); }},
      {"toolbar at the left", [] { return ToolBar(Qt::LeftToolBarArea, {500, 600}); }},
  };
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  // One style for all rows on purpose: a new one per row would have no bars kept from other rows
  // to confuse.
  TAmbAppStyle pieces;
  for (const TPaintCase& c : cases) {
    auto [shown, styled] = c.Make();
    const QImage expected = Painted(shown.get(), styled, fusion.get());
    // Two null images would have equal sizes and no differing pixels, so the comparison below
    // would pass without having compared anything.
    ASSERT_FALSE(expected.isNull()) << c.Name;
    // The second time a kept bar is copied.
    for (const char* time : {"first", "second"}) {
      const QImage actual = Painted(shown.get(), styled, &pieces);
      // Stops the test on a size mismatch, since the loop reads both images at the same
      // coordinates and must stay inside each.
      ASSERT_EQ(actual.size(), expected.size()) << c.Name;
      int differing = 0;
      for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) differing += actual.pixel(x, y) != expected.pixel(x, y);
      EXPECT_EQ(differing, 0) << c.Name << ", painted the " << time << " time";
    }
  }
}

// The overflow arrows are Fusion's, read once: a second toolbar is given the same icon.
TEST(AmbAppStyle, ExtensionArrowsReadOnce) {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  TAmbAppStyle style;
  for (QStyle::StandardPixmap icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    QWidget first;
    QWidget second;
    const QIcon given = style.standardIcon(icon, nullptr, &first);
    // Equal cache keys mean both icons share the same data, so the second widget got the kept icon
    // and not an equal-looking new one.
    EXPECT_EQ(style.standardIcon(icon, nullptr, &second).cacheKey(), given.cacheKey()) << icon;
    const QIcon own = fusion->standardIcon(icon, nullptr, &first);
    // Sharing alone would also hold for a wrong icon, so the pictures are compared with Fusion's
    // at two sizes.
    for (int size : {8, 16}) EXPECT_EQ(given.pixmap(size).toImage(), own.pixmap(size).toImage()) << icon << " at " << size;
  }
  // Another direction than the application's is Fusion's own each time.
  QWidget turned;
  // An icon kept for the left-to-right direction would point the wrong way here, so the pixels are
  // checked against what Fusion gives for this very widget.
  turned.setLayoutDirection(Qt::RightToLeft);
  const QIcon right = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &turned);
  EXPECT_EQ(right.pixmap(8).toImage(), fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &turned).pixmap(8).toImage());
}
