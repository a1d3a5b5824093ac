// The saldo registry export: goldens of the archive's inner bytes, its entry and name, and the
// day's export counter on one and on two connections.
#include "AmbError.h"
#include "PayxchgTestUtil.h"
#include "SaldoExport.h"
#include "TextCodec.h"
#include "ZipPackage.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <zip.h>

using payxchg_test::U;

namespace {

class SaldoExportTest : public payxchg_test::DbTest {
protected:
  // A file that does not open marks the test failed but does not stop it, so the caller then works
  // on empty bytes.
  QByteArray ReadFile(const QString& Path) {
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Path.toStdString();
    return f.readAll();
  }
  // Gives TC, day, month and the last digit of the year: 5 March 2019 becomes TC05039. The date is
  // asked of the server because the export counter is compared with the server's LOCALTIMESTAMP,
  // and the clock of the test machine may stand on another day.
  QString Prefix() {
    const QDate d = QDate::fromString(Scalar(QStringLiteral("SELECT to_char(LOCALTIMESTAMP,'YYYY-MM-DD')")), Qt::ISODate);
    return QStringLiteral("TC") + d.toString(QStringLiteral("ddMM")) + QString::number(d.year() % 10);
  }
  // Sorted by name, so a comparison with an expected list does not hang on the order the file
  // system returns.
  QStringList Files() { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(SaldoExportTest, InnerFileBytesEntryAndArchiveName) {
  // The first value comes back as the archive's extension, the second as the extension of the
  // entry inside it, and the third is the commission percent used in the sums below.
  Config("ab12", "txt", "2", "0");
  // Each row brings its own edge: a field separator and a number sign in a name, an empty street,
  // a NULL apartment, a zero sum, quotes, a name of 80 letters and kinds in capitals.
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg) VALUES (1, 1, '2009-03-01'), (2, 12, '2009-02-01');"
                "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, City, Street, House, Apartment, TipRests, SumRests) VALUES"
                " (1, 1501, 'Андреев|А.А. №1', 'Город', 'ул. Ленина', '5', '12', 'flat', 1234.56),"
                " (1, 7, 'Борисов', 'Город', '', '7', NULL, 'ERRFLAT', 0),"
                " (2, 30, 'Воронов \"В\"', 'Город', 'пр. Мира', '1а', '3', 'fine', 100.00),"
                " (2, 31, '") + QString(80, QChar(u'Г')) + U("', 'Город', 'ул. Лесная', '2', '9', 'errflat', 49.00);"));
  const TSaldoExportResult r = ExportSaldoRegistry(Query.get(), Dir.path());
  EXPECT_EQ(r.Number, 0);
  EXPECT_EQ(r.EntryName, Prefix() + QStringLiteral("0.txt"));
  EXPECT_EQ(Files(), QStringList{Prefix() + QStringLiteral("0.ab12")});
  const TZipParts parts = UnzipPackage(ReadFile(Dir.filePath(Prefix() + QStringLiteral("0.ab12"))));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].first, (Prefix() + QStringLiteral("0.txt")).toLatin1());
  // Sums are kopecks raised so that 2 percent can be taken off again: 123456 / 0.98 = 125975.5,
  // written as 125976, and 4900 / 0.98 = 5000. The separator in a name becomes a slash, quotes
  // become spaces, and the name is cut to 60 letters. The code is the branch in three digits
  // followed by the payer unpadded, so 1 and 7 give 0017. The trailer adds the rounded sums:
  // 125976 + 0 + 10204 + 5000 = 141180.
  const QString expected = U("0011501|Андреев/А.А. N1|Город,ул. Ленина,5,12|2|flat|032009||125976|\r\n"
                             "0017|Борисов|Город,,7,|4|ERRFLAT|032009||0|\r\n"
                             "01230|Воронов  В |Город,пр. Мира,1а,3|0|fine|022009||10204|\r\n") +
                           QStringLiteral("01231|") + QString(60, QChar(u'Г')) + U("|Город,ул. Лесная,2,9|4|errflat|022009||5000|\r\n") +
                           QStringLiteral("=|4|141180\r\n");
  EXPECT_EQ(parts[0].second, TTextCodec::Win1251().Encode(expected));
  EXPECT_EQ(r.LineCount, 4);
  EXPECT_EQ(r.TotalKopecks, 141180);

  // The one entry is deflated.
  const QString archive = Dir.filePath(Prefix() + QStringLiteral("0.ab12"));
  // Opened with libzip directly, since the unpacked parts compared above do not tell how the entry
  // was compressed.
  zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
  ASSERT_NE(z, nullptr);
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
  EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
  zip_close(z);
}

// A client extension in Cyrillic letters keeps them in the name inside the archive.
TEST_F(SaldoExportTest, CyrillicExtensionInTheEntryName) {
  Config("ab12", "сб", "0", "0");
  const TSaldoExportResult r = ExportSaldoRegistry(Query.get(), Dir.path());
  EXPECT_EQ(r.EntryName, Prefix() + U("0.сб"));
  zip_t* z = zip_open(QFile::encodeName(r.ArchivePath).constData(), ZIP_RDONLY, nullptr);
  ASSERT_NE(z, nullptr);
  // libzip returns the name as UTF-8, and bytes it does not take for UTF-8 are read as CP437,
  // which has no Cyrillic. The comparison therefore holds only when the entry name was stored as
  // UTF-8. The pointer belongs to the archive and must be used before zip_close.
  const char* name = zip_get_name(z, 0, ZIP_FL_ENC_GUESS);
  EXPECT_EQ(QString::fromUtf8(name ? name : ""), Prefix() + U("0.сб"));
  zip_close(z);
}

TEST_F(SaldoExportTest, NoCommissionAndNoLines) {
  // Both ends of the range leave the sum at 123456. At 100 the usual division by (100 - percent) /
  // 100 would be a division by zero.
  for (const char* percent : {"0", "100"}) {
    SCOPED_TRACE(percent);
    // Clearing flConfig also drops the export counter, so both passes start from number 0.
    Admin->Exec(QStringLiteral("TRUNCATE flConfig, flSaldoSmsHdr, flSaldoSmsLst;"));
    Config("ab12", "s", percent, "0");
    Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg) VALUES (1, 3, '2009-03-01');"
                  "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, TipRests, SumRests) VALUES (1, 2, 'Ким', 'flat', 1234.56);"));
    // The folder is given with a trailing slash here and without one in the other tests; both
    // forms have to work.
    const TSaldoExportResult r = ExportSaldoRegistry(Query.get(), Dir.path() + QLatin1Char('/'));
    const TZipParts parts = UnzipPackage(ReadFile(r.ArchivePath));
    ASSERT_EQ(parts.size(), 1u);
    // Four NULL address fields still leave their three commas.
    EXPECT_EQ(parts[0].second, TTextCodec::Win1251().Encode(U("0032|Ким|,,,|2|flat|032009||123456|\r\n=|1|123456\r\n")));
  }
  Admin->Exec(QStringLiteral("TRUNCATE flSaldoSmsHdr, flSaldoSmsLst;"));
  // The flConfig row of the last pass is still there with number 0 taken, hence number 1 here. An
  // empty registry still gives an archive, holding just the trailer.
  const TSaldoExportResult r = ExportSaldoRegistry(Query.get(), Dir.path());
  EXPECT_EQ(r.Number, 1);
  const TZipParts parts = UnzipPackage(ReadFile(r.ArchivePath));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].second, QByteArray("=|0|0\r\n"));
}

TEST_F(SaldoExportTest, DailyCounter) {
  // No row: the first export of the day makes it.
  EXPECT_EQ(NextExportNumber(Query.get()), 0);
  EXPECT_EQ(NextExportNumber(Query.get()), 1);
  EXPECT_EQ(NextExportNumber(Query.get()), 2);
  // Given back only while it is still the last one taken.
  RollBackExportNumber(Query.get(), 1);
  // CbOutNn holds the last number taken. Giving back 1 while 2 is the last changes nothing,
  // otherwise number 2 would be handed out twice.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CbOutNn FROM flConfig")), QStringLiteral("2"));
  RollBackExportNumber(Query.get(), 2);
  EXPECT_EQ(NextExportNumber(Query.get()), 2);
  // The next day starts again.
  Admin->Exec(QStringLiteral("UPDATE flConfig SET CbOutDate = LOCALTIMESTAMP - INTERVAL '1 day';"));
  EXPECT_EQ(NextExportNumber(Query.get()), 0);
  // Number 0 has no earlier number of that day to fall back to, so giving it back clears the date,
  // and the next call counts as the first of the day.
  RollBackExportNumber(Query.get(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(CbOutDate::text, 'null') FROM flConfig")), QStringLiteral("null"));
  EXPECT_EQ(NextExportNumber(Query.get()), 0);
}

TEST_F(SaldoExportTest, TwoConnectionsNeverShareANumber) {
  Config("ab12", "txt", "0", "0");
  auto other = amb::test::ConnectOnTest(QStringLiteral("Other"));
  TAmbQuery q2;
  q2.SetDatabaseName(QStringLiteral("Other"));
  Admin->Exec(QStringLiteral("UPDATE flConfig SET CbOutDate=LOCALTIMESTAMP, CbOutNn=4;"));
  QList<int> numbers;
  // The calls alternate in one thread, so each must have released the counter row before it
  // returns; a row lock left open would block the next call on the other connection for good.
  for (int i = 0; i < 5; ++i) {
    numbers << NextExportNumber(Query.get());
    numbers << NextExportNumber(&q2);
  }
  // Sorted because the test is about ten different numbers without gaps after 4, and not about
  // which connection got which.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// Another workstation holds the counter row mid-export: this one waits and takes the next number.
TEST_F(SaldoExportTest, WaitsForAnotherExportHoldingTheCounter) {
  Config("ab12", "txt", "0", "0");
  Admin->Exec(QStringLiteral("UPDATE flConfig SET CbOutDate=LOCALTIMESTAMP, CbOutNn=4;"));
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // The counter now stands at 5, but only inside this open transaction; other sessions still read
  // 4.
  other.Exec(QStringLiteral("BEGIN; UPDATE flConfig SET CbOutNn=CbOutNn+1;"));
  std::thread commit([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Exec(QStringLiteral("COMMIT;"));
  });
  // Blocks on the row until the thread commits about 300 ms later. Working from the 4 visible at
  // the start would give 5, the number the other export already has.
  const int number = NextExportNumber(Query.get());
  // Joined before the checks because the thread uses the connection by reference, and destroying a
  // thread that is still joinable ends the program.
  commit.join();
  EXPECT_EQ(number, 6);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CbOutNn FROM flConfig")), QStringLiteral("6"));
}

TEST_F(SaldoExportTest, FailureGivesTheNumberBackAndLeavesNoFile) {
  Config("ab12", "txt", "0", "0");
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg) VALUES (1, 3, '2009-03-01');"
                "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, TipRests, SumRests) VALUES (1, 2, 'Ким', 'flat', 10);"));
  // A folder that cannot be written.
  EXPECT_THROW(ExportSaldoRegistry(Query.get(), Dir.filePath(QStringLiteral("missing"))), EAmbError);
  // A cleared date shows that number 0 was taken and then given back.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(CbOutDate::text, 'null') FROM flConfig")), QStringLiteral("null"));
  // The archive step fails after the text was made.
  SaldoArchiveStepHook = [](const QString&) { return false; };
  EXPECT_THROW(ExportSaldoRegistry(Query.get(), Dir.path()), EAmbError);
  // The hook is global to the process and would make later exports fail too if it stayed set.
  SaldoArchiveStepHook = nullptr;
  EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();
  // An archive of that name is replaced, and the number 0 was reused.
  QFile old(Dir.filePath(Prefix() + QStringLiteral("0.ab12")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  const TSaldoExportResult r = ExportSaldoRegistry(Query.get(), Dir.path());
  EXPECT_EQ(r.Number, 0);
  EXPECT_EQ(Files(), QStringList{Prefix() + QStringLiteral("0.ab12")});
  // The old file held three plain bytes, so a readable package with one entry proves that it was
  // replaced.
  EXPECT_EQ(UnzipPackage(ReadFile(r.ArchivePath)).size(), 1u);
}

}  // namespace
