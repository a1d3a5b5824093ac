// The agreement references: registrations and classes, service organisations, marked
// workplaces, privileges and kinds of guarding.
#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BillKinds.h"
#include "DataSet.h"
#include "FormRef.h"
#include "GridAgrRef.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Decodes the UTF-8 literals, so Cyrillic captions and SQL text reach Qt intact.
QString U(const char* s) { return QString::fromUtf8(s); }

// Every test gets the same small set of rows and fresh reference state. The reference state and
// the marks switch are global, so they are reset both before and after a test; TearDown also runs
// when an ASSERT has ended the test early.
class AgrRefTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetAgrRefState();
    ResetWorkplaceState();
    AgrWrpMarksOn = false;
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The rows are chosen for contrast. Firm 2 is not a service organisation, and firm 1 has a
    // NULL mark where firm 3 has 1. Place 01 has a number but a blank mark, and place 02 has its
    // row under another section, so it must count as having neither. Emptying PaxProperty and
    // restarting its counter is what makes the first property key 1.
    Admin->Exec(U("TRUNCATE Firm, EngWhoSrv, wrkplace, AgrParStr, Privilege, PaxProperty RESTART IDENTITY;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES"
                  " (1, 'OX', 'ООО Охрана', 0, '\\', ' '), (2, 'RM', 'ЗАО Ромашка', 0, '\\', ' '),"
                  " (3, 'ST', 'ФГУП Стрелец', 0, '\\', ' ');"
                  "INSERT INTO EngWhoSrv (FrmCode, FGUP) VALUES (1, NULL), (3, 1);"
                  "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('01', 'Бухгалтерия', 'СЧЕТА'),"
                  " ('02', 'Касса', 'СЧЕТА'), ('03', 'Договорной отдел', 'СЧЕТА'), ('04', 'Архив', 'СЧЕТА');"
                  "INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES ('Places', '03', '*', 1),"
                  " ('Places', '01', ' ', 2), ('Other', '02', '*', 1);"
                  "INSERT INTO Privilege (shifr, name, prc) VALUES ('V', 'Ветераны', 12.5), ('N', 'Без скидки', 0);"));
    amb::test::OpenCurrentOnTest();
    // TearDown does not free the form list, so a later test finds it already there and must not
    // create a second one.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  // Admin is not closed here; it goes with the fixture object, which gtest creates anew for each
  // test.
  void TearDown() override {
    AgrWrpMarksOn = false;
    ResetAgrRefState();
    ResetWorkplaceState();
    FreeCurrentDatabase();
  }
  // The caller owns the grid. Held in a local of the test body, it is destroyed before TearDown
  // frees the current database. The fixed size keeps the screenshots the same size.
  template <class G>
  std::unique_ptr<G> Open(TCustomRef* Ref) {
    auto grid = std::make_unique<G>();
    grid->SetRef(Ref);
    grid->resize(640, 260);
    grid->show();
    return grid;
  }
  // Gives "key=shown text" for each row, in the order of the data set. The text is what the user
  // sees, trimmed, so a blank mark reads "01=". The walk leaves the cursor at the end, so a test
  // that then acts on the current row has to position it again.
  static QStringList Rows(TGridSpr& Grid, const char* Key, const char* Field) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QLatin1String(Key))->AsString() + QLatin1Char('=') +
                  ds->FieldByName(QLatin1String(Field))->DisplayText().trimmed();
    return rows;
  }
  // A column description is a list separated by semicolons with the title first.
  static QStringList Titles(TGridSpr& Grid) {
    QStringList columns, titles;
    Grid.GetColumns(columns);
    for (const QString& c : columns) titles << c.section(QLatin1Char(';'), 0, 0);
    return titles;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// Every number of the unit with its caption, and the class each one is made with.
TEST_F(AgrRefTest, RegistrationsAndClasses) {
  // The class checks use dynamic_cast, so a descendant passes too. Some entries also check an
  // option that the registration has to set, such as the tree flag of 617 or the grid class of 9.
  const struct {
    int Number;
    const char* Caption;
    std::function<bool(TCustomRef*)> IsClass;
  } cases[] = {
      {602, "Позывные", [](TCustomRef* r) { return dynamic_cast<TSpr*>(r); }},
      {603, "Участки", [](TCustomRef* r) { return dynamic_cast<TSpr*>(r); }},
      {604, "Причина срабатывания", [](TCustomRef* r) { return dynamic_cast<TSprRef*>(r); }},
      {608, "Причины изменения состояния", [](TCustomRef* r) { return dynamic_cast<TSprRef*>(r); }},
      {611, "Рубежи", [](TCustomRef* r) { return dynamic_cast<TSpr*>(r); }},
      {612, "Регламентные работы", [](TCustomRef* r) { return dynamic_cast<TAgrWorkReglRefClass*>(r); }},
      {616, "Источник сигнала", [](TCustomRef* r) { return dynamic_cast<TSpr*>(r); }},
      {617, "Свойства объектов", [](TCustomRef* r) { return dynamic_cast<TPrpRefClass*>(r) && r->IsTreeRef(); }},
      {3001, "Замер", [](TCustomRef* r) { return dynamic_cast<TAgrZamerRefClass*>(r) && r->SelectionTableSupport; }},
      {119, "Льготы", [](TCustomRef* r) { return dynamic_cast<TPrivRefClass*>(r) && !r->GetAllowDuplicates(); }},
      {9, "Рабочие места", [](TCustomRef* r) { return dynamic_cast<TAgrWrpRefClass*>(r) && r->GridClass == &TGridAgrWrp::staticMetaObject; }},
      {118, "Виды охраны", [](TCustomRef* r) { return dynamic_cast<TAgrMnsRef*>(r) && r->GridClass == &TGridAgrMnsRef::staticMetaObject; }},
      {3500, "Обслуживающие организации", [](TCustomRef* r) { return dynamic_cast<TWhoSrvRefClass*>(r) && !r->IsTreeRef(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number);
    TCustomRef* ref = CurrentRefList().RefByNumber(c.Number);
    // A null reference ends the whole test here, not just this round, because the lines below
    // dereference it.
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetCaption(), U(c.Caption));
    EXPECT_TRUE(c.IsClass(ref));
  }
  // For these numbers only the registration is checked; no reference object is requested.
  for (int n : {122, 123, 506}) EXPECT_NE(RefRegList().FindByNumber(n), nullptr) << n;
  EXPECT_EQ(RefRegList().FindByNumber(kWhoSrvRef)->TableName, QStringLiteral("3500"));
  // Comparing pointers shows that the getter returns the list's own object and not a second one.
  EXPECT_EQ(WorkReglRef(), CurrentRefList().RefByNumber(612));
  // The getter of 603 gives it the option of the common rows.
  EXPECT_EQ(SiteRef(), CurrentRefList().RefByNumber(kSiteRef));
  EXPECT_TRUE(SiteRef()->SelectionTableSupport);
  // A property row takes the next counter in the reference's own table.
  TTableRec* prp = DeptPropertyRef()->Record();
  // The record belongs to the reference and may still hold earlier values, so it is cleared before
  // being filled.
  prp->ClearValues();
  prp->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("P1"));
  prp->FieldByName(QStringLiteral("name"))->SetAsString(U("Круглосуточный"));
  prp->FieldByName(QStringLiteral("path"))->SetAsString(QStringLiteral("\\"));
  ASSERT_TRUE(prp->Insert());
  // The key was never set, so the leading 1 is the number given on insert, followed by the name.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT keyPrp || name FROM PaxProperty")), U("1Круглосуточный"));
}

// A look-up of 3500 offers only the service organisations.
TEST_F(AgrRefTest, WhoSrvLookupOffersServiceOrganisations) {
  // The form is the parent of both controls and deletes them when it goes out of scope.
  QWidget form;
  auto* label = new QLabel(&form);
  auto* edit = new TAmbFldRefLookup(&form);
  edit->SetLabelControl(label);
  edit->SetRef(WhoSrvRef());
  // The statement is taken from the control and run directly, so the test checks which rows would
  // be offered without opening a list.
  const QStringList sql = edit->BuildLookupSql();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, sql);
  QStringList names;
  for (q.First(); !q.Eof(); q.Next()) names << q.FieldByName(QStringLiteral("name"))->AsString();
  // The order counts as well as the content. Firm 2 exists but has no row in EngWhoSrv, so it must
  // be absent.
  EXPECT_EQ(names, (QStringList{U("ООО Охрана"), U("ФГУП Стрелец")})) << sql.join(QLatin1Char('\n')).toStdString();
}

// The list of service organisations: add one, flip its mark, delete it; the legal entity stays.
TEST_F(AgrRefTest, WhoSrvList) {
  auto grid = Open<TGridWhoSrvRef>(WhoSrvRef());
  EXPECT_FALSE(grid->Actions.test(actCopy));
  EXPECT_EQ(Titles(*grid).last(), U("ФГУП"));
  // A NULL mark shows as an empty cell, hence "1=".
  EXPECT_EQ(Rows(*grid, "code", "FGUP"), (QStringList{U("1="), U("3=1")}));
  grid->AddOrganisation(2);
  // The new row must become the current one, because ToggleFgup below takes no key and works on
  // the row under the cursor.
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("code"))->AsInteger(), 2);
  grid->ToggleFgup();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FGUP FROM EngWhoSrv WHERE FrmCode = 2")), QStringLiteral("1"));
  // The cursor must still be on firm 2 after the flip, or the second flip would change another
  // organisation.
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("code"))->AsInteger(), 2);
  grid->ToggleFgup();
  // Flipping back writes 0, not the NULL that firm 1 has.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FGUP FROM EngWhoSrv WHERE FrmCode = 2")), QStringLiteral("0"));
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/whosrv-list.png")));

  amb::test::ScriptedPrompter prompter;
  // The answer has to be queued before the action runs, since the deletion asks for confirmation.
  // The current row is still firm 2, so that is the one deleted.
  prompter.AnswerYes();
  grid->PerformAction(actDelete, true);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Удалить запись?")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(FrmCode::text, ',' ORDER BY FrmCode) FROM EngWhoSrv")),
            QStringLiteral("1,3"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM Firm")), QStringLiteral("3"));
  EXPECT_EQ(Rows(*grid, "code", "FGUP"), (QStringList{U("1="), U("3=1")}));
}

// Without the switch (eng) the workplaces window is the common one; with it the marks and
// numbers come first, numbered places first, and a click on the mark flips it.
TEST_F(AgrRefTest, MarkedWorkplaces) {
  {
    // This grid lives only inside the block, so it is gone before the switch is turned on.
    auto plain = Open<TGridAgrWrp>(CurrentRefList().RefByNumber(kWorkplaceRef));
    const QStringList titles = Titles(*plain);
    EXPECT_FALSE(titles.contains(U("Исп.")));
    EXPECT_FALSE(titles.contains(U("№№")));
  }
  // The switch is set before the grid is opened, so the window is built with the mark and number
  // columns.
  AgrWrpMarksOn = true;
  auto grid = Open<TGridAgrWrp>(CurrentRefList().RefByNumber(kWorkplaceRef));
  // The list window, not a selector.
  TActionSet actions = grid->Actions;
  // Only the select action is removed from a copy of the grid's set; without it the window no
  // longer counts as a selector.
  actions.reset(size_t(actSelect));
  grid->SetActions(actions);
  EXPECT_FALSE(grid->SelectionMode());
  EXPECT_EQ(Titles(*grid).mid(0, 2), (QStringList{U("Исп."), U("№№")}));
  // Place 03 has number 1 and 01 has number 2, so they lead, and the unnumbered 02 and 04 follow
  // by code. The number 1 stored for 02 under the section 'Other' must not show.
  EXPECT_EQ(Rows(*grid, "place", "NN"), (QStringList{U("03=1"), U("01=2"), U("02="), U("04=")}));
  EXPECT_EQ(Rows(*grid, "place", "Otm"), (QStringList{U("03=*"), U("01="), U("02="), U("04=")}));
  // Rows left the cursor at the end, so place 01 is located before its mark is flipped.
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("place"), Variant(QStringLiteral("01")), 0));
  grid->ToggleMark();
  // The mark goes from blank to '*' and the number 2 survives, which gives "*2".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value || IntVal FROM AgrParStr WHERE Section = 'Places' AND Name = '01'")),
            QStringLiteral("*2"));
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("place"))->AsString(), QStringLiteral("01"));
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("place"), Variant(QStringLiteral("04")), 0));
  grid->ToggleMark();
  // Place 04 had no row, so the flip must create one. COALESCE is needed because '*' joined with a
  // NULL number would be NULL.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Value || COALESCE(IntVal, 0) FROM AgrParStr WHERE Section = 'Places' AND Name = '04'")),
            QStringLiteral("*0"));
  // Three rows are 03, 01 and the new 04: flipping 01 changed its row and did not add another.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrParStr WHERE Section = 'Places'")), QStringLiteral("3"));
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/agr-workplaces-marks.png")));
}

// Privileges: the per cent shows 12.5 as "12,5" and 0 as an empty cell; a new row takes its code.
TEST_F(AgrRefTest, Privileges) {
  auto grid = Open<TGridPrivRef>(PrivilegeRef());
  EXPECT_EQ(Titles(*grid).last(), U("Процент"));
  QStringList rows = Rows(*grid, "shifr", "prc");
  // Sorting takes the grid's own order out of the comparison.
  rows.sort();
  EXPECT_EQ(rows, (QStringList{U("N="), U("V=12,5")}));
  TTableRec* rec = PrivilegeRef()->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("I"));
  rec->FieldByName(QStringLiteral("name"))->SetAsString(U("Инвалиды"));
  ASSERT_TRUE(rec->Insert());
  // Neither column was set by the test, so both must be filled on insert with the same number. The
  // cast to text yields the word "true".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (keyPriv = ikey)::text FROM Privilege WHERE shifr = 'I'")),
            QStringLiteral("true"));
}

// Kinds of guarding show the unit of measure linked to each.
TEST_F(AgrRefTest, GuardKindsWithUnits) {
  // SetUp does not empty these two tables, so rows of the same types are deleted first. Only kind
  // 9902 is linked to the unit 9903.
  Admin->Exec(U("DELETE FROM reference WHERE type IN ('mnsref', 'ед.изм.');"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES"
                " (9901, 'mnsref', 'П', 'Пультовая', 0), (9902, 'mnsref', 'Ф', 'Физическая', 0),"
                " (9903, 'ед.изм.', 'ч', 'Час', 0);"
                "DELETE FROM TblToTbl WHERE SrcTbl = 'mnsref';"
                "INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('mnsref', 9902, 'EdIzm', 9903);"));
  auto grid = Open<TGridAgrMnsRef>(GuardKindRef());
  QStringList rows = Rows(*grid, "shifr", "EIName");
  rows.sort();
  // The kind without a link must stay in the list with an empty unit, so a missing link may not
  // filter the row out.
  EXPECT_EQ(rows, (QStringList{U("П="), U("Ф=Час")}));
}

}  // namespace
