// The list of agreement types, the page of a type's parameters and the tree of document
// parameters, driven as a clerk drives them.
#include "AgrFixture.h"
#include "AmbDBGrid.h"
#include "DBFlt.h"
#include "QueryException.h"
#include "DataSet.h"
#include "DefParForm.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "GridTypePar.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WParList.h"
#include "WindowActions.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Drives three windows against the test database and compares what they show and store with seeded
// rows. Each test adds its own rows through Admin, makes a reference with MakeRef, hands it to the
// window and reads back headers, columns or tree lines as plain string lists. New records go in
// through the window's own add control, with a handler for the modal window set before the click,
// and the stored row is then read by SQL. The seed puts types 1 and 2 in area 6 and type 3 in area
// 1, so a list that ignored the area would show a row too many.
class AgrWindowsTest : public AgrDbTest {
protected:
  void SetUp() override {
    AgrDbTest::SetUp();
    Admin->Exec(U("INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES"
                  " (1, 'ЮЛ', 'Смета для организаций', 1, 6), (2, 'ФЛ', 'Смета для граждан', 2, 6), (3, 'Д', 'Договор', 1, 1);"
                  "SELECT setval(pg_get_serial_sequence('agrtype', 'agrtype_id'), 10)"));
  }
};

QStringList Headers(TAmbDBGrid* Grid) {
  QStringList out;
  for (int i = 0; i < Grid->model()->columnCount(); ++i)
    if (!Grid->isColumnHidden(i)) out << Grid->model()->headerData(i, Qt::Horizontal).toString();
  return out;
}

// The control of an action may be a QAction or a button, so both are tried. A failed ASSERT leaves
// this helper but not the test that called it.
void Click(TFormDataSet* List, int Action) {
  QObject* control = List->FindActionControl(Action);
  ASSERT_NE(control, nullptr) << Action;
  if (auto* a = qobject_cast<QAction*>(control))
    a->trigger();
  else if (auto* b = qobject_cast<QAbstractButton*>(control))
    b->click();
}

// Walks the dataset to its end, so a caller that needs a current row has to position it again.
QStringList Column(TDataSet* Ds, const char* Field) {
  QStringList out;
  for (Ds->First(); !Ds->Eof(); Ds->Next()) out << Ds->FieldByName(QLatin1String(Field))->AsString();
  return out;
}

}  // namespace

TEST_F(AgrWindowsTest, TypeListShowsTheKindAndANewTypeTakesItFromTheFilter) {
  TTestAgrTypeRC* ref = MakeRef();
  // A typed code finds the types of the reference's own area only.
  EXPECT_EQ(ref->FindByText(U("ЮЛ"), false), 1);
  EXPECT_EQ(ref->CurrentCode(), 1);
  EXPECT_EQ(ref->FindByText(U("Д"), false), 0);
  TCustomGridAgrType list;
  list.SetRef(ref);
  list.resize(700, 300);
  list.show();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  // By name "Смета для граждан" (kind 2) comes before "Смета для организаций" (kind 1), hence this
  // order of the kind texts.
  EXPECT_EQ(Column(ds, "Kind"), (QStringList{U("Физ.Лица"), U("Юр.лица")}));  // area 6 only, by name
  EXPECT_TRUE(Headers(list.Grid).contains(U("Вид")));
  auto* kind = qobject_cast<TFltSelectValue*>(list.DBFlt()->FindFieldByName(QStringLiteral("Kind"), QStringLiteral("TFltSelectValue")));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Title, U("Тип корреспондента"));

  // A new type: its kind from the filter when it is on, else 1; "Все" lists every kind.
  const struct {
    const char* Choice;  // empty: filter off
    const char* Name;
    int Kind;
    // Rows listed before the round adds its own type, so the order of the cases matters: one of
    // kind 2 at first, then 2 + 1 = 3 with the filter off, then 4.
    int Rows;
  } cases[] = {{"Физ. лицо", "Новая для граждан", 2, 1}, {"", "Новая общая", 1, 3}, {"Все", "Ещё одна", 1, 4}};
  for (const auto& c : cases) {
    kind->SetValueText(0, U(c.Choice));
    list.Reopen();
    EXPECT_EQ(list.GetRecordCount(), c.Rows) << c.Choice;
    // Set before the click, because the click opens a modal window and returns once that window is
    // closed.
    amb::test::onModal([&c](QWidget* Window) {
      auto* name = Window->findChild<QLineEdit*>(QStringLiteral("eName"));
      ASSERT_NE(name, nullptr) << Window->metaObject()->className();
      amb::test::typeText(name, U(c.Name));
      auto* ok = Window->findChild<QPushButton*>(QStringLiteral("BtnOk"));
      ASSERT_NE(ok, nullptr);
      ok->click();
    });
    Click(&list, actAdd);
    // "2/6" in the first round: the kind came from the filter and the area from the reference,
    // since the handler types nothing but the name.
    EXPECT_EQ(Scalar(U("SELECT Kind || '/' || Agr_id FROM AgrType WHERE Name='%1'").arg(U(c.Name))), QStringLiteral("%1/6").arg(c.Kind))
        << c.Choice;
  }

  // A reference of one kind shows no "Вид".
  TTestAgrTypeRC* legal = MakeRef();
  legal->CorrespondentKind = 1;
  TCustomGridAgrType one;
  one.SetRef(legal);
  one.show();
  QApplication::processEvents();
  EXPECT_FALSE(Headers(one.Grid).contains(U("Вид")));
}

TEST_F(AgrWindowsTest, TypeParametersPage) {
  // "Срок" is inserted before "Аванс" so that sorting by name shows, and the row of type 2 must
  // stay out of the page.
  Admin->Exec(U("INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue) VALUES"
                " (1, 1, 'Срок', 'Срок выполнения', '10 дней'), (2, 1, 'Аванс', 'Размер аванса', '30%'), (3, 2, 'Чужой', '', '')"));
  TTestAgrTypeRC* ref = MakeRef();
  ASSERT_TRUE(ref->ReadByCode(Variant(1)));
  // The page as the type window holds it.
  QWidget host;
  host.resize(560, 260);
  new QVBoxLayout(&host);
  // Declared after host and so destroyed before it; a child widget still in host at that point
  // would be deleted by host although it lives on the stack.
  TGridTypePar page;
  page.SetTypeRef(ref);
  page.Embed(&host);
  page.Execute();
  host.show();
  QApplication::processEvents();
  EXPECT_EQ(Column(page.GetDataSet(), "Name"), (QStringList{U("Аванс"), U("Срок")}));
  EXPECT_EQ(Headers(page.Grid), (QStringList{U("Название"), U("Описание"), U("По умолчанию")}));
  EXPECT_TRUE(amb::test::grabPng(&host, amb::test::screensFolder() + QStringLiteral("/agr-type-params.png")));

  // Proves that the handler ran: the checks inside it would otherwise be skipped without a
  // failure.
  bool shown = false;
  amb::test::onModal([&shown](QWidget* Window) {
    shown = true;
    auto* form = qobject_cast<TFormTypeParam*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    EXPECT_TRUE(form->windowTitle().startsWith(U("Параметры")));
    amb::test::typeText(form->EName, U("Гарантия"));
    amb::test::typeText(form->EComm, U("Срок гарантии"));
    amb::test::typeText(form->EDefValue, U("12 месяцев"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/agr-type-param.png")));
    form->BtnOk->click();
  });
  amb::test::ScriptedPrompter prompter;
  AmbHooks::ShowDatabaseError = [](const EQueryException& e) { ADD_FAILURE() << e.Message().toStdString(); };
  RaiseRecordErrors = true;
  Click(&page, actAdd);
  RaiseRecordErrors = false;
  // No text in the prompter means that the add went through without a message to the clerk.
  EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')).toStdString(), "");
  EXPECT_TRUE(shown);
  QObject* add = page.FindActionControl(actAdd);
  EXPECT_TRUE(page.IsCommandAvailable(add));
  EXPECT_EQ(Scalar(U("SELECT AgrTypeCode || '/' || Comm || '/' || DefValue FROM AgrParm WHERE Name='Гарантия'")),
            U("1/Срок гарантии/12 месяцев"));
  // The new parameter is listed without a Reopen from the test, and in its place by name.
  EXPECT_EQ(Column(page.GetDataSet(), "Name"), (QStringList{U("Аванс"), U("Гарантия"), U("Срок")}));

  // Another type shows its own parameters; a type without any, an empty list.
  ASSERT_TRUE(ref->ReadByCode(Variant(3)));
  // The reference now stands on type 3, which has no row in AgrParm; Reopen reads the page again
  // for it.
  page.Reopen();
  EXPECT_EQ(page.GetRecordCount(), 0);
}

namespace {

// The tree as indented lines: two blanks a level, folders marked by "+".
void Dump(QTreeWidgetItem* Item, int Level, QStringList& Out) {
  // The cast is unchecked and relies on each item of the tree being a TAmbTreeNode.
  auto* node = static_cast<TAmbTreeNode*>(Item);
  // Selected() serves as the folder mark here, not as the highlighted row: several folders carry
  // it at once. A folder at level 2 comes out as four blanks, "+" and its text.
  Out << QString(Level * 2, QLatin1Char(' ')) + (node->Selected() ? QStringLiteral("+") : QString()) + Item->text(0);
  for (int i = 0; i < Item->childCount(); ++i) Dump(Item->child(i), Level + 1, Out);
}
QStringList Tree(TDefParForm& Form) {
  QStringList out;
  for (int i = 0; i < Form.Grid->topLevelItemCount(); ++i) Dump(Form.Grid->topLevelItem(i), 0, out);
  return out;
}

}  // namespace

TEST_F(AgrWindowsTest, DocumentParameterTree) {
  // Two spellings of one path, "\А\Б\" and "\а\б\В\", must meet in the same folders. Kind 0
  // belongs to every correspondent, while 1 and 2 show under their own kind, so "Физ" is missing
  // from the first tree.
  Admin->Exec(U("INSERT INTO AgrDefPar (AgrID, Name, Comm, Kind, Path) VALUES"
                " (6, 'Дата', 'дата сметы', 0, '\\'),"
                " (6, 'Б_Имя', 'имя', 1, '\\А\\Б\\'),"
                " (6, 'В_Код', 'код', 0, '\\а\\б\\В\\'),"
                " (6, 'Б_Итог', 'итог', 0, '\\А\\Б\\'),"
                " (6, 'Физ', 'только граждане', 2, '\\А\\'),"
                " (6, 'Без_рамки', 'путь без черт', 0, 'Сирота')"));
  // Loaded below with the type's parameters, yet absent from the expected tree, which holds
  // document parameters alone.
  Admin->Exec(U("INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm) VALUES (1, 1, 'Срок', 'параметр типа')"));
  TTestAgrTypeRC* ref = MakeRef();
  ref->ReloadParams();
  ASSERT_TRUE(ref->ReadByCode(Variant(1)));
  ref->ReloadTypeParams();

  TDefParForm form;
  form.SetTypeRef(ref);
  form.show();
  form.SetKind(1);
  // The root first, the folders beside it, then a parameter whose path lacks its enclosing
  // "\": it matches no folder and stands at the top.
  EXPECT_EQ(Tree(form).join(QLatin1Char('|')).toStdString(),
            U("+Параметры документа|  Дата (дата сметы)|+А|  +Б|    Б_Имя (имя)|    Б_Итог (итог)|    +В|      В_Код (код)|"
              "+Сирота|Без_рамки (путь без черт)")
                .toStdString());
  // A freshly built tree has its first top item current.
  EXPECT_EQ(form.Grid->currentItem(), form.Grid->topLevelItem(0));
  // A parameter shows its folder's path; a folder its own.
  form.Grid->setCurrentItem(form.Grid->topLevelItem(1)->child(0)->child(0));
  EXPECT_EQ(form.PathText->text(), U("А\\Б\\"));
  // Child 2 is the folder "В", after the two parameters of "Б". Its path ends without "\", while
  // the path shown for a parameter keeps it.
  form.Grid->setCurrentItem(form.Grid->topLevelItem(1)->child(0)->child(2));
  EXPECT_EQ(form.PathText->text(), U("А\\Б\\В"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/agr-doc-params.png")));

  // The kind shown already leaves the tree as it is; another kind rebuilds it.
  QTreeWidgetItem* first = form.Grid->topLevelItem(0);
  // The same item pointer afterwards shows that nothing was rebuilt. Once SetKind(2) has rebuilt
  // the tree, the pointer must not be used again.
  form.SetKind(1);
  EXPECT_EQ(form.Grid->topLevelItem(0), first);
  form.SetKind(2);
  EXPECT_TRUE(Tree(form).contains(U("  Физ (только граждане)")));
  EXPECT_FALSE(Tree(form).contains(U("    Б_Имя (имя)")));

  // Every parameter in folders: no root; nothing of the kind: an empty tree.
  Admin->Exec(U("DELETE FROM AgrDefPar WHERE Path IN ('\\', 'Сирота')"));
  // The form takes its parameters from the reference, so a change in the table needs ReloadParams
  // and then a SetKind with a kind other than the one shown; hence 0 here and 1 below.
  ref->ReloadParams();
  form.SetKind(0);
  EXPECT_FALSE(Tree(form).contains(U("+Параметры документа")));
  Admin->Exec(U("DELETE FROM AgrDefPar"));
  ref->ReloadParams();
  form.SetKind(1);
  EXPECT_EQ(form.Grid->topLevelItemCount(), 0);
}
