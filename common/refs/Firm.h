#pragma once
#include "GrpRefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

inline constexpr int kFirmRef = 1;

// A row of the legal entities' table Firm; a new row is written live (del 0).
class TFirmRec : public TTableRec {
public:
  TFirmRec();
  // On the given database (the current one when empty).
  explicit TFirmRec(const QString& DatabaseName);

protected:
  bool DoInsert() override;
};

// Reference 1, "Юридические лица": legal entities with their group tree.
class TFirmRefClass : public TGrpRefClass {
public:
  TFirmRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TCustomRef* FirmRef();

int CurrentFirmCode();
// The current legal entity's row, read afresh through its reference; null when there is none.
const TTableRec* CurrentFirmRecord();
// Makes Code current; a legal entity with empty signatories takes the workstation's names,
// then the workstation shows the entity's own.
void SetCurrentFirmCode(int Code);
bool LoadCurrentFirmCode();
void SaveCurrentFirmCode();

// Once per run (again after a failure): loads the current legal entity and checks AmbBank.
void DetectFirmRefTables();
bool BankTableExists();

QString FirmKindText(int Kind);
int RefInnWidth(TCustomRef* Ref);
QString InnColumnDecl(TCustomRef* Ref, const QString& ColumnName);

// The signatories of one legal entity.
class TFirmAttr {
public:
  int Code = 0;
  QString Post, FIO, BuhDol, BuhFIO, KasFIO;
  bool HasPost = false, HasFIO = false, HasBuhDol = false, HasBuhFIO = false, HasKasFIO = false;

  // Reads the row's signatories; the object's values fill the row's empty columns (one
  // UPDATE). False for code 0 or a missing row.
  bool Load(int ACode);
};

// Other legal entities with the record's INN + KPP pair. An empty value, null or '', matches an
// empty one (two private persons without INN and KPP are a pair), and a new row's null key excludes no row.
int FirmInnKppUsed(const TFldsRec* Record);
// The save check of the legal entity window: false (the user chose to correct) stops the save.
bool ConfirmFirmInnKpp(const TFldsRec* Record);

// The name of the legal entity Code, trimmed; empty for 0 or a code without a row.
QString FirmNameOf(int Code);

// Forgets the process-wide state (tests).
void ResetFirmState();
