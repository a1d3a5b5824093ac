#pragma once
#include "MfDocReport.h"

#include <QtCore/QList>
#include <utility>

class TMfActRepCfg;

// The signatory window of a commission's act (OS-1, OS-4): the act's texts, the chairman, the
// members, the chief accountant and the basis of the act.
class TFormCommissionAct : public TFormMfAct {
  Q_OBJECT
public:
  QFrame* POsnovanie;
  QLineEdit *EOsnovanie, *EResOsm, *EPerPrilDoc, *EResSpis, *EBossDol, *EBossFIO;
  QLineEdit *EFirstDol, *EFirstFIO, *ESecondDol, *ESecondFIO, *EDol3, *EFIO3, *EDol4, *EFIO4;
  QLineEdit* EBuhFIO;

  void ReadTexts() override;
  void WriteTexts() override;

protected:
  // Members (four or more) position and name pairs, panels PFirst, PSecond, P3 … P<Members>;
  // ResultLabel names the third text.
  TFormCommissionAct(const QString& Caption, const QString& ResultLabel, int Members, QWidget* Parent);
  // The act's texts: asked for at each read and write, the holder may be made again.
  virtual TMfActRepCfg* ActCfg() const = 0;
  QList<std::pair<QLineEdit*, QLineEdit*>> FMembers;
};
