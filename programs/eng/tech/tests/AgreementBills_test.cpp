// The bills of an agreement in eng on the real test cluster: the agreement, shown read-only from
// the technical side, opens its bills of a billing place, and a bill opens in its own window.
#include "AmbDatabase.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "EngProgram.h"
#include "FormAgrHead.h"
#include "GridCustomDataSet.h"
#include "GridEngAgh.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Seeds one agreement and three bills, then drives the real windows through nested modal handlers.
// Each handler is queued just before the call that opens its window: the agreement's handler
// queues the list's, which queues the bill's, and each closes its own window so that the call
// beneath it can return. What they see is copied into locals of the test, because the windows are
// gone when the final expectations run. The place list is shared by the process, so it is emptied
// before and after.
QString U(const char* s) { return QString::fromUtf8(s); }

TEST(AgreementBills, TheAgreementWindowOpensItsBills) {
  auto admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  // Bill 50 alone fits both conditions: 51 is of agreement 5 but in another place, and 52 is in
  // "guard" but of agreement 6. A list that ignored either condition would return two numbers.
  admin->Exec(U("TRUNCATE AgrHdr, bill, listblc, listnom, listpay RESTART IDENTITY;"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (5, 1, 0, 'Т-5', 1, 1, 16, 3, 0);"
                "INSERT INTO bill (keybill, keycnt, Place, NumReg, DateReg, PMonth, PYear, SumPrc) VALUES"
                " (50, 5, 'guard', '50', '2025-03-31', 3, 2025, 1200), (51, 5, 'flat', '51', '2025-03-31', 3, 2025, 10),"
                " (52, 6, 'guard', '52', '2025-03-31', 3, 2025, 20);"));
  amb::test::OpenCurrentOnTest();
  InstallLibMainHooks();
  InstallPrompterHooks();
  InstallEngProgram();
  TCustomArm arm;
  arm.SetAsCurrent();
  PlaceList().Clear();
  // The only place in the list, so the first action of nReq below is the one that opens the
  // "guard" bills. Its caption becomes the first word of the expected list title.
  auto* guard = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
  guard->SetCaption(U("Охрана"));
  guard->SetPayerRef(1);

  QString title, bill;
  QStringList numbers;
  // Starts as true so that the test fails if the list's handler never runs or meets another kind
  // of window.
  bool canAdd = true;
  amb::test::onModal([&](QWidget* W) {
    auto* head = qobject_cast<TFormAgrHead*>(W);
    ASSERT_NE(head, nullptr) << W->metaObject()->className();
    QApplication::processEvents();
    ASSERT_TRUE(head->nReq->menuAction()->isVisible());
    ASSERT_FALSE(head->nReq->actions().isEmpty());
    amb::test::onModal([&](QWidget* L) {
      title = L->windowTitle();
      auto* list = qobject_cast<TGridCustomDataSet*>(L);
      if (list) {
        TActionSet actions;
        list->GetActions(actions);
        canAdd = actions.test(actAdd);
        TDataSet* ds = list->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) numbers << ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed();
        // The loop left the cursor past the last row; BtnView needs a current bill to open.
        ds->First();
        amb::test::onModal([&](QWidget* B) {
          bill = QString::fromLatin1(B->metaObject()->className());
          B->close();
        });
        list->BtnView->trigger();
        QApplication::processEvents();
      }
      L->close();
    });
    head->nReq->actions().constFirst()->trigger();
    QApplication::processEvents();
    head->BtnCancelClick();
  });
  EngAghHooks::ShowAgreement(5, nullptr);
  PlaceList().Clear();
  FreeCurrentDatabase();
  EXPECT_EQ(title, U("Охрана (по договору)"));
  EXPECT_EQ(numbers, QStringList{U("50")});
  // Read-only from the technical side.
  EXPECT_FALSE(canAdd);
  EXPECT_EQ(bill, U("TFormAgrBil"));
}

}  // namespace
