// The accounting references on the real database: their rows restricted to the chart, the
// workplace, the centre and the budget; duplicates of journal codes; account lookups.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BuhRefsTest : public BuhSectionTest {
protected:
  void SetUp() override {
    Seed(U("TRUNCATE buhplan, BUHZHO, buhorved, buhhoper, BuhCOSGU;"
           "INSERT INTO buhplan (Plan_Id, Path, Name, CouDel) VALUES ('P1', '201.01', 'Касса', 0),"
           " ('P1', '201.34', 'Снято', 1), ('P2', '201.01', 'Другой план', 0);"
           "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1, 'P1', '7', 'Ж7'), (2, 'P2', '8', 'Ж8');"
           "INSERT INTO buhorved (shifr, name, type, place) VALUES ('1', 'ЖО места 01', 1, '01'),"
           " ('2', 'ЖО места 02', 1, '02'), ('3', 'Ведомость 01', 0, '01');"
           "INSERT INTO buhhoper (Plan_Id, shifr, name, BudCode) VALUES ('P1', '1', 'Без бюджета', NULL),"
           " ('P1', '2', 'Бюджет 5', 5), ('P1', '3', 'Бюджет 6', 6), ('P2', '4', 'Другой план', 0);"
           "INSERT INTO BuhCOSGU (Shifr, Name) VALUES ('211', 'Заработная плата');"));
    StartSection();
    SetCurrentPlace(QStringLiteral("01"));
  }
  void TearDown() override {
    GlbHboUsesBudget = false;
    SetTemplateBudget(0);
    BuhSectionTest::TearDown();
  }
  // The codes the reference's permanent condition lets through, in order.
  QStringList Codes(TCustomRef* Ref) { return Codes(Ref, Ref->GetBaseWhere()); }
  QStringList Codes(TCustomRef* Ref, const QString& Where) {
    TAmbQuery q;
    q.SetDatabaseName(Ref->GetDatabaseName());
    const QString shifr = Ref->GetAliasPrefix() + Ref->FieldName(RefRoleShifr);
    QStringList lines{QStringLiteral("SELECT ") + shifr + QStringLiteral(" FROM ") + Ref->GetTableRef()};
    if (!Where.isEmpty()) lines << QStringLiteral("WHERE ") + Where;
    lines << QStringLiteral("ORDER BY 1");
    RunQueryLines(&q, true, lines);
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0)->AsString().trimmed();
    return out;
  }
};

TEST_F(BuhRefsTest, RegisteredNumbersNamesAndCaptions) {
  struct Row {
    TCustomRef* Ref;
    int Number;
    const char* Caption;
    const char* Table;
  };
  const Row rows[] = {{BuhPlanRef(), 110, "План счетов", "buhplan"},
                      {BuhZhoRef(), 125, "Журналы операций", "BUHZHO"},
                      {BuhHboRef(), 126, "Шаблоны операций", "buhhoper"},
                      {OrvZhoRef(), 127, "Журналы-ордера", "buhorved"},
                      {OrvVedRef(), 128, "Ведомости", "buhorved"},
                      {BuhCosguRef(), 306, "КОСГУ", "BuhCOSGU"}};
  for (const Row& r : rows) {
    ASSERT_NE(r.Ref, nullptr) << r.Number;
    EXPECT_EQ(r.Ref->GetNumber(), r.Number);
    EXPECT_EQ(r.Ref->GetCaption(), U(r.Caption)) << r.Number;
    EXPECT_EQ(r.Ref->GetTableName().compare(QLatin1String(r.Table), Qt::CaseInsensitive), 0) << r.Number;
  }
  EXPECT_EQ(BuhZhoRef()->GetSelectCaption(), U("Журналы операций"));
  EXPECT_EQ(BuhPlanRef()->GetFieldCaption(RefRoleShifr), U("Счет"));
  // A chart without account groups has no group reference.
  EXPECT_EQ(BuhGrpRef(), nullptr);
}

TEST_F(BuhRefsTest, RowsOfTheChartWorkplaceAndCentre) {
  // A search finds the accounts of the current chart; outside the head centre the accounts
  // withdrawn from the centres stay hidden.
  auto search = [this] {
    QString where;
    BuhPlanRef()->GetSearchCondition(true, QStringLiteral("201*"), where, false, true);
    return Codes(BuhPlanRef(), where);
  };
  EXPECT_EQ(search(), (QStringList{QStringLiteral("201.01")}));
  auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = HeadCouNo();
  ASSERT_TRUE(Section->IsHeadCentre());
  EXPECT_EQ(search(), (QStringList{QStringLiteral("201.01"), QStringLiteral("201.34")}));

  EXPECT_EQ(Codes(BuhZhoRef()), (QStringList{QStringLiteral("7")}));
  EXPECT_EQ(Codes(OrvZhoRef()), (QStringList{QStringLiteral("1")}));
  EXPECT_EQ(Codes(OrvVedRef()), (QStringList{QStringLiteral("3")}));
  EXPECT_EQ(OrvZhoRef()->OrvType(), 1);
  EXPECT_NE(OrvZhoRef()->Flt(), OrvVedRef()->Flt());
}

// Templates carry a budget only where the program says so: there a choice for budget 5 lists
// budget 5 and the templates without a budget.
TEST_F(BuhRefsTest, TemplateBudget) {
  const QStringList all{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  SetTemplateBudget(5);
  EXPECT_EQ(Codes(BuhHboRef()), all);
  GlbHboUsesBudget = true;
  EXPECT_TRUE(BuhHboRef()->UsesBudget());
  EXPECT_EQ(Codes(BuhHboRef()), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  SetTemplateBudget(0);
  EXPECT_EQ(Codes(BuhHboRef()), all);
  EXPECT_TRUE(BuhHboRef()->HasSrcFin());
}

TEST_F(BuhRefsTest, JournalCodesAreUniqueWithinTheChart) {
  TZhoRec rec(Db->DatabaseName);
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("Shifr"))->SetAsString(QStringLiteral("7"));
  EXPECT_FALSE(BuhZhoRef()->GetAllowDuplicates());
  EXPECT_TRUE(BuhZhoRef()->DuplicateExists(&rec));
  rec.FieldByName(QStringLiteral("Shifr"))->SetAsString(QStringLiteral("8"));
  EXPECT_FALSE(BuhZhoRef()->DuplicateExists(&rec));  // 8 is another chart's
  rec.FieldByName(QStringLiteral("Shifr"))->SetAsString(QStringLiteral("7"));
  rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
  EXPECT_FALSE(BuhZhoRef()->DuplicateExists(&rec));  // the row itself
}

// The joins bring the name of an account of the current chart and of a COSGU code.
TEST_F(BuhRefsTest, JoinsBringNames) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Acc.Name, Cos.Name FROM (VALUES ('201.01', '211')) v(acc, cosgu)"),
                 BuhPlanRef()->GetJoin(QStringLiteral("Acc"), QStringLiteral("v.acc")),
                 BuhCosguRef()->GetJoin(QStringLiteral("Cos"), QStringLiteral("v.cosgu"))});
  ASSERT_FALSE(q.IsEmpty());
  EXPECT_EQ(q.Fields(0)->AsString(), U("Касса"));
  EXPECT_EQ(q.Fields(1)->AsString(), U("Заработная плата"));

  // The codes allowed for an account, on the reference's own table and alias.
  Admin->Exec(U("TRUNCATE BuhCOSGUByPlan; INSERT INTO BuhCOSGU (Shifr, Name) VALUES ('212', 'Прочие');"
                "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU) VALUES ('P1', '302.11', '212')"));
  EXPECT_EQ(AllowedCosguCondSql(QStringLiteral("P1"), QString()), QString());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COSGU.Shifr FROM ") + BuhCosguRef()->GetTableRef(),
                           QStringLiteral("WHERE ") + AllowedCosguCondSql(QStringLiteral("P1"), QStringLiteral("302.11.1"))});
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("212"));
}

// A comma typed into an account edit is a point.
TEST_F(BuhRefsTest, AccountEditTypesAPointForAComma) {
  QWidget form;
  auto* edit = new TAmbFldRefLookup(&form);
  edit->SetupForRef(BuhPlanRef(), 120, nullptr, true, 4);
  edit->AutoShow = false;
  form.show();
  edit->setFocus();
  QApplication::processEvents();
  amb::test::typeText(edit, QStringLiteral("201,34"));
  EXPECT_EQ(edit->text(), QStringLiteral("201.34"));
}

// A chart of kind 2011 with the group tables has the group reference, restricted to the chart.
TEST_F(BuhRefsTest, AccountGroupsOfCharts2011) {
  Admin->Exec(U("TRUNCATE BuhAccGrp;"
                "GRANT ALL ON BuhAccGrp TO PUBLIC;"
                "TRUNCATE BuhGrp, BuhPlanCfg;"
                "INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('P1', 2011);"
                "INSERT INTO BuhGrp (Id, Plan_Id, Path, Name) VALUES (1, 'P1', '101', 'ОС'), (2, 'P2', '105', 'МЗ');"));
  // The schema is looked at once per section: a new workstation sees the group tables.
  ResetBuhRefs();
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  Section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
  Section->SetDatabase(Db);
  SetCurrentPlanId(QString());
  SetCurrentPlanId(QStringLiteral("P1"));
  EXPECT_EQ(PlanKind(), 2011);
  ASSERT_TRUE(Section->UsesAccountGroups());
  TBuhGrpRefClass* grp = BuhGrpRef();
  ASSERT_NE(grp, nullptr);
  EXPECT_EQ(grp->GetCaption(), U("Группы счетов"));
  EXPECT_EQ(Codes(grp), (QStringList{QStringLiteral("101")}));
  EXPECT_FALSE(grp->GetAllowDuplicates());
  TActionSet own, plan;
  grp->GetRights(own);
  BuhPlanRef()->GetRights(plan);
  EXPECT_EQ(own, plan);
}

}  // namespace
