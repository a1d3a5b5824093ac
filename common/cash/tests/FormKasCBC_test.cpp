// The small windows of cash orders: the CBC line, the mass change of marked orders and the
// print settings.
#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormKOChg.h"
#include "FormKasCBC.h"
#include "FormRepCfgKO.h"
#include "GuiTest.h"
#include "CashRefs.h"
#include "KasPrint.h"
#include "KasRecords.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include "AmbSqlIniFile.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

using entrytest::U;

namespace {

class KasWindowsTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetCashRefs();
    // A leftover KassCBCOper_off is dropped first, since its name would make the rename in the
    // test without the operations table fail.
    Admin->Exec(U("DROP TABLE IF EXISTS KassCBCOper_off; TRUNCATE KassCBCOper, KassCBC, KASSORDER;"
                  "INSERT INTO KassCBCOper (Id, shifr, Name, CBC, COSGU) VALUES (1,'01','Доходы','00000000000000000130','130'),"
                  " (2,'02','Прочие','00000000000000000180','180');"
                  "INSERT INTO KassCBC (Id, KOCode, CBC, COSGU, SumAll) VALUES (1, 1, '00000000000000000180', '180', 50),"
                  " (2, 1, '99', '999', 5);"));
  }
  // Puts back the table that one test renames, even when that test stopped at a failed assertion.
  // to_regclass gives NULL for a missing table, so after the other tests the block does nothing.
  // It runs before the base's TearDown because it still uses Admin.
  void TearDown() override {
    Admin->Exec(U("DO $$ BEGIN IF to_regclass('kasscbcoper_off') IS NOT NULL THEN ALTER TABLE KassCBCOper_off RENAME TO KassCBCOper; END IF; END $$;"));
    ResetCashRefs();
    EntryPagesTest::TearDown();
  }
  // The row of a CBC line read into Rec, shown in the window in Mode.
  void Show(TFormKasCBC& Form, TKasCBCRec& Rec, int Id, int Mode) {
    ASSERT_TRUE(Rec.ReadByKey(Variant(Id)));
    Form.SetModeAndRecord(Mode, &Rec);
    Form.ShowPlain();
    QApplication::processEvents();
  }
};

// The line shows the operation of its CBC and COSGU; choosing another copies that pair.
TEST_F(KasWindowsTest, CbcLineOperation) {
  TKasCBCRec rec;
  TFormKasCBC form;
  Show(form, rec, 1, actChange);
  ASSERT_TRUE(form.EOper->isVisible());
  EXPECT_EQ(form.EOper->currentText(), U("02 Прочие"));
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/cash-cbc-line.png"));
  form.EOper->setCurrentIndex(1);
  // Qt emits activated when the user picks an item, not when code sets the index, so the test
  // emits it itself. Item 1 is operation 01, and its pair, ending in 130, replaces the line's 180.
  emit form.EOper->activated(1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("CBC"))->GetAsString(), QStringLiteral("00000000000000000130"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("COSGU"))->GetAsString(), QStringLiteral("130"));
  EXPECT_EQ(form.ECBC->text(), QStringLiteral("00000000000000000130"));

  TKasCBCRec other;
  TFormKasCBC second;
  Show(second, other, 2, actChange);
  EXPECT_EQ(second.EOper->currentText(), QString()) << "no operation of that pair";
}

// Without the operations table there is neither the field nor the room it took.
TEST_F(KasWindowsTest, CbcLineWithoutOperationsTableLeavesNoGap) {
  // Positions are mapped to PMain so that they compare even if the editors sit in different
  // panels. The step from CBC to COSGU serves as the normal row height, so the test needs no fixed
  // pixel layout.
  auto rowGap = [](TFormKasCBC& F) {
    const int sum = F.ESumAll->mapTo(F.PMain, QPoint()).y();
    const int cbc = F.ECBC->mapTo(F.PMain, QPoint()).y();
    const int cosgu = F.ECOSGU->mapTo(F.PMain, QPoint()).y();
    return std::make_pair(cbc - sum, cosgu - cbc);
  };
  TKasCBCRec rec;
  {
    TFormKasCBC with;
    Show(with, rec, 1, actChange);
    const auto [first, second] = rowGap(with);
    EXPECT_GT(first, second + 10) << "the operation row sits between sum and CBC";
  }
  // Renamed before the second window is created, so that window finds no table; the first one is
  // already destroyed.
  Admin->Exec(U("ALTER TABLE KassCBCOper RENAME TO KassCBCOper_off"));
  TFormKasCBC without;
  Show(without, rec, 1, actChange);
  EXPECT_FALSE(without.EOper->isVisible());
  EXPECT_FALSE(without.LOper->isVisible());
  const auto [first, second] = rowGap(without);
  EXPECT_NEAR(first, second, 4) << "the rows below moved up";
}

// Nothing ticked is refused; a ticked date alone passes with an empty source of finance.
TEST_F(KasWindowsTest, MassChangeNeedsATickedField) {
  Admin->Exec(U("INSERT INTO KASSORDER (Code, FlgDir, Stat, DateDoc, DateReg) VALUES (1, 0, 1, '2024-03-05', '2024-03-05')"));
  TKasOrdRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormKOChg form;
  form.SetModeAndRecord(actChange, &rec);
  form.ShowPlain();
  QApplication::processEvents();
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  }
  // The tick puts the field into SetList, while the date posted to the record supplies its value.
  form.LDateDoc->setChecked(true);
  form.EDateDoc->setText(QStringLiteral("07.03.2024"));
  form.EDateDoc->PostToField();
  // No answers are scripted here, and the empty list of texts shows that the check asked nothing.
  amb::test::ScriptedPrompter quiet;
  EXPECT_TRUE(form.CheckBeforeSave());
  EXPECT_TRUE(quiet.Texts().isEmpty());
  const QStringList set = form.SetList();
  ASSERT_EQ(set.size(), 1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime(), TDateTime::EncodeDate(2024, 3, 7));
  // The expected literal is taken from the record, so the test does not depend on how a date is
  // written in SQL.
  EXPECT_EQ(set[0], QStringLiteral("DateDoc=") + rec.FieldByName(QStringLiteral("DateDoc"))->SqlLiteral());
}

// The print texts go to the settings file; the entries font follows the box.
TEST_F(KasWindowsTest, PrintSettingsStoreTexts) {
  QTemporaryDir dir;
  ASSERT_TRUE(OpenSettingsStore(dir.path()));
  TRepCfgKO* cfg = PriKOConfig();
  ASSERT_NE(cfg, nullptr);
  ASSERT_NE(RasKOConfig(), nullptr);
  TFormRepCfgKO form;
  form.SetReportName(kPriKO);
  form.SetModeAndRecord(actChange, form.ConfigRecord());
  EXPECT_EQ(form.windowTitle(), U("Настройка печати ордеров"));
  form.ShowPlain();
  QApplication::processEvents();
  EXPECT_FALSE(form.EDetailFont->isChecked()) << "the parent font by default";
  form.EGlbPost->setText(U("Главбух"));
  form.EGlbPost->PostToField();
  EXPECT_EQ(form.LCodeGlb->text(), U("Главбух"));
  form.ETaxStr->setText(U("НДС"));
  form.ETaxStr->PostToField();
  form.EOutCBCInComm->click();
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/cash-print-settings.png"));
  form.WriteToCfg(form.ConfigRecord());
  // Emptying the texts in memory first means that the values checked below can come only from the
  // store.
  KOPrintTexts() = TKOPrintTexts();
  KOPrintTexts().Load();
  EXPECT_EQ(KOPrintTexts().GlbPost, U("Главбух"));
  EXPECT_EQ(KOPrintTexts().TaxStr, U("НДС"));
  EXPECT_TRUE(KOPrintTexts().OutCBCInComm);
  EXPECT_TRUE(cfg->DetailParentFont);
  // The store is released before dir goes out of scope and removes its folder.
  FreeSettingsStore();
}

}  // namespace
