// The layers wired together as a program starts them: the references menu opens a reference's
// list window, which gets the filter engine, its saved configurations and the filter window.
#include "AmbFormList.h"
#include "ArmHooks.h"
#include "IniData.h"
#include "CustomMainForm.h"
#include "DBFlt.h"
#include "FltForm.h"
#include "FltString.h"
#include "FormAmbStyle.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "RefMenu.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>

using reftest::U;

namespace {

class LibMainHooksTest : public reftest::RefDbTest {};

TGridSpr* OpenListOf(TCustomMainForm& Form, int Number) {
  QAction* item = Form.FindRefMenuItem(Number);
  if (!item) return nullptr;
  item->trigger();
  QApplication::processEvents();
  for (QWidget* w : QApplication::allWidgets()) {
    auto* grid = qobject_cast<TGridSpr*>(w);
    if (grid && grid->Ref()->GetNumber() == Number) return grid;
  }
  return nullptr;
}

}  // namespace

TEST_F(LibMainHooksTest, ReferencesMenuOpensAFilteredListWindow) {
  if (!FormList()) CreateFormList();
  amb::test::ScriptedPrompter prompter;
  InstallLibMainHooks();
  TCustomMainForm form;
  form.ModelessWindows = true;
  form.show();
  AddReferencesMenu(&form);
  TGridSpr* w = OpenListOf(form, 103);
  ASSERT_NE(w, nullptr) << "the streets reference opens its list window " << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(w->isVisible());
  const int all = w->GetRecordCount();
  ASSERT_GT(all, 1);
  EXPECT_EQ(QString::number(all),
            Admin->Scalar(QStringLiteral("SELECT count(*) FROM reference WHERE type = $1 AND COALESCE(del, 0) <> 2"),
                          QStringList{w->Ref()->GetName()}))
      << "the menu lists every row but those deleted for good";
  ASSERT_NE(w->DBFlt(), nullptr) << "the list window's filter is the engine's";
  ASSERT_NE(w->FltName, nullptr);

  // A name typed into the filter narrows the list to the rows of the server's own count.
  w->FltName->SetValueText(0, U("ЛЕНИН"));
  w->Reopen();
  const QString expected = Admin->Scalar(
      QStringLiteral("SELECT count(*) FROM reference WHERE type = $1 AND COALESCE(del, 0) <> 2 AND upper(name) LIKE '%ЛЕНИН%'"),
      QStringList{w->Ref()->GetName()});
  EXPECT_EQ(QString::number(w->GetRecordCount()), expected);
  EXPECT_LT(w->GetRecordCount(), all);

  // The settings window that the filter action opens carries the filter window on its page.
  TFormAmbStyle settings;
  settings.SetFilter(w->DBFlt());
  ASSERT_NE(settings.FilterPage(), nullptr);
  EXPECT_NE(qobject_cast<TFltForm*>(settings.FilterPage()->PageWidget()), nullptr);
  w->close();
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// The shell's windows that lower layers reach through hooks are there once the layers start.
TEST(LibMainHooks, ShellDialogsAreInstalled) {
  InstallLibMainHooks();
  EXPECT_TRUE(MainFormHooks::EditCommonStyle);
  EXPECT_TRUE(MainFormHooks::ShowAbout);
  EXPECT_TRUE(ListWindowHooks::ShowLegend);
  EXPECT_TRUE(ArmHooks::ResolveWorkstation);
  EXPECT_TRUE(TIniData::SelectFromStringList);
  std::unique_ptr<TAmbForm> settings(GridWindowHooks::CreateSettingsForm(nullptr));
  EXPECT_TRUE(qobject_cast<TFormAmbStyle*>(settings.get()));
  // "Макс.количество символов в колонке" asks through the string dialog.
  bool asked = false;
  amb::test::onModal([&](QWidget* window) {
    asked = window->inherits("TFormString");
    window->close();
  });
  QString value = QStringLiteral("40");
  EXPECT_FALSE(GridWindowHooks::InputQuery(QStringLiteral("Макс.количество символов в колонке"),
                                           QStringLiteral("Значение"), value));
  EXPECT_TRUE(asked);
  EXPECT_EQ(value, QStringLiteral("40"));
}
