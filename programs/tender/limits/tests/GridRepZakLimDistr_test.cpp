// The limit distribution report on the real test cluster: received limits of two centres and a
// pair that is not a procurement, documents with and without item lines, against rows
// worked out by hand for each filter choice.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridRepZakLimDistr.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "ZakSection.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridRepZakLimDistrTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetCaches();
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakCbcNoZak, ZakHdr, ZakLst;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (20, '20', 'Город', 0), (21, '21', 'Район', 0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12) VALUES ('P1', '501.05', '501.12');"
                  "INSERT INTO ZakCbcNoZak (Id, Cbc, COSGU) VALUES (1, 'C', '225');"
                  "INSERT INTO BUHPROV (Deb, Cre, DebCBC, DebCOSGU, SumPrv, DateReg, BudCode, DebReg, Plan_Id) VALUES"
                  " ('501.05', '501.12', 'A', '226', 1000, '2024-01-10', 1, 20, 'P1'),"
                  " ('501.05', '501.12', 'A', '226', 333, '2024-02-10', 1, 21, 'P1'),"  // another centre
                  " ('501.05', '501.12', 'B', '211', 500, '2024-03-01', 1, 20, 'P1'),"
                  " ('501.05', '501.12', 'C', '225', 300, '2024-03-01', 1, 20, 'P1');"
                  // Two whole documents of one code and OKPD fold into one row; the third has lines
                  // (one taking the document's codes, one its own) and its cost does not count; one
                  // has no codes at all.
                  "INSERT INTO ZakHdr (Id, Cbc, COSGU, OKPD, Cost, DateBeg, Reg) VALUES"
                  " (1, 'A', '226', 'X', 400, '2024-02-01', 21), (2, 'A', '226', 'X', 100, '2024-12-31 18:00', 20),"
                  " (3, 'A', '226', 'Y', 999, '2024-03-01', 20), (4, 'D', '310', 'W', 50, '2024-04-01', 20),"
                  " (5, 'C', '225', 'V', 70, '2024-04-01', 20), (6, 'A', '226', 'X', 888, '2023-04-01', 20),"
                  " (7, NULL, NULL, 'N', 30, '2024-05-01', 20);"
                  "INSERT INTO ZakLst (Id, HdrCode, HdrKind, Cbc, COSGU, OKPD, SumAll) VALUES"
                  " (1, 3, 1, '', NULL, '', 120), (2, 3, 1, 'B', '211', 'Z', 80), (3, 1, 2, 'B', '211', 'Z', 5000);"));
    OpenLimitWorkstation();
  }

  QStringList Rows(int Procurement, bool OwnCentre) {
    TGridRepZakLimDistr grid;
    grid.AskFilter = false;
    static_cast<TFltNumeric*>(grid.FltYear)->SetValue(2024);
    grid.FltZakup->SetIsOn(Procurement >= 0);
    grid.FltZakup->Value = Procurement == 1;
    grid.FltCou->SetIsOn(OwnCentre);
    grid.show();
    grid.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = grid.GetDataSet();
    auto money = [ds](const char* Name) {
      TField* f = ds->FieldByName(QLatin1String(Name));
      return f->IsNull() ? QStringLiteral("-") : QString::number(f->AsCurrency().ToDouble(), 'f', 0);
    };
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const bool rec = ds->FieldByName(QStringLiteral("IsRec"))->AsInteger() != 0;
      QString line = rec ? QStringLiteral("  ") + ds->FieldByName(QStringLiteral("OKPD"))->AsString()
                         : ds->FieldByName(QStringLiteral("CBC"))->DisplayText() + QLatin1Char('/') +
                               ds->FieldByName(QStringLiteral("COSGU"))->DisplayText();
      rows << line + QLatin1Char(' ') + money("SumRep") + QLatin1Char(' ') + money("SumAll") + QLatin1Char(' ') + money("SumDif");
    }
    return rows;
  }

};

}  // namespace

// Filter yes, no and off; the own centre narrows the received limits only.
TEST_F(GridRepZakLimDistrTest, RowsPerFilter) {
  struct Case {
    int Procurement;
    bool OwnCentre;
    QStringList Want;
  } cases[] = {
      {1, true, {"/ - 30 -30", "  N - 30 -", "A/226 1000 620 380", "  X - 500 -", "  Y - 120 -", "B/211 500 80 420", "  Z - 80 -",
                 "D/310 - 50 -50", "  W - 50 -", "ВСЕГО/ 1500 780 720"}},
      {1, false, {"/ - 30 -30", "  N - 30 -", "A/226 1333 620 713", "  X - 500 -", "  Y - 120 -", "B/211 500 80 420", "  Z - 80 -",
                  "D/310 - 50 -50", "  W - 50 -", "ВСЕГО/ 1833 780 1053"}},
      // A document without codes matches no excluded pair.
      {0, true, {"C/225 300 70 230", "  V - 70 -", "ВСЕГО/ 300 70 230"}},
      {-1, true, {"/ - 30 -30", "  N - 30 -", "A/226 1000 620 380", "  X - 500 -", "  Y - 120 -", "B/211 500 80 420", "  Z - 80 -",
                  "C/225 300 70 230", "  V - 70 -", "D/310 - 50 -50", "  W - 50 -", "ВСЕГО/ 1800 850 950"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(c.Procurement, c.OwnCentre).join(QLatin1Char('\n')).toStdString(), c.Want.join(QLatin1Char('\n')).toStdString())
        << c.Procurement << " own centre " << c.OwnCentre;
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_tmp'")), QStringLiteral("0"));
}

// The sums show as money fields do, grouped with both decimals, the total row too.
TEST_F(GridRepZakLimDistrTest, SumsShowAsMoney) {
  TGridRepZakLimDistr grid;
  grid.AskFilter = false;
  static_cast<TFltNumeric*>(grid.FltYear)->SetValue(2024);
  grid.FltZakup->SetIsOn(false);
  grid.FltCou->SetIsOn(false);
  grid.show();
  grid.Reopen();
  QApplication::processEvents();
  TDataSet* ds = grid.GetDataSet();
  ds->Last();
  const struct {
    const char* Field;
    int Sum;
  } cases[] = {{"SumRep", 2133}, {"SumAll", 850}, {"SumDif", 1283}};
  for (const auto& c : cases)
    EXPECT_EQ(ds->FieldByName(QLatin1String(c.Field))->DisplayText(), FormatCurr(MoneyDisplayFormat(), Currency::FromInt(c.Sum))) << c.Field;
}
