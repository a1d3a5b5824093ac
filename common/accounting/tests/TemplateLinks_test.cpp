// Links of reference rows to operation templates, on the real database.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhQueryTest.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "PgConnection.h"
#include "TemplateLinks.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class TemplateLinksTest : public BuhQueryTest {
protected:
  void SetUp() override {
    Seed(QStringLiteral("TRUNCATE buhhoper, buhoperref;"
                        "INSERT INTO buhhoper (code, Plan_Id, shifr) VALUES (1,'P1','a'),(2,'P1','b'),(3,'P1','c'),(4,'P2','d');"));
  }
  void Run(const QStringList& Sql) { RunQueryLines(Q.get(), false, Sql); }
  QString Rows() {
    RunQueryLines(Q.get(), true,
                  {QStringLiteral("SELECT string_agg(format('%s/%s/%s/%s/%s/%s/%s',Code,Plan_Id,FlgDir,Ref_Id,Table_Id,DRef_Id,DTable_Id), ' '"
                                  " ORDER BY Plan_Id,Code,FlgDir) FROM buhoperref")});
    const QString r = Q->Fields(0)->AsString();
    Q->Close();
    return r;
  }
};

TEST_F(TemplateLinksTest, SavedLinksReadBackByPairAndLowerCaseTable) {
  QStringList sql;
  SaveRefTemplateLinksSql(sql, 1, QStringLiteral("KassOper"), 7, 1, 2, 0);
  SaveRefTemplateLinksSql(sql, 2, QStringLiteral("KassOper"), 7, 3, 0, 1);
  Run(sql);
  EXPECT_EQ(Rows(), QStringLiteral("1/P1/0/7/kassoper/0/ 2/P1/1/7/kassoper/0/ 3/P1/0///7/kassoper"));
  int c0 = -1, c1 = -1;
  ReadRefTemplateLinks(Q.get(), QStringLiteral("KASSOPER"), 7, c0, c1, 0);
  EXPECT_EQ(c0, 1);
  EXPECT_EQ(c1, 2);
  ReadRefTemplateLinks(Q.get(), QStringLiteral("kassoper"), 7, c0, c1, 1);
  EXPECT_EQ(c0, 3);
  EXPECT_EQ(c1, 0);
  ReadRefTemplateLinks(Q.get(), QStringLiteral("kassoper"), 0, c0, c1, 0);
  EXPECT_EQ(c0, 0);
  EXPECT_EQ(c1, 0);
}

TEST_F(TemplateLinksTest, TwoLinksOfOneDirectionReadAsTheLastOne) {
  Admin->Exec(QStringLiteral("INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES "
                             "(1,'P1',0,5,'Ref'),(2,'P1',0,5,'ref'),(3,'P1',5,5,'ref')"));
  int c0 = 0, c1 = 0;
  ReadRefTemplateLinks(Q.get(), QStringLiteral("Ref"), 5, c0, c1, 0);
  EXPECT_EQ(c0, 2);
  EXPECT_EQ(c1, 0);
}

TEST_F(TemplateLinksTest, DeleteModeRemovesOnlyTheCurrentChartsLinks) {
  Admin->Exec(QStringLiteral("INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES "
                             "(1,'P1',0,5,'ref'),(2,'P1',1,5,'ref'),(4,'P2',0,5,'ref'),(1,'P1',0,6,'ref')"));
  QStringList sql;
  SaveRefTemplateLinksSql(sql, 3, QStringLiteral("REF"), 5, 1, 2, 0);
  Run(sql);
  EXPECT_EQ(Rows(), QStringLiteral("1/P1/0/6/ref/0/ 4/P2/0/5/ref/0/"));
}

}  // namespace
