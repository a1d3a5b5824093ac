#pragma once
// A case of the invoice program over rows of its own in the test database, and what its windows
// need around them.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "GridCustomDataSet.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace invoicetest {

// The test database current after the statements Rows, with the settings store open and the
// library's hooks installed.
class InvoiceRowsTest : public ::testing::Test {
protected:
  explicit InvoiceRowsTest(const char* Rows) : FRows(Rows) {}
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QString::fromUtf8(FRows));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  void TearDown() override {
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;

private:
  const char* FRows;
};

// The test database current for windows that open their edit forms: the settings store, the
// form list and the library's hooks in place.
inline void OpenForWindows(TAmbDatabase*& Db) {
  Db = amb::test::OpenCurrentOnTest();
  ASSERT_TRUE(OpenSettingsStore());
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  InstallLibMainHooks();
}

// Each row of List's data set as Row writes it; the data set is left after its last row.
inline QStringList ListRows(TGridCustomDataSet& List, const std::function<QString(TDataSet*)>& Row) {
  QStringList out;
  TDataSet* ds = List.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) out << Row(ds);
  return out;
}

}  // namespace invoicetest
