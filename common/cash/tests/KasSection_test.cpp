// The cash section: settings, rights, probes and the numbering of cash orders, on the real
// test cluster.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "IniRec.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RspSection.h"
#include "TestDatabase.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

// Opens the cash and advance sections in a TCustomArm made current and checks what they derive
// from stored settings, user rights and the database. The numbering cases extend the same fixture
// with six seeded orders. They go from the bare calculation in NextOrderNumber through the
// section's proposal to numbers given during a save, where a lock on the series makes a second
// cashier wait. PrintTo is global so that GoogleTest finds it for QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class KasSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // AmbIniFile is emptied so that a setting stored by an earlier case cannot stand in for a
    // default here.
    Admin->Exec(QStringLiteral("TRUNCATE KASSORDER, RSPDOC, TblToTbl, wrkplace; DELETE FROM AmbIniFile;"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    // The workstation goes first, because its sections work on the settings store and the database
    // that are released after it.
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // The database is set before Open, which works on it. EXPECT_TRUE is used because GoogleTest's
  // ASSERT macros need a function returning void; a failed Open is therefore reported, but the
  // pointer is still returned. The section belongs to Arm, so the pointer must not be used after
  // Arm.reset().
  TKasSection* OpenSection(TKasVariant Variant) {
    auto* s = static_cast<TKasSection*>(Arm->AddSection(KasSectionClass(Variant), QStringLiteral("KASSA")));
    s->SetDatabase(Db);
    EXPECT_TRUE(s->Open());
    return s;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

// Defaults per program, the stored values over them, the till's forced sum rule and the
// normalised workplace list.
TEST_F(KasSectionTest, SettingsPerProgram) {
  struct Case {
    const char* Name;
    TKasVariant Variant;
    const char* GenPrvByType;  // stored, or nullptr
    int KOAddStat, KOSumByProv;
    bool HasBySrcFin;
  };
  // The two till rows differ only in the stored GenPrvByType: without it KOSumByProv is 1, with
  // "1" it drops to 0. KOAddStat is 1 in the advance program alone.
  const Case cases[] = {
      {"advance", TKasVariant::Advance, nullptr, 1, 0, true},
      {"till", TKasVariant::Till, nullptr, 0, 1, false},
      {"till posting by type", TKasVariant::Till, "1", 0, 0, false},
      {"stor", TKasVariant::Stor, nullptr, 0, 1, false},
  };
  Admin->Exec(QStringLiteral("INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('A1','a','СЧЕТА'), ('B2','b','СЧЕТА');"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first pass replaces the workstation from SetUp; later passes start from the null pointer
    // left at the end of the loop.
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // Without this, the "1" stored for the third case would still be there for the stor case,
    // which expects the default.
    SettingsStore()->EraseSection(QStringLiteral("KASSA"));
    SettingsStore()->WriteString(QStringLiteral("KASSA"), QStringLiteral("FltPlaceKord"), QStringLiteral("'IN ('A1','B2')"));
    if (c.GenPrvByType) SettingsStore()->WriteString(QStringLiteral("KASSA"), QStringLiteral("GenPrvByType"), QString::fromLatin1(c.GenPrvByType));
    SettingsStore()->WriteString(QStringLiteral("KASSA"), QStringLiteral("CodeKas"), QStringLiteral("17"));
    TKasSection* s = OpenSection(c.Variant);
    EXPECT_EQ(s->SettingInt(QStringLiteral("KOAddStat")), c.KOAddStat);
    EXPECT_EQ(s->SettingInt(QStringLiteral("KOSumByProv")), c.KOSumByProv);
    EXPECT_EQ(s->Settings()->FindField(QStringLiteral("NewNumDocBySrcFin")) != nullptr, c.HasBySrcFin);
    // The one field of difference is NewNumDocBySrcFin, so a setting added for all programs
    // changes both counts.
    EXPECT_EQ(s->Settings()->FieldCount(), c.HasBySrcFin ? 26 : 25);
    EXPECT_EQ(s->SettingInt(QStringLiteral("CodeKas")), 17);
    EXPECT_EQ(s->SettingText(QStringLiteral("TaxStr")), QStringLiteral("НДС="));
    EXPECT_EQ(s->SettingText(QStringLiteral("WithoutTaxStr")), QStringLiteral("Без налога (НДС)"));
    // The stored text is an SQL condition with a stray quote in front; the section hands out the
    // bare list, without IN, brackets and quotes.
    EXPECT_EQ(s->SettingText(QStringLiteral("FltPlaceKord")), QStringLiteral("A1,B2"));
    EXPECT_EQ(s->Numbering().TillRule, c.Variant != TKasVariant::Advance);
    // KorrName 200 + KorrRep 100 are cut to the 255 a text may hold.
    EXPECT_EQ(s->KorrTextLength(), 255);
    EXPECT_TRUE(s->HasTaxPayRate());
    EXPECT_TRUE(s->HasKassCBCOper());
    EXPECT_TRUE(s->OwnsReference(104) && s->OwnsReference(105) && !s->OwnsReference(308));
    // Here stor parts from the till: it shares the till's numbering rule above, but not this
    // property.
    EXPECT_EQ(s->KassOstHasCbc(), c.Variant == TKasVariant::Till);
    // The section is gone before the settings records it was opened with are cleared.
    Arm.reset();
    // Each program declares the record afresh.
    SettingsRecords().Clear();
  }
}

// One quote is taken off each end, and each end is judged by itself: "A1'" loses only its last
// character. Inner quotes stay, so "'IN ('A1')" keeps those around A1, because its last character
// is a bracket.
TEST(KasPlaceList, Normalised) {
  const struct {
    const char* Stored;
    const char* Read;
  } cases[] = {{"'A1,B2'", "A1,B2"}, {"A1,B2", "A1,B2"}, {"'IN ('A1')", "IN ('A1')"}, {"''", ""}, {"A1'", "A1"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizePlaceList(QString::fromUtf8(c.Stored)), QString::fromUtf8(c.Read)) << c.Stored;
}

// Finds the group "Касса" or creates it on the first call, so that repeated calls collect their
// rights in one group. VarList names the possible choices and Value the granted ones, both
// separated by semicolons.
TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(QStringLiteral("Касса"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(QStringLiteral("Касса"), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(QString::fromUtf8(Name), false, 0, QString::fromUtf8(VarList), QString::fromUtf8(Value), QString());
  return r;
}

// Rights present replace their defaults; missing ones keep them.
TEST_F(KasSectionTest, Rights) {
  TKasSection* s = OpenSection(TKasVariant::Advance);
  // Printing is not among these defaults. Order kind 1 gets exactly this set when its right is
  // missing, while kind 2 gets printing as well.
  const TActionSet defaults = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  TUsrRights rights;
  AddRight(rights, "Ордера", 3, "Просмотр;Добавление;Изменение;Удаление;Печать", "Просмотр;Печать");
  AddRight(rights, "В подотчет", 3, "Непроведенные;Проведенные", "Непроведенные");
  AddRight(rights, "Общая настройка", 2, "Нет;Да", "Нет");
  s->RightsChanged(rights);
  EXPECT_EQ(s->OrderRights(0), MakeActionSet({actView, actPrint}));
  EXPECT_EQ(s->OrderRights(1), defaults);
  EXPECT_EQ(s->OrderRights(2), defaults | MakeActionSet({actPrint}));
  // The index follows an order's Stat: 1, unposted, is granted; 0, posted, is among the choices
  // but not granted, so it is refused. Index 2 has no choice of its own and stays allowed.
  EXPECT_TRUE(s->AdvanceRight(1));
  EXPECT_FALSE(s->AdvanceRight(0));
  EXPECT_TRUE(s->AdvanceRight(2));
  EXPECT_FALSE(s->GeneralSettings);
  // No right for this was added, so false is its default and not a refusal.
  EXPECT_FALSE(s->PayrollExport);
}

// The filter "Проведенные": NULL counts as posted, only 1 is unposted.
TEST_F(KasSectionTest, PostedFilter) {
  TDBFlt flt;
  TFltBoolean* f = AddPostedFilter(&flt, QStringLiteral("Ko"));
  EXPECT_EQ(f->objectName(), QStringLiteral("FltStat"));
  EXPECT_EQ(f->Title, QStringLiteral("Проведенные"));
  f->Value = true;
  // Without COALESCE a NULL state would make both comparisons NULL, and such an order would appear
  // under neither value of the filter.
  EXPECT_EQ(f->BuildSql(), QStringLiteral("(COALESCE(Ko.Stat,0)<>1)"));
  f->Value = false;
  EXPECT_EQ(f->BuildSql(), QStringLiteral("(COALESCE(Ko.Stat,0)=1)"));
}

class KasNumberingTest : public KasSectionTest {
protected:
  // The orders are inserted with codes of their own, which does not advance the sequence; setval
  // moves it past them, or the first Insert of a case would collide with code 1. Orders 3 and 5
  // carry NULL in state and direction, to be read as posted and incoming.
  void SetUp() override {
    KasSectionTest::SetUp();
    // code: number, direction, state, budget, source, centre, date
    Admin->Exec(QStringLiteral(
        "INSERT INTO KASSORDER (Code, NumDoc, FlgDir, Stat, BudCode, SrcFin, RegCode, DateReg) VALUES"
        " (1, 500, 0, 0, 2, 2, 5, '2023-12-30'),"
        " (2, 40, 0, 1, 2, 2, 5, '2023-06-01'),"
        " (3, 7, 0, NULL, 2, 1, 5, '2024-01-02'),"
        " (4, 90, 0, 0, 2, 2, 6, '2024-01-02'),"
        " (6, 70, 1, 0, 2, 2, 5, '2024-01-02'),"
        " (5, 80, NULL, 0, 3, 2, 5, '2024-01-02');"
        "SELECT setval(pg_get_serial_sequence('kassorder','code'), 10);"));
  }
};

TEST_F(KasNumberingTest, BothRules) {
  struct Case {
    const char* Name;
    bool Till, BySrcFin;
    int FlgDir, Stat, SrcFin;
    const char* Date;
    int Number;
  };
  // The advance rule counts by year for posted orders: order 1 with 500 counts for December 2023
  // but not for 2024. Without sources the budget still separates the series, so order 5 of budget
  // 3 is passed over and 7 is followed by 8. The till rule looks at the highest code, not the
  // highest number: order 5 with 80 gives 81 although order 1 has 500. Unposted orders follow
  // order 2's 40 under both rules, whatever the year.
  const Case cases[] = {
      {"posted 3 January restarts the year", false, true, 0, 0, 2, "2024-01-03", 1},
      {"posted in the old year continues it", false, true, 0, 0, 2, "2023-12-31", 501},
      {"source 1 has its own series", false, true, 0, 0, 1, "2024-01-03", 8},
      {"without a source: no number", false, true, 0, 0, 0, "2024-01-03", 0},
      {"sources shared when not by source", false, false, 0, 0, 0, "2024-01-03", 8},
      {"unposted continues across years", false, true, 0, 1, 2, "2024-02-01", 41},
      {"till: after the last created", true, false, 0, 0, 0, "2024-01-03", 81},
      {"till: unposted", true, false, 0, 1, 0, "2025-01-03", 41},
      {"till: expense", true, false, 1, 0, 0, "2024-01-03", 71},
  };
  for (const Case& c : cases) {
    TKasOrdRec rec;
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(c.FlgDir);
    rec.FieldByName(QStringLiteral("Stat"))->SetAsInteger(c.Stat);
    rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    rec.FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(c.SrcFin);
    rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(5);
    rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::FromDate(QDate::fromString(QString::fromLatin1(c.Date), Qt::ISODate)));
    TKasNumbering rule;
    rule.TillRule = c.Till;
    rule.BySrcFin = c.BySrcFin;
    // Order 4 is posted in 2024 with number 90 but belongs to centre 6; if it counted, the first
    // case would give 91 and not 1.
    rule.OwnCou = 5;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    EXPECT_EQ(NextOrderNumber(&q, rec, rule), c.Number) << c.Name;
  }
}

// The section proposes by its program's rule and the workstation's own centre; the proposal
// is only written into the record.
TEST_F(KasNumberingTest, SectionProposes) {
  auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  // The record below has no RegCode, so the centre can only come from here. Order 6 is the expense
  // order of centre 5, and 70 + 1 = 71.
  cou->CouNo = 5;
  TKasSection* s = OpenSection(TKasVariant::Till);
  TKasOrdRec rec;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
  s->AssignNextOrderNumber(&rec);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("numdoc"))->GetAsInteger(), 71);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM KASSORDER")), QStringLiteral("6"));
}

// Two cashiers post at once: the second waits for the first's series lock and gets the next
// number.
TEST_F(KasNumberingTest, TwoConnectionsPostingAtOnce) {
  auto a = amb::test::ConnectOnTest(QStringLiteral("WsA"));
  auto b = amb::test::ConnectOnTest(QStringLiteral("WsB"), QStringLiteral("amb_t_user1"));
  // The second cashier keeps the till of centre 5 as well.
  Admin->Exec(QStringLiteral("DELETE FROM CouHdrRights"));
  const QString hdr = Scalar(QStringLiteral("INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (%1, 1) RETURNING Id").arg(b->GetUserCode()));
  Admin->Exec(QStringLiteral("INSERT INTO CouLstRights (HdrCode, CouCode) VALUES (%1, 5)").arg(hdr));
  TKasNumbering rule;
  rule.OwnCou = 5;
  // The record is bound to the named connection, and the number is chosen inside Insert.
  // NumberOnSave keeps a pointer, so the rule must live until the save is over; both threads only
  // read it.
  auto post = [&](const QString& Database) {
    TKasOrdRec rec(Database);
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
    rec.FieldByName(QStringLiteral("Stat"))->SetAsInteger(0);
    rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    rec.FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(2);
    rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(5);
    rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 1, 3));
    rec.NumberOnSave = &rule;
    EXPECT_TRUE(rec.Insert());
    return rec.FieldByName(QStringLiteral("numdoc"))->GetAsInteger();
  };
  TAmbQuery qa;
  qa.SetDatabaseName(QStringLiteral("WsA"));
  // The outer transaction keeps the series lock after the first Insert has returned. Without it
  // that save would commit by itself, and the second cashier would have nothing to wait for.
  RunQueryLines(&qa, false, {QStringLiteral("BEGIN")});
  const int first = post(QStringLiteral("WsA"));
  // Read before the thread starts, because from then on the thread is using connection b.
  const int pidB = PQbackendPID(b->Handle());
  int second = 0;
  std::thread other([&] {
    RaiseRecordErrors = true;
    second = post(QStringLiteral("WsB"));
  });
  // Shows that the second save really is blocked. Without this check the numbers 1 and 2 would
  // also come out if the two saves merely ran one after the other.
  EXPECT_EQ(amb::test::WaitUntilLockWait(pidB), QStringLiteral("Lock"));
  // The commit must come before join: the other thread waits for this lock and would never finish.
  RunQueryLines(&qa, false, {QStringLiteral("COMMIT")});
  other.join();
  // No posted order of budget 2, source 2 and centre 5 exists in 2024, so the series starts at 1.
  // The second save reads it only after the commit and therefore sees that 1.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumDoc::text, ',' ORDER BY NumDoc) FROM KASSORDER WHERE DateReg='2024-01-03'")),
            QStringLiteral("1,2"));
}

// Posting a stored order numbers it in the update's transaction; outside a transaction the
// series lock is refused.
TEST_F(KasNumberingTest, PostingAStoredOrderNumbersIt) {
  TKasOrdRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(2)));
  rec.FieldByName(QStringLiteral("Stat"))->SetAsInteger(0);
  rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 2, 1));
  TKasNumbering rule;
  rule.OwnCou = 5;
  rec.NumberOnSave = &rule;
  ASSERT_TRUE(rec.Update());
  // The old number 40 from the unposted series is dropped. The order enters the posted series of
  // 2024 for its budget, source and centre, which is still empty, so it gets 1.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM KASSORDER WHERE Code=2")), QStringLiteral("1"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The update's transaction is over by now. A lock that lasts as long as a transaction would end
  // with its own statement here and protect no number, so the call throws.
  EXPECT_THROW(LockOrderSeries(&q, rec, rule), EAmbError);
}

// The advance section's probes and rights of the program's group.
TEST_F(KasSectionTest, AdvanceSection) {
  // The rights group built below carries this same title; that is how the section's rights are
  // told from those of other programs.
  Arm->SetTitle(QStringLiteral("Подотчетные лица"));
  auto* s = static_cast<TRspSection*>(Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP")));
  s->SetDatabase(Db);
  ASSERT_TRUE(s->Open());
  EXPECT_EQ(RspSection(), s);
  EXPECT_TRUE(s->CardByBudget());
  EXPECT_TRUE(s->DocHasSrcFin());
  TUsrRights rights;
  TUsrRight* group = rights.AddKind(0);
  group->LoadFromRow(QStringLiteral("Подотчетные лица"), true, 0, QString(), QString(), QString());
  group->SubRights().AddKind(3)->LoadFromRow(QStringLiteral("Картотека"), false, 0, QStringLiteral("Просмотр;Добавление"),
                                             QStringLiteral("Просмотр"), QString());
  group->SubRights().AddKind(2)->LoadFromRow(QStringLiteral("Общая настройка"), false, 0, QStringLiteral("Нет;Да"), QStringLiteral("Нет"),
                                             QString());
  s->RightsChanged(rights);
  EXPECT_EQ(s->CardRights, MakeActionSet({actView}));
  // Only "Картотека" was given, so the card rights shrink to viewing while the document rights
  // keep their defaults.
  EXPECT_EQ(s->DocRights, MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  EXPECT_FALSE(s->GeneralSettings);
  s->Close();
}

}  // namespace
