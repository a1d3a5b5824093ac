// The demo rows of the embedded database serve chiefacc: the chart becomes current, the
// documents list of the city head centre shows the demo documents, a new document posts from a
// demo template, and the certificate finds its template.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhRepParams.h"
#include "DataSet.h"
#include "AmbSchema.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridJO0511802.h"
#include "GridObor.h"
#include "GridProvOper.h"
#include "GridUD.h"
#include "HeadRight.h"
#include "PgConnection.h"
#include "PrSprBuh.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"
#include "UDRec.h"

#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A journal of every date, opened without its filter window.
template <class TJournal>
TDataSet* OpenUnfiltered(TJournal& Journal) {
  Journal.NonModal = true;
  Journal.AskFilter = false;
  Journal.KeepAskFilter = false;
  Journal.FltDateReg->SetIsOn(false);
  Journal.Execute();
  QApplication::processEvents();
  return Journal.GetDataSet();
}

TEST(ChiefaccDemo, DocumentsListAndTemplatePosting) {
  ResetBuhState();
  ResetBuhRefs();
  // The workplace, centre and accounting rights of an earlier case's workstation are not this one's.
  SetCurrentPlace(QString());
  ResetCouRights();
  FreeBuhRights();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  auto arm = amb::test::OpenDemoWorkstation(admin);
  TAmbDatabase* db = CurrentDatabase();
  arm->SetArmLabel(QStringLiteral("chiefacc"));
  new THeadRight(arm.get());
  auto* cou = static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = 20;
  auto* buh = static_cast<TBuhSection*>(arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
  buh->SetDatabase(db);
  ASSERT_TRUE(LoadCurrentPlan());
  EXPECT_EQ(CurrentPlanId(), U("ПЛАН"));
  SetCurrentBudCode(1);

  {
    TGridUD list;
    list.NonModal = true;
    list.FltDateReg->SetIsOn(false);
    list.Execute();
    QApplication::processEvents();
    EXPECT_EQ(list.GetRecordCount(), 4);
  }

  // The summary sheet of the year lists the result accounts under their parent, and its totals
  // balance: every entry has both sides in the chart's top-level accounts.
  {
    BuhRepOptions().OborByCosgu = false;
    TGridObor sheet;
    sheet.CouNo = 0;
    sheet.DateBeg = TDateTime::EncodeDate(amb::test::DemoYear(), 1, 1);
    sheet.DateEnd = TDateTime::EncodeDate(amb::test::DemoYear(), 12, 31);
    sheet.Reopen();
    TDataSet* ds = sheet.GetDataSet();
    QStringList paths;
    QString debit, credit;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString path = ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed();
      paths << path;
      if (path.isEmpty()) {
        debit = ds->FieldByName(QStringLiteral("DbObor"))->AsString();
        credit = ds->FieldByName(QStringLiteral("CrObor"))->AsString();
      }
    }
    EXPECT_TRUE(paths.contains(QStringLiteral("401"))) << paths.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(debit.isEmpty());
    EXPECT_EQ(debit, credit);
  }

  // The demo's entries posted by hand are each an operation of its own in the journal, as the
  // program's own entries without a document are.
  {
    TGridProvOper journal;
    TDataSet* ds = OpenUnfiltered(journal);
    int hand = 0;
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("NumDoc"))->AsString().trimmed() == U("Р-7")) {
        ++hand;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cnt"))->AsInteger(), 1);
      }
    EXPECT_EQ(hand, 1);
    EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id IS NULL")), QStringLiteral("0"));
  }

  // The cash desk's journal of operations holds the cash orders' entries: they are posted in the
  // orders' budget and centre.
  {
    TGridJO0511802ByKas journal;
    TDataSet* ds = OpenUnfiltered(journal);
    QSet<int> orders;
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("HTable_Id"))->AsString().trimmed().compare(QStringLiteral("korder"), Qt::CaseInsensitive) == 0)
        orders << ds->FieldByName(QStringLiteral("HDoc_Id"))->AsInteger();
    EXPECT_EQ(orders.size(), 7);
  }

  // The COSGU look-up of an expense entry offers the demo's codes.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM BuhCOSGU COSGU WHERE ") + AllowedCosguCondSql(U("ПЛАН"), QStringLiteral("401.20"))),
            QStringLiteral("4"));

  TUDRec doc(db->DatabaseName);
  doc.ClearValues();
  doc.FieldByName(QStringLiteral("NumDoc"))->SetAsString(U("БС-9"));
  doc.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(amb::test::DemoYear(), 4, 10));
  doc.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(1);
  doc.FieldByName(QStringLiteral("Reg"))->SetAsInteger(20);
  ASSERT_TRUE(doc.Insert());
  const int key = doc.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
  const int code = admin.Scalar(U("SELECT code FROM buhhoper WHERE shifr='ЗП' AND Plan_Id='ПЛАН'")).toInt();
  ASSERT_NE(code, 0);
  const TDateTime date = TDateTime::EncodeDate(amb::test::DemoYear(), 4, 10);
  EXPECT_NE(PostEntriesByTemplate(U("БС-9"), UniDocTableId(), key, date, date, UniDocTableId(), key, Currency::Parse(QStringLiteral("50000")),
                                  QString(), QString(), 0, code, 1, QString(), QString(), QString(), QString(), 20, false),
            0);
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,0), ', ' ORDER BY KeyProv) FROM BUHPROV"
                                        " WHERE Table_Id='unidoc' AND Doc_Id=%1")
                             .arg(key)),
            QStringLiteral("401.20>302.11=50000, 302.11>201.11=50000"));

  TRepSprBuh rep;
  rep.SetKind(1);
  EXPECT_TRUE(rep.LoadTemplate());

  arm.reset();
  SetCurrentBudCode(0);
  ResetBuhRefs();
  ResetBuhState();
  FreeCurrentDatabase();
}

}  // namespace
