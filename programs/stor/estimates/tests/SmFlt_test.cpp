// The filter definitions of the group "Сметы": the conditions of "Без актов" and "Не списанные"
// as text and on the cluster, and the state their fields start in.
#include "DBFlt.h"
#include "FltNumeric.h"
#include "SmFixture.h"
#include "SmFlt.h"

namespace {

// Creates filter fields from the registered definitions, sets them, and checks the SQL conditions
// they give, first as text and then by selecting seeded SmHdr rows with the same conditions.
// Registration happens on every creation, so the cases do not depend on their order. The text
// cases need no database; only the cases of SmFltDbTest open one.
TFltField* Make(TDBFlt& Flt, const char* Key, const char* Prefix) {
  RegisterEstimateFilterDefs();
  return CreateFltFromDef(FltDefList(), &Flt, Flt.GetFieldCount(), nullptr, QString(), QString(), QString(), QString::fromUtf8(Prefix),
                          QString::fromUtf8(Key), kSmFltGroup);
}

// A null Value means the field is switched off, and the caller then expects an empty condition. A
// missing field gives a text that matches no expected condition, so the comparison fails instead
// of a null pointer being used.
QString Condition(const char* Key, const char* Prefix, const char* Value) {
  TDBFlt flt;
  TFltField* f = Make(flt, Key, Prefix);
  if (!f) return QStringLiteral("no field");
  if (Value) {
    f->SetValueText(0, QString::fromUtf8(Value));
    f->SetIsOn(true);
  } else {
    f->SetIsOn(false);
  }
  return f->GetSql();
}

TEST(SmFlt, ConditionsOfActsAndWriteOffs) {
  const struct {
    const char* Key;
    const char* Prefix;
    const char* Value;
    const char* Sql;
  } cases[] = {
      {"ActCount", "A", "Да", "(COALESCE(A.ActCount,0)=0)"},
      {"ActCount", "A", "Нет", "(COALESCE(A.ActCount,0)<>0)"},
      {"ActCount", "", "Да", "(COALESCE(ActCount,0)=0)"},
      {"ActCount", "A", nullptr, ""},
      {"NWri", "Hdr", "Да", "( COALESCE(Hdr.NomSum,0)>COALESCE(Hdr.WriSum,0) )"},
      {"NWri", "Hdr", "Нет", "( COALESCE(Hdr.NomSum,0)<=COALESCE(Hdr.WriSum,0) )"},
      {"NWri", "", "Да", "( COALESCE(NomSum,0)>COALESCE(WriSum,0) )"},
      {"NWri", "", nullptr, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Condition(c.Key, c.Prefix, c.Value), QString::fromUtf8(c.Sql)) << c.Key << " " << c.Prefix << " " << (c.Value ? c.Value : "off");
}

TEST(SmFlt, FieldsStartAsTheListsNeedThem) {
  TDBFlt flt;
  TFltField* close = Make(flt, "CloseDate", "Hdr");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->GetIsOn()) << "Дата закрытия";
  TFltDate* reg = AddRegDateFilter(&flt, flt.GetFieldCount(), QStringLiteral("Hdr"));
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->GetIsOn());
  EXPECT_TRUE(reg->WithTime);
  TFltField* cnt = Make(flt, "CntCode", "Hdr");
  ASSERT_NE(cnt, nullptr);
  EXPECT_FALSE(cnt->CanRestore());
  TFltField* adr = Make(flt, "Adr", "Hdr");
  ASSERT_NE(adr, nullptr);
  EXPECT_EQ(adr->Title, "Адрес");
  // The address is one field made of six, and the prefix given to the parent must reach its
  // children, as the first and the last of them show.
  ASSERT_EQ(adr->GetChildCount(), 6);
  EXPECT_EQ(adr->GetChild(0)->GetQualifiedColumn(), "Hdr.TwnCode");
  EXPECT_EQ(adr->GetChild(5)->GetQualifiedColumn(), "Hdr.AprNum");
  TFltString* comm = AddCommentFilter(&flt, flt.GetFieldCount(), QStringLiteral("Hdr"));
  ASSERT_NE(comm, nullptr);
  EXPECT_FALSE(comm->GetIsOn());
  EXPECT_ANY_THROW(Make(flt, "НетТакого", ""));
}

class SmFltDbTest : public SmFixture {};

TEST_F(SmFltDbTest, ListsOfTheEdgeCases) {
  // Estimate 1 has no acts, while 2 and 3 have two each through HdrCode. The acts cover a missing
  // write-off, both sums missing, equal sums and a partial write-off.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, NomSum, WriSum) VALUES"
      " (1, 1, 0, 0, 0), (2, 1, 0, 0, 0), (3, 1, 0, 0, 0),"
      " (10, 2, 2, 10, NULL), (11, 2, 2, NULL, NULL), (12, 2, 3, 10, 10), (13, 2, 3, 10, 5);"));
  auto keys = [&](const QString& Sql) { return Scalar("SELECT string_agg(HdrKey::text, ',' ORDER BY HdrKey) FROM (" + Sql + ") q"); };
  // The LEFT JOIN keeps estimate 1 with a NULL ActCount; the COALESCE in the condition turns it
  // into 0, and without that the estimate would be in neither list.
  const QString estimates = "SELECT Hdr.HdrKey FROM SmHdr Hdr LEFT JOIN (SELECT HdrCode SmKey, COUNT(*) ActCount FROM SmHdr"
                            " WHERE DocKind=2 GROUP BY HdrCode) A ON A.SmKey=Hdr.HdrKey WHERE Hdr.DocKind=1 AND ";
  EXPECT_EQ(keys(estimates + Condition("ActCount", "A", "Да")), "1");
  EXPECT_EQ(keys(estimates + Condition("ActCount", "A", "Нет")), "2,3");
  const QString acts = "SELECT Hdr.HdrKey FROM SmHdr Hdr WHERE Hdr.DocKind=2 AND ";
  // Act 10 counts as 10 > 0 and act 13 as 10 > 5. Act 11 compares 0 with 0 and act 12 compares 10
  // with 10, so both fall to the opposite condition.
  EXPECT_EQ(keys(acts + Condition("NWri", "Hdr", "Да")), "10,13");
  EXPECT_EQ(keys(acts + Condition("NWri", "Hdr", "Нет")), "11,12");
}

}  // namespace
