// The text template lists: every template of a family, those of one type, and template names.
#include "AgrFixture.h"
#include "GridMaket.h"
#include "GuiTest.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

// Checks which text templates the list shows, by family or by type, and how a template's name is
// found from its code. One reference, standing on type 1, serves all rounds; each round sets its
// family and builds a new list in a new host window. Template 7 names type 99, which does not
// exist, and so appears under family 0.
class GridMaketTest : public AgrDbTest {};

QStringList Names(TFormDataSet& List) {
  QStringList out;
  TDataSet* ds = List.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("Name"))->AsString();
  return out;
}

}  // namespace

TEST_F(GridMaketTest, FamiliesTypesAndNames) {
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (1, 'Смета', 1, 6), (2, 'Претензия', 2, 3);"
                "INSERT INTO AgrMaket (KeyMkt, AgrTypeCode, Name) VALUES (5, 1, 'Смета А'), (6, 2, 'Претензия Б'), (7, 99, 'Без типа')"));
  TTestAgrTypeRC* ref = MakeRef();
  ASSERT_TRUE(ref->ReadByCode(Variant(1)));
  const struct {
    int Family;
    // True lists the templates of the family in AgrId, false those of the reference's current
    // type.
    bool General;
    QStringList Names;
  } cases[] = {
      {6, true, {U("Смета А")}},
      {3, true, {U("Претензия Б")}},
      {0, true, {U("Без типа")}},  // a template of a type that is gone
      {6, false, {U("Смета А")}},  // the templates of the current type
  };
  for (const auto& c : cases) {
    ref->AgrId = c.Family;
    QWidget host;
    host.resize(600, 240);
    new QVBoxLayout(&host);
    TGridMaket list;
    list.General = c.General;
    list.SetTypeRef(ref);
    list.Embed(&host);
    list.Execute();
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(Names(list), c.Names) << c.Family << c.General;
    if (c.General && c.Family == 6) {
      EXPECT_EQ(list.GetDataSet()->FieldByName(QStringLiteral("Kind"))->AsString(), U("Юр.лица"));
      EXPECT_EQ(list.GetDataSet()->FieldByName(QStringLiteral("TypeName"))->AsString(), U("Смета"));
    }
  }
  EXPECT_EQ(TextTemplateName(6), U("Претензия Б"));
  // No template has code 8, and the name comes back empty.
  EXPECT_EQ(TextTemplateName(8), QString());
}
