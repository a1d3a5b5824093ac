#pragma once
#include "AmbDateTime.h"
#include "EditForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class TDateEdit;
class TFldEdit;

// The act options: act date, period, copies, note and the bill content phrases. One window for
// the whole program (FormActPS), kept between prints so its dates, phrases and lists carry
// over; the caller chooses which panels show. The three phrase lists are kept per user.
class TFormActPS : public TEditForm {
  Q_OBJECT
public:
  explicit TFormActPS(QWidget* Parent = nullptr);

  TDateTime ActDate;
  TDateTime DateBeg;
  TDateTime DateEnd;
  int DocCount = 1;
  QString FirstPhrase;
  QString SecondPhrase;
  QString ActComm;

  QFrame* PDateForAct;
  QGroupBox* PCapts;
  TDateEdit* EDateCur;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TFldEdit* EDocCount;
  QCheckBox* EBrTyt;
  QComboBox* EFirstPhrase;
  QComboBox* ESecondPhrase;
  QComboBox* EActComm;

  void SetActDate(TDateTime Date);
  void SetDateBeg(TDateTime Date);
  void SetDateEnd(TDateTime Date);
  void SetDocCount(int N);
  // "Брать отсюда" is ticked.
  bool TakeFromHere() const;
  // A list holds at most this many texts.
  static constexpr int MaxListCount = 10;

protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BtnOkClick();
  void ShrinkToPanels();
  void LoadList(QComboBox* Box, const char* Key);
  void SaveList(QComboBox* Box, const char* Key);
};

// The program's act options window, null until first used.
extern TFormActPS* FormActPS;
// FormActPS, made when there is none yet.
TFormActPS* ActOptionsForm();
// Frees FormActPS (the bill list does before a plain bill).
void FreeActOptionsForm();
