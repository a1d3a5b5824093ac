// ambrel_demo: the main window base of the shell with two document windows over the embedded
// database (or the alias the settings name). Start it from the build folder: bin/ambrel_demo.
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "DbToolsHooks.h"
#include "LibMainHooks.h"
#include "RefMenu.h"
#include "RefRegList.h"
#include "SprRef.h"
#include "Prompter.h"
#include "PrnGridStruct.h"
#include "SessionSettings.h"
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A window with the rows of one statement.
class TDemoListForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TDemoListForm(QWidget* Parent = nullptr) : TAmbForm(Parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrid = new QTableWidget(this);
    // The cells hold copies of the rows' text, so an edit made in one would not reach the
    // database.
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FGrid);
    resize(520, 300);
  }

  // Runs Sql on the current database and copies the result into the grid as text. The query is
  // local and ends with the call, so the window shows the rows as they were then and does not
  // follow later changes. A statement that finds nothing leaves the headings over an empty grid.
  void Fill(const QString& Caption, const QString& Sql) {
    setWindowTitle(Caption);
    TAmbQuery query;
    query.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&query, true, {Sql});
    // The columns must exist before the labels are set, since QTableWidget ignores labels beyond
    // its column count.
    FGrid->setColumnCount(query.FieldCount());
    QStringList labels;
    for (int c = 0; c < query.FieldCount(); ++c) labels << query.Fields(c)->DisplayLabel();
    FGrid->setHorizontalHeaderLabels(labels);
    FGrid->setRowCount(0);
    for (query.First(); !query.Eof(); query.Next()) {
      // The count before the insertion is the new row's index: the first record finds 0 rows and
      // goes to row 0, the second to row 1.
      const int row = FGrid->rowCount();
      FGrid->insertRow(row);
      for (int c = 0; c < query.FieldCount(); ++c) FGrid->setItem(row, c, new QTableWidgetItem(query.Fields(c)->DisplayText()));
    }
  }

private:
  QTableWidget* FGrid;
};

// This class and the next add only a type of their own. Show passes FindOrCreateWindow nothing but
// a pointer of that type, so two documents sharing one class could not be told apart there.
class TUsersForm : public TDemoListForm {
  Q_OBJECT
public:
  using TDemoListForm::TDemoListForm;
};

class TSchemaForm : public TDemoListForm {
  Q_OBJECT
public:
  using TDemoListForm::TDemoListForm;
};

class TDemoMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  TDemoMainForm() {
    FArm = new TCustomArm(this);
    FArm->SetAsCurrent();
    ArmTitle = QStringLiteral("Демонстрация оболочки");
    // The start checks the minimal version and records itself in AmbProgramLog.
    ProgramId = QStringLiteral("ambrel_demo");
    CheckVersionOnStart = true;
    ModelessWindows = true;
    WindowCloseAction = caFree;
    NMFWindows->menuAction()->setVisible(true);
    QMenu* documents = new QMenu(QStringLiteral("Документы"), this);
    // The picture run in main() finds the menu by this name, so both places must change together.
    documents->setObjectName(QStringLiteral("NDocuments"));
    menuBar()->insertMenu(NMFConfig->menuAction(), documents);
    connect(documents->addAction(QStringLiteral("Пользователи")), &QAction::triggered, this, [this] {
      Show<TUsersForm>(QStringLiteral("Пользователи"), QStringLiteral("SELECT UsrCode, UsrName, Comm FROM UsrList ORDER BY UsrCode"));
    });
    connect(documents->addAction(QStringLiteral("Версии схемы базы")), &QAction::triggered, this, [this] {
      Show<TSchemaForm>(QStringLiteral("Версии схемы базы"),
                        QStringLiteral("SELECT Script, AppliedAt, AppliedBy FROM AmbSchemaVersion ORDER BY Script"));
    });
    // The framework's references kept in the common table open from "Справочники".
    for (int number : {103, 106, 108, 109, 114, 117, 121}) RefRegList().SetRefClass(RefClassOf<TSprRef>(), number);
    AddReferencesMenu(this);
    resize(1000, 650);
  }

private:
  template <class T>
  void Show(const QString& Caption, const QString& Sql) {
    // Only a newly made window is filled and sized. Choosing the same item while its window is
    // found again brings that window forward with its present rows and size, without running the
    // statement.
    T* form = nullptr;
    const bool made = FindOrCreateWindow(form);
    if (made) form->Fill(Caption, Sql);
    QMdiSubWindow* frame = form->ShowMdiChild(MdiArea());
    if (made) frame->resize(560, 320);
    BringFormForward(form);
  }
  TCustomArm* FArm;
};

}  // namespace

int main(int argc, char** argv) {
  TAmbApplication app(argc, argv);
  TAmbApplication::LoadRussianTranslations();
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  // Declared after app, so it is destroyed before it: widgets must not outlive the application
  // object.
  TDemoMainForm main;
  // AMBREL_DEMO_GRAB=<file.png>: open both windows and the streets reference, save a picture of the main window, end.
  const QString grab = qEnvironmentVariable("AMBREL_DEMO_GRAB");
  if (!grab.isEmpty())
    QTimer::singleShot(3000, &main, [&main, grab] {
      // A modal window's own event loop also runs this timer, so a start held up by one gets here
      // too. That window is then the picture, and exit code 3 tells the caller so.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->grab().save(grab, "PNG");
        QCoreApplication::exit(3);
        return;
      }
      // Each trigger runs its connected lambda before returning, so both document windows exist
      // when the loop ends.
      for (QAction* a : main.findChild<QMenu*>(QStringLiteral("NDocuments"))->actions()) a->trigger();
      if (QAction* streets = main.FindRefMenuItem(103)) streets->trigger();
      // Lets the new windows handle their pending layout and paint events before the picture is
      // taken.
      QApplication::processEvents();
      main.grab().save(grab, "PNG");
      QCoreApplication::exit(0);
    });
  main.show();
  return app.exec();
}

#include "DemoMain.moc"
