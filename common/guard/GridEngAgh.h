#pragma once
// "Договоры по объекту": the contracts of the contract objects a technical object is linked to
// as a whole, one row per linked contract object.
#include "GridTools.h"

#include <functional>

class TFltSelect;

namespace EngAghHooks {
// Shows a contract read-only (the contract header window); filled by the contract side.
extern std::function<void(int AgrKey, QWidget* Parent)> ShowAgreement;
}  // namespace EngAghHooks

class TGridEngAgh : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngAgh(QWidget* Parent = nullptr);

  // The technical object (0: the contracts of the owner filter's kind).
  int ObjKey = 0;
  TFltSelect* FltCorCode = nullptr;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool ExecuteAction(int Action) override;
  void SetMasterRecord(TFldsRec* Rec) override;
};

// The contracts of an object as a selector (view, select, sort); the chosen key, 0 when none.
int SelectObjectAgreement(int ObjKey, QWidget* Parent = nullptr);
