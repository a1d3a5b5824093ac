#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

class QCheckBox;
class QGroupBox;
class TDateEdit;
class TFldEdit;

// The options of the journal-order over advance reports, kept for the rest of the run.
struct TRspMisRepOptions {
  TDateTime DateBeg;
  TDateTime DateEnd;
  bool ByCbc = false;
  // Sources of finance as bits 1 budget, 2 entrepreneurial activity, 4 targeted funds.
  int SrcFinMask = 0;
  bool WithClosed = false;
  bool AccTotals = false;
  QString Isp;
  QString Prov;
};
// The run's options; the first use reads the two texts from the settings section "RspMisRep".
TRspMisRepOptions& RspMisRepOptions();
// Back to a program start (tests).
void ResetRspMisRepOptions();

// "Фильтр журнала-ордера".
class TFormFltRspMisRep : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltRspMisRep(QWidget* Parent = nullptr);
  ~TFormFltRspMisRep() override;

  QWidget* PMain;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  QCheckBox* EByCbc;
  QGroupBox* GSrcFin;
  QCheckBox* ESrcFin1;
  QCheckBox* ESrcFin2;
  QCheckBox* ESrcFin3;
  QCheckBox* EWithClosed;
  QCheckBox* EAccTotals;
  TFldEdit* EIsp;
  TFldEdit* EProv;

  // Shows the options in the window.
  void Setup(const TRspMisRepOptions& Options);
  // The options as the window holds them.
  TRspMisRepOptions Options() const;
  // The run's options take the window's; the two texts are stored.
  void Apply();
  // Modal; OK applies.
  bool Run();

  void GetOkCaption(QString& Text) override;
  void GetModeName(QString& Text) override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TTableRec FRec;
};
