/*
 * Exercises report points, the named places where programs offer their Excel reports. A test
 * stores reports for its own point in the database, registers the point and binds controls to it;
 * a click or menu choice then runs the report at once or asks in the selection form first. The
 * choice reaches the run handler through the shared XLObject(), which the tests read for report,
 * copies and print flags. Hooks and scripted answers take the place of the form, the document
 * viewer, the printer and message boxes. Reports have to be stored before the controls are bound,
 * or be picked up later with ReloadReports.
 */
#include "XLReportPoints.h"

#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "TestDatabase.h"
#include "AmbDBGrid.h"
#include "GridTools.h"
#include "MTable.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "XLDemoDefinition.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <vector>

// A list window of the suite offering the reports of its point the way the programs' lists do:
// a toolbar item and a "Печать" menu item, hidden until bound when the window opens, the current
// row handed over as a data-set parameter, the bindings released before the window goes.
class TXLPointListWindow : public TGridTools {
public:
  // Fields are created before the table is opened, and rows are added before the grid gets the
  // data set. The second row, "Груши" with quantity 4, is the one the list window test prints.
  TXLPointListWindow(const QString& Point, const QString& OutFile) : TGridTools(nullptr), FPoint(Point), FOut(OutFile) {
    setWindowTitle(QStringLiteral("Товары"));
    Table.CreateField(QStringLiteral("Code"), ftString, 10)->SetDisplayLabel(QStringLiteral("Код"));
    Table.CreateField(QStringLiteral("Name"), ftString, 60)->SetDisplayLabel(QStringLiteral("Наименование"));
    Table.CreateField(QStringLiteral("Qty"), ftInteger)->SetDisplayLabel(QStringLiteral("Кол-во"));
    Table.Open();
    Table.AppendRecord({Variant(QStringLiteral("A1")), Variant(QStringLiteral("Яблоки")), Variant(10)});
    Table.AppendRecord({Variant(QStringLiteral("G2")), Variant(QStringLiteral("Груши")), Variant(4)});
    Table.AppendRecord({Variant(QStringLiteral("M3")), Variant(QStringLiteral("Морковь")), Variant(7)});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Code");
    nXLReport = new QAction(QStringLiteral("Отчеты"), this);
    ButtonBar->insertAction(BtnFilter, nXLReport);
    nXLReport->setObjectName(QStringLiteral("nXLReport"));
    nXLPrint = nPrints->addAction(QStringLiteral("Печать Excel"));
    nXLPrint->setObjectName(QStringLiteral("nXLPrint"));
    resize(820, 300);
  }
  // Runs while the actions and the table still exist. The actions are children of the window and
  // go with its base class, and Table, being a member, is destroyed before that base class; so
  // bindings, grid and data set have to be released here.
  ~TXLPointListWindow() override {
    for (QAction* A : {nXLReport, nXLPrint}) XLReportPoints()->UnbindControl(FPoint, A);
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The rows live in memory, so there is no query to prepare.
  void PrepareQuery() override {}
  // What the window does when it opens.
  void BindReports() {
    // Unbinding before binding makes the call repeatable: after two calls the point holds two
    // bindings, not four. On the first call there is nothing bound yet, and the unbinding does no
    // harm.
    for (QAction* A : {nXLReport, nXLPrint}) {
      A->setVisible(false);
      XLReportPoints()->UnbindControl(FPoint, A);
      // The first callback hands Table over as parameter 0, so the report reads the row that is
      // current when it runs. The second builds the report into FOut. Of the last arguments, the
      // first true asks for a menu per report, and the final one ties the visibility of the
      // control to whether the point has reports. Both callbacks capture this, which is why the
      // destructor has to unbind.
      XLReportPoints()->BindControl(
          FPoint, A, [this](TXLPointControlItem*, TXLPointParamData& P) { P.Param(0)->DataSet = &Table; },
          [this](TXLPointControlItem* B) {
            B->MakeReport(0, FOut);
          },
          true, nullptr, true);
    }
  }
  TMTable Table;
  QAction* nXLReport;
  QAction* nXLPrint;

private:
  QString FPoint, FOut;
};

namespace {

class XLReportPointsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    // A process-wide switch, so TearDown turns it on again for the tests that follow.
    XLReportSwitches::CheckAccess = false;
    TVirtualArm* arm = CurrentVirtualArm();
    // The Arm of the running program is stored with each report added here; without a current arm
    // it is an empty string.
    Arm = arm ? arm->GetArmLabel() : QString();
    // The counter separates the tests of one run and the milliseconds separate runs, so reports
    // stored under another test's point do not show up at this one.
    Point = QStringLiteral("Pt%1").arg(++Counter) + QString::number(QDateTime::currentMSecsSinceEpoch());
  }
  // Points, the report object and the hook are global and would carry over into the next test. The
  // hook matters most, since the lambdas put there capture local variables of a finished test.
  void TearDown() override {
    FreeXLReportPoints();
    FreeXLObject();
    XLReportSwitches::CheckAccess = true;
    XLSelReportExecHook = nullptr;
  }
  // Stores the header and its link to the point in one statement: the first insert returns the new
  // ID and the second uses it as RepCode, so either both rows exist or neither. Options holds
  // settings such as "Copies=3;Separated=1". The result is the report's ID.
  int AddReport(const QString& Name, const QString& Options = QString()) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("WITH h AS (INSERT INTO XLReportHdr (Arm, Name) VALUES (:arm, :name) RETURNING ID)"),
                    QStringLiteral("INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options) SELECT :arm, ID, :pt, :opt FROM h RETURNING RepCode")});
    q.SetParamValue(QStringLiteral("arm"), Variant(Arm));
    q.SetParamValue(QStringLiteral("name"), Variant(Name));
    q.SetParamValue(QStringLiteral("pt"), Variant(Point));
    q.SetParamValue(QStringLiteral("opt"), Variant(Options));
    RunQuery(&q, true);
    return q.Fields(0)->AsInteger();
  }
  // The demo template with its groups, read by Groups, and items, filled by Items.
  int AddTemplateReport(const QString& Name, const QString& Items,
                        const QString& Groups = QStringLiteral("SELECT 1 AS GrpId, 'Склад' AS Name")) {
    // The report is attached to the point first; the template bytes and then the query definition
    // are added under the same ID. By default there is a single group, with GrpId 1, for the items
    // to fall under.
    const int id = AddReport(Name);
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("UPDATE XLReportHdr SET Template = :t WHERE ID = :id")});
    QFile f(xltest::DemoTemplate());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    q.SetParamValue(QStringLiteral("t"), Variant(f.readAll()));
    q.SetParamValue(QStringLiteral("id"), Variant(id));
    RunQuery(&q, false);
    TXLObject x;
    x.SetHdrCode(id);
    xltest::AddGroupsAndItems(x, {Groups}, {Items});
    EXPECT_TRUE(x.SaveDefinition());
    return id;
  }
  // Lists the cells of the first sheet row by row, each as its text followed by its raw value, so
  // a number 12 appears as "12". Checks with contains() compare whole cells: a cell 4200 does not
  // satisfy a search for "4".
  static QStringList Cells(const QString& File) {
    TXLWorkbook book;
    book.LoadFromFile(File);
    QStringList cells;
    for (pugi::xml_node r : book.SheetXml(0).child("worksheet").child("sheetData").children("row"))
      for (pugi::xml_node c : r.children("c")) cells << book.CellString(c) + QString::fromUtf8(c.child("v").text().get());
    return cells;
  }
  QString Arm, Point;
  // Static because gtest creates a new fixture object for each test, and a plain member would
  // start from 0 every time.
  static inline int Counter = 0;
};

TEST_F(XLReportPointsTest, ADirectPointWithOneReportRunsAtOnce) {
  // The 3 is followed all the way: from the stored options to the binding's report, and after the
  // click to XLObject().
  const int id = AddReport(QStringLiteral("Один"), QStringLiteral("Copies=3"));
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Точка"), true);
  QPushButton button;
  int runs = 0;
  TXLPointControlItem* b = XLReportPoints()->BindControl(
      Point, &button, nullptr, [&](TXLPointControlItem*) { ++runs; }, false, nullptr, true);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Reports.Count(), 1);
  EXPECT_EQ(b->Reports.Report(0)->Copies, 3);
  // A direct point with one report has nothing to ask. Should the form come up after all, the test
  // fails here, and the returned rejection lets the click finish.
  XLSelReportExecHook = [](TFormSelReport&) {
    ADD_FAILURE() << "no dialog expected";
    return int(QDialog::Rejected);
  };
  button.click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(XLObject()->ReportID, id);
  EXPECT_EQ(XLObject()->Copies, 3);
  EXPECT_EQ(XLObject()->PointID, Point);
}

TEST_F(XLReportPointsTest, ADirectPointWithTwoReportsAsksWithoutThePrintPanel) {
  AddReport(QStringLiteral("Первый"));
  const int second = AddReport(QStringLiteral("Второй"));
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Точка"), true);
  QPushButton button;
  int runs = 0;
  XLReportPoints()->BindControl(Point, &button, nullptr, [&](TXLPointControlItem*) { ++runs; });
  bool asked = false;
  // The hook is called in place of showing the form, so it has to press a button itself and return
  // the form's result, which decides whether the report runs.
  XLSelReportExecHook = [&](TFormSelReport& F) {
    asked = true;
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Выбор отчета"));
    EXPECT_TRUE(F.PrintPanel->isHidden());
    EXPECT_TRUE(F.BtnPrint->isHidden());
    EXPECT_EQ(F.BtnOk->text(), QStringLiteral("Выбрать"));
    EXPECT_TRUE(F.eReport->isEnabled());
    // Selected by report ID, so the test does not depend on the order of the entries.
    F.eReport->setCurrentIndex(F.eReport->findData(second));
    F.BtnOk->click();
    return F.result();
  };
  button.click();
  EXPECT_TRUE(asked);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(XLObject()->ReportID, second);
}

// "Настройка" of one report among several asks for that report alone; the choice made there is
// the one the full list offers next time.
TEST_F(XLReportPointsTest, SettingsOfOneReportAmongSeveral) {
  QTemporaryDir ini;
  TAmbIniFile user(ini.filePath(QStringLiteral("user.ini")));
  // Gives the last choice a place to be kept between the two dialogs of this test. The object is
  // local, so the pointer is cleared at the end.
  SetShellUserSettingsFile(&user);
  AddReport(QStringLiteral("Остатки"), QStringLiteral("Copies=2"));
  const int turnover = AddReport(QStringLiteral("Обороты"), QStringLiteral("Copies=3;Separated=1"));
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Список"), false);
  QAction reports(QStringLiteral("Отчеты"));
  struct TRun {
    int Report;
    bool Print, Dialog, Separate;
    int Copies;
  };
  std::vector<TRun> runs;
  auto onRun = [&](TXLPointControlItem*) {
    // XLObject() is one shared object that the next run changes, so the values are copied while
    // the handler runs.
    const TXLObject* x = XLObject();
    runs.push_back({x->ReportID, x->PrintReport, x->PrintDialog, x->SeparateExcel, x->Copies});
  };
  ASSERT_TRUE(XLReportPoints()->BindControl(Point, &reports, nullptr, onRun, true));
  QMenu* turnoverMenu = nullptr;
  for (QAction* a : reports.menu()->actions())
    if (a->text() == QStringLiteral("Обороты")) turnoverMenu = a->menu();
  ASSERT_TRUE(turnoverMenu);
  // Index 2 is "Настройка", after "Показ" and "Печать"; value() yields null for a missing entry,
  // which the next check catches.
  QAction* settings = turnoverMenu->actions().value(2);
  ASSERT_TRUE(settings && settings->text() == QStringLiteral("Настройка"));

  int asked = 0;
  XLSelReportExecHook = [&](TFormSelReport& F) {
    ++asked;
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Настройка"));
    EXPECT_EQ(F.eReport->count(), 1);
    EXPECT_EQ(F.eReport->currentText(), QStringLiteral("Обороты"));
    EXPECT_FALSE(F.eReport->isEnabled());
    EXPECT_FALSE(F.PrintPanel->isHidden());
    // The form starts with the 3 from the report's options; the 5 set next is what the run must
    // receive.
    EXPECT_EQ(F.eCopyCount->value(), 3);
    F.eCopyCount->setValue(5);
    F.BtnPrint->click();
    return F.result();
  };
  settings->trigger();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Report, turnover);
  EXPECT_TRUE(runs[0].Print);
  // "Печать" in the form prints without the printer dialog, and Separated=1 from the options
  // arrives as SeparateExcel.
  EXPECT_FALSE(runs[0].Dialog);
  EXPECT_TRUE(runs[0].Separate);
  EXPECT_EQ(runs[0].Copies, 5);

  // A plain button at the point offers both, the last choice first.
  QPushButton button;
  ASSERT_TRUE(XLReportPoints()->BindControl(Point, &button, nullptr, onRun));
  XLSelReportExecHook = [&](TFormSelReport& F) {
    ++asked;
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Выбор отчета"));
    EXPECT_EQ(F.eReport->count(), 2);
    EXPECT_EQ(F.eReport->currentData().toInt(), turnover);
    // Only the choice of report is remembered: the count is back at the 3 from the options, not
    // the 5 entered last time.
    EXPECT_EQ(F.eCopyCount->value(), 3);
    F.BtnCancel->click();
    return F.result();
  };
  button.click();
  EXPECT_EQ(asked, 2);
  // Cancelling ran nothing, so the single run from before is still the only one.
  EXPECT_EQ(runs.size(), 1u);
  SetShellUserSettingsFile(nullptr);
}

// A point of a main menu has no run handler of its own: the report the clerk chooses is built by
// the point and shown or printed as chosen, whether the item asks "Выбор отчета" (stor, assets)
// or carries a menu per report (setl); a failing report is shown as the suite shows failures.
TEST_F(XLReportPointsTest, AMenuPointWithoutARunHandlerBuildsTheChosenReport) {
  const int stock =
      AddTemplateReport(QStringLiteral("Остатки"), QStringLiteral("SELECT 'Бумага' AS Name, <#Рабочее_место> AS Qty, 4200 AS Amount"));
  // The table does not exist, so building this report fails in the database.
  const int broken = AddTemplateReport(QStringLiteral("Сбой"), QStringLiteral("SELECT Name FROM NoSuchStockTable"));
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Отчеты в главном меню"), false, {QStringLiteral("Рабочее_место")});
  QMainWindow main;
  QMenu* statements = main.menuBar()->addMenu(QStringLiteral("Ведомости"));
  QAction* chooser = statements->addAction(QStringLiteral("Excel отчеты"));
  QAction* menus = statements->addAction(QStringLiteral("Excel отчеты"));
  // The program hands the point its parameter at each call, as assets does.
  ASSERT_TRUE(XLReportPoints()->BindControl(
      Point, chooser, [](TXLPointControlItem*, TXLPointParamData& P) { P.Param(0)->Value = Variant(12); }, nullptr, false,
      nullptr, true));
  // Has neither a parameter callback nor a run handler, so the point builds the report on its own
  // from the item's menu.
  ASSERT_TRUE(XLReportPoints()->BindControl(Point, menus, nullptr, nullptr, true, nullptr, true));

  QStringList shown;
  // Takes the place of opening the finished file and records its path, so the tests can read the
  // workbook; true reports success.
  OleContainerHooks::OpenDocument = [&](const QUrl& U) {
    shown << U.toLocalFile();
    return true;
  };
  struct TPrint {
    QStringList Cells;
    int Copies;
    bool Dialog;
  };
  std::vector<TPrint> printed;
  // Takes the place of the printer. The cells are read right here, while the file is at hand, and
  // not after the call returns.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int Copies, bool Dialog, TOfficeSession*) {
    printed.push_back({Cells(File), Copies, Dialog});
    return true;
  };
  // The clerk picks the report in "Выбор отчета" and presses Button there.
  auto choose = [&](int Report, const char* Button, int Copies = 0) {
    // Registered before the trigger below, because the trigger does not return until the modal
    // form is closed.
    amb::test::onModal([=](QWidget* W) {
      auto* form = qobject_cast<TFormSelReport*>(W);
      ASSERT_TRUE(form) << W->windowTitle().toStdString();
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Выбор отчета"));
      form->eReport->setCurrentIndex(form->eReport->findData(Report));
      // With 0 copies the number offered by the form is left alone.
      if (Copies) form->eCopyCount->setValue(Copies);
      // The button is found by its caption, so the helper works for "Показать" and "Печать"
      // whichever of the two buttons carries it.
      for (QPushButton* b : {form->BtnOk, form->BtnPrint})
        if (b->text() == QString::fromUtf8(Button)) QTest::mouseClick(b, Qt::LeftButton);
    });
    chooser->trigger();
  };
  amb::test::ScriptedPrompter prompter;

  choose(stock, "Показать");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(Cells(shown[0]).contains(QStringLiteral("Бумага"))) << Cells(shown[0]).join(u'|').toStdString();
  // The 12 comes from the parameter callback: it replaces <#Рабочее_место> in the items query and
  // lands in the Qty column.
  EXPECT_TRUE(Cells(shown[0]).contains(QStringLiteral("12"))) << Cells(shown[0]).join(u'|').toStdString();
  EXPECT_TRUE(printed.empty());

  choose(stock, "Печать", 2);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].Cells.contains(QStringLiteral("Бумага")));
  EXPECT_TRUE(printed[0].Cells.contains(QStringLiteral("12")));
  EXPECT_EQ(printed[0].Copies, 2);
  EXPECT_FALSE(printed[0].Dialog);
  // Printing must not open the document as well, so the count of shown files stays at 1.
  EXPECT_EQ(shown.size(), 1);

  // "Показ" of a report's own menu.
  QMenu* stockMenu = nullptr;
  for (QAction* a : menus->menu()->actions())
    if (a->text() == QStringLiteral("Остатки")) stockMenu = a->menu();
  ASSERT_TRUE(stockMenu);
  // The first entry of a report's menu is "Показ"; it runs without the form, so no modal answer is
  // prepared.
  stockMenu->actions().value(0)->trigger();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(Cells(shown[1]).contains(QStringLiteral("Бумага")));
  EXPECT_TRUE(prompter.Asked().isEmpty()) << prompter.Texts().join(u'\n').toStdString();

  // The failing report names its fault, shows nothing and leaves the point free for the next run.
  prompter.Answer(IDOK);
  choose(broken, "Показать");
  ASSERT_EQ(prompter.Asked().size(), 1);
  // Compared without regard to case because PostgreSQL folds unquoted names to lower case in its
  // messages.
  EXPECT_TRUE(prompter.Asked()[0].Text.contains(QStringLiteral("nosuchstocktable"), Qt::CaseInsensitive))
      << prompter.Asked()[0].Text.toStdString();
  EXPECT_EQ(shown.size(), 2);
  // Binding 0 is chooser, which was bound first. Its running mark has to be gone after the failure
  // too, and the successful run that follows confirms it.
  EXPECT_FALSE(XLReportPoints()->FindPoint(Point)->Controls.Binding(0)->Begun);
  choose(stock, "Показать");
  EXPECT_EQ(shown.size(), 3);
  // Zero leftovers mean that each prepared answer met its form.
  EXPECT_EQ(amb::test::cancelModalAnswers(), 0);

  // TearDown resets only the selection hook. These two are global as well and capture shown and
  // printed, so they have to be cleared before the test returns.
  OleContainerHooks::OpenDocument = nullptr;
  XLPrintWorkbookHook = nullptr;
  // The actions belong to the local main window, so they are unbound before it is destroyed.
  for (QAction* a : {chooser, menus}) XLReportPoints()->UnbindControl(Point, a);
  if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
}

TEST_F(XLReportPointsTest, APointWithoutReportsHidesItsControls) {
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Пусто"), false);
  QPushButton button;
  button.show();
  QAction action(QStringLiteral("Отчеты"));
  // The final true asks for hiding; the next test leaves it out and gets disabled controls
  // instead.
  ASSERT_TRUE(XLReportPoints()->BindControl(Point, &button, nullptr, nullptr, false, nullptr, true));
  ASSERT_TRUE(XLReportPoints()->BindControl(Point, &action, nullptr, nullptr, true, nullptr, true));
  EXPECT_FALSE(button.isVisible());
  EXPECT_FALSE(action.isVisible());
  // An unknown point yields no binding, only null.
  EXPECT_EQ(XLReportPoints()->BindControl(QStringLiteral("NoSuchPoint"), &button), nullptr);
  // Unbinding returns the point itself, and points are found regardless of case: the lower-case
  // spelling leads to the same object.
  EXPECT_EQ(XLReportPoints()->UnbindControl(Point, &button), XLReportPoints()->FindPoint(Point.toLower()));
}

// Left visible, a control of a point without reports is disabled: it has nothing to run. Once
// the point has a report it is enabled again; a button disabled by its window stays so.
TEST_F(XLReportPointsTest, AControlOfAPointWithoutReportsIsDisabled) {
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Пусто"), false);
  QPushButton button, locked;
  // Disabled before binding, so the state to be kept is the window's own and not one set by the
  // point.
  locked.setEnabled(false);
  QAction action(QStringLiteral("Отчет"));
  // The casts give the three controls one common type, which the braced list needs.
  for (QObject* c : {static_cast<QObject*>(&button), static_cast<QObject*>(&locked), static_cast<QObject*>(&action)})
    ASSERT_TRUE(XLReportPoints()->BindControl(Point, c));
  EXPECT_FALSE(button.isEnabled());
  EXPECT_FALSE(action.isEnabled());
  EXPECT_FALSE(locked.isEnabled());
  AddReport(QStringLiteral("Отчет по точке"));
  // The report was added after binding, and the controls learn of it only through this reload.
  XLReportPoints()->ReloadReports(false);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_TRUE(action.isEnabled());
  EXPECT_FALSE(locked.isEnabled());
  EXPECT_TRUE(action.isVisible());
}

TEST_F(XLReportPointsTest, AListWindowRunsTheReportsOfItsPointOnItsCurrentRow) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.xlsx"));
  // Both placeholders read fields of the data set handed over as Doc, so the single item row shows
  // the window's current record.
  AddTemplateReport(QStringLiteral("Карточка товара"), QStringLiteral("SELECT <#Doc.Name> AS Name, <#Doc.Qty> AS Qty, 0 AS Amount"),
                    QStringLiteral("SELECT 1 AS GrpId, 'Выбрано' AS Name"));
  // AddTemplateReport reports problems with EXPECT, which does not stop the test, so it is stopped
  // here if the report could not be stored.
  ASSERT_FALSE(HasFailure());
  AddReport(QStringLiteral("Движение товара"));
  // "Doc" is the parameter at index 0, the one the window's callback fills with its table.
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Печать в списке товаров"), false, {QStringLiteral("Doc")}, {2});

  amb::test::ScriptedPrompter prompter;
  {
    // The inner block ends the window's life before the last checks, which need its destructor to
    // have run.
    TXLPointListWindow window(Point, out);
    window.BindReports();
    EXPECT_TRUE(window.nXLReport->isVisible());
    EXPECT_TRUE(window.nXLPrint->isVisible());
    ASSERT_TRUE(window.nXLReport->menu() && window.nXLPrint->menu());
    QStringList names;
    for (QAction* a : window.nXLPrint->menu()->actions()) names << a->text();
    // The menu is ordered by name and not by time of creation: "Движение товара" was stored second
    // and comes first. That puts the card at index 1 below.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Движение товара"), QStringLiteral("Карточка товара")}));
    // Opening again binds anew, not twice.
    window.BindReports();
    EXPECT_EQ(XLReportPoints()->FindPoint(Point)->Controls.Count(), 2);

    // "Показ" of the card on the second row.
    window.Table.First();
    // Now on "Груши" with quantity 4. The checks look for both and for the absence of "Яблоки", so
    // a report built from the first row would fail.
    window.Table.Next();
    QAction* card = window.nXLReport->menu()->actions().value(1);
    ASSERT_TRUE(card && card->menu());
    card->menu()->actions().value(0)->trigger();
    ASSERT_TRUE(QFileInfo::exists(out));
    TXLWorkbook book;
    book.LoadFromFile(out);
    QStringList cells;
    for (pugi::xml_node r : book.SheetXml(0).child("worksheet").child("sheetData").children("row"))
      for (pugi::xml_node c : r.children("c")) cells << book.CellString(c) + QString::fromUtf8(c.child("v").text().get());
    EXPECT_TRUE(cells.contains(QStringLiteral("Груши"))) << cells.join(u'|').toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("4"))) << cells.join(u'|').toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("Яблоки")));
    // The run has ended and the binding is free for another one.
    EXPECT_FALSE(XLReportPoints()->FindPoint(Point)->Controls.Binding(0)->Begun);

    // The window with its toolbar's report menu open and the first report's submenu.
    window.show();
    QWidget* button = window.ButtonBar->widgetForAction(window.nXLReport);
    ASSERT_TRUE(button);
    QMenu* menu = window.nXLReport->menu();
    QMenu* sub = menu->actions().value(0)->menu();
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QCoreApplication::processEvents();
    sub->popup(menu->mapToGlobal(QPoint(menu->width() - 4, 0)));
    QCoreApplication::processEvents();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // The menus are windows of their own and may reach beyond the list, so the picture covers all
    // three rectangles in window coordinates. The left or top edge may be negative: a menu 10
    // pixels left of the window makes the area start at -10, and the translation below shifts
    // everything right by 10.
    const QRect area = QRect(QPoint(0, 0), window.size())
                           .united(QRect(menu->pos() - origin, menu->size()))
                           .united(QRect(sub->pos() - origin, sub->size()));
    QPixmap shot(area.size());
    shot.fill(Qt::white);
    {
      // The painter has its own block so that it finishes before the pixmap is saved.
      QPainter p(&shot);
      p.translate(-area.topLeft());
      p.drawPixmap(0, 0, window.grab());
      p.drawPixmap(menu->pos() - origin, menu->grab());
      p.drawPixmap(sub->pos() - origin, sub->grab());
    }
    EXPECT_TRUE(shot.save(amb::test::screensFolder() + QStringLiteral("/xlreport-points-toolbar.png")));
    // The submenu is closed before its parent, and both before the window is destroyed.
    sub->close();
    menu->close();
  }
  // The window let its bindings go: reloading the point reports nothing.
  EXPECT_EQ(XLReportPoints()->FindPoint(Point)->Controls.Count(), 0);
  // A reload complains about controls freed while still bound, as the next test shows, so silence
  // here proves that the destructor released both.
  XLReportPoints()->ReloadReports(false);
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(XLReportPointsTest, AToolbarItemGetsAMenuPerReport) {
  AddReport(QStringLiteral("Остатки"));
  AddReport(QStringLiteral("Обороты"));
  XLReportPoints()->RegisterPoint(Point, QStringLiteral("Список"), false);
  QMainWindow window;
  window.setObjectName(QStringLiteral("FormList"));
  window.resize(420, 260);
  QToolBar* bar = window.addToolBar(QStringLiteral("Основная"));
  bar->addAction(QStringLiteral("Обновить"));
  QAction* reports = bar->addAction(QStringLiteral("Отчеты"));
  reports->setObjectName(QStringLiteral("actReports"));
  int runs = 0;
  bool printed = false;
  TXLPointControlItem* b = XLReportPoints()->BindControl(
      Point, reports, nullptr,
      [&](TXLPointControlItem*) {
        ++runs;
        // Read inside the handler, when the shared object holds the settings of this very run.
        printed = XLObject()->PrintReport;
      },
      true, nullptr, true);
  ASSERT_TRUE(b);
  ASSERT_TRUE(reports->menu());
  const QList<QAction*> items = reports->menu()->actions();
  ASSERT_EQ(items.size(), 2);
  // Ordered by name again: "Обороты" precedes "Остатки" although it was stored later.
  EXPECT_EQ(items[0]->text(), QStringLiteral("Обороты"));
  ASSERT_TRUE(items[0]->menu());
  const QList<QAction*> kinds = items[0]->menu()->actions();
  ASSERT_EQ(kinds.size(), 3);
  EXPECT_EQ(kinds[0]->text(), QStringLiteral("Показ"));
  EXPECT_EQ(kinds[1]->text(), QStringLiteral("Печать"));
  EXPECT_EQ(kinds[2]->text(), QStringLiteral("Настройка"));
  // "Печать" runs the handler once, directly and with PrintReport set.
  kinds[1]->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(printed);

  // The free control still bound is reported, not touched.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  {
    // Deleted on purpose without unbinding. The message still contains "actGone", so the binding
    // has to know the name without asking the deleted object.
    auto* gone = new QAction(QStringLiteral("x"));
    gone->setObjectName(QStringLiteral("actGone"));
    XLReportPoints()->BindControl(Point, gone, nullptr, nullptr, true);
    delete gone;
  }
  XLReportPoints()->ReloadReports(false);
  ASSERT_FALSE(prompter.Asked().isEmpty());
  // Only the last message is examined, so others may come before it.
  EXPECT_EQ(prompter.Asked().last().Caption, QStringLiteral("Ошибка регистрации"));
  EXPECT_TRUE(prompter.Asked().last().Text.startsWith(QStringLiteral("Не освобожден компонент actGone: ")));
}

}  // namespace
