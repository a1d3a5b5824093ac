// Payer reconciliation on the real test cluster: the bills and payment documents of one payer at
// one place, their totals from one sum per list, the difference, the payer the filter requires
// and the filter kept from one opening to the next.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "FltVigoPlace.h"
#include "FormRefPay.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class FormRefPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payer 11 owes 700 of bill 600 and 400 of bill 601; payer 12's bill and payment and the
    // flat place's bill of payer 11 stay out.
    Admin->Exec(U("TRUNCATE pay, listpay;"
                  "DELETE FROM bill;"
                  "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr) VALUES"
                  " (600, 0, 'guard', '1', '2026-01-05', 1, 11, 1000, 300, 0),"
                  " (601, 0, 'guard', '2', '2026-02-05', 1, 11, 500, 0, 100),"
                  " (602, 0, 'guard', '3', '2026-02-05', 1, 12, 900, 0, 0),"
                  " (603, 0, 'flat', '4', '2026-02-05', 2, 11, 50, 0, 0);"
                  "INSERT INTO pay (keypay, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr) VALUES"
                  " (700, 0, 'guard', '9', '2026-01-10', 1, 12, 900, 0, 0);"
                  "DELETE FROM Firm WHERE code IN (11, 12);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'ООО \"Вектор\"'), (12, 'К12', 'ФГКУ УВО');"));
    amb::test::OpenTestWorkstation({.FormList = false});
    Arm = amb::test::NewCurrentArm();
    PlaceList().Load();
  }
  void TearDown() override {
    TFltForm::OnExecute = nullptr;
    Arm.reset();
    FreeCurrentDatabase();
  }
  // The clerk's filter window: Fill sets the fields, then OK.
  // The filter answered with payer 11 of the workplace "guard".
  static void AnswerPayer11(TFormRefPay& W) {
    AnswerFilter([&W](TFltForm*) {
      W.FltPlace->Value = Variant(QStringLiteral("guard"));
      W.FltPlace->DoChange();
      W.FltCodePay->SetValue(Variant(11));
    });
  }
  static void AnswerFilter(const std::function<void(TFltForm*)>& Fill) {
    TFltForm::OnExecute = [Fill](TFltForm*) {
      amb::test::onModal([Fill](QWidget* W) {
        auto* f = qobject_cast<TFltForm*>(W);
        ASSERT_NE(f, nullptr);
        if (Fill) Fill(f);
        f->ButOk->click();
      });
    };
  }
  static std::string Texts(const TFormRefPay& W) {
    QStringList out;
    for (QLineEdit* e : {W.BillOst, W.BillPrc, W.BillPay, W.BillStr, W.PayOst, W.PayPrc, W.PayPay, W.PayStr, W.EDiffOst, W.EDiffPrc})
      out << e->text();
    return out.join(QLatin1Char('|')).replace(QChar(0xA0), QLatin1Char(' ')).toStdString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// Bills only: the payment totals are 0 and the difference is the bill totals. A payment not yet
// spread over bills has a remainder that lowers the difference of remainders.
TEST_F(FormRefPayTest, TotalsAndDifference) {
  TFormRefPay w;
  AnswerPayer11(w);
  ASSERT_TRUE(w.AskFilter());
  EXPECT_EQ(w.QBill()->RecordCount(), 2);
  EXPECT_EQ(w.QPay()->RecordCount(), 0);
  EXPECT_EQ(Texts(w), "1 100,00|1 500,00|300,00|100,00|0,00|0,00|0,00|0,00|1 100,00|1 500,00");
  EXPECT_TRUE(w.windowTitle().startsWith(U("Сверка "))) << w.windowTitle().toStdString();
  EXPECT_TRUE(w.windowTitle().endsWith(U("ООО \"Вектор\""))) << w.windowTitle().toStdString();

  Admin->Exec(QStringLiteral("INSERT INTO pay (keypay, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr) VALUES"
                             " (701, 0, 'guard', '10', '2026-02-10', 1, 11, 400, 300, 0)"));
  AnswerFilter(nullptr);
  ASSERT_TRUE(w.AskFilter());
  EXPECT_EQ(Texts(w), "1 100,00|1 500,00|300,00|100,00|100,00|400,00|300,00|0,00|1 000,00|1 100,00");
  EXPECT_EQ(w.DiffOst(), Currency::FromInt(1000));
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/setl_reconciliation.png")));
}

// The totals count every row of a list longer than one fetch, not only the rows fetched.
TEST_F(FormRefPayTest, TotalsCountRowsNotYetFetched) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr)"
                             " SELECT 1000+g, 0, 'guard', g::text, '2026-03-01', 1, 11, 10, 0, 0 FROM generate_series(1, 250) g"));
  TFormRefPay w;
  AnswerPayer11(w);
  ASSERT_TRUE(w.AskFilter());
  EXPECT_EQ(w.BillPrc->text().replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("4 000,00"));
  EXPECT_EQ(w.DiffPrc(), Currency::FromInt(4000));
}

// Without a payer the filter is refused with its reason and asked again; a cancelled filter shows
// nothing. The window of the run keeps the filter from one opening to the next.
TEST_F(FormRefPayTest, PayerRequiredAndFilterKept) {
  int asked = 0;
  TFltForm::OnExecute = [&](TFltForm*) {
    ++asked;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFltForm*>(W);
      ASSERT_NE(f, nullptr);
      if (asked == 1) f->ButOk->click();
      else f->ButCancel->click();
    });
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  ShowPayerReconciliation();
  QApplication::processEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Плательщик должен быть задан.")});
  TFormRefPay* w = PayerReconciliationWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());

  bool shown = false;
  AnswerFilter([&](TFltForm*) {
    w->FltCodePay->SetValue(Variant(11));
    // The reconciliation shows once the filter is confirmed.
    amb::test::onModal([&](QWidget* W) {
      auto* r = qobject_cast<TFormRefPay*>(W);
      ASSERT_NE(r, nullptr);
      shown = true;
      r->BtnClose->click();
    });
  });
  ShowPayerReconciliation();
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_EQ(PayerReconciliationWindow(), w);

  QString kept;
  TFltForm::OnExecute = [&](TFltForm*) {
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFltForm*>(W);
      ASSERT_NE(f, nullptr);
      kept = w->FltCodePay->SelectedName;
      f->ButCancel->click();
    });
  };
  ShowPayerReconciliation();
  QApplication::processEvents();
  EXPECT_TRUE(kept.endsWith(U("ООО \"Вектор\""))) << kept.toStdString();
  delete w;
}

}  // namespace
