#pragma once
// The free keys: keys with a sound, unreserved cross-connection that no object holds at a date.
#include "AmbDateTime.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <QtCore/QList>

#include <memory>

class QLabel;
class TAmbQuery;
class TFltField;

// The statements that fill tmp_crs with the free keys at Date (0: no date, so the date step
// removes nothing); KeyCond restricts the cross-connections (columns c.Clue, c.PswCode), empty
// for all.
QStringList FreeKeyStatements(TDateTime Date, const QString& KeyCond);

class TgridCrsEmpty : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridCrsEmpty(QWidget* Parent = nullptr);
  ~TgridCrsEmpty() override;

  QLabel* lRecCount;
  TFltField* FltDate = nullptr;
  TFltField* FltClue = nullptr;
  TFltField* FltPswCode = nullptr;
  std::unique_ptr<TAmbQuery> QTmp;

  // The caller's date (the user cannot change it).
  void SetDate(TDateTime Date);
  void SetCallSign(int PswCode);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void AfterReopen() override;

private:
  TTempTableBuild FTmpBuild;
  // "Линейная пара", "Станционная пара" and their four fields each.
  QList<TFltField*> FPairGroups;
  QList<TFltField*> FPairFields;
};
