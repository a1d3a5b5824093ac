#pragma once
#include "GridTools.h"

// "Список начислений пени": the accrual lines a penalty bill is made of, with the bill each
// line was charged on.
class TGridFineLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFineLst(QWidget* Parent = nullptr);
  ~TGridFineLst() override;

  void SetMasterRecord(TFldsRec* Rec) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int ForMode) override;
};
