#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltAghTypeCode;
class TFltBits;
class TFltSelect;
class TFltString;

// "Выборка изменений договоров": the signed steps of every contract of one kind, with their
// owners, types and causes; a row opens its contract.
class TGridAgrHst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgrHst(QWidget* Parent = nullptr);
  ~TGridAgrHst() override;

  int Kind() const { return FKind; }
  void SetKind(int Kind);

  TFltString* FltName = nullptr;
  // The owner, kept hidden: its reference follows the kind.
  TFltSelect* FltOwner = nullptr;
  TFltAghTypeCode* FltType = nullptr;

  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool ExecuteAction(int Action) override;

  QStringList FillStatements();

private:
  void CreateFilterFields();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
  int FKind = 0;
};

// "Изменения объектов": the object rows of the signed steps of contracts with legal entities;
// a row opens its object in that step, "Просм.дог." its contract.
class TGridAgoHst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoHst(QWidget* Parent = nullptr);
  ~TGridAgoHst() override;

  QAction* BtnViewAgr;
  TFltBits* FltObjSoper = nullptr;
  TFltBits* FltObjState = nullptr;

  // FltObjState's condition on the object's packed state: the ticked states joined by OR.
  static QString ObjectStateCondition(const QList<int>& States);

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool ExecuteAction(int Action) override;
  void ViewContract();

  QStringList FillStatements();

private:
  void CreateFilterFields();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};
