/*
 * Drives the flat page of a contract in a real window over a test database: rows go in through the
 * superuser connection, the page opens on contract 1, and its widgets, the bound records and the
 * stored rows are compared with expected values. AddFlat loads a stored flat into the record,
 * while a test that skips it opens the page on an empty one. Open reads the header itself, so a
 * change to the contract must be in the database before that call.
 */
#include "AgrRecords.h"
#include "AgrSets.h"
#include "AmbFldRefLookup.h"
#include "ContractsFixture.h"
#include "FldRec.h"
#include "FormAgoFlat.h"
#include "FormNds.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

// Contract 1 with a natural person, its flat 1 and the lines the test writes.
class FormAgoFlatTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The base setup empties the contract tables but not AgrObjSch or the reference rows, so these
    // must go before the inserts below reuse the same codes.
    ClearObjectRows();
    Admin->Exec(QStringLiteral("INSERT INTO reference (code, type, shifr, name) VALUES (990001, 'улицы', '1', 'ул. Полевая'), "
                               "(990004, 'города', '4', 'Энск'), (990005, 'районы', '5', 'Центральный')"));
    Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, CurStat, HstCode, ObjSum, TaxSum, TaxRate, CurDate) "
                               "VALUES (1, 2, 0, 0, 0, 0, 20, DATE '2025-03-01')"));
    AgrSets().DayInMonth = 30.4;
    AgrSets().HolInMonth = 1;
    AgrSets().Town = 990004;
    AgrSets().Regn = 990005;
    Header = std::make_unique<TAgrHRec>();
    Flat = std::make_unique<TAgrObjRec>();
  }
  void TearDown() override {
    // The page holds raw pointers to both records, so it is destroyed before them, and all three
    // go before the base class frees the current database.
    Page.reset();
    Flat.reset();
    Header.reset();
    // These settings outlive the fixture. Left set, they would offer later tests a town and region
    // whose reference rows may be gone.
    AgrSets().Town = AgrSets().Regn = 0;
    ContractsDbTest::TearDown();
  }
  void AddFlat(int Stat) {
    Admin->Exec(QStringLiteral("INSERT INTO AgrObj (ObjKey, AgrCode, Kind, CurStat, TwnCode, RgnCode, StrCode, BldNum, AprNum, Name) "
                               "VALUES (1, 1, 2, %1, 990004, 990005, 990001, '5', '12', 'ул. Полевая 5-12')")
                    .arg(Stat));
    // Read finds the row by the key already in the record, so the key is set first.
    Flat->FieldByName(QStringLiteral("objkey"))->SetAsInteger(1);
    ASSERT_TRUE(Flat->Read());
  }
  void Open(int Mode, bool WorkDesk, int Step) {
    Header->FieldByName(QStringLiteral("agrkey"))->SetAsInteger(1);
    ASSERT_TRUE(Header->Read());
    Page = std::make_unique<TFormAgoFlat>(nullptr);
    // The contract, desk flag and step are set before the record is handed over, so that the page
    // already has them when it fills itself.
    Page->Header = Header.get();
    Page->WorkDesk = WorkDesk;
    Page->HstCode = Step;
    Page->SetModeAndRecord(Mode, Flat.get());
    Page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  }
  QString Db(const QString& Sql) { return Admin->Scalar(Sql); }
  amb::test::ScriptedPrompter Prompter;
  std::unique_ptr<TAgrHRec> Header;
  std::unique_ptr<TAgrObjRec> Flat;
  std::unique_ptr<TFormAgoFlat> Page;
};

// A new contract's flat takes the default town and region and the default week of 45 hours.
TEST_F(FormAgoFlatTest, NewFlatHasDefaults) {
  Open(actAdd, true, 0);
  EXPECT_EQ(Page->ETwnCode->GetKeyValue().ToString(), QStringLiteral("990004"));
  EXPECT_EQ(Page->ERgnCode->GetKeyValue().ToString(), QStringLiteral("990005"));
  // The flat was never read here, so contract key 1 can only have come through the header given to
  // the page.
  EXPECT_EQ(FieldIntOf(Flat.get(), QStringLiteral("AgrCode")), 1);
  EXPECT_DOUBLE_EQ(Page->ObjSch()->FieldByName(QStringLiteral("WeekTime"))->GetAsFloat(), 45);
  EXPECT_TRUE(Page->BtnNds->isVisible());
  EXPECT_EQ(Prompter.Texts(), QStringList());
}

// On the work desk the contract's sum is that of the counted lines rounded one by one, the VAT
// follows the rate, and a flat without its pending row gets one at once.
TEST_F(FormAgoFlatTest, WorkDeskSumsAndPendingRow) {
  AddFlat(0);
  // Both lines count although their states differ: quantities 1 + 2 give 3, and sums 1000.00 +
  // 500.00 give 1500.00 once 1000.004 is rounded.
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, PlnQnt, LstSum) VALUES "
                             "(1, 0, 1, 1, 0, 0, 1, 1000.004), (2, 0, 1, 1, 0, 1, 2, 500.00)"));
  Open(actChange, true, 0);
  // AddFlat writes no AgrObjSch row and the setup emptied that table, so the single row found here
  // was added by opening the page.
  EXPECT_EQ(Db(QStringLiteral("SELECT count(*) FROM AgrObjSch WHERE ObjCode=1 AND HstCode=0")), QStringLiteral("1"));
  EXPECT_EQ(Page->ESum->text(), QStringLiteral("1\u00A0500,00"));
  EXPECT_EQ(Page->ETaxSum->text(), QStringLiteral("300,00"));
  // A whole total is shown without kopecks, whereas 1123.45 and 115.55 in the tests below keep
  // theirs.
  EXPECT_EQ(Page->ETotal->text(), QStringLiteral("1\u00A0800"));
  EXPECT_EQ(Page->EQnt->text(), QStringLiteral("3"));
  // The exact text shows the rounding that the page's two decimals would hide: 20 % of an
  // unrounded 1500.004 is 300.0008, not 300.
  EXPECT_EQ(Header->FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency().ToString(), QStringLiteral("300"));
  amb::test::grabPng(Page.get(), amb::test::screensFolder() + QStringLiteral("/setl_FormAgoFlat.png"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// "Объект" shows the VAT stored in the step even where the rate gives another amount; a signed
// flat without its row of the step is read-only and says so.
TEST_F(FormAgoFlatTest, SignedStepShowsStoredVat) {
  AddFlat(20);
  // Step 5 has to agree in the header, the AgrHst key and the line's HstCode, because the page is
  // opened on that step.
  Admin->Exec(QStringLiteral("UPDATE AgrHdr SET HstCode=5, CurStat=16"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrHst (HstKey, AgrCode, Oper, TaxSum, TaxRate) VALUES (5, 1, 0, 123.45, 20)"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum) VALUES "
                             "(1, 5, 1, 1, 0, 21, 1000)"));
  Open(actView, false, 5);
  EXPECT_EQ(Page->Mode, actView);
  EXPECT_EQ(Page->ESum->text(), QStringLiteral("1\u00A0000,00"));
  // 20 % of 1000 would be 200,00, so this amount can only be the one stored in AgrHst.
  EXPECT_EQ(Page->ETaxSum->text(), QStringLiteral("123,45"));
  EXPECT_EQ(Page->ETotal->text(), QStringLiteral("1\u00A0123,45"));
  EXPECT_TRUE(Page->LMessage->isVisible());
  EXPECT_FALSE(Page->BtnNds->isVisible());
  // Unlike the work desk, viewing a signed step must not add the history row it lacks.
  EXPECT_EQ(Db(QStringLiteral("SELECT count(*) FROM AgrObjSch")), QStringLiteral("0"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// "Изменить НДС" opens the VAT window on the contract header; with rate 0 the typed amount is
// what the page shows afterwards.
TEST_F(FormAgoFlatTest, ChangeVatThroughTheVatWindow) {
  AddFlat(0);
  Admin->Exec(QStringLiteral("UPDATE AgrHdr SET TaxRate=0"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum) VALUES (1, 0, 1, 1, 0, 0, 100)"));
  Open(actChange, true, 0);
  bool Shown = false;
  // The click below does not return while the VAT window is open, so the work in that window is
  // queued first and runs from its event loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* Nds = qobject_cast<TFormNds*>(W); Nds && Nds->isVisible()) {
        Shown = true;
        Nds->eTaxSum->setFocus();
        Nds->eTaxSum->selectAll();
        amb::test::typeText(Nds->eTaxSum, QStringLiteral("15,55"));
        // Moving the focus away finishes the edit of the amount before OK is pressed.
        Nds->eTaxRate->setFocus();
        QApplication::processEvents();
        Nds->BtnOk->click();
      }
  });
  QTest::mouseClick(Page->BtnNds, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(Shown);
  EXPECT_EQ(Page->ETaxSum->text(), QStringLiteral("15,55"));
  // The line's 100 plus the typed 15.55; a VAT computed from rate 0 would have left the total at
  // 100.
  EXPECT_EQ(Page->ETotal->text(), QStringLiteral("115,55"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}
