// The templates list: the change of marked templates and the source of finance filter.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FormTemplsChg.h"
#include "GridDbo.h"
#include "GridHbo.h"
#include "GuiTest.h"
#include "MTable.h"
#include "AmbSqlIniFile.h"
#include <QtWidgets/QComboBox>
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

using entrytest::U;

namespace {

// Tests of the templates list over a real buhhoper table. SetUp inserts five templates and opens
// the window, so a test starts from known rows and reaches them through Ds(). Mark and Change
// drive the change of templates, and Rows() returns the whole table as one string, so that rows
// meant to stay untouched are compared too. A test that needs other switches drops List, sets them
// on the shared reference or choice, calls ShowList and puts them back.
class GridHboTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    InstallRefWindowHooks();
    SetCurrentPlace(QStringLiteral("01"));
    // Codes 10 to 13 belong to plan P1 and cover source 1, source 2, NULL and 0. Code 14 is in
    // plan P2 and must not show, so the open list holds 4 rows while the table holds 5.
    Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, place, shifr, name, BaseAcc, SrcFin) VALUES"
                  " (10,'P1','01','A','Первый','101.1',1), (11,'P1','01','B','Второй','201',2), (12,'P1','01','C','Третий','201',NULL),"
                  " (13,'P1','01','D','Четвертый','201',0), (14,'P2','01','E','Чужой','201',1);"));
    // The window opens after the insert, so its first reading already finds the rows.
    List = std::make_unique<TGridHbo>();
    List->SetRef(BuhHboRef());
    List->resize(760, 320);
    List->show();
    QApplication::processEvents();
  }
  // A new list window over the reference as its switches stand now.
  void ShowList() {
    // The new window is built before the assignment destroys the old one, so a caller that wants
    // the old one gone first resets List itself.
    List = std::make_unique<TGridHbo>();
    List->SetRef(BuhHboRef());
    List->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while what the base class set up still stands.
    List.reset();
    EntryPagesTest::TearDown();
  }
  // Asked from the current window on each call; a pointer kept across ShowList would belong to the
  // destroyed window.
  TDataSet* Ds() { return List->GetDataSet(); }
  // Marks are bookmarks added to the grid's selection. Locate also moves the current row, so after
  // Mark({10, 12}) the current template is 12. A failed ASSERT leaves only this helper, and the
  // test itself goes on.
  void Mark(std::initializer_list<int> Codes) {
    for (int code : Codes) {
      ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(code), 0)) << code;
      List->DataGrid()->SelectedRows().Insert(Ds()->GetBookmark());
    }
  }
  // Runs the change with the dialog driven by Fill.
  void Change(const std::function<void(TFormTemplsChg*)>& Fill) {
    // Installed before the click, because the dialog runs inside NZhoChgClick. Fill has to end by
    // closing the dialog, with BtnOk or BtnCancelClick, for that call to return.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormTemplsChg*>(W);
      ASSERT_NE(form, nullptr);
      Fill(form);
    });
    List->NZhoChgClick();
  }
  QString Rows() {
    // One template reads code:place/shifr/BaseAcc/SrcFin, as in 10:01/A/101.1/1. COALESCE is
    // needed because joining NULL gives NULL and string_agg skips it, so template 12 would vanish
    // from the result.
    return Scalar(QStringLiteral("SELECT string_agg(code||':'||place||'/'||shifr||'/'||BaseAcc||'/'||COALESCE(SrcFin::text,'-'), ' ' ORDER BY code)"
                                 " FROM buhhoper"));
  }
  // Empty between a test's List.reset() and ShowList, when Ds() must not be called.
  std::unique_ptr<TGridHbo> List;
};

TEST_F(GridHboTest, OnlyTheTickedFieldOfTheMarkedTemplatesChanges) {
  // Template 11 lies between the marked ones and has to stay as it was.
  Mark({10, 12});
  Change([](TFormTemplsChg* F) {
    F->LPlace->setChecked(true);
    F->EPlace->setText(QStringLiteral("09"));
    // The text was set by code, with no key press or loss of focus, so it is posted to the field
    // explicitly before OK.
    F->EPlace->PostToField();
    F->BtnOk->click();
  });
  // Only the place of 10 and 12 moves from 01 to 09; the NULL source of 12 stays NULL and is not
  // turned into 0.
  EXPECT_EQ(Rows(), QStringLiteral("10:09/A/101.1/1 11:01/B/201/2 12:09/C/201/- 13:01/D/201/0 14:01/E/201/1"));
  // A completed change also takes the marks off.
  EXPECT_EQ(List->MarkedCount(), 0);
}

TEST_F(GridHboTest, WithoutMarksTheCurrentTemplateChanges) {
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(11), 0));
  Change([](TFormTemplsChg* F) {
    F->LSrcFin->setChecked(true);
    // Each box is set explicitly, so the result does not hang on how the dialog starts. The row
    // held source 2; the expected 5 is 1 + 4, with the 2 gone.
    F->ESrcFinBud->setChecked(true);
    F->ESrcFinPD->setChecked(false);
    F->ESrcFinCS->setChecked(true);
    F->BtnOk->click();
  });
  EXPECT_EQ(Rows(), QStringLiteral("10:01/A/101.1/1 11:01/B/201/5 12:01/C/201/- 13:01/D/201/0 14:01/E/201/1"));
}

TEST_F(GridHboTest, NothingTickedIsRefused) {
  amb::test::ScriptedPrompter prompter;
  // Queued before the dialog opens, since the message comes up inside the click on OK.
  prompter.Answer(IDOK);
  Change([](TFormTemplsChg* F) {
    F->BtnOk->click();
    // The refusal leaves the dialog open, so it has to be cancelled here to let Change return.
    EXPECT_TRUE(F->isVisible());
    F->BtnCancelClick();
  });
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  EXPECT_EQ(Rows(), QStringLiteral("10:01/A/101.1/1 11:01/B/201/2 12:01/C/201/- 13:01/D/201/0 14:01/E/201/1"));
}

// Templates without a source pass the source filter.
TEST_F(GridHboTest, SourceFilterAdmitsTemplatesWithoutSource) {
  ASSERT_NE(List->FltSrcFin, nullptr);
  EXPECT_EQ(Ds()->RecordCount(), 4);
  List->FltSrcFin->SetIsOn(true);
  // Codes 2 and 4 are unticked explicitly, so that 1 is the only source left whatever the filter
  // starts with.
  for (int code : {1, 2, 4}) List->FltSrcFin->SetItemChecked(code, code == 1);
  // The ticks reach the rows only with the new reading.
  List->Reopen();
  QStringList codes;
  for (Ds()->First(); !Ds()->Eof(); Ds()->Next()) codes << Ds()->FieldByName(QStringLiteral("code"))->AsString();
  codes.sort();
  // 10 has source 1, while 12 (NULL) and 13 (0) count as having none. 11 has source 2 and drops
  // out.
  EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("10,12,13"));
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(10), 0));
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("SrcFin"))->DisplayText(), SrcFinName(1));
}

// Several sums: a sum keeps its row in TmpTable and marks it; 0 drops the row and the mark.
TEST_F(GridHboTest, SeveralSumsFollowTheMarks) {
  // The switch has to be set before the window opens, as ShowList opens it by the reference as it
  // stands then.
  List.reset();
  BuhHboRef()->SeveralSums = true;
  ShowList();
  // The reference is shared with the other tests, so the switch goes back at once; the open window
  // keeps working with several sums.
  BuhHboRef()->SeveralSums = false;
  ASSERT_NE(Ds()->FindField(QStringLiteral("SumDoc")), nullptr);
  const Currency sum = Currency::Parse(QStringLiteral("150"));
  for (int code : {10, 11}) {
    ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(code), 0));
    // PostRowSum works on the current row, hence the Locate before it.
    List->PostRowSum(sum);
  }
  EXPECT_EQ(List->TmpTable->RecordCount(), 2);
  EXPECT_EQ(List->MarkedCount(), 2);
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("SumDoc"))->DisplayText(), sum.ToString());
  // Still on template 11, the last one located, so the zero sum takes away its row and leaves that
  // of 10.
  List->PostRowSum(Currency());
  EXPECT_EQ(List->TmpTable->RecordCount(), 1);
  EXPECT_EQ(List->MarkedCount(), 1);
  EXPECT_FALSE(List->TmpTable->Locate(QStringLiteral("HCode"), Variant(11), 0));
  // A template without a sum shows an empty cell, not a zero.
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("SumDoc"))->DisplayText(), QString());
}

// Several sums: the sum is typed in its cell and Enter keeps it in TmpTable, not in the
// database; the other cells stay read-only and rows can be neither deleted nor inserted.
TEST_F(GridHboTest, SeveralSumsAreTypedInPlace) {
  List.reset();
  BuhHboRef()->SeveralSums = true;
  ShowList();
  BuhHboRef()->SeveralSums = false;
  EXPECT_EQ(List->GetFormSubType(), QStringLiteral("FewSum"));
  TAmbDBGrid* grid = List->DataGrid();
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(11), 0));
  EXPECT_TRUE(Ds()->FieldByName(QStringLiteral("name"))->ReadOnly());
  // The keys go to the selected cell of the focused grid, so both the column and the focus are set
  // before typing.
  grid->SetSelectedField(Ds()->FieldByName(QStringLiteral("SumDoc")));
  grid->setFocus();
  // The first key opens the cell's editor, which takes the rest.
  QTest::keyClick(grid, Qt::Key_2);
  QWidget* editor = QApplication::focusWidget();
  // With the focus still on the grid, the remaining keys would miss the editor, so the test stops
  // here.
  ASSERT_NE(editor, grid);
  QTest::keyClicks(editor, QStringLiteral("50"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  // Enter has finished the edit; the row is not left in edit state.
  EXPECT_EQ(Ds()->State(), dsBrowse);
  ASSERT_TRUE(List->TmpTable->Locate(QStringLiteral("HCode"), Variant(11), 0));
  // The opening key counts as the first character: 2 and then 50 make 250.
  EXPECT_EQ(List->TmpTable->FieldByName(QStringLiteral("SumDoc"))->AsCurrency(), Currency::Parse(QStringLiteral("250")));
  EXPECT_EQ(List->MarkedCount(), 1);
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("SumDoc"))->DisplayText(), Currency::Parse(QStringLiteral("250")).ToString());
  const int rows = Ds()->RecordCount();
  grid->setFocus();
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Insert}) QTest::keyClick(grid, key);
  QApplication::processEvents();
  EXPECT_EQ(Ds()->RecordCount(), rows);
  // Five in the database against four in the list, because the template of plan P2 is there too.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhhoper")), QStringLiteral("5"));
}

// A choice limited to a source ticks it in the source filter; the deleted-rows filter is last.
TEST_F(GridHboTest, ChoiceSourcesAreTicked) {
  List.reset();
  // Both switches are read while the window opens and are shared with other tests, so they are set
  // before ShowList and put back right after it.
  TemplateChoice().Active = true;
  BuhHboRef()->SelectSrcFin = 2;
  ShowList();
  TemplateChoice().Active = false;
  BuhHboRef()->SelectSrcFin = 0;
  ASSERT_NE(List->FltSrcFin, nullptr);
  EXPECT_TRUE(List->FltSrcFin->GetIsOn());
  EXPECT_TRUE(List->FltSrcFin->GetItemByCode(2).Checked);
  EXPECT_FALSE(List->FltSrcFin->GetItemByCode(1).Checked);
  QStringList codes;
  for (Ds()->First(); !Ds()->Eof(); Ds()->Next()) codes << Ds()->FieldByName(QStringLiteral("code"))->AsString();
  // Not sorted first, unlike in the filter test above, so the list's own order is checked as well.
  // 11 has source 2; 12 and 13 have none.
  EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("11,12,13"));
  TDBFlt* flt = List->DBFlt();
  int last = -1;
  // Finds the highest index among the top-level filter fields; those with a parent are passed
  // over, as the deleted-rows filter is compared with its own level only.
  for (int i = 0; i < flt->GetFieldCount(); ++i)
    if (!flt->GetField(i)->ParentField()) last = std::max(last, flt->GetField(i)->GetIndex());
  ASSERT_NE(List->FltDel, nullptr);
  EXPECT_EQ(List->FltDel->GetIndex(), last);
}

// The code box filters the list by the code and is kept for the next time.
TEST_F(GridHboTest, CodeBoxFiltersAndIsKept) {
  ASSERT_TRUE(OpenSettingsStore());
  // Closes the settings store on any way out of the test. It is declared after the ASSERT, so it
  // runs only for a store that was opened.
  struct TFree {
    ~TFree() { FreeSettingsStore(); }
  } free;
  EXPECT_GE(List->EShifr->findText(QStringLiteral("B")), 0);
  // findText gives -1 for a missing text: the code of the other plan is not offered.
  EXPECT_LT(List->EShifr->findText(QStringLiteral("E")), 0);
  List->EShifr->setEditText(QStringLiteral("B"));
  List->EShifrChange();
  EXPECT_EQ(Ds()->RecordCount(), 1);
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("code"))->AsInteger(), 11);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Hbo"), QStringLiteral("FltShifr"), QString()), QStringLiteral("B"));
  List->EShifr->setEditText(QString());
  // An empty box lifts the filter, and the four templates of the plan are back.
  List->EShifrChange();
  EXPECT_EQ(Ds()->RecordCount(), 4);
}

// Confirming a choice asks for a missing date, then a missing sum; both go to the choice.
TEST_F(GridHboTest, ChoiceNeedsDateAndSum) {
  List.reset();
  // The choice starts with an empty date and a zero sum, the two values the confirmation asks for.
  TemplateChoice() = TTemplateChoice{true, true, TDateTime(), true, Currency(), 0};
  ShowList();
  EXPECT_TRUE(List->EDatePrv->isVisible());
  EXPECT_TRUE(List->ESumPrv->isVisible());
  EXPECT_EQ(List->EDatePrv->Date(), TDateTime::Today());
  // The window has offered today for the empty date, so the box is cleared to get the first
  // refusal.
  List->EDatePrv->SetDate(TDateTime());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  List->SetModalResult(mrOk);
  EXPECT_FALSE(List->RunCloseQuery());
  List->EDatePrv->SetDate(D(6, 3));
  // Now only the sum is missing. The result is set again before each attempt, so that each one
  // counts as a confirmation.
  List->SetModalResult(mrOk);
  EXPECT_FALSE(List->RunCloseQuery());
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Введите дату"), U("Введите сумму")}));
  // Typed with a decimal comma; the choice receives 125.5.
  List->ESumPrv->setText(QStringLiteral("125,5"));
  List->SetModalResult(mrOk);
  EXPECT_TRUE(List->RunCloseQuery());
  EXPECT_EQ(TemplateChoice().Date, D(6, 3));
  EXPECT_EQ(TemplateChoice().Sum, Currency::Parse(QStringLiteral("125.5")));
  // The choice is shared, so it goes back to its defaults for the tests that follow.
  TemplateChoice() = TTemplateChoice();
}

// Only the ticked credit CBC of the marked lines changes.
TEST_F(GridHboTest, LinesOfMarkedTemplatesChangeOnlyTheTickedField) {
  Admin->Exec(U("INSERT INTO buhdoper (code, hcode, Plan_Id, Deb, Cre, DebCBC, CreCBC, ZhoCode) VALUES"
                " (1,10,'P1','101.1','201','D1','C1',3), (2,10,'P1','дб','кр','D2','C2',3), (3,11,'P1','201','101.1','D3','C3',3),"
                " (4,12,'P1','201','201','D4','C4',3)"));
  // The lines window takes its templates from this table, so it is filled before the window is
  // built. Template 12 is left out, which leaves 3 of the 4 lines.
  FillBuhDOperTable({10, 11});
  TGridDbo lines;
  lines.show();
  QApplication::processEvents();
  TDataSet* ds = lines.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(ds->RecordCount(), 3);
  for (const char* key : {"FltPrvZho", "FltPrvComm", "FltGrpDeb", "FltDeb", "FltDebCBC", "FltDebCOSGU", "FltGrpCre", "FltCre", "FltCreCBC",
                          "FltCreCOSGU"})
    EXPECT_NE(lines.Flt->findChild<QObject*>(QLatin1String(key)), nullptr) << key;
  for (int code : {1, 3}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("Code"), Variant(code), 0));
    lines.DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  }
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormDboChg*>(W);
    ASSERT_NE(form, nullptr);
    form->CCreCBC->setChecked(true);
    form->ECreCBC->setText(QStringLiteral("0709"));
    form->ECreCBC->PostToField();
    form->BtnOk->click();
  });
  lines.ChangeMarkedLines();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(code||':'||Deb||'/'||Cre||'/'||DebCBC||'/'||CreCBC||'/'||ZhoCode, ' ' ORDER BY code) FROM buhdoper")),
            U("1:101.1/201/D1/0709/3 2:дб/кр/D2/C2/3 3:201/101.1/D3/0709/3 4:201/201/D4/C4/3"));
  DropBuhDOperTable();
}

// "Проводки" (its toolbar button) lists the lines of the marked templates, or of the current one when none is
// marked; a second run works, so the keys' table went with the first window.
TEST_F(GridHboTest, LinesOfTheMarkedTemplates) {
  Admin->Exec(U("INSERT INTO buhdoper (code, hcode, Plan_Id, Deb, Cre) VALUES"
                " (1,10,'P1','101.1','201'), (2,10,'P1','дб','кр'), (3,11,'P1','201','101.1'), (4,12,'P1','201','201')"));
  // Returns the codes shown in the lines window, joined by commas. If no window opens the result
  // is empty, and the comparison fails.
  auto run = [this] {
    QStringList codes;
    amb::test::onModal([&](QWidget* W) {
      auto* lines = qobject_cast<TGridDbo*>(W);
      ASSERT_NE(lines, nullptr);
      TDataSet* ds = lines->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) codes << ds->FieldByName(QStringLiteral("Code"))->AsString();
      lines->CloseWindow();
    });
    // A real click on the button the toolbar made for the action, so the wiring of the button is
    // tested too.
    QTest::mouseClick(List->ButtonBar->widgetForAction(List->NProvs), Qt::LeftButton);
    QApplication::processEvents();
    // The templates stay open behind their lines.
    EXPECT_TRUE(List->isVisible());
    return codes.join(QLatin1Char(','));
  };
  Mark({10, 11});
  EXPECT_EQ(run(), QStringLiteral("1,2,3"));
  // Marks take precedence over the current row, so they are cleared before the second run.
  List->DataGrid()->SelectedRows().Clear();
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(12), 0));
  EXPECT_EQ(run(), QStringLiteral("4"));
}

// The change dialog of lines refuses an account missing from the chart or one that needs a
// sub-account, and a change with nothing ticked.
TEST_F(GridHboTest, LineChangeChecks) {
  Admin->Exec(U("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','301','301','Родитель',1)"));
  struct TCase {
    const char* Account;
    const char* Message;
  };
  // A null account stands for the case where nothing is ticked.
  const TCase cases[] = {{"999", "Нет счета 999"}, {"301", "Введите субсчет для счета 301"}, {nullptr, "Нет отмеченных"}};
  for (const TCase& c : cases) {
    // Declared before the form, which works on it by pointer, so it is destroyed after the form.
    TDboRec rec;
    rec.ClearValues();
    TFormDboChg form;
    form.SetModeAndRecord(actChange, &rec);
    form.show();
    QApplication::processEvents();
    if (c.Account) {
      form.CDeb->setChecked(true);
      // As a stored value, so that the lookup has nothing left to resolve.
      rec.FieldByName(QStringLiteral("Deb"))->SetAsString(QLatin1String(c.Account));
      // The value went into the record past the editor, so the editor is told to show it.
      form.EDeb->ShowFieldValue();
    }
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // Leaves room for a second message in the account cases, which is why the texts are searched
    // for the expected one and not compared as a whole.
    if (c.Account) prompter.Answer(IDOK);
    EXPECT_FALSE(form.CheckBeforeSave()) << c.Message;
    EXPECT_TRUE(prompter.Texts().contains(U(c.Message))) << c.Message << ": " << prompter.Texts().join(QStringLiteral(" | ")).toStdString();
    prompter.Clear();
    form.BtnCancelClick();
  }
}

}  // namespace
