// The choice of the current legal entity through its dialog.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FormFirmCode.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Chooses the current legal entity through the real dialog and follows the choice into the
// workstation's head name and the settings store. The fixture needs the database, the store, the
// form list and a current workstation before the dialog can run. The single test accepts a choice,
// cancels one, then reloads the stored code.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class FormFirmCodeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp, FIO) VALUES"
                  " (1, 'A', 'Альфа', 0, '\\', ' ', 'Альфин А.А.'), (2, 'B', 'Бета', 0, '\\', ' ', 'Бетов Б.Б.');"));
    Db = amb::test::OpenCurrentOnTest();
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(OpenSettingsStore());
    // TearDown does not free the form list, so it is created only if none exists yet.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    ResetFirmState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(FormFirmCodeTest, ChooseCurrentFirmStoresTheChoice) {
  // Starts from entity 1 so that picking 2 is a real change.
  SetCurrentFirmCode(1);
  QString caption, label;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFirmCode*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    label = form->LFirmCode->text();
    form->EFirmCode->SetKeyValue(Variant(2));
    form->BtnOk->click();
  });
  EXPECT_TRUE(ChooseCurrentFirm());
  EXPECT_TRUE(caption.startsWith(U("Реквизиты предприятия"))) << caption.toStdString();
  EXPECT_EQ(label, U("Выбор юр.лица"));
  EXPECT_EQ(CurrentFirmCode(), 2);
  EXPECT_EQ(Arm->HeadName, U("Бетов Б.Б."));
  // The code is stored as text, under "boot".
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("boot"), QStringLiteral("CurFirmCode"), QString()), QStringLiteral("2"));

  // Cancel keeps everything.
  amb::test::onModal([](QWidget* Window) {
    if (auto* form = qobject_cast<TFormFirmCode*>(Window)) form->BtnCancel->click();
  });
  // A cancelled dialog returns false and leaves 2 as the current code.
  EXPECT_FALSE(ChooseCurrentFirm());
  EXPECT_EQ(CurrentFirmCode(), 2);
  // The stored choice is what the next run starts with.
  ResetFirmState();
  // The reset above drops the state in memory but not the settings store, so the 2 can only come
  // from there.
  EXPECT_TRUE(LoadCurrentFirmCode());
  EXPECT_EQ(CurrentFirmCode(), 2);
}

}  // namespace
