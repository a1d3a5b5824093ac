// Export of budget obligations to the treasury on the real test cluster: the files of every form
// version against golden copies, the record field counts, the refusals, the lock check, and the
// file naming and stamping that keep an earlier file and leave nothing stamped on a failed write.
#include "AmbDatabase.h"
#include "ExportFileFixture.h"
#include "BOExport.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The path leads into the source tree, so a run with AMB_REGEN_GOLDEN set overwrites the golden
// files there.
QString GoldenDir() { return QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/obligations/tests/golden"); }

// The base is given BOExportWrite, the shared hook through which the export writes and which a
// test may replace. Seed supplies the rows that the tests name by key.
class BOExportTest : public amb::test::ExportFileFixture<TBOWriteFn, BOExportWrite> {
protected:
  // Obligation 1: a state contract with two lines whose texts hold "|", "_", line breaks and
  // "№", and zero monthly sums. Obligation 2: the correction of 1 with one line. Obligation 3:
  // a contract without lines. Obligation 4: another budget recipient; 5: no recipient at all.
  void Seed() override {
    // The fixed keys are cleared before they are inserted, so rows left by an earlier seeding do
    // not collide. Contracts, their lines and the locks are emptied whole; in the other tables
    // only the rows used here go.
    Admin->Exec(QStringLiteral("TRUNCATE AmbContract, AmbContractLst; DELETE FROM AmbLocks;"
                               "DELETE FROM Firm WHERE code IN (701);"
                               "DELETE FROM BuhSrcFin WHERE Id = 77;"
                               "DELETE FROM reference WHERE code IN (9101,9102,9103);"));
    Admin->Exec(U(
        "INSERT INTO reference (code, type, shifr, name, path) VALUES"
        " (9101, 'BP', '01234', 'Школа №1', NULL), (9102, 'OFK', '7300', 'УФК по области', NULL),"
        " (9103, 'BP', '05678', 'Гимназия', NULL);"
        "INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (77, '01', 'Областной бюджет');"
        "INSERT INTO Firm (code, shifr, name, Inn, KPP, Country, address, Phone, Account, NameBank, MFO, Kabank, OKTMO) VALUES"
        " (701, 'R1', 'ООО \"Связь_Телеком\"', '7300000099', '730001009', 'Россия', 'г. Город | ул. Мира, 1',"
        "  '22-33-44', '40702810000000000009', 'Банк', '047308602', '30101810000000000602', '73701000');"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Comm, SprCor, CodeCor, RegCode, IsBO, TypeCnt, NumBO, DateBO,"
        " IsLong, BOCode, Nom_Izm, BPCode, GlavBK, GRBS, FinOrgan, BudCode, OFKCode, SubAccount, OkpoFO, Okpo_Pbs,"
        " BossDol, BossFIO, DateRuc, BegDate, EndDate, SumVal, SumRub, CodeMoney, AvansSum, AvansProc, Priznak,"
        " SumIspBO, SumNeIspBO, SprCnt, DateZak, VidKontr, NomKontr, DateKontr, ReeNum, Dok_Stat_Gk, NumBOOFK, DateBOOFK) VALUES"
        " (1, 'К_12', '2024-02-01', 'Связь', 1, 701, 20, 1, 1, 'БО-1', '2024-02-05', 0, 0, NULL, 9101, '075', 'Минобр',"
        "  'Финуправление', 77, 9102, '03012345', '11111111', '22222222', 'Директор', 'Иванов И.И.', '2024-05-10',"
        "  '2024-02-01', '2024-12-31', 1500.5, 1500.5, '643', 150, 10.75, 0, 0, 0, 3, '2024-01-20', 'Протокол',"
        "  'П_7', '2024-01-25', '0123', 'исполняется', '0001', '2024-02-07'),"
        " (2, 'К_12', '2024-02-01', 'Связь', 1, 701, 20, 1, 3, 'БО-1/1', '2024-06-01', 1, 1, 1, 9101, '075', 'Минобр',"
        "  'Финуправление', 77, 9102, '03012345', '11111111', '22222222', 'Директор', 'Иванов И.И.', '2024-06-02',"
        "  NULL, NULL, 1600, 1600, '643', 0, 0, 1, 100, 20.5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '0002', '2024-06-03'),"
        " (3, 'Д-3', '2024-03-01', E'Без\\r\\nстрок', 1, 701, 20, 1, 0, 'БО-3', '2024-03-02', 0, 0, NULL, 9101, '075', 'Минобр',"
        "  'Финуправление', 77, 9102, '03012345', '11111111', NULL, 'Директор', 'Иванов И.И.', NULL,"
        "  NULL, NULL, 0, 0, '643', 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (4, 'Д-4', '2024-03-01', '', 1, 701, 20, 1, 0, 'БО-4', '2024-03-02', 0, 0, NULL, 9103, '075', '', '', 77, 9102,"
        "  '', '', '', '', '', '2024-03-02', NULL, NULL, 0, 0, '', 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (5, 'Д-5', '2024-03-01', '', 1, 701, 20, 1, 0, 'БО-5', '2024-03-02', 0, 0, NULL, NULL, '075', '', '', 77, 9102,"
        "  '', '', '', '', '', '2024-03-02', NULL, NULL, 0, 0, '', 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO AmbContractLst (HdrCode, Number, Cbc, Predmet, Comm, Mes1, Mes2, Mes3, Mes4, Mes5, Mes6, Mes7, Mes8, Mes9,"
        " Mes10, Mes11, Mes12, Year0, Year1, Year2, Year3, Year4, Year5) VALUES"
        " (1, 2, '07507020000000000244', 'Интернет', 'вторая', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500.5, 500.5, 0, 0, 0, 0, 0),"
        " (1, 1, '07507020000000000221', E'Услуги | связи_\\r\\nмарт № 5', E'первая\\nстрока', 100, 100, 100, 100, 100, 100,"
        "  100, 100, 100, 100, 0, 0, 1000, 200.25, 0, 0, 1.5, 2.25),"
        " (2, 1, '07507020000000000221', 'Услуги связи', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 0, 0);"));
  }

  // Describes an export that is accepted for obligation 1; a test then changes the setting it is
  // about. Product and version are fixed texts, so they cannot make a file differ from its golden
  // copy.
  TBOExportInput Input(TBOVersion Version, const QList<int>& Keys) {
    TBOExportInput in;
    in.Version = Version;
    in.Keys = Keys;
    in.Folder = Dir.path();
    in.Product = QStringLiteral("paydoc");
    in.FileVersion = QStringLiteral("1.0.0.7");
    in.BudgetName = U("Областной бюджет");
    in.NomerToResh = true;
    return in;
  }
  // Lists the stamped obligations in key order, as "1,2". string_agg over no rows is NULL, hence
  // the COALESCE: nothing stamped reads as an empty text.
  QString Sent() {
    return Admin->Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(KeyCnt::text, ',' ORDER BY KeyCnt), '') FROM AmbContract WHERE DateSend IS NOT NULL"));
  }
};

// The two V16 versions take originals and corrections in one bn file. The older ones refuse the
// mixture, so there obligation 2 is exported separately and gives a bc file.
TEST_F(BOExportTest, FilesOfEveryVersionMatchTheirGoldenCopies) {
  struct Row {
    TBOVersion version;
    QList<int> keys;
    const char* golden;
    const char* name;
  };
  const Row rows[] = {
      {TBOVersion::V160504, {1, 2, 3}, "bn_160504.txt", "01234A01.bn5"},
      {TBOVersion::V160101, {1, 2, 3}, "bn_160101.txt", "01234A01.bn5"},
      {TBOVersion::V140401, {1, 3}, "bn_140401.txt", "01234A01.bn5"},
      {TBOVersion::V140401, {2}, "bc_140401.txt", "01234201.bc6"},
      {TBOVersion::V130701, {1, 3}, "bn_130701.txt", "01234A01.bn5"},
      {TBOVersion::V130701, {2}, "bc_130701.txt", "01234201.bc6"},
      {TBOVersion::V130101, {1, 3}, "bn_130101.txt", "01234A01.bn5"},
      {TBOVersion::V130101, {2}, "bc_130101.txt", "01234201.bc6"},
  };
  const bool regen = qEnvironmentVariableIsSet("AMB_REGEN_GOLDEN");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.golden);
    // A new folder for each row, because the number in the name counts up within a folder: in a
    // shared one a second 01234A01.bn5 would become 01234A02.bn5.
    QTemporaryDir out;
    TBOExportInput in = Input(r.version, r.keys);
    in.Folder = out.path();
    const TBOExportResult res = ExportObligations(in);
    ASSERT_TRUE(res.Ok) << res.Message.toStdString();
    EXPECT_EQ(QFileInfo(res.FileName).fileName(), QLatin1String(r.name));
    EXPECT_EQ(res.Message, U("Произведен экспорт в файл ") + res.FileName);
    const QByteArray got = Bytes(res.FileName);
    const QString golden = GoldenDir() + QLatin1Char('/') + QLatin1String(r.golden);
    // In this mode the comparison below only confirms the write and says nothing about the layout.
    // The file closes at the end of the block, so its bytes are on disk when they are read back.
    if (regen) {
      QFile g(golden);
      ASSERT_TRUE(g.open(QIODevice::WriteOnly));
      g.write(got);
    }
    EXPECT_EQ(got, Bytes(golden));
  }
}

// Every record of every version has the number of fields its layout gives.
TEST_F(BOExportTest, RecordsHaveTheirFieldCounts) {
  struct Row {
    TBOVersion version;
    QList<int> keys;
    QHash<QString, int> counts;  // fields after the tag
  };
  const Row rows[] = {
      {TBOVersion::V130101, {1, 3}, {{"FROM", 3}, {"TO", 2}, {"BN", 21}, {"BNOSN", 10}, {"BNCONTR", 12}, {"BNEXREQ", 6}, {"BNDESCR", 25}}},
      {TBOVersion::V130101, {2}, {{"BC", 21}, {"BCOSN", 10}, {"BCCONTR", 12}, {"BCDESCR", 25}}},
      {TBOVersion::V130701, {1, 3}, {{"FROM", 5}, {"TO", 5}, {"BN", 22}, {"BNOSN", 10}, {"BNCONTR", 12}, {"BNEXREQ", 6}, {"BNDESCR", 25}}},
      {TBOVersion::V140401, {1, 3}, {{"BN", 22}, {"BNOSN", 10}, {"BNCONTR", 12}, {"BNEXREQ", 5}, {"BNDESCR", 25}}},
      {TBOVersion::V140401, {2}, {{"BC", 22}, {"BCOSN", 10}, {"BCCONTR", 12}, {"BCDESCR", 25}}},
      {TBOVersion::V160101, {1, 2, 3}, {{"FROM", 5}, {"TO", 5}, {"BN", 19}, {"BNOSN", 13}, {"BNCONTR", 9}, {"BNDESCR", 26}}},
      {TBOVersion::V160504, {1, 2, 3}, {{"BN", 20}, {"BNOSN", 13}, {"BNCONTR", 9}, {"BNDESCR", 26}}},
  };
  for (const Row& r : rows) {
    const QStringList lines = BOExportLines(Input(r.version, r.keys));
    QSet<QString> seen;
    for (const QString& l : lines) {
      // A record ends with a separator, so splitting gives the tag, the fields and one empty
      // piece: "BN|a|b|" makes four parts for two fields, hence the minus 2 below.
      const QStringList f = l.split(QLatin1Char('|'));
      ASSERT_TRUE(l.endsWith(QLatin1Char('|')));
      seen << f[0];
      if (r.counts.contains(f[0])) {
        EXPECT_EQ(f.size() - 2, r.counts.value(f[0])) << l.toStdString();
      }
    }
    // Without this a record type that is never written would pass, as the count is checked only on
    // lines that exist.
    for (auto it = r.counts.cbegin(); it != r.counts.cend(); ++it)
      EXPECT_TRUE(seen.contains(it.key())) << it.key().toStdString();
    // A state contract's requisites only in the older forms, and only for TypeCnt 1.
    EXPECT_EQ(lines.filter(QStringLiteral("EXREQ|")).size(),
              (r.version == TBOVersion::V160101 || r.version == TBOVersion::V160504 || !r.keys.contains(1)) ? 0 : 1);
  }
}

TEST_F(BOExportTest, ValueFormats) {
  QStringList l = BOExportLines(Input(TBOVersion::V130101, {1, 3}));
  // value(0) gives an empty string when no line matches, so a missing record fails the
  // expectations instead of reading past the list.
  const QString first = l.filter(QStringLiteral("BNDESCR|1|")).value(0);
  // 130101 leaves zero plan sums empty; the texts lose "|", "_" and line breaks, "№" is "#".
  EXPECT_TRUE(first.contains(U("|Услуги  связи март # 5|"))) << first.toStdString();
  // Read against the seed: 100 for the tenth month, two empty months, Year0 and Year1, two empty
  // years, then Year4 and Year5.
  EXPECT_TRUE(first.contains(QStringLiteral("|100|||1000|200.25|||1.5|2.25|")));
  // The line without lines: number 0, empty code, zero sums.
  const QString none = l.filter(QStringLiteral("BNDESCR|0|")).value(0);
  // Four leading fields and 21 empty ones make the 25 that the field count test expects of BNDESCR
  // in this version.
  EXPECT_EQ(none, QStringLiteral("BNDESCR|0|1||10|") + QString(21, QLatin1Char('|'))) << none.toStdString();
  // Other versions write every plan sum with two decimals; the 160 forms add years 4 and 5.
  l = BOExportLines(Input(TBOVersion::V160504, {3}));
  // Seven leading fields, 17 sums and two empty fields make 26. The 17 are twelve months, Year0 to
  // Year3, and one sum for Year4 and Year5 together.
  EXPECT_EQ(l.filter(QStringLiteral("BNDESCR|")).value(0),
            QStringLiteral("BNDESCR|0|1||10|0|0|0|") + QStringLiteral("0.00|").repeated(17) + QStringLiteral("||"));
  // The last sum, 3.75, is 1.5 for Year4 plus 2.25 for Year5.
  l = BOExportLines(Input(TBOVersion::V160101, {1}));
  EXPECT_TRUE(l.filter(QStringLiteral("BNDESCR|1|")).value(0).contains(QStringLiteral("|1000.00|200.25|0.00|0.00|3.75|")));
  // Without the setting "№" stays.
  TBOExportInput in = Input(TBOVersion::V130101, {1});
  in.NomerToResh = false;
  EXPECT_TRUE(BOExportLines(in).filter(QStringLiteral("BNDESCR|1|")).value(0).contains(U("март № 5")));
}

TEST_F(BOExportTest, Refusals) {
  Admin->Exec(QStringLiteral("UPDATE reference SET shifr = '01234' WHERE code = 9103"));  // same code, other row
  EXPECT_EQ(CheckBOExport(Input(TBOVersion::V160504, {1, 4})), QString()) << "codes equal ignoring row";
  Admin->Exec(QStringLiteral("UPDATE reference SET shifr = '0123a' WHERE code = 9101;"
                             "UPDATE reference SET shifr = '0123A' WHERE code = 9103"));
  EXPECT_EQ(CheckBOExport(Input(TBOVersion::V160504, {1, 4})), QString()) << "compared ignoring case";
  // The codes must differ again before the table below, where 1 together with 4 is expected to be
  // refused.
  Admin->Exec(QStringLiteral("UPDATE reference SET shifr = '01234' WHERE code = 9101;"
                             "UPDATE reference SET shifr = '05678' WHERE code = 9103"));
  struct Row {
    TBOVersion version;
    QList<int> keys;
    bool budget;
    const char* message;
  };
  // Obligations 1 and 5 are tried in both orders, since a check that looked only at the first key
  // would miss the absent recipient in one of them. An empty message means the export is allowed.
  const Row rows[] = {
      {TBOVersion::V160504, {1}, false, "Не определен бюджет!"},
      {TBOVersion::V160504, {1, 5}, true, "Не определен код бюджетополучателя!"},
      {TBOVersion::V160504, {5, 1}, true, "Не определен код бюджетополучателя!"},
      {TBOVersion::V160504, {1, 4}, true, "Различные коды бюджетополучателей!"},
      {TBOVersion::V140401, {1, 2}, true, "Нельзя вместе основные и корректировочные!"},
      {TBOVersion::V130701, {2, 1}, true, "Нельзя вместе основные и корректировочные!"},
      {TBOVersion::V130101, {1, 2}, true, "Нельзя вместе основные и корректировочные!"},
      {TBOVersion::V160101, {1, 2}, true, ""},
      {TBOVersion::V160504, {1, 2, 3}, true, ""},
  };
  for (const Row& r : rows) {
    TBOExportInput in = Input(r.version, r.keys);
    if (!r.budget) in.BudgetName.clear();
    EXPECT_EQ(CheckBOExport(in), U(r.message)) << r.message;
  }
}

TEST_F(BOExportTest, OnlyLiveLocksOfOtherSessionsStop) {
  // Stands for another user's session. It has to stay open to the end of the test, because its
  // locks count only while the session lives.
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // The lock on 1 fits no running session, so it does not stop the export. Obligation 3 moves to
  // centre 31 so that the message can be seen to name the locked document's centre and not the 20
  // of obligation 1.
  Admin->Exec(QStringLiteral("UPDATE AmbContract SET RegCode = 31 WHERE KeyCnt = 3;"
                             "INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime) VALUES ('AmbContract', '1', 99999, now())"));
  EXPECT_EQ(CheckBOExport(Input(TBOVersion::V160504, {1, 3})), QString());
  // Process id and start time come from the session's own entry in pg_stat_activity, which makes
  // this lock a live one. The table name is in lower case, so the match must ignore case.
  other.Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime)"
                            " SELECT 'ambcontract', '3', pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
  EXPECT_EQ(CheckBOExport(Input(TBOVersion::V160504, {1, 3})),
            U("Есть заблокированные записи документов в 31 ЦОУ. Операция невозможна."));
  // A live lock on another table's document of the same key is none of the export's business.
  other.Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime)"
                            " SELECT 'plp', '1', pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
  // Obligation 3 is left out, as its lock is still held and would stop the export by itself.
  EXPECT_EQ(CheckBOExport(Input(TBOVersion::V160504, {1})), QString());
}

TEST_F(BOExportTest, SecondExportOfTheDayTakesTheNextNameAndKeepsTheFirst) {
  TBOExportResult res = ExportObligations(Input(TBOVersion::V160504, {1}));
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234A01.bn5"));
  const QByteArray first = Bytes(res.FileName);
  EXPECT_EQ(Sent(), QStringLiteral("1"));
  // An obligation that already has its stamp may be exported again; the counter in the name goes
  // from 01 to 02.
  res = ExportObligations(Input(TBOVersion::V160504, {1}));
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234A02.bn5"));
  EXPECT_EQ(Bytes(Dir.filePath(QStringLiteral("01234A01.bn5"))), first);
  // The name's date is the exported obligation's own signature date, the 2nd of June here.
  res = ExportObligations(Input(TBOVersion::V160504, {2}));
  ASSERT_TRUE(res.Ok);
  // After the recipient's code come the day as one character and a two-digit counter, and the
  // extension ends in the month: day 2 and month 6 here, while 10 May gave A and 5.
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234201.bn6"));
  // No signature date: the 30th of December names the file.
  res = ExportObligations(Input(TBOVersion::V160504, {3}));
  // Past 9 the digits go on as letters: with A for 10, day 30 is U and month 12 is C.
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("01234U01.bnC"));
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("01234201.bn6"), QStringLiteral("01234A01.bn5"),
                                  QStringLiteral("01234A02.bn5"), QStringLiteral("01234U01.bnC")}));
  EXPECT_EQ(Sent(), QStringLiteral("1,2,3"));
}

TEST_F(BOExportTest, FailedWriteStampsNothingAndLeavesNoFile) {
  // The replaced hook reports failure without writing. A stamp set all the same would mark the
  // obligations as sent with no file to show for it.
  BOExportWrite = [](QIODevice&, const QByteArray&) { return false; };
  TBOExportResult res = ExportObligations(Input(TBOVersion::V160504, {1, 2}));
  EXPECT_FALSE(res.Ok);
  EXPECT_TRUE(res.Message.startsWith(U("Ошибка ввода/вывода"))) << res.Message.toStdString();
  EXPECT_EQ(Sent(), QString());
  EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(',')).toStdString();
  // The hook is shared, so the real writer is put back first; the next case has to fail on the
  // folder and not on the hook.
  BOExportWrite = Saved;
  // A folder that does not exist fails the same way.
  TBOExportInput in = Input(TBOVersion::V160504, {1});
  in.Folder = Dir.filePath(QStringLiteral("missing/deeper"));
  res = ExportObligations(in);
  EXPECT_FALSE(res.Ok);
  EXPECT_EQ(Sent(), QString());
}

}  // namespace
