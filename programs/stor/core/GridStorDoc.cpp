/*
 * Runs the journal of warehouse documents of one type, the printable register of those documents
 * and the menu item that opens the journal. SetDocType comes first, because the filter, columns,
 * sort choices and buttons follow from the type's definition. On a reopen PrepareQuery copies the
 * wanted rows of stordoc into a temporary table, adds names and marks there, and has the rows
 * fetched by the SELECT that BuildQuery writes over it. An edit passes CheckAction, which may
 * lower it to a view or turn an add into the acceptance of a document sent by another centre;
 * AfterEditForm then marks that source document. The register fills a temporary table of its own
 * and leaves the layout to the grouping engine.
 */
#include "GridStorDoc.h"
#include "WriteJournal.h"
#include "FormToMFCard.h"

#include "FltLook.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "BuhPosting.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormDate.h"
#include "FormDocStorno.h"
#include "FormStorDoc.h"
#include "BilCustomSection.h"
#include "GridBilRefs.h"
#include "GridNotice.h"
#include "GridNoticeByStor.h"
#include "GridRspMis.h"
#include "FormNotice.h"
#include "Notice.h"
#include "LogRecCustom.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include <QtWidgets/QMenu>
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "PrForm.h"
#include "StorPrintHooks.h"
#include "StorRec.h"
#include "StorListWindows.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLReportPoints.h"
#include "FormEditStrings.h"
#include "DisplayFormats.h"
#include <QtWidgets/QApplication>
#include "AmbDBGrid.h"

#include <QtWidgets/QMenuBar>

namespace {

// PrepareQuery creates, fills and drops this table. BuildQuery reads it under the alias Doc, the
// alias stordoc has in the filling INSERT; filter conditions work on stordoc and sort expressions
// on the copy, and both are written with the same prefix.
const QString kTmpDocs = QStringLiteral("tmp_tmpdocs");

// Attribute, title and column of the journal's attribute columns, in their order.
struct TAttrColumn {
  const char *Attr, *Title, *Column;
  // Goes into the third part of the column description: the AccSrc row of the table below gives
  // "Кредит;AccSrc;12".
  int Width;
};
// Attr is tested with Uses, so a row yields a column only for a document type that has the
// attribute. The titles are plain char strings and have to be read with QString::fromUtf8, as
// GetColumns does.
const TAttrColumn kAttrColumns[] = {
    {"SprDst", "Грузопол.", "DstName", 15},  {"SprSrc", "Грузоотпр.", "SrcName", 15}, {"SprPay", "Плательщик", "PayName", 15},
    {"SprRec", "Получ.плат.", "RecName", 15}, {"RspDst", "Получил", "RspDName", 15},   {"RspSrc", "Выдал", "RspSName", 15},
    {"SklDst", "На склад", "SklDName", 15},   {"SklSrc", "Со склада", "SklSName", 15}, {"MedSpr", "Через", "MedName", 15},
    {"AccSrc", "Кредит", "AccSrc", 12},       {"AccDst", "Дебет", "AccDst", 12}};

// Both tables must be there, since PrepareQuery updates from the two of them. PrepareQuery,
// BuildQuery and GetColumns ask the same question, which keeps the filled data, the selected
// fields and the shown columns in step.
bool NoticesExist() { return TableExists(QStringLiteral("AmbNotice")) && TableExists(QStringLiteral("AmbNoticeDst")); }

// Closes the query first so that one query object can run several scripts in turn. In this file
// the flag false goes with statements that return no rows, and true with selects.
void Run(TAmbQuery* Q, const QStringList& Sql) {
  Q->Close();
  RunQueryLines(Q, false, Sql);
}

// Documents with a line of the nomenclature found by its code and name.
void AddStorDocNomFilter(TDBFlt* flt) {
  // Builds a chain of two lookups with the text conditions at its end: the document key leads to
  // StorLsn.doccode, the line's nomsrc to nomenclature.keynom, and shifr and name are tested
  // there. Each new field takes as its position the number of fields its parent already has, so it
  // is appended. The conditions name the document as Doc, so a query using this filter must give
  // stordoc that alias; the journal and the register both do.
  auto* nom = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QStringLiteral("Doc.KeyDoc"), QString(),
                                                    QStringLiteral("Номенклатура"), QStringLiteral("Fltkeydoc"), FltFieldCount(flt, nullptr)));
  nom->SelectInJoin = false;
  nom->RelTab = QStringLiteral("StorLsn");
  nom->RelFld = QStringLiteral("doccode");
  auto* item = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nom, QStringLiteral("nomsrc"), QString(),
                                                     QStringLiteral("Атрибут"), QStringLiteral("Fltnomsrc"), FltFieldCount(flt, nom)));
  item->SelectInJoin = false;
  item->RelTab = QStringLiteral("nomenclature");
  item->RelFld = QStringLiteral("keynom");
  AddFltString(flt, item, FltFieldCount(flt, item), QStringLiteral("FltNomShifr"), QStringLiteral("Шифр номенклатуры"), QString(),
               QStringLiteral("shifr"), FltOpt(fsoSubLStr));
  AddFltString(flt, item, FltFieldCount(flt, item), QStringLiteral("FltNomName"), QStringLiteral("Наименование номенклатуры"), QString(),
               QStringLiteral("name"), FltOpt(fsoSubMStr));
}

}  // namespace

// Sets up what does not depend on the document type; SetDocType later decides what is shown. The
// notice menu, the report button and the other menus are made only under conditions, which is why
// other methods test their pointers before use.
TGridStorDoc::TGridStorDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridStorDoc"));
  DesignCaption = QStringLiteral("Список документов");
  setWindowTitle(DesignCaption);
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("stordoc");
  KeyFields = QStringLiteral("KeyDoc");
  LockDocuments = true;
  AskFilter = true;
  TActionSet actions;
  GetActions(actions);
  for (int a : {actSelect, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  // A section level of 1 or lower takes away adding, changing, deleting and copying. This has to
  // happen before the buttons are made, because the visibility of BtnStorno is worked out from
  // Rights right below and is not worked out again in SetDocType.
  if (TStorSection* s = FindStorSection(); s && s->DocLevel <= 1) {
    TActionSet rights;
    GetActions(rights);
    for (int a : {actAdd, actChange, actDelete, actCopy}) rights.reset(size_t(a));
    SetRights(rights);
  }
  BtnStorno = AddButton("BtnStorno", QStringLiteral("Сторно"), QStringLiteral("Сторнировать документ"), 0);
  connect(BtnStorno, &QAction::triggered, this, [this] { RunCommand([this] { BtnStornoClick(); }); });
  // A storno changes what the document did: it goes with the right to change.
  BtnStorno->setVisible(InActionSet(actChange, Rights & Actions));
  BtnBill = AddButton("BtnBill", QStringLiteral("Сч.-фактуры"), QStringLiteral("Создание сч.-фактур для книги покупок/продаж"), 0);
  connect(BtnBill, &QAction::triggered, this, [this] { RunCommand([this] { BtnBillClick(); }); });
  // Hidden until SetDocType knows whether the type carries prices; BtnToRsp and BtnProc below wait
  // for the type in the same way.
  BtnBill->setVisible(false);
  BtnToRsp = AddButton("BtnToRsp", QStringLiteral("В подотчет"), QStringLiteral("В подотчет"), 0);
  connect(BtnToRsp, &QAction::triggered, this, [this] { RunCommand([this] { BtnToRspClick(); }); });
  BtnToRsp->setVisible(false);
  BtnProc = AddButton("BtnProc", QStringLiteral("Процедура"), QString(), 0);
  connect(BtnProc, &QAction::triggered, this, [this] { RunCommand([this] { BtnProcClick(); }); });
  BtnProc->setVisible(false);
  // The tests stop at the first failure, so NoticeSection is asked only after the section was
  // found in the current arm. When one of them fails the menu and its four actions are not made at
  // all.
  if (TVirtualArm* arm = CurrentVirtualArm(); arm && arm->FindSection(QStringLiteral("Notice")) && NoticeSection()->NoticesVisible() && MenuBar) {
    NNotices = MenuBar->addMenu(QStringLiteral("Извещения"));
    NNotices->setObjectName(QStringLiteral("NNotices"));
    // Makes one menu entry and connects it to a member function. The inner handler copies Click,
    // since it runs long after this local helper is gone.
    auto item = [&](const char* Name, const QString& Caption, void (TGridStorDoc::*Click)()) {
      QAction* a = NNotices->addAction(Caption);
      a->setObjectName(QLatin1String(Name));
      connect(a, &QAction::triggered, this, [this, Click] { RunCommand([this, Click] { (this->*Click)(); }); });
      return a;
    };
    NNoticeCreate = item("NNoticeCreate", QStringLiteral("Создать извещение по документу"), &TGridStorDoc::NNoticeCreateClick);
    NNoticeCreate->setToolTip(NNoticeCreate->text());
    NNoticeAttach = item("NNoticeAttach", QStringLiteral("Присоединить документ к извещению получателя"), &TGridStorDoc::NNoticeAttachClick);
    NNoticesSrc = item("NNoticesSrc", QStringLiteral("Извещения отправителя"), &TGridStorDoc::NNoticesSrcClick);
    NNoticesDst = item("NNoticesDst", QStringLiteral("Извещения получателя"), &TGridStorDoc::NNoticesDstClick);
  }
  if (XLReportPoints()->FindPoint(QStringLiteral("DocPoint"))) {
    NXLReport = AddButton("NXLReport", QStringLiteral("Отчет"), QStringLiteral("Excel отчет"), 2000);
    NMultiReport = new QAction(QStringLiteral("Мульти-отчет"), this);
    NMultiReport->setObjectName(QStringLiteral("NMultiReport"));
    NMultiReport->setToolTip(QStringLiteral("Мульти Excel отчет"));
    if (nPrints) nPrints->addAction(NMultiReport);
    connect(NMultiReport, &QAction::triggered, this, [this] { RunCommand([this] { NMultiReportClick(); }); });
    // Tells the destructor that there is a binding to undo.
    FPointBound = true;
    XLReportPoints()->BindControl(
        QStringLiteral("DocPoint"), NXLReport,
        [this](TXLPointControlItem*, TXLPointParamData& Params) {
          // The report parameter gets a bare pointer, so the record is kept in FReportDoc beyond
          // the end of this callback. The next call replaces it with the then current document.
          FReportDoc = ReadCurrentDoc();
          if (Params.Count() > 0 && FReportDoc) Params.Param(0)->Record = FReportDoc.get();
        },
        [](TXLPointControlItem* Sender) {
          Sender->MakeReport(1, QString());
        });
  }
  if (nPrints) {
    // For an empty menu value(0) gives null, and Qt then appends instead of inserting. As all
    // three insertions go before the same action, the result reads: print document, print marked
    // documents, separator, then the entries that were there before.
    QAction* first = nPrints->actions().value(0);
    NPrintDoc = new QAction(QStringLiteral("Печать документа"), this);
    NPrintDoc->setObjectName(QStringLiteral("NPrintDoc"));
    NPrintSelDocs = new QAction(QStringLiteral("Печать выделенных документов"), this);
    NPrintSelDocs->setObjectName(QStringLiteral("NPrintSelDocs"));
    nPrints->insertAction(first, NPrintDoc);
    nPrints->insertAction(first, NPrintSelDocs);
    nPrints->insertSeparator(first);
    // Without an installed print menu hook the two entries would lead nowhere, so they stay
    // hidden.
    NPrintDoc->setVisible(bool(StorPrintHooks::BuildPrintMenu));
    NPrintSelDocs->setVisible(bool(StorPrintHooks::BuildPrintMenu));
  }
  if (MenuBar) {
    QMenu* ved = MenuBar->addMenu(QStringLiteral("Ведомости"));
    ved->setObjectName(QStringLiteral("NVed"));
    NReestr = ved->addAction(QStringLiteral("Реестр документов"));
    NReestr->setObjectName(QStringLiteral("NReestr"));
    connect(NReestr, &QAction::triggered, this, [this] { RunCommand([this] { NReestrClick(); }); });
    NUtil = MenuBar->addMenu(QStringLiteral("Утилиты"));
    NUtil->setObjectName(QStringLiteral("NUtil"));
    NToAssets = NUtil->addAction(QStringLiteral("Передать в основные средства"));
    NToAssets->setObjectName(QStringLiteral("NToAssets"));
    connect(NToAssets, &QAction::triggered, this, [this] { RunCommand([this] { NToAssetsClick(); }); });
    // Shown by SetDocType for issue documents only.
    NUtil->menuAction()->setVisible(false);
    NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
    NBud->setObjectName(QStringLiteral("NBud"));
    connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });
  }
  // Change and delete follow the current row.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    // Events that name a field are ignored; one without a field refreshes the caption of BtnToRsp,
    // the commands and NToAssets for the row now current.
    if (!Field) RunCommand([this] {
      UpdateRspCaption();
      RefreshActionControls();
      if (NToAssets) NToAssets->setEnabled(RowEditable());
    });
  };
  resize(1000, 480);
}

// The report point holds callbacks that capture this window, so they must be unbound before it
// goes. The register window is made without a parent and is therefore deleted here; when it was
// never opened the pointer is null and the delete does nothing.
TGridStorDoc::~TGridStorDoc() {
  if (FPointBound) XLReportPoints()->UnbindControl(QStringLiteral("DocPoint"), NXLReport);
  delete FRegister.data();
}

TDBFlt* TGridStorDoc::Filter() { return static_cast<TDBFlt*>(Flt); }

// For callers that cannot work without a type: throws instead of returning null. Methods that may
// run before SetDocType test FType themselves.
TStorDocType* TGridStorDoc::DocType() const {
  if (!FType) throw EAmbError(QStringLiteral("Тип документа не определен"));
  return FType;
}

// Without a type the answer is false for every attribute, so the filter, the columns and the
// SELECT simply leave the attribute parts out.
bool TGridStorDoc::Uses(const char* Attr) const { return FType && DefUsesAttr(FType->Record(), QLatin1String(Attr)); }

// The section may wrap the number in an expression of its own for sorting; without a section the
// bare column is used. The default order and the sort choice offered to the user both take it from
// here, so they sort alike.
QString TGridStorDoc::NumSort() const {
  TStorSection* s = FindStorSection();
  return s ? s->FormatNumReg(QStringLiteral("Doc.NumReg")) : QStringLiteral("Doc.NumReg");
}

// Binds the journal to a type and rebuilds what depends on it. The same key returns at once, which
// keeps the filter as the user left it. An unknown key throws before the fields are assigned, so
// the former type stays bound. FType has to be set before BuildFilter, UpdateCaption and Uses run,
// because they read it.
void TGridStorDoc::SetDocType(int TypeKey) {
  if (TypeKey == FTypeKey && FType) return;
  TStorDocType* type = StorSection()->DocDefs().FindDoc(TypeKey);
  if (!type) throw EAmbError(QStringLiteral("Нет описания типа: ") + QString::number(TypeKey));
  FTypeKey = TypeKey;
  FType = type;
  SetSubType(QString::number(TypeKey));
  SetRebuildColumns(true);
  SetAutoSave(true);
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("Doc.datereg,") + NumSort();
  Filter()->Title = QStringLiteral("Фильтр документа ") + type->GetName();
  BuildFilter();
  UpdateCaption();
  // Invoices go with the right to add and with a type that carries prices.
  BtnBill->setVisible(InActionSet(actAdd, Rights & Actions) && (type->CostSrcEditable() || type->CostDstEditable()));
  // The button needs both a caption and a procedure name in the type's definition; with one of
  // them blank it stays hidden.
  const QString procCaption = FieldTextOf(type->Record(), "BtnCaption").trimmed();
  BtnProc->setText(procCaption);
  BtnProc->setVisible(!procCaption.isEmpty() && !FieldTextOf(type->Record(), "ProcName").trimmed().isEmpty());
  BtnToRsp->setVisible(InActionSet(actChange, Rights & Actions) && (Uses("RspSrc") || Uses("RspDst")));
  // An issue: both prices, a source card file and none to receive.
  if (NUtil)
    NUtil->menuAction()->setVisible(type->CostSrcEditable() && type->CostDstEditable() && type->HasSrc() && !type->HasDst());
  // The two lists run in parallel: the first handler serves the entries under NPrintDoc, the
  // second those under NPrintSelDocs. The clicked entry is handed over because its Tag property
  // carries the report number.
  if (StorPrintHooks::BuildPrintMenu && NPrintDoc)
    StorPrintHooks::BuildPrintMenu(type, {NPrintDoc, NPrintSelDocs},
                                   {[this](QAction* Item) { RunCommand([this, Item] { NPrintDocClick(Item); }); },
                                    [this](QAction* Item) { RunCommand([this, Item] { NPrintSelDocsClick(Item); }); }});
}

void TGridStorDoc::NPrintDocClick(QAction* Item) {
  if (!StorPrintHooks::PrintByReportNo || !Item || qSelect->IsEmpty()) return;
  Variant key;
  GetCurrentKey(key);
  if (key.IsNull()) return;
  // Prints straight away unless the preview setting exists and says yes; with no such setting
  // function installed the answer is direct printing.
  const bool direct = !(PrnDefaultShowPreview && PrnDefaultShowPreview());
  StorPrintHooks::PrintByReportNo(Item->property("Tag").toInt(), key.ToInt(), direct, true);
}

void TGridStorDoc::NPrintSelDocsClick(QAction* Item) {
  if (!StorPrintHooks::PrintByReportNo || !Item || qSelect->IsEmpty()) return;
  const int variant = Item->property("Tag").toInt();
  const QList<int> keys = MarkedRowKeys(DataGrid(), qSelect, QStringLiteral("KeyDoc"));
  Variant current;
  GetCurrentKey(current);
  // True for the first document only, so that the print hook can tell the start of a run from its
  // continuation. A false answer of the hook ends the whole run, and the current row is restored
  // afterwards in either case.
  bool first = true;
  for (int key : keys) {
    if (!StorPrintHooks::PrintByReportNo(variant, key, false, first)) break;
    first = false;
  }
  if (!current.IsNull()) LocateKey(current);
}

// Starts from an empty filter and adds conditions only for the attributes the type uses. Field
// names carry the prefix Doc because the finished condition lands in the INSERT of PrepareQuery,
// where stordoc has that alias.
void TGridStorDoc::BuildFilter() {
  TDBFlt* flt = Filter();
  flt->ClearFields(true);
  const TFldsRec* def = FType ? FType->Record() : nullptr;
  AddStorPlaceFilter(flt, QStringLiteral("Doc.Place"));
  AddCouFilter(flt, QStringLiteral("Doc.Reg"));
  AddStorDocDateFilter(flt, QStringLiteral("Doc.DateReg"));
  AddStorDocNumFilter(flt, QStringLiteral("Doc.NumReg"));
  if (Uses("SprSrc")) AddStorSrcFilter(flt, QStringLiteral("Doc."));
  if (Uses("SprDst")) AddStorDstFilter(flt, QStringLiteral("Doc."));
  if (Uses("SprPay")) AddStorPayFilter(flt, QStringLiteral("Doc."));
  if (Uses("SprRec")) AddStorRecFilter(flt, QStringLiteral("Doc."));
  if (Uses("MedSpr")) AddStorMedFilter(flt, QStringLiteral("Doc."));
  if (Uses("RspSrc")) AddStorRspSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspSrc"));
  if (Uses("RspDst")) AddStorRspDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspDst"));
  if (Uses("SklSrc")) AddStorSklSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklSrc"));
  if (Uses("SklDst")) AddStorSklDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklDst"));
  if (Uses("AccSrc")) AddStorAccSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("AccSrc"));
  if (Uses("AccDst")) AddStorAccDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("AccDst"));
  // The position of a new top-level field is the number of fields already there, taken anew at
  // each call, so the order of the statements is the order of the fields.
  auto at = [flt] { return FltFieldCount(flt, nullptr); };
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Doc.SumSrc"), QString(), QStringLiteral("Сумма"),
                 QStringLiteral("FltSumSrc"), at());
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Doc.SumDst"), QString(), QStringLiteral("Сумма документа"),
                 QStringLiteral("FltSumDst"), at());
  AddFltString(flt, nullptr, at(), QStringLiteral("Fltcomm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Doc.comm"),
               FltOpt(fsoSubMStr));
  AddStorDocNomFilter(flt);
  // The budget and the chart narrow the filter's condition.
  flt->OnSqlValue = [](TDBFlt*, QString& Value) {
    // Budget and chart are read each time the condition is asked for, not when the filter is
    // built; so a budget changed in NBudClick works from the next reopen on. Budget 7 adds
    // Doc.BudCode=7, budget 0 adds no budget condition.
    if (CurrentBudCode() != 0) AppendAndCond(Value, QStringLiteral("Doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("Doc.Plan_Id")));
  };
}

TFldsRec* TGridStorDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorDocRec(CurrentDatabaseName());
}

TFormClass TGridStorDoc::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormStorDoc>();
}

void TGridStorDoc::GetWhere(QString& Text) {
  // The type condition always comes first and cannot be switched off by the user's filter.
  Text = QStringLiteral("Doc.defcode=") + SqlIntLiteral(FTypeKey);
  // A set SelectCondition replaces the user's filter altogether, along with the budget and chart
  // conditions attached to it. The picker of incoming documents relies on this to show what is
  // waiting whatever its filter holds.
  if (!SelectCondition.isEmpty()) {
    AppendAndCond(Text, SelectCondition);
    return;
  }
  QString flt;
  TGridTools::GetWhere(flt);
  // The brackets keep an OR inside the filter from escaping the type condition: defcode=5 AND (a
  // OR b), not defcode=5 AND a OR b.
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
}

// Collects the journal's rows in a temporary table first, so that marks, sums and names can be
// added by separate updates, and then opens the query that BuildQuery wrote over it. The table
// lives just for this method: it is dropped after the rows are fetched and also when a step fails.
void TGridStorDoc::PrepareQuery() {
  TStorSection* s = StorSection();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString acc = QStringLiteral("VARCHAR(30)");
  // The table may still be there from an earlier run on the same connection, so it is dropped
  // before it is created. The type of NumReg comes from the section.
  Run(&q, {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpDocs + QLatin1Char(';'),
           QStringLiteral("CREATE TEMP TABLE ") + kTmpDocs + QStringLiteral("(KeyDoc INT, defcode INT, place VARCHAR(10), Reg INT, DocSrc INT,"),
           QStringLiteral("NumReg ") + s->NumRegSqlType() + QStringLiteral(", datereg TIMESTAMP(0), numdem VARCHAR(30), datedem TIMESTAMP(0),"),
           DeclareDocAttrColumns(acc) + QLatin1Char(','),
           QStringLiteral("SumSrc NUMERIC(19,4), SumDst NUMERIC(19,4), comm VARCHAR(150), shuser VARCHAR(64), IsBill VARCHAR(1),"),
           QStringLiteral("NoticeExist SMALLINT, SumByFact NUMERIC(19,4));")});
  try {
    QString where;
    GetWhere(where);
    // One list serves as the target of the INSERT and, with the prefix added below, as its source:
    // "KeyDoc,defcode" becomes "Doc.KeyDoc,Doc.defcode". Adding a column here keeps both sides in
    // the same order. IsBill, NoticeExist and SumByFact are not in the list; they start as NULL
    // and are filled by the updates.
    const QString cols = QStringLiteral(
        "KeyDoc,defcode,place,numreg,datereg,numdem,datedem,Reg,DocSrc,") + DocAttrColumnList() + QStringLiteral(",AccSrc,AccDst,SumSrc,SumDst,comm,shuser");
    QStringList docCols = cols.split(QLatin1Char(','));
    for (QString& c : docCols) c = QStringLiteral("Doc.") + c;
    // The INSERT has to come first, as the updates that follow work on its rows. The first update
    // puts '*' into IsBill; the join with bill leaves out references whose invoice no longer
    // exists, the same rule HasBills applies.
    QStringList sql{QStringLiteral("INSERT INTO ") + kTmpDocs + QLatin1Char('(') + cols + QLatin1Char(')'),
                    QStringLiteral("SELECT ") + docCols.join(QLatin1Char(',')), QStringLiteral("FROM stordoc Doc"),
                    QStringLiteral("WHERE ") + where + QLatin1Char(';'),
                    QStringLiteral("UPDATE ") + kTmpDocs + QStringLiteral(" Tmp SET IsBill='*' FROM BillRefs Ref, bill Bil"),
                    QStringLiteral("WHERE Tmp.KeyDoc=Ref.doc_id AND Ref.tbl_id=") + SqlStrLiteral(kStorDocTable) +
                        QStringLiteral(" AND Bil.KeyBill=Ref.KeyBill;")};
    // SumByFact adds up SumAll of the documents that AmbPointer links to this one. A document
    // without links gets NULL, not zero, because SUM over no rows is NULL.
    if (FType && FType->Flag(QStringLiteral("ShowSum")) && TableExists(QStringLiteral("AmbPointer")))
      sql << QStringLiteral("UPDATE ") + kTmpDocs + QStringLiteral(" SET SumByFact=(SELECT SUM(Doc.SumAll) FROM stordoc Doc, AmbPointer Ptr")
          << QStringLiteral("WHERE lower(Ptr.TableSrc)='stordoc' AND Ptr.DocSrc=") + kTmpDocs +
                 QStringLiteral(".KeyDoc AND lower(Ptr.TableDst)='stordoc' AND Ptr.DocDst=Doc.KeyDoc);");
    if (FType) {
      // The text is empty when there is no name to look up, and an empty statement must not be
      // added to the script.
      const QString names = FillDocAttrNames(FType->Record(), kTmpDocs);
      if (!names.isEmpty()) sql << names + QLatin1Char(';');
    }
    // NoticeExist is a sum of two marks: 1 when AmbNotice names the document, 2 when AmbNoticeDst
    // does, 3 for both. PostgreSQL updates a target row once per statement however many source
    // rows match, so several notices still give 3 at most. NoticeText turns the number into
    // arrows.
    if (NoticesExist())
      sql << QStringLiteral("UPDATE ") + kTmpDocs + QStringLiteral(" Dst SET NoticeExist=1 FROM AmbNotice Doc")
          << QStringLiteral("WHERE Dst.KeyDoc=Doc.Doc_Id AND lower(Doc.Table_Id)='stordoc';")
          << QStringLiteral("UPDATE ") + kTmpDocs + QStringLiteral(" Dst SET NoticeExist=COALESCE(Dst.NoticeExist,0)+2 FROM AmbNoticeDst Src")
          << QStringLiteral("WHERE Dst.KeyDoc=Src.Doc_Id AND lower(Src.Table_Id)='stordoc';");
    Run(&q, sql);
    TGridTools::PrepareQuery();
    // The list is read from the table, which goes once the rows are fetched.
    SetQueryActive(true);
  } catch (...) {
    // The connection outlives the failure, so the table is removed before the error goes on to the
    // caller.
    DropTableQuiet(&q, kTmpDocs);
    throw;
  }
  DropTableQuiet(&q, kTmpDocs);
}

void TGridStorDoc::BuildQuery() {
  // The select list written below depends on the type: attribute fields, the notice mark and the
  // actual sum appear only where PrepareQuery filled them and GetColumns shows them. The three
  // methods have to be changed together.
  TGridTools::BuildQuery();
  // Without the reference of centres the column RegName is still selected, as NULL, so the grid
  // finds its field; the join further down is then left out as well.
  QString regName = QStringLiteral("NULL");
  TCustomRef* cou = FindRefByNumber(kCouRef);
  if (cou) regName = cou->QualifiedName(QStringLiteral("Reg"));
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Doc.KeyDoc,Doc.defcode,Doc.place,Doc.RspDoc,Doc.RspSrc,"),
                  QStringLiteral("Doc.IsBill,"), QStringLiteral("Doc.Reg,") + regName + QStringLiteral(" RegName,Doc.DocSrc,"),
                  QStringLiteral("Doc.numreg,Doc.datereg,Doc.numdem,Doc.datedem,")};
  QStringList attrs;
  for (const char* a : {"SprSrc", "SprDst", "SprPay", "SprRec", "MedSpr"}) {
    if (!Uses(a)) continue;
    static const QHash<QString, QString> code{{QStringLiteral("SprSrc"), QStringLiteral("CodeSrc,SrcName")},
                                              {QStringLiteral("SprDst"), QStringLiteral("CodeDst,DstName")},
                                              {QStringLiteral("SprPay"), QStringLiteral("CodePay,PayName")},
                                              {QStringLiteral("SprRec"), QStringLiteral("CodeRec,RecName")},
                                              {QStringLiteral("MedSpr"), QStringLiteral("MedCode,MedName")}};
    attrs << QStringLiteral("Doc.") + QLatin1String(a);
    // An attribute of this group brings three fields: SprSrc gives Doc.SprSrc, Doc.CodeSrc and
    // Doc.SrcName.
    for (const QString& c : code.value(QLatin1String(a)).split(QLatin1Char(','))) attrs << QStringLiteral("Doc.") + c;
  }
  // RspSrc is missing from this list because it is already among the fixed fields at the head of
  // the SELECT.
  for (const char* a : {"RspDst", "SklSrc", "SklDst"})
    if (Uses(a)) attrs << QStringLiteral("Doc.") + QLatin1String(a);
  if (Uses("RspSrc")) attrs << QStringLiteral("Doc.RspSName");
  if (Uses("RspDst")) attrs << QStringLiteral("Doc.RspDName");
  if (Uses("SklSrc")) attrs << QStringLiteral("Doc.SklSName");
  if (Uses("SklDst")) attrs << QStringLiteral("Doc.SklDName");
  for (const char* a : {"AccSrc", "AccDst"})
    if (Uses(a)) attrs << QStringLiteral("Doc.") + QLatin1String(a);
  // The closing comma joins the attributes to Doc.SumSrc in the next piece; with no attributes the
  // whole line is left out, comma included.
  if (!attrs.isEmpty()) sql << attrs.join(QLatin1Char(',')) + QLatin1Char(',');
  sql << QStringLiteral("Doc.SumSrc,Doc.SumDst,");
  if (NoticesExist()) sql << QStringLiteral("Doc.NoticeExist,");
  sql << QStringLiteral("Doc.comm");
  if (FType && FType->Flag(QStringLiteral("ShowSum"))) sql << QStringLiteral(",Doc.SumByFact");
  sql << QStringLiteral("FROM ") + kTmpDocs + QStringLiteral(" Doc");
  if (cou) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Doc.Reg"));
  QString order;
  GetOrderBy(order);
  if (!order.trimmed().isEmpty()) sql << QStringLiteral("ORDER BY ") + order;
  qSelect->SQL().Assign(sql);
}

void TGridStorDoc::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // Applies while the user has chosen no sort of his own: by registration date, then by number.
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

void TGridStorDoc::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("СФ;IsBill;2;0"),         QStringLiteral("Дата рег.;datereg;10;0"), QStringLiteral("Рег.№;numreg;10;1"),
                     QStringLiteral("Дата док.;datedem;10;2"), QStringLiteral("№ док.;numdem;10;3"),     QStringLiteral("Сумма;SumSrc;12;31"),
                     QStringLiteral("Сумма док.;SumDst;12;32"), QStringLiteral("ЦОУ;RegName;10"),        QStringLiteral("Комментарий;comm;20;101")};
  if (FType && FType->Flag(QStringLiteral("ShowSum"))) List << QStringLiteral("По факту;SumByFact;12;32");
  // A skipped attribute still uses up its position.
  int position = 10;
  for (const TAttrColumn& c : kAttrColumns) {
    if (Uses(c.Attr)) {
      const QString text = QStringLiteral("%1;%2;%3").arg(QString::fromUtf8(c.Title), QLatin1String(c.Column)).arg(c.Width);
      if (position >= List.size()) List << text;
      else List.insert(position, text);
    }
    ++position;
  }
  if (NoticesExist()) List << QStringLiteral("Извещения;Doc.NoticeExist;10");
}

void TGridStorDoc::GetSortFields(QStringList& List) {
  // Before the semicolon stands the caption, after it the ORDER BY expression. The sort runs over
  // the temporary table, so an expression may use only columns that exist there; partners, persons
  // and stores are sorted by name, not by code.
  List << QStringLiteral("Дата регистрации;Doc.DateReg") << QStringLiteral("Рег.номер;") + NumSort();
  const struct {
    const char *Attr, *Text;
  } sorts[] = {{"SprSrc", "Отправитель;Doc.SrcName"},          {"SprDst", "Получатель;Doc.DstName"},
               {"SprPay", "Плательщик;Doc.PayName"},           {"SprRec", "Пол.платежа;Doc.RecName"},
               {"RspSrc", "Подотчетник-отправитель;Doc.RspSName"}, {"RspDst", "Подотчетник-получатель;Doc.RspDName"},
               {"SklSrc", "Склад-отправитель;Doc.SklSName"},   {"SklDst", "Склад-получатель;Doc.SklDName"},
               {"MedSpr", "Через кого;Doc.MedName"},           {"AccSrc", "Кредит;Doc.AccSrc"},
               {"AccDst", "Дебет;Doc.AccDst"}};
  for (const auto& s : sorts)
    if (Uses(s.Attr)) List << QString::fromUtf8(s.Text);
}

// Shows which way the notices go: 1, a notice made from the document, is ">"; 2, the document
// attached to a notice, is "<"; 3 is both. Zero and other values give an empty text.
QString TGridStorDoc::NoticeText(int Value) {
  switch (Value) {
    case 1: return QStringLiteral(">");
    case 2: return QStringLiteral("<");
    case 3: return QStringLiteral("><");
    default: return QString();
  }
}

void TGridStorDoc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("NoticeExist"))) {
    // NULL means that no notice was found and is read as 0, which leaves the cell blank.
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = NoticeText(F.IsNull() ? 0 : F.AsInteger()); };
  }
}

// Asks the database instead of the IsBill mark in the grid, so it also sees invoices made since
// the journal was opened. The join with bill keeps references to deleted invoices out of the
// count.
bool TGridStorDoc::HasBills(int DocKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(*) FROM BillRefs Ref, bill Bil"),
                 QStringLiteral("WHERE Ref.tbl_id=") + SqlStrLiteral(kStorDocTable) + QStringLiteral(" AND Ref.doc_id=") + SqlIntLiteral(DocKey),
                 QStringLiteral("AND Ref.KeyBill=Bil.KeyBill")});
  const bool any = !q.Eof() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return any;
}

// Decides what becomes of a requested action and prepares DataRec for it. The base class goes
// first; if it has already refused, or there is no record, nothing more is done. Change and delete
// may be lowered to a view, a copy gets its new date and numbers, and an add either turns into an
// acceptance or is filled with defaults.
void TGridStorDoc::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone || !DataRec) return;
  // The first rule that applies decides: closed accounting date, existing invoices, handed to an
  // advance report, already accepted by another centre. The result is actView, not actNone, so the
  // document can still be looked at.
  if (Action == actChange || Action == actDelete) {
    TBuhSection* buh = BuhSection();
    TFldRec* date = DataRec->FindField(QStringLiteral("DateReg"));
    if (buh && date && !date->IsNull() &&
        !buh->CheckDateOpen(FieldIntOf(DataRec, "BudCode"), QStringLiteral("Дата документа"), date->GetAsDateTime())) {
      Action = actView;
      return;
    }
    if (HasBills(FieldIntOf(DataRec, "KeyDoc"))) {
      ShowMessage(QStringLiteral("Изменения невозможны - есть счет-фактуры."));
      Action = actView;
    } else if (FieldIntOf(DataRec, "RspDoc") != 0) {
      ShowMessage(QStringLiteral("Передано в подотчет"));
      Action = actView;
    } else if (FieldIntOf(DataRec, "DocSrc") != 0) {
      ShowMessage(QStringLiteral("Уже принято в ЦОУ ") + QString::number(FieldIntOf(DataRec, "DstReg")));
      Action = actView;
    }
    return;
  }
  if (Action == actCopy) {
    // The copy belongs to the own centre, whichever centre the original came from. It has to be
    // set before the numbers are taken, because the number series is chosen by this field.
    SetFieldOf(DataRec, "Reg", Variant(OwnCouNo()));
    if (FType && FType->IntOf(QStringLiteral("SrcCou")) > 0) SetFieldOf(DataRec, "SrcReg", Variant(OwnCouNo()));
    TDateTime date = TDateTime::Today();
    // Leaving the date question without an answer gives up the copy and shows the document
    // instead.
    if (!InputRequiredDate(QStringLiteral("Копируем с датой регистрации: "), date)) {
      Action = actView;
      return;
    }
    for (const char* name : {"DateReg", "DateDem"})
      if (TFldRec* f = DataRec->FindField(QLatin1String(name))) f->SetAsDateTime(date);
    // An inherited DocSrc would make the copy count as already accepted elsewhere and lock it
    // against changes.
    for (const char* name : {"DatePer", "DocSrc"})
      if (TFldRec* f = DataRec->FindField(QLatin1String(name))) f->Clear();
    if (auto* rec = dynamic_cast<TTableRec*>(DataRec)) {
      // Numbers run separately for each type and centre: type 5 in centre 3 looks for its next
      // number under DefCode=5 AND Reg=3.
      const QString where = QStringLiteral("DefCode=") + SqlIntLiteral(FTypeKey) + QStringLiteral(" AND Reg=") + SqlIntLiteral(FieldIntOf(DataRec, "Reg"));
      SetNextFieldNumber(*rec, QStringLiteral("NumReg"), where, true, true);
      SetNextFieldNumber(*rec, QStringLiteral("NumDem"), where, true, true);
    }
    return;
  }
  if (Action != actAdd) return;
  SetFieldOf(DataRec, "Reg", Variant(OwnCouNo()));
  if (FType && FType->IntOf(QStringLiteral("SrcCou")) > 0) SetFieldOf(DataRec, "SrcReg", Variant(OwnCouNo()));
  // A document sent to this centre is accepted instead of typed anew.
  IncomingSourceType = FindIncomingDoc();
  if (IncomingSourceType > 0) {
    IncomingSourceKey = SelectIncomingDoc();
    if (IncomingSourceKey > 0 && BuildAcceptingDoc(IncomingSourceKey)) {
      Action = actChange;
      return;
    }
    // Nothing was picked or the source could not be read: forget it, so that AfterEditForm marks
    // no document, and go on with an ordinary new one.
    IncomingSourceType = 0;
    IncomingSourceKey = 0;
  }
  // A new document carries both a budget and a chart, written into it just below; without that
  // choice the add ends here and no window opens.
  if (!StorBudgetAndChartChosen(CurrentBudCode())) {
    Action = actNone;
    return;
  }
  SetFieldOf(DataRec, "BudCode", Variant(CurrentBudCode()));
  SetFieldOf(DataRec, "Plan_Id", Variant(CurrentPlanId()));
  SetFieldOf(DataRec, "DefCode", Variant(FTypeKey));
  SetFieldOf(DataRec, "place", Variant(StorSection()->GetPlace()));
  SetFieldOf(DataRec, "shuser", Variant(CurrentLoginName()));
  SetFieldOf(DataRec, "mainoper", Variant(FType->IntOf(QStringLiteral("defoper"))));
  if (DataRec->FindField(QStringLiteral("PrvComm")))
    SetFieldOf(DataRec, "PrvComm", Variant(FType->Record()->FieldByName(QStringLiteral("PrvComm"))->GetAsString()));
  if (TFldRec* f = DataRec->FindField(QStringLiteral("datereg"))) f->SetAsDateTime(TDateTime::Today());
  for (const char* kind : {"SprSrc", "SprDst", "SprPay", "SprRec"}) SetFieldOf(DataRec, kind, Variant(1));
  SetFieldOf(DataRec, "MedSpr", Variant(2));
  // The own legal entity is the issuing or the receiving side.
  const int firm = CurrentFirmCode();
  // Kind 1 makes the own firm the sender of the goods and the receiver of the payment, kind 2 the
  // payer and the receiver of the goods. Other kinds preset neither side, and a side the type does
  // not use is left alone.
  if (FType->Kind() == 1) {
    if (Uses("SprRec")) SetFieldOf(DataRec, "CodeRec", Variant(firm));
    if (Uses("SprSrc")) SetFieldOf(DataRec, "CodeSrc", Variant(firm));
  } else if (FType->Kind() == 2) {
    if (Uses("SprPay")) SetFieldOf(DataRec, "CodePay", Variant(firm));
    if (Uses("SprDst")) SetFieldOf(DataRec, "CodeDst", Variant(firm));
  }
  if (auto* rec = dynamic_cast<TTableRec*>(DataRec)) {
    const QString where = QStringLiteral("DefCode=") + SqlIntLiteral(FTypeKey) + QStringLiteral(" AND Reg=") + SqlIntLiteral(FieldIntOf(DataRec, "Reg"));
    SetNextFieldNumber(*rec, QStringLiteral("NumReg"), where, true, true);
    SetNextFieldNumber(*rec, QStringLiteral("NumDem"), where, true, true);
  }
}

namespace {

// Documents of the source type waiting for the type Accepting at the own centre.
QString IncomingCondition(int Accepting) {
  // A document waits when the accepting definition names its type as DocDefCode, it is addressed
  // to the own centre, its DocSrc is empty and SrcToZab agrees on both sides. The address is
  // DstReg, or Reg when SrcToZab is set: with own centre 4, a plain document with DstReg 4 and no
  // DocSrc is offered. FindIncomingDoc tests the same things in its own query, so a change here
  // belongs there too.
  return QStringLiteral("EXISTS (SELECT 1 FROM StorDocDef Def WHERE Def.DocDefCode=Doc.DefCode AND Def.KeyDoc=") + SqlIntLiteral(Accepting) +
         QStringLiteral(" AND CASE WHEN COALESCE(Doc.SrcToZab,0)=0 THEN Doc.DstReg ELSE Doc.Reg END=") + SqlIntLiteral(OwnCouNo()) +
         QStringLiteral(" AND COALESCE(Doc.DocSrc,0)=0 AND COALESCE(Def.SrcToZab,0)=COALESCE(Doc.SrcToZab,0))");
}

}  // namespace

// Returns the type of a waiting document, not its key, or 0 when none waits. One row is enough,
// since the picker lists the documents themselves.
int TGridStorDoc::FindIncomingDoc() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Doc.KeyDoc, Def.DocDefCode FROM stordoc Doc JOIN StorDocDef Def ON Def.DocDefCode=Doc.DefCode"),
                 QStringLiteral("WHERE Def.DocDefCode>0 AND Def.KeyDoc=") + SqlIntLiteral(FTypeKey) +
                     QStringLiteral(" AND CASE WHEN COALESCE(Doc.SrcToZab,0)=0 THEN Doc.DstReg ELSE Doc.Reg END=") + SqlIntLiteral(OwnCouNo()),
                 QStringLiteral("AND COALESCE(Doc.DocSrc,0)=0 AND COALESCE(Def.SrcToZab,0)=COALESCE(Doc.SrcToZab,0) LIMIT 1")});
  const int type = q.Eof() ? 0 : q.Fields(1)->AsInteger();
  q.Close();
  return type;
}

// Opens a second journal of the source type as a picker, limited to selecting and viewing. Returns
// 0 when the user picks nothing, which the caller treats as a wish to type a new document.
int TGridStorDoc::SelectIncomingDoc() {
  TGridStorDoc picker(nullptr);
  picker.AskFilter = false;
  picker.SetDocType(IncomingSourceType);
  // Must follow SetDocType, which sets the subtype to the type key and would overwrite this one.
  picker.SetSubType(QStringLiteral("Sel"));
  picker.SetActions(MakeActionSet({actSelect}));
  picker.SetRights(MakeActionSet({actSelect, actView}));
  picker.SelectCondition = IncomingCondition(FTypeKey);
  Variant key;
  if (!picker.ExecuteSelect(key) || key.IsNull()) return 0;
  return key.ToInt();
}

// Reads the source document into DataRec and reshapes it into a document of this journal's type
// and centre, then copies its lines. The order counts: values of the source are read before they
// are overwritten, and unused attributes are cleared after the sides have been exchanged. False
// means that the record is of another class or the source cannot be read.
bool TGridStorDoc::BuildAcceptingDoc(int SourceKey) {
  auto* doc = dynamic_cast<TStorDocRec*>(DataRec);
  if (!doc || !doc->ReadByKey(Variant(SourceKey))) return false;
  // Both helpers pass over a field the record does not have, so the code below can name fields
  // without testing for them.
  auto set = [doc](const char* Name, const Variant& V) {
    if (TFldRec* f = doc->FindField(QLatin1String(Name))) f->SetValue(V);
  };
  auto clear = [doc](const char* Name) {
    if (TFldRec* f = doc->FindField(QLatin1String(Name))) f->Clear();
  };
  auto text = [doc](const char* Name) { return FieldTextOf(doc, Name).trimmed(); };
  // Remembered now because SrcToZab is cleared further down, while the copying of the lines and
  // the last step still need to know it.
  const bool toZab = FieldIntOf(doc, "SrcToZab") > 0;
  set("Reg", Variant(OwnCouNo()));
  set("DefCode", Variant(FTypeKey));
  set("place", Variant(StorSection()->GetPlace()));
  set("shuser", Variant(CurrentLoginName()));
  clear("mainoper");
  if (doc->FindField(QStringLiteral("PrvComm")))
    set("PrvComm", Variant(FType->Record()->FieldByName(QStringLiteral("PrvComm"))->GetAsString()));
  // Number and date of the source do not carry over; NumReg, NumDem and DateDem get their own
  // values after the lines are copied.
  for (const char* name : {"NumReg", "DateReg", "NumDem", "DateDem", "DatePer"}) clear(name);
  // In a plain acceptance the two accounts change places: source accounts 10 and 20 become 20 and
  // 10, so both are read before one is written. With SrcToZab the sending side turns into the
  // receiving one instead: CodeSrc goes to CodeDst, CodeRec to CodePay, and person and store
  // likewise.
  if (!toZab) {
    const QString src = text("AccSrc"), dst = text("AccDst");
    if (Uses("AccSrc")) set("AccSrc", Variant(dst));
    else clear("AccSrc");
    if (Uses("AccDst")) set("AccDst", Variant(src));
    else clear("AccDst");
  } else {
    set("CodeDst", Variant(FieldIntOf(doc, "CodeSrc")));
    set("CodePay", Variant(FieldIntOf(doc, "CodeRec")));
    set("RspDst", Variant(FieldIntOf(doc, "RspSrc")));
    set("SklDst", Variant(FieldIntOf(doc, "SklSrc")));
    // ZabOper becomes the main operation and is then emptied. The accounts come from the first
    // entry of that operation in order of code; when the operation has no entry, the accounts read
    // from the source stay.
    const int oper = FieldIntOf(doc, "ZabOper");
    set("mainoper", Variant(oper));
    clear("ZabOper");
    clear("SrcToZab");
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT cre, deb FROM buhdoper WHERE hcode=") + SqlIntLiteral(oper) + QStringLiteral(" ORDER BY code LIMIT 1")});
    if (!q.Eof()) {
      set("AccSrc", Variant(q.Fields(0)->AsString().trimmed()));
      set("AccDst", Variant(q.Fields(1)->AsString().trimmed()));
    }
    q.Close();
  }
  if (!FType || FType->IntOf(QStringLiteral("DstCou")) <= 0) clear("DstReg");
  if (!FType || FType->IntOf(QStringLiteral("SrcCou")) <= 0) clear("SrcReg");
  const struct {
    const char *Attr, *Field;
  } unused[] = {{"SprSrc", "CodeSrc"}, {"SprDst", "CodeDst"}, {"SprPay", "CodePay"}, {"SprRec", "CodeRec"},
                {"RspSrc", "RspSrc"},  {"SklSrc", "SklSrc"},  {"RspDst", "RspDst"},  {"SklDst", "SklDst"}};
  // Values the type does not use would otherwise be stored without the user seeing them. This has
  // to come after the exchange above, which may have filled CodeDst or RspDst for a type that has
  // no such attribute.
  for (const auto& u : unused)
    if (!Uses(u.Attr)) clear(u.Field);
  clear("MedSpr");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Up to this call doc carries the key of the source, and that is how the lines to copy are
  // found; afterwards KeyDoc is the key of the new document, which AfterEditForm writes into the
  // source.
  CopyStorDocLines(&q, doc, false, false, QString(), TDateTime(), false, FTypeKey, FType ? FType->Kind() : 0, toZab);
  const QString where = QStringLiteral("DefCode=") + SqlIntLiteral(FTypeKey) + QStringLiteral(" AND Reg=") + SqlIntLiteral(OwnCouNo());
  SetNextFieldNumber(*doc, QStringLiteral("NumReg"), where, true, true);
  SetNextFieldNumber(*doc, QStringLiteral("NumDem"), where, true, true);
  if (TFldRec* f = doc->FindField(QStringLiteral("DateDem"))) f->SetAsDateTime(TDateTime::Today());
  if (toZab && FieldIntOf(doc, "DstReg") == 0) set("DstReg", Variant(FieldIntOf(doc, "SrcReg")));
  return true;
}

// Completes an acceptance: once the new document is saved, the source gets its key in DocSrc and
// stops being offered. For other edits, and for a window left without saving, the source is not
// touched.
void TGridStorDoc::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  // Taken over and reset at once, before the early return, so that a later edit in this journal
  // cannot mark the source by mistake.
  const int source = IncomingSourceKey;
  IncomingSourceType = 0;
  IncomingSourceKey = 0;
  if (Action != actChange || !Result || source <= 0 || !DataRec) return;
  // Only a source nobody has accepted yet takes the mark: two clerks accepting one document
  // would bring the goods twice.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("UPDATE stordoc SET DocSrc=") + SqlIntLiteral(FieldIntOf(DataRec, "KeyDoc")) +
                            QStringLiteral(" WHERE KeyDoc=") + SqlIntLiteral(source) + QStringLiteral(" AND COALESCE(DocSrc,0)=0")});
  // Zero means that another document was entered as the acceptor first, as the UPDATE touches only
  // a row whose DocSrc is still empty. The user is then told which centre has it.
  const int marked = q.RowsAffected();
  q.Close();
  if (marked > 0) return;
  // The left join still gives a row when the accepting document cannot be found, and the centre is
  // then shown as 0.
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(Acc.Reg,0) FROM stordoc Src LEFT JOIN stordoc Acc ON Acc.KeyDoc=Src.DocSrc WHERE Src.KeyDoc=") +
                           SqlIntLiteral(source)});
  const int centre = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  ShowMessage(QStringLiteral("Уже принято в ЦОУ ") + QString::number(centre));
}

TAmbForm* TGridStorDoc::CreateEditForm(int Action) {
  // No form for a copy: the null tells ShowEditForm to make the copy itself.
  if (Action == actCopy) return nullptr;
  return TGridTools::CreateEditForm(Action);
}

// For a copy, stores the duplicate first and then opens it in its window, with a journal of the
// rows written so that they can be taken back. Other actions, and a call that brings a form, go
// the usual way.
bool TGridStorDoc::ShowEditForm(int Action, TAmbForm* Form) {
  if (Action != actCopy || Form) return TGridTools::ShowEditForm(Action, Form);
  auto* doc = dynamic_cast<TStorDocRec*>(DataRec);
  TDataSet* ds = GetDataSet();
  if (!doc || !ds || !ds->Active() || ds->IsEmpty()) return false;
  // The copying finds the lines by the key in the record, so the key of the current row is put
  // there first.
  SetFieldOf(doc, "KeyDoc", Variant(ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger()));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The copy goes in with its lines, fees and taxes on their cards; its window takes all of it
  // back when it is left unsaved.
  TWriteJournal stored;
  {
    // The scope ends before the window opens, so stored covers the copying and not what the user
    // does in the window afterwards.
    TWriteJournalScope scope(&stored);
    const QString db = q.DatabaseName();
    const QString src = SqlIntLiteral(FieldIntOf(doc, "KeyDoc"));
    // The cards the copy may concern: those of the nomenclature received in the source's lines and
    // those its lines issue from. The condition is built while doc still has the source key and is
    // used both before and after the copying, so cards that are new can be told from those already
    // there.
    const QString cards = QStringLiteral("NomCode IN (SELECT NomDst FROM storlsn WHERE DocCode=") + src +
                          QStringLiteral(") OR KeyCard IN (SELECT CardSrc FROM storlsn WHERE DocCode=") + src + QLatin1Char(')');
    stored.NoteRowsBefore(db, QStringLiteral("storcard"), QStringLiteral("KeyCard"), cards);
    CopyStorDocLines(&q, doc, false, false, doc->FieldByName(QStringLiteral("NumReg"))->GetAsString().trimmed(),
                     doc->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), false, 0, 0, false);
    const QString copy = SqlIntLiteral(FieldIntOf(doc, "KeyDoc"));
    stored.NoteRowsInserted(db, QStringLiteral("storcard"), QStringLiteral("KeyCard"), cards);
    // The copy's own rows are found by its new key, so this is possible only after
    // CopyStorDocLines has put that key into doc.
    for (const auto& [table, key] : {std::pair{"storlsn", "KeyLsn"}, {"storlsf", "KeyLsf"}, {"storlst", "KeyLst"}})
      stored.NoteRowsInserted(db, QLatin1String(table), QLatin1String(key), QStringLiteral("DocCode=") + copy);
  }
  TFormStorDoc::EditDocument(actCopy, doc, this, &stored);
  return true;
}

// True when the user may work with the row's centre and the document is neither in an advance
// report nor accepted elsewhere; an absent or NULL field counts as 0. It reads the fetched row
// without asking the database, which suits a test made on each move of the cursor. CheckAction
// makes the further checks of date and invoices.
bool TGridStorDoc::RowEditable() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  auto num = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  return CouAllowed(num("Reg")) && num("RspDoc") == 0 && num("DocSrc") == 0;
}

// Only narrows the answer of the base class: a command it has disabled is never enabled again
// here.
void TGridStorDoc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == FindActionControl(actChange) || Control == FindActionControl(actDelete)) Enabled = Enabled && RowEditable();
  if (Control == BtnStorno) Enabled = Enabled && RowEditable() && InActionSet(actChange, Rights);
  // A clerk given no report of the point has nothing to run.
  if (Control == NXLReport) Enabled = Enabled && HasDocReports();
}

// Counts the reports bound to the button at the report point. A missing point, button or binding
// counts as no reports.
bool TGridStorDoc::HasDocReports() const {
  TXLReportPointItem* point = XLReportPoints()->FindPoint(QStringLiteral("DocPoint"));
  const TXLPointControlItem* control = point && NXLReport ? point->Controls.FindControl(NXLReport) : nullptr;
  return control && control->Reports.Count() > 0;
}

// Shows the type's name followed by the budget in brackets, as in "Type (Budget)". Budget 0 or a
// budget that cannot be read leaves the name alone; without a type the design caption is used.
void TGridStorDoc::UpdateCaption() {
  QString caption = FType ? FType->GetName() : DesignCaption;
  if (CurrentBudCode() != 0)
    if (TCustomRef* bud = FindRefByNumber(kBudgetRef); bud && bud->ReadByCode(Variant(CurrentBudCode())))
      caption += QStringLiteral(" (") + bud->GetFieldValue(RefRoleName).ToString().trimmed() + QLatin1Char(')');
  setWindowTitle(caption);
}

void TGridStorDoc::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateCaption();
}

int TGridStorDoc::Execute() {
  // The current budget is shared by the program and may have changed since this window was last
  // shown.
  UpdateCaption();
  return TGridTools::Execute();
}

void TGridStorDoc::BtnStornoClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !RowEditable()) return;
  const int key = ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger();
  // Works on a record read afresh, so the dialog's input does not touch DataRec or the grid.
  TStorDocRec rec(qSelect->DatabaseName());
  if (!rec.ReadByKey(Variant(key))) return;
  {
    TFormDocStorno form;
    form.SetModeAndRecord(actChange, &rec);
    if (form.ShowModal() != mrOk) return;
  }
  // Read after the dialog, which works on the same record; this is the date the storno is written
  // with, and it must lie in an open period.
  const TDateTime date = rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  if (TBuhSection* buh = BuhSection(); buh && !buh->CheckDateOpen(FieldIntOf(&rec, "BudCode"), QStringLiteral("Дата документа"), date))
    return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  CopyStorDocLines(&q, &rec, true, true, rec.FieldByName(QStringLiteral("numreg"))->GetAsString().trimmed(), date, false, 0, 0, false);
  // After the copying rec holds the key of the storno, so the journal goes to the new document and
  // not to the one it reverses.
  LocateKey(Variant(FieldIntOf(&rec, "KeyDoc")));
  Reopen();
}

// Opens the invoices of the current document and reopens the journal only if the document gained
// its first invoice or lost its last one. Otherwise the mark in the grid is still right and the
// costly reopen is saved.
void TGridStorDoc::BtnBillClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int key = ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger();
  const bool marked = ds->FieldByName(QStringLiteral("IsBill"))->AsString().trimmed() == QLatin1String("*");
  bool has = marked;
  {
    TGridBilRefsByStorDoc bills(nullptr);
    if (TBilCustomSection* s = BilSectionOrNull()) bills.PayPlaces = s->FltPlacePay;
    bills.SetDocument(key);
    try {
      bills.Execute();
      // Uses the rows the window has loaded; if its data set is closed by now, the database is
      // asked.
      has = bills.GetDataSet() && bills.GetDataSet()->Active() ? !bills.GetDataSet()->IsEmpty() : HasBills(key);
    } catch (...) {
      // The query is closed on both ways out, before the window object is destroyed at the end of
      // the block.
      bills.SetQueryActive(false);
      throw;
    }
    bills.SetQueryActive(false);
  }
  if (has != marked) {
    LocateKey(Variant(key));
    ReopenAtCurrentRow();
  }
}

// Reads the whole record of the current row; the caller owns it. Null means an empty journal,
// without a message, or an unreadable record, with one; callers simply stop.
std::unique_ptr<TStorDocRec> TGridStorDoc::ReadCurrentDoc() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return nullptr;
  auto rec = std::make_unique<TStorDocRec>(qSelect->DatabaseName());
  if (!rec->ReadByKey(Variant(ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger()))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return nullptr;
  }
  return rec;
}

void TGridStorDoc::UpdateRspCaption() {
  TDataSet* ds = GetDataSet();
  TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("RspDoc")) : nullptr;
  // The caption names the step BtnToRspClick would take: off the advance report when RspDoc is
  // set, onto it otherwise.
  BtnToRsp->setText(f && f->AsInteger() != 0 ? QStringLiteral("С подотчета") : QStringLiteral("В подотчет"));
}

// Switches the document between being on an advance report and not. Taking it off is refused once
// a payment exists. Putting it on asks for the report of the person concerned and ties both writes
// together in one transaction.
void TGridStorDoc::BtnToRspClick() {
  std::unique_ptr<TStorDocRec> rec = ReadCurrentDoc();
  if (!rec) return;
  const int key = FieldIntOf(rec.get(), "KeyDoc");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  if (FieldIntOf(rec.get(), "RspDoc") != 0) {
    if (AdvanceRegistrationPaid(&q, QStringLiteral("stordoc"), key)) {
      ShowMessage(QStringLiteral("Нельзя удалить подотчета пока по нему есть платеж."));
      return;
    }
    rec->FieldByName(QStringLiteral("RspDoc"))->SetAsInteger(0);
    rec->AfterWritePending = true;
    if (!rec->Update()) return;
  } else {
    q.Close();
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(RspDir,0)-1,RspType FROM stordocdef WHERE KeyDoc=") +
                             SqlIntLiteral(FieldIntOf(rec.get(), "DefCode"))});
    // RspDir is shifted by one, so RspDir 1 gives 0 and the person is RspDst, while 2 gives 1 and
    // the person is RspSrc. An empty RspDir gives -1 and so RspSrc as well; a type that is not
    // found gives 0.
    const int dir = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    const int person = FieldIntOf(rec.get(), dir != 0 ? "RspSrc" : "RspDst");
    const int report = SelectAdvanceReportOfPerson(this, person);
    // No report was chosen, and nothing has been written yet.
    if (report == 0) return;
    rec->FieldByName(QStringLiteral("RspDoc"))->SetAsInteger(1);
    rec->AfterWritePending = true;
    // The registration the update writes joins the report in the same transaction.
    RunQueryLines(rec->Query(), false, {QStringLiteral("BEGIN")});
    try {
      // A failed update is turned into an exception so that it takes the same road through the
      // rollback as a database error. The statements use the record's own query, because the
      // transaction was begun on it.
      if (!rec->UpdateRaising()) throw EAbort();
      RunQueryLines(rec->Query(), false,
                    {QStringLiteral("UPDATE RSPDOC SET RspMis=") + SqlIntLiteral(report) + QStringLiteral(" WHERE CodeDoc=") + SqlIntLiteral(key) +
                         QStringLiteral(" AND Table_Id='stordoc';"),
                     QStringLiteral("COMMIT;")});
    } catch (...) {
      // Ends the open transaction before the error leaves, otherwise the connection would stay
      // inside it.
      RollbackQuietly(rec->Query());
      throw;
    }
  }
  LocateKey(Variant(key));
  Reopen();
  DoDataChanged();
}

// Looks up a PostgreSQL function by name, ignoring case, and returns it as a quoted schema.name,
// or empty when there is none. It must be a plain function with a single integer argument, outside
// the system schemas and visible on the search path; of several the one with the lowest oid is
// taken.
QString TGridStorDoc::DocProcedureName(const QString& ProcName) {
  const QString name = ProcName.trimmed();
  if (name.isEmpty()) return {};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("SELECT quote_ident(n.nspname)||'.'||quote_ident(p.proname) FROM pg_proc p"),
                  QStringLiteral("JOIN pg_namespace n ON n.oid=p.pronamespace"),
                  QStringLiteral("WHERE lower(p.proname)=lower(:name) AND p.prokind='f' AND p.pronargs=1"),
                  QStringLiteral("AND p.proargtypes[0] IN ('int2'::regtype,'int4'::regtype,'int8'::regtype)"),
                  QStringLiteral("AND n.nspname NOT IN ('pg_catalog','information_schema') AND pg_function_is_visible(p.oid)"),
                  QStringLiteral("ORDER BY p.oid LIMIT 1")});
  // The name is bound as a parameter for the search. The call in BtnProcClick cannot bind an
  // identifier, so it uses the text found in the catalogue and not the one typed in the
  // definition.
  q.SetParamValue(QStringLiteral("name"), Variant(name));
  RunQuery(&q, true);
  const QString found = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return found;
}

void TGridStorDoc::BtnProcClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !FType) return;
  const int key = ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger();
  const QString proc = FieldTextOf(FType->Record(), "ProcName").trimmed();
  const QString name = DocProcedureName(proc);
  if (name.isEmpty()) {
    ShowMessage(QStringLiteral("Нет процедуры ") + proc);
    return;
  }
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("SELECT ") + name + QStringLiteral("(:key)")});
  q.SetParamValue(QStringLiteral("key"), Variant(key));
  // The function is called for what it does, and its result is not read. As it may have changed
  // the document, the journal is reopened afterwards.
  RunQuery(&q, true);
  q.Close();
  LocateKey(Variant(key));
  Reopen();
}

void TGridStorDoc::NNoticeCreateClick() {
  std::unique_ptr<TStorDocRec> doc = ReadCurrentDoc();
  if (!doc) return;
  const int key = FieldIntOf(doc.get(), "KeyDoc");
  TNoticeRec notice(qSelect->DatabaseName());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The journal is reopened however the notice window ends, as the notice mark of the row may have
  // changed; DoDataChanged is called only after a confirmed window.
  if (!CreateNoticeFromDocument(&q, notice, doc.get())) return;
  TFormNotice form(this);
  form.ListWindow = this;
  form.RecordStored = true;
  form.SetModeAndRecord(actAdd, &notice);
  if (form.ShowModal() == mrOk) DoDataChanged();
  LocateKey(Variant(key));
  Reopen();
}

void TGridStorDoc::NNoticeAttachClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int key = ds->FieldByName(QStringLiteral("KeyDoc"))->AsInteger();
  TGridNoticeSelByDst list(this);
  Variant notice;
  if (!list.ExecuteSelect(notice) || notice.ToInt() == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  AttachDocumentToNotice(&q, notice.ToInt(), key, QStringLiteral("stordoc"));
  LocateKey(Variant(key));
  Reopen();
}

void TGridStorDoc::NNoticesSrcClick() {
  std::unique_ptr<TStorDocRec> doc = ReadCurrentDoc();
  if (!doc) return;
  TGridNoticeByStor list(this);
  list.SetMasterRecord(doc.get());
  list.SetMasterKey(Variant(FieldIntOf(doc.get(), "KeyDoc")));
  list.ShowModal();
}

void TGridStorDoc::NNoticesDstClick() {
  std::unique_ptr<TStorDocRec> doc = ReadCurrentDoc();
  if (!doc) return;
  const int key = FieldIntOf(doc.get(), "KeyDoc");
  TGridNoticeByDstDoc list(this);
  list.SetMasterRecord(doc.get());
  list.SetMasterKey(Variant(key));
  list.ShowModal();
  // Here documents can be attached or detached, so the marks are read again if the list reports a
  // change.
  if (list.DataChanged) {
    LocateKey(Variant(key));
    Reopen();
  }
}

// Prints the marked documents one by one through the report button's binding. Each round takes the
// first key still marked, goes to its row, makes the report and clears the mark, so the loop ends
// when no mark is left.
void TGridStorDoc::NMultiReportClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !NXLReport) return;
  TXLReportPointItem* point = XLReportPoints()->FindPoint(QStringLiteral("DocPoint"));
  TXLPointControlItem* control = point ? point->Controls.FindControl(NXLReport) : nullptr;
  if (!control) return;
  Variant current;
  GetCurrentKey(current);
  // Guarantees at least one document when nothing was marked; the current row is printed along
  // with the marked ones.
  DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  QStringList log{QStringLiteral("Печать документов.")};
  int done = 0;
  // The loop lets the window handle events, and an enabled command could start a second run in the
  // middle of the first. Both ways out switch the commands on again.
  EnableActionControls(false);
  try {
    // A failed report leaves the rows still to print marked.
    while (DataGrid()->SelectedRows().Count() > 0) {
      const QList<int> keys = MarkedRowKeys(DataGrid(), ds, QStringLiteral("KeyDoc"));
      // Without this exit a marked key that cannot be found would never lose its mark, and the
      // loop would not end.
      if (keys.isEmpty() || !ds->Locate(QStringLiteral("KeyDoc"), Variant(keys.first()), 0)) break;
      QApplication::processEvents();
      const QString num = ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
      const QString date = FormatDateTime(QStringLiteral("dd.mm.yyyy"), ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime());
      // Fills the parameters from the current row, so the Locate above has to come first.
      if (control->OnParams) control->OnParams(control, control->Params);
      control->MakeReport(1, QString());
      log << QStringLiteral("Документ №") + num + QStringLiteral(" от ") + date + QStringLiteral(" отправлен на печать");
      ++done;
      DataGrid()->SelectedRows().SetCurrentRowSelected(false);
    }
  } catch (...) {
    EnableActionControls(true);
    throw;
  }
  log << QStringLiteral("Печать документов завершена.\r\n") + QString::number(done) + QStringLiteral(" успешно передано на печать.");
  if (!current.IsNull()) LocateKey(current);
  EnableActionControls(true);
  ShowLog(QStringLiteral("Печать документов."), log);
}

// Makes asset cards from the marked documents, the current one included. A document whose cards
// are not made keeps its mark, so what remains marked afterwards is what was not passed on.
void TGridStorDoc::NToAssetsClick() {
  if (qSelect->IsEmpty() || !RowEditable()) return;
  // One dialog serves all journals and lives until the program ends, which keeps its card between
  // calls; the numbers are proposed anew each time.
  static TFormToMFCard* form = nullptr;
  if (!form) form = new TFormToMFCard();
  form->ProposeNumbers();
  if (!form->Ask()) return;
  TAmbDBGrid* grid = DataGrid();
  grid->SelectedRows().SetCurrentRowSelected(true);
  // The keys are gathered before the loop, because the loop itself clears marks.
  const QList<int> keys = MarkedRowKeys(grid, qSelect, QStringLiteral("KeyDoc"));
  for (int key : keys) {
    if (!CreateAssetCardsFromDoc(form->Card(), key, TFormToMFCard::Remembered())) continue;
    // The next marked row moves into its place.
    if (qSelect->Locate(QStringLiteral("KeyDoc"), Variant(key), TLocateOptions())) grid->SelectedRows().SetCurrentRowSelected(false);
    QApplication::processEvents();
  }
}

void TGridStorDoc::NReestrClick() {
  // Made on first use and kept, so its filter lasts as long as this journal. It has no parent; the
  // journal's destructor deletes it.
  if (!FRegister) FRegister = new TGridDocReestr_(nullptr);
  FRegister->SetDocType(FType);
  FRegister->Execute();
}

void TGridStorDoc::NBudClick() {
  if (!ChangeBudgetDialog()) return;
  // The filter reads the current budget when it builds its condition, so a reopen is enough to
  // show the documents of the new one.
  UpdateCaption();
  ReopenAtCurrentRow();
}

// ---- the register ----

TGridDocReestr_::TGridDocReestr_(QWidget* Parent) : TGridTools(Parent) {
  // The register is laid out by Groups: its field lists name the columns that BaseRowsSql
  // delivers, so a renamed column has to be changed in both places, and in GetColumns as well.
  setObjectName(QStringLiteral("GridDocReestr_"));
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("tmp_id");
  // Groups by date and number; the accounts are grouped too (the engine sums numbers only) but
  // get no subtotal rows of their own. The grand total is off until the clerk asks for it.
  Groups.BaseTable = QStringLiteral("#tmpreestr");
  Groups.SetReportId(QStringLiteral("GridDocReestr_"));
  Groups.GrpFields().LoadFromStrings({QStringLiteral("Рег.дата;datereg;datereg"), QStringLiteral("Рег.№;numreg;numreg"),
                                      QStringLiteral("Дебет;deb;deb"), QStringLiteral("Кредит;cre;cre")});
  // Goes by position: items 0 and 1, date and number, form groups, while 2 and 3, the two
  // accounts, are marked SelectOnly. Reordering the list above changes which fields group.
  for (int i = 0; i < Groups.GrpFields().Count(); ++i) {
    TQGrouped* g = Groups.GrpFields().Items(i);
    g->IsString = false;
    g->KeepType = true;
    g->SelectOnly = i >= 2;
  }
  Groups.SumFields().LoadFromStrings({QStringLiteral("Сумма проводки;sumall;sumall;curr"), QStringLiteral("Сумма документа;sumdoc;sumdoc;curr")});
  Groups.ShowSums = false;
  // A document of zero sum is still a registered document.
  Groups.DisplayNulls = true;
  // A window beside the journal, opened on the journal's filter-free condition at once.
  NonModal = true;
  AskFilter = false;
  // Leaves only the filter command: the rows are computed, so there is no record behind them to
  // edit.
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actFilter, actView}));
  SetStoreColumns(true);
  resize(800, 480);
}

TGridDocReestr_::~TGridDocReestr_() = default;

void TGridDocReestr_::SetDocType(TStorDocType* Type) {
  FType = Type;
  setWindowTitle(QStringLiteral("Реестр документов ") + (Type ? Type->GetName() : QString()));
  // The filter is built once, at the first binding, and keeps the user's entries when the register
  // is opened again.
  if (FltFieldCount(static_cast<TDBFlt*>(Flt), nullptr) == 0) BuildFilter();
}

// Offers the attribute conditions of the journal, but none for centre, number, accounts or sums.
// The field names again need the alias Doc, which BaseRowsSql gives to stordoc.
void TGridDocReestr_::BuildFilter() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  const TFldsRec* def = FType ? FType->Record() : nullptr;
  auto uses = [def](const char* Attr) { return DefUsesAttr(def, QLatin1String(Attr)); };
  auto at = [flt] { return FltFieldCount(flt, nullptr); };
  TStorSection* s = FindStorSection();
  TFltString* place = AddFltString(flt, nullptr, at(), QStringLiteral("FltPlace"), QStringLiteral("Раб.место"), QString(),
                                   QStringLiteral("Doc.Place"), FltOpt(fsoUpCase));
  // Starts with the section's own place; the condition is switched on only when that place is
  // known and not empty.
  place->SetValueText(0, s ? s->GetPlace() : QString());
  place->SetIsOn(s && !s->GetPlace().isEmpty());
  AddStorDocDateFilter(flt, QStringLiteral("Doc.DateReg"));
  if (uses("SprSrc")) AddStorSrcFilter(flt, QStringLiteral("Doc."));
  if (uses("SprDst")) AddStorDstFilter(flt, QStringLiteral("Doc."));
  if (uses("SprPay")) AddStorPayFilter(flt, QStringLiteral("Doc."));
  if (uses("SprRec")) AddStorRecFilter(flt, QStringLiteral("Doc."));
  if (uses("MedSpr")) AddStorMedFilter(flt, QStringLiteral("Doc."));
  if (uses("RspSrc")) AddStorRspSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspSrc"));
  if (uses("RspDst")) AddStorRspDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspDst"));
  if (uses("SklSrc")) AddStorSklSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklSrc"));
  if (uses("SklDst")) AddStorSklDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklDst"));
  AddFltString(flt, nullptr, at(), QStringLiteral("Fltcomm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Doc.comm"),
               FltOpt(fsoSubMStr));
  AddStorDocNomFilter(flt);
}

void TGridDocReestr_::GetColumns(QStringList& List) {
  // The date column is as wide as its subtotal caption "Всего по " + date.
  List = QStringList{QStringLiteral("Рег.дата;datereg;17"), QStringLiteral("Рег.№;numreg;10"), QStringLiteral("Дебет;deb;10"),
                     QStringLiteral("Кредит;cre;10"), QStringLiteral("Сумма проводки;sumall;16"), QStringLiteral("Сумма документа;sumdoc;16")};
}

void TGridDocReestr_::GetWhere(QString& Text) {
  Text = QStringLiteral("Doc.defcode=") + SqlIntLiteral(FType ? FType->Key() : 0);
  QString flt;
  TGridTools::GetWhere(flt);
  if (!flt.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + flt + QLatin1Char(')'));
}

// A document of 100 with entries of 60 and 40 on two pairs of accounts gives three rows: one with
// sumdoc 100 and no accounts, and two with sumall 60 and 40. Both columns then add up to 100,
// whereas a document sum repeated on each entry row would be counted twice. Grouping by KeyDoc
// keeps two documents of the same date and number apart, and the typed NULLs fix the column types
// for the union.
QString TGridDocReestr_::BaseRowsSql() {
  QString where;
  // The condition goes into the inner query docs, the only place where stordoc is called Doc as
  // the filter expects; the outer parts see just the chosen documents.
  GetWhere(where);
  // One row per document with its full sum, one per pair of accounts with its entries' sum.
  return QStringLiteral("WITH docs AS (SELECT Doc.KeyDoc, Doc.DateReg, Doc.NumReg, Doc.SumFull FROM stordoc Doc WHERE ") + where +
         QStringLiteral(")"
                        " SELECT d.DateReg datereg, d.NumReg numreg, NULL::varchar deb, NULL::varchar cre, NULL::numeric(19,4) sumall,"
                        " d.SumFull::numeric(19,4) sumdoc FROM docs d"
                        " UNION ALL SELECT d.DateReg, d.NumReg, p.Deb, p.Cre, SUM(p.SumPrv)::numeric(19,4), NULL FROM docs d"
                        " JOIN BUHPROV p ON lower(p.HTable_Id)='stordoc' AND p.HDoc_Id=d.KeyDoc GROUP BY d.KeyDoc, d.DateReg, d.NumReg, p.Cre, p.Deb");
}

void TGridDocReestr_::BuildQuery() {
  // Assign replaces the whole text, so the statements that make the table have to be in qSelect
  // before Groups gets it. The prefix pg_temp confines the drop to this connection's temporary
  // table; a permanent table of the same name is not touched.
  TGridTools::BuildQuery();
  // The engine reads its rows from a table of this connection; it blanks a date or number
  // repeated inside its group, which is the printed register's layout.
  qSelect->SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_tmpreestr;"),
                         QStringLiteral("CREATE TEMP TABLE tmp_tmpreestr AS ") + BaseRowsSql() + QLatin1Char(';')});
  Groups.BuildQuery(*qSelect);
}

void TGridDocReestr_::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  for (const char* name : {"sumall", "sumdoc"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
}

void TGridDocReestr_::AfterOpen() {
  TGridTools::AfterOpen();
  try {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // PostgreSQL drops temporary tables itself when the session ends, so on a lost connection
    // there is nothing to do.
    if (!q.IsConnectionLost()) {
      q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_tmpreestr")});
      q.ExecSQL();
    }
  } catch (...) {
    // The next run drops it before it makes it anew.
  }
  // Columns of the grouping engine: the grid needs tmp_id as its key, but the user is not shown
  // any of them.
  for (const char* name : {"tmp_id", "tmp_level", "tmp_min", "tmp_type"})
    if (TField* f = qSelect->FindField(QLatin1String(name))) f->SetVisible(false);
}

// ---- the main-menu item ----

TMIDoc_::TMIDoc_(int TypeKey, const QString& Caption, QObject* Parent) : QAction(Caption, Parent), FTypeKey(TypeKey) {
  connect(this, &QAction::triggered, this, [this] { Click(); });
}

TMIDoc_::~TMIDoc_() {
  // The journal was made without a parent, so the item disposes of it. Deleting is put off to the
  // event loop, which lets the window finish an event it may be handling.
  if (FGrid) FGrid->deleteLater();
}

// The first click makes the journal and binds its type; later clicks show the same window with its
// filter and position. Once the window has been destroyed the pointer is empty and the next click
// makes a new one.
void TMIDoc_::Click() {
  if (!FGrid) {
    FGrid = new TGridStorDoc(nullptr);
    FGrid->SetDocType(FTypeKey);
  }
  FGrid->Execute();
}

TGridStorDoc* OpenStorDocJournal(int TypeKey) {
  // The type key is used twice: to identify the list for RunKeptList and, through the callback, to
  // bind the journal. Binding a type that is already bound returns at once.
  return RunKeptList<TGridStorDoc>(TypeKey, [TypeKey](TGridStorDoc& G) { G.SetDocType(TypeKey); });
}
