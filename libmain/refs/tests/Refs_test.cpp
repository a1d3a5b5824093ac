/*
 * A label shown and grabbed must give a non-empty picture.
 */
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

TEST(RefsBuild, OffscreenLabelRuns) {
  QLabel label(QStringLiteral("Справочники"));
  label.show();
  EXPECT_FALSE(label.grab().isNull());
}
