// The reference popup of text edits: which edits it opens on and what a choice appends.
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "FldEdit.h"
#include "PgConnection.h"
#include "RefClass.h"
#include "RefPopup.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "Workplace.h"

#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class RefPopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetWorkplaceState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The two codes are deleted first, so rows left by an earlier run cannot collide with the
    // insert.
    Admin->Exec(U("DELETE FROM reference WHERE code IN (9901, 9902);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES"
                  " (9901, 'улицы', 'Лесная', 'улица Лесная', 0), (9902, 'районы', 'Сев', 'Северный район', 0);"));
    Db = amb::test::OpenCurrentOnTest();
    // Stands in for the selection window: it notes the caption of the reference asked for and
    // answers at once with Chosen, so no test waits for a user. It captures the fixture, which is
    // why TearDown has to clear it before the fixture is destroyed.
    TRefClass::RunSelectWindow = [this](TRefClass& Ref, const TRefSelectRequest&) {
      Opened << Ref.GetCaption();
      return Chosen;
    };
  }
  void TearDown() override {
    TRefClass::RunSelectWindow = nullptr;
    ResetWorkplaceState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QStringList Opened;
  Variant Chosen;
};

TEST_F(RefPopupTest, ItemsAndChoice) {
  QLineEdit edit;
  TPopupMenu_* menu = AttachAddressMenu(&edit);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->RefNames, (QStringList{U("улицы"), U("районы"), U("города")}));
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions().at(0)->text(), U("Улицы"));
  EXPECT_EQ(edit.toolTip(), U("Выбор из справочника по правой кнопке мыши"));

  // The blanks round the typed text go and one space joins the parts: "  д. 5  " with row 9901
  // gives "д. 5 улица Лесная". The appended part is the row's name, not its shifr "Лесная".
  edit.setText(QStringLiteral("  д. 5  "));
  Chosen = Variant(9901);
  EXPECT_TRUE(menu->ChooseFrom(0));
  EXPECT_EQ(edit.text(), U("д. 5 улица Лесная"));
  EXPECT_EQ(Opened, QStringList{U("Улицы")});
  // With an empty edit the name stands alone, without a leading space.
  edit.clear();
  Chosen = Variant(9902);
  EXPECT_TRUE(menu->ChooseFrom(1));
  EXPECT_EQ(edit.text(), U("Северный район"));
  // A zero choice makes ChooseFrom answer false and leaves the text as it was.
  Chosen = Variant(0);  // nothing chosen
  EXPECT_FALSE(menu->ChooseFrom(1));
  EXPECT_EQ(edit.text(), U("Северный район"));

  // A list without a known reference gives no menu at all, so callers must expect nullptr.
  EXPECT_EQ(AttachRefPopup(&edit, {QStringLiteral("nosuchref")}), nullptr);
}

// A bound edit posts the new text to its field at once; a read-only edit gets no popup.
TEST_F(RefPopupTest, BoundAndReadOnlyEdits) {
  // Declared before the form so that it is destroyed after it: the edit, a child of the form,
  // points to this record until the form deletes it.
  TTableRec rec;
  rec.DeclareFields({"Address VARCHAR(100)"});
  TAmbForm form;  // the edits of a window are the ones read
  TFldEdit& edit = *new TFldEdit(&form);
  edit.SetFieldName(QStringLiteral("Address"));
  edit.SetRecord(&rec);
  ASSERT_NE(edit.GetFldRec(), nullptr);
  TPopupMenu_* menu = AttachAddressMenu(&edit);
  ASSERT_NE(menu, nullptr);
  form.show();
  Chosen = Variant(9901);
  EXPECT_TRUE(menu->ChooseFrom(0));
  EXPECT_EQ(edit.text(), U("улица Лесная"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Address"))->GetAsString(), U("улица Лесная"));
  EXPECT_TRUE(menu->CanPopup());
  // The menu was attached while the edit was writable, so CanPopup must look at the edit's present
  // state, not at the state when attached.
  edit.setReadOnly(true);
  EXPECT_FALSE(menu->CanPopup());
}

}  // namespace
