// The precious-metal reports' figures on the real test cluster: the settings, the inventory
// list's lines and pages, the balance and movement rows, over small fixture cards.
#include "../../register/tests/AssetsFixture.h"

#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "ScriptedPrompter.h"
#include "DataSet.h"
#include "DragMetReports.h"
#include "SqlUtils.h"

namespace {

using assetstest::U;

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class DragMetTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(U("DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfdragmetsect'; TRUNCATE MFMove"));
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
    ASSERT_TRUE(OpenSettingsStore());
    FreeDragMetRepCfg();
    // Gold 11, silver 12, platinum 13, the group 14; 15 is another metal.
    for (int i = 0; i < 4; ++i) DragMetCfgSet(i, QString::number(11 + i));
  }
  void TearDown() override {
    DropDragMetTable();
    FreeDragMetRepCfg();
    FreeSettingsStore();
    Prompter.reset();
    AssetsTest::TearDown();
  }
  void Card(int Key, const char* Name, const char* BegDate, const char* ActMy = "NULL", const char* ExitMy = "NULL", int Reg = 20) {
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, InvNum, Cost, Plan_Id, Reg, BegDate, ActMy, ExitMy, Place)"
                        " VALUES (%1, %1, '%2', 'И-%1', 100, 'P1', %3, '%4', %5, %6, '04')")
             .arg(Key).arg(U(Name)).arg(Reg).arg(QLatin1String(BegDate), QLatin1String(ActMy), QLatin1String(ExitMy)));
  }
  void Metal(int Card, int Kind, const char* Weight) {
    Exec(QStringLiteral("INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, %2, %3)").arg(Card).arg(Kind).arg(QLatin1String(Weight)));
  }
  void Move(int Card, int Dir, const char* Date) {
    Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocDate, DocMY) VALUES (%1, %2, '%3', date_trunc('month', '%3'::date))")
             .arg(Card).arg(Dir).arg(QLatin1String(Date)));
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
  QString Stored(const char* Key) { return SettingsStore()->ReadString(QStringLiteral("MfDragMetSect"), U(Key), QString()); }
  // The temporary table's rows as text (empty values left out), read on the program's own
  // connection.
  QString Rows(const QString& Columns, const QString& Order) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT COALESCE(string_agg(concat_ws('|', ") + Columns + QStringLiteral("), ' ' ORDER BY ") + Order +
                    QStringLiteral("), '') FROM tmp_TmpMet")});
    q.Open();
    return q.Fields(0)->AsString();
  }
};

TEST_F(DragMetTest, CodesReadZeroWhenBlankAndAreWrittenOnlyOnAChange) {
  for (const char* k : {"Aurum", "Argentum", "Platinum", "МПГ"}) SettingsStore()->WriteString(QStringLiteral("MfDragMetSect"), U(k), QStringLiteral(" "));
  FreeDragMetRepCfg();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DragMetCfgGet(i), QStringLiteral("0")) << i;
  DragMetCfgSet(0, QStringLiteral("ab"));
  EXPECT_EQ(DragMetRepCfg()->Code(0), 0);
  SettingsStore()->WriteString(QStringLiteral("MfDragMetSect"), QStringLiteral("Aurum"), QStringLiteral("marker"));
  DragMetCfgSet(0, QStringLiteral("AB"));
  EXPECT_EQ(Stored("Aurum"), QStringLiteral("marker"));
  DragMetCfgSet(3, QStringLiteral("14"));
  FreeDragMetRepCfg();
  EXPECT_EQ(DragMetCfgGet(3), QStringLiteral("14"));
  EXPECT_EQ(Stored("МПГ"), QStringLiteral("14"));
}

// Gold in two rows on one line; only other metals, not listed; the service and write-off dates
// at the inventory date 1 June 2024.
TEST_F(DragMetTest, InventoryListsTheAssetsInUseWithTheirMetals) {
  Card(1, "Аппарат", "2024-01-10");
  Metal(1, 11, "2.5");
  Metal(1, 11, "1.25");
  Metal(1, 12, "3");
  Card(2, "Бур", "2024-01-10");
  Metal(2, 15, "9");
  Card(3, "Весы", "2024-06-01");  // acquired on the date
  Metal(3, 13, "1");
  Card(4, "Генератор", "2024-05-31");  // the day before
  Metal(4, 13, "1");
  Card(5, "Датчик", "2024-01-10", "NULL", "'2024-06-01'");  // written off from June
  Metal(5, 14, "0.5");
  Card(6, "Ёмкость", "2024-01-10", "NULL", "'2024-05-01'");  // written off in May
  Metal(6, 14, "0.5");
  Card(7, "Жезл", "2024-07-10", "'2024-05-01'");  // the act month counts, not the acquisition
  Metal(7, 11, "1");
  FillDragMetInventory(D(2024, 6, 1), QString(), 0);
  EXPECT_EQ(Rows(QStringLiteral("Ord, Pg, PgTot, Name, Aurum, Argentum, Platinum, MPG"), QStringLiteral("Ord")),
            U("1|1|4|Аппарат|3.75|3 2|1|4|Генератор|1 3|1|4|Датчик|0.5 4|1|4|Жезл|1"));
}

// Eight assets: pages 1 and 2 with seven and one line; a centre narrows the list.
TEST_F(DragMetTest, SevenLinesAPage) {
  for (int i = 1; i <= 8; ++i) {
    Card(i, "Прибор", "2024-01-10", "NULL", "NULL", i == 8 ? 7 : 20);
    Metal(i, 11, "1");
  }
  FillDragMetInventory(D(2024, 6, 1), QString(), 0);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT string_agg(Pg || ':' || PgTot || ':' || n, ' ' ORDER BY Pg), MAX(Pg) + 2 FROM"
                                 " (SELECT Pg, PgTot, count(*) n FROM tmp_TmpMet GROUP BY Pg, PgTot) s")});
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("1:7:7 2:1:1"));
  EXPECT_EQ(q.Fields(1)->AsInteger(), 4);  // "PageTotal"
  q.Close();
  FillDragMetInventory(D(2024, 6, 1), QString(), 20);
  EXPECT_EQ(Rows(QStringLiteral("Ord"), QStringLiteral("Ord")), QStringLiteral("1 2 3 4 5 6 7"));
}

// March to May 2024: a receipt of 31 May counts, of 1 June not (the asset acquired on 31 May is
// not yet in the closing stock, which counts assets in use before the last day); an asset received and written off
// inside the period counts in both movements and neither stock; no centre covers all centres;
// two settings of one code give two equal rows.
TEST_F(DragMetTest, MovementOverMonths) {
  Card(1, "Старый", "2023-01-10");
  Metal(1, 11, "2");
  Card(2, "Май", "2024-05-31");
  Metal(2, 11, "5");
  Move(2, 1, "2024-05-31");
  Card(3, "Июнь", "2024-06-01");
  Metal(3, 11, "7");
  Move(3, 1, "2024-06-01");
  Card(4, "Транзит", "2024-03-10", "NULL", "'2024-04-01'", 7);
  Metal(4, 11, "1");
  Move(4, 1, "2024-03-10");
  Move(4, 3, "2024-04-15");
  DragMetCfgSet(1, QStringLiteral("11"));
  FillDragMetMovement(D(2024, 3, 1), D(2024, 5, 31), 0);
  EXPECT_EQ(Rows(QStringLiteral("CodeMet, Name, BegSum, InSum, OutSum, EndSum"), QStringLiteral("Line")),
            U("11|Золото|2|6|1|2 11|Серебро|2|6|1|2 13|Платина 14|Металлы платиновой группы"));
  FillDragMetMovement(D(2024, 3, 1), D(2024, 5, 31), 20);
  EXPECT_EQ(Rows(QStringLiteral("CodeMet, BegSum, InSum, OutSum, EndSum"), QStringLiteral("Line")),
            QStringLiteral("11|2|5|2 11|2|5|2 13 14"));
}

}  // namespace
