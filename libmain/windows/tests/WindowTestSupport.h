#pragma once
// List and edit windows over tables of the test database, driven by keys as a user drives them.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbHooks.h"
#include "AmbLockList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "ChildFormAvto.h"
#include "DataSetUtils.h"
#include "FieldControls.h"
#include "FormDataSet.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace wintest {

// A field editor for tests: a line edit bound to one field of its record.
class TTestFldEdit : public QLineEdit, public IFldEditControl {
public:
  TTestFldEdit(const QString& Field, QWidget* Parent, bool IsRequired = false)
      : QLineEdit(Parent), FieldName(Field), Required(IsRequired) {}
  QString FieldName;
  bool Required;
  TFldsRec* Rec = nullptr;

  void SetRecord(TFldsRec* R) override {
    Rec = R;
    const TFldRec* f = R ? R->FindField(FieldName) : nullptr;
    setText(f ? f->GetAsString() : QString());
  }
  bool IsValid() override {
    if (!Required || !text().trimmed().isEmpty()) return true;
    ShowMessage(QStringLiteral("Обязательный ввод!"));
    ShowAndFocusControl(this);
    return false;
  }
  bool PostToField() override {
    TFldRec* f = Rec ? Rec->FindField(FieldName) : nullptr;
    if (f && f->GetAsString() != text()) f->SetAsString(text());
    return true;
  }
};

// A list window over a table with a key "Code": a grid, the toolbar of the grid windows and
// their key routing in small (the grid window proper comes with its own issue).
class TTestDocList : public TFormDataSet {
  Q_OBJECT
public:
  explicit TTestDocList(QWidget* Parent = nullptr) : TFormDataSet(Parent) {
    setWindowTitle(QStringLiteral("Документы"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ButtonBar = new QToolBar(this);
    ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    BtnAdd = AddButton("BtnAdd", "Добавить", 1001);
    BtnCopy = AddButton("BtnCopy", "Копия", 2008);
    BtnChange = AddButton("BtnChange", "Изменить", 2002);
    BtnView = AddButton("BtnView", "Просмотр", 2004);
    BtnDelete = AddButton("BtnDelete", "Удалить", 2003);
    BtnSelect = AddButton("BtnSelect", "Выбрать", 2005);
    Grid = new TAmbDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetDataSource(DataSource);
    Grid->installEventFilter(this);
    layout->addWidget(Grid, 1);
    layout->addWidget(ButtonBar);
    qSelect->SetDatabaseName(CurrentDatabaseName());
    DefaultOrder = QStringLiteral("Code");
    CollectActions();
    SetRights(RecordActionSet());
    resize(520, 300);
  }

  TAmbDBGrid* Grid;
  QToolBar* ButtonBar;
  QAction *BtnAdd, *BtnCopy, *BtnChange, *BtnView, *BtnDelete, *BtnSelect;
  QString Table = QStringLiteral("TstDoc");
  QString SelectList = QStringLiteral("Code, Name");
  // Title;FieldName;Width of the shown columns.
  QStringList Columns{QStringLiteral("Код;Code;6"), QStringLiteral("Наименование;Name;30")};
  // Every action the window ran, with its answer.
  QList<std::pair<int, bool>> Ran;

  int GetActionControlCount() override { return int(ButtonBar->actions().size()); }
  QObject* GetActionControl(int Index) override { return ButtonBar->actions().value(Index); }
  QObject* GetSelectButton() override { return BtnSelect; }
  TFldsRec* CreateRecordFor(QObject*) override {
    return CreateTableRec(CurrentDatabaseName(), Table, QStringLiteral("Code"), QString()).release();
  }
  void BuildQuery() override {
    TFormDataSet::BuildQuery();
    QString where, order;
    GetWhereClause(where);
    GetOrderByClause(order);
    qSelect->SQL().Assign({QStringLiteral("SELECT ") + SelectList, QStringLiteral("FROM ") + Table, where, order});
  }
  void FormShow() override {
    TFormDataSet::FormShow();
    if (!IsDataSetActive()) Reopen();
    EnableActionControls(true);
  }
  void DoAfterReopen() override {
    SetupQueryFields(qSelect, Columns);
    TFormDataSet::DoAfterReopen();
    EnableActionControls(true);
  }

  // Buttons, keys and double clicks all end here, as in the grid window.
  bool PerformAction(int Action) {
    if (Action == actNone || !IsCommandAvailable(FindActionControl(Action))) return false;
    bool result = false;
    if (InActionSet(Action, RecordActionSet())) {
      result = ExecuteRecordAction(Action);
    } else if (Action == actSelect) {
      SetModalResult(mrOk);
      return true;
    }
    Ran << std::make_pair(Action, result);
    if (result && ModalResult() == mrNone) Reopen();
    return result;
  }
  int KeyToAction(int Key, Qt::KeyboardModifiers Mods) {
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    if (Mods == Qt::NoModifier) {
      if (enter) return IsCommandAvailable(BtnSelect) ? actSelect : actChange;
      if (Key == Qt::Key_Insert) return actAdd;
      if (Key == Qt::Key_Delete) return actDelete;
    } else if (Mods == Qt::ControlModifier) {
      if (enter) return actChange;
      if (Key == Qt::Key_Insert) return actCopy;
      if (Key == Qt::Key_F3) return actView;
    }
    return actNone;
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Grid && Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
      if (key->key() == Qt::Key_Escape) {
        CloseWindow();
        return true;
      }
      const int action = KeyToAction(key->key(), mods);
      if (action != actNone) {
        PerformAction(action);
        return true;
      }
    }
    return TFormDataSet::eventFilter(Watched, Event);
  }

private:
  QAction* AddButton(const char* Name, const char* Caption, int Tag) {
    QAction* a = ButtonBar->addAction(QString::fromUtf8(Caption));
    a->setObjectName(QString::fromLatin1(Name));
    SetControlTag(a, Tag);
    connect(a, &QAction::triggered, this, [this, a] { PerformAction(GetControlAction(a)); });
    return a;
  }
};

// The lines of a document: a detail list on a page of the document's window.
class TTestLineList : public TTestDocList {
  Q_OBJECT
public:
  explicit TTestLineList(QWidget* Parent = nullptr) : TTestDocList(Parent) {
    Table = QStringLiteral("TstLine");
    SelectList = QStringLiteral("Code, HdrCode, Txt");
    Columns = QStringList{QStringLiteral("№;Code;5"), QStringLiteral("Содержание;Txt;40")};
  }
  void GetWhere(QString& Text) override {
    TTestDocList::GetWhere(Text);
    Variant master;
    GetMasterKey(master);
    const QString own = QStringLiteral("HdrCode = ") + QString::number(master.IsNull() ? 0 : master.ToInt());
    Text = Text.isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
  }
};

// The edit window of a document: its name in one editor.
class TTestDocEdit : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TTestDocEdit(QWidget* Parent = nullptr) : TChildFormAvto(Parent) {
    setWindowTitle(QStringLiteral("Документ"));
    Fields = new QWidget(this);
    Fields->setObjectName(QStringLiteral("PanelFields"));
    auto* row = new QHBoxLayout(Fields);
    auto* label = new QLabel(QStringLiteral("Наименование"), Fields);
    EName = new TTestFldEdit(QStringLiteral("Name"), Fields);
    EName->setObjectName(QStringLiteral("EName"));
    row->addWidget(label);
    row->addWidget(EName, 1);
    AddControl(Fields);
    resize(420, 120);
  }
  QWidget* Fields;
  TTestFldEdit* EName;
};

// The window of one line of a document, opened from the lines page; the line hangs on the page's
// document.
class TTestLineEdit : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TTestLineEdit(QWidget* Parent = nullptr) : TChildFormAvto(Parent) {
    setWindowTitle(QStringLiteral("Строка"));
    ETxt = new TTestFldEdit(QStringLiteral("Txt"), this);
    ETxt->setObjectName(QStringLiteral("ETxt"));
    AddControl(ETxt);
  }
  bool ValidateRecord() override {
    if (auto* list = qobject_cast<TFormDataSet*>(ListWindow.data()); list && GetRecord()) {
      Variant master;
      list->GetMasterKey(master);
      GetRecord()->FieldByName(QStringLiteral("HdrCode"))->SetValue(master);
    }
    return true;
  }
  TTestFldEdit* ETxt;
};

// A document window with two pages: the header's fields and the lines, which must not be empty.
// InPanel puts the pages on a panel under a head field of their window's own.
class TTestDocPagesEdit : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TTestDocPagesEdit(QWidget* Parent = nullptr, bool InPanel = false) : TChildFormAvto(Parent) {
    setWindowTitle(QStringLiteral("Документ"));
    QWidget* panel = InPanel ? new QWidget(this) : nullptr;
    if (panel) {
      auto* v = new QVBoxLayout(panel);
      EHead = new TTestFldEdit(QStringLiteral("Name"), panel, false);
      EHead->setObjectName(QStringLiteral("EHead"));
      v->addWidget(EHead);
    }
    Pages = new TAmbPageControl(panel ? panel : static_cast<QWidget*>(this));
    if (panel) static_cast<QVBoxLayout*>(panel->layout())->addWidget(Pages, 1);
    Pages->setObjectName(QStringLiteral("PageControl"));
    QWidget* main = Pages->AddPage(QStringLiteral("Основное"), QStringLiteral("TabMain"));
    auto* form = new QVBoxLayout(main);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Наименование"), main));
    EName = new TTestFldEdit(QStringLiteral("Name"), main, true);
    EName->setObjectName(QStringLiteral("EName"));
    row->addWidget(EName, 1);
    form->addLayout(row);
    form->addStretch(1);
    Pages->AddPage(QStringLiteral("Строки"), QStringLiteral("TabLines"));
    AddControl(panel ? panel : static_cast<QWidget*>(Pages), 1);
    if (panel) SetPageControl(Pages);
    MandatoryPages << 1;
    resize(560, 340);
  }
  TFormClass GetPageFormClass(int Index) override {
    return Index == 1 ? TFormClass::Of<TTestLineList>() : TFormClass();
  }
  TTestLineList* Lines() { return qobject_cast<TTestLineList*>(GetPageForm(1)); }
  TAmbPageControl* Pages;
  TTestFldEdit* EName;
  TTestFldEdit* EHead = nullptr;
};

// Runs Action once a modal window of class T shows (the windows opened from inside a modal one
// are waited for the same way).
template <class T>
void WhenModal(std::function<void(T*)> Action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Action(window);
  });
  timer->start();
}

// While it lives, an edit window that shows modally is counted and cancelled: a test of a window
// that must not open fails instead of waiting for it.
class TUnwantedEditWindows {
public:
  TUnwantedEditWindows() : FTimer(new QTimer(qApp)) {
    FTimer->setInterval(5);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] {
      if (auto* w = qobject_cast<TChildFormAvto*>(QApplication::activeModalWidget()); w && w->isVisible()) {
        ++Shown;
        w->BtnCancelClick();
      }
    });
    FTimer->start();
  }
  ~TUnwantedEditWindows() { delete FTimer; }
  TUnwantedEditWindows(const TUnwantedEditWindows&) = delete;
  TUnwantedEditWindows& operator=(const TUnwantedEditWindows&) = delete;
  int Shown = 0;

private:
  QTimer* FTimer;
};

inline void Key(QWidget* W, Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) { QTest::keyClick(W, K, Mods); }

// The test database with the tables of these tests and the program's current database on it.
class WindowDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto& tdb = amb::test::TestDatabase::Instance();
    Admin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    Admin->Exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS TstDoc (Code INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
        "  Name VARCHAR(40) CHECK (Name IS DISTINCT FROM 'плохо'));"
        "CREATE TABLE IF NOT EXISTS TstLine (Code INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
        "  HdrCode INTEGER NOT NULL, Txt VARCHAR(40));"
        "CREATE TABLE IF NOT EXISTS TstStrict (Code INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
        "  Name VARCHAR(40) NOT NULL CHECK (Name <> ''));"
        // What each write of a document found: the statement and whether the document was locked.
        "CREATE TABLE IF NOT EXISTS TstLog (Id SERIAL PRIMARY KEY, Op TEXT, DocCode INTEGER, Locked INTEGER);"
        "CREATE OR REPLACE FUNCTION TstDocLog() RETURNS trigger LANGUAGE plpgsql AS $$"
        "BEGIN"
        "  INSERT INTO TstLog (Op, DocCode, Locked) SELECT TG_OP, OLD.Code, count(*) FROM AmbLocks"
        "   WHERE lower(TblId) = 'tstdoc' AND DocID = OLD.Code::text;"
        "  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;"
        "END $$;"
        "DROP TRIGGER IF EXISTS TstDocLog ON TstDoc;"
        "CREATE TRIGGER TstDocLog BEFORE UPDATE OR DELETE ON TstDoc FOR EACH ROW EXECUTE FUNCTION TstDocLog();"
        "DELETE FROM TstLine; DELETE FROM TstDoc; DELETE FROM TstStrict; DELETE FROM TstLog; DELETE FROM AmbLocks;"));
    AmbLockList().Clear();
    if (!FormList()) CreateFormList();
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    AmbHooks::ShowDatabaseError = [this](const EQueryException& e) { DbErrors << e.Message(); };
  }
  void TearDown() override {
    Other.reset();
    FreeCurrentDatabase();
    AmbLockList().Clear();
    AmbHooks::ShowDatabaseError = nullptr;
    AmbHooks::ShowMessage = nullptr;
    AmbHooks::AskYesNo = nullptr;
  }
  // Documents with these names; answers their codes in order.
  QList<int> AddDocs(const QStringList& Names) {
    QList<int> codes;
    for (const QString& n : Names)
      codes << Admin->Scalar(QStringLiteral("INSERT INTO TstDoc (Name) VALUES ($1) RETURNING Code"), {n}).toInt();
    return codes;
  }
  int Count(const QString& Sql) { return Admin->Scalar(Sql).toInt(); }
  // A record of TstDoc, read at Code unless that is 0.
  std::unique_ptr<TTableRec> DocRec(int Code = 0) {
    auto rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("TstDoc"), QStringLiteral("Code"), QString());
    if (Code != 0) {
      EXPECT_TRUE(rec->ReadByKey(Code));
    }
    return rec;
  }
  int Docs() { return Count(QStringLiteral("SELECT count(*) FROM TstDoc")); }
  int Locks() { return Count(QStringLiteral("SELECT count(*) FROM AmbLocks")); }
  QString DocName(int Code) {
    return Admin->Scalar(QStringLiteral("SELECT Name FROM TstDoc WHERE Code = $1"), {QString::number(Code)});
  }
  // A second workstation on the same database, as a plain user.
  TAmbDatabase* ConnectOther() {
    Other = std::make_unique<TAmbDatabase>();
    Other->DatabaseName = QStringLiteral("Other");
    Other->ErrOnNoUsr = false;
    Other->SetLoginName(QStringLiteral("amb_t_user1"));
    Other->SetAliasName(QStringLiteral("Test"));
    Other->Open();
    return Other.get();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbDatabase> Other;
  QStringList DbErrors;
};

}  // namespace wintest
