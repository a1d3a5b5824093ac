#include "AmbAppStyle.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A widget painted by Style, as the screen would show it.
QImage Painted(QWidget* Shown, QWidget* Styled, QStyle* Style) {
  Styled->setStyle(Style);
  return Shown->grab().toImage();
}

struct TPaintCase {
  const char* Name;
  std::function<std::pair<std::unique_ptr<QWidget>, QWidget*>()> Make;  // the widget shown, the one styled
};

std::pair<std::unique_ptr<QWidget>, QWidget*> ScrollBar(Qt::Orientation Orientation, QSize Size, int Value, bool Enabled) {
  auto bar = std::make_unique<QScrollBar>(Orientation);
  bar->setRange(0, 1000);
  bar->setPageStep(40);
  bar->setValue(Value);
  bar->setEnabled(Enabled);
  bar->resize(Size);
  QWidget* styled = bar.get();
  return {std::move(bar), styled};
}

std::pair<std::unique_ptr<QWidget>, QWidget*> ToolBar(Qt::ToolBarArea Area, QSize Size) {
  auto window = std::make_unique<QMainWindow>();
  auto* bar = new QToolBar(window.get());
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const char* caption : {"Добавить", "Изменить", "Удалить", "Фильтр", "Закрыть"}) bar->addAction(QString::fromUtf8(caption));
  window->addToolBar(Area, bar);
  window->setCentralWidget(new QWidget(window.get()));
  window->resize(Size);
  return {std::move(window), bar};
}

}  // namespace

// Painted in pieces, each bar gives Fusion's pixels exactly: no seam where two pieces meet.
TEST(AmbAppStyle, PaintsLongBarsAsFusionDoes) {
  const TPaintCase cases[] = {
      {"vertical scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 413}, 500, true); }},
      {"vertical scroll bar at its end", [] { return ScrollBar(Qt::Vertical, {17, 300}, 1000, true); }},
      {"disabled vertical scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 413}, 0, false); }},
      {"horizontal scroll bar", [] { return ScrollBar(Qt::Horizontal, {777, 17}, 250, true); }},
      {"short scroll bar", [] { return ScrollBar(Qt::Vertical, {17, 50}, 10, true); }},
      {"toolbar at the bottom", [] { return ToolBar(Qt::BottomToolBarArea, {820, 420}); }},
      {"toolbar at the top", [] { return ToolBar(Qt::TopToolBarArea, {641, 300}); }},
      {"toolbar at the left", [] { return ToolBar(Qt::LeftToolBarArea, {500, 600}); }},
  };
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  TAmbAppStyle pieces;
  for (const TPaintCase& c : cases) {
    auto [shown, styled] = c.Make();
    const QImage expected = Painted(shown.get(), styled, fusion.get());
    const QImage actual = Painted(shown.get(), styled, &pieces);
    ASSERT_FALSE(expected.isNull()) << c.Name;
    ASSERT_EQ(actual.size(), expected.size()) << c.Name;
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
      for (int x = 0; x < actual.width(); ++x) differing += actual.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.Name;
  }
}
