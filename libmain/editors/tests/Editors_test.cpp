/*
 * Shows a bare line edit and checks that it renders to an image.
 */
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

TEST(EditorsBuild, OffscreenEditRuns) {
  QLineEdit edit;
  edit.show();
  EXPECT_FALSE(edit.grab().isNull());
}
