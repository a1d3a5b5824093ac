#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QToolButton;

// "Переоценка основных средств": the print dialog of the revaluation acts: who did them, the
// chief accountant, the balance accounts of buildings (codes of the chart, comma-separated) and
// the print options.
class TFormCfgReval : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCfgReval(QWidget* Parent = nullptr);
  ~TFormCfgReval() override;

  QLineEdit* eRabDol;
  QLineEdit* ERabFio;
  QLineEdit* EBuhFIO;
  QLineEdit* ESpAccCArd;
  QToolButton* BtnSpAccCArd;
  QCheckBox* cbBuild;
  QCheckBox* cbOther;
  QCheckBox* cbPrint;
  // The codes of the chosen accounts.
  QList<int> AccountCodes;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int, TFldsRec*) override { return true; }
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Печать"); }
  void AcceptFieldControl(QWidget*, bool& Accept) override { Accept = false; }
  // Modal; true on "Печать".
  bool Run();

  // The chooser of the building accounts over the sub-accounts of the current chart.
  void ESpAccCArdButtonClick();
  // The multi-select window, replaceable by tests: Selected comes with the pre-selection and
  // goes back with the chosen codes; false when cancelled.
  static inline std::function<bool(QString& Selected)> ChooseAccountsHook;

private:
  TTableRec FRec;
};
