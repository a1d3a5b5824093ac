// Distinctions of contract rows by state and mode, and the state texts of query fields.
#include "AgrDisting.h"
#include "AgrStatGetText.h"
#include "MTable.h"

#include <gtest/gtest.h>

namespace {

// EnsureAgrGridStyle and FreeAgrGridStyle bracket each test. The distinction modes are set through
// free functions, so they outlive the call that set them.
class AgrDistingTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureAgrGridStyle(); }
  void TearDown() override { FreeAgrGridStyle(); }
};

// The mode is read as two bits: 1 turns the colour on, 2 the font style, 3 both. With value 48,
// mode 1 gives maroon without strikeout and mode 2 strikeout in the window colour.
TEST_F(AgrDistingTest, ColourAndStyleFollowTheMode) {
  struct Case {
    int Item, Mode, Value;
    TColor Color;
    TFontStyles Style;
  } cases[] = {
      {0, 3, 48, clMaroon, fsStrikeOut},
      {0, 1, 48, clMaroon, 0},
      {0, 2, 48, clWindowText, fsStrikeOut},
      {0, 0, 48, clWindowText, 0},
      {1, 3, 32, clRed, fsItalic},
      {2, 3, 0, clGreen, 0},
      {2, 2, 0, clWindowText, 0},
      {0, 3, 16, clWindowText, 0},  // guarded rows are plain
      {0, 3, 5, clWindowText, 0},   // anything else too
  };
  for (const Case& c : cases) {
    // All three items go back to mode 3 before one is changed, so a mode set by the previous case
    // cannot affect this one.
    for (int i = 0; i < 3; ++i) SetDistinctionMode(i, 3);
    SetDistinctionMode(c.Item, c.Mode);
    EXPECT_EQ(ContractStateColor(c.Value), c.Color) << c.Item << " " << c.Mode;
    EXPECT_EQ(ContractStateFontStyle(c.Value), c.Style) << c.Item << " " << c.Mode;
  }
}

TEST_F(AgrDistingTest, PartsOfAPackedState) {
  // A packed state holds three two-bit parts, lowest first: 39 = 3 + 1*4 + 2*16, so parts 0, 1 and
  // 2 are 3, 1 and 2. They are expected to look like the whole states 48, 16 and 32.
  for (int i = 0; i < 3; ++i) SetDistinctionMode(i, 3);
  // 0b100111: contract suspended, object guarded, line terminated.
  EXPECT_EQ(AgrDisting().ColorFor(39, 0), clMaroon);
  EXPECT_EQ(AgrDisting().ColorFor(39, 1), clWindowText);
  EXPECT_EQ(AgrDisting().ColorFor(39, 2), clRed);
  EXPECT_EQ(AgrDisting().FontStyleFor(39, 0), fsStrikeOut);
  EXPECT_EQ(AgrDisting().FontStyleFor(0, 1), TFontStyles(0));
  EXPECT_EQ(AgrDisting().ColorFor(0, 1), clGreen);
}

TEST(AgrStatGetText, ShowsTheContractState) {
  TMTable t;
  t.CreateField(QStringLiteral("CurStat"), ftInteger);
  t.CreateField(QStringLiteral("Other"), ftInteger);
  t.Open();
  t.AppendRecord({Variant(37), Variant(37)});
  t.First();
  TAgrStatGetText g;
  // "Missing" is not a field of the table, and attaching must still work for the name that is.
  g.Fields = QStringLiteral("CurStat;Missing");
  g.SetQuery(&t);
  EXPECT_EQ(t.FieldByName(QStringLiteral("CurStat"))->DisplayText(), QString::fromUtf8("приост."));
  // Only DisplayText is replaced; Text keeps the stored number.
  EXPECT_EQ(t.FieldByName(QStringLiteral("CurStat"))->Text(), QStringLiteral("37"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Other"))->DisplayText(), QStringLiteral("37"));
  g.SetQuery(nullptr);
  EXPECT_EQ(t.FieldByName(QStringLiteral("CurStat"))->DisplayText(), QStringLiteral("37"));
  EXPECT_EQ(TAgrStatGetText::StateText(16), QString::fromUtf8("охр."));
  // 53 and 37 share the low four bits (5), so only the upper part, 3 against 2, can give them
  // different texts.
  EXPECT_EQ(TAgrStatGetText::StateText(53), QString::fromUtf8("расторг."));
  EXPECT_EQ(TAgrStatGetText::StateText(4), QString::fromUtf8("предв."));
}

}  // namespace
