// The centre list window: its columns, the marking buttons and the copy back to AmbReg.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FormCouRef.h"
#include "FldCheckBox.h"
#include "GridCouRef.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefWindowTest.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include "AmbFldRefLookup.h"
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the centre list window over AmbReg rows and checks what it shows, which rows its two
// buttons mark and how an edit is stored. Editing goes through the copy tmp_Cou: AfterEditForm
// takes the current row's values from there to AmbReg once the edit was accepted. The fixture
// seeds AmbReg and Firm through Admin and makes centre 20 the own one in the current workplace.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridCouRefTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetCouCaches();
    ResetFirmState();
    ConnectAdmin();
    // The Ids fall into the two groups the buttons mark, 1 to 20 and 101 to 102; 11 is closed and,
    // like 101, has no firm.
    Admin->Exec(U("TRUNCATE Firm; TRUNCATE AmbReg;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES"
                  " (1, 'ЦБ', 'МКУ Центральная бухгалтерия', 0, '\\', ' '), (2, 'ГУ', 'Городское управление', 0, '\\', ' ');"
                  "INSERT INTO AmbReg (Id, Shifr, Del, Name, FirmCode, IsClose) VALUES"
                  " (1, '001', 0, 'ЦОУ Центрального района', 1, 0), (7, '007', 0, 'ЦОУ Нагорного района', 1, 0),"
                  " (11, '011', 0, 'ЦОУ Лесного района', NULL, 1), (20, '020', 0, 'Городской ЦОУ', 2, 0),"
                  " (101, '101', 0, 'ЦОУ Березовского района', NULL, 0), (102, '102', 0, 'ЦОУ Васильевского района', 1, 0);"));
    OpenWindows();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* section = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    section->CouNo = 20;
  }
  void TearDown() override {
    Arm.reset();
    ResetCouCaches();
    ResetFirmState();
    CloseWindows();
  }
  std::unique_ptr<TGridCouRef> Open() {
    auto w = std::make_unique<TGridCouRef>();
    w->SetRef(CouRef());
    w->resize(900, 420);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Has to visit each row to ask whether its bookmark is marked, so it returns to the starting row
  // at the end; a caller can then still check the current row.
  static QList<int> MarkedIds(TGridCouRef& W) {
    QList<int> ids;
    TDataSet* ds = W.GetDataSet();
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (W.DataGrid()->SelectedRows().Contains(ds->GetBookmark())) ids << ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    ds->GotoBookmark(at);
    return ids;
  }
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(GridCouRefTest, ColumnsAndMarks) {
  EXPECT_EQ(CouRef()->GridClass, &TGridCouRef::staticMetaObject);
  auto w = Open();
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(11), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->DisplayText(), QStringLiteral("011"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("IsClose"))->AsString(), U("Закрыт"));
  // This also sets the row on which the cursor is checked after the marking below.
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(20), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("FirmName"))->AsString(), U("Городское управление"));
  // The two buttons stand before the filter button.
  const QList<QAction*> bar = w->ButtonBar->actions();
  ASSERT_TRUE(bar.contains(w->BtnArea));
  EXPECT_EQ(bar.indexOf(w->BtnCity), bar.indexOf(w->BtnArea) + 1);
  EXPECT_EQ(w->BtnArea->toolTip(), U("Отметить область"));

  w->BtnCity->trigger();
  EXPECT_EQ(MarkedIds(*w), (QList<int>{1, 7, 11, 20}));
  // MarkedIds restores the position it found, so this shows that the button itself left the cursor
  // on 20.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 20);  // back where it was
  // Without this the first group could still be marked when the second is read.
  w->DataGrid()->SelectedRows().Clear();
  w->BtnArea->trigger();
  EXPECT_EQ(MarkedIds(*w), (QList<int>{101, 102}));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/centre-list.png")));
}

// A change made in the edit window (on tmp_Cou) reaches AmbReg for that row only.
TEST_F(GridCouRefTest, ChangeIsCopiedBack) {
  auto w = Open();
  // The current row decides which row is copied back.
  ASSERT_TRUE(w->GetDataSet()->Locate(QStringLiteral("Id"), Variant(7), 0));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign({U("UPDATE tmp_Cou SET Name='Новое имя', IsClose=1 WHERE Id IN (7, 1)")});
  RunQuery(&q, false);
  // False means the edit was not accepted: AmbReg keeps the old name although tmp_Cou has the new
  // one.
  w->AfterEditForm(false, actChange);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Name FROM AmbReg WHERE Id=7")), U("ЦОУ Нагорного района"));
  w->AfterEditForm(true, actChange);
  // Name and IsClose are joined, so the final 1 is the closed flag.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Name || IsClose FROM AmbReg WHERE Id=7")), U("Новое имя1"));
  // Row 1 was changed in tmp_Cou too, but was not the current row.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Name FROM AmbReg WHERE Id=1")), U("ЦОУ Центрального района"));
}


TEST_F(GridCouRefTest, EditWindow) {
  EXPECT_EQ(CouRef()->EditFormClass, &TFormCouRef::staticMetaObject);
  TFormCouRef form;
  form.SetRef(CouRef());
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.EIsClose->text(), U("Закрыт"));
  EXPECT_EQ(form.LFirmCode->text(), U("Организация"));
  // Compares pointers: the field must look up in the very object FirmRef returns.
  EXPECT_EQ(form.EFirmCode->Ref(), FirmRef());
}

}  // namespace
