// The import of treasury statements, queries and notices into the received store, on the real
// test cluster, from fixture files written byte by byte in windows-1251.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "SedImport.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Identifier n of the fixtures.
QByteArray G(int n) { return QStringLiteral("%1-0000-4000-8000-00000000000a").arg(n, 8, 10, QLatin1Char('0')).toLatin1(); }

// A record line: the tag and the fields at their numbers, the others empty.
QByteArray Rec(const QByteArray& tag, std::initializer_list<std::pair<int, QByteArray>> fields) {
  int n = 0;
  for (const auto& f : fields) n = std::max(n, f.first);
  QList<QByteArray> out(n + 1);
  out[0] = tag;
  for (const auto& f : fields) out[f.first] = f.second;
  return out.join('|');
}

const QList<QByteArray> kEnvelope{"FK|TXVP160101|treasury|1.0||", "FROM|1|0100|UFK|", "TO|0200|School|"};

// ООО "Ромашка" and Оплата услуг in windows-1251.
const QByteArray kRomashka("\xCE\xCE\xCE \"\xD0\xEE\xEC\xE0\xF8\xEA\xE0\"");
const QByteArray kOplata("\xCE\xEF\xEB\xE0\xF2\xE0 \xF3\xF1\xEB\xF3\xE3");

class SedImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst; DELETE FROM BANKDORDER; DELETE FROM plp; DELETE FROM Firm;"));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  QString Write(const QString& name, const QList<QByteArray>& records, const QByteArray& eol = "\r\n") {
    const QString path = QDir(Dir.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& l : kEnvelope + records) f.write(l + eol);
    return path;
  }
  QString Scalar(const QString& sql) { return Admin->Scalar(sql); }

  // A VP statement of account 03123 on 15.03.2024: an order of the day (A), an order of an
  // earlier day (field 7 = 1, X), two outgoing documents (B, C).
  QList<QByteArray> VpStatement(int id, const QByteArray& bDate = "14.03.2024") {
    return {Rec("VP", {{1, G(id)}, {2, "03123"}, {3, "15.03.2024"}, {61, "300.5"}, {66, "1000"}, {67, "700"}, {86, "0"}}),
            Rec("VPSMOP", {{1, "S1"}, {2, "14.03.2024"}, {3, G(1)}, {4, "11"}, {6, "100.25"}, {7, "0"}}),
            Rec("VPSMOP", {{1, "S9"}, {2, "14.03.2024"}, {3, G(9)}, {4, "19"}, {6, "5"}, {7, "1"}}),
            Rec("vppp", {{1, "S2"}, {2, bDate}, {3, G(2)}, {4, "12"}, {6, "200"}}),
            Rec("VPPP", {{1, "S3"}, {2, "14.03.2024"}, {3, G(3)}, {4, "13"}, {6, "300"}})};
  }
  // Its appendix: A and B (with its destination code) and the skipped X; C is not described.
  QList<QByteArray> Appendix(int id, const QByteArray& aDate = "14.03.2024") {
    return {Rec("BD", {{1, "x"}, {3, G(id)}}),
            Rec("BDPD", {{1, "11"}, {2, aDate}, {3, "100.25"}, {4, "3"}, {8, "7300000001"}, {10, kRomashka}, {11, "40101"},
                         {15, "7300000002"}, {18, "40102"}, {25, kOplata}, {27, "07507020000000000221"}, {38, "5.5"}, {41, G(1)}}),
            Rec("BDPD", {{1, "12"}, {2, "14.03.2024"}, {3, "200"}, {8, "7300000002"}, {11, "40102"}, {41, G(2)}}),
            Rec("BDPDST", {{1, "07507020000000000244"}}),
            Rec("BDPD", {{1, "19"}, {2, "14.03.2024"}, {3, "5"}, {41, G(9)}})};
  }

  TSedStatementResult Import(const QString& stmt, const QString& app, bool correct = false) {
    TSedStatementInput in;
    in.StatementFile = stmt;
    in.AppendixFile = app;
    in.Correct = correct;
    in.RegCode = 77;
    in.CurrentFirm = 0;
    Messages.clear();
    return ImportSedStatement(in, List, [this](const QString& m) { Messages << m; });
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Dir;
  TPPList List;
  QStringList Messages;
};

// A VP statement with CR LF or LF lines: only the orders of the day and the outgoing documents
// are taken, the appendix completes those it describes and the rest go; a second run is refused.
TEST_F(SedImportTest, VpStatementStoresWhatTheAppendixConfirms) {
  for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n")}) {
    SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst; DELETE FROM Firm;"
                               "INSERT INTO Firm (code, Inn, Account) VALUES (900, '7300000001', '40101'), (901, '7300000002', '40102');"));
    const QString stmt = Write(QStringLiteral("in/a.vp1"), VpStatement(100), eol);
    const QString app = Write(QStringLiteral("in/a.bd1"), Appendix(100), eol);
    const TSedStatementResult r = Import(stmt, app);
    ASSERT_TRUE(r.Ok) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(';', Kind, ImpCode, Account, DateReg::date, BegSum, EndSum, DbSum, KrSum,"
                                    " FlgCorr, Cnt, UserName IS NOT NULL, ChgDate IS NOT NULL) FROM AmbSedHdr")),
              QStringLiteral("0;%1;03123;2024-03-15;1000.0000;700.0000;0.0000;300.5000;0;3;t;t").arg(QString::fromLatin1(G(100))));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws(';', NUM_SED, IsDeb, NUM_PP, SUM_PP, VID_PL, CNAME_PAY, PURPOSE,"
                                    " KBK, KBKDST, SUM_OST_PO, RegCode, PayCode, RecCode), '|' ORDER BY ID) FROM AmbSedLst")),
              U("S1;1;11;100.2500;3;ООО \"Ромашка\";Оплата услуг;07507020000000000221;5.5000;77;900;901|"
                "S2;2;12;200.0000;0;07507020000000000244;0.0000;77;901"));
    EXPECT_EQ(List.Count(), 3);
    EXPECT_TRUE(List[0].Found && List[1].Found);
    EXPECT_FALSE(List[2].Found);

    const TSedStatementResult again = Import(stmt, app);
    EXPECT_FALSE(again.Ok);
    EXPECT_EQ(Messages, QStringList{U("Данную выписку уже импортировали!")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedHdr")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("2"));
  }
}

// Identifiers are read whole: a statement or document identifier with a tail is refused, and an
// appendix line without identifier describes no document (not the first one without one).
TEST_F(SedImportTest, IdentifiersAreReadWhole) {
  const QString app = Write(QStringLiteral("t.bd1"), Appendix(100));
  for (const char* tail : {"-ffff", "x", "}"}) {
    QList<QByteArray> stmt = VpStatement(100);
    stmt[1].replace(G(1), G(1) + tail);
    const TSedStatementResult r = Import(Write(QStringLiteral("t.vp1"), stmt), app);
    EXPECT_FALSE(r.Ok) << tail;
    EXPECT_EQ(Messages, QStringList{U("Неверный идентификатор документа в строке 5 файла ") +
                                    QDir(Dir.path()).filePath(QStringLiteral("t.vp1"))})
        << tail;
  }
  QList<QByteArray> stmt = VpStatement(100);
  stmt[4].replace(G(3), QByteArray());
  QList<QByteArray> appendix = Appendix(100);
  appendix << Rec("BDPD", {{1, "13"}, {2, "14.03.2024"}, {3, "300"}, {8, "7300000009"}});
  const TSedStatementResult r = Import(Write(QStringLiteral("u.vp1"), stmt), Write(QStringLiteral("u.bd1"), appendix));
  ASSERT_TRUE(r.Ok) << Messages.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(List.Count(), 3);
  EXPECT_FALSE(List[2].Found);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst WHERE INN_PAY = '7300000009'")), QStringLiteral("0"));
}

// A VT statement: the balances come from VTSUM, the operations are incoming, and the appendix
// matches them by field 41.
TEST_F(SedImportTest, VtStatementTakesBalancesAndOperations) {
  const QString stmt = Write(QStringLiteral("b.vt1"),
                             {Rec("VT", {{1, G(200)}, {2, "03123"}, {3, "16.03.2024"}}), Rec("VTSUM", {{1, "100"}, {6, "250"}}),
                              Rec("VTOPER", {{1, G(5)}, {3, "T5"}, {4, "16.03.2024"}, {8, "150"}})});
  const QString app = Write(QStringLiteral("b.bd1"), {Rec("BD", {{3, G(200)}}),
                                                      Rec("BDPD", {{1, "55"}, {3, "150"}, {38, "9"}, {40, "x"}, {41, G(5)}})});
  TSedStatementInput in;
  in.StatementFile = stmt;
  in.AppendixFile = app;
  in.Vt = true;
  ASSERT_TRUE(ImportSedStatement(in, List, {}).Ok);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(';', BegSum, EndSum, DbSum, KrSum, Cnt) FROM AmbSedHdr")),
            QStringLiteral("100.0000;250.0000;150.0000;0.0000;1"));
  // Field 38 belongs to the appendix of a VP statement only.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(';', IsDeb, NUM_SED, NUM_PP, SUM_PP, SUM_OST_PO) FROM AmbSedLst")),
            QStringLiteral("1;T5;55;150.0000"));
}

// Refusals of the appendix keep the day with its count and no documents; refusals of the
// statement, and bad values anywhere, write nothing, and the mended file is then imported.
TEST_F(SedImportTest, RefusalsAndBadValues) {
  {
    const TSedStatementResult r = Import(Write(QStringLiteral("c.vp1"), VpStatement(300)),
                                         Write(QStringLiteral("c.bd1"), Appendix(301)));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(Messages, QStringList{U("Данный файл приложения относится к другой выписке")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cnt FROM AmbSedHdr")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("0"));
  }
  struct Row {
    const char* name;
    QList<QByteArray> stmt, app;
    bool ok;
    const char* message;  // the start of the only message
  };
  const Row rows[] = {
      {"three lines", {}, Appendix(400), false, "Неверный формат файла выписок"},
      {"VT header for VP", {Rec("VT", {{1, G(400)}})}, Appendix(400), false, "Неверный формат файла выписок"},
      {"bad date in the middle", VpStatement(400, "31.02.2024"), Appendix(400), false, "Ошибка в строке 7 файла"},
      {"bad date in the appendix", VpStatement(400), Appendix(400, "1.1.2024x"), false, "Ошибка в строке 5 файла"},
      {"bad identifier", {Rec("VP", {{1, G(400)}, {3, "15.03.2024"}}), Rec("VPPP", {{3, "not-a-guid"}})}, Appendix(400),
       false, "Неверный идентификатор документа в строке 5"},
      {"appendix header BX", VpStatement(400), {Rec("BX", {{3, G(400)}})}, true, "Неверный формат файла выписок"},
      {"appendix header of one field", VpStatement(400), {QByteArray("BD|")}, true,
       "Неверный формат файла приложения к выписке"},
      {"mended file", VpStatement(400), Appendix(400), true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst"));
    const TSedStatementResult r = Import(Write(QStringLiteral("d.vp1"), row.stmt), Write(QStringLiteral("d.bd1"), row.app));
    EXPECT_EQ(r.Ok, row.ok);
    if (row.message) {
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_TRUE(Messages[0].startsWith(U(row.message))) << Messages[0].toStdString();
    } else {
      EXPECT_TRUE(Messages.isEmpty());
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedHdr")), row.ok ? QStringLiteral("1") : QStringLiteral("0"));
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("2"));
}

// Two workstations importing one statement at once: the one that comes second waits on the
// identifier's index and is refused once the first has committed.
TEST_F(SedImportTest, SecondWorkstationRefusedAtOnce) {
  auto other = amb::test::ConnectOnTest(QStringLiteral("SedOther"));
  const QString stmt = Write(QStringLiteral("w.vp1"), VpStatement(600));
  const QString app = Write(QStringLiteral("w.bd1"), Appendix(600));
  amb::pg::PgConnection first(amb::test::TestDatabase::Instance().ConnInfo());
  first.Exec(QStringLiteral("BEGIN; INSERT INTO AmbSedHdr (ImpCode, Kind) VALUES ('%1', 0)").arg(QString::fromLatin1(G(600))));
  std::atomic<bool> done{false};
  TSedStatementResult r;
  QStringList said;
  std::thread second([&] {
    TSedStatementInput in;
    in.StatementFile = stmt;
    in.AppendixFile = app;
    in.DatabaseName = QStringLiteral("SedOther");
    TPPList list;
    r = ImportSedStatement(in, list, [&said](const QString& m) { said << m; });
    done = true;
  });
  QThread::msleep(300);
  EXPECT_FALSE(done.load());
  first.Exec(QStringLiteral("COMMIT"));
  second.join();
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(said, QStringList{U("Данную выписку уже импортировали!")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedHdr")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("0"));
}

TEST_F(SedImportTest, AppendixNameDerivedFromTheStatement) {
  const auto touch = [this](const QString& name) { return Write(name, {}); };
  touch(QStringLiteral("s/BD/x01.bd5"));
  touch(QStringLiteral("t/bd/y01.BD5"));
  touch(QStringLiteral("u/z01.bdA"));
  touch(QStringLiteral("u/w01.bd1"));
  const QString root = Dir.path() + QLatin1Char('/');
  struct Row {
    const char* statement;
    const char* appendix;  // relative; empty: nothing derived
  };
  const Row rows[] = {
      {"s/VP/x01.vt5", "s/BD/x01.bd5"},  // the folder VP gives way to its sibling BD
      {"t/vp/y01.vp5", "t/bd/y01.BD5"},  // folders and file found ignoring case
      {"u/z01.VTA", "u/z01.bdA"},        // same folder, either case of the kind
      {"u/z01.vt12", ""},                // the kind must stand before the last character
      {"u/w01.vt2", ""},                 // no such file
      {"u/vt1", ""},                     // no extension
  };
  for (const Row& r : rows)
    EXPECT_EQ(DeriveAppendixName(root + QLatin1String(r.statement)),
              *r.appendix ? root + QLatin1String(r.appendix) : QString())
        << r.statement;
}

// Archiving copies what the archive lacks and removes only those sources; a folder whose free
// space cannot be told moves nothing.
TEST_F(SedImportTest, ArchiveKeepsWhatIsAlreadyThere) {
  const QString a = Write(QStringLiteral("in/a.vp1"), {"new"});
  const QString b = Write(QStringLiteral("in/a.bd1"), {"new"});
  Write(QStringLiteral("arc/a.bd1"), {"old"});
  QStringList msgs;
  const auto say = [&msgs](const QString& m) { msgs << m; };
  EXPECT_FALSE(ArchiveStatementFiles({a, b}, Dir.path() + QStringLiteral("/missing"), say));
  EXPECT_EQ(msgs, QStringList{U("Ошибка определения свободного места для архивирования")});
  EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
  EXPECT_TRUE(ArchiveStatementFiles({a, b}, Dir.path() + QStringLiteral("/arc"), say));
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_TRUE(QFileInfo::exists(Dir.path() + QStringLiteral("/arc/a.vp1")));
  EXPECT_TRUE(QFileInfo::exists(b));
  QFile kept(Dir.path() + QStringLiteral("/arc/a.bd1"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_TRUE(kept.readAll().endsWith("old\r\n"));
}

// A correction statement flags added, changed, deleted and unchanged documents on both
// statements, and the statement documents and orders made from changed or deleted ones.
TEST_F(SedImportTest, CorrectionFlagsTheDifferences) {
  const auto day = [this](int id, const QList<QByteArray>& docs) {
    QList<QByteArray> s{Rec("VP", {{1, G(id)}, {2, "03123"}, {3, "15.03.2024"}})};
    QList<QByteArray> a{Rec("BD", {{3, G(id)}})};
    for (const QByteArray& d : docs) {
      const QList<QByteArray> f = d.split(';');  // identifier;sum;purpose
      s << Rec("VPPP", {{2, "14.03.2024"}, {3, G(f[0].toInt())}, {6, f[1]}});
      a << Rec("BDPD", {{2, "14.03.2024"}, {3, f[1]}, {25, f[2]}, {41, G(f[0].toInt())}});
    }
    return std::make_pair(Write(QStringLiteral("k%1.vp1").arg(id), s), Write(QStringLiteral("k%1.bd1").arg(id), a));
  };
  // 11 unchanged, 12 changed sum, 13 deleted, 14 only another purpose, 15 added.
  const auto first = day(500, {"11;10;p", "12;20;p", "13;30;p", "14;40;p"});
  const auto second = day(501, {"11;10;p", "12;21;p", "14;40;q", "15;50;p"});
  // Without an earlier statement the correction stays stored, flagged as one.
  ASSERT_TRUE(Import(first.first, first.second, true).Ok);
  EXPECT_EQ(Messages, QStringList{U("Исходная выписка для коррекции не найдена")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgCorr FROM AmbSedHdr")), QStringLiteral("1"));
  Admin->Exec(QStringLiteral("UPDATE AmbSedHdr SET FlgCorr = 0;"
                             "INSERT INTO BANKDORDER (code, ImpCode, FlgErr) VALUES (1, '%1', NULL), (2, '%2', NULL), (3, '%3', 7);"
                             "INSERT INTO plp (keyplp, ImpCode, FlgErr) VALUES (1, '%1', NULL), (2, '%2', NULL), (3, '%3', 7);")
                  .arg(QString::fromLatin1(G(12)), QString::fromLatin1(G(13)), QString::fromLatin1(G(11))));
  ASSERT_TRUE(Import(second.first, second.second, true).Ok);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat(CASE WHEN L.HdrCode = (SELECT min(ID) FROM AmbSedHdr) THEN 'old'"
                                  " ELSE 'new' END, ':', left(L.ImpCode::text, 8)::int, '=', L.FlgCorr), ' '"
                                  " ORDER BY L.HdrCode, L.ImpCode) FROM AmbSedLst L")),
            QStringLiteral("old:11=0 old:12=2 old:13=3 old:14=0 new:11=0 new:12=2 new:14=0 new:15=1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat(code, '=', FlgErr), ' ' ORDER BY code) FROM BANKDORDER")),
            QStringLiteral("1=2 2=3 3=7"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat(keyplp, '=', FlgErr), ' ' ORDER BY keyplp) FROM plp")),
            QStringLiteral("1=2 2=3 3=7"));

  // Two earlier statements of the account and date: the count, and nothing flagged.
  const auto third = day(502, {"11;10;p"});
  ASSERT_TRUE(Import(third.first, third.second, true).Ok);
  EXPECT_EQ(Messages, QStringList{U("Обнаружено 2 исходных выписок за одну дату по одному счету\r\n"
                                    "Коррекция возможна только не более чем для одной выписки")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst WHERE FlgCorr IS NOT NULL")), QStringLiteral("8"));
}

// Both variants of the matching over one table of legal entities.
TEST_F(SedImportTest, MatchingOfCorrespondents) {
  Admin->Exec(U("INSERT INTO Firm (code, Inn, Account, eCode) VALUES"
                " (10, '111', 'A', NULL), (5, '111', 'A', NULL),"    // the current entity 10 beats the lower 5
                " (21, '222', NULL, NULL), (20, '222', NULL, NULL)," // no account matches: the lowest
                " (30, NULL, NULL, NULL),"                           // the empty number matches the empty one
                " (15, '444', 'B', NULL), (40, '444', 'B', 'СЭД'), (41, '444', 'B', NULL)"));
  struct Row {
    const char *inn, *acc;
    int day;     // statement variant (as payer and as recipient)
    int tmpRcp;  // day-document variant, as recipient
  };
  const Row rows[] = {
      {"111", "A", 10, 10}, {"222", "X", 20, 20}, {"", "", 30, 30}, {"444", "B", 15, 40}, {"999", "A", 0, 0},
  };
  const auto lit = [](const char* s) { return *s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
  Admin->Exec(QStringLiteral("INSERT INTO AmbSedHdr (ID) VALUES (1)"));
  for (int i = 0; i < int(std::size(rows)); ++i)
    Admin->Exec(QStringLiteral("INSERT INTO AmbSedLst (HdrCode, ImpCode, INN_PAY, BS_PAY, INN_RCP, BS_RCP) VALUES (1, '%1', %2, %3, %2, %3)")
                    .arg(QString::fromLatin1(G(i + 1)), lit(rows[i].inn), lit(rows[i].acc)));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  q.SQL().SetText(MatchCorrespondentsDaySql(1, 10));
  q.ExecSQL();
  const auto codes = [this](const char* col) {
    return Scalar(QStringLiteral("SELECT string_agg(COALESCE(%1, 0)::text, ',' ORDER BY ID) FROM AmbSedLst").arg(QLatin1String(col)));
  };
  QStringList day, rcp;
  for (const Row& r : rows) {
    day << QString::number(r.day);
    rcp << QString::number(r.tmpRcp);
  }
  EXPECT_EQ(codes("PayCode"), day.join(QLatin1Char(',')));
  EXPECT_EQ(codes("RecCode"), day.join(QLatin1Char(',')));

  // The day-document variant writes to every row with the identifiers of the working table.
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET PayCode = NULL, RecCode = NULL"));
  CreateSedTmpTables();
  for (int i = 0; i < int(std::size(rows)); ++i) {
    TTxDoc d;
    d.Values[QStringLiteral("IMPCODE")] = QString::fromLatin1(G(i + 1));
    for (const char* c : {"INN_PAY", "INN_RCP"}) d.Values[QLatin1String(c)] = QString::fromLatin1(rows[i].inn);
    for (const char* c : {"BS_PAY", "BS_RCP"}) d.Values[QLatin1String(c)] = QString::fromLatin1(rows[i].acc);
    q.SQL().SetText(SedTmpInsertSql(d, TDateTime()));
    q.ExecSQL();
  }
  q.SQL().SetText(MatchCorrespondentsTmpSql(10));
  q.ExecSQL();
  DropSedTmpTables();
  EXPECT_EQ(codes("PayCode"), day.join(QLatin1Char(',')));
  EXPECT_EQ(codes("RecCode"), rcp.join(QLatin1Char(',')));
}

class SedDaysTest : public SedImportTest {
protected:
  TSedDayResult Days(const QString& file, TSedDayKind kind) {
    TSedDayInput in;
    in.File = file;
    in.Kind = kind;
    in.RegCode = 77;
    Messages.clear();
    return ImportSedDays(in, [this](const QString& m) { Messages << m; });
  }
  static QByteArray Zf(int id, const QByteArray& num, const QByteArray& date, const QByteArray& sum) {
    return Rec("ZF", {{1, G(id)}, {2, num}, {3, date}, {13, "payer"}, {14, "7300000001"}, {30, sum}, {31, "head purpose"}});
  }
  static QByteArray ZfPp(const QByteArray& sum) {
    return Rec("ZF_PP", {{1, "77"}, {2, "01.04.2024"}, {3, sum}, {11, "40101"}, {12, "047308602"}, {24, "query purpose"},
                         {26, "KBK-Q"}, {30, "NDOK"}});
  }
  QString DaysText() {
    return Scalar(QStringLiteral("SELECT string_agg(concat(Kind, ';', IsUved, ';', DateReg::date, ';', Account, ';', Cnt), '|' ORDER BY DateReg)"
                                 " FROM AmbSedHdr"));
  }
};

// Queries of two dates make two days; a later file adds its new queries to the day of its date
// and recounts it; a repeat stores nothing.
TEST_F(SedDaysTest, QueriesGoToOneDayPerDate) {
  const QString first = Write(QStringLiteral("q1.zf1"), {Zf(1, "N1", "01.04.2024", "10"), ZfPp("11"),
                                                         Zf(2, "N2", "02.04.2024", "20"), ZfPp("21")});
  TSedDayResult r = Days(first, TSedDayKind::Queries);
  ASSERT_TRUE(r.Ok) << Messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(r.Stored, 2);
  EXPECT_EQ(DaysText(), QStringLiteral("1;;2024-04-01;;1|1;;2024-04-02;;1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(';', IsDeb, NUM_SED, NUM_PP, SUM_PP, PURPOSE, KBK, BIC_PAY, NUM_DOK, FlgCorr, CLR,"
                                  " RegCode) FROM AmbSedLst WHERE NUM_SED = 'N1'")),
            QStringLiteral("1;N1;77;11.0000;query purpose;KBK-Q;047308602;NDOK;0;0;77"));
  const QString later = Write(QStringLiteral("q2.zf1"), {Zf(2, "N2", "02.04.2024", "20"), ZfPp("21"),
                                                         Zf(3, "N3", "02.04.2024", "30"), ZfPp("31")});
  r = Days(later, TSedDayKind::Queries);
  EXPECT_EQ(r.Stored, 1);
  EXPECT_EQ(DaysText(), QStringLiteral("1;;2024-04-01;;1|1;;2024-04-02;;2"));
  r = Days(later, TSedDayKind::Queries);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Stored, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("3"));
  // The working tables are gone after every run.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmplst') IS NULL"));
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// A notice takes the payment details of its query and keeps its own identifier, date, number,
// payer and recipient; the query's comment follows the purpose after one blank. Every day of
// the file gets the account of the last notice.
TEST_F(SedDaysTest, NoticesCompletedFromTheirQueries) {
  ASSERT_TRUE(Days(Write(QStringLiteral("q.zf1"), {Zf(1, "N1", "01.04.2024", "10"), ZfPp("11")}), TSedDayKind::Queries).Ok);
  Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET Comm = 'query comment'"));
  const auto uf = [](int id, const QByteArray& num, const QByteArray& date, const QByteArray& acc) {
    return Rec("UF", {{1, G(id)}, {2, "U" + num}, {3, date}, {6, acc}, {15, num}, {17, "notice payer"}, {18, "7300000009"}});
  };
  const auto ufpp = [](const QByteArray& sum) {
    return Rec("UFPP_N", {{2, "recipient"}, {3, "7300000002"}, {5, "73701000"}, {7, "KBK-U"}, {10, sum}});
  };
  const QString file = Write(QStringLiteral("n.uf1"), {ufpp("1"),  // no notice open: nothing
                                                        uf(7, "N1", "03.04.2024", "ACC-1"), ufpp("11"),
                                                        uf(8, "N5", "04.04.2024", "ACC-2"), ufpp("50")});
  const TSedDayResult r = Days(file, TSedDayKind::Notices);
  ASSERT_TRUE(r.Ok) << Messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(r.Stored, 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat(Kind, ';', IsUved, ';', DateReg::date, ';', Account, ';', Cnt), '|' ORDER BY DateReg)"
                                  " FROM AmbSedHdr WHERE IsUved = 1")),
            QStringLiteral("0;1;2024-04-03;ACC-2;1|0;1;2024-04-04;ACC-2;1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws(';', L.ImpCode, NUM_SED, NUM_PP, DATE_PP::date, CNAME_PAY, INN_PAY,"
                                  " CNAME_RCP, BS_RCP, KBK, OKATO, SUM_PP, BIC_PAY, NUM_DOK, '[' || PURPOSE || ']', L.Comm), '|'"
                                  " ORDER BY NUM_SED) FROM AmbSedLst L JOIN AmbSedHdr H ON H.ID = L.HdrCode WHERE H.IsUved = 1")),
            QStringLiteral("%1;N1;UN1;2024-04-03;notice payer;7300000009;recipient;KBK-U;KBK-U;73701000;11.0000;047308602;NDOK;"
                           "[query purpose query comment]|"
                           "%2;N5;UN5;2024-04-04;notice payer;7300000009;recipient;KBK-U;KBK-U;73701000;50.0000;[ ]")
                .arg(QString::fromLatin1(G(7)), QString::fromLatin1(G(8))));
  // A repeat stores nothing.
  EXPECT_EQ(Days(file, TSedDayKind::Notices).Stored, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("3"));
}

// A date that does not parse and a store that fails both leave nothing stored and no working
// tables behind.
TEST_F(SedDaysTest, FailuresStoreNothing) {
  EXPECT_FALSE(Days(Write(QStringLiteral("bad.zf1"), {Zf(1, "N1", "01.04.2024", "1"), ZfPp("1"), Zf(2, "N2", "32.04.2024", "1"),
                                                      ZfPp("2")}),
                    TSedDayKind::Queries)
                   .Ok);
  EXPECT_TRUE(Messages.value(0).startsWith(U("Ошибка в строке 6 файла")));
  EXPECT_FALSE(Days(Write(QStringLiteral("bad.zf1"), {}), TSedDayKind::Queries).Ok);
  EXPECT_EQ(Messages, QStringList{U("Неверный формат файла запросов")});
  EXPECT_FALSE(Days(Write(QStringLiteral("bad.uf1"), {}), TSedDayKind::Notices).Ok);
  EXPECT_EQ(Messages, QStringList{U("Неверный формат файла уведомлений")});

  Admin->Exec(QStringLiteral("ALTER TABLE AmbSedLst ADD CONSTRAINT sed_test_refuse CHECK (NUM_SED <> 'N2')"));
  EXPECT_ANY_THROW(Days(Write(QStringLiteral("ok.zf1"), {Zf(1, "N1", "01.04.2024", "1"), ZfPp("1"), Zf(2, "N2", "02.04.2024", "1"),
                                                         ZfPp("2")}),
                        TSedDayKind::Queries));
  Admin->Exec(QStringLiteral("ALTER TABLE AmbSedLst DROP CONSTRAINT sed_test_refuse"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedHdr")), QStringLiteral("0"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmplst') IS NULL AND to_regclass('pg_temp.tmp_tmphdr') IS NULL"));
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// Two connections storing the same date: the second waits for the first and adds to its day.
TEST_F(SedDaysTest, TwoConnectionsMakeOneDay) {
  auto other = amb::test::ConnectOnTest(QStringLiteral("SedOther"));
  const QString file = Write(QStringLiteral("q.zf1"), {Zf(1, "N1", "01.04.2024", "10"), ZfPp("11")});
  const QString file2 = Write(QStringLiteral("q2.zf1"), {Zf(2, "N2", "01.04.2024", "20"), ZfPp("21")});
  // The first workstation is inside its store: the day made, its lock held, not yet committed.
  amb::pg::PgConnection first(amb::test::TestDatabase::Instance().ConnInfo());
  first.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('73641', (DATE '2024-04-01' - DATE '2000-01-01')::text);"
                            "INSERT INTO AmbSedHdr (ImpCode, DateReg, Kind, FlgCorr) VALUES (gen_random_uuid(), '2024-04-01', 1, 0)"));
  std::atomic<bool> done{false};
  TSedDayResult r;
  std::thread second([&] {
    TSedDayInput in;
    in.File = file2;
    in.DatabaseName = QStringLiteral("SedOther");
    r = ImportSedDays(in, {});
    done = true;
  });
  QThread::msleep(300);
  EXPECT_FALSE(done.load());
  first.Exec(QStringLiteral("COMMIT"));
  second.join();
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(DaysText(), QStringLiteral("1;;2024-04-01;;1"));
  ASSERT_TRUE(Days(file, TSedDayKind::Queries).Ok);
  EXPECT_EQ(DaysText(), QStringLiteral("1;;2024-04-01;;2"));
}

}  // namespace
