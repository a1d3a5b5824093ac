#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <functional>
#include <memory>

class TAmbDBGrid;
class TAmbQuery;
class TFltAghTypeCode;
class TFltBits;
class TFltBoolean;
class TFltDate;
class TFltDateEnd;
class TFltExist;
class TFltLook;
class TFltReal;
class TFltSelect;
class TFltString;
class QPainter;
class QRect;

// "Список договоров": the guard contracts of one kind (1 legal entities, 2 flats, 0 both). Each
// opening builds the temporary table tmp_tmpagrs from the filter in set-based statements (the
// owner, type, inspector and state names, the sums of never-signed contracts, the tax of the
// current step, and for flats the phone, address and call sign), opens the list over it with the
// current step's change and drops it. Rows are drawn in the distinctions of their contract
// state. The same window serves as the selector of one contract (SelectAgreement).
class TgridAgr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridAgr(QWidget* Parent = nullptr);
  ~TgridAgr() override;

  // ---- filter fields made in code ----
  TFltString* FltAgrsagrnum = nullptr;
  TFltBits* FltKind = nullptr;
  TFltAghTypeCode* FltAghTypeCode = nullptr;
  TFltSelect* FltCorCode = nullptr;
  TFltString* FltName = nullptr;
  TFltBits* FltAghState = nullptr;
  TFltDate* FltAgrssgndate = nullptr;
  TFltDate* FltAgrsbegdate = nullptr;
  TFltSelect* FltInspectCode = nullptr;
  TFltDateEnd* FltAgrsEndd = nullptr;
  TFltDate* FltAgrscurdate = nullptr;
  TFltReal* FltAgrslstsum = nullptr;
  TFltSelect* FltAgrsFirm = nullptr;
  TFltSelect* FltMnsCode = nullptr;
  TFltLook* FltAgrskeyagr = nullptr;
  TFltString* FltAgrsname = nullptr;
  TFltSelect* FltAgrsrgncode = nullptr;
  TFltSelect* FltAgrsstrcode = nullptr;
  TFltSelect* FltPrpCode = nullptr;
  TFltLook* FltAgrPriv = nullptr;
  TFltSelect* FltPrvCode = nullptr;
  TFltLook* FltAgrSch = nullptr;
  TFltReal* FltObjCost = nullptr;
  TFltBoolean* FltNeedM = nullptr;
  TFltBoolean* FltHasDog = nullptr;
  TFltSelect* FltCauCode = nullptr;
  TFltString* FltHstComm = nullptr;
  TFltString* FltAgrAccount = nullptr;
  TFltSelect* FltBudCode = nullptr;
  TFltString* FltAgrKey = nullptr;
  TFltBoolean* FltExpDate = nullptr;

  // 0 both kinds, 1 legal entities, 2 flats.
  int Kind() const { return FKind; }
  void SetKind(int Kind);
  // Finds the contract AgrNum of Kind directly, or lets the user choose one in the list shown as
  // a selector (always with SkipLookup); true with Key, the trimmed number and the owner's name.
  // An empty number answers true at once (unless SkipLookup), with number and owner cleared.
  bool SelectAgreement(int Kind, bool SkipLookup, QString& OwnerName, QString& AgrNum, int& Key);
  // The filter fields of the list; the flat list adds its own.
  virtual void CreateFilterFields();
  // The table the export marks of the database live in exists (probed at creation).
  bool ExportMarks() const { return FExportMarks; }
  // The list is a selector (select offered).
  bool IsSelector() const;

  // ---- overrides ----
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  // Delete only before signing; a copy's header is made ready in the record, to be stored with
  // what it copies when its window saves it.
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  // The contract the copy being made takes its contents from, and that contract's step.
  int CopySource() const { return FCopySource; }
  int CopyStep() const { return FCopyStep; }
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void SetupFields(TDataSet* DataSet) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  int Execute() override;
  void AfterReopen() override;

  // The statements that fill tmp_tmpagrs, in order (tests and the benchmark read them).
  QStringList FillStatements();

  // ---- actions on marked flat contracts ----
  QMenu* nUtils = nullptr;
  QAction* nSignMarked = nullptr;
  QAction* nSuspendMarked = nullptr;
  QAction* nRollBackMarked = nullptr;
  // The keys of the marked rows, the current row marked first when none is.
  QList<int> MarkedAgrKeys();
  // False, after the message, while another live session locks a contract of the list's kind.
  bool CheckNoLocks();
  // "Подписать отмеченные...": the preliminary ones among the marked; the number signed.
  int SignMarked();
  // "Приостановить отмеченные...": the marked ones on guard; the number suspended.
  int SuspendMarked();
  // "Откатить последнее изменение по отмеченным...": each marked one, unmarked as it is done.
  int RollBackMarked();
  // "Добавить свойства по отмеченным" (Add) and "Удалить свойство по омеченным": the chosen
  // property on the pending, not removed objects of the marked contracts; false when cancelled.
  QAction* nAddProperty = nullptr;
  QAction* nRemoveProperty = nullptr;
  bool ChangeProperty(bool Add);
  // Lets the clerk choose an object property; its key and name, false when cancelled. The
  // reference's selection unless a caller (a test) set it.
  static std::function<bool(Variant& Key, QString& Name)> ChooseProperty;
  // "Изменение по отмеченным...": the fields ticked in the change window written into every marked
  // contract in one statement (no history step, locks not asked); false when nothing was written.
  QAction* nChangeMarked = nullptr;
  bool ChangeMarked();
  // "Переподписать отмеченные договоры согласно шаблону...": each marked contract (the current one
  // when one or none is marked) in its own transaction, a line per contract in the process log.
  QAction* nResignMarked = nullptr;
  int ResignMarked();
  // "Ген.треб.": the monthly bills of the current, the marked or every listed contract for the
  // period and numbers of the parameters window; the number of bills made.
  QAction* BtnGenBill = nullptr;
  int GenerateBills();
  // "Сч.-фактуры": one item per bill place of the list's kind, each opening the current contract's
  // bills of that place.
  QMenu* nInvoices = nullptr;
  void RebuildInvoicesMenu();
  bool OpenContractBills(const QString& Place);
  // "Экспорт" (flats): the single-contract file of the current contract, or one per marked contract
  // into the chosen folder; the number of files written.
  QAction* nExportFile = nullptr;
  int ExportFiles();
  // "Импорт" (flats): a single-contract file through the import window, the contract made then
  // opened for change; its key, -1 when none was made.
  QAction* nImportFile = nullptr;
  int ImportFile();
  // "Excel отчеты": bound to the print point of the list's kind; a report's first parameter gets
  // the keys of the marked contracts, of every listed one when none is marked.
  QMenu* nExcel = nullptr;
  void BindReportPoint();
  QString ReportKeysText();
  // "Экспортировать выделенные": the marked contracts (the current one without marks) into an
  // exchange archive; "Импорт договоров" (only with the exchange word) reads one.
  QAction* nExportZip = nullptr;
  QAction* nImportZip = nullptr;
  bool ExportZip();
  bool ImportZip();
  // "Изменение номера договора" of the current contract; false when nothing was changed.
  QAction* nChangeNumber = nullptr;
  bool ChangeNumber();

private:
  void BuildTmpAgrs();
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  void ApplyKindRights();
  void CreateMarkedActions();

  std::unique_ptr<TAmbQuery> QTmp;
  int FKind = -1;
  int FCopySource = 0;
  int FCopyStep = 0;
  bool FExportMarks = false;
  bool FHasAccount = false;
  bool FHasNotabene = false;
  TTempTableBuild FTmpBuild;
};

// The flat list: the contract list with the existence filters of the pending and of the current
// object terms.
class TGridAgrFlat : public TgridAgr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgrFlat(QWidget* Parent = nullptr);
  TFltExist* FltWrkExist = nullptr;
  TFltExist* FltLastExist = nullptr;
  void CreateFilterFields() override;

private:
  void AddExistenceFilters();
};

// Filled by the header window's unit: shows the contract of List's record in Action's mode;
// true on OK. While it is empty, the lists offer no add, change, copy or view.
extern std::function<bool(TgridAgr* List, int Action)> ShowAgrHeadFormHook;

// The main window's "Договоры": the list of Kind (1 legal entities, 2 flats), one window per
// kind, shown without a modal loop.
void OpenAgreementList(int Kind);
