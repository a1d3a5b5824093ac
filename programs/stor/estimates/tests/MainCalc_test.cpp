// The calculator over a fixture estimate on the real test cluster: rules, formulas, order,
// messages, and the totals written whole or not at all.
#include "AmbHooks.h"
#include "MainCalc.h"
#include "SmFixture.h"

#include <QtCore/QStringList>

namespace {

// Estimate 1 of contract 10 with sections 1 and 2; an act (500) and a typical estimate (700) of
// the same contract; header 4 with one work line and no sections. Lines by key:
//  1  s1 c1 kind 7  bit 1, "%" 15
//  2  s1 c2 kind 6  twice the accruals of section 1
//  3  s1 c3 kind 0  1000 and two halves
//  4  s1 c3 kind 7  entered by hand: 4/5
//  9  s1 c4 kind 0  СумНачРасш with an empty list, СумКодовПрз over all earlier lines
// 12  s1 c6 kind 0  bit 1 of book 1, "%" 10
//  5  s2 c1 kind 7  a failing formula; stored 1/9/2/3/4
//  6  s2 c2 kind 6  neither rule nor formula; stored 11
// 20  s2 c5 kind 0  accruals of section 2 (stored before 19, with the same number)
// 19  s2 c5 kind 7  7
//  7  s0 c1 kind 0  СумРазд(0)
//  8  s0 c2 kind 7  1
const char* kFixture =
    "INSERT INTO SmCnt (CntKey, RegNum, AllSum) VALUES (10, 'Д-10', 42);"
    "INSERT INTO SmHdr (HdrKey, DocKind, CntCode, AllSum) VALUES (1, 1, 10, 0), (2, 2, 10, 500), (3, 3, 10, 700), (4, 1, 0, 0);"
    "INSERT INTO SmIssues (HdrCode, IssNum) VALUES (1, 1), (1, 2);"
    "INSERT INTO SmLsw (HdrCode, IssNum, bNum, pNum, AllSum, ZpSum, MSum, MZpSum) VALUES"
    " (1, 1, 1, 'A', 100, 40, 20, 10), (1, 1, 2, 'b', 50, 10, 0, 0), (1, 2, 1, 'A', 200, 0, 0, 0), (4, 1, 1, 'A', 1000, 0, 0, 0);"
    "INSERT INTO SmLsn (HdrCode, IssNum, AllSum) VALUES (1, 1, 30), (1, 2, 70), (4, 1, 5);"
    "INSERT INTO SmLst (LstKey, HdrCode, IssNum, CalcNum, MainSpr, MainCode, Prz, bNum, Operation, Argument, Calced,"
    " BaseSum, AllSum, ZpSum, MSum, MZpSum, InSmeta, Body) VALUES"
    " (1, 1, 1, 1, 7, 101, 2, 0, '%', 15, 0, 0, 0, 0, 0, 0, 'Накладные', NULL),"
    " (2, 1, 1, 2, 6, 102, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Налог', 'НАЧАЛО СуммаВсего = СумНачРазд(1) * 2; КОНЕЦ'),"
    " (3, 1, 1, 3, 0, 103, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Итого', 'НАЧАЛО СуммаВсего = 1000; СуммаЗарплаты = 0.125; СуммаПоМашинам = -0.125; КОНЕЦ'),"
    " (4, 1, 1, 3, 7, 104, 0, 0, ' ', 0, 1, 4, 5, 0, 0, 0, 'Вручную', 'НАЧАЛО СуммаВсего = 777; КОНЕЦ'),"
    " (9, 1, 1, 4, 0, 109, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Списки',"
    "  'НАЧАЛО СуммаВсего = СумНачРасш(1, 0, []); СуммаЗарплаты = СумКодовПрз(1, [], []); КОНЕЦ'),"
    " (12, 1, 1, 6, 0, 112, 2, 1, '%', 10, 0, 0, 0, 0, 0, 0, 'Сборник', NULL),"
    " (5, 1, 2, 1, 7, 105, 0, 0, ' ', 0, 0, 1, 9, 2, 3, 4, 'Плохая', 'НАЧАЛО СуммаВсего = ; КОНЕЦ'),"
    " (6, 1, 2, 2, 6, 106, 0, 0, ' ', 0, 0, 0, 11, 0, 0, 0, 'Пустая', NULL),"
    " (20, 1, 2, 5, 0, 120, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'После', 'НАЧАЛО СуммаВсего = СумНачРазд(2); КОНЕЦ'),"
    " (19, 1, 2, 5, 7, 119, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Раньше', 'НАЧАЛО СуммаВсего = 7; КОНЕЦ'),"
    " (7, 1, 0, 1, 0, 107, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Всего', 'НАЧАЛО СуммаВсего = СумРазд(0); КОНЕЦ'),"
    " (8, 1, 0, 2, 7, 108, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, 'Потом', 'НАЧАЛО СуммаВсего = 1; КОНЕЦ');";

class MainCalcTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    Admin->Exec(QString::fromUtf8(kFixture));
    Calc.SetMessages(&Messages);
  }
  QString Sums(int Key) {
    return Scalar(QStringLiteral("SELECT BaseSum::float8 || '/' || AllSum::float8 || '/' || ZpSum::float8 || '/' || MSum::float8 || '/' || MZpSum::float8"
                                 " FROM SmLst WHERE LstKey=%1")
                      .arg(Key));
  }
  TSmCalculator Calc;
  QStringList Messages;
};

TEST_F(MainCalcTest, EstimateOfTheFixture) {
  const QString handXmin = Scalar("SELECT xmin FROM SmLst WHERE LstKey=4");
  EXPECT_EQ(Calc.Calculate(1, 10), 1);
  struct {
    int Key;
    const char* Sums;
    const char* Why;
  } rows[] = {
      {1, "180/27/7.5/3/1.5", "bit 1 with \"%\" 15: works and materials of section 1"},
      {2, "0/54/0/0/0", "twice the accrual before it"},
      {3, "0/1000/0.13/-0.13/0", "halves rounded away from zero"},
      {4, "4/5/0/0/0", "entered by hand: kept"},
      {9, "0/0/1086/0/0", "an empty code list matches nothing in K and everything in P"},
      {12, "130/13/4/2/1", "bit 1 of book 1"},
      {5, "1/9/2/3/4", "a failing formula keeps its sums"},
      {6, "0/0/0/0/0", "neither rule nor formula"},
      {19, "0/7/0/0/0", "equal numbers by key"},
      {20, "0/16/0/0/0", "sees the line of the smaller key"},
      {7, "0/552/0/0/0", "works, materials, earlier lines of non-zero kind"},
      {8, "0/1/0/0/0", "after the total"},
  };
  for (const auto& r : rows) EXPECT_EQ(Sums(r.Key), QString::fromUtf8(r.Sums)) << r.Key << ": " << r.Why;
  EXPECT_EQ(Scalar("SELECT xmin FROM SmLst WHERE LstKey=4"), handXmin) << "a hand-entered line gets no update";
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Ошибка в формуле \"Плохая\":\r\nОжидается число,переменная или функция")});
  EXPECT_EQ(Scalar("SELECT AllSum::float8 || '/' || NomSum::float8 FROM SmHdr WHERE HdrKey=1"), "553/100");
  EXPECT_EQ(Scalar("SELECT string_agg(IssNum || ':' || AllSum::float8 || '/' || ZpSum::float8 || '/' || MSum::float8, ',' ORDER BY IssNum)"
                   " FROM SmIssues WHERE HdrCode=1"),
            "1:266/57.5/23,2:286/2/3");
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmCnt WHERE CntKey=10"), "553") << "acts and typical estimates do not count";
}

TEST_F(MainCalcTest, StatementsOfTheResult) {
  struct {
    int Hdr, Cnt;
    bool Contract, Sections;
  } cases[] = {{1, 10, true, true}, {1, 0, false, true}, {4, 0, false, false}};
  for (const auto& c : cases) {
    Calc.Task().LineIndex = -1;
    Calc.Calculate(c.Hdr, c.Cnt);  // fills the object list and the contract key
    Calc.LoadTask();
    Calc.TakeDocument(c.Hdr);
    Calc.EvaluateLines();
    const QString sql = Calc.ResultSql().join('\n');
    Calc.CloseTask();
    EXPECT_EQ(sql.contains("SmCnt"), c.Contract) << c.Hdr << "/" << c.Cnt;
    EXPECT_EQ(sql.contains("SmIssues"), c.Sections) << c.Hdr << "/" << c.Cnt;
  }
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmHdr WHERE HdrKey=4"), "1005");
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmCnt WHERE CntKey=10"), "553");
}

TEST_F(MainCalcTest, BackendKilledDuringTheWriteLeavesEveryOldSum) {
  Admin->Exec(QStringLiteral(
      "UPDATE SmIssues SET AllSum=3 WHERE HdrCode=1;"
      "CREATE FUNCTION sm_kill() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
      "CREATE TRIGGER sm_kill BEFORE UPDATE ON SmLst FOR EACH ROW EXECUTE FUNCTION sm_kill();"));
  // The clerk agrees to connect again; the calculation still fails.
  QStringList asked;
  AmbHooks::AskYesNo = [&](const QString& Text, const QString&, bool) {
    asked << Text;
    return true;
  };
  EXPECT_ANY_THROW(Calc.Calculate(1, 10));
  AmbHooks::AskYesNo = nullptr;
  EXPECT_EQ(asked, QStringList{QStringLiteral("Соединимся снова?")});
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmHdr WHERE HdrKey=1"), "0");
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmCnt WHERE CntKey=10"), "42");
  EXPECT_EQ(Scalar("SELECT string_agg(AllSum::float8::text, ',') FROM SmIssues WHERE HdrCode=1"), "3,3");
  EXPECT_EQ(Sums(1), "0/0/0/0/0");
  EXPECT_EQ(Sums(6), "0/11/0/0/0");
}

}  // namespace
