// The templates list: the change of marked templates and the source of finance filter.
#include "AmbDBGrid.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FormTemplsChg.h"
#include "GridHbo.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using entrytest::U;

namespace {

class GridHboTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    InstallRefWindowHooks();
    SetCurrentPlace(QStringLiteral("01"));
    Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, place, shifr, name, BaseAcc, SrcFin) VALUES"
                  " (10,'P1','01','A','Первый','101.1',1), (11,'P1','01','B','Второй','201',2), (12,'P1','01','C','Третий','201',NULL),"
                  " (13,'P1','01','D','Четвертый','201',0), (14,'P2','01','E','Чужой','201',1);"));
    List = std::make_unique<TGridHbo>();
    List->SetRef(BuhHboRef());
    List->resize(760, 320);
    List->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    List.reset();
    EntryPagesTest::TearDown();
  }
  TDataSet* Ds() { return List->GetDataSet(); }
  void Mark(std::initializer_list<int> Codes) {
    for (int code : Codes) {
      ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(code), 0)) << code;
      List->DataGrid()->SelectedRows().Insert(Ds()->GetBookmark());
    }
  }
  // Runs the change with the dialog driven by Fill.
  void Change(const std::function<void(TFormTemplsChg*)>& Fill) {
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormTemplsChg*>(W);
      ASSERT_NE(form, nullptr);
      Fill(form);
    });
    List->NZhoChgClick();
  }
  QString Rows() {
    return Scalar(QStringLiteral("SELECT string_agg(code||':'||place||'/'||shifr||'/'||BaseAcc||'/'||COALESCE(SrcFin::text,'-'), ' ' ORDER BY code)"
                                 " FROM buhhoper"));
  }
  std::unique_ptr<TGridHbo> List;
};

TEST_F(GridHboTest, OnlyTheTickedFieldOfTheMarkedTemplatesChanges) {
  Mark({10, 12});
  Change([](TFormTemplsChg* F) {
    F->LPlace->setChecked(true);
    F->EPlace->setText(QStringLiteral("09"));
    F->EPlace->PostToField();
    F->BtnOk->click();
  });
  EXPECT_EQ(Rows(), QStringLiteral("10:09/A/101.1/1 11:01/B/201/2 12:09/C/201/- 13:01/D/201/0 14:01/E/201/1"));
  EXPECT_EQ(List->MarkedCount(), 0);
}

TEST_F(GridHboTest, WithoutMarksTheCurrentTemplateChanges) {
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(11), 0));
  Change([](TFormTemplsChg* F) {
    F->LSrcFin->setChecked(true);
    F->ESrcFinBud->setChecked(true);
    F->ESrcFinPD->setChecked(false);
    F->ESrcFinCS->setChecked(true);
    F->BtnOk->click();
  });
  EXPECT_EQ(Rows(), QStringLiteral("10:01/A/101.1/1 11:01/B/201/5 12:01/C/201/- 13:01/D/201/0 14:01/E/201/1"));
}

TEST_F(GridHboTest, NothingTickedIsRefused) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Change([](TFormTemplsChg* F) {
    F->BtnOk->click();
    EXPECT_TRUE(F->isVisible());
    F->BtnCancelClick();
  });
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  EXPECT_EQ(Rows(), QStringLiteral("10:01/A/101.1/1 11:01/B/201/2 12:01/C/201/- 13:01/D/201/0 14:01/E/201/1"));
}

// Templates without a source pass the source filter.
TEST_F(GridHboTest, SourceFilterAdmitsTemplatesWithoutSource) {
  ASSERT_NE(List->FltSrcFin, nullptr);
  EXPECT_EQ(Ds()->RecordCount(), 4);
  List->FltSrcFin->SetIsOn(true);
  for (int code : {1, 2, 4}) List->FltSrcFin->SetItemChecked(code, code == 1);
  List->Reopen();
  QStringList codes;
  for (Ds()->First(); !Ds()->Eof(); Ds()->Next()) codes << Ds()->FieldByName(QStringLiteral("code"))->AsString();
  codes.sort();
  EXPECT_EQ(codes.join(QLatin1Char(',')), QStringLiteral("10,12,13"));
  ASSERT_TRUE(Ds()->Locate(QStringLiteral("code"), Variant(10), 0));
  EXPECT_EQ(Ds()->FieldByName(QStringLiteral("SrcFin"))->DisplayText(), SrcFinName(1));
}

}  // namespace
