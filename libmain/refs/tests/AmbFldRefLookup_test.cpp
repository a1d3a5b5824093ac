// Reference lookups on the demo rows of the common reference table: typed codes and names,
// the selection window, the variable reference and the list with its SQL.
#include "AmbFldRefLookup.h"
#include "AmbForm.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridOptions.h"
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
#include <QtWidgets/QLineEdit>

using reftest::U;

namespace {

void Press(QWidget* W, int K) {
  QTest::sendKeyEvent(QTest::Press, W, Qt::Key(K), QString(), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, W, Qt::Key(K), QString(), Qt::NoModifier);
}

class RefLookupEdit : public reftest::RefSelectTest {
protected:
  void SetUp() override {
    RefSelectTest::SetUp();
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
    RefSelectTest::TearDown();
  }
  void Bind(int Number) {
    Edit->SetRecord(&Rec);
    Edit->SetFieldName(QStringLiteral("key"));
    Edit->SetupForRef(Ref(Number), 120, nullptr, true, 4);
  }
  void Show() { reftest::ShowFocused(Form, Edit); }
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

namespace {

// Leaves out the street with the code 12 from every list of the lookup it serves.
class TNoFirTreeEventer : public TAmbFldRefEventer {
public:
  explicit TNoFirTreeEventer(QObject* Owner) : TAmbFldRefEventer(Owner) { AskSqlClause = true; }
  void AdjustSqlClause(const QString& Clause, QString& Sql) override {
    if (Clause == QLatin1String("WHERE")) AppendAndCond(Sql, QStringLiteral("Ref.code <> 12"));
  }
};

class TStreetsRef : public TSprRef {
public:
  using TSprRef::TSprRef;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TNoFirTreeEventer(Owner); }
};

}  // namespace

// The list of a query lookup: each field as wide as its longest text (an empty one at most 8),
// one column per listed field, and the list's width by the sum of the columns.
TEST_F(RefLookupEdit, QueryListWidths) {
  auto* edit = new TAmbFldSqlLookup(&Form);
  edit->setGeometry(10, 40, 200, 22);
  edit->SetDatabaseName(Ref(103)->GetDatabaseName());
  edit->SQL().Assign({U("SELECT * FROM (VALUES (1, 'a', CAST(NULL AS VARCHAR(30)), 'Альфа'),"),
                      U(" (12, 'bbbb', CAST(NULL AS VARCHAR(30)), 'Бета-гамма')) AS v(code, shifr, note, name)")});
  edit->EditFieldName = QStringLiteral("shifr");
  edit->DropDownFieldNames = QStringLiteral("code;shifr;note;name");
  edit->DropDownKeyName = QStringLiteral("code");
  int dropped = 0;
  edit->OnDropDataSet = [&dropped](QObject*) { ++dropped; };
  Show();
  edit->DropDown();
  ASSERT_TRUE(edit->ListOpen());
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(edit->ListSource()->DataSet(), edit->Query());
  struct Width {
    const char* Field;
    int Chars;
  } widths[] = {{"code", 3}, {"shifr", 5}, {"note", 9}, {"name", 11}};
  const int digit = edit->PopupList()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const auto& columns = edit->PopupList()->Columns();
  ASSERT_EQ(columns.size(), 4u);
  int sum = 0;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(edit->Query()->FieldByName(QString::fromLatin1(widths[i].Field))->DisplayWidth(), widths[i].Chars)
        << widths[i].Field;
    EXPECT_EQ(columns[i].Width, digit * widths[i].Chars + 4) << widths[i].Field;
    sum += columns[i].Width;
  }
  EXPECT_EQ(columns[0].Align, Qt::AlignRight) << "numbers stand right";
  EXPECT_EQ(edit->PopupList()->item(1)->data(Qt::UserRole).toStringList(),
            QStringList({QStringLiteral("12"), QStringLiteral("bbbb"), QString(), U("Бета-гамма")}));
  edit->CloseUp(false);
  EXPECT_EQ(edit->ListSource()->DataSet(), nullptr);

  const int chrome = 2 * edit->PopupList()->frameWidth();
  struct Row {
    const char* Case;
    int EditWidth;
    int Client;  // expected client width of the list
  } rows[] = {
      {"columns fit", sum + chrome + 40, sum + 40},
      {"up to twice", sum * 3 / 4, sum + 5},
      {"more than twice", sum / 3, 2 * (sum / 3 - chrome)},
  };
  for (const Row& r : rows) {
    edit->resize(r.EditWidth, edit->height());
    edit->DropDown();
    QApplication::processEvents();
    EXPECT_EQ(edit->PopupList()->width() - chrome, r.Client) << r.Case;
    edit->CloseUp(false);
  }

  // An opening that fails ends the drop-down; the data set is still let go.
  edit->SQL().Assign({QStringLiteral("SELECT * FROM no_such_table")});
  dropped = 0;
  EXPECT_ANY_THROW(edit->DropDown());
  EXPECT_FALSE(edit->ListOpen());
  EXPECT_EQ(dropped, 1);
}

// With DownInsteadRef a text that finds no row opens the list, neither asking nor opening the
// reference's window.
TEST_F(RefLookupEdit, DownInsteadRefOpensTheList) {
  GlbControlRecNotFound = true;
  Key->SetValue(Variant(11));
  Bind(103);
  Edit->SetByShifr(false);
  Edit->DownInsteadRef = true;
  Show();
  amb::test::ScriptedPrompter prompter;
  Edit->setText(U("нет такой"));
  EXPECT_FALSE(Edit->IsValid());
  EXPECT_TRUE(Edit->ListOpen());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_TRUE(Requests.empty());
  EXPECT_EQ(Key->Value().ToInt(), 11);
  Edit->CloseUp(false);
}

// RefUseWhere: the reference's selection window sees its own condition joined with the
// lookup's external one; afterwards, also after an error, the reference keeps its own.
TEST_F(RefLookupEdit, RefUseWhereNarrowsTheSelectionWindow) {
  Bind(103);
  Edit->SetByShifr(false);
  QString seen;
  bool fail = false;
  TRefClass::RunSelectWindow = [&](TRefClass& R, const TRefSelectRequest&) {
    seen = R.Where;
    if (fail) throw EAmbError(QStringLiteral("окно не открылось"));
    return Variant(0);
  };
  struct Row {
    bool UseWhere;
    const char* Own;
    const char* External;
    const char* Seen;
  } rows[] = {
      {false, "", "Ref.code <> 12", ""},
      {true, "", "Ref.code <> 12", "Ref.code <> 12"},
      {true, "Ref.code > 10", "Ref.code <> 12", "Ref.code > 10 AND Ref.code <> 12"},
      {true, "Ref.code > 10", "", "Ref.code > 10"},
  };
  for (const Row& r : rows) {
    for (bool failing : {false, true}) {
      Edit->RefUseWhere = r.UseWhere;
      Edit->ExternalWhere = U(r.External);
      Ref(103)->Where = U(r.Own);
      seen = QStringLiteral("(window not opened)");
      fail = failing;
      if (failing)
        EXPECT_THROW(Edit->ButtonClick(Edit->Button()), EAmbError) << r.Seen;
      else
        Edit->ButtonClick(Edit->Button());
      EXPECT_EQ(seen, U(r.Seen)) << r.Seen << (failing ? " (failing)" : "");
      EXPECT_EQ(Ref(103)->Where, U(r.Own)) << r.Seen << (failing ? " (failing)" : "");
    }
  }
  Ref(103)->Where.clear();
}

// Without the view right the list of a reference does not open.
TEST_F(RefLookupEdit, NoViewRightNoList) {
  Bind(103);
  Show();
  Ref(103)->SetAccessLevel(0);
  try {
    Edit->DropDown();
    ADD_FAILURE() << "the list opened without the view right";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Нет прав на просмотр"));
  }
  EXPECT_FALSE(Edit->ListOpen());
  Ref(103)->SetAccessLevel(4);
  Edit->DropDown();
  EXPECT_TRUE(Edit->ListOpen());
  Edit->CloseUp(false);
}

// A reference that brings its own eventer: bound, the edit attaches it and its clauses shape
// the list; another reference takes it away.
TEST_F(RefLookupEdit, ReferenceEventerShapesTheList) {
  RefRegList().SetRefClass(RefClassOf<TStreetsRef>(), 103);
  Bind(103);
  auto* eventer = qobject_cast<TAmbFldRefEventer*>(Edit->Eventer());
  ASSERT_NE(eventer, nullptr);
  EXPECT_EQ(eventer->parent(), Edit);
  Edit->SetByShifr(false);
  Show();
  Edit->DropDown();
  QStringList shown;
  for (int i = 0; i < Edit->PopupList()->count(); ++i) shown << Edit->PopupList()->item(i)->text();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.contains(U("улица Ёлочная"))) << shown.join(QLatin1Char('|')).toStdString();
  Edit->CloseUp(false);
  Edit->SetRef(Ref(108));
  EXPECT_EQ(Edit->Eventer(), nullptr);
}

// A name changed only in letter case passes without a search; in tab-window mode it is
// searched and shown as the row has it.
TEST_F(RefLookupEdit, CaseOnlyChange) {
  Key->SetValue(Variant(14));
  Bind(103);
  Edit->SetByShifr(false);
  ASSERT_EQ(Edit->GetKeyValue().ToInt(), 14);
  struct Row {
    bool Tab;
    const char* Shown;
    bool Searched;
  } rows[] = {{false, "ПРОСПЕКТ МИРА", false}, {true, "проспект Мира", true}};
  for (const Row& r : rows) {
    TabMode = r.Tab;
    Edit->SetCommittedText(U("проспект Мира"));
    Edit->setText(U("ПРОСПЕКТ МИРА"));
    Statements.clear();
    EXPECT_TRUE(Edit->IsValid()) << r.Tab;
    EXPECT_EQ(Edit->text(), U(r.Shown)) << r.Tab;
    EXPECT_EQ(!Statements.isEmpty(), r.Searched) << r.Tab;
    EXPECT_EQ(Key->Value().ToInt(), 14) << r.Tab;
  }
  TabMode = false;
}

// Leaving the edit: OnKillFocus once the list is closed, then OnBeforeExit, then the check;
// the window's own check (IsValid called directly) is no exit.
TEST_F(RefLookupEdit, ExitEventsInOrder) {
  Key->SetValue(Variant(11));
  Bind(103);
  auto* other = new QLineEdit(&Form);
  other->setGeometry(60, 60, 100, 22);
  QStringList seen;
  Edit->OnKillFocus = [&](QObject*) { seen << QStringLiteral("kill") + (Edit->ListOpen() ? "+open" : ""); };
  Edit->OnBeforeExit = [&](QObject*) { seen << QStringLiteral("exit"); };
  Show();
  EXPECT_TRUE(Edit->IsValid());
  EXPECT_TRUE(seen.isEmpty());
  Edit->DropDown();
  other->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(seen, QStringList({QStringLiteral("kill"), QStringLiteral("exit")}));
  EXPECT_FALSE(Edit->ListOpen());
}
