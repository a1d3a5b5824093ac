// The lists of charged depreciation over the snapshots of two runs.
#include "AssetsFixture.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "AmbPageControl.h"
#include "FormLossCard.h"
#include "FltSelect.h"
#include "FormPlacement.h"
#include "GridCards.h"
#include "GridLoss.h"
#include "WindowActions.h"
#include "GuiTest.h"
#include "MFCalcAmort.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

using namespace assetstest;

namespace {

// The fixture charges two cards at place 04 for February and March and one card at place 05 for
// February, then marks card A's February charge as distributed. The lists are opened without a
// modal loop, except where a test needs a window over them, and their rows are compared as text.
class GridLossTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(QStringLiteral("TRUNCATE MfShzLst, MfShzHdr"));
    // With the yearly rate of 10 percent set below, a month's charge is 1200 * 10 / 100 / 12 = 10
    // for the first card and 600 * 10 / 100 / 12 = 5 for the second. The third card's key is not
    // kept, since the card serves to show that another place stays out of the lists.
    A = AddCard(1, "Станок", "1200");
    B = AddCard(2, "Стол", "600");
    AddCard(3, "Другое место", "600", "0", 0, "05");
    // The order matters: rates and start dates are set before the charges are calculated, February
    // comes before March, and the last UPDATE needs the February snapshot to exist. The
    // two-argument arg fills %1 and %2 together, and the next one fills %3 with card A.
    Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=10, AmrMY='2026-02-01', BegDate='2026-01-15';"
                        "SELECT mf_save_period('%1', '2026-01-01');"
                        "SELECT mf_calc_amort('04', 20, 'P1', '2026-02-01', '%1', true);"
                        "SELECT mf_calc_amort('04', 20, 'P1', '2026-03-01', '%1', true);"
                        "SELECT mf_save_period('%2', '2026-01-01');"
                        "SELECT mf_calc_amort('05', 20, 'P1', '2026-02-01', '%2', true);"
                        "INSERT INTO MfShzHdr (i_Key, NumDoc, cMonYear) VALUES (1, '1', '2026-02-01');"
                        "UPDATE MFLoss SET ShzDocCode=1 WHERE OfcCode=%3 AND CalcMY='2026-02-01';")
             .arg(U("Рабочее место20 04\\P1"), U("Рабочее место20 05\\P1"))
             .arg(A));
    // The totals list opens on this period, which is why it starts with March alone.
    CalcPeriod() = TDateTime::EncodeDate(2026, 3, 1);
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Prompter.reset();
    AssetsTest::TearDown();
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
  // Shows the list without blocking and loads it, then lets pending events run so that the window
  // is settled before a test reads it. The caller owns the list.
  template <class T>
  std::unique_ptr<T> Open() {
    auto list = std::make_unique<T>();
    list->ShowPlain();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Fields is a comma-separated list of names without spaces. The final trim drops a trailing
  // empty value: an undistributed snapshot reads "1 10", a distributed one "1 10 01.02.2026". The
  // cursor is left at the end.
  static QStringList Rows(TGridTools& List, const char* Fields) {
    QStringList rows;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList values;
      for (const QString& f : QString::fromLatin1(Fields).split(QLatin1Char(',')))
        values << ds->FieldByName(f)->AsString().trimmed();
      rows << values.join(QLatin1Char(' ')).trimmed();
    }
    return rows;
  }
  int A = 0, B = 0;
};

TEST_F(GridLossTest, SnapshotsOfTheRegisterAndTheirDistribution) {
  auto list = Open<TGridLoss>();
  EXPECT_EQ(WindowCaptionLines(list.get()), U("Начисленный износ") + QChar(13) + U("(Городской бюджет)"));
  // Two months for two cards give four rows; the charge at place 05 is missing.
  EXPECT_EQ(Rows(*list, "OfcNum,LastSum,cMonYear"),
            (QStringList{QStringLiteral("1 10 01.02.2026"), QStringLiteral("1 10"), QStringLiteral("2 5"), QStringLiteral("2 5")}));

  // Not yet distributed: the distribution period is no condition then.
  auto* noMY = static_cast<TFltBoolean*>(list->FltNoMY);
  // Both conditions are switched on together. An undistributed snapshot has no distribution month,
  // so if the month range still counted, no row would be left; three rows show that it is ignored.
  noMY->Value = true;
  noMY->SetIsOn(true);
  auto* monYear = static_cast<TFltNumeric*>(list->FltMonYear);
  // The filter is numeric, so the dates are passed as the number behind TDateTime.
  monYear->SetMinValue(TDateTime::EncodeDate(2026, 2, 1).Value());
  monYear->SetMaxValue(TDateTime::EncodeDate(2026, 2, 1).Value());
  monYear->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Rows(*list, "OfcNum").size(), 3);
  amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/assets_charged_wear.png"));

  // In a card's page: its snapshots only, without the card columns.
  noMY->SetIsOn(false);
  monYear->SetIsOn(false);
  // The master key ties the list to card B, as on a page of that card's window. The column set
  // changes with it, so the columns are read after this call.
  list->SetMasterKey(Variant(B));
  list->Reopen();
  EXPECT_EQ(Rows(*list, "OfcNum"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
  QStringList columns;
  list->GetColumns(columns);
  EXPECT_FALSE(columns.join(QLatin1Char('|')).contains(QStringLiteral("Los.Name")));
}

// The snapshot window's "Проводки": the entries of the distribution document that took the
// charge, not those of another document or of a row that happens to have the same key.
TEST_F(GridLossTest, SnapshotWindowShowsTheEntriesOfItsDistribution) {
  // One entry fits: header table MfShzHdr with key 1, sum 10. The entry of 99 has the right table
  // but document 2, and the one of 77 has key 1 but another header table, so a match on half of
  // the pair would let one of them in.
  Exec(QStringLiteral("TRUNCATE BUHPROV;"
                      "INSERT INTO BUHPROV (Plan_Id, HTable_Id, HDoc_Id, Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg) VALUES"
                      " ('P1','MfShzHdr',1,'MfShzLst',7,'401.20','104.3',10,'2026-02-28'),"
                      " ('P1','MfShzHdr',2,'MfShzLst',8,'401.20','104.3',99,'2026-03-31'),"
                      " ('P1','MfShzLst',1,'MfShzLst',1,'401.20','104.3',77,'2026-02-28');"));
  auto list = Open<TGridLoss>();
  TDataSet* ds = list->GetDataSet();
  bool found = false;
  for (ds->First(); !ds->Eof() && !found; ds->Next())
    found = ds->FieldByName(QStringLiteral("OfcCode"))->AsInteger() == A && !ds->FieldByName(QStringLiteral("cMonYear"))->IsNull();
  ASSERT_TRUE(found);
  // The loop moves on once more before it tests found, so the cursor stands one row past the
  // match. Stepping back makes the distributed snapshot current again for the view action.
  ds->Prior();
  QStringList sums;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormLossCard*>(W);
    // An unexpected window is closed so that the call returns; sums then stays empty and the final
    // comparison fails.
    if (!form) {
      W->close();
      return;
    }
    auto* pages = form->findChild<TAmbPageControl*>(QStringLiteral("Page"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCaption(1), U("Проводки"));
    // The clerk clicks the page's tab.
    auto* tabs = pages->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // A real mouse click is sent instead of setting the index, so the page switches the way it
    // does for a clerk.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), 1);
    // The snapshot itself stays shut.
    for (const char* name : {"eName", "ELosCode", "eLastSum"}) {
      auto* field = form->findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_NE(field, nullptr) << name;
      EXPECT_FALSE(field->isEnabled()) << name;
    }
    // Page 1 holds the list of entries. It is reopened before reading so that the sums come from a
    // fresh query.
    auto* entries = qobject_cast<TGridLossProv*>(form->GetOrCreatePageForm(1));
    ASSERT_NE(entries, nullptr);
    entries->Reopen();
    TDataSet* prv = entries->GetDataSet();
    ASSERT_TRUE(prv && prv->Active());
    for (prv->First(); !prv->Eof(); prv->Next()) sums << prv->FieldByName(QStringLiteral("SumPrv"))->AsString();
    form->close();
  });
  list->PerformAction(actView, false);
  QApplication::processEvents();
  EXPECT_EQ(sums, QStringList{QStringLiteral("10")});
}

// "Карточка" is chosen in the card file and shows the card's number and name.
TEST_F(GridLossTest, CardFilterIsChosenInTheCardFile) {
  auto list = Open<TGridLoss>();
  amb::test::onModal([&](QWidget* W) {
    auto* cards = qobject_cast<TGridCards*>(W);
    ASSERT_NE(cards, nullptr);
    // The select action takes the current row, so the cursor is first put on card B.
    ASSERT_TRUE(cards->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(B), 0));
    cards->PerformAction(actSelect, false);
  });
  auto* card = qobject_cast<TFltSelect*>(list->FltOfcCode);
  ASSERT_NE(card, nullptr);
  // This call opens the card file handled above and returns true once a card is chosen. The list
  // itself changes later, after the filter is switched on and the list reopened.
  EXPECT_TRUE(card->SelectValue(true, QString(), false));
  card->SetIsOn(true);
  EXPECT_EQ(card->SelectedName, U("2 (Стол)"));
  list->Reopen();
  EXPECT_EQ(Rows(*list, "OfcNum"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
}

TEST_F(GridLossTest, TotalsPerCardOverTheChosenMonths) {
  auto list = Open<TGridLossAll>();
  // March alone, as it opens: the current period.
  EXPECT_EQ(Rows(*list, "OfcNum,LastSum,LastMon,Loss"),
            (QStringList{QStringLiteral("1 10 1 10"), QStringLiteral("2 5 1 5")}));
  auto* period = static_cast<TFltNumeric*>(list->FltCalcMY);
  // The upper bound stays at March, so the range now covers two months. Card 1 sums 10 + 10 = 20
  // with LastMon 2, card 2 sums 5 + 5 = 10, and CalcMY shows the later month.
  period->SetMinValue(TDateTime::EncodeDate(2026, 2, 1).Value());
  list->Reopen();
  EXPECT_EQ(Rows(*list, "OfcNum,LastSum,LastMon,Loss,CalcMY"),
            (QStringList{QStringLiteral("1 20 2 10 01.03.2026"), QStringLiteral("2 10 2 5 01.03.2026")}));
  // A card without snapshots in the chosen months is not there.
  period->SetMinValue(TDateTime::EncodeDate(2025, 1, 1).Value());
  // The whole range now lies in 2025, before the first charge.
  period->SetMaxValue(TDateTime::EncodeDate(2025, 12, 1).Value());
  list->Reopen();
  EXPECT_TRUE(Rows(*list, "OfcNum").isEmpty());
}

}  // namespace
