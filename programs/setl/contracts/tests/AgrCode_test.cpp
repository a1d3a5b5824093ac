// Contract code items resolved in one batch on the test cluster.
#include "AgrCode.h"
#include "ContractsFixture.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

class AgrCodeTest : public ContractsDbTest {};

TEST_F(AgrCodeTest, SignedContractsShowNumberAndDateUnsignedThePlainName) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (Kind, AgrNum, SgnDate) VALUES"
                             " (1, ' 9', '2024-03-05 10:30'), (2, ' 10', NULL)"));
  TCodeItems items;
  QLabel signedLabel;
  QLineEdit unsignedEdit;
  QLabel unknownLabel(QStringLiteral("old"));
  // Each item names its own source, key column and name expression, and the control is optional:
  // the item with code 0 has none.
  auto add = [&](int Code, QWidget* Control) {
    auto* item = static_cast<TAgrCode*>(items.Add(std::make_unique<TAgrCode>(&items)));
    item->Source = QStringLiteral("AgrHdr");
    item->CodeField = QStringLiteral("AgrKey");
    item->NameExpr = QStringLiteral("AgrNum");
    item->Code = Code;
    item->SetControl(Control);
    return item;
  };
  TAgrCode* signedItem = add(1, &signedLabel);
  TAgrCode* unsignedItem = add(2, &unsignedEdit);
  TAgrCode* unknown = add(99, &unknownLabel);
  TAgrCode* empty = add(0, nullptr);
  // Four items ask for the same extra column, yet it is listed once.
  EXPECT_EQ(items.Columns, QStringList{QStringLiteral("SgnDate=TIMESTAMP(0) NULL")});

  ASSERT_TRUE(items.Resolve());
  items.Apply();
  // The leading space of the stored number and the time of day are both dropped from the text.
  EXPECT_EQ(signedLabel.text(), U("Дог.№ 9 от 05.03.2024"));
  EXPECT_EQ(unsignedEdit.text(), QStringLiteral("10"));
  EXPECT_TRUE(unsignedItem->SgnDate.IsZero());
  // A key that finds no row blanks the control instead of leaving "old" in it.
  EXPECT_EQ(unknownLabel.text(), QString());
  EXPECT_TRUE(empty->GetName().isEmpty());

  // A second resolution starts from cleared items.
  Admin->Exec(QStringLiteral("UPDATE AgrHdr SET SgnDate=NULL WHERE AgrKey=1"));
  ASSERT_TRUE(items.Resolve());
  // Had the date of the first run survived, the text would still carry "от 05.03.2024".
  EXPECT_EQ(signedItem->GetName(), QStringLiteral("9"));
  EXPECT_TRUE(unknown->GetName().isEmpty());
  // pg_tables also lists temporary tables of other sessions, so a working table left behind would
  // be counted here.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename ILIKE 'tmp_coderefs'")),
            QStringLiteral("0"));
}

// The missing column makes the batch query fail; the item still loses its earlier name, so stale
// text can't pass for a result.
TEST_F(AgrCodeTest, AFailedBatchAppliesNothing) {
  TCodeItems items;
  auto* item = static_cast<TAgrCode*>(items.Add(std::make_unique<TAgrCode>(&items)));
  item->Source = QStringLiteral("AgrHdr");
  item->CodeField = QStringLiteral("NoSuchColumn");
  item->NameExpr = QStringLiteral("AgrNum");
  item->Code = 1;
  item->Name = QStringLiteral("old");
  EXPECT_FALSE(items.Resolve());
  EXPECT_FALSE(Messages.isEmpty());
  EXPECT_TRUE(item->GetName().isEmpty());
}

}  // namespace
