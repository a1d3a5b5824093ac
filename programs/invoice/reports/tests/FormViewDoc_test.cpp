// The invoice and payment lists one above the other: the caption by what is shown, the lists
// read-only and closed after the window.
#include "StatementFixture.h"

#include "FormViewDoc.h"
#include "GridLstDbCr.h"

#include <QtWidgets/QSplitter>

namespace {

using stmt::U;

class FormViewDocTest : public stmt::StatementTest {};

TEST_F(FormViewDocTest, CaptionAndListsByWhatIsShown) {
  struct Case {
    bool Bills, Pays;
    const char* Caption;
  };
  const Case cases[] = {
      {false, true, "Платежи"},
      {true, false, "Счета_фактуры"},
      {true, true, "Счета_фактуры сверху  - Платежи снизу "},
  };
  // New lists for each case, since the window opens and closes the ones it is given.
  for (const Case& c : cases) {
    auto bills = std::make_unique<TGridLstDbCr>();
    auto pays = std::make_unique<TGridLstDbCr>();
    TFormDataSet* b = c.Bills ? bills.get() : nullptr;
    TFormDataSet* p = c.Pays ? pays.get() : nullptr;
    QString caption;
    // Starts as true, so the check below fails if the handler never ran.
    bool billShown = false, payShown = false, editable = true;
    // Set before ViewDocLists, which returns only after the modal window closes; the handler
    // closes it at its end.
    amb::test::onModal([&](QWidget* W) {
      caption = W->windowTitle();
      auto* view = qobject_cast<TFormViewDoc*>(W);
      ASSERT_NE(view, nullptr);
      // Read while the window is open, because a closed window's children are no longer visible.
      billShown = view->pBill->isVisible();
      payShown = view->pPay->isVisible();
      for (TFormDataSet* l : {b, p})
        if (l) {
          TActionSet a;
          l->GetActions(a);
          editable = editable && (a.test(actAdd) || a.test(actChange) || a.test(actDelete) || a.test(actCopy));
          EXPECT_TRUE(l->IsDataSetActive()) << c.Caption;
        }
      W->close();
    });
    ViewDocLists(b, p);
    EXPECT_EQ(caption.toStdString(), U(c.Caption).toStdString());
    EXPECT_EQ(billShown, c.Bills) << c.Caption;
    EXPECT_EQ(payShown, c.Pays) << c.Caption;
    EXPECT_FALSE(editable) << c.Caption;
    for (TFormDataSet* l : {b, p}) {
      if (l) {
        // The lists still belong to the test after the window is gone, so their state can be asked
        // here.
        EXPECT_FALSE(l->IsDataSetActive()) << "closed after the window: " << c.Caption;
      }
    }
  }
  // With neither list the call has only to return; no handler is set for a window here.
  ViewDocLists(nullptr, nullptr);
}

}  // namespace
