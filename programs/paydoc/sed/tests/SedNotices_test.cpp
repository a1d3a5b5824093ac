// The clarification notices on the real cluster: the file against a golden one, its name, the
// counters and numbers, the checks, a live lock held by a second connection, a failed write.
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "SedBooksFixture.h"
#include "SedNotices.h"
#include "TestDatabase.h"
#include "AmbQuery.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using sedtest::U;

namespace {

// A query day (2, 20.03.2024) whose documents are paid to the organisation (firm 1, budget
// recipient 03123 under the treasury body 7300); firm 3 is the clarified recipient.
class SedNoticesDb : public sedtest::SedBooksDb {
protected:
  void SetUp() override {
    SedBooksDb::SetUp();
    ASSERT_TRUE(OpenSettingsStore(Settings.path()));
    Admin->Exec(QStringLiteral(
        "DELETE FROM reference WHERE code IN (500, 501, 502);"
        "INSERT INTO reference (code, type, shifr, name) VALUES (500, 'BP', '03123', 'Учреждение'), (501, 'OFK', '7300', 'УФК'),"
        " (502, 'BP', 'ab', 'Другое');"
        "UPDATE Firm SET BPCode = 500, OFKCode = 501, SubAccount = '03123000001' WHERE code = 1;"
        "UPDATE Firm SET FullName = 'ООО Другой', KPP = '770301001', Okato = '45300' WHERE code = 3;"
        "INSERT INTO AmbSedHdr (ID, Kind, DateReg) VALUES (2, 1, '2024-03-20');"
        "DELETE FROM AmbLocks;"));
    for (int i = 0; i < 5; ++i)
      Admin->Exec(QStringLiteral("INSERT INTO AmbSedLst (ID, HdrCode, IsDeb, RecCode, NUM_SED, NUM_PP, DATE_PP, SUM_PP, CNAME_PAY, INN_PAY,"
                                 " KPP_PAY, BS_PAY, OKATO, KBKDST, KBK, PURPOSE, RegCode) VALUES (%1, 2, 1, 1, 'Z%2', '%3', '2024-03-18',"
                                 " 1500.50, 'Плательщик', '7700000009', '770001001', '40702810000000000009', '45000',"
                                 " '00011300000000000130', '00011301990010000130', E'a_b\\r\\nc|d', 20 + %2)")
                      .arg(20 + i)
                      .arg(i + 1)
                      .arg(12 + i));
  }
  void TearDown() override {
    FreeSettingsStore();
    SedBooksDb::TearDown();
  }
  TNoticeInput Input(const QList<int>& Keys) {
    TNoticeInput in;
    in.Keys = Keys;
    TNoticeSettings& s = in.Settings;
    s.GRBS = QStringLiteral("123");
    s.FinOrgan = U("Минфин");
    s.OKPOFO = QStringLiteral("111");
    s.GlavBK = QStringLiteral("001");
    s.BossFIO = U("Иванов И.И.");
    s.BossDol = U("Директор");
    s.GlBuhDol = U("Главный бухгалтер");
    s.GlBuhFIO = U("Петрова П.П.");
    s.Tfn = QStringLiteral("555-55-55");
    s.Num = 7;
    s.FirmCode = 3;
    s.RegDate = TDateTime::EncodeDate(2024, 12, 31);
    s.NotPurpose = 0;
    in.Folder = Out.path();
    in.BudgetName = U("Бюджет города");
    in.Product = QStringLiteral("ambrel");
    in.Version = QStringLiteral("1.0");
    in.Today = TDateTime::EncodeDate(2025, 1, 9);
    return in;
  }
  static QString NumKey() { return QStringLiteral("UvedNum") + CurRegCodeStr(); }
  QTemporaryDir Settings, Out;
};

// One document: the file is the golden one byte for byte; 31 December names it V..UFC; the
// document is stamped and the next number remembered.
TEST_F(SedNoticesDb, WritesTheGoldenFileAndStampsTheDocument) {
  const TNoticeResult r = WriteNoticeFile(Input({20}));
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(QFileInfo(r.FileName).fileName(), QStringLiteral("03123V01.UFC"));
  EXPECT_EQ(r.Message, U("Произведен экспорт в файл ") + QDir::toNativeSeparators(r.FileName));
  QFile got(r.FileName), golden(QStringLiteral(AMB_SOURCE_DIR "/programs/paydoc/sed/tests/data/notice_golden.uf"));
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll(), golden.readAll());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM AmbSedLst WHERE DateSend IS NOT NULL")), QStringLiteral("1"));
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), NumKey(), QString()), QStringLiteral("8"));
  EXPECT_EQ(r.NextNum, 8);
}

// Five documents with "ab" and "AB" as their budget recipients go into one file numbered 7 to
// 11; the next number is 12.
TEST_F(SedNoticesDb, NumbersTheNoticesAndTakesCodesIgnoringCase) {
  Admin->Exec(QStringLiteral("UPDATE reference SET shifr = 'AB' WHERE code = 500;"
                             "INSERT INTO Firm (code, name, BPCode, OFKCode) VALUES (5, 'Пятый', 502, 501);"
                             "UPDATE AmbSedLst SET RecCode = 5 WHERE ID = 24;"));
  TNoticeInput in = Input({20, 21, 22, 23, 24});
  in.Settings.NotPurpose = 1;
  const TNoticeResult r = WriteNoticeFile(in);
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(QFileInfo(r.FileName).fileName(), QStringLiteral("ABV01.UFC"));
  QStringList numbers, purposes;
  for (const QString& line : NoticeLines(in, QStringLiteral("AB"))) {
    const QStringList f = line.split(QLatin1Char('|'));
    if (f[0] == QLatin1String("UF")) numbers << f[2];
    if (f[0] == QLatin1String("UFPP")) purposes << f[15];
  }
  EXPECT_EQ(numbers, (QStringList{"7", "8", "9", "10", "11"}));
  EXPECT_EQ(purposes, QStringList(5, QString()));
  EXPECT_EQ(r.NextNum, 12);
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), NumKey(), QString()), QStringLiteral("12"));
}

// The counter of a window: after 31 files the next is "10"; after 32 the counter starts at "01"
// again but an existing file of that name is never replaced.
TEST_F(SedNoticesDb, CounterWrapsButNeverReplacesAFile) {
  struct TCase {
    int Counter;
    bool Taken01;
    const char* Name;
  };
  const TCase cases[] = {{31, false, "03123V10.UFC"}, {32, false, "03123V01.UFC"}, {32, true, "03123V02.UFC"}, {0, true, "03123V02.UFC"}};
  for (const TCase& c : cases) {
    for (const QString& f : QDir(Out.path()).entryList(QDir::Files)) QFile::remove(Out.filePath(f));
    if (c.Taken01) {
      QFile f(Out.filePath(QStringLiteral("03123V01.UFC")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("earlier");
    }
    Admin->Exec(QStringLiteral("UPDATE AmbSedLst SET DateSend = NULL"));
    TNoticeInput in = Input({20});
    in.Counter = c.Counter;
    const TNoticeResult r = WriteNoticeFile(in);
    ASSERT_TRUE(r.Ok) << c.Name;
    EXPECT_EQ(QFileInfo(r.FileName).fileName(), QString::fromLatin1(c.Name)) << c.Name;
    if (c.Taken01) {
      QFile f(Out.filePath(QStringLiteral("03123V01.UFC")));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), QByteArray("earlier")) << c.Name;
    }
  }
}

// The refusals leave nothing stamped and the number as it was: a document without a budget
// recipient, two different ones, one already sent, a live lock of a second connection, and a
// file that cannot be written.
TEST_F(SedNoticesDb, RefusalsLeaveNothingStamped) {
  SettingsStore()->WriteString(U("Уведомления"), NumKey(), QStringLiteral("7"));
  Admin->Exec(QStringLiteral("INSERT INTO Firm (code, name) VALUES (6, 'Без кода');"
                             "INSERT INTO Firm (code, name, BPCode) VALUES (7, 'Другой код', 502);"
                             "INSERT INTO AmbSedLst (ID, HdrCode, IsDeb, RecCode, NUM_PP) VALUES (30, 2, 1, 6, '1'), (31, 2, 1, 7, '2');"
                             "INSERT INTO AmbSedLst (ID, HdrCode, IsDeb, RecCode, NUM_PP, DateSend) VALUES (32, 2, 1, 1, '3', '2024-03-19');"));
  const QString before = Snapshot() + One(QStringLiteral("SELECT string_agg(ID || ':' || COALESCE(DateSend::text, '-'), ',' ORDER BY ID) FROM AmbSedLst"));
  struct TCase {
    const char* Name;
    QList<int> Keys;
    const char* Message;
  };
  const TCase cases[] = {
      {"no budget recipient", {20, 30}, "Не определен код бюджетополучателя!"},
      {"two budget recipients", {20, 31}, "Различные коды бюджетополучателей!"},
      {"already sent", {20, 32}, "Операция невозможна с уже экспортироваными записями"},
  };
  for (const TCase& c : cases) {
    const TNoticeResult r = WriteNoticeFile(Input(c.Keys));
    EXPECT_FALSE(r.Ok) << c.Name;
    EXPECT_EQ(r.Message, U(c.Message)) << c.Name;
  }
  // A lock a live second session holds on document 21 (centre 22).
  auto other = amb::test::ConnectOnTest(QStringLiteral("Other"));
  int pid = 0;
  {
    TAmbQuery q;
    q.SetDatabaseName(QStringLiteral("Other"));
    q.SQL().SetText(QStringLiteral("SELECT pg_backend_pid()"));
    RunQuery(&q, true);
    pid = q.Fields(0)->AsInteger();
    q.Close();
  }
  Admin->Exec(QStringLiteral("INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime) SELECT 'AmbSedLst', '21', pid, backend_start"
                             " FROM pg_stat_activity WHERE pid = %1").arg(pid));
  const TNoticeResult locked = WriteNoticeFile(Input({20, 21}));
  EXPECT_FALSE(locked.Ok);
  EXPECT_EQ(locked.Message, U("Есть заблокированные записи документов в 22 ЦОУ. Операция невозможна."));
  other.reset();
  // The write fails.
  TNoticeInput in = Input({20});
  in.Write = [](QIODevice&, const QByteArray&) { return false; };
  const TNoticeResult failed = WriteNoticeFile(in);
  EXPECT_FALSE(failed.Ok);
  EXPECT_TRUE(failed.Message.startsWith(U("Ошибка ввода/вывода"))) << failed.Message.toStdString();
  EXPECT_EQ(Snapshot() + One(QStringLiteral("SELECT string_agg(ID || ':' || COALESCE(DateSend::text, '-'), ',' ORDER BY ID) FROM AmbSedLst")),
            before);
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), NumKey(), QString()), QStringLiteral("7"));
  EXPECT_TRUE(QDir(Out.path()).entryList(QDir::Files).isEmpty());
}

// The requisites: the centre's keys first, then their fallbacks; a value equal to its default
// is not kept.
TEST_F(SedNoticesDb, RequisitesAreRememberedPerCentre) {
  const QString n = CurRegCodeStr();
  TAmbIniFile* s = SettingsStore();
  s->WriteString(U("Уведомления"), QStringLiteral("UvedGRBS"), QStringLiteral("общий"));
  s->WriteString(U("Уведомления"), QStringLiteral("UvedBossFIO"), U("Общий"));
  s->WriteString(U("Уведомления"), QStringLiteral("UvedNum"), QStringLiteral("5"));
  TNoticeSettings base;
  base.NotPurpose = 1;
  TNoticeSettings got = LoadNoticeSettings(base);
  EXPECT_EQ(got.GRBS, U("общий"));
  EXPECT_EQ(got.BossFIO, U("Общий"));
  EXPECT_EQ(got.Num, 5);
  EXPECT_EQ(got.NotPurpose, 1);
  got.GRBS = QStringLiteral("свой");
  got.BossFIO = U("Свой");
  got.Num = 1;
  got.RegDate = TDateTime::EncodeDate(2024, 5, 6);
  SaveNoticeSettings(got);
  EXPECT_EQ(s->ReadString(U("Уведомления"), QStringLiteral("UvedGRBS") + n, QString()), U("свой"));
  EXPECT_EQ(s->ReadString(U("Уведомления"), QStringLiteral("UvedNum") + n, QStringLiteral("absent")), QStringLiteral("absent"));
  const TNoticeSettings again = LoadNoticeSettings(base);
  EXPECT_EQ(again.BossFIO, U("Свой"));
  EXPECT_EQ(again.Num, 1);
  EXPECT_EQ(again.RegDate.ToDate(), QDate(2024, 5, 6));
}

}  // namespace
