#pragma once
#include "PltTrebForm.h"

class TDataSet;
class TMTable;

// A payment demand of the demands table printed on form 0401061, under "PltTreb".
class TPrPltTrebByPltForm : public TPrPTStdForm {
public:
  TPrPltTrebByPltForm();
};

// The collection order 0401071 of a payment demand, under "InPor".
class TprIncPorForm : public TPrPTStdForm {
public:
  TprIncPorForm();
};

// "InPor" unless a configuration of that name exists.
TRepCfg* RegisterIncPorConfig();

// The title query of either form: FixText or Fix as the purpose, RezField and DateSend where the
// table has them.
QStringList PltPrintSql(bool IncPor);

// The invoice title row of a demand (Account: the invoice, else the VAT invoice) on the one row
// of Title: numbers, dates, sums with their untaxed base and tax, the nomenclature line and the
// four correspondents. False when the demand is not there. Taxed is false when the tax is 0.
bool FillPltInvoiceTitle(TDataSet* Title, int KeyPlt, bool Account, bool& Taxed);
