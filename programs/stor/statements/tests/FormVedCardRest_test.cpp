// The statement of materials on hand through its window on the real test cluster: the balances
// at the date grouped by item, the price and sum lines only for priced card files.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FormVedCardRest.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryWindow.h"
#include "StatementFixture.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card file 1 of workplace W1, priced (Cost) as the row says. Cards 1 and 2 of "Бумага" open on
// 1 March with 2 and 3 packages; a receipt of 4 into card 1 on 10 March.
class FormVedCardRestTest : public stortest::StatementTest<::testing::TestWithParam<int>> {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn; DELETE FROM AmbIniFile;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', %1, 0, 0, 0);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum) VALUES"
                  " (1, 1, 9140, 1, 'P1', 10, '2026-03-01', 2, 2, 20), (2, 1, 9140, 1, 'P1', 10, '2026-03-01', 3, 3, 30);"
                  "INSERT INTO stordoc (KeyDoc, DateReg) VALUES (1, '2026-03-10');"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntPac, Cnt, SumDst) VALUES (1, 0, 1, 4, 4, 40);")
                    .arg(GetParam()));
    OpenWorkplace();
  }
  void TearDown() override {
    CloseWorkplace();
  }
  // Columns and rows of the result window for the date.
  QStringList Compose(TDateTime Date, bool Shown = false) {
    TFormVedCardRest form;
    form.show();
    QApplication::processEvents();
    form.BegDate->SetDate(Date);
    QStringList rows;
    amb::test::onModal([&](QWidget* Window) {
      auto* result = qobject_cast<TShowQueryForm*>(Window);
      ASSERT_NE(result, nullptr) << Window->windowTitle().toStdString();
      rows = stortest::ResultRows(result->GetDataSet(), Shown);
      result->close();
    });
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    return rows;
  }
};

TEST_P(FormVedCardRestTest, BalancesAtTheDate) {
  const QStringList early = Compose(TDateTime::EncodeDate(2026, 2, 1));
  ASSERT_FALSE(early.isEmpty());
  // Only the empty total line: no card was open yet.
  EXPECT_FALSE(early.join(QLatin1Char('\n')).contains(U("Бумага"))) << early.join(QLatin1Char('\n')).toStdString();
  const QStringList rows = Compose(TDateTime::EncodeDate(2026, 3, 11));
  ASSERT_FALSE(rows.isEmpty());
  const bool priced = GetParam() != 0;
  EXPECT_EQ(rows.first().contains(QLatin1String("cost")), priced) << rows.first().toStdString();
  EXPECT_EQ(rows.first().contains(QLatin1String("scard")), priced) << rows.first().toStdString();
  const QString all = rows.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(U("|Бумага||1.000|") + (priced ? QStringLiteral("10.0000|") : QString()) + QStringLiteral("9|9"))) << all.toStdString();
  EXPECT_EQ(all.contains(QStringLiteral("|90")), priced) << all.toStdString();
}

// The clerk reads the price and the quantities as the lists show numbers: a decimal comma and the
// digits that count, never the server's "10.0000".
TEST_P(FormVedCardRestTest, ShowsNumbersAsTheLists) {
  const QString all = Compose(TDateTime::EncodeDate(2026, 3, 11), true).join(QLatin1Char('\n'));
  EXPECT_FALSE(all.contains(QStringLiteral("10.0000"))) << all.toStdString();
  if (GetParam() != 0) {
    EXPECT_TRUE(all.contains(U("|Бумага||1,0|10,00р|9,0|9,0|90,00р"))) << all.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(PricedOrNot, FormVedCardRestTest, ::testing::Values(0, 1));

}  // namespace
