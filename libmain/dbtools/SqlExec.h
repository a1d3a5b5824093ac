#pragma once
#include "AmbForm.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TAmbDatabase;
class TAmbQuery;
class TDataSet;
class TMTable;
class TSqlEditor;

// One query of the console: its text, its result text and its alias.
struct TSqlExecItem {
  int ID = 0;
  int Number = 0;
  QString SqlText;
  QString ResultText;
  QString AliasName;
};

// The console's queries, program-wide; emptied when a console window goes.
class TSqlExecData {
public:
  std::vector<TSqlExecItem> Items;
  int CurrentID = 0;
  TSqlExecItem* FindItem(int ID);
  TSqlExecItem& Add();
  void Remove(int ID);
  void Clear();

private:
  int FNextID = 1;
};
TSqlExecData& SqlExecData();

// The console's own connection ("SqlExecDatabase"): no user check and no rights; its login is
// copied from the current database when made.
TAmbDatabase* ConsoleDatabase();

// A result grid of the console over an in-memory copy of one result set; its add button writes
// the fill script of the records.
class TGridQuery : public TGridTools {
  Q_OBJECT
public:
  explicit TGridQuery(QWidget* Parent = nullptr);
  ~TGridQuery() override;
  TMTable* Table() const { return FTable.get(); }

protected:
  bool ExecuteRecordAction(int Action) override;

private:
  std::unique_ptr<TMTable> FTable;
};

// One result grid of a run: its panel and window.
struct TGridListItem {
  QPointer<QWidget> Panel;
  QPointer<TGridQuery> Grid;
};

// "Выполнение запросов": the SQL console.
class TformSqlExec : public TAmbForm {
  Q_OBJECT
public:
  explicit TformSqlExec(QWidget* Parent = nullptr, bool OwnConnection = false);
  ~TformSqlExec() override;

  // ---- controls ----
  QMenuBar* MainMenu;
  QToolBar* ToolBar;
  QAction* BtnNew;
  QAction* BtnOpen;
  QAction* BtnSave;
  QAction* BtnExec;
  QAction* BtnDrop;
  QCheckBox* EDOS;
  QComboBox* eAliases;
  QComboBox* eQuerys;
  QAction* nLoad;
  QAction* nSave;
  QAction* nSaveAs;
  QAction* nExit;
  QAction* nExec;
  QAction* nChangePage;
  QAction* nFind;
  QAction* nFindAgain;
  QAction* nReplace;
  QAction* nResultAsGrid;
  QAction* nResultOnlySucces;
  QAction* nView;
  QAction* nGenSql;
  QAction* nSetEdit;
  QMenu* nIdents;
  QAction* nIdentNone;
  QAction* nIdentQuoted;
  QTabWidget* Pages;
  QWidget* pgSql;
  QWidget* pgGrid;
  QWidget* pgText;
  TSqlEditor* eSql;
  TSqlEditor* eRes;
  QScrollArea* pGrid;
  QStatusBar* StatusBar;
  QLabel* StatusCaret;
  QLabel* StatusModified;
  QLabel* StatusInsert;
  QLabel* StatusFile;

  // ---- operations ----
  void SetAlias(const QString& Alias);
  void SetFileName(const QString& Name);
  TAmbDatabase* GetDatabase() const;
  int QuoteMode() const { return FQuoteMode; }
  bool ResultAsGrid() const { return FResultAsGrid; }
  const std::vector<TGridListItem>& GridList() const { return FGrids; }

  // ---- handlers ----
  void FormShow();
  void NewQuery(bool ByUser);
  void ChooseQuery(int Index);
  void DropQuery();
  void ExecClick();
  // Runs Text as a script (the console's run without the editor's selection).
  void RunScript(const QString& Text);
  void ViewTable();
  void GenSqlClick();
  void LoadClick();
  void nSaveClick();
  void SaveAsClick();
  void ChangePage();
  void ToggleResultAsGrid();
  void ToggleResultOnlySucces();
  void SetQuoteMode(int Mode);
  void ArrangeGrids();
  void UpdateStatus();

  // Splits a script at "GO" lines into batches, dropping empty ones.
  static QList<QStringList> SplitBatches(const QStringList& Lines);
  // The text of a result set as a command-line tool shows it (256 columns at most), with the
  // row count.
  static QStringList ResultText(TDataSet* DataSet);
  static const QString& NoDataText();

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildControls();
  void FillAliases();
  void AliasChosen(int Index);
  bool ConnectAlias(const QString& Alias, bool Retry);
  void StoreCurrent();
  void LoadCurrent();
  void RunBatches(const QStringList& Lines);
  void RunBatch(const QStringList& Batch, bool Last);
  void ResultsToText();
  void ResultsToGrids();
  void FreeGrids();
  void FinishRun();
  void AppendResult(const QStringList& Lines);
  TSqlEditor* ActiveEditor() const;
  QString SettingsSection() const;
  QStringList TableNames();
  bool WriteFile(const QString& Name, const QString& Text);
  void RefreshSaveEnabled();

  std::unique_ptr<TAmbQuery> FQuery;
  bool FOwnConnection;
  bool FResultAsGrid = true;
  bool FResultOnlySucces = false;
  bool FHasResult = false;
  bool FErrorShown = false;
  int FQuoteMode = 0;
  QString FLastTable;
  QString FSqlFileName;
  QString FTxtFileName;
  QString FCurrentAlias;
  QString FRememberedLogin;
  QString FRememberedPassword;
  bool FFillingAliases = false;
  bool FFillingQuerys = false;
  std::vector<TGridListItem> FGrids;
  QSplitter* FGridSplitter = nullptr;
};

// Makes the console (on the console database when OwnConnection), shows it modally and frees it.
void ShowSqlConsole(const QString& Alias, const QString& FileName, bool OwnConnection, const QStringList* Lines);
// Lines become the query's SQL; in developer mode with ShowConsole the console opens with them
// instead, else the query runs through the runner.
void RunOrShowInConsole(TAmbQuery* Query, bool Open, bool ShowConsole, const QStringList& Lines);
// The fill script of a grid's records in a console window shown modally.
void ShowFillScript(TAmbDBGrid* Grid, TDataSet* DataSet, const QString& DatabaseName, int QuoteMode, const QString& TableName);
