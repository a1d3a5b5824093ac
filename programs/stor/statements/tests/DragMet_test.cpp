// The precious-metal reports on the real test cluster with the demo templates: the inventory's
// rows, pages and totals, its page breaks, and the movement statement's figures by metal, sum and
// group of accounts.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DragMet.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GuiTest.h"
#include "OfficeSkip.h"
#include "LibMainHooks.h"
#include "MfSection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RepKart0504041.h"
#include "StorDef.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"
#include "XLReport.h"
#include "OfficeSession.h"
#include "WorkbookRows.h"
#include "../../core/tests/StorArmStart.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <xlsxwriter.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Metal kinds: gold 501, silver 502, platinum 503, platinum-group 504; 509 is configured as none.
class DragMetTest : public ::testing::Test {
protected:
  // Rows are seeded before the workplace starts, because it is started on place W1, which belongs
  // to card definition 1. Firm and reference are not emptied, so their inserts must cope with rows
  // already there.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn, NomDragMet; DELETE FROM AmbIniFile;"
                  "INSERT INTO Firm (code, shifr, name, address, phone, FIO, BuhFIO, BuhDol, OKPO) VALUES (1, 'С', 'ГБУ Центр снабжения',"
                  " 'г. Пермь', '22-33-44', 'Смирнов О.О.', 'Кузнецова М.П.', 'Главный бухгалтер', '12345678') ON CONFLICT (code) DO UPDATE"
                  " SET name = EXCLUDED.name, address = EXCLUDED.address, phone = EXCLUDED.phone, FIO = EXCLUDED.FIO,"
                  " BuhFIO = EXCLUDED.BuhFIO, BuhDol = EXCLUDED.BuhDol, OKPO = EXCLUDED.OKPO;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (9105, 'EDIZM', 'шт', 'штука') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', 1, 0, 0, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"));
    Db = amb::test::OpenCurrentOnTest();
    // Settings go to the temporary folder, which disappears with the fixture.
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    InstallPrompterHooks();
    InstallLibMainHooks();
    Section = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(Section, nullptr);
    ASSERT_TRUE(Section->IsUsed());
    Section->CardDefs().SetActive(true);
    // The current plan is remembered so that TearDown can put it back; the tests work under P1,
    // the plan their cards are written with.
    Plan = CurrentPlanId();
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentFirmCode(1);
    // Drops settings held from an earlier test before the metal kinds are set.
    ResetStorDragMetRepCfg();
    TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
    cfg->SetAurum(QStringLiteral("501"));
    cfg->SetArgentum(QStringLiteral("502"));
    // Deliberately not a number. It must count as no kind at all; if the text reached a query as a
    // condition, it would match every row. Kind 503 therefore belongs to no configured metal.
    cfg->SetPlatinum(QStringLiteral("1 OR 1=1"));
    cfg->SetMPG(QStringLiteral("504"));
    // The workplace's stored templates are replaced by the demo ones, so the expected rows do not
    // depend on what the database held.
    Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE upper(Arm)='STOR';") + AmbSchema::DemoScript(QStringLiteral("362_stor_templates.sql")));
    InstallStorStatements();
    // Stands in for the printer: the finished workbook is copied where the test can read it. The
    // old copy is removed first, because QFile::copy does not overwrite. Book stays empty when
    // nothing was printed, which the tests rely on.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      Book = Temp.filePath(QStringLiteral("book.xlsx"));
      QFile::remove(Book);
      return QFile::copy(File, Book);
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it must not outlive it.
    XLPrintWorkbookHook = nullptr;
    SetCurrentPlanId(Plan);
    ResetStorDragMetRepCfg();
    // The workplace goes before the database it was started on.
    Arm.reset();
    ResetFirmState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Card Key of item Nom: opening balance on Date in packages.
  void Card(int Key, int Nom, const char* Account, const char* Date, double Packages, const char* InvNum = "") {
    // %5 is used three times, so packages, units and sum are equal, in keeping with one unit to a
    // package and a price of 1. Card(1, 9140, ..., 3) opens with 3 packages, 3 units and a sum of
    // 3.
    Admin->Exec(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Account, Plan_Id, Cost, RestDate, RestCntPac,"
                               " RestCnt, RestSum, InvNum) VALUES (%1, 1, %2, 9105, 1, '%3', 'P1', 1, '%4', %5, %5, %5, '%6')")
                    .arg(Key)
                    .arg(Nom)
                    .arg(QLatin1String(Account), QLatin1String(Date))
                    .arg(Packages)
                    .arg(QLatin1String(InvNum)));
  }
  // Metals pairs a metal kind with the weight in one package. Nomenclature keeps its rows between
  // tests, hence the update on conflict, while NomDragMet is emptied in SetUp. Name is placed in
  // the SQL text as it is and must hold no apostrophe.
  void Item(int Nom, const QString& Name, std::initializer_list<std::pair<int, double>> Metals) {
    Admin->Exec(QStringLiteral("INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (%1, 'N%1', ").arg(Nom) +
                QLatin1Char('\'') + Name + QStringLiteral("', 0, '\\', ' ') ON CONFLICT (keyNom) DO UPDATE SET name = EXCLUDED.name"));
    for (auto [kind, weight] : Metals)
      Admin->Exec(QStringLiteral("INSERT INTO NomDragMet (NomCode, VidMet, Weight) VALUES (%1, %2, %3)").arg(Nom).arg(kind).arg(weight));
  }
  // Prints the inventory and returns the rows of its first sheet, a "--" row, then those of the
  // second; the list is empty if nothing was printed. It can be called again within a test, since
  // Book is cleared before each run.
  QStringList Opis() {
    TStorDragMetOpisRep rep;
    EXPECT_TRUE(rep.LoadTemplate());
    // The date and number are set directly here, as no dialog is shown.
    DragOpisDate() = TDateTime::EncodeDate(2026, 6, 1);
    DragOpisNumber() = QStringLiteral("4");
    TDBFlt flt;
    rep.Filter = &flt;
    Book.clear();
    rep.Execute(true, false);
    return Book.isEmpty() ? QStringList() : prtest::SheetRows(Book, 0) + QStringList{QStringLiteral("--")} + prtest::SheetRows(Book, 1);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Temp;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  // Plan is the plan to restore; Book is the path of the last printed workbook.
  QString Plan, Book;
};

TEST_F(DragMetTest, InventoryRowsPagesAndTotals) {
  // A ring of gold and silver on two cards of one name and unit; a contact of an unconfigured
  // kind; a relay whose balance is 0 at three decimals; fourteen items of 1 g of gold.
  Item(9140, U("Кольцо"), {{501, 2.5}, {502, 1}});
  // Kind 509 matches no configured metal, so the contact must not be listed in spite of its weight
  // and balance.
  Item(9141, U("Контакт"), {{509, 3}});
  Item(9142, U("Реле"), {{501, 1}});
  Item(9143, U("Лампа"), {{503, 4}});
  Card(1, 9140, "101.34", "2026-01-10", 3);
  Card(2, 9140, "101.34", "2026-01-10", 2);
  Card(3, 9141, "101.34", "2026-01-10", 5);
  // 0.0004 rounds to 0.000, so the relay is treated as not on hand although its metal is
  // configured.
  Card(4, 9142, "101.34", "2026-01-10", 0.0004);
  Card(5, 9143, "101.34", "2026-01-10", 1);
  // The number is padded to two digits so that the names sort as Z01 to Z14. With the ring before
  // them they make 15 rows.
  for (int k = 1; k <= 14; ++k) {
    Item(9200 + k, QStringLiteral("Z%1").arg(k, 2, 10, QLatin1Char('0')), {{501, 1}});
    Card(100 + k, 9200 + k, "101.34", "2026-01-10", 1);
  }
  const QStringList rows = Opis();
  const QString all = rows.join(QLatin1Char('\n'));
  // The title's number, date and pages; the platinum setting is no kind, so the lamp is gone.
  for (const QString& s : {U("ИНВЕНТАРИЗАЦИОННАЯ ОПИСЬ № 4"), U("на 01.06.2026"), U("Всего листов|5"), U("г. Пермь, тел.22-33-44"),
                           U("Лист 2"), U("Лист 3"), U("Лист 4"), U("Итого по описи порядковых номеров|пятнадцать")})
    EXPECT_TRUE(all.contains(s)) << s.toStdString() << "\n" << all.toStdString();
  // The three list pages are numbered 2 to 4, so there must be no page 5 although the total of
  // sheets is 5.
  for (const QString& s : {U("Контакт"), U("Реле"), U("Лампа"), U("Лист 5")}) EXPECT_FALSE(all.contains(s)) << s.toStdString();
  // Both ring cards merge into one row: 3 + 2 = 5 packages, which gives 5 × 2.5 = 12.5 of gold and
  // 5 × 1 = 5 of silver.
  EXPECT_TRUE(all.contains(U("1|Кольцо|шт|штука|12.5|5"))) << all.toStdString();
  // Rows are told apart by their opening text; for the count rows the cell after the first bar
  // holds the number in words.
  int pageTotals = 0;
  QStringList counts;
  for (const QString& r : rows) {
    if (r.startsWith(U("Итого по странице"))) ++pageTotals;
    if (r.startsWith(U("Количество порядковых номеров на странице|"))) counts << r.section(QLatin1Char('|'), 1);
  }
  EXPECT_EQ(pageTotals, 3);
  // Fifteen rows split as 7 + 7 + 1, so the last page carries a single row.
  EXPECT_EQ(counts, (QStringList{U("семь"), U("семь"), U("один")}));
  EXPECT_TRUE(all.contains(U("15|Z14|шт|штука|1"))) << all.toStdString();
  // Each page ends with the sample marker, and breaks after it.
  TXLWorkbook book;
  // The breaks are read from the sheet's XML, as the cell rows do not show them; three pages give
  // three breaks.
  book.LoadFromFile(Book);
  EXPECT_EQ(std::distance(book.SheetXml(1).child("worksheet").child("rowBreaks").children("brk").begin(),
                          book.SheetXml(1).child("worksheet").child("rowBreaks").children("brk").end()),
            3);

  // As the printer gets it, for a person to look at (needs the office program).
  const bool office = !FindOfficeProgram().isEmpty();
  // The picture needs the office program to make the PDF. Page 2 alone is rendered, at 60 dots per
  // inch, into the screens folder.
  if (office) {
    const QString pdf = Temp.filePath(QStringLiteral("opis.pdf"));
    XLConvertWorkbook(Book, pdf);
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                           QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), QStringLiteral("-singlefile"), pdf,
                                           amb::test::screensFolder() + QStringLiteral("/stor-dragmet-inventory")});
    EXPECT_TRUE(png.waitForFinished(60000));
  }

  // None on hand: two sheets in all and no words.
  Admin->Exec(QStringLiteral("DELETE FROM storcard"));
  const QString none = Opis().join(QLatin1Char('\n'));
  EXPECT_TRUE(none.contains(U("Всего листов|2"))) << none.toStdString();
  EXPECT_FALSE(none.contains(U("Итого по описи порядковых номеров|п")));
  // The skip comes last, after all the checks on the workbook have run; it marks just the missing
  // picture.
  if (!office) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON << ": the list was not turned into PDF";
}

// Works on a small workbook written on the spot, so it needs neither the database nor a template.
TEST(DragMetBreaks, MarkerOnTheSecondSheetBreaksBelowItsRow) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("b.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* first = workbook_add_worksheet(wb, "Sheet1");
  lxw_worksheet* second = workbook_add_worksheet(wb, "Sheet2");
  // The writer counts rows and columns from 0, so this is row 10. It stands on the first sheet,
  // where the marker must have no effect.
  worksheet_write_string(first, 9, 0, "по образцу 2-й страницы", nullptr);
  // Index 39 is row 40. The leading spaces and the column other than the first must not keep the
  // marker from being found.
  worksheet_write_string(second, 39, 4, "   по образцу 2-й страницы", nullptr);
  // The same words inside a longer text are not a marker, so row 50 must give no break.
  worksheet_write_string(second, 49, 1, "Смотри по образцу 2-й страницы", nullptr);
  // Closing writes the file to disk and must come before it is loaded.
  workbook_close(wb);
  TXLWorkbook book;
  book.LoadFromFile(QString::fromLocal8Bit(file));
  InsertSamplePageBreaks(book);
  QStringList ids;
  for (pugi::xml_node b : book.SheetXml(1).child("worksheet").child("rowBreaks").children("brk")) ids << QString::fromUtf8(b.attribute("id").value());
  // A break's id is the row it follows: the marker in row 40 gives id 40, and the next page starts
  // at row 41.
  EXPECT_EQ(ids, QStringList{QStringLiteral("40")}) << "a break above row 41";
  EXPECT_FALSE(book.SheetXml(0).child("worksheet").child("rowBreaks"));
}

// The worked examples: a card opened on 1 March with 10 packages, a receipt of 5 on 10 March and
// an issue of 3 on 20 May; its item holds 2 g of gold.
TEST_F(DragMetTest, MovementByMetalSumAndGroup) {
  Item(9140, U("Плата"), {{501, 2}});
  Admin->Exec(QStringLiteral("INSERT INTO stordoc (KeyDoc, DateReg, Plan_Id) VALUES (1, '2026-03-10', 'P1'), (2, '2026-05-20', 'P1');"));
  // Gives a card both movements: document 1 brings in 5 packages (no source card) and document 2
  // takes out 3 (no destination card).
  const auto movement = [&](int Card, const char* Account) {
    Admin->Exec(QStringLiteral("INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntPac) VALUES (1, 0, %1, 5), (2, %1, 0, 3)").arg(Card));
    (void)Account;
  };
  Card(1, 9140, "101.34", "2026-03-01", 10);
  movement(1, "101.34");
  // Spare parts on 10.1 and below it, equipment from both lists; 10.10 is the rest. Each card
  // a gold weight of 2 g a package.
  Card(2, 9140, "10.1", "2026-01-01", 1);
  Card(3, 9140, "10.1.2", "2026-01-01", 2);
  Card(4, 9140, "10.10", "2026-01-01", 4);
  Card(5, 9140, "20.5", "2026-01-01", 8);
  // Opened after the end, and without an opening date: left out.
  Card(6, 9140, "101.34", "2027-02-01", 100);
  // Card 5 loses its opening date, so its 8 packages must not count. Card 7 takes its place on the
  // same account with 16 packages, or 16 × 2 = 32 g.
  Admin->Exec(QStringLiteral("UPDATE storcard SET RestDate=NULL WHERE KeyCard=5; ") +
              QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, NomCode, Account, Plan_Id, RestDate, RestCntPac) VALUES (7, 1, 9140, '20.5', 'P1', '2026-01-01', 16)"));
  TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
  // Account 20.5 is in both lists on purpose: the expected rows put it under equipment, not under
  // spare parts.
  cfg->SetZapChasty(QStringLiteral("10.1,20.5"));
  cfg->SetOborud(QStringLiteral("20.5"));
  struct Case {
    const char* Name;
    TDateTime B, E;
    QStringList Rows;
  };
  // Columns are opening, received, issued and closing weight. From April, spare parts are (1 + 2)
  // × 2 = 6. The rest opens with 4 × 2 = 8 on 10.10 and (10 + 5) × 2 = 30 on card 1, together 38;
  // the issue of 3 takes 6 and leaves 32. From January, card 1 opens inside the period, yet its 10
  // packages count as opening: 8 + 20 = 28, and the receipt adds 10 to make 38.
  const Case cases[] = {
      {"April to June", TDateTime::EncodeDate(2026, 4, 1), TDateTime::EncodeDate(2026, 6, 30),
       {U("Золото|Запасные части|6|0|0|6"), U("Золото|Оборудование|32|0|0|32"), U("Золото|Прочие|38|0|6|32"), U("Золото|Итого|76|0|6|70")}},
      {"January to March", TDateTime::EncodeDate(2026, 1, 1), TDateTime::EncodeDate(2026, 3, 31),
       {U("Золото|Запасные части|6|0|0|6"), U("Золото|Оборудование|32|0|0|32"), U("Золото|Прочие|28|10|0|38"), U("Золото|Итого|66|10|0|76")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TStorDragMoveRep rep;
    ASSERT_TRUE(rep.LoadTemplate());
    TDBFlt flt;
    rep.Filter = &flt;
    // The period is set on the report itself, as no dialog is run.
    rep.B = c.B;
    rep.E = c.E;
    Book.clear();
    rep.Execute(true, false);
    ASSERT_FALSE(Book.isEmpty());
    const QStringList rows = prtest::SheetRows(Book, 0);
    // The gold rows are compared as a whole list, so their order matters too: the three groups,
    // then the total.
    QStringList gold;
    for (const QString& r : rows)
      if (r.startsWith(U("Золото|"))) gold << r;
    EXPECT_EQ(gold, c.Rows);
    const QString all = rows.join(QLatin1Char('\n'));
    // Both periods lie within 2026 and must give the same year in the heading.
    EXPECT_TRUE(all.contains(U("за 2026 год"))) << all.toStdString();
    EXPECT_TRUE(all.contains(U("Организация|ГБУ Центр снабжения|ОКПО|12345678"))) << all.toStdString();
    EXPECT_TRUE(all.contains(U("Ответственный за составление|Главный бухгалтер|Кузнецова М.П."))) << all.toStdString();
    // Platinum's setting is no number: its rows stay 0.
    EXPECT_TRUE(all.contains(U("Платина|Итого|0|0|0|0"))) << all.toStdString();
  }
}

}  // namespace

// Both items ask their dialog first: the card filter, then "Надписи" with the metal kinds as
// kept; a signatory typed there is kept after "Печать", and the form is printed.
TEST_F(DragMetTest, DialogsAskTheFilterAndSignatoriesBeforePrinting) {
  // Edit names the signatory box to type into, which differs between the two dialogs.
  struct Case {
    const char* Name;
    void (*Run)(int);
    const char* Edit;
  } cases[] = {{"inventory", RunDragMetOpis, "EBossFIO"}, {"movement", RunDragMetMove, "EMainFio"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Book.clear();
    QString tabs, aurum, ok;
    // The handler is set before Run, because Run does not return until the dialog closes. What it
    // reads goes into the outer variables and is checked afterwards.
    amb::test::onModal([&](QWidget* W) {
      auto* dialog = qobject_cast<TFormStorDragDialog*>(W);
      ASSERT_NE(dialog, nullptr) << W->windowTitle().toStdString();
      ok = dialog->BtnOk->text();
      // A bar follows every tab title, so two bars mean exactly two pages, with "Надписи" last.
      for (int i = 0; i < dialog->Pages->count(); ++i) tabs += dialog->Pages->tabText(i) + QLatin1Char('|');
      aurum = dialog->Rec().FieldByName(QStringLiteral("Aurum"))->GetAsString();
      // The box is on the second page, which has to be in front for the box to take the focus and
      // the typing.
      dialog->Pages->setCurrentIndex(1);
      auto* edit = dialog->findChild<TFldEdit*>(QLatin1String(c.Edit));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      // Selecting the old text makes the typed name replace it instead of joining it.
      edit->selectAll();
      amb::test::typeText(edit, U("Орлов О.О."));
      dialog->BtnOk->click();
    });
    c.Run(1);
    EXPECT_TRUE(tabs.endsWith(U("|Надписи|"))) << tabs.toStdString();
    EXPECT_EQ(tabs.count(QLatin1Char('|')), 2) << tabs.toStdString();
    EXPECT_EQ(aurum, QStringLiteral("501"));
    EXPECT_EQ(ok, U("Печать")) << "not the edit window's \"Сохранить\"";
    // The name is read through a separate TMfRepCfg, not from the dialog, to show that it was
    // kept.
    EXPECT_EQ(TMfRepCfg().MainFIO(), U("Орлов О.О."));
    // A filled Book shows that accepting the dialog led on to printing.
    EXPECT_FALSE(Book.isEmpty());
  }
}
