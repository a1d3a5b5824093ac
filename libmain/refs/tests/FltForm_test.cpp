// The filter window driven as a user drives it: keys and clicks on the grid, the row dialog,
// the configuration box and its menu, and the saved configurations read back from the file.
#include "AmbEditCustom.h"
#include "AmbSqlIniFile.h"
#include "DBFlt.h"
#include "FltConfig.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltGrid.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormFltRow.h"
#include "FormString.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Runs Action on the next modal window of class T (the filter window itself may be modal).
template <class T>
void OnModalOf(std::function<void(T*)> Action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window) return;
    timer->stop();
    timer->deleteLater();
    Action(window);
  });
  timer->start();
}

// The filter of a list window: a text, a number range, a flag, a set of kinds and a group.
struct TTestFilter {
  explicit TTestFilter(const QString& Ident = QStringLiteral("FltWin")) {
    Flt.setObjectName(QStringLiteral("Flt"));
    Flt.SetIdent(Ident);
    Flt.Title = U("Фильтр документов");
    Name = static_cast<TFltString*>(Add("TFltString", "name", "Наименование", "FltName"));
    Num = static_cast<TFltInteger*>(Add("TFltInteger", "num", "Количество", "FltNum"));
    Flag = static_cast<TFltBoolean*>(Add("TFltBoolean", "flag", "Проведен", "FltFlag"));
    Kind = static_cast<TFltBits*>(Add("TFltBits", "kind", "Вид", "FltKind"));
    const QStringList kinds{U("Приход;1"), U("Расход;2")};
    Kind->SetChoiceList(&kinds);
    Group = static_cast<TFltLook*>(Add("TFltLook", "", "Адрес", "FltAddr"));
    Group->Visible = true;
    City = static_cast<TFltString*>(
        CreateFltField(QStringLiteral("TFltString"), &Flt, Group, QStringLiteral("city"), QString(), U("Город"),
                       QStringLiteral("FltCity"), 1000));
    Street = static_cast<TFltString*>(
        CreateFltField(QStringLiteral("TFltString"), &Flt, Group, QStringLiteral("street"), QString(), U("Улица"),
                       QStringLiteral("FltStreet"), 1000));
  }
  TFltField* Add(const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), &Flt, nullptr, QLatin1String(Column), QStringLiteral("d"), U(Title),
                          QLatin1String(Name), 1000);
  }
  TDBFlt Flt;
  TFltString* Name;
  TFltInteger* Num;
  TFltBoolean* Flag;
  TFltBits* Kind;
  TFltLook* Group;
  TFltString* City;
  TFltString* Street;
};

class FltWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    ASSERT_TRUE(OpenSettingsStore(FDir.path()));
    OpenUserSettingsFile();
    FileName = FDir.filePath(QStringLiteral("test.flt"));
    List = std::make_unique<TIniFltList>(FileName);
  }
  void TearDown() override {
    Form.reset();
    List.reset();
    FreeSettingsStore();
  }

  // The window on Filter, shown and active, the way a list window opens it.
  TFltForm* Open(TDBFlt* Filter, TIniFltList* Store = nullptr) {
    Store = Store ? Store : List.get();
    RestoreFilterConfig(Filter, Store);
    Form = std::make_unique<TFltForm>();
    Form->SetConfigList(Store);
    Form->SetFilter(Filter);
    Form->show();
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->Grid->setFocus();
    return Form.get();
  }
  QLineEdit* Editor() const { return Form->Grid->InplaceEditor(); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Editor(), K, M); }
  void Type(const QString& Text) { amb::test::typeText(Editor(), Text); }
  QString Title() const { return Form->Grid->GetCurrentRow()->ValueTitle(); }
  // Goes to the first row, then down to the row titled Title.
  void GoTo(const char* RowTitle) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 40 && Title() != U(RowTitle); ++i) Key(Qt::Key_Down);
    ASSERT_EQ(Title(), U(RowTitle));
  }
  QStringList ShownTitles() const {
    QStringList t;
    for (int i = 0; i < Form->Grid->Rows()->ShownCount(); ++i) t << Form->Grid->Rows()->ShownRow(i)->ValueTitle();
    return t;
  }

  QTemporaryDir FDir;
  QString FileName;
  std::unique_ptr<TIniFltList> List;
  std::unique_ptr<TFltForm> Form;
};

TEST_F(FltWindowTest, ValuesTypedInPlaceAreAppliedByOk) {
  TTestFilter t;
  Open(&t.Flt);
  EXPECT_EQ(ShownTitles(), (QStringList{U("Наименование"), U("Количество"), U("Проведен"), U("Вид"), U("Адрес")}));
  EXPECT_EQ(Title(), U("Наименование"));
  Type(U("Иван"));
  Key(Qt::Key_Down);  // moving on commits the text
  EXPECT_EQ(t.Name->Value, U("Иван"));
  EXPECT_TRUE(t.Name->GetIsOn());
  EXPECT_EQ(Title(), U("Количество"));
  // Keys the field does not accept never reach the text: "x5" is typed as 5, the lower bound.
  QTest::keyClicks(Editor(), QStringLiteral("x5"));
  EXPECT_EQ(Editor()->text(), QStringLiteral("5"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(t.Num->MinOn());
  EXPECT_FALSE(t.Num->MaxOn());
  EXPECT_EQ(t.Num->MinValue(), 5);
  // The field shows what it made of the typing, and the first OK only lets the user see it.
  EXPECT_EQ(Editor()->text(), U("от 5"));
  EXPECT_TRUE(Form->Grid->EditRefused());
  Key(Qt::Key_F2);
  EXPECT_TRUE(Form->isVisible());
  // F3 switches the current row off and on again.
  Key(Qt::Key_F3);
  EXPECT_FALSE(t.Num->GetIsOn());
  Key(Qt::Key_F3);
  EXPECT_TRUE(t.Num->GetIsOn());
  // The flag is chosen from its list: a double click moves to the next choice.
  GoTo("Проведен");
  QTest::mouseDClick(Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(5, Editor()->height() / 2));
  EXPECT_TRUE(t.Flag->GetIsOn());
  EXPECT_TRUE(t.Flag->Value);
  EXPECT_EQ(Editor()->text(), U("Да"));
  EXPECT_TRUE(Form->Grid->Modified());
  QTest::keyClick(Editor(), Qt::Key_F2);  // "Применить"
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->ModalResult(), mrOk);
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(t.Name->Value, U("Иван"));
  EXPECT_TRUE(t.Flt.GetSqlWhere().contains(QStringLiteral("(d.num=5)")));
}

TEST_F(FltWindowTest, CancelPutsBackValuesHiddenAndExpandedStates) {
  TTestFilter t;
  t.Name->SetValueText(0, QStringLiteral("old"));
  QStringList before;
  t.Flt.SaveFieldStates(&before);
  Open(&t.Flt);
  Type(QStringLiteral("new"));
  Key(Qt::Key_Down);
  ASSERT_EQ(t.Name->Value, QStringLiteral("oldnew"));
  // The group opens with Shift+Down and shows its fields one level deeper.
  GoTo("Адрес");
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(t.Group->Zoomed);
  EXPECT_EQ(ShownTitles().mid(5), (QStringList{U("Город"), U("Улица")}));
  Key(Qt::Key_Down);
  Type(U("Тверь"));
  Key(Qt::Key_Down);
  EXPECT_EQ(t.City->Value, U("Тверь"));
  // "Скрыть" in the row dialog hides the flag; the dialog comes back on the new current row.
  GoTo("Проведен");
  bool reopened = false;
  OnModalOf<TFormFltRow>([&](TFormFltRow* Dialog) {
    EXPECT_EQ(Dialog->windowTitle(), U("Проведен"));
    EXPECT_TRUE(Dialog->BtnUsrVisible->isEnabled());
    OnModalOf<TFormFltRow>([&](TFormFltRow* Again) {
      reopened = true;
      Again->BtnCancel->click();
    });
    Dialog->BtnUsrVisible->click();
  });
  // The hint button at the right of the current row's title opens the dialog.
  QTest::mouseClick(Form->Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    Form->Grid->ClueRect(Form->Grid->Row()).center());
  EXPECT_TRUE(reopened);
  EXPECT_FALSE(t.Flag->UsrVisible);
  EXPECT_FALSE(ShownTitles().contains(U("Проведен")));
  EXPECT_TRUE(Form->lUsrCnt->isVisible());
  EXPECT_EQ(Form->lUsrCnt->text(), U("Скрыто полей: 1"));

  Form->ButCancel->click();
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  QStringList after;
  t.Flt.SaveFieldStates(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(t.Name->Value, QStringLiteral("old"));
  EXPECT_EQ(t.City->Value, QString());
  EXPECT_TRUE(t.Flag->UsrVisible);
  EXPECT_FALSE(t.Group->Zoomed);
}

TEST_F(FltWindowTest, ResetAndClearButtons) {
  TTestFilter t;
  t.Num->SetValueText(0, QStringLiteral("7"));
  t.Flag->UsrReadOnly = true;
  t.Flag->SetValueText(0, U("Да"));
  Open(&t.Flt);
  Type(QStringLiteral("abc"));
  Key(Qt::Key_Return);
  ASSERT_TRUE(t.Name->GetIsOn());
  Form->BtnClear->click();  // every field the user may switch goes off
  EXPECT_FALSE(t.Name->GetIsOn());
  EXPECT_FALSE(t.Num->GetIsOn());
  EXPECT_TRUE(t.Flag->GetIsOn());
  Form->ButReset->click();  // back to the values the window was opened with
  EXPECT_EQ(t.Name->Value, QString());
  EXPECT_TRUE(t.Num->GetIsOn());
  EXPECT_FALSE(Form->Grid->Modified());
}

TEST_F(FltWindowTest, NamedConfigurationIsSavedAndComesBackInANewSession) {
  {
    TTestFilter t;
    Open(&t.Flt);
    EXPECT_EQ(Form->eVal->count(), 1);
    EXPECT_EQ(Form->eVal->currentText(), U("<Без имени>"));
    EXPECT_FALSE(Form->nDel->isEnabled());
    Type(U("Склад"));
    Key(Qt::Key_Down);
    Type(QStringLiteral("3"));
    Key(Qt::Key_Up);
    OnModalOf<TFormString>([](TFormString* Dialog) {
      EXPECT_EQ(Dialog->windowTitle(), U("Сохранить как ..."));
      Dialog->EValue->setText(U("Январь"));
      Dialog->BtnOk->click();
    });
    Key(Qt::Key_F7);
    EXPECT_EQ(Form->eVal->currentText(), U("Январь"));
    EXPECT_TRUE(Form->nDel->isEnabled());
    // Mark it the default, so that the next session starts with it.
    Form->nDef->trigger();
    EXPECT_EQ(Form->eVal->currentText(), U("Январь (по умолчанию)"));
    EXPECT_TRUE(Form->nDef->isChecked());
    Form->ButOk->click();
    Form.reset();
  }
  // A new program run: a fresh store reading the same file and a fresh filter.
  List = std::make_unique<TIniFltList>(FileName);
  TTestFilter t;
  Open(&t.Flt);
  EXPECT_EQ(t.Name->Value, U("Склад"));
  EXPECT_EQ(t.Num->MinValue(), 3);
  EXPECT_EQ(Form->eVal->currentText(), U("Январь (по умолчанию)"));
  // Changing the values and choosing the configuration again brings its values back.
  Type(U("Другое"));
  Key(Qt::Key_Down);
  Form->eVal->setCurrentIndex(0);
  Form->eVal->setCurrentIndex(1);
  EXPECT_EQ(t.Name->Value, U("Склад"));
  EXPECT_EQ(Editor()->text(), U("Склад"));
  EXPECT_FALSE(Form->Grid->Modified());
}

TEST_F(FltWindowTest, DeletingTheCurrentConfigurationMovesToTheOneBefore) {
  TTestFilter t;
  Open(&t.Flt);
  for (const char* name : {"Первая", "Вторая", "Третья"}) {
    OnModalOf<TFormString>([name](TFormString* Dialog) {
      Dialog->EValue->setText(U(name));
      Dialog->BtnOk->click();
    });
    Form->nSaveAs->trigger();
  }
  ASSERT_EQ(Form->eVal->currentText(), U("Третья"));
  ASSERT_EQ(t.Flt.ConfigIndex, 2);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  Form->nDel->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Вы хотите удалить данную конфигурацию ?")});
  EXPECT_EQ(t.Flt.ConfigIndex, 1);
  EXPECT_EQ(Form->eVal->currentText(), U("Вторая"));
  EXPECT_EQ(Form->eVal->count(), 3);
  // Renaming asks for the new name with the old one filled in.
  OnModalOf<TFormString>([](TFormString* Dialog) {
    EXPECT_EQ(Dialog->windowTitle(), U("Изменить ..."));
    EXPECT_EQ(Dialog->EValue->text(), U("Вторая"));
    Dialog->EValue->setText(U("Последняя"));
    Dialog->BtnOk->click();
  });
  Form->nRename->trigger();
  EXPECT_EQ(Form->eVal->currentText(), U("Последняя"));
  TIniFltList reread(FileName);
  TTestFilter t2;
  RestoreFilterConfig(&t2.Flt, &reread);
  TIniFltItem* item = reread.FindItem(FilterKey(&t2.Flt));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ConfigCount(), 2);
  EXPECT_EQ(item->GetConfigName(1), U("Последняя"));
}

TEST_F(FltWindowTest, AutoSaveKeepsTheLastStateForTheNextSession) {
  {
    TTestFilter t;
    Open(&t.Flt);
    EXPECT_FALSE(Form->nSaveLast->isChecked());
    Form->nSaveLast->trigger();
    EXPECT_TRUE(Form->nSaveLast->isChecked());
    Type(QStringLiteral("auto"));
    Form->ButOk->click();
    Form.reset();
  }
  List = std::make_unique<TIniFltList>(FileName);
  TTestFilter t;
  Open(&t.Flt);
  EXPECT_TRUE(Form->nSaveLast->isChecked());
  EXPECT_EQ(t.Name->Value, QStringLiteral("auto"));
  // Switched back to its default the key leaves the user's settings file.
  Form->nSaveLast->trigger();
  EXPECT_FALSE(UserSettingsFile()->ValueExists(FilterKey(&t.Flt), QStringLiteral("AutoSaveConfig")));
}

TEST_F(FltWindowTest, ExecuteShowsTheWindowModallyAndReportsTheChange) {
  TTestFilter t;
  RestoreFilterConfig(&t.Flt, List.get());
  TFltForm::OnExecute = [this](TFltForm* F) {
    F->SetConfigList(List.get());
    OnModalOf<TFltForm>([](TFltForm* W) {
      amb::test::typeText(W->Grid->InplaceEditor(), QStringLiteral("zz"));
      QTest::keyClick(W->Grid->InplaceEditor(), Qt::Key_F2);
    });
  };
  bool modified = false;
  EXPECT_TRUE(TFltForm::Execute(&t.Flt, modified));
  TFltForm::OnExecute = nullptr;
  EXPECT_TRUE(modified);
  EXPECT_EQ(t.Name->Value, QStringLiteral("zz"));
}

TEST_F(FltWindowTest, HintOfTheFieldUnderTheMouse) {
  TTestFilter t;
  t.Flt.ShowHint = true;
  t.Flt.OnUsrHint = [](TDBFlt*, TFltField* F, QString& Value) { Value = QStringLiteral("[") + F->Title + "]"; };
  Open(&t.Flt);
  QWidget* vp = Form->Grid->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, Form->Grid->CellRect(1, 2).center());
  ASSERT_NE(Form->HintWindow(), nullptr);
  EXPECT_TRUE(Form->HintWindow()->isVisible());
  EXPECT_EQ(static_cast<QLabel*>(Form->HintWindow())->text(), U("[Количество]"));
  QTest::mouseMove(vp, Form->Grid->CellRect(1, 3).center());
  EXPECT_NE(Form->HintWindow(), nullptr);  // the hint stays until its timer has run
  QTest::qWait(300);
  QTest::mouseMove(vp, Form->Grid->CellRect(1, 4).center());
  EXPECT_EQ(Form->HintWindow(), nullptr);
}

TEST_F(FltWindowTest, RefusedFieldCheckKeepsTheWindowOpenAtTheField) {
  TTestFilter t;
  t.Flt.OnCheckField = [&](QObject*, TFltField* F, bool& Checked, QString& Message) {
    if (F == t.Street && t.Street->Value.isEmpty()) {
      Checked = false;
      Message += U("укажите улицу");
    }
  };
  t.Street->UsrVisible = false;
  Open(&t.Flt);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Form->ButOk->click();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(prompter.Texts(), QStringList{U("\"Улица\": укажите улицу")});
  EXPECT_TRUE(t.Street->UsrVisible);
  EXPECT_TRUE(t.Group->Zoomed);
  EXPECT_EQ(Title(), U("Улица"));
}

}  // namespace

namespace {

// Pictures for the documentation: the window with its configuration list open, and the row
// dialog of a text field.
TEST_F(FltWindowTest, Screens) {
  TTestFilter t;
  t.Name->SetValueText(0, U("Иванов"));
  t.Num->SetValueText(1, QStringLiteral("5"));
  t.Num->SetValueText(2, QStringLiteral("120"));
  t.Num->Zoomed = true;
  t.Flag->SetValueText(0, U("Да"));
  t.Kind->SetItemChecked(2, true);
  t.Kind->Zoomed = true;
  t.Group->Zoomed = true;
  t.City->SetValueText(0, U("Тверь"));
  t.Street->UsrVisible = false;
  Open(&t.Flt);
  for (const char* name : {"Январь", "Склад №3", "Возвраты"}) {
    OnModalOf<TFormString>([name](TFormString* Dialog) {
      Dialog->EValue->setText(U(name));
      Dialog->BtnOk->click();
    });
    Form->nSaveAs->trigger();
  }
  Form->eVal->setCurrentIndex(2);
  Form->nDef->trigger();
  Form->resize(420, 440);
  Key(Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();

  Form->eVal->showPopup();
  QApplication::processEvents();
  QWidget* popup = Form->eVal->view()->window();
  ASSERT_TRUE(popup->isVisible());
  QPixmap shot = Form->grab();
  {
    QPainter p(&shot);
    p.drawPixmap(Form->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
  }
  Form->eVal->hidePopup();
  const QString folder = amb::test::screensFolder();
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + QStringLiteral("/filter-window.png")));

  TFormFltRow dialog(Form.get());
  dialog.SetGrid(Form->Grid);
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.PStr->isVisible());
  EXPECT_FALSE(dialog.PIncBounds->isVisible());
  EXPECT_TRUE(amb::test::grabPng(&dialog, folder + QStringLiteral("/filter-row.png")));
}

}  // namespace
