// Card files, document types and the stock section on the real test cluster: what a workplace
// uses, the kinds and line flags of a type, the stock rights, the registration number probe,
// the report configuration and the attribute definitions of a type.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "Firm.h"
#include "PgConnection.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "UsrRights.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// gtest finds this overload by argument-dependent lookup, so it must stand in QString's own global
// namespace. Inside the anonymous namespace below it would not be found.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The Cyrillic literals are UTF-8 bytes, so they must come through here; QLatin1String is kept for
// plain ASCII, as it would turn each byte of a Cyrillic letter into a character of its own.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card files: 1 "Материалы" priced per card, 2 "Средние" at the average, 3 "Склад" with
// locations. Document types: 11 receipt into 1, 12 issue from 2 with the source price in lines,
// 13 transfer from 1 into 3, 14 with no card file. Workplace "W1" uses card files 1 and 2 and
// types 11, 12 and 13.
class StorDefTest : public ::testing::Test {
protected:
  // The rows are written through Admin before the tested database is opened and the workplace
  // started. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Clearing the tables first lets the tests use fixed keys. In storplace, Type 1 rows carry
    // card file keys and Type 2 rows document type keys. Card file 2 is bound to W1 twice on
    // purpose, and attribute type 9999 is there to be unknown.
    Admin->Exec(U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn, storlst, Firm;"
                  "DELETE FROM AmbIniFile;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, Account, ByCostDst, IsMesto) VALUES"
                  " (1, 'Материалы', 1, 1, 0, 0, 0), (2, 'Средние', 2, 0, 1, 1, 0), (3, 'Склад', 0, 0, 0, 0, 1);"
                  "INSERT INTO stordocdef (keydoc, name, GrpNum, CDefSrc, CDefDst, costsrc, costdst, cntsrc) VALUES"
                  " (11, 'Приход', 2, 0, 1, 0, 1, 0), (12, 'Расход', 1, 2, 0, 1, 0, 0),"
                  " (13, 'Перемещение', 1, 1, 3, 0, 0, 0), (14, 'Пустой', 3, 0, 0, 0, 0, 0);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 1, 2), ('W1', 1, 2),"
                  " ('W1', 2, 11), ('W1', 2, 12), ('W1', 2, 13), ('W2', 2, 14);"
                  "INSERT INTO storapdef (DefCode, ApType, Src, Dst) VALUES (13, 31, 1, 3), (13, 9999, 0, 2);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    Section = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(Section, nullptr);
    // This is a global switch, not fixture state, so TearDown has to turn it off again.
    RaiseRecordErrors = true;
    InstallStorDefHooks();
  }
  // The workplace goes first, while the database and settings it was started on are still open.
  // The cached report configuration and firm state follow, and the two stores close last.
  void TearDown() override {
    RaiseRecordErrors = false;
    Arm.reset();
    ResetStorRepCfg();
    ResetFirmState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Reads through Admin, so a check sees what reached the tables and not what the tested
  // connection holds in memory.
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  // A plain pointer that the fixture does not delete. Tests that reset or replace Arm must not use
  // it afterwards.
  TStorSection* Section = nullptr;
};

// Gives the keys in list order with a plus after each one the workplace uses, so one string checks
// order, content and marks together.
QString Keys(const TStorDefList& List) {
  QStringList keys;
  for (int i = 0; i < List.Count(); ++i) keys << QString::number(List.Items(i)->Key()) + (List.Items(i)->Used ? U("+") : QString());
  return keys.join(QLatin1Char(' '));
}

// The workplace's lists: every definition is loaded, the workplace's own marked; a definition
// bound twice comes once; another workplace reloads both lists.
TEST_F(StorDefTest, ListsFollowTheWorkplace) {
  // Starting the workplace does not load the list, so this check has to come before the calls that
  // do.
  EXPECT_FALSE(Section->CardDefs().Active());
  EXPECT_TRUE(Section->IsUsed());
  EXPECT_EQ(Keys(Section->CardDefs()), U("1+ 3 2+")) << "by name";
  // Types 12 and 13 share group 1, where "Перемещение" sorts before "Расход"; 11 is in group 2 and
  // 14 in group 3.
  EXPECT_EQ(Keys(Section->DocDefs()), U("13+ 12+ 11+ 14")) << "by group, then name";
  EXPECT_EQ(Section->CardDefs().UsedCount(), 2);
  EXPECT_EQ(Section->CardDefs().UsedKeyList(), U("1,2"));
  // The index counts used definitions only: 13, 12, 11, so position 1 is 12. Position 3 is past
  // the end and gives null, although the full list has a fourth entry.
  EXPECT_EQ(Section->DocDefs().UsedItem(1)->Key(), 12);
  EXPECT_EQ(Section->DocDefs().UsedItem(3), nullptr);
  EXPECT_EQ(Section->CardDefs().FindByKey(3)->GetName(), U("Склад"));
  EXPECT_EQ(Section->CardDefs().FindByKey(4), nullptr);

  Section->SetPlace(U("W2"));
  EXPECT_EQ(Section->CardDefs().UsedKeyList(), QString()) << "a workplace without card files";
  EXPECT_EQ(Section->CardDefs().UsedCount(), 0);
  EXPECT_EQ(Section->DocDefs().UsedKeyList(), U("14"));

  Section->CardDefs().SetActive(false);
  // Count does not load the list again; an inactive list is simply empty.
  EXPECT_EQ(Section->CardDefs().Count(), 0);
}

TEST_F(StorDefTest, MissingDefinitionIsReported) {
  TCardDefList list;
  try {
    // The constructor itself reads the definition, so a missing key shows up as an exception here
    // and not as an empty object.
    TStorCardType card(&list, 77);
    FAIL() << "a missing card file is no definition";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Нет описания типа: 77"));
  }
}

// Kinds, line flags and the locations of the destination card file, per type.
TEST_F(StorDefTest, KindsAndFlagsOfTypes) {
  ASSERT_TRUE(Section->IsUsed());
  struct Case {
    // Kind adds 1 for a source card file and 2 for a destination one: type 12 has a source only
    // and gives 1, type 11 a destination only and gives 2, type 13 both and gives 3.
    int Key, Kind;
    bool CostSrc, CostDst, DstSum, Locations;
  } cases[] = {
      {11, 2, false, true, true, false},   // receipt
      {12, 1, true, false, false, false},  // issue
      {13, 3, false, false, false, true},  // transfer into a card file with locations
      {14, 0, false, false, false, false}, // neither side
  };
  for (const Case& c : cases) {
    const TStorDocType* t = Section->DocDefs().FindDoc(c.Key);
    ASSERT_NE(t, nullptr) << c.Key;
    EXPECT_EQ(t->Kind(), c.Kind) << c.Key;
    EXPECT_EQ(t->CostSrcEditable(), c.CostSrc) << c.Key;
    EXPECT_EQ(t->CostDstEditable(), c.CostDst) << c.Key;
    EXPECT_EQ(t->DstSumEditable(), c.DstSum) << c.Key;
    EXPECT_EQ(t->DstShowsLocations(), c.Locations) << c.Key;
    // An unknown or empty field name reads as false and does not raise an error.
    EXPECT_FALSE(t->Flag(U("NoSuchField")) || t->Flag(QString()));
  }
  EXPECT_FALSE(CardTypeAveragesByDst(Section->CardDefs().FindCard(1)));
  EXPECT_TRUE(CardTypeAveragesByDst(Section->CardDefs().FindCard(2)));
  // Card file 1 is stored with ByCostDst 0 and still answers true here, so this function does not
  // report the stored value; the averaging check above does.
  EXPECT_TRUE(CardTypeHasByCostDst(Section->CardDefs().FindCard(1)));
}

// The two sides of a line before it is saved.
TEST_F(StorDefTest, SyncOfLineSides) {
  struct Case {
    const char* Name;
    int CostSrc, CostDst, CntSrc;
    // Dst/Src before; after SyncCost and after SyncSum.
    const char *WantCost, *WantSum;
    bool CostChanged, SumChanged;
  } cases[] = {
      {"both prices editable", 1, 1, 0, "5/3", "5/3", false, false},
      {"neither price editable", 0, 0, 0, "5/3", "5/3", false, false},
      {"only the source price", 1, 0, 0, "3/3", "3/3", true, true},
      {"only the destination price", 0, 1, 0, "5/5", "5/5", true, true},
      {"source price, quantity apart", 1, 0, 1, "3/3", "5/3", true, false},
  };
  for (const Case& c : cases) {
    // Type 14 is rewritten for each case, and the fresh list and type object below then read the
    // new flags.
    Admin->Exec(QStringLiteral("UPDATE stordocdef SET costsrc=%1, costdst=%2, cntsrc=%3 WHERE keydoc=14").arg(c.CostSrc).arg(c.CostDst).arg(c.CntSrc));
    TDocDefList list;
    TStorDocType t(&list, 14);
    Currency dst = Currency::FromInt(5), src = Currency::FromInt(3);
    // The side whose price cannot be edited takes the other's value. With 5/3 before, a
    // source-only price gives 3/3 and a destination-only price 5/5; with both or neither editable
    // nothing moves.
    EXPECT_EQ(t.SyncCost(dst, src), c.CostChanged) << c.Name;
    EXPECT_EQ(QStringLiteral("%1/%2").arg(dst.ToString(0), src.ToString(0)), QLatin1String(c.WantCost)) << c.Name;
    // SyncCost may have changed both variables through its references, so they are set again
    // before the sums are tried.
    dst = Currency::FromInt(5), src = Currency::FromInt(3);
    // With the quantity entered apart, equal prices no longer mean equal sums, so the last case
    // keeps 5/3 here while its price became 3/3.
    EXPECT_EQ(t.SyncSum(dst, src), c.SumChanged) << c.Name;
    EXPECT_EQ(QStringLiteral("%1/%2").arg(dst.ToString(0), src.ToString(0)), QLatin1String(c.WantSum)) << c.Name;
    // Quantities follow the source unless the destination quantity is entered apart.
    int pac = 7;
    Quantity cnt = Quantity::FromInt(2);
    // The result tells whether the value changed: 7 becomes 8 and gives true, or stays 7 and gives
    // false when the destination quantity is entered apart.
    EXPECT_EQ(t.SyncPac(pac, 8), c.CntSrc == 0) << c.Name;
    EXPECT_EQ(t.SyncCnt(cnt, Quantity::FromInt(4)), c.CntSrc == 0) << c.Name;
    EXPECT_EQ(pac, c.CntSrc == 0 ? 8 : 7) << c.Name;
    EXPECT_FALSE(t.SyncEdp(cnt, cnt)) << "equal values change nothing";
  }
}

// The first call creates the group that the stock rights hang under, and later calls find it by
// name. Value is one of the texts in VarList, which are separated by semicolons.
TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(kStorRightsGroup);
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(kStorRightsGroup, true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
  return r;
}

// Rights present replace the section's values; a right missing keeps the earlier one.
TEST_F(StorDefTest, StockRights) {
  TUsrRights first;
  AddRight(first, "Первичные документы", 2, "Нет;Просмотр;Изменение", "Просмотр");
  AddRight(first, "Настройка картотек", 2, "Нет;Да", "Нет");
  AddRight(first, "Изменение начальных остатков", 2, "Нет;Да", "Да");
  AddRight(first, "Изменение выделенных утилитой", 2, "Нет;Да", "Нет");
  Section->RightsChanged(first);
  // The level is the position of the chosen text counted from zero: "Просмотр" is second of three,
  // so 1.
  EXPECT_EQ(Section->DocLevel, 1);
  EXPECT_TRUE(Section->HasDocLevel(0));
  // The level has to exceed the argument: level 1 passes for 0 but not for 1.
  EXPECT_FALSE(Section->HasDocLevel(1));
  EXPECT_FALSE(Section->CanSetupCardFiles);
  EXPECT_TRUE(Section->CanEditOpening);
  EXPECT_FALSE(Section->CanEditSelected);

  TUsrRights second;
  AddRight(second, "Первичные документы", 2, "Нет;Просмотр;Изменение", "Изменение");
  Section->RightsChanged(second);
  EXPECT_EQ(Section->DocLevel, 2);
  // The first set left this right false and the next one true, so a reset of both to one common
  // default would fail one of the two checks.
  EXPECT_FALSE(Section->CanSetupCardFiles) << "kept";
  EXPECT_TRUE(Section->CanEditOpening) << "kept";
}

TEST_F(StorDefTest, SectionByName) {
  EXPECT_EQ(StorSection(), Section);
  Arm = std::make_unique<TCustomArm>();
  // This comes after the assignment, which destroys the old workplace, so the lookup below goes to
  // a workplace without a stock section.
  Arm->SetAsCurrent();
  try {
    StorSection();
    FAIL() << "no section";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Секция stor не найдена"));
  }
  // The Find form returns null where StorSection throws.
  EXPECT_EQ(FindStorSection(), nullptr);
  EXPECT_FALSE(StorHooks::DocTypeAveragesSource(12)) << "no section, no rule";
}

// The registration number as text of ten characters or as an integer.
TEST_F(StorDefTest, RegistrationNumberProbe) {
  struct Case {
    const char* Type;
    // Stored12a is what the field holds after the text "12a" is set: the text column keeps it, the
    // integer column gets 0. Read as an integer, it is 0 in both.
    const char *SqlType, *Formatted, *Stored12a;
    int Int12a, Int42;
  } cases[] = {
      {"VARCHAR(10)", "VARCHAR(10)", "RIGHT('          '||RTRIM(CAST(Doc.NumReg AS TEXT)),10)", "12a", 0, 42},
      {"INT", "INT", "Doc.NumReg", "0", 0, 42},
  };
  // The workplace was started on the database that the loop closes, so it has to go first.
  Arm.reset();
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("ALTER TABLE stordoc ALTER COLUMN NumReg TYPE %1 USING NULL;").arg(QLatin1String(c.Type)));
    // The database is reopened after the column changes, so the section meets the new type through
    // a fresh connection.
    FreeCurrentDatabase();
    Db = amb::test::OpenCurrentOnTest();
    TStorSection s;
    s.SetDatabase(Db);
    EXPECT_EQ(s.NumRegSqlType(), QLatin1String(c.SqlType));
    EXPECT_EQ(s.NumRegColumnDecl(), U("NumReg ") + QLatin1String(c.SqlType) + U(" NULL"));
    EXPECT_EQ(s.FormatNumReg(U("Doc.NumReg")), QLatin1String(c.Formatted));
    TStorDocRec doc;
    s.SetNumRegText(doc, U("12a"));
    EXPECT_EQ(doc.FieldByName(U("NumReg"))->GetAsString(), QLatin1String(c.Stored12a)) << c.Type;
    EXPECT_EQ(s.GetNumRegInt(doc), c.Int12a) << c.Type;
    s.SetNumRegText(doc, U("42"));
    EXPECT_EQ(s.GetNumRegInt(doc), c.Int42) << c.Type;
  }
  // Text numbers sort right-aligned.
  Admin->Exec(U("ALTER TABLE stordoc ALTER COLUMN NumReg TYPE VARCHAR(10) USING NumReg::text;"
                "INSERT INTO stordoc (KeyDoc, NumReg) VALUES (1, '9'), (2, '10'), (3, '100');"));
  FreeCurrentDatabase();
  Db = amb::test::OpenCurrentOnTest();
  TStorSection s;
  s.SetDatabase(Db);
  // As plain text the order would be 10, 100, 9. Padded on the left to ten characters, 9 comes
  // first.
  EXPECT_EQ(Scalar(U("SELECT string_agg(NumReg, ',' ORDER BY ") + s.FormatNumReg(U("NumReg")) + U(") FROM stordoc")), U("9,10,100"));
}

// The report configuration: stored keys, the legal entity's chief accountant over the stored
// one, setters by key ignoring case and by position exactly.
TEST_F(StorDefTest, ReportConfiguration) {
  const QString keys[] = {U("MainDol"), U("FirstDol"), U("DesDol"), U("BuhFIO"), U("MainFIO"), U("FirstFIO"), U("VosFIO"),
                          U("DesFIO"),  U("RabFio"),   U("RabDol"), U("Vidd"),   U("TMC"),     U("NumPrik"),  U("DatePrik"),
                          U("BegDate"), U("EndDate")};
  // Runs parallel to keys, entry by entry. The positions have gaps, so a key's place in the array
  // is not its position: "BuhFIO" is fourth in the array but has position 11.
  const int positions[] = {0, 1, 10, 11, 12, 13, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(TStorRepCfg::KeyName(positions[i]), keys[i]) << positions[i];
  EXPECT_EQ(TStorRepCfg::KeyName(31), QString());

  // The settings are stored before the configuration is first asked for, because it is kept in
  // memory until ResetStorRepCfg.
  SettingsStore()->WriteString(kStorRepSection, U("BuhFIO"), U("Старый Б.Б."));
  SettingsStore()->WriteString(kStorRepSection, U("MainDol"), U("Начальник"));
  SettingsStore()->WriteString(kStorRepSection, U("MainFIO"), U("Иванов И.И."));
  SettingsStore()->WriteString(kStorRepSection, U("SecondDol"), U("Кладовщик"));
  SettingsStore()->WriteString(kStorRepSection, U("SecondFIO"), U("Петров П.П."));
  Admin->Exec(U("INSERT INTO Firm (code, name, BuhFIO) VALUES (1, 'Охрана', 'Сидорова С.С.'), (2, 'Пустая', NULL);"));
  struct Case {
    int Firm;
    const char* BuhFIO;
  } cases[] = {{1, "Сидорова С.С."}, {2, "Старый Б.Б."}, {0, "Старый Б.Б."}};
  // Firm 1 has its own chief accountant, firm 2 has NULL and falls back to the stored name, and 0
  // matches no firm row and falls back too.
  for (const Case& c : cases) {
    ResetStorRepCfg();
    ResetFirmState();
    // The workstation's names would fill an entity's empty signatories.
    Arm->ChiefAccName.clear();
    Arm->HeadName.clear();
    SetCurrentFirmCode(c.Firm);
    EXPECT_EQ(StorRepCfg()->BuhFIO(), U(c.BuhFIO)) << c.Firm;
    EXPECT_EQ(SettingsStore()->ReadString(kStorRepSection, U("BuhFIO"), QString()), U("Старый Б.Б.")) << "replaced in memory only";
  }
  TStorRepCfg* cfg = StorRepCfg();
  EXPECT_EQ(cfg->HeadLine(), U("Начальник Иванов И.И."));
  EXPECT_EQ(cfg->DolFioOf(2), U("Кладовщик Петров П.П."));
  EXPECT_EQ(cfg->Value(U("seconddol")), U("Кладовщик"));

  // SetValue compares without regard to case, so this write is dropped. SetDolOf compares exactly,
  // so the same text goes through below.
  cfg->SetValue(U("SecondDol"), U("КЛАДОВЩИК"));
  EXPECT_EQ(cfg->DolOf(2), U("Кладовщик")) << "a case change only is no change";
  cfg->SetDolOf(2, U("КЛАДОВЩИК"));
  EXPECT_EQ(cfg->DolOf(2), U("КЛАДОВЩИК"));
  cfg->SetFioOf(3, U("Смирнов"));
  cfg->SetValue(U("NumPrik"), U("15-к"));
  // The setters write to the settings store at once, with no separate save. Number 2 maps to the
  // "Second" keys and number 3 to the "Third" ones.
  EXPECT_EQ(SettingsStore()->ReadString(kStorRepSection, U("SecondDol"), QString()), U("КЛАДОВЩИК"));
  EXPECT_EQ(SettingsStore()->ReadString(kStorRepSection, U("ThirdFIO"), QString()), U("Смирнов"));
  EXPECT_EQ(SettingsStore()->ReadString(kStorRepSection, U("NumPrik"), QString()), U("15-к"));

  StorInvTitRepCfg()->SetOsn(U("Приказ"));
  StorInvTitRepCfg()->SetMesto(U("Склад"));
  // Dropping the objects in memory makes the reads below come from the store, which proves that
  // the values were saved.
  ResetStorRepCfg();
  EXPECT_EQ(StorInvTitRepCfg()->Osn(), U("Приказ"));
  EXPECT_EQ(StorInvTitRepCfg()->Mesto(), U("Склад"));
  EXPECT_EQ(StorRepCfg()->FioOf(3), U("Смирнов"));
}

// A plain TEST without the fixture, as the names need no database. Valid numbers run from 0 to 12,
// and one outside them gives an empty string.
TEST(StorPrintVariants, Names) {
  EXPECT_EQ(PrintVariantCount(), 13);
  const char* names[] = {"Fact", "InMove", "SchFac", "ActSp", "Nakl", "NaklMatOut", "ActSpMC", "KartM17", "PayInform", "fos_1b",
                         "TrNklM11", "SpravHead", "Vedomost"};
  for (int n = 0; n < PrintVariantCount(); ++n) EXPECT_EQ(PrintVariantName(n), QLatin1String(names[n])) << n;
  EXPECT_EQ(PrintVariantName(13), QString());
  EXPECT_EQ(PrintVariantName(-1), QString());
}

// The attribute definitions of a type: read with the type, flags by side, written through the
// one shared row record, which goes with the last definition.
TEST_F(StorDefTest, AttributeDefinitions) {
  {
    TDocDefList list;
    TStorDocType t(&list, 13);
    ASSERT_EQ(t.ApDefCount(), 2);
    // The two definitions are told apart by type, so the test does not depend on the order they
    // are read in.
    const TStorApDef* budget = t.ApDef(0)->ApType() == 31 ? t.ApDef(0) : t.ApDef(1);
    const TStorApDef* unknown = t.ApDef(0)->ApType() == 31 ? t.ApDef(1) : t.ApDef(0);
    EXPECT_EQ(budget->Caption(), U("Бюджеты"));
    // Side 0 is the destination and side 1 the source. A stored 1 means filled in and 2 adds
    // required: Dst 3 gives both, Src 1 gives filled in alone.
    EXPECT_TRUE(budget->Filled(0) && budget->Required(0));
    EXPECT_TRUE(budget->Filled(1) && !budget->Required(1));
    EXPECT_EQ(unknown->Caption(), QString());
    EXPECT_FALSE(unknown->Filled(0) || unknown->Required(0)) << "required without filled in is not kept";
  }
  // The list and the type are gone at the end of the block, and their attribute definitions must
  // have gone with them.
  EXPECT_EQ(TStorApDef::InstanceCount(), 0);

  TStorApDef def;
  def.DefCode = 12;
  def.SetApType(8);
  def.SetRequired(0, true);
  EXPECT_FALSE(def.Required(0)) << "a side not filled in is never required";
  def.SetFilled(0, true);
  // The earlier call had no effect and was not remembered, so it is repeated now that the side is
  // filled in.
  def.SetRequired(0, true);
  def.SetFilled(1, true);
  ASSERT_TRUE(def.Insert());
  EXPECT_EQ(Scalar(U("SELECT Dst || '/' || Src FROM storapdef WHERE DefCode=12 AND ApType=8")), U("3/1"));
  // Clearing filled in clears required too, so the stored Dst falls from 3 to 0 and not to 2.
  def.SetFilled(0, false);
  ASSERT_TRUE(def.Update());
  EXPECT_EQ(Scalar(U("SELECT Dst || '/' || Src FROM storapdef WHERE DefCode=12 AND ApType=8")), U("0/1"));
  TStorApDef back;
  back.DefCode = 12;
  back.SetApType(8);
  ASSERT_TRUE(back.Load());
  EXPECT_TRUE(back.Filled(1) && !back.Filled(0));
  ASSERT_TRUE(back.Delete());
  EXPECT_FALSE(back.Load());
  // The record is still there because def and back are both alive, even though the row is deleted.
  EXPECT_TRUE(TStorApDef::SharedRecordExists());
}

// The average-cost rule of the stock records takes the types and card files the section holds:
// a loaded issue type from an average-priced card file takes it, a type not loaded does not.
TEST_F(StorDefTest, AverageRuleFollowsTheLoadedTypes) {
  Admin->Exec(U("INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Cost, CntPac, Cnt, CurSum) VALUES"
                " (50, 2, 40, 1, 10, 3, 3, 30), (51, 2, 40, 1, 10, 3, 3, 30);"
                "INSERT INTO stordoc (KeyDoc, DefCode) VALUES (1, 12), (2, 15);"));
  ASSERT_TRUE(Section->IsUsed());
  // Type 15 has the same source card file and price setting as 12 but is added after IsUsed loaded
  // the list, so being loaded is what separates them.
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, costsrc) VALUES (15, 'Расход 2', 2, 1);"));
  EXPECT_TRUE(StorHooks::DocTypeAveragesSource(12));
  EXPECT_FALSE(StorHooks::DocTypeAveragesSource(13)) << "the source card file keeps prices per card";
  EXPECT_FALSE(StorHooks::DocTypeAveragesSource(15)) << "loaded after the list";
  EXPECT_FALSE(StorHooks::DocTypeAveragesSource(99));
  // The two lines differ only in document, type and card. Cards 50 and 51 hold equal values, so
  // neither line's issue can affect the other's result.
  for (int doc : {1, 2}) {
    TStorLsnRec lsn;
    lsn.ClearValues();
    lsn.FieldByName(U("DocCode"))->SetAsInteger(doc);
    lsn.FieldByName(U("DefCode"))->SetAsInteger(doc == 1 ? 12 : 15);
    lsn.FieldByName(U("CardDef"))->SetAsInteger(1);
    lsn.FieldByName(U("CardSrc"))->SetAsInteger(doc == 1 ? 50 : 51);
    lsn.FieldByName(U("CPacSrc"))->SetAsInteger(3);
    lsn.FieldByName(U("CntPac"))->SetAsInteger(3);
    // The entered source price is 9 (3 × 9 = 27), the destination price 11 (3 × 11 = 33) and the
    // card's own 10, so the stored figure shows which one was taken.
    lsn.FieldByName(U("CostSrc"))->SetAsInteger(9);
    lsn.FieldByName(U("SumSrc"))->SetAsInteger(27);
    lsn.FieldByName(U("CostDst"))->SetAsInteger(11);
    lsn.FieldByName(U("SumDst"))->SetAsInteger(33);
    ASSERT_TRUE(lsn.Insert());
    ASSERT_TRUE(lsn.Update());
  }
  // Under the rule the source side takes the destination's 11 and 33; without it the entered 9 and
  // 27 stay. The casts fix two decimals, so the text compares exactly.
  EXPECT_EQ(Scalar(U("SELECT string_agg(DocCode || ':' || CostSrc::numeric(19,2) || '/' || SumSrc::numeric(19,2), ';' ORDER BY DocCode)"
                     " FROM storlsn")),
            U("1:11.00/33.00;2:9.00/27.00"));
}

}  // namespace
