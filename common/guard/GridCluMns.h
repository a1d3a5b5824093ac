#pragma once
// The guard kinds of the object's contracts that a key serves: a page of the key window, and
// the selector of the kinds not yet linked to the key.
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;

// The statements that fill tmp_CluMns with the guard-kind lines of object ObjCode's contract
// objects; Linked keeps the lines linked to key CluKey, otherwise those not linked to it.
QStringList KeyGuardKindStatements(int ObjCode, int CluKey, bool Linked);

class TgridCluMns : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridCluMns(QWidget* Parent = nullptr);
  ~TgridCluMns() override;

  std::unique_ptr<TAmbQuery> qTmp;
  int ObjCode = 0;
  int CluKey = 0;
  // The selector of kinds to link ("OnAdd").
  bool Selector = false;
  void SetSelector(int Obj, int Clu);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool ExecuteAction(int Action) override;
  void SetActions(const TActionSet& Set) override;
  void UpdateCommands() override;

  // Links a chosen line to the key ("Такой вид охраны есть!" when it is); true when linked.
  bool LinkGuardKind(int LstKey);

private:
  void TakeMaster();
  TTempTableBuild FTmpBuild;
};
