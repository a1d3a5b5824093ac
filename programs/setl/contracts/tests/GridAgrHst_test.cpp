// The changes of contracts of one kind and the changes of objects: rows built on the server,
// each kind apart, steps of one day in the order they were made, a terminated contract's
// objects "Снят".
#include "ContractsFixture.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GridAgrHst.h"

#include <QtWidgets/QApplication>

namespace {

class GridAgrHstTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(U("TRUNCATE AgrObjSch RESTART IDENTITY;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (9302, 'ВЕК', 'ООО Вектор') ON CONFLICT DO NOTHING;"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode) VALUES"
                  " (1, 1, 'Ф-1', 1, 9302, 48, 12), (2, 2, 'К-2', 2, 0, 16, 13);"
                  "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, oper) VALUES"
                  " (12, 1, DATE '2025-03-01', 48, 100, 3), (11, 1, DATE '2025-03-01', 16, 100, 0), (13, 2, DATE '2025-02-01', 16, 50, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, SgnDate, CurDate, CurStat) VALUES"
                  " (1, 1, 1, 'Склад', DATE '2025-03-01', DATE '2025-03-01', 4);"
                  "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, Oper, LstSum) VALUES (1, 1, 11, 20, 1, 100), (1, 1, 12, 52, 1, 100)"));
  }
  template <class T>
  QStringList Rows(T& List, const char* A, const char* B) {
    List.ShowPlain();
    List.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(U(A))->AsString().trimmed() + QLatin1Char(':') + ds->FieldByName(U(B))->AsString().trimmed();
    return rows;
  }
};

TEST_F(GridAgrHstTest, ContractStepsOfOneKindInTheirOrder) {
  TGridAgrHst firms;
  firms.SetKind(1);
  EXPECT_EQ(Rows(firms, "agrnum", "opname"), (QStringList{U("Ф-1:вз.под охр."), U("Ф-1:расторг.")}));
  EXPECT_EQ(firms.windowTitle(), U("Выборка изменений договоров с юр.лицами"));
  TGridAgrHst flats;
  flats.SetKind(2);
  EXPECT_EQ(Rows(flats, "agrnum", "opname"), QStringList{U("К-2:вз.под охр.")});
}

TEST_F(GridAgrHstTest, ObjectsOfATerminatedContractAreRemoved) {
  TGridAgoHst objects;
  EXPECT_EQ(Rows(objects, "hopname", "sopname"), (QStringList{U("Вз.под охр.:Принят под охр."), U("Расторгнут:Снят")}));
}

}  // namespace

namespace {

// "Тек.статус объекта" counts a contract's state over its objects: a suspended contract
// suspends an object on guard, a terminated one ends it.
TEST_F(GridAgrHstTest, ObjectStateFilterReadsTheContractBits) {
  struct Case {
    QList<int> States;
    const char* Keys;  // of the objects below that the condition keeps
  };
  // 1: both on guard; 2: contract suspended; 3: object suspended; 4: contract terminated;
  // 5: object terminated; 6: contract suspended, object terminated.
  const Case cases[] = {
      {{4}, "1"}, {{8}, "2,3"}, {{12}, "4,5,6"}, {{4, 8}, "1,2,3"}, {{}, "1,2,3,4,5,6"},
  };
  for (const Case& c : cases) {
    const QString cond = TGridAgoHst::ObjectStateCondition(c.States);
    const QString sql = QStringLiteral("SELECT string_agg(k::text, ',' ORDER BY k) FROM (VALUES (1, 20), (2, 36), (3, 24), (4, 52), (5, 28),"
                                       " (6, 44)) o(k, CurStat)") +
                        (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond);
    EXPECT_EQ(Admin->Scalar(sql), QString::fromLatin1(c.Keys)) << cond.toStdString();
  }
  TGridAgoHst objects;
  objects.FltObjState->SetItemChecked(12, true);
  ASSERT_TRUE(objects.FltObjState->GetIsOn());
  EXPECT_EQ(objects.FltObjState->GetSql(), TGridAgoHst::ObjectStateCondition({12}));
}

// The owner filter stays out of sight and follows the kind: an owner of the other reference is
// switched off.
TEST_F(GridAgrHstTest, HiddenOwnerFilterFollowsTheKind) {
  TGridAgrHst list;
  list.SetKind(1);
  ASSERT_NE(list.FltOwner, nullptr);
  EXPECT_FALSE(list.FltOwner->Visible);
  EXPECT_EQ(list.FltOwner->SprNum(), 1);
  list.FltOwner->SetIsOn(true);
  list.SetKind(2);
  EXPECT_EQ(list.FltOwner->SprNum(), 2);
  EXPECT_FALSE(list.FltOwner->GetIsOn());
}

}  // namespace
