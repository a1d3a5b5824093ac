#pragma once
#include "AmbDBGrid.h"
#include "AmbForm.h"
#include "AmbIniFile.h"
#include "MTable.h"
#include "ShellSettings.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <memory>

// A list window stand-in: a form holding a grid named "Grid" over an in-memory table.
class TTestListForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TTestListForm(QWidget* parent = nullptr) : TAmbForm(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new TAmbDBGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid);
    resize(640, 320);
  }
  TAmbDBGrid* Grid;
};

namespace gridtest {

// Collects what the model tester reports, so a broken promise of the model fails the test
// with the tester's own words.
class TTesterLog {
public:
  TTesterLog() {
    Current = this;
    FPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
      if (type != QtDebugMsg && ctx.category && QLatin1String(ctx.category) == QLatin1String("qt.modeltest"))
        Current->Messages << msg;
    });
  }
  ~TTesterLog() {
    qInstallMessageHandler(FPrevious);
    Current = nullptr;
  }
  QStringList Messages;
  static inline TTesterLog* Current = nullptr;

private:
  QtMessageHandler FPrevious;
};

// A table (Id integer, Code string(10), Name string(60), Sum currency) filled with Rows.
struct TTable {
  TMTable T;
  TDataSource S{&T};
  explicit TTable(const std::vector<std::tuple<int, QString, QString, double>>& rows = {}) {
    T.CreateField(QStringLiteral("Id"), ftInteger);
    T.CreateField(QStringLiteral("Code"), ftString, 10);
    T.CreateField(QStringLiteral("Name"), ftString, 60);
    T.CreateField(QStringLiteral("Sum"), ftCurrency);
    T.Open();
    for (const auto& [id, code, name, sum] : rows) T.AppendRecord({Variant(id), Variant(code), Variant(name), Variant(sum)});
    if (T.Active()) T.First();
  }
  // N rows: Id i, Code "Kxx", Name "Строка i".
  static std::vector<std::tuple<int, QString, QString, double>> Rows(int n) {
    std::vector<std::tuple<int, QString, QString, double>> out;
    for (int i = 1; i <= n; ++i)
      out.emplace_back(i, QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Строка %1").arg(i), i * 1.5);
    return out;
  }
};

// A private per-user settings file for the test's duration.
struct TUserFile {
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> File;
  TUserFile() : File(std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/test.usr"))) {
    SetShellUserSettingsFile(File.get());
  }
  ~TUserFile() { SetShellUserSettingsFile(nullptr); }
};

// Shows a window and makes it the active one, so that focus and keys behave as for a user.
inline void ShowActive(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  (void)QTest::qWaitForWindowActive(w, 2000);
  QApplication::processEvents();
}

inline QString Cell(TAmbDBGrid* g, int row, const char* field) {
  TDataSet* ds = g->DataSet();
  TActiveRowScope scope(*ds, row);
  return ds->FieldByName(QString::fromLatin1(field))->AsString();
}

}  // namespace gridtest
