// The agreement-type window: a used type keeps its kind and cannot be deleted, a type of
// individuals makes one-object contracts, and a copy of a type takes its parameters, templates
// and their references whole or not at all.
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "ContractsFixture.h"
#include "FldRec.h"
#include "FormAgrType.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Seeds two agreement types, one used by a contract and one free, and drives the type window
// against them through WithWindow, which loads a type, shows the window modally and runs the
// test's own steps inside it. Results are read back with SQL through Admin, or from the shared
// reference object Types. The copy test calls the static copy routine directly, without a window.
class FormAgrTypeTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // Type 1 has a contract, two parameters, and a template with one parameter reference; type 2
    // has none of these. Restarting the identities makes the template keys predictable, which the
    // copy test relies on.
    Admin->Exec(U("TRUNCATE AgrMaket, AgrParm, ParRefs RESTART IDENTITY;"
                  "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'ЮЛ', 'Охрана объектов', 1, 0), (2, 'НОВ', 'Новый', 1, 0);"
                  "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum) VALUES (1, 1, 1, '1');"
                  "INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES (1, 1, 'Срок', 'срок договора', '1 год'),"
                  " (2, 1, 'Город', 'город', 'Энск');"
                  "INSERT INTO AgrMaket (AgrTypeCode, Name, Maket) VALUES (1, 'Основной', '\\x0102'::bytea);"
                  "INSERT INTO ParRefs (MktCode, ParName) SELECT KeyMkt, 'Срок' FROM AgrMaket"));
    // The cast gives null for a reference of another class, and the fatal check then keeps the
    // test body from running.
    Types = dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
    ASSERT_NE(Types, nullptr);
  }
  // Shows type Code in Mode and runs Body on the window; Ok closes it with "Сохранить".
  void WithWindow(int Code, int Mode, const std::function<void(TFormAgrType*)>& Body, bool Ok) {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Types->ReadByCode(Variant(Code)));
    TFormAgrType form;
    form.SetRef(Types);
    form.SetModeAndRecord(Mode, Types->Record());
    amb::test::onModal([&](QWidget* M) {
      // Another modal window, such as an unexpected message box, is recorded as a failure with its
      // text and closed, so the test does not wait on it.
      if (M != &form) {
        auto* box = qobject_cast<QMessageBox*>(M);
        ADD_FAILURE() << M->metaObject()->className() << " " << (box ? box->text().toStdString() : std::string());
        M->close();
        return;
      }
      QApplication::processEvents();
      Body(&form);
      if (Ok) form.BtnOk->click();
      // A refused save or delete keeps the window open.
      if (form.isVisible()) form.BtnCancelClick();
    });
    form.ShowModal();
    // Types owns neither this form nor its lifetime, so the form lets go of the record before it
    // is destroyed.
    form.SetRecord(nullptr);
  }
  TAgrTypeRefClass* Types = nullptr;
};

TEST_F(FormAgrTypeTest, UsedTypeKeepsItsKindAndStays) {
  WithWindow(1, actChange, [](TFormAgrType* W) {
    EXPECT_TRUE(W->pOther->isVisible());
    EXPECT_TRUE(W->rbFirm->isChecked());
    EXPECT_FALSE(W->rgCorr->isEnabled());
    EXPECT_TRUE(amb::test::grabPng(W, amb::test::screensFolder() + QStringLiteral("/setl_agr_type.png")));
  }, false);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  WithWindow(1, actDelete, [](TFormAgrType*) {}, true);
  // Comparing the whole list also proves that the refusal was shown exactly once.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Удаление невозможно.\r\nНеобходимо сначала удалить все шаблоны и документы этого типа.")});
  EXPECT_EQ(Admin->Scalar(U("SELECT COUNT(*) FROM AgrType WHERE KeyAgrType=1")), U("1"));
}

TEST_F(FormAgrTypeTest, AnIndividualsTypeMakesOneObjectContracts) {
  amb::test::ScriptedPrompter prompter;
  WithWindow(2, actChange, [](TFormAgrType* W) {
    ASSERT_TRUE(W->rgCorr->isEnabled());
    W->rbFlat->click();
  }, true);
  // Clicking rbFlat turns the seeded kind 1 into 2 and sets the one-object flag, hence "2/1".
  EXPECT_EQ(Admin->Scalar(U("SELECT Kind||'/'||Only1Obj FROM AgrType WHERE KeyAgrType=2")), U("2/1"));
}

// Choosing a type in the selection makes the reference show types of that type's kind.
TEST_F(FormAgrTypeTest, ChoosingATypeSetsTheReferenceKind) {
  Admin->Exec(U("UPDATE AgrType SET Kind=2 WHERE KeyAgrType=2"));
  // The reference starts at kind 1, so the 2 expected at the end can come only from the chosen
  // type.
  Types->SetCorrespondentKind(1);
  WithWindow(2, actSelect, [](TFormAgrType* W) {
    EXPECT_EQ(W->BtnOk->text(), U("Выбрать"));
    EXPECT_TRUE(W->rgCorr->isEnabled());
  }, true);
  EXPECT_EQ(Types->CorrespondentKind, 2);
}

TEST_F(FormAgrTypeTest, CopyTakesEverythingOrNothing) {
  TCustomFormAgrType::CopyTypeContents(CurrentDatabaseName(), 1, 2);
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(Name||'='||DefValue, ',' ORDER BY Name) FROM AgrParm WHERE AgrTypeCode=2")),
            U("Город=Энск,Срок=1 год"));
  EXPECT_EQ(Admin->Scalar(U("SELECT Name||':'||encode(Maket,'hex') FROM AgrMaket WHERE AgrTypeCode=2")), U("Основной:0102"));
  // The join goes through the new template's key, so a reference left pointing at the source
  // template would not be found here.
  EXPECT_EQ(Admin->Scalar(U("SELECT r.ParName FROM ParRefs r JOIN AgrMaket m ON m.KeyMkt=r.MktCode WHERE m.AgrTypeCode=2")), U("Срок"));
  // Two source parameters and two copies make four different keys.
  EXPECT_EQ(Admin->Scalar(U("SELECT COUNT(DISTINCT KeyPar) FROM AgrParm")), U("4"));

  // A reference that cannot be written undoes the whole copy.
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (3, 'Третий', 1, 0);"
                "ALTER TABLE ParRefs ADD CONSTRAINT parrefs_t_refuse CHECK (MktCode < 3)"));
  EXPECT_ANY_THROW(TCustomFormAgrType::CopyTypeContents(CurrentDatabaseName(), 1, 3));
  Admin->Exec(U("ALTER TABLE ParRefs DROP CONSTRAINT parrefs_t_refuse"));
  // The sum is zero only if neither parameters nor templates remain for type 3.
  EXPECT_EQ(Admin->Scalar(U("SELECT (SELECT COUNT(*) FROM AgrParm WHERE AgrTypeCode=3) + (SELECT COUNT(*) FROM AgrMaket WHERE AgrTypeCode=3)")),
            U("0"));
}

}  // namespace
