#pragma once
#include "FormReport.h"

class TFltDate;
class TFltField;
class TFltSelect;
class TFltSelectValue;

// "Оборотная ведомость по извещениям": the entries behind the notices between centres (of the
// notices themselves, of the stock documents and asset movements they carry, and of the
// recipient's settling documents), debit and credit of an account, grouped by sender, recipient,
// codes, date and number. The working table lives for one run.
class TRepOborByNotice : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TRepOborByNotice(QWidget* Parent = nullptr);

  TFltDate* FltDateReg;
  TFltDate* FltPrvDateReg;
  TFltSelect* FltPath;
  TFltField* FltCou;
  TFltSelect* FltCouSrc;
  TFltSelect* FltCouDst;
  TFltSelectValue* FltDir;

  // The statements that make and fill the working table under the filter.
  QStringList FillScript();

  void GetReportId(QString& Text) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
};

// The statement as the main window opens it: modal, freed on close.
void ShowOborByNotice(QWidget* Owner);
