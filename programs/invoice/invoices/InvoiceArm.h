#pragma once
#include "BilCustomSection.h"
#include "CustomArm.h"
#include "FltDef.h"
#include "RecArmSection.h"

#include <QtCore/QString>

class TFltCou;
class TUsrRights;

// The invoice program's workstation "INVOICE": its main database is "DatabaseBill"; it registers
// the sections "Бухгалтерия", "Bil" and "Invoice", the report call points of the main menu and
// of the books, and the common filter definitions.
class TInvoiceArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TInvoiceArm(QObject* Owner = nullptr);
  ~TInvoiceArm() override;

  bool OpenSession() override;
  bool ConnectDatabase() override;
  bool InitReferences() override;
  bool InitProgramObjects() override;
};

// Registers, when missing, the three sections of the invoice program.
void RegisterInvoiceSections();
// The call points "MainMenuPoint" and "BilBookPoint" and the filter definitions of the group
// "Общие справочники".
void RegisterInvoiceProgramObjects();

// The section "Bil" of the invoice program: workplaces, direction, rates and defaults of new
// documents in the settings store; the signatories; the rights of the group "Инвойсы".
class TInvoiceSection : public TBilCustomSection {
public:
  TInvoiceSection();
  ~TInvoiceSection() override;

  QString OKPD;
  QString ObjectNal;
  QString Comment;
  // The workstation's responsible person ("Answer").
  QString Answer;

  bool LoadSettings() override;
  void SaveSettings() override;
  bool Open() override;
  void Close() override;

  // The rights of the group "Инвойсы"; a right that is missing keeps its value.
  void ApplyRights(TUsrRights& Rights);

private:
  TUsrRights* FRights = nullptr;
};

// The section "Invoice" ("Настройка импорта"): exchange and electronic-document settings kept
// in the table AmbIniFile only.
class TInvoiceSqlSection : public TRecArmSection {
public:
  TInvoiceSqlSection();

  bool CentralBase = false;

  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override { (void)Field; return false; }
  bool TableExists() override { return true; }
  bool LoadSettings() override;

  QString Text(const char* Field) const;
  int Int(const char* Field) const;
};

// The built-in income code of payments when neither the record nor the table has one; the
// settings store may give another ("Invoice", "DefKodDohName").
inline const char* const kDefaultKodDohName = "00011301990000000130";

TInvoiceSection* InvoiceSection();
TInvoiceSqlSection* InvoiceSqlSection();
int BranchNumber();

// "ЦОУ" of the common filter definitions: the centre bit filter of the head centre's
// workstation (no field elsewhere).
class TFltCOUDef : public TFltDefItem {
public:
  explicit TFltCOUDef(TFltDefList* List);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                   const QString& Title, const QString& Name, int Index) override;
  TFltField* DoCreated() override;

private:
  TFltField* FField = nullptr;
};

// A stored place value: one leading quote, then one trailing quote, removed.
QString StripPlaceQuotes(const QString& Text);
