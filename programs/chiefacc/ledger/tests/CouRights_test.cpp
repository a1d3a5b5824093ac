// The rights of users to change centres: the list, the header's window and its centre page with
// the boxes, driven by keys and clicks; the rights read by the program follow at once.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFldRefLookup.h"
#include "CouRights.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FltString.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

class CouRightsTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    // The chief accountant is a listed user, so the lookup shows who the rights are for.
    amb::pg::PgConnection(amb::test::TestDatabase::Instance().ConnInfo())
        .Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp) VALUES (900,'amb_t_admin','Главбух','Петрова Анна Ивановна',0) ON CONFLICT DO NOTHING"));
    LedgerTest::SetUp();
    ResetCouRights();
    Me = Db->GetUserCode();
    ASSERT_EQ(Me, 900);
    Admin->Exec(QStringLiteral("DELETE FROM CouHdrRights;"
                               "INSERT INTO AmbReg (Id, Shifr, Del, Name, IsClose) VALUES (1,'001',0,'Центральный',0), (7,'007',0,'Нагорный',0),"
                               " (11,'011',1,'Лесной',0), (20,'020',0,'Городской',0) ON CONFLICT DO NOTHING;"
                               "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp, Del) VALUES (901,'gone','Уволен','Сидоров Петр Ильич',0,1) ON CONFLICT DO NOTHING;"));
    Hdr = Scalar(QStringLiteral("INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (%1, 1) RETURNING Id").arg(Me)).toInt();
    Admin->Exec(QStringLiteral("INSERT INTO CouLstRights (HdrCode, CouCode) VALUES (%1, 1);"
                               "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (901, 2);")
                    .arg(Hdr));
    List = std::make_unique<TGridCouHdrRights>();
    List->NonModal = true;
    List->Execute();
    QApplication::processEvents();
  }
  void TearDown() override {
    List.reset();
    ResetCouRights();
    LedgerTest::TearDown();
    // The references cached for the database the test drops.
    ResetBudgetState();
    ResetUserRefState();
  }
  QString Allowed() { return Scalar(QStringLiteral("SELECT string_agg(CouCode::text, ',' ORDER BY CouCode) FROM CouLstRights WHERE HdrCode=%1").arg(Hdr)); }
  // Opens the header of the current user with Button; Work gets the window and its page.
  void OpenHeader(QAction* Button, std::function<void(TFormCouHdrRights*, TGridCouLstRights*)> Work) {
    ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("Id"), Variant(Hdr), 0));
    bool ran = false;
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormCouHdrRights*>(Window);
      ASSERT_NE(form, nullptr) << Window->metaObject()->className();
      auto* page = qobject_cast<TGridCouLstRights*>(form->GetPageForm(0));
      ASSERT_NE(page, nullptr);
      ran = true;
      Work(form, page);
      if (form->isVisible()) form->BtnCancel->click();
    });
    Button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ran);
  }
  static void GoTo(TGridCouLstRights* Page, int Centre, const char* Field) {
    TDataSet* ds = Page->GetDataSet();
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(Centre), 0)) << Centre;
    Page->Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    Page->Grid->setFocus();
  }
  // A left click in the middle of the box of Centre's row.
  static void ClickBox(TGridCouLstRights* Page, int Centre) {
    TDataSet* ds = Page->GetDataSet();
    int row = 0;
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Id"))->AsInteger() != Centre; ds->Next()) ++row;
    int col = -1;
    for (int c = 0; c < Page->Grid->GridModel()->columnCount(); ++c)
      if (Page->Grid->GridModel()->Column(c) && Page->Grid->GridModel()->Column(c)->Field() &&
          Page->Grid->GridModel()->Column(c)->Field()->FieldName().compare(QLatin1String("Chg"), Qt::CaseInsensitive) == 0)
        col = c;
    ASSERT_GE(col, 0);
    const QRect cell = Page->Grid->visualRect(Page->Grid->GridModel()->index(row, col));
    QTest::mouseClick(Page->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  int Me = 0;
  int Hdr = 0;
  std::unique_ptr<TGridCouHdrRights> List;
};

TEST_F(CouRightsTest, ListShowsKindsAndDeletedUsers) {
  TDataSet* ds = List->GetDataSet();
  QStringList kinds;
  for (ds->First(); !ds->Eof(); ds->Next())
    kinds << ds->FieldByName(QStringLiteral("Kind"))->DisplayText() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("Del"))->DisplayText();
  kinds.sort();
  EXPECT_EQ(kinds, (QStringList{U("ко всем:1"), U("по списку:0")}));
  ASSERT_TRUE(ds->Locate(QStringLiteral("UsrCode"), Variant(901), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("UsrName"))->AsString().trimmed(), U("Сидоров Петр Ильич"));
  // "Пользователь" finds any part of the name; "Удаленные" keeps the deleted users.
  List->FltUsrName->Value = U("анна");
  List->FltUsrName->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(List->GetRecordCount(), 1) << List->qSelect->SQL().Text().toStdString();
  List->FltUsrName->SetIsOn(false);
  List->FltDel->SetValueText(0, QStringLiteral("1"));
  List->FltDel->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(List->GetRecordCount(), 1) << List->qSelect->SQL().Text().toStdString();
  List->FltDel->SetIsOn(false);
  List->Reopen();
  EXPECT_EQ(CouRightsKindText(0), U("к своему"));
  List->resize(520, 200);
  EXPECT_TRUE(amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_cou_rights_list.png")));
}

// Space on the box column and a click in a box write at once and keep the row; space on the
// name column does nothing; the kind changed to "ко всем" is what the program reads next.
TEST_F(CouRightsTest, TogglingWritesAtOnceAndTheNewKindHoldsAtOnce) {
  EXPECT_FALSE(CouAllowed(35));
  amb::test::ScriptedPrompter prompter;
  OpenHeader(List->BtnChange, [&](TFormCouHdrRights* Form, TGridCouLstRights* Page) {
    QStringList centres;
    TDataSet* ds = Page->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      centres << ds->FieldByName(QStringLiteral("Id"))->AsString() + ds->FieldByName(QStringLiteral("Chg"))->AsString().trimmed();
    // The deleted centre is not listed.
    EXPECT_EQ(centres, (QStringList{QStringLiteral("1*"), QStringLiteral("7"), QStringLiteral("20")}));
    GoTo(Page, 7, "RefName");
    QTest::keyClick(Page->Grid, Qt::Key_Space);
    EXPECT_EQ(Allowed(), QStringLiteral("1"));
    GoTo(Page, 7, "Chg");
    QTest::keyClick(Page->Grid, Qt::Key_Space);
    EXPECT_EQ(Allowed(), QStringLiteral("1,7"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 7);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Chg"))->AsString(), QStringLiteral("*"));
    ClickBox(Page, 20);
    EXPECT_EQ(Allowed(), QStringLiteral("1,7,20"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 20);
    ClickBox(Page, 1);
    EXPECT_EQ(Allowed(), QStringLiteral("7,20"));
    Form->resize(480, 360);
    EXPECT_TRUE(amb::test::grabPng(Form, amb::test::screensFolder() + QStringLiteral("/chiefacc_cou_rights_form.png")));
    Form->EKind->SelectChoice(2, QString());
    Form->BtnOk->click();
  });
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Kind FROM CouHdrRights WHERE Id=%1").arg(Hdr)), QStringLiteral("2"));
  // The same run reads the new rights: every centre may be changed.
  EXPECT_TRUE(CouAllowed(35));
}

TEST_F(CouRightsTest, ViewModeDrawsTheBoxesDisabledAndIgnoresThem) {
  OpenHeader(List->BtnView, [&](TFormCouHdrRights*, TGridCouLstRights* Page) {
    EXPECT_FALSE(Page->CanToggle());
    ClickBox(Page, 7);
    GoTo(Page, 20, "Chg");
    QTest::keyClick(Page->Grid, Qt::Key_Space);
  });
  EXPECT_EQ(Allowed(), QStringLiteral("1"));
}

// A new header is stored when its first centre is ticked, which needs its user first; a second
// header for the same user is refused.
TEST_F(CouRightsTest, ANewHeaderTakesCentresAndOneUserHasOneHeader) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool ran = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormCouHdrRights*>(Window);
    ASSERT_NE(form, nullptr);
    auto* page = qobject_cast<TGridCouLstRights*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr);
    ran = true;
    ClickBox(page, 20);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM CouHdrRights")), QStringLiteral("2")) << "no header without its user";
    Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp) VALUES (902,'amb_t_user1','Кассир','Иванова',0) ON CONFLICT DO NOTHING"));
    form->EUsrCode->SetKeyValue(Variant(902));
    ClickBox(page, 20);
    const QString fresh = Scalar(QStringLiteral("SELECT max(Id) FROM CouHdrRights"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CouCode::text, ',') FROM CouLstRights WHERE HdrCode=") + fresh), QStringLiteral("20"));
    form->EUsrCode->SetKeyValue(Variant(Me));
    prompter.Answer(IDOK);
    form->BtnOk->click();
    EXPECT_EQ(prompter.Texts(), (QStringList{U("Обязательный ввод!\r\nПользователь"), U("Для этого пользователя доступы уже заданы")}));
    prompter.Answer(IDNO);
    form->BtnCancel->click();
  });
  List->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(ran) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  // The cancelled header is gone with its centres.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM CouHdrRights")), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM CouLstRights")), QStringLiteral("1"));
}

}  // namespace
