// The contract and obligation list on the real test cluster, driven as a user would: its rows
// and colours, the row preparation of add and copy, and the export through its toolbar button.
#include "AmbDBGrid.h"
#include "AmbFldLookup.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "CntUslg.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FltField.h"
#include "FltString.h"
#include "FormSvedBO.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "AmbFldRefLookup.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests the contract grid, its edit window and the modal contract choice against a PostgreSQL
// database that the fixture reseeds before each test. A separate admin connection writes the rows
// as plain SQL, and the grid and forms then read them through the program's current database.
// Calls that would wait for a user are answered by hooks, a scripted prompter or a modal handler,
// which must be in place before the action that triggers them. The current budget, the full or
// reduced mode and the hooks are global to the process, so a test that changes them has to put
// them back.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The seeded dates and the date expected from SelectContract both take their year from here, so
// they agree in whatever year the tests run.
int ThisYear() { return QDate::currentDate().year(); }

// The rows are dated in this year: the list shows this year's obligations by default.
QString InThisYear(const char* utf8) { return U(utf8).replace(QStringLiteral("2026-"), QString::number(ThisYear()) + QLatin1Char('-')); }

// Expected values throughout lean on the three seeded contracts. Row 1 is an obligation, row 2 is
// its correction (IsLong 1, BOCode 1), and row 3 is a plain contract with no budget and zero
// templates. Changing a seeded value means checking every test that names that row.
class CntUslgTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The deletes come first because the keys are fixed and rows left from an earlier run would
    // collide with the inserts. The year is swapped in the whole script text, so only literals
    // written with "2026-" move: in 2027, '2026-02-01' becomes '2027-02-01'.
    Admin->Exec(InThisYear(
        "TRUNCATE AmbContract, AmbContractLst, buhost; DELETE FROM AmbLocks;"
        "DELETE FROM Firm WHERE code IN (701); DELETE FROM reference WHERE code IN (9101, 9102);"
        "DELETE FROM BuhSrcFin WHERE Id = 77;"
        "INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (77, '01', 'Областной бюджет');"
        "INSERT INTO reference (code, type, shifr, name) VALUES (9101, 'BP', '01234', 'Школа №1'), (9102, 'OFK', '7300', 'УФК');"
        "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (701, 'R1', 'ООО Связь', 0, '\\\\', ' ');"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Comm, SprCor, CodeCor, RegCode, IsBO, IsLong, BOCode, NumBO, DateBO,"
        " BPCode, BudCode, OFKCode, DateRuc, Oper, Oper1, Oper2, OperMax, OperEkon, NumBOOFK, DateBOOFK, SumVal, SumRub, Del) VALUES"
        " (1, 'К-1', '2026-02-01', 'Связь', 1, 701, 20, 1, 0, 0, 'БО-1', '2026-02-05', 9101, 77, 9102, '2026-05-10', 1, 2, 3, 4, 5,"
        "  '0001', '2026-02-07', 1500, 1500, 0),"
        " (2, 'К-1', '2026-02-01', 'Связь', 1, 701, 20, 1, 1, 1, 'БО-1/1', '2026-06-01', 9101, 77, 9102, '2026-06-02', 6, 7, 8, 9, 10,"
        "  NULL, NULL, 1600, 1600, 0),"
        " (3, 'Д-3', '2026-03-01', 'Аренда', 1, 701, 20, 0, 0, 0, NULL, '2026-03-01', NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0,"
        "  NULL, NULL, 0, 0, 0);"));
    Db = amb::test::OpenCurrentOnTest();
    // TearDown does not free the form list, so it is created only when there is none yet.
    if (!FormList()) CreateFormList();
    InstallRefWindowHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // The number equals RegCode 20 of the seeded rows; the add test expects the same 20 in a new
    // record.
    Cou->CouNo = 20;
    // This is the BuhSrcFin row seeded above. With 0 here the export stops at "Не определен
    // бюджет!".
    SetCurrentBudCode(77);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    Arm.reset();
    FreeCurrentDatabase();
  }
  // The caller owns the grid. Tests read its dataset and buttons straight away, so the reference
  // is set, the window shown and the pending events run before it is returned.
  std::unique_ptr<TGridCntUslg> Open() {
    auto grid = std::make_unique<TGridCntUslg>();
    grid->AskFilter = false;
    grid->SetRef(CntUslgRef());
    grid->resize(1100, 320);
    grid->show();
    QApplication::processEvents();
    return grid;
  }
  // Scans from the first row and leaves the cursor on the match. A key that is not listed gives no
  // failure, and the cursor just ends at Eof, so a row hidden by a filter has to be made visible
  // first.
  void GoTo(TGridCntUslg* Grid, int Key) {
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("KeyCnt"))->AsInteger() == Key) return;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

TEST_F(CntUslgTest, ListRowsColoursAndExportButton) {
  auto grid = Open();
  TDataSet* ds = grid->GetDataSet();
  // Only obligations by default; the corrected obligation is money-green, its correction not.
  QStringList rows;
  // Each row becomes NumBO:corrected:CorName, so the one comparison below also checks the order
  // and that row 3 is absent. RecNo counts from 1 and RowCorrected from 0, hence the minus one.
  // Row 1 gives "БО-1:1:ООО Связь", as row 2 points to it through BOCode 1.
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("NumBO"))->AsString() + QLatin1Char(':') +
                QString::number(grid->RowCorrected(ds->RecNo() - 1)) + QLatin1Char(':') +
                ds->FieldByName(QStringLiteral("CorName"))->AsString();
  EXPECT_EQ(rows.join(QLatin1Char(',')), U("БО-1:1:ООО Связь,БО-1/1:0:ООО Связь"));
  ASSERT_TRUE(grid->BtnBOExp);
  EXPECT_EQ(grid->BtnBOExp->text(), U("Бюджетное обязательство 160504"));
  QStringList items;
  // The last six characters of each item are its form number. The order matters too: the export
  // test takes the last item, 130101, as its older form.
  for (QAction* a : grid->BOExpMenu->actions()) items << a->text().right(6);
  EXPECT_EQ(items.join(QLatin1Char(',')), QStringLiteral("160101,140401,130701,130101"));
  GoTo(grid.get(), 1);
  // The cursor was moved through the dataset, so the buttons are brought in line with the new
  // current row before their state is read.
  grid->RefreshActionControls();
  EXPECT_TRUE(grid->BtnBOExp->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_obligations_list.png")));

  // A contract that is no obligation cannot be exported.
  TFltField* isBO = grid->FltIsBO;
  // The reduced form has no such filter and leaves this pointer null.
  ASSERT_TRUE(isBO);
  isBO->SetIsOn(false);
  // Switching the filter off shows only after the list is read again; until then row 3 is not
  // there for GoTo to find.
  grid->Reopen();
  GoTo(grid.get(), 3);
  grid->RefreshActionControls();
  EXPECT_FALSE(grid->BtnBOExp->isEnabled());
}

TEST_F(CntUslgTest, ExportThroughTheButton) {
  auto grid = Open();
  QTemporaryDir dir;
  int asked = 0;
  // The hook takes the place of the folder dialog and counts its calls. It refers to the local dir
  // and asked, so it is usable only while this test runs, and the last line clears it.
  ChooseBOExportFolder = [&](QString& Dir) {
    ++asked;
    Dir = dir.path();
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  GoTo(grid.get(), 1);
  // Answers are used in the order the messages appear: Yes to the question, then OK to the result.
  // No row is marked here, so the export takes the current one, which is the "1" in the question.
  prompter.AnswerYes().Answer(IDOK);
  grid->ExportObligations(grid->BtnBOExp);
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(prompter.Texts()[0], U("Создать БО для 1 документа(ов)?"));
  // The file name begins with 01234, the shifr of reference row 9101 that contract 1 holds in
  // BPCode.
  EXPECT_EQ(prompter.Texts()[1], U("Произведен экспорт в файл ") + dir.filePath(QStringLiteral("01234A01.bn5")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("01234A01.bn5")});
  EXPECT_EQ(grid->DataGrid()->SelectedRows().Count(), 0);
  // The older forms refuse a main obligation marked together with a correction.
  prompter.Clear();
  grid->DataGrid()->SelectedRows().Clear();
  GoTo(grid.get(), 1);
  // Marking works on the row under the cursor, which is why each mark follows its own GoTo.
  grid->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  GoTo(grid.get(), 2);
  grid->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  prompter.AnswerYes().Answer(IDOK);
  grid->ExportObligations(grid->BOExpMenu->actions().last());
  // The question still comes first, so the refusal is the second text. The folder count staying at
  // 1 shows that the refusal comes before a folder is asked for.
  EXPECT_EQ(prompter.Texts().value(1), U("Нельзя вместе основные и корректировочные!"));
  EXPECT_EQ(asked, 1);
  // No budget chosen.
  prompter.Clear();
  SetCurrentBudCode(0);
  // One answer is enough, because the budget is checked before the question about the number of
  // documents.
  prompter.Answer(IDOK);
  grid->ExportObligations(grid->BtnBOExp);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет!")});
  ChooseBOExportFolder = nullptr;
}

TEST_F(CntUslgTest, AddTakesTheNewestTemplatesAndCopyClearsTheTreasuryFields) {
  auto grid = Open();
  TBuhBOHdrRec rec;
  GoTo(grid.get(), 1);
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  grid->DataRec = &rec;
  int action = actCopy;
  grid->CheckAction(action, Variant(1));
  // Empty is required, not zero: row 1 is seeded with IsLong 0 and BOCode 0, and a "0" left in the
  // copy would fail here. NumBOOFK '0001' and the sums of 1500 show that real values are removed
  // as well.
  for (const char* n : {"DateBOOFK", "NumBOOFK", "DateSend", "SumVal", "SumRub", "AvansProc", "AvansSum", "IsLong", "BOCode"})
    EXPECT_TRUE(rec.FieldByName(QString::fromLatin1(n))->IsNull() || rec.FieldByName(QString::fromLatin1(n))->GetAsString().isEmpty()) << n;
  EXPECT_EQ(rec.FieldByName(QStringLiteral("NumBO"))->GetAsString(), U("БО-1"));
  // Wipes what the copy left behind, so the values checked next can come only from the add.
  rec.ClearValues();
  action = actAdd;
  grid->CheckAction(action, Variant());
  QStringList opers;
  for (const char* n : {"Oper", "Oper1", "Oper2", "OperMax", "OperEkon"}) opers << rec.FieldByName(QString::fromLatin1(n))->GetAsString();
  // Row 2 has the latest DateBO, 1 June, and would give 6,7,8,9,10, so newest is not judged by
  // that date. Row 3 is no obligation and still serves as the source.
  EXPECT_EQ(opers.join(QLatin1Char(',')), QStringLiteral("0,0,0,0,0")) << "row 3 is the newest";
  EXPECT_EQ(rec.FieldByName(QStringLiteral("RegCode"))->GetAsInteger(), 20);
  // The record is declared after the grid and is destroyed before it, so the grid must not keep
  // the pointer.
  grid->DataRec = nullptr;
}

}  // namespace

namespace {

// An obligation with entries dated in a closed period opens for viewing only; one without
// entries, or with its check date open, keeps the mode asked for.
TEST_F(CntUslgTest, ClosedPeriodTurnsChangeIntoView) {
  Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"));
  // The budget is closed up to 31 March. Row 3 is seeded without a budget and gets 77 here, so
  // that its lack of entries is what keeps it open.
  Admin->Exec(InThisYear("UPDATE BuhSrcFin SET DateClose = '2026-03-31' WHERE Id = 77;"
                             "UPDATE AmbContract SET BudCode = 77 WHERE KeyCnt = 3;"
                             "INSERT INTO BUHPROV (Plan_Id, DateReg, HTable_Id, HDoc_Id, SumPrv) VALUES"
                             " ('P1', '2026-02-05', 'AmbContract', 1, 1), ('P1', '2026-06-02', 'AmbContract', 2, 1)"));
  struct Row {
    int key;
    bool closed;
  };
  // Row 1 has an entry of 5 February, inside the closed period. The entry of row 2 is of 2 June,
  // so it stays open although its contract date is 1 February. Row 3 is dated 1 March but has no
  // entries.
  const Row rows[] = {{1, true}, {2, false}, {3, false}};
  for (const Row& r : rows) {
    TBuhBOHdrRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(r.key)));
    EXPECT_EQ(CntInClosedPeriod(&rec, QString()), r.closed) << r.key;
  }
  TBuhBOHdrRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormAmbCnt form;
  amb::test::ScriptedPrompter prompter;
  // ResolveMode shows its message before it returns the view mode, so the answer must be waiting.
  prompter.Answer(IDOK);
  EXPECT_EQ(form.ResolveMode(actChange, &rec), actView);
  EXPECT_EQ(prompter.Texts().value(0), U("Дата регистрации меньше даты\nпоследнего закрытого периода проводок"));
}

}  // namespace

namespace {

TEST_F(CntUslgTest, ContractWindow) {
  TBuhBOHdrRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormAmbCnt form;
  form.SetRef(CntUslgRef());
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.EIsBO->isChecked());
  // "Обязательство" opens the obligation window on the contract's own record.
  ASSERT_TRUE(form.BtnBO->isVisible() && form.BtnBO->isEnabled());
  TFldsRec* opened = nullptr;
  // Returns at once in place of running the window, so click() does not block.
  RunObligationWindow = [&opened](TFormSvedBO& W) {
    opened = W.Record;
    return false;
  };
  form.BtnBO->click();
  RunObligationWindow = nullptr;
  // Compares addresses, not contents: the obligation window must work on the very record being
  // edited, or its changes would miss the contract window.
  EXPECT_EQ(opened, &rec);
  EXPECT_TRUE(form.ERegCode->text().startsWith(QStringLiteral("20"))) << form.ERegCode->text().toStdString();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_contract_form.png")));
}

}  // namespace

namespace {

// "Код" finds rows by their key as typed digits: one, a list, or none.
TEST_F(CntUslgTest, CodeFilterFindsRowsByTheirKey) {
  auto grid = Open();
  ASSERT_TRUE(grid->FltKeyCnt);
  EXPECT_EQ(grid->FltKeyCnt->objectName(), QStringLiteral("FltKeyCnt"));
  EXPECT_EQ(grid->FltKeyCnt->Title, U("Код"));
  EXPECT_FALSE(grid->FltKeyCnt->IsValidKey(0, QLatin1Char('x')));
  // With the obligation filter on, row 3 would be missing from the "1,3" and the empty case.
  grid->FltIsBO->SetIsOn(false);
  struct Case {
    const char* typed;
    const char* keys;
  };
  // No contract has key 9, so that list is empty, while an empty text sets no condition and gives
  // all three rows.
  const Case cases[] = {{"2", "2"}, {"1,3", "1,3"}, {"9", ""}, {"", "1,2,3"}};
  for (const Case& c : cases) {
    grid->FltKeyCnt->SetValueText(0, QString::fromLatin1(c.typed));
    grid->Reopen();
    QStringList keys;
    TDataSet* ds = grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyCnt"))->AsString();
    // This sorts as text, which matches number order only while the keys have one digit.
    keys.sort();
    EXPECT_EQ(keys.join(QLatin1Char(',')), QString::fromLatin1(c.keys)) << c.typed;
  }
}

// The correspondent's reference is chosen in the window; the code's lookup follows it and the
// code of the other reference is emptied.
TEST_F(CntUslgTest, ContractWindowSwitchesTheCorrespondentReference) {
  // SetUp does not clear Flat, so a row 55 from an earlier run is removed first.
  Admin->Exec(InThisYear("DELETE FROM Flat WHERE keycnt = 55;"
                "INSERT INTO Flat (keycnt, numcnt, FIO, del, path, flggrp) VALUES (55, 'Ф-55', 'Орлов Олег Иванович', 0, '\\\\', ' ')"));
  TBuhBOHdrRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(3)));
  TFormAmbCnt form;
  form.SetRef(CntUslgRef());
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  QApplication::processEvents();
  ASSERT_TRUE(form.ESprCor);
  QStringList offered;
  for (int i = 0; i < form.ESprCor->count(); ++i) offered << form.ESprCor->itemText(i);
  EXPECT_EQ(offered.join(QLatin1Char('|')).toStdString(), "Юридические лица|Физические лица|Сотрудники");
  EXPECT_EQ(form.ESprCor->currentText(), U("Юридические лица"));
  EXPECT_EQ(form.ECodeCor->SysNo(), 1);
  EXPECT_EQ(form.ECodeCor->GetDisplayText(), U("ООО Связь"));

  // The 2 is the stored reference number, not a place in the list, where index 2 would be
  // "Сотрудники".
  form.ESprCor->SelectChoice(2, QString());
  form.ESprCor->Post();
  TFldsRec* edited = form.GetRecord();
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->FieldByName(QStringLiteral("SprCor"))->GetAsInteger(), 2);
  EXPECT_EQ(form.ECodeCor->SysNo(), 2);
  // Code 701 belongs to Firm; kept beside reference 2 it would point to an unrelated person or to
  // nobody.
  EXPECT_EQ(edited->FieldByName(QStringLiteral("CodeCor"))->GetAsInteger(), 0);
  form.ECodeCor->setFocus();
  // The typed text is the person's numcnt. The lookup turns it into key 55 for the record and then
  // shows the name instead of what was typed.
  amb::test::typeText(form.ECodeCor, U("Ф-55"));
  EXPECT_TRUE(form.ECodeCor->IsValid());
  EXPECT_EQ(edited->FieldByName(QStringLiteral("CodeCor"))->GetAsInteger(), 55);
  EXPECT_EQ(form.ECodeCor->GetDisplayText().toStdString(), "Орлов Олег Иванович");
}

// Another program's reduced form: only reference 600, named "Договоры услуг"; all contracts
// listed without the obligation columns, filters and export; the window without the obligation
// check box and never read-only for a closed period.
TEST_F(CntUslgTest, ReducedForm) {
  SetCntUslgFull(false);
  // The destructor restores the full mode even when an ASSERT leaves the test early. It is
  // declared before the grid and the form, so both are gone by the time the mode changes back.
  struct TRestore {
    ~TRestore() { SetCntUslgFull(true); }
  } restore;
  EXPECT_EQ(CntUslgRef()->GetCaption(), U("Договоры услуг"));
  EXPECT_EQ(CurrentRefList().FindOrCreate(kCntUslgBORef), nullptr);
  auto grid = Open();
  // In this mode the grid's button and filter are not created at all, so code using them has to
  // test for null.
  EXPECT_EQ(grid->BtnBOExp, nullptr);
  EXPECT_EQ(grid->FltIsBO, nullptr);
  QStringList columns;
  grid->GetColumns(columns);
  EXPECT_FALSE(columns.join(QLatin1Char('|')).contains(U("Для БО")));
  QStringList keys;
  TDataSet* ds = grid->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyCnt"))->AsString();
  keys.sort();
  EXPECT_EQ(keys.join(QLatin1Char(',')), QStringLiteral("1,2,3"));

  Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия"));
  Admin->Exec(InThisYear("UPDATE BuhSrcFin SET DateClose = '2026-03-31' WHERE Id = 77;"
                             "INSERT INTO BUHPROV (Plan_Id, DateReg, HTable_Id, HDoc_Id, SumPrv) VALUES ('P1', '2026-02-05', 'AmbContract', 1, 1)"));
  TBuhBOHdrRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormAmbCnt form;
  form.SetRef(CntUslgRef());
  // The same closed period and entry turn row 1 into view mode in the full form. Here the mode is
  // kept, and no answer is scripted because no message is expected.
  EXPECT_EQ(form.ResolveMode(actChange, &rec), actChange);
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  QApplication::processEvents();
  // Unlike the grid's controls, these two exist in the reduced window and are only hidden.
  EXPECT_FALSE(form.EIsBO->isVisible());
  EXPECT_FALSE(form.BtnBO->isVisible());
}

}  // namespace

namespace {

// The contract choice opens reference 600 on the given correspondent (here an individual), gives
// back the chosen row and clears the presets.
TEST_F(CntUslgTest, SelectContractPresetsTheCorrespondent) {
  // Rows 4 and 5 share code 55 but differ in SprCor, 2 against 1. Matching on the code alone would
  // offer both.
  Admin->Exec(InThisYear("DELETE FROM Flat WHERE keycnt = 55;"
                "INSERT INTO Flat (keycnt, numcnt, FIO, del, path, flggrp) VALUES (55, 'Ф-55', 'Орлов Олег Иванович', 0, '\\\\', ' ');"
                "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, SprCor, CodeCor, RegCode, IsBO, IsLong, BOCode, DateBO, Del) VALUES"
                " (4, 'Ф-4', '2026-04-01', 2, 55, 20, 1, 0, 0, '2026-04-01', 0),"
                " (5, 'Ф-5', '2026-04-02', 1, 55, 20, 1, 0, 0, '2026-04-02', 0)"));
  QStringList offered;
  // Registered before SelectContract, which does not return until its window closes. Each failure
  // path therefore closes the window itself, or the test would hang.
  amb::test::onModal([&](QWidget* Window) {
    auto* grid = qobject_cast<TGridCntUslg*>(Window);
    if (!grid) {
      ADD_FAILURE() << Window->metaObject()->className();
      Window->close();
      return;
    }
    TDataSet* ds = grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("KeyCnt"))->AsString();
    if (!ds->Locate(QStringLiteral("KeyCnt"), Variant(4), 0)) {
      ADD_FAILURE() << grid->qSelect->SQL().Text().toStdString();
      grid->close();
      return;
    }
    // Selecting takes the row under the cursor, which Locate has just placed on contract 4.
    grid->PerformAction(actSelect, true);
  });
  int key = 0;
  QString number;
  TDateTime date;
  // The first three arguments receive the chosen row; the last two are the correspondent's
  // reference and code.
  ASSERT_TRUE(SelectContract(key, number, date, 2, 55));
  EXPECT_EQ(offered.join(QLatin1Char(',')), QStringLiteral("4"));
  EXPECT_EQ(key, 4);
  EXPECT_EQ(number, U("Ф-4"));
  EXPECT_EQ(date.Value(), TDateTime::EncodeDate(ThisYear(), 4, 1).Value());
  // The presets sit on the shared reference, so values left there would carry over to its next
  // opening.
  EXPECT_EQ(CntUslgRef()->PresetCorRef, 0);
  EXPECT_EQ(CntUslgRef()->PresetCorCode, 0);
}

}  // namespace
