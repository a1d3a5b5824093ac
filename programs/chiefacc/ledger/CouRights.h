#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <memory>

class TFltString;
class TFltField;
class TTableRec;

// The text of an access kind: 0 "к своему", 1 "по списку", 2 "ко всем".
QString CouRightsKindText(int Kind);

// "Доступы к изменению ЦОУ": one row per user with the kind of centres the user may change.
// After any change the cached rights are read again, so this and every later window of the
// program sees them.
class TGridCouHdrRights : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCouHdrRights(QWidget* Parent = nullptr);
  ~TGridCouHdrRights() override;

  TFltString* FltUsrName = nullptr;
  TFltField* FltDel = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void DoDataChanged() override;

private:
  std::unique_ptr<TTableRec> FRec;
};

// The edit window of a user's rights, with the centres on the page "Доступы".
class TFormCouHdrRights : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCouHdrRights(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EUsrCode;
  TFldComboBox* EKind;
  TAmbPageControl* Pages;

  TFormClass GetPageFormClass(int Index) override;

protected:
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
};

// "Доступы к ЦОУ": every live centre with a box, ticked when the header allows it. A toggle is
// written at once (the header was stored when its window opened), only while the header is
// added, changed or copied.
class TGridCouLstRights : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCouLstRights(QWidget* Parent = nullptr);

  void SetActions(const TActionSet& Set) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;

  // The box of the current row turned over, in one transaction; the cursor stays on the row.
  void ToggleCentre();
  // The header window is in add, change or copy mode.
  bool CanToggle() const;

private:
  int HeaderKey();
  bool OnChgColumn(int X) const;
};
