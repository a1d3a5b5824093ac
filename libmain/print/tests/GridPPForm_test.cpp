// The grid print parameters dialog driven as a user drives it, the log print, and the report
// window with its designed bands, printed through the fake printers and into PDF files.
#include "AmbDBGridView.h"
#include "AmbEditCustom.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "DataToExcel.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FormEditStrings.h"
#include "GridMTable.h"
#include "GridPPForm.h"
#include "GridPrint.h"
#include "GridPrintFixture.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintPanel.h"
#include "PrintTestSupport.h"
#include "PrintTestTools.h"
#include "PrnGridStruct.h"
#include "SelLstForm.h"
#include "TableRec.h"
#include "ArmHooks.h"
#include "AmbLocalServer.h"
#include "ZipPackage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace prtest;

namespace {

// Leaves the hooks as a program without the print layer has them.
struct TFinallyHooks {
  // A case can leave a hook pointing at a lambda that captures its locals by reference, as the
  // export hooks below do. Clearing the hooks when the fixture goes keeps the next case from
  // calling into a finished one.
  ~TFinallyHooks() {
    GridWindowHooks::CreatePrintParms = nullptr;
    GridWindowHooks::CreatePrintStruct = nullptr;
    GridWindowHooks::PrintGrid = nullptr;
    GridWindowHooks::ShowPrintDialog = nullptr;
    GridWindowHooks::ExportToExcel = nullptr;
    GridWindowHooks::IsExcelInstalled = nullptr;
    MainFormHooks::EditGridPrintParams = nullptr;
    ArmHooks::LoadDefaultGridPrintParms = nullptr;
    PrintLogHook = nullptr;
    PrnDefaultShowPreview = nullptr;
  }
};

// The base supplies the settings store, the fake printers and the preview box, and this class adds
// the print hooks and helpers that act on the dialog's controls. Cases register a handler with
// onModal before the call that opens the dialog, because that call does not return until the
// handler has closed it with OK or Cancel.
class GridPPFormTest : public PreviewBoxTest {
protected:
  // The order matters: "Office" is printer 0, which a case below expects to be selected again once
  // the dialog has closed.
  GridPPFormTest() : PreviewBoxTest({Printer("Office"), Printer("Hall")}) {}
  void SetUp() override {
    // A fatal assertion in the base only returns from the base's SetUp. The wrapper makes it end
    // this one too, so hooks are not installed without an open settings store.
    ASSERT_NO_FATAL_FAILURE(PreviewBoxTest::SetUp());
    InstallPrintHooks();
  }
  void TearDown() override {
    // The program's defaults a case edited are not the next case's.
    DefaultGridPrintParms()->SetFactoryDefaults();
    // A case that stops at a failed ASSERT does not reach its own restoring lines, so the folder
    // name is put back here as well. The defaults case expects to find "Reports" in the dialog.
    PrnReportTemplatesDir = QStringLiteral("Reports");
    PreviewBoxTest::TearDown();
  }
  // SetUp made this the preview printer, so what a case prints can be read back from it as pages.
  TPrinterPreview& P() { return *Box.Printer(); }
  // Index counts from 0. The recorded picture of the page is turned into a list of the things
  // drawn on it, from which Texts and FindText take the strings.
  QList<TDrawn> Page(int Index) { return Walk(P().GetPagePicture(Index)); }
  // ASSERT cannot be used in a function that returns a value, so a wrong window type is only
  // recorded here and null comes back. The ASSERT_TRUE(f) in a handler is what stops it from using
  // that null.
  static TGridPPForm* Form(QWidget* W) {
    auto* form = qobject_cast<TGridPPForm*>(W);
    EXPECT_TRUE(form);
    return form;
  }
  // Selecting the old text first makes the typed text replace it: a margin of 1000 typed over with
  // 500 becomes 500, not a mix of both.
  static void Type(TAmbEditCustom* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    amb::test::typeText(Edit, Text);
  }
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to run what the dialog does on a real choice. A text missing from the list
  // ends this helper with a failure, while the calling handler goes on.
  static void Choose(TFldComboBox* Combo, const QString& Text) {
    const int index = Combo->findText(Text);
    ASSERT_GE(index, 0) << Text.toStdString();
    Combo->setCurrentIndex(index);
    emit Combo->activated(index);
  }
  // As a member of the derived class it is destroyed after TearDown and before the base's Box and
  // Printers, so the hooks are gone before the objects they print to.
  TFinallyHooks Reset;
};

// A list window over an in-memory table of Rows rows and Columns columns.
class TStockList : public TGridMTable {
  Q_OBJECT
public:
  // Columns includes the name column, so the default 2 gives "Name" and "C1". The table is filled
  // and opened before the window gets it.
  explicit TStockList(int Rows = 3, int Columns = 2) {
    setObjectName(QStringLiteral("StockList"));
    setWindowTitle(QStringLiteral("Остатки"));
    Fill(Table, Rows, Columns);
    SetDataSet(&Table);
  }
  // Table belongs to this class and is destroyed before the base window, so the grid and the
  // window have to let go of it first.
  ~TStockList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // Static, so that the report window below can fill its own table the same way. Row r holds
  // "Строка r" and then r * 100 + c in column c: row 2 of a three-column table is "Строка 2", 201,
  // 202. The cursor ends on the first row, and cases that print a selection move it.
  static void Fill(TMTable& Table, int Rows, int Columns) {
    Table.CreateField(QStringLiteral("Name"), ftString, 30)->SetDisplayLabel(QStringLiteral("Наименование"));
    for (int c = 1; c < Columns; ++c)
      Table.CreateField(QStringLiteral("C%1").arg(c), ftInteger)->SetDisplayLabel(QStringLiteral("Кол%1").arg(c));
    Table.Open();
    for (int r = 1; r <= Rows; ++r) {
      std::vector<Variant> row{Variant(QStringLiteral("Строка %1").arg(r))};
      for (int c = 1; c < Columns; ++c)
        row.push_back(Variant(r * 100 + c));
      Table.AppendRecord(row);
    }
    Table.First();
  }
  void PrepareQuery() override {}
  TMTable Table;
};

// Counts the printed texts that begin with "Строка", which is how Fill names its rows. A title or
// caption beginning with that word would be counted as a row too.
int CountRows(const QStringList& Texts) {
  int n = 0;
  for (const QString& t : Texts)
    n += t.startsWith(QStringLiteral("Строка")) ? 1 : 0;
  return n;
}

}  // namespace

// The dialog lends its edits to the parameters for the length of a print and then takes them back.
// Only OK makes them stay.
TEST_F(GridPPFormTest, CancelKeepsTheParametersAlsoAfterPrintingEditedValues) {
  TGridPrintParms parms;
  parms.Title = QStringLiteral("Остатки");
  parms.LMargin = 1000;
  QStringList printed;
  // Reads parms at the moment of the print, so the list shows the values the print was given
  // rather than those left after the dialog.
  auto record = [&](const char* Kind) {
    printed << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(Kind), parms.Title).arg(parms.LMargin);
  };
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Параметры печати"));
    EXPECT_EQ(f->ECaption->text(), QStringLiteral("Остатки"));
    EXPECT_EQ(f->EWarning->text(), QStringLiteral("Все расстояния измеряются в сотых долях миллиметра \r\n(100 = 1мм)"));
    ASSERT_TRUE(f->BtnPrint->menu()) << "with both prints the button drops down";
    Type(f->ECaption, QStringLiteral("Остатки на складе"));
    Type(f->ELMargin, QStringLiteral("500"));
    f->BtnPrintAll->trigger();
    EXPECT_EQ(parms.Title, QStringLiteral("Остатки")) << "back after the print";
    // The second print must get the same edited values as the first. It would get the old title if
    // putting the parameters back had also reset the editors.
    f->BtnPrintSel->trigger();
    EXPECT_EQ(f->ECaption->text(), QStringLiteral("Остатки на складе")) << "the edits stay in the dialog";
    f->BtnCancel->click();
  });
  // The first callback prints the selection and the second prints everything. With both given, the
  // button gets a menu, and Cancel makes the call answer false.
  EXPECT_FALSE(ShowGridPrintDialog(&parms, [&] { record("sel"); }, [&] { record("all"); }));
  EXPECT_EQ(printed, (QStringList{QStringLiteral("all Остатки на складе 500"), QStringLiteral("sel Остатки на складе 500")}));
  EXPECT_EQ(parms.Title, QStringLiteral("Остатки"));
  EXPECT_EQ(parms.LMargin, 1000);

  // A failed print puts the values back too; OK keeps the edits.
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->BtnPrint->menu()) << "one print: the button prints";
    Type(f->ELMargin, QStringLiteral("700"));
    // The error of the print reaches the caller of click(), yet the margin is 1000 again by then.
    // The editor still holds 700, which OK then stores.
    EXPECT_THROW(f->BtnPrint->click(), EAmbError);
    EXPECT_EQ(parms.LMargin, 1000);
    f->BtnOk->click();
  });
  // An empty first callback leaves a single print, so the button has no menu and a click on it
  // prints directly.
  EXPECT_TRUE(ShowGridPrintDialog(&parms, {}, [] { throw EAmbError(QStringLiteral("Нет бумаги")); }));
  EXPECT_EQ(parms.LMargin, 700);
}

TEST_F(GridPPFormTest, DirectToPrinterTakesThePreviewOnlyWithItsSwitch) {
  struct Row {
    const char* Name;
    bool Switch;
  } rows[] = {{"without the switch", false}, {"with the switch", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Each round has an arm of its own, so the switch added for the second row cannot be there for
    // the first.
    TCustomArm arm;
    if (row.Switch)
      arm.Switches << QStringLiteral("DirectToPrinter");
    arm.SetAsCurrent();
    TGridPrintParms parms;
    parms.IsShowPreview = true;
    amb::test::onModal([&](QWidget* w) {
      TGridPPForm* f = Form(w);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->EDirectToPrinter->isVisible(), row.Switch);
      EXPECT_TRUE(f->EIsShowPreview->isChecked());
      if (row.Switch) {
        // Three clicks leave the box checked. The first unchecks and disables the preview, the
        // second enables it again but leaves it unchecked, and the third returns to direct
        // printing. OK therefore stores DirectToPrinter true and IsShowPreview false, the opposite
        // of the round without the switch.
        f->EDirectToPrinter->click();
        EXPECT_FALSE(f->EIsShowPreview->isChecked());
        EXPECT_FALSE(f->EIsShowPreview->isEnabled());
        f->EDirectToPrinter->click();
        EXPECT_TRUE(f->EIsShowPreview->isEnabled());
        EXPECT_FALSE(f->EIsShowPreview->isChecked()) << "switching it off does not set the preview";
        f->EDirectToPrinter->click();
      }
      f->BtnOk->click();
    });
    EXPECT_TRUE(ShowGridPrintDialog(&parms));
    EXPECT_EQ(parms.DirectToPrinter, row.Switch);
    EXPECT_EQ(parms.IsShowPreview, !row.Switch);
  }
}

TEST_F(GridPPFormTest, AnotherPrinterResetsThePaper) {
  TGridPrintParms parms;
  parms.PrinterName = QStringLiteral("Hall");
  // PaperSize holds the platform's paper number, and -1 stands for "По умолчанию". The dialog has
  // to translate the number back into the paper's name.
  parms.PaperSize = QPageSize(QPageSize::A3).windowsId();
  QStringList printers, papers;
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    // Both lists are read before the printer is changed, so the papers are those of "Hall". That
    // is why their number is compared with that printer's papers.
    for (int i = 0; i < f->EPrinterIndex->count(); ++i)
      printers << f->EPrinterIndex->itemText(i);
    for (int i = 0; i < f->EPaperSize->count(); ++i)
      papers << f->EPaperSize->itemText(i);
    EXPECT_EQ(f->EPrinterIndex->currentText(), QStringLiteral("Hall"));
    EXPECT_EQ(f->EPaperSize->currentText(), QPageSize(QPageSize::A3).name());
    // The dialog works on the one system printer shared by the program: it selects the printer
    // being edited and must return to the earlier selection when it closes.
    EXPECT_EQ(SystemPrinter().PrinterName(), QStringLiteral("Hall"));
    // A paper number chosen for one printer is not carried over to another: A3 of "Hall" becomes
    // "По умолчанию" for "Office" and is stored as -1.
    Choose(f->EPrinterIndex, QStringLiteral("Office"));
    EXPECT_EQ(f->EPaperSize->currentText(), QStringLiteral("По умолчанию"));
    EXPECT_EQ(f->Rec()->FieldByName(QStringLiteral("PrinterName"))->GetAsString(), QStringLiteral("Office"));
    f->BtnOk->click();
  });
  ASSERT_TRUE(ShowGridPrintDialog(&parms));
  // The default entry comes first, so a printer stands one place further in the list than its own
  // index: "Office" is printer 0 and entry 1. The PDF file closes the list.
  EXPECT_EQ(printers, (QStringList{QStringLiteral("По умолчанию"), QStringLiteral("Office"), QStringLiteral("Hall"),
                                    QStringLiteral("Файл PDF")}));
  EXPECT_EQ(papers.first(), QStringLiteral("По умолчанию"));
  EXPECT_EQ(papers.size(), Printers.Papers(QStringLiteral("Hall")).size() + 1);
  EXPECT_EQ(parms.PrinterName, QStringLiteral("Office"));
  EXPECT_EQ(parms.PaperSize, -1);
  EXPECT_EQ(SystemPrinter().PrinterIndex(), 0) << "the printer chosen before the dialog again";

  // A printer that is gone shows as the default one; the set-up dialog brings its orientation.
  parms.PrinterName = QStringLiteral("Removed");
  Printers.SetupAnswer = true;
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EPrinterIndex->currentText(), QStringLiteral("По умолчанию"));
    // Set directly on the system printer, in place of a user turning the sheet in the set-up
    // dialog. The form must read it back after the confirmed set-up, show "Альбомная" and store it
    // as 1.
    SystemPrinter().SetOrientation(QPageLayout::Landscape);
    f->BtnPrinter->click();
    EXPECT_EQ(f->EOrientation->currentText(), QStringLiteral("Альбомная"));
    f->BtnOk->click();
  });
  ASSERT_TRUE(ShowGridPrintDialog(&parms));
  EXPECT_EQ(Printers.SetupCalls, 1);
  EXPECT_EQ(parms.Orientation, 1);
}

TEST_F(GridPPFormTest, DefaultsShowTheTemplatesFolderAndAListWindowItsDefaultButton) {
  // Both values are global to the program, so they are kept here and put back at the end of the
  // case.
  const bool templates = PrnReportTemplates;
  const QString folder = PrnReportTemplatesDir;
  PrnReportTemplates = true;
  const QString current = QDir::currentPath();
  // The main window's item: the program defaults with the templates folder.
  ASSERT_TRUE(MainFormHooks::EditGridPrintParams);
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->PDirTmp->isVisible());
    EXPECT_FALSE(f->btnDefault->isVisible());
    EXPECT_FALSE(f->BtnPrint->isVisible()) << "nothing to print";
    EXPECT_EQ(f->EPrnDirTmp->text(), QStringLiteral("Reports"));
    EXPECT_EQ(QDir::currentPath(), current) << "the process stays in its folder";
    Type(f->EPrnDirTmp, QStringLiteral("Шаблоны"));
    Type(f->ECaption, QStringLiteral("Общий"));
    f->resize(720, 700);
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/grid-print-parameters.png")));
    f->BtnOk->click();
  });
  // OK has to reach two places at once, the global folder name and the "prngridDefault" section of
  // the store. Loading the defaults afterwards then shows that the stored values can be read back.
  MainFormHooks::EditGridPrintParams();
  EXPECT_EQ(PrnReportTemplatesDir, QStringLiteral("Шаблоны"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("prngridDefault"), QStringLiteral("PrnDirTmp"), {}), QStringLiteral("Шаблоны"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("prngridDefault"), QStringLiteral("Caption"), {}), QStringLiteral("Общий"));
  ASSERT_TRUE(ArmHooks::LoadDefaultGridPrintParms);
  EXPECT_TRUE(ArmHooks::LoadDefaultGridPrintParms());
  EXPECT_EQ(DefaultGridPrintParms()->Title, QStringLiteral("Общий"));
  // A relative folder name is resolved against the settings folder, not against the folder the
  // process runs in.
  EXPECT_EQ(ReportTemplatesFolder(), QDir(TAmbLocalServer::SettingsFolder()).absoluteFilePath(QStringLiteral("Шаблоны")));

  // A list window's own parameters: "По умолчанию" takes the defaults back, OK saves them.
  TStockList list;
  list.PrintParms->Title = QStringLiteral("Мой список");
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->PDirTmp->isVisible());
    EXPECT_TRUE(f->btnDefault->isVisible());
    EXPECT_TRUE(f->BtnPrint->isVisible());
    EXPECT_EQ(f->ECaption->text(), QStringLiteral("Мой список"));
    // The title that comes back is the "Общий" saved in the first half of this case. The top
    // margin is typed after this click, which would otherwise replace it with the default.
    f->btnDefault->click();
    EXPECT_EQ(f->ECaption->text(), QStringLiteral("Общий"));
    Type(f->ETMargin, QStringLiteral("300"));
    f->BtnOk->click();
  });
  // In these cases 6 is the command that opens the parameters dialog, while 1 prints without it.
  list.PrintGrid(6);
  QString section;
  list.GetPrintSection(section);
  // The fallback is 0, so reading 300 proves that the margin was written to the window's own
  // section.
  EXPECT_EQ(SettingsStore()->ReadInteger(section, QStringLiteral("TMargin"), 0), 300);
  EXPECT_EQ(SettingsStore()->ReadString(section, QStringLiteral("Caption"), {}), QStringLiteral("Общий"));
  PrnReportTemplates = templates;
  PrnReportTemplatesDir = folder;
}

TEST_F(GridPPFormTest, ListWindowPrintsFromItsDialog) {
  TStockList list(5);
  // The fourth row is made current so that a print of the selection cannot be confused with one
  // that simply takes the first row.
  list.Table.SetRecNo(4);
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    Type(f->ECaption, QStringLiteral("Из диалога"));
    f->resize(720, 720);
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/grid-print-parameters-list.png")));
    f->BtnPrintSel->trigger();
    f->BtnCancel->click();
  });
  list.PrintGrid(6);
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  EXPECT_TRUE(texts.contains(QStringLiteral("Из диалога")));
  EXPECT_EQ(CountRows(texts), 1) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Строка 4")));
  // The page carries the title typed in the dialog, but after Cancel the window's own title is as
  // empty as before.
  EXPECT_TRUE(list.PrintParms->Title.isEmpty());
}

TEST_F(GridPPFormTest, MultiLineTitleSurvivesTheSettings) {
  // The titles cover a bare CR, mixed line ends, a backslash followed by the letter r that must
  // not come back as a line break, and a backslash at the very end.
  for (const QString& title : {QStringLiteral("Остатки\rна складе"), QStringLiteral("Первая\r\nвторая\nтретья"),
                               QStringLiteral("Путь C:\\отчеты\\r1"), QStringLiteral("В конце \\")}) {
    TGridPrintParms parms;
    parms.Title = title;
    parms.Save(QStringLiteral("PP_Title"));
    // Loading into a second object makes sure the title comes from the store and not from the
    // object that saved it.
    TGridPrintParms loaded;
    loaded.Load(QStringLiteral("PP_Title"));
    EXPECT_EQ(loaded.Title, title);
    // The dialog leaves a title it was not asked to change as it was.
    amb::test::onModal([](QWidget* w) { Form(w)->BtnOk->click(); });
    ASSERT_TRUE(ShowGridPrintDialog(&loaded));
    EXPECT_EQ(loaded.Title, title);
  }
}

// The check lists offer "Параметры печати...", and what OK confirms is theirs at the next opening.
TEST_F(GridPPFormTest, CheckListEditsItsPrintParameters) {
  {
    TSelLstForm list;
    ASSERT_TRUE(list.nPrintParams->isVisible());
    EXPECT_EQ(list.nPrintParams->text(), QStringLiteral("Параметры печати..."));
    amb::test::onModal([&](QWidget* w) {
      TGridPPForm* f = Form(w);
      ASSERT_TRUE(f);
      Type(f->ECaption, QStringLiteral("Отобранные счета"));
      f->BtnOk->click();
    });
    list.nPrintParams->trigger();
    // Cancel keeps what was there.
    amb::test::onModal([&](QWidget* w) {
      TGridPPForm* f = Form(w);
      ASSERT_TRUE(f);
      Type(f->ECaption, QStringLiteral("Другое"));
      f->BtnCancel->click();
    });
    list.nPrintParams->trigger();
  }
  // The first form was destroyed at the end of its block, so this title can only come from
  // something that outlives a form. It is the one confirmed with OK, not the later one that was
  // cancelled.
  TSelLstForm again;
  EXPECT_EQ(again.PrintParms->Title, QStringLiteral("Отобранные счета"));
}

TEST_F(GridPPFormTest, LogPrintsItsLinesAsRows) {
  ASSERT_TRUE(PrintLogHook);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(13);
  PrintLogHook(QStringLiteral("Протокол загрузки"),
               {QStringLiteral("Строка 1: принято"), QStringLiteral("Строка 2: отклонено"), QStringLiteral("Строка 3: принято")}, font);
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  EXPECT_EQ(CountRows(texts), 3) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Протокол загрузки")));
}

// ---- the report window ----

namespace {

// A stock report with a designed title and footer; prints through its own print layout, which
// counts the cells it makes.
class TCountingStruct : public TPrnGridStruct {
public:
  using TPrnGridStruct::TPrnGridStruct;
  // Counts instead of calling the inherited method, so whatever that does to a cell's label is not
  // done in these prints.
  void SetupDataLabel(TPrCustomLabel*) override { ++Cells; }
  // Static because the print makes its own layout object through the factory, out of the case's
  // reach. The count runs on from print to print, so a case sets it to 0 before measuring.
  static inline int Cells = 0;
};

class TStockReport : public TGridPrint {
  Q_OBJECT
public:
  explicit TStockReport(int Rows, int Columns = 3) {
    setObjectName(QStringLiteral("StockReport"));
    setWindowTitle(QStringLiteral("Ведомость"));
    TStockList::Fill(Table, Rows, Columns);
    SetDataSet(&Table);
    auto* title = new TprLabel(TitlePP, QStringLiteral("ВЕДОМОСТЬ ОСТАТКОВ НА СКЛАДЕ"));
    // Without auto-size the label keeps the 760 pixels given to it, and centring works over that
    // width rather than over the text's own.
    title->SetAutoSize(false);
    title->setGeometry(0, 4, 760, 24);
    QFont big = title->font();
    big.setPixelSize(20);
    big.setBold(true);
    title->setFont(big);
    title->SetAlignment(taCenter);
    // The bands are made high enough for their labels: the title ends at 4 + 24 = 28 and the
    // signature at 10 + 20 = 30, both within 36.
    TitlePP->resize(TitlePP->width(), 36);
    auto* sign = new TprLabel(FooterPP, QStringLiteral("Кладовщик ____________"));
    sign->setGeometry(10, 10, 300, 20);
    FooterPP->resize(FooterPP->width(), 36);
    // The window's print gets its layout from this factory, which is how the counting class takes
    // part without the case creating it.
    PrintStructClass = [](TGridCustomDataSet* Window) { return new TCountingStruct(Window); };
  }
  ~TStockReport() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  void PrepareQuery() override {}
  void BeforePrintGrid() override { ++BeforePrints; }
  TMTable Table;
  int BeforePrints = 0;
};

// Inside a case it is called as ::Run, because the plain name would find the Run member of
// testing::Test first.
QString Run(const QString& Program, const QStringList& Args) { return prtest::ProgramOutput(Program, Args); }

// The PDF's first pages as PNG under the screens folder; answers the page count.
int PdfToScreens(const QString& File, const QString& Name, int Pages) {
  const QString info = Run(QStringLiteral("pdfinfo"), {File});
  // When pdfinfo gives no page count, for instance because the file is not there, the answer is
  // -1. That matches no real count, so the comparison in the case fails.
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  const QString prefix = amb::test::screensFolder() + QLatin1Char('/') + Name;
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QString::number(Pages), File, prefix});
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST_F(GridPPFormTest, ReportWindowDefaultsAndItsSelectionPrint) {
  TStockReport report(6);
  report.Table.SetRecNo(3);
  auto* parms = dynamic_cast<TGridPrintParms*>(report.PrintParms);
  ASSERT_TRUE(parms);
  // The same defaults are checked again in the dialog further down: CutColumn is ticked,
  // DrawingType 3 reads "Таблица" and Orientation 1 reads "Альбомная".
  EXPECT_TRUE(parms->CutColumn);
  EXPECT_EQ(parms->DrawingType, 3);
  EXPECT_FALSE(parms->Totals.Enabled);
  EXPECT_EQ(parms->Orientation, 1);
  EXPECT_EQ(ControlTag(report.BtnPrint), 2006);
  EXPECT_EQ(ControlTag(report.BtnExcel), 2014);
  EXPECT_EQ(ControlTag(report.BtnSetPP), 9000);

  report.resize(640, 300);
  report.show();
  EXPECT_TRUE(amb::test::grabPng(&report, amb::test::screensFolder() + QStringLiteral("/report-window.png")));
  TCountingStruct::Cells = 0;
  report.BtnPrintSel->trigger();
  ASSERT_EQ(P().PageCount(), 1);
  const QStringList texts = Texts(Page(0));
  EXPECT_EQ(CountRows(texts), 1) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Строка 3"))) << "the current row";
  EXPECT_TRUE(texts.contains(QStringLiteral("ВЕДОМОСТЬ ОСТАТКОВ НА СКЛАДЕ")));
  EXPECT_EQ(report.BeforePrints, 1);
  EXPECT_GT(TCountingStruct::Cells, 0) << "the window's own print layout";
  EXPECT_EQ(P().GetOrientation(), QPageLayout::Landscape);

  // Excel only where it is installed; it goes through the export hook with the selection flag.
  GridWindowHooks::IsExcelInstalled = [] { return false; };
  // The hook's answer is swapped while the window is open, so the controls are refreshed before
  // the button's state is looked at.
  report.RefreshActionControls();
  EXPECT_FALSE(report.BtnExcel->isEnabled());
  GridWindowHooks::IsExcelInstalled = [] { return true; };
  report.RefreshActionControls();
  EXPECT_TRUE(report.BtnExcel->isEnabled());
  QList<bool> exports;
  GridWindowHooks::ExportToExcel = [&](TGridCustomDataSet* W, bool Sel) {
    EXPECT_EQ(W, &report);
    exports << Sel;
  };
  report.BtnExcelAll->trigger();
  report.BtnExcelSel->trigger();
  report.BtnExcel->trigger();
  // The menu's "all" passes false and its "selection" passes true. The button itself behaves like
  // "all".
  EXPECT_EQ(exports, (QList<bool>{false, true, false}));

  // "Параметры" shows the report's parameters.
  amb::test::onModal([&](QWidget* w) {
    TGridPPForm* f = Form(w);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ECutColumn->isChecked());
    EXPECT_FALSE(f->ETotals->isChecked());
    EXPECT_EQ(f->EOrientation->currentText(), QStringLiteral("Альбомная"));
    EXPECT_EQ(f->EDrawType->currentText(), QStringLiteral("Таблица"));
    f->BtnCancel->click();
  });
  report.BtnSetPP->trigger();

  // With the standard print the list window's own command prints, without the designed title.
  report.UseStandardPrint = true;
  // Each print replaces the pages of the one before, so Page(0) is now the standard print.
  // BeforePrints staying at 1 shows that this path does not go through BeforePrintGrid.
  report.BtnPrintAll->trigger();
  EXPECT_FALSE(Texts(Page(0)).contains(QStringLiteral("ВЕДОМОСТЬ ОСТАТКОВ НА СКЛАДЕ")));
  EXPECT_EQ(report.BeforePrints, 1);
}

TEST_F(GridPPFormTest, FundReportWindowOffersOnlyTheFilter) {
  struct TFundReport : TStockReport {
    TFundReport() : TStockReport(2) { SetFundVariant(); }
  } fund;
  EXPECT_TRUE(InActionSet(actFilter, fund.Actions));
  EXPECT_FALSE(InActionSet(actPrint, fund.Actions));
  EXPECT_FALSE(InActionSet(actExport, fund.Actions));
  // An ordinary report over the same kind of table does offer print and export, so their absence
  // above comes from the fund variant.
  TStockReport plain(2);
  EXPECT_TRUE(InActionSet(actPrint, plain.Actions));
  EXPECT_TRUE(InActionSet(actExport, plain.Actions));

  // Its export makes the workbook itself, without the window's export hook, with the title and
  // the column captions above the rows.
  bool hook = false;
  GridWindowHooks::ExportToExcel = [&](TGridCustomDataSet*, bool) { hook = true; };
  // The fixture does not reset this hook, so the case keeps the old one and puts it back right
  // after the export, before its lambda's local goes away.
  const auto show = DataToExcelHooks::ShowWorkbook;
  QString shown;
  DataToExcelHooks::ShowWorkbook = [&](const QUrl& Url) {
    shown = Url.toLocalFile();
    return true;
  };
  fund.GridTitle = QStringLiteral("Фонд: остатки");
  fund.ExportReport(3);
  DataToExcelHooks::ShowWorkbook = show;
  EXPECT_FALSE(hook);
  ASSERT_FALSE(shown.isEmpty());
  QFile book(shown);
  ASSERT_TRUE(book.open(QIODevice::ReadOnly));
  const TZipParts parts = UnzipPackage(book.readAll());
  // An open file cannot be deleted on Windows, so the book is closed before it is removed at the
  // end.
  book.close();
  // The title stands in a text box of the sheet's drawing, the captions and values in its cells.
  QString strings;
  for (const auto& part : parts)
    if (part.first == "xl/sharedStrings.xml" || part.first.startsWith("xl/drawings/")) strings += QString::fromUtf8(part.second);
  for (const QString& text : {QStringLiteral("Фонд: остатки"), QStringLiteral("Наименование"), QStringLiteral("Строка 1")})
    EXPECT_TRUE(strings.contains(text)) << text.toStdString() << " in " << strings.toStdString();
  QFile::remove(shown);
}

TEST_F(GridPPFormTest, ReportWindowPrintsItsTitleOnceAndTheFooterAfterTheLastRow) {
  // Enough rows for at least three pages, so that there is a middle page on which neither the
  // title nor the signature may appear.
  TStockReport report(120);
  P().PdfFileName = QDir(Temp.path()).filePath(QStringLiteral("report.pdf"));
  report.BtnPrint->trigger();
  const int pages = P().PageCount();
  ASSERT_GE(pages, 3);
  int rows = 0;
  for (int i = 0; i < pages; ++i) {
    const QStringList texts = Texts(Page(i));
    SCOPED_TRACE(i);
    EXPECT_EQ(texts.contains(QStringLiteral("ВЕДОМОСТЬ ОСТАТКОВ НА СКЛАДЕ")), i == 0);
    EXPECT_EQ(texts.contains(QStringLiteral("Кладовщик ____________")), i == pages - 1);
    // The last row and the signature must share the last page, and y grows downwards, so the
    // signature's larger y means that it stands below the row.
    if (i == pages - 1) {
      const auto last = FindText(Page(i), QStringLiteral("Строка 120"));
      const auto sign = FindText(Page(i), QStringLiteral("Кладовщик ____________"));
      ASSERT_TRUE(last && sign);
      EXPECT_GT(sign->At.y(), last->At.y());
    }
    rows += CountRows(texts);
  }
  // The sum over all pages equals the number of rows, so none was dropped or printed twice at a
  // page break.
  EXPECT_EQ(rows, 120);
  EXPECT_EQ(PdfToScreens(P().PdfFileName, QStringLiteral("report-window-print"), 1), pages);
  QFile::remove(P().PdfFileName);
}

// A treasury form's heading is designed wider than a landscape sheet between its margins, its
// codes column at the right: it is printed laid out to the first sheet, nothing of it on the
// next, and keeps its design for the window.
TEST_F(GridPPFormTest, ReportTitleDesignedWiderThanTheSheetPrintsOnTheFirstSheet) {
  // Thirty columns make the table run on to a second sheet, where a heading that was too wide
  // would show its right part.
  TStockReport report(3, 30);
  report.TitlePP->resize(1068, 60);
  auto* codes = new TprLabel(report.TitlePP, QStringLiteral("КОДЫ"));
  codes->SetAutoSize(false);
  // The label ends at 948 + 97 = 1045 and the next one at 764 + 280 = 1044, both near the right
  // edge of the 1068-pixel band.
  codes->setGeometry(948, 30, 97, 14);
  codes->SetAlignment(taCenter);
  auto* form = new TprLabel(report.TitlePP, QStringLiteral("Форма по ОКУД 0504071"));
  form->SetAutoSize(false);
  form->setGeometry(764, 44, 280, 14);
  form->SetAlignment(taRightJustify);
  P().PdfFileName = QDir(Temp.path()).filePath(QStringLiteral("wide-title.pdf"));
  report.BtnPrint->trigger();
  // Every word of each sheet stands between its margins (printer pixels in points).
  const TPrinterGeometry g = SystemPrinter().Geometry(QPageLayout::Landscape);
  // The margins are 1000 hundredths of a millimetre, that is 10 mm. Pixels become points by 72 /
  // DpiX, so at 600 dots per inch 600 pixels are 72 points. The checks below allow half a point
  // for rounding.
  const double left = (g.OffsetPixels.x() + LayoutUnitsToPrinterX(1000)) * 72.0 / g.DpiX;
  const double right = (g.OffsetPixels.x() + g.PagePixels.width() - LayoutUnitsToPrinterX(1000)) * 72.0 / g.DpiX;
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"[-0-9.]+\" xMax=\"([-0-9.]+)\" yMax=\"[-0-9.]+\">([^<]*)</word>"));
  // Splitting at "<page " leaves the document's head in piece 0, so piece i is sheet i and three
  // pieces mean two sheets.
  const QStringList pages =
      ::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), P().PdfFileName, QStringLiteral("-")}).split(QStringLiteral("<page "));
  ASSERT_GE(pages.size(), 3) << "two sheets at least";
  QStringList heading;
  for (int i = 1; i < pages.size(); ++i) {
    for (QRegularExpressionMatchIterator it = word.globalMatch(pages[i]); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      EXPECT_GE(m.captured(1).toDouble(), left - 0.5) << "sheet " << i << ": " << m.captured(3).toStdString();
      EXPECT_LE(m.captured(2).toDouble(), right + 0.5) << "sheet " << i << ": " << m.captured(3).toStdString();
      // The output has one entry per word, so the form's label is recognised by its number alone.
      // Each word must turn up once, on sheet 1.
      if (QStringList{QStringLiteral("КОДЫ"), QStringLiteral("0504071")}.contains(m.captured(3)))
        heading << QStringLiteral("%1:%2").arg(i).arg(m.captured(3));
    }
  }
  EXPECT_EQ(heading, (QStringList{QStringLiteral("1:КОДЫ"), QStringLiteral("1:0504071")}));
  // Fitting the heading to the sheet must leave no trace on the label, whose place and width in
  // the window are as designed.
  EXPECT_EQ(codes->geometry(), QRect(948, 30, 97, 14));
  EXPECT_FALSE(codes->FitWidth());
  QFile::remove(P().PdfFileName);
}

TEST_F(GridPPFormTest, WideListAsColumnGroupsCutColumnsAndByPageWidth) {
  struct Row {
    const char* Name;
    bool Cut;
    bool ByWidth;
  } rows[] = {{"wide-list-groups", false, false}, {"wide-list-cut", true, false}, {"wide-list-page-width", false, true}};
  QMap<QString, int> pageCounts;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TStockList list(200, 30);
    list.show();
    // The widths add up to 120 + 29 * 70 = 2150 pixels, far more than one sheet holds at full
    // size, so the three ways of handling the excess give different results.
    for (int c = 0; c < 30; ++c)
      list.Grid->AmbDBGridInterface()->SetColumnWidth(c, c == 0 ? 120 : 70);
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_TRUE(parms);
    parms->Title = QStringLiteral("Остатки по складам");
    parms->CutColumn = row.Cut;
    parms->ByPageWidth = row.ByWidth;
    parms->Pagination.Enabled = true;
    const QString file = QDir(Temp.path()).filePath(QString::fromLatin1(row.Name) + QStringLiteral(".pdf"));
    P().PdfFileName = file;
    list.PrintGrid(1);
    pageCounts[QString::fromLatin1(row.Name)] = PdfToScreens(file, QString::fromLatin1(row.Name), 2);
    // Every printed page carries the first column's rows; by page width all thirty captions fit.
    const QStringList first = Texts(Page(0));
    EXPECT_TRUE(first.contains(QStringLiteral("Строка 1")));
    // Fill numbers the captions from 1 after the name column, so "Кол29" is the last of thirty
    // columns. Split into groups, the first page ends before it.
    EXPECT_EQ(first.contains(QStringLiteral("Кол29")), row.ByWidth || row.Cut) << "a cut page is all the sheets' width";
    QFile::remove(file);
    list.hide();
  }
  // Fitting all columns to one page's width needs only as many pages as the rows take. The other
  // two ways repeat the rows over several sheets side by side and must come out longer.
  EXPECT_GT(pageCounts[QStringLiteral("wide-list-groups")], pageCounts[QStringLiteral("wide-list-page-width")]);
  EXPECT_GT(pageCounts[QStringLiteral("wide-list-cut")], pageCounts[QStringLiteral("wide-list-page-width")]);
}

#include "GridPPForm_test.moc"
