#pragma once
#include "ChildFormAvto.h"

class TScheduleEditor;

// "Режим работы": the page of the object window over the object's history row.
class TFormWrkReg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormWrkReg(QWidget* Parent = nullptr);
  ~TFormWrkReg() override;

  TScheduleEditor* Schedule;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
};
