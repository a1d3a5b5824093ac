// The balance accounts of invoice kinds, assigned and removed in their window, on the real
// test cluster.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BillTestArm.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridORCodeAcc.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridORCodeAccTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Kinds У (ruled 401), Т (deleted, no rule), А (a rule with NULL details); a rule of the
    // other direction and one of payment kinds that no change may touch.
    Admin->Exec(U("TRUNCATE buhplan, buhoperref, reference;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES ('P1','401','401','Доходы'), ('P1','402','402','Прочие доходы'),"
                  " ('P2','401','401','Чужой план');"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (11, 'счета', 'У', 'Услуги', 0), (12, 'счета', 'Т', 'Товары', 1),"
                  " (13, 'счета', 'А', 'Аренда', 0), (21, 'оплаты', 'Б', 'Безнал', 0);"
                  "INSERT INTO buhoperref (table_id, ref_id, flgdir, dtable_id, dref_id, account) VALUES"
                  " ('orBillType', 11, 0, '', 0, '401'), ('orBillType', 13, 0, NULL, NULL, '402'),"
                  " ('orBillType', 11, 1, '', 0, '409'), ('orPayType', 11, 0, '', 0, '501');"));
    billtest::OpenWindowsOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    SetCurrentPlanId(QStringLiteral("P1"));
    BuhState().CurBaseAcc = QStringLiteral("402");
  }
  void TearDown() override {
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // The rows as "shifr name account account-name".
  static QStringList Rows(TGridORCodeAcc* W) {
    QStringList out;
    TDataSet* ds = W->ListQuery();
    const int here = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto s = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
      out << (s("shifrtext") + QLatin1Char(' ') + s("name") + QLatin1Char(' ') + s("op_account") + QLatin1Char(' ') + s("op_name")).trimmed();
    }
    ds->SetRecNo(here);
    return out;
  }
  static void GoTo(TGridORCodeAcc* W, int Code) {
    TDataSet* ds = W->ListQuery();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("ref_id"))->AsInteger() == Code) return;
    ADD_FAILURE() << "no kind " << Code;
  }
  // The user picks an account (empty: clears the editor).
  static void Choose(TGridORCodeAcc* W, const QString& Account) {
    W->EAcc->SetKeyValue(Variant(Account));
    W->EAcc->PostText();
  }
  QString Rules() {
    return Admin->Scalar(QStringLiteral(
        "SELECT string_agg(table_id||'/'||ref_id||'/'||flgdir||'/'||COALESCE(dtable_id,'null')||'/'||COALESCE(dref_id::text,'null')||'='||account,"
        " '; ' ORDER BY table_id, ref_id, flgdir, account, dtable_id NULLS FIRST) FROM buhoperref"));
  }
  void Show() { ShowTypeAccounts(U("Настройка типов счетов на бал.счета"), 0, QStringLiteral("orBillType"), true, U("счета")); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// Every kind of the direction is listed with its rule's account, deleted kinds and rules with
// NULL details included; the base account is the chosen one.
TEST_F(GridORCodeAccTest, ListsKindsWithTheirAccounts) {
  QStringList rows;
  QString caption, chosen;
  bool canChange = false;
  amb::test::onModal([&](QWidget* W) {
    auto* w = qobject_cast<TGridORCodeAcc*>(W);
    ASSERT_NE(w, nullptr);
    rows = Rows(w);
    caption = w->windowTitle();
    chosen = w->ChosenAccount();
    canChange = w->btnChg->isEnabled();
    EXPECT_EQ(w->EAcc->text(), QStringLiteral("402"));
    EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/type-accounts.png")));
    w->BtnCancel->click();
  });
  Show();
  EXPECT_EQ(rows, (QStringList{U("А Аренда 402 Прочие доходы"), U("Т Товары"), U("У Услуги 401 Доходы")}));
  EXPECT_EQ(caption, U("Настройка типов счетов на бал.счета"));
  EXPECT_EQ(chosen, QStringLiteral("402"));
  EXPECT_TRUE(canChange);
  // The work table went with the window.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT to_regclass('pg_temp.tmp_orcodeacc') IS NULL")});
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// Assigning, keeping and removing accounts kind by kind; the list returns to the changed row,
// the other direction and the payment kinds stay as they were, and the base account is never
// written back.
TEST_F(GridORCodeAccTest, ChangesKindByKind) {
  amb::test::onModal([&](QWidget* W) {
    auto* w = qobject_cast<TGridORCodeAcc*>(W);
    ASSERT_NE(w, nullptr);
    // A deleted kind gets the chosen account.
    GoTo(w, 12);
    w->btnChg->click();
    EXPECT_EQ(w->ListQuery()->FieldByName(QStringLiteral("ref_id"))->AsInteger(), 12);
    EXPECT_EQ(Rows(w).at(1), U("Т Товары 402 Прочие доходы"));
    // The NULL-detail rule stays; the change writes its own rule beside it.
    GoTo(w, 13);
    w->btnChg->click();
    // The account a kind already has: nothing written, the list not read again.
    Choose(w, QStringLiteral("401"));
    EXPECT_EQ(w->ChosenAccount(), QStringLiteral("401"));
    GoTo(w, 11);
    RunQueryLines(w->WorkQuery(), false, {QStringLiteral("UPDATE tmp_ORCodeAcc SET name='stale' WHERE ref_id=11")});
    w->btnChg->click();
    EXPECT_EQ(Rows(w).at(2), U("У Услуги 401 Доходы"));
    // No account chosen: the kind's rule goes.
    Choose(w, QString());
    EXPECT_EQ(w->ChosenAccount(), QString());
    GoTo(w, 11);
    w->btnChg->click();
    EXPECT_EQ(w->ListQuery()->FieldByName(QStringLiteral("ref_id"))->AsInteger(), 11);
    EXPECT_EQ(Rows(w).at(2), U("У stale"));
    w->BtnCancel->click();
  });
  Show();
  EXPECT_EQ(Rules(), QStringLiteral("orbilltype/11/1//0=409; orbilltype/12/0//0=402; orbilltype/13/0/null/null=402; orbilltype/13/0//0=402; "
                                    "orpaytype/11/0//0=501"));
  EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("402"));
}

// The change key of the key map changes; its other keys only read the list again, staying on
// the row.
TEST_F(GridORCodeAccTest, KeysOfTheKeyMap) {
  amb::test::onModal([&](QWidget* W) {
    auto* w = qobject_cast<TGridORCodeAcc*>(W);
    ASSERT_NE(w, nullptr);
    GoTo(w, 12);
    QTest::keyClick(w->Grid, Qt::Key_Insert);
    EXPECT_EQ(w->ListQuery()->FieldByName(QStringLiteral("ref_id"))->AsInteger(), 12);
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM buhoperref WHERE ref_id=12")), QStringLiteral("0"));
    QTest::keyClick(w->Grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT account FROM buhoperref WHERE ref_id=12")), QStringLiteral("402"));
    w->BtnCancel->click();
  });
  Show();
}

}  // namespace
