// The template windows of invoice postings on the real test cluster: the kinds of the workstation's
// direction with their rules, adding, replacing, deleting.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormORacc.h"
#include "GridORSpr.h"
#include "BillKinds.h"
#include "FldRec.h"
#include "InvoiceRowsFixture.h"
#include "Tax.h"
#include "AmbFldRefLookup.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class PostingTemplatesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Kinds А and Б live, В deleted; А has template 1 incoming, Б template 2 outgoing only.
    Admin->Exec(U("TRUNCATE buhhoper, buhdoper, buhoperref;"
                  "DELETE FROM reference WHERE upper(type)=upper('счета');"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (71,'счета','А','Аренда',0), (72,'счета','Б','Связь',0), (73,'счета','В','Старый',1);"
                  "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Аренда в доход'), (2,'P1','Связь в расход'), (3,'P1','Прочее');"
                  "INSERT INTO buhoperref (table_id, ref_id, flgdir, code, account, dtable_id, dref_id) VALUES"
                  " ('billlistblc', 71, 1, 1, '', '', 0), ('billlistblc', 72, 0, 2, '', '', 0), ('billlistblc', 73, 1, 3, '', '', 0)"));
    Db = amb::test::OpenTestWorkstation();
    InstallLibMainHooks();
    Arm = amb::test::NewCurrentArm();
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    TRefClass::RunSelectWindow = nullptr;
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // "Шифр|Наименование" of the list, kinds marked with a "*".
  static QStringList Rows(tformORacc& W) {
    QStringList out;
    TAmbQuery* q = W.ListQuery();
    for (q->First(); !q->Eof(); q->Next())
      out << (q->FieldByName(QStringLiteral("op_no"))->AsInteger() == 0 ? QStringLiteral("*") : QString()) +
                 q->FieldByName(QStringLiteral("shifrtext"))->AsString().trimmed() + QLatin1Char('|') + q->FieldByName(QStringLiteral("name"))->AsString().trimmed();
    return out;
  }
  static void Goto(tformORacc& W, int Row) {
    W.ListQuery()->First();
    for (int i = 0; i < Row; ++i) W.ListQuery()->Next();
  }
  QString Rules() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(ref_id||':'||flgdir||':'||code, ',' ORDER BY ref_id, flgdir) FROM buhoperref"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

// Live kinds of the direction with their rules; the same template again writes nothing; adding
// on a kind with a template replaces it; delete and "Шаблон" do nothing on a kind row, delete
// removes a rule after the question.
TEST_F(PostingTemplatesTest, BlockTypeTemplates) {
  int chosen = 3;
  int asked = 0;
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest&) {
    ++asked;
    return Variant(chosen);
  };
  bool shown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* w = qobject_cast<tformORacc*>(Window);
    ASSERT_NE(w, nullptr);
    shown = true;
    EXPECT_EQ(w->windowTitle(), U("Настройка шаблонов счетов"));
    EXPECT_EQ(Rows(*w), (QStringList{U("*А|Аренда"), U("|Аренда в доход"), U("*Б|Связь")}));
    // Kind rows: delete and "Шаблон" do nothing.
    Goto(*w, 0);
    w->BtnDel->click();
    w->BtnOper->click();
    EXPECT_EQ(Rules(), QStringLiteral("71:1:1,72:0:2,73:1:3"));
    // The same template again: nothing written.
    chosen = 1;
    w->BtnAdd->click();
    EXPECT_EQ(Rules(), QStringLiteral("71:1:1,72:0:2,73:1:3"));
    // Another template replaces the kind's.
    chosen = 3;
    w->BtnAdd->click();
    EXPECT_EQ(Rules(), QStringLiteral("71:1:3,72:0:2,73:1:3"));
    // The list stands on the new rule.
    EXPECT_EQ(w->ListQuery()->FieldByName(QStringLiteral("op_no"))->AsInteger(), 1);
    EXPECT_EQ(w->ListQuery()->FieldByName(QStringLiteral("code"))->AsInteger(), 71);
    EXPECT_EQ(Rows(*w), (QStringList{U("*А|Аренда"), U("|Прочее"), U("*Б|Связь")}));
    // A kind without a rule gets one.
    Goto(*w, 2);
    chosen = 2;
    w->BtnAdd->click();
    EXPECT_EQ(Rows(*w), (QStringList{U("*А|Аренда"), U("|Прочее"), U("*Б|Связь"), U("|Связь в расход")}));
    EXPECT_EQ(Rules(), QStringLiteral("71:1:3,72:0:2,72:1:2,73:1:3"));
    // Delete on a rule row asks; "Нет" keeps it, "Да" removes it.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDNO).Answer(IDYES);
    Goto(*w, 1);
    w->BtnDel->click();
    EXPECT_EQ(Rules(), QStringLiteral("71:1:3,72:0:2,72:1:2,73:1:3"));
    Goto(*w, 1);
    w->BtnDel->click();
    EXPECT_EQ(Rules(), QStringLiteral("72:0:2,72:1:2,73:1:3"));
    EXPECT_EQ(Rows(*w), (QStringList{U("*А|Аренда"), U("*Б|Связь"), U("|Связь в расход")}));
    EXPECT_EQ(prompter.Texts(), (QStringList{U("Удалить?"), U("Удалить?")}));
    w->BtnCancel->click();
  });
  ShowBlockTypeTemplates(U("Настройка шаблонов счетов"), 1, QStringLiteral("billListBlc"), U("счета"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(asked, 3);
  // The window's table went with it.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='tmp_oraccref'")), QStringLiteral("0"));
}

// Taxes with rules as bold head rows with their full code, their rules below (block type and
// template), only this direction's and only with a template; a head row takes only add; a rule
// row's change edits its template alone.
TEST_F(PostingTemplatesTest, LineTemplates) {
  Admin->Exec(U("TRUNCATE Tax;"
                "INSERT INTO Tax (keyTax, path, shifr, name, flggrp) VALUES (100, '', 'A', 'Группа', '*'), (5, 'A\\', 'T5', 'НДС', ''), (6, 'A\\', 'T6', 'Сбор', '');"
                "INSERT INTO buhoperref (table_id, ref_id, flgdir, code, account, dtable_id, dref_id) VALUES"
                " ('billtax', 5, 1, 1, '', 'billlistblc', 71), ('billtax', 5, 1, 2, '', 'billlistblc', 72), ('billtax', 6, 0, 1, '', 'billlistblc', 71),"
                " ('billtax', 6, 1, 0, '', 'billlistblc', 72)"));
  ResetTaxState();
  TGridORSpr w;
  w.NonModal = true;
  w.Direction = 1;
  w.Kind = QStringLiteral("BillTax");
  w.DKind = QStringLiteral("billListBlc");
  w.KindRef = BillKindRef();
  w.LineRef = TaxRef();
  w.show();
  w.Reopen();
  QApplication::processEvents();
  const auto rows = [&w] {
    const QStringList out = invoicetest::ListRows(w, [](TDataSet* ds) {
      return (ds->FieldByName(QStringLiteral("op_no"))->AsInteger() == 0 ? QStringLiteral("*") : QString()) +
             ds->FieldByName(QStringLiteral("shifrtext"))->AsString().trimmed() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("name"))->AsString().trimmed() +
             QLatin1Char('|') + ds->FieldByName(QStringLiteral("op_name"))->AsString().trimmed();
    });
    w.GetDataSet()->First();
    return out;
  };
  EXPECT_EQ(rows(), (QStringList{U("*A\\T5|НДС|"), U("А|Аренда|Аренда в доход"), U("Б|Связь|Связь в расход")}));
  const QString before = Rules();
  // Change, delete, view and copy on the head row open nothing.
  int opened = 0;
  for (QAction* a : {w.BtnChange, w.BtnDelete, w.BtnView, w.BtnCopy}) {
    w.GetDataSet()->First();
    amb::test::onModal([&opened](QWidget* W) {
      ++opened;
      if (auto* f = qobject_cast<TAmbForm*>(W)) f->SetModalResult(mrCancel);
    });
    a->trigger();
    amb::test::cancelModalAnswers();
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Rules(), before);
  // Add on the head row: a new rule for tax 6 and kind Б.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormORspr*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("Шаблон (Добавление)"));
    EXPECT_TRUE(f->ESpr1->isEnabled());
    f->ESpr1->SetKeyValue(Variant(72));
    f->ESpr2->SetKeyValue(Variant(6));
    f->EOper->SetKeyValue(Variant(3));
    f->ok->click();
  });
  w.GetDataSet()->First();
  EXPECT_TRUE(w.BtnAdd->isEnabled() && w.BtnAdd->isVisible()) << w.BtnAdd->isEnabled() << w.BtnAdd->isVisible();
  w.BtnAdd->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT code FROM buhoperref WHERE table_id='billtax' AND ref_id=6 AND flgdir=1 AND dref_id=72")), QStringLiteral("3"));
  EXPECT_EQ(rows(), (QStringList{U("*A\\T5|НДС|"), U("А|Аренда|Аренда в доход"), U("Б|Связь|Связь в расход"), U("*A\\T6|Сбор|"), U("Б|Связь|Прочее")}));
  // Change on a rule row keeps its keys and takes the new template.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormORspr*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("Шаблон (Изменение)"));
    EXPECT_FALSE(f->ESpr1->isEnabled());
    EXPECT_FALSE(f->ESpr2->isEnabled());
    f->EOper->SetKeyValue(Variant(3));
    f->ok->click();
  });
  w.GetDataSet()->First();
  w.GetDataSet()->Next();
  w.BtnChange->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT code FROM buhoperref WHERE table_id='billtax' AND ref_id=5 AND flgdir=1 AND dref_id=71")), QStringLiteral("3"));
}

}  // namespace
