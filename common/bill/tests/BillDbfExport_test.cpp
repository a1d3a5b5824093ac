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
#include "TextCodec.h"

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

// The lines Script prints run by python3 over File; none, with the failure, when it fails.
QStringList PythonLines(const QString& Script, const QString& File) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Script, File});
  if (!p.waitForFinished(30000)) {
    ADD_FAILURE() << "python3 did not finish";
    return {};
  }
  if (p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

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
  WriteBillsDbf({13, 12, 11}, file, TTextCodec::Win1251());
  if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN")) QFile::copy(file, Golden());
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
  WriteBillsDbf({11, 12, 13}, file, TTextCodec::Win1251());
  const QString script = QStringLiteral(
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "names = ['ID', 'VID', 'NAME', 'INN', 'KPP', 'RS', 'BIK', 'LS', 'TEL', 'DOCNOM', 'DOG', 'SDOG', 'SUM', 'NDS', 'ITOG', 'STNDS', 'MES', 'DATADOC']\n"
      "for r in t:\n"
      "  print('|'.join('' if r[n] is None else str(r[n]).strip() for n in [x.lower() for x in names]))\n"
      "print(t.codepage)\n");
  const QStringList lines = PythonLines(script, file);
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
  EXPECT_FALSE(ExportBillsToDbf(QStringLiteral("  "), TTextCodec::Win1251()));
  EXPECT_THROW(ExportBillsToDbf(QStringLiteral("11,1;DROP TABLE bill"), TTextCodec::Win1251()), EAmbError);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(QString());
    EXPECT_FALSE(ExportBillsToDbf(QStringLiteral("11"), TTextCodec::Win1251()));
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
    EXPECT_TRUE(ExportBillsToDbf(QStringLiteral(" 11 , 12"), TTextCodec::Win1251()));
  }
  EXPECT_EQ(ReadAll(file).at(0), '\x03');
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("BillExp"), QStringLiteral("Dir"), QString()), Folder.filePath(QStringLiteral("out")));
  {
    // Back in the default folder the key goes rather than holding the default.
    QDir().mkpath(Folder.filePath(QStringLiteral("data/ambrel")));
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(Folder.filePath(QStringLiteral("data/ambrel/c.dbf")));
    EXPECT_TRUE(ExportBillsToDbf(QStringLiteral("13"), TTextCodec::Ibm866()));
    EXPECT_EQ(prompter.LastInitialDir, Folder.filePath(QStringLiteral("out")));
  }
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("BillExp"), QStringLiteral("Dir")));
  // A failing export (a folder where the file should be) leaves nothing behind and no file.
  const QString blocked = Folder.filePath(QStringLiteral("out/dir.dbf"));
  QDir().mkpath(blocked);
  EXPECT_THROW(WriteBillsDbf({11}, blocked, TTextCodec::Win1251()), EAmbError);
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
  WriteBillsDbf({11, 12, 13}, file, TTextCodec::Win1251());
  TDbf dbf;
  dbf.LoadFromFile(file);
  ASSERT_EQ(dbf.Rows.size(), 3u);
  const int fdog = dbf.FieldIndex(QStringLiteral("FDOG"));
  EXPECT_EQ(dbf.Rows[0][size_t(fdog)].ToDateTime(), TDateTime::EncodeDate(2023, 12, 15));
  EXPECT_TRUE(dbf.Rows[1][size_t(fdog)].ToDateTime().IsZero());
  EXPECT_TRUE(dbf.Rows[2][size_t(fdog)].ToDateTime().IsZero());
}

// The stock program's file: IBM866, the header dated as given, byte for byte the golden copy,
// and read back by the independent reader with its code page.
TEST_F(BillDbfExportTest, Ibm866GoldenCopy) {
  const QString file = Folder.filePath(QStringLiteral("bills866.dbf"));
  WriteBillsDbf({13, 12, 11}, file, TTextCodec::Ibm866(), QDate(2024, 2, 1));
  const QString golden = QStringLiteral(AMB_SOURCE_DIR "/common/bill/tests/data/bills866.dbf");
  if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN")) QFile::copy(file, golden);
  EXPECT_EQ(ReadAll(file), ReadAll(golden));
  const QString script = QStringLiteral(
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "print(t.codepage)\n"
      "for r in t: print('|'.join(str(r[n]).strip() for n in ['id', 'vid', 'name', 'adres']))\n");
  // The reader opens a table read-write whatever it is asked, so it gets the written copy (equal
  // to the golden file, as checked above), never the checkout's.
  const QStringList lines = PythonLines(script, file);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("866"))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], U("11|ЮЛ|ООО \"Альфа\"|Москва, ул. Первая, 1"));
  EXPECT_EQ(lines[2], U("12|ФЛ|Иванов Иван Иванович|Тула, ул. Вторая, 2"));
  EXPECT_EQ(lines[3], U("13|СТ|Петров Пётр|"));
}

// The invoice program's file of the same keys differs only in the bytes of the text and the
// code-page byte.
TEST_F(BillDbfExportTest, CodePagesDifferOnlyInText) {
  const QString a = Folder.filePath(QStringLiteral("a.dbf")), b = Folder.filePath(QStringLiteral("b.dbf"));
  WriteBillsDbf({11, 12, 13}, a, TTextCodec::Win1251(), QDate(2024, 2, 1));
  WriteBillsDbf({11, 12, 13}, b, TTextCodec::Ibm866(), QDate(2024, 2, 1));
  QByteArray win = ReadAll(a), dos = ReadAll(b);
  ASSERT_EQ(win.size(), dos.size());
  EXPECT_EQ(quint8(win.at(29)), 0xC9);
  EXPECT_EQ(quint8(dos.at(29)), 0x26);
  dos[29] = win[29];
  const int header = quint8(win.at(8)) | quint8(win.at(9)) << 8;
  EXPECT_EQ(win.left(header), dos.left(header));
  EXPECT_NE(win.mid(header), dos.mid(header));
  EXPECT_EQ(TTextCodec::Win1251().Decode(win.mid(header)), TTextCodec::Ibm866().Decode(dos.mid(header)));
}

// The tax rate: 18 for base 1000.00 and tax 180.00, nothing for a zero base; the personal
// account goes only while the individuals table has its column.
TEST_F(BillDbfExportTest, RateAndPersonalAccount) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, sprpay, codepay, numreg, datereg) VALUES (14, 2, 2, '104', '2024-01-13'),"
                             " (15, 1, 1, '105', '2024-01-14');"
                             "INSERT INTO listblc (KeyBill, SumBase, SumTax, SumAll) VALUES (14, 1000, 180, 1180), (15, 0, 0, 0);"));
  const QString file = Folder.filePath(QStringLiteral("r.dbf"));
  const auto read = [&](int Row, const char* Field) {
    TDbf dbf;
    dbf.LoadFromFile(file);
    return dbf.Rows.at(size_t(Row)).at(size_t(dbf.FieldIndex(QString::fromLatin1(Field))));
  };
  WriteBillsDbf({14, 15}, file, TTextCodec::Ibm866());
  EXPECT_EQ(read(0, "STNDS").ToCurrency(), Currency::FromInt(18));
  EXPECT_TRUE(read(1, "STNDS").IsNull());
  EXPECT_EQ(read(0, "LS").ToString(), QStringLiteral("12345"));
  // A fresh session, so the individuals' description is read again.
  FreeCurrentDatabase();
  Admin->Exec(QStringLiteral("ALTER TABLE Flat RENAME COLUMN Account TO AccountOff"));
  Db = amb::test::OpenCurrentOnTest();
  try {
    WriteBillsDbf({14}, file, TTextCodec::Ibm866());
    EXPECT_EQ(read(0, "LS").ToString(), QString());
    EXPECT_EQ(read(0, "NAME").ToString(), U("Иванов Иван Иванович"));
  } catch (const EAmbError& e) {
    ADD_FAILURE() << "export without the account column failed: " << e.Message().toStdString();
  }
  Admin->Exec(QStringLiteral("ALTER TABLE Flat RENAME COLUMN AccountOff TO Account"));
}

}  // namespace
