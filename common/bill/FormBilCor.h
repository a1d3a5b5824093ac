#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;
class TBilCorSection;

// "Настройка  "неопределенных" корреспондентов": the default legal entity and individual of
// the section "Bill", edited on a copy that goes back into the section on OK.
class TFormBilCor : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilCor(QWidget* Parent = nullptr);
  ~TFormBilCor() override;

  QWidget* PTop;
  QLabel* LFirmCode;
  TAmbFldRefLookup* EFirmCode;
  QLabel* LFlatCode;
  TAmbFldRefLookup* EFlatCode;

  void Setup(TBilCorSection* Section);
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TBilCorSection* FSection = nullptr;
  TTableRec FRec;
};
