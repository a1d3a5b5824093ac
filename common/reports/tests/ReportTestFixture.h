#pragma once
// The workstation the accounting report tests run on, and how they read a report's rows and the
// entries behind a drill-down.
#include "AccReportUtils.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridProv.h"
#include "GridProvDblClick.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

// While it lives a report's prints go to PDF files in a folder of its own: the settings store
// there (the printer notice already given), the prompter, library and print hooks, and the
// preview's printer in place of the real one; a scripted prompter answers the questions.
class ReportPdfPrinter {
public:
  ReportPdfPrinter() {
    Ready = OpenSettingsStore(FTemp.path());
    if (!Ready) return;
    SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    FPrevious = ReplacePreviewPrinter(FBox.Printer());
    Prompter.emplace();
  }
  ~ReportPdfPrinter() {
    if (!Ready) return;
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
  }
  // Runs Print, a print command of the report, into the folder's File; the PDF's text.
  QString Text(const QString& File, const std::function<void()>& Print) {
    FBox.Printer()->PdfFileName = FTemp.filePath(File);
    Print();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), FBox.Printer()->PdfFileName, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << File.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

private:
  QTemporaryDir FTemp;
  TAmbPreviewBox FBox;
  TPrinterPreview* FPrevious = nullptr;

public:
  bool Ready = false;
  std::optional<amb::test::ScriptedPrompter> Prompter;
};

class ReportTestFixture : public ::testing::Test {
protected:
  // Drops what a former test left in the caches and opens the admin session; the test's SetUp
  // fills its tables next, then opens the workstation.
  void Connect() {
    ResetBuhState();
    ResetBuhRefs();
    ResetCouCaches();
    ResetBuhRepParams();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  }
  void OpenWorkstation() {
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    MakeArm();
  }
  // A new workstation of centre 20 with its accounting section, on chart P1.
  void MakeArm() {
    Arm.reset();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
    Section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    AccReportDrillHook = [](TGridProvDblClick* Drill) { Drill->Execute(); };
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    ResetBuhRepParams();
    FreeCurrentDatabase();
  }

  // A row per record: the cells of Fields as Cell shows them, joined by "|".
  static QStringList Rows(TDataSet* Ds, const QStringList& Fields, const std::function<QString(TField*)>& Cell) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      QStringList cells;
      for (const QString& f : Fields) cells << Cell(Ds->FieldByName(f));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // The total of a drill-down's list, rounded to kopecks as the sheets round each entry.
  static QString DrillTotal(TGridProvDblClick* Drill) {
    Drill->Prepare();
    int count = 0;
    Currency sum;
    Drill->ProvList()->FilterTotals(count, sum);
    return sum.Round(2, TRoundMode::HalfAway).ToString(2);
  }
  // The entries a drill-down's list would show, by key.
  static QStringList DrillKeys(TGridProvDblClick* Drill) {
    Drill->Prepare();
    QStringList sql{QStringLiteral("SELECT Prv.KeyProv")};
    sql << Drill->ProvList()->FromLines(false, false) << Drill->ProvList()->WhereClause() << QStringLiteral("ORDER BY 1");
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, sql);
    QStringList keys;
    for (q->First(); !q->Eof(); q->Next()) keys << q->Fields(0)->AsString();
    q->Close();
    return keys;
  }
  // None of a report's work tables is left behind.
  static bool NoWorkTables(const QStringList& Tables) {
    for (const QString& t : Tables)
      if (TableExists(t)) return false;
    return true;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TBuhSection* Section = nullptr;
};
