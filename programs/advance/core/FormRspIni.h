#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

class QGroupBox;
class TIniRspRec;

// "Конфигурация АРМа": the advance settings over a copy of them. The titles of the
// journal-orders are kept but not shown.
class TFormRspIni : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspIni(QWidget* Parent = nullptr);

  TAmbPageControl* Pages;
  QGroupBox* GPlaces;
  TFldEdit* EFltPlaceRsp;
  QGroupBox* GTypes;
  TAmbFldRefLookup* ECodeType0;
  TAmbFldRefLookup* ECodeType1;
  QGroupBox* GReports;
  TFldEdit* Ezhoname;
  TFldEdit* Esoname;

  // The workplace button: the editor's text searched in the workplaces (the selection window
  // when it is not unique), the chosen code appended.
  void EFltPlaceRspButtonClick();
  // Appends Code to the comma list unless it is in it already.
  void AddPlace(const QString& Code);
};

// Opens the dialog over Copy; true on OK.
bool EditRspSettings(TIniRspRec& Copy);

// "Фильтр на период": two dates, the start not after the end.
class TFormDateFlt : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDateFlt(QWidget* Parent = nullptr);
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  void SetPeriod(TDateTime Start, TDateTime End);
  TDateTime Start() const;
  TDateTime End() const;
  bool ValidateRecord() override;

private:
  TTableRec FRec;
};

// Asks the period, preset with Start and End; true with both written back on OK.
bool AskPeriod(TDateTime& Start, TDateTime& End);
