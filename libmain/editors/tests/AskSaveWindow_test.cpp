// An edit window whose clerk typed a value and leaves it unsaved: "Выход", Esc and the title-bar
// close ask "Сохранить?" by default; "Да" saves (and stays when the save is refused), "Нет"
// drops, "Отмена" stays; an untouched window asks nothing.
#include "ChildFormAvto.h"
#include "EditorTestSupport.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QToolButton>

using namespace edtest;
using amb::test::ScriptedPrompter;

namespace {

// A window over a record kept in memory: its "write" takes the name, or refuses as a write
// the server turns down.
class TNameWindow : public TChildFormAvto {
public:
  TNameWindow() {
    setWindowTitle(U("Контрагент"));
    EName = new TFldEdit(this);
    EName->setObjectName(QStringLiteral("EName"));
    EName->SetFieldName(QStringLiteral("Name"));
    AddControl(EName);
    resize(360, 120);
  }
  bool UpdateRecord(TFldsRec* Rec) override {
    if (Refuse) return false;
    Stored = Rec->FieldByName(QStringLiteral("Name"))->GetAsString();
    return true;
  }
  TFldEdit* EName;
  bool Refuse = false;
  QString Stored = U("Альфа");
};

enum class Way { Button, Esc, CloseBox };

void Leave(TNameWindow& W, Way How) {
  switch (How) {
    case Way::Button: QTest::mouseClick(W.BtnCancel, Qt::LeftButton); break;
    case Way::Esc: Key(W.EName, Qt::Key_Escape); break;
    case Way::CloseBox: W.close(); break;
  }
  QApplication::processEvents();
}

TEST(AskSaveWindow, TypedChangeIsAskedAboutOnEveryWayOut) {
  ASSERT_TRUE(GlbEditAskSave) << "asking is the default";
  struct Row {
    const char* Name;
    bool Typed;
    int Answer;  // 0: nothing may be asked
    bool Refuse;
    bool Closed;
    const char* Stored;
  };
  const Row rows[] = {{"untouched", false, 0, false, true, "Альфа"},
                      {"yes saves", true, IDYES, false, true, "Альфа-2"},
                      {"yes refused stays", true, IDYES, true, false, "Альфа"},
                      {"no drops", true, IDNO, false, true, "Альфа"},
                      {"cancel stays", true, IDCANCEL, false, false, "Альфа"}};
  for (const Way how : {Way::Button, Way::Esc, Way::CloseBox}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.Name) + (how == Way::Button ? " / Выход" : how == Way::Esc ? " / Esc" : " / close"));
      TTestRec rec;
      rec.Str->SetAsString(U("Альфа"));
      rec.Rec.SetModified(false);
      TNameWindow w;
      w.Refuse = row.Refuse;
      w.SetModeAndRecord(actChange, &rec.Rec);
      w.ShowPlain();
      w.activateWindow();
      QApplication::setActiveWindow(&w);
      (void)QTest::qWaitForWindowActive(&w);
      w.EName->setFocus();
      QApplication::processEvents();
      if (row.Typed) {
        w.EName->end(false);
        QTest::keyClicks(w.EName, QStringLiteral("-2"));
      }
      ScriptedPrompter prompter;
      if (row.Answer) prompter.Answer(row.Answer);
      Leave(w, how);
      if (row.Answer) {
        ASSERT_FALSE(prompter.Asked().isEmpty());
        EXPECT_EQ(prompter.Asked()[0].Text, U("Сохранить?"));
        EXPECT_EQ(prompter.Asked()[0].Caption, U("Запись была изменена"));
      } else {
        EXPECT_TRUE(prompter.Asked().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
      }
      EXPECT_EQ(w.isVisible(), !row.Closed);
      EXPECT_EQ(w.Stored, U(row.Stored));
      if (w.isVisible()) {
        EXPECT_EQ(w.EName->text(), U("Альфа-2")) << "what was typed stays in the window";
        w.Refuse = false;
        prompter.Answer(IDNO);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.Stored, U("Альфа"));
      }
    }
  }
}

// A switched-off question drops the typed change at once, as a site that turns it off wants.
TEST(AskSaveWindow, TurnedOffDropsWithoutAsking) {
  struct Restore {
    ~Restore() { GlbEditAskSave = true; }
  } restore;
  GlbEditAskSave = false;
  TTestRec rec;
  rec.Str->SetAsString(U("Альфа"));
  rec.Rec.SetModified(false);
  TNameWindow w;
  w.SetModeAndRecord(actChange, &rec.Rec);
  w.ShowPlain();
  w.EName->setFocus();
  QTest::keyClicks(w.EName, QStringLiteral("-2"));
  ScriptedPrompter prompter;
  Leave(w, Way::Button);
  EXPECT_TRUE(prompter.Asked().isEmpty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Stored, U("Альфа"));
}

}  // namespace
