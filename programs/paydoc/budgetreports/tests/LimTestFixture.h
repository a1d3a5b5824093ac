#pragma once
// The workstation the limit report tests run on, how they read a report's rows and how they
// drill into its cells.
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "LimReport.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <map>
#include <memory>

class LimTestFixture : public BuhSectionTest {
protected:
  // Drops what a former test left in the caches and opens the admin session; the test's SetUp
  // fills its tables next, then opens the workstation.
  void Connect() {
    ResetBuhState();
    ResetBuhRefs();
    ResetCouCaches();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  }
  // Centre 100's workstation on the test database with its accounting section, on chart P1.
  void OpenWorkstation() {
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 100;
    Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
    Section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  // W over every centre, on screen Width wide, with its rows read.
  static void ShowAllCentres(TGridLimReport& W, int Width = 1200) {
    W.CouNo = 0;
    W.resize(Width, 300);
    W.show();
    W.Reopen();
    QApplication::processEvents();
  }

  // "NN CBC/COSGU" -> the values of Columns ("-" for null); a CBC found in Names shows as its name.
  static std::map<std::string, std::string> Rows(TGridLimReport& W, const QStringList& Columns,
                                                 const std::map<QString, QString>& Names = {}) {
    std::map<std::string, std::string> rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString cbc = ds->FieldByName(QStringLiteral("CBC"))->AsString();
      const auto name = Names.find(cbc);
      const QString key = ds->FieldByName(QStringLiteral("NN"))->AsString() + QLatin1Char(' ') +
                          (name == Names.end() ? cbc : name->second) + QLatin1Char('/') +
                          ds->FieldByName(QStringLiteral("COSGU"))->DisplayText();
      QStringList values;
      for (const QString& c : Columns) {
        TField* f = ds->FieldByName(c);
        values << (f->IsNull() ? QStringLiteral("-") : QString::number(f->AsCurrency().ToDouble(), 'f', 0));
      }
      rows[key.toStdString()] = values.join(QLatin1Char(' ')).toStdString();
    }
    return rows;
  }

  TCouSection* Cou = nullptr;
};

// Each entries window a drill-down would open is recorded in Seen instead, as its two titles
// and the sums of its two lists, "empty" for a list that cannot open.
inline void RecordDrillSums(QStringList& Seen, const QString& Separator = QStringLiteral(" | ")) {
  LimShowEntriesHook = [&Seen, Separator](TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& TopTitle,
                                          const QString& BottomTitle) {
    QStringList sums;
    for (TGridProvDblClick* d : {Top, Bottom}) {
      if (d->ExtraWhere == QLatin1String("0=1")) {
        sums << QStringLiteral("empty");
        continue;
      }
      d->Prepare();
      int count = 0;
      Currency sum;
      d->ProvList()->FilterTotals(count, sum);
      sums << QString::number(sum.ToDouble(), 'f', 0);
    }
    Seen << TopTitle + Separator + BottomTitle + Separator + sums.join(QLatin1Char('/'));
  };
}

// A double click on cell Field of row Row (counted from 0).
inline void DblClickCell(TGridLimReport& W, int Row, const char* Field) {
  TDataSet* ds = W.GetDataSet();
  ds->First();
  for (int i = 0; i < Row; ++i) ds->Next();
  W.Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
  W.GridDblClick();
}
