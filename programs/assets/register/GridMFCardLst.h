#pragma once
#include "ChildFormAvto.h"
#include "GridDBGridView.h"

class TFldEdit;

// The key the lines of a card's description and its metals hang on: the card's own key; on a
// movement line the line's card, or minus the line's key while the card does not exist yet.
int CardListOwnerKey(const TFldsRec* Master);

// "Краткая индивидуальная характеристика объекта": the numbered description lines of a card,
// under the grouped header of the inventory card's section.
class TGridMFCardLst : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMFCardLst(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void RebuildColumnsIfNeeded() override;
  int OwnerKey() const { return CardListOwnerKey(MasterRecord); }
};

// One description line.
class TFormMFCardLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMFCardLst(QWidget* Parent = nullptr);
  ~TFormMFCardLst() override;

  QWidget* PMain;
  TFldEdit* EName1;
  TFldEdit* NN;
  TFldEdit* Name[12] = {};
};
