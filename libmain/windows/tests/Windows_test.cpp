/*
 * Shows an empty table view and checks that grabbing it yields a non-null image.
 */
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

TEST(WindowsBuild, OffscreenTableViewRuns) {
  QTableView view;
  view.show();
  EXPECT_FALSE(view.grab().isNull());
}
