#pragma once
#include "GridTools.h"

class TFltBits;
class TFltReal;
class TFltString;

// "Картотека": stock cards of the estimates' card files to take materials from; by default
// only cards holding something.
class TGridStor : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStor(QWidget* Parent = nullptr);

  TFltBits* FltDefCode = nullptr;
  TFltString* FltNomShifr = nullptr;
  TFltString* FltNomName = nullptr;
  TFltReal* FltCnt = nullptr;

  void CreateFilterFields();
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  // The card file field cannot be switched off: it keeps the list to the estimates' card files.
  void KeepCardFileOn();
};
