// Reference lookups on the demo rows of the common reference table: typed codes and names,
// the selection window, the variable reference and the list with its SQL.
#include "AmbFldRefLookup.h"
#include "AmbForm.h"
#include "CustomArm.h"
#include "GuiTest.h"
#include "AmbError.h"
#include "RecSource.h"
#include "SqlUtils.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"
#include "AmbSpeedButton.h"
#include "SessionSettings.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using reftest::U;

namespace {

void Press(QWidget* W, int K) {
  QTest::sendKeyEvent(QTest::Press, W, Qt::Key(K), QString(), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, W, Qt::Key(K), QString(), Qt::NoModifier);
}

class RefLookupEdit : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    TRefClass::RunSelectWindow = [this](TRefClass&, const TRefSelectRequest& r) {
      Requests.push_back(r);
      return Answer;
    };
    Key = AddRecField(&Rec, ftInteger, QStringLiteral("key"));
    RefNo = AddRecField(&Rec, ftInteger, QStringLiteral("refno"));
    Form.resize(420, 200);
    Form.setWindowTitle(U("Адрес"));
    auto* caption = new QLabel(U("Улица:"), &Form);
    caption->move(10, 13);
    Edit = new TAmbFldRefLookup(&Form);
    Edit->setGeometry(60, 10, 340, 22);
    Edit->setObjectName(QStringLiteral("Street"));
  }
  void TearDown() override {
    GlbControlRecNotFound = false;
    RefDbTest::TearDown();
  }
  void Bind(int Number) {
    Edit->SetRecord(&Rec);
    Edit->SetFieldName(QStringLiteral("key"));
    Edit->SetupForRef(Ref(Number), 120, nullptr, true, 4);
  }
  void Show() {
    Form.show();
    Form.activateWindow();
    QApplication::setActiveWindow(&Form);
    (void)QTest::qWaitForWindowActive(&Form);
    Edit->setFocus();
    QApplication::processEvents();
  }
  std::vector<TRefSelectRequest> Requests;
  Variant Answer = Variant(0);
  TTableRec Rec;
  TFldRec* Key;
  TFldRec* RefNo;
  TAmbForm Form;
  TAmbFldRefLookup* Edit;
};

}  // namespace

// A typed code or name that matches one row takes that row; an erased optional edit clears
// the key.
TEST_F(RefLookupEdit, TypedTextResolvesOneRow) {
  struct Row {
    int Ref;
    bool ByShifr;
    const char* Typed;
    int Key;
    const char* Text;
    const char* Display;
  } rows[] = {
      {103, false, "МИРА", 14, "проспект Мира", "проспект Мира"},
      {103, true, "ленина", 11, "Ленина", "улица Ленина"},
      {121, true, "КГ", 2, "кг", "Килограмм"},
  };
  for (const Row& r : rows) {
    Bind(r.Ref);
    Edit->SetByShifr(r.ByShifr);
    Edit->setText(U(r.Typed));
    EXPECT_TRUE(Edit->IsValid()) << r.Typed;
    EXPECT_EQ(Key->Value().ToInt(), r.Key) << r.Typed;
    EXPECT_EQ(Edit->text(), U(r.Text)) << r.Typed;
    EXPECT_EQ(Edit->GetDisplayText(), U(r.Display)) << r.Typed;
    EXPECT_TRUE(Requests.empty()) << r.Typed << ": no window for one row";
    Edit->SetRef(nullptr);
  }
  Bind(103);
  Edit->setText(U("ленина"));
  ASSERT_TRUE(Edit->IsValid());
  Edit->setText(QString());
  EXPECT_TRUE(Edit->IsValid());
  EXPECT_EQ(Key->Value().ToInt(), 0);
  EXPECT_EQ(Edit->GetDisplayText(), QString());
}

// Several matching rows ask the question with their count and open the selection window; the
// chosen row is taken. Answering No leaves the edit unresolved.
TEST_F(RefLookupEdit, SeveralRowsOpenTheSelectionWindow) {
  GlbControlRecNotFound = true;
  Bind(103);
  Edit->SetByShifr(false);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  Answer = Variant(12);
  Edit->setText(U("улица*"));
  EXPECT_TRUE(Edit->IsValid());
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(prompter.Texts().at(0), U("Подходящих записей найдено 3 ! Открыть справочник?"));
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Key->Value().ToInt(), 12);
  EXPECT_EQ(Edit->text(), U("улица Ёлочная"));
  EXPECT_TRUE(Ref(103)->PendingQuestion.isEmpty());

  prompter.AnswerNo();
  Edit->setText(U("нет такой"));
  EXPECT_FALSE(Edit->IsValid());
  EXPECT_EQ(prompter.Texts().at(1), U("Запись не найдена! Открыть справочник?"));
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Key->Value().ToInt(), 12);

  // The button always opens the selection window.
  Answer = Variant(13);
  Edit->setText(Edit->CommittedText());
  Edit->ButtonClick(Edit->Button());
  EXPECT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Key->Value().ToInt(), 13);
  EXPECT_EQ(Edit->text(), U("улица Еловая"));
}

// The number field picks the reference; changing it empties the key of the previous one.
// A new row keeps its own key.
TEST_F(RefLookupEdit, VariableReferenceEmptiesTheKey) {
  TCustomArm arm;
  arm.SetAsCurrent();
  RefNo->SetValue(Variant(103));
  Key->SetValue(Variant(11));
  TRecSource source;
  source.SetTableRec(&Rec);
  Edit->SetFieldNameRef(QStringLiteral("refno"));
  Edit->SetDataSource(&source);
  Edit->SetFieldName(QStringLiteral("key"));
  ASSERT_NE(Edit->Ref(), nullptr);
  EXPECT_EQ(Edit->SysNo(), 103);
  EXPECT_EQ(Key->Value().ToInt(), 11) << "loading a row keeps its key";
  EXPECT_EQ(Edit->text(), U("Ленина"));

  RefNo->SetValue(Variant(108));
  EXPECT_EQ(Edit->SysNo(), 108);
  EXPECT_EQ(Edit->Ref(), Ref(108));
  EXPECT_EQ(Key->Value().ToInt(), 0);
  EXPECT_EQ(Edit->text(), QString());

  Edit->SetSysNo(4);
  EXPECT_EQ(Edit->Ref(), nullptr);
  EXPECT_EQ(Edit->SysNo(), 4);
  Edit->SetDataSource(nullptr);
}

// The list's SQL narrows by the typed text through ILIKE, a numeric shifr compared as text;
// the open list is pictured for the documentation.
TEST_F(RefLookupEdit, ListNarrowedByTypedText) {
  Bind(103);
  Edit->SetByShifr(true);
  Show();
  amb::test::typeText(Edit, U("л"));
  ASSERT_EQ(Edit->text(), U("л"));
  Edit->SetFilterText(Edit->text());
  Edit->DropDown();
  ASSERT_TRUE(Edit->ListOpen());
  ASSERT_FALSE(Statements.isEmpty());
  EXPECT_TRUE(Statements.last().contains(U("ILIKE '%л%' ESCAPE '\\'"))) << Statements.last().toStdString();
  QStringList shown;
  for (int i = 0; i < Edit->PopupList()->count(); ++i) shown << Edit->PopupList()->item(i)->text();
  QStringList expected{U("ЕЛОВАЯ  улица Еловая"), U("Ленина  улица Ленина"), U("Ёлочная  улица Ёлочная")};
  shown.sort();
  expected.sort();
  EXPECT_EQ(shown, expected);
  Edit->PopupList()->setCurrentRow(0);
  Press(Edit, Qt::Key_Down);
  const QString chosen = Edit->PopupList()->currentItem()->text().section(QStringLiteral("  "), 0, 0);
  {
    QPixmap picture = Form.grab();
    QPainter painter(&picture);
    painter.drawPixmap(Edit->PopupList()->mapToGlobal(QPoint(0, 0)) - Form.mapToGlobal(QPoint(0, 0)),
                       Edit->PopupList()->grab());
    painter.end();
    EXPECT_TRUE(picture.save(amb::test::screensFolder() + QStringLiteral("/ref-lookup.png")));
  }
  Press(Edit, Qt::Key_Return);
  EXPECT_EQ(Edit->text(), chosen);
  EXPECT_EQ(Key->Value().ToInt(), chosen == U("ЕЛОВАЯ") ? 13 : chosen == U("Ленина") ? 11 : 12);

  Ref(103)->NumericShifr = true;
  Edit->SetFilterText(QStringLiteral("12"));
  EXPECT_EQ(Edit->BuildLookupSql().at(3).left(38), U("WHERE CAST(Ref.shifr AS TEXT) ILIKE '%"));
  Ref(103)->NumericShifr = false;
  Edit->SetByShifr(false);
  EXPECT_TRUE(Edit->BuildLookupSql().at(3).startsWith(U("WHERE Ref.name ILIKE '%12%'"))) << Edit->BuildLookupSql().at(3).toStdString();
}

// A query lookup narrowed by the typed text: one row is taken on Enter, two open the list; a
// key of two columns goes into two fields; an unknown text is refused.
TEST_F(RefLookupEdit, SqlLookupOnEnter) {
  AddRecField(&Rec, ftString, QStringLiteral("kind"));
  Form.resize(300, 120);
  auto* edit = new TAmbFldSqlLookup(&Form);
  edit->setGeometry(10, 40, 200, 22);
  edit->SetLookupDatabaseName(Ref(103)->GetDatabaseName());
  edit->SetFiltered(true);
  edit->FilterType = AmbEFTLeft;
  edit->TextToField = false;
  edit->EditFieldName = QStringLiteral("shifr");
  edit->DropDownFieldNames = QStringLiteral("shifr;name");
  edit->DropDownKeyName = QStringLiteral("code;type");
  edit->OnBeforeOpenDataSet = [edit](QObject*) {
    QString where = QStringLiteral("type = 'DragMet'");
    AppendAndCond(where, SqlLookupFilterCond(QStringLiteral("shifr"), edit->FilterText(), edit->FilterType));
    edit->OwnQuery()->SQL().Assign({QStringLiteral("SELECT code, type, shifr, name FROM reference"),
                                    QStringLiteral("WHERE ") + where, QStringLiteral("ORDER BY code")});
  };
  edit->SetRecord(&Rec);
  edit->SetFieldName(QStringLiteral("key;kind"));
  Show();
  edit->setFocus();
  QApplication::processEvents();

  edit->setText(QStringLiteral("au"));
  try {
    EXPECT_TRUE(edit->ValidateText());
  } catch (const EAmbError& e) {
    FAIL() << e.Message().toStdString();
  }
  EXPECT_FALSE(edit->ListOpen());
  EXPECT_EQ(edit->text(), QStringLiteral("Au"));
  EXPECT_EQ(Key->Value().ToInt(), 51);
  EXPECT_EQ(Rec.FindField(QStringLiteral("kind"))->Value().ToString(), QStringLiteral("DragMet"));

  edit->setText(QStringLiteral("p"));
  Press(edit, Qt::Key_Return);
  ASSERT_TRUE(edit->ListOpen());
  EXPECT_EQ(edit->PopupList()->count(), 2);
  Press(edit, Qt::Key_Down);
  Press(edit, Qt::Key_Return);
  EXPECT_EQ(Key->Value().ToInt(), 54);
  EXPECT_EQ(edit->text(), QStringLiteral("Pd"));

  edit->SetFiltered(false);
  edit->setText(QStringLiteral("zz"));
  try {
    edit->IsValid();
    ADD_FAILURE() << "an unknown text passed";
  } catch (const EAmbError& e) {
    EXPECT_TRUE(e.Message().startsWith(U("Значение \"zz\" - не найдено"))) << e.Message().toStdString();
  }
}
