// The values of a contract's text: one read-only query over the contract, its counterparty and
// its first object, the parameters a template names (or all), coded strings, the computed
// money parameters through the workstation's commission, and the types' usage counts.
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrTypeRef.h"
#include "ContractsFixture.h"
#include "FldRec.h"
#include "RefRegList.h"
#include "SetlParameters.h"
#include "WParList.h"

#include <algorithm>

namespace {

class AgrTextValuesTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(U("INSERT INTO reference (code, type, name) VALUES (9101, 'STR', 'ул. Ленина');"
                  "INSERT INTO Flat (keycnt, family, Name, FIO) VALUES (9201, 'Иная', 'Иная', 'Петрова Анна Борисовна');"
                  "INSERT INTO Firm (code, name) VALUES (9301, 'ООО Охрана');"
                  "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'КВ', 'Квартира', 2, 0), (2, 'ЮЛ', 'Фирма', 1, 0);"
                  "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat) VALUES"
                  " (1, 2, 1, '17/К', 9301, 2, 9201, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, StrCode, BldNum, AprNum) VALUES (1, 1, 2, 9101, '5', '12');"
                  "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, SqnStat, LstSum) VALUES"
                  " (1, 1, 0, 0, 100), (1, 1, 0, 0, 50.5), (1, 1, 0, 12, 999);"
                  "INSERT INTO AgrParStr (Section, Name, Value, IntVal) VALUES ('Строковые значения параметров', 'Состояние', 'предварительный', 0);"
                  "INSERT INTO AgrDefPar (AgrID, Name, FName, Kind, FFlg) VALUES"
                  " (0, 'Собственник', 'p.Name', 0, 0), (0, 'Номер', 'a.AgrNum', 0, 0), (0, 'Сумма', 'v.SumWrk', 0, 7),"
                  " (0, 'Адрес', 'v.Adr', 2, 0), (0, 'Исполнитель', 'r.Name', 1, 0), (0, 'Станция', 'r.STATION', 0, 0),"
                  " (0, 'Состояние', 'a.CurStat', 0, 2), (0, 'Доверенные', '[IsTable]0', 2, 0);"
                  "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParValue) VALUES (1, 0, 'Срок', '1 год')"));
    LoadParamStrings();
    Types = dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
    ASSERT_NE(Types, nullptr);
    Hdr = std::make_unique<TAgrHRec>();
    ASSERT_TRUE(Hdr->ReadByKey(Variant(1)));
    Types->SetAgreementRecord(Hdr.get());
    ASSERT_TRUE(Types->LoadAgreementType());
  }
  void TearDown() override {
    DoneSqlStrAnd();
    ContractsDbTest::TearDown();
  }
  QStringList Collect(int Template) {
    QStringList lines, l1, l2;
    Types->ReloadParams();
    EXPECT_TRUE(Types->CollectValues(lines, l1, Template, l2));
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  TAgrTypeRefClass* Types = nullptr;
  std::unique_ptr<TAgrHRec> Hdr;
};

// A template that names nothing takes every parameter of the type's kind; the bank-station
// expressions and the other kind's parameters are left out; the individual is named by the
// reference's name; the coded state reads its string.
TEST_F(AgrTextValuesTest, EveryParameterOfTheKind) {
  EXPECT_EQ(Collect(77), (QStringList{U("[Адрес]=ул. Ленина, 5-12"), U("[Номер]=17/К"), U("[Собственник]=Петрова Анна Борисовна"),
                                      U("[Состояние]=предварительный"), U("[Срок]=1 год"), U("[Сумма]=150,50")}));
  EXPECT_LT(Types->ParamList()->IndexOfName(U("Станция")), 0);
}

// A template that names two parameters gets those two only.
TEST_F(AgrTextValuesTest, OnlyTheNamedParameters) {
  Admin->Exec(U("INSERT INTO ParRefs (MktCode, ParName) VALUES (5, 'Номер'), (5, 'Срок')"));
  EXPECT_EQ(Collect(5), (QStringList{U("[Номер]=17/К"), U("[Срок]=1 год")}));
}

// A failing stored expression fails the collection; the data query writes nothing.
TEST_F(AgrTextValuesTest, ExpressionsOnlyRead) {
  Admin->Exec(U("CREATE FUNCTION agr_t_write() RETURNS int LANGUAGE sql AS $$ UPDATE AgrHdr SET AgrNum='X' RETURNING 1 $$;"
                "GRANT EXECUTE ON FUNCTION agr_t_write() TO PUBLIC;"
                "INSERT INTO AgrDefPar (AgrID, Name, FName) VALUES (0, 'Запись', 'agr_t_write()')"));
  QStringList lines, l1, l2;
  Types->ReloadParams();
  EXPECT_FALSE(Types->CollectValues(lines, l1, 77, l2));
  EXPECT_EQ(Admin->Scalar(U("SELECT AgrNum FROM AgrHdr WHERE AgrKey=1")), U("17/К"));
}

// The computed money parameters by the workstation's gross-up; without it their texts are empty.
TEST_F(AgrTextValuesTest, ComputedMoneyWithoutCommissionAreEmpty) {
  auto saved = AgrCommissionHook;
  AgrCommissionHook = nullptr;
  Admin->Exec(U("INSERT INTO AgrDefPar (AgrID, Name, FName) VALUES (0, 'Договор_Сумма', '10000'), (0, 'Договор_Общая сумма', '0')"));
  const QStringList lines = Collect(77);
  EXPECT_TRUE(lines.contains(U("[Договор_Общая сумма]="))) << lines.join(QLatin1Char('|')).toStdString();
  AgrCommissionHook = saved;
}

// A type counts its contracts, else its templates, else its template flat's lines.
TEST_F(AgrTextValuesTest, UsageCounts) {
  const struct {
    const char* Setup;
    int Type;
    int Count;
  } cases[] = {
      {"", 2, 0},
      {"INSERT INTO AgrMaket (AgrTypeCode, Name) VALUES (2, 'a'), (2, 'b')", 2, 2},
      {"INSERT INTO AgrObjLstSh (AgrCode, ObjCode) VALUES (2, 1)", 2, 2},
      {"", 1, 1},
  };
  for (const auto& c : cases) {
    if (*c.Setup) Admin->Exec(U(c.Setup));
    ASSERT_TRUE(Types->ReadByCode(Variant(c.Type))) << c.Setup;
    EXPECT_EQ(Types->UsageCount(), c.Count) << c.Setup;
  }
  Admin->Exec(U("DELETE FROM AgrMaket"));
  ASSERT_TRUE(Types->ReadByCode(Variant(2)));
  EXPECT_EQ(Types->UsageCount(), 1);
  Admin->Exec(U("INSERT INTO AgrClaim (AgrCode, ClmCode) VALUES (1, 7), (1, 7)"));
  auto* claims = dynamic_cast<TClaimTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kClaimTypeRef));
  ASSERT_NE(claims, nullptr);
  Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (7, 'Долг', 1, 3)"));
  ASSERT_TRUE(claims->ReadByCode(Variant(7)));
  EXPECT_EQ(claims->UsageCount(), 2);
}

}  // namespace
