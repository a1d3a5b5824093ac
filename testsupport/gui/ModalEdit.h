#pragma once
// Editing through a window that the code under test shows modally.
#include "GuiTest.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace amb::test {

// Runs Open, which shows an edit window of class F modally: the window gets Body, then its OK,
// and its Cancel when OK left it open. Answers whether it closed on OK (saved). Another window
// fails the test and is closed; so does no window at all.
template <class F>
bool editInModal(const std::function<void()>& Open, const std::function<void(F&)>& Body) {
  bool seen = false, saved = false;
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
  Open();
  EXPECT_TRUE(seen);
  return saved;
}

}  // namespace amb::test
