// Export of payment orders to the treasury on the real test cluster: the files of every layout
// group against golden copies, the refusals, the lock check and the stamp that goes with the file.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "PlpExport.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Golden files are found in the source tree, not the build folder, so an update rewrites the
// copies the next run compares with. AMB_SOURCE_DIR has to be a string literal for the pieces to
// join.
QString GoldenDir() { return QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/pay/tests/golden"); }

// Seed fills the database, Input describes an export, and Sent and Files show its two effects: the
// stamped orders and the files in the temporary folder. Most cases compare both, because a stamp
// without a file, or a file without a stamp, is the failure they look for.
class PlpExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Seed();
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  // Three orders of one budget recipient: a tax payment, one with basis rows, one whose purpose
  // holds "|", line breaks, "_" and "№".
  void Seed() {
    // The same keys are deleted before they are inserted, so Seed can run many times within one
    // test. Refusals does this to undo the change made for its previous row.
    Admin->Exec(QStringLiteral("TRUNCATE plp, PlpOsnovanie; DELETE FROM AmbLocks;"
                               "DELETE FROM Firm WHERE code IN (501,502,601);"
                               "DELETE FROM reference WHERE code IN (9001,9002,9003,9004);"));
    // Payer 501 leads through BPCode 9001 to the code 01234, and 502 through 9003 to 05678. These
    // codes open the names of the exported files, so changing them here changes the names expected
    // below.
    Admin->Exec(U(
        "INSERT INTO reference (code, type, shifr, name, path) VALUES"
        " (9001, 'BP', '01234', 'Школа №1', NULL), (9002, 'OFK', '7300', 'УФК по области', '7300000001'),"
        " (9003, 'BP', '05678', 'Гимназия', NULL), (9004, 'VS', '1', 'Бюджетные', NULL);"
        "INSERT INTO Firm (code, shifr, name, Inn, KPP, Account, SubAccount, NameBank, MFO, Kabank, BranchBank, BPCode, OFKCode) VALUES"
        " (501, 'P1', 'Школа №1', '7300000011', '730001001', '40201810000000000001', '03012345', 'ГРКЦ', '047308001', '', 'Отд.', 9001, 9002),"
        " (502, 'P2', 'Гимназия', '7300000022', '730001002', '40201810000000000002', '03056789', 'ГРКЦ', '047308001', '', '', 9003, 9002),"
        " (601, 'R1', 'ООО \"Связь\"', '', NULL, '40702810000000000009', '', 'Банк', '047308602', '30101810000000000602', '', NULL, NULL);"
        "INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, CodePay, CodeRec, SumDoc, Fix, Post, TurnPay, CurStat,"
        " PrTaxPay, SenderStatus, BClasCode, OKATO, PayOsn, TaxPeriod, TrbNum, TrbDate, PayType, BCCFix, VidSrCode,"
        " GlavBK, GRBS, FinOrgan, OkpoFo, CodeMoney, PrAvans, SummaNDS, DateLastExec, NumObyaz, PriorExec,"
        " BossDol, BossFIO, GlBuhDol, GlBuhFIO, DemComment, NaznPlp, FlgBudType) VALUES"
        " (1, 101, '2024-03-05', 20, 501, 601, 1500, 'Налог на доходы', 'электронно', '5', 1,"
        "  1, '02', '18210102010011000110', '73701000', 'ТП', 'МС.03.2024', '0', '0', 'НС', '07530000000000000111', 9004,"
        "  '075', '075', 'Финуправление', '12345678', '810', 0, 0, '2024-03-10', 'БО-1', '1',"
        "  'Директор', 'Иванов И.И.', 'Гл. бухгалтер', 'Петрова П.П.', 'Срочно', '', 0),"
        " (2, 102, '2024-03-06', 20, 501, 601, 1234.05, 'Оплата по договору', 'почтой', '5', 1,"
        "  0, '02', '07530000000000000222', '73701000', 'ТП', 'МС.03.2024', '1', '2', 'НС', '07530000000000000222', 9004,"
        "  '075', '075', 'Финуправление', '12345678', '810', 1, 205.67, NULL, 'БО_2', '2',"
        "  'Директор', 'Иванов И.И.', 'Гл. бухгалтер', 'Петрова П.П.', NULL, 'Назначение для расшифровки', 1),"
        " (3, 103, '2024-03-07', 20, 501, 601, 99.9, E'Оплата | услуг\\r\\nсвязи № 5_6\\nза март', 'курьером', '5', 1,"
        "  0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '07530000000000000333001', NULL,"
        "  '075', '', '', '', '810', 0, NULL, NULL, NULL, NULL,"
        "  NULL, NULL, NULL, NULL, NULL, NULL, 0);"
        // The later row first, so a join without order would meet it first.
        "INSERT INTO PlpOsnovanie (ID, KeyPlp, VidDoc, NumDoc, DateDoc, Predmet, OSN_PLAT) VALUES"
        " (11, 2, 'Счет', 'С_2', '2024-03-01', 'Связь', NULL),"
        " (10, 2, 'Договор', 'Д_1', '2024-02-10', 'Услуги | связи', 3),"
        " (12, 2, '  ', NULL, NULL, ' ', NULL);"));
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }

  // Every value that could vary between runs, such as the date, version and budget name, is fixed,
  // so the files can be compared with stored copies. Cases change single fields of the result
  // afterwards.
  TPlpExportInput Input(const char* Item, const QList<int>& Keys) {
    TPlpExportInput in;
    in.Command = FindExpCommand(QString::fromLatin1(Item));
    in.Keys = Keys;
    in.Folder = Dir.path();
    in.Product = QStringLiteral("paydoc");
    in.Version = QStringLiteral("1.0.0.7");
    in.BudgetName = U("Областной бюджет");
    in.Today = TDateTime::EncodeDate(2024, 3, 31);
    in.NomerToResh = true;
    return in;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Lists the keys of stamped orders, or an empty string when there are none. QString treats null
  // and empty as equal, so comparing with QString() works.
  QString Sent() {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(keyplp::text, ',' ORDER BY keyplp), '') FROM plp WHERE DateSend IS NOT NULL"));
  }
  // Hidden files are included, so a temporary file left behind under a dotted name would be
  // noticed as well.
  QStringList Files() { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  QTemporaryDir Dir;
};

TEST_F(PlpExportTest, FilesOfEveryGroupMatchTheirGoldenCopies) {
  struct Row {
    const char* item;
    const char* golden;
    const char* name;
  };
  const Row rows[] = {
      {"nExpSel", "pp_2005_08", "01234V01.PP3"},
      {"NExpSel_2007_03", "pp_2007_03", "01234V01.PP3"},
      {"NExpSel_2007_07", "pp_2007_07", "01234V01.PP3"},
      {"NExpSel_Demand", "zr_09", "01234V01.ZR3"},
      {"NExpSel_Demand_New", "zr_f", "01234V01.ZR3"},
      {"NExpSel_Demand_Short", "zr_s", "01234V01.ZR3"},
      {"nExpSel_Demand_12", "zr_f12", "01234V01.ZR3"},
      {"NExpSel_Demand_Short12", "zr_s12", "01234V01.ZR3"},
      {"nExp14", "zr_f14_sufd", "01234V01.ZR3"},
      {"nexp14Short", "zr_s14_sufd", "01234V01.ZR3"},
      {"NExp16", "zr_txzr160328_sufd", "01234V01.ZR3"},
  };
  // With this variable set the test rewrites the golden files and skips the comparison, so such a
  // run proves nothing about the content. The new files have to be read through before they are
  // kept.
  const bool update = qEnvironmentVariableIsSet("AMB_UPDATE_GOLDEN");
  for (const Row& r : rows) {
    // Every layout exports the same three orders. Stamps left from the previous row would get them
    // refused as already exported.
    Admin->Exec(QStringLiteral("UPDATE plp SET DateSend = NULL"));
    // The old file has to go too, or its name would count as taken and the next export would move
    // on from V01 to V02.
    for (const QString& f : Files()) QFile::remove(Dir.filePath(f));
    TPlpExportInput in = Input(r.item, {3, 2, 1});
    ASSERT_EQ(CheckPlpExport(in), QString()) << r.item;
    int counter = 0;
    const TPlpExportResult res = ExportPlpOrders(in, counter);
    ASSERT_TRUE(res.Ok) << r.item << ": " << res.Message.toStdString();
    EXPECT_EQ(Files(), QStringList{QString::fromLatin1(r.name)}) << r.item;
    EXPECT_EQ(Sent(), QStringLiteral("1,2,3")) << r.item;
    QFile f(res.FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    QFile golden(GoldenDir() + QLatin1Char('/') + QString::fromLatin1(r.golden) + QStringLiteral(".txt"));
    if (update) {
      QDir().mkpath(GoldenDir());
      ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
      golden.write(got);
      continue;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << r.golden;
    // Both sides are decoded from Windows-1251, so a difference is printed as readable Cyrillic
    // instead of raw bytes.
    EXPECT_EQ(TTextCodec::Win1251().Decode(got).toStdString(), TTextCodec::Win1251().Decode(golden.readAll()).toStdString())
        << r.item;
  }
}

TEST_F(PlpExportTest, SufdWritesTheEnvelopeOnceAndThePlainGroupPerOrder) {
  for (const char* item : {"nExp15", "nExpSel_Demand_11"}) {
    const QStringList lines = PlpExportLines(Input(item, {1, 2, 3}));
    // Wrapping item in QByteArray compares the text. Comparing the two char pointers directly
    // would compare addresses.
    const bool sufd = QByteArray(item) == "nExp15";
    // For three orders the first layout writes one FROM and one TO line for the whole batch and no
    // empty line. The other repeats both for each order and adds an empty line each time.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^FROM\\|"))).size(), sufd ? 1 : 3) << item;
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^TO\\|"))).size(), sufd ? 1 : 3) << item;
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^$"))).size(), sufd ? 0 : 3) << item;
  }
}

TEST_F(PlpExportTest, PrintSwitchesEmptyTheReceiverCbcAndThePurpose) {
  TPlpExportInput in = Input("nExpSel_Demand_12", {1});
  in.CBCEmpty = true;
  in.SpaceNazn = true;
  const QStringList st = PlpExportLines(in).filter(QRegularExpression(QStringLiteral("^ZRST\\|")));
  ASSERT_EQ(st.size(), 1);
  // The receiver's code 18210102010011000110 and the purpose "Налог на доходы" of order 1 are
  // gone, while the payer's BCCFix, the sum 1500 and the comment remain. The separators stay, so
  // the later fields keep their places.
  EXPECT_EQ(st[0], U("ZRST|1|10|07530000000000000111|||||1500|||Срочно|"));
}

TEST_F(PlpExportTest, Refusals) {
  struct Row {
    const char* item;
    const char* setup;
    QList<int> keys;
    const char* message;
  };
  QList<int> many;
  // One key repeated 33 times is enough, because the limit applies to the length of the list and
  // not to the number of different orders.
  for (int i = 0; i < 33; ++i) many << 1;
  // Where the setup changes order 2 and order 1 is exported with it, one unfit order is enough to
  // refuse the whole batch. An empty setup leaves the seed as it is.
  const Row rows[] = {
      {"nExp14", "", many, "Не больше 32 документов одновременно!"},
      {"nExpSel_Demand_12", "UPDATE plp SET CodePay = 502 WHERE keyplp = 2", {1, 2}, "Различные коды бюджетополучателей!"},
      {"nExpSel", "UPDATE plp SET CodePay = 502 WHERE keyplp = 2", {1, 2}, "Различные коды бюджетополучателей!"},
      {"nExpSel", "UPDATE Firm SET BPCode = NULL WHERE code = 501", {1}, "Не определен код бюджетополучателя!"},
      {"NExpSel_2007_07", "UPDATE plp SET BCCFix = '' WHERE keyplp = 3", {3}, "Не определен КБК назначения!"},
      {"nExp14", "UPDATE plp SET CurStat = 0 WHERE keyplp = 2", {1, 2}, "Экспортировать можно только оформленные записи"},
      {"nExp14", "UPDATE plp SET FlgErr = 1 WHERE keyplp = 2", {1, 2}, "Невозможно экспортировать записи \"для удаления\""},
      {"nExp14", "UPDATE plp SET FlgRemoved = 1 WHERE keyplp = 2", {1, 2}, "Невозможно экспортировать \"снятые\" записи"},
      {"nExp14", "UPDATE plp SET DateSend = '2024-03-01' WHERE keyplp = 2", {1, 2}, "Операция невозможна с уже экспортироваными записями"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    Seed();
    if (*r.setup) Admin->Exec(QString::fromUtf8(r.setup));
    // CheckPlpExport returns the reason for the refusal, and an empty string means that the export
    // may go ahead.
    EXPECT_EQ(CheckPlpExport(Input(r.item, r.keys)), U(r.message)) << r.item;
  }
  TPlpExportInput noBudget = Input("NExpSel_2007_07", {1});
  noBudget.BudgetName.clear();
  EXPECT_EQ(CheckPlpExport(noBudget), U("Не определен бюджет!"));
  // The same input passes under another command, so the budget name is demanded by some layouts
  // only.
  noBudget.Command = FindExpCommand(QStringLiteral("nExpSel"));
  EXPECT_EQ(CheckPlpExport(noBudget), QString());
}

TEST_F(PlpExportTest, SufdTakesDifferentRecipientsAndNamesTheLastOne) {
  Admin->Exec(QStringLiteral("UPDATE plp SET CodePay = 502 WHERE keyplp = 2"));
  // Order 2, the one moved to payer 502, is last in the list though not the highest key. The name
  // 05678 therefore follows the order of the keys passed, not their values.
  TPlpExportInput in = Input("nExp14", {1, 3, 2});
  ASSERT_EQ(CheckPlpExport(in), QString());
  int counter = 0;
  const TPlpExportResult res = ExportPlpOrders(in, counter);
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("05678V01.ZR3"));
  // The lines can still be built after the orders were stamped, since PlpExportLines does not
  // refuse exported ones.
  const QStringList lines = PlpExportLines(in);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("FROM|1|05678|"))) << lines[1].toStdString();
}

TEST_F(PlpExportTest, OnlyLiveLocksOfOtherSessionsStop) {
  // This second connection must stay open until the last check. Its running session is what makes
  // the lock below a live one.
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // No running session matches this id and login time, so the lock is a leftover and must not stop
  // the export.
  Admin->Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime) VALUES ('plp', '2', 99999, now())"));
  EXPECT_EQ(CheckPlpExport(Input("nExp14", {1, 2})), QString());
  // The lock takes the process id and start time of the session that inserts it, exactly as
  // pg_stat_activity shows them, so it can be matched to a live session.
  other.Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime)"
                            " SELECT 'Plp', '1', pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
  EXPECT_EQ(CheckPlpExport(Input("nExp14", {1, 2})), U("Есть заблокированные записи документов в 20 ЦОУ. Операция невозможна."));
}

TEST_F(PlpExportTest, FailedWriteLeavesNoStampAndNoFile) {
  TPlpExportInput in = Input("nExp14", {1, 2});
  // The folder does not exist and the export does not create it, so writing fails. The orders must
  // then stay without a stamp, or they could not be exported again.
  in.Folder = Dir.filePath(QStringLiteral("missing/deeper"));
  int counter = 0;
  TPlpExportResult res = ExportPlpOrders(in, counter);
  EXPECT_FALSE(res.Ok);
  EXPECT_EQ(Sent(), QString());

  // A character the code page lacks is refused with the order named, nothing written.
  Admin->Exec(U("UPDATE plp SET Fix = 'Оплата ✓' WHERE keyplp = 2"));
  res = ExportPlpOrders(Input("nExp14", {1, 2}), counter);
  EXPECT_FALSE(res.Ok);
  EXPECT_TRUE(res.Message.contains(U("№ 102"))) << res.Message.toStdString();
  EXPECT_EQ(Sent(), QString());
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(PlpExportTest, StampReChecksAndTheNextWindowTakesTheNextName) {
  int first = 0, second = 0;
  TPlpExportResult res = ExportPlpOrders(Input("nExp14", {1}), first);
  ASSERT_TRUE(res.Ok);
  // An order exported in between: the late export is refused and leaves no file.
  res = ExportPlpOrders(Input("nExp14", {1, 2}), second);
  EXPECT_FALSE(res.Ok);
  EXPECT_EQ(res.Message, U("Операция невозможна с уже экспортироваными записями"));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("01234V01.ZR3")});
  EXPECT_EQ(Sent(), QStringLiteral("1"));
  // A second window starts its counter afresh but does not overwrite the first window's file.
  int third = 0;
  // The counter starts from 0 again, which would give V01, but that file is already in the folder
  // and the name moves on to V02.
  res = ExportPlpOrders(Input("nExp14", {2}), third);
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234V02.ZR3"));
  EXPECT_EQ(Files().size(), 2);
  // The counter runs 1..32, the 32nd written "10", then starts again.
  int counter = 31;
  Admin->Exec(QStringLiteral("UPDATE plp SET DateSend = NULL WHERE keyplp = 3"));
  // The counter goes from 31 to 32, and 32 written in base 32 is "10". It is passed by reference,
  // so the caller holds the new value for its next export.
  res = ExportPlpOrders(Input("nExp14", {3}), counter);
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234V10.ZR3"));
  EXPECT_EQ(counter, 32);
}

}  // namespace
