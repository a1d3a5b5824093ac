// Billing places on the test cluster: the standard places made once, also by two first starts
// at once; the order, visibility and settings of the places; menus, choice lists and the place
// filter built from them.
#include "BilSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FldComboBox.h"
#include "FltSelect.h"
#include "FltVigoPlace.h"
#include "SelectPanel.h"
#include "SetlBillsFixture.h"
#include "GuiTest.h"

#include <QtCore/QThread>
#include <QtWidgets/QMenu>

#include <thread>

namespace {

// Fixture for the tests of billing places. MakeOwnPlaces writes rows directly to the database, so
// a test calls it before PlaceList().Load().
class BilPlaceTest : public SetlBillsTest {
protected:
  // Places "own" (order 1), "flat" (order 2), "hide" (hidden) and "guard" without a "Places" row.
  void MakeOwnPlaces() {
    // In "Places" the value "*" shows a place and "-" hides it, with IntVal as its order. ByFlat 1
    // leads to payer reference 2 and ByFlat 0 to reference 1. The place "other" belongs to another
    // group and must never be listed. Six settings rows are written in all, a number that
    // ExistingSettingsGetNoDefaults counts on.
    Admin->Exec(U("INSERT INTO wrkplace(GrpPlace,Place,Name) VALUES "
                  "('СЧЕТА','own','Свое место'),('СЧЕТА','flat','Квартиры'),('СЧЕТА','hide','Скрытое'),"
                  "('СЧЕТА','guard','Объекты'),('ДРУГИЕ','other','Чужая группа');"
                  "INSERT INTO AgrParStr(Name,Section,Value,IntVal) VALUES "
                  "('own','Places','*',1),('flat','Places','*',2),('hide','Places','-',3);"
                  "INSERT INTO AgrParStr(Name,Section,Value) VALUES ('Bil\\flat\\ByFlat','Платежи','1'),"
                  "('Bil\\own\\ByFlat','Платежи','0'),('Bil\\hide\\ByFlat','Платежи','1')"));
  }
  QStringList MenuTexts(QMenu& M) {
    QStringList t;
    for (QAction* a : M.actions()) t << a->text();
    return t;
  }
};

// Loading an empty database creates the five standard places with their settings, and loading
// again must add nothing.
TEST_F(BilPlaceTest, EmptyDatabaseGetsTheStandardPlacesOnce) {
  PlaceList().Load();
  EXPECT_EQ(ListIds(), QStringLiteral("guard,errguard,fine,flat,errflat"));
  // The rows are created in another sequence than they are listed: "fine" is inserted second but
  // shown third, because the list follows the order setting and not the key.
  EXPECT_EQ(Value(U("SELECT string_agg(Place,',' ORDER BY keyplc) FROM wrkplace WHERE GrpPlace='СЧЕТА'")),
            QStringLiteral("guard,fine,errguard,flat,errflat"));
  EXPECT_EQ(Value(U("SELECT string_agg(Name||'='||Value,',' ORDER BY ID) FROM AgrParStr WHERE Section='Платежи'")),
            QStringLiteral("Bil\\guard\\ByFlat=0,Bil\\errguard\\ByFlat=0,Bil\\fine\\ByFlat=0,Bil\\flat\\ByFlat=1,"
                           "Bil\\errflat\\ByFlat=1"));
  // Expected payer references in list order: the three places with ByFlat=0 give 1, the two with
  // ByFlat=1 give 2.
  const int refs[] = {1, 1, 1, 2, 2};
  for (int i = 0; i < 5; ++i) {
    TBilPlace* p = PlaceList().Places(i);
    EXPECT_TRUE(p->Visible()) << p->Id().toStdString();
    EXPECT_EQ(p->Order, i + 1) << p->Id().toStdString();
    EXPECT_EQ(p->PayerRef(), refs[i]) << p->Id().toStdString();
    // The id is passed in upper case to show that the lookup ignores case.
    EXPECT_EQ(PlaceKindOrder(p->Id().toUpper()), i + 1);
  }
  EXPECT_EQ(PlaceList().Places(0)->Caption(), U("Охрана объектов"));
  // The second load finds the places and settings present. The counts stay at five workplaces and
  // ten settings, five of which are the ByFlat rows checked above.
  PlaceList().Load();
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM wrkplace")), QStringLiteral("5"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrParStr")), QStringLiteral("10"));
  EXPECT_EQ(PlaceList().Count(), 5);
}

// Another workstation seeds while this one starts: this one waits on the lock and then finds
// the places and a "Places" row, so it adds nothing.
TEST_F(BilPlaceTest, TwoFirstStartsSeedOnce) {
  auto other = amb::pg::PgConnection(amb::test::TestDatabase::Instance().ConnInfo());
  // The transaction is left open on purpose: it holds the lock and its rows stay invisible to
  // other connections until the commit.
  other.Exec(U("BEGIN; SELECT AmbSerialize('440001');"
               "INSERT INTO wrkplace(GrpPlace,Place,Name) VALUES ('СЧЕТА','guard','Г'),('СЧЕТА','fine','Ф'),"
               "('СЧЕТА','errguard','ЕГ'),('СЧЕТА','flat','К'),('СЧЕТА','errflat','ЕК');"
               "INSERT INTO AgrParStr(Name,Section,Value,IntVal) VALUES ('guard','Places','*',1);"));
  // Load blocks this thread while it waits for the lock, so the commit has to come from a second
  // one. The pause gives Load time to reach the lock first.
  std::thread commit([&other] {
    QThread::msleep(300);
    other.Exec(QStringLiteral("COMMIT"));
  });
  PlaceList().Load();
  commit.join();
  // Had Load seeded as well, there would be more than one settings row, and the caption would not
  // be the short "Г" written by the other connection.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM wrkplace")), QStringLiteral("5"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrParStr")), QStringLiteral("1"));
  EXPECT_EQ(PlaceList().Places(0)->Caption(), U("Г"));
}

// One existing "Places" row is enough to hold back the default settings, though missing standard
// workplaces are still added.
TEST_F(BilPlaceTest, ExistingSettingsGetNoDefaults) {
  MakeOwnPlaces();
  PlaceList().Load();
  // The missing standard workplaces are made, their settings are not.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrParStr")), QStringLiteral("6"));
  // The places with an order come first (1, 2, 3, the hidden one included), then those without a
  // settings row, by id.
  EXPECT_EQ(ListIds(), QStringLiteral("own,flat,hide,errflat,errguard,fine,guard"));
  TBilPlace* guard = PlaceList().FindPlace(QStringLiteral("GUARD"));
  ASSERT_NE(guard, nullptr);
  EXPECT_FALSE(guard->Visible());
  EXPECT_EQ(guard->Order, 0);
  // A known place without a ByFlat row has reference 0, while an id that is not in the list gets
  // 1, as the "nosuch" check below shows.
  EXPECT_EQ(guard->PayerRef(), 0);
  EXPECT_EQ(PayerRefOfPlace(QStringLiteral("guard")), 0);
  EXPECT_EQ(PayerRefOfPlace(QStringLiteral("flat")), 2);
  EXPECT_EQ(PayerRefOfPlace(QStringLiteral("nosuch")), 1);
  EXPECT_EQ(PlaceList().FindPlace(QStringLiteral("other")), nullptr);

  // Only the list of visible ids leaves out "hide" and the places without settings. The list of
  // non-fine places keeps them, omits just "fine" and quotes each id for use in SQL.
  EXPECT_EQ(VisiblePlaceIds(), QStringLiteral("own,flat"));
  EXPECT_EQ(NonFinePlaceIds(), QStringLiteral("'own','flat','hide','errflat','errguard','guard'"));
  EXPECT_EQ(PlaceCaption(U("Требования"), QStringLiteral("flat")), U("Требования (Квартиры)"));
  EXPECT_EQ(PlaceCaption(QString(), QStringLiteral("flat")), U("Квартиры"));
  // An unknown place adds no brackets, so the title stays as it was.
  EXPECT_EQ(PlaceCaption(U("Требования"), QStringLiteral("nosuch")), U("Требования"));
}

// Keys of section "Платежи": any case, non-numbers as 0, "NN" replacing the order without
// moving the place; names that only look like the prefix stay out.
TEST_F(BilPlaceTest, PlaceSettingsAreApplied) {
  MakeOwnPlaces();
  // Doubled backslashes are C++ escapes, so the stored name is Bil\flat\doctype. Each row tries
  // one rule: odd letter case, text in place of a number, blanks around a number, a decimal comma,
  // an empty NN, a lookalike prefix, an unknown place and a foreign section.
  Admin->Exec(U("INSERT INTO AgrParStr(Name,Section,Value) VALUES "
                "('Bil\\flat\\doctype','Платежи','12'),('bil\\FLAT\\BlcType','Платежи','abc'),"
                "('Bil\\flat\\LsnType','Платежи',' 4 '),('Bil\\flat\\TaxPayRate','Платежи','1,5'),"
                "('Bil\\flat\\BilServiceCaption','Платежи','За Обслуживание'),('Bil\\flat\\NN','Платежи','9'),"
                "('Bil\\own\\NN','Платежи',''),('Bil\\own\\TaxPayType','Платежи','x'),"
                "('BilXflat\\LstType','Платежи','7'),('Bil%flat\\LstType','Платежи','8'),"
                "('Bil\\nosuch\\DocType','Платежи','5'),('Bil\\own\\ByFlat','Платежи','abc'),"
                "('Bil\\flat\\DocType','Другая','77')"));
  PlaceList().Load();
  TBilPlace* flat = PlaceList().FindPlace(QStringLiteral("flat"));
  TBilPlace* own = PlaceList().FindPlace(QStringLiteral("own"));
  ASSERT_TRUE(flat && own);
  // The key in lower case is accepted, and the 77 stored under another section does not replace
  // the 12.
  EXPECT_EQ(flat->DocType(), 12);
  EXPECT_EQ(flat->BlcType(), 0);
  EXPECT_EQ(flat->LsnType(), 4);
  // Neither BilXflat nor Bil%flat counts as the place's prefix, so LstType remains 0 and not 7 or
  // 8.
  EXPECT_EQ(flat->LstType(), 0);
  EXPECT_DOUBLE_EQ(flat->TaxPayRate(), 1.5);
  EXPECT_EQ(flat->ServiceCaption(), U("За Обслуживание"));
  EXPECT_EQ(flat->Order, 9);
  // An empty NN leaves the order from "Places" in force.
  EXPECT_EQ(own->Order, 1);
  EXPECT_EQ(own->PayerRef(), 1);
  // The first eight characters are exactly "own,flat": flat keeps its second position although its
  // Order now reads 9.
  EXPECT_EQ(ListIds().left(8), QStringLiteral("own,flat"));
}

// A new place holds 0, 0.0 and an empty caption, so setting the same values again must not mark it
// as modified.
TEST_F(BilPlaceTest, SettersMarkOnlyChanges) {
  TBilPlace p(nullptr, QStringLiteral("x"));
  p.SetDocType(0);
  p.SetTaxPayRate(0.0);
  p.SetServiceCaption(QString());
  EXPECT_FALSE(p.Modified);
  p.SetTaxPayRate(20.0);
  EXPECT_TRUE(p.Modified);
  // The flag is cleared by hand so that the next check depends on SetPayerRef alone.
  p.Modified = false;
  p.SetPayerRef(2);
  EXPECT_TRUE(p.Modified);
}

TEST_F(BilPlaceTest, PlaceConditions) {
  // One id gives an equality and several give an IN list. Blanks are trimmed, the empty entry
  // after a trailing comma is dropped and the quote in fl'at is doubled. A text with nothing but
  // blanks and a comma gives no condition.
  struct Case {
    const char* Id;
    const char* Condition;
  } cases[] = {
      {"guard", " ='guard'"},
      {" guard , fl'at ,", " IN ('guard','fl''at')"},
      {" , ", ""},
  };
  for (const Case& c : cases) {
    TBilPlace p(nullptr, QString::fromUtf8(c.Id));
    EXPECT_EQ(p.GetPlaceCondition(), QString::fromUtf8(c.Condition)) << c.Id;
  }
  // The two spaces are expected: one joins the field name, the other is the condition's own
  // leading blank.
  EXPECT_EQ(PlaceFieldCondition(QStringLiteral(" ='guard'"), QStringLiteral("bil.Place")), QStringLiteral("bil.Place  ='guard'"));
  // An empty condition must not leave a bare field name behind, which would break the SQL it is
  // put into.
  EXPECT_EQ(PlaceFieldCondition(QString(), QStringLiteral("bil.Place")), QString());
}

// Hidden places are in no menu, choice list or filter; a rebuild leaves each place item once
// and the menu's own items where they were.
TEST_F(BilPlaceTest, MenusAndChoicesShowVisiblePlaces) {
  MakeOwnPlaces();
  PlaceList().Load();
  QMenu menu;
  // Here "own" is the menu's own item, not the place of that id. It must survive each rebuild as
  // the same object.
  QAction* own = menu.addAction(QStringLiteral("Other"));
  QStringList clicked;
  const auto onClick = [&clicked](QAction* Item) { clicked << Item->text(); };
  // The menu is built twice with the same arguments. Without removal of the earlier items each
  // place would appear twice.
  PlaceList().BuildPlaceMenu(&menu, 0, 8, nullptr, onClick);
  PlaceList().BuildPlaceMenu(&menu, 0, 8, nullptr, onClick);
  EXPECT_EQ(MenuTexts(menu), (QStringList{U("Свое место"), U("Квартиры"), QStringLiteral("Other")}));
  menu.actions().at(1)->trigger();
  EXPECT_EQ(clicked, QStringList{U("Квартиры")});
  // Position -1 puts the places after the existing items, and reference 2 admits only "flat". The
  // items of the earlier builds are gone.
  PlaceList().BuildPlaceMenu(&menu, -1, 8, nullptr, onClick, 2);
  EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("Other"), U("Квартиры")}));
  EXPECT_EQ(menu.actions().at(0), own);

  // Toolbar items are kept apart from window menu items and carry the picture.
  QMenu bar;
  // Position 5 lies beyond the end of the empty menu, and the items must still be added.
  PlaceList().BuildPlaceMenu(&bar, 5, 10, &DMBmp->ImageList, onClick, 0, TPlaceMenuKind::Toolbar);
  PlaceList().BuildPlaceMenu(&bar, 0, 8, nullptr, onClick);
  // Rebuilding the toolbar items replaces only their own kind: two of them now stand at the front
  // and the two window items follow, four in all.
  PlaceList().BuildPlaceMenu(&bar, 0, 10, &DMBmp->ImageList, onClick, 0, TPlaceMenuKind::Toolbar);
  ASSERT_EQ(bar.actions().size(), 4);
  EXPECT_NE(qobject_cast<TTBBilItem*>(bar.actions().at(0)), nullptr);
  EXPECT_FALSE(bar.actions().at(0)->icon().isNull());
  EXPECT_NE(qobject_cast<TMenuBilItem*>(bar.actions().at(2)), nullptr);

  TFldComboBox combo;
  // Reference 0 means no restriction, so both visible places are offered. Reference 1 leaves only
  // "own".
  PlaceList().FillPlaceChoice(&combo, 0);
  EXPECT_EQ(combo.ChoiceList(), (QStringList{U("Свое место;own"), U("Квартиры;flat")}));
  PlaceList().FillPlaceChoice(&combo, 1);
  EXPECT_EQ(combo.ChoiceList(), QStringList{U("Свое место;own")});

  TDBFlt flt;
  TFltVigoPlace* f = AddVigoPlaceFilter(&flt, nullptr, 0, QStringLiteral("bil.Place"));
  // The filter writes caption=id where the combo box writes caption;id, so the two lists can't be
  // exchanged.
  EXPECT_EQ(f->Strings(), (QStringList{U("Свое место=own"), U("Квартиры=flat")}));
  EXPECT_EQ(f->objectName(), QStringLiteral("FltPlace"));
  EXPECT_EQ(f->Title, U("Раб.место"));
  // A payer reference lists its places, hidden ones too.
  f->FillPlaces(2);
  EXPECT_EQ(f->Strings(), (QStringList{U("Квартиры=flat"), U("Скрытое=hide")}));
}

// The place filter can't be switched off or left empty: it falls back to the first visible place,
// and the payer filter follows the reference of the place chosen.
TEST_F(BilPlaceTest, PlaceFilterAlwaysChoosesAPlaceAndLeadsThePayer) {
  MakeOwnPlaces();
  PlaceList().Load();
  TDBFlt flt;
  TFltVigoPlace* f = AddVigoPlaceFilter(&flt, nullptr, 0, QStringLiteral("bil.Place"));
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_EQ(f->Value.ToString(), QStringLiteral("own"));
  EXPECT_TRUE(flt.GetSqlWhere().contains(QStringLiteral("(upper(bil.Place)=upper('own'))"))) << flt.GetSqlWhere().toStdString();

  TFltSelect* payer = AddFltSelect(&flt, nullptr, 1, QStringLiteral("FltCodePay"), U("Плательщик"), QString(),
                                   QStringLiteral("bil.CodePay"), 1, false);
  // The payer is chosen under reference 1, the same as that of "own", so linking the filters must
  // not clear it.
  payer->SetValue(Variant(5));
  f->SetPayerFilter(payer);
  EXPECT_EQ(payer->SprNum(), 1);
  EXPECT_TRUE(payer->GetIsOn()) << "the payer of the same reference stays";

  // Choosing "flat" moves the payer filter from reference 1 to 2. Code 5 was picked in the old
  // reference and would mean another payer in the new one, so the choice is cleared.
  f->SetValueText(0, U("Квартиры"));
  EXPECT_EQ(f->Value.ToString(), QStringLiteral("flat"));
  EXPECT_EQ(payer->SprNum(), 2);
  EXPECT_FALSE(payer->GetIsOn());
  EXPECT_TRUE(RefKeyIsEmpty(payer->SelectedCode));

  // Switching off returns the filter to "own", and the payer's reference goes back to 1 with it.
  f->SetIsOn(false);
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_EQ(f->Value.ToString(), QStringLiteral("own"));
  EXPECT_EQ(payer->SprNum(), 1);
  // An empty text is treated like switching off.
  f->SetValueText(0, QString());
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_EQ(f->Value.ToString(), QStringLiteral("own"));
}

// The payer kinds offered by a panel come from the place: its single reference, or the several
// named in PayerRefList.
TEST_F(BilPlaceTest, PayerKindsOfSelectPanels) {
  TBilPlace p(nullptr, QStringLiteral("flat"));
  p.SetPayerRef(2);
  TSelectPanel a, b;
  a.SetWithType(true);
  b.SetWithType(true);
  const auto kinds = [](TSelectPanel& S) {
    std::vector<int> k;
    for (const TSelectType::TEntry& e : S.TypeList()->Entries()) k.push_back(e.Number);
    return k;
  };
  // With false the general entry 0 stays beside the place's kind, and both panels get the same
  // list. With true, as in the next call, only the kind itself is left.
  p.ApplyPayerKinds({&a, &b}, false);
  EXPECT_EQ(kinds(a), (std::vector<int>{0, 2}));
  EXPECT_EQ(kinds(b), (std::vector<int>{0, 2}));
  p.ApplyPayerKinds({&a}, true);
  EXPECT_EQ(kinds(a), std::vector<int>{2});
  // With a list of two references the panel offers both of them after entry 0, though PayerRef is
  // still 2.
  p.PayerRefList = QStringLiteral("1,2");
  p.ApplyPayerKinds({&a}, false);
  EXPECT_EQ(kinds(a), (std::vector<int>{0, 1, 2}));
}

// Loading the section also loads the places, which on an empty database includes making the five
// standard ones.
TEST_F(BilPlaceTest, SectionLoadReloadsThePlaces) {
  TBilSection section;
  EXPECT_TRUE(section.LoadSettings());
  EXPECT_EQ(PlaceList().Count(), 5);
}

}  // namespace
