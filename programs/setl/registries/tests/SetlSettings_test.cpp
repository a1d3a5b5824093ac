// The e-payment settings: the commission arithmetic (in code and in SQL), the sections "Setl"
// and "AllSetl" over AgrParStr and the per-computer store, the rights and the settings window.
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "AmbDatabase.h"
#include "TestQueries.h"
#include "MoneyWords.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FltField.h"
#include "FormIniSetl.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SetlArm.h"
#include "SetlRecords.h"
#include "SetlRef.h"
#include "SetlRight.h"
#include "SetlSection.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the e-payment commissions from the bare arithmetic up to the SQL, the stored percents and
// the windows that edit them. The tests on the fixture start from emptied AgrParStr and AmbIniFile
// tables, an open current database and settings store, and a new arm made current. A test writes
// rows, adds a section to that arm and calls LoadSettings; only then does it read fields, run
// commission code or open a window, because those work from the loaded values. Results are mostly
// read back by SQL, so a check sees what reached the database and not just what a section holds in
// memory.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The example written with "."; the window shows the user's decimal separator.
QString Shown(const char* Text) {
  // 0.5 formatted with one decimal has the separator as its second character, so at(1) picks it
  // out whatever the locale uses.
  const QChar sep = FormatFloat(QStringLiteral("0.0"), 0.5).at(1);
  return QString::fromUtf8(Text).replace(QLatin1Char('.'), sep);
}

// Both directions work in two steps, the second on the result of the first. Outgoing divides: 220
// / 0.95 = 231.58, which adds 11.58, then 231.58 / 0.98 = 236.31, which adds 4.73. Incoming
// multiplies: 2 % of 250 is 5, then 3 % of the remaining 245 is 7.35, leaving 237.65. Text that is
// not a number gives an empty example, while "0" is a valid sum.
TEST(SetlCommission, ExampleTexts) {
  const struct {
    const char* Sum;
    double Fgup, Town;
    const char* Out;
  } outgoing[] = {
      {"220", 5, 2, "220+11.58+4.73=236.31"},
      {"220", 100, 2, "220+0+4.49=224.49"},   // 100 % adds nothing
      {"220", 5, 100, "220+11.58+0=231.58"},
      {"220", 0, 0, "220+0+0=220"},
      {"0", 5, 2, "0+0+0=0"},
      {"220.456", 0, 0, "220.46+0+0=220.46"},  // the example sum is rounded first
      {"abc", 5, 2, ""},
      {"", 5, 2, ""},
  };
  for (const auto& c : outgoing) EXPECT_EQ(OutgoingExampleText(U(c.Sum), c.Fgup, c.Town), Shown(c.Out)) << c.Sum;
  const struct {
    const char* Sum;
    // The percents come in the opposite order to the outgoing table, Town before Fgup, because the
    // incoming functions take off the town percent first.
    double Town, Fgup;
    const char* In;
  } incoming[] = {
      {"250", 2, 3, "250-5-7.35=237.65"},
      {"250", 0, 3, "250-0-7.5=242.5"},
      {"250", 0, 0, "250-0-0=250"},
      {"x", 2, 3, ""},
  };
  for (const auto& c : incoming) EXPECT_EQ(IncomingExampleText(U(c.Sum), c.Town, c.Fgup), Shown(c.In)) << c.Sum;
  // The same 250 example as amounts: the text above is formatted, so this checks that the parts
  // themselves are exact.
  const TIncomingCommission in = IncomingCommission(Currency::FromInt(250), 2, 3);
  EXPECT_EQ(in.Transfer, Currency::FromInt(5));
  EXPECT_EQ(in.Servicing, Currency::Parse(QStringLiteral("7.35")));
  EXPECT_EQ(in.Net, Currency::Parse(QStringLiteral("237.65")));
}

class SetlSettingsTest : public ::testing::Test {
protected:
  // The tables are emptied before anything is opened, so no setting left by an earlier test can be
  // picked up. The settings store is opened only once there is a current database, and the arm is
  // made current so that free functions such as SetlSection() find the sections added to it.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("DELETE FROM AgrParStr; DELETE FROM AmbIniFile;"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    // The arm goes first because its sections were given Db; the database they work on is released
    // last, after the places and the settings store.
    Arm.reset();
    PlaceList().Clear();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Returns a section that is open but not yet loaded: callers still have to call LoadSettings
  // before the fields mean anything. The arm creates it, so a test never deletes the pointer.
  TSetlSection* Section(const QString& Name) {
    // The cast holds because the class handed to AddSection is TSetlSection itself.
    auto* s = static_cast<TSetlSection*>(Arm->AddSection(ArmSectionClass<TSetlSection>(), Name));
    s->SetDatabase(Db);
    s->Open();
    return s;
  }
  QString Scalar(const QString& Sql) { return amb::test::CurrentScalar(Sql); }
  // The three texts go between quotes as they are, so they must be plain Latin text without an
  // apostrophe. The row is written by the admin connection, and a section sees it at its next
  // LoadSettings.
  void Put(const char* Section, const char* Name, const char* Value) {
    Admin->Exec(QStringLiteral("INSERT INTO AgrParStr (Section, Name, Value) VALUES ('%1','%2','%3')")
                    .arg(QLatin1String(Section), QLatin1String(Name), QLatin1String(Value)));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

// The gross-up in SQL gives the sums the settings window shows.
TEST_F(SetlSettingsTest, CommissionSqlMatchesTheExample) {
  // A run that stopped early may have left the table behind, hence the drop first. The admin
  // connection owns it while the query under test runs on the current database, so the rights are
  // granted to PUBLIC.
  Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS setl_gross; CREATE TABLE setl_gross (n INT, s NUMERIC(19,4));"
                             "GRANT ALL ON setl_gross TO PUBLIC;"
                             "INSERT INTO setl_gross VALUES (1, 220), (2, 0), (3, 1234.56), (4, 0.01)"));
  // A percent with three decimals shows whether digits are lost on the way into the SQL text.
  const double fgup = 5.125, town = 2;
  const QStringList sql = OutgoingCommissionSql(QStringLiteral("setl_gross"), QStringLiteral("s"), fgup, town);
  // One statement for each percent that has an effect; both do here.
  ASSERT_EQ(sql.size(), 2);
  // SQL needs a point in the number even where the user's separator is a comma.
  EXPECT_TRUE(sql[0].contains(QStringLiteral("5.125"))) << sql[0].toStdString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The statements run in list order, since the second has to divide the sum the first has already
  // raised.
  RunQueryLines(&q, false, sql);
  // Row by row, the sum left in the table must equal the base plus both parts worked out in code.
  // For 220 that is 220 / 0.94875 = 231.88, then 231.88 / 0.98 = 236.61. The zero row has to stay
  // zero, and the smallest sum shows whether SQL and code round alike.
  for (const auto& [n, sum] : {std::pair{1, "220"}, std::pair{2, "0"}, std::pair{3, "1234.56"}, std::pair{4, "0.01"}}) {
    const Currency s = Currency::Parse(QLatin1String(sum));
    const TOutgoingCommission c = OutgoingCommission(s, fgup, town);
    EXPECT_EQ(Currency::Parse(Scalar(QStringLiteral("SELECT s FROM setl_gross WHERE n=%1").arg(n))),
              s + c.Servicing + c.Transfer)
        << sum;
  }
  // 0 % and 100 % both add nothing, so no statement is produced and the list can be empty.
  EXPECT_TRUE(OutgoingCommissionSql(QStringLiteral("t"), QStringLiteral("c"), 0, 100).isEmpty());
  // AddOutgoingCommissionSql takes the percents of "Setl".
  Put("Setl", "OuPrcFGUP", "5");
  Put("Setl", "OuPrcTown", "2");
  // The percents are taken from the loaded section, not from the table, so the rows just written
  // count only after this call.
  ASSERT_TRUE(Section(kSetlSectionName)->LoadSettings());
  // The rows already carry the first commission; they go back to 220 so that the next one is not
  // applied on top of it.
  Admin->Exec(QStringLiteral("UPDATE setl_gross SET s=220"));
  AddOutgoingCommissionSql(&q, QStringLiteral("setl_gross"), QStringLiteral("s"));
  // Four equal rows, so a quarter of the total is the value of one: 220 at 5 % and 2 % gives
  // 236.31.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(s)/4 FROM setl_gross")), Shown("236.31"));
  Admin->Exec(QStringLiteral("DROP TABLE setl_gross"));
}

// Defaults of a load, the two stores, a save round trip, and the place probe.
TEST_F(SetlSettingsTest, LoadAndSaveTheSections) {
  // An empty ExtLoad and a zero TimeOut stand for "not set" and must load as "txt" and 50000,
  // while the values given to "AllSetl" below are kept as they are.
  Put("Setl", "ExtLoad", "");
  Put("Setl", "TimeOut", "0");
  Put("Setl", "InPrcTown", "2");
  Put("Setl", "Analitic", "1");
  Put("AllSetl", "ExtLoad", "dbf");
  Put("AllSetl", "TimeOut", "700");
  // Export lives in the per-computer store, not in AgrParStr, and is written under "Setl" alone,
  // so "AllSetl" must load it as empty.
  SettingsStore()->WriteString(QStringLiteral("Setl"), QStringLiteral("Export"), QStringLiteral("/tmp/out"));
  TSetlSection* setl = Section(kSetlSectionName);
  TSetlSection* all = Section(kAllSetlSectionName);
  ASSERT_TRUE(setl->LoadSettings());
  ASSERT_TRUE(all->LoadSettings());
  EXPECT_EQ(setl->TextField(QStringLiteral("ExtLoad")), QStringLiteral("txt"));
  EXPECT_EQ(setl->IntField(QStringLiteral("TimeOut")), 50000);
  EXPECT_EQ(setl->FloatField(QStringLiteral("InPrcTown")), 2.0);
  EXPECT_EQ(setl->TextField(QStringLiteral("Export")), QStringLiteral("/tmp/out"));
  EXPECT_TRUE(setl->HasPlace());
  EXPECT_EQ(setl->IntField(QStringLiteral("Analitic")), 1);
  // Filling in defaults during a load does not count as a change by the user.
  EXPECT_FALSE(setl->Modified());
  EXPECT_EQ(all->TextField(QStringLiteral("ExtLoad")), QStringLiteral("dbf"));
  EXPECT_EQ(all->IntField(QStringLiteral("TimeOut")), 700);
  EXPECT_EQ(all->TextField(QStringLiteral("Export")), QString());
  EXPECT_TRUE(setl->HasSysKind());
  // The free functions find the sections by name in the current arm and must give the very objects
  // added above.
  EXPECT_EQ(SetlSection(), setl);
  EXPECT_EQ(AllSetlSection(), all);

  // One field for each destination: Import goes to the per-computer store, the percent and the
  // host to AgrParStr.
  setl->FieldByName(QStringLiteral("Import"))->SetAsText(QStringLiteral("/tmp/in"));
  setl->FieldByName(QStringLiteral("OuPrcFGUP"))->SetAsFloat(5.5);
  setl->FieldByName(QStringLiteral("Host"))->SetAsText(QStringLiteral("sync.local"));
  EXPECT_TRUE(setl->Modified());
  setl->SaveSettings();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Value FROM AgrParStr WHERE Section='Setl' AND Name='Host'")), QStringLiteral("sync.local"));
  // The paths must not leak into the shared table, where other computers would read them.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AgrParStr WHERE Section='Setl' AND Name IN ('Export','Import')")),
            QStringLiteral("0"));
  // Saving "Setl" leaves the other section's rows alone: just ExtLoad and TimeOut, as put in at
  // the start.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AgrParStr WHERE Section='AllSetl'")), QStringLiteral("2"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Setl"), QStringLiteral("Import"), QString()), QStringLiteral("/tmp/in"));
  // A section of another name has never held the saved values. Once the rows are renamed to it,
  // whatever it loads can only have come from the database.
  TSetlSection* again = Section(QStringLiteral("SETL2"));
  Admin->Exec(QStringLiteral("UPDATE AgrParStr SET Section='SETL2' WHERE Section='Setl'"));
  ASSERT_TRUE(again->LoadSettings());
  EXPECT_EQ(again->FloatField(QStringLiteral("OuPrcFGUP")), 5.5);
  EXPECT_EQ(again->TextField(QStringLiteral("ExtLoad")), QStringLiteral("txt"));

  // Without the column Place the split by place is off and the place filter is locked.
  Admin->Exec(QStringLiteral("UPDATE AgrParStr SET Section='Setl' WHERE Section='SETL2';"
                             "UPDATE AgrParStr SET Value='1' WHERE Section='Setl' AND Name='Analitic';"
                             "ALTER TABLE AgrBnk DROP COLUMN Place"));
  // The column is probed during a load, so dropping it shows only after this call. The stored 1
  // for Analitic must then come out as 0.
  ASSERT_TRUE(setl->LoadSettings());
  EXPECT_FALSE(setl->HasPlace());
  EXPECT_EQ(setl->IntField(QStringLiteral("Analitic")), 0);
  (new TBilPlace(&PlaceList(), QStringLiteral("flat")))->SetPayerRef(2);
  // A place that would otherwise be offered has just been added, so the lock must come from the
  // missing column and not from an empty list.
  TFltField locked;
  FillPlaceFilter(&locked);
  EXPECT_FALSE(locked.UsrEdit);
  // Other tests share this database and need the column; RegistryRecords, for one, looks for Place
  // in the line record.
  Admin->Exec(QStringLiteral("ALTER TABLE AgrBnk ADD COLUMN Place VARCHAR(8) NULL"));
}

// Only places of individuals are offered, as "caption=Id".
TEST_F(SetlSettingsTest, PlaceFilterOffersPlacesOfIndividuals) {
  ASSERT_TRUE(Section(kSetlSectionName)->LoadSettings());
  // Payer 1 must be left out and payer 2 offered, so "guard" is missing from the expected list and
  // the other two keep the order in which they were added.
  for (const auto& [id, payer] : {std::pair{"guard", 1}, std::pair{"flat", 2}, std::pair{"errflat", 2}}) {
    // The place is handed to the list at construction, and PlaceList().Clear() removes it again.
    auto* p = new TBilPlace(&PlaceList(), QLatin1String(id));
    p->SetCaption(QStringLiteral("C-") + QLatin1String(id));
    p->SetPayerRef(payer);
  }
  TFltField f;
  FillPlaceFilter(&f);
  EXPECT_EQ(f.ChoiceList, QStringList({QStringLiteral("C-flat=flat"), QStringLiteral("C-errflat=errflat")}));
  EXPECT_TRUE(f.UsrEdit);
  PlaceList().Clear();
  // With no place to choose from, the filter is locked even though the column exists.
  TFltField none;
  FillPlaceFilter(&none);
  EXPECT_FALSE(none.UsrEdit);
}

// Adds one right under the group "Договорная", making the group on first use, so several calls on
// the same Rights share it. VarList holds the possible values separated by ";". Value holds the
// granted ones: several of them for kind 3, a single level for kind 2.
void AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(U("Договорная"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U("Договорная"), true, 0, QString(), QString(), QString());
  }
  group->SubRights().AddKind(Kind)->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
}

// Each load of the rights sets the flags anew: a right taken away is gone.
TEST(SetlRight, FollowsEveryLoad) {
  const char* vars = "Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт";
  TSetlRight r;
  TActionSet view;
  view.set(4);
  // Before any load the right already allows viewing, which is bit 4, and nothing else.
  EXPECT_EQ(r.Actions, view);
  TUsrRights full;
  AddRight(full, "Электронные платежи", 3, vars, "Просмотр;Изменение;Настройка;Импорт;Экспорт");
  r.Load(full);
  EXPECT_TRUE(r.Actions.test(4));
  // "Изменение" is granted and sets bit 2; "Добавление" is not, so bit 1 stays clear.
  EXPECT_TRUE(r.Actions.test(2));
  EXPECT_FALSE(r.Actions.test(1));
  EXPECT_TRUE(r.CanSetup);
  EXPECT_TRUE(r.CanImport);
  EXPECT_TRUE(r.CanExport);
  TUsrRights less;
  AddRight(less, "Электронные платежи", 3, vars, "Просмотр;Импорт");
  // The same object is loaded again with a shorter list: setup, export and bit 2 must go, while
  // import, still listed, stays.
  r.Load(less);
  EXPECT_FALSE(r.CanSetup);
  EXPECT_TRUE(r.CanImport);
  EXPECT_FALSE(r.CanExport);
  EXPECT_FALSE(r.Actions.test(2));
  // A level right gives actions but none of the flags; no right at all gives view alone.
  TUsrRights level;
  AddRight(level, "Электронные платежи", 2, "Нет;Просмотр;Изменение", "Изменение");
  r.Load(level);
  EXPECT_TRUE(r.Actions.test(1));
  EXPECT_FALSE(r.CanImport);
  TUsrRights none;
  // A load that finds no matching right falls back to the initial state and does not keep the
  // actions of the level right before it.
  r.Load(none);
  EXPECT_EQ(r.Actions, view);
  EXPECT_EQ(SetlRights(), SetlRights());
}

// The window shows the examples from the stored percents, follows typing, and copies back on OK.
TEST_F(SetlSettingsTest, SettingsWindow) {
  Put("Setl", "OuPrcFGUP", "5");
  Put("Setl", "OuPrcTown", "2");
  Put("Setl", "InPrcTown", "2");
  Put("Setl", "InPrcFGUP", "3");
  Put("Setl", "PayType", "7");
  Put("Setl", "Type", "1");
  Put("Setl", "Service", "3");
  // The settings hold the shifr, not the code: Service 3 leads to row 9102 and the name "Охрана
  // квартир". Deleting the two codes first lets the test run again on the same database.
  Admin->Exec(U("DELETE FROM reference WHERE code IN (9101, 9102);"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES"
                " (9101, 'EPType', '1', 'Городская система', 0), (9102, 'EPServic', '3', 'Охрана квартир', 0)"));
  TSetlSection* setl = Section(kSetlSectionName);
  ASSERT_TRUE(setl->LoadSettings());
  {
    // The window is closed by the end of this block without OK, so nothing typed into it is
    // stored.
    TformIniSetl form;
    form.Setup(setl);
    EXPECT_EQ(form.windowTitle(), U("Настройка"));
    EXPECT_EQ(form.LOutExample->text(), Shown("220+11.58+4.73=236.31"));
    EXPECT_EQ(form.LInExample->text(), Shown("250-5-7.35=237.65"));
    EXPECT_EQ(form.EExtLoad->text(), QStringLiteral("txt"));
    // isHidden is asked because isVisible would also be false while the window itself has not been
    // shown.
    EXPECT_FALSE(form.CbAnalitic->isHidden());
    // The registry type is edited by its shifr.
    EXPECT_EQ(form.EType->text(), QStringLiteral("1"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("EServiceName"))->text(), U("Охрана квартир"));
    EXPECT_TRUE(form.PErrFlat->isHidden());
    ASSERT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/setl_settings.png")));
    // The selection makes the typed text replace the old percent instead of joining it.
    form.EOuPrcFGUP->selectAll();
    amb::test::typeText(form.EOuPrcFGUP, QStringLiteral("100"));
    EXPECT_EQ(form.LOutExample->text(), Shown("220+0+4.49=224.49"));
    // The text is set without key presses, and the example must still follow; a sum that is not a
    // number blanks it.
    form.EAccrued->setText(QStringLiteral("сто"));
    EXPECT_EQ(form.LOutExample->text(), QString());
    // Switching the split on fills the false-alarm kind from the guard kind.
    form.CbAnalitic->click();
    EXPECT_FALSE(form.PErrFlat->isHidden());
    // The guard kind loaded from PayType is 7, and the false-alarm kind was never stored, so the 7
    // can only have been copied.
    EXPECT_EQ(form.Rec().FieldByName(QStringLiteral("PayTypeErrFlat"))->GetAsInteger(), 7);
  }
  // Configure does not return until its window closes, so the handler that types and presses OK
  // has to be in place before the call.
  amb::test::onModal([](QWidget* w) {
    auto* form = qobject_cast<TformIniAllSetl*>(w);
    ASSERT_NE(form, nullptr);
    form->EExtLoad->setFocus();
    form->EExtLoad->selectAll();
    amb::test::typeText(form->EExtLoad, QStringLiteral("csv"));
    form->BtnOk->click();
  });
  TSetlSection* all = Section(kAllSetlSectionName);
  ASSERT_TRUE(all->LoadSettings());
  EXPECT_TRUE(all->Configure());
  // "AllSetl" had no rows in this test, so the save has to create the row, not just update one.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Value FROM AgrParStr WHERE Section='AllSetl' AND Name='ExtLoad'")), QStringLiteral("csv"));
  // Two calls must give the same reference object, not a new one each time.
  EXPECT_EQ(RegistryTypeRef(), RegistryTypeRef());
  EXPECT_NE(dynamic_cast<TSetlRef*>(ServiceRef()), nullptr);
}

}  // namespace

namespace {

// A percent beyond 0..100 turns the gross-up into a negative sum: OK refuses it and the window
// stays open; 0 and 100 are kept.
TEST_F(SetlSettingsTest, PercentsOutsideZeroToHundredAreRefused) {
  // With 150 the gross-up would be 220 / (1 - 1.5) = -440; with -5 it would be 220 / 1.05 =
  // 209.52, a commission below zero. The two bounds themselves are valid and mean no commission.
  const struct {
    const char* Typed;
    bool Saved;
  } cases[] = {{"150", false}, {"-5", false}, {"100", true}, {"0", true}};
  TSetlSection* setl = Section(kSetlSectionName);
  for (const auto& c : cases) {
    // Each case starts from a stored 2, so a refused value can be told from a saved one.
    Admin->Exec(QStringLiteral("DELETE FROM AgrParStr"));
    Put("Setl", "OuPrcTown", "2");
    ASSERT_TRUE(setl->LoadSettings());
    amb::test::ScriptedPrompter prompter;
    // The message box appears only on a refusal, so an answer is prepared for those cases alone.
    if (!c.Saved) prompter.Answer(IDOK);
    bool stayedOpen = false;
    amb::test::onModal([&](QWidget* w) {
      auto* form = qobject_cast<TformIniSetl*>(w);
      ASSERT_NE(form, nullptr);
      form->EOuPrcTown->setFocus();
      form->EOuPrcTown->selectAll();
      amb::test::typeText(form->EOuPrcTown, U(c.Typed));
      form->BtnOk->click();
      // After a refusal the click returns with the window still open; it must then be cancelled,
      // or Configure would never return.
      stayedOpen = form->isVisible();
      if (stayedOpen) form->BtnCancel->click();
    });
    EXPECT_EQ(setl->Configure(), c.Saved) << c.Typed;
    EXPECT_EQ(stayedOpen, !c.Saved) << c.Typed;
    EXPECT_EQ(prompter.Texts().join(QString()).contains(U("Недопустимое значение!")), !c.Saved) << c.Typed;
    // A refused percent must leave the stored 2 untouched.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value FROM AgrParStr WHERE Section='Setl' AND Name='OuPrcTown'")),
              c.Saved ? U(c.Typed) : QStringLiteral("2"))
        << c.Typed;
  }
}

}  // namespace

namespace {

// The four records know the optional columns and read the new key back after an insert.
TEST_F(SetlSettingsTest, RegistryRecords) {
  // The records are built without naming a database, so they rely on the current one opened by
  // SetUp.
  TSetlHdrRec hdr;
  EXPECT_NE(hdr.FindField(QStringLiteral("ReeNum")), nullptr);
  EXPECT_NE(hdr.FindField(QStringLiteral("SysKind")), nullptr);
  hdr.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
  hdr.FieldByName(QStringLiteral("ReeNum"))->SetAsText(QStringLiteral("R-1"));
  ASSERT_TRUE(hdr.Insert());
  // i_key was not set before the insert, so a positive value here came back from the database; the
  // query below proves that it points to the new row.
  const int key = hdr.FieldByName(QStringLiteral("i_key"))->GetAsInteger();
  EXPECT_GT(key, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ReeNum FROM AgrBnkHdr WHERE i_key=%1").arg(key)), QStringLiteral("R-1"));
  TSetlRec line;
  for (const char* f : {"Place", "DatePay", "NumPay"}) EXPECT_NE(line.FindField(QLatin1String(f)), nullptr) << f;
  TAgrElPayHdrRec elHdr;
  EXPECT_NE(elHdr.FindField(QStringLiteral("CouCode")), nullptr);
  // SysKind belongs to the header of the other pair of tables; a record must not report a column
  // its own table lacks.
  EXPECT_EQ(elHdr.FindField(QStringLiteral("SysKind")), nullptr);
  TAgrElPayLstRec elLine;
  elLine.FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(key);
  elLine.FieldByName(QStringLiteral("Phonesms"))->SetAsText(QStringLiteral("+7 900 000-00-00"));
  ASSERT_TRUE(elLine.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Phonesms FROM AgrElPayLst WHERE i_key=%1")
                       .arg(elLine.FieldByName(QStringLiteral("i_key"))->GetAsInteger())),
            QStringLiteral("+7 900 000-00-00"));
}

}  // namespace

namespace {

// The start reads the enterprise-database mark and the district from AmbIniFile.
TEST(SetlArm, ReadsItsParameters) {
  auto admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  admin->Exec(QStringLiteral("DELETE FROM AmbIniFile"));
  amb::test::OpenCurrentOnTest();
  {
    // The arm lives in its own block so that it is gone before the current database is freed.
    TSetlArm arm;
    arm.SetAsCurrent();
    arm.AddSection(ArmSectionClass<TSetlSection>(), kSetlSectionName);
    arm.AddSection(ArmSectionClass<TSetlSection>(), kAllSetlSectionName);
    EXPECT_EQ(CurrentSetlArm(), &arm);
    // Missing rows give false and 0. The mark is trimmed and must then be exactly "1": " 1 "
    // counts, "11" does not. A branch that is empty or not a number reads as 0.
    const struct {
      const char *FGUP, *Branch;
      bool FGUPBase;
      int BranchNo;
    } cases[] = {{nullptr, nullptr, false, 0}, {" 1 ", "7", true, 7}, {"0", "x", false, 0}, {"11", "", false, 0}};
    for (const auto& c : cases) {
      admin->Exec(QStringLiteral("DELETE FROM AmbIniFile"));
      // A null mark means that neither row is written, so that case tests the defaults.
      if (c.FGUP)
        admin->Exec(QStringLiteral("INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Setl','FGUPBase','%1'),"
                                   " ('Invoice','Branch','%2')")
                        .arg(QLatin1String(c.FGUP), QLatin1String(c.Branch)));
      // The same arm is read again for each case, so the true and 7 of the second case must not
      // survive into the third.
      arm.ReadSetlParameters();
      EXPECT_EQ(arm.FGUPBase(), c.FGUPBase) << (c.FGUP ? c.FGUP : "none");
      EXPECT_EQ(arm.Branch(), c.BranchNo) << (c.FGUP ? c.FGUP : "none");
      EXPECT_EQ(arm.SetlSection(), SetlSection());
      EXPECT_EQ(arm.AllSetlSection(), AllSetlSection());
    }
  }
  FreeCurrentDatabase();
}

}  // namespace

// The computed money parameters of a contract's text take the outgoing commission of "Setl":
// 10000 at 10 % and 2 % gives 11111.11 and 11337.87; 0 % and 100 % add nothing.
TEST_F(SetlSettingsTest, ContractTextMoneyParameters) {
  Admin->Exec(U("DELETE FROM AgrDefPar; DELETE FROM AgrType; DELETE FROM AgrHdr;"
                "INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (1, 'Фирма', 1, 0);"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum) VALUES (1, 1, 1, '1');"
                "INSERT INTO AgrDefPar (AgrID, Name, FName, FFlg) VALUES (0, 'Договор_Сумма', '10000', 0),"
                " (0, 'Договор_Отчисление за обслуживание', '0', 0), (0, 'Договор_Сбор за пересылку', '0', 0),"
                " (0, 'Договор_Сумма договора и обслуживания', '0', 0), (0, 'Договор_Общая сумма', '0', 0),"
                " (0, 'Договор_Общая сумма (прописью)', '0', 0), (0, 'Договор_Процент за обслуживание', '0', 0)"));
  // From 10000 at 10 % and 2 % the service total is 10000 / 0.9 = 11111.11 and the grand total
  // 11111.11 / 0.98 = 11337.87; the deduction and the fee are the differences, 1111.11 and 226.76.
  // The percent parameter shows the stored value, so it reads 100 even where that adds nothing.
  const struct {
    const char *Fgup, *Town, *Deduction, *Fee, *Service, *Total, *Prc;
  } cases[] = {
      {"10", "2", "1111.11", "226.76", "11111.11", "11337.87", "10"},
      {"0", "2", "0", "204.08", "10000", "10204.08", "0"},
      {"100", "0", "0", "0", "10000", "10000", "100"},
      {"10", "100", "1111.11", "0", "11111.11", "11111.11", "10"},
  };
  TAgrHRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(1)));
  // The contract-type reference comes from the current database's list and is then told which
  // agreement to work on, which has to happen before its parameters are loaded.
  auto* types = dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
  ASSERT_NE(types, nullptr);
  types->SetAgreementRecord(&hdr);
  TSetlSection* setl = Section(kSetlSectionName);
  for (const auto& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM AgrParStr"));
    Put("Setl", "OuPrcFGUP", c.Fgup);
    Put("Setl", "OuPrcTown", c.Town);
    // The order matters: the section must hold the new percents before the parameters are
    // reloaded, because the commission is taken from it.
    ASSERT_TRUE(setl->LoadSettings());
    ASSERT_TRUE(types->LoadAgreementType());
    types->ReloadParams();
    QStringList lines, l1, l2;
    ASSERT_TRUE(types->CollectValues(lines, l1, 0, l2)) << c.Fgup;
    // The key ends with "]=", so looking for "Договор_Общая сумма" cannot stop at "Договор_Общая
    // сумма (прописью)". A name that is not found gives "?", which differs from a parameter that
    // is there but empty.
    auto value = [&](const char* Name) {
      const QString key = QLatin1Char('[') + U(Name) + QStringLiteral("]=");
      for (const QString& l : lines)
        if (l.startsWith(key)) return l.mid(key.size());
      return QStringLiteral("?");
    };
    const std::string row = std::string(c.Fgup) + "/" + c.Town;
    EXPECT_EQ(value("Договор_Отчисление за обслуживание"), Shown(c.Deduction)) << row;
    EXPECT_EQ(value("Договор_Сбор за пересылку"), Shown(c.Fee)) << row;
    EXPECT_EQ(value("Договор_Сумма договора и обслуживания"), Shown(c.Service)) << row;
    EXPECT_EQ(value("Договор_Общая сумма"), Shown(c.Total)) << row;
    EXPECT_EQ(value("Договор_Общая сумма (прописью)"), MoneyInWords(Currency::Parse(QLatin1String(c.Total)))) << row;
    EXPECT_EQ(value("Договор_Процент за обслуживание"), U(c.Prc)) << row;
  }
  // A contract sum of zero must give a total of "0", not an empty value. Only the parameters are
  // reloaded, since the agreement type has not changed.
  Admin->Exec(U("UPDATE AgrDefPar SET FName='0' WHERE Name='Договор_Сумма'"));
  types->ReloadParams();
  QStringList lines, l1, l2;
  ASSERT_TRUE(types->CollectValues(lines, l1, 0, l2));
  EXPECT_TRUE(lines.contains(U("[Договор_Общая сумма]=0"))) << lines.join(QLatin1Char('|')).toStdString();
}
