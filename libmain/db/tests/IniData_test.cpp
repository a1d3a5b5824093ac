#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbSqlIniFile.h"
#include "IniData.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program paydoc with its work groups; the user amb_t_admin is "ivanov" (short name).
class IniDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", FDir.path().toLocal8Bit());
    SetSettingsFileBaseName(QStringLiteral("paydoc"));
    ASSERT_TRUE(OpenSettingsStore());
    auto& tdb = amb::test::TestDatabase::Instance();
    FAdmin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    FAdmin->Exec(QStringLiteral(
        "DELETE FROM UsrList; DELETE FROM UsrSet; DELETE FROM DefCmp; DELETE FROM DefIni; DELETE FROM CmpIni;"
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (7, 'amb_t_admin', 'ivanov');"
        "INSERT INTO DefCmp (CmpKey, IsGrp, Name, Path) VALUES (1, '*', 'paydoc', '\\'),"
        " (2, NULL, 'Бухгалтерия', '\\paydoc\\'), (3, ' ', 'Касса', '\\paydoc\\'),"
        " (5, '*', 'stor', '\\');"
        "INSERT INTO DefIni (IsGrp, Path, Name, DefVal, Descr, LongName) VALUES"
        " ('*', '\\', 'Банк', NULL, NULL, 'Банковские настройки'),"
        " (NULL, '\\Банк\\', 'Счет', '1  ', 'Номер счета', 'Счет банка'),"
        " (NULL, '\\Банк\\', 'Лимит', '100', 'Лимит', 'Лимит выдачи'),"
        " (NULL, '\\Склад\\', 'Место', 'A', NULL, NULL);"
        "INSERT INTO CmpIni (FlgApp, AwpName, SctName, ValName, Value) VALUES"
        " (1, 'paydoc', 'Банк', NULL, NULL), (1, 'stor', 'Склад', NULL, NULL),"
        " (2, 'Бухгалтерия', 'Банк', 'Лимит', '500'), (2, 'Касса', 'Банк', 'Лимит', '50')"));
    AmbHooks::ShowMessage = [this](const QString& m) { Messages << m; };
    FDb = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    TIniData::SelectFromStringList = nullptr;
    AmbHooks::ShowMessage = nullptr;
    FreeCurrentDatabase();
    FreeSettingsStore();
    SetSettingsFileBaseName(QString());
    qputenv("XDG_CONFIG_HOME", FOldConfig);
  }
  void Members(const QStringList& Groups) {
    // The default group exists only where a case needs it: trying it tells a non-member so.
    FAdmin->Exec(QStringLiteral("DELETE FROM UsrSet; DELETE FROM DefCmp WHERE CmpKey = 4"));
    if (Groups.contains(QStringLiteral("СТАНДАРТНАЯ")))
      FAdmin->Exec(QStringLiteral("INSERT INTO DefCmp (CmpKey, Name, Path) VALUES (4, 'СТАНДАРТНАЯ', '\\paydoc\\')"));
    for (const QString& g : Groups)
      FAdmin->Exec(QStringLiteral("INSERT INTO UsrSet (SprCode, UsrName, AtrCode) SELECT 100, 'IVANOV', CmpKey "
                                  "FROM DefCmp WHERE Name = '%1'").arg(g));
  }
  QString StoredGroup() {
    return SettingsStore()->ReadString(QStringLiteral("AWP"), QStringLiteral("paydoc.Test"), QStringLiteral("<none>"));
  }
  QTemporaryDir FDir;
  QByteArray FOldConfig;
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
  TAmbDatabase* FDb = nullptr;
  QStringList Messages;
};

}  // namespace

// The work group comes from the store, else "СТАНДАРТНАЯ", else the user's only group (taken
// without a question), else the one the user picks; the choice is kept unless it is the default.
TEST_F(IniDataTest, ResolvesTheWorkGroup) {
  struct Row {
    const char* Case;
    QStringList Groups;
    const char* Stored;  // the store's value before, or null
    int Pick;            // the list choice, -1 none offered
    bool Result;
    const char* Group;
    const char* StoredAfter;
    const char* Limit;
  };
  const Row rows[] = {
      {"only group", {QStringLiteral("Бухгалтерия")}, nullptr, -1, true, "Бухгалтерия", "Бухгалтерия", "500"},
      {"default group first", {QStringLiteral("СТАНДАРТНАЯ"), QStringLiteral("Касса")}, nullptr, -1, true,
       "СТАНДАРТНАЯ", "<none>", "100"},
      {"only the default", {QStringLiteral("СТАНДАРТНАЯ")}, nullptr, -1, true, "СТАНДАРТНАЯ", "<none>", "100"},
      {"stored group", {QStringLiteral("Бухгалтерия"), QStringLiteral("Касса")}, "касса", -1, true, "касса", "касса",
       "50"},
      {"picked from two", {QStringLiteral("Бухгалтерия"), QStringLiteral("Касса")}, nullptr, 1, true, "Касса", "Касса",
       "50"},
      {"stored group left", {QStringLiteral("Касса")}, "Бухгалтерия", -1, true, "Касса", "Касса", "50"},
  };
  for (const Row& row : rows) {
    Members(row.Groups);
    if (row.Stored) SettingsStore()->WriteString(QStringLiteral("AWP"), QStringLiteral("paydoc.Test"), QString::fromUtf8(row.Stored));
    else SettingsStore()->DeleteKey(QStringLiteral("AWP"), QStringLiteral("paydoc.Test"));
    QStringList offered;
    TIniData::SelectFromStringList = [&](const QString& Caption, const QStringList& Lines, int& Index) {
      EXPECT_EQ(Caption, QStringLiteral("Выберите рабочую группу"));
      offered = Lines;
      Index = row.Pick;
      return row.Pick >= 0;
    };
    Messages.clear();
    TIniData data;
    data.SetDatabaseName(FDb->DatabaseName);
    EXPECT_EQ(data.Resolve(QStringLiteral("PAYDOC")), row.Result) << row.Case;
    EXPECT_EQ(data.WorkGroup, QString::fromUtf8(row.Group)) << row.Case;
    EXPECT_EQ(StoredGroup(), QString::fromUtf8(row.StoredAfter)) << row.Case;
    EXPECT_EQ(offered.isEmpty(), row.Pick < 0) << row.Case;
    ASSERT_TRUE(data.Loaded) << row.Case;
    // Bank settings of the executable, sorted by name, with the group's override.
    ASSERT_EQ(data.Count(), 2) << row.Case;
    EXPECT_EQ(data.Item(0)->Name, QStringLiteral("Лимит")) << row.Case;
    EXPECT_EQ(data.Item(0)->Value, QString::fromUtf8(row.Limit)) << row.Case;
    EXPECT_EQ(data.Item(1)->Sect, QStringLiteral("Банк")) << row.Case;
    EXPECT_EQ(data.Item(1)->Value, QStringLiteral("1")) << row.Case;
    EXPECT_EQ(data.Item(1)->Descr, QStringLiteral("Номер счета")) << row.Case;
    EXPECT_EQ(data.Item(1)->SectName, QStringLiteral("Банковские настройки")) << row.Case;
    if (row.Stored && QString::fromUtf8(row.Stored) != QString::fromUtf8(row.Group))
      EXPECT_EQ(Messages.value(0), QStringLiteral("AWP: Пользователь ivanov не является членом рабочей группы: '") +
                                       QString::fromUtf8(row.Stored) + "'.\r\nОбратитесь к Администратору.");
    else
      EXPECT_TRUE(Messages.isEmpty()) << row.Case << Messages.join('|').toStdString();
  }
}

// A user in no group, an unknown executable, a declined choice: false with the message.
TEST_F(IniDataTest, NoWorkGroupIsTold) {
  struct Row {
    const char* Case;
    const char* Exe;
    QStringList Groups;
    const char* Message;
  };
  const Row rows[] = {
      {"no group", "paydoc", {}, "AWP: Пользователь ivanov не входит ни в одну рабочую группу\r\nОбратитесь к Администратору."},
      {"unknown executable", "fund", {QStringLiteral("Касса")},
       "AWP: В системе общей настройки отсутствует описание исполняемого кода: 'fund'.\r\nОбратитесь к Администратору."},
      {"declined", "paydoc", {QStringLiteral("Касса"), QStringLiteral("Бухгалтерия")}, "Не определена рабочая группа."},
      {"no name", "", {}, "AWP: Не определено имя исполняемого кода."},
  };
  TIniData::SelectFromStringList = [](const QString&, const QStringList&, int&) { return false; };
  for (const Row& row : rows) {
    Members(row.Groups);
    Messages.clear();
    TIniData data;
    data.SetDatabaseName(FDb->DatabaseName);
    EXPECT_FALSE(data.Resolve(QString::fromUtf8(row.Exe))) << row.Case;
    EXPECT_EQ(Messages, QStringList{QString::fromUtf8(row.Message)}) << row.Case;
    EXPECT_TRUE(data.WorkGroup.isEmpty()) << row.Case;
    EXPECT_EQ(StoredGroup(), QStringLiteral("<none>")) << row.Case;
    // Quietly without messages.
    Messages.clear();
    TIniData quiet;
    quiet.ShowMessages = false;
    quiet.SetDatabaseName(FDb->DatabaseName);
    EXPECT_FALSE(quiet.Resolve(QString::fromUtf8(row.Exe))) << row.Case;
    EXPECT_TRUE(Messages.isEmpty()) << row.Case;
  }
}

// The database's own object is bound at connect and answers after a missing table quietly.
TEST_F(IniDataTest, BoundAtConnectAndFailuresAreTold) {
  Members({QStringLiteral("Касса")});
  TIniData& data = FDb->GetIniData();
  EXPECT_TRUE(data.DatabaseMode);
  EXPECT_EQ(data.DatabaseName, FDb->DatabaseName);
  EXPECT_EQ(&data, &FDb->GetIniData());
  EXPECT_TRUE(data.Resolve(QStringLiteral("paydoc")));
  EXPECT_EQ(data.WorkGroup, QStringLiteral("Касса"));
  // Loaded: answers at once, even when the tables are gone.
  FAdmin->Exec(QStringLiteral("ALTER TABLE DefIni RENAME TO DefIni_"));
  EXPECT_TRUE(data.Resolve(QStringLiteral("paydoc")));
  data.Loaded = false;
  EXPECT_FALSE(data.Load());
  EXPECT_EQ(Messages.value(0), QStringLiteral("Невозможно прочитать настройки AWP (таблицы DefIni, CmpIni).\r\n"
                                              "Обратитесь к Администратору."));
  FAdmin->Exec(QStringLiteral("ALTER TABLE DefIni_ RENAME TO DefIni"));
  EXPECT_TRUE(data.Load());
  EXPECT_EQ(data.Count(), 2);
}

// Without a database the work group is "LocalAwp" and the list stays empty.
TEST(IniData, WithoutADatabase) {
  TIniData data;
  data.SetExecutable(QString());
  EXPECT_TRUE(data.Executable.isEmpty());
  data.SetExecutable(QStringLiteral("paydoc"));
  EXPECT_EQ(data.Executable, QStringLiteral("paydoc"));
  data.SetWorkGroup(QString());
  EXPECT_EQ(data.WorkGroup, QStringLiteral("LocalAwp"));
  EXPECT_TRUE(data.Loaded);
  EXPECT_EQ(data.Count(), 0);
  EXPECT_FALSE(data.ChooseWorkGroup());
  data.SetWorkGroup(QStringLiteral("Касса"));
  EXPECT_EQ(data.WorkGroup, QStringLiteral("Касса"));
}
