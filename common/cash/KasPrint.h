#pragma once
#include "AmbFont.h"
#include "Currency.h"
#include "ReportConfig.h"

#include <QtCore/QString>

class TAmbQuery;
class TFldsRec;

inline const QString kPriKO = QStringLiteral("PriKO");
inline const QString kRasKO = QStringLiteral("RasKO");

// The print configuration of cash orders: the entries lines may take a font of their own.
class TRepCfgKO : public TRepCfg {
public:
  TRepCfgKO();
  bool DetailParentFont = true;
  TFont DetailFont;

  bool Load() override;
  void Save() override;
};

// "PriKO" (KO-1) and "RasKO" (KO-2), made when the list has none of that name.
void RegisterKOPrintConfigs();
TRepCfgKO* PriKOConfig();
TRepCfgKO* RasKOConfig();

// Set by the journals' print item without date, cleared by the others and the order window.
extern bool KOPrintWithoutDate;

// The print texts shared by the forms and their settings window, kept in the program's settings
// file under "KOPrintTexts".
struct TKOPrintTexts {
  int CodeBoss = 0;
  QString BossPost;
  QString GlbPost;
  int CodeGlb = 0;
  int CodeKas = 0;
  QString WithoutTaxStr;
  QString TaxStr;
  QString NSPStr;
  bool OutCBCInComm = false;

  void Load();
  void Save() const;
};
TKOPrintTexts& KOPrintTexts();

// The lines of the order's printed form: for an unposted order the entries its CBC rows would
// post (each template line's sum by the rule that posts it), else its posted entries and those of
// the advance documents made from its statements. Columns Deb, Cre, DebCBC, DebCOSGU, CreCBC,
// CreCOSGU, SumPrv, TypeName, SbdShifr. Reads the order through Query.
QString BuildOrderPostingsQuery(TAmbQuery* Query, int OrderKey, const QString& PlanId);

// " (" + CBC COSGU=sum, ... + ")" of the order's CBC rows with a non-zero sum; empty without.
QString CbcListText(TAmbQuery* Query, int OrderKey);

// A posted order other than Except of the same direction, budget, source of finance, dates and
// number whose summary flag is General; 0 when there is none.
int FindGeneralOrder(TAmbQuery* Query, const TFldsRec& Order, bool General, int Except);

// " 1234 руб. 56 коп. " — the sum field of both forms.
QString KOSumText(Currency Sum);
// A signatory as printed: "/" + surname and initials + "/", or empty when that is under 5 letters.
QString KOSignatoryText(const QString& FullName);
