#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "Currency.h"
#include "LogRecCustom.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TAmbPageControl;
class TDateEdit;
class TFldCheckBox;
class TFldEdit;
class TAmbQuery;

// The refusal for adding Sum to statement line BnkCode beside its live parts other than ExceptId
// (empty when none); "" when the part fits the line. Must run inside the caller's transaction:
// it locks the line's row until that ends, so parts written by other clerks meanwhile are seen.
QString ClrPayLockAndCheck(TAmbQuery* Query, int BnkCode, const QString& ExceptId, Currency Sum);
// Copies the lines of transfer registry HdrId into parts of statement line BnkCode with their log
// rows and marks the registry copied, in one transaction under the locks of the line and of the
// registry. "" when copied, else the refusal (a registry copied already, a sum over the line's
// remainder). Unclear gets the sum of the registry's lines without a branch code.
QString ClrPayCopyRegistry(int BnkCode, int HdrId, Currency& Unclear, const QString& DatabaseName = QString());
// One part the automatic distribution writes: Sum of statement line BnkCode to Region.
struct TClrPayPlan {
  int BnkCode = 0;
  int Region = 0;
  Currency Sum;
};
// Writes the planned parts with a log row for each part written and the lines' distributed sums,
// in one transaction under the locks of the lines, each line checked against its remainder as it
// stands now (other clerks may have distributed since the plan was made). "" when written.
QString ClrPayWriteDistribution(const std::vector<TClrPayPlan>& Plan, const QString& DatabaseName = QString());
// The change-log row of the distribution row whose key is the SQL expression IdExpr.
QString ClrPayLogSql(const QString& IdExpr, int Kind, const QString& UserName);

// A line of the settlement centre's payment statements (ClrPay); its key ID is a GUID.
class TClrPayRec : public TLogRecCustom {
public:
  explicit TClrPayRec(const QString& DatabaseName = QString());
  // The centre deleted the line: a row of the change log of kind 3 names it.
  bool Deleted();
  // Writes the part for the window's mode (add or copy: an insert checked against the line's
  // remainder; delete: Del := 1, unchecked) with its change-log row, in one transaction under a
  // lock of the statement line. "" when written, else the refusal to show.
  QString SavePart(int Kind);
};

// "Приемка": when and in which packet the line was received, newest first; read-only.
class TGridClrPayReceive : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridClrPayReceive(QWidget* Parent = nullptr);
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};

// "Отправка": when and in which packet the part was sent to its region, newest first; read-only.
class TSendPay : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TSendPay(QWidget* Parent = nullptr);
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};

// "Разноска": one statement line. Its fields are read-only but the payer, which may be changed
// while the line is not deleted; the district shows as a three-digit code with its name. The page
// "Платежи" is the program's own list of the line's payments (PaysPageClass); it adds, changes
// and copies only while the line has a payer and is not deleted. "Приемка" is the receive log.
class TFormClrPay : public TChildFormAvto {
  Q_OBJECT
public:
  enum { PgPays = 0, PgReceive = 1, PgSend = 2 };

  Q_INVOKABLE explicit TFormClrPay(QWidget* Parent = nullptr);
  ~TFormClrPay() override;

  // The payments page; the page stays hidden while a program sets none.
  static TFormClass PaysPageClass;

  // Set by a program that writes parts here: in add and copy the payer, region, sum and comment
  // are typed, and the save goes through TClrPayRec::SavePart (delete cancels the part).
  static bool EditsParts;
  // A program that sends parts to their regions shows the page "Отправка" instead of "Приемка".
  static bool ShowsSending;
  // The region proposal from the guard agreement lists for the part being typed ("Перечень");
  // true when a region was chosen into the part. Unset, the button stays hidden.
  static std::function<bool(TFldsRec* Part)> ChooseRegion;

  // What new payments take from the opener.
  int PayType = 0;
  int SrcFin = 0;

  QWidget* PMain;
  TFldEdit* EHdrDate;
  TFldEdit* EHdrAccount;
  TFldEdit* EDocNum;
  TFldEdit* EDocDate;
  TFldEdit* EDocSum;
  TFldEdit* EDocComm;
  TFldEdit* EKorName;
  TFldEdit* EKorINN;
  TFldEdit* EKorKPP;
  TFldEdit* EKorAccount;
  TFldEdit* ESumAll;
  QLineEdit* ERegion;
  QLabel* LRegionName;
  QPushButton* BtnRegionList;
  QLineEdit* EPayer;
  QPushButton* BtnPayer;
  TFldEdit* EComm;
  TFldEdit* EUserName;
  TFldEdit* EChgDate;
  TAmbPageControl* Pages;

  bool LineDeleted() const { return FDeleted; }
  // The line has a legal entity as payer.
  bool HasPayer() const;
  // Makes the legal entity Code the payer of the line (not yet stored).
  void SetPayer(int Code);
  void BtnPayerClick();
  void BtnRegionListClick();

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool CheckMandatoryInput() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool DeleteRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

private:
  void ShowRegion();
  void ShowPayer();
  void RegionEdited(const QString& Text);
  bool TypesPart();
  bool WritePart(TFldsRec* Rec, int Kind);
  bool FDeleted = false;
};
