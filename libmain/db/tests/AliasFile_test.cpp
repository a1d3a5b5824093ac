/*
 * Runs the alias routines against real Aliases.ini files and checks both what they return and the
 * exact bytes they leave on disk. A test places raw text with Put, calls the routines, then
 * compares the parameter lists or reads the file back with Get. Which file is used depends on
 * process-wide state: the AMBREL_ALIASES variable, ProgramSwitches and the presence of a local
 * file. That state has to be set before the alias file is first used, and CloseAliasesFile must
 * come between two different choices within one test.
 */
#include "AliasFile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "QueryException.h"

namespace {

// Each test gets its own alias folder through AMBREL_ALIASES and a clean settings folder.
class AliasFileTest : public ::testing::Test {
 protected:
  // The old value and the fact that it was set are both saved before qputenv replaces them,
  // because qgetenv returns an empty array for an unset variable and for an empty one alike.
  void SetUp() override {
    FOldAliases = qgetenv("AMBREL_ALIASES");
    FHadAliases = qEnvironmentVariableIsSet("AMBREL_ALIASES");
    qputenv("AMBREL_ALIASES", QFile::encodeName(FDir.path()));
    // The local path does not depend on FDir, so a copy left by an earlier test has to be removed
    // by hand.
    QFile::remove(LocalFile());
    ProgramSwitches.clear();
    // Closing comes last, so that the next use of the alias file chooses it under the variable and
    // switches set above.
    CloseAliasesFile();
  }

  void TearDown() override {
    CloseAliasesFile();
    ProgramSwitches.clear();
    QFile::remove(LocalFile());
    // A variable that was not set before is unset again instead of being left as an empty string.
    if (FHadAliases)
      qputenv("AMBREL_ALIASES", FOldAliases);
    else
      qunsetenv("AMBREL_ALIASES");
  }

  QString SharedFile() const { return FDir.path() + QStringLiteral("/Aliases.ini"); }
  static QString LocalFile() { return TAmbLocalServer::SettingsFolder() + QStringLiteral("/Aliases.ini"); }

  // WriteOnly truncates, so the bytes replace any earlier content. The file is flushed and closed
  // when f goes out of scope, before the caller reaches its next step. A failed ASSERT leaves Put
  // but not the calling test.
  static void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened gives an empty array, so here a missing file and an empty one
  // look the same.
  static QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Googletest builds a new fixture object for each test, so this folder is new each time and is
  // removed with the object.
  QTemporaryDir FDir;
  QByteArray FOldAliases;
  bool FHadAliases = false;
};

TEST_F(AliasFileTest, WriteReadListAndDeleteAliases) {
  Put(SharedFile(), "; shared aliases\r\n[Other]\r\nData Source=srv\r\n");
  // Six parameters go in and five come out: "Application Name=" has no value and is left out of
  // the file. The new section is appended after the existing text, whose comment line stays, and
  // its name is stored in Windows-1251, one byte per letter.
  WriteAliasParams(QStringLiteral("Бухгалтерия"),
                   {QStringLiteral("Data Source=/run/pg:5433"), QStringLiteral("Initial Catalog=acc"),
                    QStringLiteral("Application Name="), QStringLiteral("User ID=admin"),
                    QStringLiteral("AmbCommandTimeout=120"), QStringLiteral("AmbConnectionTimeout=30")});
  EXPECT_EQ(Get(SharedFile()), QByteArray("; shared aliases\r\n[Other]\r\nData Source=srv\r\n"
                                          "[\xC1\xF3\xF5\xE3\xE0\xEB\xF2\xE5\xF0\xE8\xFF]\r\n"
                                          "Data Source=/run/pg:5433\r\nInitial Catalog=acc\r\nUser ID=admin\r\n"
                                          "AmbCommandTimeout=120\r\nAmbConnectionTimeout=30\r\n"));

  QStringList params;
  ReadAliasParams(QStringLiteral("бухгалтерия"), params);
  EXPECT_EQ(params, (QStringList{QStringLiteral("Data Source=/run/pg:5433"), QStringLiteral("Initial Catalog=acc"),
                                 QStringLiteral("User ID=admin"), QStringLiteral("AmbCommandTimeout=120"),
                                 QStringLiteral("AmbConnectionTimeout=30")}));
  // The two Amb timeouts stay out of the connection string; they are read through their own
  // getters below.
  EXPECT_EQ(AliasParamsToConnStr(params), QStringLiteral("Data Source=/run/pg:5433;Initial Catalog=acc;User ID=admin"));
  EXPECT_EQ(GetAliasCommandTimeout(params), 120);
  EXPECT_EQ(GetAliasConnectionTimeout(params), 30);

  QStringList names;
  ReadAliasNames(names);
  EXPECT_EQ(names, (QStringList{QStringLiteral("Other"), QStringLiteral("Бухгалтерия")}));
  // The index is the section's place in the file, counted from 0. Once "Other" is deleted at the
  // end of this test, the same alias moves from 1 to 0.
  EXPECT_EQ(AliasIndex(QStringLiteral("БУХГАЛТЕРИЯ")), 1);
  EXPECT_EQ(AliasIndex(QStringLiteral("nope")), -1);
  EXPECT_TRUE(AliasExists(QStringLiteral("other")));
  EXPECT_FALSE(AliasExists(QString()));

  // Writing again replaces the whole section.
  WriteAliasParams(QStringLiteral("OTHER"), {QStringLiteral("FILE NAME=/srv/a.udl")});
  ReadAliasParams(QStringLiteral("Other"), params);
  // The list still held five lines from the earlier read, so this also shows that reading replaces
  // its content.
  EXPECT_EQ(params, QStringList{QStringLiteral("FILE NAME=/srv/a.udl")});

  DeleteAlias(QStringLiteral("other"));
  EXPECT_FALSE(AliasExists(QStringLiteral("Other")));
  EXPECT_EQ(AliasIndex(QStringLiteral("Бухгалтерия")), 0);
}

TEST_F(AliasFileTest, PasswordIsReadButNeverWritten) {
  Put(SharedFile(), "[Old]\r\nData Source=h\r\nPassword=secret\r\n");
  QStringList params;
  ReadAliasParams(QStringLiteral("Old"), params);
  EXPECT_EQ(params, (QStringList{QStringLiteral("Data Source=h"), QStringLiteral("Password=secret")}));

  // Writing back exactly what was read removes the password line that the file held before.
  WriteAliasParams(QStringLiteral("Old"), params);
  // The password names are matched whole, ignoring case and surrounding blanks: " pwd =y" is
  // dropped while "PasswordHint" stays.
  WriteAliasParams(QStringLiteral("New"),
                   {QStringLiteral("User ID=u"), QStringLiteral("PASSWORD=x"), QStringLiteral(" pwd =y"),
                    QStringLiteral("Pwd=z"), QStringLiteral("PasswordHint=kept")});
  const QByteArray file = Get(SharedFile());
  EXPECT_EQ(file, QByteArray("[Old]\r\nData Source=h\r\n[New]\r\nUser ID=u\r\nPasswordHint=kept\r\n"));
}

// A quoted value keeps what stands between its quotes, a lone quote or a semicolon included,
// in the connection string and through a write back.
TEST_F(AliasFileTest, QuotedValuesKeepTheirText) {
  Put(SharedFile(), "[Q]\r\nData Source=h\r\nPassword=\"'\"\r\nAmbCommandTimeout=\"'\"\r\nApplication Name=\"a;b\"\r\nUser ID='u'\r\n");
  QStringList params;
  ReadAliasParams(QStringLiteral("Q"), params);
  EXPECT_NO_THROW(CheckAliasParams(QStringLiteral("Q"), params));
  // A lone quote is not an integer, so the timeout takes its default of 300.
  EXPECT_EQ(GetAliasCommandTimeout(params), 300);
  QStringList values;
  for (const QString& item : SplitConnectionString(AliasParamsToConnStr(params))) values << ConnectionItemValue(item);
  // Four values come from five parameters because the timeout is left out. The semicolon inside
  // "a;b" does not split the item, and the outer quotes are gone from the values.
  EXPECT_EQ(values, (QStringList{QStringLiteral("h"), QStringLiteral("'"), QStringLiteral("a;b"), QStringLiteral("u")}));
  WriteAliasParams(QStringLiteral("Q"), params);
  QStringList again;
  ReadAliasParams(QStringLiteral("Q"), again);
  params.removeAt(1);  // the password is never written
  EXPECT_EQ(again, params);
}

TEST_F(AliasFileTest, MissingAndEmptyAlias) {
  // The stale entry shows that an empty alias name clears the list without raising an error.
  QStringList params{QStringLiteral("stale")};
  ReadAliasParams(QString(), params);
  EXPECT_TRUE(params.isEmpty());

  Put(SharedFile(), "[Empty]\r\n; no keys\r\n");
  // A section without keys is reported with the same error as a section that does not exist.
  for (const QString& alias : {QStringLiteral("Нет"), QStringLiteral("Empty")}) {
    try {
      ReadAliasParams(alias, params);
      ADD_FAILURE() << "no error for " << alias.toStdString();
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Алиас \"%1\" не найден").arg(alias));
    }
  }
  // With an empty alias name, writing and deleting do nothing, and the file stays the same byte
  // for byte.
  WriteAliasParams(QString(), {QStringLiteral("a=b")});
  DeleteAlias(QString());
  EXPECT_EQ(Get(SharedFile()), QByteArray("[Empty]\r\n; no keys\r\n"));
}

TEST_F(AliasFileTest, ConnectionStringAndTimeouts) {
  // A row gives one parameter list and what the three readers make of it. Timeouts that are
  // missing or not whole numbers, such as "abc" or "1.5", give 300 for commands and 60 for
  // connections, and their names are matched ignoring case.
  struct Row {
    const char* name;
    QStringList params;
    QString connStr;
    int command;
    int connection;
  };
  const Row rows[] = {
      {"data link",
       {QStringLiteral("FILE NAME=/home/u/db.udl"), QStringLiteral("AmbCommandTimeout=10"),
        QStringLiteral("AmbConnectionTimeout=5")},
       QStringLiteral("FILE NAME=/home/u/db.udl"),
       10,
       5},
      {"no timeouts",
       {QStringLiteral("Data Source=h"), QStringLiteral("Initial Catalog=d")},
       QStringLiteral("Data Source=h;Initial Catalog=d"),
       300,
       60},
      {"not integers",
       {QStringLiteral("ambcommandtimeout=abc"), QStringLiteral("User ID=u"),
        QStringLiteral("AMBCONNECTIONTIMEOUT=1.5")},
       QStringLiteral("User ID=u"),
       300,
       60},
      {"empty", {}, QString(), 300, 60},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AliasParamsToConnStr(r.params), r.connStr) << r.name;
    EXPECT_EQ(GetAliasCommandTimeout(r.params), r.command) << r.name;
    EXPECT_EQ(GetAliasConnectionTimeout(r.params), r.connection) << r.name;
  }

  QStringList params{QStringLiteral("ambcommandtimeout=abc"), QStringLiteral("User ID=u")};
  // An existing entry is changed in place and keeps its spelling and position; the connection
  // timeout is absent, so it is appended at the end.
  SetAliasCommandTimeout(45, params);
  SetAliasConnectionTimeout(15, params);
  EXPECT_EQ(params, (QStringList{QStringLiteral("ambcommandtimeout=45"), QStringLiteral("User ID=u"),
                                 QStringLiteral("AmbConnectionTimeout=15")}));
  EXPECT_EQ(GetAliasCommandTimeout(params), 45);
  EXPECT_EQ(GetAliasConnectionTimeout(params), 15);
}

TEST_F(AliasFileTest, VoskUsesTheLocalFileAndNeverWrites) {
  // The switches are words separated by semicolons, and vosk takes effect here as the second of
  // them.
  ProgramSwitches = QStringLiteral("Other;vosk");
  Put(SharedFile(), "[Shared]\r\na=1\r\n");
  // Without a local file the lookup fails with an error; it does not fall back to the shared file,
  // which does hold the alias.
  try {
    AliasExists(QStringLiteral("Shared"));
    ADD_FAILURE() << "no error without a local alias file";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Отсутствует файл алиасов."));
  }
  WriteAliasParams(QStringLiteral("Shared"), {QStringLiteral("a=2")});
  DeleteAlias(QStringLiteral("Shared"));
  EXPECT_EQ(Get(SharedFile()), QByteArray("[Shared]\r\na=1\r\n"));

  Put(LocalFile(), "[Local]\r\nb=2\r\n");
  EXPECT_TRUE(AliasExists(QStringLiteral("Local")));
  EXPECT_FALSE(AliasExists(QStringLiteral("Shared")));
  WriteAliasParams(QStringLiteral("Local"), {QStringLiteral("b=3")});
  DeleteAlias(QStringLiteral("Local"));
  // Even a direct write through AliasesFile leaves the file unchanged in this mode.
  WriteIniValue(AliasesFile(), QStringLiteral("v"), QStringLiteral("Local"), QStringLiteral("c"));
  EXPECT_EQ(Get(LocalFile()), QByteArray("[Local]\r\nb=2\r\n"));
  QString value;
  EXPECT_TRUE(ReadIniValue(AliasesFile(), value, QStringLiteral("local"), QStringLiteral("B")));
  EXPECT_EQ(value, QStringLiteral("2"));
  // The value still held "2" from the previous read; a missing key returns false and clears it.
  EXPECT_FALSE(ReadIniValue(AliasesFile(), value, QStringLiteral("local"), QStringLiteral("none")));
  EXPECT_TRUE(value.isEmpty());
}

TEST_F(AliasFileTest, LocalAliasesPreferTheLocalFileWhenItExists) {
  Put(SharedFile(), "[Shared]\r\na=1\r\n");
  // With this switch a missing local file is no error, and the shared file is used instead.
  ProgramSwitches = QStringLiteral("LocalAliases");
  EXPECT_EQ(AliasesFile().FileName(), SharedFile());

  CloseAliasesFile();
  Put(LocalFile(), "[Local]\r\nb=2\r\n");
  EXPECT_EQ(AliasesFile().FileName(), LocalFile());
  // Unlike under vosk, a write reaches the local file here, and the new key goes to the end of its
  // section.
  WriteIniValue(AliasesFile(), QStringLiteral("v"), QStringLiteral("Local"), QStringLiteral("c"));
  EXPECT_EQ(Get(LocalFile()), QByteArray("[Local]\r\nb=2\r\nc=v\r\n"));

  // Without the word the shared file wins even when a local one exists.
  CloseAliasesFile();
  ProgramSwitches.clear();
  EXPECT_EQ(AliasesFile().FileName(), SharedFile());
}

}  // namespace
