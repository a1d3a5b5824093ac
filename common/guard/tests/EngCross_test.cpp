// Cross-connections on the real test cluster: the range add from a template, the pair check of
// single rows under a call sign's lock with two connections, the change list of marked rows and
// one statement over the marked keys.
#include "EngCross.h"
#include "EngFixture.h"
#include "FldRec.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <thread>

namespace {

class EngCrossTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE EngCross RESTART IDENTITY"));
  }
  int Cross(int Psw, int Clue) {
    return Int(QStringLiteral("INSERT INTO EngCross (PswCode, Clue) VALUES (%1,%2) RETURNING CrsKey").arg(Psw).arg(Clue));
  }
  QString Clues(int Psw) {
    return Scalar(QStringLiteral("SELECT string_agg(Clue::text, ',' ORDER BY Clue) FROM EngCross WHERE PswCode=%1").arg(Psw));
  }
  int AddRange(int Psw, int Beg, int End) {
    TTableRec tpl;
    tpl.SetDatabaseName(CurrentDatabaseName());
    DeclareCrossTemplate(tpl);
    tpl.FieldByName(U("PswCode"))->SetAsInteger(Psw);
    tpl.FieldByName(U("ClueBeg"))->SetAsInteger(Beg);
    tpl.FieldByName(U("ClueEnd"))->SetAsInteger(End);
    tpl.FieldByName(U("LRow"))->SetAsString(U("А1"));
    tpl.FieldByName(U("Comm"))->SetAsString(U("шкаф 'Б'"));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    return AddCrossRange(&q, tpl);
  }
};

TEST_F(EngCrossTest, RangeAddSkipsHeldPairsAndAnswersItsOwnKey) {
  const int one = AddRange(2, 5, 5);
  EXPECT_EQ(Clues(2), U("5"));
  EXPECT_EQ(one, Int(U("SELECT CrsKey FROM EngCross WHERE PswCode=2 AND Clue=5")));
  EXPECT_EQ(Scalar(U("SELECT LRow || '|' || Comm || '|' || LPair || '|' || FlgErr FROM EngCross WHERE Clue=5")), U("А1|шкаф 'Б'|0|0"));
  Cross(3, 11);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The window refuses 10..12 because of key 11 ("Есть ключ в промежутке!"); another call sign's
  // 11 does not count.
  EXPECT_TRUE(CrossRangeHasKey(&q, 3, 10, 12));
  EXPECT_FALSE(CrossRangeHasKey(&q, 2, 10, 12));
  EXPECT_FALSE(CrossRangeHasKey(&q, 3, 12, 12));
  // The statement itself still skips the held pair.
  const int last = AddRange(3, 10, 12);
  EXPECT_EQ(Clues(3), U("10,11,12"));
  // A row another user adds later has a greater key; the add answers its own.
  Cross(9, 1);
  EXPECT_EQ(last, Int(U("SELECT CrsKey FROM EngCross WHERE PswCode=3 AND Clue=12")));
  EXPECT_EQ(AddRange(3, 10, 12), 0);
  EXPECT_EQ(AddRange(3, 13, 12), 0);
}

TEST_F(EngCrossTest, SingleRowsKeepOnePairPerCallSign) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto add = [&](int Psw, int Clue) {
    TEngCrsRec rec;
    rec.ClearValues();
    rec.FieldByName(U("PswCode"))->SetAsInteger(Psw);
    rec.FieldByName(U("Clue"))->SetAsInteger(Clue);
    return rec.Insert();
  };
  EXPECT_TRUE(add(4, 1));
  EXPECT_FALSE(add(4, 1));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Такой ключ есть!")});
  // Call sign 0 is not checked.
  EXPECT_TRUE(add(0, 1));
  EXPECT_TRUE(add(0, 1));
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngCross WHERE Clue=1")), 3);
  // A change onto another row's pair is refused; onto its own it is not.
  TEngCrsRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(std::int64_t(Int(U("SELECT CrsKey FROM EngCross WHERE PswCode=4"))))));
  rec.FieldByName(U("Comm"))->SetAsString(U("тот же"));
  EXPECT_TRUE(rec.Update());
}

// Two connections enter one pair: the second waits on the call sign's lock and then finds the
// first one's row.
TEST_F(EngCrossTest, TwoConnectionsAddingOnePairGiveOneRow) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Admin->Exec(U("BEGIN"));
  Admin->Exec(U("SELECT AmbSerialize('436', '6')"));
  Admin->Exec(U("INSERT INTO EngCross (PswCode, Clue) VALUES (6, 2)"));
  std::thread other([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Admin->Exec(U("COMMIT"));
  });
  TEngCrsRec rec;
  rec.ClearValues();
  rec.FieldByName(U("PswCode"))->SetAsInteger(6);
  rec.FieldByName(U("Clue"))->SetAsInteger(2);
  const bool written = rec.Insert();
  other.join();
  EXPECT_FALSE(written);
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngCross WHERE PswCode=6 AND Clue=2")), 1);
}

TEST_F(EngCrossTest, ChangeListAndMarkedRows) {
  TTableRec rec;
  rec.SetDatabaseName(CurrentDatabaseName());
  rec.DeclareFields({"comm VARCHAR(90)", "LPair INT", "LRow VARCHAR(2)", "LFrame INT", "LPCode INT", "SPair INT", "SRow VARCHAR(2)",
                     "SFrame INT", "SPCode INT", "AtsCode INT", "AprCode INT", "FlgErr INT", "FlgRez INT"});
  const struct {
    const char* Field;
    Variant Value;
    const char* Item;
  } cases[] = {
      {nullptr, Variant(), ""},
      {"LPair", Variant(0), ""},
      {"FlgErr", Variant(0), ""},
      {"comm", Variant(QStringLiteral("о'к")), "comm='о''к'"},
      {"SPair", Variant(14), "SPair=14"},
      {"FlgErr", Variant(1), "FlgErr=0"},
      {"FlgRez", Variant(2), "FlgRez=1"},
  };
  for (const auto& c : cases) {
    rec.ClearValues();
    if (c.Field) rec.FieldByName(QLatin1String(c.Field))->SetValue(c.Value);
    EXPECT_EQ(CrossChangeList(rec), U(c.Item)) << (c.Field ? c.Field : "empty");
  }
  rec.ClearValues();
  rec.FieldByName(U("AprCode"))->SetAsInteger(5);
  rec.FieldByName(U("comm"))->SetAsString(U("x"));
  EXPECT_EQ(CrossChangeList(rec), U("comm='x',AprCode=5"));

  const QList<int> keys{Cross(1, 1), Cross(1, 2), Cross(1, 3)};
  Cross(1, 4);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  UpdateCrossRows(&q, CrossChangeList(rec), keys.mid(0, 2));
  EXPECT_EQ(Scalar(U("SELECT string_agg(Clue || ':' || COALESCE(Comm,''), ',' ORDER BY Clue) FROM EngCross")), U("1:x,2:x,3:,4:"));
  DeleteCrossRows(&q, keys);
  EXPECT_EQ(Clues(1), U("4"));
}

}  // namespace
