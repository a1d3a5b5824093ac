// The Excel bill documents on the real test cluster: the act set with the contract's signing
// date, the header's captions and payment list, the parties' INN captions, and a bill filled
// into its template from the bill list's menu.
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillListPrint.h"
#include "BillsWorkstation.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FormActPS.h"
#include "GridBil.h"
#include "PrActPsForm.h"
#include "RepPayPlp.h"
#include "SetlPrintFixture.h"
#include "WorkbookRows.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <xlsxwriter.h>

namespace {

using namespace setlprint;

// Executor 501 with a KPP; payer 601 without. Bill 1 has no bill number or date and no
// contract, three payments of which one is later and one is empty; bill 2 has its bill number
// and date and contract 9002, signed on 01.10.2026 and again after the period.
const char* kRows =
    "TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay; DELETE FROM AgrHdr WHERE AgrKey = 9002; DELETE FROM AgrHst WHERE AgrCode = 9002;"
    "DELETE FROM Firm WHERE code IN (501, 601);"
    "INSERT INTO Firm (code, shifr, name, Inn, KPP, Address, Account, Kabank, del) VALUES"
    " (501, '501', 'Исполнитель', '5900000501', '590001001', 'Пермь', '40702810000000000501', '30101810000000000999', 0),"
    " (601, '601', 'Плательщик', '5900000601', NULL, 'Пермь, Ленина 1', NULL, NULL, 0);"
    "INSERT INTO AgrHdr (AgrKey, AgrNum, BegDate) VALUES (9002, 'Д-2', '2026-01-11');"
    "INSERT INTO AgrHst (AgrCode, SgnDate) VALUES (9002, '2026-10-01'), (9002, '2026-12-01');"
    "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, NumTrb, NumDem, DateReg, DateTrb, DateDem, PMonth, PYear, SprPay, CodePay,"
    "                  SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst, SumPrc, SumPay, SumStr, Place, KeyCnt) VALUES"
    " (1, 1, 0, '9', NULL, 'Д-1', '2026-11-05', NULL, '2026-01-10', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 120, 0, 0, 'guard', NULL),"
    " (2, 2, 0, '10', '20', 'Д-2', '2026-11-03', '2026-11-04', '2026-01-11', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 240, 0, 0, 'guard', 9002);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (11, 1, 120, 100, 20), (21, 2, 240, 200, 40);"
    "INSERT INTO pay (keypay, FlgDir, NumReg, DateReg, SumPrc) VALUES (71, 0, 'P71', '2026-11-01', 50), (72, 0, 'P72', '2026-11-10', 30),"
    " (73, 0, 'P73', '2026-11-02', 0);"
    "INSERT INTO listpay (KeyLsp, KeyPay, KeyBill, SumPay) VALUES (1, 71, 1, 50), (2, 72, 1, 30), (3, 73, 1, 0);";

// A null field comes back as "<null>", so a check can tell it from an empty string, which comes
// back as "". Blanks at both ends are cut, so a check on leading spaces has to read the field
// itself.
QString Text(TDataSet* D, const char* Field) {
  TField* f = D->FieldByName(QLatin1String(Field));
  return f->IsNull() ? QStringLiteral("<null>") : f->AsString().trimmed();
}

class RepPayPlpTest : public SetlPrintTest {
protected:
  // The base fixture goes first because it supplies Admin, which loads the rows. They are loaded
  // anew for each test, so lines and payments added by one test never reach the next.
  void SetUp() override {
    SetlPrintTest::SetUp();
    Admin->Exec(U(kRows));
    if (!FormList()) CreateFormList();
    Arm = MakeBillsArm();
    UseGuardPlaceOnly();
    // The act dialog is swapped for a function that accepts at once, so a run from the menu does
    // not wait for a user. The old function is kept because BillListPrintCalls() is shared and
    // outlives the test.
    SavedDialog = BillListPrintCalls().ShowActDialog;
    BillListPrintCalls().ShowActDialog = [](TFormActPS*) { return true; };
  }
  void TearDown() override {
    // The hooks set by the tests capture their locals by reference, and those are gone by now.
    // Clearing the hook first keeps anything later from calling into them.
    RepPayPlpExecuteHook = nullptr;
    BillListPrintCalls().ShowActDialog = SavedDialog;
    // The grid is created after the workstation and goes before it; the base fixture, set up
    // first, is torn down last.
    G.reset();
    PlaceList().Clear();
    Arm.reset();
    SetlPrintTest::TearDown();
  }
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridBil> G;
  std::function<bool(TFormActPS*)> SavedDialog;
};

// Bill 1 has no contract, so its signing date is null while the printable SgnDatePr is an empty
// string, which a template can print as it stands. Bill 2 takes its date from the two signings of
// contract 9002.
TEST_F(RepPayPlpTest, ActSetTakesTheContractsSigningDate) {
  TRepPayPlp rep;
  rep.SetKind(1, 1);
  rep.Keys = {1, 2};
  // The period's end falls between the two signings: 01.10.2026 counts, and 01.12.2026 is one day
  // too late. Taking simply the newest signing would give December and fail the check below.
  rep.DateEnd = TDateTime::EncodeDate(2026, 11, 30);
  rep.Prepare();
  TDataSet* d = rep.QAct.get();
  ASSERT_EQ(d->RecordCount(), 2);
  d->First();
  EXPECT_EQ(Text(d, "KeyBill"), QStringLiteral("1"));
  EXPECT_EQ(Text(d, "SgnDate"), QStringLiteral("<null>")) << "a bill without contract has no signing date";
  EXPECT_EQ(Text(d, "SgnDatePr"), QString());
  EXPECT_EQ(Text(d, "IKPay"), QStringLiteral("5900000601"));
  // INN and KPP are joined by a slash only where there is a KPP: the executor gives
  // "5900000501/590001001", the payer above its INN alone.
  EXPECT_EQ(Text(d, "IKRec"), QStringLiteral("5900000501/590001001"));
  EXPECT_EQ(Text(d, "NamePay1"), U("Плательщик"));
  d->Next();
  EXPECT_EQ(Text(d, "SgnDatePr"), U("от « 01 » октября 2026 г.")) << "the latest signing up to the period's end";
  rep.Cleanup();
}

TEST_F(RepPayPlpTest, HeaderCaptionsPaymentsAndInnCaptions) {
  struct Case {
    int Kind;
    int Bill;
    const char* Field;
    const char* Expected;
    const char* Why;
  };
  // Bill 1 has NumTrb and DateTrb null, so its caption falls back to NumReg 9 and DateReg 05.11.
  // Bill 2 has both pairs, and 20 of 04.11 wins over 10 of 03.11. In the payment list of bill 1,
  // P72 of 10.11 is later than 05.11 and P73 has a zero sum, which leaves P71 alone.
  const Case cases[] = {
      {2, 1, "Capt", "СЧЕТ № 9 от « 05 » ноября 2026 г.", "no bill number or date: the registration's"},
      {2, 2, "Capt", "СЧЕТ № 20 от « 04 » ноября 2026 г.", "the bill's own number and date"},
      {2, 1, "PayCaptIK", "ИНН:", "a payer without KPP"},
      {2, 1, "PayIK", "5900000601", "a payer without KPP: its INN alone"},
      {2, 1, "SrcCaptIK", "ИНН/КПП:", "the executor has a KPP"},
      {3, 1, "PayListDoc", "№ P71 от 01.11.2026", "only payments with a sum up to the invoice's date"},
      {3, 1, "CaptSF", "СЧЕТ-ФАКТУРА № 9 от « 05 » ноября 2026 г.", "the invoice's caption"},
      {2, 1, "BilSumProp", "Сто двадцать рублей 00 копеек", "the sum in words"},
  };
  // Each case gets its own report, so neither the kind nor the keys of one case can affect the
  // next. The field is read between Prepare and Cleanup.
  for (const Case& c : cases) {
    TRepPayPlp rep;
    rep.SetKind(c.Bill, c.Kind);
    rep.Keys = {c.Bill};
    rep.Prepare();
    EXPECT_EQ(Text(rep.QPag.get(), c.Field).toStdString(), U(c.Expected).toStdString()) << c.Why;
    rep.Cleanup();
  }
}

// A line's unit reaches the templates as its symbol, or its name where it has none, never
// as the unit's key.
TEST_F(RepPayPlpTest, LinesCarryTheUnitsSymbol) {
  // The unit rows are deleted before the insert because the common rows do not touch the reference
  // table. Unit 9105 has a StdName, "шт", that differs from its name; 9106 has none, so its name
  // "кг" is expected. The third line has no unit at all and must stay null.
  Admin->Exec(U("DELETE FROM reference WHERE code IN (9105, 9106);"
                "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (9105, 'ед.изм.', '796', 'Штука', 'шт'),"
                " (9106, 'ед.изм.', '166', 'кг', NULL);"
                "INSERT INTO listnom (keylsn, keybill, keyblc, EdIzm, Quantity, Cost, SumAll) VALUES"
                " (901, 1, 11, 9105, 2, 30, 60), (902, 1, 11, 9106, 4, 10, 40), (903, 1, 11, NULL, 1, 0, 0);"));
  TRepPayPlp rep;
  rep.SetKind(1, 3);
  rep.Keys = {1};
  rep.Prepare();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The quantities 2, 4 and 1 are all different, so sorting by them fixes the order of the lines:
  // 1 is the line without a unit, 2 is "шт" and 4 is "кг". The query has to run before Cleanup.
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(EdIzm, '<null>') u FROM tmp_tblbill ORDER BY KeyRec, Quantity")});
  q.Open();
  QStringList units;
  for (; !q.Eof(); q.Next()) units << q.FieldByName(QStringLiteral("u"))->AsString();
  EXPECT_EQ(units, (QStringList{QStringLiteral("<null>"), U("шт"), U("кг")}));
  rep.Cleanup();
}

// A bill's template: its caption, the payer's INN caption and the line of its block.
QByteArray BillTemplate() {
  // The directory is deleted with this object when the function returns, so the workbook is handed
  // back as bytes and not as a path.
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("sch.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  // Rows and columns count from zero here but from one in the defined name: rows 0 to 3 are the
  // rows 1 to 4 of "Pag". A row added below needs the range widened too.
  worksheet_write_string(ws, 0, 0, "{Pag.Capt}", nullptr);
  worksheet_write_string(ws, 1, 0, "{Pag.PayCaptIK}", nullptr);
  worksheet_write_string(ws, 1, 1, "{Pag.PayIK}", nullptr);
  worksheet_write_string(ws, 2, 0, "{Pag.BilSumProp}", nullptr);
  // A name after "@" has no dataset in front of it. This one is filled with the executor's
  // account, 40702810000000000501, as the menu test checks.
  worksheet_write_string(ws, 3, 0, "{@AccountRec}", nullptr);
  workbook_define_name(wb, "Pag", "=Sheet1!$A$1:$B$4");
  // Closing is what writes the file, and it also frees the workbook with its sheets and formats.
  // It must come before the file is read, and neither pointer may be used afterwards.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  // If the file cannot be opened, the result is an empty array.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The demo templates of the five documents: the act over "Range_Lst", the others over the
// header "Pag" with their lines "Lst" (the bill with its act has no lines).
QByteArray DemoTemplate(int Kind) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("demo.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  const auto put = [&](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  worksheet_set_column(ws, 0, 0, 60, nullptr);
  worksheet_set_column(ws, 1, 3, 16, nullptr);
  // The act has a layout of its own over RpQ; kinds 2 to 5 share the one in the other branch. The
  // tests pick out filled rows by index, so moving a row here means changing those indexes too.
  if (Kind == 1) {
    put(0, 0, "{RpQ.NumActPr}АКТ № {RpQ.ActNum} сдачи - приемки оказанных услуг", bold);
    put(1, 0, "{RpQ.NameRec1}");
    put(2, 0, "{@Cli3} {RpQ.NamePay1}");
    put(3, 0, "{@Cli4}");
    // With both fields empty, the two blanks between the placeholders remain, which is why the
    // expected texts of this row end in two spaces.
    put(4, 0, "{@Cli5} {RpQ.AgrName} {RpQ.SgnDatePr}");
    put(5, 0, "{@DateSP}");
    put(6, 0, "Сумма");
    put(6, 1, "{RpQ.sumprc}");
    put(7, 0, "в т.ч. НДС");
    put(7, 1, "{RpQ.TaxSum}");
    put(8, 0, "Исполнитель {RpQ.IKRec}");
    put(8, 1, "Заказчик {RpQ.IKPay}");
    workbook_define_name(wb, "Range_Lst", "=Sheet1!$A$1:$D$9");
  } else {
    // Kinds 2 and 5 are headed as a bill, kinds 3 and 4 as an invoice.
    put(0, 0, Kind == 2 || Kind == 5 ? "{Pag.Capt}" : "{Pag.CaptSF}", bold);
    put(1, 0, "Поставщик: {Pag.NameSrc}");
    put(1, 1, "{Pag.SrcCaptIK}");
    put(1, 2, "{Pag.SrcIK}");
    put(2, 0, "Покупатель: {Pag.NamePay}");
    put(2, 1, "{Pag.PayCaptIK}");
    put(2, 2, "{Pag.PayIK}");
    put(3, 0, Kind == 5 ? "{Pag.BilCaptAct}" : "{Pag.PayListDoc}");
    if (Kind == 5) {
      put(4, 0, "{Pag.BilText1}");
      put(5, 0, "{Pag.BilNameUsl}");
    } else {
      // This is row index 4, the sheet's fifth row, and so the single row that "Lst" covers below.
      // It lies inside "Pag", which spans rows 1 to 7.
      put(4, 0, "{Lst.NomName}");
      put(4, 1, "{Lst.Quantity}");
      put(4, 2, "{Lst.SumAll}");
      put(5, 0, "Итого: {Pag.BilSumProp}");
    }
    put(6, 0, "Руководитель {@BossFIO}");
    put(6, 1, "Главный бухгалтер {@BuhFIO}");
    workbook_define_name(wb, "Pag", "=Sheet1!$A$1:$D$7");
    if (Kind != 5) workbook_define_name(wb, "Lst", "=Sheet1!$A$5:$D$5");
  }
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using prtest::SheetRows;

TEST_F(RepPayPlpTest, BillListMenuFillsTheTemplateOrSaysThereIsNone) {
  // With every template of this arm deleted, the first trigger can end only in the message. The
  // second half adds a template and triggers the same action again.
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'SETL'"));
  G = std::make_unique<TGridBil>();
  G->SetPlace(QStringLiteral("guard"));
  G->ShowPlain();
  G->Reopen();
  ASSERT_TRUE(G->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(1), {}));
  auto* view = G->findChild<QAction*>(QStringLiteral("NExcSch2"));
  ASSERT_NE(view, nullptr);
  // The answer is queued before the trigger because the message comes up while the action is still
  // running.
  Prompter.Answer(IDOK);
  view->trigger();
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Нет шаблона")});

  const QByteArray tmpl = BillTemplate();
  // The workbook goes in as a PostgreSQL hex literal: "\x" and two digits for each byte. An xlsx
  // file is a zip archive, so the literal starts with \x504b.
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Setl', 'RepExcSch', '\\x") + QString::fromLatin1(tmpl.toHex()) +
              QStringLiteral("'::bytea)"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.xlsx"));
  bool printed = true;
  // The hook receives the report the menu has set up and fills it into a file that the test can
  // read. It sets neither the kind nor the keys, so the rows checked below also prove the menu's
  // choice of both.
  RepPayPlpExecuteHook = [&](TRepPayPlp& Rep, bool Print, bool) {
    printed = Print;
    Rep.Prepare();
    Rep.BuildReport(false, file, false, false);
    Rep.Cleanup();
  };
  ASSERT_TRUE(G->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(1), {}));
  view->trigger();
  EXPECT_FALSE(printed) << "Просмотр opens the workbook";
  // One string stands for each row, with its cells joined by "|". The last row is the executor's
  // account.
  EXPECT_EQ(SheetRows(file), (QStringList{U("СЧЕТ № 9 от « 05 » ноября 2026 г."), U("ИНН:|5900000601"), U("Сто двадцать рублей 00 копеек"),
                                          QStringLiteral("40702810000000000501")}));
  EXPECT_EQ(G->CurrentKey().ToInt(), 1) << "the list comes back on the same bill";
}

// The demo templates fill: the act of a bill without contract, the invoice's payment list.
TEST_F(RepPayPlpTest, DemoTemplatesFill) {
  // The order follows the kinds: kind 1 is names[0], up to kind 5 at names[4].
  const char* names[] = {"RepExcAct", "RepExcSch", "RepExcSchF", "RepExcSchFnew", "RepExcSchAct"};
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'SETL'"));
  for (int kind = 1; kind <= 5; ++kind) {
    const QByteArray t = DemoTemplate(kind);
    // With this variable set, even to an empty value, the run also writes the templates into the
    // source tree's data directory. Otherwise they go only into the database.
    if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN")) {
      QFile out(QStringLiteral(AMB_SOURCE_DIR "/programs/setl/bills/tests/data/") + QLatin1String(names[kind - 1]) + QStringLiteral(".xlsx"));
      if (out.open(QIODevice::WriteOnly)) out.write(t);
    }
    Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Setl', '") + QLatin1String(names[kind - 1]) +
                QStringLiteral("', '\\x") + QString::fromLatin1(t.toHex()) + QStringLiteral("'::bytea)"));
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.xlsx"));
  QStringList logged;
  // All fills write to the same file, so its rows are read back before the next fill replaces
  // them. The messages of all the reports gather in one list, checked at the end. EXPECT is used
  // because an ASSERT cannot stand in a function that returns a value.
  const auto fill = [&](int Kind) {
    TRepPayPlp rep;
    rep.SetKind(1, Kind);
    EXPECT_TRUE(rep.LoadTemplate()) << Kind;
    rep.Keys = {1};
    rep.Prepare();
    rep.BuildReport(false, file, false, false);
    logged << rep.Report()->Messages();
    rep.Cleanup();
    return SheetRows(file);
  };
  const QStringList act = fill(1);
  ASSERT_GE(act.size(), 5);
  EXPECT_EQ(act.at(4), U("осуществлена охрана объекта (ов) \"Клиента\", согласно перечню  ")) << "no contract: no signing date";
  // The act's configuration names the client a customer and the executor.
  ActPSCfg()->ClientIsCustomer = true;
  ActPSCfg()->Ispolnitel = U("Петров П. П.");
  const QStringList customer = fill(1);
  // The act's configuration is shared, so it is put back before the next ASSERT, which could
  // otherwise leave the test with the changed settings in force.
  ActPSCfg()->ClientIsCustomer = false;
  ActPSCfg()->Ispolnitel.clear();
  ASSERT_GE(customer.size(), 5);
  EXPECT_EQ(customer.at(4), U("осуществлена охрана объекта (ов) \"Заказчика\", согласно перечню  "));
  const QStringList invoice = fill(3);
  ASSERT_GE(invoice.size(), 4);
  EXPECT_EQ(invoice.at(0), U("СЧЕТ-ФАКТУРА № 9 от « 05 » ноября 2026 г."));
  EXPECT_EQ(invoice.at(2), U("Покупатель: Плательщик|ИНН:|5900000601"));
  EXPECT_EQ(invoice.at(3), U("№ P71 от 01.11.2026"));
  // The bill's service line names its month in lower case, as does the act's.
  {
    TRepPayPlp rep;
    rep.SetKind(1, 3);
    ASSERT_TRUE(rep.LoadTemplate());
    rep.Keys = {1};
    rep.Prepare();
    ASSERT_FALSE(rep.QPag->IsEmpty());
    // The field is read directly, as Text() would cut the leading blank. Bill 1 has no rows in
    // listnom here, so the line is made from the bill: Д-1 and 10.01.2026 are its NumDem and
    // DateDem, November its PMonth 11.
    EXPECT_EQ(rep.QPag->FieldByName(QStringLiteral("NomName"))->AsString().toStdString(), " по договору №  Д-1 от 10.01.2026 за ноябрь  2026г.");
    rep.Cleanup();
  }
  // value() gives an empty string past the end, so a sheet with too few rows fails the comparison
  // instead of stopping the program.
  EXPECT_EQ(fill(5).value(5), U(" №Д-1 от 10.01.2026г. за ноябрь, 2026"));
  const QStringList bill = fill(2);
  EXPECT_EQ(bill.value(0), U("СЧЕТ № 9 от « 05 » ноября 2026 г."));
  // The templates' macros have no stated effect: logged and skipped, the fill goes on.
  EXPECT_TRUE(logged.contains(U("Действие \"Macr1\" не найдено и пропущено"))) << logged.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(logged.contains(U("Действие \"FillEmpty\" не найдено и пропущено"))) << logged.join(QLatin1Char('|')).toStdString();
}

// "Печать выбранных" without marks: the current bill, left marked, opened as a workbook.
TEST_F(RepPayPlpTest, MarkedRunWithoutMarksTakesTheCurrentBill) {
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'SETL'"));
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Setl', 'RepExcSchF', '\\x") + QString::fromLatin1(DemoTemplate(3).toHex()) +
              QStringLiteral("'::bytea)"));
  G = std::make_unique<TGridBil>();
  G->SetPlace(QStringLiteral("guard"));
  G->ShowPlain();
  G->Reopen();
  ASSERT_TRUE(G->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(2), {}));
  QList<int> keys;
  bool printed = true;
  // The hook only records what it is given and builds no workbook.
  RepPayPlpExecuteHook = [&](TRepPayPlp& Rep, bool Print, bool) {
    keys = Rep.Keys;
    printed = Print;
  };
  auto* marked = G->findChild<QAction*>(QStringLiteral("NExcSchF3"));
  ASSERT_NE(marked, nullptr);
  marked->trigger();
  // Both bills are in the list, so exactly one key, that of the current row, shows that no marks
  // does not mean every bill.
  EXPECT_EQ(keys, QList<int>{2});
  EXPECT_FALSE(printed);
  EXPECT_EQ(G->CurrentKey().ToInt(), 2);
  EXPECT_TRUE(G->Grid->SelectedRows().CurrentRowSelected()) << "the current bill stays marked";
}

}  // namespace
