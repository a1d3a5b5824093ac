// Issued materials turned into fixed-asset cards on the real test cluster: one card per unit,
// the numbers stepping, the links of the lines, the second transfer refused and a failure
// leaving nothing of the document.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormToMFCard.h"
#include "GuiTest.h"
#include "MfRec.h"
#include "MonthYearEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Issue 900 (person 7) has a line of 3 chairs at 123.45 and one of 2.5 m of cable; issue 901
// one table at 80.99.
class ToAssetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE stordoc, storlsn;"
                  "DROP TRIGGER IF EXISTS toassets_fail ON MFCard;"
                  "DELETE FROM TblToTbl WHERE SrcTbl='storlsn'; DELETE FROM MFCard WHERE Comm LIKE 'Док.STOR%';"
                  "INSERT INTO Nomenclature (keyNom, shifr, name) VALUES (940,'С1','Стул'), (941,'К1','Кабель'), (942,'Т1','Стол')"
                  " ON CONFLICT (keyNom) DO UPDATE SET name=EXCLUDED.name;"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, BudCode, Plan_Id, Reg, RspSrc) VALUES"
                  " (900, 12, '5', '2024-03-15', 'W1', 1, 'P1', 0, 7), (901, 12, '6', '2024-03-16', 'W1', 1, 'P1', 0, 8);"
                  "INSERT INTO storlsn (KeyLsn, DocCode, BudCode, NomSrc, Cnt, CostDst) VALUES"
                  " (9001, 900, 1, 940, 3, 123.45), (9002, 900, 1, 941, 2.5, 10), (9003, 901, 2, 942, 1, 80.99);"));
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    auto* s = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(s, nullptr);
    SetCurrentPlanId(QStringLiteral("P1"));
    Form = std::make_unique<TFormToMFCard>();
    Card = Form->Card();
    Card->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(100);
    Card->FieldByName(QStringLiteral("InvNum"))->SetAsString(QStringLiteral("500"));
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS toassets_fail ON MFCard;"));
    Form.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // The cards of the transfers: number, inventory number, cost, wear and the line linked.
  QString Cards() {
    return Admin->Scalar(QStringLiteral(
        "SELECT coalesce(string_agg(c.OfcNum || '/' || c.InvNum || ' ' || c.Cost::numeric(19,2) || '-' || c.Loss::numeric(19,2) || ' ' ||"
        " coalesce(t.SrcID::text, '?'), '; ' ORDER BY c.OfcNum), '') FROM MFCard c"
        " LEFT JOIN TblToTbl t ON t.DstTbl='mfcard' AND t.DstID=c.i_key AND t.SrcTbl='storlsn' WHERE c.Comm LIKE 'Док.STOR%'"));
  }
  int Num(const char* Field) { return Card->FieldByName(QLatin1String(Field))->GetAsString().trimmed().toInt(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TFormToMFCard> Form;
  TMFCardRec* Card = nullptr;
};

TEST_F(ToAssetsTest, OneCardPerUnit) {
  const TToAssetsChoice steps{2, 10, true};
  ASSERT_TRUE(CreateAssetCardsFromDoc(Card, 900, steps));
  // Three chairs at 123 with full wear; the cable of 2.5 gives none.
  EXPECT_EQ(Cards(), U("100/500 123.00-123.00 9001; 102/510 123.00-123.00 9001; 104/520 123.00-123.00 9001"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(DISTINCT Name || '|' || EmpCode || '|' || Comm || '|' || BudCode || '|' || CodeNom ||"
                                         " '|' || (OfcKey = i_key), ',') FROM MFCard WHERE Comm LIKE 'Док.STOR%'")),
            U("Стул|7|Док.STOR № 5 от 15.03.2024|1|940|true"));
  // The next document goes on from the numbers left; without full wear no wear.
  ASSERT_TRUE(CreateAssetCardsFromDoc(Card, 901, TToAssetsChoice{2, 10, false}));
  EXPECT_TRUE(Cards().endsWith(U("; 106/530 80.00-0.00 9003"))) << Cards().toStdString();
  EXPECT_EQ(Num("OfcNum"), 108);
  EXPECT_EQ(Num("InvNum"), 540);
}

TEST_F(ToAssetsTest, SecondTransferRefused) {
  ASSERT_TRUE(CreateAssetCardsFromDoc(Card, 900, TToAssetsChoice{}));
  const QString before = Cards();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(CreateAssetCardsFromDoc(Card, 900, TToAssetsChoice{}));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Документ уже передан в основные средства.")});
  EXPECT_EQ(Cards(), before);
  EXPECT_EQ(Num("OfcNum"), 103);
  EXPECT_EQ(Num("InvNum"), 503);
}

TEST_F(ToAssetsTest, FailureLeavesNothing) {
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION toassets_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.OfcNum = 102 THEN RAISE EXCEPTION 'card 102 refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER toassets_fail BEFORE INSERT ON MFCard FOR EACH ROW EXECUTE FUNCTION toassets_fail();"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(CreateAssetCardsFromDoc(Card, 900, TToAssetsChoice{}));
  EXPECT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(Cards(), QString());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl WHERE SrcTbl='storlsn'")), QStringLiteral("0"));
  EXPECT_EQ(Num("OfcNum"), 100);
  EXPECT_EQ(Num("InvNum"), 500);
  // Mended, the same document goes through from the same numbers.
  Admin->Exec(QStringLiteral("DROP TRIGGER toassets_fail ON MFCard;"));
  EXPECT_TRUE(CreateAssetCardsFromDoc(Card, 900, TToAssetsChoice{}));
  EXPECT_EQ(Cards(), U("100/500 123.00-123.00 9001; 101/501 123.00-123.00 9001; 102/502 123.00-123.00 9001"));
}

TEST_F(ToAssetsTest, Dialog) {
  TToAssetsChoice& kept = TFormToMFCard::Remembered();
  kept = TToAssetsChoice{};
  bool codeOptionalWorn = false, codeNeededCharged = false, accountNeeded = false;
  QString norm;
  amb::test::onModal([&](QWidget*) {
    Form->eAmrMonth->setFocus();
    Form->eAmrMonth->selectAll();
    Form->eAmrMonth->clear();
    amb::test::typeText(Form->eAmrMonth, QStringLiteral("7"));
    Form->eAmrMonth->PostToField();
    norm = Form->eAmrNormCur->text().trimmed();
    Form->SetChecking(true);
    codeOptionalWorn = !Form->EAmrCode->Required && !Form->EAmrMY->Required;
    accountNeeded = Form->EAccount->Required;
    Form->EFullWear->setChecked(false);
    Form->SetChecking(true);
    codeNeededCharged = Form->EAmrCode->Required && Form->EAmrMY->Required;
    Form->SetChecking(false);
    Form->EFullWear->setChecked(true);
    Form->EOfcNumStep->setValue(3);
    amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/FormToMFCard.png"));
    QTest::mouseClick(Form->BtnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(Form->Ask());
  EXPECT_EQ(Form->windowTitle(), U("Карточка основного средства"));
  // 1200 / 7 to two places.
  EXPECT_EQ(norm, QStringLiteral("171,43"));
  EXPECT_TRUE(codeOptionalWorn);
  EXPECT_TRUE(codeNeededCharged);
  EXPECT_TRUE(accountNeeded);
  // Cancel keeps the steps of the run.
  EXPECT_EQ(kept.OfcNumStep, 1);
  EXPECT_EQ(Card->FieldByName(QStringLiteral("FlgNoCalc"))->GetAsInteger(), 1);
  EXPECT_EQ(Card->FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(), U("W1"));
}

}  // namespace
