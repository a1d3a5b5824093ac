#pragma once
#include "GridMTable.h"
#include "MTable.h"

class TAmbIniFile;

// "Алиасы": the aliases of the alias file with their connection strings (passwords masked); add,
// change, copy, delete and view, only view where the alias file is read-only. It is also the
// alias selector of the login.
class TGridAlias : public TGridMTable {
  Q_OBJECT
public:
  explicit TGridAlias(QWidget* Parent = nullptr);
  ~TGridAlias() override;

  TAmbMemTable Table;

  void PrepareQuery() override;
  void AfterReopen() override;
  bool RunActionAndLocate(int Action) override;
  // Positions the list on Alias: the exact name ignoring case, else the first that begins with it.
  void LocateAlias(const QString& Alias);
  QString CurrentAlias();

private:
  void FillTable();
  QString FLocateName;  // the alias the list stands on after its refresh
};

// The alias list as a modal selector (caption "Выберите Alias" when Caption is empty); true with
// Alias := the chosen alias when a row was selected.
bool ChooseAlias(QString& Alias, bool SelectMode, const QString& Caption);
// The selector is shown when AlwaysAsk, or when Alias is not in the alias file and is not empty
// or AskIfEmpty; otherwise true without a window.
bool CheckOrChooseAlias(QString& Alias, bool AskIfEmpty, bool AlwaysAsk, const QString& Caption);
bool ChooseAliasAlways(QString& Alias);
// The alias under Section/Ident of Ini, checked or chosen; written back when chosen; empty when
// none was.
QString ReadOrChooseAlias(TAmbIniFile& Ini, const QString& Section, const QString& Ident, const QString& Caption);
