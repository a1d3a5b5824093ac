#pragma once
#include "AgrFile.h"
#include "AmbForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TAmbFldRefLookup;

// "Импорт договора": the values of a single-contract file beside the references they were
// matched to in this database, for the clerk to check and correct. The file is read whole when
// the window opens; the contract is written only on OK, in one transaction.
class TFormAgrImport : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrImport(QWidget* Parent = nullptr);

  // ---- "Пришли данные" ----
  QLineEdit* EAgrNum;
  QLineEdit* EBegDate;
  QLineEdit* EFio;
  QLineEdit* EAddress;
  QLineEdit* EPassport;
  QLineEdit* EPhone;
  QLineEdit* ENumCnt;
  QLineEdit* EAccount;
  QLineEdit* ETwnName;
  QLineEdit* ERgnName;
  QLineEdit* EStrName;
  QLineEdit* EBldNum;
  QLineEdit* EAprNum;
  QLineEdit* EFlrNum;
  QLineEdit* EEntNum;
  QLineEdit* ECorName;
  QLineEdit* ETypeName;
  // ---- "Нашли в нашей базе" ----
  TAmbFldRefLookup* eCorCode;
  TAmbFldRefLookup* ETwnCode;
  TAmbFldRefLookup* ERgnCode;
  TAmbFldRefLookup* EStrCode;
  TAmbFldRefLookup* ETypeCode;
  TAmbFldRefLookup* ERecCode;
  QLineEdit* EOwnAddress;
  QLineEdit* EOwnPassport;
  QLineEdit* EOwnPhone;
  QLineEdit* EOwnAccount;
  QLabel* LMessage;
  QLabel* LAgreements;
  QTableWidget* GridAgr;
  QPushButton* BtnAddFlat;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // Reads FileName whole; false, after the message naming the bad line, when it cannot be read.
  bool LoadFile(const QString& FileName);
  const TAgrFileData& Data() const { return FData; }
  // The new contract's key after OK, else -1.
  int ResultKey() const { return FKey; }

  // The owner by exact full name among individuals not deleted; -1 when none.
  void FindOwner(const QString& Fio, bool Reading);
  // The owner's contracts in the grid, and the line about them.
  void ShowOwnerContracts();
  void eCorCodeUpdateRecord();
  void BtnAddFlatClick();
  // OK: the contract written in one transaction, then the question about the file; false (the
  // window stays) when the write failed.
  bool BtnOkClick();

protected:
  void CloseQuery(bool& CanClose) override;

private:
  void SetOwner(int Code);
  TAgrFileData FData;
  QString FFileName;
  int FKey = -1;
};

// Opens the import window on FileName; the key of the contract made, -1 when none was.
int ImportAgreementFile(int Mode, const QString& FileName);
