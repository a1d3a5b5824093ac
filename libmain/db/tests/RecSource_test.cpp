// Editors follow a record through a record source: a change of one field re-shows only the
// editors of that field.
#include "FakeFldControl.h"
#include "RecSource.h"
#include "TableRec.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A one-field editor as the widget layer builds it: a link whose data change shows the field.
struct Editor {
  explicit Editor(TRecSource* source, const QString& fieldName) {
    Link.OnDataChange = [this](TFieldsRecLink* l) {
      if (TFldRec* f = l->GetField(0)) f->WriteToControl(&Control);
      else Control.SetControlText(QString());
    };
    Link.SetFieldName(0, fieldName);
    Link.SetSource(source);
    Control.Shown = 0;
  }
  // What the user typed goes into the field.
  bool Post() { return Link.GetField(0) && Link.GetField(0)->ReadFromControl(&Control, false); }

  FakeFldControl Control;
  TFieldRecLink Link;
};

std::unique_ptr<TTableRec> MakeRecord() {
  auto rec = std::make_unique<TTableRec>();
  rec->SetRecName(QStringLiteral("Doc"));
  rec->DeclareFields({"Name VARCHAR(20)", "Code INT", "Sum MONEY"});
  return rec;
}

TEST(RecSource, EditorsOfTheChangedFieldReShowOthersStayUntouched) {
  auto rec = MakeRecord();
  TRecSource source;
  std::vector<TFldRec*> heard;
  source.OnRecordChanged = [&heard](TFldRec* f) { heard.push_back(f); };
  Editor name1(&source, QStringLiteral("Name")), name2(&source, QStringLiteral("NAME")), code(&source, QStringLiteral("Code"));
  EXPECT_EQ(name1.Link.GetField(0), nullptr);  // no record yet
  source.SetTableRec(rec.get());
  ASSERT_EQ(name1.Link.GetField(0), rec->FieldByName(QStringLiteral("Name")));
  ASSERT_EQ(name2.Link.GetField(0), name1.Link.GetField(0));
  EXPECT_EQ(rec->Sources(), std::vector<TRecSource*>{&source});
  name1.Control.Shown = name2.Control.Shown = code.Control.Shown = 0;

  name1.Control.Text = QStringLiteral("  Иванов ");
  ASSERT_TRUE(name1.Post());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("name"))->GetAsString(), QStringLiteral("Иванов"));
  EXPECT_EQ(name2.Control.Text, QStringLiteral("Иванов"));
  EXPECT_GE(name2.Control.Shown, 1);
  EXPECT_GE(name1.Control.Shown, 1);
  EXPECT_EQ(code.Control.Shown, 0);
  EXPECT_EQ(heard, std::vector<TFldRec*>{rec->FieldByName(QStringLiteral("Name"))});
  EXPECT_TRUE(rec->Modified());

  // A program change of the field reaches its editors as well.
  rec->FieldByName(QStringLiteral("Code"))->SetAsInteger(42);
  EXPECT_EQ(code.Control.Text, QStringLiteral("42"));

  // Binding the same record again does nothing; another spelling of the name re-resolves to
  // the same field and shows nothing.
  name1.Control.Shown = 0;
  source.SetTableRec(rec.get());
  name1.Link.SetFieldName(0, QStringLiteral("nAmE"));
  EXPECT_EQ(name1.Control.Shown, 0);
  EXPECT_EQ(name1.Link.GetField(0), rec->FieldByName(QStringLiteral("Name")));
  // Another name shows the other field.
  name1.Link.SetFieldName(0, QStringLiteral("Sum"));
  EXPECT_EQ(name1.Control.Text, QStringLiteral("0,00"));
}

TEST(RecSource, RecordsAndSourcesComeAndGo) {
  auto a = MakeRecord();
  auto b = MakeRecord();
  a->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("a"));
  b->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("b"));
  auto source = std::make_unique<TRecSource>();
  Editor e(source.get(), QStringLiteral("Name"));
  source->SetTableRec(a.get());
  EXPECT_EQ(e.Control.Text, QStringLiteral("a"));
  source->SetTableRec(b.get());
  EXPECT_EQ(e.Control.Text, QStringLiteral("b"));
  EXPECT_TRUE(a->Sources().empty());

  // A destroyed record lets its sources go; their links resolve to nothing.
  b.reset();
  EXPECT_EQ(source->TableRec(), nullptr);
  EXPECT_EQ(e.Link.GetField(0), nullptr);
  EXPECT_EQ(e.Control.Text, QString());

  // A link without a source holds a record of its own, and hears when it goes away.
  TFieldRecLink direct;
  direct.SetFieldName(0, QStringLiteral("Code"));
  direct.SetTableRec(a.get());
  EXPECT_EQ(direct.GetField(0), a->FieldByName(QStringLiteral("Code")));
  a.reset();
  EXPECT_EQ(direct.GetTableRec(), nullptr);
  EXPECT_EQ(direct.GetField(0), nullptr);

  // A destroyed source leaves its links without a source.
  source.reset();
  EXPECT_EQ(e.Link.Source(), nullptr);

  // Update requests reach the editor only while it is modified.
  TFieldsRecLink multi;
  int updates = 0;
  multi.OnUpdateData = [&updates](TFieldsRecLink*) { ++updates; };
  multi.SetFieldCount(2);
  multi.UpdateRecord();
  multi.Modified = true;
  multi.UpdateRecord();
  multi.UpdateRecord();
  EXPECT_EQ(updates, 1);
}

TEST(RecSource, RecordDefinitions) {
  TDefRecList& list = DefRecList();
  EXPECT_EQ(list.Find(QStringLiteral("Bill")), nullptr);
  TDefRec* d = list.Add();
  d->TableName = QStringLiteral("Bill");
  d->Fields.push_back({QStringLiteral("Sum"), QString()});
  d->Fields.push_back({QStringLiteral("Name"), QStringLiteral("Наименование")});
  EXPECT_EQ(list.Find(QStringLiteral("BILL")), d);
  EXPECT_EQ(d->GetCaption(), QStringLiteral("Bill"));
  EXPECT_EQ(d->FindField(QStringLiteral("sum"))->GetCaption(), QStringLiteral("Sum"));
  EXPECT_EQ(d->FindField(QStringLiteral("NAME"))->GetCaption(), QStringLiteral("Наименование"));
  list.Clear();
}

}  // namespace
