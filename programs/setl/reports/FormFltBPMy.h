#pragma once
#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The values of the month filter: the period by month and year, the place and the payer.
struct TFltBPMyValues {
  int MinYear = 0;
  int MinMonth = 0;
  int MaxYear = 0;
  int MaxMonth = 0;
  QString Place;
  int PaySpr = 0;
  int PayCode = 0;
};

// "caption" with the place Id as data per visible place.
void FillPlaceBox(QComboBox* Box);

// "Фильтр": the first and the last month of a period and the place.
class TFormFltBPMy : public QDialog {
  Q_OBJECT
public:
  explicit TFormFltBPMy(QWidget* Parent = nullptr);

  QComboBox* EPlace;
  QComboBox* EMinMonth;
  QSpinBox* EMinYear;
  QComboBox* EMaxMonth;
  QSpinBox* EMaxYear;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // Shows V (today's month for an empty period, the first place for none); OK writes the
  // values back, Cancel leaves V and the window's last confirmed values as they were.
  virtual bool Run(TFltBPMyValues& V);

protected:
  virtual void ShowValues(const TFltBPMyValues& V);
  virtual void ReadValues(TFltBPMyValues& V) const;
  QWidget* FBody;
};

// The month filter with the payer: its reference follows the place's payer reference.
class TFormFltBPMYCor : public TFormFltBPMy {
  Q_OBJECT
public:
  explicit TFormFltBPMYCor(QWidget* Parent = nullptr);

  QComboBox* pKorrSpr;
  QLineEdit* pKorrCode;

protected:
  void ShowValues(const TFltBPMyValues& V) override;
  void ReadValues(TFltBPMyValues& V) const override;

private:
  void SetPlace();
};

// The window of FormVar made on first use and kept for the run, titled Title when given; true
// on OK with V taken from it.
template <class TForm>
bool ShowFilterDialog(TForm*& FormVar, const QString& Title, TFltBPMyValues& V) {
  if (!FormVar) FormVar = new TForm();
  if (!Title.isEmpty()) FormVar->setWindowTitle(Title);
  return FormVar->Run(V);
}

// "Расшифровка платежей по корреспонденту" of the main window: the filter again after each
// report until it is cancelled.
void ShowCorPayAnalysis();
