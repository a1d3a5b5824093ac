// The windows of taxes, units of measure, nomenclature and users.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridEdIzm.h"
#include "GridNom.h"
#include "GridRefTax.h"
#include "GridUsl.h"
#include "GuiTest.h"
#include "RefWindowTest.h"
#include "TaxRuleTest.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// SetUp registers two references under these numbers, and the tests find them again with
// RefByNumber.
constexpr int kKind7Ref = 9517;
constexpr int kExtNomRef = 9518;

// A program's nomenclature with an extension table.
class TNomWithNote : public TNomRefClass {
public:
  using TNomRefClass::TNomRefClass;
  // The record is created on the first call and the same one is returned afterwards, so a value
  // written to it by a test is the one the window later saves. FExt owns it; callers must not
  // delete the pointer. The table nom_note exists only in the tests that create it.
  TTableRec* GetExtRecord() override {
    if (!FExt) FExt = CreateTableRec(GetDatabaseName(), QStringLiteral("nom_note"), QStringLiteral("keyNom"), QString());
    return FExt.get();
  }
  std::unique_ptr<TTableRec> FExt;
};

// Fixture for four kinds of references that share one set of rows. Tests open lists or forms on
// them, change a record and compare the tables through Admin; questions shown to the user are
// matched by scripted prompters.
class GridSmallRefsTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetTaxState();
    ResetNomenclatureState();
    ResetUserRefState();
    // The digit at the end of "Nomenclature7" limits this reference to kind 7. The second one is
    // registered without a digit, and its tests edit items of kind 0 and kind 7 alike.
    RegisterRefClass<TNomRefClass>(kKind7Ref, QStringLiteral("Nomenclature7"), U("Вид 7"));
    RegisterRefClass<TNomWithNote>(kExtNomRef, QStringLiteral("Nomenclature"), U("С примечанием"));
    ConnectAdmin();
    // Item 1 has kind 0 and flgval 0, item 2 kind 7 and flgval 1, so each list can be told apart
    // by its rows. Users and rights are not truncated: only codes from 900 up are removed, leaving
    // other users alone. User 902 gets two rights and 901 one, for the delete test. The doubled
    // backslash in C++ stores a single one as the path.
    Admin->Exec(U("TRUNCATE Tax, Nomenclature;"
                  "DELETE FROM reference WHERE type = 'ед.изм.';"
                  "INSERT INTO reference (code, type, shifr, name, del, StdName) VALUES"
                  " ((SELECT COALESCE(MAX(code), 0) + 1 FROM reference), 'ед.изм.', '796', 'Штука', 0, 'шт');"
                  "INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
                  " (1, 'NDS', 'НДС', 0, '\\', ' ', '%', 20), (2, 'Z', 'Без налога', 0, '\\', ' ', '*', 0);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, cost, flgval, nomType) VALUES"
                  " (1, 'A', 'Болт', 0, '\\', ' ', 'шт', 2.5, 0, 0), (2, 'B', 'Гайка', 0, '\\', ' ', 'шт', 1, 1, 7);"
                  "DELETE FROM UsrRights WHERE usr >= 900; DELETE FROM UsrList WHERE UsrCode >= 900;"
                  "INSERT INTO UsrList (UsrCode, UslKey, UsrName, ShrName, Comm, Del) VALUES"
                  " (901, 901, 'ivanov', 'Иванов', 'Иванов Иван', 0), (902, 902, 'petrov', 'Петров', 'Петров', 0);"
                  "INSERT INTO UsrRights (usr, defcode, value) VALUES (902, 1, '1'), (902, 2, '1'), (901, 1, '1');"));
    OpenWindows();
    Guard = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Guard.reset();
    // IF EXISTS is needed because only the extension tests create nom_note.
    Admin->Exec(QStringLiteral("DELETE FROM UsrRights WHERE usr >= 900; DELETE FROM UsrList WHERE UsrCode >= 900;"
                               "DROP TABLE IF EXISTS nom_note;"));
    ResetTaxState();
    ResetNomenclatureState();
    ResetUserRefState();
    CloseWindows();
  }
  // Hides the base class's Open so that every list in this fixture starts without zoom or tree and
  // from the root path, set before the window is built.
  template <class G>
  std::unique_ptr<G> Open(TCustomRef* Ref) {
    Ref->SetFlgZoom(false);
    Ref->ShowTree = false;
    Ref->BasePath = Ref->GetRootPath();
    // The call must name the base class; unqualified, it would find this template again and
    // recurse without end.
    return amb::test::RefWindowTest::Open<G>(Ref);
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Guard;
};

// Taxes: the rule and argument as third and fourth columns, a zero argument shown empty; "/" with
// 0 refused with "Деление на 0", "*" with 0 accepted; the writer stamped.
TEST_F(GridSmallRefsTest, Taxes) {
  auto grid = Open<TGridRefTax>(TaxRef());
  // The helper's fatal failures would otherwise end only the helper; this macro ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(amb::test::ExpectRuleColumns(*grid));
  // Tax 2 was seeded with argument 0, the value that has to appear as an empty cell.
  ASSERT_TRUE(grid->GetDataSet()->Locate(QStringLiteral("keyTax"), Variant(2), 0));
  EXPECT_EQ(grid->GetDataSet()->FieldByName(QStringLiteral("Argument"))->DisplayText().trimmed(), QString());

  // Both cases edit tax 2 with a zero argument. The stored rule must be "*" after each: in the
  // first because "/" was not saved, in the second because "*" was.
  struct TCase {
    const char* Operation;
    bool Saved;
  } const cases[] = {{"/", false}, {"*", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Operation);
    amb::test::ScriptedPrompter prompter;
    // One OK is scripted only where the refusal message is expected; the accepted case must show
    // no message, which the comparison of Texts() confirms.
    if (!c.Saved) prompter.Answer(IDOK);
    const bool saved = Edit<TFormTax>(*grid, actChange, 2, [&](TFormTax& f) {
      EXPECT_EQ(f.EOperation->count(), 5);
      amb::test::ChooseRuleWithZero(f, c.Operation);
      if (c.Saved) {
        EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/tax-edit.png")));
        return;
      }
      amb::test::ExpectArgumentRefused(f);
    });
    // The result of Edit is checked only for the accepted rule; the refused one is judged by the
    // stored row and the message.
    if (c.Saved) {
      EXPECT_TRUE(saved);
    }
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Operation FROM Tax WHERE keyTax = 2")), QStringLiteral("*"));
    EXPECT_EQ(prompter.Texts(), c.Saved ? QStringList() : QStringList{U("Деление на 0")});
  }
  // The row was seeded without Shuser, so a value there comes from the save. Joined to text with
  // ||, a boolean reads "true" rather than "t".
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Operation || '|' || (Shuser IS NOT NULL) FROM Tax WHERE keyTax = 2")),
            QStringLiteral("*|true"));
}

// Units of measure: the standard symbol in the list and the edit window.
TEST_F(GridSmallRefsTest, UnitsWithStandardSymbol) {
  auto grid = Open<TGridEdIzm>(UnitRef());
  EXPECT_EQ(Column(*grid, "StdName"), QStringList{U("шт")});
  // The code was computed during seeding, so it is taken from the only row in the list.
  const int key = grid->GetDataSet()->FieldByName(QStringLiteral("code"))->AsInteger();
  EXPECT_TRUE(Edit<TFormEdIzm>(*grid, actChange, key, [](TFormEdIzm& f) {
    EXPECT_TRUE(f.EStdName->isVisible());
    f.EStdName->setText(QStringLiteral("PCE"));
  }));
  EXPECT_EQ(Admin->Scalar(U("SELECT StdName FROM reference WHERE type = 'ед.изм.'")), QStringLiteral("PCE"));
  EXPECT_EQ(CurrentRefList().RefByNumber(kDragMetRef)->GetCaption(), U("Драгоценные металлы"));
}

// Nomenclature: unit, price and currency mark after code and name; a "Nomenclature7" list shows
// and creates kind 7 only; the unit lookup fills the unit text with the unit's symbol, not its
// code.
TEST_F(GridSmallRefsTest, NomenclatureKindAndUnit) {
  EXPECT_EQ(NomenclatureRef()->GridClass, &TGridNom::staticMetaObject);
  auto all = Open<TGridNom>(NomenclatureRef());
  // A list without a kind in its name shows items of every seeded kind, here 0 and 7.
  EXPECT_EQ(Column(*all, "shifr"), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // FlgValStr turns flgval 0 into an empty text and 1 into "*".
  EXPECT_EQ(Column(*all, "FlgValStr"), (QStringList{QString(), QStringLiteral("*")}));
  QStringList columns;
  all->GetColumns(columns);
  EXPECT_TRUE(columns.join(QLatin1Char('|')).contains(QStringLiteral("$;FlgValStr;2")));
  ASSERT_NE(all->FltClassifier, nullptr);
  ASSERT_NE(all->FltOKDP, nullptr);

  auto* kind = dynamic_cast<TNomRefClass*>(CurrentRefList().RefByNumber(kKind7Ref));
  ASSERT_NE(kind, nullptr);
  auto grid = Open<TGridNom>(kind);
  // Only item B was seeded with nomType 7.
  EXPECT_EQ(Column(*grid, "shifr"), QStringList{QStringLiteral("B")});
  const QString unitKey = Admin->Scalar(U("SELECT code FROM reference WHERE type = 'ед.изм.'"));
  EXPECT_TRUE(Edit<TFormNom>(*grid, actAdd, 0, [&](TFormNom& f) {
    f.eShifr->setText(QStringLiteral("C"));
    f.eName->setText(U("Шайба"));
    // Setting the key and posting it stores the unit's code; the display handler called next is
    // what fills the unit text from the chosen unit.
    f.ECodeIzm->SetKeyValue(Variant(unitKey.toInt()));
    f.ECodeIzm->PostToField();
    f.ECodeIzmUpdateDisplayControl();
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/nomenclature-edit.png")));
  }));
  // The window was never told the kind, so the 7 comes from the reference. The text is 'шт', the
  // unit's StdName, not its shifr '796' or its name 'Штука', and CodeIzm holds the key chosen
  // above.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT nomType || '|' || edizm || '|' || CodeIzm FROM Nomenclature WHERE shifr = 'C'")),
            U("7|шт|") + unitKey);
}

// A lookup by code of a nomenclature with an extension: the extension holds the chosen row's
// before the caller's callback runs, and a failing callback does not undo the choice.
TEST_F(GridSmallRefsTest, NomenclatureLookupReadsExtension) {
  // Admin creates the table, so amb_user needs the grant to work with it. Only item 2 gets an
  // extension row.
  Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS nom_note; CREATE TABLE nom_note (keyNom INTEGER PRIMARY KEY, note VARCHAR(20));"
                             "GRANT ALL ON nom_note TO amb_user; INSERT INTO nom_note VALUES (2, 'M8');"));
  auto* ref = dynamic_cast<TNomWithNote*>(CurrentRefList().RefByNumber(kExtNomRef));
  ASSERT_NE(ref, nullptr);
  // Precondition for the call below: the text "B" is looked up as a shifr, which leads to item 2.
  EXPECT_TRUE(ref->LookupByShifr());
  QString seen;
  Variant key;
  QString text = QStringLiteral("B"), name;
  // The note is copied inside the callback because a read after the call would not show that the
  // extension was filled in time. The exception must not escape: LookupText still returns true and
  // key holds 2.
  EXPECT_TRUE(ref->LookupText(false, true, false, false, key, text, name, nullptr, [&](void*, TTableRec*) {
    seen = ref->ExtRecord()->FieldByName(QStringLiteral("note"))->GetAsString();
    throw std::runtime_error("the caller failed");
  }));
  EXPECT_EQ(key.ToInt(), 2);
  EXPECT_EQ(seen, QStringLiteral("M8"));
}

// The list joins the extension's table as nom1; a change writes a missing extension row as new.
TEST_F(GridSmallRefsTest, NomenclatureExtensionInWindows) {
  Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS nom_note; CREATE TABLE nom_note (keyNom INTEGER PRIMARY KEY, note VARCHAR(20));"
                             "GRANT ALL ON nom_note TO amb_user; INSERT INTO nom_note VALUES (2, 'M8');"));
  auto* ref = dynamic_cast<TNomWithNote*>(CurrentRefList().RefByNumber(kExtNomRef));
  ASSERT_NE(ref, nullptr);
  auto grid = Open<TGridNom>(ref);
  EXPECT_TRUE(grid->qSelect->SQL().Text().contains(QStringLiteral("LEFT OUTER JOIN nom_note nom1 ON nom.keyNom=nom1.keyNom"), Qt::CaseInsensitive))
      << grid->qSelect->SQL().Text().toStdString();
  // Item 2 has an extension row, which is updated from "M8" to "M10". Item 1 has none, so its note
  // starts empty and the save must insert a row. Both cases share one extension record, so the
  // empty text also shows that the note of item 2 was not carried over.
  struct TCase {
    int Key;
    const char *Shown, *Note;
  } const cases[] = {{2, "M8", "M10"}, {1, "", "Болт М6"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_TRUE(Edit<TFormNom>(*grid, actChange, c.Key, [&](TFormNom&) {
      // The note is written straight to the extension record, not through a control; saving the
      // window has to store that record along with the item.
      TFldRec* note = ref->ExtRecord()->FieldByName(QStringLiteral("note"));
      EXPECT_EQ(note->GetAsString(), U(c.Shown));
      note->SetAsString(U(c.Note));
    }));
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT note FROM nom_note WHERE keyNom = %1").arg(c.Key)), U(c.Note));
  }
}

// Users: the list offers no changes; the window refuses a login another user has in any letter
// case, and a delete takes the user's rights with him.
TEST_F(GridSmallRefsTest, Users) {
  TUslRef* ref = UserRef();
  auto grid = Open<TGridUsl>(ref);
  for (int action : {actAdd, actChange, actDelete, actCopy})
    EXPECT_FALSE(InActionSet(action, grid->Rights)) << action;

  // Loads user 901 into the reference's record, which the form below edits; the record must be
  // read before the form is created.
  ASSERT_TRUE(ref->ReadByCode(Variant(901)));
  {
    // The form is built directly because the list offers no change action. SetRef comes before
    // validation and saving.
    std::unique_ptr<TFormUsl> form(TChildFormAvto::CreateForRecord<TFormUsl>(nullptr, actChange, ref->Record()));
    form->SetRef(ref);
    EXPECT_TRUE(form->eName->isReadOnly());
    EXPECT_EQ(form->eName->text(), QStringLiteral("ivanov"));
    // The login is changed in the record, since its edit box is read-only. "PETROV" differs from
    // the login of user 902 only in letter case and must be refused.
    ref->Record()->FieldByName(QStringLiteral("UsrName"))->SetAsString(QStringLiteral("PETROV"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(form->ValidateRecord());
    EXPECT_EQ(prompter.Texts(), QStringList{form->lName->text() + U(" уже есть!")});
    // "Ivanov" matches only the user's own row, so the check must leave out the record being
    // edited.
    ref->Record()->FieldByName(QStringLiteral("UsrName"))->SetAsString(QStringLiteral("Ivanov"));
    EXPECT_TRUE(form->ValidateRecord()) << "his own login in other letters";
  }
  // The shared record still holds user 901 with a changed login; reading 902 replaces it before
  // the delete.
  ASSERT_TRUE(ref->ReadByCode(Variant(902)));
  {
    std::unique_ptr<TFormUsl> form(TChildFormAvto::CreateForRecord<TFormUsl>(nullptr, actDelete, ref->Record()));
    form->SetRef(ref);
    EXPECT_TRUE(form->SaveRecord(actDelete, ref->Record()));
  }
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM UsrList WHERE UsrCode = 902")), QStringLiteral("0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM UsrRights WHERE usr = 902")), QStringLiteral("0"));
  // The right of user 901 remains, which shows that the delete is limited to the rights of the
  // deleted user.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM UsrRights WHERE usr = 901")), QStringLiteral("1"));
}

}  // namespace
