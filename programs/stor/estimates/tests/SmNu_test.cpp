// Calculation codes: the SQL of kind sets, the search conditions of the restricted reference,
// and a typed text that is no number looking up code 0.
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "SmFixture.h"
#include "SmNu.h"

namespace {

// The set is a bit mask: bit 1 stands for kind 0, bit 2 for kind 6 and bit 4 for kind 7. One kind
// gives an equality and several give a list, so 6 = 2 + 4 becomes " IN (6,7)". An empty set gives
// no condition at all.
TEST(SmNu, KindsAndTheirCondition) {
  const struct {
    unsigned char Set;
    const char* Cond;
  } cases[] = {{0, ""}, {1, "=0"}, {2, "=6"}, {4, "=7"}, {6, " IN (6,7)"}, {7, " IN (0,6,7)"}};
  for (const auto& c : cases) EXPECT_EQ(NuTypeCondition(c.Set), QString::fromUtf8(c.Cond)) << int(c.Set);
  EXPECT_EQ(SmKindName(6), "Налог");
  EXPECT_EQ(SmKindName(3), "");
}

class SmNuRefTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    // Code 0 needs a row of its own, because a text that is no number is looked up as code 0.
    Admin->Exec(QStringLiteral("TRUNCATE SmNU; INSERT INTO SmNU (Code, Name, NuType) VALUES (0, 'Ноль', 0), (5, 'НДС', 6), (7, 'Накладные', 7);"));
    StartBareArm();
  }
};

TEST_F(SmNuRefTest, SearchesKeepToTheRestrictions) {
  TSMNURef* ref = CalcCodeRef();
  ASSERT_NE(ref, nullptr);
  const QString p = ref->GetAliasPrefix();
  // In the last case "x" turns into Code = 0, and the second element of the code list is dropped
  // whole because it is not a plain number, which leaves IN (5).
  struct {
    unsigned char Kinds;
    const char* Codes;
    const char* Text;
    QString Where;
  } cases[] = {
      {0, "", "5", p + "Code = 5"},
      {7, "", "", ""},
      {2, "", "", p + "nutype =6"},
      {6, "5, 7;DROP TABLE SmNU", "x", p + "Code = 0 AND " + p + "Code IN (5) AND " + p + "nutype  IN (6,7)"},
  };
  for (const auto& c : cases) {
    ref->Kinds = c.Kinds;
    ref->CodeList = QString::fromUtf8(c.Codes);
    QString where;
    ref->GetSearchCondition(true, QString::fromUtf8(c.Text), where, true, false);
    EXPECT_EQ(where, c.Where) << c.Codes;
  }
  // The loop leaves its last restrictions on the reference, so they are lifted before the searches
  // by text.
  ref->Kinds = 0;
  ref->CodeList.clear();
  EXPECT_EQ(ref->FindByText("abc", false), 1);
  EXPECT_EQ(ref->Record()->FieldByName("Name")->GetAsString(), "Ноль");
  EXPECT_EQ(ref->FindByText("5", false), 1);
  // Kind set 4 admits only NuType 7, while code 5 has NuType 6, so the same text now finds
  // nothing.
  ref->Kinds = 4;  // accruals only
  EXPECT_EQ(ref->FindByText("5", false), 0);
}

}  // namespace
