#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TAmbFldRefLookup;
class QComboBox;
class TFldEdit;
class TFltDate;
class TFltSelect;
struct TFuelNorm;

// "Нормы расхода топлива": the norms of the vehicle makes; also the modal norm picker.
class TGridAvtNorm : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAvtNorm(QWidget* Parent = nullptr);

  TFltSelect* FltAvType = nullptr;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};

// A modal norm list for the make; true with the chosen norm (the picker answers in tests).
bool SelectFuelNorm(int Make, const QString& MakeName, TFuelNorm& Norm);
extern std::function<bool(TGridAvtNorm* List)> SelectFuelNormHook;

// "Норма расхода горючего".
class TFormAvtNorm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAvtNorm(QWidget* Parent = nullptr);
  ~TFormAvtNorm() override;

  QWidget* PMain;
  TAmbFldRefLookup* EAvType;
  TAmbFldRefLookup* EAvGrp;
  TFldEdit* EDivid;
  TFldEdit* EScnt;
  TFldEdit* EWcnt;
  QComboBox* CbNormType;
  void RecordChanged() override;
  void BindControls() override;
  bool CheckBeforeSave() override;

private:
  QLabel* FTypeLabel;
  QLabel* FGrpLabel;
  bool FRefsBound = false;
};

// "Пробег автотранспорта": the trips of the vehicles.
class TGridAvtMove : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAvtMove(QWidget* Parent = nullptr);

  TFltDate* FltPeriod = nullptr;
  TFltSelect* FltRsp = nullptr;
  TFltSelect* FltAvt = nullptr;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};

// "Пробег автомобиля": one trip, with its trailers on the page "Прицепы".
class TFormAvtMove : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAvtMove(QWidget* Parent = nullptr);
  ~TFormAvtMove() override;

  QWidget* PMain;
  TFldEdit* EDate;
  TAmbFldRefLookup* EAvt;
  TAmbFldRefLookup* ERsp;
  QLabel* LNormShifr;
  QLabel* LNormName;
  QPushButton* PSelNorm;
  TFldEdit* ECnt;
  TFldEdit* EDays;
  TFldEdit* EPNorm;
  TFldEdit* EPDiv;
  TFldEdit* EPCnt;
  QGroupBox* GFuel;
  TFldEdit* EPetrCnt;
  TFldEdit* ECost;
  TFldEdit* EDocSum;
  QCheckBox* CbMoney;
  QPushButton* BtnAdd;
  QWidget* PgPricep;

  int NormKey() const { return FNormKey; }
  void ShowNormInPanel(int Key);
  void ApplyVehicleNorm();
  void ApplyNormToTrip(const TFuelNorm& Norm);
  // False (with the message) when another trip has the vehicle, date and driver.
  bool CheckTripUnique(int AvtCode, const QDate& Date, int RspCode);
  void SelectNorm();
  void AddAndContinue();
  // The trip's three identifying values may change only while it has no trailers.
  void SetTripKeysEnabled(bool Enabled);

  void RecordChanged() override;
  void BindControls() override;
  bool CheckBeforeSave() override;
  void UpdateButtons() override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  bool CancelRecord(int CancelMode, TFldsRec* Rec) override;

private:
  int IntOf(const char* Name) const;
  double FloatOf(const char* Name) const;
  QDate DateOf() const;
  void SetFloat(const char* Name, double Value);
  void ShowFields(std::initializer_list<TFldEdit*> Edits);
  void FuelGroupLeft();

  QLabel* FAvtLabel;
  QLabel* FRspLabel;
  int FNormKey = 0;
  int FLastSavedKey = 0;
  int FShownAvt = 0;
  int FShownRsp = 0;
  bool FRefsBound = false;
};

// The trailers of a trip (page "Прицепы" of the trip window).
class TGridPricep : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPricep(QWidget* Parent = nullptr);

  // Picks a card of reference 8, preset to Key; filled with the reference's selection unless a
  // test set it.
  static std::function<bool(Variant& Key)> ChooseTrailer;
  // The question before a trailer is deleted (a test answers it).
  static std::function<bool()> ConfirmDelete;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool RunEditForm(int Action, Variant& Key) override;
  void Reopen() override;

private:
  TFormAvtMove* Trip() const;
  bool TripValues(int& Avt, QDate& Date, int& Rsp) const;
};
