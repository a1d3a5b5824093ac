// The payment window driven as a clerk drives it, on the real test cluster: the amount check,
// the sales tax, the sides by direction, the next number, and the entries that follow a changed
// number or date only when the payment is stored.
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "AmbPageControl.h"
#include "AmbSpeedButton.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormDataSet.h"
#include "FormPay.h"
#include "GridCustomDataSet.h"
#include "GridPayLsp.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
using billtest::Type;

class FormPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payment 10 (incoming, centre 7) with three entries under its header, one of them dated
    // apart from the document; payment 11 a reversing one; 12 without entries; 13..14 make the
    // group of 10 (a storno copy and a rest payment).
    Admin->Exec(U("TRUNCATE pay, listpay, bill, BUHPROV;"
                  "DELETE FROM reference WHERE code=4; INSERT INTO reference (code, type, shifr, name) VALUES (4, 'оплаты', 'ПП', 'Платежное поручение');"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, DateRec, SprPay, CodePay, SprRec, CodeRec,"
                  " SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum) VALUES"
                  " (10, 10, 0, 0, 7, 'P1', '5', '2024-03-15', '2024-03-15', 1, 11, 1, 12, 100, 60, 10, 0, 0),"
                  " (11, 11, 1, 0, 7, 'P1', '6', '2024-03-16', '2024-03-16', 1, 12, 1, 11, -100, -60, 0, 0, 0),"
                  " (12, 12, 0, 0, 7, 'P1', 'x7', '2024-03-10', NULL, 1, 11, 1, 12, 200, 0, 0, 0, 0),"
                  " (13, 10, 0, 1, 7, 'P1', '8', '2024-03-20', NULL, 1, 11, 1, 12, -10, 0, -10, 0, 0),"
                  " (14, 10, 0, 2, 7, 'P2', '9', '2024-03-21', NULL, 1, 11, 1, 12, 10, 0, 0, 0, 0);"
                  "INSERT INTO BUHPROV (KeyProv, Plan_Id, DateReg, DateDoc, NumDoc, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES"
                  " (1, 'P1', '2024-03-15', '2024-03-15', '5', 100, 'pay', 10, 'pay', 10),"
                  " (2, 'P1', '2024-03-15', '2024-03-15', '5', 60, 'listpay', 1, 'pay', 10),"
                  " (3, 'P1', '2024-03-31', '2024-03-15', '5', 10, 'PayTax', 10, 'pay', 10),"
                  " (4, 'P1', '2024-03-15', '2024-03-15', '5', 1, 'bill', 10, 'bill', 10);"
                  "DELETE FROM Firm WHERE code IN (11, 12);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'ООО \"Вектор\"'), (12, 'К12', 'ФГКУ УВО');"
                  "UPDATE pay SET CodeType=4, SrcFin=1, SprDst=SprPay, CodeDst=CodePay, SprSrc=SprRec, CodeSrc=CodeRec, Comm='по счету 5';"
                  "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 100);"));
    TAmbDatabase* db = billtest::OpenWindowsOnTest();
    Arm = billtest::CentreArm(7, &Cou);
    billtest::AddBuhSection(*Arm, db);
    Bil = billtest::AddBilSection(*Arm, db);
    Bil->FltPlacePay = QStringLiteral("P1");
  }
  void TearDown() override {
    Form.reset();
    Rec.reset();
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  TFormPay* Open(int Key, int Mode = actChange) { return billtest::OpenOnRecord(Form, Rec, Key, Mode); }
  QString Field(const char* Name) { return Rec->FieldByName(QLatin1String(Name))->GetAsString().trimmed(); }
  QString Entries() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyProv||' '||COALESCE(NumDoc,'')||' '||DateDoc::date||' '||DateReg::date, '; ' ORDER BY KeyProv) FROM BUHPROV"));
  }
  void Ok(TFormPay* F) { billtest::CloseWithOk(F); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TBilCustomSection* Bil = nullptr;
  std::unique_ptr<TPayRec> Rec;
  std::unique_ptr<TFormPay> Form;
};

TEST_F(FormPayTest, CaptionsAndSidesFollowTheDirection) {
  TFormPay* f = Open(10);
  EXPECT_EQ(f->windowTitle(), U("Входящий платеж (Изменение)"));
  EXPECT_EQ(f->LPay->text(), U("Плательщик"));
  EXPECT_EQ(f->ECodePay->FieldName(), QStringLiteral("CodePay"));
  EXPECT_EQ(f->LDst->text(), U("Грузополучатель"));
  EXPECT_EQ(f->LRec->text(), U("Получатель"));
  EXPECT_EQ(f->ECodeRec->FieldName(), QStringLiteral("CodeRec"));
  EXPECT_EQ(f->eSumRest->text(), QStringLiteral("30"));
  EXPECT_FALSE(f->Pages->isTabVisible(TFormPay::PgBills));
  EXPECT_FALSE(f->Pages->isTabVisible(TFormPay::PgAvans));
  EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/payment-window.png")));
  f = Open(11);
  EXPECT_EQ(f->windowTitle(), U("Исходящий платеж (Изменение)"));
  EXPECT_EQ(f->LPay->text(), U("Получатель"));
  EXPECT_EQ(f->ECodePay->FieldName(), QStringLiteral("CodeRec"));
  EXPECT_EQ(f->ECodeDst->FieldName(), QStringLiteral("CodeSrc"));
  EXPECT_EQ(f->ECodeRec->FieldName(), QStringLiteral("CodePay"));
}

// The amount has to cover what was allocated and reversed, in the payment's own sign.
TEST_F(FormPayTest, AmountCheck) {
  struct Case {
    int Key;
    const char* Typed;
    const char* Message;
    const char* Rest;
  } const cases[] = {
      {10, "50", "Сумма не может быть менее 70", nullptr},
      {10, "70", "", "0"},
      {10, "150", "", "80"},
      {11, "-50", "Сумма не может быть более -60", nullptr},
      {11, "-70", "", "-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key) + " " + c.Typed);
    TFormPay* f = Open(c.Key);
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    Type(f->ESumPrc, QLatin1String(c.Typed));
    EXPECT_EQ(prompter.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList());
    if (c.Rest) {
      EXPECT_EQ(f->eSumRest->text(), QLatin1String(c.Rest));
    }
    if (*c.Message) {
      // The refused amount is never stored.
      prompter.Clear();
      prompter.Answer(IDOK);
      f->BtnOk->click();
      QApplication::processEvents();
      EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)});
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(10,2) FROM pay WHERE keypay=") + QString::number(c.Key)),
                c.Key == 10 ? QStringLiteral("100.00") : QStringLiteral("-100.00"));
    }
  }
}

// An emptied amount is refused on "Сохранить": the window stays and the stored sum is kept.
TEST_F(FormPayTest, EmptyAmountIsNotSaved) {
  TFormPay* f = Open(12);
  QApplication::setActiveWindow(f);
  f->ESumPrc->setFocus();
  f->ESumPrc->selectAll();
  QTest::keyClick(f->ESumPrc, Qt::Key_Delete);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  f->BtnOk->click();
  QApplication::processEvents();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!")) && prompter.Texts().at(0).endsWith(U("Сумма")));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc::numeric(10,2) FROM pay WHERE keypay=12")), QStringLiteral("200.00"));
}

// Rate × amount / 100 whenever the rest is shown; a typed sum survives only at rate 0.
TEST_F(FormPayTest, SalesTax) {
  TFormPay* f = Open(12);
  Type(f->ETaxPayRate, QStringLiteral("5"));
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("TaxPaySum"))->GetAsCurrency().ToString(), QStringLiteral("10"));
  Type(f->ESumPrc, QStringLiteral("300"));
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("TaxPaySum"))->GetAsCurrency().ToString(), QStringLiteral("15"));
  Type(f->ETaxPayRate, QStringLiteral("0"));
  Type(f->ETaxPaySum, QStringLiteral("7"));
  Type(f->ESumPrc, QStringLiteral("400"));
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("TaxPaySum"))->GetAsCurrency().ToString(), QStringLiteral("7"));
}

// A changed number or date reaches the entries under the payment's header when the payment is
// stored, in the same transaction; until then nothing is written, so "Нет" to "Сохранить?" on
// "Выход" leaves the entries as they were.
TEST_F(FormPayTest, EntriesFollowTheNumberAndDateAtSave) {
  const QString before = Entries();
  TFormPay* f = Open(10);
  Type(f->ENumReg, QStringLiteral("77"));
  EXPECT_EQ(Entries(), before);
  ASSERT_TRUE(f->BtnCancel->isEnabled());
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    f->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  }
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM pay WHERE keypay=10")), QStringLiteral("5"));

  f = Open(10);
  Type(f->ENumReg, QStringLiteral("77"));
  Type(f->EDateReg, QStringLiteral("20.03.2024"));
  Ok(f);
  EXPECT_FALSE(f->isVisible());
  // The entry with a date of its own keeps it; the invoice's entry is not the payment's.
  EXPECT_EQ(Entries(), QStringLiteral("1 77 2024-03-20 2024-03-20; 2 77 2024-03-20 2024-03-20; 3 77 2024-03-20 2024-03-31; "
                                      "4 5 2024-03-15 2024-03-15"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM pay WHERE keypay=10")), QStringLiteral("77"));

  // A payment without entries under its header changes nothing in the entries.
  f = Open(12);
  Type(f->ENumReg, QStringLiteral("78"));
  Ok(f);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE NumDoc='78'")), QStringLiteral("0"));
}

// A save that fails writes neither the payment nor its entries.
TEST_F(FormPayTest, FailedSaveKeepsEntries) {
  const QString before = Entries();
  TFormPay* f = Open(10);
  Type(f->ENumReg, QStringLiteral("77"));
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE UPDATE ON BUHPROV FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    try {
      Ok(f);
    } catch (const std::exception&) {
    }
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM pay WHERE keypay=10")), QStringLiteral("5"));
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON BUHPROV; DROP FUNCTION t_refuse();"));
}

// The newest payment (by date, then key) of the workstation's places and own centre, plus one;
// a number that is no number counts as 0.
TEST_F(FormPayTest, NextPayNumber) {
  struct Case {
    const char* Places;
    int Centre;
    const char* Expected;
  } const cases[] = {{"P1", 7, "9"}, {"P2", 7, "10"}, {"P1,P2", 7, "9"}, {"P1", 8, "1"}};
  Admin->Exec(QStringLiteral("UPDATE pay SET DateReg='2024-03-22' WHERE keypay=13"));
  TFormPay* f = Open(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Places);
    Bil->FltPlacePay = QLatin1String(c.Places);
    Cou->CouNo = c.Centre;
    EXPECT_EQ(f->NextPayNumber(), QLatin1String(c.Expected));
  }
  Admin->Exec(QStringLiteral("UPDATE pay SET DateReg='2024-04-01' WHERE keypay=12"));
  Bil->FltPlacePay = QStringLiteral("P1");
  Cou->CouNo = 7;
  EXPECT_EQ(f->NextPayNumber(), QStringLiteral("1"));
  f->ENumReg->Button()->click();
  EXPECT_EQ(Field("NumReg"), QStringLiteral("1"));
}

// The correspondents are locked once something is allocated; the centre is open only on the
// head centre's workstation.
TEST_F(FormPayTest, SideEditing) {
  struct Case {
    int Key;
    const char* SumPay;
    int Centre;
    bool Sides;
    bool Centre_;
  } const cases[] = {{12, "0", 7, true, false},  {12, "0.005", 7, true, false}, {12, "5", 7, false, false},
                     {12, "0", 20, true, true}, {12, "5", 20, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.SumPay);
    Admin->Exec(QStringLiteral("UPDATE pay SET SumPay=") + QLatin1String(c.SumPay) + QStringLiteral(" WHERE keypay=12"));
    Cou->CouNo = c.Centre;
    TFormPay* f = Open(c.Key);
    EXPECT_EQ(f->ECodePay->isEnabled(), c.Sides);
    EXPECT_EQ(f->ESprRec->isEnabled(), c.Sides);
    EXPECT_EQ(f->ERegCode->isEnabled(), c.Centre_);
    EXPECT_TRUE(f->ECodeDst->isEnabled());
  }
}

// "Сторно" lists the other payments of the group with their state.
TEST_F(FormPayTest, StornoPage) {
  TFormPay* f = Open(10);
  f->Pages->setCurrentIndex(TFormPay::PgStr);
  f->ActivateCurrentPage();
  QApplication::processEvents();
  auto* page = qobject_cast<TGridStrPay_*>(f->GetPageForm(TFormPay::PgStr));
  ASSERT_NE(page, nullptr);
  TDataSet* ds = page->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("FlgSts"))->AsString();
  EXPECT_EQ(rows, (QStringList{U("8 сторно"), U("9 остаток")}));
  // The entries page shows the payment's own entries.
  f->Pages->setCurrentIndex(TFormPay::PgProv);
  f->ActivateCurrentPage();
  QApplication::processEvents();
  TAmbForm* prv = f->GetPageForm(TFormPay::PgProv);
  ASSERT_NE(prv, nullptr);
  auto* list = qobject_cast<TFormDataSet*>(prv);
  ASSERT_TRUE(list && list->IsDataSetActive());
  EXPECT_GT(list->GetRecordCount(), 0);
}

// With a working year of 2015 a payment dated 2024 is stored, said to be outside the year and the
// window stays open on its date.
TEST_F(FormPayTest, YearCheckKeepsTheWindowOpen) {
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->WriteInteger(QStringLiteral("FormYearIni"), QStringLiteral("CurrYear"), 2015);
  TFormPay* f = Open(12);
  Type(f->EComm, QStringLiteral("z"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    f->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Дата не соответствует текущему году.")});
  }
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM pay WHERE keypay=12")), QStringLiteral("z"));
  SettingsStore()->EraseSection(QStringLiteral("FormYearIni"));
  FreeSettingsStore();
}

// A list of another program may hand over a plain record of pay: its update and the entries are
// written together as well, and a refused update leaves both.
TEST_F(FormPayTest, PlainRecordOfPay) {
  struct Case {
    bool Refuse;
    const char* Entries;
  } const cases[] = {{true, "1 5; 2 5; 3 5; 4 5"}, {false, "1 66; 2 66; 3 66; 4 5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Refuse);
    if (c.Refuse)
      Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                                 "CREATE TRIGGER t_refuse BEFORE UPDATE ON pay FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
    TTableRec rec;
    rec.SetDatabaseName(CurrentDatabaseName());
    rec.SetRecName(QStringLiteral("pay"));
    rec.Reopen();
    rec.SetKeyFields(QStringLiteral("keypay"), QString());
    ASSERT_TRUE(rec.ReadByKey(Variant(10)));
    Form = std::make_unique<TFormPay>();
    Form->SetModeAndRecord(actChange, &rec);
    Form->ShowPlain();
    Type(Form->ENumReg, QStringLiteral("66"));
    {
      amb::test::ScriptedPrompter prompter;
      if (c.Refuse) prompter.Answer(IDOK);
      Form->BtnOk->click();
      QApplication::processEvents();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyProv||' '||NumDoc, '; ' ORDER BY KeyProv) FROM BUHPROV")), QLatin1String(c.Entries));
    Form.reset();
    if (c.Refuse) Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON pay; DROP FUNCTION t_refuse();"));
  }
}

// A payment only looked at, page by page, is left by "Выход" without a question and without a
// write, even where a page's command stores the payment first.
TEST_F(FormPayTest, AnUnchangedPaymentIsLeftAlone) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, SumPrc, SumPay) VALUES (5, 0, 7, '5', '2024-03-01', 60, 60);"
                             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 5, 10, '2024-03-15', 60)"));
  const QString row = QStringLiteral("SELECT row_to_json(p)::text FROM pay p WHERE keypay=10");
  const QString before = Scalar(row);
  TFormPay* f = Open(10);
  amb::test::ScriptedPrompter prompter;
  EXPECT_FALSE(f->RecordModified);
  for (int i = 0; i < f->Pages->count(); ++i) {
    if (!f->Pages->isTabVisible(i)) continue;
    QTest::mouseClick(f->Pages->tabBar(), Qt::LeftButton, {}, f->Pages->tabBar()->tabRect(i).center());
    QApplication::processEvents();
    EXPECT_EQ(Scalar(row).toStdString(), before.toStdString()) << "page " << i;
    auto* list = qobject_cast<TGridCustomDataSet*>(f->GetPageForm(i));
    if (!list) continue;
    for (QAction* button : {list->BtnChange, list->BtnView}) {
      if (!button || !button->isEnabled()) continue;
      amb::test::onModal([](QWidget* Window) { Window->close(); });
      button->trigger();
      QApplication::processEvents();
      amb::test::cancelModalAnswers();
      EXPECT_EQ(Scalar(row).toStdString(), before.toStdString()) << "page " << i << ", " << button->text().toStdString();
    }
  }
  QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Scalar(row).toStdString(), before.toStdString());
}

// "Генер.проводок" on the allocations page replaces their entries at once; "Нет" to "Сохранить?"
// brings back the entries as they were, under their own keys and authors.
TEST_F(FormPayTest, NoTakesBackTheGeneratedEntries) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, SumPrc, SumPay) VALUES (5, 0, 7, '5', '2024-03-01', 60, 60);"
                             "INSERT INTO listblc (keyblc, keybill, CodeType, sumall) VALUES (1, 5, 11, 60);"
                             "DELETE FROM reference WHERE code=11; INSERT INTO reference (code, type, shifr, name) VALUES (11, 'счета', 'У', 'Услуги');"
                             "TRUNCATE buhoperref; INSERT INTO buhoperref (table_id, ref_id, flgdir, dtable_id, dref_id, account) VALUES"
                             " ('orPayType', 4, 0, '', 0, '201'), ('orBillType', 11, 0, '', 0, '401');"
                             "SELECT setval(pg_get_serial_sequence('buhprov', 'keyprov'), 100);"
                             "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 5, 10, '2024-03-15', 60);"
                             "UPDATE BUHPROV SET UserId = 1 WHERE KeyProv = 2;"
                             // A plain clerk of every centre with every right, so that the server
                             // stamps what he writes with his own code.
                             "DELETE FROM UsrList WHERE UsrCode = 50 OR UsrName = 'amb_t_user1';"
                             "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (50, 'amb_t_user1', 'clerk');"
                             "INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (50, 2);"
                             "INSERT INTO UsrRights (usr, defcode, value) SELECT 50, rkey, CASE WHEN kind = 1 THEN 'Да' ELSE COALESCE(varlst, '') END"
                             "  FROM DefRights WHERE isgrp = 0"));
  TAmbDatabase* db = CurrentDatabase();
  db->Close();
  db->SetLoginName(QStringLiteral("amb_t_user1"));
  db->Open();
  // As in invoice, whose allocations make entries.
  PayAllocationsMakeEntries = true;
  const auto restore = qScopeGuard([] { PayAllocationsMakeEntries = false; });
  const QString rows = QStringLiteral("SELECT string_agg(row_to_json(p)::text, ';' ORDER BY KeyProv) FROM BUHPROV p");
  const QString before = Scalar(rows);
  TFormPay* f = Open(10);
  QTest::mouseClick(f->Pages->tabBar(), Qt::LeftButton, {}, f->Pages->tabBar()->tabRect(f->PgLsp).center());
  QApplication::processEvents();
  auto* list = qobject_cast<TGridCustomDataSet*>(f->GetPageForm(f->PgLsp));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->BtnRefresh->isEnabled());
  QString shown;
  amb::test::onModal([&](QWidget* Window) {
    shown = Window->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(Window)) shown += box->text();
    Window->close();
  });
  list->BtnRefresh->trigger();
  QApplication::processEvents();
  amb::test::cancelModalAnswers();
  EXPECT_TRUE(shown.startsWith(U("Проводки по документу"))) << shown.toStdString();
  ASSERT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2), ';') FROM BUHPROV WHERE Table_Id='listpay'")),
            QStringLiteral("201>401=60.00"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  }
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Scalar(rows).toStdString(), before.toStdString());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyProv||'='||COALESCE(UserId::text, '-'), ' ' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("1=- 2=1 3=- 4=-"));
}

}  // namespace
