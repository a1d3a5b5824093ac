#pragma once
#include "AmbDateTime.h"
#include "AmbError.h"
#include "CustomArm.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TAmbQuery;
class TTableRec;
class TFldsRec;
class TTableIdItem;

// The error of the accounting module.
class EBuhException : public EAmbError {
public:
  using EAmbError::EAmbError;
};

inline constexpr int kPlanKind2011 = 2011;

// The workstation section "Бухгалтерия": the current chart of accounts, the closing dates of
// the entries, the optional columns and tables of the accounting schema, the working values
// of the accounting windows.
class TBuhSection : public TCustomArmSection {
public:
  TBuhSection();
  ~TBuhSection() override;

  QString PlanId() const;
  // Value becomes the current chart (nothing happens for the same chart in other letter case).
  void SetPlanId(const QString& Value);

  // True when Date lies on or after the opening-balance date and the first open date of
  // Budget; else, with a Caption, says so.
  bool CheckDateOpen(int Budget, const QString& Caption, TDateTime Date);
  // The day after the latest closing of Budget (of all budgets for 0) when later than the
  // opening-balance date, else that date.
  TDateTime FirstOpenDate(int Budget);

  // Schema questions, answered from one look at the database.
  void CheckSchema();
  bool HasPlanDel();
  bool HasCouDel();
  bool HasRptDel();
  bool HasOstCBC();
  bool HasOstCOSGU();
  bool HasPlanCfg();
  bool HasPlanHst();
  bool HasAccGrp();
  bool HasBuhGrp();
  bool IsHeadCentre();
  bool UsesAccountGroups();

  bool LoadSettings() override;
  void SaveSettings() override;
  bool Open() override;
  bool OwnsReference(int RefNumber) override;

  // The registry of source tables. AddTableId raises for an id registered already; FindTableId
  // compares ignoring case.
  TTableIdItem* AddTableId(const QString& HTableId, const QString& TableId, const QString& TableName, const QString& Caption);
  TTableIdItem* FindTableId(const QString& TableId) const;
  TTableIdItem* TableIds(int Index) const { return FTableIds.at(static_cast<size_t>(Index)).get(); }
  int TableIdCount() const { return static_cast<int>(FTableIds.size()); }
  void RegisterTableIds();

private:
  std::vector<std::unique_ptr<TTableIdItem>> FTableIds;
  bool FSchemaChecked = false;
  bool FPlanDel = false, FCouDel = false, FRptDel = false, FOstCBC = false, FOstCOSGU = false;
  bool FPlanCfg = false, FPlanHst = false, FAccGrp = false, FBuhGrp = false;
};

// The optional columns of the journal table, looked up once.
void CheckZhoSchema(TBuhSection* Section);
bool HasZhoKind(TBuhSection* Section);
bool HasZhoPath(TBuhSection* Section);
bool HasZhoAcc(TBuhSection* Section);

// The workstation's section "Бухгалтерия"; nullptr when it has none.
TBuhSection* BuhSection();
// The database of the accounting section (the current database without a section).
QString BuhDatabaseName();
// A query on that database.
TAmbQuery* NewBuhQuery();

// The one record of the current chart; data sources bound to it follow chart changes.
TTableRec* PlanIdRec();
QString CurrentPlanId();
// The current chart; works without a section (programs and tests without a workstation).
void SetCurrentPlanId(const QString& Value);
int PlanKind();

// Opening balances and closing dates of the current chart.
TDateTime OpeningBalanceDate();
// The one-row SELECT whose one value is TBuhSection::FirstOpenDate(Budget), for a caller that
// asks it together with other statements in one round trip.
QString FirstOpenDateSql(int Budget);

// Process-wide working values.
struct TBuhState {
  QString CurBaseAcc;
  int CurZhoCode = 0;
  QString CurCBC;
  int CurReg = 0;
  QString CurRegName;
  QString CurPathCbc;
  bool BuhGridProvShowSum = false;
  TDateTime LastEntryDate;
  int LastTemplateCode = 0;
  TDateTime ReportPeriodFrom;
  TDateTime ReportPeriodTo;
  QString ReportAccount;
  QString ReportAccountList;
  QString BuhPlace;
  QString BuhUser;
  bool BuhSettingsOpen = false;
  // The current document date; 0 until a document window sets it.
  TDateTime CurDocDate;
};
TBuhState& BuhState();
// Back to the values of a program start.
void ResetBuhState();

// The current document date: the last date a document window took, today until then.
TDateTime BuhCurDocDate();
void SetBuhCurDocDate(TDateTime Date);

QString BuhPlace();
void SetBuhPlace(const QString& Text);
QString BuhUser();
void SetBuhUser(const QString& Text);

// Settings of section "buh".
bool LoadBuhSettings();
void SaveBuhSettings();
bool LoadCurrentPlan();
void LoadBaseAccount();
void SaveBaseAccount();
void SavePlanSetting();
// Maps CurZhoCode onto the journal of the same number of the current chart.
void ResolveCurZhoCode(TAmbQuery* Query);

inline QString DefaultBaseAccount() { return QStringLiteral("201.01"); }
inline QString CashBaseAccount() { return QStringLiteral("201.04"); }
inline QString AdvanceBaseAccount() { return QStringLiteral("208"); }

QString ZhoRefCaption();
QString ZhoNumCaption();
QString ZhoKindText(int Kind);
QString BudgetDataKindText(int Kind);
QString LimitKindText(int Kind);
// The declared width of buhplan.Path, read once.
int AccPathSize();
inline QString AccLikePrefix() { return QStringLiteral("%."); }
inline QString AccLikeSuffix() { return QStringLiteral(".%"); }
QString CurRegCodeStr();
bool HasChangeLogFields(const TFldsRec& Rec);
bool HasExeIdField(const TFldsRec& Rec);
// An empty account text becomes "Пустой".
void MarkEmptyAccount(QString& Text);
// The text of an account setting that is not set: empty, or the marker above.
bool IsEmptyAccount(const QString& Text);

// Account settings of the budget reports for the current chart (table BuhSetAnIspBud), read
// again whenever the chart changed; "Пустой" for an empty setting or a chart without a row.
void LoadReportAccounts();
// The settings changed: the next use reads them again.
void MarkReportAccountsStale();
// The 32 columns in table order.
const QStringList& ReportAccountColumns();
QString ReportAccountValue(const QString& Column);
inline QString RptAcc40101() { return ReportAccountValue(QStringLiteral("Acc40101")); }
inline QString RptAcc106() { return ReportAccountValue(QStringLiteral("Acc106")); }
inline QString RptAcc201_01() { return ReportAccountValue(QStringLiteral("Acc201_01")); }
inline QString RptAcc201_34() { return ReportAccountValue(QStringLiteral("Acc201_34")); }
inline QString RptAcc304_04() { return ReportAccountValue(QStringLiteral("Acc304_04")); }
inline QString RptAccZabDt() { return ReportAccountValue(QStringLiteral("AccZabDt")); }
inline QString RptAccZabDtR() { return ReportAccountValue(QStringLiteral("AccZabDtR")); }
inline QString RptAccZabKt() { return ReportAccountValue(QStringLiteral("AccZabKt")); }
inline QString RptAcc304_04_5() { return ReportAccountValue(QStringLiteral("Acc304_04_5")); }
inline QString RptAcc_304_izv() { return ReportAccountValue(QStringLiteral("Acc_304_izv")); }
inline QString RptAcc304_04_3() { return ReportAccountValue(QStringLiteral("Acc304_04_3")); }
inline QString RptAcc304_04_7() { return ReportAccountValue(QStringLiteral("Acc304_04_7")); }
inline QString RptAcc304_05() { return ReportAccountValue(QStringLiteral("Acc304_05")); }
inline QString RptAcc304_05_1() { return ReportAccountValue(QStringLiteral("Acc304_05_1")); }
inline QString RptAcc304_05_2() { return ReportAccountValue(QStringLiteral("Acc304_05_2")); }
inline QString RptAcc304_06() { return ReportAccountValue(QStringLiteral("Acc304_06")); }
inline QString RptAcc501_03() { return ReportAccountValue(QStringLiteral("Acc501_03")); }
inline QString RptAcc_501_14() { return ReportAccountValue(QStringLiteral("Acc_501_14")); }
inline QString RptAcc_503_14() { return ReportAccountValue(QStringLiteral("Acc_503_14")); }
inline QString RptAcc_501_12() { return ReportAccountValue(QStringLiteral("Acc_501_12")); }
inline QString RptAcc_503_12() { return ReportAccountValue(QStringLiteral("Acc_503_12")); }
inline QString RptAcc501_05() { return ReportAccountValue(QStringLiteral("Acc501_05")); }
inline QString RptAcc502_01() { return ReportAccountValue(QStringLiteral("Acc502_01")); }
inline QString RptAcc502_12() { return ReportAccountValue(QStringLiteral("Acc502_12")); }
inline QString RptAcc502_17() { return ReportAccountValue(QStringLiteral("Acc502_17")); }
inline QString RptAcc401() { return ReportAccountValue(QStringLiteral("Acc401")); }
inline QString RptAcc503_03() { return ReportAccountValue(QStringLiteral("Acc503_03")); }
inline QString RptAcc503_05() { return ReportAccountValue(QStringLiteral("Acc503_05")); }
inline QString RptAcc210_2() { return ReportAccountValue(QStringLiteral("Acc210_2")); }
inline QString RptSpisAcc_999() { return ReportAccountValue(QStringLiteral("SpisAcc_999")); }
inline QString RptAcc304_062() { return ReportAccountValue(QStringLiteral("Acc304_062")); }
