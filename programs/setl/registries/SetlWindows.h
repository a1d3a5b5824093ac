#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QStringList>
#include <functional>

class QLabel;
class QMenu;
class TAmbFldRefLookup;
class TDBFlt;
class TFltSelectValue;
struct TRegistryParams;
class TAmbPageControl;
class TDateEdit;
class TFldEdit;
class TFltField;
class TFltReal;

// The windows of payment-system registries: the list of one direction, the header window with
// the registry's lines, the line window, the report over all lines.

// "Принятые реестры", "Отправленные реестры" or "Реестры расторгнутых".
class TGridSetlHdr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSetlHdr(QWidget* Parent = nullptr);

  int FlgDir = 2;
  // Contract e-payment registries (AgrElPayHdr, section "AllSetl"); set by TAgrElPayHdr.
  bool Contract = false;
  QAction* BtnSave = nullptr;
  QAction* BtnLoad = nullptr;
  TFltField* FltDateReg = nullptr;
  TFltField* FltReeNum = nullptr;
  TFltReal* FltRestSum = nullptr;
  TFltField* FltPacket = nullptr;
  TFltField* FltType = nullptr;
  TFltField* FltService = nullptr;
  TFltField* FltSysKind = nullptr;
  // The files of an import and the file of an export; tests replace them.
  std::function<QStringList()> AskImportFiles;
  std::function<bool(QString& FileName)> AskExportFile;
  // The parameter filter of a new registry shown to the clerk; false when cancelled (tests
  // replace it).
  std::function<bool(TDBFlt* Filter)> AskParams;

  // The parameter filter of the window's direction, made on first use and kept with the window
  // so that its values carry over to the next registry; none for received registries.
  TDBFlt* ParamFilter();
  // Asks the parameter filter and fills P from it and the section's settings; false when the
  // clerk cancelled.
  bool ReadRegistryParams(TRegistryParams& P);

  void SetRegistryKind(int Direction);
  // The payment system column is shown: received registries of a header table that has it.
  bool ShowsSysKind();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ExecuteRecordAction(int Action) override;
  // The header window on the registry Key for the action; true on OK.
  bool ShowRegistryForm(int Action, int Key);
  void BtnSaveClick();
  void BtnLoadClick();

private:
  TDBFlt* FFltAdd = nullptr;
  TDBFlt* FFltDel = nullptr;
};

// Adds "Типы платежей" ("Все=0", "За охрану=1", "За ложные сработки=2"; 0, off) to Filter.
TFltSelectValue* AddPaymentTypeFilter(TDBFlt* Filter, const QString& Key);

// The header window of a registry; its caption names the registry's kind.
class TFormSetlHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSetlHdr(QWidget* Parent = nullptr);
  ~TFormSetlHdr() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* EReeNum;
  TAmbFldRefLookup* EType;
  TAmbFldRefLookup* EService;
  QLabel* LType = nullptr;
  QLabel* LService = nullptr;
  TAmbPageControl* Pages = nullptr;
  bool Contract = false;

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void GetCaptionText(QString& Text) override;
  // Turns to "Платежи" on the packet Packet (the registry's stored one after a generation).
  void ShowPaymentsPage(const QString& Packet);
};

// "Электронный платеж": one line of a registry.
class TFormSetl : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSetl(QWidget* Parent = nullptr);
  ~TFormSetl() override;

  QWidget* PMain;
  TFldEdit* EPayName;
  TFldEdit* EAddress;
  TFldEdit* ERestSum;
  QLabel* LRestSum = nullptr;
  TAmbFldRefLookup* EPayer = nullptr;
  QLabel* LPayer = nullptr;
  TDateEdit* EDatePay = nullptr;
  TFldEdit* ENumPay = nullptr;
  QLabel* LDatePay = nullptr;
  QLabel* LNumPay = nullptr;
  bool Contract = false;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;

private:
  int FPayCode = 0;
};

// The lines of one registry, the page "Расшифровка" of its header window.
class TGridSetl : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSetl(QWidget* Parent = nullptr);

  QAction* NGenerate = nullptr;
  QMenu* nUtils = nullptr;
  QAction* nChgPlace = nullptr;
  bool Contract = false;
  // The payment date of a generation; false when cancelled (tests replace it).
  std::function<bool(TDateTime& Date)> AskPayDate;
  // The workplace code the marked lines move to; false when cancelled (tests replace it).
  std::function<bool(QString& Place)> AskPlace;
  // The budget of a generation when none is current; false when cancelled (tests replace it).
  std::function<bool(int& Budget)> AskBudget;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  // "Платежи": the payments of a received registry; nothing when it has them already.
  void GeneratePaymentsClick();
  // "Смена рабочего места": the marked lines (the current one without marks) get a chosen place.
  void nChgPlaceClick();

protected:
  int MasterDir();
  // A received registry of the savings bank whose lines carry the payment order's date and number.
  bool ShowsPaymentOrder();
};

// "Отчет по реестрам": every line of received and sent registries with what was billed and paid.
class TRepSetl : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TRepSetl(QWidget* Parent = nullptr);

  QLabel* LTotals = nullptr;

  void PrepareQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  // " Кол-во записей : … выставлено : … оплачено : … остаток : …"
  QString TotalsText();
};

// Opens the list of a direction (1 received, 2 sent, 3 terminated) as the main window does.
TGridSetlHdr* OpenSetlHdrList(int Direction);

// The windows of contract e-payment registries: the payment-system ones over AgrElPayHdr and
// AgrElPayLst with the settings of "AllSetl".

class TAgrElPayHdr : public TGridSetlHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TAgrElPayHdr(QWidget* Parent = nullptr);
};

// "Принятый реестр", "Переданный реестр" or "Реестр расторгнутых"; its payments page stays hidden.
class TFormAgrElPayHdr : public TFormSetlHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrElPayHdr(QWidget* Parent = nullptr);

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetCaptionText(QString& Text) override;
  // Stamps the settlement centre's region on the header about to be saved.
  bool ValidateRecord() override;
};

class TAgrElPayLst : public TGridSetl {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TAgrElPayLst(QWidget* Parent = nullptr);
};

// "Электронный платеж" of a contract registry, with the telephone for notifications.
class TFormAgrElPayLst : public TFormSetl {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrElPayLst(QWidget* Parent = nullptr);

  TFldEdit* EPhonesms = nullptr;
};

// The contract registries of a direction, their settings stored per direction.
TAgrElPayHdr* OpenAgrElPayHdrList(int Direction);
