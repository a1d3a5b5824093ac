// The windows of paydoc that the received-day tree and its dialogs open: the received document,
// the day window's pages, the statement document and payment order windows, the payment orders
// list as the selector of an order, the owner of the statement windows and the choice among
// settlement accounts of one number.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "BankArm.h"
#include "BankStatements.h"
#include "BrsRef.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormDBank.h"
#include "FormPlp.h"
#include "FormSedLst.h"
#include "FormSetPlp.h"
#include "GridSedHdr.h"
#include "GridSedLst.h"
#include "GridPlp.h"
#include "GridPlpUvedoml.h"
#include "Uvedoml.h"
#include "SedBooks.h"
#include "SqlUtils.h"
#include "TreeSedLst.h"
#include "WindowActions.h"

namespace {

TFltField* FindFilterField(TGridPlp& List, const char* Name) {
  return List.Flt ? List.Flt->findChild<TFltField*>(QLatin1String(Name)) : nullptr;
}

// The list with the row's sum, the recipient's account (when the row has one), the payer's
// account (off) and the state "Оформлено" that the user cannot change.
bool ChooseOrderFromList(const TSedPlpRow& Row, int& Key, QString& Name, int& CodePay, int& CodeRec) {
  TGridPlp list;
  PreparePlpChooser(list);
  if (auto* sum = dynamic_cast<TFltNumeric*>(list.FltSumDoc)) {
    sum->SetMinValue(Row.SumPP.ToDouble());
    sum->SetMaxValue(Row.SumPP.ToDouble());
    sum->SetMinOn(true);
    sum->SetMaxOn(true);
  }
  if (auto* rec = dynamic_cast<TFltString*>(FindFilterField(list, "FltRecAccount"))) {
    rec->Value = Row.AccRec;
    rec->SetIsOn(!Row.AccRec.isEmpty());
  }
  if (auto* pay = dynamic_cast<TFltString*>(FindFilterField(list, "FltPayAccount"))) {
    pay->Value = Row.AccPay;
    pay->SetIsOn(false);
  }
  if (list.FltCurStat) {
    list.FltCurStat->SetItemChecked(0, false);
    list.FltCurStat->SetItemChecked(1, true);
    list.FltCurStat->SetIsOn(true);
    list.FltCurStat->UsrReadOnly = true;
  }
  if (list.FltCou) list.FltCou->SetIsOn(false);
  list.KeepQueryOpen = true;
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsNull() || key.ToInt() == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT CAST(NumDoc AS VARCHAR) || COALESCE(' от ' || to_char(DateReg, 'DD.MM.YYYY'), ''),"
                                 " COALESCE(CodePay, 0), COALESCE(CodeRec, 0) FROM plp WHERE keyplp = ") +
                  SqlIntLiteral(key.ToInt()));
  RunQuery(&q, true);
  if (q.Eof()) return false;
  Key = key.ToInt();
  Name = q.Fields(0)->AsString();
  CodePay = q.Fields(1)->AsInteger();
  CodeRec = q.Fields(2)->AsInteger();
  q.Close();
  return true;
}

const bool GInstalled = [] {
  SedTreeHooks::SedDocumentEditHook = [](QWidget* Owner, int PlpKey) -> TAmbForm* {
    auto* form = new TFormSedLst(Owner);
    form->PlpCode = PlpKey;
    return form;
  };
  // A statement day shows its documents as the tree, a query day as the list.
  SedHdrHooks::PageFormClass = [](int Kind) {
    return Kind == 1 ? TFormClass::Of<TGridSedLst>() : TFormClass::Of<TTreeSedLst>();
  };
  SedHdrHooks::InitPage = [](TAmbForm* Page, int, int HdrCode, int Direction, bool Exported) {
    if (auto* tree = qobject_cast<TTreeSedLst*>(Page)) tree->SetDay(HdrCode, Direction, Exported);
    else if (auto* list = qobject_cast<TGridSedLst*>(Page)) list->SetDay(HdrCode, Direction);
  };
  SedTreeHooks::BankDocumentFormHook = [](QWidget* Owner, int RegCode) -> TAmbForm* {
    auto* form = new TFormDBank(Owner);
    form->CentreNo = RegCode;
    return form;
  };
  SedTreeHooks::PlpFormHook = [](QWidget* Owner) -> TAmbForm* { return new TFormPlp(Owner); };
  SetPlpHooks::ChooseOrder = ChooseOrderFromList;
  UvedomlHooks::ChooseOrder = ChooseNoticeOrder;
  SedBooksHooks::StatementOwnerCode = [] { return StatementOwnerCode(); };
  SedBooksHooks::ChooseSettlementAccount = [](const QString& Account, int& Code) {
    (void)Account;
    TBrsRefClass* ref = BrsRef();
    if (!ref) return false;
    Variant key(0);
    if (!ref->SelectCode(key) || key.IsNull()) return false;
    Code = key.ToInt();
    return Code != 0;
  };
  return true;
}();

}  // namespace
