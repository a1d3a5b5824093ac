#pragma once
#include "ChildFormAvto.h"

class QPushButton;
class TFldEdit;

// "Настройка для сохранения отчета": the folder the analysis workbooks are saved into and the
// department whose analysis this workstation saves.
class TFormPathCbcSet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPathCbcSet(QWidget* Parent = nullptr);
  ~TFormPathCbcSet() override;

  TFldEdit* ECurPathCbc;
  QPushButton* BtnCurPathCbc;
  TFldEdit* ECurReg;
  TFldEdit* ECurRegName;

  // Fills the edits from the settings in memory.
  void FormShow();
  void ECurPathCbcButtonClick();
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }

  TFldsRec* Values() const { return FValues.get(); }

private:
  std::unique_ptr<TFldsRec> FValues;
};
