// The payments of a source document on the real test cluster: a payment added there is linked in
// its own transaction and shows in the list, a cancelled one takes its link with it, a deleted
// one loses its link, "Отсоединить" cuts only the link, the default refuses "Генерация", and
// "Отсоединить" follows the delete right.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltFlags.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "FormPay.h"
#include "GridPayTTT.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SetlPayFixture.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridPayTTTTest : public SetlPayTest {
protected:
  void SetUp() override {
    SetlPayTest::SetUp();
    // Bill 500 is the source: payments 30 and 31 are made from it, 32 from bill 501.
    Admin->Exec(U("TRUNCATE pay, listpay, BUHPROV, TblToTbl;"
                  "DELETE FROM bill WHERE keybill IN (500, 501);"
                  "INSERT INTO bill (keybill, NumReg, DateReg) VALUES (500, '1', LOCALTIMESTAMP), (501, '2', LOCALTIMESTAMP);"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
                  " SumPrc, SumPay, SumStr, BudCode) VALUES"
                  " (30, 30, 0, 0, 7, 'P1', '30', date_trunc('day', LOCALTIMESTAMP), 1, 11, 1, 12, 100, 0, 0, 0),"
                  " (31, 31, 0, 0, 7, 'P1', '31', date_trunc('day', LOCALTIMESTAMP), 1, 11, 1, 12, 200, 0, 0, 0),"
                  " (32, 32, 0, 0, 7, 'P1', '32', date_trunc('day', LOCALTIMESTAMP), 1, 11, 1, 12, 300, 0, 0, 0);"
                  "INSERT INTO TblToTbl (Arm, SrcHTbl, SrcHId, SrcTbl, SrcId, DstTbl, DstId, Kind) VALUES"
                  " ('setl', '', 0, 'bill', 500, 'pay', 30, 0), ('setl', '', 0, 'bill', 500, 'pay', 31, 0),"
                  " ('setl', '', 0, 'bill', 501, 'pay', 32, 0);"
                  "DELETE FROM Firm WHERE code IN (11, 12);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'ООО \"Вектор\"'), (12, 'К12', 'ФГКУ УВО');"
                  "UPDATE pay SET CodeType=4;"
                  "DELETE FROM reference WHERE code=4; INSERT INTO reference (code, type, shifr, name) VALUES (4, 'оплаты', 'ПП', 'Платежное поручение');"
                  "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 100);"));
    TAmbDatabase* db = OpenWorkstation();
    Bil->PlacePay = QStringLiteral("P1");
    Master = std::make_unique<TBilRec>(db->DatabaseName);
    Master->FieldByName(QStringLiteral("keybill"))->SetAsInteger(500);
  }
  void TearDown() override {
    Grid.reset();
    Master.reset();
    SetlPayTest::TearDown();
  }
  TGridPayTTT* Open() {
    Grid = std::make_unique<TGridPayTTT>();
    Grid->SetDirection(0);
    Grid->FltDateReg->SetIsOn(false);
    Grid->FltPayFullPay->SetIsOn(false);
    Grid->MasterField = QStringLiteral("keybill");
    Grid->SetMasterRecord(Master.get());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  std::string Keys() {
    QStringList out;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("keypay"))->AsString();
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(' ')).toStdString();
  }
  std::string Links() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(SrcTbl||SrcId||'>'||DstTbl||DstId, ' ' ORDER BY SrcId, DstId) FROM TblToTbl")).toStdString();
  }
  std::string Scalar(const QString& Sql) { return Admin->Scalar(Sql).toStdString(); }
  std::unique_ptr<TBilRec> Master;
  std::unique_ptr<TGridPayTTT> Grid;
};

// The list shows the payments linked to its master; a payment added in it is linked with its
// write and shows there; one cancelled in its window leaves neither payment nor link.
TEST_F(GridPayTTTTest, AddedPaymentIsLinkedAndShown) {
  TGridPayTTT* g = Open();
  EXPECT_EQ(Keys(), std::string("30 31"));

  std::string linkWhileOpen;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    // The window's payment is stored and linked in one write at save, not before.
    linkWhileOpen = Links();
    f->BtnCancelClick();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(linkWhileOpen, std::string("bill500>pay30 bill500>pay31 bill501>pay32"));
  EXPECT_EQ(Links(), std::string("bill500>pay30 bill500>pay31 bill501>pay32"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay WHERE keypay>100")), std::string("0"));

  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    // The clerk picks the payment's type and gives its sum.
    SetFieldOf(f->GetRecord(), QStringLiteral("CodeType"), Variant(4));
    f->ECodeType->ShowFieldValue();
    SetFieldOf(f->GetRecord(), QStringLiteral("SumPrc"), Variant(150));
    f->ESumPrc->ShowFieldValue();
    f->BtnOk->click();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  // The cancelled window took no number.
  EXPECT_EQ(Keys(), std::string("101 30 31"));
  EXPECT_EQ(Links(), std::string("bill500>pay30 bill500>pay31 bill500>pay101 bill501>pay32"));
}

// A failed link leaves no payment: the insert and its link are one transaction at "Сохранить";
// the refusal is shown, the window stays with what was typed, and "Выход" leaves nothing behind.
TEST_F(GridPayTTTTest, FailedLinkLeavesNoPayment) {
  TGridPayTTT* g = Open();
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE INSERT ON TblToTbl FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  int windows = 0;
  QString refusal;
  bool stayed = false;
  std::string paysAfterRefusal;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    ++windows;
    SetFieldOf(f->GetRecord(), QStringLiteral("CodeType"), Variant(4));
    f->ECodeType->ShowFieldValue();
    SetFieldOf(f->GetRecord(), QStringLiteral("SumPrc"), Variant(150));
    f->ESumPrc->ShowFieldValue();
    amb::test::onModal([&](QWidget* Box) {
      for (const QLabel* label : Box->findChildren<QLabel*>()) refusal += label->text();
      Box->close();
    });
    f->BtnOk->click();
    QApplication::processEvents();
    stayed = f->isVisible();
    paysAfterRefusal = Scalar(QStringLiteral("SELECT count(*) FROM pay"));
    f->BtnCancel->click();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON TblToTbl; DROP FUNCTION t_refuse();"));
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(refusal.contains(QStringLiteral("refused"))) << refusal.toStdString();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(paysAfterRefusal, std::string("3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), std::string("3"));
  EXPECT_EQ(Links(), std::string("bill500>pay30 bill500>pay31 bill501>pay32"));
}

// "Отсоединить" asks, then removes only the link: the payment stays, out of this list. Deleting a
// payment here takes its link with it.
TEST_F(GridPayTTTTest, DisconnectAndDelete) {
  TGridPayTTT* g = Open();
  g->LocateKey(Variant(30));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  g->BtnDisconnect->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Разорвать связь с документом,\n\rпородившем платеж")});
  EXPECT_EQ(Keys(), std::string("30 31"));
  prompter.Clear();
  prompter.AnswerYes();
  g->LocateKey(Variant(30));
  g->Reopen();
  g->BtnDisconnect->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Keys(), std::string("31"));
  EXPECT_EQ(Links(), std::string("bill500>pay31 bill501>pay32"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay WHERE keypay=30")), std::string("1"));

  g->LocateKey(Variant(31));
  g->Reopen();
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TFormPay*>(Window);
    ASSERT_NE(f, nullptr);
    f->BtnOk->click();
  });
  g->BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay WHERE keypay=31")), std::string("0"));
  EXPECT_EQ(Links(), std::string("bill501>pay32"));
  EXPECT_EQ(Keys(), std::string());
}

// The default refuses "Генерация"; without the delete right "Отсоединить" is disabled, without
// the add right "Генерация".
TEST_F(GridPayTTTTest, GenerateRefusedAndRights) {
  TGridPayTTT* g = Open();
  int windows = 0;
  amb::test::onModal([&](QWidget*) { ++windows; });
  ASSERT_TRUE(g->BtnGen->isVisible());
  ASSERT_TRUE(g->BtnGen->isEnabled());
  g->BtnGen->trigger();
  QApplication::processEvents();
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), std::string("3"));

  EXPECT_TRUE(g->BtnDisconnect->isEnabled());
  g->SetRights(MakeActionSet({actAdd, actChange, actView}));
  g->RefreshActionControls();
  EXPECT_FALSE(g->BtnDisconnect->isEnabled());
  EXPECT_TRUE(g->BtnGen->isEnabled());
  g->SetRights(MakeActionSet({actChange, actDelete, actView}));
  g->RefreshActionControls();
  EXPECT_TRUE(g->BtnDisconnect->isEnabled());
  EXPECT_FALSE(g->BtnGen->isEnabled());
}

}  // namespace
