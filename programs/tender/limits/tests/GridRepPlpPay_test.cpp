// The payments report on the real test cluster: orders of three codes (one without a code),
// executed and not, grouped with a subtotal before each code and the total last.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridRepPlpPay.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridRepPlpPayTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetCouCaches();
    ResetUserRefState();
    Connect();
    Admin->Exec(U("TRUNCATE plp CASCADE; DELETE FROM Firm WHERE code IN (921, 922);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (921, '921', 'Охрана'), (922, '922', 'Связь');"
                  "INSERT INTO plp (keyplp, NumDoc, DateReg, CodeRec, SumDoc, BCCFix, FlgExec, RegCode) VALUES"
                  " (1, 3, '2024-03-05', 921, 100, 'B', 1, 20), (2, 1, '2024-03-09', 922, 40, 'B', 1, 20),"
                  " (3, 2, '2024-03-01', 921, 7, 'A', 1, 20), (4, 4, '2024-03-02', 922, 5, NULL, 1, 20),"
                  " (5, 5, '2024-03-03', 921, 999, 'A', 0, 20)"));
    OpenWorkstation();
  }

  QStringList Rows(TGridRepPlpPay& G) {
    G.AskFilter = false;
    G.FltDateReg->SetIsOn(false);
    G.show();
    G.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (const char* f : {"BCCFix", "NumDoc", "RecName"}) cells << ds->FieldByName(QLatin1String(f))->DisplayText().trimmed();
      cells << QString::number(ds->FieldByName(QStringLiteral("SumDoc"))->AsCurrency().ToDouble(), 'f', 0);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

};

}  // namespace

// Executed orders by default: the order without a code forms its own group first; inside a
// code the documents follow the number, and a sort by date reorders them within the code only.
TEST_F(GridRepPlpPayTest, SubtotalsPerCodeAndTotal) {
  TGridRepPlpPay grid;
  EXPECT_EQ(grid.windowTitle(), U("Отчет по оплатам"));
  EXPECT_EQ(Rows(grid), (QStringList{U("|||5"), U("|4|Связь|5"), U("A|||7"), U("|2|Охрана|7"), U("B|||140"), U("|1|Связь|40"),
                                     U("|3|Охрана|100"), U("ВСЕГО|||152")}));
  grid.DefaultOrder = QStringLiteral("Plp.DateReg");
  EXPECT_EQ(Rows(grid), (QStringList{U("|||5"), U("|4|Связь|5"), U("A|||7"), U("|2|Охрана|7"), U("B|||140"), U("|3|Охрана|100"),
                                     U("|1|Связь|40"), U("ВСЕГО|||152")}));
  grid.FltFlgExec->SetIsOn(false);
  EXPECT_EQ(Rows(grid).last(), U("ВСЕГО|||1151"));
}
