#pragma once
#include "CustomArm.h"
#include "KasNumbering.h"
#include "UsrRights.h"

#include <QtCore/QString>

class TDBFlt;
class TFldsRec;
class TFltBoolean;
class TFltField;

// The programs that carry the cash section, each with its own copy of it: advance the full
// one, till and stor with their settings defaults and numbering rule.
enum class TKasVariant { Advance, Till, Stor };

// The workstation section "KASSA": the cash rights of the user (under "Касса"), the cash
// settings record, the numbering rule of cash orders and a few probes of the cash tables.
class TKasSection : public TCustomArmSection {
public:
  explicit TKasSection(TKasVariant Variant = TKasVariant::Advance);
  ~TKasSection() override;

  TKasVariant Variant() const { return FVariant; }
  TActionSet OrdersRights;
  TActionSet UnpostedRights;
  bool AdvanceUnposted = true;
  bool AdvancePosted = true;
  bool GeneralSettings = true;
  bool PayrollExport = false;
  // The name of the payroll-export right: that of the payroll program the organisation uses;
  // empty reads no such right.
  QString PayrollRightName;

  bool Open() override;
  void Close() override;
  bool OwnsReference(int RefNumber) override { return RefNumber == 104 || RefNumber == 105; }
  void RightsChanged(TUsrRights& Rights);

  // Kind 0 the orders rights, 1 the unposted orders' rights, else their union.
  TActionSet OrderRights(int Kind) const;
  // Kind 0 posted, 1 unposted, else either.
  bool AdvanceRight(int Kind) const;

  // The settings record "KASSA" (declared and loaded by Open).
  TFldsRec* Settings() const { return FSettings; }
  int SettingInt(const QString& Key) const;
  QString SettingText(const QString& Key) const;

  bool HasTaxPayRate() const { return FHasTaxPayRate; }
  // Declared width of KorrName plus KorrRep, at most 255.
  int KorrTextLength() const { return FKorrTextLength; }
  bool HasKassCBCOper();
  // till: KassOst has CBC and COSGU / has FondStat.
  bool KassOstHasCbc() const { return FKassOstHasCbc; }
  bool KassOstHasFondStat() const { return FKassOstHasFondStat; }

  // The rule the program numbers its orders by.
  TKasNumbering Numbering() const;
  // Proposes the order's next number (numdoc); a typed number is accepted as it is.
  void AssignNextOrderNumber(TFldsRec* Record);

private:
  void LoadCashSettings();
  TKasVariant FVariant;
  TFldsRec* FSettings = nullptr;
  TUsrRights* FRights = nullptr;
  bool FHasTaxPayRate = false;
  int FKorrTextLength = 0;
  int FHasKassCBCOper = -1;
  bool FKassOstHasCbc = false;
  bool FKassOstHasFondStat = false;
};

// The section class of a program's copy.
TArmSectionClass KasSectionClass(TKasVariant Variant);

// The current workstation's section "KASSA".
TKasSection* KasSection();

// KASSORDER has FondStat; found once per run.
bool HasFondStat();

// The workplace list of the journal's filter as stored: a leading apostrophe dropped, then a
// closing one when it is the first one left.
QString NormalizePlaceList(const QString& Text);

// The filter "Проведенные" (key "FltStat") over the posting state column of the table alias Prefix.
TFltBoolean* AddPostedFilter(TDBFlt* Flt, const QString& Prefix);
