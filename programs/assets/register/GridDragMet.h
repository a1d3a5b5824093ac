#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// "Драг.металлы": the precious metals of a card, a kind and a weight per row.
class TGridDragMet : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDragMet(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};

// "Драг. металлы": one metal of a card.
class TFormDragMet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDragMet(QWidget* Parent = nullptr);
  ~TFormDragMet() override;

  QWidget* PMain;
  TAmbFldRefLookup* EVidMet;
  TFldEdit* EWeight;
  void RecordChanged() override;

private:
  QLabel* FVidLabel = nullptr;
  bool FRefBound = false;
};
