/*
 * Opens real sessions on a PostgreSQL test database and checks how a login becomes a user, which
 * session settings apply and how alias text becomes libpq parameters. The fixture's FAdmin
 * connection arranges the rows and roles, and the database object under test then connects through
 * an alias on a session of its own. Tests share the server, the alias file and the global current
 * database, so what one of them changes there has to be undone before the next. The alias, login
 * name and ErrOnNoUsr have to be set before Open. The connection string tests stop before
 * connecting.
 */
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "LiveRights.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// A fresh CurrentDatabase on the test alias, and a superuser connection to arrange rows.
class DatabaseTest : public ::testing::Test {
protected:
  // Both tables are emptied because their rows outlive a test, and the rows in UsrList decide
  // whether a login is accepted.
  void SetUp() override {
    auto& tdb = amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    FAdmin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    FAdmin->Exec(QStringLiteral("DELETE FROM UsrList; DELETE FROM AmbProcInfo"));
  }
  void TearDown() override {
    // The current database is global, so it is freed here and the next test's CurrentDatabase call
    // starts from a new object.
    FreeCurrentDatabase();
    AmbHooks::AskYesNo = nullptr;
    AmbHooks::ShowMessage = nullptr;
    AmbHooks::ShowDatabaseError = nullptr;
  }
  // ErrOnNoUsr has to be set before Open, which acts on it. Tests that pass false can connect
  // although SetUp has left UsrList empty.
  TAmbDatabase* OpenCurrent(bool errOnNoUsr = true) {
    TAmbDatabase* db = CurrentDatabase();
    db->ErrOnNoUsr = errOnNoUsr;
    db->SetAliasName(QStringLiteral("Test"));
    db->Open();
    return db;
  }
  // The query finds its database by name and so runs on that database's own session. Session-bound
  // answers such as SHOW or pg_backend_pid() therefore describe db and not FAdmin.
  QString Scalar(TAmbVirtualDatabase* db, const QString& sql) {
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    q.SQL().SetText(sql);
    q.Open();
    return q.Fields(0)->AsString();
  }
  // A connection apart from the one under test, so rows can be arranged before db is open or after
  // it was refused.
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
};

TEST_F(DatabaseTest, UnregisteredOrDeletedUserIsRefusedAndLeftClosed) {
  TAmbDatabase* db = CurrentDatabase();
  db->SetAliasName(QStringLiteral("Test"));
  try {
    db->Open();
    FAIL() << "connected without a user row";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Пользователь amb_t_admin не зарегистрирован"));
  }
  EXPECT_FALSE(db->Connected());
  // The name matches the login ignoring case, so it is Del = 1 that makes the second Open fail.
  FAdmin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, Del) VALUES (7, 'AMB_T_ADMIN', 'adm', 'Администратор', 1)"));
  EXPECT_THROW(db->Open(), EAmbError);
  EXPECT_FALSE(db->Connected());
}

TEST_F(DatabaseTest, UserFieldsComeFromUsrListAndTheGroupRole) {
  // Roles belong to the whole server and not to one database, so the group may already exist and
  // is created only if absent. The login becomes a member of it, and the UsrList row with IsGrp =
  // 1 and the same name supplies group code 3.
  FAdmin->Exec(QStringLiteral(
      "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'amb_t_buh') THEN CREATE ROLE amb_t_buh NOLOGIN; END IF; END $$;"
      "GRANT amb_t_buh TO amb_t_admin;"
      "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp, EmpCode) VALUES (7, 'amb_t_admin', 'adm', 'Администратор', 0, 12),"
      " (3, 'amb_t_buh', 'buh', 'Бухгалтерия', 1, NULL)"));
  TAmbDatabase* db = OpenCurrent();
  EXPECT_TRUE(db->UsrExist);
  EXPECT_EQ(db->UsrCode, 7);
  EXPECT_EQ(db->GetUserCode(), 7);
  EXPECT_EQ(db->ShrName, QStringLiteral("adm"));
  EXPECT_EQ(db->GetUserFullName(), QStringLiteral("Администратор"));
  EXPECT_EQ(db->GName, QStringLiteral("amb_t_buh"));
  EXPECT_EQ(db->GrpCode, 3);
  EXPECT_EQ(db->GrpName, QStringLiteral("amb_t_buh"));
  EXPECT_TRUE(db->IsAdmin);  // amb_t_admin is in the suite's admin role
  EXPECT_EQ(db->EmpCode.ToInt(), 12);
  EXPECT_TRUE(db->RightsExist);
  EXPECT_GT(db->Spid, 0);
  EXPECT_FALSE(db->LoginTime.IsZero());
  // The process is registered with the session's own start, taken on the server.
  EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM AmbProcInfo p JOIN pg_stat_activity a ON a.pid = p.SpId "
                                      "AND a.backend_start = p.LoginTime WHERE p.SpId = pg_backend_pid()")),
            QStringLiteral("1"));
  // Membership would outlast this test and give the login a group in later ones. A failed EXPECT
  // does not stop the test, so this line is still reached after one.
  FAdmin->Exec(QStringLiteral("REVOKE amb_t_buh FROM amb_t_admin"));
}

// A login finds its UsrList row ignoring case as the database folds it: Cyrillic (ё too) as
// well as Latin.
TEST_F(DatabaseTest, LoginFindsItsUserRowIgnoringCaseInAnyAlphabet) {
  struct Row {
    const char* Role;
    const char* UsrName;
  };
  // The role and the table name differ in case in each pair, and the last pair mixes Latin with
  // Cyrillic and swaps the case of every letter.
  const Row rows[] = {
      {"amb_t_user1", "AMB_T_USER1"},
      {"Иван_Петров", "ИВАН_ПЕТРОВ"},
      {"ёжиков", "ЁЖИКОВ"},
      {"Petrov_Ёлкин", "pETROV_ёЛКИН"},
  };
  int code = 20;
  for (const Row& r : rows) {
    const QString role = QString::fromUtf8(r.Role);
    SCOPED_TRACE(r.Role);
    // Both %1 marks are filled by the single arg call, so the check and the creation use the same
    // name. The double quotes keep the role's spelling, which PostgreSQL would otherwise fold to
    // lower case.
    FAdmin->Exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                "CREATE ROLE \"%1\" LOGIN IN ROLE amb_user; END IF; END $$").arg(role));
    // The codes run from 21 to 24 and earlier rows stay in the table, so the UsrCode check below
    // proves that the right row was found.
    FAdmin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (%1, '%2', 'x')")
                     .arg(++code)
                     .arg(QString::fromUtf8(r.UsrName)));
    TAmbDatabase* db = CurrentDatabase();
    db->ErrOnNoUsr = true;
    db->SetAliasName(QStringLiteral("Test"));
    // The login name has to be given before Open; changing it on an open connection is refused.
    db->SetLoginName(role);
    try {
      db->Open();
    } catch (const EAmbError& e) {
      ADD_FAILURE() << e.Message().toStdString();
      continue;
    }
    // The user name keeps the spelling of the role, not that of the UsrList row.
    EXPECT_EQ(db->GetUserName(), role);
    EXPECT_EQ(db->UsrCode, code);
    FreeCurrentDatabase();
  }
}

TEST_F(DatabaseTest, WithoutUsrListTheLoginRoleIsTheUser) {
  // Renaming hides the table from the login without losing its definition. It has to be renamed
  // back at the end, because SetUp deletes from UsrList before every test of this fixture.
  FAdmin->Exec(QStringLiteral("ALTER TABLE UsrList RENAME TO UsrList_off"));
  TAmbDatabase* db = OpenCurrent();
  EXPECT_FALSE(db->UsrExist);
  // With no table to give a code, the server's own number for the login role takes its place.
  EXPECT_EQ(db->UsrCode, db->SqlUserId);
  EXPECT_GT(db->SqlUserId, 0);
  // The short name is the first eight characters of amb_t_admin.
  EXPECT_EQ(db->ShrName, QStringLiteral("amb_t_ad"));
  EXPECT_EQ(db->GetShortUserName(), QStringLiteral("amb_t_ad"));
  EXPECT_EQ(db->GetUserName(), QStringLiteral("amb_t_admin"));
  FreeCurrentDatabase();
  FAdmin->Exec(QStringLiteral("ALTER TABLE UsrList_off RENAME TO UsrList"));
}

TEST_F(DatabaseTest, SessionSettingsTimeoutsAndProgramName) {
  TAmbDatabase* db = OpenCurrent(false);
  EXPECT_EQ(db->CommandTimeout, 300);
  EXPECT_EQ(db->ConnectionTimeout, 60);
  // The command timeout of 300 seconds is passed on to the server, which displays it as 5min.
  EXPECT_EQ(Scalar(db, QStringLiteral("SHOW statement_timeout")), QStringLiteral("5min"));
  EXPECT_EQ(Scalar(db, QStringLiteral("SHOW DateStyle")), QStringLiteral("ISO, MDY"));
  // With this setting on, the server treats a comparison written as "= NULL" like IS NULL.
  EXPECT_EQ(Scalar(db, QStringLiteral("SHOW transform_null_equals")), QStringLiteral("on"));
  EXPECT_EQ(Scalar(db, QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()")),
            ProgramBaseName());
  EXPECT_THROW(db->SetLoginName(QStringLiteral("x")), EAmbError);
}

TEST_F(DatabaseTest, OpensFromADataLinkFile) {
  auto& tdb = amb::test::TestDatabase::Instance();
  QStringList params;
  // The server address is borrowed from the Test alias, so the link file leads to the same server;
  // the database name and the user are given in the link itself.
  ReadAliasParams(QStringLiteral("Test"), params);
  QTemporaryDir dir;
  const QString udl = dir.path() + QStringLiteral("/base.udl");
  QFile f(udl);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                      "Provider=SQLOLEDB.1;Persist Security Info=False;%1;Initial Catalog=%2;User ID=amb_t_user1\r\n")
                           .arg(params.filter(QStringLiteral("Data Source")).value(0), tdb.Name());
  // The file is UTF-16 with a little-endian byte order mark. Each unit of text takes two bytes,
  // hence size() * 2, and utf16() yields them in the machine's own order, which therefore has to
  // be little-endian.
  f.write("\xFF\xFE");
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  // Closing writes out what is still buffered, so the link file is complete before it is opened
  // through the alias.
  f.close();
  WriteAliasParams(QStringLiteral("Udl"), {QStringLiteral("FILE NAME=") + udl, QStringLiteral("AmbCommandTimeout=abc")});
  TAmbDatabase db;
  db.DatabaseName = QStringLiteral("UdlBase");
  db.ErrOnNoUsr = false;
  db.SetAliasName(QStringLiteral("Udl"));
  // SetAliasName keeps the reference to the link file as it stands, and the timeout "abc" is not a
  // number, so the default of 300 applies.
  EXPECT_EQ(db.ConnectionString, QStringLiteral("FILE NAME=") + udl);
  EXPECT_EQ(db.CommandTimeout, 300);
  db.Open();
  // The user comes from the link file, as no login name was set here.
  EXPECT_EQ(db.GetUserName(), QStringLiteral("amb_t_user1"));
  EXPECT_FALSE(db.IsAdmin);
  EXPECT_EQ(FindAmbDatabase(QStringLiteral("udlbase")), &db);
}

TEST_F(DatabaseTest, DatabaseListFindsByNameIgnoringCase) {
  // An empty name stands for the first database in the list, while an unknown name gives null.
  EXPECT_EQ(DatabaseList().FindDatabase(QString()), DatabaseList().First());
  TAmbDatabase a;
  a.DatabaseName = QStringLiteral("Alpha");
  EXPECT_EQ(DatabaseList().FindDatabase(QStringLiteral("ALPHA")), &a);
  EXPECT_EQ(DatabaseList().FindDatabase(QStringLiteral("none")), nullptr);
}

// The current database made anew (freed and opened again, as after a reconnect) never repeats
// a session number: what is cached per session is not taken for the new session's.
TEST_F(DatabaseTest, ADatabaseMadeAnewHasANewSessionNumber) {
  const int first = OpenCurrent(false)->SessionNumber();
  // This pointer is kept past the life of its database on purpose. After the free it may serve
  // only as an address to ask about and must not be dereferenced.
  const TUsrRights* rights = &CurrentDatabase()->Rights();
  EXPECT_TRUE(RightsOfALiveDatabase(rights));
  FreeCurrentDatabase();
  // A section still holding the freed database's rights is told they are gone.
  EXPECT_FALSE(RightsOfALiveDatabase(rights));
  EXPECT_NE(OpenCurrent(false)->SessionNumber(), first);
}

TEST_F(DatabaseTest, LivenessIsAnsweredForAPlainRole) {
  TAmbDatabase* db = OpenCurrent(false);
  // PostgreSQL hides the details of other users' sessions in pg_stat_activity from a plain role,
  // so AmbSessionAlive has to give the answer for it.
  amb::pg::PgConnection plain(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
  const QString alive = QStringLiteral("SELECT AmbSessionAlive(SpId, LoginTime) FROM AmbProcInfo WHERE SpId = $1");
  EXPECT_EQ(plain.Scalar(alive, {QString::number(db->Spid)}), QStringLiteral("t"));
  // The number is copied because db is gone after the free. The server ends a session a little
  // later than the client closes it, so the loop below polls up to 50 times with pauses of 20 ms,
  // about one second, before the final check.
  const int pid = db->Spid;
  FreeCurrentDatabase();
  // The row stays until someone registers; the session is dead all the same.
  for (int i = 0; i < 50 && plain.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {QString::number(pid)}) != QStringLiteral("0"); ++i)
    QThread::msleep(20);
  EXPECT_EQ(plain.Scalar(alive, {QString::number(pid)}), QStringLiteral("f"));
}

}  // namespace

namespace {
TEST(RefRegList, RegistersByNumberAndRefusesRepeats) {
  TRefRegList list;
  // A number can be registered once. The repeat below is refused even with another table name, and
  // so are the number 0 and a null class.
  list.Register(98, QStringLiteral("UsrList"), QStringLiteral("Пользователи"));
  try {
    list.Register(98, QStringLiteral("X"), QStringLiteral("X"));
    FAIL();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ошибка регистрации описания справочника с номером: 98!"));
  }
  EXPECT_THROW(list.Register(0, QStringLiteral("X"), QStringLiteral("X")), EAmbError);
  EXPECT_THROW(list.SetRefClass(nullptr, 5), EAmbError);
  EXPECT_EQ(list.FindByNumber(98)->Caption, QStringLiteral("Пользователи"));
  TAmbDatabase db;
  // The database has a list of its own, which is empty although the local one holds number 98.
  EXPECT_EQ(db.RefList().Count(), 0);
  EXPECT_EQ(db.RefList().FindOrCreate(98), nullptr);  // no class bound yet
}
}  // namespace

// Alias keywords and their libpq counterparts: the OLE DB names map, libpq's own keywords pass
// through in any case, the rest is dropped; values (the password above all) arrive unchanged.
TEST(AmbConnInfo, AliasKeywordsMapToLibpq) {
  // A row checks one keyword of one connection string, so a string with several results appears
  // several times. A null Value means that libpq must see the keyword as not set.
  struct TRow {
    const char* Line;
    const char* Keyword;
    const char* Value;
  };
  // The port is split from the host after a comma or a colon: "db.office.lan,5433" and
  // "/run/ambrel:5432" both give two parameters. A host that is a path is a local socket, so no
  // sslmode is added for it. Blanks around an unquoted value are trimmed.
  const TRow rows[] = {
      {"Data Source=db.office.lan,5433", "host", "db.office.lan"},
      {"Data Source=db.office.lan,5433", "port", "5433"},
      {"Data Source=/run/ambrel:5432", "host", "/run/ambrel"},
      {"Initial Catalog=Amb_Site", "dbname", "Amb_Site"},
      {"User ID=ivanova", "user", "ivanova"},
      {"Password= Зима 'ё'\\ 7 ", "password", "Зима 'ё'\\ 7"},
      {"SSLMode=verify-full", "sslmode", "verify-full"},
      // Over the network the server's certificate is checked unless the alias says otherwise.
      {"Data Source=db.office.lan,5433", "sslmode", "verify-full"},
      {"Data Source=db.office.lan,5433;sslmode=require", "sslmode", "require"},
      {"hostaddr=192.0.2.10", "sslmode", "verify-full"},
      {"Data Source=/run/ambrel:5432", "sslmode", nullptr},
      {"sslrootcert=/etc/ambrel/office ca.crt", "sslrootcert", "/etc/ambrel/office ca.crt"},
      {"passfile=/home/u/.pgpass-office", "passfile", "/home/u/.pgpass-office"},
      {"Connect Timeout=7", "connect_timeout", "7"},
      {"Provider=SQLOLEDB.1", "provider", nullptr},
      // Only a value that begins with a quote is quoted; a quote inside another is its own.
      {"User ID= it's \\ me", "user", "it's \\ me"},
      {"Password=p'w\\d", "password", "p'w\\d"},
      {"Password=p'w;Initial Catalog=other", "dbname", "other"},
      {"Password='a;b''c';Initial Catalog=d", "password", "a;b'c"},
      {"Password=\"x y\"", "password", "x y"},
      // Whatever the value, it reaches the connection as one value.
      {"Password=x' host=evil dbname=evil", "password", "x' host=evil dbname=evil"},
      {"Password=x' host=evil dbname=evil", "host", nullptr},
      {"User ID=u' sslmode='disable", "sslmode", nullptr},
  };
  for (const TRow& row : rows) {
    TAmbVirtualDatabase db;
    // With no timeout set on the object, the 7 expected for "Connect Timeout=7" comes from the
    // string itself.
    db.ConnectionTimeout = 0;
    db.ConnectionString = QString::fromUtf8(row.Line);
    db.ParseConnectionParams();
    char* err = nullptr;
    // libpq's own parser reads the text without connecting, so the escaping is judged by the
    // library that will use it. It returns null for text it cannot parse.
    PQconninfoOption* opts = PQconninfoParse(db.ConnInfo().toUtf8().constData(), &err);
    ASSERT_NE(opts, nullptr) << row.Line << ": " << (err ? err : "");
    const char* found = nullptr;
    // The option array ends with a null keyword. The pointer found leads into that array, so it
    // has to be compared before PQconninfoFree releases it.
    for (PQconninfoOption* o = opts; o->keyword; ++o)
      if (qstrcmp(o->keyword, row.Keyword) == 0) found = o->val;
    if (row.Value) EXPECT_STREQ(found, row.Value) << row.Line;
    else EXPECT_EQ(found, nullptr) << row.Line;
    PQconninfoFree(opts);
  }
  // A password from the login dialog wins over the alias's and keeps its blanks.
  TAmbVirtualDatabase db;
  db.ConnectionString = QStringLiteral("Password=alias");
  db.ParseConnectionParams();
  db.SetPassword(QStringLiteral(" пароль\\'x "));
  // The value is put in apostrophes, which keep its outer blanks, and the backslash and the
  // apostrophe inside it each get a backslash in front.
  EXPECT_TRUE(db.ConnInfo().contains(QStringLiteral("password=' пароль\\\\\\'x '"))) << db.ConnInfo().toStdString();
}

// A damaged alias is refused with its name and the parameter's, not read as something else: a
// quote left open would swallow the parameters after it, a NUL or an overflow in a timeout
// would give another number.
TEST_F(DatabaseTest, DamagedAliasIsRefusedByName) {
  // Param names the entry expected in the message. In the second case "it's" is fine because the
  // quote is not at the start, while " 'db" begins with one after the blank and never closes it.
  // The number in the last case is far above 2147483647, the largest 32-bit integer.
  const struct {
    const char* Name;
    QStringList Params;
    const char* Param;
  } cases[] = {
      {"Quote", {QStringLiteral("Data Source=\"host"), QStringLiteral("sslmode=require")}, "Data Source"},
      {"Apostrophe", {QStringLiteral("User ID=it's"), QStringLiteral("Initial Catalog= 'db")}, "Initial Catalog"},
      {"Nul", {QStringLiteral("Data Source=h"), QStringLiteral("AmbConnectionTimeout=1") + QChar(0) + QStringLiteral(" 7")},
       "AmbConnectionTimeout"},
      {"Over", {QStringLiteral("Data Source=h"), QStringLiteral("AmbCommandTimeout=99999999999")}, "AmbCommandTimeout"},
  };
  for (const auto& c : cases) {
    const QString alias = QString::fromLatin1(c.Name);
    WriteAliasParams(alias, c.Params);
    TAmbDatabase db;
    db.DatabaseName = QStringLiteral("Damaged") + alias;
    db.ErrOnNoUsr = false;
    try {
      // The refusal comes while the alias is being set, before any attempt to connect.
      db.SetAliasName(alias);
      ADD_FAILURE() << c.Name << " accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1Char('"') + alias + QLatin1Char('"'))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.Param))) << e.Message().toStdString();
    }
    // The alias file is used by other tests too, so the damaged entry is removed again.
    DeleteAlias(alias);
  }
}
