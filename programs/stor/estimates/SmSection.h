#pragma once
#include "CustomArm.h"
#include "RecArmSection.h"
#include "UsrRights.h"

#include <QtCore/QStringList>

class TUsrRights;

inline const QString kSmSectionName = QStringLiteral("Smeta");
inline const QString kSmSqlSectionName = QStringLiteral("Estimate");

// Estimates may pick stock cards: the right "Работаем с stor" is on and the table storcard exists.
extern bool WorkWithStock;

// The user's estimates section "Smeta": the rights of the four kinds of documents and the input
// defaults of the per-user file's section "IssueSet".
class TSmSection : public TCustomArmSection {
public:
  TSmSection();
  ~TSmSection() override;

  // View only until the rights are loaded.
  TActionSet CntRights, SmRights, ActRights, TmplRights;
  int IssueLstSet = 0, IssueWrkSet = 0, IssueNomSet = 0;
  double DefaultWrkCft = 1;
  QStringList ListWrkCft, ListWrkType;  // "section=value" lines

  bool Open() override;
  void Close() override;
  void ApplyRights(TUsrRights& Rights);

  double GetWorkCoefficient(int IssNum) const;
  int GetWorkType(int IssNum) const;
  // Parses a value-set text ("1,2-1;4-0.5") into List (ListWrkCft or ListWrkType); Report shows
  // the syntax hint on a bad group, Apply stores the result and writes the text to the .usr file.
  bool ParseSectionValues(QStringList& List, const QString& Text, bool Report, bool Apply);

private:
  QString KeyOf(const QStringList& List) const;
  TUsrRights* FRights = nullptr;
};

// The shared section "Estimate": four settings in rows of AmbIniFile.
class TSMSqlSection : public TRecArmSection {
public:
  TSMSqlSection();
  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override {
    (void)Field;
    return false;
  }
  bool TableExists() override { return true; }
  bool LoadSettings() override;
};

// Registers "Smeta", "Bfp" and "Estimate" on the workstation (StorArmHooks::RegisterSmSections).
void RegisterEstimateSections();

TSmSection* EstimateSection();
TSMSqlSection* EstimateSqlSection();
bool SmWithMachines();
int SmDefTypeCode();
void SmWorkPlace(QString& Text);
double SmNspRate();
