/*
 * Checks how <#...> calls and :name parameters in report SQL are expanded, from plain text up to
 * queries run on the test database. TDef supplies an in-memory definition with filters and
 * parameters, Context wraps it for a call, and Expand runs the parser and passes each call it
 * finds to XLCallText. The first tests compare text only; those on XLRunDbTest open a connection
 * and run the resulting SQL. The eventer class is global, so the test that replaces it must put it
 * back.
 */
#include "XLRun.h"

#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GuiTest.h"
#include "MTable.h"
#include "TestDatabase.h"
#include "XLObject.h"

#include <gtest/gtest.h>

namespace {

// A definition in memory: a real field "Sum" on Amount, a string field "Name" on Nm, and the
// parameters "Code" (integer) and "Empty" (no value).
struct TDef {
  // Sum and Name below point to fields made within this object's filter, for the tests to switch
  // on and off.
  TXLObject X;
  TFltReal* Sum = nullptr;
  TFltString* Name = nullptr;
  TDef() {
    // The cast is unchecked, so the class name passed as text must match the type it is cast to.
    Sum = static_cast<TFltReal*>(AddFlt(QStringLiteral("Sum"), QStringLiteral("TFltReal"), QStringLiteral("Amount")));
    Name = static_cast<TFltString*>(AddFlt(QStringLiteral("Name"), QStringLiteral("TFltString"), QStringLiteral("Nm")));
    auto* code = static_cast<TXLParamItem*>(X.Params.AddItem());
    code->Name = QStringLiteral("Code");
    code->Value = Variant(7);
    auto* empty = static_cast<TXLParamItem*>(X.Params.AddItem());
    empty->Name = QStringLiteral("Empty");
  }
  TFltField* AddFlt(const QString& ItemName, const QString& Cls, const QString& Column) {
    auto* item = static_cast<TXLFltItem*>(X.Filters.AddItem());
    item->Name = ItemName;
    item->Field = CreateFltField(Cls, X.Filters.Filter(), nullptr, Column, QString(), ItemName, ItemName + QStringLiteral("Fld"),
                                 FltFieldCount(X.Filters.Filter(), nullptr));
    return item->Field;
  }
  // The context stores the address of X, so the TDef has to outlive each context made from it.
  TXLCallContext Context(const QString& Fix = QString()) {
    TXLCallContext c;
    c.Object = &X;
    c.PointID = QStringLiteral("Point");
    c.FixFltWhere = Fix;
    return c;
  }
  QString Expand(const QString& Text, const TXLCallContext& C) {
    TXLFuncParseText p;
    p.Query = C.Query;
    // T carries the replacement text back to the parser: whatever XLCallText returns takes the
    // place of the call.
    p.OnText = [&](TTemplateText*, const QString& N, QString& T, const QStringList& A) { T = XLCallText(C, N, A); };
    QString out;
    p.ExpandText(Text, out);
    return out;
  }
};

TEST(XLRun, MasterValuesReplaceWholeParameterWordsOnly) {
  TMTable m;
  m.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
  m.FieldDefs().Add(QStringLiteral("Nm"), ftString, 40);
  m.Open();
  // The text holds a quote and a comment sign. The quote must come out doubled, so that the entire
  // value stays one SQL literal.
  m.AppendRecord({Variant(5), Variant(QStringLiteral("x'); DROP TABLE t; --"))});
  // Only names in this list are replaced, matched without regard to case. "gone" is listed but
  // isn't a field of the master, so it turns into NULL, while :idx and :other aren't listed and
  // stay.
  const QStringList names = {QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("gone")};
  struct TCase {
    const char* Sql;
    const char* Want;
  } cases[] = {
      {"WHERE a = :Id AND b = :NM", "WHERE a = 5 AND b = 'x''); DROP TABLE t; --'"},
      {"WHERE a = :gone", "WHERE a = NULL"},
      {"SELECT ':id', \":id\", x::id, :idx, :other -- :id\n/* :id */", "SELECT ':id', \":id\", x::id, :idx, :other -- :id\n/* :id */"},
      {"SELECT a:id", "SELECT a:id"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(XLReplaceParams(QString::fromUtf8(c.Sql), names, &m), QString::fromUtf8(c.Want)) << c.Sql;
  // :A repeats :a and is dropped, with the first spelling kept. The cast x::int and the quoted
  // ':b' aren't parameters.
  EXPECT_EQ(XLParamReferences(QStringLiteral("SELECT :a, x::int, ':b', :A, :c")),
            QStringList({QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(XLRun, FilterSqlJoinsTheFilterTheFixedConditionAndTheArguments) {
  TDef d;
  const TXLCallContext none = d.Context();
  // With no filter, fixed condition or argument the call yields nothing, not even the word WHERE,
  // so the statement stays valid.
  EXPECT_EQ(d.Expand(QStringLiteral("SELECT 1 <#FilterSQL>"), none), QStringLiteral("SELECT 1 "));
  EXPECT_EQ(d.Expand(QStringLiteral("<#FilterSQL>"), d.Context(QStringLiteral("  a = 1 "))), QStringLiteral("WHERE a = 1"));
  d.Sum->SetMinValue(10);
  d.Sum->SetMinOn(true);
  // The parts are joined with AND in the order filter, fixed condition, argument. The outer blanks
  // of the fixed condition are trimmed, while those inside the argument stay as written.
  EXPECT_EQ(d.Expand(QStringLiteral("<#FilterSQL b   =  2>"), d.Context(QStringLiteral("a = 1"))),
            QStringLiteral("WHERE ") + d.X.Filters.Filter()->GetSqlWhere().trimmed() + QStringLiteral(" AND a = 1 AND b   =  2"));
  // This context was made before the filter was switched on. It still gives 1, because it points
  // to the definition instead of holding a copy of its state.
  EXPECT_EQ(d.Expand(QStringLiteral("<#FilterOn>"), none), QStringLiteral("1"));
}

TEST(XLRun, FilterFieldFunctions) {
  TDef d;
  const TXLCallContext c = d.Context();
  // The last argument is the fallback: 0 for a filter that is off, 9 for a filter name that
  // doesn't exist. FltOn for a known filter that is off gives 0.
  EXPECT_EQ(d.Expand(QStringLiteral("<#FltValue Sum 0>|<#FltOn Sum>|<#FltOn Nope 9>"), c), QStringLiteral("0|0|9"));
  d.Sum->SetMinValue(12.5);
  d.Sum->SetMinOn(true);
  EXPECT_EQ(d.Expand(QStringLiteral("<#FltValue Sum 0>|<#FltOn Sum>|<#FltMinOn Sum>|<#FltMaxOn Sum>"), c),
            QStringLiteral("12.5|1|1|0"));
  // The filter is on, so the fallback 1=1 isn't used, and the joining word AND goes in front of
  // the condition.
  EXPECT_EQ(d.Expand(QStringLiteral("<#FltSqlValue Sum 1=1 AND>"), c), QStringLiteral(" AND ") + d.Sum->GetSql());
  EXPECT_EQ(d.Expand(QStringLiteral("<#Sum>"), c), d.Sum->GetSql());
}

TEST(XLRun, ParameterFunctions) {
  TDef d;
  TXLPointParamData pp;
  pp.AddParam(QStringLiteral("Firm"), TXLPointParamItem::pkValue)->Value = Variant(QStringLiteral("O'Neil"));
  TXLCallContext c = d.Context();
  // Only the address is kept, so pp must live as long as the calls made with c.
  c.PointParams = &pp;
  struct TCase {
    const char* Text;
    const char* Want;
  } cases[] = {
      {"<#ParSqlValue Empty Col 5 AND>", " AND Col = 5"},
      {"<#ParSqlValue Code Col 5 AND>", " AND Col = 7"},
      {"<#ParSqlValue Code>", ""},
      {"<#ParValue Empty 3>|<#ParValue Code>|<#Code>|<#Empty>", "3|7|7|NULL"},
      {"<#Firm>|<#ParValue Firm>", "'O''Neil'|'O''Neil'"},
      {"<#IsNullSqlValue Sum Code c 0 OR>", " OR c = 7"},
      {"<#IsNullValue Sum Empty 4>", "4"},
      {"<#GetPointName>", "'Point'"},
      {"<#NoSuchThing a b>", ""},
  };
  for (const TCase& t : cases) EXPECT_EQ(d.Expand(QString::fromUtf8(t.Text), c), QString::fromUtf8(t.Want)) << t.Text;
}

class XLRunDbTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(amb::test::OpenCurrentOnTest()); }
};

TEST_F(XLRunDbTest, AHostileFilterValueStaysOneLiteral) {
  TDef d;
  d.Name->Value = QStringLiteral("a' OR '1'='1'; SELECT 'x");
  d.Name->SetIsOn(true);
  const QString sql = d.Expand(QStringLiteral("SELECT count(*) FROM (VALUES ('a'),('b')) v(Nm) WHERE Nm = <#FltValue Name ''>"),
                               d.Context());
  TAmbQuery q;
  q.SQL().Assign({sql});
  RunQuery(&q, true);
  // Neither row equals the whole text, so the count is 0. If its quotes weren't doubled, the OR
  // part would act as SQL instead of data.
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
}

TEST_F(XLRunDbTest, DetailsFollowTheMasterWithNullForAMissingField) {
  TXLDataSetData sets;
  TXLDataSetItem* master = sets.AddDataSet(QStringLiteral("M"), QString());
  // The master is named "m" here but was added as "M"; the check on Details shows that the link is
  // found without regard to case.
  TXLDataSetItem* detail = sets.AddDataSet(QStringLiteral("D"), QStringLiteral("m"));
  ASSERT_EQ(master->Query()->Details.size(), 1u);
  master->Query()->SQL().Assign({QStringLiteral("SELECT * FROM (VALUES (1, 'a'), (2, 'b')) v(Id, Nm) ORDER BY Id")});
  // Set as SqlText, not SQL(), because the :names must be filled in anew from the master's current
  // row. Missing has no field in the master and becomes NULL.
  detail->Query()->SqlText = QStringLiteral("SELECT :Id * 10 AS X, :Missing::int IS NULL AS NoValue, ':Id' AS Txt");
  detail->Query()->ParamNames = XLParamReferences(detail->Query()->SqlText);
  master->Query()->Open();
  master->Query()->Next();
  // The master stands on its second row, Id = 2, hence X = 2 * 10 = 20. The detail is read right
  // after this call without being opened by the test.
  master->Query()->PositionDetails();
  TXLAmbQuery* q = detail->Query();
  EXPECT_EQ(q->FieldByName(QStringLiteral("X"))->AsInteger(), 20);
  EXPECT_TRUE(q->FieldByName(QStringLiteral("NoValue"))->AsBoolean());
  EXPECT_EQ(q->FieldByName(QStringLiteral("Txt"))->AsString(), QStringLiteral(":Id"));
}

TEST_F(XLRunDbTest, ResultFieldCallsAddOneCalculatedFieldPerName) {
  TDef d;
  TXLDataSetData sets;
  TXLDataSetItem* item = sets.AddDataSet(QStringLiteral("Q"), QString());
  TXLCallContext c = d.Context();
  c.Query = item;
  const QString sql = d.Expand(
      QStringLiteral("SELECT 1234.5 AS S, DATE '2024-03-05' AS D, 'Иванов Иван Петрович' AS F"
                     "<#Сумма_прописью S Words><#сумма_прописью S Words><#РубКоп S Words><#ФИО_Инициалы F Fio>"
                     "<#Месяц_прописью S>"),
      c);
  EXPECT_EQ(sql, QStringLiteral("SELECT 1234.5 AS S, DATE '2024-03-05' AS D, 'Иванов Иван Петрович' AS F"));
  // The first three calls all name the result Words and give one field, Fio is the second, and the
  // last call names no result and adds none. With the three columns of the query that makes five
  // fields. The calls themselves leave no text in the SQL.
  ASSERT_EQ(item->Funcs.Count(), 2);
  item->Query()->SQL().Assign({sql});
  item->Query()->Open();
  EXPECT_EQ(item->Query()->FieldCount(), 5);
  EXPECT_TRUE(item->Query()->FieldByName(QStringLiteral("Words"))->AsString().startsWith(QStringLiteral("Одна тысяча")));
  EXPECT_EQ(item->Query()->FieldByName(QStringLiteral("Fio"))->AsString(), QStringLiteral("Иванов И. П."));
  item->Query()->Close();
  item->Query()->Open();  // a second opening keeps the same fields
  EXPECT_EQ(item->Query()->FieldCount(), 5);
}

TEST(XLRun, TheEventerCanBeReplacedBeforeFirstUse) {
  struct TMine : TArmXlEventer {
    QString FilterSQL(TDBFlt*, const QString&, const QStringList&) override { return QStringLiteral("mine"); }
  };
  // Drops an eventer that an earlier test may have created, since the class below is consulted
  // only when a new one is made.
  FreeXLEventer();
  auto old = XLEventerClass;
  XLEventerClass = [] { return std::make_unique<TMine>(); };
  TDef d;
  // The override returns the bare condition; the word WHERE is added by its caller.
  EXPECT_EQ(d.Expand(QStringLiteral("<#FilterSQL>"), d.Context()), QStringLiteral("WHERE mine"));
  // The replacement object is freed before the old class is restored, so the next use creates an
  // eventer of the usual kind.
  FreeXLEventer();
  XLEventerClass = old;
}

}  // namespace
