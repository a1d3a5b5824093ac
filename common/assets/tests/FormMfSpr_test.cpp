#include "FormMfSpr.h"
#include "MfRefs.h"

#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FormAmrGroupTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE MfAmrGroups"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    ResetMfRefState();
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Prompter.reset();
    ResetMfRefState();
    FreeCurrentDatabase();
  }
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    amb::test::typeText(Edit, Text);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

// A new group is stored only with a sound range; a wrong one is refused on the year at fault.
TEST_F(FormAmrGroupTest, RangeIsCheckedOnSave) {
  struct Case {
    const char* Beg;
    const char* End;
    bool Saved;
    const char* Focus;
  } cases[] = {{"3", "0", true, ""}, {"5", "3", false, "EBegYear"}, {"0", "-1", false, "EEndYear"}, {"5", "7", true, ""}};
  TMfAmrGroupRef* ref = MfAmrGroupRef();
  ref->SetFlgZoom(false);
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    TGridAmrGroup grid;
    grid.SetRef(ref);
    grid.resize(600, 300);
    grid.show();
    bool seen = false, saved = false;
    QString focus;
    Prompter->Clear();
    // A refused group is left unsaved: "Нет" to the question.
    if (!c.Saved) Prompter->Answer(IDOK).AnswerNo();
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormAmrGroup*>(Window);
      if (!form) {
        Window->close();
        return;
      }
      seen = true;
      Type(form->eShifr, QString::number(n));
      Type(form->eName, QStringLiteral("Группа ") + QString::number(n));
      Type(form->EBegYear, QLatin1String(c.Beg));
      Type(form->EEndYear, QLatin1String(c.End));
      form->BtnOk->click();
      saved = !form->isVisible();
      // The window keeps its focus widget also when the platform has not activated it.
      if (QWidget* w = form->focusWidget()) focus = w->objectName();
      if (form->isVisible()) form->BtnCancel->click();
    });
    grid.PerformAction(actAdd, true);
    ASSERT_TRUE(seen) << c.Beg << '/' << c.End;
    EXPECT_EQ(saved, c.Saved) << c.Beg << '/' << c.End;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM MfAmrGroups WHERE Shifr = '%1'").arg(n)),
              c.Saved ? QStringLiteral("1") : QStringLiteral("0"))
        << c.Beg << '/' << c.End;
    if (!c.Saved) {
      EXPECT_EQ(Prompter->Texts(), (QStringList{QStringLiteral("Неверный диапазон"), QStringLiteral("Сохранить?")})) << c.Beg << '/' << c.End;
      EXPECT_EQ(focus, QLatin1String(c.Focus)) << c.Beg << '/' << c.End;
    }
  }
}

}  // namespace
