// The print forms of stock documents on the real test cluster: the print menus the type's
// variants give, the invoice variant, and the PDF texts of each form for one fixture document.
#include "StorPrintFixture.h"
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "BillPrint.h"
#include "PreviewForm.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "FakePrinterBackend.h"
#include "Firm.h"
#include "FormStorDoc.h"
#include "FormFirmCode.h"
#include "AmbFldRefLookup.h"
#include "GridStorDoc.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrNaklForm.h"
#include "PrStorForms.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "StorDef.h"
#include "StorPrintMenu.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLWorkbook.h"
#include "PayInform.h"
#include "AmbDBGrid.h"
#include "WorkbookRows.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

using namespace prtest;

// The literals here hold Cyrillic text, so they are decoded explicitly as UTF-8. The result then
// does not depend on the locale or the 8-bit default of the machine running the tests.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Document 501 of type 21: paper 10 × 12.50 and board 4 × 25.00, a delivery fee of 25.00 and a
// document tax of 20 % (50.00); documents 502..505 copies of its header for the act's series.
// Document 506: two untaxed lines summing to 0 under a document tax of 5.00. Document 507 names
// only its supplier, no source person nor warehouse. The unit is kept by its code, name and
// symbol: the forms print its symbol.
const char* const kFixture =
    "TRUNCATE stordocdef, storplace, stordoc, storlsn, storlst, storlsf, BillRefs, bill, listblc;"
    "DELETE FROM AmbIniFile;"
    "INSERT INTO Firm (code, shifr, name, OKPO) VALUES (1, 'С', 'ГБУ Центр снабжения', '12345678') ON CONFLICT (code) DO UPDATE"
    " SET name = EXCLUDED.name, OKPO = EXCLUDED.OKPO;"
    "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (901, '1', 'Петров', 'Петр', 'Петрович'),"
    " (902, '2', 'Сидорова', 'Анна', 'Ивановна') ON CONFLICT DO NOTHING;"
    "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (7, 'ед.изм.', '796', 'Штука', 'шт') ON CONFLICT DO NOTHING;"
    "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm) VALUES (40, 'БУМ', 'Бумага', 0, '\\', ' ', 7),"
    " (41, 'КАР', 'Картон', 0, '\\', ' ', 7) ON CONFLICT DO NOTHING;"
    "INSERT INTO Fee (keyFee, shifr, name) VALUES (1, 'Д', 'Доставка') ON CONFLICT DO NOTHING;"
    "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst, prtdefs) VALUES"
    " (21, 'Отпуск на сторону', 1, 0, 1, 1, '!4;!0;');"
    "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 21);"
    "INSERT INTO stordoc (KeyDoc, DefCode, Place, NumReg, DateReg, NumDem, DateDem, RspSrc, RspDst, Osn, Comm, NlgType, SumDst)"
    " SELECT k, 21, 'W1', k::text, '2026-03-05', 'Н-15', '2026-03-01', 902, 901, 'Договор 3', 'Срочно', 0, 300"
    " FROM generate_series(501, 506) k;"
    "INSERT INTO Firm (code, shifr, name) VALUES (2, 'БТ', 'ООО Бумторг') ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name;"
    "INSERT INTO stordoc (KeyDoc, DefCode, Place, NumReg, DateReg, SprSrc, CodeSrc, RspDst, NlgType, SumDst)"
    " VALUES (507, 21, 'W1', '507', '2026-03-06', 1, 2, 901, 0, 0);"
    "INSERT INTO storlsn (DocCode, NomSrc, NomDst, PacSrc, PacDst, CPacSrc, CntPac, CostSrc, CostDst, SumSrc, SumDst, SumProv,"
    " AccSrc, AccDst, PersNlg) VALUES"
    " (501, 40, 40, 7, 7, 10, 10, 12.5, 12.5, 125, 125, 125, '105.36', '401.20', 0),"
    " (501, 41, 41, 7, 7, 4, 4, 25, 25, 100, 100, 100, '105.36', '401.20', 0),"
    " (506, 40, 40, 7, 7, 1, 1, 10, 10, 10, 10, 10, '105.36', '401.20', 0),"
    " (506, 41, 41, 7, 7, 1, 1, -10, -10, -10, -10, -10, '105.36', '401.20', 0);"
    "INSERT INTO storlsn (DocCode, NomSrc, NomDst, PacSrc, PacDst, CPacSrc, CntPac, CostSrc, CostDst, SumSrc, SumDst, SumProv)"
    " SELECT k, 40, 40, 7, 7, 1, 1, 5, 5, 5, 5, 5 FROM generate_series(502, 505) k;"
    "INSERT INTO storlsf (DocCode, LsnCode, FeeCode, Operation, Argument, SumAll, PersNlg) VALUES (501, 0, 1, '=', 25, 25, 0);"
    "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll, ForLsf) VALUES (501, 0, 1, '%', 20, 50, 0),"
    " (506, 0, 1, '=', 5, 5, 0);";

// Ties the shared print environment to document type 21. A test sets the variants text or a report
// configuration, prints through PrintByReportNo or a menu action inside PdfOf, and searches the
// PDF's text. Configurations, the current firm and the StorPrintBill hook are reachable from
// outside the fixture object, so SetUp gives them known values and TearDown puts the hook back.
class StorPrintFormsTest : public stortest::StorPrintTest {
protected:
  // The base SetUp runs this SQL before it opens the print environment, so the section starts with
  // these rows in place. The document tables are truncated first. Firms, employees, units and
  // materials are not, which is why their inserts carry ON CONFLICT and can run before every test.
  QString FixtureSql() const override { return U(kFixture); }
  void SetUp() override {
    StorPrintTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, not this one. Without this
    // check the next line would go through a Section that may still be null.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Section->IsUsed());
    ASSERT_NE(Type21(), nullptr);
    // Firm 1 is the organisation the fixture inserts. With code 0 the forms naming the
    // organisation would open the window that asks for it, as OrganisationIsAskedForOnce shows.
    SetCurrentFirmCode(1);
    ResetStorRepCfg();
    // The order is forgotten through the class, not through a form object, so what one test typed
    // for the write-off act cannot answer the window of the next.
    TprActSpForm::ForgetOrder();
    InstallStorPrintForms();
    // Tests raise DocCount to 2 for single reports. Putting every configuration back to one copy
    // keeps the text counts of a test independent of the tests run before it.
    for (int i = 0; i < RepCfgList().Count(); ++i) {
      RepCfgList().Items(i)->CountFromUser = false;
      RepCfgList().Items(i)->DocCount = 1;
    }
  }
  void TearDown() override {
    // InvoiceVariantPrintsTheNewestLinkedBill replaces this hook with a lambda that refers to a
    // local variable. It has to be put back here, where it also happens after a failed assertion,
    // or a later call would write to a variable that no longer exists. The cast names the exact
    // signature to take.
    StorPrintBill = static_cast<bool (*)(int, bool, bool)>(PrintBillSchFac);
    StorPrintTest::TearDown();
  }
  // Looked up anew at each call and null when the section has no type 21. SetUp asserts that it is
  // found, so tests may use the result directly.
  TStorDocType* Type21() { return Section->DocDefs().FindDoc(21); }
  // Changes the text on the type's record and builds nothing. Menus have to be built, or the
  // windows given their type, after this call to show the new variants.
  void SetPrtDefs(const QString& Text) { Type21()->Record()->FieldByName(QStringLiteral("prtdefs"))->SetAsString(Text); }

  // The text of the PDF the prints in Body write, blanks run together.
  QString PdfOf(const std::function<void()>& Body, const QString& Png = QString()) {
    const QString pdf = Temp.filePath(QStringLiteral("print.pdf"));
    // Each call reuses the same file name. With the old file removed, a print that writes nothing
    // gives an empty text instead of the previous call's pages.
    QFile::remove(pdf);
    Box.Printer()->PdfFileName = pdf;
    // The batch gathers all prints made by Body into one PDF, so a test can print several
    // documents or forms and count their texts together. The file is read only after EndBatch.
    Box.Printer()->BeginBatch();
    Body();
    Box.Printer()->EndBatch();
    // An empty name stops later prints outside this function from being directed to the same PDF.
    Box.Printer()->PdfFileName.clear();
    QProcess text;
    // The layout option keeps the cells of a table row on one text line, which the line-number
    // patterns of the requisition test need. The final dash sends the text to standard output,
    // where it is read below.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    if (!Png.isEmpty()) {
      QProcess png;
      // Draws page 1 alone at 80 dpi into the screens folder. The single-file option leaves the
      // page number out of the name, so Png names the picture exactly, apart from its extension.
      // No test compares the picture.
      png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                             amb::test::screensFolder() + QStringLiteral("/") + Png});
      EXPECT_TRUE(png.waitForFinished(60000));
    }
    return QString::fromUtf8(text.readAllStandardOutput());
  }
  // Trims the ends and turns each run of blanks and line breaks into one space, so table cells can
  // be searched as one phrase: "Бумага", wide gap, "шт" becomes "Бумага шт". Line starts are lost,
  // so patterns anchored to a line need the raw text.
  static QString Flat(const QString& S) { return S.simplified(); }
};

// The captions of a built item: its own Tag when plain, its submenu's entries otherwise.
QStringList Built(QAction* Item) {
  // A single variant normally sits on the item itself and several become a submenu. "!4;"
  // therefore reads as "Tag 4", while "!4;!0;" reads as "Накладная 4" and "Фактура 0".
  if (!Item->menu()) return {QStringLiteral("Tag ") + QString::number(Item->property("Tag").toInt())};
  QStringList out;
  for (QAction* a : Item->menu()->actions()) out << a->text() + QStringLiteral(" ") + QString::number(a->property("Tag").toInt());
  return out;
}

// Each case gives a variants text, the menu expected from it and whether a message comes up. An
// unknown number such as 99 is passed over between known ones, but in first place it leaves the
// item at -1. Text that is no number, "!x;", also ends at -1 and shows the message.
TEST_F(StorPrintFormsTest, PrintMenuFollowsTheVariantsText) {
  const struct {
    const char* PrtDefs;
    QStringList Expected;
    bool Message;
  } cases[] = {
      {"", {U("Tag -1")}, false},
      {"!4;!0;", {U("Накладная 4"), U("Фактура 0")}, false},
      {"!4;", {U("Tag 4")}, false},
      {"!99;!4;", {U("Tag -1")}, false},
      {"!4;!99;!0;", {U("Накладная 4"), U("Фактура 0")}, false},
      {"!x;", {U("Tag -1")}, true},
      // A build replaces what the previous one made.
      {"!1;", {U("Tag 1")}, false},
  };
  // One item goes through all the cases on purpose: a submenu left over from "!4;!99;!0;" would
  // show up in the result of the "!x;" case after it.
  QAction item(U("Печать документа"));
  int clicked = -2;
  for (const auto& c : cases) {
    amb::test::ScriptedPrompter prompter;
    if (c.Message) prompter.Answer(IDOK);
    SetPrtDefs(QString::fromLatin1(c.PrtDefs));
    BuildPrintMenu(Type21(), {&item}, {[&](QAction* A) { clicked = A->property("Tag").toInt(); }});
    EXPECT_EQ(Built(&item), c.Expected) << c.PrtDefs;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{U("Ош. в описателе возможных вариантов печати.")} : QStringList()) << c.PrtDefs;
  }
  // No variant has the tag -2, so the 1 expected below can only come from the trigger that
  // follows.
  clicked = -2;
  item.trigger();
  EXPECT_EQ(clicked, 1) << "only the last build's handler runs";
}

TEST_F(StorPrintFormsTest, JournalAndDocumentWindowPrintTheirVariants) {
  SetPrtDefs(U("!4;"));
  // The journal opens on the current period of the current chart.
  Admin->Exec(U("UPDATE stordoc SET DateReg = current_date, Plan_Id = '' WHERE KeyDoc = 501; DELETE FROM stordoc WHERE KeyDoc > 501;"));
  // The rows were redated to today and the other documents deleted above, so 501 is the only
  // fixture document the journal can stand on when its print action runs.
  TGridStorDoc journal;
  journal.AskFilter = false;
  journal.SetDocType(21);
  std::unique_ptr<TFldsRec> rec(journal.CreateRecord());
  journal.SetRecord(rec.get());
  ASSERT_TRUE(journal.NPrintDoc && journal.NPrintDoc->isVisible());
  EXPECT_EQ(journal.NPrintDoc->text(), U("Печать документа"));
  EXPECT_EQ(journal.NPrintSelDocs->property("Tag").toInt(), 4);
  journal.show();
  journal.Reopen();
  QApplication::processEvents();
  const QString text = PdfOf([&] { journal.NPrintDoc->trigger(); });
  EXPECT_TRUE(Flat(text).contains(U("Накладная № 501"))) << text.toStdString();

  // The edit window's button opens the variants as a menu.
  SetPrtDefs(U("!4;!0;"));
  // The variants text was changed to two entries before this window got its type, so its button
  // carries a menu. With the single "!4;" of the journal part, the tag stood on the action itself.
  TFormStorDoc doc;
  doc.SetDocType(Type21());
  EXPECT_TRUE(doc.BtnPrint->isVisibleTo(&doc));
  ASSERT_NE(doc.BtnPrint->menu(), nullptr);
  EXPECT_EQ(doc.BtnPrint->menu()->actions().value(1)->text(), U("Фактура"));
}

TEST_F(StorPrintFormsTest, InvoiceVariantPrintsTheNewestLinkedBill) {
  int printed = 0;
  // Stands in for the bill print and only records the key it is given. The test thereby checks
  // which bill is chosen without printing one.
  StorPrintBill = [&](int Key, bool, bool) {
    printed = Key;
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The fixture empties BillRefs, so document 501 has no linked bill yet: the call shows the
  // message, returns false and never reaches the hook.
  EXPECT_FALSE(PrintByReportNo(2, 501, true, true));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Печать возможна только по созданным Счет-фактурам.")});
  Admin->Exec(U("INSERT INTO bill (keybill, NumReg) VALUES (71, '1'), (72, '2');"
                "INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (71, 'StorDoc', 501), (72, 'stordoc', 501), (73, 'stordoc', 502);"));
  // Bills 71 and 72 are both linked to 501, and the higher key, 72, has to reach the hook.
  EXPECT_TRUE(PrintByReportNo(2, 501, true, true));
  EXPECT_EQ(printed, 72);
  // The newest link's bill is gone: nothing is printed.
  prompter.Answer(IDOK);
  // Still 72 from the call before, so it is cleared to show that the hook is not called. The only
  // link of 502 names bill 73, which has no row in bill.
  printed = 0;
  EXPECT_FALSE(PrintByReportNo(2, 502, true, true));
  EXPECT_EQ(printed, 0);
}

TEST_F(StorPrintFormsTest, InvoiceTypeDocumentAndRequisitionInTwoCopies) {
  // The total on this form is that of the material lines alone: 125.00 + 100.00 = 225.00, without
  // the delivery fee of 25.00 or the tax of 50.00.
  const QString fact = Flat(PdfOf([] { PrintByReportNo(0, 501, true, true); }));
  for (const QString& s : {U("Фактура № 501 от 05 марта 2026г."), U("ГБУ Центр снабжения"), U("Петров Петр Петрович"),
                           U("Бумага шт 10 12,50 125,00"), U("Итого: 225,00"), U("Дополнение Срочно")})
    EXPECT_TRUE(fact.contains(s)) << s.toStdString() << "\n" << fact.toStdString();

  // Report 1 takes its number of copies from the "InMove" configuration. Both copies go into the
  // one PDF, so each expected text has to occur twice.
  RepCfgList().CfgByName(U("InMove"))->DocCount = 2;
  const QString req = PdfOf([] { PrintByReportNo(1, 501, true, true); });
  EXPECT_EQ(Flat(req).count(U("Требование № 501")), 2) << req.toStdString();
  // The patterns look for the row number at the start of a line, so they run on the raw text and
  // not on Flat's. If numbering ran on into the second copy, its rows would be 3 and 4, and the
  // check for a row 3 would fail.
  const QRegularExpression first(QStringLiteral("(^|\\n)\\s*1\\s+") + U("Бумага"));
  const QRegularExpression second(QStringLiteral("(^|\\n)\\s*2\\s+") + U("Картон"));
  EXPECT_EQ(req.count(first), 2) << "each copy numbers from 1\n" << req.toStdString();
  EXPECT_EQ(req.count(second), 2) << req.toStdString();
  EXPECT_FALSE(req.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*3\\s+")))) << req.toStdString();
}

TEST_F(StorPrintFormsTest, WriteOffActSeriesAsksOnce) {
  int dialogs = 0;
  QTimer answer;
  // The window opens inside the print call and blocks it, so it must be answered from a timer.
  // Each window is given to the lambda once, which makes dialogs a count of windows and not of
  // timer ticks.
  stortest::AnswerEachModal<TFormStorCfgActSp>(answer, [&](TFormStorCfgActSp* d) {
    ++dialogs;
    EXPECT_EQ(d->windowTitle(), U("Параметры печати "));
    EXPECT_EQ(d->BtnOk->text(), U("Печать"));
    EXPECT_TRUE(d->PanelPrik->isVisibleTo(d));
    d->ENumPrik->setText(QStringLiteral("17-к"));
    d->EDatePrik->setText(QStringLiteral("12.02.2026"));
    d->EDol[0]->setText(U("Завхоз"));
    d->EFIO[0]->setText(U("Иванов И.И."));
    d->BtnOk->click();
  });
  answer.start();
  const QString act = Flat(PdfOf([] {
    // Only the first document of the series is printed with the flag set. The other four reuse the
    // order and signatories typed into the first window, so five acts need one answer.
    bool first = true;
    for (int key = 501; key <= 505; ++key) {
      EXPECT_TRUE(PrintByReportNo(3, key, false, first)) << key;
      first = false;
    }
  }));
  answer.stop();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(act.count(U("на списание материальных ценностей")), 5) << act.toStdString();
  EXPECT_EQ(act.count(QStringLiteral("17-к")), 5) << act.toStdString();
  // The fixture's documents are all dated in March, so "февраля" can only come from the order's
  // date, 12.02.2026, printed with its month in words.
  EXPECT_EQ(act.count(U("февраля")), 5) << act.toStdString();
  EXPECT_TRUE(act.contains(U("/ Иванов И.И. /"))) << act.toStdString();
  // What was typed is also kept in the settings object, not just on the printed acts.
  EXPECT_EQ(StorRepCfg()->NumPrik(), QStringLiteral("17-к"));
  EXPECT_EQ(StorRepCfg()->DatePrik(), QStringLiteral("12.02.2026"));
}

TEST_F(StorPrintFormsTest, WaybillSharesTheDocumentTax) {
  // The document tax of 50.00 is spread over the lines and the fee by their sums. The base is 125
  // + 100 + 25 = 250, so paper gets 50 × 125 / 250 = 25.00, board 20.00 and delivery 5.00.
  // Materials carry 45.00 of tax and total 270.00, and the whole document comes to 300.00.
  const QString text = PdfOf([] { PrintByReportNo(4, 501, true, true); }, QStringLiteral("stor_waybill"));
  const QString flat = Flat(text);
  for (const QString& s : {U("Накладная № 501 от 05 марта 2026г."), U("Кому Петров Петр Петрович"), U("Основание Договор 3"),
                           U("Бумага шт 10 10 12,50 125,00 20% 25,00 150,00"), U("Картон шт 4 4 25,00 100,00 20% 20,00 120,00"),
                           U("Итого по материалам 225,00 45,00 270,00"), U("Доставка 25,00 20% 5,00 30,00"),
                           U("Итого: 250,00 50,00 300,00"), U("Триста рублей 00 копеек")})
    EXPECT_TRUE(flat.contains(s)) << s.toStdString() << "\n" << text.toStdString();
  // The sheet's order matters too: the material rows, then their subtotal, then the fees.
  EXPECT_LT(flat.indexOf(U("Картон")), flat.indexOf(U("Итого по материалам")));
  EXPECT_LT(flat.indexOf(U("Итого по материалам")), flat.indexOf(U("Доставка")));
}

// "От кого" names the source person or warehouse where the document has one, else the party it
// comes from.
TEST_F(StorPrintFormsTest, SenderOfTheWaybillAndTheInvoiceTypeDocument) {
  // Document 501 has source person 902, so her full name is printed. Document 507 has no person
  // but names firm 2 as its source, so the firm's name takes the place. The trailing "Кому" in
  // each expected text shows that nothing else stands between sender and receiver.
  const struct {
    int Report, Key;
    const char* Sender;
  } cases[] = {
      {4, 501, "От кого Сидорова Анна Ивановна Кому"},
      {4, 507, "От кого ООО Бумторг Кому"},
      {0, 501, "От кого Сидорова Анна Ивановна Кому"},
      {0, 507, "От кого ООО Бумторг Кому"},
  };
  for (const auto& c : cases) {
    const QString text = Flat(PdfOf([&] { PrintByReportNo(c.Report, c.Key, true, true); }));
    EXPECT_TRUE(text.contains(U(c.Sender))) << c.Report << "/" << c.Key << "\n" << text.toStdString();
  }
}

// A workstation without its legal entity is asked for it before a form that names it prints;
// the choice is kept, and a cancelled choice prints nothing.
TEST_F(StorPrintFormsTest, OrganisationIsAskedForOnce) {
  SetCurrentFirmCode(0);
  // The handler is set before printing because the window is modal and the print call does not
  // return until it closes. Cancelling must make the print return false and leave the firm code at
  // 0.
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormFirmCode*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    form->BtnCancel->click();
  });
  EXPECT_FALSE(PrintByReportNo(4, 501, true, true));
  EXPECT_EQ(CurrentFirmCode(), 0);
  int asked = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormFirmCode*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    ++asked;
    form->EFirmCode->SetKeyValue(Variant(1));
    form->BtnOk->click();
  });
  // Two different forms are printed in a row. The first asks for the firm and the second finds
  // code 1 already set. Their captions differ, "организации" on one and "учреждения" on the other,
  // so both texts together prove that both forms printed.
  const QString text = Flat(PdfOf([] {
    PrintByReportNo(4, 501, true, true);
    PrintByReportNo(0, 501, true, true);
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CurrentFirmCode(), 1);
  EXPECT_TRUE(text.contains(U("Наименование организации ГБУ Центр снабжения"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U("Наименование учреждения ГБУ Центр снабжения"))) << text.toStdString();
}

TEST_F(StorPrintFormsTest, Form0315007CountsEachCopy) {
  // The signatories are fields of this derived configuration, so the general one from the list has
  // to be cast. A wrong name or type stops the test here.
  auto* cfg = dynamic_cast<TRepCfgNaklMatOut*>(RepCfgList().CfgByName(U("NaklMatOut")));
  ASSERT_NE(cfg, nullptr);
  cfg->GlBuh = U("Кузнецова Мария Петровна");
  cfg->DocCount = 2;
  const QString flat = Flat(PdfOf([] { PrintByReportNo(5, 501, true, true); }));
  // This form is headed by the document's own number, Н-15 from NumDem, where the waybill prints
  // the register number 501.
  EXPECT_EQ(flat.count(U("НАКЛАДНАЯ № Н-15")), 2) << flat.toStdString();
  // Counters have to start again with each copy: running on, the second copy would say 4. The
  // names counted are the two materials. The delivery fee is not one of them, though its 25.00 is
  // in the 250.00 checked next, beside the quantity 10 + 4 = 14.
  EXPECT_EQ(flat.count(U("Всего отпущено 2 наименований")), 2) << "per copy\n" << flat.toStdString();
  EXPECT_EQ(flat.count(QStringLiteral("14 X 250,00 50,00 300,00")), 2) << flat.toStdString();
  for (const QString& s : {U("0315007"), QStringLiteral("12345678"), U("ГБУ Центр снабжения"), U("/ Кузнецова М. П. /"),
                           U("Триста рублей 00 копеек"), U("Примечание Срочно")})
    EXPECT_TRUE(flat.contains(s)) << s.toStdString() << "\n" << flat.toStdString();

  // Without taxes the tax cells print blank under their crossing lines, and the tax in words
  // is left out.
  const QString untaxed = Flat(PdfOf([] { PrintByReportNo(5, 502, true, true); }));
  EXPECT_TRUE(untaxed.contains(U("Бумага БУМ шт 1 1 5,00 5,00 5,00"))) << untaxed.toStdString();
  EXPECT_FALSE(untaxed.contains(U("в т.ч. НДС"))) << untaxed.toStdString();
  EXPECT_TRUE(flat.contains(U("в т.ч. НДС Пятьдесят рублей 00 копеек"))) << flat.toStdString();
  // Crossing lines are drawn and leave no text in the PDF, so the form is driven by hand here. Its
  // queries are opened first, since the BeforePrint handlers work on the current document's rows,
  // and then title, detail and footer run in print order.
  TPrint0315007 form;
  form.SetDocKey(502);
  form.TitleQR->Open();
  form.DetailQR->Open();
  form.TitlePP->BeforePrint(*form.TitlePP);
  form.DetailPP->BeforePrint(*form.DetailPP);
  form.FooterPP->BeforePrint(*form.FooterPP);
  // Visibility is asked relative to the form because the form itself is never shown; plain
  // isVisible would be false for every label.
  EXPECT_TRUE(form.LSumNds0->isVisibleTo(&form));
  EXPECT_TRUE(form.LAllSumNds0->isVisibleTo(&form));
  EXPECT_FALSE(form.LNdsProp->isVisibleTo(&form));
}

TEST_F(StorPrintFormsTest, WaybillOfRowsSummingToZeroStillPrints) {
  // The untaxed rows sum to 0 under a tax of 5.00: the shares stay empty.
  const QString flat = Flat(PdfOf([] {
    EXPECT_TRUE(PrintByReportNo(4, 506, true, true));
    EXPECT_TRUE(PrintByReportNo(5, 506, true, true));
  }));
  EXPECT_TRUE(flat.contains(U("Бумага шт 1 1 10,00 10,00 0,00 10,00"))) << flat.toStdString();
  EXPECT_TRUE(flat.contains(U("Всего отпущено 2"))) << flat.toStdString();
}

}  // namespace

namespace {

// An Excel form whose one cell is the document's number.
QByteArray NumberTemplate() {
  // The library writes the workbook to disk only on workbook_close, so the file is read after that
  // and before the temporary folder disappears on return. A file that cannot be opened gives an
  // empty array.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("form.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  worksheet_write_string(ws, 0, 0, "{@Num}", nullptr);
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The journal of the stock invoices (kind 21) shown on its record, without the filter.
void ShowInvoiceJournal(TGridStorDoc& Journal, std::unique_ptr<TFldsRec>& Rec) {
  // The caller keeps the record in Rec because the journal gets only a raw pointer to it and goes
  // on using it after this function returns.
  Journal.AskFilter = false;
  Journal.SetDocType(21);
  Rec.reset(Journal.CreateRecord());
  Journal.SetRecord(Rec.get());
  Journal.show();
  Journal.Reopen();
  QApplication::processEvents();
}

TEST_F(StorPrintFormsTest, ExcelFormPrintsTheRowsOfItsWindow) {
  Admin->Exec(U("UPDATE stordoc SET DateReg = current_date, Plan_Id = '' WHERE KeyDoc IN (501, 502); DELETE FROM stordoc WHERE KeyDoc > 502;"
                "DELETE FROM XLReportHdr;"));
  TGridStorDoc journal;
  std::unique_ptr<TFldsRec> rec;
  ShowInvoiceJournal(journal, rec);

  QStringList printed;
  // Takes the place of sending the workbook to a printer. The file is opened inside the hook, and
  // the first cell, where the template has {@Num}, tells which document was printed.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    TXLWorkbook book;
    book.LoadFromFile(File);
    printed << book.CellString(book.SheetXml(0).child("worksheet").child("sheetData").child("row").child("c"));
    return true;
  };
  // Each click uses a fresh report and menu item. The callback is run for each document printed
  // and sets its number as the parameter: kind 1 prints the current row, kind 5 the rows of the
  // window, here 501 and 502.
  const auto click = [&](int Kind) {
    TXLObjectSimple report;
    report.Arm = QStringLiteral("STOR");
    report.SetReportName(U("Тестовая форма"));
    TRepMenuItem item;
    item.Kind = Kind;
    StorExcelFormClick(&item, report, &journal, [&](int Key) {
      report.Report()->ClearParams();
      report.Report()->SetParam(QStringLiteral("Num"), Variant(QStringLiteral("№") + QString::number(Key)));
    });
  };
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // XLReportHdr was emptied above, so there is no template yet. The click has to end in the
    // message and print nothing, which the list of exactly three numbers at the end confirms.
    click(1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  // The template's bytes go into the statement as PostgreSQL's hexadecimal bytea form, so no byte
  // of the file needs quoting.
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('STOR', ") + U("'Тестовая форма'") + QStringLiteral(", '\\x") +
              QString::fromLatin1(NumberTemplate().toHex()) + QStringLiteral("'::bytea)"));
  click(1);
  click(5);
  // The hook refers to the local list, so it must be cleared before the test ends.
  XLPrintWorkbookHook = nullptr;
  EXPECT_EQ(printed, (QStringList{U("№501"), U("№501"), U("№502")}));
  Variant current;
  journal.GetCurrentKey(current);
  EXPECT_EQ(current.ToInt(), 501) << "the current row stays";
}

}  // namespace

namespace {

TEST_F(StorPrintFormsTest, ExcelVariantBringsItsReportItem) {
  // The unit of "ActSpMC" registers its configuration and its item factory.
  if (!RepCfgList().FindCfg(QStringLiteral("ActSpMC")))
    RepCfgList().AddCfg(nullptr, QStringLiteral("ActSpMC"))->Caption = U("Акт о списании материальных запасов");
  TRepCfgList::TKinds given;
  // The factory notes the kinds it is asked for and then builds the ordinary report item, so the
  // test sees both what was requested and what ended up in the menu.
  RegisterStorExcelPrintForm(QStringLiteral("ActSpMC"), [&](QObject* Owner, const TRepCfgList::TKinds& Kinds) {
    given = Kinds;
    return static_cast<QAction*>(RepCfgList().CreateMenuItem(Owner, QStringLiteral("ActSpMC"), nullptr, Kinds));
  });
  SetPrtDefs(U("!6;"));
  QAction item(U("Печать документа"));
  // Although "!6;" names a single variant, the result is a submenu: a report brings an item of its
  // own, which cannot be reduced to a tag on the print item.
  BuildPrintMenu(Type21(), {&item}, {[](QAction*) {}});
  ASSERT_NE(item.menu(), nullptr) << "the report item stands under the print item";
  ASSERT_EQ(item.menu()->actions().size(), 1);
  EXPECT_EQ(item.menu()->actions().first()->text(), U("Акт о списании материальных запасов"));
  EXPECT_TRUE(given == TRepCfgList::TKinds({1, 2, 6, 7}) || given == TRepCfgList::TKinds({1, 2, 6}))
      << "set A, the template editing only with the change right";
  // The factory refers to a local variable, so it is taken out before the test returns, and the
  // configuration is removed after it.
  RegisterStorExcelPrintForm(QStringLiteral("ActSpMC"), nullptr);
  RepCfgList().RemoveCfg(QStringLiteral("ActSpMC"));
}

TEST_F(StorPrintFormsTest, Form0315007KeepsItsSignatoriesInBoot) {
  auto* cfg = dynamic_cast<TRepCfgNaklMatOut*>(RepCfgList().CfgByName(U("NaklMatOut")));
  ASSERT_NE(cfg, nullptr);
  EXPECT_FALSE(cfg->OrientationEnabled);
  TFormRepCfg0315007 form;
  form.SetReportName(U("NaklMatOut"));
  form.SetModeAndRecord(actChange, form.ConfigRecord());
  form.EGlBuh->setText(U("  Кузнецова М.П. "));
  form.EOtpDol->setText(U("Кладовщик"));
  form.EOtpFio->setText(U("Иванов И.И."));
  // Moves the edit fields into the configuration without saving them. Blanks around the text are
  // cut off: "  Кузнецова М.П. " becomes "Кузнецова М.П.".
  form.WriteToCfg(form.ConfigRecord());
  EXPECT_EQ(cfg->GlBuh, U("Кузнецова М.П."));
  cfg->Save();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Boot"), QStringLiteral("OtpFio"), QString()), U("Иванов И.И."));
  // Cleared first, so that the name found after Load can only have come from the settings store.
  cfg->GlBuh.clear();
  cfg->Load();
  EXPECT_EQ(cfg->GlBuh, U("Кузнецова М.П."));
}

}  // namespace

namespace {

// The notice's template: the number and period in the head, one row per entry line.
QByteArray PayInformTemplate() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("inform.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  worksheet_write_string(ws, 0, 0, "{@Num}", nullptr);
  worksheet_write_string(ws, 0, 1, "{@MY}", nullptr);
  worksheet_write_string(ws, 0, 2, "{@NumRec}", nullptr);
  worksheet_write_string(ws, 2, 0, "{QDet.Name}", nullptr);
  worksheet_write_string(ws, 2, 1, "{QDet.Debet}", nullptr);
  worksheet_write_string(ws, 2, 2, "{QDet.Credit}", nullptr);
  worksheet_write_string(ws, 2, 3, "{QDet.SumPrv}", nullptr);
  // The detail range must bear the same name as the prefix in its cells, QDet. Row index 2 and
  // columns 0 to 3 above are A3:D3 here, and this row is repeated for each entry.
  workbook_define_name(wb, "QDet", "=Sheet1!$A$3:$D$3");
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two March documents in one notice: a row per material, document and pair of accounts, a line
// posted twice giving two rows, the name made of the label, number, date and material; a
// document of April refused; no marks taking the current document; the first document's
// number proposed again for the next notice.
TEST_F(StorPrintFormsTest, PayInformOfMarkedDocuments) {
  // The paper line of 501 is posted to two account pairs, its board line and the line of 502 to
  // one each, which gives the four detail rows expected below. DateReg is moved to today so the
  // journal shows the documents; DateDem stays in March and decides the period.
  Admin->Exec(U("UPDATE stordoc SET NumDem='15', DateReg = current_date, Plan_Id = '' WHERE KeyDoc IN (501, 502);"
                "UPDATE stordoc SET NumDem='16', DateDem='2026-03-20' WHERE KeyDoc=502;"
                "DELETE FROM stordoc WHERE KeyDoc > 502; DELETE FROM XLReportHdr; DELETE FROM BUHPROV;"
                "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Table_Id, Doc_Id, Deb, Cre, SumPrv)"
                " SELECT 'stordoc', Lsn.DocCode, 'storlsn', Lsn.KeyLsn, a.deb, a.cre, Lsn.SumProv FROM storlsn Lsn"
                " CROSS JOIN (VALUES ('401.20', '105.36'), ('302.00', '105.36')) a(deb, cre)"
                " WHERE Lsn.DocCode = 501 AND Lsn.NomSrc = 40;"
                "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Table_Id, Doc_Id, Deb, Cre, SumPrv)"
                " SELECT 'stordoc', Lsn.DocCode, 'storlsn', Lsn.KeyLsn, '401.20', '105.36', Lsn.SumProv FROM storlsn Lsn"
                " WHERE (Lsn.DocCode = 501 AND Lsn.NomSrc = 41) OR Lsn.DocCode = 502;"));
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('STOR', ") + U("'Извещение'") + QStringLiteral(", '\\x") +
              QString::fromLatin1(PayInformTemplate().toHex()) + QStringLiteral("'::bytea)"));
  TGridStorDoc journal;
  std::unique_ptr<TFldsRec> rec;
  ShowInvoiceJournal(journal, rec);
  TDataSet* ds = journal.GetDataSet();
  TpPayInform* c = TpPayInform::Of(&journal);

  // No marks: the current document alone, the marks left empty.
  ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(502), 0));
  ASSERT_TRUE(CollectNoticeDocs(*c));
  EXPECT_EQ(c->Docs, QList<int>{502});
  EXPECT_EQ(journal.DataGrid()->SelectedRows().Count(), 0);
  EXPECT_EQ(c->Num, QStringLiteral("16"));
  // Both marked: one notice; the number proposed stays the first notice's.
  for (int key : {501, 502}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(key), 0));
    journal.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  ASSERT_TRUE(CollectNoticeDocs(*c));
  EXPECT_EQ(c->Docs, (QList<int>{501, 502}));
  // Document 501, numbered 15, now comes first, yet the proposed 16 from the earlier collection is
  // kept in the state held for this journal.
  EXPECT_EQ(c->Num, QStringLiteral("16"));
  // The period is the first day of the month: 01.03 and 20.03 both give 1 March 2026.
  EXPECT_EQ(c->Period, TDateTime::EncodeDate(2026, 3, 1));

  TRepPayInform rep;
  // The template is loaded first and the documents, period, number and label are set before
  // Prepare, which uses them to make the data that BuildReport writes to the file.
  ASSERT_TRUE(rep.LoadTemplate());
  rep.Docs = c->Docs;
  rep.Period = c->Period;
  rep.Num = c->Num;
  rep.Templ = U("шаблон");
  rep.RegDate = TDateTime::EncodeDate(2026, 4, 2);
  rep.Prepare();
  const QString file = Temp.filePath(QStringLiteral("inform.xlsx"));
  rep.BuildReport(false, file, false, false);
  // In each detail row the name joins label, number, date and material: "шаблон", 15, 01.03.2026,
  // Бумага. The two postings of the paper line stay separate rows of 125 each and are not added up
  // to 250.
  EXPECT_EQ(prtest::SheetRows(file),
            (QStringList{U("16|за март 2026 г.|15"), U("шаблон 15 от 01.03.2026 Бумага|302.00|105.36|125"),
                         U("шаблон 15 от 01.03.2026 Бумага|401.20|105.36|125"), U("шаблон 15 от 01.03.2026 Картон|401.20|105.36|100"),
                         U("шаблон 16 от 20.03.2026 Бумага|401.20|105.36|5")}));

  // March with April: no notice, the journal on the April document.
  Admin->Exec(QStringLiteral("UPDATE stordoc SET DateDem='2026-04-01' WHERE KeyDoc=502"));
  // The date was changed directly in the database, so the journal must read its rows again before
  // the new period can be noticed; the documents are then marked anew.
  journal.Reopen();
  QApplication::processEvents();
  for (int key : {501, 502}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(key), 0));
    journal.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // March and April fall in different periods, so the collection returns false after one message,
  // and the journal has to stand on 502, the document that does not fit.
  EXPECT_FALSE(CollectNoticeDocs(*c));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Даты документов попадают в разные периоды")});
  EXPECT_EQ(ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger(), 502);
}

}  // namespace
