// The edit windows of the cash-operation references 104 and 308: template links, the pair
// of CBC and COSGU kept once per budget, the template budget while the window is open.
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "CashRefs.h"
#include "KasRefs.h"
#include "ScriptedPrompter.h"
#include "TemplateLinks.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>

using entrytest::U;

namespace {

class KasRefsTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetBudgetState();
    ResetCashRefs();
    Admin->Exec(U("TRUNCATE KassCBCOper, buhoperref;"
                  "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (1,'P1','1','Приход'), (2,'P1','2','Расход'), (3,'P1','3','НДС');"
                  "INSERT INTO KassCBCOper (Id, Name, CBC, COSGU, BudCode) VALUES (1,'Есть','100','211',NULL), (2,'Пятый','100','211',5),"
                  " (3,'Шестой','200','212',6);"
                  "SELECT setval(pg_get_serial_sequence('kasscbcoper','id'), 3);"
                  "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (1,'P1',0,1,'kasscbcoper'), (2,'P1',1,1,'kasscbcoper')"));
  }
  void TearDown() override {
    SetCBCOperBudget(0);
    SetTemplateBudget(0);
    ResetCashRefs();
    ResetBudgetState();
    EntryPagesTest::TearDown();
  }
  QString Links() {
    return Scalar(QStringLiteral("SELECT string_agg(COALESCE(Ref_Id,DRef_Id)||':'||FlgDir||'='||Code||COALESCE(DTable_Id,''), ' ' "
                                 "ORDER BY COALESCE(Ref_Id,DRef_Id), DTable_Id NULLS FIRST, FlgDir) FROM buhoperref"));
  }
};

// A new operation whose CBC, COSGU and budget are taken already is refused; a free budget
// passes and its templates are linked.
TEST_F(KasRefsTest, CbcOperationUniqueByPairAndBudget) {
  TCBCOperRef* ref = CBCOperRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kCBCOperRef);
  struct TCase {
    const char* Name;
    int Budget;  // 0 leaves it empty
    bool Saved;
  };
  const TCase cases[] = {{"every budget", 0, false}, {"budget 5", 5, false}, {"budget 7", 7, true}};
  for (const TCase& c : cases) {
    amb::test::ScriptedPrompter prompter;
    auto* rec = static_cast<TTableRec*>(ref->Record());
    rec->ClearValues();
    TFormCBCOper form;
    form.SetRef(ref);
    form.SetModeAndRecord(actAdd, rec);
    form.ShowPlain();
    QApplication::processEvents();
    form.eName->setText(QString::fromUtf8(c.Name));
    form.ECBC->setText(QStringLiteral("100"));
    form.ECOSGU->SetKeyValue(Variant(QStringLiteral("211")));
    if (c.Budget != 0) form.EBudCode->SetKeyValue(Variant(c.Budget));
    form.EOperIn->SetKeyValue(Variant(3));
    if (c.Saved) amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/cbc-operation.png"));
    if (!c.Saved) prompter.Answer(IDOK);
    EXPECT_EQ(form.CheckBeforeSave() && form.ValidateRecord(), c.Saved) << c.Name;
    if (!c.Saved) {
      EXPECT_EQ(prompter.Texts(), QStringList{U("Данная комбинация КБК и КОСГУ уже используется")}) << c.Name;
      continue;
    }
    ASSERT_TRUE(form.SaveRecord(actAdd, rec)) << c.Name;
    const int id = rec->FieldByName(QStringLiteral("Id"))->GetAsInteger();
    EXPECT_EQ(id, 4);
  }
  EXPECT_EQ(Links(), QStringLiteral("1:0=1 1:1=2 4:0=3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KassCBCOper")), QStringLiteral("4"));
  // The database keeps the pair once per budget whatever writes it.
  EXPECT_ANY_THROW(Admin->Exec(QStringLiteral("INSERT INTO KassCBCOper (CBC, COSGU, BudCode) VALUES ('100','211',0)")));
}

// The window shows the row's templates, offers the templates of its budget while it is open,
// and writes the links back after a change.
TEST_F(KasRefsTest, CbcOperationLinksAndTemplateBudget) {
  amb::test::ScriptedPrompter prompter;
  TCBCOperRef* ref = CBCOperRef();
  auto* rec = static_cast<TTableRec*>(ref->Record());
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
  ASSERT_TRUE(rec->Read());
  rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(8);
  SetTemplateBudget(9);
  {
    TFormCBCOper form;
    form.SetRef(ref);
    form.SetModeAndRecord(actChange, rec);
    form.ShowPlain();
    QApplication::processEvents();
    EXPECT_EQ(form.EOperIn->GetKeyValue().ToInt(), 1);
    EXPECT_EQ(form.EOperOut->GetKeyValue().ToInt(), 2);
    EXPECT_EQ(TemplateBudget(), 8);
    form.EOperIn->SetKeyValue(Variant(0));
    form.EOperOut->SetKeyValue(Variant(3));
    ASSERT_TRUE(form.SaveRecord(actChange, rec));
  }
  EXPECT_EQ(TemplateBudget(), 9);
  EXPECT_EQ(Links(), QStringLiteral("1:1=3"));
  EXPECT_EQ(prompter.Texts(), QStringList());
}

// A purpose keeps its order templates in set 0 and its incoming VAT template in set 1.
TEST_F(KasRefsTest, PurposeKeepsItsVatTemplate) {
  TKasTypeRef* ref = KasTypeRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kKasTypeRef);
  auto* rec = static_cast<TTableRec*>(ref->Record());
  rec->ClearValues();
  TFormKasType form;
  form.SetRef(ref);
  form.SetModeAndRecord(actAdd, rec);
  form.ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(form.ECBC, nullptr);
  EXPECT_FALSE(form.PNds->isVisible());
  form.eShifr->setText(QStringLiteral("K1"));
  form.eName->setText(U("Хозрасходы"));
  form.EOperIn->SetKeyValue(Variant(1));
  form.eOperInNDS->SetKeyValue(Variant(3));
  ASSERT_TRUE(form.CheckBeforeSave() && form.ValidateRecord());
  ASSERT_TRUE(form.SaveRecord(actAdd, rec));
  const int code = rec->FieldByName(QStringLiteral("code"))->GetAsInteger();
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  int in = 0, out = 0;
  ReadRefTemplateLinks(&q, ref->GetTableName(), code, in, out, 0);
  EXPECT_EQ(in, 1);
  EXPECT_EQ(out, 0);
  ReadRefTemplateLinks(&q, ref->GetTableName(), code, in, out, 1);
  EXPECT_EQ(in, 3);
}

// With a current budget of 5 the operations of budget 5 and of every budget are offered.
TEST_F(KasRefsTest, CurrentBudgetRestrictsTheOperations) {
  TCBCOperRef* ref = CBCOperRef();
  auto names = [&] {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    const QString where = ref->GetBaseWhere();
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(Opr.Name, ',' ORDER BY Opr.Id) FROM KassCBCOper Opr"),
                             where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    return q.Fields(0)->AsString();
  };
  EXPECT_EQ(names(), U("Есть,Пятый,Шестой"));
  SetCBCOperBudget(5);
  EXPECT_EQ(names(), U("Есть,Пятый"));
}

}  // namespace
