#pragma once
#include "GridTools.h"

// "Драг.металлы" of a card: each metal its nomenclature item holds, weighed for the card's
// current quantity (grams per unit times CntPac). A read-only page of the card window; its
// master record is the card.
class TGridStorDragMet : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDragMet(QWidget* Parent = nullptr);
  ~TGridStorDragMet() override;

  void ShowAgain() override;
  void SetActions(const TActionSet& Set) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
};
