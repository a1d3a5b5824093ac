// The debt registry on the test cluster: plain balances per payer, the payer's state and
// address, the region code and a file that is either whole or not there.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DebtRegistry.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class DebtRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("DELETE FROM pay; DELETE FROM Bill; DELETE FROM AgrObj; DELETE FROM AgrHdr;"
                               " DELETE FROM EngObj WHERE ObjKey >= 96000 AND ObjKey < 96100;"
                               " DELETE FROM Flat WHERE keycnt >= 9100 AND keycnt < 9200;"
                               " DELETE FROM reference WHERE code IN (99101, 99102, 99103)"));
    Db = amb::test::OpenCurrentOnTest();
    Q = std::make_unique<TAmbQuery>();
    Q->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    RegistryWriteFault = nullptr;
    Q.reset();
    FreeCurrentDatabase();
  }
  void Regions(const QString& Values) {
    Admin->Exec(QStringLiteral("DELETE FROM ClrRegion;") +
                (Values.isEmpty() ? QString() : QStringLiteral("INSERT INTO ClrRegion (Code, Name) VALUES ") + Values));
  }
  // 9101 overpaid; 9102 terminated and square; 9103 terminated owing for a false alarm;
  // 9104 in force at Мира 5 and suspended at Лесная 8 (the objects hold their addresses); 9105 owes a bill dated tomorrow only.
  void Payers() {
    Admin->Exec(U(
        "INSERT INTO reference (code, type, name) VALUES (99101, 'TWN', 'Город'), (99102, 'STR', 'Мира'),"
        " (99103, 'STR', 'Лесная');"
        "INSERT INTO Flat (keycnt, numcnt, FIO) VALUES (9101, 'Л-1', 'Алексеев А.А.'), (9102, 'Л-2', 'Борисов Б.Б.'),"
        " (9103, 'Л-3', 'Васин В.В.'), (9104, 'Л-4', 'Гусев Г.Г.'), (9105, 'Л-5', 'Дёмин Д.Д.');"
        "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, Phonesms) VALUES (92001, 2, 9101, 16, NULL),"
        " (92002, 2, 9101, 48, '+7 900 111'), (92003, 2, 9102, 48, NULL), (92004, 2, 9103, 48, NULL),"
        " (92005, 2, 9104, 32, NULL), (92006, 2, 9104, 16, NULL), (92007, 2, 9105, 16, NULL);"
        "INSERT INTO AgrObj (AgrCode, TwnCode, StrCode, BldNum, AprNum) VALUES (92001, 99101, 99102, '1', NULL),"
        " (92005, 99101, 99103, '8', NULL), (92006, 99101, 99102, '5', '12'), (92004, 99101, 99102, '1', NULL);"
        "INSERT INTO Bill (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
        " (0, 'flat', now()::date - 10, 2, 9101, 100), (0, 'flat', now()::date - 10, 2, 9102, 40),"
        " (0, 'errflat', now()::date - 9, 2, 9103, 30.004), (0, 'flat', now()::date - 10, 2, 9104, 45.5),"
        " (0, 'flat', now()::date + 1, 2, 9105, 1000), (1, 'flat', now()::date - 10, 2, 9105, 500),"
        " (0, 'service', now()::date - 10, 2, 9105, 70);"
        "INSERT INTO pay (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
        " (0, 'flat', now()::date - 5, 2, 9101, 250), (0, 'flat', now()::date - 5, 2, 9102, 40)"));
  }
  QStringList FileLines(const QString& Path) {
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return TTextCodec::Win1251().Decode(f.readAll()).split(QStringLiteral("\r\n"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TAmbQuery> Q;
};

TEST_F(DebtRegistryTest, RegionCode) {
  const struct {
    const char* Values;
    int Code;
  } cases[] = {{"", 0}, {"(35, 'Один')", 35}, {"(35, 'Один'), (36, 'Два')", 20}};
  for (const auto& c : cases) {
    Regions(QString::fromUtf8(c.Values));
    EXPECT_EQ(ClrRegionCode(Q.get()), c.Code) << c.Values;
  }
}

// The whole file for the fixture: names in order, negative debt, the terminated payer kept for
// his false alarm, the suspended contract's address passed over, tomorrow's and other places' bills left out.
TEST_F(DebtRegistryTest, GoldenFile) {
  Payers();
  Regions(QString());
  // The file takes the next registry number, not the region's code (0 here).
  Admin->Exec(QStringLiteral("SELECT setval('debtregistry_num_seq', 41)"));
  const QDateTime moment(QDate(2026, 12, 20), QTime(4, 5, 6));
  QTemporaryDir dir;
  const QString name = ProposedDebtRegistryFileName(Q.get(), moment);
  EXPECT_EQ(name, QStringLiteral("20261220_040506_042.txt"));
  EXPECT_EQ(ProposedDebtRegistryFileName(Q.get(), moment), QStringLiteral("20261220_040506_043.txt"));
  const QString path = dir.filePath(name);
  EXPECT_EQ(ExportDebtRegistry(Q.get(), path), 0);
  QStringList lines = FileLines(path);
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[2].startsWith(U("#Дата-") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))) << lines[2].toStdString();
  lines.removeAt(2);
  const QStringList expected = {
      U("#Реестр задолженностей"),
      U("#ЦОУ-0"),
      U("АЛЕКСЕЕВ А.А.;ГОРОД,МИРА,1;9101;-150;0;+7 900 111;"),
      U("ВАСИН В.В.;ГОРОД,МИРА,1;9103;0;30;;"),
      U("ГУСЕВ Г.Г.;ГОРОД,МИРА,5,12;9104;45.5;0;;"),
      U("ДЁМИН Д.Д.;,,;9105;0;0;;"),  // a contract without objects, as in the sent registries
      QString(),
  };
  EXPECT_EQ(lines, expected);
  // No database work is left behind for the next export.
  EXPECT_NO_THROW(ExportDebtRegistry(Q.get(), path));
}

TEST_F(DebtRegistryTest, FailedWriteLeavesNoFile) {
  Payers();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("20261220_040506_020.txt"));
  RegistryWriteFault = [] { return true; };
  EXPECT_THROW(ExportDebtRegistry(Q.get(), path), EAmbError);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

}  // namespace
