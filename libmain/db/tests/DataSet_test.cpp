/*
 * Checks TDataSet against an in-memory set, a batched source and the objects that listen to a data
 * set. TMem fills a set that has no source, while TSourcedDataSet hands its TFakeSource to the set
 * in InternalOpen, so rows arrive only as the cursor or a search asks for them. TRecLink turns the
 * notices that pass from the data set through a TDataSource into lines of text, which lets a test
 * compare their order as well as their presence. Several tests run one long script on one set, so
 * their later steps depend on the cursor and state left by the earlier ones.
 */
#include "DataSet.h"
#include <gtest/gtest.h>

namespace {

// Yields Total rows "id;name" in batches and can be told to fail after some batches.
class TFakeSource : public TRecordSource {
public:
  explicit TFakeSource(int total) : FTotal(total) {}
  // Returns true while rows remain after this call. With 250 rows and 100 wanted, the calls add
  // 100, 100 and 50 rows, and the third returns false.
  bool FetchNext(TRecordStore& store, int wanted) override {
    ++Calls;
    // Calls is already counted here, so FailAfter(1) lets the first fetch through and breaks the
    // second. The throw comes before any append, so a failed fetch adds no partial batch. A
    // negative FFailAfter turns this off.
    if (FFailAfter >= 0 && Calls > FFailAfter) {
      FLost = true;
      throw EAmbError(QStringLiteral("сеть оборвалась"));
    }
    int n = 0;
    for (; n < wanted && FNext < FTotal; ++n, ++FNext) {
      // Ids start at 1 and follow the row order, so in an unfiltered set the id equals RecNo. The
      // batch tests rely on that.
      const QByteArray id = QByteArray::number(FNext + 1);
      const QByteArray name = "name" + QByteArray::number(FNext + 1);
      // The cells point into id and name, which live only until the end of this iteration.
      const TTextCell cells[] = {{id.constData(), int(id.size()), false}, {name.constData(), int(name.size()), false}};
      store.AppendTextRow(cells);
    }
    return FNext < FTotal;
  }
  bool Complete() const override { return FNext >= FTotal; }
  bool Lost() const override { return FLost; }
  QString LostMessage() const override { return QStringLiteral("Соединение потеряно"); }
  void FailAfter(int calls) { FFailAfter = calls; }
  // Loses the source between fetches without throwing, unlike FailAfter, which breaks inside one.
  void MarkLost() { FLost = true; }
  int Calls = 0;

private:
  int FTotal;
  // Zero-based number of the next row to give, which is also the count of rows given so far.
  int FNext = 0;
  int FFailAfter = -1;
  bool FLost = false;
};

// A data set over a fake source, as the query will be.
class TSourcedDataSet : public TDataSet {
public:
  explicit TSourcedDataSet(int total) : Source(total) {}
  // Source is a member of this class and is destroyed before the TDataSet base, so the set has to
  // be closed here, while the source it points to still exists.
  ~TSourcedDataSet() override { Close(); }
  TFakeSource Source;

protected:
  // The definitions are cleared first because this runs at each opening, and adding to the old
  // ones would double the columns. Reset(2) has to agree with the two definitions and with the two
  // cells FetchNext appends.
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add(QStringLiteral("id"), ftInteger);
    FieldDefs().Add(QStringLiteral("name"), ftString, 20);
    Store().Reset(2);
    SetRecordSource(&Source);
  }
};

// Records what a link hears, one line per call.
class TRecLink : public TDataLink {
public:
  std::vector<std::string> Log;
  void ActiveChanged() override { Log.push_back("active"); }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(int d) override { Log.push_back("scrolled " + std::to_string(d)); }
  // A null field is logged as "-", so a notice about no particular field can still be compared.
  void RecordChanged(TField* f) override { Log.push_back("record " + (f ? f->FieldName().toStdString() : std::string("-"))); }
  void LayoutChanged() override { Log.push_back("layout"); }
  void EditingChanged() override { Log.push_back("editing"); }
  // Position and count are joined by a plus: "inserted 100+100" is 100 rows from zero-based
  // position 100.
  void RowsInserted(int a, int n) override { Log.push_back("inserted " + std::to_string(a) + "+" + std::to_string(n)); }
  void RowsRemoved(int a, int n) override { Log.push_back("removed " + std::to_string(a) + "+" + std::to_string(n)); }
  void RowsChanged(int a, int n) override { Log.push_back("rowchanged " + std::to_string(a) + "+" + std::to_string(n)); }
};

// A memory data set of (id integer, name string, sum currency) with the given rows.
struct TMem {
  TDataSet ds;
  // A null name pointer becomes a null value, not an empty string; the Locate test needs that
  // difference.
  explicit TMem(std::initializer_list<std::tuple<int, const char*, double>> rows = {}) {
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Name"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Sum"), ftCurrency);
    ds.Open();
    for (const auto& [id, name, sum] : rows)
      ds.AppendRecord({Variant(id), name ? Variant(QString::fromUtf8(name)) : Variant::Null(), Variant(sum)});
    // Appending leaves the cursor on the newest row, so tests are given the set on its first one.
    ds.First();
  }
  // Collects the ids the cursor can reach, so rows hidden by a filter are left out. The walk moves
  // the cursor, which would post a modified record, so call it only when no edit is pending.
  std::vector<int> Ids() {
    std::vector<int> out;
    const TBookmark b = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(QStringLiteral("id"))->AsInteger());
    // An empty bookmark names no row, so there is nothing to return to.
    if (!b.isEmpty()) ds.GotoBookmark(b);
    ds.EnableControls();
    return out;
  }
};

// Reaching an edge row by Next is not yet Eof: the third row is current with Eof false, and only
// the next attempt to move sets it.
TEST(DataSet, CursorFollowsThePlatformsBofEofRules) {
  TMem m({{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
  TDataSet& ds = m.ds;
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Next();
  ds.Next();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Next();  // past the last: stays on it, at the end
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  // MoveBy answers with the distance really moved: from record 3 only two steps back are possible,
  // hence -2 and not -5.
  EXPECT_EQ(ds.MoveBy(-5), -2);
  EXPECT_TRUE(ds.Bof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("c"));
  ds.SetRecNo(2);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 2);
  ds.SetRecNo(0);  // before the first record: the first is current, RecNo answers 1
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(ds.Bof());
  ds.SetRecNo(9);  // beyond the count: nothing happens
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.RecordCount(), 3);

  // An empty set is at both ends at once, has record number 0, and reads its fields as null
  // instead of throwing.
  TMem empty;
  EXPECT_TRUE(empty.ds.Bof());
  EXPECT_TRUE(empty.ds.Eof());
  EXPECT_TRUE(empty.ds.IsEmpty());
  EXPECT_EQ(empty.ds.RecNo(), 0);
  EXPECT_TRUE(empty.ds.FieldByName(QStringLiteral("id"))->IsNull());
}

// The first column keeps its name and the later ones get a suffix after their own spelling.
// Without it, a lookup that ignores case could not tell the three apart.
TEST(DataSet, FieldsAreFoundIgnoringCaseAndDuplicateColumnsAreNumbered) {
  TDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("Name"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("name"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("NAME"), ftString, 10);
  ds.Open();
  ASSERT_EQ(ds.FieldCount(), 3);
  EXPECT_EQ(ds.Fields(1)->FieldName(), QStringLiteral("name_1"));
  EXPECT_EQ(ds.Fields(2)->FieldName(), QStringLiteral("NAME_2"));
  EXPECT_EQ(ds.FindField(QStringLiteral("nAmE_2")), ds.Fields(2));
  EXPECT_EQ(ds.FindField(QStringLiteral("absent")), nullptr);
  try {
    ds.FieldByName(QStringLiteral("Absent"));
    FAIL() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Поле 'Absent' не найдено"));
  }
  EXPECT_EQ(ds.Fields(0)->DisplayLabel(), QStringLiteral("Name"));
  ds.Fields(2)->SetIndex(0);
  EXPECT_EQ(ds.Fields(0)->FieldName(), QStringLiteral("NAME_2"));
  EXPECT_EQ(ds.Fields(0)->FieldNo(), 3);  // moving a field does not move its column
}

TEST(DataSet, EditingFiresEventsInOrderAndChecksStateAndFields) {
  TMem m({{1, "a", 10}});
  TDataSet& ds = m.ds;
  std::vector<std::string> events;
  // The name is captured by value because the parameter is gone once log returns; events is
  // captured by reference so that all handlers fill one list.
  auto log = [&](const char* name) { return [&events, name](TDataSet&) { events.push_back(name); }; };
  ds.BeforeEdit = log("BeforeEdit");
  ds.AfterEdit = log("AfterEdit");
  ds.BeforePost = log("BeforePost");
  ds.AfterPost = log("AfterPost");
  ds.BeforeInsert = log("BeforeInsert");
  // Runs between BeforeInsert and AfterInsert, when the new record already accepts values.
  ds.OnNewRecord = [&](TDataSet& d) {
    events.push_back("OnNewRecord");
    d.FieldByName(QStringLiteral("sum"))->SetAsCurrency(Currency::FromInt(5));
  };
  ds.AfterInsert = log("AfterInsert");
  ds.BeforeCancel = log("BeforeCancel");
  ds.AfterCancel = log("AfterCancel");
  ds.BeforeDelete = log("BeforeDelete");
  ds.AfterDelete = log("AfterDelete");

  TField* name = ds.FieldByName(QStringLiteral("name"));
  try {
    name->SetAsString(QStringLiteral("x"));
    FAIL() << "set outside edit state";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Dataset is not in edit mode."));
  }
  ds.Edit();
  name->SetAsString(QStringLiteral("changed"));
  // There is only one row, so the cursor has nowhere to go, yet the attempt to move still posts.
  ds.Next();  // moving posts a modified record
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(name->AsString(), QStringLiteral("changed"));

  ds.Insert();
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("sum"))->AsCurrency(), Currency::FromInt(5));
  ds.Cancel();  // the default from OnNewRecord alone leaves the record unmodified
  EXPECT_EQ(ds.RecordCount(), 1);

  ds.Append();
  ds.FieldByName(QStringLiteral("id"))->SetAsInteger(2);
  ds.Post();
  EXPECT_EQ(m.Ids(), (std::vector<int>{1, 2}));
  ds.First();
  ds.Delete();
  EXPECT_EQ(m.Ids(), (std::vector<int>{2}));
  // The first post comes from Next and the second from the explicit Post. The walks made by Ids
  // add no entries, since moving in browse state fires none of the logged events.
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeInsert",
                                              "OnNewRecord", "AfterInsert", "BeforeCancel", "AfterCancel",
                                              "BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost",
                                              "BeforeDelete", "AfterDelete"}));

  // The appended record has no name, so the required check stops Post, and Cancel drops the record
  // before the next case.
  ds.FieldByName(QStringLiteral("name"))->SetRequired(true);
  ds.Append();
  EXPECT_THROW(ds.Post(), EDatabaseError);
  ds.Cancel();
  // Read-only is a separate check from the state: Edit is allowed, and the assignment is what
  // throws.
  name->SetReadOnly(true);
  ds.Edit();
  EXPECT_THROW(name->SetAsString(QStringLiteral("y")), EDatabaseError);
  ds.Cancel();
}

TEST(DataSet, InsertGoesBeforeTheCurrentRecordAndAppendAtTheEnd) {
  TMem m({{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
  m.ds.SetRecNo(2);
  // The new record takes position 2 and pushes id 2 down to 3, which gives 1, 9, 2, 3 after the
  // post.
  m.ds.Insert();
  m.ds.FieldByName(QStringLiteral("id"))->SetAsInteger(9);
  m.ds.Post();
  EXPECT_EQ(m.ds.RecNo(), 2);
  EXPECT_EQ(m.Ids(), (std::vector<int>{1, 9, 2, 3}));
  m.ds.AppendRecord({Variant(8)});
  EXPECT_EQ(m.Ids(), (std::vector<int>{1, 9, 2, 3, 8}));
  m.ds.Last();
  m.ds.Delete();  // deleting the last record makes the new last one current
  EXPECT_EQ(m.ds.FieldByName(QStringLiteral("id"))->AsInteger(), 3);
}

TEST(DataSet, BookmarksStayWithTheirRowsThroughSortingAndDeletes) {
  TMem m({{3, "c", 0}, {1, "a", 0}, {2, "b", 0}});
  TDataSet& ds = m.ds;
  ds.SetRecNo(2);  // id 1
  const TBookmark b1 = ds.GetBookmark();
  ds.SetRecNo(3);  // id 2
  const TBookmark b2 = ds.GetBookmark();
  EXPECT_LT(ds.CompareBookmarks(b1, b2), 0);
  // Bookmarks compare by the present row order. Before the sort id 1 is second and id 2 third, so
  // the result is negative; afterwards id 2 is second and id 1 third, and the sign turns.
  ds.Store().SortRows({TSortKey{0, ftInteger}}, true);  // 3, 2, 1
  EXPECT_GT(ds.CompareBookmarks(b1, b2), 0);
  ds.GotoBookmark(b1);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 1);
  // Two empty bookmarks are equal, and an empty one sorts after a real one.
  EXPECT_EQ(ds.CompareBookmarks(TBookmark(), TBookmark()), 0);
  EXPECT_GT(ds.CompareBookmarks(TBookmark(), b1), 0);
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(b1));
  EXPECT_TRUE(ds.BookmarkValid(b2));
  try {
    ds.GotoBookmark(b1);
    FAIL() << "deleted row found";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" not found(RecordCount=2)"))) << e.Message().toStdString();
  }
}

TEST(DataSet, LocateMatchesKeysAndStaysPutWhenNothingMatches) {
  TMem m({{1, "Иванов", 10}, {2, "Петров", 20}, {3, "петров", 20}, {4, nullptr, 30}});
  TDataSet& ds = m.ds;
  struct Row {
    const char* fields;
    Variant keys;
    TLocateOptions options;
    int expectedId;  // 0: not found
  };
  // The first match in row order wins, so "ПЕТРОВ" without case finds id 2 and not 3. Several keys
  // must match in one row: "Петров" is in row 2 and the sum 30 in row 4, so that pair is not
  // found. An integer column accepts 4.0 as 4, and a null key finds the null name.
  const Row rows[] = {
      {"name", Variant(QStringLiteral("петров")), 0, 3},
      {"name", Variant(QStringLiteral("ПЕТРОВ")), loCaseInsensitive, 2},
      {"name", Variant(QStringLiteral("Пет")), loPartialKey, 2},
      {"name", Variant(QStringLiteral("Пет")), 0, 0},
      {"Name;Sum", Variant::Array({Variant(QStringLiteral("петров")), Variant(Currency::FromInt(20))}), 0, 3},
      {"name;sum", Variant::Array({Variant(QStringLiteral("Петров")), Variant(30)}), 0, 0},
      {"id", Variant(4), 0, 4},
      {"id", Variant(4.0), 0, 4},
      {"name", Variant::Null(), 0, 4},
  };
  for (const auto& r : rows) {
    // Each case starts from id 1, so a miss that moved the cursor would show up as another id
    // below.
    ds.First();
    const bool found = ds.Locate(QString::fromLatin1(r.fields), r.keys, r.options);
    EXPECT_EQ(found, r.expectedId != 0) << r.fields << " " << r.keys.ToString().toStdString();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), r.expectedId ? r.expectedId : 1) << r.fields;
  }
  const int here = ds.RecNo();
  EXPECT_TRUE(ds.Lookup(QStringLiteral("id"), Variant(2), QStringLiteral("name")) == Variant(QStringLiteral("Петров")));
  EXPECT_EQ(ds.RecNo(), here);  // Lookup does not move
  // An unknown field is an error, not a mere "not found".
  EXPECT_THROW(ds.Locate(QStringLiteral("nosuch"), Variant(1), 0), EDatabaseError);
}

TEST(DataSet, FilterHidesRowsAndAPostedRowThatFailsItLeaves) {
  TMem m({{1, "a", 10}, {2, "b", 20}, {3, "c", 30}, {4, "d", 40}});
  TDataSet& ds = m.ds;
  // The handler reads the row under test through the ordinary fields, so it needs no row number.
  ds.SetOnFilterRecord([](TDataSet& d, bool& accept) { accept = d.FieldByName(QStringLiteral("id"))->AsInteger() % 2 == 0; });
  ds.SetRecNo(2);  // id 2
  ds.SetFiltered(true);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 2);  // a passing current row stays
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(m.Ids(), (std::vector<int>{2, 4}));
  ds.Edit();
  ds.FieldByName(QStringLiteral("id"))->SetAsInteger(5);
  // Id 5 is odd, so the row leaves the view on posting but stays in the store: it is back in
  // second place once the filter is off.
  ds.Post();
  EXPECT_EQ(m.Ids(), (std::vector<int>{4}));
  ds.Append();
  ds.FieldByName(QStringLiteral("id"))->SetAsInteger(6);
  ds.Post();
  EXPECT_EQ(m.Ids(), (std::vector<int>{4, 6}));
  EXPECT_FALSE(ds.Locate(QStringLiteral("id"), Variant(3), 0));  // filtered out rows are not found
  ds.SetFiltered(false);
  EXPECT_EQ(m.Ids(), (std::vector<int>{1, 5, 3, 4, 6}));
}

TEST(DataSet, CalculatedFieldsAreComputedForTheRowBeingRead) {
  TMem m({{1, "a", 10}, {2, "b", 20}});
  TDataSet& ds = m.ds;
  // The field is created while the set is closed, and the rows are appended again after the
  // reopening.
  ds.Close();
  TField* twice = ds.CreateField(QStringLiteral("Twice"), ftCurrency, 0, fkCalculated);
  int calls = 0;
  ds.OnCalcFields = [&](TDataSet& d) {
    ++calls;
    d.FieldByName(QStringLiteral("twice"))->SetAsCurrency(d.FieldByName(QStringLiteral("sum"))->AsCurrency() * 2);
  };
  ds.Open();
  ds.AppendRecord({Variant(1), Variant(QStringLiteral("a")), Variant(10)});
  ds.AppendRecord({Variant(2), Variant(QStringLiteral("b")), Variant(20)});
  EXPECT_EQ(ds.FieldCount(), 4);
  EXPECT_EQ(ds.Fields(3), twice);  // default data fields come first
  ds.First();
  EXPECT_EQ(twice->AsCurrency(), Currency::FromInt(20));
  {
    // The scope takes a zero-based row, so 1 is the second record, with sum 20 and a doubled value
    // of 40. When it ends, reading returns to the first record and 20.
    TActiveRowScope row(ds, 1);
    EXPECT_EQ(twice->AsCurrency(), Currency::FromInt(40));
  }
  EXPECT_EQ(twice->AsCurrency(), Currency::FromInt(20));
  ds.Edit();
  // The calculation sees the value not yet posted: 7 gives 14 before any Post.
  ds.FieldByName(QStringLiteral("sum"))->SetAsInteger(7);
  EXPECT_EQ(twice->AsCurrency(), Currency::FromInt(14));
  ds.Cancel();
  EXPECT_THROW(twice->SetAsInteger(1), EDatabaseError);
  // Only the fact of a call is checked, so the number of recalculations may change without
  // breaking this test.
  EXPECT_GT(calls, 0);
}

TEST(DataSet, TextsFollowFormatsAndGetTextHandlers) {
  TMem m({{1, "a", 1234.5}});
  TField* sum = m.ds.FieldByName(QStringLiteral("sum"));
  // One value has three texts: AsString gives the bare number, Text fixes two decimals without
  // grouping, and DisplayText adds no-break spaces between thousands and the currency sign.
  EXPECT_EQ(sum->AsString(), QStringLiteral("1234,5"));
  EXPECT_EQ(sum->Text(), QStringLiteral("1234,50"));
  EXPECT_EQ(sum->DisplayText(), QStringLiteral("1\u00a0234,50 р."));
  sum->SetDisplayFormat(QStringLiteral("#,##0.00"));
  EXPECT_EQ(sum->DisplayText(), QStringLiteral("1\u00a0234,50"));
  // The handler replaces DisplayText, while AsString and DefaultText do not pass through it. That
  // lets the handler build on AsString without calling itself.
  sum->OnGetText = [](TField& f, QString& text, bool display) { text = display ? f.AsString() + QStringLiteral("!") : QString(); };
  EXPECT_EQ(sum->DisplayText(), QStringLiteral("1234,5!"));
  EXPECT_EQ(sum->DefaultText(true), QStringLiteral("1\u00a0234,50"));
  m.ds.Edit();
  m.ds.FieldByName(QStringLiteral("id"))->SetAsString(QString());  // an empty text clears a number
  EXPECT_TRUE(m.ds.FieldByName(QStringLiteral("id"))->IsNull());
  // Unlike a number, a string field keeps an empty text as a value.
  m.ds.FieldByName(QStringLiteral("name"))->SetAsString(QString());
  EXPECT_FALSE(m.ds.FieldByName(QStringLiteral("name"))->IsNull());
  m.ds.Cancel();
}

TEST(DataSet, LinksHearRowsAndScrollsAndOneChangeAfterEnablingControls) {
  TMem m({{1, "a", 0}, {2, "b", 0}});
  TDataSource src(&m.ds);
  TRecLink link;
  link.SetDataSource(&src);
  link.Log.clear();
  m.ds.Next();
  m.ds.Edit();
  m.ds.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("z"));
  m.ds.Post();
  m.ds.Insert();
  m.ds.Cancel();
  m.ds.Delete();
  // Positions are zero-based. Next gives "scrolled 1"; Edit, the assignment and Post give the next
  // four. Insert announces the new row at 1 and Cancel removes it again, each ending with
  // "scrolled 0". Delete then takes the current row at 1 in the last two.
  EXPECT_EQ(link.Log, (std::vector<std::string>{"scrolled 1", "editing", "record Name", "editing", "rowchanged 1+1",
                                                "inserted 1+1", "editing", "scrolled 0", "editing", "removed 1+1",
                                                "scrolled 0", "removed 1+1", "scrolled 0"}));
  link.Log.clear();
  // Disabling is counted: after two calls the first EnableControls stays silent, and only the
  // second sends a single "changed" in place of all that happened between.
  m.ds.DisableControls();
  m.ds.DisableControls();
  m.ds.AppendRecord({Variant(5)});
  m.ds.First();
  m.ds.EnableControls();
  EXPECT_TRUE(link.Log.empty());
  m.ds.EnableControls();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"changed"}));
  EXPECT_FALSE(m.ds.ControlsDisabled());

  link.Log.clear();
  src.SetEnabled(false);
  EXPECT_FALSE(link.Active());
  // A disabled source passes nothing on, so this move is missing from the log; only switching off
  // and on is heard, each as "active".
  m.ds.Next();
  src.SetEnabled(true);
  EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "active"}));
}

TEST(DataSet, FreedSourceAndDataSetLeaveLinksSafe) {
  TRecLink link;
  {
    auto ds = std::make_unique<TMem>(std::initializer_list<std::tuple<int, const char*, double>>{{1, "a", 0}});
    TDataSource src(&ds->ds);
    link.SetDataSource(&src);
    EXPECT_TRUE(link.Active());
    // The data set goes first while the source still lives, and the source follows at the end of
    // the block. The link outlives both, so each must clear the pointer that leads to it.
    ds.reset();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.DataSet(), nullptr);
  }
  EXPECT_EQ(link.DataSource(), nullptr);
}

TEST(DataSet, BatchedSourceIsReadAsTheCursorNeedsIt) {
  TSourcedDataSet ds(250);
  ds.SetFetchBatchSize(100);
  TDataSource src(&ds);
  TRecLink link;
  link.SetDataSource(&src);
  ds.Open();
  EXPECT_EQ(ds.RowCount(), 100);
  EXPECT_TRUE(ds.CanFetchMore());
  // Record 100 is the last one of the first batch, so the next step has to fetch.
  ds.SetRecNo(100);
  link.Log.clear();
  ds.Next();  // crosses into the second batch
  EXPECT_EQ(ds.RecNo(), 101);
  EXPECT_EQ(ds.RowCount(), 200);
  // The new rows are announced before the scroll, so a listener knows of row 101 by the time the
  // cursor stands on it.
  EXPECT_EQ(link.Log.front(), "inserted 100+100");
  EXPECT_EQ(ds.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("name101"));
  EXPECT_TRUE(ds.Locate(QStringLiteral("id"), Variant(250), 0));
  EXPECT_FALSE(ds.CanFetchMore());
  EXPECT_EQ(ds.RecordCount(), 250);

  // Last, RecordCount and a failing Locate each get a fresh set, because each must read the source
  // to its end by itself.
  TSourcedDataSet last(250);
  last.Open();
  last.Last();
  EXPECT_EQ(last.RecNo(), 250);
  TSourcedDataSet count(250);
  count.Open();
  EXPECT_EQ(count.RecordCount(), 250);
  TSourcedDataSet locate(250);
  locate.Open();
  EXPECT_FALSE(locate.Locate(QStringLiteral("name"), Variant(QStringLiteral("none")), 0));
  EXPECT_FALSE(locate.CanFetchMore());
  // The search went through all 250 rows, yet the cursor is back where it began.
  EXPECT_EQ(locate.RecNo(), 1);
}

TEST(DataSet, LostSourceKeepsItsRowsAndRaisesWhenAskedForMore) {
  TSourcedDataSet ds(250);
  ds.SetFetchBatchSize(100);
  ds.Open();
  ds.Source.MarkLost();
  EXPECT_TRUE(ds.Incomplete());
  EXPECT_FALSE(ds.CanFetchMore());
  EXPECT_EQ(ds.RowCount(), 100);
  ds.SetRecNo(100);
  ds.Next();  // nothing more is fetched silently: the cursor stays at the end of what it has
  EXPECT_TRUE(ds.Eof());
  try {
    // The count cannot be known without the unread rows, so this raises the source's own
    // LostMessage where Next quietly stopped.
    ds.RecordCount();
    FAIL() << "no exception";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Соединение потеряно"));
  }
  EXPECT_THROW(ds.Last(), EAmbError);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 100);

  TSourcedDataSet failing(250);
  failing.SetFetchBatchSize(100);
  // Opening uses the one good fetch. Locate needs id 200 from the second batch, meets the throw,
  // and the set still holds its first 100 rows.
  failing.Source.FailAfter(1);
  failing.Open();
  EXPECT_THROW(failing.Locate(QStringLiteral("id"), Variant(200), 0), EAmbError);
  EXPECT_TRUE(failing.Incomplete());
  EXPECT_EQ(failing.RowCount(), 100);
}

// A detail that counts what its master tells it.
class TDetail : public TDataSet {
public:
  int Changes = 0, Disabled = 0;

protected:
  void MasterChanged() override { ++Changes; }
  void MasterDisabled() override { ++Disabled; }
};

TEST(DataSet, DetailHearsItsMasterScrollAndClose) {
  TMem master({{1, "a", 0}, {2, "b", 0}});
  TDataSource src(&master.ds);
  TDetail detail;
  detail.FieldDefs().Add(QStringLiteral("x"), ftInteger);
  detail.Open();
  detail.SetDataSource(&src);
  // Attaching the master may itself be counted, so later checks are relative to this value.
  const int start = detail.Changes;
  master.ds.Next();
  EXPECT_EQ(detail.Changes, start + 1);
  master.ds.Edit();
  master.ds.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("x"));
  EXPECT_EQ(detail.Changes, start + 1);  // not while the master edits
  // The change held back during editing is delivered by the post, though the cursor has not moved.
  master.ds.Post();
  EXPECT_EQ(detail.Changes, start + 2);
  master.ds.Close();
  EXPECT_EQ(detail.Disabled, 1);
  // The source leads back to the master itself, so accepting it would make the set its own master.
  EXPECT_THROW(master.ds.SetDataSource(&src), EDatabaseError);
}

}  // namespace

// A source that one handler takes off the data set hears nothing more of that notice: a window
// rebuilding its field texts frees the sources of the old ones while the others are told.
TEST(DataSet, ASourceRemovedByAnotherHandlerIsNotCalled) {
  TMem m({{1, "a", 10}});
  auto first = std::make_unique<TDataSource>(&m.ds);
  auto second = std::make_unique<TDataSource>(&m.ds);
  int heard = 0;
  first->OnStateChange = [&](TDataSource&) { second.reset(); };
  second->OnStateChange = [&](TDataSource&) { ++heard; };
  m.ds.Close();
  EXPECT_EQ(heard, 0);
  // Shows that the first handler did run, so the zero above does not merely mean that no notice
  // was sent.
  EXPECT_FALSE(second);
}
