#include "TreeSedLst.h"

#include "AmbDX.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormSetPlp.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SedRec.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QFont>
#include <QtGui/QBrush>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtCore/QSet>

namespace SedTreeHooks {
std::function<TAmbForm*(QWidget* Owner, int PlpKey)> SedDocumentEditHook;
std::function<TAmbForm*(QWidget* Owner, int RegCode)> BankDocumentFormHook;
std::function<TAmbForm*(QWidget* Owner)> PlpFormHook;
}  // namespace SedTreeHooks

namespace {

int Int(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Text(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

std::unique_ptr<TTableRec> OpenRec(const QString& Table, const QString& Key) {
  auto rec = std::make_unique<TTableRec>();
  rec->SetDatabaseName(CurrentDatabaseName());
  rec->SetRecName(Table);
  rec->Reopen();
  rec->SetKeyFields(Key, QString());
  return rec;
}

// The default choice of a payer: the legal entities reference, then the entity's account.
bool ChooseFirmFromReference(int& Code, QString& Account) {
  TAmbDatabase* db = CurrentDatabase();
  TCustomRef* ref = db ? db->RefList().RefByNumber(1) : nullptr;
  if (!ref) return false;
  Variant key(0);
  if (!ref->SelectCode(key) || key.IsNull() || key.ToInt() == 0) return false;
  Code = key.ToInt();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT Account FROM Firm WHERE code = ") + SqlIntLiteral(Code));
  RunQuery(&q, true);
  Account = q.Eof() || q.Fields(0)->IsNull() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  return true;
}

}  // namespace

TTreeSedLst::TTreeSedLst(QWidget* Parent) : TTreeTools(Parent) {
  setObjectName(QStringLiteral("TreeSedLst"));
  setWindowTitle(QStringLiteral("Выписки"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  ScriptQuery = true;
  TableName = QStringLiteral("AmbSedLst");
  KeyFields = QStringLiteral("LstID");
  DefaultOrder = QStringLiteral("PosName");
  SetStoreColumns(true);
  FLstRec = std::make_unique<TSedLstRec>(CurrentDatabaseName());
  FBnkRec = OpenRec(QStringLiteral("BANKDORDER"), QStringLiteral("code"));
  FPlpRec = OpenRec(QStringLiteral("plp"), QStringLiteral("keyplp"));
  DataRec = FLstRec.get();
  BuildFilter();

  BtnExport = AddButton("BtnExport", QStringLiteral("Экспорт"), QStringLiteral("Экспорт"), 0);
  BtnExportSel = AddButton("BtnExportSel", QStringLiteral("ПП"), QStringLiteral("Генерация/Привязка ПП"), 0);
  PopupPlp = new QMenu(this);
  PopupPlp->setObjectName(QStringLiteral("PopupPlp"));
  BtnCur = AddNamedMenuItem(PopupPlp, "BtnCur", QStringLiteral("Текущую"), 0);
  BtnSel = AddNamedMenuItem(PopupPlp, "BtnSel", QStringLiteral("Выделенные"), 0);
  BtnAll = AddNamedMenuItem(PopupPlp, "BtnAll", QStringLiteral("Все"), 0);
  BtnExportSel->setMenu(PopupPlp);
  // "ПП" is its submenu: a click opens it, and the opening does the work.
  if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnExportSel))) b->setPopupMode(QToolButton::InstantPopup);
  BtnCont = AddButton("BtnCont", QStringLiteral("Смена корреспондента"), QStringLiteral("Смена корреспондента по выделенным"), 0);
  BtnCLR = AddButton("BtnCLR", QStringLiteral("CLR"), QStringLiteral("Сменить признак \"Обработка в CLR\""), 0);
  nUtils = AddNamedMenu(MenuBar, "nUtils", QStringLiteral("Утилиты"), 0);
  nUnsetPlp = AddNamedMenuItem(nUtils, "nUnsetPlp", QStringLiteral("Убрать связь с ПП"), 0);
  if (DMBmp) {
    DMBmp->AssignItemImage(BtnExport, 11, false);
    DMBmp->AssignItemImage(BtnCLR, 18, false);
    DMBmp->AssignItemImage(BtnExportSel, 62, false);
  }
  connect(BtnExport, &QAction::triggered, this, [this] { RunCommand([this] { BtnExportClick(); }); });
  connect(PopupPlp, &QMenu::aboutToShow, this, [this] { RunCommand([this] { BtnExportSelClick(); }); });
  connect(BtnCur, &QAction::triggered, this, [this] { RunCommand([this] { BtnCurClick(1); }); });
  connect(BtnSel, &QAction::triggered, this, [this] { RunCommand([this] { BtnCurClick(2); }); });
  connect(BtnAll, &QAction::triggered, this, [this] { RunCommand([this] { BtnCurClick(3); }); });
  connect(BtnCont, &QAction::triggered, this, [this] { RunCommand([this] { BtnContClick(); }); });
  connect(BtnCLR, &QAction::triggered, this, [this] { RunCommand([this] { BtnCLRClick(); }); });
  connect(nUnsetPlp, &QAction::triggered, this, [this] { RunCommand([this] { nUnsetPlpClick(); }); });

  ChooseFirm = ChooseFirmFromReference;
  RunSetPlp = [this](int Scope) {
    TFormSetPlp form(this);
    form.Setup(Scope, this);
    return form.ShowModal() == mrOk;
  };
  Tree->TreeModel()->OnCellData = [this](int Row, int Column, int Role, QVariant& Value) { return CellData(Row, Column, Role, Value); };
  SetActions(MakeActionSet({actChange, actDelete, actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  CollectActions();
  SetAutoWidth(false);
  SetRowSelect(false);
  resize(1200, 500);
}

TTreeSedLst::~TTreeSedLst() {
  Tree->TreeModel()->OnCellData = nullptr;
  DataRec = nullptr;
}

void TTreeSedLst::BuildFilter() {
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по Платежным поручениям");
  const TFltStrOptions sub = FltOpt(fsoSubMStr);
  const auto make = [flt](const char* Class, TFltField* Parent, const QString& Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, Parent, Column, QString(), QString::fromUtf8(Title), QString::fromLatin1(Name),
                          FltFieldCount(flt, Parent));
  };
  const auto text = [flt, sub](TFltField* Parent, const char* Name, const char* Title, const char* Column) {
    AddFltString(flt, Parent, FltFieldCount(flt, Parent), QString::fromLatin1(Name), QString::fromUtf8(Title), QString(),
                 QString::fromLatin1(Column), sub);
  };
  TFltField* lst = make("TFltLook", nullptr, QString(), "Платежное поручение", "FltLst");
  text(lst, "FltLstNumReg", "Регистрационный №", "Lst.NUM_PP");
  make("TFltDate", lst, QStringLiteral("Lst.DATE_PP"), "Дата регистрации", "FltLstDateReg");
  make("TFltReal", lst, QStringLiteral("Lst.SUM_PP"), "Сумма", "FltLstSumAll");
  text(lst, "FltLstPURPOSE", "Назначение", "Lst.PURPOSE");
  const auto side = [&](const char* Title, const char* Prefix, const char* Suffix, const char* Code) {
    TFltField* g = make("TFltLook", lst, QString(), Title, Prefix);
    const QString p = QString::fromLatin1(Prefix);
    const QString s = QString::fromLatin1(Suffix);
    AddFltSelect(flt, g, FltFieldCount(flt, g), p + QStringLiteral("Code"), QStringLiteral("Корреспондент"), QString(),
                 QString::fromLatin1(Code), 1, true);
    const struct {
      const char *Key, *Title, *Column;
    } items[] = {{"Name", "Наименование", "CNAME_"}, {"INN", "ИНН", "INN_"},           {"KPP", "КПП", "KPP_"},
                 {"Account", "Р/Счет", "BS_"},     {"NameBank", "Банк", "NAME_BIC_"}, {"CityBank", "БИК банка", "BIC_"},
                 {"Kabank", "Кор/Счет", "BS_KS_"}};
    for (const auto& i : items)
      AddFltString(flt, g, FltFieldCount(flt, g), p + QString::fromLatin1(i.Key), QString::fromUtf8(i.Title), QString(),
                   QStringLiteral("Lst.") + QString::fromLatin1(i.Column) + s, sub);
  };
  side("Плательщик", "FltPay", "PAY", "Lst.PayCode");
  side("Получатель", "FltRec", "RCP", "Lst.RecCode");
  make("TFltBoolean", nullptr, QStringLiteral("Lst.CLR"), "Обработка в CLR", "FltCLR");
  auto* corr = static_cast<TFltBits*>(make("TFltBits", nullptr, QStringLiteral("Lst.FlgCorr"), "Тип коррекции", "FltFlgCorr"));
  corr->SetChoiceText(QStringLiteral("Добавление;1,Изменение;2,Удаление;3"));
}

TFldsRec* TTreeSedLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return FLstRec.get();
}

void TTreeSedLst::SetDay(int HdrCode, int Direction, bool Exported) {
  FHdrCode = HdrCode;
  FDirection = Direction;
  FExported = Exported;
  FDayCorr = 0;
  MasterKey = Variant(HdrCode);
  if (HdrCode != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().SetText(QStringLiteral("SELECT COALESCE(FlgCorr, 0) FROM AmbSedHdr WHERE ID = ") + SqlIntLiteral(HdrCode));
    RunQuery(&q, true);
    FDayCorr = q.Eof() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
  }
}

void TTreeSedLst::SetMasterRecord(TFldsRec* Rec) {
  TTreeTools::SetMasterRecord(Rec);
  const TFldRec* id = Rec ? Rec->FindField(QStringLiteral("ID")) : nullptr;
  if (id && !id->IsNull()) SetDay(id->GetAsInteger(), FDirection, FExported);
}

void TTreeSedLst::InitTree() {
  Tree->SetKeyField(QStringLiteral("TreeKey"));
  Tree->SetParentField(QStringLiteral("TreeParent"));
  Tree->SetImageField(QStringLiteral("TreeIndex"), &DMBmp->ImageList);
  TTreeTools::InitTree();
}

void TTreeSedLst::Reopen() {
  {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    q.SQL().SetText(SedTreeCreateSql());
    RunQuery(&q, false);
  }
  const auto drop = [this] {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    DropTableQuiet(&q, QStringLiteral("#TmpTree"));
  };
  try {
    TTreeTools::Reopen();
  } catch (...) {
    drop();
    throw;
  }
  Tree->FullExpand();
  drop();
}

void TTreeSedLst::BuildQuery() {
  TTreeTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderBy(order);
  qSelect->SQL().SetText(SedTreeScript(where, order));
}

void TTreeSedLst::GetWhere(QString& Text) {
  TTreeTools::GetWhere(Text);
  if (FHdrCode != 0) AppendAndCond(Text, QStringLiteral("Lst.HdrCode=") + SqlIntLiteral(FHdrCode));
  if (FDirection != 0) AppendAndCond(Text, QStringLiteral("Lst.IsDeb=") + SqlIntLiteral(FDirection));
}

void TTreeSedLst::GetOrderBy(QString& Text) {
  TTreeTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
  Text += QStringLiteral(", TreeParent NULLS FIRST, TreeKey");
}

void TTreeSedLst::GetColumns(QStringList& List) {
  TTreeTools::GetColumns(List);
  List << QStringLiteral("Позиция;PosName;40") << QStringLiteral("Коррекция;FlgCorr;15") << QStringLiteral("Для CLR;CLRName;15")
       << QStringLiteral("Плательщик;Pay;20") << QStringLiteral("Пл.счет;PayAccount;15") << QStringLiteral("Получатель;Rec;20")
       << QStringLiteral("Пол.счет;RecAccount;15") << QStringLiteral("Назначение;PURPOSE;60") << QStringLiteral("Сумма;SumAll;10");
}

void TTreeSedLst::UpdateCommands() {
  TTreeTools::UpdateCommands();
  const bool day = FHdrCode != 0;
  const bool changeVisible = BtnChange && Actions.test(actChange) && Rights.test(actChange);
  const bool changeEnabled = changeVisible && IsDataSetActive();
  BtnExport->setVisible(day && changeVisible);
  BtnExport->setEnabled(changeEnabled && !(FExported && FDayCorr == 0));
  BtnExportSel->setVisible(day && changeVisible && FDirection == 2);
  BtnExportSel->setEnabled(BtnExportSel->isVisible() && FExported);
  BtnCLR->setVisible(FDirection == 1 && day && changeVisible);
  BtnCLR->setEnabled(changeEnabled);
  nUtils->menuAction()->setVisible(FDirection == 2);
  if (FDirection == 2) {
    BtnExport->setText(QStringLiteral("Выписки"));
    BtnExport->setToolTip(QStringLiteral("Создать выписки"));
  } else {
    BtnExport->setText(QStringLiteral("Экспорт"));
    BtnExport->setToolTip(QStringLiteral("Экспорт"));
  }
}

// ---- rows ----

TSedTreeRow TTreeSedLst::RowAt(int DataRow) {
  TSedTreeRow r;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || DataRow < 0) return r;
  TActiveRowScope scope(*ds, DataRow);
  r.Ord = Int(ds, "Ord");
  r.LstID = Int(ds, "LstID");
  r.BnkID = Int(ds, "BnkID");
  r.PlpID = Int(ds, "PlpID");
  r.PayCode = Int(ds, "PayCode");
  r.RecCode = Int(ds, "RecCode");
  r.RegCode = Int(ds, "RegCode");
  r.PrvCnt = Int(ds, "PrvCnt");
  r.PayCnt = Int(ds, "PayCnt");
  r.CLRCnt = Int(ds, "CLRCnt");
  r.LstCnt = Int(ds, "LstCnt");
  r.ImpCode = Text(ds, "ImpCode");
  return r;
}

TSedTreeRow TTreeSedLst::CurrentRow() {
  TDataSet* ds = GetDataSet();
  if (!HasRecords()) return {};
  return RowAt(ds->CurrentRow());
}

TSedTreeRow TTreeSedLst::RowOfNode(int Node) {
  const auto* n = Tree->TreeModel()->NodeAt(Node);
  return n ? RowAt(n->Row) : TSedTreeRow();
}

QList<int> TTreeSedLst::SelectedDataRows() {
  QList<int> rows;
  for (int i = 0; i < Tree->SelectedNodeCount(); ++i)
    if (const auto* n = Tree->TreeModel()->NodeAt(Tree->SelectedNode(i))) rows << n->Row;
  return rows;
}

QList<TSedPlpSource> TTreeSedLst::PlpSources(int Scope) {
  QList<TSedPlpSource> list;
  const auto add = [&list](const TSedTreeRow& r) { list << TSedPlpSource{r.LstID, r.PayCnt, r.PayCode, r.RecCode}; };
  if (Scope == 1) {
    if (HasRecords()) add(CurrentRow());
  } else if (Scope == 2) {
    for (int row : SelectedDataRows()) add(RowAt(row));
  } else if (TDataSet* ds = GetDataSet(); ds && ds->Active()) {
    for (int row = 0; row < ds->RecordCount(); ++row)
      if (const TSedTreeRow r = RowAt(row); r.EligibleForPlp()) add(r);
  }
  return list;
}

// ---- actions ----

void TTreeSedLst::CheckAction(int& Action, const Variant& Key) {
  (void)Key;
  ListLock = false;
  const TSedTreeRow row = CurrentRow();
  TTableRec* rec = nullptr;
  int key = 0;
  switch (row.Ord) {
    case 1: rec = FLstRec.get(); key = row.LstID; break;
    case 2: rec = FBnkRec.get(); key = row.BnkID; break;
    case 3: rec = FPlpRec.get(); key = row.PlpID; break;
    default: break;
  }
  DataRec = rec;
  bool read = false;
  if (rec && key != 0) {
    rec->ClearValues();
    if (TFldRec* f = rec->FindField(rec->PrimaryFields())) {
      f->SetValue(Variant(key));
      read = rec->Read();
    }
  }
  if (!read) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    Action = actNone;
    return;
  }
  if (Action == actDelete && row.Ord != 1) Action = actView;
  if (Action == actDelete && row.Ord == 1 && row.BnkID != 0) {
    ShowMessage(QStringLiteral("Вначале удалите подчинённые документы"));
    Action = actNone;
    return;
  }
  if (Action == actChange && row.Ord == 1 && (row.PayCnt != 0 || row.PrvCnt != 0 || row.CLRCnt != 0)) {
    ShowMessage(QStringLiteral("У документа в выписке есть проводки/платежи/разноски CLR. Изменение невозможно"));
    Action = actView;
  } else if (Action == actChange && row.Ord == 2 && row.CLRCnt != 0) {
    ShowMessage(QStringLiteral("У документа в выписке есть разноски CLR. Изменение невозможно"));
    Action = actView;
  }
}

TAmbForm* TTreeSedLst::CreateEditForm(int Action) {
  (void)Action;
  const TTableRec* rec = DataTableRec();
  if (!rec) return nullptr;
  const QString table = rec->GetTableName().toLower();
  const TSedTreeRow row = CurrentRow();
  if (table == QLatin1String("ambsedlst"))
    return SedTreeHooks::SedDocumentEditHook ? SedTreeHooks::SedDocumentEditHook(this, row.PlpID) : nullptr;
  if (table == QLatin1String("bankdorder"))
    return SedTreeHooks::BankDocumentFormHook ? SedTreeHooks::BankDocumentFormHook(this, row.RegCode) : nullptr;
  if (table == QLatin1String("plp")) return SedTreeHooks::PlpFormHook ? SedTreeHooks::PlpFormHook(this) : nullptr;
  return nullptr;
}

void TTreeSedLst::GetNewRecordKey(Variant& Key) { GetCurrentKey(Key); }

// ---- drawing ----

bool TTreeSedLst::CellData(int Row, int Column, int Role, QVariant& Value) {
  if (Role != Qt::FontRole && Role != Qt::ForegroundRole && Role != Qt::DisplayRole) return false;
  const TTreeListColumn* c = Tree->Columns(Column);
  TDataSet* ds = GetDataSet();
  if (!c || !ds || !ds->Active()) return false;
  TActiveRowScope scope(*ds, Row);
  const bool corrColumn = c->FieldName().compare(QLatin1String("FlgCorr"), Qt::CaseInsensitive) == 0;
  const int corr = Int(ds, "FlgCorr");
  if (Role == Qt::DisplayRole) {
    if (!corrColumn) return false;
    switch (corr) {
      case 1: Value = QStringLiteral("Добавлена"); break;
      case 2: Value = QStringLiteral("Изменена"); break;
      case 3: Value = QStringLiteral("Удалена"); break;
      default: Value = QString(); break;
    }
    return true;
  }
  const bool top = Int(ds, "Ord") == 1;
  if (Role == Qt::ForegroundRole) {
    if (!top || (!Text(ds, "Pay").isEmpty() && !Text(ds, "Rec").isEmpty())) return false;
    Value = QBrush(Qt::red);
    return true;
  }
  QFont font = Tree->font();
  bool changed = false;
  if (top) {
    if (Text(ds, "PayAccount").isEmpty() || Text(ds, "RecAccount").isEmpty()) font.setItalic(changed = true);
    if (Int(ds, "LstCnt") == 0) font.setBold(changed = true);
  }
  if (corrColumn && corr > 0) font.setStrikeOut(changed = true);
  if (!changed) return false;
  Value = font;
  return true;
}

// ---- commands ----

void TTreeSedLst::ReopenOnCurrent() {
  LocateKey(CurrentKey());
  Reopen();
}

void TTreeSedLst::BtnExportClick() {
  if (!HasRecords()) return;
  QString message;
  const TSedExportResult r = ExportSedDay(FHdrCode, FDirection, message);
  if (r == TSedExportResult::Done) FExported = true;
  if (!message.isEmpty()) ShowMessage(message);
  if (r == TSedExportResult::Done) {
    ReopenOnCurrent();
    DoDataChanged();
  }
  UpdateCommands();
}

void TTreeSedLst::BtnExportSelClick() {
  if (CurrentKey().IsNull() || VarIsEmptyOrZero(CurrentKey())) return;
  bool any = false;
  for (int n = 0; n < Tree->Count(); ++n) {
    const bool eligible = RowOfNode(n).EligibleForPlp();
    any = any || eligible;
    if (!eligible && Tree->NodeSelected(n)) Tree->SelectNode(n, false);
  }
  const TSedTreeRow cur = CurrentRow();
  BtnCur->setEnabled(cur.Ord == 1 && cur.BnkID != 0 && cur.PlpID == 0);
  BtnSel->setEnabled(Tree->SelectedNodeCount() > 0);
  BtnAll->setEnabled(any);
}

void TTreeSedLst::BtnCurClick(int Kind) {
  int scope = Kind;
  if (Kind == 2 && Tree->SelectedNodeCount() < 2) scope = 1;
  if (!RunSetPlp || !RunSetPlp(scope)) return;
  ReopenOnCurrent();
  DoDataChanged();
}

void TTreeSedLst::BtnContClick() {
  const QList<int> rows = SelectedDataRows();
  if (rows.isEmpty()) return;
  int code = 0;
  QString account;
  if (!ChooseFirm || !ChooseFirm(code, account)) return;
  if (!AskYesNo(QStringLiteral("Выделено записей: %1 Заменить плательщика?").arg(rows.size()), QStringLiteral("Запрос"), true)) return;
  QStringList guids;
  for (int row : rows) {
    const TSedTreeRow r = RowAt(row);
    if (r.Ord == 1 && r.PayCnt == 0 && r.PrvCnt == 0 && r.CLRCnt == 0 && !r.ImpCode.isEmpty()) guids << r.ImpCode;
  }
  if (guids.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего изменять"));
    return;
  }
  ChangeSedPayer(FHdrCode, guids, code, account);
  ShowMessage(QStringLiteral("Плательщики изменены"));
  ReopenOnCurrent();
  DoDataChanged();
}

void TTreeSedLst::BtnCLRClick() {
  QStringList guids;
  for (int row : SelectedDataRows()) {
    const TSedTreeRow r = RowAt(row);
    if (r.Ord == 1 && (r.LstCnt == 0 || FDayCorr != 0) && !r.ImpCode.isEmpty()) guids << r.ImpCode;
  }
  if (guids.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего менять"));
    return;
  }
  if (!AskYesNo(QStringLiteral("Выделено записей: %1 Сменить признак \"Обработка в CLR\"?").arg(guids.size()), QStringLiteral("Запрос"), true))
    return;
  ToggleSedClr(FHdrCode, guids);
  ShowMessage(QStringLiteral("Признаки изменены"));
  ReopenOnCurrent();
  DoDataChanged();
}

void TTreeSedLst::nUnsetPlpClick() {
  if (VarIsEmptyOrZero(CurrentKey())) return;
  if (Tree->SelectedNodeCount() == 0 && Tree->FocusedNode() >= 0) Tree->SelectNode(Tree->FocusedNode(), true);
  QList<int> keys;
  for (int row : SelectedDataRows())
    if (const int k = RowAt(row).PlpID; k != 0 && !keys.contains(k)) keys << k;
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего убирать"));
    return;
  }
  if (!AskYesNo(QStringLiteral("Убрать связь с %1 ПП?").arg(keys.size()), QStringLiteral("Запрос"), true)) return;
  UnsetSedPlp(keys);
  ShowMessage(QStringLiteral("Изменения применены"));
  ReopenOnCurrent();
  DoDataChanged();
}
