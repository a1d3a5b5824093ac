#pragma once
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace amb::test {

// Runs Action on row Key of the list (0: the current row); the edit window of class F gets Body,
// then OK. Answers whether the window closed on OK (the row was saved).
template <class F>
bool EditThroughList(TGridSpr& Grid, int Action, int Key, const std::function<void(F&)>& Body) {
  if (Key) {
    EXPECT_TRUE(Grid.GetDataSet()->Locate(Grid.KeyFields, Variant(Key), 0)) << Key;
  }
  return editInModal<F>([&] { Grid.PerformAction(Action, true); }, Body);
}

// A test of reference windows: an admin connection for its rows, and while the windows run the
// current database on the test cluster, the form list and the prompter and window hooks.
template <class Base = ::testing::Test>
class RefWindowTestOf : public Base {
protected:
  void ConnectAdmin() { Admin = std::make_unique<amb::pg::PgConnection>(TestDatabase::Instance().ConnInfo()); }
  // With Settings the windows keep their settings in the test database's store.
  void OpenWindows(bool Settings = false) {
    Db = OpenCurrentOnTest();
    if (Settings) {
      FSettings = true;
      ASSERT_TRUE(OpenSettingsStore());
    }
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void CloseWindows() {
    if (FSettings) FreeSettingsStore();
    FSettings = false;
    FreeCurrentDatabase();
  }
  QString Q(const QString& Sql) { return Admin->Scalar(Sql); }
  // A list window of class G over Ref, shown at 700×400.
  template <class G>
  static std::unique_ptr<G> Open(TCustomRef* Ref) {
    auto grid = std::make_unique<G>();
    grid->SetRef(Ref);
    grid->resize(700, 400);
    grid->show();
    return grid;
  }
  // The values of the list's column Field over its rows, sorted.
  static QStringList Column(TGridSpr& Grid, const char* Field) {
    QStringList values;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) values << ds->FieldByName(QLatin1String(Field))->AsString();
    std::sort(values.begin(), values.end());
    return values;
  }
  template <class F>
  static bool Edit(TGridSpr& Grid, int Action, int Key, const std::function<void(F&)>& Body) {
    return EditThroughList<F>(Grid, Action, Key, Body);
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;

private:
  bool FSettings = false;
};
using RefWindowTest = RefWindowTestOf<>;

}  // namespace amb::test
