// Parameter lists: paths of names, marker codes of table cells, and the template rows of a
// table read from a text document.
#include "AgrFixture.h"
#include "DocxTemplate.h"
#include "MTable.h"
#include "WParList.h"
#include "ZipPackage.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

TWPar* AddPar(TWParList& List, const char* Name, int PType, const char* MainName = "", int FFlg = 0) {
  auto p = std::make_unique<TWPar>();
  p->Name = U(Name);
  p->pType = PType;
  p->MainName = U(MainName);
  p->FFlg = FFlg;
  return static_cast<TWPar*>(List.Add(std::move(p)));
}

// The list: 0..3 plain, 4 a column of "Строки", 5 a column of another table, 6 and 7 row types.
void Fill(TWParList& List) {
  for (const char* n : {"Дата", "Номер", "Сумма", "Строки"}) AddPar(List, n, n == std::string("Строки") ? 1 : 0);
  AddPar(List, "Строки_Имя", 2, "строки");
  AddPar(List, "Прочее_Имя", 2, "Прочее");
  AddPar(List, "ТипИтог", 4, "Строки", 3);
  AddPar(List, "ТипРаздел", 4, "Строки", 7);
}

// The list probes its database's columns when it is made.
class WParListTest : public AgrDbTest {};

}  // namespace

TEST(WParList, MakePathOfNames) {
  const struct {
    const char* Name;
    const char* Path;
  } cases[] = {{"A_B", "\\A\\"}, {"A", "\\"}, {"A_B_C", "\\A\\B\\"}, {" Дог_Номер ", "\\Дог\\"}};
  for (const auto& c : cases) {
    TWPar p;
    p.Name = U(c.Name);
    EXPECT_EQ(p.MakePath(), U(c.Path)) << c.Name;
  }
}

TEST_F(WParListTest, ParseCellCodes) {
  TWParList list;
  Fill(list);
  const struct {
    const char* Cell;
    const char* Codes;
    int RowType;
  } cases[] = {
      {"[Строки_Имя] [№] [Нет такого]", "5,0", 0},   // a column at index 4, the row number, no parameter
      {"[строки_имя]", "5", 0},                      // names compare without case
      {"[Прочее_Имя][Дата]", "", 0},                 // another table's column and a plain parameter
      {"[ТипИтог] и [ТипРаздел]", "-6,-7", 7},       // the last row type sets the row's type
      {"[№", "", 0},                                 // no closing bracket
  };
  for (const auto& c : cases) {
    TWTblRow row;
    list.ParseCell(row, U(c.Cell), U("Строки"));
    EXPECT_EQ(row.Codes, QStringList{U(c.Codes)}) << c.Cell;
    EXPECT_EQ(row.Texts, QStringList{U(c.Cell)}) << c.Cell;
    EXPECT_EQ(row.RowType, c.RowType) << c.Cell;
  }
}

namespace {

QByteArray Docx(const QString& Body) {
  const QString doc = QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                     "<w:body>%1<w:sectPr/></w:body></w:document>")
                          .arg(Body);
  return ZipPackage({{"word/document.xml", doc.toUtf8()}});
}
QString P(const char* Text) { return U("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(U(Text)); }
QString Tr(std::initializer_list<const char*> Cells) {
  QString s = QStringLiteral("<w:tr>");
  for (const char* c : Cells) s += QStringLiteral("<w:tc>") + P(c) + QStringLiteral("</w:tc>");
  return s + QStringLiteral("</w:tr>");
}
QString Tbl(const QString& Rows) { return QStringLiteral("<w:tbl>") + Rows + QStringLiteral("</w:tbl>"); }

}  // namespace

TEST_F(WParListTest, ScanTableReadsTheTemplateRows) {
  TWParList list;
  Fill(list);
  struct Case {
    const char* What;
    QString Body;
    std::vector<QStringList> Codes;
    std::vector<int> Types;
  };
  const Case cases[] = {
      {"rows from the first marker on",
       P("[Строки]") + Tbl(Tr({"№", "Имя"}) + Tr({"[№]", "[Строки_Имя]"}) + Tr({"[ТипИтог]Итого", ""})) + P("после"),
       {{U("0"), U("5")}, {U("-6"), U("")}},
       {0, 3}},
      {"a table without markers", P("[Строки]") + Tbl(Tr({"№", "Имя"})) + P("[Дата]"), {}, {}},
      {"no table after the marker", P("[Строки]") + P("[Строки_Имя]"), {}, {}},
  };
  for (const Case& c : cases) {
    TDocxTemplate doc;
    doc.Open(Docx(c.Body));
    TDocxMarker m = doc.FindMarker(0, U("Строки"));
    ASSERT_TRUE(m.Found()) << c.What;
    TDocxTable table;
    ASSERT_TRUE(list.ScanTable(doc, m, U("Строки"), table)) << c.What;
    std::vector<QStringList> codes;
    std::vector<int> types;
    for (int i = 0; i < list.RowTemplates.Count(); ++i) {
      codes.push_back(list.RowTemplates.GetItem(i)->Codes);
      types.push_back(list.RowTemplates.GetItem(i)->RowType);
    }
    EXPECT_EQ(codes, c.Codes) << c.What;
    EXPECT_EQ(types, c.Types) << c.What;
    // The marker is cut in every case.
    EXPECT_FALSE(doc.FindMarker(0, U("Строки")).Found()) << c.What;
    if (&c != &cases[0]) continue;

    // A data row takes the template row of its row-type column's value; a value without a row
    // gets none, and a table without that column the row of type 0.
    TMTable data;
    data.CreateField(QStringLiteral("RowKind"), ftInteger);
    data.Open();
    TWPar* tablePar = list.GetItem(3);
    for (const auto& [value, start] : {std::pair{0, 1}, std::pair{3, 2}, std::pair{5, -1}}) {
      data.AppendRecord({Variant(value)});
      tablePar->FieldName = QStringLiteral("rowkind");
      TWTblRow* row = list.FindRowTemplate(data, *tablePar);
      EXPECT_EQ(row ? row->Start : -1, start) << value;
      tablePar->FieldName = QStringLiteral("NoColumn");
      row = list.FindRowTemplate(data, *tablePar);
      EXPECT_EQ(row ? row->Start : -1, 1) << value;
    }
  }
}

