// The estimates sections: the value sets of the per-user file, the rights of the four kinds of
// documents and the stock switch, and the shared settings' defaults.
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "ShellSettings.h"
#include "SmFixture.h"
#include "SmSection.h"

#include <QtCore/QTemporaryDir>

namespace {

// Gives each test its own empty user settings file in a temporary directory, so values saved by
// one test cannot reach another.
class SmSectionTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    User = std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/stor.usr"));
    SetShellUserSettingsFile(User.get());
  }
  void TearDown() override {
    // The shell is handed a plain pointer while the fixture owns the file, so the shell lets go of
    // it before it is destroyed.
    SetShellUserSettingsFile(nullptr);
    User.reset();
    SmFixture::TearDown();
  }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> User;
};

TEST_F(SmSectionTest, ValueSets) {
  // Groups are split by ";", section numbers by "," and the value follows "-". A later group
  // overrides an earlier one, so "4-0.5;4-0.7" leaves 0.7. Values are rounded to four decimals,
  // 0.123456 to 0.1235. A trailing ";" is accepted, but an empty group in the middle is not, nor
  // is a comma inside a value.
  struct {
    const char* Text;
    bool Ok;
    const char* Lines;  // of the list after the parse, joined by ","
  } cases[] = {
      {"1,2-1;4-0.5", true, "1=1,2=1,4=0.5"},
      {"4-0.5;4-0.7", true, "4=0.7"},
      {"3- 1.5 ;", true, "3=1.5"},
      {"2-2.5", true, "2=2.5"},
      {"1-0.123456", true, "1=0.1235"},
      {"1,2 1", false, ""},
      {"a-1", false, ""},
      {"1-x", false, ""},
      {"3-1,5", false, ""},
      {"1-1;;2-2", false, ""},
  };
  TSmSection section;
  QStringList hints;
  AmbHooks::ShowMessage = [&](const QString& T) { hints << T; };
  for (const auto& c : cases) {
    section.ListWrkCft.clear();
    hints.clear();
    EXPECT_EQ(section.ParseSectionValues(section.ListWrkCft, QString::fromUtf8(c.Text), true, true), c.Ok) << c.Text;
    // The list was emptied before the call, so an empty result also shows that a rejected text
    // leaves none of its valid groups behind: "1-1;;2-2" does not add section 1.
    EXPECT_EQ(section.ListWrkCft.join(','), QString::fromUtf8(c.Lines)) << c.Text;
    EXPECT_EQ(hints.size(), c.Ok ? 0 : 1) << c.Text;
  }
  AmbHooks::ShowMessage = nullptr;
  // The last case is a rejected one, so its hint is still in the list after the loop.
  EXPECT_EQ(hints.value(0), QStringLiteral("Используйте при вводе: номеров разделов \",\", значений \"-\", разделении групп \";\"\r\n"
                                           "Например 1,2-1;4-0.5 или 4-0.5"));

  // The default serves sections missing from the list: 4 has its own 0.5, while 3 falls back to
  // 1.25.
  section.DefaultWrkCft = 1.25;
  ASSERT_TRUE(section.ParseSectionValues(section.ListWrkCft, "1,2-1;4-0.5", false, true));
  EXPECT_EQ(section.GetWorkCoefficient(4), 0.5);
  EXPECT_EQ(section.GetWorkCoefficient(3), 1.25);
  // The text is saved as typed, not as the parsed list. The "-" is the answer for a missing entry.
  EXPECT_EQ(User->ReadString("IssueSet", "ListWrkCft", "-"), "1,2-1;4-0.5");
  // A blank text is valid: it clears the list, and the saved entry then reads back as missing.
  ASSERT_TRUE(section.ParseSectionValues(section.ListWrkCft, "  ", false, true));
  EXPECT_EQ(User->ReadString("IssueSet", "ListWrkCft", "-"), "-");
  EXPECT_TRUE(section.ListWrkCft.isEmpty());

  // Types are whole numbers of at least the default 1: the entry 2.5 is accepted by the parser but
  // read as 1, as is section 9, which has no entry.
  ASSERT_TRUE(section.ParseSectionValues(section.ListWrkType, "2-2.5;3-4", false, true));
  EXPECT_EQ(section.GetWorkType(2), 1);
  EXPECT_EQ(section.GetWorkType(3), 4);
  EXPECT_EQ(section.GetWorkType(9), 1);
}

TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  // Rights hang below a group, which the first call creates and later calls find again, so that
  // both rights of the test end up under the same one.
  TUsrRight* group = Rights.FindByName(QStringLiteral("Сметы"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(QStringLiteral("Сметы"), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(QString::fromUtf8(Name), false, 0, QString::fromUtf8(VarList), QString::fromUtf8(Value), QString());
  return r;
}

TEST_F(SmSectionTest, RightsAndStock) {
  TSmSection section;
  TActionSet view;
  // Bit 4 is viewing, the only right a new section starts with.
  view.set(4);
  EXPECT_EQ(section.CntRights, view);
  EXPECT_EQ(section.TmplRights, view);

  TUsrRights rights;
  AddRight(rights, "Сметы", 3, "Просмотр;Добавление;Изменение;Удаление;Печать", "Просмотр;Добавление");
  AddRight(rights, "Работаем с stor", 1, "", "1");
  WorkWithStock = false;
  section.ApplyRights(rights);
  // The contracts began with viewing, so an empty set proves that applying rights replaces the
  // default and does not keep it when the right is absent.
  EXPECT_EQ(section.CntRights, TActionSet()) << "a missing right gives no access";
  // The value names viewing and adding, which set bits 4 and 1.
  EXPECT_TRUE(section.SmRights.test(1) && section.SmRights.test(4));
  EXPECT_TRUE(WorkWithStock) << "the right and the table storcard";

  // The right still says 1, but without the table the switch must go off, so both conditions are
  // needed.
  Admin->Exec("ALTER TABLE storcard RENAME TO storcard_away");
  section.ApplyRights(rights);
  EXPECT_FALSE(WorkWithStock);
  // The table gets its name back at once, because the tests share the database.
  Admin->Exec("ALTER TABLE storcard_away RENAME TO storcard");
  WorkWithStock = true;
  TUsrRights none;
  section.ApplyRights(none);
  EXPECT_TRUE(WorkWithStock) << "a missing right leaves the switch";
  // The switch is global, so it is put back to off for the tests that follow.
  WorkWithStock = false;
}

TEST_F(SmSectionTest, SharedSettingsAndTheirDefaults) {
  TSMSqlSection sql;
  sql.SetSectionName(kSmSqlSectionName);
  sql.SetDatabase(CurrentDatabase());
  // No rows are stored for the section yet, and loading still succeeds with zeros and empty texts.
  ASSERT_TRUE(sql.LoadSettings());
  EXPECT_EQ(sql.FieldByName("SMWithMach")->GetAsInteger(), 0);
  EXPECT_EQ(sql.FieldByName("WRKPLACE")->GetAsString(), "");
  EXPECT_EQ(sql.FieldByName("NSPRate")->GetAsFloat(), 0);
  Admin->Exec("INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Estimate', 'SMWithMach', '1'), ('Estimate', 'NSPRate', '18.5'),"
              " ('Estimate', 'WRKPLACE', 'Склад 2'), ('Other', 'DEFTYPECODE', '9')");
  // A second object is loaded after the insert, so its values come from the table and not from the
  // first load.
  TSMSqlSection again;
  again.SetSectionName(kSmSqlSectionName);
  again.SetDatabase(CurrentDatabase());
  ASSERT_TRUE(again.LoadSettings());
  EXPECT_EQ(again.FieldByName("SMWithMach")->GetAsInteger(), 1);
  EXPECT_EQ(again.FieldByName("NSPRate")->GetAsFloat(), 18.5);
  EXPECT_EQ(again.FieldByName("WRKPLACE")->GetAsString(), "Склад 2");
  // DEFTYPECODE is stored only under another section name, so it must be ignored and the default 0
  // stay.
  EXPECT_EQ(again.FieldByName("DEFTYPECODE")->GetAsInteger(), 0);
}

}  // namespace
