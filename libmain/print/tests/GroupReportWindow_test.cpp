/*
 * Drives a grouped report window against the test database, from the grouping editor to the rows
 * in the result window. A sample report fills a temporary table with seven sales; the tests tick,
 * move or filter columns through the editor's own buttons, press the run button and compare the
 * shown rows as text. The fixture opens the database, lends the program a temporary user settings
 * file and catches the result window through a static hook. The last part of most tests closes the
 * window, and TearDown must clear the hook and the settings pointer before the fixture goes.
 */
#include "FormCustGrpReport.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FltForm.h"
#include "DBFlt.h"
#include "FltString.h"
#include "FormString.h"
#include "GridGrpEdt.h"
#include "GuiTest.h"
#include "MTable.h"
#include "QGrpEdtForm.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "ShowReportForm.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A grouped report as the domain programs write one: sales by region, city and kind.
class TSalesReport : public TFormCustGrpReport {
public:
  // The alias "s" in the table name is what the group, sum and filter fields refer to, so it must
  // change together with them. An empty report id is allowed; it leaves the layout buttons hidden.
  explicit TSalesReport(const QString& ReportId) {
    setWindowTitle(U("Продажи по регионам"));
    Groups.BaseTable = QStringLiteral("#sales s");
    Groups.SetReportId(ReportId);
  }
  void GetGroupLines(QStringList& List) override {
    List = {U("Регион;s.region;Region"), U("Город;s.city;City"), U("Вид;s.kind;Kind")};
  }
  // The optional fourth part is a display format: "curr" is why the amounts appear as "125,00р"
  // while the quantities, which have none, appear as "2,0".
  void GetSumLines(QStringList& List) override { List = {U("Кол-во;s.qty;Qty"), U("Сумма;s.amount;Amount;curr")}; }
  void SetupGroups() override {
    // The base call has to come first: the loop can only set widths on columns that are already in
    // the list.
    TFormCustGrpReport::SetupGroups();
    for (int i = 0; i < Groups.GrpFields().Count(); ++i) Groups.GrpFields().Items(i)->DefaultWidth = 22;
  }
  void SetupFilter() override {
    TFormCustGrpReport::SetupFilter();
    Region = AddFltString(Flt, nullptr, 0, QStringLiteral("FltRegion"), U("Регион"), QStringLiteral("s"),
                          QStringLiteral("region"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  }
  // Rebuilds the base table on each run, dropping any leftover first. The seven rows add up to a
  // quantity of 14 and an amount of 250, the figures of the grand total rows below.
  void PrepareBaseQuery(QStringList& SQL) override {
    const QString where = Flt->GetSqlWhere();
    SQL = {QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_sales;"),
           QStringLiteral("CREATE TEMP TABLE tmp_sales(region VARCHAR(40), city VARCHAR(40), kind VARCHAR(20), "
                          "qty INT, amount NUMERIC(19,4));"),
           U("INSERT INTO tmp_sales VALUES "
             "('Север','Архангельск','опт',1,100),('Север','Архангельск','розница',2,50),"
             "('Север','Архангельск','опт',1,25),('Север','Мурманск','опт',3,10),"
             "('Юг','Сочи','розница',4,20),('Юг','Сочи','опт',1,5),('Юг','Краснодар','опт',2,40);")};
    // The filter is applied by deleting the rows that do not match. Its condition uses the alias
    // "s", so the DELETE has to give the table the same alias. An empty condition leaves all seven
    // rows.
    if (!where.isEmpty()) SQL << QStringLiteral("DELETE FROM tmp_sales s WHERE NOT (") + where + QStringLiteral(");");
  }
  TFltString* Region = nullptr;
};

// to_regclass gives NULL for an unknown name where a plain SELECT from the table would raise an
// error. Temporary tables belong to a session, so the answer is only meaningful on the connection
// that ran the report.
bool TempTableExists(const QString& Name) {
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("SELECT to_regclass(%1) IS NOT NULL AS e").arg(SqlStrLiteral(QStringLiteral("pg_temp.") + Name))});
  q.Open();
  return q.FieldByName(QStringLiteral("e"))->AsBoolean();
}

// The shown cells of a result row by row: visible fields only, as the grid shows them.
QStringList ShownRows(TDataSet* Ds) {
  // Walks the set to its end and leaves the cursor there. A blanked repeat of a group value
  // becomes an empty cell, hence lines such as "||розница|2,0|50,00р".
  QStringList rows;
  for (Ds->First(); !Ds->Eof(); Ds->Next()) {
    QStringList cells;
    for (int i = 0; i < Ds->FieldCount(); ++i)
      if (Ds->Fields(i)->Visible()) cells << Ds->Fields(i)->DisplayText().trimmed();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList VisibleFieldNames(TDataSet* Ds) {
  QStringList names;
  for (int i = 0; i < Ds->FieldCount(); ++i)
    if (Ds->Fields(i)->Visible()) names << Ds->Fields(i)->FieldName();
  return names;
}

class GroupReportWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    amb::test::OpenCurrentOnTest();
    // The fixture owns the settings file and the program only gets the raw pointer, so TearDown
    // takes it back before the object is destroyed.
    User = std::make_unique<TAmbIniFile>(Dir.filePath(QStringLiteral("user.usr")));
    SetShellUserSettingsFile(User.get());
  }
  void TearDown() override {
    TFormCustGrpReport::OnResultShown = nullptr;
    SetShellUserSettingsFile(nullptr);
    FreeCurrentDatabase();
  }

  // Shows the window with its grouping page open.
  void Show(TSalesReport& W) {
    W.show();
    QApplication::processEvents();
    // Page 0 is the filter and page 1 the grouping. Tests call GroupEditor() only after this step.
    W.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_NE(W.GroupEditor(), nullptr);
  }

  // "Выполнить": the rows and field names the result window shows; the window is closed
  // again by the script.
  void Run(TSalesReport& W) {
    // Clears the results of the run before, so that a run that shows nothing cannot pass on old
    // rows.
    Rows.clear();
    Fields.clear();
    ResultShown = false;
    TFormCustGrpReport::OnResultShown = [this](TShowReportForm* R) {
      ResultShown = true;
      Rows = ShownRows(R->GetDataSet());
      Fields = VisibleFieldNames(R->GetDataSet());
      if (!ScreenName.isEmpty()) {
        R->resize(760, 300);
        EXPECT_TRUE(amb::test::grabPng(R, amb::test::screensFolder() + QLatin1Char('/') + ScreenName));
      }
      // Queued while the result window is on its way to being shown; the answer closes it,
      // otherwise its modal loop would keep the click below from returning.
      amb::test::onModal([](QWidget* w) { w->close(); });
    };
    W.BtnOk->click();
    QApplication::processEvents();
    // A result shown without a modal loop leaves the answer unused: it must not close a later window.
    amb::test::cancelModalAnswers();
  }

  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> User;
  QStringList Rows;
  QStringList Fields;
  bool ResultShown = false;
  QString ScreenName;
};

TEST_F(GroupReportWindowTest, ThreeGroupsTwoSumsGiveTheGoldenRowsAndLeaveNoTablesBehind) {
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  ScreenName = QStringLiteral("group-report-result.png");
  Run(w);
  ASSERT_TRUE(ResultShown);
  EXPECT_EQ(Fields, QStringList({"region", "city", "kind", "qty", "amount"}));
  // For example, Архангельск with "опт" comes from two sales, 1+1 and 100+25, and the city's
  // subtotal adds "розница": 4 and 175. The innermost group gets no subtotal of its own.
  const QStringList expected = {
      U("Север|Архангельск|опт|2,0|125,00р"),
      U("||розница|2,0|50,00р"),
      U("|Всего по Архангельск||4,0|175,00р"),
      U("|Мурманск|опт|3,0|10,00р"),
      U("Всего по Север|||7,0|185,00р"),
      U("Юг|Краснодар|опт|2,0|40,00р"),
      U("|Сочи|опт|1,0|5,00р"),
      U("||розница|4,0|20,00р"),
      U("|Всего по Сочи||5,0|25,00р"),
      U("Всего по Юг|||7,0|65,00р"),
      U("ИТОГО|||14,0|250,00р"),
  };
  // Compared as one text, so a failure prints both reports whole.
  EXPECT_EQ(Rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  EXPECT_FALSE(TempTableExists(QStringLiteral("tmp_sales")));
  EXPECT_FALSE(TempTableExists(QStringLiteral("tmp_tmpgrpsel")));
  // Later runs go in "GO" batches and give the same report.
  EXPECT_TRUE(w.Groups.IsGo);
  // The second run also proves that the first left nothing behind that would disturb it.
  Run(w);
  EXPECT_EQ(Rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  w.close();
}

TEST_F(GroupReportWindowTest, UntickingEveryGroupingColumnGivesOneRowOfSums) {
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  TQGrpEdtForm* e = w.GroupEditor();
  e->GrdGrp->BtnAllOff->trigger();
  EXPECT_EQ(w.Groups.GrpFields().VisibleCount(), 0);
  Run(w);
  // Without groups there is nothing to subtotal, so the single row holds just the two sums, with
  // no total row after it.
  EXPECT_EQ(Fields, QStringList({"qty", "amount"}));
  EXPECT_EQ(Rows, QStringList({U("14,0|250,00р")}));
  // And on again: every column back, with subtotals.
  e->GrdGrp->BtnAllOn->trigger();
  EXPECT_EQ(w.Groups.GrpFields().VisibleCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.Groups.GrpFields().Items(i)->SelectOnly);
  w.close();
}

TEST_F(GroupReportWindowTest, MovingAGroupingRowToTheTopMakesItTheOutermostGroup) {
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  TGridGrpEdtGrp* grp = w.GroupEditor()->GrdGrp;
  // Only the kind and the region: kind goes to the top.
  grp->MTable->First();
  grp->MTable->Next();  // city
  grp->ToggleMark(grp->MTableMark);
  grp->MTable->Next();  // kind
  // Kind is third, so it takes two moves to reach the top. The editor's cursor goes along with the
  // moved row, which is why the second press acts on the same column.
  grp->BtnUp->trigger();
  grp->BtnUp->trigger();
  EXPECT_EQ(w.Groups.GrpFields().Items(0)->FieldName, QStringLiteral("s.kind"));
  EXPECT_EQ(grp->MTable->FieldByName(QStringLiteral("FieldName"))->AsString(), QStringLiteral("s.kind"));
  Run(w);
  EXPECT_EQ(Fields, QStringList({"kind", "region", "qty", "amount"}));
  // With the city unticked its rows are merged: "опт" in Север is 1+1+3 and 100+25+10, which gives
  // 5 and 135.
  const QStringList expected = {
      U("опт|Север|5,0|135,00р"), U("|Юг|3,0|45,00р"), U("Всего по опт||8,0|180,00р"),
      U("розница|Север|2,0|50,00р"), U("|Юг|4,0|20,00р"), U("Всего по розница||6,0|70,00р"),
      U("ИТОГО||14,0|250,00р")};
  EXPECT_EQ(Rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  w.close();
}

TEST_F(GroupReportWindowTest, SubtotalSwitchAndOptionsReachTheEngine) {
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  TQGrpEdtForm* e = w.GroupEditor();
  TGridGrpEdtGrp* grp = e->GrdGrp;
  grp->MTable->First();
  grp->BtnAlled->trigger();  // the region gets no "Всего по" rows
  EXPECT_TRUE(w.Groups.GrpFields().FindByFieldName(QStringLiteral("s.region"))->SelectOnly);
  // Turning this off removes the "ИТОГО" row. The next switch stops the blanking of repeated
  // values, so "Север" stands in both of its rows.
  e->CBItogs->setChecked(false);
  e->eClearSame->setChecked(false);
  e->GrdSum->MTable->First();
  e->GrdSum->ToggleMark(e->GrdSum->MTableMark);  // no quantity
  grp->MTable->Last();
  grp->ToggleMark(grp->MTableMark);  // no kind
  Run(w);
  EXPECT_EQ(Fields, QStringList({"region", "city", "amount"}));
  const QStringList expected = {U("Север|Архангельск|175,00р"), U("Север|Мурманск|10,00р"), U("Юг|Краснодар|40,00р"),
                                U("Юг|Сочи|25,00р")};
  EXPECT_EQ(Rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  w.close();
}

TEST_F(GroupReportWindowTest, CancelAfterReadGoesBackToTheLayoutTheEditorWasBoundWith) {
  // A layout is stored as visible groups, a colon, visible sums and a colon. The section carries
  // the report id and the key is the name the user gave it.
  User->WriteString(QStringLiteral("QGroups_Sales"), U("Города"), QStringLiteral("s.city:s.amount:"));
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  TQGrpEdtForm* e = w.GroupEditor();
  const QString bound = w.Groups.GetLayoutText();
  EXPECT_EQ(bound, QStringLiteral("s.region,s.city,s.kind:s.qty,s.amount:"));
  e->CBNulls->setChecked(true);
  // The answer is queued before the button is triggered, because the trigger does not return until
  // the name dialog is closed.
  amb::test::onModal([](QWidget* m) {
    auto* f = qobject_cast<TFormString*>(m);
    ASSERT_NE(f, nullptr);
    f->EValue->setText(U("Города"));
    f->BtnOk->click();
  });
  e->BtnRead->trigger();
  EXPECT_EQ(w.Groups.GetLayoutText(), QStringLiteral("s.city:s.amount:"));
  EXPECT_EQ(e->GrdGrp->MTable->FieldByName(QStringLiteral("FieldName"))->AsString(), QStringLiteral("s.city"));
  // Cancel goes back to the state at binding and not to the layout just read, and it takes back
  // the option for nulls as well as the columns.
  e->BtnCancel->trigger();
  EXPECT_EQ(w.Groups.GetLayoutText(), bound);
  EXPECT_FALSE(w.Groups.DisplayNulls);
  EXPECT_FALSE(e->CBNulls->isChecked());
  QStringList order;
  TMTable* t = e->GrdGrp->MTable;
  // The editor's own rows must follow too: all three columns in their first order, each with the
  // "*" that marks a used one.
  for (t->First(); !t->Eof(); t->Next())
    order << t->FieldByName(QStringLiteral("FieldName"))->AsString() + t->FieldByName(QStringLiteral("Mark"))->AsString();
  EXPECT_EQ(order, QStringList({"s.region*", "s.city*", "s.kind*"}));
  w.close();
}

TEST_F(GroupReportWindowTest, LayoutButtonsNeedAReportIdAndTheUserSettingsFile) {
  struct TCase {
    const char* Name;
    QString ReportId;
    bool UserFile;
    bool Shown;
  };
  const TCase cases[] = {{"no report id", QString(), true, false},
                         {"no user settings file", QStringLiteral("Sales"), false, false},
                         {"both", QStringLiteral("Sales"), true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the window is built, so that the window meets the case's settings from the start.
    SetShellUserSettingsFile(c.UserFile ? User.get() : nullptr);
    TSalesReport w(c.ReportId);
    Show(w);
    TQGrpEdtForm* e = w.GroupEditor();
    EXPECT_EQ(e->BtnSave->isVisible(), c.Shown);
    EXPECT_EQ(e->BtnRead->isVisible(), c.Shown);
    EXPECT_EQ(e->BtnAuto->isVisible(), c.Shown);
    // As a page the editor has no "Применить" or "Отказ" of its own.
    EXPECT_FALSE(e->BtnOk->isVisible());
    EXPECT_FALSE(e->BtnExit->isVisible());
    w.close();
  }
}

TEST_F(GroupReportWindowTest, AutoSwitchSavesTheLayoutOfEveryRunAndReadsItNextTime) {
  {
    TSalesReport w(QStringLiteral("Sales"));
    Show(w);
    TQGrpEdtForm* e = w.GroupEditor();
    e->BtnAuto->trigger();
    EXPECT_TRUE(w.Groups.AutoSave());
    EXPECT_TRUE(User->ReadBool(QStringLiteral("QGroups_AutoRead"), QStringLiteral("Sales"), false));
    e->GrdGrp->MTable->Last();
    e->GrdGrp->ToggleMark(e->GrdGrp->MTableMark);
    Run(w);
    // The layout of an automatic save goes under the key "*", apart from the named ones. The
    // unticked kind is missing from it.
    EXPECT_EQ(User->ReadString(QStringLiteral("QGroups_Sales"), QStringLiteral("*"), QString()),
              QStringLiteral("s.region,s.city:s.qty,s.amount:"));
    w.close();
  }
  // The first window is gone by now, so this one can know the layout only from the settings file.
  // Two columns are in use, yet the editor still lists three: the unticked one stays available.
  TSalesReport again(QStringLiteral("Sales"));
  Show(again);
  EXPECT_TRUE(again.GroupEditor()->BtnAuto->isChecked());
  EXPECT_EQ(again.Groups.GrpFields().VisibleCount(), 2);
  EXPECT_EQ(again.GroupEditor()->GrdGrp->MTable->RecordCount(), 3);
  again.close();
}

TEST_F(GroupReportWindowTest, FailedRunShowsTheErrorAndLeavesNoTables) {
  // Divides by zero inside each sum, so the statement fails in the database itself and the run has
  // to clear up after an error.
  struct TBadSql : TGroupsSql {
    using TGroupsSql::TGroupsSql;
    QString TotalSumExpr(const QString& Name) override { return QStringLiteral("SUM(") + Name + QStringLiteral("/0)"); }
  };
  TSalesReport w(QStringLiteral("Sales"));
  w.Groups.SqlClass = [](TQGroups& g) { return std::make_unique<TBadSql>(g); };
  Show(w);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const int before = QApplication::topLevelWidgets().size();
  Run(w);
  EXPECT_FALSE(ResultShown);
  ASSERT_EQ(prompter.Asked().size(), 1);
  // The server words its message in its own language, so either text will do.
  EXPECT_TRUE(prompter.Asked()[0].Text.contains(QStringLiteral("division by zero")) ||
              prompter.Asked()[0].Text.contains(U("деление на ноль")))
      << prompter.Asked()[0].Text.toStdString();
  EXPECT_FALSE(TempTableExists(QStringLiteral("tmp_sales")));
  EXPECT_FALSE(TempTableExists(QStringLiteral("tmp_tmpgrpsel")));
  QApplication::processEvents();
  int reports = 0;
  // Looks for a result window that was created but not shown, which the hook alone would not
  // reveal.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (qobject_cast<TShowReportForm*>(t)) ++reports;
  EXPECT_EQ(reports, 0);
  (void)before;

  // Without the view right nothing runs.
  w.Groups.SqlClass = nullptr;
  w.WindowRights = MakeActionSet({actPrint});
  prompter.Answer(IDOK);
  Run(w);
  EXPECT_FALSE(ResultShown);
  EXPECT_EQ(prompter.Texts().last(), U("Нет права на просмотр."));
  w.close();
}

TEST_F(GroupReportWindowTest, ScreensOfBothPages) {
  TSalesReport w(QStringLiteral("Sales"));
  w.resize(720, 420);
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/group-report-filter.png")));
  w.Pages->setCurrentIndex(1);
  QApplication::processEvents();
  w.GroupEditor()->GrdGrp->MTable->First();
  // Triggered on the first row, so the picture shows one column with its subtotal switched off.
  w.GroupEditor()->GrdGrp->BtnAlled->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/group-report-grouping.png")));
  w.close();
}

TEST_F(GroupReportWindowTest, StandaloneEditorAppliesOrCancels) {
  TQGroups g;
  g.GrpFields().LoadFromStrings({U("А;t.a"), U("Б;t.b")});
  g.SumFields().LoadFromStrings({U("С;t.s;S")});
  // Hides the first column so that binding has something to reorder: "t.b" is the used one and
  // must move ahead of "t.a".
  g.GrpFields().Items(0)->Visible = false;
  TQGrpEdtForm e;
  e.SetGroups(&g);
  // Used columns come first when the editor is bound.
  EXPECT_EQ(g.GrpFields().Items(0)->FieldName, QStringLiteral("t.b"));
  bool okShown = false;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TQGrpEdtForm*>(w);
    ASSERT_NE(f, nullptr);
    okShown = f->BtnOk->isVisible() && f->BtnExit->isVisible();
    f->GrdGrp->BtnAllOn->trigger();
    f->BtnOk->trigger();
  });
  EXPECT_EQ(e.ShowModal(), mrOk);
  EXPECT_TRUE(okShown);
  // Ticking all columns brings "t.a" back but keeps the order made at binding, so it now comes
  // second.
  EXPECT_EQ(g.GetLayoutText(), QStringLiteral("t.b,t.a:t.s:"));
  amb::test::onModal([](QWidget* w) { qobject_cast<TQGrpEdtForm*>(w)->BtnExit->trigger(); });
  EXPECT_EQ(e.ShowModal(), mrCancel);
  // Unbinding must empty the editor's table, so no row is left that refers to the old groups.
  e.SetGroups(nullptr);
  EXPECT_EQ(e.GrdGrp->MTable->RecordCount(), 0);
}

// The report may load fewer grouping columns than the editor lists: the rows of columns that went
// are passed over and the marks of the rest still reach their columns.
TEST_F(GroupReportWindowTest, EditorRowsOfColumnsThatWentAreSkipped) {
  TGroupedFields fields;
  fields.LoadFromStrings({U("А;t.a"), U("Б;t.b"), U("В;t.c")});
  TGridGrpEdtGrp grid;
  grid.SetFields(&fields);
  grid.show();
  QApplication::processEvents();
  // Reloads the columns behind the editor's back: its table still has three rows, the first of
  // them for a column that no longer exists. The marks must be matched by field name, since by
  // position they would land one column off.
  fields.LoadFromStrings({U("Б;t.b"), U("В;t.c")});
  grid.BtnAllOff->trigger();
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(fields.Items(0)->FieldName, QStringLiteral("t.b"));
  EXPECT_EQ(fields.Items(1)->FieldName, QStringLiteral("t.c"));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(fields.Items(i)->Visible);
}

TEST_F(GroupReportWindowTest, MalformedColumnLineIsShownOnceAndStopsTheSetUp) {
  // The line stops after the title, so field and alias are missing. The override takes effect
  // because the lines are asked for when the window is shown; a call from the base constructor
  // would not reach it.
  struct TBadLines : TSalesReport {
    TBadLines() : TSalesReport(QStringLiteral("Sales")) {}
    void GetSumLines(QStringList& List) override { List = {U("Сумма;")}; }
  };
  // Must exist before the window is shown, because the message comes up during show().
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TBadLines w;
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList({U("TQGroups: Ошибка в формате строки.\nДолжно быть:title;field;alias[;format]")}));
  EXPECT_EQ(w.Groups.SumFields().Count(), 0);
  w.close();
}

TEST_F(GroupReportWindowTest, TheFilterPageNarrowsTheBaseTable) {
  TSalesReport w(QStringLiteral("Sales"));
  Show(w);
  ASSERT_NE(w.FilterForm(), nullptr);
  EXPECT_EQ(w.FilterForm()->Filter(), w.Flt);
  // The lower-case text must still find "Юг", which relies on the upper-case option given in
  // SetupFilter. The value is set first and the filter then switched on.
  w.Region->SetValueText(0, U("юг"));
  w.Region->SetIsOn(true);
  w.GroupEditor()->GrdGrp->MTable->Last();
  w.GroupEditor()->GrdGrp->ToggleMark(w.GroupEditor()->GrdGrp->MTableMark);  // no kind
  Run(w);
  // Only the three sales of Юг remain: Краснодар with 2 and 40, Сочи with 4+1 and 20+5. The
  // region's subtotal and the grand total are therefore equal.
  const QStringList expected = {U("Юг|Краснодар|2,0|40,00р"), U("|Сочи|5,0|25,00р"), U("Всего по Юг||7,0|65,00р"),
                                U("ИТОГО||7,0|65,00р")};
  EXPECT_EQ(Rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  w.close();
}

}  // namespace
