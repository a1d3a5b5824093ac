#pragma once
// The reconciliation of the technical side's states with the contracts' at a date: objects and
// flats against their contract objects, keys against the guard kinds of contract objects; only
// the places on which the two sides disagree are listed.
#include "AmbDateTime.h"
#include "GridTools.h"

#include <memory>

class TAmbQuery;
class TFltDateSimple;
class TFltSelect;

// The contract state of a schedule row's packed SqnStat as the object reconciliation reads it
// (the higher of the signed code B and the stored code C, a tie to C), and of a guard kind's
// NewSqnStat as the key reconciliation reads it (the highest of A, B and C, ties to the later).
QString ObjectSqnStatExpr(const QString& Packed);
QString KeySqnStatExpr(const QString& Packed);

// The list texts of a state: the technical side's (other codes empty) and the contract side's
// (other codes and none "Отсутствует").
QString EngStateTextExpr(const QString& State);
QString AgrStateTextExpr(const QString& State);

// The common frame of both: the date field always on, the chain of batches under the gauge, a
// cancel or failure leaving the list as it was, and the list table dropped once the list is open.
class TGridByAgrBase : public TGridTools {
  Q_OBJECT
public:
  explicit TGridByAgrBase(QWidget* Parent = nullptr);
  ~TGridByAgrBase() override;

  TFltDateSimple* FltDate = nullptr;
  TFltSelect* FltOwner = nullptr;

  TDateTime StateDate() const;
  void Reopen() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void CheckAction(int& Action, const Variant& Key) override;

protected:
  // The batches that leave the list table; the list query over it; the work tables.
  virtual QStringList Batches() = 0;
  virtual QString ListSql() const = 0;
  virtual QStringList WorkTables() const = 0;
  virtual QString CaptionHead() const = 0;
  void MakeDateField(const char* Field);
  // Literals of the date and of the day after it.
  QString DateLit() const;
  QString NextDayLit() const;
  QString FilterWhere();
  // The current row's object (its Kind) may be changed under the clerk's right of its kind.
  bool CurrentChangeable();

private:
  void DropQuiet(const QStringList& Tables);
  // The batches under the gauge; false when cancelled or failed.
  bool RunChain();
  bool RunBatches();
  std::unique_ptr<TAmbQuery> FRun;
  bool FBuilt = false;
  // The chain lets events through between its steps: an activation of the window meanwhile must
  // not start a second build over the same work tables.
  bool FChainRunning = false;
};

// "Сверка по состоянию с дог.объектами": objects and flats against contract objects.
class TGridObjByAgr : public TGridByAgrBase {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridObjByAgr(QWidget* Parent = nullptr);

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

protected:
  QStringList Batches() override;
  QString ListSql() const override;
  QStringList WorkTables() const override;
  QString CaptionHead() const override;
};

// "Сверка по состоянию с видами охраны": keys against the guard kinds of contract objects.
class TGridCluByAgr : public TGridByAgrBase {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCluByAgr(QWidget* Parent = nullptr);
  TFldsRec* CreateRecord() override;

  void GetColumns(QStringList& List) override;

protected:
  QStringList Batches() override;
  QString ListSql() const override;
  QStringList WorkTables() const override;
  QString CaptionHead() const override;
};
