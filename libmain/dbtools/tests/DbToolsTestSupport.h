#pragma once
// The fixture of the SQL tools' tests: the test database as the current one, the tools' hooks
// installed, and the monitor window shown and empty.
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "DbToolsHooks.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SqlMonForm.h"
#include "SqlMonitor.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace dbtoolstest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The test database current, the tools' hooks installed; the monitor's hooks and the error
// window's let go again at the end.
class DbToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    Db = amb::test::OpenCurrentOnTest();
    InstallDbToolsHooks();
  }
  void TearDown() override {
    AmbHooks::ShowDatabaseError = nullptr;
    AmbHooks::MonitorBeforeStatement = nullptr;
    AmbHooks::MonitorStatementStart = nullptr;
    AmbHooks::MonitorStatementEnd = nullptr;
    AmbHooks::MonitorStatementError = nullptr;
    AmbHooks::MonitorNotice = nullptr;
    FreeCurrentDatabase();
  }
  TAmbDatabase* Db = nullptr;
};

class MonitorTest : public DbToolsTest {
protected:
  void SetUp() override {
    DbToolsTest::SetUp();
    // Failures are looked at through the monitor and the exception, not through a modal window.
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { DbErrors << e.Message(); };
    SetFilter(TFltRec());
    {
      // The window's options live with the recorded statements, beyond the window: as at start.
      TSqlData& d = SqlMonitorData();
      QMutexLocker lock(&d.Lock);
      d.ExpandParams = false;
      d.InsertComments = true;
    }
    Form = SqlMonitorForm();
    Form->ClearAll();
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete ExistingSqlMonitorForm();
    SetFilter(TFltRec());
    TSqlData::Clock = [] { return QDateTime::currentDateTime(); };
    DbToolsTest::TearDown();
  }
  static void SetFilter(const TFltRec& Filter) {
    QMutexLocker lock(&SqlMonitorData().Lock);
    FltRec() = Filter;
  }
  // Runs Sql (executed, or opened when Open); false when it failed.
  static bool Run(const QString& Sql, bool Open = false, bool Sensitive = false) {
    TAmbQuery q;
    q.Sensitive = Sensitive;
    q.SQL().SetText(Sql);
    try {
      RunQuery(&q, Open);
    } catch (const EQueryException&) {
      return false;
    }
    return true;
  }
  QStringList Rows() const {
    QStringList rows;
    for (int r = 0; r < Form->ReqList->count(); ++r) rows << Form->ReqList->item(r)->text();
    return rows;
  }
  // The numbers the listed captions carry.
  QList<int> RowNumbers() const {
    QList<int> numbers;
    for (const QString& r : Rows()) numbers << r.section(U("№ "), 1).section(QLatin1Char(' '), 0, 0).toInt();
    return numbers;
  }
  TSqlItem* Item(int Index) { return SqlMonitorData().Item(Index); }

  TSqlMonForm* Form = nullptr;
  QStringList DbErrors;
};

}  // namespace dbtoolstest
