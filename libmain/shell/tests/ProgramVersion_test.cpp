// The minimal-version check and the start record against the real test database.
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "AmbVersion.h"
#include "PgConnection.h"
#include "ProgramVersion.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "VersionFiles.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the minimal-version check and the start record against a database whose two version tables
// are rebuilt before each test. Admin is a separate connection that changes the schema, plants
// rows and reads results back, while the tested functions work through Query on the current
// database. A file written to a temporary folder stands for the running program, so new bytes in
// it mean a new running version. A test that drops a column after the tested code has used the
// table must call ForgetVersionTables before the next call.
class ProgramVersionDb : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Cases drop the tables, their columns or add constraints: each starts from the schema's.
    QFile script(QStringLiteral(":/db/schema/005_versions.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // IF EXISTS is needed because some cases drop one of the tables and leave it missing for the
    // next set-up.
    Exec(QStringLiteral("DROP TABLE IF EXISTS AmbVersionLog, AmbProgramLog;") + QString::fromUtf8(script.readAll()));
    Db = amb::test::OpenCurrentOnTest();
    Query.SetDatabaseName(Db->DatabaseName);
    Program = Dir.path() + QStringLiteral("/paydoc");
    ASSERT_TRUE(WriteBytes(Program, ProgramBytes(QStringLiteral("5.2.1.7"))));
    SetProgramFileName(Program);
    // What was remembered about the tables belongs to the previous test, which may have removed a
    // column or a table.
    ForgetVersionTables();
  }
  // The program file name and the mandatory switch are process-wide, so they are put back here or
  // they would leak into later tests. Query is closed while its database still exists.
  void TearDown() override {
    SetProgramFileName(QString());
    EveryMinimalVersionMandatory = false;
    Query.Close();
    FreeCurrentDatabase();
  }
  void Exec(const QString& sql) { Admin->Exec(sql); }
  // The texts are placed between the quotes unchanged, so prog and comm must not contain an
  // apostrophe.
  void MinimalVersion(const char* prog, int ma, int mi, int re, int bu, const char* comm = "", int checkP = 0) {
    Exec(QStringLiteral("INSERT INTO AmbVersionLog(ProgID, MajorVersion, MinorVersion, Release, Build, Comm, CheckP) "
                        "VALUES ('%1', %2, %3, %4, %5, '%6', %7)")
             .arg(QString::fromUtf8(prog)).arg(ma).arg(mi).arg(re).arg(bu).arg(QString::fromUtf8(comm)).arg(checkP));
  }

  QTemporaryDir Dir;
  QString Program;
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not deleted by the fixture; TearDown ends it through FreeCurrentDatabase.
  TAmbDatabase* Db = nullptr;
  TAmbQuery Query;
};

const QString kRunning = QStringLiteral("\r\nУ вас установлена: 5.2 (Сборка 1.7)");

TEST_F(ProgramVersionDb, MinimalVersionAgainstTheRunningOne) {
  struct Row {
    const char* Name;
    int Min[4];
    const char* Comm;
    int Answer;  // 0: nothing asked
    bool Expected;
    QString Question;
  };
  const Row rows[] = {
      {"same version", {5, 2, 1, 7}, "", 0, true, {}},
      {"older minimum", {5, 1, 9, 9}, "", 0, true, {}},
      {"newer build, go on", {5, 2, 1, 8}, "", IDNO, true,
       QStringLiteral("Минимальная правильная версия: 5.2 (Сборка 1.8)") + kRunning + QStringLiteral("\r\nЗаканчиваем работу?")},
      {"newer build, stop", {5, 2, 1, 8}, "", IDYES, false,
       QStringLiteral("Минимальная правильная версия: 5.2 (Сборка 1.8)") + kRunning + QStringLiteral("\r\nЗаканчиваем работу?")},
      {"with a comment", {6, 0, 0, 0}, "Возьмите новую версию у администратора", IDNO, true,
       QStringLiteral("Минимальная правильная версия: 6.0 (Сборка 0.0)") + kRunning +
           QStringLiteral("\r\nВозьмите новую версию у администратора\r\nЗаканчиваем работу?")},
  };
  for (const Row& r : rows) {
    Exec(QStringLiteral("DELETE FROM AmbVersionLog"));
    MinimalVersion("PAYDOC", r.Min[0], r.Min[1], r.Min[2], r.Min[3], r.Comm);
    // A far higher minimum for another program: if the check did not filter by identifier, even
    // the "same version" row would ask a question.
    MinimalVersion("other", 99, 0, 0, 0);
    amb::test::ScriptedPrompter prompter;
    if (r.Answer) prompter.Answer(r.Answer);
    // The identifier compares ignoring case.
    EXPECT_EQ(CheckProgramVersion(&Query, QStringLiteral("paydoc")), r.Expected) << r.Name;
    // Stops here on a wrong count, since the lines below index the first question.
    ASSERT_EQ(prompter.Asked().size(), r.Answer ? 1 : 0) << r.Name;
    if (r.Answer) {
      EXPECT_EQ(prompter.Asked()[0].Text, r.Question) << r.Name;
      EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Старая версия программы")) << r.Name;
    }
  }
}

TEST_F(ProgramVersionDb, AnEnforcedVersionStopsTheProgram) {
  // The newest row is optional; an older, enforced one is still above the running version.
  MinimalVersion("paydoc", 6, 0, 0, 0, "", 0);
  // This row is inserted last, yet 6.0 still counts as the newest below, so insertion order does
  // not decide.
  MinimalVersion("paydoc", 5, 3, 0, 0, "Обязательно", 1);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(CheckProgramVersion(&Query, QStringLiteral("paydoc")));
  // The message names the enforced 5.3, not the higher 6.0, and ends with a statement instead of a
  // question.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Минимальная правильная версия: 5.3 (Сборка 0.0)") + kRunning +
                                          QStringLiteral("\r\nОбязательно\r\nПродолжение работы невозможно")});
  int ma, mi, re, bu;
  QString comm;
  bool mandatory = false;
  ReadMinimalVersion(&Query, QStringLiteral("paydoc"), ma, mi, re, bu, comm, mandatory);
  EXPECT_EQ(FormatVersion(ma, mi, re, bu), QStringLiteral("5.3 (Сборка 0.0)"));
  EXPECT_TRUE(mandatory);

  // Without the column nothing is enforced: the newest row is asked about.
  Exec(QStringLiteral("ALTER TABLE AmbVersionLog DROP COLUMN CheckP"));
  ForgetVersionTables();
  ReadMinimalVersion(&Query, QStringLiteral("paydoc"), ma, mi, re, bu, comm, mandatory);
  EXPECT_EQ(FormatVersion(ma, mi, re, bu), QStringLiteral("6.0 (Сборка 0.0)"));
  EXPECT_FALSE(mandatory);
  prompter.Clear();
  prompter.Answer(IDNO);
  // The question is whether to stop working, so "no" lets the program go on and the check returns
  // true.
  EXPECT_TRUE(CheckProgramVersion(&Query, QStringLiteral("paydoc")));
  // The program-wide switch makes it mandatory again.
  EveryMinimalVersionMandatory = true;
  prompter.Answer(IDOK);
  EXPECT_FALSE(CheckProgramVersion(&Query, QStringLiteral("paydoc")));
  // The earlier optional question is still in the list, so only the last text is looked at.
  EXPECT_TRUE(prompter.Texts().last().endsWith(QStringLiteral("\r\nПродолжение работы невозможно")));
}

TEST_F(ProgramVersionDb, WithoutTheTableEveryVersionPasses) {
  Exec(QStringLiteral("DROP TABLE AmbVersionLog"));
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(CheckProgramVersion(&Query, QString()));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(ProgramVersionDb, AnEmptyIdentifierIsTheProgramFileName) {
  MinimalVersion("paydoc", 9, 0, 0, 0);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  EXPECT_TRUE(CheckProgramVersion(&Query, QString()));
  // The count is the real proof: had the empty identifier matched no row, the check would also
  // have returned true, but without asking.
  EXPECT_EQ(prompter.Asked().size(), 1);
}

TEST_F(ProgramVersionDb, EachStartReplacesItsOwnRow) {
  QFile f(Program);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // A fixed file time gives ProgDate a known value to compare with.
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
  f.close();
  RegisterProgramStart(&Query, QStringLiteral("paydoc"));
  RegisterProgramStart(&Query, QStringLiteral("paydoc"));
  const auto rows = Admin->Rows(QStringLiteral(
      "SELECT ProgID, ProgName, UsrName, CompName, VerName, LastDate IS NOT NULL, to_char(ProgDate, 'DD.MM.YYYY HH24:MI:SS') "
      "FROM AmbProgramLog"));
  ASSERT_EQ(rows.size(), 1u);
  // LastDate changes with each run, so it is only tested for being set; "t" is PostgreSQL's text
  // for true.
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("paydoc"), QFileInfo(Program).absoluteFilePath(), QStringLiteral("amb_t_admin"),
                                  LocalComputerName(), QStringLiteral("5.2 (Сборка 1.7)"), QStringLiteral("t"),
                                  QStringLiteral("09.03.2024 14:05:09")}));

  // Another version is another row; a table without ProgDate gets rows without it.
  ASSERT_TRUE(WriteBytes(Program, ProgramBytes(QStringLiteral("5.2.1.8"))));
  Exec(QStringLiteral("ALTER TABLE AmbProgramLog DROP COLUMN ProgDate"));
  ForgetVersionTables();
  RegisterProgramStart(&Query, QStringLiteral("paydoc"));
  // The ORDER BY inside string_agg makes the joined text independent of the order in which rows
  // are stored.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(VerName, ';' ORDER BY VerName) FROM AmbProgramLog")),
            QStringLiteral("5.2 (Сборка 1.7);5.2 (Сборка 1.8)"));
}

TEST_F(ProgramVersionDb, AFailedInsertKeepsTheOldRow) {
  RegisterProgramStart(&Query, QStringLiteral("paydoc"));
  // Every new row is refused from now on; the delete before it must not stand alone.
  Exec(QStringLiteral("ALTER TABLE AmbProgramLog ADD CONSTRAINT t_refuse CHECK (LastDate < TIMESTAMP '2000-01-01') NOT VALID"));
  // NOT VALID spares the row already there but still tests new ones; a start recorded now is not
  // before 2000, so the insert fails.
  EXPECT_ANY_THROW(RegisterProgramStart(&Query, QStringLiteral("paydoc")));
  // One row left means the delete was undone together with the failed insert.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbProgramLog")), QStringLiteral("1"));
  // The connection is usable afterwards.
  RunQueryLines(&Query, true, {QStringLiteral("SELECT 1 AS one")});
  // PostgreSQL refuses further statements in a failed transaction until it is rolled back, so
  // getting 1 here shows that the rollback took place.
  EXPECT_EQ(Query.FieldByName(QStringLiteral("one"))->AsInteger(), 1);
}

TEST_F(ProgramVersionDb, WithoutTheTableNothingIsRecorded) {
  Exec(QStringLiteral("DROP TABLE AmbProgramLog"));
  EXPECT_NO_THROW(RegisterProgramStart(&Query, QStringLiteral("paydoc")));
}

}  // namespace
