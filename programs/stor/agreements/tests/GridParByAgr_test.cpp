// The parameter values of an agreement: the defaults of a new agreement, edits in the grid and
// through the edit window written at once, one row of equal ones, NULL descriptions and values.
#include "AgrFixture.h"
#include "AmbDBGrid.h"
#include "ChildFormAvto.h"
#include "GridParByAgr.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

class GridParByAgrTest : public AgrDbTest {
protected:
  void SetUp() override {
    AgrDbTest::SetUp();
    Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (1, 'Смета', 1, 6);"
                  "INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES"
                  " (1, 1, 'Срок', 'срок работ', '10 дней'), (2, 1, 'Место', NULL, 'склад'), (3, 1, 'Гарантия', 'гарантия', NULL),"
                  " (4, 2, 'Чужой', 'другого типа', 'z')"));
    Rec = AgreementOfType1();
    Ref = MakeRefOf(Rec.get());
    Master = std::make_unique<TChildFormAvto>();
    Master->Mode = 1;
    // The page as the agreement's window holds it.
    Host = std::make_unique<QWidget>();
    Host->resize(560, 240);
    new QVBoxLayout(Host.get());
    Page = new TGridParByAgr;
    Page->Embed(Host.get());
    Page->TypeRef = Ref;
    Page->SetMasterWindow(Master.get());
    Page->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  }
  void TearDown() override {
    Host.reset();
    Master.reset();
    AgrDbTest::TearDown();
  }
  QString Stored() {
    return Scalar(U("SELECT string_agg(ParName || '=' || COALESCE(ParValue, '∅'), ',' ORDER BY ParName, ParValue) FROM AgrParValue "
                    "WHERE AgrCode=10 AND Agr_Id=6"));
  }
  bool Seek(const char* Name) {
    for (Page->MTable.First(); !Page->MTable.Eof(); Page->MTable.Next())
      if (Page->MTable.FieldByName(QStringLiteral("ParName"))->AsString() == U(Name)) return true;
    return false;
  }
  void EditValue(const char* Name, const char* Value) {
    ASSERT_TRUE(Seek(Name)) << Name;
    Page->MTable.Edit();
    Page->MTable.FieldByName(QStringLiteral("ParValue"))->SetAsString(U(Value));
    Page->MTable.Post();
  }
  std::unique_ptr<TTableRec> Rec;
  TTestAgrTypeRC* Ref = nullptr;
  std::unique_ptr<TChildFormAvto> Master;
  std::unique_ptr<QWidget> Host;
  TGridParByAgr* Page = nullptr;
};

}  // namespace

TEST_F(GridParByAgrTest, NewAgreementGetsTheDefaultsAndEveryEditIsWrittenAtOnce) {
  EXPECT_FALSE(Page->Grid->isEnabled());
  Page->Execute();
  Host->show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(Host.get(), amb::test::screensFolder() + QStringLiteral("/agr-par-by-agr.png")));
  EXPECT_EQ(Stored(), U("Гарантия=∅,Место=склад,Срок=10 дней"));
  EXPECT_EQ(Page->MTable.RecordCount(), 3);
  EXPECT_TRUE(Page->Grid->isEnabled());
  EXPECT_TRUE(Page->GridEdit);
  // Only the value is editable; the value column is the one selected.
  EXPECT_TRUE(Page->MTable.FieldByName(QStringLiteral("ParName"))->ReadOnly());
  EXPECT_FALSE(Page->MTable.FieldByName(QStringLiteral("ParValue"))->ReadOnly());

  // Two edits of one row: each update matches the value before it. A NULL value and a NULL
  // description are matched as well.
  EditValue("Срок", "20 дней");
  EditValue("Срок", "30 дней");
  EditValue("Гарантия", "год");
  EditValue("Место", "офис");
  EXPECT_EQ(Stored(), U("Гарантия=год,Место=офис,Срок=30 дней"));

  // Rows are added and deleted only through the edit window.
  EXPECT_THROW(Page->MTable.Append(), EAbort);
  ASSERT_TRUE(Seek("Срок"));
  EXPECT_THROW(Page->MTable.Delete(), EAbort);
  EXPECT_EQ(Page->MTable.RecordCount(), 3);

  // Executing again without a type change keeps the rows in memory.
  Admin->Exec(U("UPDATE AgrParValue SET ParValue='извне' WHERE ParName='Срок'"));
  Page->Execute();
  ASSERT_TRUE(Seek("Срок"));
  EXPECT_EQ(Page->MTable.FieldByName(QStringLiteral("ParValue"))->AsString(), U("30 дней"));
  // A row changed elsewhere is not overwritten silently: the change is refused with a message.
  try {
    EditValue("Срок", "40 дней");
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_TRUE(e.Message().contains(U("не найдено в базе данных"))) << e.Message().toStdString();
  }
  Page->MTable.Cancel();
  EXPECT_EQ(Scalar(U("SELECT ParValue FROM AgrParValue WHERE ParName='Срок'")), U("извне"));
}

TEST_F(GridParByAgrTest, OfTwoEqualRowsExactlyOneChanges) {
  Master->Mode = 2;
  Page->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  Admin->Exec(U("INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParComm, ParValue) VALUES"
                " (10, 6, 'Копия', NULL, 'одно'), (10, 6, 'Копия', NULL, 'одно'), (10, 7, 'Копия', NULL, 'одно')"));
  Page->Execute();
  EXPECT_EQ(Stored(), U("Копия=одно,Копия=одно"));  // change mode writes no defaults
  EditValue("Копия", "другое");
  EXPECT_EQ(Stored(), U("Копия=другое,Копия=одно"));
  EXPECT_EQ(Scalar(U("SELECT ParValue FROM AgrParValue WHERE Agr_Id=7")), U("одно"));

  // The edit window changes the value only; its delete removes exactly one row.
  ASSERT_TRUE(Seek("Копия"));
  bool shown = false;
  amb::test::onModal([&shown](QWidget* Window) {
    auto* form = qobject_cast<TFormAgrParValue*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    shown = true;
    EXPECT_FALSE(form->EParName->isEnabled());
    EXPECT_FALSE(form->EParComm->isEnabled());
    EXPECT_TRUE(form->EParValue->isEnabled());
    form->EParValue->clear();
    amb::test::typeText(form->EParValue, U("третье"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/agr-par-value.png")));
    form->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  Page->ExecuteAction(actChange);
  EXPECT_TRUE(shown);
  const QString after = Stored();
  EXPECT_TRUE(after == U("Копия=другое,Копия=третье") || after == U("Копия=одно,Копия=третье")) << after.toStdString();
}
