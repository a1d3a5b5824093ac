// The saved budget execution analysis in its workbook and back: a department's analysis saved
// and printed, its workbook imported again, and the report over all departments, on the real
// test cluster.
#include "AmbQuery.h"
#include "AmbSchema.h"
#include "BuhSection.h"
#include "CbcImport.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FormPathCbcSet.h"
#include "GridAnIspBudSvod.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "PrAnIspBud.h"
#include "ScriptedPrompter.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

using namespace ledgertest;

// Three lines and the total (NN 2) as the analysis window holds them.
const char* kAnalysis =
    "SELECT * FROM (VALUES"
    " (1,'00201040000000000500','211','302.11',10.5,0,0,2.25,100,90,10,0,5,0,0),"
    " (1,'00201040000000000500','213','',0,0,0,0,60,60,0,0,0,0,0),"
    " (1,'00201040000000000244','226','302.26,302.99',0,4,1,0,7.1234,7,0.1234,0,0,0,1),"
    " (2,'','','',10.5,4,1,2.25,167.1234,157,10.1234,0,5,0,1)"
    ") v(NN,CBC,COSGU,Acc,DT,KT,DTend,KTend,Kt304,S401,Otklon,Izvesh,VPer30406,DT210KT304,Chk)";

// Runs the report against the database with printing replaced by a hook, so the tests can open
// what would have been printed. Each test starts from an empty BuhAnIspBud and a freshly loaded
// template.
class AnIspBudReportTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Admin->Exec(U("TRUNCATE BuhAnIspBud; DELETE FROM XLReportHdr WHERE Name = 'Анализ использования бюджета'"));
    Arm->SetArmLabel(QStringLiteral("chiefacc"));
    // The demo database's template: its cells are what the import reads back.
    Admin->Exec(AmbSchema::DemoScript(QStringLiteral("397_budget_analysis_template.sql")));
    // Stands in for the printer: each workbook is copied to print0.xlsx, print1.xlsx and so on,
    // numbered by the count so far. The assertions read the copy, whatever becomes of File after
    // the hook returns.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      // Thrown before the copy, so a failed print adds nothing to Printed.
      if (FailPrint) throw EAmbError(QStringLiteral("принтер недоступен"));
      const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(Printed.size()));
      QFile::copy(File, copy);
      Printed << copy;
      return true;
    };
    // This state is global and outlives a test; a department left by one test would otherwise be
    // seen by the next.
    BuhState().CurPathCbc.clear();
    BuhState().CurReg = 0;
    BuhState().CurRegName.clear();
  }
  void TearDown() override {
    // The hook captures this fixture and must not outlive it.
    XLPrintWorkbookHook = nullptr;
    LedgerTest::TearDown();
  }
  // Every stored column but the key and the control sum (the import does not carry it).
  QString Rows(int Reg) {
    // The fixed ORDER BY makes two calls comparable as plain strings, which is how the tests see
    // that rows were kept or restored.
    return Scalar(QStringLiteral("SELECT string_agg(concat_ws('/',Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,KT,DTend,KTend,Kt304,S401,Otklon,Izvesh,"
                                 "VPer,DT210KT304),';' ORDER BY CBC,COSGU) FROM BuhAnIspBud WHERE Reg=") +
                  QString::number(Reg));
  }
  // Answers the folder dialog: first a department that is no number, then 7.
  void AnswerFolderDialog(QStringList* Messages) {
    // Registered before the report is started, because the modal dialog blocks that call until the
    // handler has closed it.
    amb::test::onModal([this, Messages](QWidget* W) {
      auto* f = qobject_cast<TFormPathCbcSet*>(W);
      ASSERT_NE(f, nullptr);
      // Lives only inside the handler and answers the message that the first click on OK raises.
      amb::test::ScriptedPrompter prompter;
      prompter.Answer(IDOK);
      f->ECurPathCbc->setText(Dir.path());
      f->ECurReg->setText(U("семь"));
      f->ECurRegName->setText(U("Отдел 7"));
      f->BtnOk->click();
      if (Messages) *Messages << prompter.Texts();
      // The refused value leaves the dialog open, so the same form can be corrected and confirmed.
      f->ECurReg->setText(QStringLiteral("7"));
      f->BtnOk->click();
    });
  }
  QTemporaryDir Dir;
  QStringList Printed;
  bool FailPrint = false;
};

// Saved for the first half-year, printed and kept as A7Y2013M2; the workbook imported into a
// database without those rows gives them back; a second save answered "Нет" keeps the rows
// and builds nothing.
TEST_F(AnIspBudReportTest, SavedAnalysisComesBackFromItsWorkbook) {
  // Declared before pr, whose Rows callback returns a pointer to it, so it is still alive whenever
  // the report asks for its rows.
  TAmbQuery rows;
  rows.SetDatabaseName(BuhDatabaseName());
  RunQueryLines(&rows, true, {QLatin1String(kAnalysis)});
  QWidget owner;
  TprAnIspBud pr(&owner);
  pr.Rows = [&rows] { return &rows; };
  pr.PeriodOf = [](TDateTime& B, TDateTime& E) {
    B = TDateTime::EncodeDate(2013, 1, 1);
    E = TDateTime::EncodeDate(2013, 6, 30);
  };
  QStringList messages;
  AnswerFolderDialog(&messages);
  AnalysisReportItemClick(&pr, 1);
  EXPECT_EQ(messages, QStringList{U("'семь' не является целым числом")});
  EXPECT_EQ(BuhState().CurReg, 7);
  ASSERT_EQ(Printed.size(), 1);
  // The name is built from department 7, year 2013 and period 2, the first half-year given by
  // PeriodOf.
  const QString saved = Dir.filePath(QStringLiteral("A7Y2013M2.xlsx"));
  ASSERT_TRUE(QFile::exists(saved));
  const QString stored = Rows(7);
  // Four rows went in and three are stored: the total line with NN 2 is not saved.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhAnIspBud")), QStringLiteral("3"));
  // Three rows joined by ';' have two separators.
  EXPECT_EQ(stored.count(QLatin1Char(';')), 2);
  // The line of COSGU 226 with four decimals: KT 4, DTend 1, Kt304 7.1234, S401 7 and Otklon
  // 0.1234. CMonth holds the period number 2, not a calendar month.
  EXPECT_TRUE(stored.contains(U("7/Отдел 7/2013/2/00201040000000000244/226/302.26,302.99/0.0000/4.0000/1.0000/0.0000/7.1234/7.0000/"
                                "0.1234/0.0000/0.0000/0.0000")))
      << stored.toStdString();
  // The analysis calls this column VPer30406; its 5 for COSGU 211 must arrive in VPer.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT VPer FROM BuhAnIspBud WHERE COSGU='211'")), QStringLiteral("5.0000"));

  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    // The folder dialog is just confirmed here, as department 7 was remembered from the first run.
    amb::test::onModal([](QWidget* W) { qobject_cast<TFormPathCbcSet*>(W)->BtnOk->click(); });
    AnalysisReportItemClick(&pr, 1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Записи уже есть.Заменить?")});
  }
  // Still the one workbook of the first run, and the stored rows are untouched.
  EXPECT_EQ(Printed.size(), 1);
  EXPECT_EQ(Rows(7), stored);

  // The chief accountant imports the workbook from the summary's "ИМПОРТ".
  Admin->Exec(QStringLiteral("DELETE FROM BuhAnIspBud"));
  // The table has just been emptied, so rows found after the import can come only from the
  // workbook.
  TGridAnIspBudSvod svod;
  QStringList shown;
  amb::test::ScriptedPrompter prompter;
  // The first answer picks the workbook, the second confirms the closing message.
  prompter.AnswerFile(saved).Answer(IDOK);
  amb::test::onModal([&shown](QWidget* W) {
    auto* f = qobject_cast<TFormCbcImport*>(W);
    ASSERT_NE(f, nullptr);
    // Read before OK is clicked, so these are the values the form already shows on opening, not
    // ones typed by the test.
    shown << f->windowTitle() << f->BtnOk->text() << f->EDateBeg->text() << f->EDateEnd->text() << f->EYear->text() << f->EPeriod->text()
          << f->EReg->text() << f->ERegName->text();
    f->BtnOk->click();
  });
  // A second dialog follows the import form and is dismissed; it needs its own handler or the
  // trigger call would not return.
  amb::test::onModal([](QWidget* W) { qobject_cast<QDialog*>(W)->reject(); });
  svod.NiMP->trigger();
  EXPECT_EQ(shown, (QStringList{U("Импорт отчета из Excel"), U("Импорт"), QStringLiteral("01.01.2013"), QStringLiteral("30.06.2013"),
                                QStringLiteral("2013"), U("1 полугодие"), QStringLiteral("7"), U("Отдел 7")}));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Отчет записан в базу данных")});
  // Equal to the string taken before the delete, so the compared columns survive the round trip,
  // the four decimals included.
  EXPECT_EQ(Rows(7), stored);
  // The summary ends up on the imported department.
  EXPECT_EQ(svod.Reg, 7);
}

// Over all departments: a sheet per department after the total "ИТОГОВАЯ" (department 0),
// whose rows stay out of the shared table, also when printing fails.
TEST_F(AnIspBudReportTest, AllDepartmentsGetASheetEachAndLeaveNoTotals) {
  // Department 7 has one line for period 2 and department 8 has two. The 999 belongs to period 1
  // and would show up in the sums if periods were mixed.
  Admin->Exec(U("INSERT INTO BuhAnIspBud (Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,Kt304,S401,Chk) VALUES"
                " (7,'Отдел 7',2013,2,'00201040000000000500','211','302.11',10,100,90,1),"
                " (8,'Отдел 8',2013,2,'00201040000000000500','211','302.11',5,50,40,2),"
                " (8,'Отдел 8',2013,2,'00201040000000000500','213','',0,20,20,0),"
                " (8,'Отдел 8',2013,1,'00201040000000000500','211','',0,999,0,0)"));
  QWidget owner;
  TprAnIspBud pr(&owner);
  // Answers the choice of departments in code, so no dialog opens for it.
  pr.SummaryChoice = [](bool& All, int& Reg) {
    All = true;
    Reg = 0;
  };
  pr.PeriodOf = [](TDateTime& B, TDateTime& E) {
    B = TDateTime::EncodeDate(2013, 1, 1);
    E = TDateTime::EncodeDate(2013, 6, 30);
  };
  // True when the work table is gone and no department 0 rows are stored. to_regclass gives NULL,
  // not an error, for a name that does not resolve.
  const auto noTotals = [this] {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT to_regclass('tmp_anispbudrep') IS NULL")});
    return q->Fields(0)->AsBoolean() && Scalar(QStringLiteral("SELECT count(*) FROM BuhAnIspBud WHERE Reg=0")) == QStringLiteral("0");
  };
  AnalysisReportItemClick(&pr, 1);
  ASSERT_EQ(Printed.size(), 1);
  EXPECT_TRUE(noTotals());
  // Unlike a single department's analysis, the total leaves no file of its own in Dir.
  EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("A0Y2013M2.xlsx"))));
  TXLWorkbook book;
  book.LoadFromFile(Printed[0]);
  ASSERT_EQ(book.SheetCount(), 3);
  // Expected sheets in book order. The total has two lines because 211 occurs in both departments
  // and 213 only in the eighth; its 211 amount is 100 + 50 = 150.
  struct Sheet {
    const char* Name;
    const char* RegName;
    int Lines;
    const char* Kass211;
  } sheets[] = {{"0", "ИТОГОВАЯ", 2, "150"}, {"7", "Отдел 7", 1, "100"}, {"8", "Отдел 8", 2, "50"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(book.SheetName(i), QLatin1String(sheets[i].Name));
    const TImportSheet s(book, i);
    EXPECT_EQ(s.Cell(2, 11), U(sheets[i].RegName)) << i;
    EXPECT_EQ(s.Cell(2, 8), U("1 полугодие")) << i;
    EXPECT_EQ(s.Cell(3, 7), QStringLiteral("01.01.2013")) << i;
    // Lines start at row 6, so the total with two lines ends at row 7 and department 7 at row 6.
    EXPECT_EQ(s.LastRow(), 5 + sheets[i].Lines) << i;
    EXPECT_EQ(s.Cell(6, 6), QStringLiteral("211")) << i;
    EXPECT_EQ(s.Cell(6, 10), QLatin1String(sheets[i].Kass211)) << i;
  }
  // The second run fails inside the print hook, after the workbook was built; the error must reach
  // the caller and the totals must still be gone.
  FailPrint = true;
  EXPECT_THROW(AnalysisReportItemClick(&pr, 1), EAmbError);
  EXPECT_TRUE(noTotals());
}

}  // namespace
