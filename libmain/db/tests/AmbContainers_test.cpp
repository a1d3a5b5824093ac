/*
 * Checks the integer and double arrays, the integer list, the named items, component naming, the
 * variant helpers and the bookmark helpers by their visible results. Most tests build their
 * objects locally and need no database server; the last one fills an in-memory TDataSet and loads
 * its field values into an array. That test also replaces the global AmbHooks::ShowMessage to
 * collect messages, and puts the previous hook back before it goes on.
 */
#include "AmbContainers.h"
#include "AmbHooks.h"
#include <QtCore/QObject>
#include <gtest/gtest.h>

namespace {

TEST(AmbContainers, IntArrayGrowsByTheRuleAndChecksIndexes) {
  TIntArray a;
  std::vector<int> capacities;
  for (int i = 1; i <= 17; ++i) {
    a.Add(i);
    // Right after the fifth item the capacity is already 9, so a free slot exists before the next
    // Add. The steps between the sampled sizes are 4, 8 and 8.
    if (i == 1 || i == 5 || i == 9 || i == 17) capacities.push_back(a.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{5, 9, 17, 25}));
  try {
    // Seventeen items occupy indexes 0 to 16, so 17 is the first one out of range.
    a.GetItem(17);
    FAIL() << "no index error";
  } catch (const EIntArrError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ошибка индекса в IntArray"));
  }
  EXPECT_THROW(a.SetItem(-1, 0), EIntArrError);
  EXPECT_THROW(a.Delete(17), EIntArrError);
  a.SetCount(20);
  EXPECT_EQ(a.GetItem(19), 0);  // slots gained by growing hold 0

  TIntArray one;
  one.Add(7);
  // Deleting the last remaining item also gives up the storage, so the capacity falls back to 0.
  one.Delete(0);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.Capacity(), 0);

  TDoubleArray d;
  EXPECT_EQ(d.Add(1.5), 0);
  EXPECT_EQ(d.Add(2.5), 1);
  EXPECT_DOUBLE_EQ(d.GetItem(1), 2.5);
  try {
    d.SetItem(2, 0);
    FAIL() << "no index error";
  } catch (const EDoubleArrError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ошибка индекса в DoubleArray"));
  }
}

TEST(AmbContainers, IntArrayFindsEveryValueAfterSortingAndKeepsAbsoluteOrderUnsorted) {
  TIntArray a;
  a.AddValues({5, -3, 5, 1, -3, 9, 0, 5});
  a.Sort();
  EXPECT_TRUE(a.Sorted());
  // The values 5 and -3 occur more than once, so the test compares the value at the found index
  // and not the index itself.
  for (int v : {5, -3, 1, 9, 0}) EXPECT_EQ(a.GetItem(a.IndexOf(v)), v) << v;
  EXPECT_EQ(a.IndexOf(4), -1);
  a.Remove(5);
  EXPECT_TRUE(a.Sorted());  // deleting keeps the order
  // The 2 is appended after the 9, which breaks the ascending order and clears the flag.
  a.Add(2);
  EXPECT_FALSE(a.Sorted());

  TIntArray abs;
  abs.AddValues({-5, 3, -1, 4});
  // Passing true orders by absolute value, which puts -5 last. That is not ascending order by
  // value, so Sorted stays false, and IndexOf still has to find every item.
  abs.Sort(true);
  EXPECT_EQ(abs.GetCommaText(), QStringLiteral("-1,3,4,-5"));
  EXPECT_FALSE(abs.Sorted());
  for (int v : {-5, 3, -1, 4}) EXPECT_GE(abs.IndexOf(v), 0) << v;

  // FillIndex overwrites the four items with their own positions, which are ascending, so the
  // array counts as sorted again.
  abs.FillIndex();
  EXPECT_EQ(abs.GetCommaText(), QStringLiteral("0,1,2,3"));
  EXPECT_TRUE(abs.Sorted());
}

TEST(AmbContainers, CommaTextReadsTrimmedTokensAndEmptiesOnABadOne) {
  TIntArray a;
  // Blanks around the numbers are ignored, and the trailing comma adds no item.
  a.SetCommaText(QStringLiteral(" 1, 22 ,-3,"));
  EXPECT_EQ(a.GetCommaText(), QStringLiteral("1,22,-3"));
  EXPECT_THROW(a.SetCommaText(QStringLiteral("4,x,5")), EConvertError);
  // The 4 before the bad token is not kept either: a failed read leaves the array empty.
  EXPECT_EQ(a.Count(), 0);
  a.SetCommaText(QString());
  EXPECT_EQ(a.Count(), 0);

  TIntList l;
  EXPECT_EQ(l.Add(3), 0);
  // Unique is on by default, so a repeated value is refused with -1; once it is off, the same
  // value gets index 1.
  EXPECT_EQ(l.Add(3), -1);
  l.Unique = false;
  EXPECT_EQ(l.Add(3), 1);
  EXPECT_EQ(l.GetCommaText(), QStringLiteral("3,3"));
}

TEST(AmbContainers, NamesAndKeys) {
  TDataItem item;
  // The number is padded with zeros to ten digits.
  item.SetKeyNumber(7);
  EXPECT_EQ(item.Name, QStringLiteral("0000000007"));

  const auto exists = [](const QStringList& names) {
    // The list is captured by value because the returned function outlives the argument it was
    // made from.
    return [names](const QString& n) { return names.contains(n, Qt::CaseInsensitive); };
  };
  // The leading T is dropped, then X and X1 are found taken, which leaves X2. A name without that
  // letter is used whole.
  EXPECT_EQ(UniqueComponentName(exists({QStringLiteral("X"), QStringLiteral("X1")}), QStringLiteral("TX")), QStringLiteral("X2"));
  EXPECT_EQ(UniqueComponentName(exists({}), QStringLiteral("tGrid")), QStringLiteral("Grid"));
  EXPECT_EQ(UniqueComponentName(exists({}), QStringLiteral("Grid")), QStringLiteral("Grid"));
  EXPECT_EQ(UniqueComponentName(exists({}), QStringLiteral("Panel")), QStringLiteral("Panel"));
  // Without an owner there is nothing to check against, and the result is an empty name.
  EXPECT_EQ(UniqueComponentName(static_cast<const QObject*>(nullptr), QStringLiteral("TX")), QString());
  QObject owner;
  QObject child(&owner);
  child.setObjectName(QStringLiteral("button"));
  // The child "button" occupies "Button" although the case differs, so the number 1 is added.
  EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("TButton")), QStringLiteral("Button1"));

  TNumericItems totals;
  QObject label;
  totals.Add(QStringLiteral("Sum"))->Component = &label;
  totals.FindByName(QStringLiteral("SUM"))->Value = 5;
  EXPECT_EQ(totals.FindByComponent(&label)->Value, 5);
  totals.ResetValues();
  EXPECT_EQ(totals.GetItem(0)->Value, 0);
  EXPECT_EQ(totals.FindByName(QStringLiteral("none")), nullptr);

  std::bitset<256> set;
  set.set(200);
  EXPECT_TRUE(InSet(200, set));
  // A number beyond the 256 bits is answered with false, where bitset::test would throw.
  EXPECT_FALSE(InSet(300, set));
}

TEST(AmbContainers, VariantRoutines) {
  struct KindRow {
    Variant v;
    int kind;
    bool emptyOrZero;
  };
  // A byte is given kind 0 like an empty variant, yet its zero is still recognised. A real as
  // small as 1e-11 counts as zero, while a string of one blank does not count as empty.
  const KindRow rows[] = {
      {Variant(), 0, true},
      {Variant::Null(), 5, true},
      {Variant(0), 1, true},
      {Variant(std::int64_t(0)), 1, true},
      {Variant::OfInt(0, varSmallint), 1, true},
      {Variant(1e-11), 2, true},
      {Variant(0.5), 2, false},
      {Variant(Currency()), 2, true},
      {Variant(TDateTime()), 3, true},
      {Variant(QStringLiteral(" ")), 4, false},
      {Variant(QString()), 4, true},
      {Variant(false), 6, true},
      {Variant(true), 6, false},
      {Variant::OfInt(0, varByte), 0, true},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(VarKindOf(r.v), r.kind) << r.v.VarType();
    EXPECT_EQ(VarIsEmptyOrZero(r.v), r.emptyOrZero) << r.v.VarType();
  }
  Variant v;
  EmptyVarOfKind(v, 4);
  EXPECT_TRUE(VarsEqual(v, Variant(QString())));
  EmptyVarOfKind(v, 6);
  EXPECT_TRUE(VarsEqual(v, Variant(false)));
  EmptyVarOfKind(v, 3);
  // VarsEqual demands equal types, as the first row of the next table shows, so the empty value of
  // kind 3 is the integer 0 and not a date.
  EXPECT_TRUE(VarsEqual(v, Variant(0)));

  struct EqRow {
    Variant a, b;
    bool equal;
  };
  // Arrays are equal when their lengths and their elements are, and byte arrays are compared by
  // content.
  const EqRow eq[] = {
      {Variant(1), Variant(std::int64_t(1)), false},  // different types
      {Variant::Null(), Variant::Null(), true},
      {Variant::Array({Variant(1)}), Variant::Array({Variant(2)}), false},
      {Variant::Array({Variant(1), Variant(QStringLiteral("a"))}), Variant::Array({Variant(1), Variant(QStringLiteral("a"))}), true},
      {Variant::Array({Variant(1)}), Variant::Array({Variant(1), Variant(2)}), false},
      {Variant(QByteArray("abc")), Variant(QByteArray("abd")), false},
      {Variant(QByteArray("abc")), Variant(QByteArray("abc")), true},
      {Variant(2.5), Variant(2.5), true},
  };
  for (std::size_t i = 0; i < std::size(eq); ++i) EXPECT_EQ(VarsEqual(eq[i].a, eq[i].b), eq[i].equal) << "row " << i;
}

TEST(AmbContainers, IntArrayLoadsFieldValuesOfMarkedOrAllRowsAndKeepsThePosition) {
  TDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
  ds.FieldDefs().Add(QStringLiteral("Name"), ftString, 10);
  ds.Open();
  std::vector<TBookmark> marks;
  for (int id : {10, 20, 30}) {
    ds.AppendRecord({Variant(id), Variant(QStringLiteral("x"))});
    // The marks are put in front, so they run 30, 20, 10. The second load below follows this order
    // and not the order of the rows.
    marks.insert(marks.begin(), ds.GetBookmark());
  }
  ds.SetRecNo(2);
  TIntArray a;
  a.LoadFromField(&ds, QStringLiteral("id"));
  EXPECT_EQ(a.GetCommaText(), QStringLiteral("10,20,30"));
  a.LoadFromField(&ds, QStringLiteral("ID"), &marks);
  EXPECT_EQ(a.GetCommaText(), QStringLiteral("30,20,10"));
  EXPECT_EQ(ds.RecNo(), 2);

  QStringList shown;
  const auto previous = AmbHooks::ShowMessage;
  AmbHooks::ShowMessage = [&](const QString& m) { shown << m; };
  // Neither a text field nor an unknown one raises an error: both are reported through the hook,
  // and the array keeps its earlier values.
  a.LoadFromField(&ds, QStringLiteral("name"));
  a.LoadFromField(&ds, QStringLiteral("nosuch"));
  AmbHooks::ShowMessage = previous;
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Нецелый тип поля name"), QStringLiteral("Несуществующее поле nosuch")}));
  EXPECT_EQ(a.GetCommaText(), QStringLiteral("30,20,10"));

  const QString b = SaveBookmark(&ds);
  ds.First();
  RestoreBookmark(&ds, b);
  EXPECT_EQ(ds.RecNo(), 2);
  // The second row goes and the third takes its place, so RecNo is 2 again although the bookmark
  // no longer matches a row.
  ds.Delete();
  EXPECT_FALSE(BookmarkValid(&ds, b));
  RestoreBookmark(&ds, b);  // a row that is gone leaves the cursor where it is
  EXPECT_EQ(ds.RecNo(), 2);
}

}  // namespace
