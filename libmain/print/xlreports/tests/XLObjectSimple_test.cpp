/*
 * Runs printing, showing and the print settings of a template-based Excel report without a printer
 * or a user. Workbooks are assembled in memory, stored as rows of XLReportHdr and loaded back
 * through TXLObjectSimple; what it then prints, asks or opens arrives in hooks that record it in
 * lists for comparison. The fixture owns two ini files in a temporary folder, one for the shell
 * settings and one for the user's, and registers both globally, so reports are created after
 * SetUp. The hooks are global too and must be reset before the objects they capture go away.
 */
#include "XLObjectSimple.h"

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "SavedGridReports.h"
#include "AmbQuery.h"
#include "GuiTest.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "TestDatabase.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// A workbook of Count sheets named "Лист1" ... each with its name in A1.
QByteArray SheetsWorkbook(int Count) {
  const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const QByteArray rns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  QByteArray sheets, rels;
  TZipParts parts;
  // One pass fills the places that must agree on a number. For i = 2 the content type names
  // sheet2.xml, the sheet element points to rId2, and the relationship maps rId2 to
  // worksheets/sheet2.xml; a mismatch would leave a sheet that cannot be resolved.
  for (int i = 1; i <= Count; ++i) {
    const QByteArray n = QByteArray::number(i);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    sheets += "<sheet name=\"" + QStringLiteral("Лист").toUtf8() + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    // The text is an inline string, so the package needs no shared strings part.
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + ns + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                           QStringLiteral("Лист").toUtf8() + n + "</t></is></c></row></sheetData></worksheet>");
  }
  types += "</Types>";
  parts.emplace_back("[Content_Types].xml", types);
  parts.emplace_back("_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  parts.emplace_back("xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns + "\" xmlns:r=\"" + rns +
                                            "\"><sheets>" + sheets + "</sheets></workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                         "</Relationships>");
  return ZipPackage(parts);
}

// Adds a new row on each call, even for a name already stored; the test of template rows relies on
// that. RETURNING makes the INSERT yield a row, from which the new ID is read.
int StoreTemplate(const QString& Name, const QByteArray& Template) {
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('test', :n, :t) RETURNING ID")});
  q.SetParamValue(QStringLiteral("n"), Variant(Name));
  q.SetParamValue(QStringLiteral("t"), Variant(Template));
  RunQuery(&q, true);
  return q.Fields(0)->AsInteger();
}

// Taken before and after Execute to show that it leaves no file or folder behind. Names alone are
// compared, not contents.
QStringList TempEntries() { return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

class XLObjectSimpleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    Store = std::make_unique<TAmbIniFile>(FDir.filePath(QStringLiteral("stor.ini")));
    User = std::make_unique<TAmbIniFile>(FDir.filePath(QStringLiteral("stor.usr")));
    SetShellSettingsStore(Store.get());
    SetShellUserSettingsFile(User.get());
    // Stands in for the printer. The file is read here, during the call, because the tests expect
    // no temporary file to remain after Execute.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int Copies, bool Dialog, TOfficeSession*) {
      TXLWorkbook book;
      book.LoadFromFile(File);
      QStringList shown;
      for (int i = 0; i < book.SheetCount(); ++i)
        if (book.SheetVisible(i)) shown << book.SheetName(i);
      // The last number is how many questions had been asked by then, which ties prints to
      // prompts: "Лист2 x1 after 1" is one copy of the second sheet, printed after one question.
      // Hidden sheets are left out of the names.
      Prints << QStringLiteral("%1 x%2%3 after %4").arg(shown.join(QLatin1Char(','))).arg(Copies).arg(Dialog ? QStringLiteral(" dialog") : QString()).arg(Prompter.Asked().size());
      return true;
    };
    // Records the index as passed in, which is the preselected choice, before replacing it. A
    // negative OrderAnswer acts as Cancel and leaves Index untouched.
    RefDialogHooks::RunSelectIndex = [this](const QString& Caption, const QString& Label, const QStringList& Items, bool, int& Index) {
      Orders << Caption + QLatin1Char('|') + Label + QLatin1Char('|') + Items.join(QLatin1Char('|')) + QStringLiteral("|%1").arg(Index);
      if (OrderAnswer < 0) return false;
      Index = OrderAnswer;
      return true;
    };
  }
  // The hooks capture this and the settings are registered as raw pointers, so both are withdrawn
  // while the fixture's members still exist.
  void TearDown() override {
    XLPrintWorkbookHook = nullptr;
    RefDialogHooks::RunSelectIndex = nullptr;
    SetShellSettingsStore(nullptr);
    SetShellUserSettingsFile(nullptr);
  }

  // Gives a report whose template is already loaded. Arm matches the value StoreTemplate writes,
  // and the name is set before loading because it selects the row. The check is an EXPECT because
  // ASSERT macros cannot be used in a function that returns a value.
  std::unique_ptr<TXLObjectSimple> Report(const QString& Name, int Sheets) {
    StoreTemplate(Name, SheetsWorkbook(Sheets));
    auto r = std::make_unique<TXLObjectSimple>();
    r->Arm = QStringLiteral("test");
    r->SetReportName(Name);
    EXPECT_TRUE(r->LoadTemplate());
    return r;
  }

  // Declared first and so destroyed last: the ini file objects are gone before their folder is
  // removed.
  QTemporaryDir FDir;
  std::unique_ptr<TAmbIniFile> Store;
  std::unique_ptr<TAmbIniFile> User;
  amb::test::ScriptedPrompter Prompter;
  QStringList Prints;
  QStringList Orders;
  int OrderAnswer = -1;
};

TEST_F(XLObjectSimpleTest, TwoSidedPrinting) {
  struct TCase {
    const char* Name;
    int Sheets;
    bool Ask, Duplex;
    int Order;             // answer of the order question; -1 cancels
    QList<int> Answers;    // answers of the turn-over questions
    QStringList Prints;
    QStringList Questions;
    int OrderAsked;
  };
  const QString turn1 = QStringLiteral("Перевернули печатный лист?");
  const QString turnAll = QStringLiteral("Перевернули листы?");
  // With two sheets the order question is not asked, and answering No to the turn-over question
  // ends printing after the first sheet. With three sheets, order 1 prints 1, 2, 3 with one
  // question between the first two. Duplex without asking prints the fronts 1 and 3 as one job,
  // then 2 after the turn. Cancelling the order question prints nothing.
  const TCase cases[] = {
      {"Два листа", 2, true, false, -1, {IDYES}, {QStringLiteral("Лист1 x1 after 0"), QStringLiteral("Лист2 x1 after 1")}, {turn1}, 0},
      {"Два листа, нет", 2, true, false, -1, {IDNO}, {QStringLiteral("Лист1 x1 after 0")}, {turn1}, 0},
      {"Три листа по порядку", 3, true, false, 1, {IDYES},
       {QStringLiteral("Лист1 x1 after 0"), QStringLiteral("Лист2 x1 after 1"), QStringLiteral("Лист3 x1 after 1")}, {turn1}, 1},
      {"Три листа, лицевые", 3, false, true, -1, {IDYES}, {QStringLiteral("Лист1,Лист3 x1 after 0"), QStringLiteral("Лист2 x1 after 1")}, {turnAll}, 0},
      {"Три листа, отказ", 3, true, false, -1, {}, {}, {}, 1},
  };
  for (const TCase& c : cases) {
    const QString name = QString::fromUtf8(c.Name);
    // The cases share one fixture, so the records and scripted answers of the previous case are
    // dropped first.
    Prints.clear();
    Orders.clear();
    Prompter.Clear();
    OrderAnswer = c.Order;
    for (int a : c.Answers) Prompter.Answer(a);
    // The case name doubles as the report name, so a choice remembered in one case is not
    // preselected in another.
    auto r = Report(name, c.Sheets);
    r->AskDuplex = c.Ask;
    r->Duplex = c.Duplex;
    // Taken after the report is built, so the comparison covers Execute alone.
    const QStringList before = TempEntries();
    r->Execute(true, false);
    EXPECT_EQ(Prints, c.Prints) << c.Name;
    EXPECT_EQ(Prompter.Texts(), c.Questions) << c.Name;
    EXPECT_EQ(Orders.size(), c.OrderAsked) << c.Name;
    EXPECT_EQ(TempEntries(), before) << c.Name;
  }
  // The order question offers both orders, preselects the last choice and remembers it.
  EXPECT_EQ(Orders.value(0), QStringLiteral("Выбор режима печати|Последовательность печати:|Печать лицевых, потом обратных сторон|"
                                            "Печать листов по порядку|0"));
  EXPECT_EQ(User->ReadInteger(QStringLiteral("SimpleExcel"), QStringLiteral("Три листа по порядку"), -1), 1);
}

TEST_F(XLObjectSimpleTest, LastFolderIsKeptInTheUserSettings) {
  {
    // x is destroyed at the end of this block, so the checks below can get the folder from the
    // user settings only, not from a live object.
    TXLObject x;
    EXPECT_EQ(x.LastDir, QString());
    x.LastDir = QStringLiteral("/srv/отчеты");
  }
  EXPECT_EQ(User->ReadString(QStringLiteral("XLReportSection"), QStringLiteral("LastDir"), QString()), QStringLiteral("/srv/отчеты"));
  TXLObject y;
  EXPECT_EQ(y.LastDir, QStringLiteral("/srv/отчеты"));
  // The reports folder: the settings folder, or the program's reports folder when told so.
  EXPECT_EQ(DefaultReportDir(), TAmbLocalServer::SettingsFolder());
  XLReportSwitches::ReportsInCurrentDir = false;
  // The folder and the switch are global and outlive the test, so both are set back after the
  // check.
  const QString saved = ReportsDir;
  ReportsDir = QStringLiteral("/srv/reports");
  EXPECT_EQ(DefaultReportDir(), QStringLiteral("/srv/reports"));
  ReportsDir = saved;
  XLReportSwitches::ReportsInCurrentDir = true;
}

TEST_F(XLObjectSimpleTest, CopiesFromTheSettingsAndThePrintDialog) {
  // Written before the report exists, since the settings are picked up under the report's name
  // when that name is set.
  Store->WriteInteger(QStringLiteral("Reports"), QStringLiteral("Акт_Copies"), 0);
  auto r = Report(QStringLiteral("Акт"), 1);
  // The stored 0 is kept in Copies as it is, yet the print that follows goes out as one copy.
  EXPECT_EQ(r->Copies, 0);
  r->Execute(true, false);
  EXPECT_EQ(Prints, QStringList{QStringLiteral("Лист1 x1 after 0")});
  Prints.clear();
  r->Copies = 3;
  // The first argument chooses printing over showing; the second reaches the print hook as its
  // dialog flag.
  r->Execute(true, true);
  EXPECT_EQ(Prints, QStringList{QStringLiteral("Лист1 x3 dialog after 0")});
}

TEST_F(XLObjectSimpleTest, PrintSettingsDialog) {
  auto r = Report(QStringLiteral("Счет"), 1);
  // Takes the place of running the dialog: it fills in the form and returns Accepted, as if the
  // user had pressed OK.
  XLCfgExecHook = [](TFormXLCfg& F) {
    EXPECT_EQ(F.windowTitle(), QStringLiteral("Настройка печати"));
    EXPECT_EQ(F.ECopies->text(), QStringLiteral("1"));
    // Text that is not a number does not block accepting: Copies is 1 afterwards and the other
    // setting is still saved.
    F.ECopies->setText(QStringLiteral("два"));
    F.EDialogPrint->setChecked(true);
    F.adjustSize();
    EXPECT_TRUE(amb::test::grabPng(&F, amb::test::screensFolder() + QStringLiteral("/xl-print-settings.png")));
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(r->EditPrintSettings());
  // TearDown does not reset this hook, so the test does it itself.
  XLCfgExecHook = nullptr;
  EXPECT_EQ(r->Copies, 1);
  EXPECT_TRUE(r->DialogPrint);
  EXPECT_TRUE(Store->ReadBool(QStringLiteral("Reports"), QStringLiteral("Счет_DialogPrint"), false));
  // Setting the name is enough to read the saved flag; no template is loaded here.
  TXLObjectSimple again;
  again.SetReportName(QStringLiteral("Счет"));
  EXPECT_TRUE(again.DialogPrint);
}

TEST_F(XLObjectSimpleTest, TemplateRowsFileNamesAndShowing) {
  auto r = Report(QStringLiteral("Накладная"), 1);
  const int first = r->ReportID;
  // A second row under the same name, now with two sheets. Loading again must switch r to it,
  // which the sheet count of the saved file confirms further down.
  StoreTemplate(QStringLiteral("Накладная"), SheetsWorkbook(2));
  ASSERT_TRUE(r->LoadTemplate());
  EXPECT_GT(r->ReportID, first);  // the newest row of that name
  TXLObjectSimple none;
  none.Arm = QStringLiteral("test");
  none.SetReportName(QStringLiteral("Нет такого"));
  EXPECT_FALSE(none.LoadTemplate());
  // The slash, the backslash and the space are each replaced by an underscore.
  EXPECT_EQ(TXLObjectSimple::TemplateFileName(QStringLiteral("Счет/фактура\\1 2")), QStringLiteral("Счет_фактура_1_2"));

  QTemporaryDir out;
  QList<QUrl> opened;
  // Captures the local list by reference, so it has to be reset before the test returns.
  OleContainerHooks::OpenDocument = [&](const QUrl& U) {
    opened << U;
    return true;
  };
  const QString file = out.filePath(QStringLiteral("Накладная.xlsx"));
  // Written in lower case on purpose: it must still find "Лист2", whose zero-based index 1 is
  // expected in activeTab below.
  r->Report()->ActiveSheet = QStringLiteral("лист2");
  r->BuildReport(true, file, false, false);
  // Without a file the workbook is shown from the office session's folder.
  r->Execute(false, false);
  OleContainerHooks::OpenDocument = nullptr;
  // Two documents are expected, the named file first and the session's copy second. Both asserts
  // stop the test before a missing entry or a null session is used.
  ASSERT_EQ(opened.size(), 2);
  ASSERT_TRUE(TOfficeSession::Active());
  EXPECT_TRUE(opened[1].toLocalFile().startsWith(TOfficeSession::Active()->WorkDir()));
  EXPECT_TRUE(QFile::exists(opened[1].toLocalFile()));
  // Quit comes after the checks on the session's folder and file, which need the session to be
  // active.
  TOfficeSession::Active()->Quit();
  opened.removeLast();
  TXLWorkbook book;
  book.LoadFromFile(file);
  EXPECT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(book.WorkbookXml().child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int(), 1);
  // The workbook schema wants bookViews ahead of sheets. The template has no bookViews, so the
  // element was added on saving and its place matters.
  EXPECT_STREQ(book.WorkbookXml().child("workbook").child("bookViews").next_sibling().name(), "sheets");
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
}

}  // namespace
