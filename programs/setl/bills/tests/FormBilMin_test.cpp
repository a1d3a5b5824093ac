// The minimal bill window: the line's arithmetic as a clerk types it, and the save of a new
// bill with its contents in one transaction, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilPlace.h"
#include "BilRecords.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgrBil.h"
#include "FormBilMin.h"
#include "GuiTest.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Each test seeds the tables over its own Admin connection, then Open builds a place, a bill
// record and the window on top of them. Type enters a value, Dop reads the recalculated line and
// totals, and ClickOk saves. Stored reads the tables back through Admin, not through the window's
// connection, so it counts only what was committed. Tests share the global place list, tax and
// nomenclature state and the agreement hook, which TearDown puts back.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class FormBilMinTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The four taxes cover one operation each: 20 percent, a fixed 50, a division by 0 and a
    // factor of 0.5. Nomenclature 1 has a price of 150 and nomenclature 2 has none, so a test
    // picks by key whether the line starts with a price.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, AgrHdr, Tax, Nomenclature;"
                  "DELETE FROM reference WHERE code IN (3, 41); INSERT INTO reference (code, type, shifr, name) VALUES"
                  " (3, 'счета', 'СФ', 'Услуги'), (41, 'счета', 'ОХР', 'Охрана');"
                  "INSERT INTO Tax (KeyTax, Shifr, Name, Operation, Argument) VALUES"
                  " (1, 'НДС', 'НДС 20%', '%', 20), (2, 'ФИКС', 'Фикс.', '=', 50), (3, 'ДЕЛ', 'Деление', '/', 0), (4, 'УМН', 'Умн.', '*', 0.5);"
                  "INSERT INTO Nomenclature (keyNom, Shifr, Name, cost) VALUES (1, 'ОХ', 'Охрана объекта', 150), (2, 'ЛЖ', 'Ложный вызов', 0);"
                  "INSERT INTO AgrHdr (AgrKey, AgrNum, BegDate, CorSpr, CorCode, ErrFine, InspectCode) VALUES (5, 'Д-5', '2024-01-10', 1, 12, 500, 77);"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    PlaceList().Clear();
  }
  void TearDown() override {
    // The window goes before the record, because it was given a bare pointer to it in Open.
    Form.reset();
    Rec.reset();
    SelectAgreementHook = nullptr;
    PlaceList().Clear();
    ResetTaxState();
    ResetNomenclatureState();
    FreeCurrentDatabase();
  }
  // A place "guard" of section type Blc, nomenclature Nom and tax Tax; a new bill of it open.
  TFormBilMin* Open(int Blc, int Nom, int Tax) {
    // A window left from an earlier case still points at the old Rec, so it is destroyed before
    // Rec is replaced below. The pointer an earlier Open returned is dead after this.
    Form.reset();
    PlaceList().Clear();
    auto* place = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
    place->SetBlcType(Blc);
    place->SetLsnType(Nom);
    place->SetLstType(Tax);
    Rec = std::make_unique<TBilRec>();
    // These are the header values a new bill starts with. They pass through QLatin1String, so only
    // Latin-1 text may be added here; Cyrillic needs U().
    const std::pair<const char*, const char*> values[] = {{"FlgDir", "0"},  {"NumReg", "7"},   {"DateReg", "15.03.2024"}, {"PMonth", "3"},
                                                          {"PYear", "2024"}, {"SprPay", "1"},  {"CodePay", "12"},         {"CodeType", "3"},
                                                          {"Place", "guard"}};
    for (const auto& [field, value] : values) Rec->FieldByName(QLatin1String(field))->SetAsString(QLatin1String(value));
    Form = std::make_unique<TFormBilMin>();
    Form->SetModeAndRecord(actAdd, Rec.get());
    Form->SetPlace(QStringLiteral("guard"));
    Form->ShowPlain();
    QApplication::processEvents();
    return Form.get();
  }
  static void Type(TAmbEditCustom* E, const QString& Text) {
    E->setText(Text);
    // Posting at once puts the text into the bound field, so a following Dop sees the figures
    // worked out from it.
    E->PostToField();
  }
  QString Dop(const char* Field) { return Form->DSDop()->FieldByName(QLatin1String(Field))->GetAsString(); }
  QString Stored() {
    // Gives bill count, bill sum, then the counts of sections, lines and tax lines run together:
    // "1 360.00 111" is one bill of 360.00 with one row of each. COALESCE matters because a NULL
    // sum would turn the whole string into NULL; with no bill the result is "0 - 000". LIMIT 1 has
    // no ordering, so the sum is meaningful only while the table holds one bill.
    return Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||' '||COALESCE((SELECT SumPrc::numeric(19,2)::text FROM bill LIMIT 1),'-')"
                                        "||' '||(SELECT count(*) FROM listblc)||(SELECT count(*) FROM listnom)||(SELECT count(*) FROM listtax)"));
  }
  void ClickOk() {
    Form->BtnOk->click();
    QApplication::processEvents();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TBilRec> Rec;
  std::unique_ptr<TFormBilMin> Form;
};

TEST_F(FormBilMinTest, LineSumPriceAndQuantity) {
  struct Case {
    const char* Quantity;
    const char* Price;
    const char* Sum;
    const char* ExpectedSum;
    const char* ExpectedPrice;
  } cases[] = {{"2", "150", "", "300", "150"}, {"2", "0", "300", "300", "150"}, {"0", "150", "", "0", "150"}};
  for (const Case& c : cases) {
    TFormBilMin* f = Open(41, 2, 0);
    Type(f->ELsnQuantity, QLatin1String(c.Quantity));
    Type(f->ELsnCost, QLatin1String(c.Price));
    // The sum is typed last and only where the case has one, since posting it is what drives the
    // price backwards.
    if (*c.Sum) Type(f->ELsnSumAll, QLatin1String(c.Sum));
    EXPECT_EQ(Dop("LsnSumAll"), QLatin1String(c.ExpectedSum)) << c.Quantity << " x " << c.Price;
    EXPECT_EQ(Dop("LsnCost"), QLatin1String(c.ExpectedPrice)) << c.Quantity << " x " << c.Price;
    // The shown text is stripped of plain and no-break group spaces and cut at the decimal comma,
    // so that only the whole part is compared.
    EXPECT_EQ(f->ELsnSumAll->text().remove(QLatin1Char(' ')).remove(QChar(0xA0)).section(QLatin1Char(','), 0, 0), QLatin1String(c.ExpectedSum));
  }
  // Each operation is applied to 300: 20 percent is 60, a factor of 0.5 is 150, "=" gives its own
  // 50 whatever the base, "/" by 0 yields 0, and an unknown sign returns the base of 300.
  for (const auto& [op, sum] : {std::pair<const char*, double>{"%", 60}, {"*", 150}, {"=", 50}, {"/", 0}, {"?", 300}})
    EXPECT_EQ(BillTaxSum(QLatin1String(op), op[0] == '%' ? 20 : op[0] == '=' ? 50 : op[0] == '*' ? 0.5 : 0, Currency::FromInt(300)).ToDouble(), sum) << op;
}

// The place's defaults make the line; the save writes the bill, its section, line and tax
// line, and the database's recalculation gives the bill its total.
TEST_F(FormBilMinTest, SavedBillWithItsContents) {
  struct Case {
    int Blc;
    int Tax;
    const char* Tax$;
    const char* Total;
    const char* Stored;
  } cases[] = {
      {41, 1, "60", "360", "1 360.00 111"},
      {41, 2, "50", "350", "1 350.00 111"},
      {41, 3, "0", "300", "1 300.00 111"},
      {41, 0, "0", "300", "1 300.00 110"},
      // No section type: the bill alone, its sum the line's, not recalculated.
      {0, 1, "60", "360", "1 300.00 000"},
  };
  for (const Case& c : cases) {
    // Stored counts whole tables, so the bill of the previous case has to go first.
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listtax"));
    TFormBilMin* f = Open(c.Blc, 1, c.Tax);
    EXPECT_EQ(Dop("LsnCost"), QStringLiteral("150")) << c.Tax;
    Type(f->ELsnQuantity, QStringLiteral("2"));
    EXPECT_EQ(Dop("LstSumAll"), QLatin1String(c.Tax$)) << c.Tax;
    EXPECT_EQ(Dop("BilSumAll"), QLatin1String(c.Total)) << c.Tax;
    EXPECT_EQ(Stored(), QStringLiteral("0 - 000")) << "nothing is written on opening";
    if (c.Tax == 1 && c.Blc != 0) amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/FormBilMin.png"));
    ClickOk();
    EXPECT_EQ(Stored(), QLatin1String(c.Stored)) << c.Blc << ' ' << c.Tax;
    if (c.Blc != 0) {
      // The three tables are joined without a condition, which gives a single row only because
      // each holds one after the save. The name comes from reference 41, and the two comparisons
      // check that the keys were carried from bill to section and from section to line.
      EXPECT_EQ(Admin->Scalar(U("SELECT b.Name||' '||(b.KeyBill=l.KeyBill)||' '||(n.keyblc=b.keyblc)||' '||n.Cost::numeric(19,2) FROM listblc b, bill l, listnom n")),
                U("Охрана true true 150.00"));
    }
  }
  // The date of the last saved bill is remembered; it is the DateReg set in Open.
  EXPECT_EQ(LastBillDateReg.ToDate(), QDate(2024, 3, 15));
}

// A failing tax line takes the bill, its section and line with it; the window stays open with
// the error and saves everything once the fault is gone.
TEST_F(FormBilMinTest, FailureRollsTheWholeBillBack) {
  // The tax line is refused inside the database, after the seed data is in place. The trigger
  // belongs to the schema and outlives a TRUNCATE, so it has to be dropped below; the checks in
  // between are EXPECT and not ASSERT so that the drop is reached.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE INSERT ON listtax FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  TFormBilMin* f = Open(41, 1, 1);
  Type(f->ELsnQuantity, QStringLiteral("2"));
  {
    amb::test::ScriptedPrompter prompter;
    // The answer is queued before the click, because the message comes up while the save is
    // running.
    prompter.Answer(IDOK);
    ClickOk();
    EXPECT_TRUE(prompter.Texts().join(QLatin1Char(' ')).contains(QStringLiteral("refused"))) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(Stored(), QStringLiteral("0 - 000"));
  EXPECT_TRUE(f->isVisible());
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON listtax; DROP FUNCTION t_refuse()"));
  // The same window is used again without retyping: the quantity of 2 survived the failure, hence
  // 360.00 once more.
  ClickOk();
  EXPECT_EQ(Stored(), QStringLiteral("1 360.00 111"));
}

// The contract choice: the contract, its false-call fine as the price, its inspector, and the
// payer and consignee of a bill that had none.
TEST_F(FormBilMinTest, ContractChoiceFillsTheBill) {
  // Nomenclature 2 has price 0 and there is no tax, so the 500 found below can only come from the
  // contract's ErrFine.
  TFormBilMin* f = Open(41, 2, 0);
  // Open sets payer 12, the same as the contract's CorCode. Clearing it makes the 12 below proof
  // that the contract supplied it.
  Rec->FieldByName(QStringLiteral("CodePay"))->SetAsInteger(0);
  // Stands in for the choice of a contract: the key is handed back through the reference, and true
  // means that one was chosen.
  SelectAgreementHook = [](int& Key, const QString&, int, int) {
    Key = 5;
    return true;
  };
  ASSERT_TRUE(f->ENumDemCheck(true));
  auto field = [&](const char* N) { return Rec->FieldByName(QLatin1String(N))->GetAsString(); };
  EXPECT_EQ(field("KeyCnt") + ' ' + field("NumDem") + ' ' + field("EmpCode") + ' ' + field("CodePay") + ' ' + field("CodeDst"), U("5 Д-5 77 12 12"));
  EXPECT_EQ(Dop("LsnCost"), QStringLiteral("500"));
  EXPECT_EQ(Dop("LsnSumAll"), QStringLiteral("500"));
}

}  // namespace
