// The bytes of the registry files: the outgoing registry in both code-page senses of both
// families against golden files, the reader of received registries as a table of lines, the
// dBase form and the debt registry.
#include "AmbError.h"
#include "Dbf.h"
#include "RegistryFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Runs the registry writers and readers on small fixed inputs and checks their exact results.
// Written files go to a temporary directory, ReadBytes takes them back, and most are compared with
// golden files byte for byte, so even a changed line end fails. The readers get text or a freshly
// saved dBase table, and their rows are compared with literals built by U and C. PrintTo stands
// outside the unnamed namespace, beside the global QString, so that gtest finds it and prints text
// on a mismatch.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Currency C(const char* s) { return Currency::Parse(QString::fromLatin1(s)); }

// A golden file that cannot be opened is reported by name and the test goes on with empty bytes.
// EXPECT stands here because gtest's ASSERT works only in functions that return void.
QByteArray Golden(const char* Name) {
  QFile f(QStringLiteral(AMB_SOURCE_DIR "/programs/setl/registries/tests/golden/") + QString::fromLatin1(Name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
  return f.readAll();
}

QByteArray ReadBytes(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden files depend on these values. Names and addresses carry outer spaces, semicolons and
// a backslash, which could be mistaken for parts of the line format. Total is set by hand to match
// the sums: 150 + 150 + 50 = 350.
TOutgoingRegistry Fixture() {
  TOutgoingRegistry r;
  r.Total = C("350");
  r.Type = 3;
  r.Service = 7;
  r.Payers.push_back({U("  Абонент с.в. "), U("ул.Мира\\5"), 1234, C("150"), std::nullopt});
  r.Payers.push_back({U("Борисов; б."), U("г.Город;ул.Ленина 1"), 77, C("150"), C("50")});
  return r;
}

TEST(RegistryFiles, OutgoingRegistryInBothPagesOfBothFamilies) {
  // WinOut means different things in the two families: 1 gives the Windows page without Contract
  // but the DOS page with it, where 0 and 2 both give Windows.
  struct Case {
    bool Contract;
    int WinOut;
    const char* Golden;
  } cases[] = {
      {false, 1, "setl_win.txt"}, {false, 0, "setl_dos.txt"},
      {true, 0, "allsetl_win.txt"}, {true, 2, "allsetl_win.txt"}, {true, 1, "allsetl_dos.txt"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    TOutgoingRegistry r = Fixture();
    if (c.Contract) r.CouCode = 20;
    r.RecordsInDos = OutgoingRecordsInDos(c.Contract, c.WinOut);
    // One path serves all cases, so each write has to replace the previous file completely to
    // match its golden bytes.
    const QString path = dir.filePath(QStringLiteral("25032010.txt"));
    EXPECT_EQ(WriteOutgoingRegistry(path, r), 0) << c.Golden;
    EXPECT_EQ(ReadBytes(path), Golden(c.Golden)) << c.Golden << " WinOut=" << c.WinOut;
  }
}

TEST(RegistryFiles, EmptyRegistryAndLackingCharactersAndFailedWrite) {
  QTemporaryDir dir;
  TOutgoingRegistry r;
  r.Type = 3;
  r.Service = 7;
  const QString path = dir.filePath(QStringLiteral("e.txt"));
  WriteOutgoingRegistry(path, r);
  EXPECT_EQ(ReadBytes(path), Golden("empty.txt"));

  // Neither page has the omega: it goes out as "?" and is counted.
  r.Payers.push_back({U("Ωмега"), U("x"), 1, C("1"), std::nullopt});
  for (bool dos : {false, true}) {
    r.RecordsInDos = dos;
    EXPECT_EQ(WriteOutgoingRegistry(path, r), 1);
    // The payer's line starts with his name, so the replaced omega follows a line end directly.
    // The other letters exist in both pages, hence the count of 1.
    EXPECT_TRUE(ReadBytes(path).contains("\r\n?"));
  }

  // A registry that cannot be written raises and leaves no stray file beside its target.
  EXPECT_THROW(WriteOutgoingRegistry(dir.filePath(QStringLiteral("no/such.txt")), Fixture()), EAmbError);
  // A directory under the target's name makes the write fail in a second way. QDir::Files keeps it
  // out of the listing below, which must show e.txt alone.
  QDir(dir.path()).mkdir(QStringLiteral("taken"));
  EXPECT_THROW(WriteOutgoingRegistry(dir.filePath(QStringLiteral("taken")), Fixture()), EAmbError);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("e.txt")});
}

TEST(RegistryFiles, IncomingLines) {
  struct Row {
    int Code;
    const char* Sum;
    const char* Place;
    const char* Comm;
  };
  // The fields are name, address, code and sum; with Analitic an eighth field can split the sum.
  // So k:250.00:50.00 gives 250 in flat and 50 in errflat, while without Analitic the 300 stays
  // whole. A zero part makes no row, two zero parts leave the whole sum in flat, and a bare k
  // yields neither row nor error. A code or sum that cannot be read becomes 0, with its text kept
  // in Comm.
  struct Case {
    const char* Line;
    bool Analitic;
    bool Error;
    std::vector<Row> Rows;
  } cases[] = {
      {"АБОНЕНТ;АДРЕС;12a;10,5", false, true, {{0, "0", "flat", "Код=12a,Сумма=10,5"}}},
      {"АБОНЕНТ", false, false, {{0, "0", "flat", ""}}},
      {"A;B;7;300.004", false, false, {{7, "300", "flat", ""}}},
      {"A;B;0;1", false, true, {{0, "1", "flat", "Код=0"}}},
      {"A;B;7;300.00;x;y;z;k:250.00:50.00", true, false, {{7, "250", "flat", ""}, {7, "50", "errflat", ""}}},
      {"A;B;7;300.00;x;y;z;k:250.00:50.00", false, false, {{7, "300", "flat", ""}}},
      {"A;B;7;300.00;x;y;z;k:0:0", true, false, {{7, "300", "flat", ""}}},
      {"A;B;7;300.00;x;y;z;k:0:40", true, false, {{7, "40", "errflat", ""}}},
      {"A;B;7;300.00;x;y;z;k:250", true, false, {{7, "250", "flat", ""}}},
      {"A;B;7;300.00;x;y;z;k:1,5:0", true, true, {{7, "0", "flat", "Сумма=1,5"}, {7, "300", "flat", "Сумма=1,5"}}},
      {"A;B;7;300.00;x;y;z;k", true, false, {}},
      {"A;B;7;300.00;x;y;z;", true, false, {{7, "300", "flat", ""}}},
      {"A;B;7;300.00", true, false, {{7, "300", "flat", ""}}},
  };
  for (const Case& c : cases) {
    std::vector<TIncomingRow> out;
    TIncomingOptions o;
    o.Analitic = c.Analitic;
    EXPECT_EQ(ParseIncomingLine(U(c.Line), o, out), c.Error) << c.Line;
    // A wrong count ends the test here, because the loop indexes the expected rows by the size of
    // the actual ones.
    ASSERT_EQ(out.size(), c.Rows.size()) << c.Line;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].PayCode, c.Rows[i].Code) << c.Line;
      EXPECT_EQ(out[i].RestSum, C(c.Rows[i].Sum)) << c.Line;
      EXPECT_EQ(out[i].Place, U(c.Rows[i].Place)) << c.Line;
      EXPECT_EQ(out[i].Comm, U(c.Rows[i].Comm)) << c.Line;
    }
  }
}

TEST(RegistryFiles, IncomingHeaderLinesAndPages) {
  // The caption after the semicolon decides which field is filled, and more words may follow it.
  // The value is trimmed, " 18 " to 18, and a time of day is dropped. An impossible date such as
  // 31/02/2010, or a line without the semicolon, leaves the defaults.
  struct Case {
    const char* Line;
    const char* ReeNum;
    TDateTime Date;
  } cases[] = {
      {"#17;Номер реестра", "17", TDateTime()},
      {"# 18 ; Номер реестра платежей", "18", TDateTime()},
      {"#25/03/2010 12:30:00;Дата формирования реестра", "", TDateTime::EncodeDate(2010, 3, 25)},
      {"#25/03/2010;ДАТА ФОРМИРОВАНИЯ РЕЕСТРА", "", TDateTime::EncodeDate(2010, 3, 25)},
      {"#31/02/2010;Дата формирования реестра", "", TDateTime()},
      {"#17 Номер реестра", "", TDateTime()},
  };
  for (const Case& c : cases) {
    TIncomingRegistry r;
    ParseIncomingHeader(U(c.Line), r);
    EXPECT_EQ(r.ReeNum, U(c.ReeNum)) << c.Line;
    EXPECT_EQ(r.DateReg, c.Date) << c.Line;
  }

  // One file in either page, read with WinFormat on for the DOS one; blank lines are skipped.
  const QByteArray files[2] = {
      QByteArray("#17;\xcd\xee\xec\xe5\xf0 \xf0\xe5\xe5\xf1\xf2\xf0\xe0\r\n\r\n  \xc8\xe2\xe0\xed\xee\xe2 \xc8.\xc8.;\xf3\xeb.\xcc\xe8\xf0\xe0 5;12;10.50  \r\n\xcf\xe5\xf2\xf0\xee\xe2;;13;1\n"),
      QByteArray("#17;\x8d\xae\xac\xa5\xe0 \xe0\xa5\xa5\xe1\xe2\xe0\xa0\r\n\r\n  \x88\xa2\xa0\xad\xae\xa2 \x88.\x88.;\xe3\xab.\x8c\xa8\xe0\xa0 5;12;10.50  \r\n\x8f\xa5\xe2\xe0\xae\xa2;;13;1\n"),
  };
  // The flag is also the index: false takes the Windows bytes, true the DOS ones.
  for (bool dos : {false, true}) {
    TIncomingOptions o;
    o.WinFormat = dos;
    const TIncomingRegistry r = ReadIncomingText(files[dos], o);
    EXPECT_EQ(r.ReeNum, QStringLiteral("17")) << dos;
    ASSERT_EQ(r.Rows.size(), 2u) << dos;
    EXPECT_EQ(r.Rows[0].PayName, U("Иванов И.И.")) << dos;
    EXPECT_EQ(r.Rows[0].Address, U("ул.Мира 5")) << dos;
    EXPECT_EQ(r.Rows[0].RestSum, C("10.5")) << dos;
    EXPECT_EQ(r.Rows[1].PayName, U("Петров")) << dos;
    EXPECT_EQ(r.ErrorLines, 0) << dos;
  }
  EXPECT_FALSE(ReadIncomingText(QByteArray("\r\n  \r\n"), {}).HasLines);
  // A header line alone counts as a line even though it gives no rows, which sets it apart from a
  // file of blanks.
  EXPECT_TRUE(ReadIncomingText(QByteArray("#1;x\r\n"), {}).HasLines);
}

TEST(RegistryFiles, IncomingDbase) {
  QTemporaryDir dir;
  // Saves a two-row table and returns its path. Without SUMMA there are just three columns, so
  // index 3 may be used only under the same condition.
  auto make = [&](bool withSumma) {
    TDbf d;
    d.WinFormat = true;
    d.AddField(QStringLiteral("FIO"), 'C', 40);
    d.AddField(QStringLiteral("ADDR"), 'C', 40);
    d.AddField(QStringLiteral("ACC"), 'C', 10);
    if (withSumma) d.AddField(QStringLiteral("SUMMA"), 'N', 12, 2);
    for (auto [fio, acc, sum] : {std::tuple{"Иванов", "12", "10.555"}, std::tuple{"Петров", "x1", "3"}}) {
      const int i = d.AppendRow();
      d.Rows[i][0] = Variant(U(fio));
      d.Rows[i][1] = Variant(U("ул.Мира"));
      d.Rows[i][2] = Variant(QString::fromLatin1(acc));
      if (withSumma) d.Rows[i][3] = Variant(C(sum));
    }
    const QString path = dir.filePath(withSumma ? QStringLiteral("good.DBF") : QStringLiteral("bad.dbf"));
    d.SaveToFile(path);
    return path;
  };
  const TIncomingRegistry r = ReadIncomingRegistry(make(true), {});
  ASSERT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(r.Rows[0].PayName, U("Иванов"));
  EXPECT_EQ(r.Rows[0].PayCode, 12);
  // 10.555 comes back as 10.56: the sum is rounded to two decimals, the half going up.
  EXPECT_EQ(r.Rows[0].RestSum, C("10.56"));
  EXPECT_EQ(r.Rows[1].PayCode, 0);
  EXPECT_EQ(r.Rows[1].Comm, U("Код=x1"));
  EXPECT_EQ(r.ErrorLines, 1);
  // A table without the SUMMA column is refused as a whole rather than read with zero sums.
  EXPECT_THROW(ReadIncomingRegistry(make(false), {}), EAmbError);
}

TEST(RegistryFiles, DebtRegistry) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("d.txt"));
  const std::vector<TDebtPayer> payers = {
      {U("Абонент с.в."), U("ул.Мира\\5"), 1234, C("1500"), C("12.50"), QString()},
      {U("Борисов; б."), U("г.Город"), 77, C("-3.1"), C("0"), U(" +7 900 ")},
  };
  WriteDebtRegistry(path, 20, TDateTime::Combine(TDateTime::EncodeDate(2010, 3, 25), TDateTime::EncodeTime(14, 30, 0, 0)),
                    payers);
  EXPECT_EQ(ReadBytes(path), Golden("debt.txt"));
  // With a date at midnight the line ends right after the date, and an empty list of payers is
  // accepted.
  WriteDebtRegistry(path, 0, TDateTime::EncodeDate(2010, 3, 25), {});
  EXPECT_TRUE(ReadBytes(path).contains("-25.03.2010\r\n"));
  EXPECT_EQ(DebtRegistryFileName(QDateTime(QDate(2010, 3, 25), QTime(14, 30, 0)), 7), U("20100325_143000_007.txt"));
  EXPECT_EQ(DebtSumText(C("12.345")), U("12.35"));
}

}  // namespace
