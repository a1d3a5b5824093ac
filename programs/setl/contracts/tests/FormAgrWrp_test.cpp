// A billing place's attributes: loaded and deleted by its own code only, written by the rule of
// each key, moved with a renamed code, and written together with the workplace row or not at all.
#include "AgrRef.h"
#include "AmbFldRefLookup.h"
#include "ContractsFixture.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "FormAgrWrp.h"
#include "FormPriv.h"
#include "GuiTest.h"
#include "QueryException.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {

// Checks how a billing place's attributes live in AgrParStr beside its wrkplace row, both through
// the load and save functions and through the edit window. SetUp fills the tables with codes that
// are LIKE wildcards of one another, so a pattern match where an exact one is needed shows up as a
// neighbour's value. Rows turns the stored attributes into one comparable string, and EditPlace
// drives the window from opening to closing. TearDown takes away the trigger and the error hook
// that a test may have set.
class FormAgrWrpTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // As LIKE patterns, A_1 would also match AX1 and B% would match BZ, which has attributes but
    // no wrkplace row. The trigger is dropped first because with it in place the attribute inserts
    // below would fail. A_1 carries deliberate oddities: an upper-case TAXPAYRATE, the key
    // doctype2 and the text x where a number belongs.
    Admin->Exec(U("DROP TRIGGER IF EXISTS t_fail ON AgrParStr; TRUNCATE wrkplace, AgrParStr RESTART IDENTITY;"
                  "INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('A_1', 'Первое', 'СЧЕТА'), ('AX1', 'Второе', 'СЧЕТА'),"
                  " ('B%', 'Третье', 'СЧЕТА');"
                  "INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES"
                  " ('Платежи', 'Bil\\A_1\\DocType', '7', NULL), ('Платежи', 'Bil\\A_1\\doctype2', '9', NULL),"
                  " ('Платежи', 'Bil\\A_1\\TAXPAYRATE', '2.5', NULL), ('Платежи', 'Bil\\A_1\\LsnType', 'x', NULL),"
                  " ('Платежи', 'Bil\\A_1\\BilServiceCaption', 'За охрану', NULL), ('Платежи', 'Bil\\A_1\\ByFlat', '1', NULL),"
                  " ('Places', 'A_1', '*', 3),"
                  " ('Платежи', 'Bil\\AX1\\DocType', '8', NULL), ('Places', 'AX1', '*', 4),"
                  " ('Платежи', 'Bil\\BZ\\DocType', '5', NULL), ('Places', 'BZ', ' ', 5)"));
    ResetWorkplaceState();
  }
  void TearDown() override {
    Admin->Exec(U("DROP TRIGGER IF EXISTS t_fail ON AgrParStr"));
    // The hook set in FailureKeepsCodeAndRows captures a local list by reference, so it must not
    // outlive that test.
    AmbHooks::ShowDatabaseError = nullptr;
    ContractsDbTest::TearDown();
  }
  std::string Rows(const char* Like) {
    return Admin->Scalar(U("SELECT COALESCE(string_agg(Section || ':' || Name || '=' || COALESCE(Value, '') || '/' || COALESCE(IntVal::text, ''),"
                           " ' ' ORDER BY Section COLLATE \"C\", Name COLLATE \"C\"), '') FROM AgrParStr WHERE Name LIKE '") +
                         U(Like) + U("'")).toStdString();
  }
  // Opens the place's row in the window, lets Edit change it and presses OK.
  void EditPlace(const QString& Place, int Mode, const std::function<void(TFormAgrWrp&)>& Edit) {
    TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(kWorkplaceRef);
    // A failed ASSERT leaves this helper but not the calling test, whose later checks still run.
    ASSERT_NE(ref, nullptr);
    const QString key = Admin->Scalar(U("SELECT keyplc FROM wrkplace WHERE place=") + U("'") + Place + U("'"));
    if (Mode == actChange) {
      ASSERT_TRUE(ref->ReadByCode(Variant(std::int64_t(key.toInt()))));
    }
    TFormAgrWrp form;
    form.SetRef(ref);
    form.SetModeAndRecord(Mode, ref->Record());
    // Registered before ShowModal, because that call does not return until the window is closed.
    amb::test::onModal([&](QWidget*) {
      QApplication::processEvents();
      Edit(form);
      form.BtnOk->click();
      // A refused or failed OK leaves the window visible; without the cancel ShowModal would never
      // return and the test would hang.
      if (form.isVisible()) form.BtnCancelClick();
    });
    form.ShowModal();
    // The record came from ref, not from the form, so it is detached before the local form is
    // destroyed.
    form.SetRecord(nullptr);
  }
};

TEST_F(FormAgrWrpTest, LoadsOnlyItsOwnRowsWithKeysIgnoringCase) {
  TAmbQuery q;
  const TPlaceBilling a = LoadPlaceBilling(&q, U("A_1"));
  EXPECT_EQ(a.DocType, 7);  // not 8 of AX1, nor 9 of the unknown key "doctype2"
  // Stored as TAXPAYRATE, so the key is found whatever its case.
  EXPECT_EQ(a.TaxPayRate, 2.5);
  EXPECT_EQ(a.LsnType, 0);  // "x" is no number
  EXPECT_EQ(a.ByFlat, 1);
  EXPECT_EQ(a.BilServiceCaption, U("За охрану"));
  EXPECT_EQ(a.UseMark, U("*"));
  EXPECT_EQ(a.NN, 3);
  // B% has no attributes of its own. Used as a pattern it would pick up BZ and give DocType 5 and
  // NN 5, so the zeros show an exact comparison.
  const TPlaceBilling b = LoadPlaceBilling(&q, U("B%"));
  EXPECT_EQ(b.DocType, 0);
  EXPECT_EQ(b.NN, 0);
  EXPECT_EQ(b.UseMark, QString());
}

TEST_F(FormAgrWrpTest, SaveRulesByCase) {
  TPlaceBilling zero;
  TPlaceBilling full;
  full.DocType = 1, full.BlcType = 2, full.LsnType = 3, full.LstType = 4, full.TaxPayType = 5, full.TaxPayRate = 1.5;
  full.ByFlat = 1, full.BilServiceCaption = U("  За обслуживание "), full.UseMark = U("*"), full.NN = 2;
  // Old is the code whose rows are deleted and Place the code written. In the second case the
  // stray doctype2 row goes with the rest of A_1. In the third Old is empty, so AX1 keeps its mark
  // row with 4 and gains a second one with 0. In Own and Others the escaped _ and % are literal
  // characters.
  const struct {
    const char* Name;
    const char* Old;
    const char* Place;
    TPlaceBilling Billing;
    const char* Own;     // LIKE of the rows looked at
    const char* Expect;  // those rows after the save
    const char* Others;  // another place's rows that must stay
    const char* OthersExpect;
  } cases[] = {
      {"codes only when not 0, rate 0 writes nothing", "B%", "B%", zero, "%B\\%%",
       "Places:B%=/0 Платежи:Bil\\B%\\BilServiceCaption=/ Платежи:Bil\\B%\\ByFlat=0/", "%BZ%",
       "Places:BZ= /5 Платежи:Bil\\BZ\\DocType=5/"},
      {"every key, caption trimmed, mark kept", "A_1", "A_1", full, "%A\\_1%",
       "Places:A_1=*/2 Платежи:Bil\\A_1\\BilServiceCaption=За обслуживание/ Платежи:Bil\\A_1\\BlcType=2/ "
       "Платежи:Bil\\A_1\\ByFlat=1/ Платежи:Bil\\A_1\\DocType=1/ Платежи:Bil\\A_1\\LsnType=3/ Платежи:Bil\\A_1\\LstType=4/ "
       "Платежи:Bil\\A_1\\TaxPayRate=1.5/ Платежи:Bil\\A_1\\TaxPayType=5/",
       "%AX1%", "Places:AX1=*/4 Платежи:Bil\\AX1\\DocType=8/"},
      {"a new place deletes nothing", "", "AX1", zero, "%AX1%",
       "Places:AX1=*/4 Places:AX1=/0 Платежи:Bil\\AX1\\BilServiceCaption=/ Платежи:Bil\\AX1\\ByFlat=0/ Платежи:Bil\\AX1\\DocType=8/",
       "%A\\_1\\\\DocType", "Платежи:Bil\\A_1\\DocType=7/"},
  };
  for (const auto& c : cases) {
    // The fixture is rebuilt by hand so that a case does not see the rows of the one before. The
    // framework also calls SetUp before the loop and TearDown after it, so both must bear being
    // run twice in a row.
    SetUp();
    TAmbQuery q;
    RunQueryLines(&q, false, PlaceBillingSaveSql(U(c.Old), U(c.Place), c.Billing));
    EXPECT_EQ(Rows(c.Own), c.Expect) << c.Name;
    EXPECT_EQ(Rows(c.Others), c.OthersExpect) << c.Name;
    TAmbQuery r;
    // The rate must survive the trip through text: 1.5 comes back as 1.5, and a rate of 0, for
    // which no row was written, reads as 0.
    const TPlaceBilling back = LoadPlaceBilling(&r, U(c.Place));
    EXPECT_EQ(back.TaxPayRate, c.Billing.TaxPayRate) << c.Name;
    TearDown();
  }
}

TEST_F(FormAgrWrpTest, RenameMovesEveryAttribute) {
  EditPlace(U("A_1"), actChange, [&](TFormAgrWrp& f) {
    EXPECT_EQ(f.OldPlace(), U("A_1"));
    EXPECT_EQ(f.EDocType->GetKeyValue().ToInt(), 7);
    // The window shows the decimal comma although the table holds 2.5 with a point.
    EXPECT_EQ(f.ETaxPayRate->text(), U("2,5"));
    EXPECT_TRUE(f.EByFlat->isChecked());
    EXPECT_EQ(f.ENN->value(), 3);
    // Selecting the old code first makes the typed one replace it instead of being added to it.
    f.eShifr->selectAll();
    amb::test::typeText(f.eShifr, U("A_9"));
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + U("/form-agr-wrp.png")));
  });
  EXPECT_EQ(Messages.join(U("|")).toStdString(), "");
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(place, ',' ORDER BY place) FROM wrkplace")), U("A_9,AX1,B%"));
  EXPECT_EQ(Rows("%A\\_1%"), "");
  // The rows are written anew from the loaded values, not renamed in place: TAXPAYRATE returns as
  // TaxPayRate, while LsnType, loaded from x as 0, and the unknown doctype2 do not come back.
  EXPECT_EQ(Rows("%A\\_9%"),
            ("Places:A_9=*/3 Платежи:Bil\\A_9\\BilServiceCaption=За охрану/ Платежи:Bil\\A_9\\ByFlat=1/ "
              "Платежи:Bil\\A_9\\DocType=7/ Платежи:Bil\\A_9\\TaxPayRate=2.5/"));
  EXPECT_EQ(Rows("%AX1%"), "Places:AX1=*/4 Платежи:Bil\\AX1\\DocType=8/");
}

// A failing attribute write leaves the workplace's code and its rows as they were.
TEST_F(FormAgrWrpTest, FailureKeepsCodeAndRows) {
  // The trigger stops inserts but lets deletes and updates through, so whatever was done before
  // the first insert has to be rolled back for the rows to match.
  Admin->Exec(U("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                " RAISE EXCEPTION 'injected'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON AgrParStr FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  // Taken over the whole table, so damage to another place's rows would show as well.
  const std::string before = Rows("%");
  QStringList errors;
  AmbHooks::ShowDatabaseError = [&](const EQueryException& e) { errors << e.Message(); };
  EditPlace(U("A_1"), actChange, [&](TFormAgrWrp& f) {
    f.eShifr->selectAll();
    amb::test::typeText(f.eShifr, U("A_9"));
  });
  EXPECT_FALSE(errors.isEmpty());
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(place, ',' ORDER BY place) FROM wrkplace")), U("A_1,AX1,B%"));
  EXPECT_EQ(Rows("%"), before);
}

TEST_F(FormAgrWrpTest, SalesTaxRateFromPercentTax) {
  // SetUp does not empty Tax, so rows left by an earlier run are deleted before the same keys are
  // inserted.
  Admin->Exec(U("DELETE FROM Tax WHERE keyTax IN (990001, 990002);"
                "INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
                " (990001, 'НП', 'Налог с продаж', 0, '\\', ' ', '%', 5), (990002, 'НД', 'Делитель', 0, '\\', ' ', '/', 3)"));
  TFormAgrWrp form;
  const struct {
    int Tax;
    const char* Rate;
  } cases[] = {{990001, "5"}, {990002, "1"}, {0, "1"}};
  for (const auto& c : cases) {
    // Set back to 1 on each pass; otherwise the 5 from the percent tax would still stand in the
    // next case and hide whether the rate was left alone.
    form.ETaxPayRate->setText(U("1"));
    form.ETaxPayType->SetKeyValue(c.Tax ? Variant(std::int64_t(c.Tax)) : Variant());
    // The percent tax puts its Argument 5 into the rate. The tax with the / operation and an empty
    // choice leave the 1 in place.
    form.ETaxPayTypeUpdateRecord();
    // Looks at the part before the comma, so 5 and 5,00 both pass.
    EXPECT_EQ(form.ETaxPayRate->text().section(QLatin1Char(','), 0, 0), U(c.Rate)) << c.Tax;
  }
}

TEST_F(FormAgrWrpTest, EditWindowsAreBound) {
  // Windows are registered by their Qt meta-object. There is one per class, so comparing addresses
  // is enough.
  EXPECT_EQ(GlbAgrWrpFormClass, &TFormAgrWrp::staticMetaObject);
  EXPECT_EQ(GlbPrivFormClass, &TFormPriv::staticMetaObject);
  TCustomRef* priv = CurrentDatabase()->RefList().FindOrCreate(kPrivilegeRef);
  ASSERT_NE(priv, nullptr);
  EXPECT_EQ(priv->GetEditFormClass(), &TFormPriv::staticMetaObject);
}

}  // namespace
