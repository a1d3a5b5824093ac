// The correspondent card on the real test cluster: the card's rows by directions, the signed
// opening and closing saldo, the entries of documents and of their source documents, each
// window's own table, the consent of the mailing, the printed act and the Excel act's tables.
#include "ActSver.h"
#include "ActSverEx.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormPlacement.h"
#include "GridCorCard.h"
#include "WorkbookRows.h"
#include "Workplace.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "FakePrinterBackend.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "../../accounting/tests/ReferenceCaches.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "XLReport.h"

#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <pugixml.hpp>
#include <xlsxwriter.h>



namespace {

// Source literals here are UTF-8, so Cyrillic text and SQL must be decoded as such; a Latin-1
// conversion would turn each byte into a character of its own and no comparison would match.
QString U(const char* S) { return QString::fromUtf8(S); }

// Runs the external pdftotext with "-" as output, so the text arrives on standard output.
// simplified() folds the runs of spaces and line breaks of the layout mode into single spaces,
// which lets a caller search for a phrase such as "/ Петров П. П. /". The tool must be on the
// PATH; if it does not start, the expectation fails and an empty text is returned.
QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// The Excel act's demo template: the header's texts and saldos, the requisite lines in
// "Rec_range", the act lines in "Lst_range", the totals in words and the signatures.
QByteArray ActTemplate() {
  QTemporaryDir dir;
  // The directory is removed when the function returns, so the file has to be read back before
  // that. The path is kept in a named array because constData() points into it.
  const QByteArray file = dir.filePath(QStringLiteral("act.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  // Rows and columns count from zero here, while the named ranges below use sheet addresses
  // counted from one: put(4, ...) writes sheet row 5.
  const auto put = [&](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, "АКТ СВЕРКИ РАСЧЕТОВ", bold);
  put(1, 0, "Мы, нижеподписавшиеся, бухгалтер предприятия");
  put(1, 3, "{@RecName}");
  put(2, 0, "и бухгалтер предприятия");
  put(2, 3, "{@PayName}");
  put(3, 0, "провели сверку расчетов за период с");
  put(3, 3, "{@BegDate}");
  put(3, 4, "по");
  put(3, 5, "{@EndDate}");
  put(4, 0, "{Rec.Capt}");
  put(4, 1, "{Rec.NamePay}");
  put(4, 3, "{Rec.Capt}");
  put(4, 4, "{Rec.Name}");
  const char* heads[] = {"Дата", "Номер", "Дебет", "Кредит", "Дебет", "Кредит"};
  for (int i = 0; i < 6; ++i) put(6, i, heads[i], bold);
  put(7, 0, "{@SaldoBeg}");
  const char* beg[] = {"{@SalDebBeg}", "{@SalCreBeg}", "{@SalDebBegCli}", "{@SalCreBegCli}"};
  // The four saldos start at the third column, under the first "Дебет" heading: i = 0 goes to
  // column 2 and i = 3 to column 5.
  for (int i = 0; i < 4; ++i) put(7, i + 2, beg[i]);
  const char* lst[] = {"{Lst.DateReg}", "{Lst.NumReg}", "{Lst.SumDebRec}", "{Lst.SumCreRec}", "{Lst.SumDebPay}", "{Lst.SumCrePay}"};
  for (int i = 0; i < 6; ++i) put(8, i, lst[i]);
  put(9, 0, "{@SaldoEnd}");
  const char* end[] = {"{@SalDebEnd}", "{@SalCreEnd}", "{@SalDebEndCli}", "{@SalCreEndCli}"};
  for (int i = 0; i < 4; ++i) put(9, i + 2, end[i]);
  put(10, 0, "{@DebCapt}");
  put(10, 2, "{@DebSum}");
  put(11, 0, "{@CreCapt}");
  put(11, 2, "{@CreSum}");
  put(12, 0, "{@Insp}");
  put(13, 0, "{@Comm}");
  put(13, 2, "{@Comm1}");
  put(14, 0, "Руководитель");
  put(14, 1, "{@Boss}");
  put(14, 3, "Руководитель");
  put(14, 4, "{@Boss1}");
  put(15, 0, "Главный бухгалтер");
  put(15, 1, "{@GlBuh}");
  put(15, 3, "Главный бухгалтер");
  put(15, 4, "{@GlBuh1}");
  worksheet_set_column(ws, 0, 0, 14, nullptr);
  worksheet_set_column(ws, 1, 5, 16, nullptr);
  // The names must cover the rows that hold the {Rec.*} and {Lst.*} fields: zero-based rows 4 and
  // 8 are sheet rows 5 and 9. Moving those rows above means changing the addresses here too.
  workbook_define_name(wb, "Rec_range", "=Sheet1!$A$5:$F$5");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$9:$F$9");
  // Closing is what writes the file and frees the workbook, so nothing can be read before it and
  // wb, ws and bold are invalid after it.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  // A file that can't be opened gives an empty array, not a failure of its own.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Correspondent 1/11 "Вектор". Before March 2024: an outgoing bill of 100 and a payment of 250
// (opening credit 150). In March: outgoing bill 71 of 100 and a zero one, payment 61 of 40 made
// by bank order 301 (both with entries), an incoming bill of 30 and an outgoing payment of 20.
// Another correspondent's bill stays out.
const char* kFixture =
    "TRUNCATE bill, pay, listpay, BUHPROV;"
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, Inn, Kpp, Account, NameBank, Kabank, MFO, FIO, BuhFIO, del) VALUES"
    " (11, '11', 'Вектор', '7701000011', '770101001', '40702810000000000011', 'Банк Вектора', '30101810000000000111', '044525111',"
    "  'Петров Петр Петрович', 'Сидорова Анна Ивановна', 0), (12, '12', 'Орбита', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);"
    "INSERT INTO bill (keybill, FlgDir, NumTrb, DateTrb, SumPrc, SprPay, CodePay, SprRec, CodeRec, Comm) VALUES"
    " (70, 0, '1', '2024-02-10', 100, 1, 11, 1, 90, NULL), (71, 0, '5', '2024-03-05', 100, 1, 11, 1, 90, 'услуги марта'),"
    " (72, 0, '6', '2024-03-06', 0, 1, 11, 1, 90, NULL), (73, 1, '7', '2024-03-07', 30, 1, 90, 1, 11, NULL),"
    " (74, 0, '8', '2024-03-08', 500, 1, 12, 1, 90, NULL);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (60, 0, 0, '2', '2024-02-20', 250, 1, 11, 1, 90), (61, 61, 0, '3', '2024-03-10', 40, 1, 11, 1, 90),"
    " (62, 0, 1, '4', '2024-03-12', 20, 1, 90, 1, 11);"
    "DELETE FROM BANKDORDER WHERE code = 301; INSERT INTO BANKDORDER (code, KeyPay) VALUES (301, 61);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES ('bill', 71, '205.01', '401.10', 100),"
    " ('pay', 61, '201.01', '205.01', 40), ('border', 301, '201.11', '205.01', 40);";

// Each test starts from the same rows, written through Admin on its own connection, while the
// cards read them through the windows' current database. Open() builds a filtered card and keeps
// it in Cards, and Rows() turns its grid into one string to compare. Hooks and settings are shared
// by the whole process, so SetUp saves or resets them and TearDown puts them back.
class GridCorCardTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes before the fixture is written: the seed replaces rows of Firm, and data remembered
    // from an earlier test must not stand in for them.
    amb::test::ResetReferenceCaches();
    ResetBilSectionState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kFixture));
    TAmbDatabase* db = billtest::OpenWindowsOnTest();
    InstallLibMainHooks();
    // Follows the installing of the library's hooks, so a test starts with no print hooks; the act
    // test installs them for itself.
    amb::test::ForgetPrintHooks();
    Arm = billtest::CentreArm(7);
    billtest::AddBuhSection(*Arm, db);
    billtest::AddBilSection(*Arm, db);
    SavedBudgets = BilBudgetsInUse;
    // Replaced for the length of a test by a fixed answer; the saved function returns in TearDown.
    BilBudgetsInUse = [] { return false; };
    // Tests overwrite this hook freely, some with lambdas that refer to their own locals, so the
    // former value is kept and restored after the test.
    SavedHook = CorCardPacketHook;
    ForgetActSverSettings();
  }
  void TearDown() override {
    // The windows go first, while the arm, the sections and the database session they work on
    // still exist; the database itself is freed last.
    Cards.clear();
    CorCardPacketHook = SavedHook;
    GridWindowHooks::InputQuery = nullptr;
    amb::test::ForgetPrintHooks();
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    amb::test::ResetReferenceCaches();
    ResetBilSectionState();
    ForgetActSverSettings();
    FreeCurrentDatabase();
  }
  // A card of March 2024 for legal entity Code, refreshed as a confirmed filter would.
  TGridCorCard* Open(int Code, const std::function<void(TGridCorCard*)>& Setup = {}) {
    auto w = std::make_unique<TGridCorCard>();
    // The whole month, both ends included. Documents dated earlier reach the card only through its
    // opening saldo: the February bill of 100 less the payment of 250 gives -150.
    w->FltDate->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDate->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    // The fixture's bills and payments name their correspondents with SprPay and SprRec equal to
    // 1, so the filter has to use the same number along with the code.
    w->FltCor->SetSprNum(1);
    // The text is chosen by hand to go with the code: any code but 11 gets the text of 12, so a
    // third correspondent would need a text of its own here.
    w->FltCor->SetValueWithText(Variant(Code), Code == 11 ? U("Вектор (11)") : U("Орбита (12)"));
    w->FltCor->SetValueOn(1, true);
    // Runs before the window is shown and loaded, so the filters or the variant it changes already
    // count in the first load. An empty Setup is skipped.
    if (Setup) Setup(w.get());
    w->ShowPlain();
    w->Reopen();
    QApplication::processEvents();
    Cards.push_back(std::move(w));
    // Cards stays the owner. The returned pointer survives further calls, since a growing vector
    // moves the unique_ptr and not the window, but it dies when its element is erased.
    return Cards.back().get();
  }
  // Turns on the filter that adds the entry lines, such as "205.01 - 401.10", under their
  // documents. The value, the null flag and the switch are separate, so all three are set. Call it
  // from Setup, before the first load.
  static void Entries(TGridCorCard* W) {
    W->FltPayWithPrv->Value = true;
    W->FltPayWithPrv->IsNull = false;
    W->FltPayWithPrv->SetIsOn(true);
  }
  // "NumDoc|Comm|SumDeb|SumCre" of each row by display text, "-" for an empty cell.
  static std::string Rows(TGridCorCard* W) {
    QStringList out;
    TDataSet* ds = W->GetDataSet();
    // Walks the card's own dataset and leaves it past the last row, so a test that needs a current
    // row must move to it afterwards.
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const char* f : {"NumDoc", "Comm", "SumDeb", "SumCre"}) {
        // The display text is compared, not the raw value, so the money format and the blanking of
        // a zero are checked as well: the zero bill 6 must read "6|-|-|-".
        const QString t = ds->FieldByName(QLatin1String(f))->DisplayText().trimmed();
        row << (t.isEmpty() ? QStringLiteral("-") : t);
      }
      out << row.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral("; ")).toStdString();
  }
  // Temporary tables are visible only to the session that made them, so the question is put
  // through the windows' database and not through Admin. to_regclass returns NULL for an unknown
  // name, which makes the answer false instead of an SQL error.
  bool SessionHas(const QString& Table) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.") + Table.toLower() + QStringLiteral("') IS NOT NULL")});
    RunQuery(&q, true);
    return q.Fields(0)->AsBoolean();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::function<bool()> SavedBudgets;
  std::function<void(TGridCorCard*, const QString&)> SavedHook;
  std::vector<std::unique_ptr<TGridCorCard>> Cards;
};

TEST_F(GridCorCardTest, RowsByTickedDirectionsBetweenSignedSaldos) {
  struct Case {
    const char* Why;
    std::function<void(TGridCorCard*)> Setup;
    const char* Rows;
  };
  // In the first case the debit is 100 + 20 = 120 and the credit 30 + 40 = 70, so the closing is
  // -150 + 120 - 70 = -100, shown as credit 100. In the second only bills 70 and 71 bring a sum:
  // the opening is 100, the turnover 100 and the closing debit 200.
  const Case cases[] = {
      {"every kind: the opening -150 shows as credit 150, the zero bill has no sum, the closing is signed", {},
       "-|Начальное Сальдо|-|150,00р; 5|услуги марта|100,00р|-; 6|-|-|-; 7|-|-|30,00р; 3|-|-|40,00р; 4|-|20,00р|-; "
       "-|Итого|120,00р|70,00р; -|Конечное Сальдо|-|100,00р"},
      {"only outgoing bills: payments and incoming bills leave the opening and the lines",
       [](TGridCorCard* W) {
         // The items are numbered like FlgDir: 0 is outgoing and 1 incoming for bills, and for
         // payments 0 is the kind of payment 61 and 1 that of payment 62.
         W->FltBilDir->SetItemChecked(1, false);
         W->FltPayDir->SetItemChecked(0, false);
         W->FltPayDir->SetItemChecked(1, false);
       },
       "-|Начальное Сальдо|100,00р|-; 5|услуги марта|100,00р|-; 6|-|-|-; -|Итого|100,00р|-; -|Конечное Сальдо|200,00р|-"},
  };
  for (const Case& c : cases) {
    TGridCorCard* w = Open(11, c.Setup);
    EXPECT_EQ(Rows(w), c.Rows) << c.Why;
    const QString lines = WindowCaptionLines(w);
    // Just the first two caption lines are fixed. The rest is taken from the caption itself and
    // appended to the expected text, so whatever follows the name can't fail the test.
    EXPECT_EQ(lines.toStdString(), U("Карточка корреспондента\nВектор\n").toStdString() + lines.section(QLatin1Char('\n'), 2).toStdString())
        << c.Why;
  }
}

TEST_F(GridCorCardTest, BankStatementPaymentShowsBothEntrySets) {
  // As setl shows it: with its mailing.
  CorCardPacketHook = [](TGridCorCard*, const QString&) {};
  // Entry lines repeat the sums of their documents but stay out of the totals: the rows show 100
  // twice and 40 three times, yet "Итого" is 100 and 40. The closing is -150 + 100 - 40 = -90. The
  // entry 201.11 - 205.01 belongs to bank order 301, which is tied to payment 61 by its KeyPay.
  TGridCorCard* w = Open(11, [](TGridCorCard* W) {
    Entries(W);
    W->FltBilDir->SetItemChecked(1, false);
    W->FltPayDir->SetItemChecked(1, false);
  });
  // The bill's entry stays in the debit; the payment's own and its bank order's move to credit.
  EXPECT_EQ(Rows(w),
            "-|Начальное Сальдо|-|150,00р; 5|услуги марта|100,00р|-; -|205.01 - 401.10|100,00р|-; 6|-|-|-; 3|-|-|40,00р; "
            "-|201.11 - 205.01|-|40,00р; -|201.01 - 205.01|-|40,00р; -|Итого|100,00р|40,00р; -|Конечное Сальдо|-|90,00р");
  // A fixed size keeps the screenshot's dimensions the same from run to run.
  w->resize(860, 420);
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/GridCorCard.png")));
}

TEST_F(GridCorCardTest, InvoiceVariantHasNoMailingAndKeepsTheSectionsPlaces) {
  // Set before either card opens, so the missing mailing item of the invoice card comes from the
  // variant and not from an absent hook.
  CorCardPacketHook = [](TGridCorCard*, const QString&) {};
  // The places are kept in the section, not in the card, so both cards opened below meet them; the
  // reset in TearDown clears them for the next test.
  BilSection()->FltPlaceBill = QStringLiteral("P1");
  BilSection()->FltPlacePay = QStringLiteral("P2");
  // The centre flag keeps the own centre 7: payment 61 of centre 3 drops out with its right place.
  Admin->Exec(U("UPDATE bill SET Place = 'P1', Reg = 7 WHERE keybill = 71; UPDATE bill SET Reg = 7 WHERE keybill = 73;"
                "UPDATE pay SET Place = 'P2', Reg = 7 WHERE keypay = 62; UPDATE pay SET Place = 'P2', Reg = 3 WHERE keypay = 61;"));
  TGridCorCard* setl = Open(11);
  EXPECT_TRUE(setl->nMail && setl->MenuBar->actions().contains(setl->nMail));
  EXPECT_EQ(setl->FltReg, nullptr);
  // The rules have a witness each: bill 73 has the right centre but is given no place, and payment
  // 61 has the right place but centre 3. Bill 70 and payment 60 are not touched by the update and
  // drop out too, which is why the opening is empty and the closing is just 100 + 20 = 120.
  TGridCorCard* invoice = Open(11, [](TGridCorCard* W) { W->SetInvoiceVariant(); });
  EXPECT_EQ(invoice->nMail, nullptr);
  EXPECT_NE(invoice->FltReg, nullptr);
  // Only the bill of place P1 and the payment of place P2, both of centre 7, remain.
  EXPECT_EQ(Rows(invoice), "-|Начальное Сальдо|-|-; 5|услуги марта|100,00р|-; 4|-|20,00р|-; -|Итого|120,00р|-; -|Конечное Сальдо|120,00р|-");
}

TEST_F(GridCorCardTest, FilterWithoutCorrespondentIsAskedAgain) {
  TGridCorCard* w = Open(11);
  // Only the switch goes off; the value 11 chosen by Open() is not cleared, so the check has to
  // look at whether the filter is on.
  w->FltCor->SetIsOn(false);
  amb::test::ScriptedPrompter prompter;
  // The answer is queued ahead, because the message appears inside the click on BtnOk or right
  // after it, when the test has no control.
  prompter.Answer(IDOK);
  int shown = 0;
  // Confirmed without a correspondent, then cancelled.
  amb::test::onModal([&](QWidget* D) {
    ++shown;
    // Closing the dialog when the button isn't found ends the modal loop, and the test then fails
    // on the count of dialogs instead of waiting.
    if (auto* ok = D->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))) ok->click();
    else D->close();
    // Registered from inside the first handler and after the click, so it meets the filter shown
    // again and not the dialog just confirmed.
    amb::test::onModal([&](QWidget* D2) {
      ++shown;
      D2->close();
    });
  });
  EXPECT_FALSE(w->EditFilter());
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен корреспондент")});
}

TEST_F(GridCorCardTest, TwoCardsKeepTheirOwnTables) {
  TGridCorCard* a = Open(11);
  TGridCorCard* b = Open(12);
  EXPECT_NE(a->CorrTable(), b->CorrTable());
  // Reloads the first card after the second has its rows. If both filled one table, the second
  // card would now show the bills of correspondent 11.
  a->Reopen();
  EXPECT_EQ(Rows(b), "-|Начальное Сальдо|-|-; 8|-|500,00р|-; -|Итого|500,00р|-; -|Конечное Сальдо|500,00р|-");
  EXPECT_TRUE(Rows(a).find("услуги марта") != std::string::npos);
  // The name is taken while the window lives; after the erase the pointer a is invalid, while b
  // still points to its card.
  const QString table = a->CorrTable();
  Cards.erase(Cards.begin());
  EXPECT_FALSE(SessionHas(table)) << "the table goes with its window";
  EXPECT_TRUE(SessionHas(b->CorrTable()));
}

TEST_F(GridCorCardTest, MailingAsksConsentAndAddress) {
  // Agreement 501, on the March bill 71, has neither consent nor address. Agreement 502 has both
  // but hangs on bill 75, dated before the period and with a zero sum, so it changes no saldo. It
  // can be reached through listpay, where payment 61 pays bill 75.
  Admin->Exec(U("DELETE FROM AgrHdr WHERE AgrKey IN (501, 502);"
                "INSERT INTO AgrHdr (AgrKey, Agreeemail, EmailAddress) VALUES (501, 0, NULL), (502, 1, 'client@example.org');"
                "UPDATE bill SET KeyCnt = 501 WHERE keybill = 71;"
                "INSERT INTO bill (keybill, FlgDir, NumTrb, DateTrb, SumPrc, SprPay, CodePay, KeyCnt) VALUES (75, 0, '9', '2023-12-01', 0, 1, 11, 502);"
                "INSERT INTO listpay (KeyLsp, KeyPay, KeyBill, SumPay) VALUES (1, 61, 75, 40);"));
  QStringList sent;
  // Collects the addresses instead of sending anything; it must be in place before the card opens.
  CorCardPacketHook = [&](TGridCorCard*, const QString& Address) { sent << Address; };
  amb::test::ScriptedPrompter prompter;
  TGridCorCard* w = Open(11);
  ASSERT_TRUE(w->nMail);
  // No answer is queued yet, since with consent and an address the mailing goes out without a
  // question.
  w->nMail->trigger();
  EXPECT_EQ(sent, QStringList{QStringLiteral("client@example.org")}) << "consent found through the bill the payment paid";

  Admin->Exec(U("UPDATE AgrHdr SET EmailAddress = '' WHERE AgrKey = 502;"));
  // One answer for each of the two triggers that follow: the first ends in the message about
  // addresses, the second in the one about consent.
  prompter.Answer(IDOK).Answer(IDOK);
  QString asked;
  // Plays a user who confirms the box with an empty address. That counts as no address, so the
  // message appears and nothing is sent.
  GridWindowHooks::InputQuery = [&](const QString& Caption, const QString& Prompt, QString& Value) {
    asked = Caption + QLatin1Char('|') + Prompt;
    Value.clear();
    return true;
  };
  w->nMail->trigger();
  EXPECT_EQ(asked, U("Введите электронный адрес.|Внимание!"));
  // Now neither agreement gives consent, and the mailing stops with the other message.
  Admin->Exec(U("UPDATE AgrHdr SET Agreeemail = 0 WHERE AgrKey = 502;"));
  w->nMail->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("У клиента Вектор не найдено электронных адресов"),
                                   U("У клиента Вектор не подписано согласие на e-mail оповещение")}));
  // Still the one address from the first trigger: both refusals left the hook uncalled.
  EXPECT_EQ(sent.size(), 1);
}

TEST_F(GridCorCardTest, PrintedActWithRequisitesAndExcelActTables) {
  // SetUp has dropped the print hooks, so they are installed here, before anything is printed.
  InstallPrintHooks();
  TFakePrinterBackend office{{prtest::Printer("Office")}};
  SystemPrinter().SelectPrinter(0);
  TAmbPreviewBox box;
  // The preview's printer is swapped for that of the local box, which sends the act into a file;
  // the previous one is put back as soon as the act is printed.
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  QTemporaryDir temp;
  SetActSverRecVisible(true);
  SetActSverEmpVisible(true);
  // Makes employee 31 the one named on bill 71; the act prints this person in full after
  // "Инспектор:".
  Admin->Exec(U("DELETE FROM Employee WHERE keyemp = 31; INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (31, 'Иванова', 'Мария', 'Петровна');"
                "UPDATE bill SET EmpCode = 31 WHERE keybill = 71;"));
  TGridCorCard* w = Open(11);
  const QString pdf = temp.filePath(QStringLiteral("act.pdf"));
  // A file name turns printing into writing a PDF, and it is cleared afterwards so that later
  // output doesn't go to the same file.
  box.Printer()->PdfFileName = pdf;
  EXPECT_TRUE(w->NPrActSverClick(false));
  box.Printer()->PdfFileName.clear();
  ReplacePreviewPrinter(previous);
  const std::string text = PdfText(pdf).toStdString();
  // The full names of the fixture come out as surname and initials: "Петров Петр Петрович" becomes
  // "Петров П. П.". The 150,00 is the opening saldo.
  for (const char* part : {"АКТ СВЕРКИ РАСЧЕТОВ", "Вектор", "7701000011", "Банк Вектора", "/ Петров П. П. /", "/ Сидорова А. И. /", "150,00",
                           "Инспектор:", "Иванова Мария Петровна"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_FALSE(SessionHas(QStringLiteral("tmp_RefPay")));

  // The print menu's option is the act's shared setting.
  ASSERT_TRUE(ActSverClientVisible());
  // The item is a toggle: the setting was just checked to be on, so one trigger turns it off, and
  // it does so for the act and not just for this card.
  w->NClientVisible->trigger();
  EXPECT_FALSE(ActSverClientVisible()) << "the client sums off from the card's print menu";
  // Without a template the act must stop with a message and still leave none of its work tables in
  // the session.
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'INVOICE'"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  w->PrintReconciliationActXL(1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  EXPECT_FALSE(SessionHas(QStringLiteral("tmp_RefPay")));
  EXPECT_FALSE(SessionHas(QStringLiteral("tmp_Recv")));

  const QByteArray tmpl = ActTemplate();
  // Only on request by the environment variable is the template also written into the source tree;
  // an ordinary run leaves the data file alone.
  if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN")) {
    QFile out(QStringLiteral(AMB_SOURCE_DIR "/common/bill/tests/data/actsver.xlsx"));
    if (out.open(QIODevice::WriteOnly)) out.write(tmpl);
  }
  // The workbook travels as a hex literal, two digits a byte, so its content needs no quoting: an
  // xlsx file is a zip and begins "PK", which gives '\x504b...'.
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('INVOICE', ") + U("'Акт сверки'") + QStringLiteral(", '\\x") +
              QString::fromLatin1(tmpl.toHex()) + QStringLiteral("'::bytea)"));
  const QString file = temp.filePath(QStringLiteral("act.xlsx"));
  // Stands in for the report's own run: it fills the tables and builds the workbook into a known
  // file, which the test then reads back.
  ActSverExExecuteHook = [&](TRepActSverEx& Rep, bool, bool) {
    Rep.Prepare();
    Rep.BuildReport(false, file, false, false);
  };
  // Both passes write the same file, so each is read before the next one replaces it. The setting
  // is given explicitly because the menu check above left it off.
  for (const bool client : {false, true}) {
    SetActSverClientVisible(client);
    w->PrintReconciliationActXL(2);
    const QStringList rows = prtest::SheetRows(file);
    ASSERT_GE(rows.size(), 16) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows.at(2), U("и бухгалтер предприятия|Вектор"));
    // The single "Rec_range" row has grown into several lines, "ИНН:" at index 4 and "БИК:" at
    // index 9, which pushes the opening saldo from template row 7 to index 11.
    EXPECT_EQ(rows.at(4), U("ИНН:|ИНН:|7701000011")) << "the requisite lines, the own side empty without an own firm";
    EXPECT_EQ(rows.at(9), U("БИК:|БИК:|044525111"));
    // Dates come back as their serial numbers (45356 = 05.03.2024).
    if (client) {
      EXPECT_EQ(rows.at(11), U("Сальдо на 01 марта 2024г.|0|150|150|0")) << "the client's side mirrors the own";
      // Empty cells are left out of the joined row, so positions don't match columns: the first
      // 100 is the own debit and the second the client's credit, with the blank own credit and
      // client debit missing.
      EXPECT_EQ(rows.at(12), U("45356|5|100|100"));
      // The card's turnovers appear crosswise in words: its credit 30 + 40 = 70 stands as the
      // debit, and its debit 100 + 20 = 120 as the credit.
      EXPECT_EQ(rows.at(18), U("Итого по дебету:|Семьдесят рублей 00 копеек"));
      EXPECT_EQ(rows.at(19), U("Итого по кредиту:|Сто двадцать рублей 00 копеек"));
    } else {
      EXPECT_EQ(rows.at(11), U("Сальдо на 01 марта 2024г.|0|150|0|0"));
      EXPECT_EQ(rows.at(12), U("45356|5|100|0|0")) << "client sums off: zero columns";
      // With the client sums off a single signed saldo replaces the two totals: -150 + 120 - 70 =
      // -100.
      EXPECT_EQ(rows.at(18), U("Сальдо:|Минус сто рублей 00 копеек"));
    }
    // The own side has no names to put between the slashes, while the client's accountant comes
    // from BuhFIO.
    EXPECT_EQ(rows.last(), U("Главный бухгалтер|/  /|Главный бухгалтер|/ Сидорова А. И. /"));
  }
  ActSverExExecuteHook = nullptr;
}

}  // namespace
