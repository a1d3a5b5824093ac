#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <functional>

class QAction;
class TFltDate;

// The register of received treasury days: kind 0 the statement days ("Реестр банковских
// выписок"), kind 1 the days of queries. Its add commands run the importers; every other
// command opens the day window TFormSedHdr.
class TGridSedHdr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSedHdr(QWidget* Parent = nullptr);
  ~TGridSedHdr() override;

  // Statement registers only: the further add commands placed behind the add button.
  QAction* BtnAddVt = nullptr;
  QAction* BtnAddUf = nullptr;
  QAction* BtnAddXml = nullptr;
  TFltDate* FltDateReg = nullptr;

  // Set once by the main window right after it made the window; a repeat of the kind does nothing.
  void SetRegisterKind(int Kind);
  int RegisterKind() const { return FKind; }
  // The one-shot flags of the add commands: true only while their add runs.
  bool AddVt() const { return FAddVt; }
  bool AddUf() const { return FAddUf; }
  bool AddXml() const { return FAddXml; }

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  TAmbForm* CreateEditForm(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void CheckAction(int& Action, const Variant& Key) override;

private:
  void RunAdd(bool& Flag);

  int FKind = -1;
  bool FAddVt = false, FAddUf = false, FAddXml = false;
};

// "Банковские выписки за день": one received day, read-only but for its comment, with its
// incoming and outgoing documents on two pages.
class TFormSedHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSedHdr(QWidget* Parent = nullptr);
  ~TFormSedHdr() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* EAccount;
  TFldEdit* EBegSum;
  TFldEdit* EDbSum;
  TFldEdit* EKrSum;
  TFldEdit* EEndSum;
  TFldEdit* EComm;
  TFldCheckBox* EFlgCorr;
  TFldCheckBox* EIsUved;
  QLabel* lUserName;
  TAmbPageControl* PageControl;

  // The exported flags of the pages "Входящие документы" and "Исходящие документы".
  bool ExportedIn() const { return FExportedIn; }
  bool ExportedOut() const { return FExportedOut; }
  int Kind() const;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void GetCaptionText(QString& Text) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

private:
  bool FExportedIn = false, FExportedOut = false;
};

// The windows of the day's pages, filled by the unit that owns them; empty pages while unset.
namespace SedHdrHooks {
// The page list of a day of Kind (0 statements, 1 queries).
extern std::function<TFormClass(int Kind)> PageFormClass;
// Hands a page list its day, direction (1 incoming, 2 outgoing) and, for a statement day, the
// exported flag of that direction.
extern std::function<void(TAmbForm* Page, int Kind, int HdrCode, int Direction, bool Exported)> InitPage;
}  // namespace SedHdrHooks

// The entries, payments and settlement-centre allocations (deleted ones too) of the statement
// documents made from the day's documents; a day with any of them cannot be deleted.
QString SedDayWorkCountSql(int HdrId);
// The delete of a day: the check again under the lock of the day and its documents, then the
// documents and the day in one transaction. False with the message when work was found.
bool DeleteSedDay(int HdrId, const QString& DatabaseName = QString());
inline const char* const kSedDayHasWork = "В банковских выписках есть проводки/платежи/разноски CLR. Удаление невозможно";
