// The dBase export of invoices: the file against a golden copy, read back by an independent
// dBase reader.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BillDbfExport.h"
#include "CustomArm.h"
#include "Dbf.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray ReadAll(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BillDbfExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // A legal entity, an individual and an employee pay one invoice each; the last has no blocks.
    Admin->Exec(U("TRUNCATE Firm, Flat, bill, listblc;"
                  "DELETE FROM Employee WHERE keyemp=3;"
                  "INSERT INTO Firm (code, shifr, name, del, Inn, KPP, Account, MFO, address, Phone) VALUES"
                  " (1, 'A', 'ООО \"Альфа\"', 0, '7701000001', '770101001', '40702810000000000001', '044525001', 'Москва, ул. Первая, 1', '111-11-11');"
                  "INSERT INTO Flat (keycnt, FIO, Address, Passport, Phone, Account) VALUES"
                  " (2, 'Иванов Иван Иванович', 'Тула, ул. Вторая, 2', '4500 123456', '222-22-22', 12345);"
                  "INSERT INTO Employee (keyemp, family, Name, Passport, Phone) VALUES (3, 'Петров', 'Пётр', '4600 654321', '333-33-33');"
                  "INSERT INTO bill (keybill, sprpay, codepay, numreg, datereg, numdem, datedem, pmonth, Place) VALUES"
                  " (11, 1, 1, '101', '2024-01-10', 'Д-1', '2023-12-01', 1, 'СЧЕТ'),"
                  " (12, 2, 2, '102', '2024-01-11', NULL, NULL, 1, 'СЧЕТ'),"
                  " (13, 3, 3, '103', '2024-01-12', NULL, NULL, 2, 'СЧЕТ');"
                  "INSERT INTO listblc (KeyBill, SumBase, SumTax, SumAll) VALUES"
                  " (11, 60, 10.8, 70.8), (11, 40, 7.2, 47.2), (12, 100, 17.999, 117.999);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(Folder.isValid());
  }
  void TearDown() override { FreeCurrentDatabase(); }
  QString Golden() const { return QStringLiteral(AMB_SOURCE_DIR "/common/bill/tests/data/bills.dbf"); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Folder;
};

TEST_F(BillDbfExportTest, FileEqualsTheGoldenCopy) {
  const QString file = Folder.filePath(QStringLiteral("bills.dbf"));
  WriteBillsDbf({13, 12, 11}, file);
  QByteArray written = ReadAll(file);
  const QByteArray golden = ReadAll(Golden());
  ASSERT_FALSE(golden.isEmpty());
  ASSERT_EQ(written.size(), golden.size());
  // The header carries the day of writing; the copy was made on another day.
  const QDate today = QDate::currentDate();
  const char day[] = {char(today.year() - 1900), char(today.month()), char(today.day())};
  EXPECT_EQ(written.mid(1, 3), QByteArray(day, 3));
  written.replace(1, 3, golden.mid(1, 3));
  EXPECT_EQ(written, golden);
  EXPECT_EQ(quint8(written.at(0)), 0x03);   // dBase III
  EXPECT_EQ(quint8(written.at(29)), 0xC9);  // windows-1251
}

TEST_F(BillDbfExportTest, AnotherReaderSeesTheRows) {
  const QString file = Folder.filePath(QStringLiteral("bills.dbf"));
  WriteBillsDbf({11, 12, 13}, file);
  const QString script = QStringLiteral(
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open()\n"
      "names = ['ID', 'VID', 'NAME', 'INN', 'KPP', 'RS', 'BIK', 'LS', 'TEL', 'DOCNOM', 'DOG', 'SDOG', 'SUM', 'NDS', 'ITOG', 'STNDS', 'MES', 'DATADOC']\n"
      "for r in t:\n"
      "  print('|'.join('' if r[n] is None else str(r[n]).strip() for n in [x.lower() for x in names]))\n"
      "print(t.codepage)\n");
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], U("11|ЮЛ|ООО \"Альфа\"|7701000001|770101001|40702810000000000001|044525001||111-11-11||Д-1|2023-12-01|100.0|18.0|118.0|18.0|1|2024-01-10"));
  EXPECT_EQ(lines[1], U("12|ФЛ|Иванов Иван Иванович|||||12345|222-22-22|4500 123456|||100.0|17.999|117.999|17.0|1|2024-01-11"));
  EXPECT_EQ(lines[2], U("13|СТ|Петров Пётр||||||333-33-33|4600 654321|||||||2|2024-01-12"));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("1251"))) << lines[3].toStdString();
}

// The dialog proposes the per-user data folder and remembers another one; an existing file is
// replaced only by a whole new one.
TEST_F(BillDbfExportTest, DialogAndFolder) {
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->EraseSection(QStringLiteral("BillExp"));
  qputenv("XDG_DATA_HOME", Folder.filePath(QStringLiteral("data")).toUtf8());
  EXPECT_FALSE(ExportBillsToDbf(QStringLiteral("  ")));
  EXPECT_THROW(ExportBillsToDbf(QStringLiteral("11,1;DROP TABLE bill")), EAmbError);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(QString());
    EXPECT_FALSE(ExportBillsToDbf(QStringLiteral("11")));
    EXPECT_EQ(prompter.LastInitialDir, Folder.filePath(QStringLiteral("data/ambrel")));
    EXPECT_EQ(prompter.LastFilter, U("Файлы экспорта|*.dbf"));
    EXPECT_EQ(prompter.Asked().at(0).Text, U("Экспорт в DBF"));
  }
  const QString file = Folder.filePath(QStringLiteral("out/b.dbf"));
  QDir().mkpath(Folder.filePath(QStringLiteral("out")));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(file);
    EXPECT_TRUE(ExportBillsToDbf(QStringLiteral(" 11 , 12")));
  }
  EXPECT_EQ(ReadAll(file).at(0), '\x03');
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("BillExp"), QStringLiteral("Dir"), QString()), Folder.filePath(QStringLiteral("out")));
  // A failing export (a folder where the file should be) leaves nothing behind and no file.
  const QString blocked = Folder.filePath(QStringLiteral("out/dir.dbf"));
  QDir().mkpath(blocked);
  EXPECT_THROW(WriteBillsDbf({11}, blocked), EAmbError);
  SettingsStore()->EraseSection(QStringLiteral("BillExp"));
  FreeSettingsStore();
  qunsetenv("XDG_DATA_HOME");
}

// With the contract model present the contract's current date fills FDOG when the invoice's
// contract kind is empty or 600 and the contract's state has both bits 16 and 32.
TEST_F(BillDbfExportTest, ContractDate) {
  if (Admin->Scalar(QStringLiteral("SELECT to_regclass('agrhdr') IS NULL")) == QLatin1String("t"))
    Admin->Exec(QStringLiteral("CREATE TABLE AgrHdr (AgrKey INTEGER PRIMARY KEY, CurDate TIMESTAMP(0), CurStat INTEGER)"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, CurDate, CurStat) VALUES (5, '2023-12-15', 49), (6, '2023-12-16', 16);"
                             "UPDATE bill SET KeyCnt=5 WHERE keybill=11; UPDATE bill SET KeyCnt=6, SprCnt=600 WHERE keybill=12;"
                             "UPDATE bill SET KeyCnt=5, SprCnt=700 WHERE keybill=13;"));
  const QString file = Folder.filePath(QStringLiteral("bills.dbf"));
  WriteBillsDbf({11, 12, 13}, file);
  TDbf dbf;
  dbf.LoadFromFile(file);
  ASSERT_EQ(dbf.Rows.size(), 3u);
  const int fdog = dbf.FieldIndex(QStringLiteral("FDOG"));
  EXPECT_EQ(dbf.Rows[0][size_t(fdog)].ToDateTime(), TDateTime::EncodeDate(2023, 12, 15));
  EXPECT_TRUE(dbf.Rows[1][size_t(fdog)].ToDateTime().IsZero());
  EXPECT_TRUE(dbf.Rows[2][size_t(fdog)].ToDateTime().IsZero());
}

}  // namespace
