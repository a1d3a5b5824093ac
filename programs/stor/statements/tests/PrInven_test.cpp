// The band inventory statement printed from the statement's result window on the real test
// cluster: the print parameters asked and saved, the title page and the statement in one job,
// page footers, totals in words and the commission.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FakePrinterBackend.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltInvenForm.h"
#include "FormStorCfgInv.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "OfficeSkip.h"
#include "PgConnection.h"
#include "PrInven.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "ReportConfig.h"
#include "RepKart0504041.h"
#include "StorDef.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "OfficeSession.h"
#include "PrInvExStor.h"
#include "ScriptedPrompter.h"
#include "../../printforms/tests/StorPrintFixture.h"
#include "WorkbookRows.h"
#include "../../core/tests/StorArmStart.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

namespace {

using namespace prtest;

// Drives the inventory statement as a user would: the filter window is confirmed, a print item is
// picked in the result window, the parameters window is answered, and the output is read back.
// Print carries this whole path and returns the PDF's text, while the INV-3 tests take the
// workbook through XLPrintWorkbookHook instead. Both ways depend on static hooks that point into
// the fixture or into locals, so TearDown clears them. The expected totals follow from the few
// cards in FixtureSql plus the uniform items of AddLongStatement.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Workplace "W1" uses card file 1 (split by person, warehouse and account). Four cards of
// account 105.36 open on 1 January: paper at 10 (5 units, 50.01), board at 5 (sum only), glue
// (4 units, no sum) and a negative tape card that is left out. Cards 100.. are the long
// statement's: Count items of 1 unit at 2.00 on account 105.38.
class PrInvenTest : public stortest::StorPrintTest {
protected:
  // The workbook the next print sends to the printer, copied to File in the temporary folder.
  void KeepPrintedWorkbook(QString& File) {
    // The hook holds File by reference and stays set until it is replaced or TearDown runs, so
    // File must outlive the prints made meanwhile. An older copy is removed first because
    // QFile::copy does not overwrite, and the result of the copy is what the caller of the hook
    // gets back.
    XLPrintWorkbookHook = [this, &File](QWidget*, const QString& Printed, int, bool, TOfficeSession*) {
      File = Temp.filePath(QStringLiteral("inv3.xlsx"));
      QFile::remove(File);
      return QFile::copy(Printed, File);
    };
  }
  QString FixtureSql() const override {
    // The listed cards add up to 5+0+4=9 units and 50.01+5+0=55.01, the totals the tests look for.
    // Counting the tape card would give 8 and 45.01. The firm's name is updated on conflict,
    // unlike the other reference rows, because the title page is checked for it.
    return U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn; DELETE FROM AmbIniFile;"
             "INSERT INTO Firm (code, shifr, name) VALUES (1, 'С', 'ГБУ Центр снабжения') ON CONFLICT (code) DO UPDATE"
             " SET name = EXCLUDED.name;"
             "INSERT INTO reference (code, type, shifr, name) VALUES (9105, 'EDIZM', 'шт', 'штука') ON CONFLICT DO NOTHING;"
             "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES"
             " (9140, 'БУМ', 'Бумага', 0, '\\', ' '), (9141, 'КАР', 'Картон', 0, '\\', ' '),"
             " (9142, 'КЛЕ', 'Клей', 0, '\\', ' '), (9143, 'ЛЕН', 'Лента', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', 1, 1, 1, 1);"
             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
             "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Account, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum)"
             " VALUES (1, 1, 9140, 0, 1, '105.36', 'P1', 10, '2026-01-01', 5, 5, 50.01),"
             " (4, 1, 9141, 0, 1, '105.36', 'P1', 5, '2026-01-01', 0, 0, 5),"
             " (5, 1, 9142, 9105, 1, '105.36', 'P1', 0, '2026-01-01', 4, 4, 0),"
             " (6, 1, 9143, 0, 1, '105.36', 'P1', 10, '2026-01-01', -1, -1, -10);");
  }
  void SetUp() override {
    StorPrintTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be tested here before Section is used.
    if (HasFatalFailure()) return;
    Section->CardDefs().SetActive(true);
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentFirmCode(1);
    // The tests compare saved print parameters, even that they are still empty after a cancel, so
    // the settings are reset before each test. The configuration is removed before
    // InstallStorStatements runs, since the settings window test expects to find it afterwards.
    ResetStorRepCfg();
    RepCfgList().RemoveCfg(kInvenVedCfg);
    InstallStorStatements();
  }
  void TearDown() override {
    // Both hooks are static and would outlive the test with references to its objects, so they are
    // cleared before the base class takes the fixture down.
    XLPrintWorkbookHook = nullptr;
    TFFltInvenForm::OnResult = nullptr;
    StorPrintTest::TearDown();
  }
  void AddLongStatement(int Count) {
    // Item names may remain from an earlier call, hence the conflict clause. The cards have none:
    // a test that calls this twice deletes the cards from key 100 up in between. Each item adds 1
    // unit and 2.00, so 120 items add 120 units and 240.00.
    Admin->Exec(QStringLiteral("INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) SELECT 9200 + k, 'N' || k,"
                               " 'Item ' || k, 0, '\\', ' ' FROM generate_series(1, %1) k ON CONFLICT DO NOTHING;"
                               "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Account, Plan_Id, Cost, RestDate,"
                               " RestCntPac, RestCnt, RestSum) SELECT 100 + k, 1, 9200 + k, 0, 1, '105.38', 'P1', 2, '2026-01-01',"
                               " 1, 1, 2 FROM generate_series(1, %1) k;")
                    .arg(Count));
  }
  // The demo templates of the stock forms.
  void LoadDemoTemplates() {
    Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE Arm='STOR';") + AmbSchema::DemoScript(QStringLiteral("362_stor_templates.sql")));
  }
  // Composes statement No 7 on 1 June 2026, clicks the sub-item Kind of the print item Name in
  // the result window, answers the print parameters with Answer (nullptr: cancel) and returns
  // the printed text ("" when nothing was printed).
  QString Print(const char* Name, const QString& Kind, const std::function<void(TFormStorCfgInv*)>& Answer) {
    const QString pdf = Temp.filePath(QStringLiteral("inven.pdf"));
    // A missing file is how a print that produced nothing is recognised below, so a PDF left by an
    // earlier call must go first.
    QFile::remove(pdf);
    TFFltInvenForm form;
    form.show();
    form.eDate->SetDate(TDateTime::EncodeDate(2026, 6, 1));
    form.eNum->setText(QStringLiteral("7"));
    form.FltClear->Value = false;
    Dialogs = 0;
    QTimer answer;
    // The parameters window is modal and blocks the click that opens it, so it is answered from a
    // timer. Dialogs counts how often it appeared, which lets a test prove that it was asked once
    // or not at all.
    stortest::AnswerEachModal<TFormStorCfgInv>(answer, [&](TFormStorCfgInv* d) {
      ++Dialogs;
      EXPECT_EQ(d->windowTitle(), U("Параметры печати инвентаризационной ведомости"));
      EXPECT_EQ(d->BtnOk->text(), U("Печать"));
      if (!Answer) {
        d->close();
        return;
      }
      Answer(d);
      d->BtnOk->click();
    });
    // Called with the result window while the click on ButOk is being handled. The lambda refers
    // to locals of Print, so it is valid only during this call; the next Print replaces it and
    // TearDown clears it.
    TFFltInvenForm::OnResult = [&](TShowQueryForm* Result) {
      Items.clear();
      for (QAction* a : Result->nPrints->actions()) Items << a->text();
      // The print item is found by its object name, its sub-item by the visible text. If no
      // sub-item has the text Kind, nothing is triggered and no PDF appears.
      QAction* item = Result->findChild<QAction*>(QLatin1String(Name));
      EXPECT_NE(item, nullptr) << Name;
      if (item && item->menu())
        for (QAction* sub : item->menu()->actions())
          if (sub->text() == Kind) {
            // The file name and the timer are active just around the trigger, so that no other
            // output goes to the file and no other window is answered.
            Box.Printer()->PdfFileName = pdf;
            answer.start();
            sub->trigger();
            answer.stop();
            Box.Printer()->PdfFileName.clear();
          }
      // The close is queued so that this callback returns to the result window before the window
      // goes away.
      QMetaObject::invokeMethod(Result, [Result] { Result->close(); }, Qt::QueuedConnection);
    };
    // The compose, the result window and the print have to be over when this click returns,
    // because the PDF is looked for right after it.
    QTest::mouseClick(form.ButOk, Qt::LeftButton);
    if (!QFile::exists(pdf)) return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    if (Picture) {
      QProcess png;
      // The pages are drawn at 70 dpi for a person to look at; pdftoppm adds the page number to
      // the given name. The images are not compared with anything.
      png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), pdf,
                                             amb::test::screensFolder() + QStringLiteral("/stor_inven")});
      EXPECT_TRUE(png.waitForFinished(60000));
    }
    return QString::fromUtf8(text.readAllStandardOutput());
  }

  int Dialogs = 0;
  QStringList Items;
  bool Picture = false;
};

// Some values carry outer spaces on purpose: the tests expect the position to be saved trimmed,
// but the checker's name and the order number exactly as typed. The second member gets a name
// without a position, so the printed list must cope with "Сидоров С.С." alone.
void FillCommission(TFormStorCfgInv* D) {
  D->EBossDol->setText(U(" Директор "));
  D->EBossFIO->setText(U("Иванов И.И."));
  D->EDol[0]->setText(U("Бухгалтер"));
  D->EFIO[0]->setText(U("Петрова А.А."));
  D->EFIO[1]->setText(U("Сидоров С.С."));
  D->eRabFio->setText(U(" Кузнецов "));
  D->eNumPrik->setText(U(" 12-к"));
  D->eDatePrik->SetDate(TDateTime::EncodeDate(2026, 5, 25));
  D->eOsn->setText(U("приказа о проведении инвентаризации"));
  D->ENalich->setText(U("материальных запасов"));
  D->EMesto->setText(U("склад № 2"));
}

TEST_F(PrInvenTest, StatementWithTitlePageInOneJob) {
  Picture = true;
  const QString text = Print("nInvenVedTitPrint", U("Просмотр"), FillCommission);
  // The layout option pads the text with spaces and line breaks. Collapsing them lets a phrase
  // match even where the form wraps it.
  const QString flat = text.simplified();
  EXPECT_EQ(Dialogs, 1);
  // The band items stand first in the print menu.
  EXPECT_EQ(Items.value(0), U("Инвентаризационная ведомость"));
  EXPECT_EQ(Items.value(1), U("Инвентаризационная ведомость с тит. листом"));
  for (const QString& s :
       {U("ГБУ Центр снабжения"), U("01.06.2026 г."), U("Комиссия в составе Директор Иванов И.И., Бухгалтер Петрова А.А., Сидоров С.С."),
        U("на основании приказа о проведении инвентаризации"), U("произвела проверку наличия материальных запасов"),
        U("Место проверки склад № 2"), U("ПОДПИСКА"),
        U("Инвентаризационная опись и сличительная ведомость № 7 от 01 июня 2026г."), U("Бумага"), U("50,01"),
        U("Итого по описи: количество порядковых номеров Три"), U("Всего 9,000 55,01р"), U("ИТОГО 9,000 55,01р"),
        U("Председатель комиссии: Директор Иванов И.И."), U("Ответхранитель")})
    EXPECT_TRUE(flat.contains(s)) << s.toStdString() << "\n" << text.toStdString();
  // No warehouse, person or budget was given; the tape card's negative balance is not listed.
  for (const QString& s : {U("Склад:"), U("Подотчетник:"), U("Бюджет"), U("Лента")}) EXPECT_FALSE(flat.contains(s)) << s.toStdString();
  // The one page of lines ends with the summary: its page footer shows the page label only.
  EXPECT_FALSE(flat.contains(U("Итого по странице:"))) << text.toStdString();
  EXPECT_FALSE(flat.contains(U("а) количество порядковых номеров"))) << text.toStdString();
  // pdftotext ends each page with a form feed, so two of them mean two pages.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << "title page and one page of lines";
  // The label is matched with optional spaces around the number. With the title page left out of
  // the numbering, the page of lines is 1 and a 2 must not occur.
  EXPECT_TRUE(flat.contains(QRegularExpression(QStringLiteral("-\\s*1\\s*-")))) << "the title page does not count";
  EXPECT_FALSE(flat.contains(QRegularExpression(QStringLiteral("-\\s*2\\s*-")))) << text.toStdString();

  // What was saved: trimmed texts, who checked and the order number as typed, the date as text.
  const TStorRepCfg* cfg = StorRepCfg();
  // FillCommission typed this position with a space on either side, so the comparison shows the
  // trimming.
  EXPECT_EQ(cfg->MainDol(), U("Директор"));
  EXPECT_EQ(cfg->FioOf(2), U("Сидоров С.С."));
  EXPECT_EQ(cfg->RabFio(), U(" Кузнецов "));
  EXPECT_EQ(cfg->NumPrik(), U(" 12-к"));
  EXPECT_EQ(cfg->DatePrik(), QStringLiteral("25.05.2026"));
  EXPECT_EQ(StorInvTitRepCfg()->Mesto(), U("склад № 2"));
}

TEST_F(PrInvenTest, StatementWithoutTitleSavesNoTitleTextsAndCancelPrintsNothing) {
  // With no answer function the window is closed instead of confirmed. The dialog count separates
  // this from the case where the window never came up, which would give an empty text too.
  EXPECT_EQ(Print("nInvenVedPrint", U("Просмотр"), nullptr), QString());
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(StorRepCfg()->MainFIO(), QString()) << "cancel saves nothing";

  const QString text = Print("nInvenVedPrint", U("Просмотр"), FillCommission);
  EXPECT_TRUE(text.simplified().contains(U("Инвентаризационная опись и сличительная ведомость № 7"))) << text.toStdString();
  EXPECT_FALSE(text.contains(U("ПОДПИСКА")));
  EXPECT_EQ(StorRepCfg()->MainFIO(), U("Иванов И.И."));
  // FillCommission fills the order number and the place here as well, so empty values show that
  // the print without a title page did not save them.
  EXPECT_EQ(StorRepCfg()->NumPrik(), QString()) << "the order belongs to the title page";
  EXPECT_EQ(StorInvTitRepCfg()->Mesto(), QString());
}

TEST_F(PrInvenTest, LongStatementTotalsEveryPage) {
  // With the three listed fixture cards this makes 123 lines, 9+120=129 units and
  // 55.01+240.00=295.01.
  AddLongStatement(120);
  const QString text = Print("nInvenVedPrint", U("Просмотр"), FillCommission);
  const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  // Three pages are the least that give a page which is neither first nor last.
  ASSERT_GE(pages.size(), 3) << text.toStdString();
  int lines = 0;
  const QRegularExpression item(QStringLiteral("Item \\d+"));
  for (int i = 0; i < pages.size(); ++i) {
    // The fixture's three items do not match the pattern "Item" with a number, so they are counted
    // by name. The sum over the pages must reach 123, which catches a line lost or repeated at a
    // page break.
    const QString page = pages[i].simplified();
    const int onPage = int(page.count(item)) + (page.contains(U("Бумага")) ? 1 : 0) + (page.contains(U("Картон")) ? 1 : 0) +
                       (page.contains(U("Клей")) ? 1 : 0);
    lines += onPage;
    // Without a title page the labels start at 1 on the first sheet, hence the index plus one.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(i + 1)))) << page.toStdString();
    if (i + 1 < int(pages.size())) {
      // Every page but the last counts its own lines and totals its quantity.
      EXPECT_TRUE(page.contains(U("Итого по странице:"))) << i;
      EXPECT_TRUE(page.contains(U("а) количество порядковых номеров"))) << i;
      EXPECT_FALSE(page.contains(U("Итого по описи"))) << i;
    } else {
      EXPECT_FALSE(page.contains(U("Итого по странице:")));
      EXPECT_TRUE(page.contains(U("Итого по описи: количество порядковых номеров Сто двадцать три"))) << page.toStdString();
      EXPECT_TRUE(page.contains(U("ИТОГО 129,000 295,01р"))) << page.toStdString();
    }
  }
  EXPECT_EQ(lines, 123);
}

TEST_F(PrInvenTest, SettingsWindowOfTheConfiguration) {
  TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg);
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->LMargin, 1000);
  EXPECT_EQ(cfg->Caption, U("Инвентаризационная ведомость"));
  TFormRepCfgInvVed form;
  // Qt reports a child of an unshown window as not visible, so the form is shown first. The check
  // that ELMargin is visible proves that the hidden fields are hidden by choice.
  form.show();
  EXPECT_FALSE(form.EDocCount->isVisible());
  EXPECT_FALSE(form.ECountFromUser->isVisible());
  EXPECT_FALSE(form.EOrientation->isVisible());
  EXPECT_FALSE(form.PDateFmt->isVisible());
  EXPECT_TRUE(form.ELMargin->isVisible());
}

TEST_F(PrInvenTest, ParametersWindowPicture) {
  TFormStorCfgInv d;
  // The mode and the record are set before the fields are filled, so that the sample texts are the
  // last thing written to the window.
  d.SetModeAndRecord(actChange, d.GetRecord());
  FillCommission(&d);
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&d, amb::test::screensFolder() + QStringLiteral("/FormStorCfgInv.png")));
}

TEST_F(PrInvenTest, Inv3SheetsOfTwentyFiveLines) {
  LoadDemoTemplates();
  struct Case {
    const char* Name;
    int Extra;  // lines besides the three of the fixture
    bool Actual;
    QStringList Sheets;  // the "Лист" rows of the workbook in order
    const char* Totals;  // lines, quantity, sum, the sheet after the last
  };
  // A sheet takes 25 lines and the numbering starts at 2. With 22 extra items there are 25 lines,
  // 9+22=31 units and 55.01+44.00=99.01, and the number after the last sheet is 3. One more item
  // opens sheet 3 and gives 26, 32, 101.01 and 4.
  const Case cases[] = {
      {"25 lines fill sheet 2", 22, false, {U("Лист 2")}, "25|31|99.01|3"},
      {"line 26 alone on sheet 3, actual from accounting", 23, true, {U("Лист 2"), U("Лист 3")}, "26|32|101.01|4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the previous case's items, so that the totals count this case's alone.
    Admin->Exec(QStringLiteral("DELETE FROM storcard WHERE KeyCard >= 100"));
    AddLongStatement(c.Extra);
    QString file;
    KeepPrintedWorkbook(file);
    const bool actual = c.Actual;
    Print("nInvExc", U("Печать"), [actual](TFormStorCfgInv* D) {
      FillCommission(D);
      D->cbZap->setChecked(actual);
    });
    EXPECT_EQ(Items.value(2), U("Инвентаризационная опись № ИНВ-3"));
    ASSERT_FALSE(file.isEmpty());
    const QStringList title = prtest::SheetRows(file, 0);
    EXPECT_TRUE(title.contains(U("ИНВЕНТАРИЗАЦИОННАЯ ОПИСЬ № 7 от 01.06.2026"))) << title.join(QLatin1Char('\n')).toStdString();
    // The two spaces after the number sign are expected: the order number was typed with a leading
    // space and is saved that way.
    EXPECT_TRUE(title.contains(U("Основание для проведения инвентаризации: приказ №  12-к от 25.05.2026")))
        << title.join(QLatin1Char('\n')).toStdString();
    const QStringList rows = prtest::SheetRows(file, 1);
    QStringList sheets;
    for (const QString& r : rows)
      if (r.startsWith(U("Лист "))) sheets << r;
    EXPECT_EQ(sheets, c.Sheets);
    // The last line: its number, the actual columns by the flag, the accounting ones.
    const QString last = QString::number(c.Extra + 3) + U("|105.38|Item ");
    // The search text holds the line number and the account, for example "25|105.38|Item ", and
    // stops before the item's own number. The iterator is checked against the end before it is
    // used.
    const auto line = std::find_if(rows.begin(), rows.end(), [&](const QString& r) { return r.startsWith(last); });
    ASSERT_NE(line, rows.end()) << rows.join(QLatin1Char('\n')).toStdString();
    // The row ends with the price, the actual quantity and sum, then the accounting quantity and
    // sum. With the flag set the actual pair repeats 1 and 2, otherwise it is 0 and 0.
    EXPECT_TRUE(line->endsWith(c.Actual ? QStringLiteral("|2|1|2|1|2") : QStringLiteral("|2|0|0|1|2"))) << line->toStdString();
    // Takes what follows each heading in the order of the rows, so the four values join to a text
    // such as 25|31|99.01|3. The heading "Лист|" with a bar does not match the "Лист 2" rows
    // collected above.
    QStringList totals;
    for (const QString& r : rows)
      for (const char* head : {"порядковых номеров|", "количество единиц|", "на сумму, руб.|", "Лист|"})
        if (r.startsWith(U(head))) totals << r.mid(U(head).size());
    EXPECT_EQ(totals.join(QLatin1Char('|')), QString::fromLatin1(c.Totals))
        << rows.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(PrInvenTest, Inv3WithoutTemplateOrLines) {
  Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE Arm='STOR'"));
  {
    // The prompter lives in its own block, so its scripted answer does not reach the second half
    // of the test.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    Print("nInvExc", U("Печать"), FillCommission);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
    EXPECT_EQ(Dialogs, 0) << "no parameters asked without a template";
  }

  // An empty statement: no sheets of lines, empty totals.
  LoadDemoTemplates();
  Admin->Exec(QStringLiteral("DELETE FROM storcard"));
  QString file;
  KeepPrintedWorkbook(file);
  Print("nInvExc", U("Печать"), FillCommission);
  // A statement without cards must still produce a workbook; the checks below are about its
  // content.
  ASSERT_FALSE(file.isEmpty());
  const QStringList rows = prtest::SheetRows(file, 1);
  for (const QString& r : rows) EXPECT_FALSE(r.contains(QStringLiteral("105.3"))) << r.toStdString();
  // The list is searched for a whole row, so a heading found alone means that no value stands
  // beside it.
  EXPECT_TRUE(rows.contains(U("порядковых номеров"))) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(rows.contains(U("Лист"))) << rows.join(QLatin1Char('\n')).toStdString();
}

// INV-3 of 26 lines as the printer gets it, for a person to look at (needs the office program).
TEST_F(PrInvenTest, Inv3AsPdfAndPicture) {
  AMB_SKIP_WITHOUT_OFFICE();
  LoadDemoTemplates();
  AddLongStatement(23);
  QString file;
  KeepPrintedWorkbook(file);
  Print("nInvExc", U("Печать"), FillCommission);
  ASSERT_FALSE(file.isEmpty());
  const QString pdf = Temp.filePath(QStringLiteral("inv3.pdf"));
  // Converts the captured copy, which the hook has put into the temporary folder by now.
  XLConvertWorkbook(file, pdf);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString shown = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const QString& s : {U("ИНВЕНТАРИЗАЦИОННАЯ ОПИСЬ № 7 от 01.06.2026"), U("Лист 3"), U("Item 9")})
    EXPECT_TRUE(shown.contains(s)) << s.toStdString() << "\n" << shown.toStdString();
  QProcess png;
  // Draws just the second page of the PDF; the singlefile option keeps the page number out of the
  // picture's name.
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("2"),
                                         QStringLiteral("-l"), QStringLiteral("2"), QStringLiteral("-singlefile"), pdf,
                                         amb::test::screensFolder() + QStringLiteral("/stor-inv3")});
  EXPECT_TRUE(png.waitForFinished(60000));
}

}  // namespace
