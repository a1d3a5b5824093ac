#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QComboBox;
class QSpinBox;
class TSelectPanel;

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

// "Фильтр": the first and the last month of a period and the place, an edit window over a
// record of its own (MinYear, MinMonth, MaxYear, MaxMonth, Place).
class TFormFltBPMy : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFltBPMy(QWidget* Parent = nullptr);
  ~TFormFltBPMy() override;

  QComboBox* EPlace;
  QComboBox* EMinMonth;
  QSpinBox* EMinYear;
  QComboBox* EMaxMonth;
  QSpinBox* EMaxYear;

  TTableRec& FilterRecord() { return FRec; }
  // Shows V (today's month for an empty period, the first place for none) in change mode; OK
  // writes the values back, Cancel leaves V and the window's record as they were.
  virtual bool Run(TFltBPMyValues& V);

  TFldsRec* GetShowRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetOkCaption(QString& Text) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetCaptionText(QString& Text) override;
  // The caption instead of "Фильтр" (empty keeps the last one).
  void SetFilterTitle(const QString& Title);

protected:
  virtual void DeclareFilterFields(TTableRec& Rec);
  // The record's values into the controls and back.
  virtual void ShowFilterRecord();
  virtual void PostFilterRecord();
  virtual void SetPlace(const QString& Place);
  int Int(const char* Field) const;
  QString PlaceId() const;
  QWidget* FBody;
  TTableRec FRec;
  QString FTitle;
};

// The month filter with the payer: its reference follows the place's payer reference.
class TFormFltBPMYCor : public TFormFltBPMy {
  Q_OBJECT
public:
  explicit TFormFltBPMYCor(QWidget* Parent = nullptr);

  // "Плательщик": PaySpr as its reference number, PayCode as its code.
  TSelectPanel* pKorr;

protected:
  void DeclareFilterFields(TTableRec& Rec) override;
  void ShowFilterRecord() override;
  void PostFilterRecord() override;
  void SetPlace(const QString& Place) override;

private:
  // The selector on Ref with no payer chosen.
  void ResetPayer(int Ref);
  QString FPlace;
};

// The window of FormVar made on first use and kept for the run, titled Title when given; true
// on OK with V taken from it.
template <class TForm>
bool ShowFilterDialog(TForm*& FormVar, const QString& Title, TFltBPMyValues& V) {
  if (!FormVar) FormVar = new TForm();
  FormVar->SetFilterTitle(Title);
  return FormVar->Run(V);
}

// "Расшифровка платежей по корреспонденту" of the main window: the filter again after each
// report until it is cancelled.
void ShowCorPayAnalysis();
