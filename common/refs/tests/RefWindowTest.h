#pragma once
#include "DataSet.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "AmbVariant.h"
#include <gtest/gtest.h>
#include <functional>

namespace amb::test {

// Runs Action on row Key of the list (0: the current row); the edit window of class F gets Body,
// then OK. Answers whether the window closed on OK (the row was saved).
template <class F>
bool EditThroughList(TGridSpr& Grid, int Action, int Key, const std::function<void(F&)>& Body) {
  if (Key) {
    EXPECT_TRUE(Grid.GetDataSet()->Locate(Grid.KeyFields, Variant(Key), 0)) << Key;
  }
  bool saved = false, seen = false;
  onModal([&](QWidget* Window) {
    auto* form = qobject_cast<F*>(Window);
    if (!form) {
      ADD_FAILURE() << "unexpected window " << Window->metaObject()->className();
      Window->close();
      return;
    }
    seen = true;
    Body(*form);
    if (form->isVisible()) form->BtnOk->click();
    saved = !form->isVisible();
    if (form->isVisible()) form->BtnCancel->click();
  });
  Grid.PerformAction(Action, true);
  EXPECT_TRUE(seen);
  return saved;
}

}  // namespace amb::test
