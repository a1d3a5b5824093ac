// The display texts of entry grids: kinds of documents, accounts with their codes, balance types.
#include "BuhGetText.h"
#include "BuhSection.h"
#include "MTable.h"

#include <gtest/gtest.h>
#include <ostream>

// Checks the display texts that the TGetText helpers give to grid fields, using in-memory tables
// in place of queries. A helper gets its field names, is attached with SetQuery, and from then on
// answers DisplayText for those fields. The loops append a row and read the text at once, so they
// rely on the appended row being the current one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(BuhGetText, TableIdCaptions) {
  TBuhSection section;
  section.RegisterTableIds();
  TMTable t;
  t.CreateField(QStringLiteral("Table_Id"), ftString, 20);
  t.CreateField(QStringLiteral("HTable_Id"), ftString, 20);
  t.Open();
  TTableIdGetText plain(&section);
  plain.FieldNames = QStringLiteral("Table_Id");
  TTableIdGetText header(&section);
  header.FieldNames = QStringLiteral("HTable_Id");
  header.ShowHeader = true;
  plain.SetQuery(&t);
  header.SetQuery(&t);
  struct Row {
    const char* Id;
    const char* Caption;
    const char* HeaderCaption;
  };
  // With ShowHeader the bracketed part of a caption is dropped, so "СФ(номенклатура)" becomes
  // "СФ". An empty id reads "Без документа" in the plain column and stays blank in the header one;
  // an id that is not registered is shown as it is.
  const Row rows[] = {
      {"listnom", "СФ(номенклатура)", "СФ"},
      {"Pay", "Платеж", "Платеж"},
      {"paytax", "Платеж(налог с продаж)", "Платеж"},
      {"", "Без документа", ""},
      {"AmbContractLst", "Бюджетные обязательства", "Бюджетные обязательства"},
      {"elsewhere", "elsewhere", "elsewhere"},
  };
  for (const Row& r : rows) {
    t.AppendRecord({Variant(U(r.Id)), Variant(U(r.Id))});
    EXPECT_EQ(t.FieldByName(QStringLiteral("Table_Id"))->DisplayText(), U(r.Caption)) << r.Id;
    EXPECT_EQ(t.FieldByName(QStringLiteral("HTable_Id"))->DisplayText(), U(r.HeaderCaption)) << r.Id;
  }
}

TEST(BuhGetText, AccountsAndBalanceTypes) {
  TMTable t;
  t.CreateField(QStringLiteral("Deb"), ftString, 30);
  t.CreateField(QStringLiteral("DebCBC"), ftString, 25);
  t.CreateField(QStringLiteral("DebCOSGU"), ftString, 3);
  t.CreateField(QStringLiteral("TypeBalance"), ftInteger);
  t.Open();
  TBalanceGetText balance;
  balance.FieldNames = QStringLiteral("TypeBalance");
  // Attached while the table is still empty, so that the text without rows can be checked first.
  balance.SetQuery(&t);
  // No rows: the field's own text.
  EXPECT_EQ(t.FieldByName(QStringLiteral("TypeBalance"))->DisplayText(), QString());
  TAccGetText acc;
  acc.FieldNames = QStringLiteral("Deb");
  acc.CbcFieldName = QStringLiteral("DebCBC");
  acc.CosguFieldName = QStringLiteral("DebCOSGU");
  acc.SetQuery(&t);
  struct Row {
    const char* Account;
    const char* Cbc;
    const char* Cosgu;
    int Type;
    const char* Shown;
    const char* TypeText;
  };
  const Row rows[] = {
      {"101.11", "", "", 0, "101.11", "АКТ"},
      {"101.11", "0702", "310", 1, "0702-101.11-310", "ПАС"},
      {"201.11.2.5", "", "211", 2, "2.201.11.5-211", "А/П"},
      {"20", "", "", 3, "20", "ЗАБ"},
      {"20", "", "", 4, "20", ""},
  };
  for (const Row& r : rows) {
    t.AppendRecord({Variant(U(r.Account)), Variant(U(r.Cbc)), Variant(U(r.Cosgu)), Variant(r.Type)});
    EXPECT_EQ(t.FieldByName(QStringLiteral("Deb"))->DisplayText(), U(r.Shown)) << r.Account << " " << r.Cbc;
    EXPECT_EQ(t.FieldByName(QStringLiteral("TypeBalance"))->DisplayText(), U(r.TypeText)) << r.Type;
  }
}

}  // namespace
