// The statement texts and key rules of table records, without a server.
#include "AmbHooks.h"
#include "TableRec.h"
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct DocRec : TTableRec {
  DocRec() {
    SetRecName(QStringLiteral("Doc"));
    DeclareFields({"Id INT", "Name VARCHAR(10)", "G UNIQUEIDENTIFIER", "Sum MONEY", "Calc INT"});
    FieldByName(QStringLiteral("Calc"))->SetCalculated(true);
  }
  QStringList Sql(int kind) {
    QStringList lines;
    BuildSql(kind, lines);
    return lines;
  }
};

TEST(TableRec, KeysAndCounters) {
  DocRec r;
  r.SetPrimaryFields(QStringLiteral("Id, Name"));  // a blank after the comma names no field
  EXPECT_EQ(r.PrimaryFields(), QStringLiteral("Id"));
  r.SetPrimaryFields(QStringLiteral("id,g"));
  EXPECT_EQ(r.PrimaryFields(), QStringLiteral("Id,G"));
  EXPECT_EQ(r.NewGuidKeys(), QStringLiteral("G"));
  EXPECT_EQ(r.FldsSav()->FieldCount(), 2);

  struct Row {
    const char* Keys;
    const char* Counter;
    const char* Expected;
  };
  const Row rows[] = {{"Id", "Id", "Id"}, {"Id", "Nope", "Id"}, {"Id", "", ""}, {"G", "G", ""}, {"Id,Name", "Nope", ""}};
  for (const Row& row : rows) {
    r.SetKeyFields(QString::fromUtf8(row.Keys), QString::fromUtf8(row.Counter));
    EXPECT_EQ(r.CounterField, QString::fromUtf8(row.Expected)) << row.Keys << " / " << row.Counter;
  }
  // A composite key cannot be read by one value.
  EXPECT_THROW(r.ReadByKey(Variant(1)), EAmbError);
  EXPECT_FALSE(r.Apply(4));

  QStringList messages;
  AmbHooks::ShowMessage = [&messages](const QString& m) { messages << m; };
  DocRec noKey;
  EXPECT_FALSE(noKey.Read());
  AmbHooks::ShowMessage = nullptr;
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("Не определен первичный ключ в таблице Doc")});
}

TEST(TableRec, StatementText) {
  DocRec r;
  r.SetPrimaryFields(QStringLiteral("Id,G"));
  r.ClearValues();
  r.FieldByName(QStringLiteral("Id"))->SetAsInteger(7);
  r.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("it's"));
  r.FieldByName(QStringLiteral("Sum"))->SetAsString(QStringLiteral("10,505"));
  r.SaveKeyValues();
  EXPECT_EQ(r.Sql(1), (QStringList{QStringLiteral("INSERT INTO Doc("), QStringLiteral("Id,Name,G,Sum"), QStringLiteral(") VALUES("),
                                   QStringLiteral("7,'it''s',NULL,10.51"), QStringLiteral(")")}));
  // The saved key addresses the row; a null key is tested with IS NULL.
  r.FieldByName(QStringLiteral("Id"))->SetAsInteger(8);
  EXPECT_EQ(r.Sql(2), (QStringList{QStringLiteral("UPDATE Doc SET"), QStringLiteral("Id=8,Name='it''s',G=NULL,Sum=10.51"),
                                   QStringLiteral("WHERE Id=7 AND G IS NULL")}));
  EXPECT_EQ(r.Sql(3), (QStringList{QStringLiteral("DELETE FROM Doc"), QStringLiteral("WHERE Id=7 AND G IS NULL")}));
  EXPECT_TRUE(r.Sql(4).isEmpty());

  QString text;
  r.GetAllFieldList(text);
  EXPECT_EQ(text, QStringLiteral("Id,Name,G,Sum"));
  r.GetFieldList({QStringLiteral("name")}, text, QStringLiteral("h."));
  EXPECT_EQ(text, QStringLiteral("h.Id,h.G,h.Sum"));
  r.GetFieldListExcept(QStringLiteral("g,calc"), QStringLiteral("h"), text);
  EXPECT_EQ(text, QStringLiteral("h.Id,h.Name,h.Sum"));
  r.GetFieldListExcept(QStringLiteral("Id"), QString(), text);
  EXPECT_EQ(text, QStringLiteral("Name,G,Sum,Calc"));
  r.GetValueListExcept(QStringLiteral("Name,Calc"), text);
  EXPECT_EQ(text, QStringLiteral("8,NULL,10.51"));
  r.GetAssignListExcept(QStringLiteral("Id,G,Calc"), QStringLiteral("s"), text);
  EXPECT_EQ(text, QStringLiteral("Name=s.Name\r\n,Sum=s.Sum\r\n"));

  // Nothing written, nothing to say.
  TTableRec empty;
  empty.SetRecName(QStringLiteral("E"));
  QStringList lines;
  empty.BuildSql(1, lines);
  empty.BuildSql(2, lines);
  EXPECT_TRUE(lines.isEmpty());

  // A record made as a copy has the fields and values, not the activity.
  TTableRec copy(r);
  EXPECT_EQ(copy.FieldCount(), 5);
  EXPECT_EQ(copy.FieldByName(QStringLiteral("name"))->GetAsString(), QStringLiteral("it's"));
  EXPECT_FALSE(copy.Active());
  EXPECT_TRUE(copy.HasCalculated());
}

}  // namespace
