#include "AmbHooks.h"
#include "MTable.h"
#include "TextCodec.h"
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table (Id integer, Name string(40), Sum currency) with the given rows.
struct TTable {
  TMTable t;
  explicit TTable(std::initializer_list<std::tuple<int, const char*, double>> rows = {}) {
    t.CreateField(QStringLiteral("Id"), ftInteger);
    t.CreateField(QStringLiteral("Name"), ftString, 40);
    t.CreateField(QStringLiteral("Sum"), ftCurrency);
    t.Open();
    for (const auto& [id, name, sum] : rows)
      t.AppendRecord({Variant(id), name ? Variant(QString::fromUtf8(name)) : Variant::Null(), Variant(sum)});
    t.First();
  }
  TField* F(const char* name) { return t.FieldByName(QString::fromLatin1(name)); }
  std::vector<int> Ids() {
    std::vector<int> out;
    for (int row = 0; row < t.RowCount(); ++row) {
      TActiveRowScope scope(t, row);
      out.push_back(F("id")->AsInteger());
    }
    return out;
  }
};

std::string Csv(TMTable& t, int options = mcsvDataFields) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(t.SaveToCsvStream(buf, options, 0));
  return TTextCodec::Win1251().Decode(buf.data()).toStdString();
}

void LoadCsv(TMTable& t, const QString& text) {
  QByteArray bytes = TTextCodec::Win1251().Encode(text);
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  t.LoadFromCsvStream(buf, 0);
}

std::string CsvError(TMTable& t, const QString& text) {
  try {
    LoadCsv(t, text);
  } catch (const EMTableError& e) {
    return e.Message().toStdString();
  }
  return "no error";
}

TEST(MTable, SortKeepsRecordOrderForEqualKeysAndReversesItWhenDescending) {
  TTable tab({{1, "b", 0}, {2, "a", 0}, {3, "b", 0}, {4, "A", 0}, {5, nullptr, 0}, {6, "a", 0}});
  TMTable& t = tab.t;
  t.SetRecNo(3);
  t.IndexFields = QStringLiteral("Name");
  t.SortRecords();
  EXPECT_EQ(tab.Ids(), (std::vector<int>{5, 2, 6, 4, 1, 3}));  // null first, a < A < b, ties by record number
  EXPECT_EQ(t.RecNo(), 3);  // the position stays, now on another record
  EXPECT_TRUE(t.IsIndexField(tab.F("name")));
  t.CaseInsensitiveSort = true;
  t.SortRecords();
  EXPECT_EQ(tab.Ids(), (std::vector<int>{5, 2, 4, 6, 1, 3}));
  t.DescendingSort = true;
  t.SortRecords();
  EXPECT_EQ(tab.Ids(), (std::vector<int>{3, 1, 6, 4, 2, 5}));
  t.DescendingSort = false;
  t.CaseInsensitiveSort = false;
  t.IndexFields = QStringLiteral("Sum, Id");
  t.SortRecords();
  EXPECT_EQ(tab.Ids(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  t.IndexFields = QString();
  t.SetRecNo(1);
  t.MoveCurrentRecord(2, true);
  t.SortRecords();  // an empty list leaves the order alone
  EXPECT_EQ(tab.Ids(), (std::vector<int>{2, 3, 1, 4, 5, 6}));
}

TEST(MTable, SortComparesDecimalAndFixedCharKeysByValue) {
  TMTable t;
  t.CreateField(QStringLiteral("D"), ftBCD);
  t.CreateField(QStringLiteral("C"), ftFixedChar, 4);
  t.CreateField(QStringLiteral("Blob"), ftBlob);
  t.Open();
  for (const char* d : {"10.5", "9.25", "-1", "100"}) t.AppendRecord({Variant(QString::fromLatin1(d)), Variant(QString::fromLatin1(d))});
  t.IndexFields = QStringLiteral("D");
  t.SortRecords();
  QStringList order;
  for (t.First(); !t.Eof(); t.Next()) order << t.FieldByName(QStringLiteral("d"))->StorageValue().ToString();
  EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("-1 9.25 10.5 100"));
  t.IndexFields = QStringLiteral("C");
  t.SortRecords();
  t.First();
  EXPECT_EQ(t.FieldByName(QStringLiteral("c"))->AsString(), QStringLiteral("-1"));
  t.IndexFields = QStringLiteral("Blob");
  try {
    t.SortRecords();
    FAIL() << "blob accepted as a key";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cant index on field Blob"));
  }
}

TEST(MTable, MovesRecordsWithinBounds) {
  TTable tab({{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
  TMTable& t = tab.t;
  EXPECT_TRUE(t.MoveRecord(0, 2));
  EXPECT_EQ(tab.Ids(), (std::vector<int>{2, 3, 1}));
  EXPECT_FALSE(t.MoveRecord(0, 3));
  EXPECT_FALSE(t.MoveRecord(-1, 0));
  t.First();
  EXPECT_TRUE(t.MoveCurrentRecord(-1, true));  // already first: stays, answers True
  EXPECT_EQ(tab.Ids(), (std::vector<int>{2, 3, 1}));
  EXPECT_TRUE(t.MoveCurrentRecord(5, true));  // clamped to the last position
  EXPECT_EQ(tab.Ids(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_TRUE(t.MoveCurrentRecord(-2, false));  // the record two above comes here
  EXPECT_EQ(tab.Ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tab.F("id")->AsInteger(), 3);
}

TEST(MTable, CopiesStructureAndRecordsOfAnotherDataSet) {
  TDataSet src;
  src.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
  src.FieldDefs().Add(QStringLiteral("Big"), ftLargeint);
  src.FieldDefs().Add(QStringLiteral("Obj"), ftADT);
  src.FieldDefs().Add(QStringLiteral("Amount"), ftFMTBcd);
  src.Open();
  for (int i = 1; i <= 5; ++i)
    src.AppendRecord({Variant(i), Variant(std::int64_t(i) << 40), Variant::Null(), Variant(QStringLiteral("0.123456"))});
  src.SetRecNo(2);

  TMTable t;
  t.CopyDataSet(&src);
  ASSERT_TRUE(t.Active());
  EXPECT_EQ(t.FieldCount(), 3);  // the kind without storage is dropped
  EXPECT_EQ(t.FindField(QStringLiteral("obj")), nullptr);
  EXPECT_EQ(t.RecordCount(), 5);
  EXPECT_EQ(t.RecNo(), 1);
  t.Last();
  EXPECT_EQ(t.FieldByName(QStringLiteral("big"))->AsInt64(), std::int64_t(5) << 40);
  EXPECT_EQ(t.FieldByName(QStringLiteral("amount"))->StorageValue().ToString(), QStringLiteral("0.123456"));

  TTable dest;
  dest.F("sum")->SetReadOnly(false);
  src.SetRecNo(3);
  EXPECT_EQ(TMTable::CopyRecords(&src, &dest.t, 5), 3);  // only three remain
  EXPECT_EQ(dest.Ids(), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(src.Eof());
  src.SetRecNo(1);
  EXPECT_EQ(TMTable::CopyRecords(&src, &dest.t, 2), 2);
  EXPECT_EQ(TMTable::CopyRecords(&src, &src, 0), 0);
}

TEST(MTable, FieldOfAKindWithoutStorageReadsAsNoData) {
  TMTable t;
  t.CreateField(QStringLiteral("Id"), ftInteger);
  t.CreateField(QStringLiteral("Obj"), ftADT);
  t.Open();
  t.Append();
  t.FieldByName(QStringLiteral("obj"))->SetValue(Variant(5));
  t.Post();
  EXPECT_TRUE(t.FieldByName(QStringLiteral("obj"))->IsNull());
}

TEST(MTable, CsvRoundTripKeepsCommasQuotesCyrillicAndExactDecimals) {
  TMTable t;
  t.CreateField(QStringLiteral("Id"), ftInteger);
  t.CreateField(QStringLiteral("Name, full"), ftString, 60);
  t.CreateField(QStringLiteral("Sum"), ftCurrency);
  t.CreateField(QStringLiteral("Rate"), ftFMTBcd);
  t.CreateField(QStringLiteral("Day"), ftDateTime);
  t.CreateField(QStringLiteral("Ok"), ftBoolean);
  t.CreateField(QStringLiteral("X"), ftFloat);
  t.CreateField(QStringLiteral("Hidden"), ftString, 10)->SetVisible(false);
  t.Open();
  const TDateTime day = TDateTime::Combine(TDateTime::EncodeDate(2024, 12, 31), TDateTime::EncodeTime(23, 5, 9, 0));
  t.AppendRecord({Variant(1), Variant(QStringLiteral("ООО \"Ромашка\", Москва")), Variant(Currency::FromRaw(12345678)),
                  Variant(QStringLiteral("0.1234567")), Variant(day), Variant(true), Variant(0.1), Variant(QStringLiteral("h"))});
  t.AppendRecord({Variant(2), Variant(QStringLiteral("две\r\nстроки\nвместе")), Variant::Null(), Variant::Null(),
                  Variant::Null(), Variant(false), Variant(-2.5e-7), Variant::Null()});
  EXPECT_EQ(Csv(t), "Id,\"Name, full\",Sum,Rate,Day,Ok,X\r\n"
                    "1,\"ООО \"\"Ромашка\"\", Москва\",1234.5678,0.1234567,31/12/2024 23:05:09,1,0.1\r\n"
                    "2,две строкивместе,,,,0,-0.00000025\r\n");
  {
    QBuffer raw;
    raw.open(QIODevice::WriteOnly);
    t.SaveToCsvStream(raw, mcsvDataFields, 0);
    EXPECT_TRUE(raw.data().contains("\xCE\xCE\xCE"));  // "ООО" in windows-1251
  }
  EXPECT_NE(Csv(t, mcsvDataFields | mcsvInvisibleFields).find(",Hidden\r\n"), std::string::npos);

  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_FALSE(t.SaveToCsvStream(buf, mcsvDataFields, 1));
  EXPECT_TRUE(buf.data().isEmpty());

  TMTable back;
  for (int i = 0; i < t.FieldCount(); ++i)
    back.CreateField(t.Fields(i)->FieldName(), t.Fields(i)->DataType(), t.Fields(i)->Size());
  back.Open();
  LoadCsv(back, QString::fromStdString(Csv(t)));
  ASSERT_EQ(back.RecordCount(), 2);
  back.First();
  EXPECT_EQ(back.FieldByName(QStringLiteral("name, full"))->AsString(), QStringLiteral("ООО \"Ромашка\", Москва"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("sum"))->AsCurrency(), Currency::FromRaw(12345678));
  EXPECT_EQ(back.FieldByName(QStringLiteral("rate"))->StorageValue().ToString(), QStringLiteral("0.1234567"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("day"))->AsDateTime(), day);
  EXPECT_TRUE(back.FieldByName(QStringLiteral("ok"))->AsBoolean());
  EXPECT_TRUE(back.FieldByName(QStringLiteral("hidden"))->IsNull());
  back.Next();
  EXPECT_EQ(back.FieldByName(QStringLiteral("name, full"))->AsString(), QStringLiteral("две строкивместе"));
  EXPECT_TRUE(back.FieldByName(QStringLiteral("sum"))->IsNull());
  EXPECT_DOUBLE_EQ(back.FieldByName(QStringLiteral("x"))->AsFloat(), -2.5e-7);
}

TEST(MTable, CsvLoadReportsWhatIsWrongAndWhere) {
  struct Row {
    const char* text;
    const char* error;
    int kept;  // records posted before the error
  };
  const Row rows[] = {
      {"Id,Name\r\n1,a\r\n2,b,3,4\r\n", "Строка № 2. Количество колонок несовпадает с заданным", 1},
      {"Id,name,NAME\r\n1,a,b\r\n", "Колонка \"NAME\" дублируется!", 0},
      {"x,y\r\n1,2\r\n", "Нет совпадения ни по одной колонке!", 0},
      {"Id\r\n1\r\n\r\n3\r\n", "Строка № 2 пустая", 1},
      {"Id,Name\r\n1,\"open\r\n", "Ошибка формата CSV", 0},
      {"Id,Sum\r\n7,1.5\r\nx,2\r\n", "Ошибка формата CSV.\nКолонка \"Id\", Строка № 2\nЗначение \"x\" неверного формата", 1},
  };
  for (const auto& r : rows) {
    TTable tab;
    EXPECT_EQ(CsvError(tab.t, QString::fromUtf8(r.text)), r.error) << r.text;
    EXPECT_EQ(tab.t.RecordCount(), r.kept) << r.text;
    EXPECT_EQ(tab.t.State(), dsBrowse) << r.text;
  }
  TTable ok;
  LoadCsv(ok.t, QStringLiteral("Other,NAME,Id\r\nz,\"a,b\",5\r\n,c\r\n"));  // an unknown column is skipped
  EXPECT_EQ(ok.Ids(), (std::vector<int>{5, 0}));
  ok.t.Last();
  EXPECT_TRUE(ok.F("id")->IsNull());
  ok.t.First();
  EXPECT_EQ(ok.F("name")->AsString(), QStringLiteral("a,b"));

  TMTable last;  // a comma in the last column
  last.CreateField(QStringLiteral("Id"), ftInteger);
  last.CreateField(QStringLiteral("Name"), ftString, 10);
  last.Open();
  last.AppendRecord({Variant(1), Variant(QStringLiteral("x,y"))});
  const std::string text = Csv(last);
  EXPECT_EQ(text, "Id,Name\r\n1,\"x,y\"\r\n");
  last.DeleteAllRecords();
  LoadCsv(last, QString::fromStdString(text));
  last.First();
  EXPECT_EQ(last.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("x,y"));
}

TEST(MTable, PersistentTableWritesItsFileOnCloseAndReadsItOnOpen) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("list.csv"));
  {
    TTable tab({{1, "первый", 1.5}, {2, "второй", 0}});
    tab.t.Persistent = true;
    tab.t.PersistentFile = file;
    tab.t.Close();
  }
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.csv")});  // no temporary left
  TTable again;
  again.t.Close();
  again.t.Persistent = true;
  again.t.PersistentFile = file;
  again.t.Open();
  EXPECT_EQ(again.Ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(again.t.RecNo(), 1);
  EXPECT_EQ(again.F("name")->AsString(), QStringLiteral("первый"));

  // A file that cannot be written keeps the table open with its records.
  again.t.PersistentFile = dir.filePath(QStringLiteral("no/such/dir/list.csv"));
  EXPECT_THROW(again.t.Close(), EMTableError);
  EXPECT_TRUE(again.t.Active());
  EXPECT_EQ(again.t.RecordCount(), 2);
  again.t.Persistent = false;

  // A malformed file: the table opens with what was read and the error comes at the end.
  QFile bad(file);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
  bad.write("Id,Name\r\n1,a\r\n\r\n");
  bad.close();
  TTable broken;
  broken.t.Close();
  broken.t.Persistent = true;
  broken.t.PersistentFile = file;
  EXPECT_THROW(broken.t.Open(), EMTableError);
  EXPECT_TRUE(broken.t.Active());
  EXPECT_EQ(broken.Ids(), (std::vector<int>{1}));
  broken.t.Persistent = false;
}

TEST(MTable, LocateIgnoresPartialKeyAndFiresBeforeScrollAlways) {
  TTable tab({{1, "Alpha", 0}, {2, "beta", 0}});
  int before = 0;
  tab.t.BeforeScroll = [&](TDataSet&) { ++before; };
  EXPECT_FALSE(tab.t.Locate(QStringLiteral("name"), Variant(QStringLiteral("Al")), loPartialKey));
  EXPECT_TRUE(tab.t.Locate(QStringLiteral("name"), Variant(QStringLiteral("BETA")), loCaseInsensitive));
  EXPECT_EQ(tab.F("id")->AsInteger(), 2);
  EXPECT_EQ(before, 2);
}

TEST(MTable, BlobStreamsWriteThroughEditAndCancelKeepsTheOldValue) {
  TMTable t;
  t.CreateField(QStringLiteral("Id"), ftInteger);
  TField* blob = t.CreateField(QStringLiteral("Data"), ftBlob);
  t.Open();
  t.AppendRecord({Variant(1), Variant(QByteArray("old"))});
  try {
    t.CreateBlobStream(blob, bmWrite);
    FAIL() << "write stream outside edit state";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Dataset is not in edit mode."));
  }
  EXPECT_EQ(t.CreateBlobStream(blob, bmRead)->readAll(), QByteArray("old"));
  t.Edit();
  {
    auto s = t.CreateBlobStream(blob, bmWrite);
    s->write("new ");
    s->write("content");
  }
  EXPECT_EQ(blob->AsBytes(), QByteArray("new content"));
  t.Cancel();
  EXPECT_EQ(blob->AsBytes(), QByteArray("old"));
  t.Edit();
  t.CreateBlobStream(blob, bmWrite)->write(QByteArray("\x00\x01", 2));
  t.Post();
  EXPECT_EQ(blob->AsBytes(), QByteArray("\x00\x01", 2));
  blob->SetReadOnly(true);
  t.Edit();
  try {
    t.CreateBlobStream(blob, bmReadWrite);
    FAIL() << "read-only field written";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Field Data is readonly."));
  }
  t.Cancel();
}

TEST(MTable, DeletesAllRecordsWithOrWithoutDeleteEvents) {
  TTable quiet({{1, "a", 0}, {2, "b", 0}});
  quiet.t.DeleteAllRecords();
  EXPECT_TRUE(quiet.t.IsEmpty());
  EXPECT_TRUE(quiet.t.Eof());
  TTable watched({{1, "a", 0}, {2, "b", 0}, {3, "c", 0}});
  int deletes = 0;
  watched.t.AfterDelete = [&](TDataSet&) { ++deletes; };
  watched.t.DeleteAllRecords();
  EXPECT_EQ(deletes, 3);
  EXPECT_TRUE(watched.t.IsEmpty());
  TTable locked({{1, "a", 0}});
  locked.t.ReadOnly = true;
  EXPECT_THROW(locked.t.DeleteAllRecords(), EDatabaseError);
  EXPECT_THROW(locked.t.Edit(), EDatabaseError);
}

TEST(MTable, DetailShowsTheRecordsOfTheMastersCurrentRecord) {
  TTable master({{1, "a", 0}, {2, "b", 0}});
  TDataSource src(&master.t);
  TMTable detail;
  detail.CreateField(QStringLiteral("Owner"), ftInteger);
  detail.CreateField(QStringLiteral("Line"), ftString, 10);
  detail.Open();
  for (auto [owner, line] : {std::pair{1, "x"}, {2, "y"}, {1, "z"}})
    detail.AppendRecord({Variant(owner), Variant(QString::fromLatin1(line))});
  detail.MasterFields = QStringLiteral("Id");
  detail.IndexFieldNames = QStringLiteral("Owner");
  detail.SetMasterSource(&src);
  EXPECT_EQ(detail.RecordCount(), 2);
  master.t.Next();
  EXPECT_EQ(detail.RecordCount(), 1);
  EXPECT_EQ(detail.FieldByName(QStringLiteral("line"))->AsString(), QStringLiteral("y"));
  detail.SetMasterSource(nullptr);
  detail.Refilter();
  EXPECT_EQ(detail.RecordCount(), 3);
}

}  // namespace
