// The entries of a stock document grouped by what they post, on the real database.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BillTestArm.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridPrvByStorDoc.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Document 70 without a budget at first: line 1 (with its tax), line 2, a fee (with its tax) and
// a document tax; entries on the document, line 1, the fee's tax and the document tax.
class GridPrvByStorDocTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE stordoc, storlsn, storlsf, storlst, BUHPROV, Tax, Fee, Nomenclature;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (1, 'А', 'Бумага', 0, '\\', ' '), (2, 'Б', 'Ручки', 0, '\\', ' ');"
                  "INSERT INTO Tax (keyTax, path, shifr, name, flggrp) VALUES (5, '', 'T5', 'НДС', '');"
                  "INSERT INTO Fee (keyFee, path, shifr, name, flggrp) VALUES (6, '', 'F6', 'Доставка', '');"
                  "INSERT INTO stordoc (KeyDoc, NumReg, DateReg, BudCode) VALUES (70, '7', '2024-03-15', 0);"
                  "INSERT INTO storlsn (KeyLsn, DocCode, NomSrc, SumSrc, SumDst, SumProv) VALUES (1, 70, 1, 100, 100, 100), (2, 70, 2, 50, 50, 50);"
                  "INSERT INTO storlsf (KeyLsf, DocCode, FeeCode, SumAll) VALUES (3, 70, 6, 10);"
                  "INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, TaxCode, SumAll) VALUES"
                  " (4, 70, 1, 0, 5, 20), (5, 70, 3, 1, 5, 2), (6, 70, 0, 0, 5, 30);"
                  "INSERT INTO BUHPROV (KeyProv, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES"
                  " (101, '2024-03-15', '20', '30', 5, 'stordoc', 70, 'stordoc', 70),"
                  " (102, '2024-03-15', '105', '302', 100, 'storlsn', 1, 'stordoc', 70),"
                  " (103, '2024-03-15', '401', '302', 2, 'storlst', 5, 'stordoc', 70),"
                  " (104, '2024-03-15', '401', '303', 30, 'storlst', 6, 'stordoc', 70);"));
    TAmbDatabase* db = billtest::OpenWindowsOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    billtest::AddBuhSection(*Arm, db);
    Doc = std::make_unique<TTableRec>();
    Doc->SetDatabaseName(CurrentDatabaseName());
    Doc->SetRecName(QStringLiteral("stordoc"));
    Doc->Reopen();
    Doc->SetKeyFields(QStringLiteral("keydoc"), QString());
    ASSERT_TRUE(Doc->ReadByKey(Variant(70)));
  }
  void TearDown() override {
    Grid.reset();
    Doc.reset();
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    FreeBuhRights();
    FreeCurrentDatabase();
  }
  void Open() {
    Grid = std::make_unique<TGridPrvByStorDoc>();
    Grid->MasterField = QStringLiteral("keydoc");
    Grid->SetMasterRecord(Doc.get());
    // As the document window hands its page the record actions.
    Grid->SetRights(RecordActionSet());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  // Each row as "NN:name" for a group, "NN  deb/cre sum" for an entry.
  QString Rows() {
    QStringList rows;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString nn = ds->FieldByName(QStringLiteral("NN"))->AsString();
      if (ds->FieldByName(QStringLiteral("NN2"))->AsInteger() == 5)
        rows << nn + QStringLiteral("  ") + ds->FieldByName(QStringLiteral("deb"))->AsString() + QLatin1Char('/') +
                    ds->FieldByName(QStringLiteral("cre"))->AsString() + QLatin1Char(' ') +
                    QString::number(ds->FieldByName(QStringLiteral("SumPrv"))->AsFloat());
      else
        rows << nn + QLatin1Char(':') + ds->FieldByName(QStringLiteral("Bloc_Name"))->AsString().trimmed();
    }
    return rows.join(QLatin1Char('|'));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TTableRec> Doc;
  std::unique_ptr<TGridPrvByStorDoc> Grid;
};

// "График" and "По шаблону" add as "Добавить" does: off while the document has no budget.
TEST_F(GridPrvByStorDocTest, AddButtonsFollowTheBudget) {
  for (const bool budget : {false, true}) {
    SCOPED_TRACE(budget);
    Admin->Exec(QStringLiteral("UPDATE stordoc SET BudCode=%1").arg(budget ? 1 : 0));
    ASSERT_TRUE(Doc->ReadByKey(Variant(70)));
    Open();
    Grid->GetDataSet()->First();
    EXPECT_EQ(Grid->BtnGraph->isEnabled(), budget);
    EXPECT_EQ(Grid->BtnTemplate->isEnabled(), budget);
    EXPECT_TRUE(Grid->BtnGraph->isVisible() && Grid->BtnTemplate->isVisible());
  }
}

TEST_F(GridPrvByStorDocTest, GroupsTheirEntriesAndTheStatusLine) {
  Open();
  // No price difference group; a line's tax with the lines, a fee's with the fees, the document's last.
  EXPECT_EQ(Rows(), U("0:Проводки по документу|0  20/30 5|2:Бумага|2  105/302 100|2:Ручки|2:НДС|3:Доставка|3:НДС|3  401/302 2|4:НДС|4  401/303 30"));
  EXPECT_EQ(Grid->LStatus->text(), U(" Кол-во проводок : 4 на сумму : 137,00"));
  // Without a budget the document group takes no entries.
  Grid->GetDataSet()->First();
  bool enabled = true;
  Grid->GetCommandEnabled(Grid->BtnTemplate, enabled);
  EXPECT_FALSE(enabled);

  Admin->Exec(QStringLiteral("UPDATE stordoc SET BudCode=1; UPDATE storlsn SET SumSrc=40 WHERE KeyLsn=1;"));
  ASSERT_TRUE(Doc->ReadByKey(Variant(70)));
  Open();
  EXPECT_TRUE(Rows().startsWith(U("0:Проводки по документу|0  20/30 5|1:По разнице цен|2:Бумага")));
  struct Case {
    const char* Group;
    bool Add;
  } cases[] = {{"Проводки по документу", true}, {"По разнице цен", false}, {"Бумага", false}};
  TDataSet* ds = Grid->GetDataSet();
  for (const Case& c : cases) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Bloc_Name"))->AsString().trimmed() == U(c.Group)) break;
    bool add = true;
    Grid->GetCommandEnabled(Grid->BtnTemplate, add);
    EXPECT_EQ(add, c.Add) << c.Group;
  }

  // A user without the right to add entries adds none, by hand or by template.
  EnsureBuhRights().EntryRights = MakeActionSet({actView});
  Open();
  ds = Grid->GetDataSet();
  ds->First();
  bool add = true;
  Grid->GetCommandEnabled(Grid->BtnTemplate, add);
  EXPECT_FALSE(add);
  EXPECT_FALSE(Grid->RunActionAndLocate(actAdd));
  EXPECT_FALSE(Grid->AddByTemplate());
}

}  // namespace
