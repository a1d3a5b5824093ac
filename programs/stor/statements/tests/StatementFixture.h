#pragma once
// The statements' cases on the real test cluster: an admin connection writes the case's rows
// behind the program's back, then the current database opens with the stock section working at
// workplace "W1", every card file active, on chart P1.
#include "../../core/tests/StorArmStart.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace stortest {

template <class Base = ::testing::Test>
class StatementTest : public Base {
protected:
  // After the case's rows are written.
  void OpenWorkplace() {
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, Section));
    Section->CardDefs().SetActive(true);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void CloseWorkplace() { stortest::CloseStorWorkplace(Arm); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
};

// A statement's result as text: the field names, then each row's cells, joined by "|"; Shown
// takes the cells' display texts instead of their values.
inline QStringList ResultRows(TDataSet* D, bool Shown = false) {
  QStringList rows, names;
  for (int i = 0; i < D->FieldCount(); ++i) names << D->Fields(i)->FieldName();
  rows << names.join(QLatin1Char('|'));
  for (D->First(); !D->Eof(); D->Next()) {
    QStringList cells;
    for (int i = 0; i < D->FieldCount(); ++i) cells << (Shown ? D->Fields(i)->DisplayText() : D->Fields(i)->AsString());
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace stortest
