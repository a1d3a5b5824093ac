// The payments of a packet driven as the clerk drives them: the remainder of the master proposed
// to a new payment, the add switched off once the master is covered, the mass delete that keeps
// allocated payments, and the master without a packet.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "BilPlace.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "FldRec.h"
#include "GridPayDoc.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>
#include <ostream>

// Drives the list of payments that share a packet with a master bill, through its own actions and
// against a real PostgreSQL database. The fixture seeds bills and payments over a separate admin
// connection, then Open ties a list to one bill and loads it. Tests queue prompt answers or a
// modal handler before they trigger an action, because the action runs its dialogs before it
// returns. Results are then read from the list, from the recorded prompts and from the tables.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridPayDocTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Bill 1 asks 1000 and its packet 57 holds payments of 400 and 200; bill 2 and payment 503
    // share packet '0'. Rows inserted with explicit keys do not advance a sequence, so setval
    // moves generated payment keys to 1001 and up, clear of 501 to 504.
    Admin->Exec(U("TRUNCATE bill, listpay RESTART IDENTITY; DELETE FROM pay;"
                  "INSERT INTO bill (keybill, place, packet, sprpay, codepay, sumprc, sumpay, sumstr) VALUES"
                  " (1, 'flat', '57', 2, 0, 1000, 0, 0), (2, 'flat', '0', 2, 0, 1000, 0, 0);"
                  "INSERT INTO pay (keypay, keygroup, flgdir, place, packet, numreg, datereg, sprpay, codepay, sumprc, sumpay, sumstr) VALUES"
                  " (501, 501, 0, 'flat', '57', '7', '2026-12-10', 2, 0, 400, 0, 0),"
                  " (502, 502, 0, 'flat', '57', '8', '2026-12-11', 2, 0, 200, 0, 0),"
                  " (503, 503, 0, 'flat', '0', '9', '2026-12-11', 2, 0, 50, 0, 0);"
                  "SELECT setval(pg_get_serial_sequence('pay','keypay'), 1000);"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100)"));
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    // The record takes its database name from the current database, so that database has to be
    // opened first.
    Master = CreateTableRec(CurrentDatabaseName(), QStringLiteral("bill"), QStringLiteral("keybill"), QString());
  }
  void TearDown() override {
    // The record was created on the current database, so it goes before that database is freed.
    // The lists are locals of the test bodies and are already destroyed here, so none is left
    // holding the raw pointer.
    Master.reset();
    FreeCurrentDatabase();
  }
  // The list of the packet of bill Key, whose amount the payments should reach.
  void Open(TGridPayDoc& W, int Key) {
    // Read finds the row by the key field, so the key is set first. Calling Open again loads
    // another bill into the same Master object.
    Master->FieldByName(QStringLiteral("keybill"))->SetAsInteger(Key);
    ASSERT_TRUE(Master->Read());
    W.MasterSumField = QStringLiteral("SumPrc");
    W.Place()->SetId(QStringLiteral("flat"));
    W.Place()->SetPayerRef(2);
    W.Place()->PayType = 3;
    W.SetMasterField(QStringLiteral("Packet"));
    W.SetMasterRecord(Master.get());
    W.show();
    W.Execute();
    QApplication::processEvents();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TTableRec> Master;
};

TEST_F(GridPayDocTest, NewPaymentTakesTheRemainderUntilTheMasterIsCovered) {
  TGridPayDoc w;
  Open(w, 1);
  EXPECT_EQ(w.GetRecordCount(), 2);
  // 400 + 200 = 600 is paid, and 1000 - 600 leaves 400. The allocated part of the text is blank,
  // as listpay has no rows.
  EXPECT_EQ(w.LAllSum->text().toStdString(), " Кол-во платежей : 2 на сумму : 600 разнесено :  остаток : 400");
  ASSERT_TRUE(w.BtnAdd->isEnabled());

  QString sum, packet, place, numReg;
  int dir = -1, sprPay = -1;
  // The handler copies the proposed values out while the window is open, then cancels, so the
  // checks below need no saved payment. A direction of -1 means the handler never ran, since 0 is
  // a real value.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TChildFormAvto*>(Window);
    ASSERT_NE(form, nullptr);
    TFldsRec* rec = form->GetRecord();
    sum = rec->FindField(QStringLiteral("SumPrc"))->GetAsString();
    packet = rec->FindField(QStringLiteral("Packet"))->GetAsString();
    place = rec->FindField(QStringLiteral("Place"))->GetAsString();
    numReg = rec->FindField(QStringLiteral("NumReg"))->GetAsString();
    dir = rec->FindField(QStringLiteral("FlgDir"))->GetAsInteger();
    sprPay = rec->FindField(QStringLiteral("SprPay"))->GetAsInteger();
    form->BtnCancel->click();
  });
  w.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(sum.toDouble(), 400.0);
  EXPECT_EQ(packet, QStringLiteral("57"));
  EXPECT_EQ(place, QStringLiteral("flat"));
  // The number follows 9, which belongs to payment 503 of packet '0'. Numbering within packet 57
  // alone would have given 9.
  EXPECT_EQ(numReg, QStringLiteral("10"));
  EXPECT_EQ(dir, 0);
  EXPECT_EQ(sprPay, 2);

  // This row is written past the list, so Reopen is needed to count it: 600 + 400 reaches the 1000
  // of the bill and the remainder becomes zero.
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, keygroup, flgdir, place, packet, sprpay, codepay, sumprc) VALUES "
                             "(504, 504, 0, 'flat', '57', 2, 0, 400)"));
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(w.Remainder(), Currency());
  EXPECT_FALSE(w.BtnAdd->isEnabled());
}

// A defaults handler that finds no payer or no recipient ends the add with its reason.
TEST_F(GridPayDocTest, DefaultsWithoutASideRefuseTheAdd) {
  struct TCase {
    int Payer, Recipient;
    const char* Text;
  };
  // Each row leaves one code at 0 while both references stay set, so the message depends on the
  // missing code alone.
  for (const TCase& c : {TCase{0, 5, "Не определен плательщик!"}, TCase{5, 0, "Не определен получатель!"}}) {
    TGridPayDoc w;
    w.OnDefaults = [&](TGridPayDoc*, TPayDocDefaults& D) {
      D.PayerRef = 2;
      D.PayerCode = c.Payer;
      D.RecipientRef = 1;
      D.RecipientCode = c.Recipient;
    };
    Open(w, 1);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    w.BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Text)}) << c.Text;
  }
}

TEST_F(GridPayDocTest, MassDeleteKeepsAllocatedPayments) {
  // Payment 502 gets an allocation of 50 out of its 200, so a partial allocation is enough to keep
  // it; 504 has none and may go.
  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, keygroup, flgdir, place, packet, sprpay, codepay, sumprc) VALUES "
                             "(504, 504, 0, 'flat', '57', 2, 0, 100);"
                             "INSERT INTO listpay (keylsp, keypay, keybill, sumpay, datepay) VALUES (1, 502, 1, 50, '2026-12-12')"));
  TGridPayDoc w;
  Open(w, 1);
  ASSERT_EQ(w.GetRecordCount(), 3);
  w.NMarkAll->trigger();
  QApplication::processEvents();
  ASSERT_EQ(w.Grid->SelectedRows().Count(), 3);
  amb::test::ScriptedPrompter prompter;
  // The first answer confirms the deletion, the second closes the report of what was deleted and
  // kept.
  prompter.Answer(IDYES);
  prompter.Answer(IDOK);
  w.BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Отмечено 3 платежей(а).\rУдалить их все ?"),
                                           U("Удалено 2 платежей\r,1 разнесенных платежей не удалено.")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay::text, ',') FROM pay WHERE packet = '57'")), QStringLiteral("502"));
  EXPECT_EQ(w.GetRecordCount(), 1);
}

// A payment allocated by another workstation while the delete waits for its row stays.
TEST_F(GridPayDocTest, MassDeleteWaitsForAnAllocationUnderWay) {
  TGridPayDoc w;
  Open(w, 1);
  ASSERT_EQ(w.GetRecordCount(), 2);
  w.NMarkAll->trigger();
  QApplication::processEvents();
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // The open transaction locks payment 502, and its new allocation is invisible to other
  // connections until COMMIT. A check for allocations made before waiting on that lock would find
  // none.
  other.Exec(QStringLiteral("BEGIN; SELECT 1 FROM pay WHERE keypay = 502 FOR UPDATE;"
                            "INSERT INTO listpay (keylsp, keypay, keybill, sumpay, datepay) VALUES (7, 502, 1, 20, '2026-12-12')"));
  // The delete blocks the main thread, so the commit has to come from another one. The connection
  // is used there alone until the join.
  std::thread commit([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    other.Exec(QStringLiteral("COMMIT"));
  });
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES);
  prompter.Answer(IDOK);
  w.BtnDelete->trigger();
  QApplication::processEvents();
  commit.join();
  // Payment 501 is deleted and 502 kept. value(1) gives an empty string if the second prompt never
  // came, so the check fails without an index out of range.
  EXPECT_EQ(prompter.Texts().value(1), U("Удалено 1 платежей\r,1 разнесенных платежей не удалено."));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay::text, ',') FROM pay WHERE packet = '57'")), QStringLiteral("502"));
}

TEST_F(GridPayDocTest, MasterWithoutPacketShowsNothing) {
  TGridPayDoc w;
  Open(w, 2);
  // Payment 503 carries the same '0' as this bill and still is not listed, so '0' counts as no
  // packet.
  EXPECT_EQ(w.GetRecordCount(), 0);
  EXPECT_FALSE(PayDocHasPayments(&w));
  TGridPayDoc packet;
  Open(packet, 1);
  EXPECT_TRUE(PayDocHasPayments(&packet));
}

}  // namespace
