// The bulk commands of the payment order list.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "BrsRef.h"
#include "CustomRef.h"
#include "DopReport.h"
#include "FormPlp.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FormString.h"
#include "GridPlp.h"
#include "PlpCommands.h"
#include "PlpDialogs.h"
#include "PayRequests.h"
#include "PlpRec.h"
#include "PltPorForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QSet>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <memory>

namespace {
const QString kSection = QStringLiteral("GridPlp");
// The budget obligations' reference.
constexpr int kBoRef = 3000;
}

void TGridPlp::AddCommandItems() {
  connect(BtnRemove, &QAction::triggered, this, [this] { RunCommand([this] { nRemoveClick(); }); });
  nReplace = AddPopupItem("nReplace", QStringLiteral("Замена в назначении платежа ..."), 0);
  connect(nReplace, &QAction::triggered, this, [this] { RunCommand([this] { nReplaceClick(); }); });
  nChangeDateReg = AddPopupItem("nChangeDateReg", QStringLiteral("Замена налогового периода"), 0);
  connect(nChangeDateReg, &QAction::triggered, this, [this] { RunCommand([this] { nChangeDateRegClick(); }); });
  nCopyTo = AddPopupItem("nCopyTo", QStringLiteral("Копирование на новую дату ..."), 0);
  connect(nCopyTo, &QAction::triggered, this, [this] { RunCommand([this] { nCopyToClick(); }); });
  // The list's "Печать" begins with the two requests and the register.
  DopMenu = new TDopMenu(this);
  if (nPrints) {
    QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
    for (QAction* a : {AddCashRequestMenu(this, {1, 2, 3, 5, 6, 7}), AddRefundRequestMenu(this, {1, 2, 3, 5, 6, 7}), DopMenu->Item}) {
      if (!a) continue;
      nPrints->insertAction(first, a);
      // The requests print orders of the list: with none listed there is nothing to print.
      if (a != DopMenu->Item && a->menu())
        for (QAction* kind : a->menu()->actions())
          if (kind->property("Kind").toInt() != 6 && kind->property("Kind").toInt() != 7) SetControlTag(kind, 2000);
    }
  }
  connect(nSetBO, &QAction::triggered, this, [this] { RunCommand([this] { nSetBOClick(); }); });
  nSetCou = AddPopupItem("nSetCou", QStringLiteral("Установить ЦОУ"), 0);
  connect(nSetCou, &QAction::triggered, this, [this] { RunCommand([this] { nSetCouClick(); }); });
  nChgCosgu = AddPopupItem("nChgCosgu", QStringLiteral("Изменение отмеченных"), 0);
  connect(nChgCosgu, &QAction::triggered, this, [this] { RunCommand([this] { nChgCosguClick(); }); });
  NPrnPlt = AddPopupItem("NPrnPlt", QStringLiteral("Печать платежного поручения"), 0);
  connect(NPrnPlt, &QAction::triggered, this, [this] { RunCommand([this] { NPrnPltClick(); }); });
}

int TGridPlp::CurrentKey() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QStringLiteral("keyplp"))->AsInteger();
}

QList<int> TGridPlp::MarkedKeys(int Min) {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  const int count = grid ? grid->SelectedRows().Count() : 0;
  if (count < Min || count == 0) {
    keys << CurrentKey();
    return keys;
  }
  const TBookmark here = ds->GetBookmark();
  QList<QPair<int, int>> rows;
  ds->DisableControls();
  for (int i = 0; i < count; ++i) {
    ds->GotoBookmark(grid->SelectedRows().Items(i));
    rows.append({ds->RecNo(), ds->FieldByName(QStringLiteral("keyplp"))->AsInteger()});
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  std::sort(rows.begin(), rows.end());
  for (const auto& r : rows) keys << r.second;
  return keys;
}

void TGridPlp::RefreshAt(int Key) {
  if (Key > 0) LocateKey(Variant(Key));
  Reopen();
  UpdateCommands();
}

void TGridPlp::MarkKeys(const QList<int>& Keys) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active() || ds->IsEmpty() || Keys.isEmpty()) return;
  const QSet<int> wanted(Keys.begin(), Keys.end());
  std::vector<TBookmark> marks;
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (wanted.contains(ds->FieldByName(QStringLiteral("keyplp"))->AsInteger())) marks.push_back(ds->GetBookmark());
  ds->GotoBookmark(here);
  ds->EnableControls();
  grid->SelectedRows().InsertAll(marks);
}

void TGridPlp::nRemoveClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  TDataSet* ds = GetDataSet();
  TField* removed = ds->FindField(QStringLiteral("FlgRemoved"));
  if (removed && !removed->IsNull() && removed->AsInteger() != 0) {
    if (!AskYesNo(QStringLiteral("ПП уже снято, убрать признак?"), QStringLiteral("Вопрос"), true)) return;
    RestorePlp(key);
    RefreshAt(key);
    return;
  }
  TRemovalCauses causes(kSection);
  QString reason = causes.Last;
  if (!TFormString::InputStringFromList(QStringLiteral("Снятие ПП"), QStringLiteral("Укажите причину"), 2, true, &causes.List,
                                        reason))
    return;
  if (reason.isEmpty()) return;
  RemovePlp(key, reason);
  causes.Remember(reason);
  RefreshAt(key);
}

void TGridPlp::nCopyToClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  TPlpRec rec(CurrentDatabaseName());
  const int number = NextPayDocNumber(rec, QStringLiteral("CodePay"));
  TDateTime date = TDateTime::Today();
  int start = number > 0 ? number : 1, step = 1;
  TAmbDBGrid* grid = DataGrid();
  const bool multi = grid && grid->SelectedRows().Count() > 1;
  if (!ShowPlpCopyDialog(multi, date, start, step)) return;
  const QList<int> made = CopyPlpOrders(MarkedKeys(2), date, start, step, OwnCouNo());
  ShowMessage(QStringLiteral("Произведено копирование ") + QString::number(made.size()) + QStringLiteral(" документа(ов)"));
  RefreshAt(made.isEmpty() ? key : made.first());
}

void TGridPlp::nChangeDateRegClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  TDataSet* ds = GetDataSet();
  if (TField* sent = ds->FindField(QStringLiteral("DateSend")); sent && !sent->IsNull()) {
    ShowMessage(QStringLiteral("Экспортированные записи изменять нельзя"));
    return;
  }
  QString period, trb;
  if (TField* f = ds->FindField(QStringLiteral("TaxPeriod"))) period = f->AsString();
  if (TField* f = ds->FindField(QStringLiteral("TrbDate"))) trb = f->AsString();
  if (!ShowChangeTaxPeriodDialog(period, trb)) return;
  // Exported orders among the marked ones are left as they are.
  ChangePlpTaxPeriod(MarkedKeys(2), period, trb);
  ShowMessage(QStringLiteral("Замена произведена"));
  RefreshAt(key);
}

void TGridPlp::nReplaceClick() {
  QString find, replace;
  bool caseSensitive = false, whole = false, all = true;
  if (!ShowReplaceDialog(find, replace, caseSensitive, whole, all)) return;
  const QList<int> keys = MarkedKeys(2);
  if (keys.isEmpty()) return;
  const int count = ReplaceInPlpPurpose(keys, find, replace, caseSensitive, whole, all);
  ShowMessage(QStringLiteral("Произведена замена в ") + QString::number(count) + QStringLiteral(" документе(ах)"));
  RefreshAt(keys.first());
}

void TGridPlp::NPrnPltClick() {
  TPltPorRepCfg* cfg = PltPorCfg();
  const int key = CurrentKey();
  if (!cfg || key <= 0) return;
  TAmbDBGrid* grid = DataGrid();
  if (!grid || grid->SelectedRows().Count() == 0) {
    cfg->PrintReport(TPrTitleFormClass(), key, false, true);
    return;
  }
  const QList<int> keys = MarkedKeys();
  const bool asked = cfg->CountFromUser;
  const int copiesBefore = cfg->DocCount;
  if (asked) {
    // The copies are asked once for the whole run.
    int copies = cfg->DocCount;
    if (!AskCopyCount(windowTitle(), copies)) return;
    if (copies < 1) {
      ShowMessage(QStringLiteral("Не задано количество копий"));
      return;
    }
    cfg->DocCount = copies;
    cfg->CountFromUser = false;
  }
  struct TRestore {
    TPltPorRepCfg* Cfg;
    bool Asked;
    int Copies;
    ~TRestore() {
      Cfg->CountFromUser = Asked;
      Cfg->DocCount = Copies;
    }
  } restore{cfg, asked, copiesBefore};
  for (int k : keys) cfg->PrintReport(TPrTitleFormClass(), k, false, true);
}

void TGridPlp::nSetCouClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  // The centres of the own area from centre 1, the own one first, without the head centre.
  QStringList choices;
  QString value;
  const int own = OwnCouNo();
  for (const QString& line : CouDropDownLines(own, 1, false, false, true)) {
    const QString text = line.section(QLatin1Char(';'), 0, 0);
    if (text.isEmpty()) continue;
    choices << text;
    if (line.section(QLatin1Char(';'), 1).toInt() == own) value = text;
  }
  if (!TFormString::InputStringFromList(QStringLiteral("Смена ЦОУ"), QStringLiteral("ЦОУ"), 2, true, &choices, value))
    return;
  // A typed text that is not one of the centres counts as no choice.
  if (!choices.contains(value)) return;
  const int cou = value.section(QLatin1Char(' '), 0, 0).toInt();
  if (cou == 0) return;
  // The current row is marked when nothing is.
  TAmbDBGrid* grid = DataGrid();
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const QList<int> keys = MarkedKeys();
  SetPlpCou(keys, cou);
  RefreshAt(key);
  MarkKeys(keys);
  ShowMessage(QStringLiteral("ЦОУ проставлено"));
}

void TGridPlp::nChgCosguClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  TPlpRec rec(CurrentDatabaseName());
  if (!rec.ReadByKey(Variant(key))) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  std::unique_ptr<TFormPlpChgCosgu> form(TChildFormAvto::CreateForRecord<TFormPlpChgCosgu>(this, actChange, &rec));
  if (form->ShowModal() != mrOk || !form->CbCosgu->isChecked()) return;
  const QString cosgu = rec.FieldByName(QStringLiteral("COSGU"))->GetAsString();
  TAmbDBGrid* grid = DataGrid();
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  // Removed orders are unmarked and skipped; changed ones are unmarked.
  const QList<int> changed = SetPlpCosgu(MarkedKeys(), cosgu);
  if (grid) grid->SelectedRows().Clear();
  if (!changed.isEmpty()) RefreshAt(key);
}

void TGridPlp::nSetBOClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT COALESCE(CntCode,0) AS CntCode, COALESCE(RegCode,0) AS RegCode, COALESCE(CodeRec,0) AS CodeRec,"
                                 " COALESCE(SumDoc,0) AS SumDoc, DateSend FROM plp WHERE keyplp = ") + SqlIntLiteral(key));
  RunQuery(&q, true);
  if (q.Eof()) return;
  const int old = q.FieldByName(QStringLiteral("CntCode"))->AsInteger();
  const int cou = q.FieldByName(QStringLiteral("RegCode"))->AsInteger();
  const int receiver = q.FieldByName(QStringLiteral("CodeRec"))->AsInteger();
  const Currency sum = q.FieldByName(QStringLiteral("SumDoc"))->AsCurrency();
  // The basis rows of an exported order stay as they were sent.
  const bool exported = !q.FieldByName(QStringLiteral("DateSend"))->IsNull();
  q.Close();
  if (old >= 1) {
    SetPlpObligation(key, old, 0, !exported);
    RefreshAt(key);
    return;
  }
  TCustomRef* ref = CurrentRefList().FindOrCreate(kBoRef);
  if (!ref) return;
  Variant chosen;
  QString text;
  {
    // The obligations of the order's centre and receiver, for this choice only.
    struct TRestore {
      TCustomRef* Ref;
      QString Where;
      ~TRestore() { Ref->Where = Where; }
    } restore{ref, ref->Where};
    ref->Where = PlpObligationCondition(cou, receiver);
    if (!ref->SelectValue(chosen, text, true, true) || RefKeyIsEmpty(chosen)) return;
  }
  const int cnt = chosen.ToInt();
  q.SQL().SetText(QStringLiteral("SELECT KeyCnt FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(cnt));
  RunQuery(&q, true);
  const bool readable = !q.Eof();
  q.Close();
  if (cnt <= 0 || !readable) return;
  // Refused before the kind of basis document is asked; checked again under the lock on write.
  if (!CheckBoRemainder(cnt, key, sum)) return;
  int kind = 0;
  QString kindName;
  if (!exported) {
    Variant k;
    QString code;
    TCustomRef* kinds = VidDocRef();
    if (kinds && kinds->SelectValue(k, code, true, true) && !RefKeyIsEmpty(k)) {
      kind = k.ToInt();
      kindName = kinds->GetNameText();
    } else
      ShowMessage(QStringLiteral("Не выбран вид документа основания"));
  }
  if (!SetPlpObligation(key, old, cnt, kind > 0, kind, kindName)) return;
  RefreshAt(key);
}
