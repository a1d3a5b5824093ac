/*
 * Exercises an ini-file settings store that mirrors its keys in the table AmbSqlIniFile while a
 * database is attached, along with the helpers built around it. The first fixture gives two
 * workstations separate files and connections, and a third connection looks at the table behind
 * their backs. Rows with FileId 0 are shared between stations, while the others belong to one
 * registered file, and SetActive(true) is the moment a store attaches and file and table are
 * brought together. The second fixture covers the program-wide store and its free functions in a
 * redirected settings folder. The last tests need no database: class names, workstation identity
 * and records laid over ini sections.
 */
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbSqlIniFile.h"
#include "FldRec.h"
#include "IniRec.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "TextCodec.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <thread>

namespace {

QByteArray Cp1251(const QString& text) { return TTextCodec::Win1251().Encode(text); }

// A file that cannot be opened gives the same empty result as an empty one, so a comparison with
// expected bytes fails instead of stopping the run.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. The bytes go out untranslated, so \r\n and the encoding stay
// exactly as the caller gave them. ASSERT_TRUE returns from this helper only; the calling test
// carries on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The name is the one a store is later given through SetDatabaseName, which is how the store and
// its connection are matched in these tests.
std::unique_ptr<TAmbDatabase> Connect(const QString& name, const QString& login = QString()) {
  return amb::test::ConnectOnTest(name, login);
}

// Two workstations' settings files, A's as the administrator and B's as a plain user.
class SqlIniTest : public ::testing::Test {
protected:
  // The table outlives a single test, so rows left by the previous one are deleted before either
  // station connects.
  void SetUp() override {
    FAdmin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    FAdmin->Exec(QStringLiteral("DELETE FROM AmbSqlIniFile"));
    A = Connect(QStringLiteral("BaseA"));
    B = Connect(QStringLiteral("BaseB"), QStringLiteral("amb_t_user1"));
  }
  // The stores go before the connections they work through. The hook is cleared because a test's
  // lambda captures that test's local variables by reference.
  void TearDown() override {
    StoreA.reset();
    StoreB.reset();
    A.reset();
    B.reset();
    AmbHooks::AskYesNo = nullptr;
  }
  QString Path(const QString& name) const { return FDir.path() + QLatin1Char('/') + name; }
  // Returns the store configured but not yet active, so a test can prepare the file or the table
  // first. The database name and the shared sections are set before SetActive(true), since
  // attaching depends on them.
  std::unique_ptr<TAmbSqlIniFile> Store(const QString& file, const QString& database, const QStringList& shared) {
    auto s = std::make_unique<TAmbSqlIniFile>(Path(file));
    s->SetDatabaseName(database);
    s->SharedSections() = shared;
    return s;
  }
  // Joining with '|' makes a duplicate visible: two rows for one key would read as "120|120" and
  // fail the comparison. Section and Ident are matched with exact case here, unlike in the store.
  QString TableValue(const QString& section, const QString& ident, int fileId) {
    return FAdmin->Scalar(QStringLiteral("SELECT string_agg(Value, '|') FROM AmbSqlIniFile WHERE Kind = 2 AND Section = $1 "
                                         "AND Ident = $2 AND FileId = $3"),
                          {section, ident, QString::number(fileId)});
  }
  // The condition is pasted into the SQL as it stands and counts rows of every Kind unless it
  // names one.
  int Rows(const QString& where) {
    return FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbSqlIniFile WHERE ") + where).toInt();
  }

  // Declared first, so it is destroyed last, after the stores whose files lie in it.
  QTemporaryDir FDir;
  // Bypasses the stores, and stays usable when a test kills A's own connection.
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
  std::unique_ptr<TAmbDatabase> A, B;
  std::unique_ptr<TAmbSqlIniFile> StoreA, StoreB;
};

// Follows one shared key and one own key through write, read and delete, with the names spelled in
// different case on the two stations.
TEST_F(SqlIniTest, SharedKeysComeFromTheTableOwnKeysFromTheFile) {
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  // The upper-case spelling must still name the section that A calls SomeCfg.
  StoreB = Store(QStringLiteral("b.ini"), QStringLiteral("BaseB"), {QStringLiteral("SOMECFG")});
  StoreA->SetActive(true);
  StoreB->SetActive(true);
  ASSERT_TRUE(StoreA->IsAttached());
  ASSERT_TRUE(StoreB->IsAttached());
  EXPECT_NE(StoreA->FileId(), StoreB->FileId());
  // A shared section is addressed by id 0 whatever file asks, which is what makes A and B meet on
  // the same row.
  EXPECT_EQ(StoreA->FileIdText(QStringLiteral("somecfg")), QStringLiteral("0"));
  // Attaching registers the file in a row of Kind 0: the full path in Ident, the workstation's
  // identity in Section. Setting values are rows of Kind 2.
  EXPECT_EQ(FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM AmbSqlIniFile WHERE Kind = 0 AND Ident = $1 AND Section = $2"),
                           {Path(QStringLiteral("a.ini")), WorkstationIdentity()}),
            QStringLiteral("1"));

  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Printer"), QStringLiteral("Лазерный"));
  EXPECT_EQ(StoreB->ReadString(QStringLiteral("somecfg"), QStringLiteral("PRINTER"), QString()), QStringLiteral("Лазерный"));
  StoreB->WriteString(QStringLiteral("somecfg"), QStringLiteral("printer"), QStringLiteral("Матричный"));
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Printer"), QString()), QStringLiteral("Матричный"));
  // Two writes under different spellings leave one row, so the second one updated the first.
  EXPECT_EQ(Rows(QStringLiteral("FileId = 0")), 1);
  StoreB->DeleteKey(QStringLiteral("SomeCfg"), QStringLiteral("Printer"));
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Printer"), QStringLiteral("нет")), QStringLiteral("нет"));

  // An own key goes to the table under the file's id and is read from the file.
  StoreA->WriteString(QStringLiteral("Grid"), QStringLiteral("Width"), QStringLiteral("120"));
  EXPECT_EQ(TableValue(QStringLiteral("Grid"), QStringLiteral("Width"), StoreA->FileId()), QStringLiteral("120"));
  EXPECT_EQ(StoreB->ReadString(QStringLiteral("Grid"), QStringLiteral("Width"), QStringLiteral("-")), QStringLiteral("-"));
  // The table is changed behind the store's back to show where an own key is read from: the answer
  // stays 120, the file's value, not 999.
  FAdmin->Exec(QStringLiteral("UPDATE AmbSqlIniFile SET Value = '999' WHERE Ident = 'Width'"));
  EXPECT_EQ(StoreA->ReadInteger(QStringLiteral("Grid"), QStringLiteral("Width"), 0), 120);
  // Erasing takes the section out of both places, and the lower-case name finds the rows stored as
  // 'Grid'.
  StoreA->EraseSection(QStringLiteral("grid"));
  EXPECT_EQ(Rows(QStringLiteral("Section = 'Grid'")), 0);
  EXPECT_FALSE(StoreA->SectionExists(QStringLiteral("Grid")));
}

// What one workstation writes, another reads from the table and a rebuilt file gets back from
// it, equal: quotes, blanks at the ends and long values included.
TEST_F(SqlIniTest, ValuesComeBackEqualThroughTheTable) {
  // Outer quotes, a leading blank and 3000 characters are easily lost in a text format; "plain" is
  // the control.
  const QString values[] = {QStringLiteral("\"Ромашка\""), QStringLiteral("'q'"), QStringLiteral(" lead"),
                            QString(3000, QLatin1Char('7')), QStringLiteral("plain")};
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreB = Store(QStringLiteral("b.ini"), QStringLiteral("BaseB"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  StoreB->SetActive(true);
  ASSERT_TRUE(StoreA->IsAttached() && StoreB->IsAttached());
  int n = 0;
  for (const QString& v : values) {
    // The keys run from k1 to k5. The later loop sets n back to 0 to ask for the same names.
    const QString key = QStringLiteral("k%1").arg(++n);
    StoreA->WriteString(QStringLiteral("SomeCfg"), key, v);
    StoreA->WriteString(QStringLiteral("Own"), key, v);
    EXPECT_EQ(StoreB->ReadString(QStringLiteral("SomeCfg"), key, QString()), v) << key.toStdString();
  }
  // The table keeps a text's line breaks, which the file cannot.
  const QString lines = QStringLiteral("первая\r\nвторая\nтретья");
  // Written to the shared section and checked through B only; the comparison after the file is
  // rebuilt leaves this key out.
  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Text"), lines);
  EXPECT_EQ(StoreB->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Text"), QString()), lines);
  StoreA.reset();
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("a.ini"))));
  // The path is already registered under this workstation, so activating over the removed file
  // fills a new one from the table.
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  ASSERT_TRUE(StoreA->IsAttached());
  // Once detached, the reads below can be answered by the file alone, so they prove that the rows
  // were really written down, those of the shared section included.
  StoreA->Detach();
  n = 0;
  for (const QString& v : values) {
    const QString key = QStringLiteral("k%1").arg(++n);
    EXPECT_EQ(StoreA->ReadString(QStringLiteral("Own"), key, QString()), v) << key.toStdString();
    EXPECT_EQ(StoreA->ReadString(QStringLiteral("SomeCfg"), key, QString()), v) << key.toStdString();
  }
}

// Keys that stay on the workstation, whether uploaded with a new file or written later.
TEST_F(SqlIniTest, LocalOnlyKeysNeverReachTheTable) {
  // ReachesTable is the expected answer both after the first upload and after a later write.
  struct TRow {
    const char* Section;
    const char* Ident;
    bool ReachesTable;
  };
  // "SomeCfg" is a shared section.
  const TRow rows[] = {
      {"Aliases", "Base", false},     {"boot", "shuser", false}, {"boot", "Password", false},
      {"BOOT", "FtpPassword", false}, {"boot", "UpdateFromFile", false}, {"SomeCfg", "SmtpPwd", false},
      {"SomeCfg", "Server", true},       {"GlbVar", "GlbPasswordWithAlias", true},
      {"SomeCfg", "ReportsDir", false},  {"GlbVar", "ImportFile", false},
  };
  // ReportsDir and ImportFile are absent here, so for these two the upload has nothing to send and
  // the later write is the real check.
  WriteBytes(Path(QStringLiteral("a.ini")), QByteArrayLiteral("[Aliases]\r\nBase=from file\r\n"
                                                              "[boot]\r\nshuser=from file\r\nPassword=from file\r\n"
                                                              "FtpPassword=from file\r\nUpdateFromFile=from file\r\n"
                                                              "[SomeCfg]\r\nSmtpPwd=from file\r\nServer=from file\r\n"
                                                              "[GlbVar]\r\nGlbPasswordWithAlias=from file\r\n"));
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  ASSERT_TRUE(StoreA->IsAttached());
  for (const TRow& r : rows) {
    // The section is compared without case because the row spelled "BOOT" stands for the file's
    // [boot].
    const QString where = QStringLiteral("lower(Section) = lower('%1') AND Ident = '%2'").arg(QLatin1String(r.Section), QLatin1String(r.Ident));
    EXPECT_EQ(Rows(where) == 1, r.ReachesTable) << r.Section << "/" << r.Ident << " after the upload";
    StoreA->WriteString(QLatin1String(r.Section), QLatin1String(r.Ident), QStringLiteral("written"));
    // The store must give the new value back wherever it went: SmtpPwd lies in a shared section,
    // yet it is written to and read from the file.
    EXPECT_EQ(StoreA->ReadString(QLatin1String(r.Section), QLatin1String(r.Ident), QString()), QStringLiteral("written"))
        << r.Section << "/" << r.Ident;
    // The filter on 'written' tells the new value from the uploaded "from file", so for Server it
    // proves that the row was updated.
    EXPECT_EQ(Rows(QStringLiteral("Value = 'written' AND ") + where) == 1, r.ReachesTable) << r.Section << "/" << r.Ident << " after a write";
  }
}

// A shared row of a section the program keeps for each workstation is not taken, whoever put it
// there.
TEST_F(SqlIniTest, SharedRowsOfOwnSectionsAreNotTaken) {
  // The first activation registers the file and uploads Width. The second one, after the row is
  // planted, therefore takes the path that brings rows down.
  WriteBytes(Path(QStringLiteral("a.ini")), QByteArrayLiteral("[Grid]\r\nWidth=10\r\n"));
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  ASSERT_TRUE(StoreA->IsAttached());
  StoreA.reset();
  // FileId 0 marks the row as shared, but Grid is not in the store's list of shared sections, so
  // Height must not show up in A.
  FAdmin->Exec(QStringLiteral("INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) VALUES (2, 0, 'Grid', 'Height', '99')"));
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("Grid"), QStringLiteral("Height"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("Grid"), QStringLiteral("Width"), QString()), QStringLiteral("10"));
}

// On a first upload a shared key already in the table wins over the file's, and a missing one is
// added. Here Bank stays "Сбербанк" although b.ini says "старый", City arrives as "Тверь", and the
// own key X goes under B's file id.
TEST_F(SqlIniTest, FirstUploadKeepsSharedValuesOthersWrote) {
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Bank"), QStringLiteral("Сбербанк"));
  WriteBytes(Path(QStringLiteral("b.ini")), Cp1251(QStringLiteral("[SomeCfg]\r\nBank=старый\r\nCity=Тверь\r\n[Own]\r\nX=1\r\n")));
  StoreB = Store(QStringLiteral("b.ini"), QStringLiteral("BaseB"), {QStringLiteral("SomeCfg")});
  StoreB->SetActive(true);
  ASSERT_TRUE(StoreB->IsAttached());
  EXPECT_EQ(TableValue(QStringLiteral("SomeCfg"), QStringLiteral("Bank"), 0), QStringLiteral("Сбербанк"));
  EXPECT_EQ(TableValue(QStringLiteral("SomeCfg"), QStringLiteral("City"), 0), QStringLiteral("Тверь"));
  EXPECT_EQ(TableValue(QStringLiteral("Own"), QStringLiteral("X"), StoreB->FileId()), QStringLiteral("1"));
  // B reads the other station's value, not the one its own file started with.
  EXPECT_EQ(StoreB->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Bank"), QString()), QStringLiteral("Сбербанк"));
}

// Each writer runs on its own connection and thread; the old DELETE-then-INSERT left several
// rows for one key when two workstations wrote it at once.
TEST_F(SqlIniTest, RacingWritersLeaveOneRow) {
  // With 150 writes per thread the last index is 149, which the final check relies on.
  constexpr int kWriters = 4, kWrites = 150;
  std::atomic<int> failures{0};
  std::atomic<int> ready{0};
  auto writer = [&](int id) {
    // An exception leaving a thread's function would end the whole process, so it is counted and
    // checked after the join.
    try {
      const QString name = QStringLiteral("Race%1").arg(id);
      // Odd ids log in as one user and even ids as the other, so the race also crosses logins.
      auto db = Connect(name, id % 2 ? QStringLiteral("amb_t_user1") : QStringLiteral("amb_t_user2"));
      TAmbSqlIniFile store(Path(QStringLiteral("race%1.ini").arg(id)));
      store.SetDatabaseName(name);
      store.SharedSections() << QStringLiteral("SomeCfg");
      store.SetActive(true);
      if (!store.IsAttached()) ++failures;
      // The writers wait for one another here, so that their loops overlap instead of following
      // the connection setup one after another.
      ++ready;
      while (ready < kWriters) QThread::yieldCurrentThread();
      for (int i = 0; i < kWrites; ++i) {
        // The spelling alternates between two cases of one key, so a match by exact case would
        // leave two rows. The value names writer and step, for example "2-149".
        store.WriteString(QStringLiteral("SomeCfg"), i % 2 ? QStringLiteral("Counter") : QStringLiteral("COUNTER"),
                          QStringLiteral("%1-%2").arg(id).arg(i));
        store.WriteString(QStringLiteral("Own"), QStringLiteral("Counter"), QString::number(i));
      }
    } catch (...) {
      ++failures;
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < kWriters; ++i) threads.emplace_back(writer, i);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Rows(QStringLiteral("FileId = 0 AND lower(Ident) = 'counter'")), 1);
  // The own section is not contended: each file keeps its own row, which makes four.
  EXPECT_EQ(Rows(QStringLiteral("Kind = 2 AND Section = 'Own'")), kWriters);
  // Which writer finishes last is open, but each one ends with step 149, so the surviving value
  // must end in "-149". An earlier step here would mean that a later write was lost.
  EXPECT_TRUE(FAdmin->Scalar(QStringLiteral("SELECT Value FROM AmbSqlIniFile WHERE FileId = 0")).endsWith(QStringLiteral("-149")));
}

// A lost connection turns the store into a local file without throwing, and what was written
// meanwhile is not sent to the table afterwards.
TEST_F(SqlIniTest, WritesWhileTheConnectionIsLostStayInTheFile) {
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreB = Store(QStringLiteral("b.ini"), QStringLiteral("BaseB"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  StoreB->SetActive(true);
  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QStringLiteral("before"));
  int asked = 0;
  // Stands for a user who declines to reconnect, and counts how often the question is put.
  AmbHooks::AskYesNo = [&](const QString&, const QString&, bool) {
    ++asked;
    return false;
  };
  FAdmin->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(A->Spid));
  // pg_terminate_backend only signals the process, so its end is awaited for about a second, 100
  // tries of 10 ms. Otherwise the next write could still reach a live connection.
  for (int i = 0; i < 100 && FAdmin->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(A->Spid)) != QStringLiteral("0"); ++i)
    QThread::msleep(10);

  // The user does not reconnect: the write lands in the file only, and so do the next ones.
  EXPECT_NO_THROW(StoreA->WriteString(QStringLiteral("Own"), QStringLiteral("K"), QStringLiteral("offline")));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(StoreA->IsAttached());
  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QStringLiteral("offline"));
  // The second write does not ask again: after one refusal the store stays detached until the
  // connection is back.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("Own"), QStringLiteral("K"), QString()), QStringLiteral("offline"));
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QString()), QStringLiteral("offline"));
  // B still sees "before", because A's offline write to the shared key stopped at A's file.
  EXPECT_EQ(StoreB->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QString()), QStringLiteral("before"));
  EXPECT_EQ(Rows(QStringLiteral("Value = 'offline'")), 0);

  // Back online the store uses the table again; what was written meanwhile stays local.
  A->Reconnect();
  // Reconnecting the database is enough; SetActive is not called again.
  EXPECT_TRUE(StoreA->IsAttached());
  // The shared key comes from the table once more, so "before" hides the "offline" that A's file
  // was given.
  EXPECT_EQ(StoreA->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QString()), QStringLiteral("before"));
  StoreA->WriteString(QStringLiteral("Own"), QStringLiteral("K2"), QStringLiteral("online"));
  EXPECT_EQ(TableValue(QStringLiteral("Own"), QStringLiteral("K2"), StoreA->FileId()), QStringLiteral("online"));
  EXPECT_EQ(Rows(QStringLiteral("Value = 'offline'")), 0);
}

// A workstation whose registration exists gets the table's rows into its file: a windows-1251
// file stays windows-1251 with Cyrillic names and values, and its other lines stay in order.
TEST_F(SqlIniTest, AttachingAgainDownloadsIntoTheFile) {
  const QString shared = QStringLiteral("SomeCfg");
  WriteBytes(Path(QStringLiteral("b.ini")),
             Cp1251(QStringLiteral("; настройки рабочего места\r\n[SomeCfg]\r\nКлюч=старое\r\n\r\n[Своё]\r\nОкно=1\r\n")));
  // The first activation registers the file and uploads its rows; the second one below finds that
  // registration and works in the other direction.
  StoreB = Store(QStringLiteral("b.ini"), QStringLiteral("BaseB"), {shared});
  StoreB->SetActive(true);
  ASSERT_TRUE(StoreB->IsAttached());
  const int fileId = StoreB->FileId();
  StoreB->Detach();
  EXPECT_EQ(StoreB->FileId(), 0);

  // A spells section and key in lower case, while b.ini has SomeCfg and Ключ. The download must
  // match them without case, Cyrillic included, and keep the file's spelling.
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("somecfg")});
  StoreA->SetActive(true);
  StoreA->WriteString(QStringLiteral("somecfg"), QStringLiteral("ключ"), QStringLiteral("новое значение"));
  // Stands for an own value that differs between table and file, so the download has to replace
  // Окно=1.
  FAdmin->Exec(QStringLiteral("UPDATE AmbSqlIniFile SET Value = '2' WHERE FileId = %1 AND Ident = 'Окно'").arg(fileId));
  // A row that must not be in the table is not brought down either.
  FAdmin->Exec(QStringLiteral("INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value) VALUES (2, %1, 'Aliases', 'X', 'y')").arg(fileId));

  StoreB->SetActive(true);
  // The same id shows that the registration was found again by path and workstation, not made
  // anew.
  EXPECT_EQ(StoreB->FileId(), fileId);
  StoreB->Detach();
  // Comparing whole files checks everything at once: two values changed, while the comment, the
  // blank line, the order and the encoding stayed, and no [Aliases] section appeared.
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("b.ini"))),
            Cp1251(QStringLiteral("; настройки рабочего места\r\n[SomeCfg]\r\nКлюч=новое значение\r\n\r\n[Своё]\r\nОкно=2\r\n")));
}

TEST_F(SqlIniTest, WithoutTheTableTheStoreIsAPlainFile) {
  // Renaming instead of dropping keeps the table, its rights and its rows for the tests that
  // follow.
  FAdmin->Exec(QStringLiteral("ALTER TABLE AmbSqlIniFile RENAME TO AmbSqlIniFile_off"));
  StoreA = Store(QStringLiteral("a.ini"), QStringLiteral("BaseA"), {QStringLiteral("SomeCfg")});
  StoreA->SetActive(true);
  const bool attached = StoreA->IsAttached();
  StoreA->WriteString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QStringLiteral("v"));
  const QString read = StoreA->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("Key"), QString());
  // The results are taken while the table is away, and its name is restored before the first
  // check.
  FAdmin->Exec(QStringLiteral("ALTER TABLE AmbSqlIniFile_off RENAME TO AmbSqlIniFile"));
  EXPECT_FALSE(attached);
  EXPECT_EQ(StoreA->FileId(), 0);
  EXPECT_EQ(read, QStringLiteral("v"));
}

// ---------------------------------------------------------------------------------------------
// The program's store and the free functions

class SettingsStoreTest : public ::testing::Test {
protected:
  // The settings folder is found through XDG_CONFIG_HOME, so it is redirected before a store is
  // opened and the user's real settings stay untouched.
  void SetUp() override {
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", FDir.path().toLocal8Bit());
    SetSettingsFileBaseName(QStringLiteral("paydoc"));
  }
  // The store is freed while its folder and base name are still in force; the environment is
  // restored last.
  void TearDown() override {
    FreeSettingsStore();
    SetSettingsFileBaseName(QString());
    AmbHooks::ShowMessage = nullptr;
    qputenv("XDG_CONFIG_HOME", FOldConfig);
  }
  QString Folder() const { return FDir.path() + QStringLiteral("/ambrel"); }
  QTemporaryDir FDir;
  QByteArray FOldConfig;
};

TEST_F(SettingsStoreTest, OpensTheProgramsFileInTheSettingsFolder) {
  ASSERT_TRUE(OpenSettingsStore());
  ASSERT_NE(SettingsStore(), nullptr);
  EXPECT_EQ(SettingsStore()->FileName(), Folder() + QStringLiteral("/paydoc.ini"));
  EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/paydoc.ini")));
  // No database was named, so the store works as a plain file.
  EXPECT_FALSE(SettingsStore()->IsAttached());
  OpenUserSettingsFile();
  ASSERT_NE(UserSettingsFile(), nullptr);
  EXPECT_EQ(UserSettingsFile()->FileName(), Folder() + QStringLiteral("/paydoc.usr"));
  // A per-user folder chosen by the start sequence.
  const QString user = FDir.path() + QStringLiteral("/Users/ivanov");
  QDir().mkpath(user);
  ASSERT_TRUE(OpenSettingsStore(user));
  EXPECT_TRUE(QFile::exists(user + QStringLiteral("/paydoc.ini")));
}

// The settings records follow the store when the start sequence opens it again in the user's
// folder, and never keep a freed one.
TEST_F(SettingsStoreTest, SettingsRecordsFollowTheStoreAndNeverKeepAFreedOne) {
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->WriteString(QStringLiteral("KasIni"), QStringLiteral("Account"), QStringLiteral("201.01"));
  tIniRec& records = SettingsRecords();
  TFldsRec* rec = records.DeclareRecord(QStringLiteral("KasIni"), {QStringLiteral("Account VARCHAR(20)")});
  // Handing over the store loads the declared records, which is why the field holds 201.01 without
  // a LoadRecord call.
  records.SetIniFile(SettingsStore());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Account"))->GetAsString(), QStringLiteral("201.01"));
  const QString user = FDir.path() + QStringLiteral("/Users/petrov");
  QDir().mkpath(user);
  QFile ini(user + QStringLiteral("/paydoc.ini"));
  // The user's file is given a different account beforehand, so the value read later shows which
  // of the two stores it came from.
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[KasIni]\r\nAccount=201.04\r\n");
  ini.close();
  ASSERT_TRUE(OpenSettingsStore(user));
  // Opening the store in another folder replaces the earlier one, and the records must point to
  // the new one without a second SetIniFile.
  EXPECT_EQ(records.IniFile(), SettingsStore());
  records.LoadRecord(rec);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Account"))->GetAsString(), QStringLiteral("201.04"));
  FreeSettingsStore();
  EXPECT_EQ(records.IniFile(), nullptr);
  records.LoadRecord(rec);  // read nothing, touched no freed store
  // The registry is shared and outlives this test, so the record declared here is taken out again.
  records.Clear();
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReported) {
  // A directory of that name blocks the file even for root, whom permission bits would not stop.
  QDir().mkpath(Folder() + QStringLiteral("/paydoc.ini"));  // a folder where the file should be
  QString shown;
  AmbHooks::ShowMessage = [&](const QString& m) { shown = m; };
  EXPECT_FALSE(OpenSettingsStore());
  EXPECT_EQ(shown, QStringLiteral("Ошибка открытия файла инициализации."));
  // A failed opening still leaves a store object, so callers that go on do not meet a null
  // pointer.
  EXPECT_NE(SettingsStore(), nullptr);
}

// The last argument is the default: a value equal to it is not stored, and a key already there is
// removed.
TEST_F(SettingsStoreTest, WriteUnlessDefaultThroughTheFreeFunctions) {
  WriteSettingString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("x"), QString());
  ASSERT_NE(SettingsStore(), nullptr);  // opened by the first write
  TAmbSqlIniFile& s = *SettingsStore();
  // Strings are compared with the default without case: "abc" equals "ABC", so the key written
  // above disappears.
  WriteSettingString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("abc"), QStringLiteral("ABC"));
  EXPECT_FALSE(s.ValueExists(QStringLiteral("S"), QStringLiteral("A")));
  // An empty section name is replaced by "No Section".
  WriteSettingInteger(QString(), QStringLiteral("K"), 5, 0);
  EXPECT_EQ(s.ReadString(QStringLiteral("No Section"), QStringLiteral("K"), QString()), QStringLiteral("5"));
  // Three decimals are kept, so 2.71828 is stored as "2.718" and reads back as 2.718.
  WriteSettingFloat(QStringLiteral("S"), QStringLiteral("F"), 2.71828, 0);
  EXPECT_EQ(s.ReadString(QStringLiteral("S"), QStringLiteral("F"), QString()), QStringLiteral("2.718"));
  EXPECT_DOUBLE_EQ(ReadSettingFloat(QStringLiteral("S"), QStringLiteral("F"), 1), 2.718);
  EXPECT_DOUBLE_EQ(ReadSettingFloat(QStringLiteral("S"), QStringLiteral("None"), 1.5), 1.5);
  WriteSettingBool(QStringLiteral("S"), QStringLiteral("B"), true, false);
  EXPECT_EQ(s.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("1"));
  // False is the default here, so this write deletes the "1" stored just before.
  WriteSettingBool(QStringLiteral("S"), QStringLiteral("B"), false, false);
  EXPECT_FALSE(s.ValueExists(QStringLiteral("S"), QStringLiteral("B")));
  WriteSettingDate(QStringLiteral("S"), QStringLiteral("D"), TDateTime::EncodeDate(2024, 3, 5), TDateTime());
  EXPECT_EQ(s.ReadString(QStringLiteral("S"), QStringLiteral("D"), QString()), QStringLiteral("05.03.2024"));
}

TEST(ClassNameWithoutT, DropsALeadingT) {
  // One leading T of either case is dropped and no more: "TTree" keeps its second T, and "T" alone
  // becomes empty.
  const std::pair<const char*, const char*> rows[] = {
      {"TFormPlp", "FormPlp"}, {"tIniRec", "IniRec"}, {"FormPlp", "FormPlp"}, {"T", ""}, {"", ""}, {"TTree", "Tree"}};
  for (const auto& [in, out] : rows) EXPECT_EQ(ClassNameWithoutT(QLatin1String(in)), QLatin1String(out)) << in;
}

// Route text, interface names and the MAC lookup are passed in, so the choice does not depend on
// the machine running the test.
TEST(WorkstationIdentity, InterfaceOfTheDefaultRouteElseAFixedAddress) {
  const QString header = QStringLiteral("Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n");
  // The awkward cases are deliberate: lo has an all-zero address, eth0's ends in a line break, and
  // wlan0 has none.
  const std::map<QString, QString> macs = {
      {QStringLiteral("lo"), QStringLiteral("00:00:00:00:00:00")}, {QStringLiteral("docker0"), QStringLiteral("02:42:ac:11:00:01")},
      {QStringLiteral("eth1"), QStringLiteral("00:1a:2b:12:34:57")}, {QStringLiteral("eth0"), QStringLiteral("00:1a:2b:12:34:56\n")},
      {QStringLiteral("wlan0"), QStringLiteral("")}};
  const auto macOf = [&](const QString& n) { return macs.count(n) ? macs.at(n) : QString(); };
  // eth0 stands last, so picking it in the fallback cases cannot come from the order of the list.
  const QStringList names = {QStringLiteral("wlan0"), QStringLiteral("lo"), QStringLiteral("eth1"), QStringLiteral("docker0"), QStringLiteral("eth0")};
  struct TRow {
    const char* Name;
    QString Routes;
    QString Expected;
  };
  // A default route has zero Destination and Mask. With two of them metric 100 beats 600, so wlan0
  // wins even without an address. A route that is down, or one to a single network, does not
  // count, and the choice falls back to eth0.
  const TRow rows[] = {
      {"default route", QStringLiteral("docker0\t00000000\t010011AC\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"), QStringLiteral("docker0")},
      {"lowest metric", QStringLiteral("eth1\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                                       "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"),
       QStringLiteral("wlan0")},
      {"a route that is down", QStringLiteral("eth1\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"), QStringLiteral("eth0")},
      {"no default route", QStringLiteral("eth1\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"), QStringLiteral("eth0")},
      {"no route file", QString(), QStringLiteral("eth0")},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(amb::station::ChooseInterface(r.Routes.isEmpty() ? QString() : header + r.Routes, names, macOf), r.Expected) << r.Name;
  // docker0 is taken when it carries the default route, as in the first row, but never as a
  // fallback, so with only lo beside it the answer is empty.
  EXPECT_EQ(amb::station::ChooseInterface(QString(), {QStringLiteral("lo"), QStringLiteral("docker0")}, macOf), QString());
  EXPECT_EQ(amb::station::MacText(QStringLiteral("52:54:00:ab:cd:ef\n")), QStringLiteral("52-54-00-AB-CD-EF"));
  // Three groups instead of six are no address, and the result is empty rather than a shortened
  // text.
  EXPECT_EQ(amb::station::MacText(QStringLiteral("52:54:00")), QString());

  const QString id = WorkstationIdentity();
  EXPECT_TRUE(id.startsWith(QSysInfo::machineHostName()));
  // The identity has to repeat exactly, because a file's registration is stored under it and
  // looked up again later.
  EXPECT_EQ(WorkstationIdentity(), id);
}

// ---------------------------------------------------------------------------------------------
// Settings records

TEST(IniRec, RecordsStandForSectionsOfTheStore) {
  QTemporaryDir dir;
  TAmbIniFile ini(dir.path() + QStringLiteral("/p.ini"));
  ini.WriteString(QStringLiteral("PayOpt"), QStringLiteral("CodeType0"), QStringLiteral("7"));
  // Declared after the ini file, so it is destroyed first and never holds a pointer to a file
  // already gone.
  tIniRec reg;
  TFldsRec* rec = reg.DeclareRecord(QStringLiteral("PayOpt"), {QStringLiteral("CodeType0 INT"), QStringLiteral("NSPStr VARCHAR(255)")});
  ASSERT_EQ(rec->FieldCount(), 2);
  // A second declaration under another spelling returns the existing record and ignores the new
  // field list, so pointers handed out earlier stay good.
  EXPECT_EQ(reg.DeclareRecord(QStringLiteral("payopt"), {QStringLiteral("Other INT")}), rec);
  EXPECT_EQ(rec->FieldCount(), 2);
  EXPECT_EQ(reg.FindRecord(QStringLiteral("PAYOPT")), rec);
  EXPECT_EQ(reg.FindRecord(QStringLiteral("none")), nullptr);
  // A missing key keeps what the field holds.
  rec->FieldByName(QStringLiteral("NSPStr"))->SetAsString(QStringLiteral("НСП"));
  // Attaching the store reads the declared fields: CodeType0 becomes 7, while NSPStr has no key
  // and keeps its text.
  reg.SetIniFile(&ini);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeType0"))->GetAsInteger(), 7);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("NSPStr"))->GetAsString(), QStringLiteral("НСП"));
  ini.WriteString(QStringLiteral("PayOpt"), QStringLiteral("CodeType0"), QStringLiteral("9"));
  reg.SetIniFile(&ini);  // the same store: nothing is read again
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeType0"))->GetAsInteger(), 7);
  // Reads again even though the store is the same, which is how the 9 written above finally
  // reaches the field.
  reg.ReloadAll();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("CodeType0"))->GetAsInteger(), 9);
  EXPECT_EQ(reg.Count(), 1);
  reg.Clear();
  EXPECT_EQ(reg.Count(), 0);
}

}  // namespace
