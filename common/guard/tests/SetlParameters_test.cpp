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
  // The income code is the installation's: no code is built in.
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->WriteString(kIncomeCodeSection, kIncomeCodeKey, QStringLiteral("18811301080017000130"));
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
  EXPECT_EQ(r.Branch, U("Филиал"));
  // Only the four ensured names are created in the payment-document list.
  EXPECT_EQ(SetlDocParams()->Count(), 5);

  // Saved and read again, the edited value reaches the record.
  SetlDocParams()->SetValue(U("Вид платежа"), U("электронно"));
  ASSERT_TRUE(SetlDocParams()->Save());
  ASSERT_TRUE(InitSetlParameters());
  EXPECT_EQ(PltTrebPorAddPP().PayKind, U("электронно"));
  EXPECT_EQ(Value(U("SELECT count(*) FROM AgrParStr WHERE Section='Параметры платежных документов'")),
            QStringLiteral("5"));
  SettingsStore()->DeleteKey(kIncomeCodeSection, kIncomeCodeKey);
}

// Without the installation's code the name stays empty; an emptied branch gets "Филиал" back.
TEST_F(SetlParametersTest, DefaultsWithoutInstallationCode) {
  Admin->Exec(U("INSERT INTO AgrParStr (Section, Name, Value) VALUES"
                " ('Параметры платежных документов','Филиал в назначении платежа','')"));
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->DeleteKey(kIncomeCodeSection, kIncomeCodeKey);
  ASSERT_TRUE(InitSetlParameters());
  EXPECT_EQ(PltTrebPorAddPP().IncomeCode, QString());
  EXPECT_EQ(PltTrebPorAddPP().IncomeSource, QStringLiteral("18"));
  EXPECT_EQ(PltTrebPorAddPP().Branch, U("Филиал"));
}

// The turnover period is the month of the date 27 days back.
TEST(SetlOborot, PeriodIsTheMonthOf27DaysBack) {
  const struct {
    QDate Today;
    int Month, Year, LastDay;
  } cases[] = {{{2026, 3, 1}, 2, 2026, 28},  {{2026, 3, 27}, 2, 2026, 28}, {{2026, 3, 28}, 3, 2026, 31},
               {{2026, 1, 10}, 12, 2025, 31}, {{2026, 1, 27}, 12, 2025, 31}, {{2024, 3, 20}, 2, 2024, 29}};
  for (const auto& c : cases) {
    SetOborotDefaults(c.Today);
    const TOborotParms& p = OborotParms();
    const std::string row = c.Today.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(p.MinMonth, c.Month) << row;
    EXPECT_EQ(p.MaxMonth, c.Month) << row;
    EXPECT_EQ(p.MinYear, c.Year) << row;
    EXPECT_EQ(p.MaxYear, c.Year) << row;
    EXPECT_EQ(p.DateBeg.ToDate(), QDate(c.Year, c.Month, 1)) << row;
    EXPECT_EQ(p.DateEnd.ToDate(), QDate(c.Year, c.Month, c.LastDay)) << row;
    EXPECT_EQ(p.CurDate.ToDate(), c.Today) << row;
    EXPECT_EQ(p.Flag, 1) << row;
  }
}

// A "Нуль" that is no number becomes 0.5 in the store; the threshold is written back at the end.
TEST_F(SetlParametersTest, ZeroThresholdIsReadAndRewritten) {
  ASSERT_TRUE(OpenSettingsStore());
  const QString section = U("Параметры ведомостей"), key = U("Нуль");
  SettingsStore()->WriteString(section, key, QStringLiteral("abc"));
  EXPECT_EQ(ReadStatementZero(), 0.5);
  EXPECT_EQ(SettingsStore()->ReadString(section, key, QString()), QStringLiteral("0.5"));
  SettingsStore()->WriteString(section, key, QStringLiteral("0,25"));
  ASSERT_TRUE(InitSetlParameters());
  EXPECT_EQ(StatementZero(), 0.25);
  SettingsStore()->EraseSection(section);
  DoneSetlParameters();
  EXPECT_EQ(SettingsStore()->ReadString(section, key, QString()), QStringLiteral("0.25"));
  SettingsStore()->EraseSection(section);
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
