#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class TFltCou;
class TFltDate;

// Notices that reassign an executed payment order to other budget classification codes:
// BankUvedoml, its lines BankUvedomlLst (deleted with it).
namespace UvedomlHooks {
// The payment orders list run as a selector, placed on Key first; true and the chosen key when
// the user chose one. Filled by the program that carries the payment orders list.
extern std::function<bool(int& Key)> ChooseOrder;
}  // namespace UvedomlHooks

// "Уведомления": the notices of the current budget and of the centres the centre filter allows;
// rows of a centre the user may not change are view only.
class TGridUvedoml : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUvedoml(QWidget* Parent = nullptr);
  ~TGridUvedoml() override;

  QAction* NBud;
  TFltDate* FltDateReg = nullptr;
  TFltCou* FltCou = nullptr;

  QString ListCaption();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  void NBudClick();

private:
  void UpdateButtons();
  std::unique_ptr<TFldsRec> FRec;
};

// "Уведомление": one notice, its payment order and, on "Дополнительно", its lines.
class TFormUvedoml : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormUvedoml(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EBudCode;
  TAmbFldLookup* ERegCode;
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* EComm;
  TFldEdit* ECBC;
  TFldEdit* ESumDoc;
  TFldEdit* EPlpCode;
  TAmbPageControl* Pages;

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
  void FormShow() override;
  bool CheckBeforeSave() override;
  TFormClass GetPageFormClass(int Index) override;

  void EPlpCodeButtonClick();
  void ECBCButtonClick();
  // "№ ..." of the notice's payment order, empty without one.
  QString OrderText();
  void ShowOrderText();
};

// The lines of one notice, by code.
class TGridUvedomlLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUvedomlLst(QWidget* Parent = nullptr);
  ~TGridUvedomlLst() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetMasterRecord(TFldsRec* Rec) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Расшифровка уведомления": one line; stored only when saved.
class TFormUvedomlLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormUvedomlLst(QWidget* Parent = nullptr);
  TFldEdit* ECBC;
  TFldEdit* ESumDoc;
  void SetChecking(bool Active) override;
};

// The budget classification reference on the typed text (its selection window when the text
// names no single code); the chosen code's text into Field of Rec. The reference's selection
// condition is left empty afterwards.
bool ChooseNoticeCbc(TFldsRec* Rec, const QString& Field, const QString& Typed);
