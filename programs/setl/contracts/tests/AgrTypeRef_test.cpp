// The three type references over AgrType: each list shows its own family and names a row by
// KeyAgrType, and a row written through a reference lands in that reference's family.
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "ContractsFixture.h"
#include "DataSet.h"
#include "FldRec.h"
#include "GridSpr.h"
#include "RefRegList.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>

namespace {

class AgrTypeRefTest : public ContractsDbTest {};

TEST_F(AgrTypeRefTest, FamiliesKeysAndWrites) {
  // Keys differ from the row identities, as in a database filled before the identity existed.
  Admin->Exec(U("INSERT INTO AgrType (AgrType_id, KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES"
                " (1, 101, 'ЮЛ', 'Договор', 1, 0), (2, 102, 'ДОЛГ', 'Претензия', 1, 3), (3, 103, 'ИСК', 'Иск', 1, 4);"
                "SELECT setval(pg_get_serial_sequence('agrtype', 'agrtype_id'), 3)"));
  const struct {
    int Number;
    const char* Shifr;
    int Key;
    int Family;
  } cases[] = {{kAgrTypeRef, "ЮЛ", 101, 0}, {kClaimTypeRef, "ДОЛГ", 102, 3}, {kSuitTypeRef, "ИСК", 103, 4}};
  for (const auto& c : cases) {
    TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(c.Number);
    ASSERT_NE(ref, nullptr) << c.Number;
    auto* types = dynamic_cast<TAgrTypeRefCustom*>(ref);
    ASSERT_NE(types, nullptr) << c.Number;
    {
      TGridSpr list;
      list.SetRef(ref);
      list.resize(600, 300);
      list.show();
      QApplication::processEvents();
      TDataSet* ds = list.GetDataSet();
      ASSERT_EQ(ds->RecordCount(), 1) << c.Number;
      EXPECT_EQ(ds->FieldByName(QStringLiteral("shifr"))->AsString(), U(c.Shifr)) << c.Number;
      Variant key;
      list.GetCurrentKey(key);
      EXPECT_EQ(key.ToInt(), c.Key) << c.Number;
    }
    std::unique_ptr<TTableRec> rec = ref->CreateRecord();
    rec->FindField(QStringLiteral("Shifr"))->SetValue(Variant(QStringLiteral("N%1").arg(c.Number)));
    rec->FindField(QStringLiteral("Kind"))->SetAsInteger(2);
    ref->BeforeWrite(rec.get(), actAdd);
    ASSERT_TRUE(rec->InsertRaising()) << c.Number;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Agr_id || '/' || Kind FROM AgrType WHERE Shifr='N%1'").arg(c.Number)),
              QStringLiteral("%1/%2").arg(c.Family).arg(c.Family == 0 ? 2 : 1))
        << c.Number;
  }
}

}  // namespace
