#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

TEST(ShellBuild, OffscreenApplicationRuns) {
  QLabel label(QStringLiteral("Проверка"));
  label.show();
  EXPECT_FALSE(label.grab().isNull());
}
