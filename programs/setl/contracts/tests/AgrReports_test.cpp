// The contract reports on the real test cluster: the desk differences compared set-based with
// their tolerance, the operations on objects without type and period, the privileges of flat
// owners with their history row current at the date.
#include "AgrReports.h"
#include "ContractsFixture.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"

#include <QtWidgets/QApplication>

namespace {

// Runs each report window against seeded contracts and compares chosen columns of its result as
// one text, with columns parted by a colon and rows by a bar. SetUp clears the tables the base
// fixture's tests may share and adds street 9501, which the privilege report turns into an
// address.
class AgrReportsTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(U("TRUNCATE AgrObjSch, AgrPrvlg, Privilege, Flat RESTART IDENTITY;"
                  "DELETE FROM reference WHERE code=9501;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9501, 'улицы', 'М', 'ул. Мира', 0)"));
  }
  // A line of contract Agr in step Hst: object, guard kind, unit tariff, sector.
  static QString Line(int Agr, int Hst, int Obj, int Mns, const char* Trf, const char* Sect = "") {
    // The tariff goes in unquoted as a number, so "10.005" reaches the database exactly as
    // written. The status 17 is the same for each line, so it can cause no difference.
    return QStringLiteral("(%1, %2, %3, %4, 17, %5, '%6')").arg(Agr).arg(Hst).arg(Obj).arg(Mns).arg(QLatin1String(Trf), U(Sect));
  }
};

TEST_F(AgrReportsTest, DesktopDifferencesWithTolerance) {
  // Contract 100+n signed in step 10+n; the pending copy is step 0.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode, LstSum, ObjSum) VALUES"
                " (101, 1, 'перестановка', 16, 11, 30, 30), (102, 1, 'полкопейки', 16, 12, 10, 10), (103, 1, 'две копейки', 16, 13, 10, 10),"
                " (104, 1, 'две из трех', 16, 14, 30, 30), (105, 1, 'сумма', 16, 15, 30, 20), (106, 1, 'расторгнут', 48, 16, 10, 10),"
                " (107, 2, 'сектор', 16, 17, 10, 10);"
                "INSERT INTO AgrHst (HstKey, AgrCode, SqnLstSum) VALUES (11, 101, 30), (12, 102, 10), (13, 103, 10), (14, 104, 30),"
                " (15, 105, 30), (16, 106, 10), (17, 107, 10);"));
  QStringList lines{Line(101, 11, 1, 1, "10"), Line(101, 11, 2, 2, "10"), Line(101, 11, 3, 3, "10"),
                    Line(101, 0, 3, 3, "10"), Line(101, 0, 1, 1, "10"), Line(101, 0, 2, 2, "10"),
                    Line(102, 12, 1, 1, "10"), Line(102, 0, 1, 1, "10.005"),
                    Line(103, 13, 1, 1, "10"), Line(103, 0, 1, 1, "10.02"),
                    Line(104, 14, 1, 1, "10"), Line(104, 14, 2, 2, "10"), Line(104, 14, 3, 3, "10"),
                    Line(104, 0, 1, 1, "11"), Line(104, 0, 2, 2, "12"), Line(104, 0, 3, 3, "10"),
                    Line(105, 15, 1, 1, "10"), Line(105, 0, 1, 1, "10"),
                    Line(106, 16, 1, 1, "10"), Line(106, 0, 1, 1, "99"),
                    Line(107, 17, 1, 1, "10", "А"), Line(107, 0, 1, 1, "10", "Б")};
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (AgrCode, HstCode, ObjCode, MnsCode, SqnStat, PlnTrf, SectGrd) VALUES ") +
              lines.join(QLatin1Char(',')));
  TGridDiffWO report;
  // Terminated contracts are let through the state filter on purpose. 106, with 99 against 10, is
  // still absent from the result, so the report itself leaves them out.
  report.findChild<TFltBits*>(U("FltAghState"))->SetItemChecked(48, true);
  EXPECT_EQ(report.windowTitle(), U("Справка о расхождениях раб.стол/подписанный перечень"));
  EXPECT_EQ(Rows(report, {U("agrnum"), U("DiffCode"), U("diffname"), U("kindname")}),
            "две из трех:1:список объектов(видов охр.):юр.лицо|две копейки:1:список объектов(видов охр.):юр.лицо|"
            "сектор:1:список объектов(видов охр.):физ.лицо|сумма:2:сумма перечня:юр.лицо");
  // The comparison is one statement over all contracts: no per-contract work tables.
  const QString fill = report.FillStatements().join(QLatin1Char('\n'));
  // Numbering the lines within each contract lets a single statement pair them for all contracts.
  // The text of the statements is checked because a loop over contracts could return the same
  // rows.
  EXPECT_TRUE(fill.contains(U("row_number() OVER (PARTITION BY l.AgrCode"))) << fill.toStdString();
  EXPECT_FALSE(fill.contains(U("lstcur"), Qt::CaseInsensitive));
}

TEST_F(AgrReportsTest, OperationsOnObjectsWithoutTypeAndPeriod) {
  // Both contracts have one object taken under guard, one of each kind and in different years, so
  // a kind or date filter left on could hide one of them.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 1, 'О-1', 16, 5), (2, 2, 'О-2', 16, 6);"
                "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, oper, SqnLstSum) VALUES (5, 1, DATE '2020-03-01', 0, 100), (6, 2, DATE '2021-01-01', 0, 50);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, CurStat, LstSum, SgnDate) VALUES (1, 1, 1, 'Склад', 20, 100, DATE '2020-03-01'),"
                " (2, 2, 2, 'Квартира', 20, 50, DATE '2021-01-01');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SgnDate, Oper, SqnStat, LstSum) VALUES"
                " (1, 1, 5, DATE '2020-03-01', 1, 20, 100), (2, 2, 6, DATE '2021-01-01', 1, 20, 50)"));
  TVedChgObj report;
  // Both filters are switched off before the report is filled, which is what lets the flat and
  // both years appear.
  report.FltKind->SetIsOn(false);
  report.FltDate->SetIsOn(false);
  EXPECT_EQ(Rows(report, {U("agrnum"), U("opname"), U("slstsum")}), "О-1:Вз.под охр.:100|О-2:Вз.под охр.:50");
  EXPECT_EQ(report.windowTitle(), U("Операции над объектами (Принятие)"));
  // "Тип" on: objects only.
  report.FltKind->SetIsOn(true);
  EXPECT_EQ(Rows(report, {U("agrnum")}), "О-1");
}

TEST_F(AgrReportsTest, PrivilegesWithTheHistoryRowAtTheDate) {
  // Contract 1 has three rows for its object: 100 signed in January 2024, 200 signed in January
  // 2025 and an unsigned step 0 with 9. Its header already points at step 2, so a report that
  // followed the header would show 200. The flat number is empty for the first object and 7 for
  // the second.
  Admin->Exec(U("INSERT INTO Flat (keycnt, FIO) VALUES (1, 'Иванов И.И.'), (2, 'Петров П.П.');"
                "INSERT INTO Privilege (ikey, keyPriv, name, prc) VALUES (1, 1, 'Ветеран', 50);"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode) VALUES (1, 2, 'К-1', 2, 1, 16, 2), (2, 2, 'К-2', 2, 2, 16, 3);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, StrCode, BldNum, AprNum) VALUES (1, 1, 2, 9501, '5', ''), (2, 2, 2, 9501, '5', '7');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SgnDate, SqnStat, ObjCost, LstSum) VALUES"
                " (1, 1, 1, DATE '2024-01-01', 16, 1000, 100), (1, 1, 2, DATE '2025-01-01', 16, 2000, 200), (1, 1, 0, NULL, 16, 9, 9),"
                " (2, 2, 3, DATE '2024-06-01', 16, 500, 50);"
                "INSERT INTO AgrPrvlg (AgrCode, PrvCode) VALUES (1, 1), (2, 1)"));
  TgVedPrvlg report;
  // At the end of 2024 the 2025 row is not yet in force, so contract 1 shows 100, and contract 2
  // shows 50 from June. The empty flat number leaves "5" without a hyphen, against "5-7". The same
  // date appears in the window title.
  report.FltSgnDate->SetMinValue(TDateTime::EncodeDate(2024, 12, 31).Value());
  EXPECT_EQ(Rows(report, {U("CorName"), U("Addr"), U("LstSum"), U("PrvName")}),
            "Иванов И.И.:ул. Мира, 5:100:Ветеран|Петров П.П.:ул. Мира, 5-7:50:Ветеран");
  EXPECT_EQ(report.windowTitle(), U("Список договоров по охране квартир с льготами по оплате  по состоянию на 31.12.2024г."));
}

}  // namespace
