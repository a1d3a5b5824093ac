// Workplaces: place lists, stored conditions turned into lists, the duplicate check.
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "Workplace.h"
#include "AmbFormList.h"
#include "FormRef.h"
#include "GridWrp.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class WorkplaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetWorkplaceState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // RESTART IDENTITY makes the keys start from 1 again, so 'Аб' always gets key 3, which the
    // duplicate check uses. Place '03' is put in another group to show that the group limits what
    // is found.
    Admin->Exec(U("TRUNCATE wrkplace RESTART IDENTITY;"
                  "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('01', 'Бухгалтерия', 'СЧЕТА'),"
                  " ('02', 'Касса', 'СЧЕТА'), ('Аб', 'Отдел', 'СЧЕТА'), ('03', 'Склад', 'СКЛАД');"));
    Db = amb::test::OpenCurrentOnTest();
    // Collects the text of every statement as it starts, so a test can look at the SQL and not
    // just at its result. The hook captures the fixture and has to be cleared before the fixture
    // goes.
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    ResetWorkplaceState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QStringList Statements;
};

TEST_F(WorkplaceTest, PlaceListCondition) {
  // Each case is field, list and expected condition. Empty parts are dropped, so "A,,B" gives two
  // places and " , " gives no condition, as does a missing field name. One place uses "=", several
  // use IN, and a quote inside a name is doubled.
  const char* cases[][3] = {{"place", "A", "place='A'"},
                            {"place", "A,,B", "place IN ('A','B')"},
                            {"place", " , ", ""},
                            {"", "A", ""},
                            {"place", "O'Neil", "place='O''Neil'"}};
  for (const auto& c : cases)
    EXPECT_EQ(PlaceListCondition(QString::fromUtf8(c[0]), QString::fromUtf8(c[1])), QString::fromUtf8(c[2])) << c[1];
}

// Lists come back as they are; conditions select existing places of the group, the names
// only ever as literals.
TEST_F(WorkplaceTest, ResolvePlaceList) {
  // Conditions are resolved within the group of the first three rows: "<> 01" gives "02,Аб"
  // without 03, and "=03" gives nothing although the place exists. Case is ignored, so "= аб"
  // finds "Аб", and "in (02, 01)" comes back ordered as "01,02".
  const char* cases[][2] = {{"01,02", "01,02"},
                            {"= 01", "01"},
                            {"=03", ""},  // another group's place
                            {"= 09", ""},
                            {"IN ('01','02')", "01,02"},
                            {"in (02, 01)", "01,02"},
                            {"<> 01", "02,Аб"},
                            {"= аб", "Аб"},
                            {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ResolvePlaceList(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
  // Drops the statements of the cases above, so the search below sees only those of the next two
  // calls.
  Statements.clear();
  EXPECT_EQ(ResolvePlaceList(QStringLiteral("= 01') OR 1=1 OR place IN ('x")), QString());
  EXPECT_EQ(ResolvePlaceList(QStringLiteral("IN (01); DELETE FROM wrkplace; --")), QString());
  // All four rows are still there, so the DELETE inside the condition was not run.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM wrkplace")), QStringLiteral("4"));
  // The hostile text stays one literal.
  EXPECT_TRUE(Statements.join(QLatin1Char('\n')).contains(QStringLiteral("IN ('01'') OR 1=1 OR PLACE IN (''X')")));
}

TEST_F(WorkplaceTest, ReferenceAndDuplicates) {
  TCustomRef* ref = WorkplaceRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kWorkplaceRef);
  EXPECT_EQ(ref->GetBaseWhere(), U("Wrp.GrpPlace='СЧЕТА'"));
  auto rec = ref->CreateRecord();
  rec->ClearValues();
  // Both the place and the group are written in another case than in the stored row 'Аб' of
  // 'СЧЕТА', and still count as a duplicate.
  rec->FieldByName(QStringLiteral("place"))->SetAsString(U("аБ"));
  rec->FieldByName(QStringLiteral("GrpPlace"))->SetAsString(U("счета"));
  EXPECT_TRUE(ref->DuplicateExists(rec.get()));
  // Key 3 is that of the stored 'Аб', so the only match is the row being edited and it does not
  // count.
  rec->FieldByName(QStringLiteral("keyplc"))->SetAsInteger(3);  // the row itself
  EXPECT_FALSE(ref->DuplicateExists(rec.get()));
  // Back to key 0, so that no stored row is exempt and the answer below depends on the group
  // alone.
  rec->FieldByName(QStringLiteral("keyplc"))->SetAsInteger(0);
  rec->FieldByName(QStringLiteral("place"))->SetAsString(QStringLiteral("03"));
  EXPECT_FALSE(ref->DuplicateExists(rec.get()));  // 03 lives in another group

  TDBFlt flt;
  TFltSelect* f = AddWorkplaceFilter(&flt, QStringLiteral("Wrp.place"));
  EXPECT_EQ(f->objectName(), QStringLiteral("FltWrp"));
  EXPECT_TRUE(f->ByShifr);
  TFltWrpPlace places;
  places.FieldName = QStringLiteral("place");
  // With a single place there is nothing to choose: the filter is closed to the user and gives a
  // fixed condition. With two places it opens for editing.
  places.SetPlaces(QStringLiteral("01"));
  EXPECT_FALSE(places.UsrEdit);
  EXPECT_EQ(places.GetFixSQL(), QStringLiteral("place='01'"));
  places.SetPlaces(QStringLiteral("01,02"));
  EXPECT_TRUE(places.UsrEdit);
  EXPECT_FALSE(places.CanRestored);
  for (int n : {103, 108, 109}) EXPECT_NE(Db->RefList().RefByNumber(n), nullptr) << n;
  EXPECT_NE(dynamic_cast<TRegionRef*>(RegionRef()), nullptr);
}

// A new row belongs to "СЧЕТА"; a copy starts without a place.
TEST_F(WorkplaceTest, ListWindowPreparesRows) {
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  InstallRefWindowHooks();
  TCustomRef* ref = WorkplaceRef();
  EXPECT_EQ(ref->GridClass, &TGridWrp::staticMetaObject);
  TGridWrp grid;
  grid.SetRef(ref);
  QStringList groups, places;
  // Each pass gets a fresh form. The add pass fills the first entry of both lists and the copy
  // pass the last, so the checks below read the group of the new row and the place of the copy.
  for (int action : {int(actAdd), int(actCopy)}) {
    TFormRef form;
    form.SetMode(action);
    // Called after SetMode and before the record is read, since this step prepares the values
    // checked below.
    ASSERT_TRUE(grid.SetupEditForm(action, &form));
    TFldsRec* rec = form.GetRecord();
    ASSERT_NE(rec, nullptr);
    if (action == actAdd) rec->FieldByName(QStringLiteral("place"))->SetAsString(QStringLiteral("02"));
    groups << rec->FieldByName(QStringLiteral("GrpPlace"))->GetAsString();
    places << rec->FieldByName(QStringLiteral("place"))->GetAsString();
  }
  EXPECT_EQ(groups.first(), U("СЧЕТА"));
  EXPECT_EQ(places.last(), QString());
}

}  // namespace
