#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QList>

class QCheckBox;
class QLineEdit;
class TDateEdit;

// "Параметры печати инвентаризационной ведомости": the statement's date and number, the
// commission, and either the title page's texts (the band statement) or the basis of the count
// and the persons responsible (the Excel forms). The window is as tall as its visible panels.
class TFormInvPrn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormInvPrn(QWidget* Parent = nullptr);
  ~TFormInvPrn() override;

  // Excel: the basis and the responsible persons, without the two boxes and the title page;
  // else the band statement, WithTitle showing the title page's texts.
  void SetUse(bool Excel, bool WithTitle);
  // Modal; true on "Печать".
  bool Run();

  QWidget* pDate;
  TDateEdit* eDate;
  QLineEdit* eNum;
  QLineEdit* eSbdInv;
  QCheckBox* ChkPrintCurDate;
  QCheckBox* ChkPrintFlt;
  QWidget* PInvVed;
  // The chairman (0) and members 1 to 5.
  QList<QLineEdit*> eComDol;
  QList<QLineEdit*> eComFio;
  QWidget* PInvVedTit;
  QLineEdit* EOsn;
  QLineEdit* EMesto;
  QLineEdit* ENalich;
  QWidget* pOsn;
  QLineEdit* eVidD;
  QLineEdit* eOsnov;
  QLineEdit* eNom;
  TDateEdit* eDat;
  TDateEdit* eDatBeg;
  TDateEdit* eDatEnd;
  QLineEdit* eNah;
  QLineEdit* ePlace;
  QLineEdit* eOC;
  QCheckBox* cbZap;
  QWidget* pOtv;
  // The three persons responsible for the assets.
  QList<QLineEdit*> eOtvDol;
  QList<QLineEdit*> eOtvFio;
  QLineEdit* eRabDol;
  QLineEdit* eRabFio;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int, TFldsRec*) override { return true; }
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Печать"); }
  void AcceptFieldControl(QWidget*, bool& Accept) override { Accept = false; }

private:
  void FitHeight();
  TTableRec FRec;
};
