// The cash checks' treasury file on the real test cluster: the file against its golden copy, the
// refusals in their order, the lock check, and the naming and stamping that keep an earlier file
// of the day and stamp nothing when the write fails.
#include "AmbDatabase.h"
#include "ExportFileFixture.h"
#include "BankChekExport.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the treasury export of cash checks on a seeded database and compares the files, messages
// and send dates it leaves. The fixture's seed fills the tables, a helper builds a request aimed
// at the temporary folder, and another reads back which checks were stamped. CheckChekExport only
// decides whether an export may go ahead; ExportBankCheks writes the file and stamps the checks.
// Writing goes through the replaceable function ChekExportWrite, so a failed write can be played
// without a faulty disk.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The path is joined at compile time from the source folder macro, so the source tree must be
// present where the test runs.
QString GoldenFile() { return QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/pay/tests/golden/zn_2016.txt"); }

class BankChekExportTest : public amb::test::ExportFileFixture<TChekWriteFn, ChekExportWrite> {
protected:
  // Check 1: three lines whose purpose holds "|" and "_", a holder of four words. Check 2: no
  // lines, no sum. Checks 3 to 7 each fail one rule: withdrawn, unsigned, no recipient code,
  // another recipient, already exported.
  void Seed() override {
    // The fixed codes are deleted first so that the same inserts work on a database an earlier
    // test has used, lines before their checks. The separators in the names, the underscore in the
    // recipient's code and the double space in the first holder's name are deliberate input for
    // the golden comparison.
    Admin->Exec(U("DELETE FROM BankChekLst; DELETE FROM BankChek; DELETE FROM AmbLocks;"
                  "DELETE FROM Firm WHERE code = 801; DELETE FROM reference WHERE code IN (9201,9202,9203,9204);"
                  "INSERT INTO reference (code, type, shifr, name, path) VALUES"
                  " (9201, 'BP', '123_45', 'Школа_1', NULL), (9202, 'OFK', '7300', 'УФК|Пермь', NULL),"
                  " (9203, 'BP', '54321', 'Гимназия', NULL), (9204, 'VidSr', '01', 'Бюджетные', NULL);"
                  "INSERT INTO Firm (code, shifr, name, del, Inn, Kpp) VALUES (801, 'К', 'Клиент', 0, '5902290123', '590201001');"
                  "INSERT INTO BankChek (ID, RegNum, RegDate, Reg, CodeCor, BPCode, OFKCode, SubAccount, VidSrCode, FIO, Dol,"
                  " CardNum, AllSum, DatePodp, GlBuhDol, GlBuhFIO, BossDol, BossFIO, DateSend, FlgRemoved) VALUES"
                  " (1, '7', '2026-03-20', 20, 801, 9201, 9202, '03561_234', 9204, 'Иванов  Иван Иванович Младший', 'Кассир',"
                  "  '4276', 1250.5, '2026-03-25', 'Гл. бухгалтер', 'Петрова', 'Директор', 'Сидоров', NULL, 0),"
                  " (2, '8', '2026-03-21', 20, 801, 9201, 9202, '03561_234', 9204, 'Иванов Иван Иванович', 'Кассир',"
                  "  '4276', NULL, '2026-03-26', 'Гл. бухгалтер', 'Петрова', 'Директор', 'Сидоров', NULL, NULL),"
                  " (3, '9', '2026-03-21', 21, 801, 9201, 9202, '', 9204, '', '', '', 10, '2026-03-26', '', '', '', '', NULL, 1),"
                  " (4, '10', '2026-03-21', 21, 801, 9201, 9202, '', 9204, '', '', '', 10, NULL, '', '', '', '', NULL, 0),"
                  " (5, '11', '2026-03-21', 21, 801, NULL, 9202, '', 9204, '', '', '', 10, '2026-03-26', '', '', '', '', NULL, 0),"
                  " (6, '12', '2026-03-21', 21, 801, 9203, 9202, '', 9204, '', '', '', 10, '2026-03-26', '', '', '', '', NULL, 0),"
                  " (7, '13', '2026-03-21', 22, 801, 9201, 9202, '', 9204, '', '', '', 10, '2026-03-26', '', '', '', '',"
                  "  '2026-03-27', 0);"
                  "INSERT INTO BankChekLst (HdrCode, Cbc, Osnov, AllSum) VALUES"
                  " (1, '07502010000000000244', 'Хоз_нужды | март', 1000.5), (1, '07502010000000000221', 'Связь', 150),"
                  " (1, '07502010000000000212', 'Командировки', 100), (3, '07502010000000000212', 'Канцтовары', 10);"));
  }
  // Product and version are fixed because both are written into the file's first line; a real
  // version would make the expected text change with each build.
  TChekExportInput Input(const QList<int>& Keys) {
    TChekExportInput in;
    in.Keys = Keys;
    in.Folder = Dir.path();
    in.Product = QStringLiteral("paydoc");
    in.Version = QStringLiteral("1.0.0.7");
    return in;
  }
  // Check 7 is left out because the seed already gives it a send date. With nothing stamped,
  // string_agg yields null, which COALESCE turns into the empty string the tests compare with.
  QString Sent() {
    return Admin->Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(ID::text, ',' ORDER BY ID), '') FROM BankChek WHERE DateSend IS NOT NULL AND ID <> 7"));
  }
};

TEST_F(BankChekExportTest, FileMatchesItsGoldenCopy) {
  TChekExportInput in = Input({1, 2});
  // An empty message means that the export is allowed.
  ASSERT_EQ(CheckChekExport(in), QString());
  const TChekExportResult res = ExportBankCheks(in);
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  // The first marked check names the file: recipient 12345, the 25th (P) of March (3).
  EXPECT_EQ(Files(), QStringList{QStringLiteral("12345P01.zn3")});
  EXPECT_EQ(res.Message, U("Произведен экспорт в файл ") + QDir::toNativeSeparators(res.FileName));
  EXPECT_EQ(Sent(), QStringLiteral("1,2"));
  const QByteArray got = Bytes(res.FileName);
  const QByteArray golden = Bytes(GoldenFile());
  // An empty golden file would make the comparisons below meaningless, so the test stops here.
  ASSERT_FALSE(golden.isEmpty());
  // The decoded texts are compared first only to get a readable difference; the byte comparison
  // after it is the stricter one.
  EXPECT_EQ(TTextCodec::Win1251().Decode(got).toStdString(), TTextCodec::Win1251().Decode(golden).toStdString());
  EXPECT_EQ(got, golden);  // windows-1251 and CR LF, byte for byte
  // The 2015 form differs in its version tag alone.
  in.V2016 = false;
  // The lines are built here without writing a file, so the checks being stamped by now does not
  // matter.
  const QStringList old = ChekExportLines(in);
  ASSERT_FALSE(old.isEmpty());
  EXPECT_EQ(old.first(), QStringLiteral("FK|TXZN150101|paydoc|1.0.0.7||"));
}

// Each row gives the marked keys in order, the message and the key reported as the culprit. The
// pairs 1, 6 and 6, 1 show that the recipient is compared with that of the first check: the second
// key is the one refused, whichever check it is.
TEST_F(BankChekExportTest, RefusalsInTheirOrder) {
  struct Row {
    QList<int> keys;
    const char* message;
    int refused;
  } rows[] = {
      {{1, 3}, "Невозможно экспортировать \"снятые\" записи", 3},
      {{1, 4}, "Нет даты подписи!", 4},
      {{1, 5}, "Не определен код бюджетополучателя!", 5},
      {{1, 6}, "Различные коды бюджетополучателей!", 6},
      {{6, 1}, "Различные коды бюджетополучателей!", 1},
      {{1, 7}, "Операция невозможна с уже экспортироваными записями", 7},
      // The first failing check decides, whatever rule a later one breaks.
      {{4, 3}, "Нет даты подписи!", 4},
      {{1, 2}, "", 0},
  };
  for (const Row& r : rows) {
    // Starting from -1 proves that the call itself writes the 0 expected when nothing is refused.
    int refused = -1;
    EXPECT_EQ(CheckChekExport(Input(r.keys), &refused), U(r.message)) << r.message;
    EXPECT_EQ(refused, r.refused) << r.message;
  }
  // Asking for permission has no side effects: no file appears and no check is stamped.
  EXPECT_TRUE(Files().isEmpty());
  EXPECT_EQ(Sent(), QString());
}

TEST_F(BankChekExportTest, OnlyLiveLocksStop) {
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // This lock names a session that does not match a running one, so it counts as left over and
  // does not stop the export.
  Admin->Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime) VALUES ('BankChek', '1', 99999, now())"));
  EXPECT_EQ(CheckChekExport(Input({1, 2})), QString());
  // The second connection locks check 2 with its own process number and start time, which makes
  // the lock live; it must stay open until the check below. The table name is in lower case here,
  // so the match must ignore case. Centre 31 differs from check 1's 20, which shows that the
  // message names the centre of the locked check.
  other.Exec(QStringLiteral("UPDATE BankChek SET Reg = 31 WHERE ID = 2;"
                            "INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime)"
                            " SELECT 'bankchek', '2', pid, backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
  EXPECT_EQ(CheckChekExport(Input({1, 2})), U("Есть заблокированные записи документов в 31 ЦОУ. Операция невозможна."));
}

TEST_F(BankChekExportTest, SecondExportOfTheDayTakesTheNextNameAndKeepsTheFirst) {
  TChekExportResult res = ExportBankCheks(Input({1}));
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  // The bytes are taken before the second export, to prove later that it did not touch this file.
  const QByteArray first = Bytes(res.FileName);
  // The file name depends on the signing day, so check 2 is moved from the 26th to the 25th. Both
  // exports then want 12345P01.zn3, and the second must move on to number 02.
  Admin->Exec(QStringLiteral("UPDATE BankChek SET DatePodp = '2026-03-25' WHERE ID = 2"));
  res = ExportBankCheks(Input({2}));
  ASSERT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(QFileInfo(res.FileName).fileName(), QStringLiteral("12345P02.zn3"));
  EXPECT_EQ(Bytes(Dir.filePath(QStringLiteral("12345P01.zn3"))), first);
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("12345P01.zn3"), QStringLiteral("12345P02.zn3")}));
  EXPECT_EQ(Sent(), QStringLiteral("1,2"));
}

TEST_F(BankChekExportTest, FailedWriteStampsNothingAndLeavesNoFile) {
  // The replacement reports failure without writing a byte.
  ChekExportWrite = [](QIODevice&, const QByteArray&) { return false; };
  TChekExportResult res = ExportBankCheks(Input({1, 2}));
  EXPECT_FALSE(res.Ok);
  EXPECT_TRUE(res.Message.startsWith(U("Ошибка ввода/вывода"))) << res.Message.toStdString();
  // Stamping must depend on a successful write; otherwise these checks would be refused as already
  // exported on the next attempt.
  EXPECT_EQ(Sent(), QString());
  EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(',')).toStdString();
}

}  // namespace
