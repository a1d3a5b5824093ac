// payxchg's windows driven as the clerk drives them, on the test database: the registry list
// with its totals and change rule, the registry window, marking lines as exported, the import
// from the list, the saldo list with its export, and the settings dialog.
#include "AmbDBGrid.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "CbTpWindows.h"
#include "ClrRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridCbTpHdr.h"
#include "GridSelTotSum.h"
#include "PrnGridStruct.h"
#include "PdfPrint.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PayxchgArm.h"
#include "PayxchgTestUtil.h"
#include "SaldoWindows.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TextCodec.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <algorithm>

using payxchg_test::U;

namespace {

// A header shown for viewing still lets its lines be filtered and sorted.
void ExpectLinesFilterAndSort(TFormRegistryHdr& Form, TAmbForm* Lines, TFldsRec* Rec) {
  // The set starts empty, so both actions found in it were put there by the form for page 0 in
  // view mode.
  TActionSet page;
  Form.GetPageActions(Lines, 0, page, Rec, actView);
  EXPECT_TRUE(page.test(size_t(actFilter)));
  EXPECT_TRUE(page.test(size_t(actSort)));
}

// The main window without the workstation's start: the test's database is already open.
class TTestMain : public TMain {
public:
  bool StartWorkstation() override {
    ShowDatabaseStatus();
    return true;
  }
};

// Adds four registries with five lines to the base fixture and resets the clr reference state at
// both ends of a test, so that none of it carries over to the next one.
class PayxchgWindowsTest : public payxchg_test::DbTest {
protected:
  void SetUp() override {
    payxchg_test::DbTest::SetUp();
    ResetClrRefState();
    if (!FormList()) CreateFormList();
    InstallLibMainHooks();
    // Registry 1 is distributed, 2 is numbered and open with three lines, 3 has number 0 and no
    // flag, and 4 has no lines. Many expected values below are sums over these rows. Both
    // sequences are set to 100, so the first row the program adds gets key 101 and added rows can
    // be told by Id > 100.
    Admin->Exec(U("INSERT INTO flCbTpHdr (Id, DateReg, DayNn, DateIncome, IsClr) VALUES"
                  " (1, '2026-12-14', 1, '2026-12-15', 1), (2, '2026-12-16', 1, '2026-12-17', 0),"
                  " (3, '2026-12-16', 0, '2026-12-17', NULL), (4, '2026-12-17', 2, '2026-12-18', 0);"
                  "SELECT setval(pg_get_serial_sequence('flcbtphdr', 'id'), 100);"
                  "INSERT INTO flCbTpLst (Id, HdrCode, CodeCou, DatePay, CodePay, NamePay, AddressPay, Place, SumPay, SumPure, MYPay, CbId, NumPay)"
                  " VALUES (1, 1, 1, '2026-12-13', 1501, 'Иванов Петр', 'ул. Ленина, 5', 'flat', 450, 443.25, '2026-11-01', 'A1', 17),"
                  " (2, 2, 3, '2026-12-15', 3012, 'Кузнецова Мария', 'ул. Лесная, 2', 'flat', 450, 443.25, '2026-12-01', 'A2', 22),"
                  " (3, 2, 3, '2026-12-15', 3044, 'Морозов Игорь', 'ул. Лесная, 14', 'errflat', 520, 512.20, '2026-11-01', 'A3', 23),"
                  " (4, 2, 12, '2026-12-15', 7, 'Орлов Денис', 'пр. Мира, 3', '3', 100, 98.50, '2026-12-01', 'A4', 24),"
                  " (5, 3, 1, '2026-12-16', 1630, 'Сидоров Олег', 'ул. Садовая, 9', 'flat', 300, 295.50, '2026-12-01', 'A5', 25);"
                  "SELECT setval(pg_get_serial_sequence('flcbtplst', 'id'), 100);"));
  }
  void TearDown() override {
    // The reference state is reset before the base TearDown, while the current database is still
    // open.
    ResetClrRefState();
    payxchg_test::DbTest::TearDown();
  }
  static bool Go(TDataSet* Ds, const char* Field, int Value) { return Ds->Locate(QString::fromLatin1(Field), Variant(Value), 0); }
  // Registry Id of the head table Table, read for its window; none when it is not there.
  static std::unique_ptr<TTableRec> Registry(int Id, const char* Table = "flCbTpHdr") {
    // The key is put into an empty record and Read then loads the row by it. When Read fails the
    // caller gets null, so each test asserts the result before using it.
    std::unique_ptr<TTableRec> rec = CreateTableRec(CurrentDatabaseName(), QString::fromLatin1(Table), QStringLiteral("Id"), QString());
    rec->FieldByName(QStringLiteral("Id"))->SetAsInteger(Id);
    return rec->Read() ? std::move(rec) : nullptr;
  }
  // The registry window on Rec in change mode, shown, with its lines page.
  static std::unique_ptr<TFormCbTpHdr> OpenForChange(TTableRec* Rec, TGridCbTpLst*& Lines) {
    // The form is built on the raw Rec pointer. The tests declare the record before the form, so
    // the form is destroyed first.
    std::unique_ptr<TFormCbTpHdr> form(TChildFormAvto::CreateForRecord<TFormCbTpHdr>(nullptr, actChange, Rec));
    form->show();
    QApplication::processEvents();
    // The page belongs to the form, so Lines is good only while the form lives. It is null when
    // page 0 is not a transfer line grid.
    Lines = qobject_cast<TGridCbTpLst*>(form->GetPageForm(0));
    return form;
  }
  // Registry 2 open for change, on its line 2.
  void OpenSecondLine(std::unique_ptr<TTableRec>& Rec, std::unique_ptr<TFormCbTpHdr>& Form, TGridCbTpLst*& Lines) {
    // A failed ASSERT here returns from this helper only. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test itself stops too, rather than going on with null
    // pointers.
    Rec = Registry(2);
    ASSERT_TRUE(Rec);
    Form = OpenForChange(Rec.get(), Lines);
    ASSERT_NE(Lines, nullptr);
    ASSERT_TRUE(Go(Lines->GetDataSet(), "ID", 2));
  }
};

TEST_F(PayxchgWindowsTest, RegistryListTotalsChangeRuleAndSumFilter) {
  TTestMain main;
  main.resize(1100, 620);
  main.show();
  QApplication::processEvents();
  EXPECT_EQ(main.SPanel2->text().left(6), U("База: "));
  EXPECT_TRUE(main.SPanel3->text().startsWith(U("Алиас: Test")));
  TGridCbTpHdr* list = nullptr;
  main.FindOrCreateWindow(list);
  ASSERT_NE(list, nullptr);
  // The filter question is switched off so that opening the list does not wait for an answer, and
  // the date filter is switched off so that all four registries show whatever the day of the run.
  list->AskFilter = false;
  list->FltRegData->SetIsOn(false);
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  QApplication::processEvents();
  TDataSet* ds = list->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(list->GetRecordCount(), 4);
  // A registry without lines: count 0 and empty sums.
  ASSERT_TRUE(Go(ds, "ID", 4));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstCnt"))->AsInteger(), 0);
  EXPECT_TRUE(ds->FieldByName(QStringLiteral("SumPay"))->IsNull());
  ASSERT_TRUE(Go(ds, "ID", 2));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstCnt"))->AsInteger(), 3);
  // The sum of registry 2 is taken over its three lines: 443.25 + 512.20 + 98.50 = 1053.95.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SumPure"))->AsCurrency().ToString(2), QStringLiteral("1053.95"));
  // Changed only while numbered and not distributed; viewing and deleting stay.
  // "Из файла" carries the add action: outside developer mode it is not offered.
  EXPECT_FALSE(list->BtnFromFile->isVisible());
  QObject* change = list->FindActionControl(actChange);
  ASSERT_NE(change, nullptr);
  // Registry 1 is refused because it is distributed and registry 3 because its number is 0.
  // Registries 2 and 4 are numbered and carry flag 0. The command state and CurrentChangeable must
  // agree for each row.
  for (auto [id, changeable] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, false}, std::pair{4, true}}) {
    ASSERT_TRUE(Go(ds, "ID", id));
    EXPECT_EQ(list->IsCommandAvailable(change), changeable) << id;
    EXPECT_EQ(list->CurrentChangeable(), changeable) << id;
  }
  ASSERT_TRUE(Go(ds, "ID", 1));
  EXPECT_TRUE(list->IsCommandAvailable(list->FindActionControl(actView)));
  EXPECT_TRUE(list->IsCommandAvailable(list->FindActionControl(actDelete)));
  int action = actChange;
  // CheckAction changes its argument in place: asked to change the distributed registry 1, it
  // turns the action into viewing instead of refusing it.
  list->CheckAction(action, Variant(1));
  EXPECT_EQ(action, actView);

  // "Сумма реестра по выписке" compares each registry's total, not its lines.
  list->FltSumPure->SetMinValue(1000);
  // Only registry 2 passes a lower bound of 1000, with its total of 1053.95. Its largest single
  // line is 512.20, so a filter applied to lines would find nothing and the count of 1 would fail.
  list->FltSumPure->SetMinOn(true);
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 1);
  // The data set is fetched again after Reopen instead of relying on the pointer taken before it.
  ASSERT_TRUE(Go(ds = list->GetDataSet(), "ID", 2));
  list->FltSumPure->SetMinValue(1053.95);  // bounds are not included
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 0);
  list->FltSumPure->SetMinOn(false);
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 4);
  // The working table lives for one opening only.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname='tmp_tmp'")), QStringLiteral("0"));

  if (auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget())) frame->resize(1000, 380);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/payxchg_registries.png")));
}

TEST_F(PayxchgWindowsTest, RegistryWindowListsItsLinesAndChooserShowsOnePayer) {
  std::unique_ptr<TTableRec> rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("flCbTpHdr"), QStringLiteral("Id"), QString());
  rec->FieldByName(QStringLiteral("Id"))->SetAsInteger(2);
  ASSERT_TRUE(rec->Read());
  std::unique_ptr<TFormCbTpHdr> form(TChildFormAvto::CreateForRecord<TFormCbTpHdr>(nullptr, actView, rec.get()));
  form->resize(1000, 460);
  form->show();
  QApplication::processEvents();
  auto* lines = qobject_cast<TGridCbTpLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->Embedded());
  ExpectLinesFilterAndSort(*form, lines, rec.get());
  EXPECT_EQ(lines->GetRecordCount(), 3);
  TDataSet* ds = lines->GetDataSet();
  ASSERT_TRUE(Go(ds, "ID", 4));
  // The payer code shown is the district padded to three digits followed by the payer number: 12
  // and 7 give 0127.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CbPayCode"))->DisplayText(), QStringLiteral("0127"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CouName"))->AsString(), U("Нагорный"));
  // This line stores 3 as its service, which is not one of the known kinds, so the column shows
  // blank and not the raw value.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Place"))->DisplayText(), QString());
  ASSERT_TRUE(Go(ds, "ID", 3));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Place"))->DisplayText(), U("Возмещ.кв."));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("MYPay"))->DisplayText(), QStringLiteral("11.2026"));
  QStringList columns;
  lines->GetColumns(columns);
  // Inside the registry window the lines all belong to one header, and the header's date is not
  // among their columns.
  EXPECT_FALSE(columns.join(QLatin1Char('\n')).contains(QStringLiteral("Hdr.DateReg")));
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/payxchg_registry.png")));

  // clr's chooser: the payer only for a registry of one line.
  TGridCbTpHdr_ chooser;
  chooser.FltRegData->SetIsOn(false);
  chooser.show();
  QApplication::processEvents();
  TDataSet* c = chooser.GetDataSet();
  ASSERT_TRUE(c && c->Active());
  EXPECT_EQ(chooser.GetRecordCount(), 4);
  ASSERT_TRUE(Go(c, "ID", 1));
  EXPECT_EQ(c->FieldByName(QStringLiteral("PayName"))->AsString(), U("Иванов Петр ул. Ленина, 5"));
  ASSERT_TRUE(Go(c, "ID", 2));
  // Registry 2 has three lines, so no single payer can stand for it and the name stays empty.
  EXPECT_TRUE(c->FieldByName(QStringLiteral("PayName"))->AsString().isEmpty());
}

// "Добавить" on a registry's lines: a line left empty is refused and nothing is stored.
TEST_F(PayxchgWindowsTest, EmptyTransferLineIsNotSaved) {
  std::unique_ptr<TTableRec> rec = Registry(2);
  ASSERT_TRUE(rec);
  std::unique_ptr<TFormCbTpHdr> form(TChildFormAvto::CreateForRecord<TFormCbTpHdr>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  auto* lines = qobject_cast<TGridCbTpLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  QApplication::setActiveWindow(form.get());
  amb::test::ScriptedPrompter prompter;
  // The answer is queued beforehand because the message about the required field appears while the
  // OK click is still being handled.
  prompter.Answer(IDOK);
  bool refused = false;
  // The handler has to be in place before the add action is triggered: the line window is modal,
  // and the trigger does not return until that window closes.
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormCbTpLst*>(W);
    ASSERT_NE(line, nullptr);
    QApplication::setActiveWindow(line);
    line->BtnOk->click();
    QApplication::processEvents();
    // A window still visible after OK means the line was refused. It is then cancelled, since
    // otherwise the modal loop would go on and the test would hang.
    refused = line->isVisible();
    if (line->isVisible()) line->BtnCancel->click();
  });
  // A disabled action ignores trigger(), so the states are brought up to date first.
  lines->RefreshActionControls();
  lines->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(refused);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flCbTpLst WHERE HdrCode=2")), QStringLiteral("3"));
}

// "Изменить" on a line shows its district by name beside the code and its service by the
// kind's name, not the stored "flat".
TEST_F(PayxchgWindowsTest, TransferLineShowsNamesOfItsCodes) {
  std::unique_ptr<TTableRec> rec;
  std::unique_ptr<TFormCbTpHdr> form;
  TGridCbTpLst* lines = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenSecondLine(rec, form, lines));
  QString place, cou;
  // The starting values fail the checks below, so the test cannot pass if the line window never
  // opens.
  int gap = -1, width = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* line = qobject_cast<TFormCbTpLst*>(W);
    ASSERT_NE(line, nullptr);
    place = line->EPlace->text();
    QWidget* name = line->ECodeCou->DisplayControl();
    ASSERT_NE(name, nullptr);
    cou = name->property("text").toString().trimmed();
    // The distance from the right edge of the code field to the left edge of the name, both in the
    // window's coordinates. A negative value means that the two overlap.
    gap = name->mapTo(line, QPoint(0, 0)).x() - line->ECodeCou->mapTo(line, QPoint(line->ECodeCou->width(), 0)).x();
    // A hidden name counts as width 0, so the width check also catches a name that is placed
    // correctly but not shown.
    width = name->isVisible() ? name->width() : 0;
    EXPECT_TRUE(amb::test::grabPng(line, amb::test::screensFolder() + QStringLiteral("/payxchg_transfer_line.png")));
    line->BtnCancel->click();
  });
  lines->RefreshActionControls();
  lines->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(place, U("Охр.кв."));
  EXPECT_EQ(cou, U("Лесной"));
  EXPECT_GE(gap, 0);
  EXPECT_GT(width, 100);
  form->BtnCancelClick();
}

// A line added to a registry is written by its window, and F10 or the close box ask whether to
// save the registry: "Да" keeps the line and the head, "Нет" takes the line back with the typed
// head, "Отмена" stays.
TEST_F(PayxchgWindowsTest, RegistryWithAnAddedLineCanBeLeft) {
  struct Row {
    const char* Name;
    int Answer;
    bool Closed;
    const char* DayNn;
    const char* Lines;
  };
  // The head starts with number 1 and three lines, and each round copies one line and types 5 as
  // the number. Yes stores 5 and keeps four lines, No leaves 1 and three lines. Cancel leaves the
  // window open with the typed number unsaved and the copied line still in the table.
  const Row rows[] = {{"yes saves", IDYES, true, "5", "4"}, {"no takes the line back", IDNO, true, "1", "3"}, {"cancel stays", IDCANCEL, false, "1", "4"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Each round starts from the same rows: lines added by an earlier round have keys above 100
    // and are removed, and the number goes back to 1.
    Admin->Exec(QStringLiteral("DELETE FROM flCbTpLst WHERE Id > 100; UPDATE flCbTpHdr SET DayNn=1 WHERE Id=2"));
    std::unique_ptr<TTableRec> rec;
    std::unique_ptr<TFormCbTpHdr> form;
    TGridCbTpLst* lines = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenSecondLine(rec, form, lines));
    amb::test::onModal([](QWidget* W) {
      auto* line = qobject_cast<TFormCbTpLst*>(W);
      ASSERT_NE(line, nullptr);
      line->BtnOk->click();
    });
    lines->RefreshActionControls();
    lines->BtnCopy->trigger();
    QApplication::processEvents();
    // The line is in the table as soon as its own window closes, before the registry is saved.
    // That is why leaving with No has to delete it again.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flCbTpLst WHERE HdrCode=2")), QStringLiteral("4"));
    EXPECT_TRUE(form->BtnCancel->isEnabled()) << "\"Выход\" would take the copied line back";
    form->EDayNn->selectAll();
    amb::test::typeText(form->EDayNn, QStringLiteral("5"));
    // The prompter is created only after the line has been copied, so the single text counted
    // below is the question about saving the registry.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(row.Answer);
    QTest::keyClick(form->EDayNn, Qt::Key_F10);
    QApplication::processEvents();
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts().at(0), U("Сохранить?"));
    EXPECT_EQ(form->isVisible(), !row.Closed);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DayNn FROM flCbTpHdr WHERE Id=2")), QString::fromUtf8(row.DayNn));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flCbTpLst WHERE HdrCode=2")), QString::fromUtf8(row.Lines));
    // Only the Cancel round gets here. Closing the window with No must now take the copied line
    // back, which brings the count from four to three.
    if (form->isVisible()) {
      prompter.Answer(IDNO);
      form->close();
      EXPECT_FALSE(form->isVisible()) << "the close box asks as F10 does";
      EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM flCbTpLst WHERE HdrCode=2")), QStringLiteral("3"));
    }
  }
}

TEST_F(PayxchgWindowsTest, MarkingLinesAsExported) {
  TGridCbTpLstAll list;
  list.AskFilter = false;
  list.KeepAskFilter = false;
  list.show();
  QApplication::processEvents();
  list.FltRegData->SetIsOn(false);
  list.Reopen();
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(list.GetRecordCount(), 5);
  const auto exported = [this] {
    return Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM flCbTpLst WHERE DateExp IS NOT NULL"));
  };
  bool tick = true;
  int asked = 0;
  // Stands in for the question window: Checked receives the state to write to the lines, and the
  // return value says whether to go on. The tick is captured by reference, so changing it later
  // alters the next answer.
  list.AskExported = [&](bool& Checked) {
    ++asked;
    Checked = tick;
    return true;
  };
  // No marks: the current line only.
  ASSERT_TRUE(Go(ds, "ID", 3));
  list.MarkExported();
  EXPECT_EQ(exported(), QStringLiteral("3"));
  EXPECT_EQ(list.CurrentKey().ToInt(), 3);
  // Marked lines, then cleared again.
  TAmbDBGrid* grid = list.DataGrid();
  ASSERT_NE(grid, nullptr);
  for (int id : {1, 4}) {
    ASSERT_TRUE(Go(list.GetDataSet(), "ID", id));
    grid->SelectedRows().SetCurrentRowSelected(true);
  }
  list.MarkExported();
  EXPECT_EQ(exported(), QStringLiteral("1,3,4"));
  EXPECT_EQ(grid->SelectedRows().Count(), 0);
  tick = false;
  for (int id : {1, 3}) {
    ASSERT_TRUE(Go(list.GetDataSet(), "ID", id));
    grid->SelectedRows().SetCurrentRowSelected(true);
  }
  list.MarkExported();
  EXPECT_EQ(exported(), QStringLiteral("4"));
  // Cancel changes nothing.
  list.AskExported = [](bool&) { return false; };
  list.MarkExported();
  EXPECT_EQ(exported(), QStringLiteral("4"));
  // Three calls went through the counting answer. The cancelled one used the replacement, which
  // does not count.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(list.NMarkExported->text(), U("Проставление \"Экспортировано\""));
}

TEST_F(PayxchgWindowsTest, ImportFromTheListAndExportFromTheSaldoList) {
  Config("ab12", "txt", "2", "1.5");
  TTestMain main;
  // The sections are created by hand because TTestMain skips the workstation's start.
  // PayxchgSection() is used further down for the import and export folders.
  main.Arm->CreateSections();
  main.show();
  QApplication::processEvents();
  const QString folder = Dir.filePath(QStringLiteral("in"));
  QDir().mkpath(folder);
  // The name reads as 18 March, year digit 6, number 2. The extension is in capitals while the
  // configured code is ab12, so the import has to match it without regard to case.
  const QString path = folder + QStringLiteral("/TP180362.AB12");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One data line and a trailer that repeats its count and sum, as the import checks the file
    // against the trailer. The text is encoded to windows-1251 because the reader expects those
    // bytes, and the amount is in kopecks: 100000 is 1000.00.
    f.write(TTextCodec::Win1251().Encode(U("18032026|0011501|2|100000|032026||B1|Иванов|ул. Ленина|1\r\n=|1|100000\r\n")));
  }
  TGridCbTpHdr list;
  list.AskFilter = false;
  list.FltRegData->SetIsOn(false);
  // A fixed day keeps the test independent of the clock, since the decade for the single year
  // digit in the file name is taken from it.
  list.ImportToday = TDateTime::EncodeDate(2026, 3, 20);
  list.show();
  QApplication::processEvents();
  amb::test::ScriptedPrompter prompter;
  // The answers are used in order: first the chosen file, then OK to the final message. Just one
  // text is recorded, so no repeat question was asked.
  prompter.AnswerFile(path).Answer(IDOK);
  list.ImportTransferRegistry();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Ok!")});
  // The mask lists both cases of each letter, so files are found on file systems that tell case
  // apart.
  EXPECT_EQ(prompter.LastFilter, U("Реестры переводов Сбербанка TP*.ab12|[Tt][Pp]*.[Aa][Bb]12"));
  EXPECT_EQ(PayxchgSection()->ImportFolder(), folder);
  // The list moves to the new registry, which has key 101 because the sequence was set to 100.
  EXPECT_EQ(list.CurrentKey().ToInt(), 101);
  EXPECT_EQ(list.GetRecordCount(), 5);
  // The import percent of 1.5 takes 15.00 from 1000.00.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPure FROM flCbTpLst WHERE HdrCode=101")), QStringLiteral("985.0000"));

  // The saldo list: counts per registry, the date filter, the export.
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg, DateIncome) VALUES (1, 1, '2026-12-01', '2026-12-02'),"
                " (2, 3, '2026-11-01', '2026-11-03');"
                "INSERT INTO flSaldoSmsLst (IDHdr, CodePay, NamePay, TipRests, SumRests) VALUES (1, 1501, 'Иванов', 'flat', 900),"
                " (1, 1630, 'Сидоров', 'fine', 100);"));
  TSaldoHdr saldo;
  saldo.AskFilter = false;
  saldo.show();
  QApplication::processEvents();
  TDataSet* ds = saldo.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(saldo.GetRecordCount(), 2);
  ASSERT_TRUE(Go(ds, "ID", 2));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstCnt"))->AsInteger(), 0);
  // A registry without lines has a count of 0 but an empty sum, not a zero one.
  EXPECT_TRUE(ds->FieldByName(QStringLiteral("LstSum"))->IsNull());
  ASSERT_TRUE(Go(ds, "ID", 1));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("LstSum"))->AsCurrency().ToString(2), QStringLiteral("1000.00"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CouName"))->AsString(), U("Центральный"));
  // The date filter is a numeric one and takes the date's number as its bound. A minimum of 15
  // November drops registry 2, dated 1 November, and keeps registry 1.
  auto* date = qobject_cast<TFltNumeric*>(saldo.FltRegData);
  date->SetMinValue(TDateTime::EncodeDate(2026, 11, 15).Value());
  date->SetMinOn(true);
  saldo.Reopen();
  EXPECT_EQ(saldo.GetRecordCount(), 1);
  date->SetMinOn(false);
  saldo.Reopen();
  saldo.resize(820, 300);
  EXPECT_TRUE(amb::test::grabPng(&saldo, amb::test::screensFolder() + QStringLiteral("/payxchg_saldo.png")));

  prompter.Clear();
  prompter.Answer(IDOK);
  // The folder is not set yet, so the export stops with a message. The same export is repeated
  // below once the folder has been filled in.
  saldo.ExportToBank();
  EXPECT_EQ(prompter.Texts(), QStringList{U("В конфигурации не определена \"Папка экспорта в Сбербанк\"")});
  const QString out = Dir.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  PayxchgSection()->FieldByName(QStringLiteral("DirExpToCB"))->SetAsString(out);
  prompter.Answer(IDOK);
  saldo.BtnExport->trigger();
  const QStringList files = QDir(out).entryList(QDir::Files);
  // Exactly one file must be there before its name is used, and the closing message must give its
  // full path.
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(prompter.Texts().last(), U("Ок\nЗаписан файл ") + QDir(out).filePath(files.first()));
}

TEST_F(PayxchgWindowsTest, SaldoLinesShowKindsAndTheLineWindowOffersTwo) {
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg, DateIncome) VALUES (1, 12, '2026-12-01', '2026-12-02');"
                "INSERT INTO flSaldoSmsLst (Id, IDHdr, CodePay, NamePay, TipRests, SumRests, Phonesms) VALUES"
                " (1, 1, 5, 'Иванов', 'flat', 900, '+79001112233'), (2, 1, 6, 'Петров', 'fine', 10, NULL);"));
  std::unique_ptr<TTableRec> rec = Registry(1, "flSaldoSmsHdr");
  ASSERT_NE(rec, nullptr);
  std::unique_ptr<TFormSaldoHdr> form(TChildFormAvto::CreateForRecord<TFormSaldoHdr>(nullptr, actView, rec.get()));
  form->show();
  QApplication::processEvents();
  // In view mode the panel with the head fields is disabled as a whole, while the lines page can
  // still be filtered and sorted.
  EXPECT_FALSE(form->PMain->isEnabled());
  auto* lines = qobject_cast<TSaldoLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  ExpectLinesFilterAndSort(*form, lines, rec.get());
  EXPECT_EQ(lines->GetRecordCount(), 2);
  TDataSet* ds = lines->GetDataSet();
  ASSERT_TRUE(Go(ds, "Id", 2));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("TipRests"))->DisplayText(), U("Пеня"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CbPayCode"))->DisplayText(), QStringLiteral("0126"));
  TFormSaldoLst line;
  EXPECT_EQ(line.ETipRests->DropDownStrings(), ServiceKindLines());
  // The grid can show a fine by its name, but the line window offers only the two service kinds.
  // Each choice holds the shown name and the stored value, split by a semicolon.
  EXPECT_EQ(line.ETipRests->DropDownCount, 2);
  EXPECT_EQ(ServiceKindLines().at(1), U("Возмещ.кв.;errflat"));
  // The "Услуга" filter offers and shows the kinds' names, never the raw "flat".
  auto* kind = qobject_cast<TFltSelectValue*>(lines->FltTipRests);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->ChoiceList, QStringList({U("Охр.кв."), U("Возмещ.кв.")}));
  EXPECT_EQ(kind->GetValueText(0), U("Охр.кв."));
  // Choosing by the shown name has to store the raw value errflat, and it also switches the filter
  // on without a separate call.
  kind->SetValueText(0, U("Возмещ.кв."));
  EXPECT_EQ(kind->Value.ToString(), QStringLiteral("errflat"));
  EXPECT_TRUE(kind->GetIsOn());
}

TEST_F(PayxchgWindowsTest, SettingsDialogWritesTheSharedRowAndTheFolder) {
  TTestMain main;
  main.Arm->CreateSections();
  TPayxchgSection* section = PayxchgSection();
  ASSERT_EQ(section->Caption, U("СМС оповещение"));
  TFormArmSet form;
  form.SetModeAndRecord(actChange, section->Record());
  EXPECT_TRUE(form.ECbCode->text().isEmpty());
  EXPECT_EQ(form.ECbCode->maxLength(), 5);
  // Replaces the folder dialog: it fills in the path and returns true, as if the user had
  // confirmed a choice.
  form.ChooseFolder = [](QString& Folder) {
    Folder = QStringLiteral("/srv/bank/out");
    return true;
  };
  form.BtnDir->click();
  EXPECT_EQ(form.EDirExpToCB->text(), QStringLiteral("/srv/bank/out"));
  // The values go into the form's working copy of the record. Nothing is checked in flConfig until
  // ValidateRecord has run.
  form.Copy()->FieldByName(QStringLiteral("CbCode"))->SetAsString(QStringLiteral("ab12"));
  form.Copy()->FieldByName(QStringLiteral("CbExt"))->SetAsString(QStringLiteral("txt"));
  form.Copy()->FieldByName(QStringLiteral("PrcExpToCB"))->SetAsFloat(1.23456);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/payxchg_settings.png")));
  ASSERT_TRUE(form.ValidateRecord());
  // The percent is stored rounded to three decimals, and the import percent, which was not set, is
  // stored as 0. The export folder is not part of this row and is read back from the section.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CbCode || ' ' || CbExt || ' ' || PrcExpToCB || ' ' || PrcImpFromCB FROM flConfig")),
            QStringLiteral("ab12 txt 1.235 0"));
  EXPECT_EQ(section->ExportFolder(), QStringLiteral("/srv/bank/out"));
}

TEST_F(PayxchgWindowsTest, SettingsSaveFromTheMenuClosesTheDialog) {
  TTestMain main;
  main.Arm->CreateSections();
  bool answered = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormArmSet*>(Window);
    ASSERT_NE(form, nullptr);
    answered = true;
    QApplication::setActiveWindow(form);
    form->ECbCode->setFocus();
    form->ECbCode->clear();
    amb::test::typeText(form->ECbCode, QStringLiteral("77001"));
    form->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    // A dialog that stayed open would hang the test: close it the way "Выход" does.
    QApplication::processEvents();
    if (form->isVisible()) {
      ADD_FAILURE() << "Сохранить left the dialog open";
      form->findChild<QToolButton*>(QStringLiteral("BtnCancel"))->click();
    }
  });
  main.NArmSettings->trigger();
  // Without this check a menu item that opened no dialog would go unnoticed here, as the handler
  // would simply not run.
  EXPECT_TRUE(answered);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CbCode FROM flConfig")).trimmed(), QStringLiteral("77001"));
}

}  // namespace
namespace {

// The saldo window names its centre beside the code, on the code's line and wholly in sight.
TEST_F(PayxchgWindowsTest, SaldoWindowNamesItsCentreBesideItsCode) {
  Admin->Exec(U("INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg, DateIncome) VALUES (1, 1, '2026-12-01', '2026-12-02');"));
  std::unique_ptr<TTableRec> rec = Registry(1, "flSaldoSmsHdr");
  ASSERT_NE(rec, nullptr);
  std::unique_ptr<TFormSaldoHdr> form(TChildFormAvto::CreateForRecord<TFormSaldoHdr>(nullptr, actView, rec.get()));
  form->show();
  QApplication::processEvents();
  QLabel* name = nullptr;
  // The name is looked up by its text among the labels of the head panel, so the test does not
  // depend on what the label is called.
  for (QLabel* label : form->PMain->findChildren<QLabel*>())
    if (label->text() == U("Центральный")) name = label;
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isVisible());
  // Both rectangles are mapped into the form's coordinates, since the two controls may have
  // different parents and their own positions could not be compared.
  const QRect code(form->ECodeCou->mapTo(form.get(), QPoint(0, 0)), form->ECodeCou->size());
  const QRect shown(name->mapTo(form.get(), QPoint(0, 0)), name->size());
  EXPECT_GE(shown.left(), code.right()) << "beside the code";
  EXPECT_LE(qAbs(shown.center().y() - code.center().y()), 2) << "on the code's line";
  // The label must be at least as wide as its text needs in its own font, otherwise the name would
  // be cut off even though the label is visible.
  EXPECT_GE(shown.width(), name->fontMetrics().horizontalAdvance(name->text()));
  EXPECT_TRUE(form->rect().contains(shown));
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/payxchg_saldo_window.png")));
}

}  // namespace
namespace {

// The registry list of main, opened as the menu opens it, over all dates.
TGridCbTpHdr* OpenAllRegistries(TTestMain& Main) {
  // Returns null when the window could not be created, so callers assert the result. The filters
  // are set before the hook shows the list, because the opening is what reads the rows.
  TGridCbTpHdr* list = nullptr;
  Main.FindOrCreateWindow(list);
  if (!list) return nullptr;
  list->AskFilter = false;
  list->FltRegData->SetIsOn(false);
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  QApplication::processEvents();
  return list;
}

// The list's column totals add the count, whole, and the sums in the totals form, never the codes and
// numbers that name the registries nor the flag of a distributed one.
TEST_F(PayxchgWindowsTest, RegistryTotalsAddCountsAndSumsOnly) {
  TTestMain main;
  main.show();
  TGridCbTpHdr* list = OpenAllRegistries(main);
  ASSERT_TRUE(list);
  InstallPrintHooks();
  QStringList rows;
  // Takes the place of showing the totals window and copies its rows as caption and value.
  // Non-breaking spaces become plain ones so that the texts can be compared with ordinary
  // literals.
  TotalsHooks::Execute = [&](TGridSelTotSum* W) {
    for (W->Table.First(); !W->Table.Eof(); W->Table.Next())
      rows << QString(W->Table.Fields(0)->DisplayText() + QStringLiteral(" = ") + W->Table.Fields(1)->DisplayText()).replace(QChar(0xA0), QLatin1Char(' '));
  };
  list->ShowTotals();
  // The hook captures the local rows by reference, so it is cleared before the test returns. No
  // assertion that could leave early stands between setting and clearing it.
  TotalsHooks::Execute = nullptr;
  EXPECT_TRUE(rows.contains(U("Кол-во = 5"))) << rows.join(QLatin1Char('|')).toStdString();
  // The sums in the window's totals form when the print parameters give one, else as the list shows them.
  ASSERT_EQ(rows.size(), 3) << rows.join(QLatin1Char('|')).toStdString();
  // The full sums per registry are 450, 1070, 300 and none for registry 4, together 1820. The
  // statement sums 443.25, 1053.95 and 295.50 make 1792.70.
  EXPECT_TRUE(rows.at(1).startsWith(U("Сумма полная = 1 820,00"))) << rows.at(1).toStdString();
  EXPECT_TRUE(rows.at(2).startsWith(U("Сумма по выписке = 1 792,70"))) << rows.at(2).toStdString();
  for (const QString& row : rows)
    EXPECT_FALSE(row.startsWith(U("Код")) || row.startsWith(U("№")) || row.startsWith(U("Разнесено"))) << row.toStdString();
}

}  // namespace

namespace {

// The registry list printed as a table: its totals row says "Итого:", adds the count whole and the sums
// in the money form, and leaves the numbers that name the registries alone.
TEST_F(PayxchgWindowsTest, RegistryListPrintTotalsRow) {
  prtest::TPdfPrint printer;
  TTestMain main;
  main.show();
  TGridCbTpHdr* list = OpenAllRegistries(main);
  ASSERT_TRUE(list);
  auto* parms = dynamic_cast<TGridPrintParms*>(list->PrintParms);
  ASSERT_TRUE(parms);
  // The totals row is switched on in the list's own print parameters, so this has to come before
  // PrintGrid.
  parms->Totals.Enabled = true;
  const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { list->PrintGrid(1); });
  ASSERT_FALSE(pages.isEmpty());
  ASSERT_EQ(pages.size(), 1);
  // The totals row: the words on the line of "Итого:", left to right.
  const prtest::TPdfPageWords& words = pages.first();
  const auto caption = std::find_if(words.begin(), words.end(), [](const prtest::TPdfWord& w) { return w.Text == U("Итого:"); });
  // The iterator is dereferenced below, so a page without the caption has to end the test here.
  ASSERT_NE(caption, words.end()) << prtest::WordTexts(words).join(QLatin1Char(' ')).toStdString();
  std::vector<prtest::TPdfWord> row;
  for (const prtest::TPdfWord& word : words)
    if (qAbs(word.Box.center().y() - caption->Box.center().y()) < 2) row.push_back(word);
  // Words are put in order by their left edge, because the order in which the page returns them
  // need not be the reading order.
  std::sort(row.begin(), row.end(), [](const prtest::TPdfWord& a, const prtest::TPdfWord& b) { return a.Box.left() < b.Box.left(); });
  QStringList totals;
  for (const prtest::TPdfWord& word : row) totals << word.Text;
  EXPECT_EQ(totals.join(QLatin1Char(' ')), U("Итого: 5 1 820,00 1 792,70"));
  // A distributed registry reads as such, not as a figure.
  const QStringList texts = prtest::WordTexts(words);
  // Only registry 1 is distributed, so the word for yes must appear exactly once on the page.
  EXPECT_EQ(texts.count(U("Да")), 1) << texts.join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("True")) || texts.contains(QStringLiteral("False")));
}

}  // namespace
