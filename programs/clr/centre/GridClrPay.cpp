/*
 * Keeps a list of ClrPay rows in one of two modes: the parts of a single statement line, or the
 * parts of all lines under a filter. The mode is settled once, by SetMasterRecord when a
 * BANKDORDER record arrives or otherwise by FormShow, and ApplyMode then fits filter, actions and
 * column layout to it. BuildQuery, GetColumns and DoAfterAction branch on that mode. CheckAction
 * prepares new parts from the line's sum less what is already distributed, and leaves the line's
 * code for DoAfterAction when a part is cancelled. The two buttons of the page mode copy a
 * registry into the line and turn its parts into entries.
 */
#include "GridClrPay.h"

#include "ClrLists.h"
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CbTpWindows.h"
#include "ClrArm.h"
#include "ClrListCells.h"
#include "ClrPosting.h"
#include "ClrRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBankLst.h"
#include "FormClrPay.h"
#include "GridAgr.h"
#include "GridDBank.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QPainter>
#include <QtWidgets/QToolBar>

namespace {

// Null when the current arm is of another kind, so the result is tested before use.
TClrArm* Arm() { return dynamic_cast<TClrArm*>(CurrentArm()); }

// Cancelling the list and a null key both give 0, which RegistryClick takes as nothing chosen.
int ChooseRegistryFromList(Currency LineSum) {
  TGridCbTpHdr_ list;
  PresetRegistryChooser(list, LineSum);
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsNull()) return 0;
  return key.ToInt();
}

}  // namespace

void PresetRegistryChooser(TGridCbTpHdr_& List, Currency LineSum) {
  List.SetRights(MakeActionSet({actView, actSelect, actFilter}));
  List.SetActions(MakeActionSet({actView, actSelect, actFilter}));
  // IsNull is cleared together with Value, so that false stands as a chosen value and not as an
  // empty one.
  if (auto* copied = dynamic_cast<TFltBoolean*>(List.FltIsClr)) {
    copied->SetIsOn(true);
    copied->Value = false;
    copied->IsNull = false;
  }
  // A registry's net sum may differ from the line by the bank's rounding, up to five kopecks.
  if (List.FltSumPure) {
    // A raw unit is a ten-thousandth, so 500 is 0.05: a line of 1000.00 admits net sums from
    // 999.95 to 1000.05. Both bounds have to be switched on as well as set.
    List.FltSumPure->SetMinValue((LineSum - Currency::FromRaw(500)).ToDouble());
    List.FltSumPure->SetMaxValue((LineSum + Currency::FromRaw(500)).ToDouble());
    List.FltSumPure->SetMinOn(true);
    List.FltSumPure->SetMaxOn(true);
  }
  if (List.FltRegData) List.FltRegData->SetIsOn(false);
}

TGridClrPay::TGridClrPay(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Разноска"));
  PresetClrPayList(*this);
  EditFormClass = TFormClass::Of<TFormClrPay>();
  // In clr the clerk types the parts, sends them to their regions and may look their region up.
  TFormClrPay::EditsParts = true;
  // These are static members of the form class, so they hold for all TFormClrPay windows opened
  // afterwards, not just for those opened from this grid.
  TFormClrPay::ShowsSending = true;
  TFormClrPay::ChooseRegion = ChooseRegionFromLists;
  // Defaults for two public members that a caller may replace after construction; the click
  // handlers also accept them empty and then do nothing.
  ChooseRegistry = ChooseRegistryFromList;
  EditTemplate = EditPostingTemplate;

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  // The mode is still pmNone here, which gives the page's action set and builds no filter; the
  // filter waits until pmAlone is known.
  ApplyMode();
  resize(1000, 480);
}

TGridClrPay::~TGridClrPay() = default;

TDBFlt* TGridClrPay::Filter() {
  return EnsureDBFlt(this);
}

// The first BANKDORDER record fixes the page mode; later records leave the mode as it is, though
// ApplyMode runs again each time. A null or differently named record leaves the choice to
// FormShow.
void TGridClrPay::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (FMode == pmNone && Rec) {
    auto* table = dynamic_cast<TTableRec*>(Rec);
    if (table && table->RecName().compare(QLatin1String("BANKDORDER"), Qt::CaseInsensitive) == 0) FMode = pmPage;
  }
  ApplyMode();
}

// The last point at which the mode can still be open: any master record then means the page, none
// means the stand-alone list. The buttons are made here because they depend on both the mode and
// the final set of actions.
void TGridClrPay::FormShow() {
  if (FMode == pmNone) {
    FMode = MasterRecord ? pmPage : pmAlone;
    ApplyMode();
  }
  // Testing BtnRegistry keeps a second showing of the window from adding another pair of buttons.
  if (FMode == pmPage && !BtnRegistry && (InActionSet(actChange, Actions) || InActionSet(actAdd, Actions))) {
    BtnRegistry = AddButton("BtnRegistry", QStringLiteral("Из реестра Сбербанка"), QStringLiteral("Копировать из реестра сбербанка"), 0);
    BtnPosting = AddButton("BtnPosting", QStringLiteral("Проводки"), QStringLiteral("Генерация проводок"), 0);
    if (ButtonBar && BtnSort) {
      // Taken out and put back in front of BtnSort, which leaves the order registry, postings,
      // sort.
      ButtonBar->removeAction(BtnRegistry);
      ButtonBar->removeAction(BtnPosting);
      ButtonBar->insertAction(BtnSort, BtnRegistry);
      ButtonBar->insertAction(BtnSort, BtnPosting);
    }
    connect(BtnRegistry, &QAction::triggered, this, [this] { RunCommand([this] { RegistryClick(); }); });
    connect(BtnPosting, &QAction::triggered, this, [this] { RunCommand([this] { PostingClick(); }); });
  }
  TGridTools::FormShow();
}

// May run several times for one list. A filled FltOperCode shows that the filter already exists,
// so its conditions are added once, while actions and layout are set on each call.
void TGridClrPay::ApplyMode() {
  if (FMode == pmAlone && !FltOperCode) {
    TDBFlt* flt = Filter();
    flt->Title = QStringLiteral("Фильтр по разноскам");
    flt->AutoSaveConfig = true;
    SetMainDateFilter(AddFltOff(flt, nullptr, "TFltDate", "FltHdrDateReg", "Дата выписки", QStringLiteral("Lst.HdrDate")));
    AddFltValues(flt, nullptr, "FltAccount", "Р\\Счет", "Lst.HdrAccount", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
    AddFltValues(flt, nullptr, "FltDocNum", "№Документа", "Lst.DocNum", FltOpt(fsoSubMStr));
    AddFltOff(flt, nullptr, "TFltDate", "FltDocDate", "Дата документа", QStringLiteral("Lst.DocDate"));
    AddFltOff(flt, nullptr, "TFltNumeric", "FltDocSum", "Сумма документа", QStringLiteral("Lst.DocSum"));
    AddFltValues(flt, nullptr, "FltDocComm", "Основание", "Lst.DocComm", FltOpt(fsoSubMStr));
    AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRegionCode"), QStringLiteral("Район"), QString(),
                 QStringLiteral("Lst.RegionCode"), kClrRegionRef, true)
        ->SetIsOn(false);
    AddFltOff(flt, nullptr, "TFltNumeric", "FltSum", "Сумма", QStringLiteral("Lst.SumAll"));
    AddFltValues(flt, nullptr, "FltKorName", "Плательщик", "Lst.KorName", FltOpt(fsoSubMStr));
    AddFltValues(flt, nullptr, "FltKorINN", "ИНН", "Lst.KorINN", FltOpt(fsoSubMStr));
    AddFltValues(flt, nullptr, "FltKorKPP", "КПП", "Lst.KorKPP", FltOpt(fsoSubMStr));
    AddFltValues(flt, nullptr, "FltKorAccount", "Р/Счет плательщика", "Lst.KorAccount", FltOpt(fsoSubMStr));
    AddFltValues(flt, nullptr, "FltComm", "Комментарий", "Lst.Comm", FltOpt(fsoSubMStr));
    // COALESCE makes a part with an empty Del count as not cancelled, as the sums over ClrPay in
    // this class do.
    auto* del = static_cast<TFltBoolean*>(AddFltOff(flt, nullptr, "TFltBoolean", "FltDel", "Удаленные", QStringLiteral("COALESCE(Lst.Del,0)")));
    del->Value = false;
    FltOperCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOperCode"), QStringLiteral("Оператор"), QString(),
                               QStringLiteral("Bnk.OperCode"), 98, false);
    FltOperCode->CanRestored = false;
    // Applied through the list's own condition, which keeps parts whose line is gone.
    FltOperCode->ToSQL = false;
    FltOperCode->SetIsOn(false);
    // An operator who is not the main one starts with the parts of their own lines; for the main
    // operator the condition stays off.
    if (TClrArm* arm = Arm(); arm && !arm->IsMainOperator()) {
      FltOperCode->SetValue(Variant(CurrentDatabase() ? CurrentDatabase()->GetUserCode() : 0));
      FltOperCode->SetIsOn(true);
    }
  }
  // The page set also serves while the mode is pmNone. Rights are set here for the stand-alone
  // list alone; in a line's window they stay as they were.
  TActionSet actions = MakeActionSet({actAdd, actDelete, actView, actSelect, actCopy, actSort, actRefresh});
  if (FMode == pmAlone) actions = MakeActionSet({actDelete, actView, actFilter, actSort, actRefresh});
  SetActions(actions);
  if (FMode == pmAlone) SetRights(actions);
  // The two modes keep their own column layouts.
  SetSubType(QString::number(int(FMode)));
  SetRebuildColumns(true);
}

TFldsRec* TGridClrPay::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TClrPayRec(qSelect->DatabaseName());
}

// 0 stands for no line, and both click handlers stop on it.
int TGridClrPay::LineCode() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// The side is chosen by IsDeb: 1 reads SumDeb, anything else SumCre. Without a record, or with the
// field missing or empty, the sum is zero.
Currency TGridClrPay::LineSum() {
  if (!MasterRecord) return {};
  const bool deb = FieldIntOf(MasterRecord, QStringLiteral("IsDeb")) == 1;
  const TFldRec* f = MasterRecord->FindField(deb ? QStringLiteral("SumDeb") : QStringLiteral("SumCre"));
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

// Searches the enclosing widgets first and falls back on MasterWindow; the result is null when
// neither is a line's window.
TFormBankLst* TGridClrPay::LineWindow() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFormBankLst*>(w)) return f;
  return qobject_cast<TFormBankLst*>(MasterWindow.data());
}

// Starts from the conditions of the base class and the filter, then narrows them by line or by
// operator according to the mode. On the page a missing line key becomes BnkCode=0.
void TGridClrPay::BuildQuery() {
  TGridTools::BuildQuery();
  QString where;
  GetWhere(where);
  QString cond = where.trimmed();
  if (FMode == pmPage) AppendAndCond(cond, QStringLiteral("Lst.BnkCode=") + SqlIntLiteral(LineCode()));
  else if (FltOperCode && FltOperCode->GetIsOn()) {
    // ToSQL is on just while the text is fetched. GetWhere has already run without this condition,
    // and leaving it on would let the next GetWhere add the plain form too. For a part without its
    // line Bnk.OperCode is NULL and fails the comparison, so the added IS NULL branch is what
    // keeps it.
    FltOperCode->ToSQL = true;
    const QString oper = FltOperCode->GetSql();
    FltOperCode->ToSQL = false;
    if (!oper.trimmed().isEmpty()) AppendAndCond(cond, QStringLiteral("((") + oper + QStringLiteral(") OR (Bnk.Code IS NULL))"));
  }
  QString order;
  GetOrderByClause(order);
  // The left joins keep parts whose region or line is not found. LogID is the smallest ClrPaySend
  // key of the part, NULL if it has none; LogName is an empty column that exists to give DrawCell
  // a place for the sending mark.
  qSelect->SQL().Assign({QStringLiteral("SELECT Lst.*, CAST(Reg.Name AS VARCHAR(100)) AS RegName,"),
                         QStringLiteral("  (SELECT min(S.ID) FROM ClrPaySend S WHERE S.PayCode=Lst.ID) AS LogID, CAST('' AS VARCHAR(1)) AS LogName"),
                         QStringLiteral("FROM ClrPay Lst LEFT JOIN ClrRegion Reg ON Reg.Code=Lst.RegionCode"),
                         QStringLiteral("LEFT JOIN BANKDORDER Bnk ON Bnk.Code=Lst.BnkCode"),
                         cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond, order});
}

void TGridClrPay::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (FMode == pmAlone)
    List << QStringLiteral("Выписка;Lst.HdrDate;10") << QStringLiteral("Документ;Lst.DocNum;10") << QStringLiteral("Дата док.;Lst.DocDate;10")
         << QStringLiteral("Сумма док.;Lst.DocSum;10");
  // RegName and LogName are aliases made in BuildQuery and must be renamed in both places
  // together.
  List << QStringLiteral("Район;RegName;30") << QStringLiteral("Корреспондент;Lst.KorName;30") << QStringLiteral("ИНН;Lst.KorINN;10")
       << QStringLiteral("КПП;Lst.KorKPP;10") << QStringLiteral("Р/Счет;Lst.KorAccount;30") << QStringLiteral("Сумма;Lst.SumAll;10")
       << QStringLiteral("Отправка;LogName;7") << QStringLiteral("Пользователь;Lst.UserName;20")
       << QStringLiteral("Последнее изменение;Lst.ChgDate;20") << QStringLiteral("Комментарий;Lst.Comm;40");
}

// The sending column shows a mark that depends on LogID being filled; without DMBmp it is drawn
// like the others. Cancelled parts are struck through, except in selected rows, which keep the
// default drawing so that the selection stays visible.
void TGridClrPay::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = GetDataSet();
  DrawClrListCell(G, ds, Col, Row, P, R, State, [&](TColumn& column) {
    if (column.FieldName().compare(QLatin1String("LogName"), Qt::CaseInsensitive) == 0 && DMBmp) {
      TField* f = ds->FindField(QStringLiteral("LogID"));
      DMBmp->DrawImageCell(P, R, true, f && !f->IsNull(),
                           QBrush(G->palette().color(State & (gdSelected | gdFocused) ? QPalette::Highlight : QPalette::Base)));
      return;
    }
    TField* del = ds->FindField(QStringLiteral("Del"));
    const bool cancelled = del && !del->IsNull() && del->AsInteger() != 0;
    if (!cancelled || (State & gdSelected) || G->SelectedRows().RowSelected(Row)) {
      G->DefaultDrawCell(P, {Col, Row}, R, TGridDrawState(State));
      return;
    }
    QFont f = G->font();
    f.setStrikeOut(true);
    G->DrawCellStyled(P, {Col, Row}, R, G->palette().color(QPalette::Base), G->palette().color(QPalette::Text), f);
  });
}

void TGridClrPay::CheckAction(int& Action, const Variant& Key) {
  if (Action == actDelete) {
    TDataSet* ds = GetDataSet();
    TField* del = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("Del")) : nullptr;
    if (del && !del->IsNull() && del->AsInteger() != 0) {
      ShowMessage(QStringLiteral("Разноска уже анулированна"));
      // Action is a reference, so the base call below already receives viewing instead of
      // deleting.
      Action = actView;
    }
  }
  TGridTools::CheckAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) {
    // Remembered before the deletion, because the stand-alone list has no master record to tell
    // DoAfterAction which line to recount.
    if (Action == actDelete && DataRec) FCancelledLine = FieldIntOf(DataRec, QStringLiteral("BnkCode"));
    return;
  }
  const int line = LineCode();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(SumAll),0) FROM ClrPay WHERE BnkCode=") + SqlIntLiteral(line) +
                           QStringLiteral(" AND COALESCE(Del,0)=0")});
  // The proposed sum is what the line has left: 1000 with live parts of 300 and 200 gives 500, and
  // with parts of 1200 in all it gives zero, not a negative sum. The query is an aggregate, so it
  // has a row even for a line without parts.
  const Currency rest = LineSum() - q.Fields(0)->AsCurrency();
  q.Close();
  TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName());
  SetFieldOf(DataRec, QStringLiteral("BnkCode"), Variant(line));
  SetFieldOf(DataRec, QStringLiteral("UserName"), Variant(db ? db->GetUserFullName() : QString()));
  DataRec->FieldByName(QStringLiteral("ChgDate"))->SetAsDateTime(TDateTime::Now());
  // Set explicitly so that a copy of a cancelled part starts as a live one.
  SetFieldOf(DataRec, QStringLiteral("Del"), Variant(0));
  DataRec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(rest > Currency() ? rest : Currency());
  // A copy keeps the payer and document of its source part; a new part takes them from the line
  // below.
  if (Action != actAdd || !MasterRecord) return;
  for (auto [to, from] : {std::pair{"KorName", "C_NAME"}, std::pair{"KorINN", "C_INN"}, std::pair{"KorKPP", "C_KPP"},
                          std::pair{"KorAccount", "C_Account"}, std::pair{"DocNum", "NumDoc"}, std::pair{"DocComm", "Comm"}})
    SetFieldOf(DataRec, QString::fromLatin1(to), Variant(FieldTextOf(MasterRecord, QString::fromLatin1(from)).trimmed()));
  if (const TFldRec* date = MasterRecord->FindField(QStringLiteral("DateReg")); date && !date->IsNull())
    DataRec->FieldByName(QStringLiteral("DocDate"))->SetAsDateTime(date->GetAsDateTime());
  // The document's sum is the whole line, unlike SumAll above, which is just the remainder.
  DataRec->FieldByName(QStringLiteral("DocSum"))->SetAsCurrency(LineSum());
  if (TFormBankLst* w = LineWindow()) {
    SetFieldOf(DataRec, QStringLiteral("HdrAccount"), Variant(w->HdrAccount));
    // A zero date means the window has none yet, and the field is then left alone.
    if (w->HdrDate.Value() != 0) DataRec->FieldByName(QStringLiteral("HdrDate"))->SetAsDateTime(w->HdrDate);
  }
}

void TGridClrPay::DoAfterAction(int Action) {
  TGridTools::DoAfterAction(Action);
  // In a line's window the window itself keeps the line's sums.
  if (Action != actDelete || FMode != pmAlone || FCancelledLine == 0) return;
  TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // SumClr is summed afresh from the live parts instead of being reduced by the cancelled one, so
  // repeating the update does no harm: after cancelling 200 of 300 and 200 the line gets 300.
  RunQueryLines(&q, false, {QStringLiteral("UPDATE BANKDORDER b SET LastOper=") + SqlIntLiteral(db ? db->GetUserCode() : 0) +
                            QStringLiteral(", SumClr=(SELECT COALESCE(SUM(c.SumAll),0) FROM ClrPay c WHERE c.BnkCode=b.code AND COALESCE(c.Del,0)=0)"),
                            QStringLiteral(" WHERE b.code=") + SqlIntLiteral(FCancelledLine)});
  FCancelledLine = 0;
}

// The key has to be read and handed to LocateKey while the old rows are still open, hence before
// Reopen.
void TGridClrPay::ReopenHere() {
  Variant key;
  GetCurrentKey(key);
  LocateKey(key);
  Reopen();
}

// Asks for a registry near the line's sum and copies it into parts. A non-empty answer from
// ClrPayCopyRegistry is a refusal to show, and the line's record is then left unchanged.
void TGridClrPay::RegistryClick() {
  const int line = LineCode();
  if (line == 0 || !ChooseRegistry) return;
  const int registry = ChooseRegistry(LineSum());
  if (registry == 0) return;
  Currency unclear;
  const QString refusal = ClrPayCopyRegistry(line, registry, unclear, qSelect->DatabaseName());
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return;
  }
  // Written with the line when its window is saved.
  if (unclear > Currency() && MasterRecord) {
    MasterRecord->FieldByName(QStringLiteral("BadSum"))->SetAsCurrency(unclear);
    SetFieldOf(MasterRecord, QStringLiteral("NotOk"), Variant(1));
  }
  ReopenHere();
  DoDataChanged();
}

// Collects the live parts, marked or all, and passes them to PostClrEntries in one call under a
// template the user confirms. Refusing the template ends the work before anything is collected.
void TGridClrPay::PostingClick() {
  const int line = LineCode();
  TDataSet* ds = GetDataSet();
  if (line == 0 || !ds || !ds->Active()) return;
  TAmbDBGrid* grid = DataGrid();
  const bool marked = grid && grid->SelectedRows().Count() > 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(SumPrv),0) FROM BUHPROV WHERE Table_Id='border' AND Doc_Id=") + SqlIntLiteral(line)});
  const Currency posted = q.Fields(0)->AsCurrency();
  q.Close();
  // Raw 100 is one kopeck, so a posted total of 0.01 still counts as nothing and 0.02 does not.
  // Abs lets negative totals count too. Marking rows is the way to post more on a line that
  // already has entries.
  if (posted.Abs() > Currency::FromRaw(100) && !marked) {
    ShowMessage(QStringLiteral("Сумма по проводкам уже есть. Генерация только по выделенным."));
    return;
  }
  TTableRec tpl;
  FillPostingTemplate(tpl);
  if (!EditTemplate || !EditTemplate(tpl)) return;
  QList<TClrEntry> entries;
  // Reads whichever row is active in the data set, so it must be called inside the row scope of
  // the loop below. Cancelled parts are passed over even when marked.
  const auto take = [&] {
    TField* del = ds->FindField(QStringLiteral("Del"));
    if (del && !del->IsNull() && del->AsInteger() != 0) return;
    entries << TClrEntry{ds->FieldByName(QStringLiteral("DocNum"))->AsString().trimmed(), ds->FieldByName(QStringLiteral("DocDate"))->AsDateTime(),
                         ds->FieldByName(QStringLiteral("SumAll"))->AsCurrency(), PostingRegion(ds->FieldByName(QStringLiteral("RegionCode"))->AsInteger())};
  };
  for (int row = 0; row < ds->RecordCount(); ++row) {
    TActiveRowScope scope(*ds, row);
    // The grid may be null, but then marked is false and the selection is not touched.
    if (!marked || grid->SelectedRows().Contains(ds->RowBookmark(row))) take();
  }
  // With nothing collected PostClrEntries is not called. The list is reopened whatever the
  // outcome, while the message and DoDataChanged follow just a result of Posted.
  const bool done = !entries.isEmpty() && PostClrEntries(tpl, line, entries, false) == TClrPostResult::Posted;
  if (done) ShowMessage(QStringLiteral("Проводки добавлены"));
  ReopenHere();
  if (done) DoDataChanged();
}
