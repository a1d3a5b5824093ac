// Notices of budget classification change on the test database: the list from paydoc's menu,
// a copy, the choice of the payment order, a notice whose order is gone, the delete with lines.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbSpeedButton.h"
#include "AmbFldRefLookup.h"
#include "BankArm.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormBudSel.h"
#include "FltNumeric.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PaydocWorkstation.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "Uvedoml.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* kRows =
    "DELETE FROM BankUvedomlLst; DELETE FROM BankUvedoml; DELETE FROM plp; DELETE FROM Firm;"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (1, 'ЭН', 'Энергосбыт', 0), (2, 'ВК', 'Водоканал', 0);"
    "INSERT INTO plp (keyplp, NumDoc, DateReg, CodeRec, SumDoc, BCCFix) VALUES"
    " (5, 15, '2026-11-02', 1, 152400, '00207020000000000223'), (6, 16, '2026-11-03', 2, 48250.5, '00207020000000000223');"
    "INSERT INTO BankUvedoml (Id, NumReg, DateReg, BudCode, RegCode, CBC, SumDoc, PlpCode, UserID, ChgDate) VALUES"
    " (1, '1', '2026-11-05', 3, 20, '00207020000000000244', 152400, 5, 77, '2026-11-05 10:00'),"
    " (2, '2', '2026-11-06', 3, 20, '00207020000000000247', 48250.5, 6, 77, '2026-11-06 10:00');"
    "INSERT INTO BankUvedomlLst (HdrCode, CBC, SumDoc) VALUES (2, '00207020000000000244', 30000), (2, '00207020000000000247', 18250.5);"
    "SELECT setval(pg_get_serial_sequence('bankuvedoml', 'id'), 100);";

class UvedomlTest : public PaydocWorkstationTest {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    // The centre rights an earlier case loaded belong to another login and centre.
    ResetCouCaches();
    OpenWorkstation();
    Chooser = UvedomlHooks::ChooseOrder;
  }
  void TearDown() override {
    UvedomlHooks::ChooseOrder = Chooser;
    PaydocWorkstationTest::TearDown();
  }
  // The list as the clerk opens it: "Документы", "Уведомления".
  TGridUvedoml* OpenList() {
    Main->show();
    QApplication::processEvents();
    QAction* item = Main->findChild<QAction*>(QStringLiteral("NNotices"));
    EXPECT_TRUE(item && item->isVisible());
    if (!item) return nullptr;
    item->trigger();
    QApplication::processEvents();
    auto* list = Main->findChild<TGridUvedoml*>();
    if (!list) return nullptr;
    list->FltDateReg->SetIsOn(false);
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  static bool GoTo(TGridUvedoml* List, int Key) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("ID"))->AsInteger() == Key) return true;
    return false;
  }

  std::function<bool(int&)> Chooser;
};

// A copy keeps the source's date and budget; centre, user and time are the copier's.
TEST_F(UvedomlTest, CopyTakesOwnCentreUserAndTime) {
  TGridUvedoml* list = OpenList();
  ASSERT_TRUE(list);
  ASSERT_TRUE(GoTo(list, 1));
  const TDateTime before = TDateTime::Now();
  int action = actCopy;
  list->CheckAction(action, Variant(1));
  ASSERT_EQ(action, int(actCopy));
  TFldsRec* rec = list->DataRec;
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime().ToDate(), QDate(2026, 11, 5));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(), 3);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("RegCode"))->GetAsInteger(), 20);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("UserID"))->GetAsInteger(), Db->GetUserCode());
  EXPECT_GE(rec->FieldByName(QStringLiteral("ChgDate"))->GetAsDateTime().Value(), before.Value() - 1.0 / 86400);
  list->close();
}

// Choosing an order puts the order's sum in place of a typed one and shows the order.
TEST_F(UvedomlTest, ChosenOrderGivesItsSum) {
  ASSERT_TRUE(Chooser) << "paydoc fills the notice window's order chooser";
  int offered = -1;
  UvedomlHooks::ChooseOrder = [&offered](int& Key) {
    offered = Key;
    Key = 6;
    return true;
  };
  TTableRec rec;
  rec.SetDatabaseName(CurrentDatabaseName());
  rec.SetRecName(QStringLiteral("BankUvedoml"));
  rec.Reopen();
  rec.SetKeyFields(QStringLiteral("Id"), QString());
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  std::unique_ptr<TFormUvedoml> form(TChildFormAvto::CreateForRecord<TFormUvedoml>(nullptr, actChange, &rec));
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->EPlpCode->text().startsWith(U("№ 15 от 02.11.2026"))) << form->EPlpCode->text().toStdString();
  rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("999"));
  form->EPlpCode->Button()->click();
  EXPECT_EQ(offered, 5);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("PlpCode"))->GetAsInteger(), 6);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency(), Currency::Parse(QStringLiteral("48250.5")));
  EXPECT_EQ(form->EPlpCode->text(), U("№ 16 от 03.11.2026 КБК :00207020000000000223 Водоканал"));
  form->resize(640, 528);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-notice.png")));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A notice whose order was deleted still lists, without the order's columns; deleting a
// notice removes its lines with it.
TEST_F(UvedomlTest, OrphanListsAndDeleteTakesLines) {
  Admin->Exec(QStringLiteral("DELETE FROM plp WHERE keyplp=5"));
  TGridUvedoml* list = OpenList();
  ASSERT_TRUE(list);
  ASSERT_TRUE(GoTo(list, 1));
  EXPECT_TRUE(list->GetDataSet()->FieldByName(QStringLiteral("PlpNumDoc"))->IsNull());
  ASSERT_TRUE(GoTo(list, 2));
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("RecName"))->AsString(), U("Водоканал"));
  list->resize(1100, 300);
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/paydoc-notices.png")));
  list->close();

  TTableRec rec;
  rec.SetDatabaseName(CurrentDatabaseName());
  rec.SetRecName(QStringLiteral("BankUvedoml"));
  rec.Reopen();
  rec.SetKeyFields(QStringLiteral("Id"), QString());
  ASSERT_TRUE(rec.ReadByKey(Variant(2)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BankUvedoml WHERE Id=2")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BankUvedomlLst WHERE HdrCode=2")), QStringLiteral("0"));
}

// A new notice with a decoding line its own window saved: "Выход" stays the clerk's, and "Нет"
// to "Сохранить?" leaves the notices and their lines as they were.
TEST_F(UvedomlTest, NewNoticeLeftUnsavedKeepsNoLine) {
  ResetBudgetState();
  SetCurrentBudCode(3);
  TGridUvedoml* list = OpenList();
  ASSERT_TRUE(list);
  const QString count = QStringLiteral("SELECT (SELECT count(*) FROM BankUvedoml)||'/'||(SELECT count(*) FROM BankUvedomlLst)");
  const QString before = Scalar(count);
  UvedomlHooks::ChooseOrder = [](int& Key) {
    Key = 5;
    return true;
  };
  bool lineSaved = false, exitEnabled = false, left = false;
  QString linesMeanwhile;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormUvedoml*>(W);
    ASSERT_NE(form, nullptr) << W->metaObject()->className();
    form->ENumReg->setText(QStringLiteral("901"));
    form->EPlpCode->Button()->click();
    auto* lines = form->findChild<TGridUvedomlLst*>();
    ASSERT_NE(lines, nullptr);
    amb::test::onModal([&](QWidget* L) {
      auto* line = qobject_cast<TFormUvedomlLst*>(L);
      ASSERT_NE(line, nullptr) << L->metaObject()->className();
      line->ECBC->setText(QStringLiteral("00207020000000000244"));
      line->ESumDoc->setText(QStringLiteral("100"));
      line->BtnOk->click();
      lineSaved = !line->isVisible();
    });
    lines->BtnAdd->trigger();
    QApplication::processEvents();
    linesMeanwhile = QString::number(lines->GetRecordCount());
    exitEnabled = form->BtnCancel->isEnabled();
    amb::test::leaveWithoutSaving([&] { form->BtnCancel->click(); });
    left = !form->isVisible();
  });
  list->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(lineSaved);
  EXPECT_EQ(linesMeanwhile, QStringLiteral("1")) << "the page shows the saved line";
  EXPECT_TRUE(exitEnabled);
  EXPECT_TRUE(left);
  EXPECT_EQ(Scalar(count), before);
  list->close();
  SetCurrentBudCode(0);
}

// "Бюджет" switches the list to another budget and names it in the caption; without a budget
// nothing can be added; a notice of another centre can be looked at but not changed.
TEST_F(UvedomlTest, BudgetCaptionAndCentreRights) {
  Admin->Exec(U("DELETE FROM BuhSrcFin WHERE Id IN (3, 4);"
                "INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (3, '3', 'Городской бюджет'), (4, '4', 'Областной бюджет');"
                "INSERT INTO BankUvedoml (Id, NumReg, DateReg, BudCode, RegCode, CBC, SumDoc) VALUES"
                " (3, '3', '2026-11-07', 4, 15, '00207020000000000244', 100), (4, '4', '2026-11-08', 3, 15, '00207020000000000244', 200)"));
  ResetBudgetState();
  SetCurrentBudCode(0);
  TGridUvedoml* list = OpenList();
  ASSERT_TRUE(list);
  // Without the centre filter the head centre's list shows the centres under it too.
  list->FltCou->SetIsOn(false);
  list->Reopen();
  QApplication::processEvents();
  EXPECT_EQ(list->GetRecordCount(), 4) << "every budget";
  EXPECT_FALSE(list->BtnAdd->isEnabled()) << "a notice needs a budget";

  amb::test::onModal([](QWidget* w) {
    auto* form = qobject_cast<TFormBudSel*>(w);
    ASSERT_NE(form, nullptr);
    form->EBudCode->SetKeyValue(Variant(3));
    form->BtnOk->click();
  });
  QAction* bud = list->findChild<QAction*>(QStringLiteral("NBud"));
  ASSERT_TRUE(bud);
  bud->trigger();
  QApplication::processEvents();
  EXPECT_EQ(CurrentBudCode(), 3);
  EXPECT_EQ(list->GetRecordCount(), 3) << "only the chosen budget's notices";
  EXPECT_TRUE(list->windowTitle().endsWith(U("(Городской бюджет)"))) << list->windowTitle().toStdString();
  EXPECT_TRUE(list->BtnAdd->isEnabled());

  const struct {
    int Key;
    bool Changeable;
  } rows[] = {{1, true}, {4, false}};
  for (const auto& r : rows) {
    ASSERT_TRUE(GoTo(list, r.Key));
    list->RefreshActionControls();
    EXPECT_EQ(list->BtnChange->isEnabled(), r.Changeable) << r.Key;
    EXPECT_EQ(list->BtnDelete->isEnabled(), r.Changeable) << r.Key;
    EXPECT_TRUE(list->BtnView->isEnabled()) << r.Key;
  }
  list->close();
  SetCurrentBudCode(0);
}

}  // namespace
