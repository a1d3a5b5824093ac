#pragma once
// A workstation with the accounting, centre and bill sections over a fresh test database, for
// the statement windows driven through their actions.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormDataSet.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "QueryWindow.h"
#include "PrintTestSupport.h"
#include "Prompter.h"
#include "ReferenceCaches.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

namespace stmt {

inline QString U(const char* S) { return QString::fromUtf8(S); }

// Whether the current database's session holds the temporary table Table.
inline bool SessionHasTable(const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.") + Table + QStringLiteral("') IS NULL THEN 0 ELSE 1 END")});
  RunQuery(&q, true);
  return q.Fields(0)->AsInteger() == 1;
}

// The references and the invoices' section state of an earlier case forgotten, Rows run through
// a new admin connection Admin, and the test database current with the form list and the
// prompter's hooks; returns that database.
inline TAmbDatabase* OpenRows(std::unique_ptr<amb::pg::PgConnection>& Admin, const QString& Rows) {
  amb::test::ResetReferenceCaches();
  ResetBilSectionState();
  Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  Admin->Exec(Rows);
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  return db;
}

// A workstation Arm of its own, current, on centre 7 with the accounting and the invoices'
// sections over Db; returns the invoices' section.
inline TBilCustomSection* OpenInvoiceArm(std::unique_ptr<TCustomArm>& Arm, TAmbDatabase* Db) {
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
  static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(Db);
  auto* bil = static_cast<TBilCustomSection*>(Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
  bil->SetDatabase(Db);
  return bil;
}

// Prints go through the print hooks to the preview box Box on the fake printer "Office"; the
// preview printer before it comes back when it goes.
class TPdfPrinting {
public:
  TPdfPrinting() {
    InstallPrintHooks();
    Office = std::make_unique<TFakePrinterBackend>(QList<TFakePrinterBackend::TPrinter>{prtest::Printer("Office")});
    SystemPrinter().SelectPrinter(0);
    Box = std::make_unique<TAmbPreviewBox>();
    Previous = ReplacePreviewPrinter(Box->Printer());
  }
  ~TPdfPrinting() { ReplacePreviewPrinter(Previous); }
  TPdfPrinting(const TPdfPrinting&) = delete;
  TPdfPrinting& operator=(const TPdfPrinting&) = delete;
  std::unique_ptr<TFakePrinterBackend> Office;
  std::unique_ptr<TAmbPreviewBox> Box;

private:
  TPrinterPreview* Previous = nullptr;
};

// The next query window shown: Caption takes its title, Rows each of its rows as Row writes it
// (an empty text is left out); Shown, when given, sees the window before it closes.
inline void ReadQueryWindow(QString& Caption, QStringList& Rows, const std::function<QString(TDataSet*)>& Row,
                            const std::function<void(QWidget*)>& Shown = {}) {
  amb::test::onModal([&Caption, &Rows, Row, Shown](QWidget* Window) {
    Caption = Window->windowTitle();
    if (auto* grid = qobject_cast<TShowQueryForm*>(Window)) {
      TDataSet* ds = grid->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        if (const QString r = Row(ds); !r.isEmpty()) Rows << r;
    }
    if (Shown) Shown(Window);
    Window->close();
  });
}

class StatementTest : public ::testing::Test {
protected:
  void SetUp() override {
    TAmbDatabase* db = OpenRows(Admin, QStringLiteral("TRUNCATE bill, listblc, listnom, listtax, listfee, pay, listpay, BUHPROV"));
    InstallLibMainHooks();
    // The print hooks an earlier case filled would look for its printers, gone with it.
    amb::test::ForgetPrintHooks();
    Bil = OpenInvoiceArm(Arm, db);
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
  }
  void TearDown() override {
    Window.reset();
    amb::test::ForgetPrintHooks();
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    amb::test::ResetReferenceCaches();
    ResetBilSectionState();
    // A case may open the store in a folder of its own, gone with it.
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Opened as the main menu opens it, without asking its filter.
  template <class T>
  T* Open(std::unique_ptr<T> W) {
    W->AskFilter = false;
    W->NonModal = true;
    W->Execute();
    QApplication::processEvents();
    Window = std::move(W);
    return static_cast<T*>(Window.get());
  }
  void Sql(const char* Text) { Admin->Exec(QString::fromUtf8(Text)); }
  // Shows the window and refreshes it as a confirmed filter would.
  template <class T>
  T* Show(std::unique_ptr<T> W) {
    Window = std::move(W);
    Window->ShowPlain();
    Window->Reopen();
    QApplication::processEvents();
    return static_cast<T*>(Window.get());
  }
  // The filter button, its window confirmed.
  void ConfirmFilter() {
    amb::test::onModal([](QWidget* W) {
      auto* ok = W->findChild<QAbstractButton*>(QStringLiteral("BtnOk"));
      if (ok) ok->click();
      else W->close();
    });
    Press(actFilter);
  }
  void Press(int Action) {
    auto* a = qobject_cast<QAction*>(Window->FindActionControl(Action));
    ASSERT_TRUE(a && a->isEnabled()) << Action;
    a->trigger();
    QApplication::processEvents();
  }
  // The display texts of Fields ("-" for a null shown blank), "|" between fields and "; " between rows, in the list's order.
  std::string Rows(const QStringList& Fields) {
    QStringList out;
    TDataSet* ds = Window->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) {
        TField* field = ds->FindField(f);
        const QString text = field ? field->DisplayText().trimmed() : QStringLiteral("?");
        row << (text.isEmpty() && field->IsNull() ? QStringLiteral("-") : text);
      }
      out << row.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral("; ")).toStdString();
  }
  // The captions of the grid's visible columns, "|" between them.
  static std::string Captions(TAmbDBGrid* Grid) {
    QStringList out;
    for (int i = 0; i < Grid->Columns().Count(); ++i)
      if (Grid->Columns()[i]->Visible()) out << Grid->Columns()[i]->Caption();
    return out.join(QLatin1Char('|')).toStdString();
  }
  // The captions of the columns that stay in place while the others scroll sideways.
  static std::string FixedCaptions(TAmbDBGrid* Grid) {
    QStringList out;
    if (QTableView* frozen = Grid->FrozenView())
      for (int i = 0; i < Grid->Columns().Count(); ++i)
        if (!frozen->isColumnHidden(i)) out << Grid->Columns()[i]->Caption();
    return out.join(QLatin1Char('|')).toStdString();
  }
  bool SessionHas(const QString& Table) { return SessionHasTable(Table); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
  std::unique_ptr<TFormDataSet> Window;
};

}  // namespace stmt
