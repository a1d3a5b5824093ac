#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <memory>

// "Изменение счетов": an ordered list of account renumberings applied to the current chart in
// one run. Each row is carried out and marked done in one transaction under the chart's lock,
// so a run stopped by a refusal, an error or a crash resumes with the first row not yet done.
class TGridAccChg : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAccChg(QWidget* Parent = nullptr);
  ~TGridAccChg() override;

  QAction* BtnApply;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterAction(int Action) override;

  // The pair check, the question, then every pending row in the list's order.
  void ApplyChanges();
  // The current row; false stops the run.
  bool ApplyRow();
  // Positions 1, 2, 3, ...: row Id lands at Position and the others close up around it; Id 0
  // only closes the gaps.
  void Renumber(int Id, int Position);
  bool HasDstName() const { return FHasDstName; }

private:
  std::unique_ptr<TFldsRec> FRec;
  bool FHasDstName = false;
};

// One change of the list.
class TFormAccChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAccChg(QWidget* Parent = nullptr);

  TFldEdit* ENN;
  TAmbFldRefLookup* ESrc;
  TFldEdit* EDst;
  TFldEdit* EDstName;
  QWidget* PDstName;
  TFldCheckBox* EOk;

  void SetRecord(TFldsRec* Rec) override;
  void GetOkCaption(QString& Text) override;
};
