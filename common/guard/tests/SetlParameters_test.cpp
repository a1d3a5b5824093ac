// The contract parameter lists: names and defaults added on load, the payment-document record,
// and the colours of the contract distinctions kept with the settings.
#include "AgrDisting.h"
#include "AmbSqlIniFile.h"
#include "GuardFixture.h"
#include "SetlParameters.h"
#include "SqlTStrings.h"

namespace {

class SetlParametersTest : public GuardDbTest {
protected:
  void SetUp() override {
    GuardDbTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE AgrParStr"));
  }
  void TearDown() override {
    DoneSetlParameters();
    DoneSqlStrAnd();
    GuardDbTest::TearDown();
  }
};

TEST_F(SetlParametersTest, ListsGetTheirNamesAndDefaults) {
  Admin->Exec(U("INSERT INTO AgrParStr (Section, Name, Value) VALUES"
                " ('Параметры платежных документов','Вид платежа','почтой'),"
                " ('Параметры платежных документов','Источник дохода в назначении платежа','21'),"
                " ('Настройка параметров перечня','Обозначение итоговой суммы','Итого')"));
  ASSERT_TRUE(InitSetlParameters());
  TSqlTStrings* list = SetlListParams();
  // The line already there keeps its place and value; the rest follow in their order.
  ASSERT_EQ(list->Count(), 11);
  EXPECT_EQ(list->Names(0), U("Обозначение итоговой суммы"));
  EXPECT_EQ(list->ValueAt(0), U("Итого"));
  EXPECT_EQ(list->Names(1), ListParamNames().at(0));
  EXPECT_EQ(list->Values(U("Обозначение отдела охраны в перечне")), U("Охрана"));

  const TPltTrebPorAddPP& r = PltTrebPorAddPP();
  EXPECT_EQ(r.PayKind, U("почтой"));
  EXPECT_EQ(r.IncomeSource, U("21"));
  EXPECT_EQ(r.IncomeCode, QStringLiteral("18811301080017000130"));
  EXPECT_EQ(r.ServiceExtCode, QString());
  EXPECT_EQ(r.PayPurpose, QString());
  // Only the three ensured names are created in the payment-document list.
  EXPECT_EQ(SetlDocParams()->Count(), 4);

  // Saved and read again, the edited value reaches the record.
  SetlDocParams()->SetValue(U("Вид платежа"), U("электронно"));
  ASSERT_TRUE(SetlDocParams()->Save());
  ASSERT_TRUE(InitSetlParameters());
  EXPECT_EQ(PltTrebPorAddPP().PayKind, U("электронно"));
  EXPECT_EQ(Value(U("SELECT count(*) FROM AgrParStr WHERE Section='Параметры платежных документов'")),
            QStringLiteral("4"));
}

TEST_F(SetlParametersTest, IntegerListReadsItsLines) {
  Admin->Exec(U("INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES"
                " ('Строковые значения параметров','Печать','да',1), ('Строковые значения параметров','Печать','нет',NULL)"));
  ASSERT_TRUE(InitSqlStrAnd());
  EXPECT_EQ(SqlStrAnd()->ValueOf(U("печать"), 0), U("нет"));
  EXPECT_EQ(SqlStrAnd()->ValueOf(U("Печать"), 1), U("да"));
}

// The colours and font styles of the distinctions are kept beside their modes.
TEST_F(SetlParametersTest, DistinctionColoursAreStored) {
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->EraseSection(QStringLiteral("Agree Disting"));
  SettingsStore()->EraseSection(QStringLiteral("GridStyle_TAgrGridStyle"));
  LoadDistinctions();
  EXPECT_EQ(ContractStateColor(48), clMaroon);
  AgrGridStyle()->SetColor(0, clBlue);
  AgrGridStyle()->SetStyle(1, fsBold);
  SetDistinctionMode(2, 0);
  SaveDistinctions();
  FreeAgrGridStyle();
  LoadDistinctions();
  EXPECT_EQ(ContractStateColor(48), clBlue);
  EXPECT_EQ(ContractStateFontStyle(32), fsBold);
  EXPECT_EQ(AgrGridStyle()->GetMode(2), 0);
  EXPECT_EQ(SettingsStore()->ReadInteger(QStringLiteral("Agree Disting"), QStringLiteral("Begined"), 3), 0);
  FreeAgrGridStyle();
  SettingsStore()->EraseSection(QStringLiteral("Agree Disting"));
  SettingsStore()->EraseSection(QStringLiteral("GridStyle_TAgrGridStyle"));
  FreeSettingsStore();
}

}  // namespace
