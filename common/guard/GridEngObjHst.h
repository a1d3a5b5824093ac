#pragma once
// The signings of an object's equipment, newest last; the latest can be rolled back.
#include "GridTools.h"

#include <functional>

class TgridEngApr;

class TgridEngObjHst : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridEngObjHst(QWidget* Parent = nullptr);

  int ObjCode = 0;
  // Told when a roll back changed the signings.
  std::function<void()> OnSigningsChanged;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;

  // Undoes the object's latest signing; when that fails, offers to remove the signing whole.
  bool RollBack();
  // Opens the signings of Tree's object; changes are reported back to it.
  static void ShowFor(TgridEngApr* Tree);
};

// Removes signing HstKey of object ObjCode with its detail rows and its snapshot, in one
// transaction.
bool DeleteSigning(int ObjCode, int HstKey);
