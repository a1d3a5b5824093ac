// Conventional units of equipment and its signings on the real schema: the loop rules, the
// contract-object breakdown, and sign, edit, restore, sign, undo with their snapshots.
#include "AmbQuery.h"
#include "EngEquipment.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "EngResign.h"
#include "FldRec.h"
#include "QueryException.h"
#include "ScriptedPrompter.h"

#include <cmath>

namespace {

constexpr int kPanel = 100, kDetector = 101, kSiren = 102, kPanelNoRule = 103;

class EngEquipmentTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    DeviceTypes(kPanel, kDetector, kSiren);
    NomOps(kPanelNoRule, 2, 1, 0.4);
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    Q.Close();
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON EngObjHst; DROP TRIGGER IF EXISTS t_fail ON EngObjApr"));
    EngDbTest::TearDown();
  }
  void Recalc(int Obj) {
    QStringList lines;
    RecalcEquipmentWeights(lines, true, Obj);
    Q.Close();
    RunQueryLines(&Q, false, lines);
  }
  double GrpWgh(int Apr) { return Num(QStringLiteral("SELECT GrpWgh FROM EngObjApr WHERE AprKey=%1").arg(Apr)); }
  // The rows of one set, by lineage: "uni:parent's uni:Qnt:contract object".
  QString Set(int Obj, int Hst) {
    return Scalar(QStringLiteral("SELECT string_agg(a.UniCode||':'||COALESCE(p.UniCode,0)||':'||a.Qnt||':'||a.AgrObjCode, ',' ORDER BY a.UniCode)"
                                 " FROM EngObjApr a LEFT JOIN EngObjApr p ON p.AprKey=a.GrpCode WHERE a.ObjCode=%1 AND a.HstCode=%2")
                      .arg(Obj)
                      .arg(Hst));
  }
  QString Signings(int Obj) {
    return Scalar(QStringLiteral("SELECT string_agg(GrpCode||'/'||AgrCode||'='||round(Wgh::numeric,3), ',' ORDER BY HstKey) FROM EngObjHst WHERE ObjCode=%1")
                      .arg(Obj));
  }
  int Sign(int Obj, TDateTime Date) {
    TEngObjAprRec apr;
    TEngObjHstRec hst;
    hst.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(Obj);
    hst.FieldByName(QStringLiteral("HstDate"))->SetAsDateTime(Date);
    hst.FieldByName(QStringLiteral("Wgh"))->SetAsFloat(ObjectEquipmentTotal(&Q, Obj, 0));
    hst.FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("подпись"));
    const int key = SignEquipment(&Q, apr, hst);
    if (key) {
      EXPECT_EQ(hst.FieldByName(QStringLiteral("GrpCode"))->GetAsInteger(), key);
    }
    return key;
  }
  struct Raising {
    bool Saved = RaiseRecordErrors;
    Raising() { RaiseRecordErrors = true; }
    ~Raising() { RaiseRecordErrors = Saved; }
  };
  TAmbQuery Q;
};

// A loop under a control device: the first BaseCnt detectors cost BaseUU, each started block of
// OtherCnt more adds OtherUU. Detectors left out of the count, other devices and a loop
// without detectors add only their own units.
TEST_F(EngEquipmentTest, LoopUnitsByDetectorCount) {
  const int obj = Object(QStringLiteral("Банк"));
  const int panel = Apr(obj, 0, 0, 1, kPanel, 1, 2);
  struct Case {
    double Detectors;
    double Units;
  };
  const std::vector<Case> cases{{10, 1}, {11, 1.5}, {15, 1.5}, {16, 2}, {1, 1}};
  std::vector<int> loops;
  for (const Case& c : cases) {
    const int loop = Apr(obj, 0, panel, 2, 0, 0, 0);
    Apr(obj, 0, loop, 1, kDetector, c.Detectors, 0);
    loops.push_back(loop);
  }
  // Without detectors: a siren (0.25), a detector left out of the count (0.3), junction boxes.
  const int empty = Apr(obj, 0, panel, 2, 0, 0, 0, 0, QStringLiteral("HubUU1=0.1,HubCnt=2"));
  Apr(obj, 0, empty, 1, kSiren, 1, 0.25);
  Apr(obj, 0, empty, 1, kDetector, 3, 0.3, 0, QStringLiteral("FlgNotAuto=1"));
  // A loop under a device without a rule counts nothing.
  const int other = Apr(obj, 0, 0, 1, kPanelNoRule, 1, 1);
  const int plain = Apr(obj, 0, other, 2, 0, 0, 0);
  Apr(obj, 0, plain, 1, kDetector, 30, 0);
  Recalc(obj);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_DOUBLE_EQ(GrpWgh(loops[i]), cases[i].Units) << cases[i].Detectors;
  EXPECT_NEAR(GrpWgh(empty), 0.25 + 0.3 + 0.2, 1e-6);
  EXPECT_NEAR(Num(QStringLiteral("SELECT HubWgh FROM EngObjApr WHERE AprKey=%1").arg(empty)), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(GrpWgh(plain), 0);
  // The object's total: top-level devices with their own units and every loop.
  EXPECT_NEAR(ObjectEquipmentTotal(&Q, obj, 0), 2 + 1 + (1 + 1.5 + 1.5 + 2 + 1) + 0.75, 1e-6);
}

// The length rule: the window's value and the stored weight part at a hair over the base.
TEST_F(EngEquipmentTest, LoopUnitsByLength) {
  struct Case {
    double Len;
    double Window;
    double Stored;
  };
  const std::vector<Case> cases{{0, 0, 0}, {100, 1, 1}, {100.005, 1, 1.5}, {150, 1.5, 1.5}, {150.02, 2, 2}};
  const int obj = Object(QStringLiteral("Склад"));
  std::vector<int> loops;
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LoopUnits(c.Len, 0.5, 50, 1, 100), c.Window) << c.Len;
    loops.push_back(Apr(obj, 0, 0, 2, 0, 0, 0, 0,
                        QStringLiteral("LoopLen=%1,BaseLoopLen=100,BaseLoopUU=1,OtherLoopLen=50,OtherLoopUU=0.5").arg(c.Len)));
  }
  EXPECT_DOUBLE_EQ(LoopUnits(120, 0.5, 0, 1, 100), 1);  // no step length: the base
  Recalc(obj);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_DOUBLE_EQ(GrpWgh(loops[i]), cases[i].Stored) << cases[i].Len;
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT LoopWgh FROM EngObjApr WHERE AprKey=%1").arg(loops[i])), cases[i].Stored);
  }
}

// Detectors counted per contract object against the control devices without loops.
TEST_F(EngEquipmentTest, ContractObjectBreakdown) {
  const int obj = Object(QStringLiteral("Школа"));
  Apr(obj, 0, 0, 1, kDetector, 25, 2.5, 1);
  Apr(obj, 0, 0, 1, kPanel, 1, 2, 1);  // no loops: covers 20 detectors
  Apr(obj, 0, 0, 1, kDetector, 15, 1.5, 2);
  Apr(obj, 0, 0, 1, kDetector, 5, 0.5, 2, QStringLiteral("FlgNotAuto=1"));
  Recalc(obj);
  QStringList lines;
  AgreementObjectBreakdown(lines, true, QStringLiteral("tmp_Brk"), 0, obj);
  lines << QStringLiteral("SELECT string_agg(AgrCode||':'||GaugeCnt||':'||InCtrl||':'||round(Wgh::numeric,3)||':'||round(GrpWgh::numeric,3), ','"
                          " ORDER BY AgrCode) FROM tmp_Brk");
  Q.Close();
  RunQueryLines(&Q, true, lines);
  // 1: 20 covered (0.3) and one started block of 10 (0.2); 2: 15 detectors, none covered: two
  // started blocks of 10; the detector left out of the count is not counted.
  EXPECT_EQ(Q.Fields(0)->AsString(), QStringLiteral("1:25:20:0.500:5.000,2:15:0:0.400:2.400"));
  Q.Close();
}

class EngSigningTest : public EngEquipmentTest {
protected:
  void SetUp() override {
    EngEquipmentTest::SetUp();
    Obj = Object(QStringLiteral("Аптека"));
    Panel = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 1);
    Loop = Apr(Obj, 0, Panel, 2, 0, 0, 0, 1);
    Det = Apr(Obj, 0, Loop, 1, kDetector, 12, 0, 1);
    Siren = Apr(Obj, 0, 0, 1, kSiren, 2, 0.5, 2);
    Recalc(Obj);
  }
  int Obj = 0, Panel = 0, Loop = 0, Det = 0, Siren = 0;
};

// Sign, edit the desk, restore, sign again, undo: each step leaves desk, snapshots and
// signings as they must be.
TEST_F(EngSigningTest, SignEditRestoreSignUndo) {
  const QString desk = Set(Obj, 0);
  const int first = Sign(Obj, D(2024, 1, 10));
  ASSERT_GT(first, 0);
  EXPECT_EQ(Set(Obj, first), desk);  // parents re-linked inside the snapshot
  EXPECT_EQ(Signings(Obj), QStringLiteral("%1/0=4.000,%1/1=3.500,%1/2=0.500").arg(first));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE HstCode=%1 AND GrpCode IN (%2,%3)").arg(first).arg(Panel).arg(Loop)), 0);
  EXPECT_DOUBLE_EQ(ObjectEquipmentTotal(&Q, Obj, first), 4);
  int last = 0;
  TDateTime lastDate;
  ASSERT_TRUE(LastSigning(&Q, Obj, last, lastDate));
  EXPECT_EQ(last, first);
  EXPECT_EQ(lastDate, D(2024, 1, 10));
  // The breakdown of a signing reads its contract-object rows.
  QStringList lines;
  AgreementObjectBreakdown(lines, true, QStringLiteral("tmp_Brk"), first, Obj);
  lines << QStringLiteral("SELECT string_agg(AgrCode||':'||round(GrpWgh::numeric,3), ',' ORDER BY AgrCode) FROM tmp_Brk");
  Q.Close();
  RunQueryLines(&Q, true, lines);
  EXPECT_EQ(Q.Fields(0)->AsString(), QStringLiteral("1:3.500,2:0.500"));
  Q.Close();

  // Edits on the desk only.
  Admin->Exec(QStringLiteral("DELETE FROM EngObjApr WHERE AprKey=%1; UPDATE EngObjApr SET Qnt=20 WHERE AprKey=%2").arg(Siren).arg(Det));
  EXPECT_NE(Set(Obj, 0), desk);
  TEngObjAprRec apr;
  ASSERT_TRUE(RestoreWorkDesk(&Q, apr, Obj, first));
  EXPECT_EQ(Set(Obj, 0), desk);
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE HstCode=0 AND AprKey IN (%1,%2,%3)").arg(Panel).arg(Loop).arg(Det)), 0);
  EXPECT_EQ(Set(Obj, first), desk);

  Admin->Exec(QStringLiteral("UPDATE EngObjApr SET Qnt=3 WHERE ObjCode=%1 AND HstCode=0 AND NomCode=%2").arg(Obj).arg(kSiren));
  const QString edited = Set(Obj, 0);
  const int second = Sign(Obj, D(2024, 2, 10));
  ASSERT_GT(second, first);
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjHst WHERE GrpCode=%1 AND HstKey<>GrpCode").arg(second)), 2);

  // Undo: the second snapshot becomes the desk; the first signing is the latest again.
  const QString secondKeys = Scalar(QStringLiteral("SELECT string_agg(AprKey::text, ',' ORDER BY AprKey) FROM EngObjApr WHERE HstCode=%1").arg(second));
  int prev = -1;
  TDateTime prevDate;
  ASSERT_TRUE(UndoLastSigning(&Q, Obj, second, prev, prevDate));
  EXPECT_EQ(prev, first);
  EXPECT_EQ(prevDate, D(2024, 1, 10));
  EXPECT_EQ(Set(Obj, 0), edited);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(AprKey::text, ',' ORDER BY AprKey) FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0").arg(Obj)),
            secondKeys);
  EXPECT_EQ(Signings(Obj), QStringLiteral("%1/0=4.000,%1/1=3.500,%1/2=0.500").arg(first));
  EXPECT_EQ(Set(Obj, first), desk);

  // Only the latest signing can be undone; a stale key changes nothing.
  ASSERT_GT(Sign(Obj, D(2024, 3, 1)), 0);
  const QString before = Signings(Obj) + Set(Obj, 0);
  EXPECT_FALSE(UndoLastSigning(&Q, Obj, first, prev, prevDate));
  EXPECT_EQ(Signings(Obj) + Set(Obj, 0), before);
}

// A failure inside a signing or a restore leaves every row as it was.
TEST_F(EngSigningTest, FailuresLeaveEveryRow) {
  const int first = Sign(Obj, D(2024, 1, 10));
  ASSERT_GT(first, 0);
  Admin->Exec(QStringLiteral("UPDATE EngObjApr SET Qnt=7 WHERE AprKey=%1").arg(Det));
  const QString state = Signings(Obj) + '|' + Set(Obj, 0) + '|' + Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr"));
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.HstKey<>NEW.GrpCode THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON EngObjHst FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  {
    Raising raising;
    EXPECT_THROW(Sign(Obj, D(2024, 2, 1)), EQueryException);
  }
  EXPECT_EQ(Signings(Obj) + '|' + Set(Obj, 0) + '|' + Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr")), state);

  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON EngObjHst;"
                             "CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.NomCode=%1 THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON EngObjApr FOR EACH ROW EXECUTE FUNCTION t_fail()")
                  .arg(kSiren));
  TEngObjAprRec apr;
  {
    Raising raising;
    EXPECT_THROW(RestoreWorkDesk(&Q, apr, Obj, first), EQueryException);
  }
  EXPECT_EQ(Signings(Obj) + '|' + Set(Obj, 0) + '|' + Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr")), state);
}

// Re-signing with units from the device types: refused with its message when the chosen date
// is not after the latest signing; otherwise the desk of the latest signing, refreshed, signed.
TEST_F(EngSigningTest, ResignFromDeviceTypes) {
  const int first = Sign(Obj, D(2024, 1, 10));
  Admin->Exec(QStringLiteral("UPDATE EngObjApr SET Qnt=40 WHERE AprKey=%1").arg(Det));  // unsigned edit, dropped
  Admin->Exec(QStringLiteral("UPDATE nomops SET UU=0.5 WHERE nomcode=%1").arg(kSiren));
  const int unsignedObj = Object(QStringLiteral("Без подписи"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  std::vector<int> unmarked;
  TResignAnswers answers;
  answers.Date = D(2024, 1, 10);
  EXPECT_EQ(ResignObjects(&Q, {Obj}, answers, [&](int k) { unmarked.push_back(k); }), 0);
  answers.Date = D(2024, 4, 1);
  EXPECT_EQ(ResignObjects(&Q, {Obj, unsignedObj}, answers, [&](int k) { unmarked.push_back(k); }), 1);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Есть история за 10.01.2024"), QStringLiteral("Объект не подписан")}));
  EXPECT_EQ(unmarked, std::vector<int>{Obj});
  // Panel 2 + loop 1.5 (12 detectors) + the siren's 2 × 0.5; its loop takes 0.7 per input.
  const int last = Int(QStringLiteral("SELECT max(HstKey) FROM EngObjHst WHERE ObjCode=%1 AND GrpCode=HstKey").arg(Obj));
  EXPECT_GT(last, first);
  EXPECT_EQ(Signings(Obj).section(QLatin1Char(','), 3),
            QStringLiteral("%1/0=5.200,%1/1=4.200,%1/2=1.000").arg(last));
  EXPECT_EQ(Int(QStringLiteral("SELECT Qnt FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0 AND NomCode=%2").arg(Obj).arg(kDetector)), 12);
}

}  // namespace
