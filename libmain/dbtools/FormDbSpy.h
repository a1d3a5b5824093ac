#pragma once
#include "ChildFormAvto.h"
#include "GridMTable.h"
#include "MTable.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class TAmbPageControl;
class TAmbVirtualDatabase;

// A list window over one of the Database Info tables: sorting only (and, for the registry of
// references, its two filter buttons).
class TGridDbSpyTable : public TGridMTable {
  Q_OBJECT
public:
  TGridDbSpyTable(QWidget* Parent, TMTable* Table, const QString& Name);
  ~TGridDbSpyTable() override;
  void PrepareQuery() override {}
};

// "Database Info": a connection of the program with its user, parameters (never a password),
// reference objects and rights.
class TFormDbSpy : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormDbSpy(QWidget* Parent = nullptr);
  ~TFormDbSpy() override;

  QComboBox* EDatabase;
  QLineEdit* ELibVersion;
  QLineEdit* EServerVersion;
  QLineEdit* ESqlDialect;
  QLineEdit* EConnected;
  QLineEdit* EKeepConnection;
  QLineEdit* EConnectionTimeout;
  QLineEdit* ECommandTimeout;
  TAmbPageControl* Pages;
  QWidget* PgAmbDatabase;
  QWidget* PgParams;
  QWidget* PgRefReg;
  QWidget* PgRef;
  QWidget* PgRights;
  QPlainTextEdit* EParams;
  QTreeWidget* TreeRights;
  QAction* BtnPresent = nullptr;
  QAction* BtnAbsent = nullptr;

  TMTable MAmbDatabase, MRefReg, MRef;
  TGridDbSpyTable* GridAmbDatabase = nullptr;
  TGridDbSpyTable* GridRefReg = nullptr;
  TGridDbSpyTable* GridRef = nullptr;

  void ShowDatabase(TAmbVirtualDatabase* Db);
  TAmbVirtualDatabase* Database() const { return FDb; }
  void FillRefReg();

protected:
  bool FormKeyDown(QKeyEvent* Event) override;

private:
  void FillAmbDatabase();
  void FillRefs();
  void FillRights();
  TAmbVirtualDatabase* FDb = nullptr;
};

// The Database Info window now open, if any.
TFormDbSpy* ExistingDatabaseInfo();
// Shows Db in the Database Info window (modal; nothing when one is open already).
void ShowDatabaseInfo(TAmbVirtualDatabase* Db);
// The connection string's parameters one a line, the value of a password left empty.
QStringList ConnectionParamLines(const QString& ConnStr);
