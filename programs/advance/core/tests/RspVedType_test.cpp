// Reference 307: the templates of issue statements and their numbered columns.
#include "AdvanceFixture.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GuiTest.h"
#include "RspRecords.h"
#include "RspTmpVed.h"
#include "RspVedTypeRef.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Fills the template and statement tables anew for each test, so that the ids and column numbers
// in the checks are fixed.
class RspVedTypeTest : public AdvanceTest {
protected:
  void SetUp() override {
    AdvanceTest::SetUp();
    // Template 1 with columns 1..3; column 2 holds an amount of a statement.
    Admin->Exec(U("TRUNCATE RspTmpVedHdr, RspTmpVedCol, RspVedHdr, RspVedLst, RspVedCol RESTART IDENTITY;"
                  "DELETE FROM buhhoper WHERE Code IN (71, 72);"
                  "INSERT INTO buhhoper (Code, Plan_Id, shifr, name) VALUES (71,'P1','71','Выдача'), (72,'P1','72','Возврат');"
                  "INSERT INTO RspTmpVedHdr (Id, name, del) VALUES (1, 'Командировки', 0);"
                  "INSERT INTO RspTmpVedCol (Id, HdrCode, NN, Name, CBC, COSGU, InOperCode, OuOperCode) VALUES"
                  " (1, 1, 1, 'Суточные', '100', '212', 71, 72), (2, 1, 2, 'Проезд', '100', '222', 71, 0),"
                  " (3, 1, 3, 'Жилье', '100', '226', 0, 0);"
                  "SELECT setval(pg_get_serial_sequence('rsptmpvedhdr','id'), 1);"
                  "SELECT setval(pg_get_serial_sequence('rsptmpvedcol','id'), 3);"
                  "INSERT INTO RspVedHdr (KOCode, FlgDir, TypCode) VALUES (5, 0, 1);"
                  "INSERT INTO RspVedLst (HdrCode, CodeEmp) VALUES (1, 7);"
                  "INSERT INTO RspVedCol (LstCode, ColCode, SumPos) VALUES (1, 2, 100);"));
  }
  // Shows each column as id:number in order of number, so one string tells which rows are left and
  // how they are numbered.
  QString Numbers() { return Scalar(QStringLiteral("SELECT string_agg(Id||':'||NN, ' ' ORDER BY NN, Id) FROM RspTmpVedCol")); }
};

// Checks what the load-time registration and the constructor set up, without opening a window.
TEST_F(RspVedTypeTest, Registration) {
  TRspVedTypeRef* ref = RspVedTypeRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kRspVedTypeRef);
  QString table, caption;
  ASSERT_TRUE(GetRefTableAndCaption(kRspVedTypeRef, table, caption));
  EXPECT_EQ(table, QStringLiteral("RspVedType"));
  EXPECT_EQ(caption, U("Типы раздаточных ведомостей"));
  EXPECT_EQ(ref->Alias(), QStringLiteral("RTV"));
  EXPECT_EQ(ref->GetEditFormClass(), &TFormRspTmpVed::staticMetaObject);
  EXPECT_EQ(ref->FieldName(RefRoleName), QStringLiteral("name"));
  EXPECT_EQ(ref->FieldName(RefRoleDel), QStringLiteral("del"));
}

// Through the template's window: a used column stays, an unused one goes, and the next column
// is numbered after the highest one left, not after the count.
TEST_F(RspVedTypeTest, ColumnsPage) {
  TRspVedTypeRef* ref = RspVedTypeRef();
  ASSERT_NE(ref, nullptr);
  auto grid = std::make_unique<TGridSpr>();
  grid->SetRef(ref);
  grid->resize(600, 300);
  grid->show();
  QApplication::processEvents();
  ASSERT_TRUE(grid->GetDataSet()->Active());
  // The change action below works on the current row, so the cursor is put on template 1 first.
  ASSERT_TRUE(grid->GetDataSet()->Locate(grid->KeyFields, Variant(1), 0));
  amb::test::ScriptedPrompter prompter;
  // A failed ASSERT inside the handler leaves only the handler, and a window that never opens
  // would run no checks at all; the flag catches the latter.
  bool seen = false;
  // Runs while the template's window is open inside PerformAction. The column windows opened from
  // here are modal too, and each gets its own handler just before the action that opens it.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormRspTmpVed*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    seen = true;
    TGridRspTmpCol* cols = form->Columns();
    ASSERT_NE(cols, nullptr);
    TDataSet* ds = cols->GetDataSet();
    ASSERT_TRUE(ds->Active());
    QStringList rows;
    // Joins number, incoming and outgoing operation names; a code of 0 leaves its name empty,
    // which gives "2 Выдача/" and "3 /".
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("NN"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("HboIName"))->AsString() +
                  QLatin1Char('/') + ds->FieldByName(QStringLiteral("HboOName"))->AsString();
    EXPECT_EQ(rows, (QStringList{U("1 Выдача/Возврат"), U("2 Выдача/"), U("3 /")}));
    form->resize(760, 360);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/rsp-ved-type.png")));

    // The used column: refused with the message, no window.
    prompter.Answer(IDOK);
    // Column 2 is the one the fixture's statement has an amount for.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(2), 0));
    cols->PerformAction(actDelete, true);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Колонка используется")});

    // The unused first column is deleted through its window.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(1), 0));
    // Deleting an unused column opens its window, and OK there confirms the deletion.
    amb::test::onModal([](QWidget* W) {
      auto* col = qobject_cast<TFormRspTmpCol*>(W);
      ASSERT_NE(col, nullptr);
      col->BtnOk->click();
    });
    cols->PerformAction(actDelete, true);

    amb::test::onModal([](QWidget* W) {
      auto* col = qobject_cast<TFormRspTmpCol*>(W);
      ASSERT_NE(col, nullptr);
      // Columns 2 and 3 are left. Counting them would give 3, which is taken; the highest plus one
      // gives 4.
      EXPECT_EQ(col->ENN->text(), QStringLiteral("4"));
      col->EName->setText(U("Прочее"));
      col->ECBC->setText(QStringLiteral("200"));
      EXPECT_TRUE(amb::test::grabPng(col, amb::test::screensFolder() + QStringLiteral("/rsp-ved-column.png")));
      col->BtnOk->click();
    });
    cols->PerformAction(actAdd, true);
    form->BtnOk->click();
    EXPECT_FALSE(form->isVisible());
    // Closes a window that OK left open, so that the outer PerformAction can return.
    if (form->isVisible()) form->reject();
  });
  grid->PerformAction(actChange, true);
  EXPECT_TRUE(seen);
  // Column 1 is gone, column 2 survived the refused deletion, and the new row has id 4 from the
  // sequence and number 4 from the window.
  EXPECT_EQ(Numbers(), QStringLiteral("2:2 3:3 4:4"));
  // The test never typed the template's code; the 1 comes from the template whose window was open.
  EXPECT_EQ(Scalar(U("SELECT HdrCode||' '||Name||' '||CBC FROM RspTmpVedCol WHERE Id = 4")), U("1 Прочее 200"));
}

// Two new columns that were shown the same number are stored with two numbers: the insert
// takes the highest under the template's lock. A number typed over the preset one stays.
TEST_F(RspVedTypeTest, NumberTakenAtInsert) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Template 1 has columns 1 to 3, so the next is 4.
  EXPECT_EQ(NextTemplateColumnNumber(&q, 1), 4);
  EXPECT_EQ(NextTemplateColumnNumber(&q, 9), 1) << "a template without columns starts at 1";
  // Column 2 has a statement row pointing to it, column 3 has none.
  EXPECT_TRUE(TemplateColumnUsed(&q, 2));
  EXPECT_FALSE(TemplateColumnUsed(&q, 3));
  // Puts a record in the state of a new column whose window proposed number 4. NN equal to
  // PresetNN stands for an untouched proposal, a different NN for a number typed by hand.
  auto prepare = [](TRspTmpVedColRec& Rec, int NN) {
    Rec.ClearValues();
    Rec.FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(1);
    Rec.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("x"));
    Rec.PresetNN = 4;
    Rec.AutoNumber = true;
    Rec.FieldByName(QStringLiteral("NN"))->SetAsInteger(NN);
  };
  // Both a and b carry the proposal 4, while c has 9 typed in its place.
  TRspTmpVedColRec a, b, c;
  prepare(a, 4);
  prepare(b, 4);
  prepare(c, 9);
  ASSERT_TRUE(a.Insert());
  ASSERT_TRUE(b.Insert());
  ASSERT_TRUE(c.Insert());
  EXPECT_EQ(a.FieldByName(QStringLiteral("NN"))->GetAsInteger(), 4);
  // After a is stored the highest number is 4, so b gets 5 although it asked for 4.
  EXPECT_EQ(b.FieldByName(QStringLiteral("NN"))->GetAsInteger(), 5) << "the number read back from the insert";
  // Ids 4 to 6 follow the fixture's three columns; c keeps 9, leaving a gap after 5.
  EXPECT_EQ(Numbers(), QStringLiteral("1:1 2:2 3:3 4:4 5:5 6:9"));
}

}  // namespace
