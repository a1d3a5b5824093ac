/*
 * Checks how a report definition, meaning its queries, filters and parameters, travels between the
 * collections of TXLObject and the XLReport tables of a test database. A test usually creates a
 * header row, gives its ID to SetHdrCode, fills or loads the collections, saves, and then reads
 * the tables with plain SQL so that the result does not depend on the loading code. Parent links
 * are the delicate part, since items refer to one another by temporary IDs until a save gives them
 * database ones. Parameter conversion, filter fields and naming rules are covered as well.
 */
#include "XLDemoDefinition.h"
#include "XLObject.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltDef.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GuiTest.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

using xltest::Scalar;

// A separate header per test keeps its rows apart from the others, because the definition rows are
// selected by HdrCode.
int NewHeader(const QString& Name) {
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name) VALUES ('test', :name) RETURNING ID")});
  q.SetParamValue(QStringLiteral("name"), Variant(Name));
  RunQuery(&q, true);
  return q.Fields(0)->AsInteger();
}

// The stored tree as "Ord:Name:parent's name" lines, and the identifiers.
struct TStored {
  // Both lists run in parallel: Ids[i] belongs to the row shown in Lines[i].
  QStringList Lines;
  QList<int> Ids;
};
// Works for both tree tables; the name column is a parameter because queries keep it in AliasName
// and filters in Name. Table and column names cannot be bound as query parameters, so they are put
// into the text.
TStored StoredTree(const QString& Table, const QString& NameCol, int Hdr) {
  TAmbQuery q;
  // The left join keeps rows without a parent, whose last part is then empty: "0:Grp:" for a root
  // and "1:Item:Grp" for its child.
  q.SQL().Assign({QStringLiteral("SELECT c.ID, c.Ord, c.%1 AS nm, p.%1 AS parent FROM %2 c LEFT JOIN %2 p ON p.ID = c.ParentID")
                      .arg(NameCol, Table),
                  QStringLiteral("WHERE c.HdrCode = %1 ORDER BY c.Ord").arg(Hdr)});
  RunQuery(&q, true);
  TStored s;
  for (q.First(); !q.Eof(); q.Next()) {
    // The three values are substituted in one call, so a percent sign inside a name is not taken
    // for a placeholder.
    s.Lines << QStringLiteral("%1:%2:%3").arg(q.Fields(1)->AsString(), q.Fields(2)->AsString(), q.Fields(3)->AsString());
    s.Ids << q.Fields(0)->AsInteger();
  }
  return s;
}

class XLObjectTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(amb::test::OpenCurrentOnTest()); }

  // A report with a master/detail pair, a group filter holding a field, and two parameters.
  void Fill(TXLObject& X) {
    // AddItem hands out an ID at once, so a child can name its parent before anything is stored.
    // Parents are added ahead of their children and get the lower Ord.
    auto* grp = static_cast<TXLQueryItem*>(X.Queries.AddItem());
    grp->Name = QStringLiteral("Grp");
    grp->RangeName = QStringLiteral("Groups");
    grp->Ord = 0;
    grp->Lines = {QStringLiteral("SELECT 1 AS GrpId")};
    auto* item = static_cast<TXLQueryItem*>(X.Queries.AddItem());
    item->Name = QStringLiteral("Item");
    // The master is named by alias while the tree uses ParentID, so the two have to point to the
    // same query.
    item->MasterAlias = QStringLiteral("Grp");
    item->ParentID = grp->ID;
    item->Ord = 1;
    auto* look = static_cast<TXLFltItem*>(X.Filters.AddItem());
    look->Name = QStringLiteral("Look");
    look->FltType = 14;
    look->Ord = 0;
    auto* sum = static_cast<TXLFltItem*>(X.Filters.AddItem());
    sum->Name = QStringLiteral("Sum");
    sum->FltType = 6;
    sum->FieldName = QStringLiteral("Amount");
    sum->ParentID = look->ID;
    sum->Ord = 1;
    auto* title = static_cast<TXLParamItem*>(X.Params.AddItem());
    title->Name = QStringLiteral("Title");
    title->DefValue = QStringLiteral("Остатки");
    title->Ord = 0;
    auto* dt = static_cast<TXLParamItem*>(X.Params.AddItem());
    dt->Name = QStringLiteral("OnDate");
    dt->ParType = 1;
    dt->DefValue = QStringLiteral("31.12.2008");
    dt->Ord = 1;
  }
};

TEST_F(XLObjectTest, SavingTwiceGivesTheSameTreeWithNewIdentifiers) {
  const int hdr = NewHeader(QStringLiteral("Дерево"));
  {
    // Confined to a block so that the definition is loaded below into a different object, with
    // nothing carried over in memory.
    TXLObject x;
    x.SetHdrCode(hdr);
    Fill(x);
    ASSERT_TRUE(x.SaveDefinition());
  }
  const TStored q1 = StoredTree(QStringLiteral("XLReportQry"), QStringLiteral("AliasName"), hdr);
  const TStored f1 = StoredTree(QStringLiteral("XLReportFlt"), QStringLiteral("Name"), hdr);
  EXPECT_EQ(q1.Lines, QStringList({QStringLiteral("0:Grp:"), QStringLiteral("1:Item:Grp")}));
  EXPECT_EQ(f1.Lines, QStringList({QStringLiteral("0:Look:"), QStringLiteral("1:Sum:Look")}));

  TXLObject y;
  y.SetHdrCode(hdr);
  ASSERT_TRUE(y.LoadDefinition());
  ASSERT_EQ(y.Queries.Count(), 2);
  // After loading, ParentID holds the database ID of the parent row, no longer the small number
  // given by AddItem.
  EXPECT_EQ(y.Queries.Query(1)->ParentID, q1.Ids[0]);
  EXPECT_EQ(y.Queries.Query(0)->Lines, QStringList{QStringLiteral("SELECT 1 AS GrpId")});
  ASSERT_EQ(y.Filters.Count(), 2);
  ASSERT_TRUE(y.Filters.Flt(1)->Field);
  // The filter tree is rebuilt between the live fields too, not just between the items.
  EXPECT_EQ(y.Filters.Flt(1)->Field->ParentField(), y.Filters.Flt(0)->Field);
  ASSERT_EQ(y.Params.Count(), 2);
  ASSERT_TRUE(y.SaveDefinition());

  const TStored q2 = StoredTree(QStringLiteral("XLReportQry"), QStringLiteral("AliasName"), hdr);
  const TStored f2 = StoredTree(QStringLiteral("XLReportFlt"), QStringLiteral("Name"), hdr);
  EXPECT_EQ(q2.Lines, q1.Lines);
  EXPECT_EQ(f2.Lines, f1.Lines);
  // Saving replaces the rows and does not update them, so no ID of the first save may come back.
  // Code that holds on to a row ID must take the new one, which the item offers in SavedID.
  for (int id : q2.Ids) EXPECT_FALSE(q1.Ids.contains(id));
  EXPECT_EQ(y.Queries.Query(1)->SavedID, q2.Ids[1]);
  // Still two parameters and not four: the old rows went away with the second save.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportPar WHERE HdrCode=%1").arg(hdr)), 2);
}

TEST_F(XLObjectTest, ASaveFailingHalfWayLeavesTheOldRows) {
  const int hdr = NewHeader(QStringLiteral("Откат"));
  TXLObject x;
  x.SetHdrCode(hdr);
  Fill(x);
  // A good save first, to have rows that the failing one could damage.
  ASSERT_TRUE(x.SaveDefinition());
  const TStored before = StoredTree(QStringLiteral("XLReportQry"), QStringLiteral("AliasName"), hdr);
  // The queries and the filter are written, then a parameter name too long for its column fails.
  auto* bad = static_cast<TXLParamItem*>(x.Params.AddItem());
  bad->Name = QString(300, QLatin1Char('x'));
  bad->Ord = 2;
  // If part of the failed save survived, this new alias would show up in the stored tree.
  x.Queries.Query(0)->Name = QStringLiteral("Changed");
  EXPECT_ANY_THROW(x.SaveDefinition());
  const TStored after = StoredTree(QStringLiteral("XLReportQry"), QStringLiteral("AliasName"), hdr);
  EXPECT_EQ(after.Lines, before.Lines);
  // Equal IDs prove that the original rows are still there. Lines alone would also match rows
  // deleted and written again.
  EXPECT_EQ(after.Ids, before.Ids);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM XLReportPar WHERE HdrCode=%1").arg(hdr)), 2);
  // The connection is usable afterwards.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT 7")), 7);
}

TEST_F(XLObjectTest, ParameterValuesByType) {
  struct TCase {
    int Type;
    const char* Text;
    Variant Expected;
  };
  // Text that cannot be converted gives an empty value for types 1 and 3 but 0 for type 2, so a
  // bad whole number looks the same as an entered zero. Type 0 passes the text through.
  const TCase cases[] = {
      {1, "31.12.2008", Variant(TDateTime::EncodeDate(2008, 12, 31))},
      {1, "нет даты", Variant()},
      {2, "12", Variant(12)},
      {2, "двенадцать", Variant(0)},
      {3, "1.5", Variant(1.5)},
      {3, "x", Variant()},
      {4, "1", Variant(true)},
      {4, "0", Variant(false)},
      {0, "текст", Variant(QStringLiteral("текст"))},
  };
  for (const TCase& c : cases) {
    TXLParamItem p;
    p.ParType = c.Type;
    p.DefValue = QString::fromUtf8(c.Text);
    p.MakeValue();
    // The second half accepts two empty values without relying on how Variant compares them.
    EXPECT_TRUE(p.Value == c.Expected || (p.Value.IsEmpty() && c.Expected.IsEmpty())) << c.Type << " " << c.Text;
  }
}

TEST_F(XLObjectTest, FilterRowsMakeTheirFields) {
  const int hdr = NewHeader(QStringLiteral("Фильтр"));
  TAmbQuery q;
  // The rows are written directly, which allows combinations that the collections might not
  // produce: a blank RegName, NULL options and a type that has no field.
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportFlt (HdrCode, Ord, Name, Title, FieldName, FltType, ToSql, Required, RegName, Options) VALUES"),
                  QStringLiteral("(%1, 0, 'Qty', 'Количество', 'qty', 4, 1, 1, ' ', 'UsrIsOn=1'),").arg(hdr),
                  QStringLiteral("(%1, 1, 'Odd', 'Нет такого', 'x', 18, 1, 0, NULL, NULL),").arg(hdr),
                  QStringLiteral("(%1, 2, 'Dt', 'Дата', 'dt', 1, 1, 0, NULL, 'WithTime=0')").arg(hdr)});
  RunQuery(&q, false);
  TXLObject x;
  x.SetHdrCode(hdr);
  ASSERT_TRUE(x.LoadDefinition());
  ASSERT_EQ(x.Filters.Count(), 3);
  TFltField* qty = x.Filters.Flt(0)->Field;
  ASSERT_TRUE(qty);
  // A RegName of one space does not count as a registered field; the class still comes from
  // FltType.
  EXPECT_STREQ(qty->metaObject()->className(), "TFltInteger");
  EXPECT_EQ(qty->FieldName, QStringLiteral("qty"));
  // A type without a field class leaves Field null but keeps the item, so code walking the filters
  // has to check the pointer.
  EXPECT_EQ(x.Filters.Flt(1)->Field, nullptr);
  // A date range starts on the current month.
  auto* dt = qobject_cast<TFltNumeric*>(x.Filters.Flt(2)->Field);
  ASSERT_TRUE(dt);
  // The last day is found by stepping to the next month and one day back, which suits months of
  // any length: from 1 February 2024 it gives 1 March, then 29 February.
  const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  EXPECT_EQ(dt->MinValue(), TDateTime::FromDate(first).Value());
  EXPECT_EQ(dt->MaxValue(), TDateTime::FromDate(first.addMonths(1).addDays(-1)).Value());

  qty->SetIsOn(false);
  // A required filter that is switched off yields a message with its title, not its name. An empty
  // string means there is nothing to complain about.
  EXPECT_EQ(x.Filters.CheckRequiredField(), QStringLiteral("Поле \"Количество\" должно быть включено"));
  qty->SetIsOn(true);
  EXPECT_EQ(x.Filters.CheckRequiredField(), QString());
}

TEST_F(XLObjectTest, FilterOptionsAndRegisteredFieldsSurviveASave) {
  const int hdr = NewHeader(QStringLiteral("Опции"));
  // The group set here is the section under which the next definition is registered; the filter
  // below refers to it by the same section and name.
  FltDefList().CurrentGroup = QStringLiteral("Склад");
  AddFltDef(FltDefList(), QStringLiteral("Остаток"), QStringLiteral("Rest"), QStringLiteral("Rest"))->SetFieldClass(QStringLiteral("TFltRealSimple"));
  {
    TXLObject x;
    x.SetHdrCode(hdr);
    auto* s = static_cast<TXLFltItem*>(x.Filters.AddItem());
    s->Name = QStringLiteral("Code");
    s->Title = QStringLiteral("Код");
    s->FieldName = QStringLiteral("code");
    s->FltType = 0;
    // Options are name=value lines. The quotes in ChoiceStrings protect the comma, so the value
    // splits into "один, два" and "три", two choices and not three.
    s->Lines = {QStringLiteral("MaxLength=12"), QStringLiteral("Separator=;"), QStringLiteral("UsrIsOn=0"),
                QStringLiteral("ChoiceStrings=\"один, два\",три")};
    auto* reg = static_cast<TXLFltItem*>(x.Filters.AddItem());
    reg->Name = QStringLiteral("Rest");
    reg->Title = QStringLiteral("Остаток на складе");
    reg->FieldName = QStringLiteral("rest");
    // No FltType is set: the class comes from the registered definition, while title and field
    // name come from the row. That is why "Остаток на складе" is expected later and not the
    // registered "Остаток".
    reg->RegSection = QStringLiteral("Склад");
    reg->RegName = QStringLiteral("Rest");
    reg->Ord = 1;
    ASSERT_TRUE(x.SaveDefinition());
  }
  TXLObject y;
  y.SetHdrCode(hdr);
  ASSERT_TRUE(y.LoadDefinition());
  auto* code = qobject_cast<TFltString*>(y.Filters.Flt(0)->Field);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->MaxLength, 12);
  EXPECT_EQ(code->Separator, QStringLiteral(";"));
  EXPECT_FALSE(code->UsrIsOn);
  EXPECT_EQ(code->ChoiceList, QStringList({QStringLiteral("один, два"), QStringLiteral("три")}));
  // Saved again from the live field, the options stay.
  ASSERT_TRUE(y.SaveDefinition());
  // A third object is needed because y still holds its fields in memory; z shows what the second
  // save really wrote.
  TXLObject z;
  z.SetHdrCode(hdr);
  ASSERT_TRUE(z.LoadDefinition());
  auto* again = qobject_cast<TFltString*>(z.Filters.Flt(0)->Field);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->MaxLength, 12);
  EXPECT_EQ(again->ChoiceList.size(), 2);
  TFltField* rest = z.Filters.Flt(1)->Field;
  ASSERT_TRUE(rest);
  EXPECT_STREQ(rest->metaObject()->className(), "TFltRealSimple");
  EXPECT_EQ(rest->Title, QStringLiteral("Остаток на складе"));
  EXPECT_EQ(rest->FieldName, QStringLiteral("rest"));
}

TEST_F(XLObjectTest, LinkTableKeepsTableNamesInLowerCase) {
  TAmbQuery q;
  // The names go in with mixed case and are looked up in lower case in all three columns, so one
  // column left unchanged would make the count 0.
  q.SQL().Assign({QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, SrcHTbl) VALUES ('UsrList', 5, 'XLReportHdr', 9, 'SmHdr')")});
  RunQuery(&q, false);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl WHERE SrcTbl = 'usrlist' AND DstTbl = 'xlreporthdr' AND SrcHTbl = 'smhdr'")), 1);
}

TEST_F(XLObjectTest, NamesOfTheCollections) {
  TXLObject x;
  auto* a = x.Queries.AddItem();
  a->Name = QStringLiteral("Data");
  auto* b = x.Queries.AddItem();
  b->Name = QStringLiteral("Data1");
  EXPECT_EQ(a->ID, 1);
  EXPECT_EQ(b->ID, 2);
  // Names are compared without regard to case. "data" meets "Data" and "data1" meets "Data1", so
  // the first free number is 2; the spelling asked for is kept.
  EXPECT_EQ(x.Queries.UniqueName(QStringLiteral("data")), QStringLiteral("data2"));
  EXPECT_EQ(x.Queries.UniqueName(QStringLiteral("Other")), QStringLiteral("Other"));
  EXPECT_EQ(x.Queries.ItemByName(QStringLiteral("DATA1")), b);
  EXPECT_EQ(x.Queries.FindById(3), nullptr);
  // Reserved names are matched without regard to case too, and they include Cyrillic ones.
  EXPECT_TRUE(x.Queries.IsReservedName(QStringLiteral("filtersql")));
  EXPECT_TRUE(x.Queries.IsReservedName(QStringLiteral("Сумма_прописью")));
  EXPECT_FALSE(x.Queries.IsReservedName(QStringLiteral("Data")));
  // Adding or removing a template function changes this count, so the number has to be updated
  // with the list.
  EXPECT_EQ(XLTemplateFunctionNames().size(), 28);
  EXPECT_TRUE(XLReportTablesExist());
}

}  // namespace
