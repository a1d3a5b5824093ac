#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <functional>

class QLineEdit;
class TAmbFldRefLookup;
class TFldEdit;

// "Список льгот": the privileges granted on one contract (master record the contract header).
// A privilege removed from the reference keeps its row here, with empty name and per cent.
class TGridPriv : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPriv(QWidget* Parent = nullptr);

  // Lets the clerk choose a privilege of reference 119; false when cancelled. Fills itself with
  // the reference's selection unless a caller (a test) set it.
  static std::function<bool(Variant& Key)> ChoosePrivilege;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;

private:
  int MasterKey();
};

// "Льгота": the privilege, its per cent as the reference holds it, and the granting document.
class TFormAgrPriv : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrPriv(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EPrvCode;
  QLineEdit* EPrc;
  TFldEdit* EDocNum;

  void BindControls() override;
  // The chosen privilege's per cent, "#0.##"; empty without one.
  void ShowPercent();
};
