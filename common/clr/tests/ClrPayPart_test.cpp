// A distribution part written under a lock of its statement line: the remainder check, the
// cancel that is not checked, the log row in the same transaction and a second clerk's part
// written meanwhile.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormClrPay.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <vector>
#include <ostream>
#include <thread>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QString lives, and not in the unnamed one below. With it a failed comparison prints
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class ClrPayPartTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A connection separate from the current database, which the tested code uses. It can
    // therefore hold locks against that code and sees only what the code has committed.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM ClrPay WHERE BnkCode=9001; DELETE FROM AmbTablesLog WHERE upper(TblID)='CLRPAY';"
                  "DELETE FROM BANKDORDER WHERE code=9001;"
                  "INSERT INTO BANKDORDER (code, IsDeb, SumDeb, SumCre) VALUES (9001, 0, 0, 100);"
                  "INSERT INTO ClrPay (BnkCode, RegionCode, KorName, SumAll, Del) VALUES"
                  " (9001, 5, 'Альфа', 35, 0), (9001, 5, 'Альфа', 25, NULL), (9001, 6, 'Бета', 30, 1);"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
  }
  void TearDown() override {
    // The flag is static and would otherwise carry over into the next test. The rows stay behind,
    // and the next SetUp deletes them.
    TFormClrPay::EditsParts = false;
    FreeCurrentDatabase();
  }

  static std::unique_ptr<TClrPayRec> Part(const char* Sum) {
    auto rec = std::make_unique<TClrPayRec>();
    SetFieldOf(rec.get(), QStringLiteral("BnkCode"), Variant(9001));
    SetFieldOf(rec.get(), QStringLiteral("RegionCode"), Variant(7));
    SetFieldOf(rec.get(), QStringLiteral("KorName"), Variant(U("Гамма")));
    rec->FindField(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(Sum)));
    return rec;
  }
  // Sums the parts that are not cancelled, with NULL in Del read as live; 60.00 right after SetUp.
  QString LiveSum() { return Admin->Scalar(U("SELECT COALESCE(SUM(SumAll),0)::numeric(19,2) FROM ClrPay WHERE BnkCode=9001 AND COALESCE(Del,0)=0")); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The order of the cases matters: the three refused sums write nothing, so the full 40.00 is still
// free for the last one. An empty text from SavePart means that the part was written.
TEST_F(ClrPayPartTest, RemainderChecksTheNewPartAgainstLiveParts) {
  const struct {
    const char* Sum;
    const char* Refusal;
  } cases[] = {{"40.01", "Превышение остатка на 0,01"}, {"0", "Введите положительную сумму"}, {"-5", "Введите положительную сумму"}, {"40", ""}};
  for (const auto& c : cases) EXPECT_EQ(Part(c.Sum)->SavePart(actAdd), U(c.Refusal)) << c.Sum;
  EXPECT_EQ(LiveSum(), QStringLiteral("100.00"));
  // Three prepared rows and one new one, so none of the refused parts left a row.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM ClrPay WHERE BnkCode=9001")), QStringLiteral("4"));
  // The log names exactly the inserted part.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(l.Kind::text || ':' || p.SumAll::numeric(19,2), ',') FROM AmbTablesLog l JOIN ClrPay p ON p.ID=l.CodeGUID")),
            QStringLiteral("1:40.00"));
  // The remainder is now 0, so even 0.01 is too much, and a copy is checked just like an added
  // part.
  EXPECT_EQ(Part("0.01")->SavePart(actCopy), U("Превышение остатка на 0,01"));
}

// With the line cut to 10.00, cancelling the 35 still leaves 25.00 in live parts. A remainder
// check would refuse that, so the empty answer shows that a cancel passes without one.
TEST_F(ClrPayPartTest, CancelIsNotCheckedAndLogsKindThree) {
  Admin->Exec(U("UPDATE BANKDORDER SET SumCre=10 WHERE code=9001"));  // the line now holds less than its parts
  auto rec = std::make_unique<TClrPayRec>();
  ASSERT_TRUE(rec->ReadByKey(Variant(Admin->Scalar(U("SELECT ID::text FROM ClrPay WHERE BnkCode=9001 AND SumAll=35")))));
  EXPECT_EQ(rec->SavePart(actDelete), QString());
  EXPECT_EQ(LiveSum(), QStringLiteral("25.00"));
  // The cancelled row stays in the table with Del = 1 and is logged under kind 3.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(l.Kind::text || ':' || p.Del, ',') FROM AmbTablesLog l JOIN ClrPay p ON p.ID=l.CodeGUID")),
            QStringLiteral("3:1"));
}

// Another clerk holds the line while writing 40.00; this part waits for him and then sees it.
TEST_F(ClrPayPartTest, AConcurrentPartIsSeenBeforeTheCheck) {
  // The transaction is left open on purpose: it holds the row lock on the line, and its part of 40
  // is not yet visible to others.
  Admin->Exec(U("BEGIN; SELECT 1 FROM BANKDORDER WHERE code=9001 FOR UPDATE;"
                "INSERT INTO ClrPay (BnkCode, RegionCode, KorName, SumAll, Del) VALUES (9001, 8, 'Дельта', 40, 0);"));
  auto rec = Part("0.01");
  // A start value that SavePart does not return in the expected case, so a thread that never
  // assigned its answer would fail the comparison.
  QString refusal = U("не записана");
  std::thread writer([&] { refusal = rec->SavePart(actAdd); });
  // Gives the writer time to reach the locked line before the commit releases it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Admin->Exec(U("COMMIT"));
  writer.join();
  // After the commit the live parts are 60 + 40 = 100, so nothing is left and 0.01 is in excess. A
  // check made before waiting for the lock would still have seen 40.00 free and let the part
  // through.
  EXPECT_EQ(refusal, U("Превышение остатка на 0,01"));
  EXPECT_EQ(LiveSum(), QStringLiteral("100.00"));
}

// Registry lines with branch codes 5, 0 and 12 become parts for 5, 100 and 12; the unbranched
// amount is the line's unclear sum; a registry is copied once and never past the remainder.
TEST_F(ClrPayPartTest, RegistryCopiesOncePerRegistryWithinTheRemainder) {
  // The lines of registry 9101 add up to 50 + 20.5 + 29.5 = 100.00, exactly the emptied line's
  // remainder. Registry 9102 holds a single line of 0.01, the smallest possible excess after that.
  Admin->Exec(U("DELETE FROM ClrPay WHERE BnkCode=9001; UPDATE BANKDORDER SET C_NAME='Сбербанк', NumDoc='12', Comm='Взносы' WHERE code=9001;"
                "DELETE FROM flCbTpLst WHERE HdrCode IN (9101, 9102); DELETE FROM flCbTpHdr WHERE Id IN (9101, 9102);"
                "INSERT INTO flCbTpHdr (Id, DayNn, IsClr) VALUES (9101, 0, 0), (9102, 3, NULL);"
                "INSERT INTO flCbTpLst (HdrCode, CodeCou, SumPure, NamePay, CodePay, MYPay) VALUES"
                " (9101, 5, 50, 'Иванов', 11, '2024-05-01'), (9101, 0, 20.5, 'Петров', 12, NULL), (9101, 12, 29.5, 'Сидоров', 13, NULL),"
                " (9102, 7, 0.01, 'Орлов', 14, NULL);"));
  Currency unclear;
  EXPECT_EQ(ClrPayCopyRegistry(9001, 9101, unclear), QString());
  // Only the line with branch code 0 counts as unclear; the same 20.50 appears below as the part
  // for region 100.
  EXPECT_EQ(unclear, Currency::Parse(QStringLiteral("20.5")));
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(RegionCode || ':' || SumAll::numeric(19,2) || ':' || SprPay || ':' || KorName, ',' ORDER BY RegionCode)"
                            " FROM ClrPay WHERE BnkCode=9001")),
            U("5:50.00:2:Сбербанк,12:29.50:2:Сбербанк,100:20.50:2:Сбербанк"));
  EXPECT_EQ(Admin->Scalar(U("SELECT DocComm FROM ClrPay WHERE BnkCode=9001 AND RegionCode=5")), U("Взносы РЕЕСТР СБЕРБАНКА Иванов  01-05-2024 "));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AmbTablesLog l JOIN ClrPay p ON p.ID=l.CodeGUID AND l.Kind=1 WHERE p.BnkCode=9001")), QStringLiteral("3"));
  // The remainder is 0 by now as well, so this text shows that the repeated copy is recognised
  // before the remainder is judged.
  EXPECT_EQ(ClrPayCopyRegistry(9001, 9101, unclear), U("Реестр уже скопирован в разноску"));
  EXPECT_EQ(ClrPayCopyRegistry(9001, 9102, unclear), U("Превышение остатка на 0,01"));
  // The output still held 20.5 from the first copy. The only line of 9102 has a branch, so the
  // value must come back as zero.
  EXPECT_EQ(unclear, Currency());
  // A refused registry is not marked as copied.
  EXPECT_EQ(Admin->Scalar(U("SELECT COALESCE(IsClr,0) FROM flCbTpHdr WHERE Id=9102")), QStringLiteral("0"));
  EXPECT_EQ(LiveSum(), QStringLiteral("100.00"));
}

// The plan read remainders when its window opened; a clerk has since put 10.00 on the second line.
// The whole plan is refused; once it fits, exactly the written parts are logged.
TEST_F(ClrPayPartTest, AutomaticDistributionChecksRemaindersAtWriting) {
  Admin->Exec(U("UPDATE ClrPay SET RegionCode=7 WHERE BnkCode=9001;"
                "DELETE FROM ClrPay WHERE BnkCode=9002; DELETE FROM BANKDORDER WHERE code=9002;"
                "INSERT INTO BANKDORDER (code, NumDoc, IsDeb, SumDeb, SumCre, C_NAME) VALUES (9002, '55', 1, 50, 0, 'Омега');"));
  // The clerk's part of 10 is uncommitted while the plan is being written, and the lock makes the
  // writer wait for it. After the commit 50 - 10 = 40.00 is free on the second line.
  Admin->Exec(U("BEGIN; SELECT 1 FROM BANKDORDER WHERE code=9002 FOR UPDATE;"
                "INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) VALUES (9002, 5, 10, 0);"));
  const auto plan = [](const char* Second) {
    return std::vector<TClrPayPlan>{{9001, 7, Currency::Parse(QStringLiteral("40"))}, {9002, 5, Currency::Parse(QString::fromLatin1(Second))}};
  };
  QString refusal;
  std::thread writer([&] { refusal = ClrPayWriteDistribution(plan("50")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Admin->Exec(U("COMMIT"));
  writer.join();
  EXPECT_EQ(refusal, U("Превышение остатка на 10,00 (документ № 55)"));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM ClrPay WHERE BnkCode IN (9001, 9002)")), QStringLiteral("4"));
  EXPECT_EQ(ClrPayWriteDistribution(plan("40")), QString());
  // The correspondent is taken from the line's C_NAME: "Омега" for 9002, and nothing for 9001,
  // which was created without one.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(p.BnkCode || ':' || p.RegionCode || ':' || p.SumAll::numeric(19,2) || ':' || COALESCE(p.KorName,''), ',' ORDER BY p.BnkCode)"
                            " FROM AmbTablesLog l JOIN ClrPay p ON p.ID=l.CodeGUID")),
            U("9001:7:40.00:,9002:5:40.00:Омега"));
  // SumClr holds the sum of the live parts, the clerk's included: 60 + 40 = 100.00 and 10 + 40 =
  // 50.00.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(code || ':' || SumClr::numeric(19,2), ',' ORDER BY code) FROM BANKDORDER WHERE code IN (9001, 9002)")),
            QStringLiteral("9001:100.00,9002:50.00"));
}

// The clerk types the region and an amount over the remainder, is refused with the window kept
// open, and saves once the amount fits.
TEST_F(ClrPayPartTest, WindowRefusesAnExcessAndKeepsTheClerksInput) {
  Admin->Exec(U("DELETE FROM ClrRegion WHERE Code=9; INSERT INTO ClrRegion (Code, Name) VALUES (9, 'Заречный')"));
  // Set before the window is created, so that the region and the sum open for editing; the comment
  // field stays read-only even so.
  TFormClrPay::EditsParts = true;
  auto rec = Part("0");
  // Part gives the record region 7. It is cleared so that the region can come only from the keys
  // typed below.
  SetFieldOf(rec.get(), QStringLiteral("RegionCode"), Variant());
  TFormClrPay w;
  w.SetModeAndRecord(actAdd, rec.get());
  w.show();
  QApplication::processEvents();
  ASSERT_FALSE(w.ERegion->isReadOnly());
  ASSERT_FALSE(w.ESumAll->isReadOnly());
  EXPECT_TRUE(w.EDocComm->isReadOnly());
  w.ERegion->setFocus();
  QTest::keyClicks(w.ERegion, QStringLiteral("9x"));
  EXPECT_EQ(FieldIntOf(rec.get(), QStringLiteral("RegionCode")), 9);  // "9x" is no number: 9 stays
  EXPECT_EQ(w.LRegionName->text(), U("Заречный"));
  // Both rounds use the same window and record, so the second shows that a refusal leaves them
  // usable. An empty message stands for success: no dialog is expected and the window closes.
  for (const auto& [sum, message] : {std::pair{"40.01", "Превышение остатка на 0,01"}, std::pair{"40", ""}}) {
    amb::test::ScriptedPrompter prompter;
    // An answer is prepared only for the round that expects a message.
    if (*message) prompter.Answer(IDOK);
    w.ESumAll->setFocus();
    w.ESumAll->selectAll();
    w.ESumAll->clear();
    amb::test::typeText(w.ESumAll, QString::fromLatin1(sum));
    // Moves the typed sum into the record before the button is clicked, without relying on a
    // change of focus.
    w.ESumAll->PostToField();
    w.BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(message)) << sum;
    EXPECT_EQ(w.isVisible(), bool(*message)) << sum;
  }
  // The part carries the region typed before the refusal, so the clerk's input survived it.
  EXPECT_EQ(Admin->Scalar(U("SELECT RegionCode || ':' || SumAll::numeric(19,2) FROM ClrPay WHERE BnkCode=9001 AND KorName='Гамма'")),
            QStringLiteral("9:40.00"));
  EXPECT_EQ(LiveSum(), QStringLiteral("100.00"));
}

// A typed part needs its region, its correspondent and its sum: "Сохранить" without one of them
// names it, keeps the window open and writes nothing.
TEST_F(ClrPayPartTest, WindowRequiresRegionNameAndSum) {
  Admin->Exec(U("DELETE FROM ClrRegion WHERE Code=9; INSERT INTO ClrRegion (Code, Name) VALUES (9, 'Заречный')"));
  TFormClrPay::EditsParts = true;
  // Each case leaves out one of the three inputs and fills in the other two, so the message can
  // only be about the missing one.
  const struct {
    const char* Region;
    const char* Name;
    const char* Sum;
    const char* Message;
  } cases[] = {
      {"", "Гамма", "10", "Обязательный ввод!\r\nРайон"},
      {"9", "", "10", "Обязательный ввод!\r\nКорреспондент"},
      {"9", "Гамма", "", "Обязательное значение\r\nСумма"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    auto rec = Part("0");
    SetFieldOf(rec.get(), QStringLiteral("RegionCode"), Variant());
    SetFieldOf(rec.get(), QStringLiteral("KorName"), Variant());
    // Part("0") stores a zero, which is a value and not a missing one. The field has to be cleared
    // to make the sum empty.
    if (!*c.Sum) rec->FindField(QStringLiteral("SumAll"))->Clear();
    TFormClrPay w;
    w.SetModeAndRecord(actAdd, rec.get());
    w.show();
    QApplication::processEvents();
    w.ERegion->setFocus();
    QTest::keyClicks(w.ERegion, QString::fromLatin1(c.Region));
    amb::test::typeText(w.EKorName, U(c.Name));
    if (*c.Sum) {
      w.ESumAll->setFocus();
      w.ESumAll->selectAll();
      amb::test::typeText(w.ESumAll, QString::fromLatin1(c.Sum));
    }
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    QTest::mouseClick(w.BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    // Joining the texts also proves that exactly one message was shown; a second would appear
    // after a bar.
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), U(c.Message));
    EXPECT_TRUE(w.isVisible());
    // The count is still that of the three prepared rows, so nothing was written.
    EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM ClrPay WHERE BnkCode=9001")), QStringLiteral("3"));
    amb::test::leaveWithoutSaving([&] { w.BtnCancelClick(); });
  }
}

}  // namespace
