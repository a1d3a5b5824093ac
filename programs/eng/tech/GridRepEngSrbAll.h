#pragma once
// The alarm-trigger reports: the list of triggers per object or flat and key with its workbook
// "RepSrabotki", and the comparison of the causes of two periods "RepSrabOnPeriod".
#include "AmbDateTime.h"
#include "GridTools.h"
#include "XLObjectSimple.h"

#include <memory>

class TAmbQuery;
class TDBFlt;
class TFltBoolean;
class TFltDate;
class TFltInteger;
class TFltLook;
class TFltSelect;
class TFltString;
class TFltTime;
class TRepMenuItem;

// The triggers under Condition (and of Kind 1 or 2 when given) with what the reports show of
// their object: SrbKey, Kind, SrbDate, Clue, ObjCode, ObjName (a flat is named by its owner),
// OwnCode, OwnName, StrCode, BldNum, AprNum, CauCode, CauComm, WhoSrvCode, MHIG.
QString EngTriggerRowsSql(const QString& Condition, int Kind);

// "Сработки по объектам и квартирам": the triggers the workbook of the same name covers.
class TGridRepEngSrbAll : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepEngSrbAll(QWidget* Parent = nullptr);
  ~TGridRepEngSrbAll() override;

  TFltSelect* FltOwner = nullptr;
  TFltDate* FltDate = nullptr;
  TFltTime* FltTime = nullptr;
  TFltLook* FltKeys = nullptr;
  TFltInteger* FltClue = nullptr;
  TFltString* FltObjName = nullptr;
  TFltSelect* FltCauCode = nullptr;
  TFltSelect* FltZone = nullptr;
  TFltSelect* FltMeasure = nullptr;
  TFltBoolean* FltDraft = nullptr;
  TFltSelect* FltWhoSrv = nullptr;
  TRepMenuItem* NRepSrabotki = nullptr;

  // 0 both, 1 objects, 2 flats: the owner field's choice.
  int Kind() const;
  // The conditions that restrict the triggers read (not the displayed rows' own).
  QString TriggerWhere();

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};

// "Сработки по объектам и квартирам" of the key "eng": "Lst" one row per object and key with the
// number of its triggers that have a cause, "Dtl" every trigger of the row's object; "Period".
class TRepSrabotki : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSrabotki(QObject* Owner = nullptr);
  ~TRepSrabotki() override;

  QString Where;
  int Kind = 0;
  TDateTime DateFrom;
  TDateTime DateTo;

  // Opens "Lst" and adds both sources and the parameter.
  void Prepare();
  TAmbQuery* List() const { return FLst.get(); }
  TAmbQuery* Detail() const { return FDtl.get(); }
  // Positions "Dtl" on the triggers of an object, as the fill does for each row of "Lst".
  void OpenDetail(int ObjCode);
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FLst;
  std::unique_ptr<TAmbQuery> FDtl;
};

// "Анализ причин сработок по периодам" of the key "eng": per cause the triggers of two periods.
class TRepSrabOnPeriod : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSrabOnPeriod(QObject* Owner = nullptr);
  ~TRepSrabOnPeriod() override;

  // "Анализ причин сработок" with "Первый период" and "Второй период", kept under "FilterRep".
  TDBFlt* Filter() const { return FFlt.get(); }
  TFltDate* FltRegDate1 = nullptr;
  TFltDate* FltRegDate2 = nullptr;
  // Shows the filter; false when cancelled. The bounds are saved when accepted.
  bool AskFilter();

  void Prepare();
  TAmbQuery* List() const { return FLst.get(); }
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TDBFlt> FFlt;
  std::unique_ptr<TAmbQuery> FLst;
};

// The report items by kind (1 print, 2 view in Excel, 6 settings, 7 template).
void RunRepSrabotki(TGridRepEngSrbAll* List, int Kind);
void RunRepSrabOnPeriod(int Kind);
