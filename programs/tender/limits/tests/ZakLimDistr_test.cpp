// The limit distribution on the real test cluster: a small ledger of received limits with noise
// that must not count, distributions of two budgets; the rows against a table computed by hand
// for each budget and filter choice, the presets of a new row, and the two marking commands.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "FakePrinterBackend.h"
#include "AmbSqlIniFile.h"
#include "GridPrintParms.h"
#include "LibMainHooks.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "ChildFormAvto.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridZakCbcNoZak.h"
#include "GuiTest.h"
#include "AmbFldRefLookup.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakSection.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const kA = "07501020000000000244";
const char* const kB = "07501020000000000111";
const char* const kC = "07501020000000000247";

// The codes as letters, so that the expected tables stay readable.
QString Letter(const QString& Cbc) {
  if (Cbc == QLatin1String(kA)) return QStringLiteral("A");
  if (Cbc == QLatin1String(kB)) return QStringLiteral("B");
  if (Cbc == QLatin1String(kC)) return QStringLiteral("C");
  return Cbc;
}

QString Codes(const QString& Text) {
  return QString(Text)
      .replace(QLatin1String("@A"), QLatin1String(kA))
      .replace(QLatin1String("@B"), QLatin1String(kB))
      .replace(QLatin1String("@C"), QLatin1String(kC));
}

class ZakLimDistrTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetCaches();
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakLimDistr, ZakCbcNoZak;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (20, '20', 'Город', 0), (21, '21', 'Район', 0);"
                  "DELETE FROM UsrList WHERE UsrCode = 932;"
                  "INSERT INTO UsrList (UsrCode, UsrName, Comm) VALUES (932, 'zak_plan', 'Сидорова Мария Ивановна');"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12) VALUES ('P1', '501.05', '501.12');"));
    // Deb, Cre, CBC, COSGU, sum, date, budget, centre, chart.
    Admin->Exec(Codes(U(
        "INSERT INTO BUHPROV (Deb, Cre, DebCBC, DebCOSGU, SumPrv, DateReg, BudCode, DebReg, Plan_Id) VALUES"
        " ('501.05', '501.12', '@A', '226', 1000, '2024-01-10', 1, 20, 'P1'),"
        " ('501.05.1', '501.12', '@A', '226', 200, '2024-12-31 18:00', 1, 20, 'P1'),"  // a sub-account, the last day
        " ('501.05', '501.12', '@A', '310', 300, '2024-02-01', 1, 20, 'P1'),"
        " ('501.05', '501.12', '@B', '211', 500, '2024-02-01', 1, 20, 'P1'),"
        " ('501.05', '501.12', '@A', '226', 400, '2024-03-01', 2, 20, 'P1'),"        // another budget
        " ('501.05', '401.10', '@A', '226', 999, '2024-03-01', 1, 20, 'P1'),"        // another credit account
        " ('501.05', '501.12', '@A', '226', 777, '2023-12-31', 1, 20, 'P1'),"        // the year before
        " ('501.05', '501.12', '@A', '226', 555, '2024-03-01', 1, 20, 'P2'),"        // another chart
        " ('501.05', '501.12', '@A', '226', 333, '2024-05-01', 1, 21, 'P1')")));     // another centre
    Admin->Exec(Codes(U(
        "INSERT INTO ZakLimDistr (Id, Plan_Id, BudCode, Reg, y, CBC, COSGU, OKPD, SumAll, UserID, ChgDate) VALUES"
        " (1, 'P1', 1, 20, 2024, '@A', '226', '80.10.12', 700, 932, '2024-02-03 10:15'),"
        " (2, 'P1', 1, 20, 2024, '@A', '226', '43.21.10', 100, NULL, NULL),"
        " (3, 'P1', 1, 20, 2024, '@C', '225', '81.29.12', 50, NULL, NULL),"           // no receipts
        " (4, 'P1', 2, 20, 2024, '@A', '226', '26.20.11', 150, NULL, NULL),"
        " (5, 'P1', 1, 20, 2023, '@A', '226', '26.20.11', 9, NULL, NULL),"            // the year before
        " (6, 'P1', 1, 21, 2024, '@A', '226', '11.11.11', 33, NULL, NULL)")));        // another centre
    OpenLimitWorkstation();
    Zak->ZakRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
    SetCurrentBudCode(1);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    MoveZakCodesStepHook = nullptr;
    TenderTestFixture::TearDown();
  }

  // The centre filter on its default, the own centre, unless OwnCentre is false.
  std::unique_ptr<TGridZakLimDistr> Open(int Procurement = 1, int Year = 2024, bool OwnCentre = true) {
    auto grid = std::make_unique<TGridZakLimDistr>();
    grid->AskFilter = false;
    static_cast<TFltNumeric*>(grid->FltYear)->SetValue(Year);
    grid->FltZakup->SetIsOn(Procurement >= 0);
    grid->FltZakup->Value = Procurement == 1;
    grid->FltCou->SetIsOn(OwnCentre);
    grid->resize(1100, 420);
    grid->show();
    grid->Reopen();
    QApplication::processEvents();
    return grid;
  }

  // One line per row: code (or ВСЕГО), OKPD on distribution rows, received, distributed and
  // remainder ("-" for empty), and the code's remainder on distribution rows.
  static QStringList Rows(TGridZakLimDistr& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    auto money = [ds](const char* Name) {
      TField* f = ds->FieldByName(QLatin1String(Name));
      return f->IsNull() ? QStringLiteral("-") : QString::number(f->AsCurrency().ToDouble(), 'f', 0);
    };
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const bool total = !ds->FieldByName(QStringLiteral("IsAll"))->IsNull();
      const bool rec = ds->FieldByName(QStringLiteral("IsRec"))->AsInteger() != 0;
      QString line = total ? ds->FieldByName(QStringLiteral("CBC"))->DisplayText()
                           : ds->FieldByName(QStringLiteral("BudCode"))->AsString() + QLatin1Char(' ') +
                                 Letter(ds->FieldByName(QStringLiteral("CBC"))->AsString()) + QLatin1Char('/') +
                                 ds->FieldByName(QStringLiteral("COSGU"))->AsString();
      if (rec) line = QStringLiteral("  ") + ds->FieldByName(QStringLiteral("OKPD"))->AsString();
      line += QLatin1Char(' ') + money("SumRep") + QLatin1Char(' ') + money("SumAll") + QLatin1Char(' ') + money("SumDif");
      if (rec) line += QStringLiteral(" ost ") + money("SumOst");
      rows << line;
    }
    return rows;
  }

  static bool Locate(TGridZakLimDistr& G, const std::function<bool(TDataSet*)>& Pred) {
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Pred(ds)) return true;
    return false;
  }
  static bool AtOkpd(TDataSet* ds, const char* Okpd) { return ds->FieldByName(QStringLiteral("OKPD"))->AsString() == QLatin1String(Okpd); }
  static bool AtTotal(TDataSet* ds) { return !ds->FieldByName(QStringLiteral("IsAll"))->IsNull(); }

  QStringList Pairs() {
    QStringList pairs;
    for (const auto& row : Admin->Rows(QStringLiteral("SELECT Cbc, COSGU, UserID FROM ZakCbcNoZak ORDER BY Cbc, COSGU")))
      pairs << Letter(row.at(0)) + QLatin1Char('/') + row.at(1) + QLatin1Char(' ') + row.at(2);
    return pairs;
  }

};

// Received, distributed and remainder per code for each budget choice and filter value: the
// sub-account and the last day of the year count, other credit accounts, years and charts do
// not; a code with distributions only has an empty "Получено" and a negative "Остаток"; the
// non-procurement pair leaves with "yes", stays alone with "no", and "off" keeps everything;
// the centre filter holds for entries and distributions alike.
TEST_F(ZakLimDistrTest, RowsPerBudgetAndFilter) {
  Admin->Exec(Codes(QStringLiteral("INSERT INTO ZakCbcNoZak (Id, Cbc, COSGU) VALUES (1, '@B', '211')")));
  struct Case {
    const char* Name;
    int Bud;
    int Procurement;
    bool OwnCentre;
    QStringList Rows;
  };
  const QStringList budget1 = {QStringLiteral("1 A/226 1200 800 400"), QStringLiteral("  43.21.10 - 100 - ost 400"),
                               QStringLiteral("  80.10.12 - 700 - ost 400"), QStringLiteral("1 A/310 300 - 300")};
  const QStringList codeB = {QStringLiteral("1 B/211 500 - 500")};
  const QStringList codeC = {QStringLiteral("1 C/225 - 50 -50"), QStringLiteral("  81.29.12 - 50 - ost -50")};
  const Case cases[] = {
      {"budget 1, yes", 1, 1, true, budget1 + codeC + QStringList{U("ВСЕГО 1500 850 650")}},
      {"budget 1, no", 1, 0, true, codeB + QStringList{U("ВСЕГО 500 - 500")}},
      {"budget 1, off", 1, -1, true, codeB + budget1 + codeC + QStringList{U("ВСЕГО 2000 850 1150")}},
      {"budget 1, yes, every centre", 1, 1, false,
       budget1 + codeC +
           QStringList{QStringLiteral("1 A/226 333 33 300"), QStringLiteral("  11.11.11 - 33 - ost 300"), U("ВСЕГО 1833 883 950")}},
      {"every budget, yes", 0, 1, true,
       budget1 + codeC +
           QStringList{QStringLiteral("2 A/226 400 150 250"), QStringLiteral("  26.20.11 - 150 - ost 250"), U("ВСЕГО 1900 1000 900")}},
  };
  for (const Case& c : cases) {
    SetCurrentBudCode(c.Bud);
    auto grid = Open(c.Procurement, 2024, c.OwnCentre);
    EXPECT_EQ(Rows(*grid).join(QLatin1Char('\n')).toStdString(), c.Rows.join(QLatin1Char('\n')).toStdString()) << c.Name;
    // Adding is offered also without a budget; it then says that the budget is missing.
    EXPECT_TRUE(grid->BtnAdd->isEnabled()) << c.Name;
  }
}

// The field texts: codes only on their code row, "ВСЕГО" on the total row, the last change as
// initials and date; the record buttons only on distribution rows. The screen of the window.
TEST_F(ZakLimDistrTest, FieldTextsButtonsAndScreen) {
  auto grid = Open();
  TDataSet* ds = grid->GetDataSet();
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return AtOkpd(d, "80.10.12"); }));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CBC"))->DisplayText(), QString());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("COSGU"))->DisplayText(), QString());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("UsrName"))->DisplayText(), U("Сидорова М. И.,03.02.2024 10:15:00"));
  EXPECT_TRUE(grid->BtnChange->isEnabled());
  EXPECT_TRUE(grid->BtnDelete->isEnabled());
  EXPECT_TRUE(grid->BtnNoZak->isEnabled());
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return d->FieldByName(QStringLiteral("COSGU"))->AsString() == QLatin1String("310"); }));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CBC"))->DisplayText(), QLatin1String(kA));
  EXPECT_FALSE(grid->BtnChange->isEnabled());
  EXPECT_FALSE(grid->BtnView->isEnabled());
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return d->FieldByName(QStringLiteral("COSGU"))->AsString() == QLatin1String("225"); }));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SumRep"))->DisplayText(), QString());
  ASSERT_TRUE(Locate(*grid, AtTotal));
  EXPECT_FALSE(grid->BtnDelete->isEnabled());
  // The commands follow the change right.
  EXPECT_EQ(grid->ButtonBar->actions().indexOf(grid->BtnToZak) + 1, grid->ButtonBar->actions().indexOf(grid->BtnExit));
  ds->First();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/tender_limit_distribution.png")));

  Zak->ZakRights = MakeActionSet({actView});
  TGridZakLimDistr viewer;
  EXPECT_FALSE(viewer.BtnNoZak->isVisible());
  EXPECT_FALSE(viewer.BtnToZak->isVisible());
}

// "Печать таблицы" prints the codes whole: twenty digits are not cut to the column's width.
TEST_F(ZakLimDistrTest, PrintedListKeepsWholeCodes) {
  QTemporaryDir temp;
  ASSERT_TRUE(OpenSettingsStore(temp.path()));
  SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
  InstallPrintHooks();
  SystemPrinter().SelectPrinter(-1);
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  DefaultGridPrintParms()->IsShowPreview = false;
  box.Printer()->PdfFileName = temp.filePath(QStringLiteral("list.pdf"));
  {
    auto grid = Open();
    grid->nPrintQuery->trigger();
  }
  ReplacePreviewPrinter(previous);
  DefaultGridPrintParms()->SetFactoryDefaults();
  amb::test::ForgetPrintHooks();
  FreeSettingsStore();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), temp.filePath(QStringLiteral("list.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* code : {kA, kB, kC}) EXPECT_TRUE(text.contains(QLatin1String(code))) << code << "\n" << text.toStdString();
}

// A year with neither entries nor distributions shows only the total row, its sums empty.
TEST_F(ZakLimDistrTest, EmptyYearShowsOnlyTheTotal) {
  auto grid = Open(1, 2030);
  EXPECT_EQ(Rows(*grid).join(QLatin1Char('\n')).toStdString(), U("ВСЕГО - - -").toStdString());
}

// A new distribution on a distribution row takes the row's codes and its code's remainder; on
// the total row the codes and the sum stay empty. The chart, budget, centre and year always.
TEST_F(ZakLimDistrTest, PresetsOfANewDistribution) {
  auto grid = Open();
  std::unique_ptr<TFldsRec> rec(grid->CreateRecord());
  grid->SetRecord(rec.get());
  auto preset = [&] {
    int action = actAdd;
    grid->CheckAction(action, Variant());
    EXPECT_EQ(action, actAdd);
    QStringList v;
    for (const char* f : {"Plan_Id", "BudCode", "Reg", "y", "CBC", "COSGU", "SumAll"}) {
      TFldRec* fld = rec->FieldByName(QLatin1String(f));
      v << (fld->IsNull()                ? QStringLiteral("-")
            : f == std::string("CBC")    ? Letter(fld->GetAsString())
            : f == std::string("SumAll") ? QString::number(fld->GetAsCurrency().ToDouble(), 'f', 0)
                                         : fld->GetAsString().trimmed());
    }
    return v.join(QLatin1Char(' ')).toStdString();
  };
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return AtOkpd(d, "43.21.10"); }));
  EXPECT_EQ(preset(), "P1 1 20 2024 A 226 400");
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return AtOkpd(d, "81.29.12"); }));
  EXPECT_EQ(preset(), "P1 1 20 2024 C 225 -50");
  ASSERT_TRUE(Locate(*grid, AtTotal));
  EXPECT_EQ(preset(), "P1 1 20 2024 - - 0");
  // Another centre's code row offers its codes but not its remainder.
  Cou->CouNo = 21;
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return AtOkpd(d, "43.21.10"); }));
  EXPECT_EQ(preset(), "P1 1 21 2024 A 226 0");
  Cou->CouNo = 20;

  // "Добавить" on that row opens the edit window with the presets; without the OKPD code it
  // refuses to save, with it the row is written and stamped, and the code's remainder drops.
  ASSERT_TRUE(Locate(*grid, [](TDataSet* d) { return AtOkpd(d, "43.21.10"); }));
  amb::test::ScriptedPrompter prompter;
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormZakLimDistr*>(QApplication::activeModalWidget());
    if (!form) return;
    shown = form->EY->text() + QLatin1Char(' ') + Letter(form->ECbc->text()) + QLatin1Char(' ') + form->ECOSGU->text();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/tender_limit_distribution_edit.png")));
    const int asked = prompter.Asked().size();
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_GT(prompter.Asked().size(), asked);
    EXPECT_TRUE(form->isVisible());
    form->EOKPD->setText(QStringLiteral("62.01.11"));
    form->BtnOk->click();
    QApplication::processEvents();
    // A window still open here fails the test instead of waiting for ever.
    if (form->isVisible()) {
      ADD_FAILURE() << "the edit window did not close";
      form->BtnCancel->click();
    }
  });
  prompter.Answer(IDOK);
  grid->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown, QStringLiteral("2024 A 226"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumAll::int || ' ' || Reg || ' ' || y || ' ' || (UserID IS NOT NULL) || ' ' ||"
                                         " (ChgDate IS NOT NULL) FROM ZakLimDistr WHERE OKPD = '62.01.11'")),
            QStringLiteral("400 20 2024 true true"));
  EXPECT_TRUE(Rows(*grid).contains(QStringLiteral("1 A/226 1200 1200 0"))) << Rows(*grid).join(QLatin1Char('\n')).toStdString();
  grid->SetRecord(nullptr);
}

// The marking commands: the total row alone changes nothing, a distribution row acts on its
// pair, "В закупки" on a pair not in the table changes nothing, a failure between the delete
// and the insert leaves the table as it was, and "No" to the question does nothing.
TEST_F(ZakLimDistrTest, MarkingCommands) {
  const QString user = QString::number(Db->GetUserCode());
  struct Step {
    const char* Name;
    std::function<bool(TDataSet*)> Row;
    bool Out;
    int Answer;
    bool Fail;
    QStringList Pairs;
  };
  const auto total = [](TDataSet* d) { return AtTotal(d); };
  const auto x1 = [](TDataSet* d) { return AtOkpd(d, "80.10.12"); };
  const auto a310 = [](TDataSet* d) { return d->FieldByName(QStringLiteral("COSGU"))->AsString() == QLatin1String("310"); };
  const Step steps[] = {
      {"total row out", total, true, IDYES, false, {}},
      {"distribution row out", x1, true, IDYES, false, {QStringLiteral("A/226 ") + user}},
      {"answered no", a310, true, IDNO, false, {QStringLiteral("A/226 ") + user}},
      {"failure between delete and insert", a310, true, IDYES, true, {QStringLiteral("A/226 ") + user}},
      {"back on a pair not in the table", a310, false, IDYES, false, {QStringLiteral("A/226 ") + user}},
      {"code row out", a310, true, IDYES, false, {QStringLiteral("A/226 ") + user, QStringLiteral("A/310 ") + user}},
  };
  auto grid = Open(-1);
  for (const Step& s : steps) {
    ASSERT_TRUE(Locate(*grid, s.Row)) << s.Name;
    MoveZakCodesStepHook = s.Fail ? std::function<void()>([] { throw EAmbError(QStringLiteral("injected")); }) : nullptr;
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(s.Answer);
    if (s.Fail) prompter.Answer(IDOK);
    (s.Out ? grid->BtnNoZak : grid->BtnToZak)->trigger();
    EXPECT_EQ(Pairs().join(QLatin1Char(',')).toStdString(), s.Pairs.join(QLatin1Char(',')).toStdString()) << s.Name;
    EXPECT_EQ(prompter.Texts().value(0),
              s.Out ? U("Убрать отмеченные КБК,КОСГУ из закупки?") : U("Добавить отмеченные КБК,КОСГУ в закупки?"))
        << s.Name;
    EXPECT_EQ(grid->IsDataSetActive(), true) << s.Name;
  }
  MoveZakCodesStepHook = nullptr;
  // Two marked rows at once go back together.
  TAmbDBGrid* g = grid->DataGrid();
  ASSERT_TRUE(Locate(*grid, x1));
  g->SelectedRows().SetCurrentRowSelected(true);
  ASSERT_TRUE(Locate(*grid, a310));
  g->SelectedRows().SetCurrentRowSelected(true);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  grid->BtnToZak->trigger();
  EXPECT_EQ(Pairs().join(QLatin1Char(',')).toStdString(), "");
}

// A pair added in "Не закупки" leaves the distribution while its filter says "yes"; the
// window's edit form needs both codes.
TEST_F(ZakLimDistrTest, PairAddedInTheListLeavesTheDistribution) {
  TGridZakCbcNoZak list;
  list.show();
  list.Reopen();
  EXPECT_TRUE(list.GetDataSet()->IsEmpty());
  std::unique_ptr<TFldsRec> rec(list.CreateRecord());
  rec->FieldByName(QStringLiteral("Cbc"))->SetAsString(QLatin1String(kA));
  rec->FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("310"));
  ASSERT_TRUE(dynamic_cast<TTableRec*>(rec.get())->Insert());
  list.Reopen();
  TDataSet* ds = list.GetDataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("UsrName"))->DisplayText().isEmpty(), false);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&list, amb::test::screensFolder() + QStringLiteral("/tender_non_procurement.png")));

  auto grid = Open(1);
  for (const QString& row : Rows(*grid)) EXPECT_FALSE(row.startsWith(QStringLiteral("1 A/310"))) << row.toStdString();

  TFormZakCbcNoZak form;
  EXPECT_EQ(form.windowTitle(), U("Не закупки"));
  form.SetChecking(true);
  EXPECT_TRUE(form.ECOSGU->Required && form.ECbc->Required);
  TFormZakLimDistr edit;
  edit.SetChecking(true);
  EXPECT_TRUE(edit.EY->Required && edit.ECbc->Required && edit.ECOSGU->Required && edit.EOKPD->Required && edit.ESumAll->Required);
  EXPECT_FALSE(edit.EBudCode->Required || edit.EReg->Required);
  edit.SetChecking(false);
  EXPECT_FALSE(edit.EY->Required);
}

// "Добавить" of "Не закупки": a code that is no CBC ("abc", too short) is refused with the
// window kept open; a code of 20 characters is stored with its COSGU.
TEST_F(ZakLimDistrTest, PairWindowRefusesACodeThatIsNoCbc) {
  Admin->Exec(U("DELETE FROM BuhCOSGU WHERE Shifr = '310'; INSERT INTO BuhCOSGU (Id, Shifr, Name, Del) VALUES (9310, '310', 'Основные средства', 0)"));
  TGridZakCbcNoZak list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  QStringList refused;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormZakCbcNoZak*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Не закупки (Добавление)"));
    QApplication::setActiveWindow(form);
    form->ECOSGU->setFocus();
    amb::test::typeText(form->ECOSGU, QStringLiteral("310"));
    for (const char* code : {"abc", "0750102000000000024", "07501020000000000244"}) {
      form->ECbc->setFocus();
      form->ECbc->selectAll();
      amb::test::typeText(form->ECbc, QLatin1String(code));
      const int asked = prompter.Asked().size();
      form->BtnOk->click();
      QApplication::processEvents();
      if (prompter.Asked().size() > asked) refused << QLatin1String(code) + QLatin1Char(':') + prompter.Texts().last();
      if (!form->isVisible()) break;
    }
    if (form->isVisible()) {
      ADD_FAILURE() << "the window stayed open";
      form->BtnCancel->click();
    }
  });
  QApplication::setActiveWindow(&list);
  list.RefreshActionControls();
  ASSERT_TRUE(list.BtnAdd->isEnabled());
  list.BtnAdd->trigger();
  QApplication::processEvents();
  const QString message = U(":КБК должен состоять из 20 цифр или заглавных букв");
  EXPECT_EQ(refused, QStringList({QStringLiteral("abc") + message, QStringLiteral("0750102000000000024") + message}));
  EXPECT_EQ(Pairs(), QStringList{QStringLiteral("A/310 ") + QString::number(Db->GetUserCode())});
}

}  // namespace
