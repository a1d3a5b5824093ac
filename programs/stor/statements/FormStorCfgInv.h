#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QList>

class QCheckBox;
class QLineEdit;
class TDateEdit;

// "Параметры печати инвентаризационной ведомости": the commission, the persons responsible for
// the values, who checked, the order and the inventory's dates, read from and saved to the stock
// report configuration.
class TFormStorCfgInv : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorCfgInv(QWidget* Parent = nullptr);
  ~TFormStorCfgInv() override;

  QLineEdit* EBossDol;
  QLineEdit* EBossFIO;
  // Members 1 to 5 of the commission.
  QList<QLineEdit*> EDol;
  QList<QLineEdit*> EFIO;
  // The three persons responsible for the values (signatories 8 to 10).
  QList<QLineEdit*> eDolRsp;
  QList<QLineEdit*> eFioRsp;
  QLineEdit* eRabDol;
  QLineEdit* eRabFio;
  QLineEdit* eVidD;
  QLineEdit* eTMC;
  QLineEdit* eOsn;
  QLineEdit* eNumPrik;
  TDateEdit* eDatePrik;
  TDateEdit* eDatBeg;
  TDateEdit* eDatEnd;
  QLineEdit* EMesto;
  QLineEdit* ENalich;
  QLineEdit* eSbdInv;
  QCheckBox* cbZap;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Печать"); }
  // The edits show the configuration, not the window's empty record.
  void AcceptFieldControl(QWidget*, bool& Accept) override { Accept = false; }

  // The edits from the configuration.
  void LoadFromCfg();
  // The commission, the responsible persons, who checked, the activity and the kind of values;
  // WithTitle also the title page's texts, the order and the inventory's dates.
  void SaveToCfg(bool WithTitle);
  // Modal; true on "Печать".
  bool Run();

private:
  TTableRec FRec;
};
