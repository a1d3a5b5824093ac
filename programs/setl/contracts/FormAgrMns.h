#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TAmbFldRefLookup;
class TFldEdit;
class TScheduleEditor;

// "Виды охраны": one guard-kind line of an object, charged by conventional units and by time
// over one of the object's time ranges or the line's own schedule.
class TFormAgrMns : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrMns(QWidget* Parent = nullptr);
  ~TFormAgrMns() override;

  // The history row of the line's object (or the template object); only its monthtime and
  // daymdl are read. Not owned; given before the record.
  void SetObjectRow(TFldsRec* Row) { FObjectRow = Row; }

  TAmbFldRefLookup* EMnsCode;
  QLineEdit* eState;
  QComboBox* CBTime;
  QCheckBox* CBSum;
  QCheckBox* CBAlways;
  TFldEdit* eTimeTrf;
  TFldEdit* eTimeSum;
  TFldEdit* ePlnQnt;
  TFldEdit* ePlnTrf;
  TFldEdit* ePlnSum;
  TFldEdit* eLstSum;
  TFldEdit* eSectGrd;
  TFldEdit* eComm;
  QGroupBox* POwnTime;
  TScheduleEditor* Schedule;

  // Hours of the chosen range.
  double Hours() const;

  // Shows a record given to the window (not on every change of its fields).
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ComputeTimeSum();
  void ComputeUnitsSum();
  void UpdateOwnTime();
  double ObjectValue(const char* Name) const;

  TFldsRec* FObjectRow = nullptr;
  bool FRefBound = false;
};

// Shows the line window modally over Line in Mode; True when it was closed with OK.
bool ShowAgrMnsForm(int Mode, TFldsRec* Line, TFldsRec* ObjectRow);
