// The postings of the cash order window on the real test cluster: entries from the templates
// of the purpose and of the CBC operations, each generation one transaction; the close check;
// the sum and source taken from the entries; the advance documents of the issue statements.
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbIniFile.h"
#include "BuhRefs.h"
#include "CashRefs.h"
#include "CashTestSupport.h"
#include "EntryPagesFixture.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormKasOrd.h"
#include "FormProv.h"
#include "GridHbo.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "KasOrdWindowTest.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TemplateLinks.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using entrytest::U;

namespace {

constexpr int kPurpose = 5;

class KasOrdPostingsTest : public cashtest::KasOrdWindowTest {
protected:
  void Seed() override {
    Admin->Exec(U("TRUNCATE KASSORDER, KassCBC, KassCBCOper, RSPDOC, TblToTbl, buhoperref, RspVedHdr, RspVedLst, RspVedCol, RspTmpVedHdr, RspTmpVedCol;"
                  "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Приход'), (2,'P1','НДС'), (3,'P1','Расход'), (4,'P1','Выдача'),"
                  " (6,'P1','Чужой бюджет');"
                  "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, ZhoCode) VALUES"
                  " (1,'P1','201','401.10','',0,'приход',3), (2,'P1','201.11','401.10','',0,'ндс',3),"
                  " (3,'P1','101.1','201','',0,'расход',3), (4,'P1','101.1','201','',0,'выдача',3), (6,'P1','101.1','201','',0,'чужой',3);"));
  }
  void SetUp() override {
    KasOrdWindowTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* key : {"NewNumDocBySrcFin", "GenPrvByType", "GenPrvByCBC", "KOSumByProv"}) SetSetting(key, 0);
    // The purpose: incoming 1 with VAT 2, outgoing 3.
    Link(KasTypeRef()->GetTableName(), kPurpose, 1, 3, 0);
    Link(KasTypeRef()->GetTableName(), kPurpose, 2, 0, 1);
  }
  void TearDown() override {
    Admin->Exec(U("DROP TRIGGER IF EXISTS tst_fail ON BUHPROV; DROP TRIGGER IF EXISTS tst_fail ON RSPDOC;"));
    KasOrdWindowTest::TearDown();
  }
  void SetSetting(const char* Key, int Value) {
    if (TFldRec* f = Kas->Settings()->FindField(QLatin1String(Key))) f->SetAsInteger(Value);
  }
  void Link(const QString& Table, int Row, int In, int Out, int Pair) {
    QStringList sql;
    SaveRefTemplateLinksSql(sql, actAdd, Table, Row, In, Out, Pair);
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, false, sql);
  }
  // Statements fail where Condition holds for the row written into Table.
  void FailOn(const char* Table, const char* Condition) {
    Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %1 THEN"
                               " RAISE EXCEPTION 'сбой записи'; END IF; RETURN NEW; END $$;"
                               "CREATE TRIGGER tst_fail BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION tst_fail();")
                    .arg(QString::fromUtf8(Condition), QLatin1String(Table)));
  }
  // A stored order of direction Dir, posted unless Stat is 1.
  TKasOrdRec* NewOrder(int Dir, int Stat) {
    Orders.push_back(std::make_unique<TKasOrdRec>(CurrentDatabaseName()));
    TKasOrdRec* rec = Orders.back().get();
    rec->ClearValues();
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{{"FlgDir", Dir},  {"Stat", Stat},   {"BudCode", 2},
                                                                                         {"SrcFin", 2},   {"RegCode", 7},   {"SprKor", 0},
                                                                                         {"KeyPay", 0},   {"FlgAcc", 0},    {"NumDoc", 5},
                                                                                         {"CodeType", kPurpose}})
      rec->FieldByName(QLatin1String(name))->SetAsInteger(value);
    rec->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(3, 5));
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(3, 5));
    rec->FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("100"));
    rec->FieldByName(QStringLiteral("SumTax"))->SetAsString(QStringLiteral("0"));
    EXPECT_TRUE(rec->Insert());
    return rec;
  }
  TFormKasOrd* Open(TKasOrdRec* Rec) { return KasOrdWindowTest::Open(Rec, actChange); }
  static void Type(TFldEdit* Edit, const QString& Text) { cashtest::Type(Edit, Text); }
  int Code(TFldsRec* Rec) { return Rec->FieldByName(QStringLiteral("code"))->GetAsInteger(); }
  // Leaves the window as the clerk can: by "Отказ", answering "Нет" when asked whether to save
  // what was written meanwhile (e.g. by "Проведен").
  static void Leave(TFormKasOrd* Form) {
    amb::test::ScriptedPrompter prompter;
    if (Form->MustAskSave()) prompter.AnswerNo();
    Form->BtnCancel->click();
    EXPECT_FALSE(Form->isVisible());
  }
  void AddEntry(int Order, const char* Deb, const char* Cre, const char* Sum, const char* Comm = "старая") {
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, BudCode, Reg, Comm)"
                               " VALUES ('P1', 'korder', %1, 'korder', %1, '%2', '%3', %4, '%5', 2, 7, '%6')")
                    .arg(Order)
                    .arg(QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum), Iso(3, 5), U(Comm)));
  }
  QString OrderEntries(int Order) { return Entries(QStringLiteral("Table_Id='korder' AND Doc_Id=") + QString::number(Order)); }

};

// By purpose: an incoming order takes the main template for the sum and the VAT template for
// the VAT, an outgoing one no VAT; both sums zero keep the old entries.
TEST_F(KasOrdPostingsTest, EntriesByPurpose) {
  SetSetting("GenPrvByType", 1);
  struct Case {
    const char* Name;
    int Dir;
    const char *Sum, *Tax;
    const char* Expected;
  } cases[] = {
      {"incoming with VAT", 0, "120", "20", "201>401.10=120.00 /0 приход; 201.11>401.10=20.00 /0 ндс"},
      {"outgoing, no VAT", 1, "120", "20", "101.1>201=120.00 /0 расход"},
      {"nothing to post", 0, "0", "0", "201>401.10=7.00 /0 старая"},
  };
  for (const Case& c : cases) {
    Admin->Exec(U("TRUNCATE BUHPROV"));
    TKasOrdRec* rec = NewOrder(c.Dir, 0);
    AddEntry(Code(rec), "201", "401.10", "7");
    TFormKasOrd* form = Open(rec);
    rec->FieldByName(QStringLiteral("SumTax"))->SetAsString(QLatin1String(c.Tax));
    // The sum typed by hand regenerates the entries.
    Type(form->ESumDoc, QLatin1String(c.Sum));
    EXPECT_EQ(OrderEntries(Code(rec)), U(c.Expected)) << c.Name;
    ASSERT_NE(form->EntriesPage(), nullptr);
    EXPECT_EQ(form->EntriesPage()->GetRecordCount(), c.Dir == 0 && c.Sum[0] != '0' ? 2 : 1) << c.Name;
    amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
}

// A failing VAT entry takes the main entries back and leaves the old ones.
TEST_F(KasOrdPostingsTest, GenerationIsOneTransaction) {
  SetSetting("GenPrvByType", 1);
  TKasOrdRec* rec = NewOrder(0, 0);
  AddEntry(Code(rec), "201", "401.10", "7");
  TFormKasOrd* form = Open(rec);
  rec->FieldByName(QStringLiteral("SumTax"))->SetAsString(QStringLiteral("20"));
  FailOn("BUHPROV", "NEW.Comm='ндс'");
  form->ESumDoc->setText(QStringLiteral("120"));
  EXPECT_THROW(form->ESumDoc->PostToField(), EAmbError);
  EXPECT_EQ(OrderEntries(Code(rec)), U("201>401.10=7.00 /0 старая"));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// By CBC: rows in CBC and COSGU order, the old entries cleared once before the first; a refused
// row ends the run with what came before it; a failing row names itself and changes nothing.
TEST_F(KasOrdPostingsTest, EntriesByCbcRows) {
  SetSetting("GenPrvByCBC", 1);
  Admin->Exec(U("INSERT INTO KassCBCOper (Id, Name, CBC, COSGU, BudCode) VALUES (1,'a','100','211',NULL), (2,'b','200','211',2),"
                " (3,'c','300','211',NULL), (4,'чужой','100','211',9)"));
  for (int op : {1, 2, 3}) Link(QStringLiteral("KassCBCOper"), op, 1, 0, 0);
  Link(QStringLiteral("KassCBCOper"), 4, 6, 0, 0);
  struct Case {
    const char* Name;
    const char* MiddleSum;
    const char* Failing;
    const char* Expected;
  } cases[] = {
      {"three rows", "20", nullptr, "201>401.10=10.00 /0 приход; 201>401.10=20.00 /0 приход; 201>401.10=30.00 /0 приход"},
      {"a zero row stops", "0", nullptr, "201>401.10=10.00 /0 приход"},
      {"a failing row", "20", "NEW.SumPrv=20", "201>401.10=7.00 /0 старая"},
  };
  for (const Case& c : cases) {
    Admin->Exec(U("TRUNCATE BUHPROV, KassCBC"));
    TKasOrdRec* rec = NewOrder(0, 0);
    const int code = Code(rec);
    AddEntry(code, "201", "401.10", "7");
    Admin->Exec(QStringLiteral("INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll, SumTax) VALUES (%1,'300','211',30,0), (%1,'100','211',10,0),"
                               " (%1,'200','211',%2,0)")
                    .arg(code)
                    .arg(QLatin1String(c.MiddleSum)));
    TFormKasOrd* form = Open(rec);
    if (c.Failing) {
      FailOn("BUHPROV", c.Failing);
      try {
        form->GeneratePostings();
        ADD_FAILURE() << c.Name << ": no error";
      } catch (const EAmbError& e) {
        EXPECT_TRUE(e.Message().startsWith(U("КБК 200, КОСГУ 211: "))) << e.Message().toStdString();
      }
      Admin->Exec(U("DROP TRIGGER tst_fail ON BUHPROV"));
    } else {
      EXPECT_TRUE(form->GeneratePostings()) << c.Name;
    }
    EXPECT_EQ(OrderEntries(code), U(c.Expected)) << c.Name;
    form->BtnCancelClick();
  }
}

// The entries are checked when the window closes: a wrong account names its side and opens the
// entry; another source of finance is a question; a sum apart from the order's another one, and
// only when there are entries.
TEST_F(KasOrdPostingsTest, CloseCheck) {
  struct Case {
    const char* Name;
    const char *Deb, *Cre, *Sum;
    std::vector<int> Answers;
    QStringList Texts;
    bool CanClose;
    bool EntryOpened;
  } cases[] = {
      {"missing account", "999", "401.10", "100", {IDOK}, {U("Неправильный дебет. (Нет счета в плане счетов)")}, false, true},
      {"account with sub-accounts", "201", "101", "100", {IDOK}, {U("Неправильный кредит. (У счета есть субсчета)")}, false, true},
      {"other source, edit", "201.11", "401.10", "100", {IDYES}, {U("Ист.финансирования документа и счета не совпадают! Отредактируем?")}, false, true},
      {"other source, go on", "201.11", "401.10", "100", {IDNO}, {U("Ист.финансирования документа и счета не совпадают! Отредактируем?")}, true, false},
      {"sums apart", "201", "401.10", "90", {IDYES}, {U("Суммы документа и проводок не совпадает! Исправим?")}, false, false},
      {"sums apart, closed anyway", "201", "401.10", "90", {IDNO}, {U("Суммы документа и проводок не совпадает! Исправим?")}, true, false},
      {"no entries", nullptr, nullptr, nullptr, {}, {}, true, false},
  };
  bool opened = false;
  for (const Case& c : cases) {
    Admin->Exec(U("TRUNCATE BUHPROV"));
    TKasOrdRec* rec = NewOrder(0, 0);
    if (c.Deb) AddEntry(Code(rec), c.Deb, c.Cre, c.Sum);
    TFormKasOrd* form = Open(rec);
    opened = false;
    if (c.EntryOpened)
      amb::test::onModal([&opened](QWidget* W) {
        opened = qobject_cast<TFormProv*>(W) != nullptr;
        if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnCancelClick();
        else W->close();
      });
    amb::test::ScriptedPrompter prompter;
    for (int a : c.Answers) prompter.Answer(a);
    bool canClose = true;
    form->AfterSaveClose(canClose);
    EXPECT_EQ(prompter.Texts(), c.Texts) << c.Name;
    if (!c.Texts.isEmpty() && QString(c.Name).startsWith(QLatin1String("other"))) {
      EXPECT_EQ(prompter.Asked().first().Caption, U("Неправильный дебет.")) << c.Name;
    }
    EXPECT_EQ(canClose, c.CanClose) << c.Name;
    EXPECT_EQ(opened, c.EntryOpened) << c.Name;
    prompter.Clear();
    // The order was not changed: opening its entry does not store it again, so "Отказ" stays on.
    EXPECT_TRUE(form->BtnCancel->isEnabled()) << c.Name;
    Leave(form);
  }
}

// With the sum taken from the entries the order's sum follows them and is locked; an order
// without a source of finance takes the cash account's.
TEST_F(KasOrdPostingsTest, SumAndSourceFromTheEntries) {
  SetSetting("GenPrvByType", 1);
  SetSetting("KOSumByProv", 1);
  TKasOrdRec* rec = NewOrder(0, 0);
  rec->FieldByName(QStringLiteral("SrcFin"))->Clear();
  ASSERT_TRUE(rec->Update());
  TFormKasOrd* form = Open(rec);
  EXPECT_TRUE(form->ESumDoc->isEnabled());
  Type(form->ESumDoc, QStringLiteral("120"));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency(), Currency::Parse(QStringLiteral("120")));
  EXPECT_FALSE(form->ESumDoc->isEnabled());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SrcFin"))->GetAsInteger(), 2) << "the source of 201";
  int srcFin = 0;
  EXPECT_NE(form->FindCashEntry(srcFin), 0);
  EXPECT_EQ(srcFin, 2);
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A template taken with the templates list's "Сохранить" stores the order at once.
TEST_F(KasOrdPostingsTest, QuickTemplateSavesTheOrder) {
  InstallRefWindowHooks();
  TKasOrdRec* rec = NewOrder(0, 0);
  const int code = Code(rec);
  TFormKasOrd* form = Open(rec);
  Type(form->EComm, U("Авансовый отчет"));
  TGridParProvKO* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  bool offered = false;
  amb::test::onModal([&](QWidget* W) {
    auto* list = qobject_cast<TGridHbo*>(W);
    ASSERT_NE(list, nullptr);
    offered = list->BtnQuickSave != nullptr && list->BtnQuickSave->isVisible();
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("code"), Variant(3), 0));
    list->ESumPrv->setText(QStringLiteral("100"));
    if (list->BtnQuickSave) list->BtnQuickSave->trigger();
  });
  entries->PerformAction(actByTemplate, false);
  EXPECT_TRUE(offered);
  EXPECT_FALSE(GlbHboQuickSave) << "only while the choice runs";
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(OrderEntries(code), U("101.1>201=100.00 /0 расход"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT comm FROM KASSORDER WHERE Code=") + QString::number(code)), U("Авансовый отчет"));
  EXPECT_FALSE(form->isVisible()) << "saved and closed";
}

// advance: posting turns each line of the order's statements into an advance document with the
// entries of its columns' templates; un-posting and posting again replaces them; the order's
// entries page shows their entries summed; a failure while they are made keeps what there was.
class KasOrdStatementsTest : public KasOrdPostingsTest {
protected:
  void SetUp() override {
    KasOrdPostingsTest::SetUp();
    if (HasFatalFailure()) return;
    Order = NewOrder(1, 1);
    Admin->Exec(QStringLiteral("INSERT INTO RspTmpVedHdr (Id, name) VALUES (1, 'Командировочные');"
                               "INSERT INTO RspTmpVedCol (Id, HdrCode, NN, Name, InOperCode, OuOperCode) VALUES (1,1,1,'Суточные',4,0),"
                               " (2,1,2,'Проезд',4,0), (3,1,3,'Без шаблона',0,0);"
                               "INSERT INTO RspVedHdr (Id, KOCode, FlgDir, TypCode, Comm) VALUES (1, %1, 0, 1, 'Командировка');"
                               "INSERT INTO RspVedLst (Id, HdrCode, CodeEmp, MisCode) VALUES (11, 1, 4001, NULL), (12, 1, 4002, 77);"
                               "INSERT INTO RspVedCol (LstCode, ColCode, SumPos) VALUES (11,1,100), (11,2,50), (11,3,5), (12,1,70);")
                    .arg(Code(Order)));
    Form = Open(Order);
  }
  QString Docs() {
    return Scalar(U("SELECT string_agg(VedLstCode||':'||CodeEmp||'/'||SumDoc::numeric(19,2)||'/'||FlgDir||'/'||COALESCE(RspMis,0)||'/'||Comm||'/'||"
                    "NumDoc||'/'||Table_Id||'/'||CodeDoc, '; ' ORDER BY VedLstCode) FROM RSPDOC"));
  }
  QString DocKeys() { return Scalar(U("SELECT string_agg(Code::text, ',' ORDER BY Code) FROM RSPDOC")); }
  QString DocEntries() {
    return Scalar(U("SELECT string_agg(d.VedLstCode||':'||p.Deb||'>'||p.Cre||'='||p.SumPrv::numeric(19,2)||'/'||p.HTable_Id||'/'||(p.HDoc_Id=d.Code)::int,"
                    " '; ' ORDER BY d.VedLstCode) FROM BUHPROV p JOIN RSPDOC d ON p.Table_Id='rspdoc' AND p.Doc_Id=d.Code"));
  }
  TKasOrdRec* Order = nullptr;
  TFormKasOrd* Form = nullptr;
};

TEST_F(KasOrdStatementsTest, PostingReplacesTheAdvanceDocuments) {
  Form->EStat->click();
  ASSERT_TRUE(Form->EStat->isChecked());
  const QString number = Scalar(QStringLiteral("SELECT NumDoc FROM KASSORDER WHERE Code=") + QString::number(Code(Order)));
  EXPECT_EQ(Docs(), U("11:4001/155.00/0/0/Командировка/%1/rspdoc/0; 12:4002/70.00/0/77/Командировка/%1/rspdoc/0").arg(number));
  EXPECT_EQ(DocEntries(), U("11:101.1>201=150.00/rspdoc/1; 12:101.1>201=70.00/rspdoc/1"));
  const QString first = DocKeys();

  Form->EStat->click();
  EXPECT_FALSE(Form->EStat->isChecked());
  EXPECT_EQ(Docs(), QString()) << "un-posting takes them";
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM BUHPROV")), QStringLiteral("0")) << "with their entries";
  Form->EStat->click();
  EXPECT_TRUE(Form->EStat->isChecked());
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM RSPDOC")), QStringLiteral("2"));
  EXPECT_NE(DocKeys(), first) << "new documents";
  EXPECT_EQ(DocEntries(), U("11:101.1>201=150.00/rspdoc/1; 12:101.1>201=70.00/rspdoc/1"));

  // The order's page: one summed row.
  TGridParProvKO* entries = Form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  ASSERT_TRUE(entries->IsDataSetActive());
  EXPECT_EQ(entries->GetRecordCount(), 1);
  EXPECT_EQ(entries->GetDataSet()->FieldByName(QStringLiteral("SumPrv"))->AsCurrency(), Currency::Parse(QStringLiteral("220")));
  EXPECT_EQ(entries->EntriesTotal, Currency::Parse(QStringLiteral("220")));
  EXPECT_TRUE(amb::test::grabPng(Form, amb::test::screensFolder() + QStringLiteral("/cash-order-statement-entries.png")));
  Leave(Form);
}

TEST_F(KasOrdStatementsTest, FailureKeepsTheEarlierDocuments) {
  Form->EStat->click();
  ASSERT_TRUE(Form->EStat->isChecked());
  const QString docs = Docs(), keys = DocKeys(), entries = DocEntries();
  ASSERT_FALSE(entries.isEmpty());
  FailOn("RSPDOC", "NEW.VedLstCode=12");
  try {
    KasOrdHooks::StatementAdvanceDocs(*Form);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_TRUE(e.Message().startsWith(U("Строка ведомости 12: "))) << e.Message().toStdString();
  }
  EXPECT_EQ(Docs(), docs);
  EXPECT_EQ(DocKeys(), keys);
  EXPECT_EQ(DocEntries(), entries);

  // Posted again after un-posting, the failure leaves the order unposted and no half documents.
  Form->EStat->click();
  ASSERT_FALSE(Form->EStat->isChecked());
  EXPECT_THROW(Form->EStat->click(), EAmbError);
  EXPECT_FALSE(Form->EStat->isChecked());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Stat FROM KASSORDER WHERE Code=") + QString::number(Code(Order))), QStringLiteral("1"));
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM RSPDOC")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM BUHPROV")), QStringLiteral("0"));
  Leave(Form);
}

class KasOrdStatementsTillTest : public KasOrdStatementsTest {
protected:
  TKasVariant ProgramVariant() const override { return TKasVariant::Till; }
};

// till: posting makes no advance documents, and the templates list offers no quick save.
TEST_F(KasOrdStatementsTillTest, NoStatementsAndNoQuickSave) {
  Form->EStat->click();
  ASSERT_TRUE(Form->EStat->isChecked());
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM RSPDOC")), QStringLiteral("0"));
  bool offered = true;
  TRefClass::RunSelectWindow = [&offered](TRefClass&, const TRefSelectRequest&) {
    offered = GlbHboQuickSave;
    return Variant(0);
  };
  ASSERT_NE(Form->EntriesPage(), nullptr);
  Form->EntriesPage()->PerformAction(actByTemplate, false);
  EXPECT_FALSE(offered);
  Leave(Form);
}

}  // namespace
