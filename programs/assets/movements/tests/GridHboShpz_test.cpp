// The cost codes' operation templates: the link list, its edit window and the lost links.
#include "GridHboShpz.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "ShpzRef.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Opens the link list over a small chart P1 and gives the cases an independent view of the tables:
// Admin is a connection of its own, so Links() reads what the windows have really stored.
class GridHboShpzTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBuhRefs();
    ResetShpzRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Code 1 has no link, and codes 2 and 3 use template 10 in chart P1. Code 3 also has a link in
    // P2, to template 11, which must not show through. Links 97, 98 and 99 point to codes missing
    // from BuhShz, 97 of them in P2 alone.
    Admin->Exec(U("TRUNCATE buhplan, buhhoper, buhoperref, BuhShz;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','401.20','20','Расходы',0), ('P1','109','109','Затраты',0);"
                  "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (10,'P1','A','Износ'), (11,'P1','B','Износ по налогу');"
                  "INSERT INTO BuhShz (Code, Name, Account) VALUES (1,'Без операции','109'), (2,'Цех','401.20'), (3,'Склад','401.20');"
                  "INSERT INTO buhoperref (dref_id, dtable_id, table_id, plan_id, Code) VALUES"
                  " (2,'MfShzLst','BuhShz','P1',10), (3,'MfShzLst','BuhShz','P1',10), (3,'MfShzLst','BuhShz','P2',11),"
                  " (98,'MfShzLst','BuhShz','P1',11), (99,'MfShzLst','BuhShz','P1',10), (97,'MfShzLst','BuhShz','P2',10);"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    // The section with its database and the current chart are set before the list is created and
    // opened, since the list shows the links of that chart.
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
    List = std::make_unique<TGridHboShpz>();
    List->resize(900, 300);
    List->show();
    List->Reopen();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while the section, the database and the scripted prompter's
    // surroundings it was opened with still exist.
    List.reset();
    Prompter.reset();
    Arm.reset();
    ResetShpzRefState();
    ResetBuhRefs();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // code:template of the links of chart P1, in code order.
  QString Links() {
    // The fixed order makes the text comparable, and COALESCE gives an empty string when no link
    // is left. After SetUp it reads "2:10 3:10 98:11 99:10".
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(dref_id||':'||Code, ' ' ORDER BY dref_id, Code), '') FROM buhoperref"
                                        " WHERE plan_id='P1'"));
  }
  // Runs inside the lost links window, after the case has added a link for code 96. Code 97 must
  // be missing from the list because its link belongs to chart P2.
  void CheckLostLinks(TGridHboShpzNo* lost) {
    TDataSet* ds = lost->GetDataSet();
    ASSERT_TRUE(ds && ds->Active());
    QStringList codes;
    for (ds->First(); !ds->Eof(); ds->Next())
      codes << ds->FieldByName(QStringLiteral("Code"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("HboName"))->AsString().trimmed();
    EXPECT_EQ(codes, (QStringList{U("96:Износ по налогу"), U("98:Износ по налогу"), U("99:Износ")}));

    // No row is marked, so the delete applies to the current row and the question speaks of 1
    // record.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Code"), Variant(96), 0));
    Prompter->AnswerYes();
    lost->PerformAction(actDelete, false);
    EXPECT_EQ(Prompter->Texts(), QStringList{U("Отмечено 1 записей.\rУдалить их все?")});
    EXPECT_EQ(Links(), QStringLiteral("2:10 3:10 98:11 99:10"));

    Prompter->Clear();
    // Two rows are marked through their bookmarks. The question now speaks of 2 records, and the
    // links of the existing codes 2 and 3 survive both deletes.
    for (int code : {98, 99}) {
      ASSERT_TRUE(ds->Locate(QStringLiteral("Code"), Variant(code), 0));
      lost->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
    }
    Prompter->AnswerYes();
    lost->PerformAction(actDelete, false);
    EXPECT_EQ(Prompter->Texts(), QStringList{U("Отмечено 2 записей.\rУдалить их все?")});
    EXPECT_EQ(Links(), QStringLiteral("2:10 3:10"));
  }
  TDataSet* Ds() { return List->GetDataSet(); }
  // A failed ASSERT returns from this helper alone, and the calling case runs on.
  void At(int Code) { ASSERT_TRUE(Ds()->Locate(QStringLiteral("Code"), Variant(Code), 0)) << Code; }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
  std::unique_ptr<TGridHboShpz> List;
};

TEST_F(GridHboShpzTest, EveryCodeOnceWithTheTemplateOfTheCurrentChart) {
  // Three rows for three codes: the second link of code 3, in chart P2, must not double its row.
  ASSERT_EQ(Ds()->RecordCount(), 3);
  struct Row {
    int Code;
    int Hbo;
    const char* Name;
  } rows[] = {{1, 0, ""}, {2, 10, "Износ"}, {3, 10, "Износ"}};
  for (const Row& r : rows) {
    At(r.Code);
    EXPECT_EQ(Ds()->FieldByName(QStringLiteral("HboCode"))->AsInteger(), r.Hbo) << r.Code;
    EXPECT_EQ(Ds()->FieldByName(QStringLiteral("HboName"))->AsString().trimmed(), U(r.Name)) << r.Code;
  }
  // The account name is found through the code's account: 401.20 is "Расходы" in the chart.
  At(2);
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("AccName"))->AsString().trimmed(), U("Расходы"));
  amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/assets_hbo_shpz.png"));
}

// The edit window writes only the link: replaced, never doubled; removed with no template chosen.
TEST_F(GridHboShpzTest, SavingTheWindowReplacesOrRemovesTheLink) {
  // The cases build on one another, so Links is the state after the steps before it as well. Code
  // 2 goes from 10 to 11 and back to 10, code 3 then loses its link, and code 1 gets its first
  // one, which leaves "1:11 2:10 98:11 99:10".
  struct Case {
    int Code;
    int Chosen;
    const char* Links;
  } cases[] = {{1, 0, "2:10 3:10 98:11 99:10"},
               {2, 11, "2:11 3:10 98:11 99:10"},
               {2, 10, "2:10 3:10 98:11 99:10"},
               {3, 0, "2:10 98:11 99:10"},
               {1, 11, "1:11 2:10 98:11 99:10"}};
  for (const Case& c : cases) {
    At(c.Code);
    bool seen = false;
    // The handler is set before the action because the modal window keeps PerformAction from
    // returning. An unexpected window is closed, so the case fails on seen instead of hanging.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormHboShpz*>(W);
      if (!form) {
        W->close();
        return;
      }
      seen = true;
      // An empty Variant stands for no template chosen, which is what removes the link.
      form->EMainOper->SetKeyValue(c.Chosen ? Variant(c.Chosen) : Variant());
      form->BtnOk->click();
    });
    List->PerformAction(actChange, false);
    QApplication::processEvents();
    EXPECT_TRUE(seen) << c.Code;
    EXPECT_EQ(Links(), QLatin1String(c.Links)) << c.Code << "→" << c.Chosen;
  }
  // The codes themselves must come through all five saves with their names unchanged.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Code||Name, ',' ORDER BY Code) FROM BuhShz")), U("1Без операции,2Цех,3Склад"));
  // The other chart's link stays.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM buhoperref WHERE plan_id='P2'")), QStringLiteral("2"));
}

TEST_F(GridHboShpzTest, DeleteRemovesOnlyALinkAndOperationNeedsOne) {
  // Code 1 has no link, so the delete changes nothing. For code 2 the link goes and the row in
  // BuhShz stays, hence the count of 3.
  At(1);
  List->PerformAction(actDelete, false);
  EXPECT_EQ(Links(), QStringLiteral("2:10 3:10 98:11 99:10"));
  At(2);
  List->PerformAction(actDelete, false);
  EXPECT_EQ(Links(), QStringLiteral("3:10 98:11 99:10"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM BuhShz")), QStringLiteral("3"));
  // The operation is started through actRefresh here. Without a template it must end in a message,
  // for which the OK is queued.
  At(1);
  Prompter->Answer(IDOK);
  List->PerformAction(actRefresh, false);
  EXPECT_EQ(Prompter->Texts(), QStringList{U("Типовая операция не проставлена")});
}

// Only links of the current chart whose code is gone; one row deletes by " = ", marks by " IN (".
TEST_F(GridHboShpzTest, LostLinksListOnlyMissingCodes) {
  // Adds a third lost link to chart P1, so that the window has one row to delete singly and two to
  // delete by marks.
  Admin->Exec(QStringLiteral("INSERT INTO buhoperref (dref_id, dtable_id, table_id, plan_id, Code) VALUES (96,'MfShzLst','BuhShz','P1',11)"));
  bool seen = false;
  amb::test::onModal([&](QWidget* W) {
    auto* lost = qobject_cast<TGridHboShpzNo*>(W);
    if (!lost) {
      W->close();
      return;
    }
    seen = true;
    CheckLostLinks(lost);
    lost->close();
  });
  List->NGHboShpzNo->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  // Both P2 links, of codes 3 and 97, outlive the deletes made in chart P1.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM buhoperref WHERE plan_id='P2'")), QStringLiteral("2"));
}

}  // namespace
