// The received document window on the real test cluster: its controls by the linked order, the
// correction and the right, and the payer carried over with the document's save.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "AmbFldRefLookup.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "FormSedLst.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "PgConnection.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "SedRec.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kGuid = "0000000c-0000-4000-8000-00000000000c";

class FormSedLstTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst; DELETE FROM BANKDORDER; DELETE FROM plp; DELETE FROM Firm;"
                               "INSERT INTO Firm (code, name, del, Account) VALUES (1, 'Old', 0, '111'),"
                               " (2, 'New', 0, '40702810000000000002'), (3, 'Rcp', 0, '333');"
                               "INSERT INTO AmbSedHdr (ID, Kind, DateReg) OVERRIDING SYSTEM VALUE VALUES (1, 0, '2024-03-15');"
                               "INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, PayCode, RecCode, FlgCorr, SUM_PP, CNAME_PAY)"
                               " OVERRIDING SYSTEM VALUE VALUES (10, 1, '") +
                QLatin1String(kGuid) +
                QStringLiteral("', 1, 1, 1, 2, 10, 'Payer');"
                               "INSERT INTO plp (keyplp, ImpCode, CodePay) OVERRIDING SYSTEM VALUE VALUES (5, '") +
                QLatin1String(kGuid) +
                QStringLiteral("', 1);"
                               "INSERT INTO BANKDORDER (code, ImpCode, KorrCode, KorrAcc) OVERRIDING SYSTEM VALUE VALUES (7, '") +
                QLatin1String(kGuid) + QStringLiteral("', 1, '111');"));
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    InstallLibMainHooks();
    // The lookups find the legal entities through the workstation.
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON AmbSedLst; DROP FUNCTION IF EXISTS t_fail()"));
    Arm.reset();
    FreeCurrentDatabase();
  }

  std::unique_ptr<TFormSedLst> Open(int Mode, int PlpCode = 0) {
    Rec = std::make_unique<TSedLstRec>();
    EXPECT_TRUE(Rec->ReadByKey(Variant(10)));
    auto form = std::make_unique<TFormSedLst>();
    form->PlpCode = PlpCode;
    form->SetModeAndRecord(Mode, Rec.get());
    form->show();
    QApplication::processEvents();
    return form;
  }
  // Types Code into the lookup as the user does and leaves it.
  static void Choose(TAmbFldRefLookup* Lookup, int Code) {
    Lookup->SetKeyValue(Variant(Code));
    Lookup->PostToField();
  }
  QString State() {
    return Admin->Scalar(QStringLiteral("SELECT (SELECT PayCode || '/' || RecCode FROM AmbSedLst) || ' ' || (SELECT CodePay FROM plp)"
                                        " || ' ' || (SELECT KorrCode || '/' || KorrAcc FROM BANKDORDER)"));
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TSedLstRec> Rec;
  std::unique_ptr<TCustomArm> Arm;
};

// A linked payment order disables both lookups in every mode; without one they follow nothing
// but the mode; the correction label names the change; the kind of payment stays disabled.
TEST_F(FormSedLstTest, ControlsByOrderAndCorrection) {
  for (const int mode : {int(actChange), int(actView)}) {
    auto linked = Open(mode, 5);
    EXPECT_FALSE(linked->ePayCode->isEnabled());
    EXPECT_FALSE(linked->eRecCode->isEnabled());
    EXPECT_FALSE(linked->eVID_PL->isEnabled());
    EXPECT_EQ(linked->ECLR->isEnabled(), mode == actChange);
    EXPECT_EQ(linked->lCorrect->text(), U("Коррекция: Запись изменена"));
    linked->BtnCancelClick();
  }
  auto free = Open(actChange);
  EXPECT_NE(free->ePayCode->Ref(), nullptr);
  EXPECT_TRUE(amb::test::grabPng(free.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_sed_document.png")));
  EXPECT_TRUE(free->ePayCode->isEnabled());
  EXPECT_TRUE(free->eRecCode->isEnabled());
  EXPECT_EQ(free->windowTitle().left(8), U("Документ"));
  free->BtnCancelClick();
}

// A changed recipient is saved with the document only and asks nothing.
TEST_F(FormSedLstTest, RecipientChangeAsksNothing) {
  amb::test::ScriptedPrompter prompter;
  auto form = Open(actChange);
  Choose(form->eRecCode, 3);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Asked().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(State(), QStringLiteral("1/3 1 1/111"));
}

// A changed payer asks; No keeps the window and changes nothing; Yes writes the document, the
// order and the statement document with the chosen entity's account together.
TEST_F(FormSedLstTest, PayerCarriedOverWithTheSave) {
  amb::test::ScriptedPrompter prompter;
  auto form = Open(actChange);
  Choose(form->ePayCode, 2);
  prompter.AnswerNo();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("При сохранении будут изменены корреспонденты ПП/Документа банковской выписки.\r\nПродолжть?")});
  EXPECT_EQ(prompter.Asked().value(0).Caption, U("Замена"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(State(), QStringLiteral("1/1 1 1/111"));
  prompter.AnswerYes();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(State(), QStringLiteral("2/1 2 2/40702810000000000002"));
}

// A save that fails leaves the order and the statement document as they were.
TEST_F(FormSedLstTest, FailedSaveCarriesNothing) {
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; END$$;"
                             "CREATE TRIGGER t_fail BEFORE UPDATE ON AmbSedLst FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  amb::test::ScriptedPrompter prompter;
  auto form = Open(actChange);
  Choose(form->ePayCode, 2);
  prompter.AnswerYes();
  prompter.Answer(IDOK);  // the error window
  RaiseRecordErrors = false;
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(State(), QStringLiteral("1/1 1 1/111"));
  form->BtnCancelClick();
}

// The payer's requisites become a new legal entity, which becomes the payer; its account goes to
// the statement document with the save.
TEST_F(FormSedLstTest, PayerIntoTheReference) {
  Db->Close();
  Admin->Exec(QStringLiteral(
      "UPDATE AmbSedLst SET INN_PAY = '5900000001', BS_PAY = '40702810000000000009', BIC_PAY = '045773001';"
      "DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM UsrList;"
      "INSERT INTO UsrList (UsrCode, UsrName) VALUES (10, 'amb_t_admin');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      " (1, 'Справочники', '', 0, NULL, NULL, 1),"
      " (2, 'Экспорт в юр.лица из документа', 'Справочники', 2, 'Нет;Да', 'Да', 0)"));
  Db->SetWithRights(true);
  Db->Open();
  auto saved = RefDialogHooks::RunEditWindow;
  QString seen;
  RefDialogHooks::RunEditWindow = [&seen](TCustomRef&, int Mode, TTableRec& Rec) {
    EXPECT_EQ(Mode, int(actAdd));
    seen = Rec.FieldByName(QStringLiteral("Name"))->GetAsString() + QLatin1Char('|') + Rec.FieldByName(QStringLiteral("Inn"))->GetAsString() +
           QLatin1Char('|') + Rec.FieldByName(QStringLiteral("MFO"))->GetAsString();
    return Rec.Insert();
  };
  amb::test::ScriptedPrompter prompter;
  auto form = Open(actChange);
  ASSERT_TRUE(form->BtnExpPay->isEnabled());
  form->BtnExpPay->click();
  RefDialogHooks::RunEditWindow = saved;
  EXPECT_EQ(seen, QStringLiteral("Payer|5900000001|045773001"));
  const int code = Rec->FieldByName(QStringLiteral("PayCode"))->GetAsInteger();
  EXPECT_GT(code, 3);
  prompter.AnswerYes();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(State(), QStringLiteral("%1/1 %1 %1/40702810000000000009").arg(code));
}

// The buttons that add a legal entity from the document need an editing mode and the right.
TEST_F(FormSedLstTest, ExportButtonsByRight) {
  Db->Close();
  Admin->Exec(QStringLiteral(
      "DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM UsrList;"
      "INSERT INTO UsrList (UsrCode, UsrName) VALUES (10, 'amb_t_admin');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      " (1, 'Справочники', '', 0, NULL, NULL, 1),"
      " (2, 'Экспорт в юр.лица из документа', 'Справочники', 2, 'Нет;Да', 'Нет', 0)"));
  Db->SetWithRights(true);
  Db->Open();
  {
    auto form = Open(actChange);
    EXPECT_FALSE(form->BtnExpPay->isEnabled());
    EXPECT_FALSE(form->BtnExpRec->isEnabled());
    form->BtnCancelClick();
  }
  Db->Close();
  Admin->Exec(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) VALUES (10, 2, 'Да')"));
  Db->Open();
  for (const int mode : {int(actChange), int(actView)}) {
    auto form = Open(mode);
    EXPECT_EQ(form->BtnExpPay->isEnabled(), mode == actChange);
    EXPECT_EQ(form->BtnExpRec->isEnabled(), mode == actChange);
    form->BtnCancelClick();
  }
}

}  // namespace
