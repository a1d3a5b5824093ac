#pragma once
#include "CustomArm.h"

#include <QtCore/QString>
#include <memory>

class TAmbEditCustom;
class TFldsRec;
class QLabel;
class TBankChekRec;
class TPlpRec;
class TPltRec;
class TTableRec;

// The workstation section "Pay" ("Бланкорий"): the payment-document settings of the own
// centre and one shared record of each payment table, which other windows borrow to learn
// the tables' optional columns.
class TPaySection : public TCustomArmSection {
public:
  TPaySection();
  ~TPaySection() override;

  // Maximum length of the purpose, 0 for none.
  int FixMaxLength = 0;
  // Printed before a nomenclature code in VAT invoices.
  QString NomCodeName;
  // Index of the default scanner, -1 for none.
  int DefTwainSource = -1;
  // Folder of attached files.
  QString ImagePath;

  TPltRec* PltRec() const { return FPltRec.get(); }
  TPlpRec* PlpRec() const { return FPlpRec.get(); }
  TBankChekRec* ChekRec() const { return FChekRec.get(); }

  bool Open() override;
  void Close() override;
  bool LoadSettings() override;
  void SaveSettings() override;

private:
  std::unique_ptr<TPltRec> FPltRec;
  std::unique_ptr<TPlpRec> FPlpRec;
  std::unique_ptr<TBankChekRec> FChekRec;
};

// The export of cash-expense requests writes "#" instead of "№".
extern bool CngNomerToResh;

// The key of a payment setting of the own centre: Name followed by its number.
QString PayCentreKey(const QString& Name);
// The print-format settings (CbSeparator, CbZero, CbRequired, CngNomerToResh) from section
// "SomeCfg" of the own centre, and back (a value equal to its default removes the key).
void LoadPaySumSettings();
void SavePaySumSettings();

// The current workstation's section "Pay"; a missing one raises the workstation's error.
TPaySection* PaySection();
TPltRec* PaySectionPltRec();
TPlpRec* PaySectionPlpRec();
TBankChekRec* PaySectionChekRec();

// The check of the number edit of a payment document: with Select the next number (shown,
// not saved), else the typed text as a whole number into NumDoc.
bool CheckPayDocNumber(TTableRec* Rec, const QString& GroupField, TAmbEditCustom* NumberEdit, bool Select);

// The bank requisites of legal entity Code, trimmed; Found false for code 0 or an unknown one.
struct TFirmRequisites {
  bool Found = false;
  QString Inn, Kpp, NameBank, Account, Mfo, Kabank;
};
TFirmRequisites ReadFirmRequisites(int Code);

// The CBC button of a payment document: of the live codes starting with the edit's text, the one
// equal to it or the only one, else the reference's own choice; the code goes into Field and onto
// the edit, with a warning when the document's DateReg lies outside the code's validity.
void ChoosePayDocCbc(TFldsRec* Rec, const QString& Field, TAmbEditCustom* Edit);

// INN, KPP, bank name, account, BIC and correspondent account of the legal entity reference's
// current row into six labels (any may be null).
void FillFirmBankLabels(QLabel* InnLabel, QLabel* KppLabel, QLabel* BankNameLabel, QLabel* AccountLabel, QLabel* BicLabel,
                        QLabel* CorrAccountLabel);
