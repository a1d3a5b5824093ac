#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltBoolean;
class TFltDate;
class TFltIntSimple;
class TFltPacket;
class TFltSelect;
class TFltString;

// "История начисления пени": under each penalty requirement the guard-service bills it was
// computed on and under each bill, by date, the payments allocated to it and the penalty lines
// (a payment before a penalty line of the same date). Each opening builds the work table
// tmp_Tmp from the filter, opens the list over it and drops it.
class TGridFineHst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFineHst(QWidget* Parent = nullptr);
  ~TGridFineHst() override;

  TFltIntSimple* FltKeyBill;
  TFltBoolean* Fltflgdir;
  TFltDate* Fltdatereg;
  TFltString* Fltnumreg;
  TFltString* Fltnumdem;
  TFltSelect* Fltcodepay;
  TFltIntSimple* Fltpmonth;
  TFltIntSimple* Fltpyear;
  TFltPacket* Fltpacket;
  TFltString* FltPlace;

  // The statements that fill tmp_Tmp under the filter's condition Where (may be empty).
  static QStringList FillStatements(const QString& Where);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};
