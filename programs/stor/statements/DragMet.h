#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "TableRec.h"
#include "XLObjectSimple.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QGridLayout;
class QLineEdit;
class QTabWidget;
class TAmbFldRefLookup;
class TDBFlt;
class TDateEdit;
class TFldEdit;
class TFltField;
class TFltForm;
class TStorCardDefRec;
class TXLWorkbook;

// The settings of the precious-metal reports, section "MfDragMetSect": the codes of the four
// metal kinds and the balance accounts of spare parts and of equipment (comma lists). A setter
// writes its key only when the value changes ignoring case.
class TStorDragMetRepCfg {
public:
  TStorDragMetRepCfg();
  QString Aurum, Argentum, Platinum, MPG, ZapChasty, Oborud;
  void SetAurum(const QString& V) { Store(QStringLiteral("Aurum"), Aurum, V); }
  void SetArgentum(const QString& V) { Store(QStringLiteral("Argentum"), Argentum, V); }
  void SetPlatinum(const QString& V) { Store(QStringLiteral("Platinum"), Platinum, V); }
  void SetMPG(const QString& V) { Store(QStringLiteral("МПГ"), MPG, V); }
  void SetZapChasty(const QString& V) { Store(QStringLiteral("ZapChasty"), ZapChasty, V); }
  void SetOborud(const QString& V) { Store(QStringLiteral("Oborud"), Oborud, V); }
  // The kind codes of gold, silver, platinum and the platinum-group metals; 0 for a setting
  // that is empty or no number.
  int KindCode(int Metal) const;

private:
  static void Store(const QString& Key, QString& Field, const QString& Value);
};
// Made on first use; ResetStorDragMetRepCfg forgets it (tests, another database).
TStorDragMetRepCfg* StorDragMetRepCfg();
void ResetStorDragMetRepCfg();

// The row break after every row of the second sheet holding a cell whose text begins, after
// blanks and in any case, "ПО ОБРАЗЦУ 2-Й".
void InsertSamplePageBreaks(TXLWorkbook& Book);

// The dialog of a precious-metals report: a record of its own that nothing stores, the pages of
// the card filter and of the signatures with the four metal kinds, "Печать" to print.
class TFormStorDragDialog : public TChildFormAvto {
  Q_OBJECT
public:
  QTabWidget* Pages = nullptr;
  TDBFlt* Flt = nullptr;
  TAmbFldRefLookup *eAurum = nullptr, *eArgentum = nullptr, *ePlatinum = nullptr, *eMPG = nullptr;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int, TFldsRec*) override { return true; }
  void GetModeName(QString& Text) override { Text.clear(); }
  TTableRec& Rec() { return FRec; }
  // Modal; true on "Печать".
  bool Run();

protected:
  TFormStorDragDialog(QWidget* Parent, const QString& Caption, const QString& RecName);
  ~TFormStorDragDialog() override;
  // The filter's form let go of the filter and freed (again a no-op).
  void FreeFilterForm();
  // The pages: the filter on the card file, the fields CardFilters adds and the centre; then the
  // signatures' page, whose grid (headings in row 0) is returned.
  QGridLayout* BuildPages(const std::function<void()>& CardFilters);
  // The four metal kinds from Row on.
  void AddMetalKinds(QGridLayout* Signs, int& Row);
  // The signatures' page closed after Row and shown as "Надписи".
  void FinishPages(QGridLayout* Signs, int Row);

  TTableRec FRec;
  TFltForm* FFltForm = nullptr;
};

// "Инвентарная опись драгоценных металлов": the date, number, card filter, signatories and the
// four metal kinds of the inventory.
class TFormStorDragOpis : public TFormStorDragDialog {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorDragOpis(QWidget* Parent = nullptr);
  ~TFormStorDragOpis() override;

  TDateEdit* EDateCalc;
  QLineEdit* eNum;
  TFldEdit *EBossDol, *EBossFIO, *EFirstDol, *EFirstFIO, *ESecondDol, *ESecondFIO, *EDol3, *EFIO3, *EBuhFIO;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<TStorCardDefRec> FDefRec;
  TFltField *FFltRsp = nullptr, *FFltSkl = nullptr, *FFltAcc = nullptr;
};

// "Инвентарная опись по драг. металлам" into the template "StorDragMetOpis": the materials on
// hand at the kept date with the weights of the four metals, seven rows a page.
class TStorDragMetOpisRep : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TStorDragMetOpisRep(QObject* Owner = nullptr);
  ~TStorDragMetOpisRep() override;
  TDBFlt* Filter = nullptr;
  // Builds "#TmpMet" and sets the sources and parameters; Finish drops it.
  void Prepare();
  void Finish();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FPag, FLst;
};

// The date and number the inventory proposes next (kept for the program's run).
TDateTime& DragOpisDate();
QString& DragOpisNumber();
// The main window's item: 1 print, 2 view, 6 settings, 7 template editing.
void RunDragMetOpis(int Kind);

// "Сведения о движении драг. металлов": the period, card filter, signatories, metal kinds and
// the account lists of spare parts and equipment.
class TFormStorDragMove : public TFormStorDragDialog {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorDragMove(QWidget* Parent = nullptr);

  TDateEdit *BegDate, *EndDate;
  TFldEdit *EMainFio, *EBuhDol, *EBuhFio, *EZapChasty, *EOborud;

protected:
  void showEvent(QShowEvent* Event) override;
};

// "Сведения об остатках, поступлении и расходе драг.металлов" into the template "StorDragMetMove":
// parameters only, by metal, sum and group of accounts.
class TStorDragMoveRep : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TStorDragMoveRep(QObject* Owner = nullptr);
  TDBFlt* Filter = nullptr;
  TDateTime B, E;
  // The 64 figures and the text parameters.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;
};

// Alias + "BudCode=" the current budget (when one is chosen) and the chart condition, joined by
// " AND ", Prefix in front when not empty.
QString BudgetPlanCond(const QString& Prefix, const QString& Alias);
// The group Kind (1 spare parts, 2 equipment) on the rows of "#TmpMet" whose account is one of
// its list or below it.
void MarkAccountKind(TAmbQuery* Query, int Kind);
// The button of an account list: the chart's lookup on the list's last entry; a new account is
// appended after ",".
void PickAccountIntoList(QLineEdit* Edit);
void RunDragMetMove(int Kind);

// The two reports' configurations and the page break action.
void InstallDragMetReports();
