// The statements of guard kinds on the real test cluster: each contract version counted for the
// days it was in force in the month, flats whole above 15 days and half otherwise, terminated
// contracts left out and suspended ones with their lines counted always.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "TestDatabase.h"
#include "VHourAgr.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class StatementsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  static std::vector<std::string> Rows(const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    RunQueryLines(&q, true, {Sql});
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      for (int i = 0; i < q.FieldCount(); ++i) cells << q.Fields(i)->AsString();
      out.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    q.Close();
    return out;
  }
  static void Run(const QStringList& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    for (const QString& s : Sql) {
      q.Close();
      RunQueryLines(&q, false, {s});
    }
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// January 2026: contract 901 has a version in force on the 1st and one signed on the 10th; the
// flat contract 902 the same; 903 was terminated in December; 904 is suspended all month.
TEST_F(StatementsTest, ContractVersionsCountTheirDays) {
  Admin->Exec(U("TRUNCATE AgrHdr, AgrHst, AgrObj, AgrObjSch, AgrObjLst;"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat) VALUES"
                " (901, 1, '901', 1, 11, 16), (902, 2, '902', 2, 1, 16), (903, 1, '903', 1, 11, 48), (904, 1, '904', 1, 11, 32);"
                "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, OldDate, SqnStat) VALUES"
                " (1, 901, '2025-12-01', NULL, 16), (2, 901, '2026-01-10', '2025-12-20', 16),"
                " (3, 902, '2025-11-01', NULL, 16), (4, 902, '2026-01-10', '2025-12-25', 16),"
                " (5, 903, '2025-12-15', NULL, 48), (6, 904, '2025-12-01', NULL, 32);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (9011, 901, 1, 'Склад'), (9021, 902, 2, 'Кв. 5'),"
                " (9031, 903, 1, 'Киоск'), (9041, 904, 1, 'Офис');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, DayMdl) VALUES (901, 9011, 1, 31), (901, 9011, 2, 31),"
                " (902, 9021, 3, 31), (902, 9021, 4, 31), (903, 9031, 5, 31), (904, 9041, 6, 31);"
                "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, TimeQnt, TimeTrf, TimeSum, PlnQnt, PlnTrf, ClcAtSum, ClcAlways) VALUES"
                " (1, 1, 901, 9011, 5, 0, 310, 10, 3100, 0, 0, 0, 0), (1, 2, 901, 9011, 5, 0, 310, 10, 3100, 0, 0, 0, 0),"
                " (2, 3, 902, 9021, 6, 0, 0, 0, 0, 1, 620, 0, 0), (2, 4, 902, 9021, 6, 0, 0, 0, 0, 1, 620, 0, 0),"
                " (3, 5, 903, 9031, 5, 0, 310, 10, 3100, 0, 0, 0, 0),"
                " (4, 6, 904, 9041, 5, 0, 31, 10, 310, 0, 0, 0, 1), (5, 6, 904, 9041, 7, 0, 62, 10, 620, 0, 0, 0, 0)"));
  TVHourAgr w;
  w.SetPeriod(2026, 1);
  Run(w.ReportSql());
  EXPECT_EQ(Rows(QStringLiteral("SELECT agrcode,hstcode,plncode,numdays::numeric(10,1),timqnt::numeric(10,1),plns::numeric(10,1),"
                                "tims::numeric(10,1) FROM tmp_tmplst ORDER BY agrcode,hstcode,plncode")),
            (std::vector<std::string>{"901|1|5|9|90|0|900", "901|2|5|22|220|0|2200", "902|3|6|15,5|0|310|0", "902|4|6|31|0|620|0",
                                      "904|6|5|31|31|0|310"}));
  EXPECT_TRUE(w.ReportTitle().startsWith(U("Ведомость по видам охраны за период с 01.01.2026 по 31.01.2026.")));
}

}  // namespace
