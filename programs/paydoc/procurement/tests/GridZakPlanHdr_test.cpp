// The plan-schedule list and its three workbooks on the real test cluster: the totals row, the
// numbering, an item started from a procurement, the approval date that never filters, and the
// filled workbooks read back cell by cell.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FormZakPlanHdr.h"
#include "GridZakHdr.h"
#include "GridZakPlanHdr.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PlanZakReports.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "ZakSection.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the plan-schedule window on stored rows and reads back its list, its edit form and its
// printed workbooks. SetUp seeds the tables through Admin, opens the program's own connection and
// builds a current workstation with its two sections. Open then gives a shown and loaded grid,
// ListRows flattens its data set to one string, and StoreTemplates adds what the workbook test
// prints from. Hooks and scripted answers must be in place before the click that needs them, and
// TearDown puts the global hooks back for the next test.
QString U(const char* s) { return QString::fromUtf8(s); }

// 7002 is registered before 7001, so the list shows it first; 7003 lies outside every list here.
const char* kRows =
    "TRUNCATE ZakPlanHdr, ZakHdr, ZakType; DELETE FROM XLReportHdr;"
    "INSERT INTO ZakType (Id, name, ByKotir) VALUES (2, 'Запрос котировок', 1), (6, 'Для СМП', 0);"
    "INSERT INTO ZakPlanHdr (Id, NumReg, DateReg, DateBeg, TypeCode, Cbc, Comm, Code, BegCost, YearSum, Year1Sum, Quantity, Year1Quant,"
    " IsPlus, Reg) VALUES"
    " (7001, 5, '2026-02-01', '2026-02-01', 6, 'C2', 'Охрана', 'K1', 1234500, 1000000, 500, 1.5, 2, 1, 20),"
    " (7002, 3, '2026-01-15', '2026-01-15', 2, 'C1', 'Бумага', 'K2', 0, 2000, NULL, NULL, NULL, 0, 20),"
    " (7003, 9, '2025-05-01', '2025-05-01', 6, 'C1', 'Чужая', 'K3', 999000, 7000, NULL, NULL, NULL, 0, 20);"
    "INSERT INTO ZakHdr (Id, NumReg, DateReg, DateBeg, DateEnd, Q, TypeCode, Cbc, Comm, Cost, DatePlc, Reg) VALUES"
    " (8801, 17, '2025-11-03', '2025-12-01', '2026-06-30', 4, 2, 'C9', 'Картриджи', 4500, '2025-11-20', 20);";
QStringList Rows(const QString& File) { return prtest::SheetGrid(File); }

class GridZakPlanHdrTest : public ::testing::Test {
protected:
  // The seed goes in through the separate Admin session before the program's connection is opened.
  // It also empties XLReportHdr, which lets the workbook test meet a missing template first. Cou
  // and Zak are plain pointers to sections added to Arm, so they must not be used once TearDown
  // has reset it.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallLibMainHooks();
    InstallPrompterHooks();
    if (!FormList()) CreateFormList();
    ResetXLReportTablesExist();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // StoreTemplates writes the same label into XLReportHdr, so the two have to be changed
    // together.
    Arm->SetArmLabel(QStringLiteral("tender"));
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Zak = static_cast<TZakSection*>(Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
    Zak->ZakRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actPrint});
  }
  // The hooks are globals, and the tests install lambdas that refer to their own locals, so both
  // are replaced before another test could call them. The selector gets its working form again:
  // the key picked in the register, or 0 when the choice is cancelled or the key is null.
  void TearDown() override {
    amb::test::cancelModalAnswers();
    XLPrintWorkbookHook = nullptr;
    RunPlanZakSelector = [](TGridZakHdr& Register) {
      Variant key;
      return Register.ExecuteSelect(key) && !key.IsNull() ? key.ToInt() : 0;
    };
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Condition is set before Reopen, so the first load is already narrowed; an empty one leaves the
  // list whole. Rec owns the record and the grid is handed a raw pointer, so a second Open in one
  // test would free the record under the first grid.
  std::unique_ptr<TGridZakPlanHdr> Open(const QString& Condition) {
    auto grid = std::make_unique<TGridZakPlanHdr>();
    grid->AskFilter = false;
    grid->FixedCondition = Condition;
    grid->resize(1100, 300);
    // Execute makes the record; shown directly, the window gets it here.
    Rec.reset(grid->CreateRecord());
    grid->SetRecord(Rec.get());
    grid->show();
    grid->Reopen();
    QApplication::processEvents();
    return grid;
  }
  // Leaves the cursor past the last row, so a caller must move it before testing the current one.
  // NumReg is read as display text because the totals row carries its label there; the sums are
  // taken as plain values.
  static QString ListRows(TGridZakPlanHdr& Grid) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("NumReg"))->DisplayText() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("BegCost"))->AsString() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("YearSum"))->AsString();
    return rows.join(QLatin1Char('/'));
  }
  void StoreTemplates() {
    for (TPlanZakKind kind : {TPlanZakKind::PlanGraphRazm, TPlanZakKind::PlanGraph, TPlanZakKind::FormPlan}) {
      TAmbQuery q;
      q.SetParamCheck(true);
      q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
      q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("tender")));
      q.SetParamValue(QStringLiteral("n"), Variant(PlanZakReportName(kind)));
      q.SetParamValue(QStringLiteral("t"), Variant(PlanZakDemoTemplate(kind)));
      q.ExecSQL();
    }
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TFldsRec> Rec;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TZakSection* Zak = nullptr;
};

// The totals row sums the initial prices only and reads "ИТОГО:"; an empty list has none; the
// approval date never reaches the condition, on or off.
TEST_F(GridZakPlanHdrTest, TotalsRowAndApprovalDate) {
  auto grid = Open(QStringLiteral("Hdr.Id IN (7001,7002)"));
  // BegCost adds up as 0 + 1234500 = 1234500, while YearSum stays blank in the totals row although
  // the items hold 2000 and 1000000.
  EXPECT_EQ(ListRows(*grid).toStdString(), "3|0|2000/5|1234500|1000000/ИТОГО:|1234500|");
  grid->GetDataSet()->Last();
  grid->RefreshActionControls();
  EXPECT_FALSE(grid->BtnChange->isEnabled()) << "the totals row is not an item";
  EXPECT_EQ(grid->windowTitle(), U("Планы закупок"));
  grid->GetDataSet()->First();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_plan_list.png")));
  grid->FixedCondition.clear();
  for (bool on : {false, true}) {
    grid->FltDateUtv->SetIsOn(on);
    QString where;
    grid->GetWhere(where);
    EXPECT_FALSE(where.contains(QStringLiteral("2026"))) << where.toStdString();
    grid->Reopen();
    EXPECT_EQ(grid->GetRecordCount(), 4) << "three items and the totals row, approval date on: " << on;
  }
  grid->FixedCondition = QStringLiteral("Hdr.Id < 0");
  grid->Reopen();
  EXPECT_TRUE(grid->GetDataSet()->IsEmpty());
  EXPECT_EQ(grid->ReportMenus.size(), 3);
  // Without the workbook tables the list has no workbook items.
  Admin->Exec(U("ALTER TABLE XLReportHdr RENAME TO xlreporthdr_off"));
  ResetXLReportTablesExist();
  {
    // The check needs a grid built after the rename; the one already open got its three menus
    // earlier.
    TGridZakPlanHdr bare;
    EXPECT_TRUE(bare.ReportMenus.isEmpty());
  }
  // The table must have its name back before the test ends, because the next SetUp deletes from
  // XLReportHdr and would fail without it.
  Admin->Exec(U("ALTER TABLE xlreporthdr_off RENAME TO XLReportHdr"));
  ResetXLReportTablesExist();
}

// A new item is registered today with the next number of the year; "Из закупки" copies the
// procurement's number, date, price and placing date instead; with the selector cancelled an
// empty item still opens.
TEST_F(GridZakPlanHdrTest, NumberingAndStartFromProcurement) {
  // Dated CURRENT_DATE so that the expected 42 holds in whatever year the test runs; the seeded
  // numbers 3, 5 and 9 are lower and cannot become the highest.
  Admin->Exec(U("INSERT INTO ZakPlanHdr (Id, NumReg, DateReg) VALUES (7010, 41, CURRENT_DATE)"));
  auto grid = Open(QString());
  // Kept because the add case runs first and puts a stub in the global, while the 8801 case needs
  // the working selector again.
  const auto Selector = RunPlanZakSelector;
  struct Case {
    const char* Name;
    int Chosen;  // -1: the plain add button
    const char* Expected;
  };
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  // The places are NumReg, DateReg, BegCost, DateRazm, Comm, Cbc and Q. For 8801 they come from
  // its NumReg 17, DateReg, Cost 4500, DatePlc, Comm, Cbc and Q 4. A cancelled selection takes
  // neither a number nor a date, hence 0 and an empty place.
  const Case cases[] = {
      {"add", -1, "42|today|||"},
      {"from procurement", 8801, "17|03.11.2025|4500|20.11.2025|Картриджи|C9|4"},
      {"selector cancelled", 0, "0||0||||0"},
  };
  // Answers are queued before the button is triggered, in the order the windows open: the register
  // where the case shows it, then the edit form. The lambdas may refer to c and seen because the
  // windows close before the pass ends.
  for (const Case& c : cases) {
    if (c.Chosen == 8801) {
      // The register opens as a selector: the clerk picks the procurement and presses "Выбрать".
      RunPlanZakSelector = Selector;
      amb::test::onModal([](QWidget* W) {
        auto* reg = qobject_cast<TGridZakHdr*>(W);
        ASSERT_NE(reg, nullptr) << W->metaObject()->className();
        EXPECT_EQ(reg->GetFormSubType(), QStringLiteral("Sel"));
        // Without the row the register is closed by reject; left open, its modal loop would hold
        // up the test.
        if (!reg->GetDataSet()->Locate(QStringLiteral("Id"), Variant(8801), 0)) {
          ADD_FAILURE() << "procurement 8801 not offered";
          reg->reject();
          return;
        }
        reg->BtnSelect->trigger();
      });
    } else {
      RunPlanZakSelector = [&c](TGridZakHdr&) { return c.Chosen; };
    }
    QString seen;
    amb::test::onModal([&, g = grid.get()](QWidget* W) {
      auto* form = qobject_cast<TFormZakPlanHdr*>(W);
      ASSERT_NE(form, nullptr) << W->metaObject()->className();
      TFldsRec* rec = g->DataRec;
      // A missing field and a null one both read as empty text. Names beginning with Date are
      // formatted as a date, which drops the time of day.
      auto text = [rec](const char* Name) {
        const TFldRec* f = rec->FindField(QString::fromLatin1(Name));
        if (!f || f->IsNull()) return QString();
        if (QByteArray(Name).startsWith("Date")) return f->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
        return f->GetAsString().trimmed();
      };
      seen = QStringList{text("NumReg"), text("DateReg"), text("BegCost"), text("DateRazm"), text("Comm"), text("Cbc"), text("Q")}.join(
          QLatin1Char('|'));
      EXPECT_NE(text("Id"), QStringLiteral("8801")) << "a new item, not the procurement";
      EXPECT_EQ(form->Pages->currentWidget(), form->PgMain);
      // Only the item from 8801 is saved. The other two are cancelled, so the query after the loop
      // finds one row besides the four it leaves out.
      if (c.Chosen == 8801) {
        QApplication::processEvents();
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_plan_item.png")));
        form->BtnOk->click();
      } else {
        form->BtnCancel->click();
      }
    });
    if (c.Chosen < 0) grid->BtnAdd->trigger();
    else grid->BtnFromZak->trigger();
    QApplication::processEvents();
    QString expected = QString::fromUtf8(c.Expected).replace(QStringLiteral("today"), today);
    if (c.Chosen < 0) expected = QStringLiteral("42|") + today + QStringLiteral("|0||||0");
    EXPECT_EQ(seen.toStdString(), expected.toStdString()) << c.Name;
  }
  // Saved, the item from the procurement is a new row beside the procurement.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(NumReg || '/' || BegCost || '/' || to_char(DateRazm, 'DD.MM.YYYY'), ',')"
                                         " FROM ZakPlanHdr WHERE Id NOT IN (7001, 7002, 7003, 7010)")),
            QStringLiteral("17/4500.0000/01.11.2025")) << "the placing month, kept as its first day";
}

// The three workbooks of a filtered list: its items only, in its order, numbered by position;
// the titles with and without an approval date; sums in thousands with five decimals, 0 empty;
// type 6 marked and counted as small-business.
TEST_F(GridZakPlanHdrTest, WorkbooksOfTheListedItems) {
  SettingsStore()->WriteString(QStringLiteral("boot"), QStringLiteral("ZakPlanRegion"), U("Иркутской области"));
  QTemporaryDir dir;
  QStringList printed;
  int files = 0;
  // Catches the finished file in place of printing and copies it for reading later. The counter
  // gives each copy a name of its own, p0, p1 and so on, since QFile::copy does not overwrite.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    const QString copy = dir.filePath(QStringLiteral("p%1.xlsx").arg(files++));
    QFile::copy(File, copy);
    printed << copy;
    return true;
  };
  auto grid = Open(QStringLiteral("Hdr.Id IN (7001,7002)"));
  ASSERT_EQ(grid->ReportMenus.size(), 3);
  auto* beg = dynamic_cast<TFltNumeric*>(grid->FltDateBeg);
  beg->SetMinValue(TDateTime::EncodeDate(2026, 1, 1).Value());
  beg->SetMinOn(true);
  auto* utv = dynamic_cast<TFltNumeric*>(grid->FltDateUtv);
  TMenu_* graph = nullptr;
  for (TMenu_* m : grid->ReportMenus)
    if (m->Kind == TPlanZakKind::PlanGraph) graph = m;
  ASSERT_NE(graph, nullptr);
  {
    // XLReportHdr is still empty here, so the click has to end in the message. The prompter is
    // confined to this block and gone before the real prints.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    graph->MenuClick(1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  StoreTemplates();
  struct Case {
    TPlanZakKind Kind;
    double Utv;
    std::vector<const char*> Expected;
  };
  // PlanGraph divides the sums of 7001 by 1000: 1234500 gives 1234.5, 1000000 gives 1000 and 500
  // gives 0.5; its quantity is 1.5 + 2 = 3.5. Payments are 2 + 1000 = 1002. FormPlan also adds
  // across, 1000 + 0.5 = 1000.5, and down, 2 + 1000.5 = 1002.5. PlanGraphRazm keeps the full
  // 1234500, and its serials 46037 and 46054 are 15 January and 1 February 2026. A line break in a
  // text pins the beginning or end of a sheet row.
  const Case cases[] = {
      {TPlanZakKind::PlanGraph,
       0,
       {"Иркутской области на 2026 год", "Утвержден «____» ________ 20___ года",
        "1|K2|Бумага|0|2||||0|Запрос котировок|нет|нет", "2|K1|Охрана|1234.5|1000|0.5|||3.5|Для СМП|да|да", "C1|2\n",
        "C2|1000|0.5\n", "Всего|1234,50000", "Платежи|1002,00000|0,50000", "Запросы котировок", "Субъекты малого предпринимательства|1234,50000"}},
      {TPlanZakKind::FormPlan,
       TDateTime::EncodeDate(2026, 3, 5).Value(),
       {"Иркутской области на 2026 год и на плановый период 2027 и 2028 годов", "Утвержден «5» марта 2026 года",
        "1|K2||Бумага|2||||2|нет", "2|K1||Охрана|1000|0.5|||1000.5|нет", "C1|2|2", "C2|1000|1000.5",
        "Всего|1002,00000|0,50000|||1002,50000"}},
      // Dates stand as date serials for the cells' formats; a quarter 0 stays empty.
      {TPlanZakKind::PlanGraphRazm, 0, {"\n3|46037|Запрос котировок|C1||Бумага|0\n5|46054|Для СМП|C2||Охрана|1234500|1.5"}},
  };
  for (const Case& c : cases) {
    utv->SetValue(c.Utv);
    TMenu_* menu = nullptr;
    for (TMenu_* m : grid->ReportMenus)
      if (m->Kind == c.Kind) menu = m;
    ASSERT_NE(menu, nullptr);
    printed.clear();
    menu->MenuClick(1);
    ASSERT_EQ(printed.size(), 1) << PlanZakReportName(c.Kind).toStdString();
    const QString all = Rows(printed.first()).join(QLatin1Char('\n'));
    for (const char* e : c.Expected) EXPECT_TRUE(all.contains(U(e))) << e << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(U("Чужая"))) << "an item outside the list";
  }
  // pg_tables lists temporary tables of other sessions too, so Admin would see one left behind by
  // the program's connection, which is still open here.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_planinc'")), QStringLiteral("0"));
}

// The amount is not divided here: 1234.5 becomes 1234,50000, so it has to arrive in thousands
// already. Zero gives an empty text, yet a tiny amount is still written out, -0.0001 as -0,00010.
// An unset date gives the blank line to fill in by hand.
TEST(PlanZakTexts, MoneyDateAndYear) {
  const struct {
    const char* Value;
    const char* Text;
  } money[] = {{"1234.5", "1234,50000"}, {"0", ""}, {"-0.0001", "-0,00010"}, {"7", "7,00000"}};
  for (const auto& m : money) EXPECT_EQ(PlanZakMoneyText(Currency::Parse(QString::fromLatin1(m.Value))), U(m.Text)) << m.Value;
  EXPECT_EQ(PlanZakDateUtvText(TDateTime()), U("«____» ________ 20___ года"));
  EXPECT_EQ(PlanZakDateUtvText(TDateTime::EncodeDate(2026, 12, 31)), U("«31» декабря 2026 года"));
  EXPECT_EQ(PlanZakYearText(QString(), 2026, false), U("на 2026 год"));
}

}  // namespace
