#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QStringList>

class QCheckBox;
class QWidget;
class TAmbFldRefLookup;
class TAmbQuery;
class TFldComboBox;
class TFldEdit;

// "Шаблон операций": the fields to change in many templates at once, each with the box that
// selects it; a field is mandatory only while its box is ticked. The dialog writes nothing:
// SetList gives the caller the assignments of the ticked fields.
class TFormTemplsChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTemplsChg(QWidget* Parent = nullptr);

  QCheckBox* LAcc;
  TAmbFldRefLookup* EAcc;
  QCheckBox* LShifr;
  TFldComboBox* EShifr;
  QCheckBox* LName;
  TFldEdit* EName;
  QCheckBox* LSrcFin;
  QWidget* PSrcFin;
  QCheckBox* ESrcFinBud;
  QCheckBox* ESrcFinPD;
  QCheckBox* ESrcFinCS;
  QCheckBox* LBudCode;
  QWidget* PBudCode;
  TAmbFldRefLookup* EBudCode;
  QCheckBox* LPlace;
  TFldEdit* EPlace;

  void BindControls() override;
  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;

  // "Field=literal" of every ticked field, in the order BaseAcc, SrcFin, BudCode, Shifr, Name,
  // Place, from the record's values.
  QStringList SetList() const;

private:
  void EAccUpdateRecord();
  bool Offered(QCheckBox* Box) const;
  bool FHasSrcFin = false;
  bool FUsesBudget = false;
  TFldsRec* FRec = nullptr;
};

// Writes SetList to each template of Keys, one UPDATE by Code each, in batches.
void UpdateTemplatesSql(TAmbQuery* Query, const QString& Table, const QStringList& SetList, const QList<int>& Keys);
