// The stored registries on the test cluster: lines built from payer balances, received files
// stored whole, the payments of a received registry made in one transaction.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "SetlRegistry.h"
#include "TestDatabase.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

// Builds, imports and pays registries through the program's query Q and checks the stored rows
// over a separate connection, Admin, which sees just committed work. SetUp clears the tables and
// opens the current database; Payers then adds payers whose balances and contract states cover the
// cases of selection. Created and imported registries become one AgrBnkHdr row each with their
// lines in AgrBnk, and payments made from a received one go to pay under a common packet. Several
// tests add a CHECK constraint that refuses one chosen row, to prove that a failure halfway leaves
// nothing behind.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class SetlRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Most of these tables are emptied completely, while Flat, EngObj and reference lose only the
    // key ranges reserved for tests. New test rows in those three have to stay within the ranges,
    // or they survive into the next test.
    Admin->Exec(QStringLiteral("DELETE FROM AgrBnkHdr; DELETE FROM pay; DELETE FROM Bill; DELETE FROM AgrObj;"
                               " DELETE FROM AgrHdr; DELETE FROM EngObj WHERE ObjKey >= 95000;"
                               " DELETE FROM Flat WHERE keycnt >= 9000 AND keycnt < 9100;"
                               " DELETE FROM reference WHERE code IN (99001, 99002)"));
    Db = amb::test::OpenCurrentOnTest();
    Q = std::make_unique<TAmbQuery>();
    Q->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    // The query goes first, since it works on the database freed in the next line.
    Q.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // PayCode/Place -> "RestSum|Address" of the registry's lines.
  std::map<QString, QString> Lines(int Key) {
    std::map<QString, QString> m;
    // COALESCE matters here: joining a NULL with || gives NULL, and string_agg would drop the line
    // without a trace. The cast cuts the sum to two decimals, so 30.004 reads as 30.00.
    const QString all = Scalar(QStringLiteral("SELECT string_agg(PayCode || '/' || COALESCE(Place,'') || '=' || RestSum::numeric(19,2)"
                                              " || '|' || COALESCE(Address,'') || '|' || COALESCE(PayName,''), ';' ORDER BY PayCode, Place)"
                                              " FROM AgrBnk WHERE HdrCode = %1")
                                   .arg(Key));
    // An entry such as "9001/flat=100.00|Город,,9|Абонент Один" is split at its first equals sign
    // into key and value. Semicolons part the entries, so the test names and addresses must not
    // contain one. A registry without lines gives an empty map.
    for (const QString& l : all.split(QLatin1Char(';'), Qt::SkipEmptyParts)) m[l.section(QLatin1Char('='), 0, 0)] = l.section(QLatin1Char('='), 1);
    return m;
  }
  // Payers 9001..9005 with contracts, objects (flats without a technical object), bills and
  // payments of flat guarding.
  void Payers() {
    // Balances up to today are 9001: 100 in flat and 20 in errflat; 9002: 50 - 50 = 0; 9003:
    // 30.004; 9004: 95; 9005: 70. The two bills of 1000 for 9004 must not count, one being dated
    // ahead and the other having FlgDir 1. CurStat 16 is a contract in force, 32 a suspended and
    // 48 a terminated one. Dates are relative to now(), so the balances hold on whatever day the
    // test runs.
    Admin->Exec(U(
        "INSERT INTO reference (code, type, name) VALUES (99001, 'TWN', 'Город'), (99002, 'STR', 'Мира');"
        "INSERT INTO Flat (keycnt, numcnt, FIO) VALUES (9001, 'Л-1', 'Абонент Один'), (9002, 'Л-2', 'Борисов'),"
        " (9003, 'Л-3', 'Васин'), (9004, 'Л-4', 'Гусев'), (9005, 'Л-5', 'Дёмин');"
        // 9001: in force twice (the later, 91003, has no street) and terminated later still
        "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, CurDate, SgnDate) VALUES"
        " (91001, 2, 9001, 16, NULL, '2020-01-01'), (91003, 2, 9001, 16, NULL, '2020-02-01'),"
        " (91004, 2, 9001, 48, now()::date - 3, '2020-03-01'),"
        " (91005, 2, 9002, 16, NULL, '2020-01-01'), (91006, 2, 9003, 48, now()::date - 2, '2020-01-01'),"
        " (91007, 2, 9004, 16, NULL, '2020-01-01'), (91008, 2, 9005, 48, now()::date - 2, '2020-01-01'),"
        " (91009, 2, 9005, 32, NULL, '2020-01-01');"
        "INSERT INTO AgrObj (AgrCode, TwnCode, StrCode, BldNum, AprNum) VALUES (91001, 99001, 99002, '5', '12'),"
        " (91003, 99001, 0, '9', NULL), (91004, 99001, 99002, '7', NULL), (91006, 99001, 99002, '5', '12');"
        "INSERT INTO Bill (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
        " (0, 'flat', now()::date - 10, 2, 9001, 100), (0, 'errflat', now()::date - 10, 2, 9001, 20),"
        " (0, 'flat', now()::date - 10, 2, 9002, 50), (0, 'flat', now()::date - 10, 2, 9003, 30.004),"
        " (0, 'flat', now()::date - 10, 2, 9004, 95), (0, 'flat', now()::date - 10, 2, 9005, 70),"
        " (0, 'flat', now()::date + 10, 2, 9004, 1000), (1, 'flat', now()::date - 10, 2, 9004, 1000);"
        "INSERT INTO pay (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) VALUES"
        " (0, 'flat', now()::date - 5, 2, 9002, 50)"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TAmbQuery> Q;
};

TEST_F(SetlRegistryTest, SentAndTerminatedRegistriesFromBalances) {
  Payers();
  TRegistryParams p;
  // Today lies between the bills of ten days ago and the one dated ten days ahead, which keeps the
  // latter out.
  p.Date = TDateTime::Today();
  p.Type = 4;
  // A terminated registry takes its header type from TypeDel, a sent one from Type; the differing
  // values 4 and 5 show which was used.
  p.TypeDel = 5;
  p.Service = 6;
  const int sent = CreateRegistry(Q.get(), p);
  ASSERT_GT(sent, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgDir || ',' || Type || ',' || Service || ',' || PayPacket FROM AgrBnkHdr WHERE i_key=%1").arg(sent)),
            QStringLiteral("2,4,6,-1"));
  // 9001 once, with his latest contract in force (no street), errflat kept for its debt;
  // 9002's zero balance dropped; 9003 terminated but owing, without a zero errflat line.
  const std::map<QString, QString> expected = {
      {QStringLiteral("9001/errflat"), U("20.00|Город,,9|Абонент Один")},
      {QStringLiteral("9001/flat"), U("100.00|Город,,9|Абонент Один")},
      {QStringLiteral("9003/flat"), U("30.00|Город,Мира,5,12|Васин")},
      {QStringLiteral("9004/flat"), U("95.00|,,|Гусев")},
      {QStringLiteral("9005/flat"), U("70.00|,,|Дёмин")},
  };
  // The whole map is compared, so a surplus line fails as well as a lacking one. Payers without a
  // contract object get the bare commas of an empty address.
  EXPECT_EQ(Lines(sent), expected);

  struct Case {
    const char* Name;
    TRegistryParams P;
    std::map<QString, QString> Some;  // lines that must be (value) or must not be (empty) there
  };
  // Each copy differs from the base parameters in one setting, so a changed line can be traced to
  // that setting.
  TRegistryParams zero = p, gross = p, guard = p, keep = p;
  zero.ZeroSum = true;
  // The percentage is taken from the raised sum, not added to the balance: 95 / (1 - 0.05) = 100,
  // whereas 95 * 1.05 would give 99.75.
  gross.OuPrcFGUP = 5;
  guard.PaymentType = 1;
  // Balances within the range are left out: 30 of payer 9003 and 20 in errflat of 9001 fall
  // between 0 and 50, while 95 lies above and stays.
  keep.KeepRest = std::pair{Currency::FromInt(0), Currency::FromInt(50)};
  const Case cases[] = {
      {"ZeroSum keeps a payer in force", zero, {{QStringLiteral("9002/flat"), U("0.00|,,|Борисов")}}},
      {"gross-up", gross, {{QStringLiteral("9004/flat"), U("100.00|,,|Гусев")}}},
      {"guarding only", guard, {{QStringLiteral("9001/errflat"), QString()}, {QStringLiteral("9001/flat"), U("100.00|Город,,9|Абонент Один")}}},
      {"kept rest", keep, {{QStringLiteral("9003/flat"), QString()}, {QStringLiteral("9001/errflat"), QString()}, {QStringLiteral("9004/flat"), U("95.00|,,|Гусев")}}},
  };
  for (const Case& c : cases) {
    // Each call makes a registry with a key of its own, and Lines reads by that key, so the
    // registries of earlier cases do not mix in.
    const std::map<QString, QString> got = Lines(CreateRegistry(Q.get(), c.P));
    for (const auto& [k, v] : c.Some) {
      const auto it = got.find(k);
      // A line that is not there reads as an empty string, which is how an empty expected value
      // demands its absence.
      EXPECT_EQ(it == got.end() ? QString() : it->second, v) << c.Name << " " << k.toStdString();
    }
  }

  // Terminated: 9003 only (9001 and 9005 still have a live or suspended contract).
  TRegistryParams t = p;
  t.FlgDir = kRegTerminated;
  const int term = CreateRegistry(Q.get(), t);
  EXPECT_EQ(Lines(term), (std::map<QString, QString>{{QStringLiteral("9003/flat"), U("30.00|Город,Мира,5,12|Васин")}}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Type FROM AgrBnkHdr WHERE i_key=%1").arg(term)), QStringLiteral("5"));

  // The file of the sent registry: ordered by name, the total over the lines.
  const TOutgoingRegistry out = ReadOutgoingRegistry(Q.get(), sent, false, true);
  // The registry has five lines but the file four payers, because the flat and errflat lines of
  // 9001 become one entry.
  ASSERT_EQ(out.Payers.size(), 4u);
  EXPECT_EQ(out.Payers[0].PayName, U("Абонент Один"));
  // 100 from flat and 20 from errflat are added up when the third argument is false; with true,
  // the 20 stands apart in Sum1, as checked below.
  EXPECT_EQ(out.Payers[0].Sum0, Currency::FromInt(120));
  EXPECT_EQ(out.Payers[3].PayName, U("Дёмин"));
  // 120 + 30 + 95 + 70 = 315, with the balance of 9003 counted as 30.00.
  EXPECT_EQ(out.Total, Currency::FromInt(315));
  EXPECT_EQ(ReadOutgoingRegistry(Q.get(), sent, true, true).Payers[0].Sum1, Currency::FromInt(20));

  // A failure in the middle of the build leaves no header behind.
  const QString headers = Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr"));
  // NOT VALID lets the constraint be added although earlier registries already hold lines of 9004;
  // new rows are still checked. The build therefore fails on that payer's line.
  Admin->Exec(QStringLiteral("ALTER TABLE AgrBnk ADD CONSTRAINT agrbnk_test_fail CHECK (PayCode <> 9004) NOT VALID"));
  EXPECT_THROW(CreateRegistry(Q.get(), p), EAmbError);
  Admin->Exec(QStringLiteral("ALTER TABLE AgrBnk DROP CONSTRAINT agrbnk_test_fail"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr")), headers);
  EXPECT_GT(CreateRegistry(Q.get(), p), 0);  // and the temporary table is gone
}

TEST_F(SetlRegistryTest, ImportOfSeveralFiles) {
  QTemporaryDir dir;
  // Writes the bytes unchanged and returns the path. The QFile closes when the lambda ends, so the
  // content is on disk before the import opens it.
  auto file = [&](const char* Name, const QByteArray& Bytes) {
    const QString path = dir.filePath(QString::fromLatin1(Name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  };
  const QString a = file("a.txt", "#17;\xcd\xee\xec\xe5\xf0 \xf0\xe5\xe5\xf1\xf2\xf0\xe0\r\nA;B;9001;10.00\r\nC;D;9002;5\r\n");
  // The comma in 1,5 makes this sum unreadable, so the file counts as one with errors.
  const QString b = file("b.txt", "A;B;9001;1,5\r\nC;D;9002;5\r\n");
  const QString c = file("c.txt", "A;B;9001;7\r\n");
  const QString headerOnly = file("h.txt", "#25/03/2010;\xc4\xe0\xf2\xe0 \xf4\xee\xf0\xec\xe8\xf0\xee\xe2\xe0\xed\xe8\xff \xf0\xe5\xe5\xf1\xf2\xf0\xe0\r\n");
  const QString empty = file("e.txt", "\r\n");

  const TImportResult r = ImportRegistryFiles(Q.get(), {a, b, c}, {}, 3, 7, true, true);
  EXPECT_TRUE(r.ReadErrors);
  // Two keys for three files: the first is stored, the second is stored together with its faulty
  // line, and the third gets no registry after that error.
  ASSERT_EQ(r.Keys.size(), 2u);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnkHdr")), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ReeNum || ',' || FlgDir || ',' || Type || ',' || Service || ',' || PayPacket FROM AgrBnkHdr WHERE i_key=%1").arg(r.Keys[0])),
            QStringLiteral("17,1,3,7,-1"));
  // The file has two lines, but the joined comments hold just one text, so the good line carries
  // no comment.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Comm, '') FROM AgrBnk WHERE HdrCode=%1").arg(r.Keys[1])), U("Сумма=1,5"));

  const TImportResult h = ImportRegistryFiles(Q.get(), {headerOnly, empty}, {}, 3, 7, true, true);
  // The file with a header line alone becomes a registry without lines, while the one with a blank
  // line makes none. Neither counts as a read error.
  ASSERT_EQ(h.Keys.size(), 1u);
  EXPECT_FALSE(h.ReadErrors);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DateReg::date FROM AgrBnkHdr WHERE i_key=%1").arg(h.Keys[0])), QStringLiteral("2010-03-25"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE HdrCode=%1").arg(h.Keys[0])), QStringLiteral("0"));

  // Deleting a header takes its lines.
  Admin->Exec(QStringLiteral("DELETE FROM AgrBnkHdr WHERE i_key=%1").arg(r.Keys[0]));
  // Admin deletes the header alone, without the program taking part, so the lines are removed by
  // the database itself.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE HdrCode=%1").arg(r.Keys[0])), QStringLiteral("0"));
}

TEST_F(SetlRegistryTest, ImportedLinesKeepTheirTextAndOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("q.txt"));
  {
    // The inner block closes the file, and so flushes it, before the import reads it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Marks that quote, escape or format text, in names and addresses as a file may bring them.
    f.write("O'Brien \"Ltd\";{x},y\\z %1 %10;9003;2.5\r\nNULL; ;9001;-1\r\n\"\";\\;9002;0.01\r\n");
  }
  const TImportResult r = ImportRegistryFiles(Q.get(), {path}, {}, 1, 1, false, true);
  ASSERT_EQ(r.Keys.size(), 1u);
  // Sorting by i_key shows the order of insertion, and the codes 9003, 9001, 9002 follow the file,
  // not their size. The name NULL has to stay a word. The blank address has to be an empty string,
  // since a real NULL would make the entry NULL and string_agg would skip it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PayName || '|' || Address || '|' || PayCode || '|' || RestSum || '|' || Place, ' / ' ORDER BY i_key)"
                                  " FROM AgrBnk WHERE HdrCode=%1")
                       .arg(r.Keys[0]))
                .toStdString(),
            QStringLiteral("O'Brien \"Ltd\"|{x},y\\z %1 %10|9003|2.5000|flat / NULL||9001|-1.0000|flat / \"\"|\\|9002|0.0100|flat").toStdString());
}

TEST_F(SetlRegistryTest, PaymentsOfAReceivedRegistry) {
  Payers();
  // Registry 57 mixes three payable lines with one lacking a payer code and one with a zero sum.
  // In registry 58 all three lines can be paid. The packet -1 marks both as not yet paid.
  Admin->Exec(U("INSERT INTO AgrBnkHdr (i_key, FlgDir, DateReg, PayPacket) VALUES (57, 1, '2010-03-25', '-1'), (58, 1, '2010-03-26', '-1');"
                "INSERT INTO AgrBnk (HdrCode, PayCode, PayName, RestSum, Place) VALUES"
                " (57, 9001, 'А', 100, 'flat'), (57, 9002, 'Б', 50, 'errflat'), (57, 0, 'В', 10, 'flat'),"
                " (57, 9003, 'Г', 0, 'flat'), (57, 9004, 'Д', 10, 'flat'),"
                " (58, 9001, 'А', 1, 'flat'), (58, 9002, 'Б', 2, 'flat'), (58, 9004, 'В', 3, 'flat')"));
  TGenerateParams p;
  p.PayDate = TDateTime::EncodeDate(2010, 3, 27);
  p.LegalCode = 11;
  p.PayType = 4;
  // The two percentages below are taken one after the other, not added: 100 * 0.99 * 0.98 = 97.02,
  // where a single 3 percent would leave 97.00. In the same way 50 gives 48.51 and 10 gives 9.70.
  p.InPrcTown = 1;
  p.InPrcFGUP = 2;
  const TGenerateResult r = GeneratePayments(Q.get(), 57, p);
  EXPECT_TRUE(r.Done);
  // The registry's own key serves as the packet number as long as no other payments use it.
  EXPECT_EQ(r.Packet, 57);
  // The two faulty lines are skipped and reported, and do not stop the other three from being
  // paid.
  EXPECT_EQ(r.Payments, 3);
  EXPECT_EQ(r.ErrorsText(), U("Были ошибки:\rне определен код плательщика\rнулевая сумма"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PayPacket FROM AgrBnkHdr WHERE i_key=57")), QStringLiteral("57"));
  // DateReg comes from the chosen payment date, the 27th, and DateRec from the registry's date,
  // the 25th. concat_ws leaves out NULLs, so a field that was not filled shortens the list and
  // fails the comparison. KeyGroup = keypay prints t when the payment is its own group.
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws(',', CodePay, SumPrc::numeric(19,2), Place, NumRec, NumReg, CodeSrc, CodeRec, CodeType,"
                     " DateReg::date, DateRec::date, SprPay, SprDst, CodeDst, KeyGroup = keypay, Comm), ';' ORDER BY CodePay)"
                     " FROM pay WHERE Packet = '57'")),
            U("9001,97.02,flat,Л-1,Л-1,11,11,4,2010-03-27,2010-03-25,2,2,9001,t,Электронный платеж;"
              "9002,48.51,errflat,Л-2,Л-2,11,11,4,2010-03-27,2010-03-25,2,2,9002,t,Электронный платеж;"
              "9004,9.70,flat,Л-4,Л-4,11,11,4,2010-03-27,2010-03-25,2,2,9004,t,Электронный платеж"));
  // A second press pays nobody again.
  EXPECT_FALSE(GeneratePayments(Q.get(), 57, p).Done);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pay WHERE Packet = '57'")), QStringLiteral("3"));

  // Packet 58 taken by other payments: the greatest numeric packet + 1; a failure at the third
  // line first leaves no payment and the header as it was.
  Admin->Exec(QStringLiteral("INSERT INTO pay (FlgDir, Packet) VALUES (0, '58'), (0, '120'), (0, 'x9'), (1, '900')"));
  // The constraint hits the third line of registry 58 alone: 3 * 0.99 * 0.98 rounds to 2.91. IS
  // DISTINCT FROM lets rows without a payer code pass.
  Admin->Exec(QStringLiteral("ALTER TABLE pay ADD CONSTRAINT pay_test_fail CHECK (CodePay IS DISTINCT FROM 9004 OR SumPrc <> 2.91) NOT VALID"));
  EXPECT_THROW(GeneratePayments(Q.get(), 58, p), EAmbError);
  // 121 is the number the failed run would have used: 58 is taken, 120 is the greatest numeric
  // packet with FlgDir 0, x9 is no number and 900 has FlgDir 1. The payments of the first two
  // lines must be gone too.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pay WHERE Packet = '121'")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PayPacket FROM AgrBnkHdr WHERE i_key=58")), QStringLiteral("-1"));
  Admin->Exec(QStringLiteral("ALTER TABLE pay DROP CONSTRAINT pay_test_fail"));
  // The header still had -1, so the same call can be repeated once the cause is removed, and it
  // arrives at the same packet number.
  const TGenerateResult again = GeneratePayments(Q.get(), 58, p);
  EXPECT_EQ(again.Packet, 121);
  EXPECT_EQ(again.Payments, 3);
  EXPECT_TRUE(again.ErrorsText().isEmpty());
  EXPECT_TRUE(PacketHasPayments(Q.get(), QStringLiteral("121")));
}

}  // namespace
