// The analyses by limits on the real test cluster: a small ledger of received limits and the
// procurements and plan rows of five indicators, each row's amount, percentage, bound and mark
// against values worked out by hand, then the edge scenarios of an empty ledger and of a base
// that the excluded procurements use up.
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FakePrinterBackend.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "GridRepZakAnLim.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "PgConnection.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "AmbSqlIniFile.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "ZakSection.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridRepZakAnLimTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetCaches();
    Connect();
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakCbcNoZak, ZakAnLimCfg, ZakAnLimCfgLst, ZakHdr, ZakPlanHdr;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (20, '20', 'Город', 0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12) VALUES ('P1', '501.05', '501.12');"
                  "DELETE FROM ZakType WHERE Id BETWEEN 10 AND 13;"
                  "INSERT INTO ZakType (Id, name, del, SingleSrc) VALUES (10, 'Единственный поставщик', 0, 1), (11, 'Конкурс', 0, 0),"
                  " (12, 'Аукцион', 0, 0), (13, 'Без показателя', 0, 0);"
                  "INSERT INTO ZakCbcNoZak (Id, Cbc, COSGU) VALUES (1, 'C', '225');"));
    OpenLimitWorkstation();
  }

  // Received limits (CBC, COSGU, sum, date) and the rows of ZakHdr and ZakPlanHdr alike
  // (CBC, COSGU, type, defence, amount, start).
  void Ledger(const QString& Values) {
    if (!Values.isEmpty())
      Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Deb, Cre, DebCBC, DebCOSGU, SumPrv, DateReg, BudCode, DebReg, Plan_Id)"
                                 " SELECT '501.05', '501.12', c, k, s, d::timestamp, 1, 20, 'P1' FROM (VALUES ") +
                  Values + QStringLiteral(") v(c, k, s, d)"));
  }
  void Procurements(const QString& Values) {
    for (const char* t : {"ZakHdr (Id, Cbc, COSGU, TypeCode, ForGuard, Cost, DateBeg)", "ZakPlanHdr (Id, Cbc, COSGU, TypeCode, ForGuard, BegCost, DateBeg)"})
      Admin->Exec(QStringLiteral("INSERT INTO ") + QLatin1String(t) + QStringLiteral(" SELECT row_number() OVER (), c, k, t, g, s, d::timestamp FROM (VALUES ") +
                  Values + QStringLiteral(") v(c, k, t, g, s, d)"));
  }
  void Indicators(const QString& Values, const QString& Types) {
    Admin->Exec(QStringLiteral("INSERT INTO ZakAnLimCfg (Id, y, Name, MinPrc, MaxPrc, FromSum) VALUES ") + Values);
    Admin->Exec(QStringLiteral("INSERT INTO ZakAnLimCfgLst (Id, HdrCode, TypCode) SELECT row_number() OVER (), h, t FROM (VALUES ") + Types +
                QStringLiteral(") v(h, t)"));
  }

  template <class Grid>
  std::unique_ptr<Grid> Open(int Year = 2024) {
    auto grid = std::make_unique<Grid>();
    grid->AskFilter = false;
    static_cast<TFltNumeric*>(grid->FltYear)->SetValue(Year);
    grid->resize(900, 300);
    grid->show();
    grid->Reopen();
    QApplication::processEvents();
    return grid;
  }

  // Name | amount | % | bound amount | bound | picture, one line per row.
  static QStringList Rows(TGridRepZakAnLim& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (const char* f : {"Name", "FactSum", "FactPrc", "PlanSum", "MinPrc"}) cells << ds->FieldByName(QLatin1String(f))->DisplayText().trimmed();
      cells << QString::number(G.RowPicture());
      // Money shows with its sign of roubles and a no-break space between thousands.
      rows << cells.join(QLatin1Char('|')).replace(QRegularExpression(QStringLiteral("(\\d)\u0440")), QStringLiteral("\\1")).replace(QChar(0xA0), QLatin1Char(' '));
    }
    return rows;
  }

};

void ExpectRows(const QStringList& Got, const QStringList& Want) {
  EXPECT_EQ(Got.join(QLatin1Char('\n')).toStdString(), Want.join(QLatin1Char('\n')).toStdString());
}

}  // namespace

// Annual volume 1500 (the pair that is not a procurement and the year before left out);
// excluded 150 + 50 (a single supplier and a defence order). A lower bound broken, an upper
// bound met exactly, both bounds judged by the lower one against the reduced base, an indicator
// without procurements, one without bounds; a type of no indicator, an excluded pair, another
// year count nowhere. The plan analysis takes every percentage of the annual volume.
TEST_F(GridRepZakAnLimTest, IndicatorsAgainstTheirBounds) {
  Ledger(U("('A', '226', 1000, '2024-01-10'), ('B', '211', 500, '2024-12-31 18:00'), ('C', '225', 300, '2024-02-01'),"
           " ('A', '226', 777, '2023-12-31')"));
  Procurements(U("('A', '226', 11, 0, 200, '2024-03-01'), ('A', '226', 10, 0, 150, '2024-04-01'), ('B', '211', 12, 0, 60, '2024-05-01'),"
                 " ('B', '211', 12, 1, 50, '2024-06-01'), ('A', '226', 13, 0, 999, '2024-06-01'), ('C', '225', 11, 0, 400, '2024-06-01'),"
                 " ('A', '226', 11, 0, 888, '2023-06-01')"));
  Indicators(U("(1, 2024, 'Конкурсы', 20, 0, 0), (2, 2024, 'Единственный', 0, 10, 0), (3, 2024, 'Аукционы', 7, 5, 1),"
               " (4, 2024, 'Пустой', 10, 0, 0), (5, 2024, 'Без границ', 0, 0, 0), (6, 2023, 'Прошлый', 10, 0, 0)"),
             QStringLiteral("(1, 11), (2, 10), (3, 12), (6, 11)"));
  {
    auto grid = Open<TGridRepZakAnLim>();
    EXPECT_EQ(grid->windowTitle(), U("Анализ по лимитам (закупки) за 2024 год"));
    EXPECT_EQ(grid->Volumes.AnnualVolume, Currency::FromInt(1500));
    EXPECT_EQ(grid->Volumes.ExcludedVolume, Currency::FromInt(200));
    // Base 1: 1500 - 200 = 1300; 110 of it is 8,4615 %, the lower bound 7 % is 91,00.
    ExpectRows(Rows(*grid), {U("Годовой объем закупок|1 500,00||||0"), U("Конкурсы|200,00|13,33|от 300,00|не менее 20%|25"),
                             U("Единственный|150,00|10,00|до 150,00|не более 10%|24"), U("Аукционы|110,00|8,46|от 91,00|не менее 7%|24"),
                             U("Пустой|||от 150,00|не менее 10%|25"), U("Без границ||||" "|0")});
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_tmp'")), QStringLiteral("0"));
    // The bounds' column is fitted to the bounds in money, not to the rows before the volumes were known.
    IAmbDBGrid* g = grid->GetGridIntf();
    for (int i = 0; i < g->GetColumnCount(); ++i) {
      QString name;
      g->GetColumnFieldName(i, name);
      if (name.compare(QLatin1String("PlanSum"), Qt::CaseInsensitive) == 0) {
        EXPECT_GT(g->GetColumnWidth(i), QFontMetrics(g->GetFont()).horizontalAdvance(U("от 300,00")));
      }
    }
    EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/tender_limit_analysis.png")));
  }
  auto plan = Open<TGridRepZakAnLimPlan>();
  EXPECT_EQ(plan->windowTitle(), U("Анализ по лимитам (план) за 2024 год"));
  ExpectRows(Rows(*plan), {U("Годовой объем закупок|1 500,00||||0"), U("Конкурсы|200,00|13,33|от 300,00|не менее 20%|25"),
                           U("Единственный|150,00|10,00|до 150,00|не более 10%|24"), U("Аукционы|110,00|7,33|от 91,00|не менее 7%|24"),
                           U("Пустой|||от 150,00|не менее 10%|25"), U("Без границ||||" "|0")});
}

// No received limits: no percentage, every bound 0, which a lower bound keeps and an upper bound
// with an amount breaks. A base that the excluded orders use up: the procurement analysis leaves
// the percentage empty, the plan analysis shows it of the annual volume.
TEST_F(GridRepZakAnLimTest, EmptyLedgerAndUsedUpBase) {
  Procurements(U("('A', '226', 10, 0, 150, '2024-04-01'), ('A', '226', 11, 0, 40, '2024-04-01')"));
  Indicators(U("(1, 2024, 'Единственный', 10, 0, 1), (2, 2024, 'Конкурсы', 0, 10, 0)"), QStringLiteral("(1, 10), (2, 11)"));
  // A zero amount shows blank in the money format, the bound's word stays.
  ExpectRows(Rows(*Open<TGridRepZakAnLim>()), {U("Годовой объем закупок|||||0"), U("Единственный|150,00||от|не менее 10%|24"),
                                              U("Конкурсы|40,00||до|не более 10%|25")});
  Ledger(U("('A', '226', 150, '2024-01-10')"));
  ExpectRows(Rows(*Open<TGridRepZakAnLim>()), {U("Годовой объем закупок|150,00||||0"), U("Единственный|150,00||от|не менее 10%|24"),
                                              U("Конкурсы|40,00|26,67|до 15,00|не более 10%|25")});
  ExpectRows(Rows(*Open<TGridRepZakAnLimPlan>()), {U("Годовой объем закупок|150,00||||0"), U("Единственный|150,00|100,00|от|не менее 10%|24"),
                                                  U("Конкурсы|40,00|26,67|до 15,00|не более 10%|25")});
}

// The bound amount is rounded once, straight to kopecks, half away from zero.
TEST(ZakAnLimBound, RoundsOnceToKopecks) {
  struct Case {
    const char* Base;
    int Min, Max, FromSum;
    const char* Excluded;
    TZakAnLimBound::TKind Kind;
    const char* Amount;
  } cases[] = {{"0,0495", 10, 0, 0, "0", TZakAnLimBound::Lower, "0,0000"},  // 0,00495: not 0,01 through 0,0050
               {"0,0500", 10, 0, 0, "0", TZakAnLimBound::Lower, "0,0100"},  // 0,005 half away
               {"1000", 0, 15, 1, "400", TZakAnLimBound::Upper, "90,0000"},
               {"1000", 0, 0, 0, "0", TZakAnLimBound::None, "0,0000"},
               {"100", 10, 0, 1, "250", TZakAnLimBound::Lower, "0"}};  // more excluded than received
  for (const Case& c : cases) {
    const TZakAnLimVolumes v{Currency::Parse(QString::fromUtf8(c.Base)), Currency::Parse(QString::fromUtf8(c.Excluded))};
    const TZakAnLimBound b = ZakAnLimBoundOf(c.Min, c.Max, c.FromSum, v);
    EXPECT_EQ(b.Kind, c.Kind) << c.Base;
    EXPECT_EQ(b.Amount, Currency::Parse(QString::fromUtf8(c.Amount))) << c.Base;
  }
}

// Printed portrait with cut columns; the two bands stand over their columns.
TEST_F(GridRepZakAnLimTest, PrintLayoutAndBands) {
  QTemporaryDir temp;
  ASSERT_TRUE(OpenSettingsStore(temp.path()));
  SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
  InstallPrintHooks();
  SystemPrinter().SelectPrinter(-1);
  auto grid = Open<TGridRepZakAnLim>();
  std::unique_ptr<TCustomGridPrintParms> parms(grid->CreatePrintParms());
  amb::test::ForgetPrintHooks();
  FreeSettingsStore();
  auto* p = dynamic_cast<TGridPrintParms*>(parms.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Orientation, 0);
  EXPECT_TRUE(p->CutColumn);
  QStringList bands;
  THeaderSections& top = grid->Grid->HeaderSections();
  for (int i = 0; i < top.Count(); ++i) {
    QStringList leaves;
    for (int j = 0; j < top.Items(i)->Sections.Count(); ++j) leaves << top.Items(i)->Sections.Items(j)->Caption;
    bands << top.Items(i)->Caption + QLatin1Char(':') + leaves.join(QLatin1Char(','));
  }
  EXPECT_EQ(bands.join(QLatin1Char(' ')).toStdString(), U("Контролируемый показатель: Осуществлено:Сумма,% Ограничения:Сумма,%").toStdString());
}
