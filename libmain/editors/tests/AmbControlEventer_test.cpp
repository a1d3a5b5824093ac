// Eventers: which controls they accept, how an edit uses their hooks, and the SQL lookup driver.
#include "AmbControlEventer.h"
#include "AmbSpeedButton.h"
#include "EditorTestSupport.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QLabel>

using namespace edtest;

namespace {

// Turns ',' into '.', writes a display text of its own and records its calls.
class TTestEventer : public TAmbFldEditEventer {
public:
  using TAmbFldEditEventer::TAmbFldEditEventer;
  // The order of entries matters, since tests compare the whole list.
  QStringList Calls;
  void SetControl(QObject* Control) override {
    // Logged before the base is called; a null control is recorded too, so that a test can see the
    // detaching.
    Calls << (Control ? QStringLiteral("control") : QStringLiteral("no control"));
    TAmbFldEditEventer::SetControl(Control);
  }
  void UpdateRecord(QObject*, TFldsRec*, TFldRec*, const QString& FieldName) override {
    Calls << QStringLiteral("update ") + FieldName;
  }
  void UpdateDisplay() override {
    // The brackets tell a text set by this hook from one the edit would show by itself.
    if (auto* edit = qobject_cast<TAmbEditCustom*>(Control()))
      edit->SetDisplayText(QStringLiteral("<") + edit->text() + QStringLiteral(">"));
  }
  void KeyPress(QChar& Key) override {
    if (Key == QLatin1Char(',')) Key = QLatin1Char('.');
    // A null character swallows the key, so typing "1,2#3" leaves "1.23".
    if (Key == QLatin1Char('#')) Key = QChar();
  }
  void Enable() override {
    Calls << QStringLiteral("enable");
    TAmbFldEditEventer::Enable();
  }
  void ControlChanged() override { Calls << QStringLiteral("changed"); }
};

// An SQL lookup as its eventer sees it.
class TTestSqlLookup : public TFldEdit, public IAmbFldSqlLookup {
public:
  using TFldEdit::TFldEdit;
  // The starting values differ from those the eventer is expected to set, so a test can tell that
  // each setter was called.
  bool DropDownOnButton = true;
  TAmbSqlLikeType FilterType = AmbEFTMiddle;
  QString DatabaseName = QStringLiteral("unset");
  TNotifyEvent OnBeforeOpenDataSet;
  Variant Key = Variant(7);
  void SetDropDownOnButton(bool Value) override { DropDownOnButton = Value; }
  void SetFilterType(TAmbSqlLikeType Value) override { FilterType = Value; }
  void SetLookupDatabaseName(const QString& Name) override { DatabaseName = Name; }
  void SetOnBeforeOpenDataSet(TNotifyEvent Handler) override { OnBeforeOpenDataSet = std::move(Handler); }
  Variant GetKeyValue() const override { return Key; }
};

// Derives both texts from the key, so 7 gives "K7", and can fail inside a click on request.
class TTestSqlEventer : public TAmbFldSqlLookupEventer {
public:
  using TAmbFldSqlLookupEventer::TAmbFldSqlLookupEventer;
  QStringList Calls;
  bool SeenInClick = false;
  bool Fail = false;
  void GetTexts(int Key, QString& Text, QString& DisplayText) override {
    Text = QStringLiteral("K") + QString::number(Key);
    DisplayText = U("Ключ ") + QString::number(Key);
  }
  void BeforeOpenDataSet(QObject*) override { Calls << QStringLiteral("before open"); }
  void ButtonClick(QObject*) override {
    // Copies the flag while the click is running, because it is expected to be off again once the
    // handler returns.
    SeenInClick = InButtonClick;
    if (Fail) throw EAmbError(QStringLiteral("fail"));
  }
};

}  // namespace

TEST(AmbControlEventer, WrongClassesAreRefused) {
  TFldEdit edit;
  // The edit is the parent, so the refused eventer is still freed with it.
  auto* ref = new TAmbFldRefEventer(&edit);
  // Here the eventer refuses the edit and the message names the edit's class; further down the
  // edit refuses the eventer and the eventer's class is named.
  EXPECT_EQ(ErrorOf([&] { edit.SetEventer(ref); }), U("Недопустимый класс TFldEdit"));
  EXPECT_EQ(edit.Eventer(), nullptr);
  EXPECT_EQ(ref->Control(), nullptr);
  // Null means detaching and has to be accepted whatever class the eventer requires.
  EXPECT_NO_THROW(ref->SetControl(nullptr));

  TAmbControlEventer plain;
  EXPECT_EQ(ErrorOf([&] { edit.SetEventer(&plain); }), U("Недопустимый класс TAmbControlEventer"));
  EXPECT_EQ(edit.Eventer(), nullptr);
}

TEST(AmbControlEventer, OwnedEventersAreFreedWhenReplacedAndForgetADeadControl) {
  auto edit = std::make_unique<TFldEdit>();
  // The QPointer turns null when the object is destroyed, which is how the test sees the freeing.
  QPointer<TTestEventer> owned = new TTestEventer(edit.get());
  edit->SetEventer(owned);
  EXPECT_EQ(edit->Eventer(), owned.data());
  EXPECT_EQ(owned->Control(), edit.get());

  // It has no parent, so the edit does not own it and it must outlive the edit's destruction
  // below.
  TTestEventer outside;
  edit->SetEventer(&outside);
  EXPECT_TRUE(owned.isNull()) << "the edit frees the eventer it owns";
  EXPECT_EQ(edit->Eventer(), &outside);
  edit.reset();
  EXPECT_EQ(outside.Control(), nullptr);
  // The dying edit detaches through SetControl with null, so no pointer to it stays behind.
  EXPECT_EQ(outside.Calls, QStringList({QStringLiteral("control"), QStringLiteral("no control")}));

  // Activate enables and refreshes once; the state only changes through Enable and Disable.
  outside.Calls.clear();
  outside.SetActive(true);
  // The eventer is already active, so this call must add nothing to the log.
  outside.Activate();
  EXPECT_TRUE(outside.Active());
  EXPECT_EQ(outside.Calls, QStringList({QStringLiteral("enable"), QStringLiteral("changed")}));
  outside.SetActive(false);
  EXPECT_FALSE(outside.Active());
}

TEST(AmbControlEventer, AnEditUsesOnlyTheHooksItIsAskedFor) {
  TTestRec r;
  TTestForm form;
  auto* edit = form.Add<TFldEdit>("EName");
  auto* display = form.Add<QLabel>("Display");
  edit->SetFieldName(QStringLiteral("Name"));
  edit->SetRecord(&r.Rec);
  auto* eventer = new TTestEventer(edit);
  edit->SetEventer(eventer);
  QStringList order;
  edit->OnUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { order << QStringLiteral("edit"); };
  int displays = 0;
  edit->OnUpdateDisplayControl = [&](QObject*) { ++displays; };
  form.Show();
  edit->setFocus();

  // All flags off: typing, posting and the display go their own way.
  amb::test::typeText(edit, QStringLiteral("a,b"));
  EXPECT_EQ(edit->text(), QStringLiteral("a,b"));
  edit->SetDisplayControl(display);
  EXPECT_EQ(display->text(), QString());
  eventer->Calls.clear();
  EXPECT_TRUE(edit->PostToField());
  // The field was posted, yet the eventer's update hook stayed out because AskUpdateRecord is off.
  EXPECT_TRUE(eventer->Calls.isEmpty());

  // The flags are read at the time of use, so turning them on after SetEventer is enough.
  eventer->AskKeyPress = eventer->AskUpdateRecord = eventer->AskUpdateDisplay = true;
  edit->clear();
  amb::test::typeText(edit, QStringLiteral("1,2#3"));
  EXPECT_EQ(edit->text(), QStringLiteral("1.23"));
  // The post made with the flags off has already run the edit's own handler.
  order.clear();
  EXPECT_TRUE(edit->PostToField());
  // With the flag on, both the eventer's hook and the edit's own handler run, once each. They
  // write to separate lists, so their order is not checked.
  EXPECT_EQ(eventer->Calls, QStringList({QStringLiteral("update Name")}));
  EXPECT_EQ(order, QStringList({QStringLiteral("edit")}));
  edit->UpdateDisplayControl();
  EXPECT_EQ(display->text(), QStringLiteral("<1.23>"));
  EXPECT_EQ(edit->GetDisplayText(), QStringLiteral("<1.23>"));
  EXPECT_EQ(displays, 2);
}

TEST(AmbControlEventer, SqlLookupEventerDrivesItsLookup) {
  TTestRec r;
  // The lookup is expected to take this name from its record when the eventer is activated.
  r.Rec.SetDatabaseName(QStringLiteral("Main"));
  TTestForm form;
  auto* display = form.Add<QLabel>("Display");
  auto* lookup = form.Add<TTestSqlLookup>("ELookup");
  lookup->SetFieldName(QStringLiteral("Cnt"));
  lookup->SetRecord(&r.Rec);
  lookup->SetDisplayControl(display);
  lookup->SetButtonEditStyle(AmbBESCustom);
  // It does nothing, but being set lets the end of the test see that Deactivate removes it.
  lookup->OnUpdateRecord = [](QObject*, TFldsRec*, TFldRec*, const QString&) {};
  auto* eventer = new TTestSqlEventer(lookup);
  lookup->SetEventer(eventer);
  eventer->Activate();
  EXPECT_FALSE(lookup->DropDownOnButton);
  EXPECT_FALSE(lookup->NeedUpdateFormat);
  EXPECT_FALSE(lookup->TextToField);
  EXPECT_EQ(lookup->FilterType, AmbEFTLeft);
  EXPECT_EQ(lookup->DatabaseName, QStringLiteral("Main"));
  // Activation shows the key's texts.
  EXPECT_EQ(lookup->text(), QStringLiteral("K7"));
  // The shown text counts as committed, so it is not mistaken for something the user typed.
  EXPECT_EQ(lookup->CommittedText(), QStringLiteral("K7"));
  EXPECT_EQ(display->text(), U("Ключ 7"));

  // Stops the test here rather than calling an empty handler on the next line.
  ASSERT_TRUE(lookup->OnBeforeOpenDataSet);
  lookup->OnBeforeOpenDataSet(lookup);
  EXPECT_EQ(eventer->Calls, QStringList({QStringLiteral("before open")}));
  lookup->Key = Variant(12);
  // The key is read afresh on each display, so the new value 12 replaces the earlier text.
  lookup->DoDisplayValue();
  EXPECT_EQ(lookup->text(), QStringLiteral("K12"));

  form.Show();
  lookup->setFocus();
  lookup->OnButtonClick(lookup->Button());
  EXPECT_TRUE(eventer->SeenInClick);
  EXPECT_FALSE(eventer->InButtonClick);
  eventer->Fail = true;
  EXPECT_EQ(ErrorOf([&] { lookup->OnButtonClick(lookup->Button()); }), QStringLiteral("fail"));
  // The flag has to be cleared when the handler throws as well, or the eventer would look busy
  // with a click from then on.
  EXPECT_FALSE(eventer->InButtonClick);

  eventer->Deactivate();
  EXPECT_FALSE(lookup->OnBeforeOpenDataSet);
  EXPECT_FALSE(lookup->OnDisplayValue);
  EXPECT_FALSE(lookup->OnButtonClick);
  EXPECT_FALSE(lookup->OnUpdateRecord) << "a window's own handler goes too";
}
