#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"
#include "FldRec.h"

#include <memory>

// The basis documents of one payment order (its master record).
class TGridPlpOsnov : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlpOsnov(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;
  // The order's rows read again.
  void SetMasterRecord(TFldsRec* Rec) override;

private:
  bool HasOsnPlat();
  std::unique_ptr<TFldsRec> FRec;
};

// "Реквизиты документа-основания".
class TFormPlpOsnov : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlpOsnov(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EVidDocCode;
  TFldComboBox* EOsnPlat;
  QLabel* LOsnPlat;
  void ApplyModeToControls() override;
};

// "основание платежа" (1), "документ-основание" (2), empty otherwise.
QString OsnPlatName(int Value);
