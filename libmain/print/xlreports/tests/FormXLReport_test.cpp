/*
 * Tests the report run window end to end, from a report stored in the test database to a filled
 * workbook file or a caught print call. Store writes a report made from the demo template, Load
 * reads it into the shared XLObject(), and a TFormXLReport then works on that object after
 * BindControls and SetPointParams, in that order. Some cases call Run with a file name, while
 * others click the form's buttons and catch the print through XLPrintWorkbookHook. The report
 * object, the hooks, the settings file and the office session are global, so what a case sets has
 * to be put back before the next one starts.
 */
#include "FormXLReport.h"

#include "AmbIniFile.h"
#include "AmbCalendar.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSpeedButton.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FormCalendar.h"
#include "FltConfig.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltGrid.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "ShellSettings.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "OfficeSession.h"
#include "TestDatabase.h"
#include "XLDemoDefinition.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so the caller gets
// no error from here.
QByteArray ReadFile(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using xltest::Scalar;

class FormXLReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT in SetUp skips the test body, so no case works on a missing connection or
    // folder; TearDown still runs.
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override {
    FreeXLObject();
    // The hooks set by the cases capture local variables by reference. Those are gone once the
    // test body ends, so the hook must not outlive it.
    XLPrintWorkbookHook = nullptr;
    // Cases that started no office leave Active() null; an office that was started is closed here,
    // so the next case begins without it.
    if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
  }

  // The demo template with groups and items; the items take a filter field "MinQty" on Qty
  // and the two parameters; the after-script counts the runs.
  int Store(const QString& ItemWhere = QStringLiteral("WHERE GrpId = :GrpId <#FltSqlValue MinQty 1=1 AND>")) {
    TAmbQuery q;
    // Parameter parsing is on before the text is assigned, as :t and :a are then set by name.
    q.SetParamCheck(true);
    // The name holds one real backslash on purpose: the window title must show it as it is, while
    // the name of the template file must replace it.
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template, QueryAfter) VALUES ('test', 'Остатки\\склад', :t,"),
                    QStringLiteral(":a) RETURNING ID")});
    q.SetParamValue(QStringLiteral("t"), Variant(ReadFile(QStringLiteral(AMB_SOURCE_DIR "/docs/xlreports/demo.xlsx"))));
    // Each run of this script adds one row, so a row count taken before and after shows how many
    // times it ran. The temporary table lasts as long as the connection and may already hold rows
    // from earlier cases.
    q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int);\n"
                                                                "INSERT INTO tmp_xlafter VALUES (1)")));
    // Opened as a query although it is an INSERT, because RETURNING hands back the new ID as a
    // row.
    RunQuery(&q, true);
    const int hdr = q.Fields(0)->AsInteger();
    TXLObject x;
    x.SetHdrCode(hdr);
    // The quantities are 10 and 4 in group 1, and 7, 3 and 5 in group 2. The items' SELECT leaves
    // out GrpId; the default WHERE ties the rows to their group through :GrpId.
    xltest::AddGroupsAndItems(x, {QStringLiteral("SELECT * FROM (VALUES (1, 'Фрукты'), (2, 'Овощи')) g(GrpId, Name) ORDER BY GrpId")},
                              {QStringLiteral("SELECT Name, Qty, Amount FROM (VALUES (1, 'Яблоки', 10, 125.50), (1, 'Груши', 4, 80.00),"),
                               QStringLiteral("  (2, 'Морковь', 7, 21.70), (2, 'Лук', 3, 9.90), (2, 'Свекла', 5, 15.00)) i(GrpId, Name, Qty, Amount)"),
                               ItemWhere, QStringLiteral("ORDER BY Qty DESC")});
    // The types set below decide the class of the field behind the item: 4 gives a TFltNumeric, 0
    // a TFltString and 8 a TFltSelectValue, which the casts in the filter page case rely on.
    auto* flt = static_cast<TXLFltItem*>(x.Filters.AddItem());
    flt->Name = QStringLiteral("MinQty");
    flt->Title = QStringLiteral("Количество");
    flt->FltType = 4;
    flt->FieldName = QStringLiteral("Qty");
    auto* kind = static_cast<TXLFltItem*>(x.Filters.AddItem());
    kind->Name = QStringLiteral("Kind");
    kind->Title = QStringLiteral("Наименование");
    kind->FltType = 0;
    kind->FieldName = QStringLiteral("Name");
    kind->Ord = 1;
    auto* group = static_cast<TXLFltItem*>(x.Filters.AddItem());
    group->Name = QStringLiteral("GrpName");
    group->Title = QStringLiteral("Группа");
    group->FltType = 8;
    group->FieldName = QStringLiteral("GrpName");
    group->Ord = 2;
    auto* title = static_cast<TXLParamItem*>(x.Params.AddItem());
    title->Name = QStringLiteral("Title");
    // This default has to reach the workbook, and the drop-down query of another case also reads
    // it by the parameter's name.
    title->DefValue = QStringLiteral("Остатки на складе");
    auto* author = static_cast<TXLParamItem*>(x.Params.AddItem());
    // Author has no default, so whatever it holds must come from the window. It is the second
    // parameter and so row 1 of the grid.
    author->Name = QStringLiteral("Author");
    author->Ord = 1;
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(x.SaveDefinition());
    return hdr;
  }

  void Load(int Hdr) {
    XLObject()->SetHdrCode(Hdr);
    ASSERT_TRUE(XLObject()->LoadDefinition());
    ASSERT_TRUE(XLObject()->Hdr().ReadByKey(Variant(Hdr)));
  }

  // Reads the first sheet back in row order, taking cells whose reference starts with B or with
  // A1. An entry is the cell's string followed by the raw text of its v element, so an exact match
  // on a name needs one of the two parts to be empty.
  QStringList ColumnB(const QString& File) {
    TXLWorkbook book;
    book.LoadFromFile(File);
    QStringList out;
    pugi::xml_node ws = book.SheetXml(0).child("worksheet");
    for (pugi::xml_node r : ws.child("sheetData").children("row"))
      for (pugi::xml_node c : r.children("c"))
        if (QByteArray(c.attribute("r").value()).startsWith('B') || QByteArray(c.attribute("r").value()).startsWith("A1"))
          out << book.CellString(c) + QString::fromUtf8(c.child("v").text().get());
    return out;
  }

  // Removed together with the fixture, so output files of one case can't be found by another.
  QTemporaryDir Dir;
};

TEST_F(FormXLReportTest, ARunWithAFilterAndTwoParametersFillsTheWorkbook) {
  Load(Store());
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Остатки\\склад"));
  EXPECT_TRUE(form.Pages->isTabVisible(0));
  EXPECT_TRUE(form.Pages->isTabVisible(1));
  // The grid has a row for each of the two parameters, with the name in column 0 and the editor
  // widget in column 1.
  ASSERT_EQ(form.GridParam->rowCount(), 2);
  auto* author = qobject_cast<QLineEdit*>(form.GridParam->cellWidget(1, 1));
  ASSERT_TRUE(author);
  amb::test::typeText(author, QStringLiteral("Петров П.П."));
  auto* qty = qobject_cast<TFltNumeric*>(static_cast<TXLFltItem*>(XLObject()->Filters.ItemByName(QStringLiteral("MinQty")))->Field);
  ASSERT_TRUE(qty);
  // The bound is inclusive: with 5, the rows with 10, 7 and 5 stay, and those with 4 and 3 go. The
  // 5 of "Свекла" sits right on the edge.
  qty->SetMinValue(5);
  // A value and its switch are separate; the filter counts as on through the switch.
  qty->SetMinOn(true);
  form.show();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/xlreport-run-window.png")));
  EXPECT_TRUE(form.SettingsSubType.isEmpty());
  TAmbQuery t;
  // The table has to exist before the first count, because the after-script that also creates it
  // has not run yet on a fresh connection.
  t.SQL().Assign({QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int)")});
  RunQuery(&t, false);
  const int before = Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter"));
  const QString out = Dir.filePath(QStringLiteral("out.xlsx"));
  form.Run(false, out, false, false);
  const QStringList b = ColumnB(out);
  EXPECT_TRUE(b.contains(QStringLiteral("Яблоки")));
  EXPECT_TRUE(b.contains(QStringLiteral("Морковь")));
  EXPECT_TRUE(b.contains(QStringLiteral("Свекла")));
  EXPECT_FALSE(b.contains(QStringLiteral("Груши")));
  EXPECT_FALSE(b.contains(QStringLiteral("Лук")));
  EXPECT_TRUE(b.contains(QStringLiteral("Остатки на складе"))) << b.join(u'|').toStdString();
  EXPECT_EQ(form.ProgressBar->value(), 100);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter")), before + 1);
  // The template went into a folder of the run's own, named after the report, and went with it.
  const QString templ = form.Report()->XLSTemplate;
  // The backslash of the report's name became an underscore; left in, it could act as a folder
  // separator in the path.
  EXPECT_TRUE(templ.endsWith(QStringLiteral("/Остатки_склад.xlsx"))) << templ.toStdString();
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(templ).absolutePath()));
}

// The filter page comes with the shown window: the saved state is applied, and the "Строка" and
// "Список" fields with a drop-down query list what the query gives.
TEST_F(FormXLReportTest, TheFilterPageRestoresItsStateAndFillsDropDowns) {
  Load(Store());
  TDBFlt* flt = XLObject()->Filters.Filter();
  auto field = [](const char* Name) {
    return static_cast<TXLFltItem*>(XLObject()->Filters.ItemByName(QString::fromUtf8(Name)));
  };
  auto* qty = qobject_cast<TFltNumeric*>(field("MinQty")->Field);
  auto* kind = qobject_cast<TFltString*>(field("Kind")->Field);
  auto* grp = qobject_cast<TFltSelectValue*>(field("GrpName")->Field);
  ASSERT_TRUE(qty && kind && grp);
  // The extra column n gives 7 and must not show up in the list, which holds the values of k. The
  // parameter tag stands without quotes, so its replacement must be a complete SQL value; the
  // Title default then sorts before "Яблоки".
  field("Kind")->DropDownSQL = {QStringLiteral("SELECT 7 AS n, k FROM (VALUES ('Яблоки'), (<#ParValue Title>)) v(k)"),
                                QStringLiteral("ORDER BY k")};
  field("GrpName")->DropDownSQL = {QStringLiteral("SELECT t FROM (VALUES ('Все=%'), ('Овощи')) v(t) ORDER BY t")};
  grp->SQLType = vtpString;
  qty->SetMinValue(4);
  qty->SetMinOn(true);
  flt->AutoSaveConfig = true;
  // Saved with the bound on at 4 and cleared right after, so a field found on later can have got
  // its state from the saved configuration and from nowhere else.
  ASSERT_TRUE(SaveEmptyConfig(flt));
  flt->ClearFields(true);
  ASSERT_FALSE(qty->GetIsOn());

  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  // A hidden run has no filter page and keeps the filter as the runner left it.
  EXPECT_EQ(form.FltForm, nullptr);
  EXPECT_FALSE(qty->GetIsOn());
  form.show();
  ASSERT_TRUE(form.FltForm);
  EXPECT_TRUE(qty->GetIsOn());
  EXPECT_EQ(qty->MinValue(), 4);
  // The drop-down button is kept visible for the two fields that have a query; the numeric field
  // has none and stays without it.
  EXPECT_TRUE(kind->ButtonAlways);
  EXPECT_TRUE(grp->ButtonAlways);
  EXPECT_FALSE(qty->ButtonAlways);

  // The user drops the list of "Наименование" down in the filter grid.
  form.activateWindow();
  // Key presses reach the grid's editor reliably once the window is active and the grid has the
  // focus, hence the wait before going on.
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  TFltGrid* grid = form.FltForm->Grid;
  grid->setFocus();
  QLineEdit* editor = grid->InplaceEditor();
  ASSERT_TRUE(editor);
  // The search below moves down, so it starts from the top row. It stops after 10 presses, so a
  // missing title ends in the ASSERT and not in an endless loop.
  QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 10 && grid->GetCurrentRow()->ValueTitle() != QStringLiteral("Наименование"); ++i)
    QTest::keyClick(editor, Qt::Key_Down);
  ASSERT_EQ(grid->GetCurrentRow()->ValueTitle(), QStringLiteral("Наименование"));
  // Alt+Down opens the list, which is then found as a child of the in-place editor.
  QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
  auto* list = editor->findChild<QListWidget*>();
  ASSERT_TRUE(list);
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Остатки на складе"), QStringLiteral("Яблоки")}));
  EXPECT_EQ(kind->ChoiceList, shown);
  list->hide();

  // A bare text of a "Список" list is its own value; a "title=value" line keeps its value.
  grp->DoBeforeDropDown();
  EXPECT_EQ(grp->Strings(), (QStringList{QStringLiteral("Все=%"), QStringLiteral("Овощи=Овощи")}));
  EXPECT_EQ(grp->ChoiceList, (QStringList{QStringLiteral("Все"), QStringLiteral("Овощи")}));
  grp->SetValueText(0, QStringLiteral("Овощи"));
  EXPECT_EQ(grp->Value.ToString(), QStringLiteral("Овощи"));

  // A failing query leaves the list as it was.
  field("Kind")->DropDownSQL = {QStringLiteral("SELECT no_such_column FROM (VALUES (1)) v(x)")};
  // The error reaches the caller, and the two texts loaded before must still be there, so the old
  // list may be replaced only after the new query has been read.
  EXPECT_ANY_THROW(kind->DoBeforeDropDown());
  EXPECT_EQ(kind->ChoiceList, shown);

  // A required field left off stops the run with its message.
  field("Kind")->Required = true;
  int printed = 0;
  // Stands in for the real printing: it counts the calls and returns true, as ++printed is at
  // least 1.
  XLPrintWorkbookHook = [&](QWidget*, const QString&, int, bool, TOfficeSession*) { return ++printed > 0; };
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the click, because the message is shown and answered while the
  // click is still being handled.
  prompter.Answer(IDOK);
  form.BtnPrint->click();
  EXPECT_EQ(printed, 0);
  ASSERT_FALSE(prompter.Asked().isEmpty());
  EXPECT_TRUE(prompter.Asked().last().Text.contains(QStringLiteral("Поле \"Наименование\" должно быть включено")))
      << prompter.Asked().last().Text.toStdString();
  // Setting a text also switches the field on, which is what the required check looks at; the next
  // click then gets through to the print.
  kind->SetValueText(0, QStringLiteral("Яблоки"));
  ASSERT_TRUE(kind->GetIsOn());
  form.BtnPrint->click();
  EXPECT_EQ(printed, 1);
}

TEST_F(FormXLReportTest, TheAfterScriptRunsWhenTheRunFails) {
  // The unknown column makes the items' query fail while the run is under way, after the run
  // window has been set up normally.
  Load(Store(QStringLiteral("WHERE no_such_column = 1")));
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int)")});
  RunQuery(&q, false);
  const int before = Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter"));
  // Both halves matter: the error must still reach the caller, and the after-script must have
  // added its one row by then.
  EXPECT_ANY_THROW(form.Run(false, Dir.filePath(QStringLiteral("bad.xlsx")), false, false));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter")), before + 1);
}

TEST_F(FormXLReportTest, PrintWithNoCopiesPrintsOne) {
  Load(Store());
  // The starting values are the opposite of what is expected, so a hook that was not called can't
  // pass for a right result.
  int copies = -1;
  bool dialog = true;
  TOfficeSession* session = nullptr;
  bool shared = false;
  QString sessionDir;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int Copies, bool Dialog, TOfficeSession* Session) {
    EXPECT_TRUE(QFile::exists(File));
    copies = Copies;
    dialog = Dialog;
    session = Session;
    // The session is questioned here while it is alive. After the run an office of the report's
    // own is gone, so from then on its pointer may be compared with null but not followed.
    shared = Session && Session->IsShared();
    sessionDir = Session ? Session->WorkDir() : QString();
    return true;
  };
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  // Zero copies are raised to 1 both in the print call and in the box the user sees.
  form.eCopyCount->setValue(0);
  form.BtnPrint->click();
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(form.eCopyCount->value(), 1);
  // The program's shared office serves the print and stays.
  ASSERT_TRUE(session);
  EXPECT_TRUE(shared);
  EXPECT_EQ(session, TOfficeSession::Active());

  // A separated report prints through an office of its own, gone after the run.
  XLObject()->SeparateExcel = true;
  form.BtnDialog->click();
  EXPECT_TRUE(dialog);
  ASSERT_TRUE(session);
  EXPECT_FALSE(shared);
  EXPECT_FALSE(sessionDir.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(sessionDir));
  // Closing the report's own office must leave the shared one running.
  EXPECT_TRUE(TOfficeSession::Active());
}

TEST_F(FormXLReportTest, ParameterCellsFollowTheirTypes) {
  Load(Store());
  // The type picks the editor and the way it is read: 1 is a date, 2 a whole number, 3 a number
  // with a fraction and 4 a yes/no choice.
  struct TPar {
    const char* Name;
    int Type;
    Variant Value;
  } pars[] = {{"Day", 1, Variant(0)}, {"Count", 2, Variant()}, {"Rate", 3, Variant()}, {"Final", 4, Variant(true)}};
  for (const TPar& p : pars) {
    auto* item = static_cast<TXLParamItem*>(XLObject()->Params.AddItem());
    item->Name = QString::fromUtf8(p.Name);
    item->ParType = p.Type;
    item->Value = p.Value;
  }
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  form.Pages->setCurrentIndex(1);
  form.show();
  // Store made two parameters and four are added, so the new ones take rows 2 to 5.
  ASSERT_EQ(form.GridParam->rowCount(), 6);
  EXPECT_EQ(form.GridParam->item(2, 0)->text(), QStringLiteral("Day"));

  // The date: typed, then moved a day on in the calendar its button opens.
  auto* day = qobject_cast<TDateEdit*>(form.GridParam->cellWidget(2, 1));
  ASSERT_TRUE(day);
  day->setFocus();
  day->selectAll();
  // Eight digits are enough: "10062005" is read as 10 June 2005, and the dots come from the
  // editor. The old text is selected first so that typing replaces it.
  QTest::keyClicks(day, QStringLiteral("10062005"));
  // The editors keep their text to themselves until ReadGrid copies it into the parameters' Value,
  // so it has to come before a check on XLObject().
  form.ReadGrid();
  EXPECT_EQ(XLObject()->Params.Param(2)->Value.ToDateTime(), TDateTime::EncodeDate(2005, 6, 10));
  // Installed before the click, because the calendar is modal and the click does not return until
  // it is closed. The Right key moves from the 10th to the 11th.
  amb::test::onModal([](QWidget* w) {
    auto* c = qobject_cast<TFormCalendar*>(w);
    ASSERT_TRUE(c);
    QTest::keyClick(c->Calendar, Qt::Key_Right);
    c->BtnOk->click();
  });
  day->Button()->click();
  EXPECT_EQ(day->text(), QStringLiteral("11.06.2005"));

  // Numbers take only what their type can read.
  auto* count = qobject_cast<QLineEdit*>(form.GridParam->cellWidget(3, 1));
  auto* rate = qobject_cast<QLineEdit*>(form.GridParam->cellWidget(4, 1));
  ASSERT_TRUE(count && rate);
  // The whole number drops the letter and the comma, so "-12a,5" becomes "-125". The fractional
  // one keeps its comma as the decimal sign and drops the x: "3,5" is later read as 3.5.
  QTest::keyClicks(count, QStringLiteral("-12a,5"));
  QTest::keyClicks(rate, QStringLiteral("3,5x"));
  EXPECT_EQ(count->text(), QStringLiteral("-125"));
  EXPECT_EQ(rate->text(), QStringLiteral("3,5"));

  // Yes/no is a list of "Нет" and "Да".
  auto* final = qobject_cast<QComboBox*>(form.GridParam->cellWidget(5, 1));
  ASSERT_TRUE(final);
  ASSERT_EQ(final->count(), 2);
  EXPECT_EQ(final->currentText(), QStringLiteral("Да"));
  QTest::keyClick(final, Qt::Key_Up);
  EXPECT_EQ(final->currentText(), QStringLiteral("Нет"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/xlreport-run-window-params.png")));

  form.ReadGrid();
  EXPECT_EQ(XLObject()->Params.Param(2)->Value.ToDateTime(), TDateTime::EncodeDate(2005, 6, 11));
  EXPECT_EQ(XLObject()->Params.Param(3)->Value.ToInt64(), -125);
  EXPECT_DOUBLE_EQ(XLObject()->Params.Param(4)->Value.ToDouble(), 3.5);
  EXPECT_FALSE(XLObject()->Params.Param(5)->Value.ToBool());
  // "Нет" is a real answer, false, and must differ from a parameter without a value; the required
  // check depends on that difference.
  EXPECT_FALSE(XLObject()->Params.Param(5)->Value.IsEmptyOrNull());

  // An emptied date is no value.
  day->setFocus();
  day->selectAll();
  QTest::keyClick(day, Qt::Key_Delete);
  form.ReadGrid();
  EXPECT_TRUE(XLObject()->Params.Param(2)->Value.ToDateTime().IsZero());
}

TEST_F(FormXLReportTest, AWindowWithoutFilterOrParametersKeepsItsSizeApart) {
  QTemporaryDir ini;
  TAmbIniFile user(ini.filePath(QStringLiteral("user.ini")));
  // The window sizes go to a settings file of this case's own. The global pointer refers to a
  // local object, so it is reset before the case ends.
  SetShellUserSettingsFile(&user);
  // The WHERE is empty because the MinQty field its tag would use is removed below.
  Load(Store(QStringLiteral("")));
  // Neither a filter field nor a free parameter.
  for (int i = 0; i < XLObject()->Filters.Count(); ++i) {
    XLObject()->Filters.Filter()->RemoveField(XLObject()->Filters.Flt(i)->Field);
    // The item's pointer is cleared along with the removal, so the window sees an item without a
    // field and not one pointing at a removed field.
    XLObject()->Filters.Flt(i)->Field = nullptr;
  }
  // A parameter that takes its value from a filter field is not offered for editing, so with both
  // bound the parameter page has nothing to show.
  XLObject()->Params.Param(0)->FltName = QStringLiteral("MinQty");
  XLObject()->Params.Param(1)->FltName = QStringLiteral("MinQty");
  {
    // The inner block destroys the form before the settings are read, as the size has to be
    // written by then.
    TFormXLReport form;
    form.BindControls();
    form.SetPointParams(nullptr);
    EXPECT_EQ(form.SettingsSubType, QStringLiteral("WithoutParam"));
    EXPECT_FALSE(form.Pages->isVisibleTo(&form));
    form.show();
    form.resize(611, 97);
    EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/xlreport-run-window-buttons.png")));
  }
  // The key joins the form's name and its subtype. The plain key checked next must stay empty, or
  // this small window would spoil the size of the windows with pages.
  EXPECT_TRUE(user.ReadString(QStringLiteral("FormSize"), QStringLiteral("FormXLReport_WithoutParam"), QString()).contains(QStringLiteral(",611,")));
  EXPECT_TRUE(user.ReadString(QStringLiteral("FormSize"), QStringLiteral("FormXLReport_"), QString()).isEmpty());
  // The next window of such a report, opened as a print point opens it, comes back at that size.
  int width = 0;
  QString title;
  // Takes the place of the modal loop: it shows the window, notes its width and title while it
  // exists, and closes it through Cancel.
  XLReportExecHook = [&](TFormXLReport& F) {
    F.show();
    width = F.width();
    title = F.windowTitle();
    F.BtnCancel->click();
    return 0;
  };
  ShowReportWindow(nullptr);
  XLReportExecHook = nullptr;
  EXPECT_EQ(width, 611);
  EXPECT_EQ(title, QStringLiteral("Остатки\\склад"));
  SetShellUserSettingsFile(nullptr);
}

// Works on a bare parameter item and needs no database, so it stands outside the fixture.
TEST(FormXLReportParams, RequiredValues) {
  // The cases mark where a value stops counting as empty. A number of 0.00000000001 is refused as
  // zero but 0.001 passes; false passes but a missing yes/no value does not; blanks alone and a
  // zero date are refused.
  struct TCase {
    int Type;
    Variant Value;
    bool Refused;
  } cases[] = {
      {3, Variant(0.00000000001), true}, {3, Variant(0.001), false}, {4, Variant(false), false},
      {4, Variant(), true},             {0, Variant(QStringLiteral("  ")), true}, {1, Variant(0), true},
      {2, Variant(3), false},
  };
  for (const TCase& c : cases) {
    TXLParamItem p;
    p.Name = QStringLiteral("P");
    p.Required = true;
    p.ParType = c.Type;
    p.Value = c.Value;
    // An empty message means the value is accepted, so it must be the reverse of Refused.
    EXPECT_EQ(XLCheckRequiredParam(p).isEmpty(), !c.Refused) << c.Type;
    if (c.Refused) {
      EXPECT_EQ(XLCheckRequiredParam(p), QStringLiteral("Параметр \"P\" не должен быть пустым"));
    }
  }
}

}  // namespace
