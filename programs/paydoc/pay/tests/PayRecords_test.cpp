// Payment orders and statement records on the real test cluster: numbering, the purpose pair,
// the statement cascades with their links, and the two schemas of statement days.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "PlpRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class PayRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE plp, PlpOsnovanie, plt, BANKHORDER, BANKDORDER, BankChek, pay, PayTax, listpay, BUHPROV, BANKACC;"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    SetPayNumbering(TPayNumbering::ByLastKey);
    Arm.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Rows(const QString& Sql) { return Scalar(QStringLiteral("SELECT COALESCE(string_agg(x, ',' ORDER BY x), '') FROM (") + Sql + QStringLiteral(") t(x)")); }
  // Order and check marks as "key:FlgExec:DateExec" and "id:PrvDate".
  QString Marks() {
    return Rows(QStringLiteral("SELECT 'p' || keyplp || ':' || COALESCE(FlgExec,0) || ':' || COALESCE(to_char(DateExec,'DD.MM'),'-') FROM plp"
                               " UNION ALL SELECT 'c' || ID || ':' || COALESCE(to_char(PrvDate,'DD.MM'),'-') FROM BankChek"));
  }
  // Documents and their order and check links as "code:PlpCode:BankChekCode".
  QString Links() {
    return Rows(QStringLiteral("SELECT code || ':' || COALESCE(PlpCode,0) || ':' || COALESCE(BankChekCode,0) FROM BANKDORDER"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

// The next number follows the most recently created order by default, or the largest number of
// the payer; the row being edited never counts.
TEST_F(PayRecordsTest, NextNumber) {
  struct Case {
    const char* Name;
    bool Filled;  // orders 10 (№ 57, payer 5), 11 (№ 3, payer 5), 12 (№ 100, payer 6)
    TPayNumbering Mode;
    int OwnKey, Payer;
    int Expected;
  };
  const Case cases[] = {
      {"empty table", false, TPayNumbering::ByLastKey, 0, 5, 1},
      {"new order after the highest key", true, TPayNumbering::ByLastKey, 0, 5, 101},
      {"the order with the highest key is being edited", true, TPayNumbering::ByLastKey, 12, 6, 4},
      {"largest number of the payer", true, TPayNumbering::MaxPerPayer, 0, 5, 58},
      {"payer 0 counts the whole table", true, TPayNumbering::MaxPerPayer, 0, 0, 101},
      {"empty table per payer", false, TPayNumbering::MaxPerPayer, 0, 5, 1},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE plp, PlpOsnovanie;"));
    if (c.Filled)
      Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, NumDoc, CodePay) VALUES (10, 57, 5), (11, 3, 5), (12, 100, 6);"));
    SetPayNumbering(c.Mode);
    TPlpRec rec;
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("keyplp"))->SetAsInteger(c.OwnKey);
    rec.FieldByName(QStringLiteral("CodePay"))->SetAsInteger(c.Payer);
    EXPECT_EQ(NextPayDocNumber(rec, QStringLiteral("CodePay")), c.Expected) << c.Name;
    EXPECT_EQ(rec.FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), c.Expected) << c.Name;
  }
}

// Two orders with keys 10 (№ 57) and 11 (№ 3): the next number is 4 by the last key.
TEST_F(PayRecordsTest, NextNumberFollowsLastKeyNotLargestNumber) {
  Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, NumDoc) VALUES (10, 57), (11, 3);"));
  TPlpRec rec;
  rec.ClearValues();
  EXPECT_EQ(NextPayDocNumber(rec, QStringLiteral("CodePay")), 4);
}

// The purpose typed into FixText is stored in both columns, on insert and on update; the basis
// documents go with their order.
TEST_F(PayRecordsTest, PurposeInBothColumns) {
  TPlpRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("FixText"))->SetAsString(U("Оплата по счету 1"));
  ASSERT_TRUE(rec.Insert());
  const int key = rec.FieldByName(QStringLiteral("keyplp"))->GetAsInteger();
  ASSERT_NE(key, 0);
  rec.FieldByName(QStringLiteral("FixText"))->SetAsString(U("Оплата по счету 2"));
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Fix || '|' || FixText FROM plp")), U("Оплата по счету 2|Оплата по счету 2"));

  TPlpOsnovRec osn;
  osn.ClearValues();
  osn.FieldByName(QStringLiteral("KeyPlp"))->SetAsInteger(key);
  osn.FieldByName(QStringLiteral("NumDoc"))->SetAsString(QStringLiteral("7"));
  ASSERT_TRUE(osn.Insert());
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM PlpOsnovanie")), QStringLiteral("0"));

  TPltRec plt;
  plt.ClearValues();
  plt.FieldByName(QStringLiteral("FixText"))->SetAsString(U("Требование"));
  ASSERT_TRUE(plt.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Fix FROM plt")), U("Требование"));
}

// An installation whose plp has no FixText keeps the purpose in Fix alone.
TEST_F(PayRecordsTest, PurposeWithoutFixText) {
  Admin->Exec(QStringLiteral("ALTER TABLE plp DROP COLUMN FixText;"));
  {
    TPlpRec rec;
    EXPECT_EQ(rec.FindField(QStringLiteral("FixText")), nullptr);
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("Fix"))->SetAsString(U("Аванс"));
    EXPECT_TRUE(rec.Insert());
    rec.FieldByName(QStringLiteral("Fix"))->SetAsString(U("Аванс 2"));
    EXPECT_TRUE(rec.Update());
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Fix FROM plp")), U("Аванс 2"));
  Admin->Exec(QStringLiteral("ALTER TABLE plp ADD COLUMN FixText TEXT;"));
}

// A day with two documents: one executes order 1, one check 1; each has entries and a payment
// group of two payments. A failure at the last step leaves everything; then the delete takes
// the payments, entries, documents and day and releases the order and the check.
TEST_F(PayRecordsTest, DeleteDayReleasesAndRemovesEverything) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO plp (keyplp, FlgExec, DateExec) VALUES (1, 1, '2024-03-15'), (2, 1, '2024-03-01');"
      "INSERT INTO BankChek (ID, PrvDate) VALUES (1, '2024-03-15');"
      "INSERT INTO BANKHORDER (Code, DateReg) VALUES (1, '2024-03-15'), (2, '2024-03-01');"
      "INSERT INTO BANKDORDER (code, hcode, PlpCode, BankChekCode, KeyPay) VALUES (10, 1, 1, 0, 100), (11, 1, 0, 1, 200), (12, 2, 2, 0, 300);"
      "INSERT INTO pay (keypay, KeyGroup) VALUES (100, 100), (101, 100), (200, 200), (201, 200), (300, 300);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('border', 10), ('border', 11), ('border', 12), ('pay', 101), ('pay', 300);"));
  const QString before = Marks() + '|' + Links() + '|' + Rows(QStringLiteral("SELECT keypay::text FROM pay")) + '|' +
                         Rows(QStringLiteral("SELECT Table_Id || Doc_Id FROM BUHPROV"));
  TBnkHRec day;
  ASSERT_TRUE(day.ReadByKey(Variant(1)));

  // The header's own delete fails: nothing of the cascade stays.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'injected'; END $$;"
      "CREATE TRIGGER t_fail BEFORE DELETE ON BANKHORDER FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  EXPECT_ANY_THROW(day.Delete());
  const QString after = Marks() + '|' + Links() + '|' + Rows(QStringLiteral("SELECT keypay::text FROM pay")) + '|' +
                        Rows(QStringLiteral("SELECT Table_Id || Doc_Id FROM BUHPROV"));
  EXPECT_EQ(after, before);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BANKHORDER")), QStringLiteral("2"));
  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON BANKHORDER; DROP FUNCTION t_fail();"));

  ASSERT_TRUE(day.Delete());
  EXPECT_EQ(Marks(), QStringLiteral("c1:-,p1:0:-,p2:1:01.03"));
  EXPECT_EQ(Links(), QStringLiteral("12:2:0"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT keypay::text FROM pay")), QStringLiteral("300"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT Table_Id || Doc_Id FROM BUHPROV")), QStringLiteral("border12,pay300"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT Code::text FROM BANKHORDER")), QStringLiteral("2"));
}

// A new date of a day moves its documents; the totals come from the stored documents.
TEST_F(PayRecordsTest, DayDateAndTotals) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO BANKHORDER (Code, DateReg, SumBeg) VALUES (1, '2024-03-15', 1000), (2, '2024-03-16', 5);"
      "INSERT INTO BANKDORDER (code, hcode, DateReg, SumDeb, SumCre) VALUES (10, 1, '2024-03-15', 300, 0), (11, 1, '2024-03-15', 0, 120.5),"
      " (12, 2, '2024-03-16', 7, 0);"));
  TBnkHRec day;
  ASSERT_TRUE(day.ReadByKey(Variant(1)));
  day.RecalcTotals();
  EXPECT_EQ(day.FieldByName(QStringLiteral("SumDeb"))->GetAsString() + '/' + day.FieldByName(QStringLiteral("SumCre"))->GetAsString() + '/' +
                day.FieldByName(QStringLiteral("SumEnd"))->GetAsString(),
            QStringLiteral("300/120,5/1179,5"));
  day.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 18));
  ASSERT_TRUE(day.Update());
  EXPECT_EQ(Rows(QStringLiteral("SELECT code || ':' || to_char(DateReg,'DD.MM') FROM BANKDORDER")),
            QStringLiteral("10:18.03,11:18.03,12:16.03"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumEnd FROM BANKHORDER WHERE Code=1")), QStringLiteral("1179.5000"));

  TBnkHRec empty;
  ASSERT_TRUE(empty.ReadByKey(Variant(2)));
  Admin->Exec(QStringLiteral("DELETE FROM BANKDORDER WHERE hcode=2;"));
  empty.RecalcTotals();
  EXPECT_EQ(empty.FieldByName(QStringLiteral("SumEnd"))->GetAsString(), QStringLiteral("5"));
}

// Only the sum of the document's direction is stored.
TEST_F(PayRecordsTest, DocumentKeepsSumOfItsDirection) {
  struct Case {
    int IsDeb;
    const char* Stored;  // SumDeb/SumCre
  };
  const Case cases[] = {{1, "100.0000/0.0000"}, {2, "0.0000/50.0000"}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BANKDORDER;"));
    TBnkDRec doc;
    doc.ClearValues();
    doc.FieldByName(QStringLiteral("isdeb"))->SetAsInteger(c.IsDeb);
    doc.FieldByName(QStringLiteral("sumdeb"))->SetAsInteger(100);
    doc.FieldByName(QStringLiteral("sumcre"))->SetAsInteger(50);
    ASSERT_TRUE(doc.Insert());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDeb || '/' || SumCre FROM BANKDORDER")), QString::fromLatin1(c.Stored)) << c.IsDeb;
    // Saved again with both sums: still one.
    doc.FieldByName(QStringLiteral("sumdeb"))->SetAsInteger(100);
    doc.FieldByName(QStringLiteral("sumcre"))->SetAsInteger(50);
    ASSERT_TRUE(doc.Update());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDeb || '/' || SumCre FROM BANKDORDER")), QString::fromLatin1(c.Stored)) << c.IsDeb;
  }
}

// Linking an order held by another document moves the link and the date; re-linking to
// another order releases the first; clearing the link and deleting the document release too.
// Checks follow the same rules.
TEST_F(PayRecordsTest, OrderAndCheckLinksMove) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO plp (keyplp, FlgExec, DateExec) VALUES (5, 1, '2024-03-01'), (6, 0, NULL);"
      "INSERT INTO BankChek (ID, PrvDate) VALUES (7, '2024-03-01'), (8, NULL);"
      "INSERT INTO BANKDORDER (code, hcode, DateReg, IsDeb, PlpCode, BankChekCode) VALUES (20, 1, '2024-03-01', 2, 5, 7),"
      " (21, 2, '2024-03-20', 2, 0, 0);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('border', 21), ('border', 20);"));
  TBnkDRec doc;
  ASSERT_TRUE(doc.ReadByKey(Variant(21)));
  struct Step {
    const char* Name;
    int Plp, Chek;
    const char* Marks;
    const char* Links;
  };
  const Step steps[] = {
      {"takes order and check of another document", 5, 7, "c7:20.03,c8:-,p5:1:20.03,p6:0:-", "20:0:0,21:5:7"},
      {"re-linked to other ones", 6, 8, "c7:-,c8:20.03,p5:0:-,p6:1:20.03", "20:0:0,21:6:8"},
      {"links cleared", 0, 0, "c7:-,c8:-,p5:0:-,p6:0:-", "20:0:0,21:0:0"},
      {"linked again", 6, 8, "c7:-,c8:20.03,p5:0:-,p6:1:20.03", "20:0:0,21:6:8"},
  };
  for (const Step& s : steps) {
    doc.FieldByName(QStringLiteral("PlpCode"))->SetAsInteger(s.Plp);
    doc.FieldByName(QStringLiteral("BankChekCode"))->SetAsInteger(s.Chek);
    ASSERT_TRUE(doc.Update()) << s.Name;
    EXPECT_EQ(Marks(), QString::fromLatin1(s.Marks)) << s.Name;
    EXPECT_EQ(Links(), QString::fromLatin1(s.Links)) << s.Name;
  }
  ASSERT_TRUE(doc.Delete());
  EXPECT_EQ(Marks(), QStringLiteral("c7:-,c8:-,p5:0:-,p6:0:-"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT Table_Id || Doc_Id FROM BUHPROV")), QStringLiteral("border20"));

  // A new document that names an order marks it at once.
  TBnkDRec fresh;
  fresh.ClearValues();
  fresh.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 22));
  fresh.FieldByName(QStringLiteral("PlpCode"))->SetAsInteger(5);
  fresh.FieldByName(QStringLiteral("BankChekCode"))->SetAsInteger(8);
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET PlpCode=5, BankChekCode=8 WHERE code=20;"));
  ASSERT_TRUE(fresh.Insert());
  const QString key = fresh.FieldByName(QStringLiteral("code"))->GetAsString();
  EXPECT_EQ(Marks(), QStringLiteral("c7:-,c8:22.03,p5:1:22.03,p6:0:-"));
  EXPECT_EQ(Links(), key + QStringLiteral(":5:8,20:0:0"));
}

// The condition on the current account in both schemas.
TEST_F(PayRecordsTest, AccountConditionNewerSchema) {
  auto* bank = static_cast<TBnkSection*>(Arm->AddSection(ArmSectionClass<TBnkSection>(), QStringLiteral("BANK")));
  bank->SetDatabase(Db);
  Admin->Exec(QStringLiteral("INSERT INTO BANKACC (Id, Account) VALUES (5, '40702810000000000001');"));
  ASSERT_TRUE(bank->UsesAccCode());
  bank->SetCurrentAccount(Variant(5));
  EXPECT_EQ(bank->CurrentAccountCondition(QStringLiteral("h")), QStringLiteral("h.AccCode=5"));
  EXPECT_EQ(bank->CurrentAccountCondition(QString()), QStringLiteral("AccCode=5"));
  EXPECT_EQ(bank->AccountExpr(QStringLiteral("h"), QStringLiteral("Brs")), QStringLiteral("Brs.Account"));
  EXPECT_TRUE(bank->AccountJoin(QStringLiteral("h"), QStringLiteral("Brs")).contains(QStringLiteral("h.AccCode=Brs.Id"), Qt::CaseInsensitive))
      << bank->AccountJoin(QStringLiteral("h"), QStringLiteral("Brs")).toStdString();
  EXPECT_EQ(bank->CurrentAccountNumber().ToString(), QStringLiteral("40702810000000000001"));
}

TEST_F(PayRecordsTest, AccountConditionOlderSchema) {
  Admin->Exec(QStringLiteral("ALTER TABLE BANKHORDER DROP COLUMN AccCode; ALTER TABLE BANKHORDER ADD COLUMN Account VARCHAR(20);"));
  {
    auto* bank = static_cast<TBnkSection*>(Arm->AddSection(ArmSectionClass<TBnkSection>(), QStringLiteral("BANK")));
    bank->SetDatabase(Db);
    EXPECT_FALSE(bank->UsesAccCode());
    EXPECT_EQ(bank->AccountFieldName(), QStringLiteral("Account"));
    bank->SetCurrentAccount(Variant(QStringLiteral("40702'1")));
    EXPECT_EQ(bank->CurrentAccountCondition(QStringLiteral("h")), QStringLiteral("h.Account='40702''1'"));
    EXPECT_EQ(bank->AccountJoin(QStringLiteral("h"), QStringLiteral("Brs")), QString());
    EXPECT_EQ(bank->AccountExpr(QStringLiteral("h"), QStringLiteral("Brs")), QStringLiteral("h.Account"));
    EXPECT_EQ(bank->CurrentAccountNumber().ToString(), QStringLiteral("40702'1"));
    // The account is kept as text between runs.
    ASSERT_TRUE(OpenSettingsStore());
    bank->SetCurrentAccount(Variant(QStringLiteral("40702")));
    bank->SaveSettings();
    EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("bankorder"), QStringLiteral("curBordacc"), QString()), QStringLiteral("40702"));
    bank->SetCurrentAccount(Variant(QString()));
    EXPECT_TRUE(bank->LoadSettings());
    EXPECT_EQ(bank->CurrentAccountValue().ToString(), QStringLiteral("40702"));
    FreeSettingsStore();
  }
  Admin->Exec(QStringLiteral("ALTER TABLE BANKHORDER DROP COLUMN Account; ALTER TABLE BANKHORDER ADD COLUMN AccCode INTEGER;"));
}

// Settings of centre 20 are not those of centre 21.
TEST_F(PayRecordsTest, SettingsPerCentre) {
  ASSERT_TRUE(OpenSettingsStore());
  Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile WHERE Section IN ('SomeCfg','ImageCfg')"));
  auto* pay = static_cast<TPaySection*>(Arm->AddSection(ArmSectionClass<TPaySection>(), QStringLiteral("Pay")));
  pay->SetDatabase(Db);
  ASSERT_TRUE(pay->Open());
  for (const char* shared : {"DemandSect", "SomeCfg", "PlpSvodReg"})
    EXPECT_TRUE(SettingsStore()->IsSharedSection(QString::fromLatin1(shared))) << shared;
  ASSERT_NE(PaySectionPlpRec(), nullptr);
  EXPECT_TRUE(PaySectionPlpRec()->FindField(QStringLiteral("FixText")));
  pay->FixMaxLength = 120;
  pay->ImagePath = QStringLiteral("/srv/images");
  pay->SaveSettings();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("FixMaxLength20"), QString()), QStringLiteral("120"));
  Cou->CouNo = 21;
  ASSERT_TRUE(pay->LoadSettings());
  EXPECT_EQ(pay->FixMaxLength, 0);
  EXPECT_EQ(pay->ImagePath, QString());
  EXPECT_EQ(pay->NomCodeName, U("Номенклатурный код:"));
  EXPECT_EQ(pay->DefTwainSource, -1);
  Cou->CouNo = 20;
  ASSERT_TRUE(pay->LoadSettings());
  EXPECT_EQ(pay->FixMaxLength, 120);
  EXPECT_EQ(pay->ImagePath, QStringLiteral("/srv/images"));
  EXPECT_EQ(PayNumbering(), TPayNumbering::ByLastKey);
  SettingsStore()->WriteBool(QStringLiteral("SomeCfg"), QStringLiteral("NumByPayer20"), true);
  ASSERT_TRUE(pay->LoadSettings());
  EXPECT_EQ(PayNumbering(), TPayNumbering::MaxPerPayer);
  pay->Close();
  EXPECT_EQ(pay->PlpRec(), nullptr);
  FreeSettingsStore();
}

// Without Id in BANKACC the account number is the key of the settlement accounts.
TEST_F(PayRecordsTest, SettlementAccountsWithoutId) {
  Admin->Exec(QStringLiteral("ALTER TABLE BANKACC DROP COLUMN Id;"));
  {
    TBrsRec rec;
    EXPECT_EQ(rec.PrimaryFields().toLower(), QStringLiteral("account"));
    TBrsRefClass* ref = BrsRef();
    ASSERT_NE(ref, nullptr);
    EXPECT_TRUE(ref->KeyedByAccount());
    Admin->Exec(QStringLiteral("INSERT INTO BANKACC (Account, Comm) VALUES ('40702', 'main');"));
    EXPECT_TRUE(LocateBrsAccount(ref, Variant(QStringLiteral("40702"))));
    EXPECT_EQ(ref->Record()->FieldByName(QStringLiteral("Comm"))->GetAsString(), QStringLiteral("main"));
  }
  Admin->Exec(QStringLiteral("ALTER TABLE BANKACC ADD COLUMN Id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY;"));
}

// A treasury day is stamped with who changed it and when; its identifier is stored once.
TEST_F(PayRecordsTest, TreasuryDayStampedAndUnique) {
  Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst;"));
  TSedHdrRec day;
  day.ClearValues();
  day.FieldByName(QStringLiteral("ImpCode"))->SetAsString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
  ASSERT_TRUE(day.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (ChgDate IS NOT NULL)::text FROM AmbSedHdr")), QStringLiteral("true"));
  TSedHdrRec twin;
  twin.ClearValues();
  twin.FieldByName(QStringLiteral("ImpCode"))->SetAsString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
  EXPECT_ANY_THROW(twin.Insert());
  TSedLstRec doc;
  doc.ClearValues();
  doc.FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(day.FieldByName(QStringLiteral("ID"))->GetAsInteger());
  ASSERT_TRUE(doc.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst l JOIN AmbSedHdr h ON h.ID=l.HdrCode")), QStringLiteral("1"));
}

}  // namespace
