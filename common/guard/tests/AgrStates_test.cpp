// State codes, texts and the SQL the contract grids and sums paste into their statements.
#include "AgrStates.h"
#include "GuardFixture.h"

namespace {

TEST(AgrStates, PackAndTakeApart) {
  EXPECT_EQ(PackState(1, 1, 1), 21);
  EXPECT_EQ(PackState(1, 1, 0), 20);
  EXPECT_EQ(PackState(7, 6, 5), PackState(3, 2, 1));  // only two bits of each
  EXPECT_EQ(ContractStateOf(52), 3);
  EXPECT_EQ(ObjectStateOf(52), 1);
  EXPECT_EQ(LineStateOf(52), 0);
  EXPECT_EQ(ContractStateBits(2) | ObjectStateBits(1) | LineStateBits(2), 38);
}

TEST(AgrStates, Texts) {
  EXPECT_EQ(ContractStateText(16), QString::fromUtf8("На охране"));
  EXPECT_EQ(ContractStateText(48), QString::fromUtf8("Снят."));
  EXPECT_EQ(ContractStateText(17), QString());
  EXPECT_EQ(ObjectStateText(8), QString::fromUtf8("Приостан."));
  EXPECT_EQ(ObjectStateText(16), QString());
  EXPECT_EQ(AgrOperationName(0), QString::fromUtf8("Взять под охрану"));
  EXPECT_EQ(AgrOperationName(4), QString::fromUtf8("Переподписать"));
  EXPECT_EQ(AgrOperationName(5), QString());
  EXPECT_EQ(StepOperText(3), QString::fromUtf8("Нов.перечень"));
  EXPECT_EQ(StepOperText(-1), QString());
}

TEST(AgrStates, EffectiveLineState) {
  struct Case {
    int Packed, Expected;
  } cases[] = {
      {36, 0},  // contract suspended, object guarded, line preliminary
      {37, 2},  // ... line guarded: shown suspended
      {38, 2}, {39, 3},
      {52, 3}, {63, 3},  // a terminated contract whatever the rest
      {0, 0}, {5, 0},    // a preliminary contract
      {21, 1}, {22, 2}, {23, 3},
      {16, 0}, {28, 3},  // object preliminary or terminated under a guarded contract
      {24, 0}, {25, 2}, {26, 2}, {27, 3},  // object suspended
  };
  for (const Case& c : cases) EXPECT_EQ(EffectiveLineState(c.Packed), c.Expected) << c.Packed;
}

TEST(AgrStates, StateSetCondition) {
  struct Case {
    std::vector<int> In, NotIn;
    const char* Expected;
  } cases[] = {
      {{0}, {0, 0}, ""},
      {{}, {4}, "(F&3)<>3"},
      {{2}, {}, "(F&3)=1"},
      {{1, 2, 5, 6}, {}, "(F&3) IN (0,1) AND (F&12) IN (0,4)"},
      {{}, {4, 8, 12}, "(F&3)<>3 AND (F&12)<>12 AND (F&48)<>48"},
      {{10, 2}, {3, 4}, "(F&3)=1 AND (F&48)=16 AND (NOT ((F&3) IN (2,3)))"},
      {{13, -1}, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StateSetCondition(QStringLiteral("F"), c.In, c.NotIn), QString::fromUtf8(c.Expected)) << c.Expected;
}

class AgrStatesSql : public GuardDbTest {};

// The CASE texts as the server evaluates them.
TEST_F(AgrStatesSql, CaseExpressionsOnTheServer) {
  struct Case {
    int Packed;
    const char *Contract, *Object, *Line, *ObjOrContract, *Effective;
  } cases[] = {
      {21, "охр.", "охр.", "охр.", "охр.", "охр."},
      {24, "охр.", "приост.", "предв.", "приост.", "приост."},
      {0, "предв.", "предв.", "предв.", "предв.", "предв."},
      {51, "расторг.", "предв.", "расторг.", "расторг.", "расторг."},
      {23, "охр.", "охр.", "расторг.", "охр.", "расторг."},
      {44, "приост.", "расторг.", "предв.", "расторг.", "расторг."},
  };
  for (const Case& c : cases) {
    const QString v = QStringLiteral("(%1)").arg(c.Packed);
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + AgrStateCaseSql(v)), U(c.Contract)) << c.Packed;
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + ObjectStateCaseSql(v)), U(c.Object)) << c.Packed;
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + LineStateCaseSql(v)), U(c.Line)) << c.Packed;
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + ObjectOrContractStateCaseSql(v)), U(c.ObjOrContract)) << c.Packed;
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + EffectiveStateCaseSql(v)), U(c.Effective)) << c.Packed;
  }
  EXPECT_EQ(Value(QStringLiteral("SELECT ") + StepOperCaseSql(QStringLiteral("1"))), U("Принят под охр."));
  EXPECT_EQ(Value(QStringLiteral("SELECT ") + StepOperCaseSql(QStringLiteral("9"))), QString());
}

// Lines in every state, charged always or not: only the hand-picked ones count.
TEST_F(AgrStatesSql, CountedLinesSelectsTheHandPickedLines) {
  // LstKey = 1000 * ClcAlways + packed state; NULL ClcAlways on the states 0..5 reads as 0.
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, SqnStat, ClcAlways)"
      " SELECT s + 1000 * a, 0, 1, 1, s, CASE WHEN a = 0 AND s < 6 THEN NULL ELSE a END"
      " FROM generate_series(0, 63) s, generate_series(0, 1) a"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT L.LstKey FROM AgrObjLst L WHERE"), CountedLinesCondition(QStringLiteral("L")),
                           QStringLiteral("ORDER BY 1")});
  QList<int> got;
  for (q.First(); !q.Eof(); q.Next()) got << q.Fields(0)->AsInteger();
  QList<int> expected;
  for (int s = 0; s < 64; ++s)
    if ((s & 3) <= 1 && (s & 12) <= 4) expected << s;  // not charged always: line and object 0 or 1
  for (int s = 0; s < 64; ++s)
    if ((s & 3) != 3 && (s & 12) != 12 && (s & 48) != 48) expected << 1000 + s;  // charged always: nothing terminated
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(got.contains(48)) << "a terminated contract's ordinary line still counts by line and object bits";
  EXPECT_FALSE(got.contains(1048));
  EXPECT_TRUE(got.contains(1042));
}

}  // namespace
