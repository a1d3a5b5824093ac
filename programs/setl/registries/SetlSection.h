#pragma once
#include "Currency.h"
#include "RecArmSection.h"

#include <optional>

class TAmbQuery;
class TFltField;

inline const QString kSetlSectionName = QStringLiteral("Setl");
inline const QString kAllSetlSectionName = QStringLiteral("AllSetl");

// The e-payment settings: "Setl" for payment-system registries, "AllSetl" for contract e-payment
// registries. Export and Import are kept per computer, the other fields for the whole database
// in AgrParStr.
class TSetlSection : public TRecArmSection {
public:
  TSetlSection();

  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override;
  bool TableExists() override { return true; }
  bool LoadSettings() override;
  // The settings window of the section; true on OK.
  bool EditSettings() override;

  int IntField(const QString& Name) const;
  double FloatField(const QString& Name) const;
  QString TextField(const QString& Name) const;

  // AgrBnk has a column Place; set by each load.
  bool HasPlace() const { return FHasPlace; }
  // AgrBnkHdr has a column SysKind; probed once.
  bool HasSysKind();

private:
  bool FHasPlace = false;
  std::optional<bool> FHasSysKind;
};

// The sections of the current workstation; raise when it has none of that name.
TSetlSection* SetlSection();
TSetlSection* AllSetlSection();

// The gross-up of a sum sent: the servicing increment, then the transfer increment.
struct TOutgoingCommission {
  Currency Servicing;
  Currency Transfer;
};
// The fees of a sum received: the transfer fee, the servicing fee and what is left.
struct TIncomingCommission {
  Currency Transfer;
  Currency Servicing;
  Currency Net;
};

// A percent of 0 or 100 adds nothing.
TOutgoingCommission OutgoingCommission(Currency S, double OuPrcFGUP, double OuPrcTown);
TIncomingCommission IncomingCommission(Currency S, double InPrcTown, double InPrcFGUP);

// The example texts of the settings window: "S+A+B=T" and "S-C-D=N" in "#,##0.##"; empty when
// Text is no number. The sum is rounded to 2 decimals first.
QString OutgoingExampleText(const QString& Text, double OuPrcFGUP, double OuPrcTown);
QString IncomingExampleText(const QString& Text, double InPrcTown, double InPrcFGUP);

// The statements that gross up Column of Table on every row with the percents given; empty
// when both percents add nothing.
QStringList OutgoingCommissionSql(const QString& Table, const QString& Column, double OuPrcFGUP, double OuPrcTown);
// Runs them on Query with the percents of section "Setl".
void AddOutgoingCommissionSql(TAmbQuery* Query, const QString& Table, const QString& Column);

// The place choice of a line window: the places of individuals when AgrBnk has Place, else the
// filter is not editable.
void FillPlaceFilter(TFltField* Filter);
