// The dialog of a group change of payments, on a payment record of the test database.
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BilBnkSection.h"
#include "BilCustomSection.h"
#include "CustomArm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "FormPaysChg.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class FormPaysChgTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TTableRec> PayRec(int FlgDir) {
    auto rec = std::make_unique<TTableRec>();
    rec->SetDatabaseName(CurrentDatabaseName());
    rec->SetRecName(QStringLiteral("pay"));
    rec->Reopen();
    rec->ClearValues();
    rec->FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(FlgDir);
    return rec;
  }
  std::unique_ptr<TFormPaysChg> Open(TFldsRec* Rec) {
    std::unique_ptr<TFormPaysChg> form(TChildFormAvto::CreateForRecord<TFormPaysChg>(nullptr, actChange, Rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::function<bool()> SavedBudgets = BilBudgetsInUse;
};

// OK needs a ticked box, and a ticked field needs a value; the dialog stays open otherwise.
TEST_F(FormPaysChgTest, TickedFields) {
  Admin->Exec(U("DELETE FROM reference WHERE code=9901; INSERT INTO reference (code, type, shifr, name, del) VALUES (9901, 'оплаты', '01', 'Наличные', 0)"));
  struct Case {
    const char* Name;
    bool SrcFin;  // payments carry a source of finance
    bool TickType, FillType, TickSrcFin;
    bool Saved;
    const char* Message;  // empty: none
  };
  const Case cases[] = {
      {"nothing ticked", true, false, false, false, false, "Нет отмеченных"},
      {"nothing ticked, no source of finance", false, false, false, false, false, "Нет отмеченных"},
      {"type ticked and empty", true, true, false, false, false, "Обязательный ввод!"},
      {"type ticked and filled", true, true, true, false, true, ""},
      {"source of finance ticked and empty", true, false, false, true, false, "Обязательный ввод!"},
  };
  for (const Case& c : cases) {
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Arm->AddSection(ArmSectionClass<TBilBnkSection>(), QStringLiteral("Bil"));
    BilBudgetsInUse = [&c] { return c.SrcFin; };
    auto rec = PayRec(0);
    if (c.FillType) rec->FieldByName(QStringLiteral("CodeType"))->SetAsInteger(9901);
    auto form = Open(rec.get());
    EXPECT_EQ(form->PSrcFin->isHidden(), !c.SrcFin) << c.Name;
    EXPECT_EQ(form->windowTitle(), U("Изменение отмеченных")) << c.Name;
    EXPECT_EQ(form->BtnOk->text(), U("Применить")) << c.Name;
    form->CbCodeType->setChecked(c.TickType);
    form->CbSrcFin->setChecked(c.TickSrcFin);
    amb::test::ScriptedPrompter prompter;
    if (*c.Message) prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Name;
    EXPECT_EQ(form->isVisible(), !c.Saved) << c.Name;
    // Nothing is mandatory once the check is over.
    EXPECT_FALSE(form->ECodeType->Required) << c.Name;
    if (form->isVisible()) form->BtnCancelClick();
  }
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM pay")), QStringLiteral("0"));
}

// The correspondent panels follow the payment's direction; the region panel goes once a record
// is given; a record with Crucial shows its panel.
TEST_F(FormPaysChgTest, PanelsByDirection) {
  struct Case {
    int FlgDir;
    const char *Pay, *PayField, *PayKind, *Dst, *DstField;
  };
  const Case cases[] = {{0, "Плательщик", "CodePay", "SprPay", "Грузополучатель", "CodeDst"},
                        {1, "Получатель", "CodeRec", "SprRec", "Грузоотправитель", "CodeSrc"}};
  for (const Case& c : cases) {
    auto rec = PayRec(c.FlgDir);
    auto form = Open(rec.get());
    EXPECT_EQ(form->CbPay->text(), U(c.Pay)) << c.FlgDir;
    EXPECT_EQ(form->ECodePay->FieldName(), QString::fromLatin1(c.PayField)) << c.FlgDir;
    EXPECT_EQ(form->ESprPay->FieldName(), QString::fromLatin1(c.PayKind)) << c.FlgDir;
    EXPECT_EQ(form->CbDst->text(), U(c.Dst)) << c.FlgDir;
    EXPECT_EQ(form->ECodeDst->FieldName(), QString::fromLatin1(c.DstField)) << c.FlgDir;
    EXPECT_TRUE(form->pRegion->isHidden());
    EXPECT_TRUE(form->pAccount->isHidden());
    EXPECT_FALSE(form->PnCrucial->isHidden());
    // The ticked correspondent is mandatory, kind and code.
    form->CbPay->setChecked(true);
    form->SetChecking(true);
    EXPECT_TRUE(form->ECodePay->Required && form->ESprPay->Required);
    EXPECT_FALSE(form->ECodeDst->Required);
    form->SetChecking(false);
    if (c.FlgDir == 1) {
      EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-pays-change.png")));
    }
    form->BtnCancelClick();
  }
}

// Payments without a responsible employee: no "Ответственный" panel.
TEST_F(FormPaysChgTest, NoCrucialNoPanel) {
  Admin->Exec(QStringLiteral("ALTER TABLE pay DROP COLUMN Crucial;"));
  {
    auto rec = PayRec(0);
    auto form = Open(rec.get());
    EXPECT_TRUE(form->PnCrucial->isHidden());
    form->BtnCancelClick();
  }
  Admin->Exec(QStringLiteral("ALTER TABLE pay ADD COLUMN Crucial INTEGER;"));
}

}  // namespace
