// An edit window over a row of the test database: its controls bound in one pass, edited the
// way a user edits them, checked in one pass before saving, and the row read back.
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbFldUpDown.h"
#include "AmbQuery.h"
#include "EditorTestSupport.h"
#include "FieldControls.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"
#include "FldMemoEdit.h"
#include "GuiTest.h"
#include "InputValidation.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <memory>

using namespace edtest;
using amb::test::ScriptedPrompter;
using amb::test::typeText;

namespace {

// The window: two pages of field controls and a third page whose tab is hidden.
class TFieldEditWindow : public TAmbForm {
public:
  // Widgets are created in the order the save check is expected to meet them: the code on the
  // first page, then the name, then the last required field. The second test relies on that order.
  TFieldEditWindow() {
    setWindowTitle(U("Номенклатура (изменение)"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);
    auto* main = AddPage(U("Основные"));
    ECode = AddEdit<TFldEdit>(main, "Code", U("Код"));
    ECode->SetCharCase(ecUpperCase);
    ECode->Required = true;
    EQty = AddEdit<TFldEdit>(main, "Qty", U("Количество"));
    EHidden = AddEdit<TFldEdit>(main, "HiddenReq", U("Скрытое"));
    EOff = AddEdit<TFldEdit>(main, "OffReq", U("Недоступное"));
    auto* other = AddPage(U("Прочее"));
    EName = AddEdit<TFldEdit>(other, "Name", U("Наименование"));
    EName->Required = true;
    // The range is 1 to 99 and the row starts at 3, so one Up key stays inside it and gives 4.
    ECnt = AddEdit<TAmbFldUpDown>(other, "Cnt", U("Число мест"));
    ECnt->MinValue = 1;
    ECnt->MaxValue = 99;
    // The check box carries its own text, so it is built by hand rather than by AddEdit, and its
    // row gets an empty caption.
    EFlag = new TFldCheckBox(other);
    EFlag->setObjectName(QStringLiteral("EFlag"));
    EFlag->setText(U("Весовой товар"));
    EFlag->SetFieldName(QStringLiteral("Flag"));
    Form(other)->addRow(QString(), EFlag);
    ENote = new TFldMemoEdit(other);
    ENote->setObjectName(QStringLiteral("ENote"));
    ENote->SetFieldName(QStringLiteral("Note"));
    ENote->setFixedHeight(48);
    Form(other)->addRow(Caption(other, U("Примечание")), ENote);
    EKind = new TFldComboBox(other);
    EKind->setObjectName(QStringLiteral("EKind"));
    EKind->SetIsNumeric(true);
    // Each line is a caption and an integer code. The row holds 2, so the combo opens on the
    // second line.
    EKind->SetChoiceList({U("Приход;1"), U("Расход;2")});
    EKind->SetFieldName(QStringLiteral("Kind"));
    Form(other)->addRow(Caption(other, U("Вид")), EKind);
    LNameShow = new TFldLabel(other);
    LNameShow->setObjectName(QStringLiteral("LNameShow"));
    LNameShow->SetFieldName(QStringLiteral("Name"));
    LNameShow->SetBevelInner(bvLowered);
    // The height is taken from ECnt, which must already exist here.
    LNameShow->setFixedHeight(ECnt->sizeHint().height());
    Form(other)->addRow(Caption(other, U("В документах")), LNameShow);
    // It stands after the name, so that when both are empty a test can tell that the check stopped
    // at the name.
    ELast = AddEdit<TFldEdit>(other, "LastReq", U("Последнее"));
    ELast->Required = true;
    auto* hidden = AddPage(U("Служебная"));
    ETabReq = AddEdit<TFldEdit>(hidden, "TabReq", U("На скрытой странице"));
    ETabReq->Required = true;
    // Index 2 is the third page added. A page inserted before it would change which tab is hidden.
    Pages->setTabVisible(2, false);
    // Both fields are required yet out of the user's reach, one hidden later by the test and the
    // other disabled here. The save is expected to pass them over.
    EHidden->Required = true;
    EOff->Required = true;
    EOff->setEnabled(false);

    BtnOk = new QPushButton(U("Сохранить"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(BtnOk, 0, Qt::AlignRight);
    resize(460, 340);
  }

  // The window's save step: the reference lookups, then every field control, in one pass each.
  bool CheckBeforeSave() { return ValidateRefLookEdits(this) && ValidateControlsInput(this); }

  // Qt's parent links own all these widgets; the pointers are only for access and die with the
  // window.
  QTabWidget* Pages;
  TFldEdit *ECode, *EQty, *EHidden, *EOff, *EName, *ELast, *ETabReq;
  TAmbFldUpDown* ECnt;
  TFldCheckBox* EFlag;
  TFldMemoEdit* ENote;
  TFldComboBox* EKind;
  TFldLabel* LNameShow;
  QPushButton* BtnOk;

private:
  // The page starts without a parent and addTab hands it to the tab widget. Its form layout
  // installs itself on the page, which is what Form relies on.
  QWidget* AddPage(const QString& Caption) {
    auto* page = new QWidget;
    new QFormLayout(page);
    Pages->addTab(page, Caption);
    return page;
  }
  // The cast is unchecked, so it holds only for a page made by AddPage.
  static QFormLayout* Form(QWidget* Page) { return static_cast<QFormLayout*>(Page->layout()); }
  static QLabel* Caption(QWidget* Page, const QString& Text) { return new QLabel(Text, Page); }
  // One field name yields three names: "Code" binds the field Code and gives the objects ECode and
  // LCode. The label is also tied to the editor, and the refusals in the second test show its text
  // as their second line.
  template <class T>
  T* AddEdit(QWidget* Page, const char* Field, const QString& LabelText) {
    QLabel* label = Caption(Page, LabelText);
    label->setObjectName(QStringLiteral("L") + QString::fromUtf8(Field));
    auto* edit = new T(Page);
    edit->setObjectName(QStringLiteral("E") + QString::fromUtf8(Field));
    edit->SetFieldName(QString::fromUtf8(Field));
    edit->SetLabelControl(label);
    Form(Page)->addRow(label, edit);
    return edit;
  }
};

// Admin makes the table and reads the row back, while the record under test works through Db. The
// result is thus read from the table and not from the record's own fields.
class FieldEditorsDb : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The table is dropped and made anew for each test, so edits saved by one test never reach the
    // next. LastReq is filled with 'z' so that its required editor passes unless a test empties
    // it.
    Admin->Exec(QStringLiteral(
        "DROP TABLE IF EXISTS t_fldedit;"
        "CREATE TABLE t_fldedit (Id INT PRIMARY KEY, Code VARCHAR(8), Name VARCHAR(40), Qty NUMERIC(15,3),"
        " Cnt INT, Flag SMALLINT, Note VARCHAR(200), Kind INT, HiddenReq VARCHAR(10), OffReq VARCHAR(10),"
        " TabReq VARCHAR(10), LastReq VARCHAR(10));"
        "INSERT INTO t_fldedit VALUES (1, 'AB', 'Гвозди', 1.5, 3, 1, 'старое', 2, 'h0', 'o0', 't0', 'z');"));
    // The table has to exist by now, and the record below needs the database name from Db.
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Rec = CreateTableRec(Db->DatabaseName, QStringLiteral("t_fldedit"), QStringLiteral("Id"), QString());
    // A failed read here is fatal in SetUp, so the test body does not run on an empty record.
    ASSERT_TRUE(Rec->ReadByKey(Variant(1)));
  }
  // The record goes first, since it was created on the database that is freed next.
  void TearDown() override {
    Rec.reset();
    FreeCurrentDatabase();
  }
  // concat_ws leaves out nulls together with their separator, so a field saved as null would
  // shorten the string instead of showing as an empty part. LastReq is not among the columns.
  QString Row() {
    return Admin->Scalar(
        QStringLiteral("SELECT concat_ws('|', Code, Name, Qty, Cnt, Flag, Note, Kind, HiddenReq,"
                       " OffReq, TabReq) FROM t_fldedit WHERE Id = 1"));
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Freed through FreeCurrentDatabase in TearDown, not by the fixture itself.
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TTableRec> Rec;
};

}  // namespace

// The window is a local of the test, so it is destroyed before TearDown resets the record its
// controls are bound to.
TEST_F(FieldEditorsDb, AWindowBindsChecksAndSavesItsRecord) {
  TFieldEditWindow form;
  // One call binds every control by the field name given in the constructor.
  BindControlsToRecord(&form, Rec.get());
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  // Every control shows its field.
  EXPECT_EQ(form.ECode->text(), QStringLiteral("AB"));
  // The column keeps three decimals, but the editor shows 1.5 with a comma and without trailing
  // zeros.
  EXPECT_EQ(form.EQty->text(), QStringLiteral("1,5"));
  EXPECT_EQ(form.ECnt->text(), QStringLiteral("3"));
  EXPECT_TRUE(form.EFlag->isChecked());
  EXPECT_EQ(form.ENote->toPlainText(), U("старое"));
  EXPECT_EQ(form.EKind->currentText(), U("Расход"));
  EXPECT_EQ(form.LNameShow->text(), U("Гвозди"));
  // The window sets no limit for the code; 8 comes from the column VARCHAR(8).
  EXPECT_EQ(form.ECode->maxLength(), 8);

  // The user edits, page by page; the controls the user cannot reach hold emptied texts.
  int qtyPosts = 0;
  form.EQty->OnUpdateRecord = [&](QObject*, TFldsRec*, TFldRec*, const QString&) { ++qtyPosts; };
  form.EHidden->hide();
  // Three ways of being out of reach: a hidden control, a disabled one and one on a hidden tab.
  // All are required and now empty, yet the save must pass and leave h0, o0 and t0 in the row.
  for (TFldEdit* e : {form.EHidden, form.EOff, form.ETabReq}) e->clear();
  form.ECode->setFocus();
  form.ECode->selectAll();
  typeText(form.ECode, QStringLiteral("x1"));
  form.EQty->setFocus();
  form.EQty->selectAll();
  // The space groups thousands and the comma is the decimal sign; the fourth decimal is lost on
  // the way to the row, which ends with 1234.568.
  typeText(form.EQty, QStringLiteral("1 234,5678"));
  // Taking the focus away is what posts the quantity, so this has to come before the count is
  // checked.
  form.ECode->setFocus();
  // Controls on a page that is not in front are not visible and cannot take the keyboard focus, so
  // the page is switched first.
  form.Pages->setCurrentIndex(1);
  form.ECnt->setFocus();
  Key(form.ECnt, Qt::Key_Up);
  ClickBox(form.EFlag);
  form.ENote->setFocus();
  form.ENote->selectAll();
  typeText(form.ENote, U("новое"));
  // Return inside the memo breaks the line and does not leave the control; the saved note holds
  // the break.
  Key(form.ENote, Qt::Key_Return);
  typeText(form.ENote, U("примечание"));
  form.EKind->setFocus();
  // Up moves from the second choice to the first, so the code goes from 2 to 1.
  QTest::keyClick(form.EKind, Qt::Key_Up);
  EXPECT_EQ(qtyPosts, 1) << "leaving the quantity posted it";

  ASSERT_TRUE(form.CheckBeforeSave());
  EXPECT_EQ(qtyPosts, 1) << "the window's pass posts no unchanged control again";
  ASSERT_TRUE(Rec->Update());
  // Traced by field: x1 is upper-cased, the name is untouched, the count goes from 3 to 4, the
  // flag from 1 to 0 and the kind from 2 to 1. The last three values are the ones inserted in
  // SetUp.
  EXPECT_EQ(Row(), U("X1|Гвозди|1234.568|4|0|новое\nпримечание|1|h0|o0|t0"));
}

TEST_F(FieldEditorsDb, TheSaveStopsAtTheFirstFailingControl) {
  TFieldEditWindow form;
  BindControlsToRecord(&form, Rec.get());
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Kept to show at the end that neither refused save wrote anything to the row.
  const QString before = Row();

  // A code with a star in it is refused on its own page.
  ScriptedPrompter prompter;
  // One answer for each of the two refusals expected below.
  prompter.Answer(IDOK).Answer(IDOK);
  form.ECode->setText(QStringLiteral("A*B"));
  // The other page is put in front on purpose, so that index 0 afterwards proves the check
  // switched back to the code's page.
  form.Pages->setCurrentIndex(1);
  EXPECT_FALSE(form.CheckBeforeSave());
  EXPECT_EQ(prompter.Texts().value(0), U("Недопустимая звездочка\r\nКод"));
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  EXPECT_TRUE(form.ECode->hasFocus());

  // An emptied name on the second page stops the save there: the page comes to the front, the
  // name takes the focus and the required control after it is not asked.
  form.ECode->setText(QStringLiteral("AB"));
  form.EName->clear();
  form.ELast->clear();
  form.Pages->setCurrentIndex(0);
  EXPECT_FALSE(form.CheckBeforeSave());
  EXPECT_EQ(prompter.Texts().value(1), U("Обязательный ввод!\r\nНаименование"));
  // One text for the star and one for the name. The last field is empty too, so a pass that went
  // on would have made it three.
  EXPECT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(form.Pages->currentIndex(), 1);
  EXPECT_TRUE(form.EName->hasFocus());
  EXPECT_EQ(Row(), before);

  // The picture shows the state after the second refusal, with the second page in front.
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/field-editors.png")));
}
