/*
 * Runs a window that lists invoices with totals, and carries out their record actions, mass
 * changes, reversal and printing. Reopen drives the list: FillTempTable copies the filtered bills
 * with settled sums into a temporary table, the base class opens the select that BuildQuery made
 * over it, and ReadTotals sums the table and drops it, so these steps must keep their order.
 * Record actions pass through CheckAction, which prepares DataRec or cancels by setting actNone.
 * DataRec is shared by the actions, the checks and the report parameters, and several of them
 * reload it. Mass changes and the reversal finish with LocateKey and Reopen.
 */
#include "GridBilCustom.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BillDbfExport.h"
#include "BillPrint.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CopyBill.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "LogRecCustom.h"
#include "FormAskNums.h"
#include "FormBilCorSet.h"
#include "FormBill.h"
#include "FormBilsChg.h"
#include "FormBillFixAsk.h"
#include "FormEditStrings.h"
#include "GisGmp.h"
#include "GridGisGmp.h"
#include "PrActVRForm.h"
#include "Prompter.h"
#include "PrSchetPPForm.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "Sprav0504833.h"
#include "SqlUtils.h"
#include "StornoBill.h"
#include "StrUtils.h"
#include "TextCodec.h"
#include "Workplace.h"
#include "XLReportPoints.h"
#include "XLRun.h"
#include "DateTexts.h"

#include <QtCore/QHash>
#include <QtGui/QCursor>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// One name serves all lists of this class. That works because Reopen creates the table afresh and
// drops it again once the totals are read, so nothing may count on its rows after that.
const QString kTemp = QStringLiteral("tmp_TmpBills");

QString N(int Value) { return SqlIntLiteral(Value); }

// Does nothing when Rec is null or the record lacks the field, so callers can set columns that a
// database may not have without asking first.
void SetInt(TFldsRec* Rec, const QString& Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(Name) : nullptr) f->SetAsInteger(Value);
}

// Gives 0 for a null record or an absent field as well as for a stored zero. Callers that read
// keys and codes through it take 0 as "none".
int IntOf(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

QString TotalText(Currency Value) { return QLatin1Char(' ') + MoneyTotalText(Value) + QLatin1Char(' '); }

// Puts a caption and a sunken value box into Row and returns the box, whose text ShowSums fills
// later. Both labels are children of Parent and are destroyed with it.
QLabel* TotalLabel(QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Caption) {
  auto* caption = new QLabel(QString::fromUtf8(Caption), Parent);
  Row->addWidget(caption);
  auto* value = new QLabel(Parent);
  value->setObjectName(QString::fromLatin1(Name));
  value->setFrameShape(QFrame::Panel);
  value->setFrameShadow(QFrame::Sunken);
  value->setMinimumWidth(90);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Row->addWidget(value);
  return value;
}

}  // namespace

// The general inversion is switched off because this filter has its own: GetWhere reads Value and
// writes either the condition or its NOT form.
TFltUnDefExist::TFltUnDefExist(QObject* Owner) : TFltExist(Owner) { CanInvert = false; }

// The source of financing of the invoice added last, shared by all lists of the process and 0
// until the first one is stored. AfterEditForm writes it and CheckAction offers it to the next new
// invoice.
int& TGridBilCustom::LastSrcFin() {
  static int value = 0;
  return value;
}

// The order of the steps matters in places: the database filter is made before
// CreateStandardFilters fills it, the queries get their database before the schema checks, and the
// buttons exist before report points are bound to them.
TGridBilCustom::TGridBilCustom(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBilCustom"));
  setWindowTitle(QStringLiteral("Счета"));
  EnsureDBFlt(this)->Title = QStringLiteral("Фильтр по счетам");

  PMAdd = new QMenu(this);
  PMAdd->setObjectName(QStringLiteral("PMAdd"));
  nAddOut = PMAdd->addAction(QStringLiteral("Исходящий"));
  nAddOut->setObjectName(QStringLiteral("nAddOut"));
  nAddOut->setProperty("tag", 0);
  nAddIn = PMAdd->addAction(QStringLiteral("Входящий"));
  nAddIn->setObjectName(QStringLiteral("nAddIn"));
  nAddIn->setProperty("tag", 1);
  // The menu is the second half of adding an invoice: CheckAction pops it up when the direction is
  // unknown, and the chosen item starts the add again with 0 for outgoing or 1 for incoming.
  connect(nAddOut, &QAction::triggered, this, [this] { AddWithDirection(0); });
  connect(nAddIn, &QAction::triggered, this, [this] { AddWithDirection(1); });

  FTemp = std::make_unique<TAmbQuery>();
  QTemp = FTemp.get();
  QTemp->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // Both queries normally run finished texts without parameters. The methods that do need
  // parameters switch the check on for one statement, and ExecWithParams switches it off again.
  QTemp->SetParamCheck(false);
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("bill");
  KeyFields = QStringLiteral("KeyBill");
  DefaultOrder = QStringLiteral("Bil.DateReg,Bil.NumReg,Bil.NumRec,Bil.DateRec");
  SetStoreColumns(true);
  // Looked up once per window. FillTempTable uses it both for the columns FixSrc and FixStr and
  // for the joins behind them, and StornoCurrentBill records a correction only when it is set.
  HasBillFix = ::TableExists(QStringLiteral("AmbBillFix"));
  HasTaxPay = Has("TaxPaySum") && Has("TaxPayRate");
  // The section may be unavailable and raise EAmbError. The window still opens then, with
  // RecordActionSet() as its rights.
  try {
    SetRights(BilSection()->BillRights);
  } catch (const EAmbError&) {
    SetRights(RecordActionSet());
  }
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actRefresh, actSort}));
  EditFormClass = TFormClass::Of<TFormBill>();
  CreateStandardFilters();

  // Totals under the grid.
  PTotal = new QWidget(this);
  PTotal->setObjectName(QStringLiteral("PTotal"));
  auto* row = new QHBoxLayout(PTotal);
  row->setContentsMargins(4, 2, 4, 2);
  EShowCount = TotalLabel(PTotal, row, "EShowCount", "Кол-во");
  EShowCount->setMinimumWidth(50);
  ESumPrc = TotalLabel(PTotal, row, "ESumPrc", "Сумма");
  ESumPay = TotalLabel(PTotal, row, "ESumPay", "Оплачено");
  ESumStr = TotalLabel(PTotal, row, "ESumStr", "Сторнировано");
  ESumRest = TotalLabel(PTotal, row, "ESumRest", "Остаток");
  ESumTax = TotalLabel(PTotal, row, "ESumTax", "НДС");
  row->addStretch(1);
  if (layout()) layout()->addWidget(PTotal);

  // The invoice prints and the Excel reports of the invoices.
  if (nPrints) {
    nPrints->addSeparator();
    // Senders that are not report items are ignored. AskCopies is set anew on each click, before
    // the command starts, and PrintCurrent hands it to the print functions.
    const TNotifyEvent click = [this](QObject* Sender) {
      auto* item = dynamic_cast<TRepMenuItem*>(Sender);
      if (!item) return;
      AskCopies = true;
      RunCommand([this, item] { PrintByName(item->ReportName, item->Kind); });
    };
    // The numbers are the kinds that PrintByName tells apart: 1 prints the current invoice, 2
    // previews it, 3 prints the marked ones, 4 prints from the current row to the end, 5 prints
    // the whole list and 6 opens the report's settings.
    RepCfgList().AddMenuItems(nPrints, QStringLiteral("SchFac,SFShort,PltTreb,PltTrebA,PltTrebPor,Schet,SchetPP,ActVR"), click,
                              {1, 2, 3, 4, 5, 6});
    RepCfgList().AddMenuItems(nPrints, QStringLiteral("ActWS"), click, {1, 2, 6});
    // The certificate follows "Печать выделенного фрагмента".
    if (QAction* sprav = AddSprav0504833Menu(this, {1, 2, 6, 7})) {
      // The action is put before the item that follows nPrintSel. If nPrintSel is missing or last,
      // the null position makes Qt append it at the end of the menu.
      const QList<QAction*> items = nPrints->actions();
      const int at = items.indexOf(nPrintSel);
      nPrints->insertAction(at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr, sprav);
    }
    nMultiReport = nPrints->addAction(QStringLiteral("Мульти-отчет"));
    nMultiReport->setObjectName(QStringLiteral("nMultiReport"));
    nMultiReport->setToolTip(QStringLiteral("Мульти Excel отчет"));
  }
  // The files that leave the building and the log of the sent ones; the exports take bills of
  // the list, so with none listed they wait.
  DbfCodePage = &TTextCodec::Win1251();
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nExportDbf = AddMenuItem(nUtils, "nExportDbf", QStringLiteral("Экспорт отмеченных в DBF"), 2000);
  connect(nExportDbf, &QAction::triggered, this, [this] {
    RunCommand([this] {
      TDataSet* rows = GetDataSet();
      if (!rows || !rows->Active() || rows->IsEmpty()) return;
      // With rows marked, these are exported; with none marked, the current invoice alone. The
      // check above guarantees that there is a current row to read.
      QList<int> keys = Grid->SelectedRows().Count() > 0 ? MarkedRowKeys(Grid, rows, QStringLiteral("KeyBill"))
                                                         : QList<int>{rows->FieldByName(QStringLiteral("KeyBill"))->AsInteger()};
      ExportBillsToDbfAndTell(keys, *DbfCodePage);
    });
  });
  nExportGisGmp = AddMenuItem(nUtils, "nExportGisGmp", QStringLiteral("Экспорт в файл ГИС ГМП"), 2000);
  connect(nExportGisGmp, &QAction::triggered, this, [this] { RunCommand([this] { ExportGisGmpFile(Grid, GetDataSet(), false); }); });
  nGisGmpRegister = AddMenuItem(nUtils, "nGisGmpRegister", QStringLiteral("СФ, отправленные в ГИС ГМП"), 0);
  connect(nGisGmpRegister, &QAction::triggered, this, [this] { RunCommand([] { ShowGisGmpRegister(); }); });

  BtnReport = new QAction(QStringLiteral("Отчет"), this);
  BtnReport->setObjectName(QStringLiteral("BtnReport"));
  BtnReport->setToolTip(QStringLiteral("Excel отчет"));
  ButtonBar->insertAction(nullptr, BtnReport);
  if (BtnSort) {
    // After "Сортировка".
    const QList<QAction*> actions = ButtonBar->actions();
    const int at = actions.indexOf(BtnSort);
    // BtnReport was appended first, so when BtnSort was the last button the item after it is
    // BtnReport itself. After the removal that position is no longer in the bar, and Qt then
    // appends, which is again right after BtnSort.
    if (at >= 0 && at + 1 < actions.size()) {
      ButtonBar->removeAction(BtnReport);
      ButtonBar->insertAction(actions.at(at + 1), BtnReport);
    }
  }
  // Supplies the report with the row that is current when it is called: the invoice is read into
  // DataRec by its key, and DataRec becomes the record of the first parameter. The names of the
  // head and the chief accountant are set where the point has such parameters and a workplace is
  // known. Because the key is taken at call time, RunMultiReport can step from row to row with the
  // same function.
  const auto params = [this](TXLPointControlItem*, TXLPointParamData& Params) {
    const int key = CurrentKey().ToInt();
    // A key of 0 or less means there is no invoice to read, and DataRec is passed on as it is.
    if (DataRec && key > 0) {
      SetInt(DataRec, QStringLiteral("KeyBill"), key);
      if (TTableRec* rec = DataTableRec()) rec->Read();
    }
    if (Params.Count() > 0) Params.Param(0)->Record = DataRec;
    if (TCustomArm* arm = CurrentArm()) {
      if (TXLPointParamItem* p = Params.FindParam(QStringLiteral("Руководитель"))) p->Value = Variant(arm->HeadName);
      if (TXLPointParamItem* p = Params.FindParam(QStringLiteral("Бухгалтер"))) p->Value = Variant(arm->ChiefAccName);
    }
  };
  // Both buttons depend on the report point. Where it is not registered they are hidden, and the
  // destructor makes the same test before it unbinds them.
  if (XLReportPoints()->FindPoint(QStringLiteral("BillPoint"))) {
    XLReportPoints()->BindControl(QStringLiteral("BillPoint"), BtnReport, params,
                                  [](TXLPointControlItem* B) { B->MakeReport(1, QString()); });
    if (nMultiReport)
      XLReportPoints()->BindControl(QStringLiteral("BillPoint"), nMultiReport, params,
                                    [this](TXLPointControlItem* B) { RunMultiReport(B); });
  } else {
    BtnReport->setVisible(false);
    if (nMultiReport) nMultiReport->setVisible(false);
  }
  nBilsChg = AddMenuItem(nActions, "nBilsChg", QStringLiteral("Изменение счетов-фактур"), 0);
  connect(nBilsChg, &QAction::triggered, this, [this] { RunCommand([this] { ChangeMarkedBills(); }); });
  nRenumber = AddMenuItem(nActions, "nRenumber", QStringLiteral("Перенумерация документов"), 0);
  connect(nRenumber, &QAction::triggered, this, [this] { RunCommand([this] { RenumberMarkedBills(); }); });
  nStorno = AddMenuItem(nActions, "nStorno", QStringLiteral("Сторно"), 0);
  connect(nStorno, &QAction::triggered, this, [this] { RunCommand([this] { StornoCurrentBill(); }); });
  nBilCorSet = AddMenuItem(nActions, "nBilCorSet", QStringLiteral("Поиск/добавление корреспондентов"), 0);
  connect(nBilCorSet, &QAction::triggered, this, [this] { RunCommand([this] { SetRealCorrespondent(); }); });
  // The document numbers are texts, so without this they would stand at the left and numbers of
  // different length would not line up. Reg is the reverse case: a number column shown as text by
  // SetupFields.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (!Column) return;
    const QString name = Column->FieldName();
    for (const char* n : {"NumReg", "NumTrb", "NumRec"})
      if (name.compare(QString::fromLatin1(n), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
    if (name.compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  // Called after the last menu item and button has been added, so that it finds them all.
  CollectActions();
  resize(1000, 520);
}

// The functions bound to the report point hold this window's pointer, so they must be released
// before the window is gone. nMultiReport is null when the window has no print menu.
TGridBilCustom::~TGridBilCustom() {
  if (XLReportPoints()->FindPoint(QStringLiteral("BillPoint"))) {
    XLReportPoints()->UnbindControl(QStringLiteral("BillPoint"), BtnReport);
    if (nMultiReport) XLReportPoints()->UnbindControl(QStringLiteral("BillPoint"), nMultiReport);
  }
}

// Tells whether the invoice record has the column, asking a fresh TBilRec once per database and
// column and remembering the answer for the life of the process. A column added to the table while
// the program runs is therefore not noticed until a restart.
bool TGridBilCustom::Has(const char* Column) {
  static QHash<QString, bool> cache;
  const QString key = CurrentDatabaseName() + QStringLiteral("|bill.") + QString::fromLatin1(Column);
  auto it = cache.find(key);
  if (it == cache.end()) {
    TBilRec rec(CurrentDatabaseName());
    it = cache.insert(key, rec.FindField(QString::fromLatin1(Column)) != nullptr);
  }
  return *it;
}

// Owner is not used: the record is made on its own, for the current database.
TFldsRec* TGridBilCustom::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBilRec(CurrentDatabaseName());
}

// ---- filters ----

void TGridBilCustom::CreateStandardFilters() {
  // The cast relies on EnsureDBFlt having been called, which the constructor does first.
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltBilFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  // Direction and place are closed to the user by default; whoever opens the list sets them. When
  // the direction is made editable, IsDirectionUserEditable turns true and CheckAction has to ask
  // for it on adding.
  FltBilFlgDir->SetUsrEdit(false);
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  FltBilPlace->SetUsrEdit(false);
  FltCou = AddCouFilter(flt, QStringLiteral("Bil.Reg"));
  auto* undef = new TFltUnDefExist(flt);
  undef->setObjectName(QStringLiteral("FltUnDef"));
  undef->SetTitle(QStringLiteral("Неопределённые корреспонденты"));
  undef->SetFilter(flt);
  // The present number of fields is the next free index, so this filter stands last, after the
  // direction, place and Reg filters.
  undef->SetIndex(FltFieldCount(flt, nullptr));
  FltUnDef = undef;
}

// Gives 0 for outgoing, 1 for incoming and -1 when the filter is off, which callers must tell
// apart from 0.
int TGridBilCustom::GetDirectionFilter() {
  if (FltBilFlgDir && FltBilFlgDir->GetIsOn()) return FltBilFlgDir->Value.ToInt();
  return -1;
}

bool TGridBilCustom::IsDirectionUserEditable() { return FltBilFlgDir && FltBilFlgDir->UsrEdit; }

// A result of 0 lets CheckAction go on to the master's budget and then to the selection window.
int TGridBilCustom::GetDefaultBudCode() { return CurrentBudCode(); }

// Joins three parts with AND: the placeholder correspondents, the base class's filters and the Reg
// condition. The text names the alias Bil, so it fits the table from GetBillFrom; FillTempTable
// applies it to the bills while copying, and the select over the temporary table does not repeat
// it.
void TGridBilCustom::GetWhere(QString& Text) {
  QString base;
  TGridTools::GetWhere(base);
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Bil.Reg"));
  Text.clear();
  if (FltUnDef && FltUnDef->GetIsOn()) {
    int firm = 0, flat = 0;
    try {
      firm = BilCorSection()->FirmCode();
      flat = BilCorSection()->FlatCode();
    } catch (const EAmbError&) {
    }
    // Direction 0 looks at the payer's pair of fields, while 1 or no direction looks at the
    // recipient's. With firm code 5, flat code 7 and direction 0 the text becomes ((Bil.SprPay=1
    // AND Bil.CodePay=5) OR (Bil.SprPay=2 AND Bil.CodePay=7)).
    const bool pay = GetDirectionFilter() == 0;
    const QString spr = pay ? QStringLiteral("Bil.SprPay") : QStringLiteral("Bil.SprRec");
    const QString code = pay ? QStringLiteral("Bil.CodePay") : QStringLiteral("Bil.CodeRec");
    QString undef = QStringLiteral("((") + spr + QStringLiteral("=1 AND ") + code + QLatin1Char('=') + N(firm) + QStringLiteral(") OR (") +
                    spr + QStringLiteral("=2 AND ") + code + QLatin1Char('=') + N(flat) + QStringLiteral("))");
    // The filter has two settings: a true Value lists the placeholder correspondents, a false one
    // lists the others.
    if (!FltUnDef->Value) undef = QStringLiteral("(NOT (") + undef + QStringLiteral("))");
    Text = undef;
  }
  if (!base.trimmed().isEmpty()) AppendAndCond(Text, base);
  if (!cou.trimmed().isEmpty()) AppendAndCond(Text, cou);
}

// ---- the list query ----

void TGridBilCustom::GetColumns(QStringList& List) {
  // An entry holds the title, the field and the width, parted by semicolons. The fields have to be
  // present in the text from GetBillSelectList, so the optional ones are tested there in the same
  // way; a column added here alone would have nothing to show.
  List << QStringLiteral("Напр;FlgDirName;5;v") << QStringLiteral("Дата рег;Bil.DateReg;10") << QStringLiteral("Рег.№;Bil.NumReg;10")
       << QStringLiteral("№ счета;Bil.NumTrb;10") << QStringLiteral("От;Bil.DateTrb;10") << QStringLiteral("Корреспондент;CorName;30")
       << QStringLiteral("Сумма;Bil.SumPrc;12") << QStringLiteral("Оплачено;Bil.SumPay;12") << QStringLiteral("Остаток;Bil.SumRest;12")
       << QStringLiteral("Тип;TypeName;15") << QStringLiteral("Сторно;Bil.SumStr;12") << QStringLiteral("Комментарий;Bil.Comm;20")
       << QStringLiteral("Месяц;Bil.PMonth;6") << QStringLiteral("Год;Bil.PYear;5") << QStringLiteral("Место;Bil.Place;8")
       << QStringLiteral("Приказ;Bil.NumRec;10") << QStringLiteral("Отгрузка;Bil.DateRec;12") << QStringLiteral("НДС;Bil.SumTax;12");
  TBilCustomSection* section = nullptr;
  try {
    section = BilSection();
  } catch (const EAmbError&) {
  }
  // BilSection may have failed above. The null test then leaves out the optional columns instead
  // of the whole list.
  if (section && section->HasPltNumDate())
    List << QStringLiteral("№ пл.-расч.док-та;Bil.PltNum;10") << QStringLiteral("Дата пл.-расч.док-та;Bil.PltDate;10");
  if (section && section->HasCodVidOper()) List << QStringLiteral("Код вида операции;Bil.CodVidOper;10");
  List << QStringLiteral("Код бюдж.класс.;Bil.BClasCode;20") << QStringLiteral("Ист.фин.;Bil.SrcFin;10");
  if (Has("Packet")) List << QStringLiteral("Пакет;Packet;10");
  List << QStringLiteral("№ дог.;NumDem;10") << QStringLiteral("Дата дог.;DateDem;10") << QStringLiteral("Дебет;Deb;10")
       << QStringLiteral("Кредит;Cre;10") << QStringLiteral("ЦОУ;Bil.Reg;12");
  if (::TableExists(QStringLiteral("AmbNotice"))) List << QStringLiteral("Извещения;Bil.NoticeExist;10");
}

// Names the columns of the temporary table, not of bill, although both go by the alias Bil. That
// is why CodVidOper and NoticeExist can be named here without a test: TempTableColumns declares
// them in any case.
void TGridBilCustom::GetBillSelectList(QString& Text) {
  Text = QStringLiteral("Bil.KeyBill,Bil.FlgDir,") + BilDirTextSql(QStringLiteral("Bil.FlgDir")) + QStringLiteral(" FlgDirName,") +
         QStringLiteral("Bil.DateReg,Bil.NumReg,Bil.DateTrb,Bil.NumTrb,Bil.DateRec,Bil.NumRec,Bil.CorName,") +
         QStringLiteral("Bil.CodePay,Bil.SprPay,Bil.CodeRec,Bil.SprRec,Bil.SumTax,Bil.Comm,Bil.PMonth,Bil.PYear,Bil.Place,") +
         QStringLiteral("Bil.SumPrc,Bil.SumPay,Bil.SumRest,Bil.TaxPaySum,Bil.SumStr,Bil.NumDem,Bil.DateDem,") +
         QStringLiteral("Bil.FixSrc,Bil.FixStr,Bil.BilStr,Bil.SumPrcOrig,Bil.SumPayOrig,Bil.SumStrOrig,Bil.TypeName,") +
         QStringLiteral("Bil.BClasCode,Bil.SrcFin");
  if (Has("Packet")) Text += QStringLiteral(",Bil.Packet");
  Text += QStringLiteral(",Bil.Deb,Bil.Cre,Bil.Reg,Bil.NoticeExist,Bil.CodVidOper");
  TBilCustomSection* section = nullptr;
  try {
    section = BilSection();
  } catch (const EAmbError&) {
  }
  if (section && section->HasPltNumDate()) Text += QStringLiteral(",Bil.PltNum,Bil.PltDate");
}

// The temporary table and the real one take the same alias, so field names such as Bil.DateReg fit
// both the filling statement and the list with its sort order.
void TGridBilCustom::GetTempFrom(QString& Text) { Text = kTemp + QStringLiteral(" Bil"); }
void TGridBilCustom::GetBillFrom(QString& Text) { Text = QStringLiteral("bill bil"); }
void TGridBilCustom::AddExtraColumns(QStringList& Sql) { (void)Sql; }
void TGridBilCustom::GetExtraSelect(QString& Text) { Text.clear(); }

// The list's select has no filter of its own, since the temporary table already holds just the
// filtered rows; GetExtraSelect may narrow it further. The text can run only after FillTempTable
// has created the table, which Reopen sees to.
void TGridBilCustom::BuildQuery() {
  TGridTools::BuildQuery();
  QString select, from, extra, order;
  GetBillSelectList(select);
  GetTempFrom(from);
  QStringList sql{QStringLiteral("SELECT"), select, QStringLiteral("FROM"), from};
  AddExtraColumns(sql);
  GetExtraSelect(extra);
  if (!extra.trimmed().isEmpty()) sql << QStringLiteral("WHERE ") + extra;
  GetOrderByClause(order);
  sql << order;
  // Replaces the text that the base class left in qSelect.
  qSelect->SQL().Assign(sql);
}

// Declares all columns that FillTempTable may insert, including those that depend on the database;
// the ones it leaves out stay null. A column added to the insert must be added here too. If the
// reference reports no size, names get 255 characters and account paths 30.
QStringList TGridBilCustom::TempTableColumns() {
  const int nameSize = AllRefNameSize() > 0 ? AllRefNameSize() : 255;
  const int accSize = AccPathSize() > 0 ? AccPathSize() : 30;
  const QString name = QStringLiteral("VARCHAR(") + QString::number(nameSize) + QLatin1Char(')');
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(accSize) + QLatin1Char(')');
  QStringList cols{QStringLiteral("FlgDir SMALLINT"),       QStringLiteral("DateReg TIMESTAMP(0)"), QStringLiteral("NumReg VARCHAR(30)"),
                   QStringLiteral("DateTrb TIMESTAMP(0)"),  QStringLiteral("NumTrb VARCHAR(30)"),   QStringLiteral("DateRec TIMESTAMP(0)"),
                   QStringLiteral("NumRec VARCHAR(30)"),    QStringLiteral("CorName ") + name,      QStringLiteral("CodePay INT"),
                   QStringLiteral("SprPay SMALLINT"),       QStringLiteral("CodeRec INT"),          QStringLiteral("SprRec SMALLINT"),
                   QStringLiteral("CorPayName ") + name,    QStringLiteral("TypeName VARCHAR(100)"),
                   QStringLiteral("SumPrc NUMERIC(19,4)"),  QStringLiteral("SumPay NUMERIC(19,4)"), QStringLiteral("SumRest NUMERIC(19,4)"),
                   QStringLiteral("SumStr NUMERIC(19,4)"),  QStringLiteral("TaxPaySum NUMERIC(19,4)"),
                   QStringLiteral("SumAll NUMERIC(19,4)"),  QStringLiteral("SumPrcOrig NUMERIC(19,4)"),
                   QStringLiteral("SumPayOrig NUMERIC(19,4)"), QStringLiteral("SumStrOrig NUMERIC(19,4)"),
                   QStringLiteral("SumTax NUMERIC(19,4)"),  QStringLiteral("Place VARCHAR(10)"),    QStringLiteral("Comm VARCHAR(255)"),
                   QStringLiteral("keygroup INT"),          QStringLiteral("KeyBill INT"),          QStringLiteral("PMonth INT"),
                   QStringLiteral("PYear INT"),             QStringLiteral("NumDem VARCHAR(30)"),   QStringLiteral("DateDem TIMESTAMP(3)"),
                   QStringLiteral("FixSrc INT"),            QStringLiteral("FixStr INT"),           QStringLiteral("Reg SMALLINT"),
                   QStringLiteral("NoticeExist VARCHAR(1)"), QStringLiteral("BuhCode INT"),         QStringLiteral("Deb ") + acc,
                   QStringLiteral("Cre ") + acc,            QStringLiteral("PltNum VARCHAR(70)"),   QStringLiteral("PltDate TIMESTAMP(0)"),
                   QStringLiteral("CodVidOper VARCHAR(2)"), QStringLiteral("BClasCode VARCHAR(30)"), QStringLiteral("SrcFin INT"),
                   QStringLiteral("Packet VARCHAR(10)"),    QStringLiteral("BilStr INT")};
  return cols;
}

// Creates the temporary table and fills it in one INSERT. The inner select q reads the filtered
// bills, the LATERAL steps settle the sums of reversed groups, and the outer select writes the
// result. Columns and expressions are collected in parallel lists, so that a column missing from
// the database can be replaced by a constant or left out in one place.
void TGridBilCustom::FillTempTable() {
  TBilCustomSection* section = nullptr;
  try {
    section = BilSection();
  } catch (const EAmbError&) {
  }
  const bool corNames = section && section->HasCorNames();
  const bool pltNumDate = section && section->HasPltNumDate();
  const bool codVidOper = section ? section->HasCodVidOper() : Has("CodVidOper");
  const bool notices = ::TableExists(QStringLiteral("AmbNotice"));
  const QString t = kTemp;
  // The filter is fetched before the expressions are built, because its text decides how the
  // correspondent's name is looked up.
  QString where, from;
  GetWhereClause(where);
  GetBillFrom(from);
  const QString tax = HasTaxPay ? QStringLiteral("COALESCE(Bil.TaxPaySum,0)") : QStringLiteral("0");

  QStringList cols, exprs;
  const auto add = [&](const QString& Col, const QString& Expr) {
    cols << Col;
    exprs << Expr;
  };
  add(QStringLiteral("FlgDir"), QStringLiteral("Bil.FlgDir"));
  add(QStringLiteral("DateReg"), QStringLiteral("Bil.DateReg"));
  // Numbers are set to the right in 30 characters, the width of the column in TempTableColumns. A
  // reader that shows the number elsewhere has to trim it, as RunMultiReport does.
  add(QStringLiteral("NumReg"), SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 30));
  add(QStringLiteral("DateTrb"), QStringLiteral("Bil.DateTrb"));
  add(QStringLiteral("NumTrb"), SqlRightAlignExpr(QStringLiteral("Bil.NumTrb"), 30));
  add(QStringLiteral("DateRec"), QStringLiteral("Bil.DateRec"));
  add(QStringLiteral("NumRec"), SqlRightAlignExpr(QStringLiteral("Bil.NumRec"), 30));
  // The correspondents' names come from a view that is costly per row: the joins of both
  // sides only where the filter names them, else one look-up of the side shown.
  const bool corJoins = where.contains(QStringLiteral("CorPay."), Qt::CaseInsensitive) ||
                        where.contains(QStringLiteral("CorRec."), Qt::CaseInsensitive);
  // A scalar sub-select may return one row at most, or the whole INSERT fails; LIMIT 1 ensures
  // that even where the view holds a code twice. Direction 1 takes the recipient's side, all
  // others the payer's.
  add(QStringLiteral("CorName"),
      corJoins ? BilCorNameSql(QStringLiteral("Bil.FlgDir"))
               : QStringLiteral("(SELECT CorX.Name FROM AllRef CorX WHERE CorX.CodeSpr=CASE Bil.FlgDir WHEN 1 THEN Bil.SprRec ELSE Bil.SprPay END"
                                " AND CorX.Code=CASE Bil.FlgDir WHEN 1 THEN Bil.CodeRec ELSE Bil.CodePay END LIMIT 1)"));
  add(QStringLiteral("CodePay"), QStringLiteral("Bil.CodePay"));
  add(QStringLiteral("SprPay"), QStringLiteral("Bil.SprPay"));
  add(QStringLiteral("CodeRec"), QStringLiteral("Bil.CodeRec"));
  add(QStringLiteral("SprRec"), QStringLiteral("Bil.SprRec"));
  add(QStringLiteral("CorPayName"), corNames ? QStringLiteral("Bil.CorPayName") : QStringLiteral("''"));
  add(QStringLiteral("TypeName"), QStringLiteral("Typ.Name"));
  add(QStringLiteral("SumPrc"), QStringLiteral("COALESCE(Bil.SumPrc,0)"));
  add(QStringLiteral("SumPay"), QStringLiteral("COALESCE(Bil.SumPay,0)"));
  // A placeholder that keeps the column in the list; the real rest is worked out in the outer
  // select from the settled sums.
  add(QStringLiteral("SumRest"), QStringLiteral("0"));
  add(QStringLiteral("SumStr"), QStringLiteral("COALESCE(Bil.SumStr,0)"));
  add(QStringLiteral("TaxPaySum"), tax);
  add(QStringLiteral("SumAll"), QStringLiteral("COALESCE(Bil.SumPrc,0)+") + tax);
  // The three Orig columns keep the stored values, nulls included, while SumPay and SumStr beside
  // them are altered for reversed groups.
  add(QStringLiteral("SumPrcOrig"), QStringLiteral("Bil.SumPrc"));
  add(QStringLiteral("SumPayOrig"), QStringLiteral("Bil.SumPay"));
  add(QStringLiteral("SumStrOrig"), QStringLiteral("Bil.SumStr"));
  add(QStringLiteral("Place"), QStringLiteral("Bil.Place"));
  add(QStringLiteral("Comm"), QStringLiteral("Bil.Comm"));
  add(QStringLiteral("keygroup"), QStringLiteral("Bil.keygroup"));
  add(QStringLiteral("KeyBill"), QStringLiteral("Bil.KeyBill"));
  add(QStringLiteral("PMonth"), QStringLiteral("Bil.PMonth"));
  add(QStringLiteral("PYear"), QStringLiteral("Bil.PYear"));
  add(QStringLiteral("NumDem"), SqlRightAlignExpr(QStringLiteral("Bil.NumDem"), 30));
  add(QStringLiteral("DateDem"), QStringLiteral("Bil.DateDem"));
  // FixSrc, FixStr and BilStr tie the row to corrections and reversals. CheckAction reads them
  // from the list's row and turns a change or a delete into a view when one of them is not zero,
  // so they must stay in the select list.
  add(QStringLiteral("FixSrc"), HasBillFix ? QStringLiteral("FixSrc.SrcBill") : QStringLiteral("0"));
  add(QStringLiteral("FixStr"), HasBillFix ? QStringLiteral("FixStr.StrBill") : QStringLiteral("0"));
  add(QStringLiteral("Reg"), QStringLiteral("Bil.Reg"));
  if (pltNumDate) {
    add(QStringLiteral("PltNum"), QStringLiteral("Bil.PltNum"));
    add(QStringLiteral("PltDate"), QStringLiteral("Bil.PltDate"));
  }
  // Where the column is not in use the rows start with '01', and the UPDATE below sets '02' for
  // the places listed in FltPlaceBillAvans.
  add(QStringLiteral("CodVidOper"), codVidOper ? QStringLiteral("Bil.CodVidOper") : QStringLiteral("'01'"));
  add(QStringLiteral("BClasCode"), QStringLiteral("Bil.BClasCode"));
  add(QStringLiteral("SrcFin"), QStringLiteral("Bil.SrcFin"));
  if (Has("Packet")) add(QStringLiteral("Packet"), QStringLiteral("Bil.Packet"));
  add(QStringLiteral("BilStr"), QStringLiteral("BilStr.KeyBill"));
  // Taxes and the first entry (the invoice's own, else its blocks', else its taxes') are taken
  // while the rows are written: updating every row afterwards rewrites the whole table.
  add(QStringLiteral("SumTax"), QStringLiteral("(SELECT SUM(Lst.SumAll) FROM listtax Lst WHERE Lst.KeyBill=Bil.KeyBill)"));
  add(QStringLiteral("BuhCode"),
      QStringLiteral("COALESCE((SELECT MIN(Buh.KeyProv) FROM BUHPROV Buh WHERE Buh.Doc_Id=Bil.KeyBill AND Buh.Table_Id='bill'),"
                     "(SELECT MIN(Buh.KeyProv) FROM listblc Blc JOIN BUHPROV Buh ON Buh.Doc_Id=Blc.keyBlc AND Buh.Table_Id='listblc'"
                     " WHERE Blc.KeyBill=Bil.KeyBill),"
                     "(SELECT MIN(Buh.KeyProv) FROM listtax Lst JOIN BUHPROV Buh ON Buh.Doc_Id=Lst.keylst AND Buh.Table_Id='listtax'"
                     " WHERE Lst.keybill=Bil.KeyBill))"));

  // The sums of a group are settled while the rows are written. A reversed group: its invoices
  // show nothing paid and no rest; the reversing invoice (its group key is its predecessor's)
  // loses its reversed sum (integer division, as it always was). An invoice of its own group
  // left unreversed shows its rest, or its overpayment as paid in full.
  QStringList aliased, outer;
  // Builds the inner and the outer list in the order of cols, since INSERT matches values to
  // columns by position. Most columns pass through from q; SumPay, SumRest, SumStr and keygroup
  // take their settled values.
  for (int i = 0; i < cols.size(); ++i) {
    aliased << exprs.at(i) + QStringLiteral(" AS ") + cols.at(i);
    const QString& c = cols.at(i);
    // Invoice 100 in its own group, for 1000 with 400 paid and nothing reversed, keeps 400 as paid
    // and gets a rest of 600. With 1200 paid it shows 1000 paid and a rest of 0. Reversed by 1000
    // with group key 100, it has 100/100=1, so it keeps the reversed sum and shows 0 paid and 0
    // rest. The reversing invoice 150 with group key 100 has 100/150=0, so its reversed sum
    // becomes 0; as its key differs from its group, its rest is 0 too.
    if (c == QLatin1String("SumPay"))
      outer << QStringLiteral("CASE WHEN UnrevX.Unrev AND ABS(q.SumPrc)<ABS(SumX.Pay) THEN q.SumPrc ELSE SumX.Pay END");
    else if (c == QLatin1String("SumRest"))
      outer << QStringLiteral("CASE WHEN UnrevX.Unrev AND ABS(q.SumPrc)>ABS(SumX.Pay) THEN q.SumPrc-SumX.Pay ELSE 0 END");
    else if (c == QLatin1String("SumStr"))
      outer << QStringLiteral("SumX.Str");
    else if (c == QLatin1String("keygroup"))
      outer << QStringLiteral("GrpX.Grp");
    else
      outer << QStringLiteral("q.") + c;
  }
  QString insertCols = cols.join(QLatin1Char(','));
  // The name and its expression are appended to both lists together, ahead of Deb and Cre, which
  // the statement below puts last on both sides. Without the notices table the column stays null.
  if (notices) {
    insertCols += QStringLiteral(",NoticeExist");
    outer << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM AmbNotice Doc WHERE Doc.Doc_Id=q.KeyBill AND Doc.Table_Id='bill') THEN '*' END");
  }
  // The first entry's accounts come from the outer join on the key found inside.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + t + QLatin1Char('(') + TempTableColumns().join(QLatin1Char(',')) +
                      QStringLiteral(");"),
                  QStringLiteral("INSERT INTO ") + t + QLatin1Char('(') + insertCols + QStringLiteral(",Deb,Cre)"),
                  QStringLiteral("SELECT ") + outer.join(QLatin1Char(',')) + QStringLiteral(",Buh.Deb,Buh.Cre FROM ("),
                  QStringLiteral("SELECT ") + aliased.join(QLatin1Char(',')), QStringLiteral("FROM ") + from,
                  corJoins ? CorPayRecJoinsSql(QStringLiteral("Bil.")) : QString(),
                  QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code = Bil.CodeType"),
                  QStringLiteral("LEFT OUTER JOIN bill BilStr ON BilStr.keygroup=Bil.KeyBill AND BilStr.keygroup<>BilStr.KeyBill")};
  // These aliases are named by the FixSrc and FixStr expressions under the same condition;
  // changing one side alone would leave an unknown alias in the statement.
  if (HasBillFix)
    sql << QStringLiteral("LEFT OUTER JOIN AmbBillFix FixSrc ON FixSrc.SrcBill=Bil.KeyBill")
        << QStringLiteral("LEFT OUTER JOIN AmbBillFix FixStr ON FixStr.StrBill=Bil.KeyBill");
  // OFFSET 0 keeps the inner select whole, so the first entry is looked up once per row.
  sql << where
      << QStringLiteral("OFFSET 0) q"
                        " CROSS JOIN LATERAL (SELECT ROUND(ABS(q.SumStr),2)>0.009 AS Rev,"
                        " CASE WHEN COALESCE(q.keygroup,0)=0 THEN q.KeyBill ELSE q.keygroup END AS Grp) GrpX"
                        " CROSS JOIN LATERAL (SELECT CASE WHEN GrpX.Rev THEN q.SumStr*(COALESCE(q.keygroup,0)/q.KeyBill) ELSE q.SumStr END AS Str,"
                        " CASE WHEN GrpX.Rev THEN 0 ELSE q.SumPay END AS Pay) SumX"
                        " CROSS JOIN LATERAL (SELECT ROUND(ABS(SumX.Str),2)<0.01 AND q.KeyBill=GrpX.Grp AS Unrev) UnrevX"
                        " LEFT OUTER JOIN BUHPROV Buh ON Buh.KeyProv=q.BuhCode;");
  // Runs after the INSERT, because it corrects the '01' written there. It is skipped where the
  // invoices carry their own code.
  if (!codVidOper && section && !section->FltPlaceBillAvans.trimmed().isEmpty())
    sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CodVidOper='02' WHERE ") +
               PlaceListCondition(QStringLiteral("place"), section->FltPlaceBillAvans) + QLatin1Char(';');
  // An invoice of direction 0 that stores the payer's name itself shows that name instead of the
  // one from the reference; an empty name leaves the reference's in place.
  if (corNames)
    sql << QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CorName=CorPayName WHERE FlgDir=0 AND COALESCE(CorPayName,'')<>'';");
  QTemp->Close();
  // A temporary table belongs to the session that made it, so QTemp has to work on the same
  // database as qSelect, which reads the table next.
  QTemp->SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(QTemp, false, sql);
  // The last chance to alter the rows: the table is filled, while the list and the totals have not
  // been read yet.
  AfterFillTemp();
}

// Fills the table, opens the list over it, then reads the totals and drops it. Opening earlier
// would find no table, and reading the totals earlier would drop it before the list could read it.
void TGridBilCustom::Reopen() {
  try {
    FillTempTable();
    TGridTools::Reopen();
    ReadTotals();
  } catch (...) {
    // The table may be left over from any of the three steps. An error of the clean-up itself is
    // swallowed, so that the caller gets the first error, which tells the real cause.
    try {
      DropTemp();
    } catch (...) {
    }
    throw;
  }
  ShowSums();
}

// Sums the same settled rows that the list shows, so the totals follow the reversal rules of
// FillTempTable. The fields are read by position and must keep the order of the select. For an
// empty list the count is 0 and the sums come back null.
void TGridBilCustom::ReadTotals() {
  QTemp->Close();
  RunQueryLines(QTemp, true,
                {QStringLiteral("SELECT COUNT(*),SUM(SumPrc),SUM(SumPay),SUM(SumStr),SUM(SumRest),SUM(SumTax) FROM ") + kTemp});
  TotalCount = QTemp->Fields(0)->AsInteger();
  TotalSumPrc = QTemp->Fields(1)->AsCurrency();
  TotalSumPay = QTemp->Fields(2)->AsCurrency();
  TotalSumStr = QTemp->Fields(3)->AsCurrency();
  TotalSumRest = QTemp->Fields(4)->AsCurrency();
  TotalSumTax = QTemp->Fields(5)->AsCurrency();
  QTemp->Close();
  // The table has no reader left at this point. A new statement over it has to go before this
  // line.
  DropTemp();
}

// IF EXISTS lets this run after a failure at any stage, even when the table was not created or is
// gone already.
void TGridBilCustom::DropTemp() {
  QTemp->Close();
  RunQueryLines(QTemp, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTemp});
}

// Works from the stored totals, so it can run after the table has been dropped.
void TGridBilCustom::ShowSums() {
  EShowCount->setText(QLatin1Char(' ') + QString::number(TotalCount) + QLatin1Char(' '));
  ESumPrc->setText(TotalText(TotalSumPrc));
  ESumPay->setText(TotalText(TotalSumPay));
  ESumStr->setText(TotalText(TotalSumStr));
  ESumRest->setText(TotalText(TotalSumRest));
  ESumTax->setText(TotalText(TotalSumTax));
}

void TGridBilCustom::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Reg"))) {
    ShowCouNumberText(f);
  }
  // Changes the displayed text alone: the field still holds the code, and a null shows as empty
  // rather than as the name of code 0.
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
}

int TGridBilCustom::Execute() {
  QString grid;
  GetGridName(grid);
  if (!grid.isEmpty()) SetSubType(QString());
  return TGridTools::Execute();
}

// ---- actions ----

void TGridBilCustom::AddWithDirection(int Direction) {
  // The direction is handed to CheckAction through this member and holds for this one command. It
  // must return to -1 afterwards, or the next add would take the old direction without asking.
  AddDirection = Direction;
  RunCommand([this] { ExecuteRecordAction(actAdd); });
  AddDirection = -1;
}

// Prepares DataRec for an add or a copy, and blocks or downgrades a change or a delete. The caller
// reads the outcome from Action: actNone cancels, and actView replaces an edit that is not
// allowed. The base class decides first, and its refusal is final.
void TGridBilCustom::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone) return;
  TBilCustomSection* section = BilSection();
  // The section's place goes first, and the master record's place fills in where that is empty.
  // Without either, adding and copying are refused, since the place is stored with the invoice.
  QString place = section->PlaceBill;
  if (place.isEmpty() && MasterRecord)
    if (TFldRec* f = MasterRecord->FindField(QStringLiteral("Place"))) place = f->GetAsString();
  if ((Action == actAdd || Action == actCopy) && place.isEmpty()) throw EAmbError(QStringLiteral("Не определено рабочее место"));
  if (Action == actAdd || Action == actCopy) SetInt(DataRec, QStringLiteral("Reg"), OwnCouNo());
  if (Action == actAdd) {
    int direction = GetDirectionFilter();
    // A direction filter that fixes 0 or 1 answers the question by itself. If the user may edit it
    // and it is off, the direction comes from AddDirection. A plain click on Add finds -1 there,
    // shows the menu and cancels; choosing "Входящий" calls AddWithDirection(1), and the second
    // pass goes on with direction 1.
    if (IsDirectionUserEditable() && direction != 0 && direction != 1) {
      direction = AddDirection;
      if (direction == -1) {
        Action = actNone;
        QWidget* anchor = ButtonBar ? ButtonBar->widgetForAction(BtnAdd) : nullptr;
        // popup returns at once without waiting for a choice, so the running action has to end
        // here and the menu item starts a new one. Without a button on the bar the menu opens at
        // the mouse.
        PMAdd->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
        return;
      }
    }
    // Goes before the assignments below, so that the firm, the financing source and the budget are
    // set on top of the section's initial values.
    section->InitNewDocument(DataRec, direction, place);
    int firm = 0;
    try {
      firm = BilCorSection()->FirmCode();
    } catch (const EAmbError&) {
    }
    // A new invoice starts with the firm's code as its correspondent, in the same field that
    // HasPlaceholderCorrespondent later compares with that code. If no code can be had, the fields
    // keep what InitNewDocument gave them.
    if (firm != 0) {
      QString payRec, dstSrc;
      PayRecCodeField(direction, true, payRec);
      DstSrcCodeField(direction, true, dstSrc);
      SetInt(DataRec, payRec, firm);
      SetInt(DataRec, dstSrc, firm);
    }
    SetInt(DataRec, QStringLiteral("SrcFin"), LastSrcFin());
    // The hook may be unset, so it is tested before the call. The budget is sought in the list's
    // default, then in the master's BudCode, and at last in a selection window; closing that
    // window or choosing an empty key cancels the add.
    if (BilBudgetsInUse && BilBudgetsInUse()) {
      int bud = GetDefaultBudCode();
      if (bud == 0 && MasterRecord) bud = IntOf(MasterRecord, "BudCode");
      if (bud == 0) {
        TCustomRef* ref = BudgetRef();
        Variant key;
        QString text, name;
        if (!ref || !ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull() || key.ToInt() == 0) {
          Action = actNone;
          return;
        }
        bud = key.ToInt();
      }
      SetInt(DataRec, QStringLiteral("BudCode"), bud);
    }
    if (section->HasCodVidOper())
      if (TFldRec* f = DataRec->FindField(QStringLiteral("CodVidOper"))) f->SetAsString(QStringLiteral("01"));
  }
  if (Action == actCopy) {
    // The copy is stored whole before its window opens; the window edits it as a new invoice
    // and removes it again on cancel.
    int copy = 0;
    if (!CopyBill(Key.ToInt(), copy)) {
      Action = actNone;
      return;
    }
    // DataRec may still hold another invoice, so it is emptied, given the new key and read back.
    // Reg is set again afterwards, because both the clearing and the reading replace the value
    // from above.
    DataRec->ClearValues();
    SetInt(DataRec, QStringLiteral("KeyBill"), copy);
    if (TTableRec* rec = DataTableRec()) rec->Read();
    SetInt(DataRec, QStringLiteral("Reg"), OwnCouNo());
  }
  // Runs after the copy has been read, so a copy takes the current working place and not that of
  // its source.
  if (Action == actAdd || Action == actCopy)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Place"))) f->SetAsString(place);
  // An invoice that takes part in a correction or a reversal may be looked at but neither changed
  // nor deleted. The links come from the current row of the list; a column that is absent or null
  // counts as no link.
  if (Action == actChange || Action == actDelete) {
    TDataSet* ds = GetDataSet();
    const auto nonZero = [ds](const char* Name) {
      TField* f = ds ? ds->FindField(QString::fromLatin1(Name)) : nullptr;
      return f && !f->IsNull() && f->AsInteger() != 0;
    };
    if (nonZero("FixSrc") || nonZero("FixStr") || nonZero("BilStr")) Action = actView;
  }
  // Comes after the downgrade to actView, so a delete that became a view does not ask the
  // database. Notices point to the invoice by its key and the table name, and deletion waits until
  // they are gone.
  if (Action == actDelete && ::TableExists(QStringLiteral("AmbNotice"))) {
    QTemp->Close();
    RunQueryLines(QTemp, true,
                  {QStringLiteral("SELECT COUNT(*) FROM AmbNotice WHERE Doc_Id=") + N(Key.ToInt()) + QStringLiteral(" AND Table_Id='bill'")});
    const int count = QTemp->Fields(0)->AsInteger();
    QTemp->Close();
    if (count > 0) {
      ShowMessage(QStringLiteral("Есть извещения! Удалите их вначале"));
      Action = actNone;
    }
  }
}

bool TGridBilCustom::SetupEditForm(int Action, TAmbForm* Form) {
  // Tells the window that its invoice is already in the database, although it is edited as a new
  // one.
  if (Action == actCopy)
    if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) edit->RecordStored = true;
  return TGridTools::SetupEditForm(Action, Form);
}

// The follow-up runs only for a window closed with success. A copy gets the section's follow-up as
// well, but just a real add sets the financing source offered next time.
void TGridBilCustom::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  if (!Result) return;
  if (Action == actAdd || Action == actCopy) BilSection()->AfterNewDocument(DataRec);
  if (Action == actAdd) LastSrcFin() = IntOf(DataRec, "SrcFin");
}

// ---- changes of marked invoices ----

namespace {

// Runs Query's statement with its parameters; afterwards, failed or not, the query checks for
// parameters no more.
void ExecWithParams(TAmbQuery* Query) {
  try {
    Query->ExecSQL();
  } catch (...) {
    Query->SetParamCheck(false);
    throw;
  }
  Query->SetParamCheck(false);
}

}  // namespace

// Takes the current invoice as the pattern for the form, then writes the ticked columns to all
// marked invoices, or to the current one when none is marked. The change is one statement, so a
// failure in it leaves none of them changed.
void TGridBilCustom::ChangeMarkedBills() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !DataRec) return;
  const int current = CurrentKey().ToInt();
  DataRec->ClearValues();
  SetInt(DataRec, QStringLiteral("KeyBill"), current);
  TTableRec* rec = DataTableRec();
  if (!rec || !rec->Read()) return;
  TFormBilsChg form(this);
  form.SetMode(actChange);
  form.SetRecord(DataRec);
  form.CheckModeOrAbort();
  if (form.ShowModal() != mrOk) return;
  QList<int> keys = MarkedRowKeys(Grid, ds, QStringLiteral("KeyBill"));
  if (keys.isEmpty()) keys << current;
  const QStringList columns = form.TickedColumns();
  QTemp->Close();
  QTemp->SetParamCheck(true);
  QTemp->SQL().Assign({BillsChangeSql(columns, keys)});
  // A ticked column is both a column and the name of its parameter in the text from
  // BillsChangeSql, so the value from DataRec is bound under that same name. The check switched on
  // above is what makes the names known to the query.
  for (const QString& c : columns)
    if (const TFldRec* f = DataRec->FindField(c)) {
      Variant v;
      f->GetValue(v);
      QTemp->SetParamValue(c, v);
    }
  ExecWithParams(QTemp);
  // The marks are dropped because the change is done; otherwise a second call would hit the same
  // invoices again.
  Grid->SelectedRows().Clear();
  LocateKey(Variant(current));
  Reopen();
}

// Needs at least two marked rows. The numbers are given out from the last marked key back to the
// first: with start 10, step 5 and the keys 7, 8, 9 in that order, invoice 9 gets 10, 8 gets 15
// and 7 gets 20.
void TGridBilCustom::RenumberMarkedBills() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || Grid->SelectedRows().Count() < 2) return;
  int start = 1, step = 1;
  bool inEnd = true;
  QString prefix;
  if (!AskRenumbering(start, step, inEnd, prefix)) return;
  const Variant current = CurrentKey();
  // Correction documents keep their numbers.
  QList<int> keys;
  for (int key : MarkedRowKeys(Grid, ds, QStringLiteral("KeyBill"))) {
    // FixStr is read from the current row, so the list has to move to each marked invoice first.
    // The row that was current is remembered above and found again at the end.
    ds->Locate(QStringLiteral("KeyBill"), Variant(key), TLocateOptions(0));
    // A skipped document uses up no number, as the counting starts later over the kept keys.
    if (TField* f = ds->FindField(QStringLiteral("FixStr")); f && !f->IsNull() && f->AsInteger() != 0) continue;
    keys << key;
  }
  // All numbers are written in one transaction, so that an error does not leave half of the
  // invoices renumbered.
  RunInTransaction(QTemp, [&] {
    int number = start;
    for (auto it = keys.crbegin(); it != keys.crend(); ++it, number += step) {
      QTemp->Close();
      QTemp->SetParamCheck(true);
      QTemp->SQL().Assign({QStringLiteral("UPDATE bill SET NumReg=:NumReg WHERE KeyBill=") + N(*it)});
      QTemp->SetParamValue(QStringLiteral("NumReg"), Variant(RenumberedNumber(number, prefix, inEnd)));
      ExecWithParams(QTemp);
    }
  });
  LocateKey(current);
  Reopen();
}

// Reads the current invoice into DataRec and tells whether its correspondent is still the general
// firm or flat code. The reading is also a service to callers: SetRealCorrespondent goes on with
// the loaded record.
bool TGridBilCustom::HasPlaceholderCorrespondent() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !DataRec) return false;
  DataRec->ClearValues();
  SetInt(DataRec, QStringLiteral("KeyBill"), CurrentKey().ToInt());
  TTableRec* rec = DataTableRec();
  if (!rec || !rec->Read()) return false;
  const int dir = IntOf(DataRec, "FlgDir");
  QString sprField, codeField;
  PayRecSprField(dir, true, sprField);
  PayRecCodeField(dir, true, codeField);
  const int spr = FieldIntOf(DataRec, sprField);
  const int code = FieldIntOf(DataRec, codeField);
  int firm = 0, flat = 0;
  try {
    firm = BilCorSection()->FirmCode();
    flat = BilCorSection()->FlatCode();
  } catch (const EAmbError&) {
  }
  // Employees are never placeholders; other kinds count as individuals.
  return spr != 3 && code != 0 && ((spr == 1 && code == firm) || (spr != 1 && code == flat));
}

// The check has just loaded DataRec, and the form works on that record, so the key is taken from
// it as well.
void TGridBilCustom::SetRealCorrespondent() {
  if (!HasPlaceholderCorrespondent()) return;
  const int current = IntOf(DataRec, "KeyBill");
  TFormBilCorSet form(this);
  form.SetRecord(DataRec);
  form.CheckModeOrAbort();
  if (form.ShowModal() != mrOk) return;
  LocateKey(Variant(current));
  Reopen();
}

// Reverses the current invoice, records the correction and then offers to create the correcting
// document. The correction links three invoices: SrcBill and StrBill are stored with the reversal,
// and DstBill is added once the new document exists. An invoice with a placeholder correspondent
// is refused.
void TGridBilCustom::StornoCurrentBill() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || HasPlaceholderCorrespondent()) return;
  const int source = CurrentKey().ToInt();
  int storno = 0;
  int fix = 0;
  // The reversing invoice and the correction record are made in one transaction, so that neither
  // can exist without the other.
  RunInTransaction(QTemp, [&] {
    storno = StornoBill(QTemp, source);
    // Leaves just the inner function. Without the table of corrections the reversal is still kept,
    // but fix stays 0 and the method ends below without offering a new document.
    if (storno == 0 || !HasBillFix) return;
    TBilFixRec rec(QTemp->DatabaseName());
    SetNextFieldNumber(rec, QStringLiteral("NumReg"), QString(), true, true);
    SetFieldOf(rec, QStringLiteral("DateReg"), Variant(TDateTime::FromDate(QDate::currentDate())));
    SetFieldOf(rec, QStringLiteral("SrcBill"), Variant(source));
    SetFieldOf(rec, QStringLiteral("StrBill"), Variant(storno));
    // The exception ends the transaction as failed, which takes the reversing invoice back too.
    if (!rec.InsertRaising()) throw EAmbError(QStringLiteral("Не добавилась корректировка"));
    fix = FieldIntOf(rec, QStringLiteral("ID"));
  });
  if (storno == 0) return;
  // The key is given before Reopen because the open list does not contain the new invoice yet.
  LocateKey(Variant(storno));
  Reopen();
  bool copy = true;
  if (fix == 0 || !AskBillFixMode(copy)) return;
  // The correcting document: a copy of the reversed invoice or an empty one of its direction.
  LocateKey(Variant(source));
  Reopen();
  const int direction = ds->Active() && !ds->IsEmpty() ? IntOf(DataRec, "FlgDir") : 0;
  bool stored = false;
  if (copy) {
    stored = ExecuteRecordAction(actCopy);
  } else {
    // Carries the source's direction into CheckAction, which would otherwise show the menu and
    // cancel the add when the direction is left open. It is reset on both ways out, by error and
    // by normal end.
    AddDirection = direction;
    try {
      stored = ExecuteRecordAction(actAdd);
    } catch (...) {
      AddDirection = -1;
      throw;
    }
    AddDirection = -1;
  }
  // After a successful window DataRec holds the stored document, and its key is the one to link.
  // With 0, or with the source's own key, there is no new document, and the correction keeps its
  // two links.
  const int dest = stored ? IntOf(DataRec, "KeyBill") : 0;
  if (dest == 0 || dest == source) return;
  TBilFixRec rec(QTemp->DatabaseName());
  // The record is read again by its key, so that the update starts from its stored fields and adds
  // DstBill to them.
  if (!rec.ReadByKey(Variant(fix))) return;
  SetFieldOf(rec, QStringLiteral("DstBill"), Variant(dest));
  rec.UpdateRaising();
  LocateKey(Variant(dest));
  Reopen();
}

// ---- printing ----

QStringList TGridBilCustom::RunMultiReport(TXLPointControlItem* Point) {
  QStringList log{QStringLiteral("Печать финансовых документов.")};
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid) return {};
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const TBookmark here = ds->GetBookmark();
  std::vector<TBookmark> marks;
  // The bookmarks are copied first, so the loop does not depend on the grid's live selection while
  // the reports move through the rows.
  for (int i = 0; i < grid->SelectedRows().Count(); ++i) marks.push_back(grid->SelectedRows().Items(i));
  int done = 0;
  Point->BeginReport();
  try {
    for (const TBookmark& mark : marks) {
      ds->GotoBookmark(mark);
      Point->ExecuteReport(1, QString());
      // An invoice whose report did not go ahead is neither logged nor counted, and the loop goes
      // on with the next one.
      if (!Point->Proceed) continue;
      ++done;
      TField* date = ds->FindField(QStringLiteral("DateReg"));
      log << QStringLiteral("Документ №") + ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed() + QStringLiteral(" от ") +
                 (date && !date->IsNull() ? date->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString()) +
                 QStringLiteral(" отправлен на печать");
    }
  } catch (...) {
    // BeginReport and EndReport must be paired, so the error path closes the report as well before
    // it passes the error on.
    Point->EndReport();
    ds->GotoBookmark(here);
    throw;
  }
  Point->EndReport();
  ds->GotoBookmark(here);
  log << QStringLiteral("Печать финансовых документов завершена.\r\n") + QString::number(done) + QStringLiteral(" успешно передано на печать.");
  if (!MultiReportLogSilent) ShowLog(QStringLiteral("Мульти-отчет"), log);
  return log;
}

// Prints the current invoice, or previews it for kind 2. Three reports have print functions of
// their own, and other names are looked up in the report configuration. False means no invoice, an
// unknown report or a failed print, and it stops the batch loops of PrintByName.
bool TGridBilCustom::PrintCurrent(const QString& Name, int Kind) {
  const int key = CurrentKey().ToInt();
  if (key <= 0) return false;
  const bool preview = Kind == 2;
  if (Name.compare(QStringLiteral("SchFac"), Qt::CaseInsensitive) == 0) return PrintBillSchFac(key, preview, AskCopies);
  if (Name.compare(QStringLiteral("SFShort"), Qt::CaseInsensitive) == 0) return PrintBillSFShort(key, preview, AskCopies);
  if (Name.compare(QStringLiteral("ActVR"), Qt::CaseInsensitive) == 0) return PrintActVR(key, preview, AskCopies);
  TRepCfg* cfg = RepCfgList().FindCfg(Name);
  return cfg && cfg->PrintReport(TPrTitleFormClass(), key, preview, true);
}

void TGridBilCustom::PrintByName(const QString& Name, int Kind) {
  // The settings need no invoice, so they come before the checks and work with an empty list too.
  if (Kind == 6) {
    if (TRepCfg* cfg = RepCfgList().FindCfg(Name)) cfg->Setup();
    return;
  }
  // The service name of "Счет + ПП" is asked once for the whole batch.
  if (Name.compare(QStringLiteral("SchetPP"), Qt::CaseInsensitive) == 0 &&
      !PrepareSchetPP(QString::fromLatin1(metaObject()->className()).mid(1)))
    return;
  if (Kind == 1 || Kind == 2) {
    PrintCurrent(Name, Kind);
    return;
  }
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (Kind == 3) {
    if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
    // Takes the first marked row, prints it and unmarks it, until no marks are left; the unmarking
    // is what ends the loop. The result is tested after that, so when a print fails the rows still
    // marked are those not tried yet.
    while (grid && grid->SelectedRows().Count() > 0) {
      ds->GotoBookmark(grid->SelectedRows().Items(0));
      const bool ok = PrintCurrent(Name, 1);
      grid->SelectedRows().SetCurrentRowSelected(false);
      if (!ok) break;
    }
    return;
  }
  // Kind 5 starts from the first row, and the remaining kind 4 starts from the current one. Both
  // run to the end or to the first failure and leave the list where they stopped.
  if (Kind == 5) ds->First();
  for (; !ds->Eof(); ds->Next())
    if (!PrintCurrent(Name, 1)) break;
}
