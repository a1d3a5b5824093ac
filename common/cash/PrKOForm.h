#pragma once
#include "KasPrint.h"
#include "KasSection.h"
#include "PrForm.h"

class TprLabel;

// The print texts the cash order forms use: those of the cash section's settings record when
// the program runs one, else the print settings record.
TKOPrintTexts KOFormTexts();
// The copy of the forms the program prints: its cash section's, advance's without one.
TKasVariant KOFormVariant();

// A cash order on its unified form: title band with the order's header, one detail line per
// account correspondence, footer with the texts and signatures. advance prints the lines an
// unposted order would post; till's and stor's copies print the posted entries only.
class TPrKOForm : public TPrDetailForm {
public:
  TPrKOForm(TKasVariant Variant, bool Incoming);
  ~TPrKOForm() override;

  TKasVariant Variant() const { return FVariant; }

  // Builds and opens the title query, then the detail query: a failing detail statement
  // raises before anything is printed.
  void SetDocKey(int Key) override;

  TprLabel* LNumDoc = nullptr;
  TprLabel* LDateReg = nullptr;
  TprLabel* LSubdivision = nullptr;
  TprLabel* LGlbPost = nullptr;
  TprLabel* LGlbName = nullptr;
  TprLabel* LKasName = nullptr;
  TprLabel* LSumField = nullptr;
  QList<TprLabel*> LFirm;
  QList<TprLabel*> LKorr;
  QList<TprLabel*> LOsnov;
  QList<TprLabel*> LSumWords;
  QList<TprLabel*> LComm;
  // Detail cells.
  TprLabel* CDeb = nullptr;
  TprLabel* CCre = nullptr;
  TprLabel* CSbd = nullptr;
  TprLabel* CAnalytic = nullptr;
  TprLabel* CSum = nullptr;
  TprLabel* CType = nullptr;
  TprLabel* CBlank = nullptr;

protected:
  virtual QString TitleSql(int Key) const = 0;
  QString DetailSql(int Key);
  // Columns every title query brings, and its joins.
  QString CommonTitleColumns() const;
  QString CommonTitleJoins() const;
  // Rank, service and correspondent joined by blanks (till and stor: the correspondent only).
  QString CorrespondentText() const;
  bool Unposted() const;
  bool ShowDate() const;
  // Title fields common to both forms: number, date, firm, subdivision.
  void FillTitleCommon();
  void FillFooterCommon();
  void FillLine();
  // The chief accountant's post: the setting when it differs from the label's own text.
  void ApplyGlbPost(TprLabel* Label) const;

  TKasVariant FVariant;
  bool FIncoming;
  TKOPrintTexts FTexts;
  QString FDesignGlbPost;
  int FDocKey = 0;
};

// KO-1, the incoming cash order (OKUD 0310001) with its tear-off receipt.
class TPrPriKOForm : public TPrKOForm {
public:
  explicit TPrPriKOForm(TKasVariant Variant = KOFormVariant());
  ~TPrPriKOForm() override;

  TPrintPanel* ReceiptPP;
  TprLabel* LFond = nullptr;
  TprLabel* LTax = nullptr;
  QList<TprLabel*> LRFirm;
  TprLabel* LRNumDoc = nullptr;
  TprLabel* LRDay = nullptr;
  TprLabel* LRMonth = nullptr;
  TprLabel* LRYear = nullptr;
  QList<TprLabel*> LRKorr;
  QList<TprLabel*> LROsnov;
  TprLabel* LRRub = nullptr;
  TprLabel* LRKop = nullptr;
  QList<TprLabel*> LRSumWords;
  TprLabel* LRTax = nullptr;
  TprLabel* LRGlbPost = nullptr;
  TprLabel* LRGlbName = nullptr;
  TprLabel* LRKasName = nullptr;

  // Widths the debit and credit columns and the subdivision-code column gain.
  static constexpr int kAccountWiden = 30;
  static constexpr int kSbdWiden = 35;

protected:
  QString TitleSql(int Key) const override;

private:
  void BuildTitle();
  void BuildDetail();
  void BuildFooter();
  void BuildReceipt();
  void WidenColumns();
  void FillTitle();
  void FillFooter();
  void FillReceipt();
  QString TaxLine() const;
};

// KO-2, the outgoing cash order (OKUD 0310002).
class TPrRasKOForm : public TPrKOForm {
public:
  explicit TPrRasKOForm(TKasVariant Variant = KOFormVariant());
  ~TPrRasKOForm() override;

  TprLabel* LTabnum = nullptr;
  TprLabel* LBossPost = nullptr;
  TprLabel* LBossName = nullptr;
  TprLabel* LDay = nullptr;
  TprLabel* LMonth = nullptr;
  TprLabel* LYear = nullptr;
  QList<TprLabel*> LPasport;
  QList<TprLabel*> LRecvWords;

protected:
  QString TitleSql(int Key) const override;

private:
  void BuildTitle();
  void BuildDetail();
  void BuildFooter();
  void FillTitle();
  void FillFooter();
};

// Prints the incoming / outgoing order Key through its print configuration ("PriKO" / "RasKO"),
// in preview when Preview; false when nothing was printed. Clears the print-without-date flag
// unless WithoutDate.
bool PrintPriKO(int Key, bool Preview, bool WithoutDate = false);
bool PrintRasKO(int Key, bool Preview, bool WithoutDate = false);
// The form of the order's direction (FlgDir 0 incoming).
bool PrintKassOrder(int Key, int FlgDir, bool Preview, bool WithoutDate = false);
