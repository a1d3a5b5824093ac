/*
 * Lists one branch's statement lines and runs the commands on them: import, payer changes, the
 * no-payments flag and payment generation. The rows come in two steps: PrepareQuery copies the
 * filtered lines into a temp table with the computed WasDel and WasPay, and BuildQuery selects
 * from it by those flags. Commands collect ids with MarkedIds, pass them to the line functions and
 * call ReopenHere, because the temp table does not follow changes in ClrPay. Defaults holds the
 * toolbar choices that go into new payments.
 */
#include "GridClrPay.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "BilFlt.h"
#include "FltSelect.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AgrSets.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillKinds.h"
#include "ClrLists.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DMBmp.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltString.h"
#include "FormClrPay.h"
#include "FormImpClr.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RepReestr.h"
#include "SetlArm.h"
#include "SetlOpeners.h"
#include "SetlSection.h"
#include "SqlUtils.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

// A replaceable function, so the import can be run without its window. The answer true means a
// result arrived and the list has to be read again.
std::function<bool(QWidget*, TSetlSection*)> TGridClrPay::RunImport = [](QWidget* Owner, TSetlSection* Section) {
  return ShowImpClr(Owner, Section);
};

namespace {

const QString kWork = QStringLiteral("tmp_Pay");
const QString kSettings = QStringLiteral("GridClrPay");

}  // namespace

// The order matters: the filter and the controls come first, FillChoices fills the boxes and finds
// out whether there is a source of financing, and LoadSettings comes last because it selects among
// the filled items.
TGridClrPay::TGridClrPay(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Разноска ЦОП"));
  PresetClrPayList(*this);
  SetSubType(QStringLiteral("0"));

  TDBFlt* flt = Filter();
  flt->Title = QStringLiteral("Фильтр по разноскам");
  flt->AutoSaveConfig = true;
  // The conditions use the alias Lst because PrepareQuery puts them into a SELECT that reads
  // ClrPay under that name.
  SetMainDateFilter(AddFltOff(flt, nullptr, "TFltDate", "FltDocDate", "Дата документа", QStringLiteral("Lst.DocDate")));
  AddFltValues(flt, nullptr, "FltAccount", "Р\\Счет", "Lst.HdrAccount", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltValues(flt, nullptr, "FltDocNum", "№Документа", "Lst.DocNum", FltOpt(fsoSubMStr));
  AddFltOff(flt, nullptr, "TFltDate", "FltHdrDateReg", "Дата выписки", QStringLiteral("Lst.HdrDate"));
  AddFltOff(flt, nullptr, "TFltNumeric", "FltDocSum", "Сумма документа", QStringLiteral("Lst.DocSum"));
  AddFltValues(flt, nullptr, "FltDocComm", "Основание", "Lst.DocComm", FltOpt(fsoSubMStr));
  AddFltOff(flt, nullptr, "TFltNumeric", "FltSum", "Сумма", QStringLiteral("Lst.SumAll"));
  // Read off the working table's flag after the fill, not while filling it.
  FltDel = static_cast<TFltBoolean*>(AddFltOff(flt, nullptr, "TFltBoolean", "FltDel", "Только неудаленные", QStringLiteral("WasDel")));
  // WasDel is computed in the select list of PrepareQuery, where a WHERE clause cannot name it, so
  // BuildQuery applies this filter instead.
  FltDel->ToSQL = false;
  // The bill payer filter over the line's payer; the line keeps its code as text, so the filter
  // compares the code's number (a code that is no number matches no payer).
  FltCodePay = AddBilCorSelectFilter(flt, QStringLiteral("FltCodePay"), QStringLiteral("Плательщик"), QStringLiteral("Lst.SprPay"),
                                     QStringLiteral("(CASE WHEN trim(Lst.CodePay) ~ '^[0-9]{1,9}$' THEN trim(Lst.CodePay)::int END)"));
  FltCodePay->SetIsOn(false);
  AddFltValues(flt, nullptr, "FltKorName", "Корреспондент", "Lst.KorName", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltValues(flt, nullptr, "FltKorINN", "ИНН", "Lst.KorINN", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltValues(flt, nullptr, "FltKorKPP", "КПП", "Lst.KorKPP", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltValues(flt, nullptr, "FltKorAccount", "Р/Счет корреспондента", "Lst.KorAccount", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltValues(flt, nullptr, "FltComm", "Комментарий", "Lst.Comm", FltOpt(fsoSubMStr), QStringLiteral("ClrPay Lst"));
  AddFltOff(flt, nullptr, "TFltBoolean", "FltOnControl", "\"На контроле\"", QStringLiteral("Lst.OnControl"));

  BtnImport = new QAction(QStringLiteral("Импорт"), this);
  BtnImport->setObjectName(QStringLiteral("BtnImport"));
  BtnImport->setToolTip(QStringLiteral("Импортировать из ЦОП"));
  BtnChange = new QAction(QStringLiteral("Сменить"), this);
  BtnChange->setObjectName(QStringLiteral("BtnChangePayer"));
  BtnChange->setToolTip(QStringLiteral("Сменить плательщиков"));
  if (ButtonBar) {
    // Each action is inserted before the one named first, so the bar reads import, change payer,
    // delete.
    ButtonBar->insertAction(BtnDelete, BtnChange);
    ButtonBar->insertAction(BtnChange, BtnImport);
  }
  connect(BtnImport, &QAction::triggered, this, [this] { RunCommand([this] { ImportClick(); }); });
  connect(BtnChange, &QAction::triggered, this, [this] { RunCommand([this] { ChangePayerClick(); }); });

  auto* group = new QButtonGroup(this);
  const auto radio = [&](const char* Name, const char* Caption, TPayFilter Value) {
    auto* r = new QRadioButton(QString::fromUtf8(Caption), this);
    r->setObjectName(QString::fromLatin1(Name));
    group->addButton(r);
    if (ButtonBar) ButtonBar->addWidget(r);
    // The clicked signal comes from the user and not from setChecked, so SetPayFilter and
    // LoadSettings can move the mark without starting another reopen.
    connect(r, &QRadioButton::clicked, this, [this, Value] { RunCommand([this, Value] { SetPayFilter(Value); }); });
    return r;
  };
  RbHasPay = radio("RbHasPay", "Есть платежи", pfHasPay);
  RbNoPay = radio("RbNoPay", "Нет платежей", pfNoPay);
  RbAll = radio("RbAll", "Все", pfAll);
  QList<QAction*> shown;
  const auto combo = [&](const char* Name, const char* Caption) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(Name));
    c->setMinimumWidth(140);
    // Cleared on each call, so after several calls it holds the label and box of the last combo
    // alone.
    shown.clear();
    if (ButtonBar) shown << ButtonBar->addWidget(new QLabel(QString::fromUtf8(Caption), this)) << ButtonBar->addWidget(c);
    return c;
  };
  CbPlace = combo("CbPlace", "Рабочее место для выписок");
  CbPayType = combo("CbPayType", "Тип платежа");
  // Has to stay the last combo made: the loop below hides or shows what is left in shown, which is
  // then this label and box.
  CbSrcFin = combo("CbSrcFin", "Ист.фин.");
  // Sets Defaults.HasSrcFin, so it must run before the visibility loop.
  FillChoices();
  // The source is offered only where payments carry one.
  for (QAction* a : shown) a->setVisible(Defaults.HasSrcFin);
  // The activated signal is sent for a choice by the user, not for setCurrentIndex; code that
  // selects an item has to update Defaults itself, as LoadSettings does.
  connect(CbPlace, &QComboBox::activated, this, [this] { SetPlace(CbPlace->currentData().toString()); });
  connect(CbPayType, &QComboBox::activated, this, [this] { Defaults.PayType = CbPayType->currentData().toInt(); });
  connect(CbSrcFin, &QComboBox::activated, this, [this] { Defaults.SrcFin = CbSrcFin->currentData().toInt(); });

  const auto item = [&](const char* Name, const char* Caption) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QString::fromLatin1(Name));
    // The action exists even when there is no popup menu, so the connections below need no check.
    if (PopupMenu) PopupMenu->addAction(a);
    return a;
  };
  if (PopupMenu) PopupMenu->addSeparator();
  nAutoPayer = item("nAutoPayer", "Автоматически проставить плательщика");
  nSetNotPay = item("nSetNotPay", "Установить \"без платежей\"");
  nUnSetPay = item("nUnSetPay", "Снять \"без платежей\"");
  nGenPay = item("nGenPay", "Генерация платежей");
  connect(nAutoPayer, &QAction::triggered, this, [this] { RunCommand([this] { AutoPayerClick(); }); });
  connect(nSetNotPay, &QAction::triggered, this, [this] { RunCommand([this] { NotPayClick(true); }); });
  connect(nUnSetPay, &QAction::triggered, this, [this] { RunCommand([this] { NotPayClick(false); }); });
  connect(nGenPay, &QAction::triggered, this, [this] { RunCommand([this] { GeneratePaymentsClick(); }); });

  if (nPrints) {
    if (QAction* reestr = AddReestrPrintMenu(this, [this] { return MarkedIds(true); }))
      nPrints->insertAction(nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first(), reestr);
  }

  // Draws the control flag as an image and marks rows by state: struck out when deleted, bold when
  // paid, and red as well when both hold.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    // Only the part after the last dot is compared, so "Lst.OnControl" and "OnControl" both match.
    if (TColumn* column = G->GridModel()->Column(Col);
        column && DMBmp && column->FieldName().section(QLatin1Char('.'), -1).compare(QLatin1String("OnControl"), Qt::CaseInsensitive) == 0) {
      const bool selected = State & (gdSelected | gdFocused);
      DMBmp->DrawImageCell(P, R, true, RowFlagAt(Row, "OnControl") != 0,
                           QBrush(G->palette().color(selected ? QPalette::Highlight : QPalette::Base)));
      return;
    }
    const bool del = RowFlagAt(Row, "WasDel") != 0;
    const bool pay = RowFlagAt(Row, "WasPay") != 0;
    // Selected rows keep the default drawing so that the highlight stays readable; their
    // strike-out and bold return once the selection moves on.
    if ((State & gdSelected) || G->SelectedRows().RowSelected(Row) || (!del && !pay)) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    const QPalette& pal = G->palette();
    QFont f = G->font();
    f.setStrikeOut(del);
    f.setBold(pay);
    G->DrawCellStyled(P, {Col, Row}, R, pal.color(QPalette::Base), del && pay ? QColor(Qt::red) : pal.color(QPalette::Text), f);
  };

  EditFormClass = TFormClass::Of<TFormClrPay>();
  // A starting set; Execute replaces it once Mode is known.
  SetActions(MakeActionSet({actChange, actView, actRefresh, actFilter}));
  SetRights(MakeActionSet({actChange, actView, actRefresh, actFilter}));
  LoadSettings();
  resize(1000, 500);
}

// The combo boxes are child widgets, destroyed later by the base destructor, so SaveSettings can
// still read them here.
TGridClrPay::~TGridClrPay() { SaveSettings(); }

TFldsRec* TGridClrPay::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TClrPayRec(qSelect->DatabaseName());
}

void TGridClrPay::CheckAction(int& Action, const Variant& Key) {
  // A list opened without a record of its caller reads the line into its own.
  if (!DataRec) {
    // FOwnRec keeps the ownership and SetRecord gets a bare pointer, so the record must live as
    // long as the grid uses it. The check above keeps later actions from making a new one.
    FOwnRec.reset(CreateRecord());
    SetRecord(FOwnRec.get());
  }
  TGridTools::CheckAction(Action, Key);
}

// The edit form takes the type and source chosen in the toolbar at this moment, before the base
// class sets it up.
bool TGridClrPay::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormClrPay*>(Form)) {
    f->PayType = Defaults.PayType;
    f->SrcFin = Defaults.SrcFin;
  }
  return TGridTools::SetupEditForm(Action, Form);
}

// Swaps the inherited filter for a TDBFlt on the first call and returns that same one afterwards.
// Flt points to the new object before the old one is deleted, so it does not dangle in between.
TDBFlt* TGridClrPay::Filter() {
  if (auto* own = qobject_cast<TDBFlt*>(Flt)) return own;
  TCustomDBFlt* old = Flt;
  auto* flt = new TDBFlt(this);
  flt->setObjectName(QStringLiteral("Flt"));
  Flt = flt;
  delete old;
  return flt;
}

// Fills the three boxes with a shown text and the code as item data; the rest of the class works
// with the data.
void TGridClrPay::FillChoices() {
  CbPlace->clear();
  TPlaceList& places = PlaceList();
  for (int i = 0; i < places.Count(); ++i) {
    auto* place = static_cast<TBilPlace*>(places.Items(i));
    // A hidden place is still offered when its PayerRef is 0. The text is the id, a space and the
    // caption, while the data is the id alone.
    if (place->Visible() || place->PayerRef() == 0) CbPlace->addItem(place->Id() + QLatin1Char(' ') + place->Caption(), place->Id());
  }
  CbPayType->clear();
  if (TCustomRef* ref = PayKindRef()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Deleted kinds are left out. The order by name also decides the default, since the first item
    // is taken when nothing stored fits.
    q.SQL().Assign({QStringLiteral("SELECT * FROM Reference"), QStringLiteral("WHERE type=") + SqlStrLiteral(ref->GetName()) +
                                                                   QStringLiteral(" AND COALESCE(Del,0)=0"),
                    QStringLiteral("ORDER BY Name")});
    RunQuery(&q, true);
    for (q.First(); !q.Eof(); q.Next())
      CbPayType->addItem(q.FieldByName(QStringLiteral("Name"))->AsString().trimmed(), q.FieldByName(QStringLiteral("Code"))->AsInteger());
    q.Close();
  }
  CbSrcFin->clear();
  TBilCustomSection* bil = BilSectionOrNull();
  // Without a bill section there is no source of financing: the box stays empty and new payments
  // get NULL for it.
  Defaults.HasSrcFin = bil && bil->HasPaySrcFin();
  if (Defaults.HasSrcFin)
    for (int n = 0; n <= 3; ++n) CbSrcFin->addItem(SrcFinName(n), n);
}

// Besides the new payments' place this moves the bill section's own place and filter, so the
// choice here also counts there. An empty id leaves the section alone, and the generation writes
// NULL for it.
void TGridClrPay::SetPlace(const QString& Id) {
  Defaults.Place = Id;
  if (TBilCustomSection* bil = BilSectionOrNull(); bil && !Id.isEmpty()) {
    bil->SetFltPlaceBill(Id);
    bil->PlaceBill = Id;
  }
}

namespace {
// An empty choice takes the first item; a stored code of 0 takes the first item's code.
void ChooseStored(QComboBox* Combo, const QString& Caption, int Code, bool ByCode) {
  // Tries the stored code, then the stored caption, then, for boxes not kept by code, the caption
  // as item data, and last the first item. If code 5 is gone but its caption still stands in the
  // box, the caption wins. An empty box ends at -1, no selection.
  int at = -1;
  if (ByCode && Code != 0) at = Combo->findData(Code);
  if (at < 0 && !Caption.isEmpty()) at = Combo->findText(Caption);
  if (at < 0 && !ByCode && !Caption.isEmpty()) at = Combo->findData(Caption);
  if (at < 0 && Combo->count() > 0) at = 0;
  Combo->setCurrentIndex(at);
}
}  // namespace

void TGridClrPay::LoadSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  const auto str = [ini](const char* Key) { return ini ? ini->ReadString(kSettings, QString::fromLatin1(Key), QString()) : QString(); };
  const auto num = [ini](const char* Key) { return ini ? ini->ReadInteger(kSettings, QString::fromLatin1(Key), 0) : 0; };
  // The numbers must agree with the TPayFilter values that SaveSettings writes: 0 is no payments,
  // 2 is all, and any other number, like a missing setting, means has payments.
  const int v = ini ? ini->ReadInteger(kSettings, QStringLiteral("DefPayEmpty"), 1) : 1;
  FPayFilter = v == 0 ? pfNoPay : v == 2 ? pfAll : pfHasPay;
  (FPayFilter == pfNoPay ? RbNoPay : FPayFilter == pfAll ? RbAll : RbHasPay)->setChecked(true);
  ChooseStored(CbPlace, QString(), 0, false);
  // The first place is already selected; the stored one replaces it only while it is still in the
  // list.
  if (const QString place = str("DefPlace"); !place.isEmpty() && CbPlace->findData(place) >= 0) CbPlace->setCurrentIndex(CbPlace->findData(place));
  // Called by hand because setCurrentIndex does not send activated; otherwise Defaults and the
  // bill section would not learn the place.
  SetPlace(CbPlace->currentData().toString());
  ChooseStored(CbPayType, str("DefType"), num("DefCodeType"), true);
  // Read back from the box and not from the settings, so a stored code that no longer exists gives
  // way to the item shown. An empty box gives 0.
  Defaults.PayType = CbPayType->currentData().toInt();
  ChooseStored(CbSrcFin, str("DefFin"), num("DefSrcFin"), true);
  Defaults.SrcFin = CbSrcFin->currentIndex() >= 0 ? CbSrcFin->currentData().toInt() : 0;
}

void TGridClrPay::SaveSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  // The third number is the default that LoadSettings assumes for a missing key, so the two must
  // be changed together.
  ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("DefPayEmpty"), int(FPayFilter), 1);
  ini->WriteStringUnlessDefault(kSettings, QStringLiteral("DefPlace"), Defaults.Place, QString());
  // Caption and code are both kept, so ChooseStored can still find the kind by its caption when
  // the code has changed.
  ini->WriteStringUnlessDefault(kSettings, QStringLiteral("DefType"), CbPayType->currentText(), QString());
  ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("DefCodeType"), Defaults.PayType, 0);
  // Without a source of financing both of its settings are written as their defaults.
  ini->WriteStringUnlessDefault(kSettings, QStringLiteral("DefFin"), Defaults.HasSrcFin ? CbSrcFin->currentText() : QString(), QString());
  ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("DefSrcFin"), Defaults.HasSrcFin ? Defaults.SrcFin : 0, 0);
}

void TGridClrPay::SetPayFilter(TPayFilter Value) {
  FPayFilter = Value;
  (FPayFilter == pfNoPay ? RbNoPay : FPayFilter == pfAll ? RbAll : RbHasPay)->setChecked(true);
  // On a list not yet open the choice is just remembered, and BuildQuery uses it at the first
  // opening.
  if (qSelect->Active()) ReopenHere();
}

// Reads an integer flag of the row being painted, which need not be the current one. No open data
// set, no such row, a missing field and NULL all answer 0.
int TGridClrPay::RowFlagAt(int Row, const char* Field) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return 0;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return 0;
  // Points the data set at the painted row for this read, so that painting is not tied to the
  // clerk's current row.
  TActiveRowScope scope(*ds, row);
  TField* f = ds->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

int TGridClrPay::Execute() {
  // No master record gives mode 0 and a statement line of BANKDORDER gives mode 1. Any other
  // master leaves Mode as it was.
  if (!MasterRecord) Mode = 0;
  else if (MasterRecord->GetTableName().compare(QLatin1String("BANKDORDER"), Qt::CaseInsensitive) == 0) Mode = 1;
  // A negative Mode keeps the subtype the constructor set. Subtype and actions are settled before
  // the base class opens the list.
  if (Mode >= 0) SetSubType(QString::number(Mode));
  // Under a statement line the line is the filter.
  const TActionSet actions = Mode == 1 ? MakeActionSet({actChange, actView, actRefresh}) : MakeActionSet({actChange, actView, actRefresh, actFilter});
  SetActions(actions);
  SetRights(actions);
  return TGridTools::Execute();
}

// Each entry is caption, field and width parted by semicolons. RefName is the payer's name that
// PrepareQuery joins in; the Lst fields come from ClrPay.
void TGridClrPay::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // The statement's own columns only where no statement line stands above the list.
  if (Mode != 1)
    List << QStringLiteral("Выписка;Lst.HdrDate;10") << QStringLiteral("Документ;Lst.DocNum;10") << QStringLiteral("Дата док.;Lst.DocDate;10")
         << QStringLiteral("Сумма док.;Lst.DocSum;10");
  List << QStringLiteral("Плательщик;RefName;20") << QStringLiteral("Корреспондент;Lst.KorName;30")
       << QStringLiteral("ИНН;Lst.KorINN;10") << QStringLiteral("КПП;Lst.KorKPP;10") << QStringLiteral("Р/Счет;Lst.KorAccount;30")
       << QStringLiteral("Сумма;Lst.SumAll;10") << QStringLiteral("Основание;Lst.DocComm;30") << QStringLiteral("Пользователь;Lst.UserName;20")
       << QStringLiteral("Последнее изменение;Lst.ChgDate;20") << QStringLiteral("Комментарий;Lst.Comm;40")
       << QStringLiteral("На контроле;Lst.OnControl;15");
}

void TGridClrPay::PrepareQuery() {
  const QString db = qSelect->DatabaseName();
  // The table of the previous opening has to go first, or CREATE would fail on the existing name.
  DropWorkTable(db, kWork);
  QString where;
  // Under a statement line the clerk's filter is left out, as the filter action is not offered
  // there either.
  if (Mode != 1) TGridTools::GetWhere(where);
  QString cond = QStringLiteral("Lst.RegionCode=") + SqlIntLiteral(Branch);
  // The brackets keep an OR inside the filter from reaching past the branch condition: without
  // them "a OR b AND branch" would let rows of other branches in through a.
  if (!where.trimmed().isEmpty()) cond = QLatin1Char('(') + where + QStringLiteral(") AND ") + cond;
  const QString table = SqlStrLiteral(ClrPayTableName());
  // The flags use EXISTS and not a join, so a line with several log or link rows still appears
  // once. Their CASE has no ELSE, so an unset flag is NULL, which RowFlagAt and BuildQuery read as
  // 0.
  RunWorkLines(db, {QStringLiteral("CREATE TEMP TABLE ") + kWork + QStringLiteral(" AS"),
                    QStringLiteral("SELECT Lst.ID, Lst.BnkCode, Lst.RegionCode, Lst.SumAll, Lst.Comm, Lst.Del, Lst.KorName, Lst.KorINN, Lst.KorKPP,"),
                    QStringLiteral("  Lst.KorAccount, Lst.DocDate, Lst.DocNum, Lst.DocComm, Lst.DocSum, Lst.HdrDate, Lst.HdrAccount, Lst.SprPay,"),
                    QStringLiteral("  Lst.CodePay, Lst.UserName, Lst.ChgDate, CAST(Reg.Name AS VARCHAR(70)) AS RegName,"),
                    QStringLiteral("  CAST(Ref.Name AS VARCHAR(255)) AS RefName, Lst.NotPay, Lst.OnControl,"),
                    QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM AmbTablesLog g WHERE upper(g.TblID)=upper(") + table +
                        QStringLiteral(") AND g.CodeGUID=Lst.ID AND g.Kind=3) THEN 1 END AS WasDel,"),
                    QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM AmbTablesLink k WHERE upper(k.SrcTBL)=upper(") + table +
                        QStringLiteral(") AND k.SrcID=Lst.ID) THEN 1 END AS WasPay"),
                    QStringLiteral("FROM ClrPay Lst"), QStringLiteral("LEFT OUTER JOIN ClrRegion Reg ON Reg.Code = Lst.RegionCode"),
                    // CodePay is text: a legal entity's code is compared as text.
                    QStringLiteral("LEFT OUTER JOIN AllRef Ref ON Ref.Code::text = trim(Lst.CodePay) AND Ref.CodeSpr = Lst.SprPay"),
                    QStringLiteral("WHERE ") + cond});
  // The base class goes on after the fill, since its query reads the table just made.
  TGridTools::PrepareQuery();
}

void TGridClrPay::BuildQuery() {
  // The base class builds its query first, and its SQL text is then replaced by the select over
  // the temp table.
  TGridTools::BuildQuery();
  QString cond;
  // Switched on with true it keeps lines that are not deleted, with false only the deleted ones.
  // Switched off it adds no condition, so both kinds show.
  if (FltDel && FltDel->GetIsOn())
    AppendAndCond(cond, FltDel->Value ? QStringLiteral("COALESCE(Lst.WasDel,0)=0") : QStringLiteral("COALESCE(Lst.WasDel,0)<>0"));
  // The two choices are exact opposites: a line flagged as without payments counts as settled, so
  // it appears under has payments even when none was made. The choice of all adds no condition.
  if (FPayFilter == pfNoPay) AppendAndCond(cond, QStringLiteral("COALESCE(Lst.WasPay,0)=0 AND COALESCE(Lst.NotPay,0)=0"));
  else if (FPayFilter == pfHasPay) AppendAndCond(cond, QStringLiteral("(COALESCE(Lst.WasPay,0)<>0 OR COALESCE(Lst.NotPay,0)<>0)"));
  QString order;
  // The ordering is taken from the base class, so the clerk's sort survives the replaced SQL.
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kWork + QStringLiteral(" Lst"),
                         cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond, order});
}

void TGridClrPay::Reopen() {
  // The base class's reopening is passed as a callback because the open query reads the very table
  // that PrepareQuery drops and makes again.
  ReopenOverWorkTable(qSelect->DatabaseName(), kWork, [this] { TGridTools::Reopen(); });
}

// Rebuilds the temp table after a command and keeps the clerk on the same line. An empty list has
// no key and is simply reopened.
void TGridClrPay::ReopenHere() {
  Variant key;
  if (HasRecords()) GetCurrentKey(key);
  if (!key.IsNull()) LocateKey(key);
  Reopen();
}

// Answers the ids of the marked rows, empty when the list is closed or has no rows. The cursor
// travels over the marks and returns to where it was.
QStringList TGridClrPay::MarkedIds(bool MarkCurrent) {
  QStringList ids;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return ids;
  // With nothing marked the current row gets a real mark, which stays in the grid after the call,
  // so the clerk sees what the command is about.
  if (MarkCurrent && Grid->SelectedRows().Count() == 0) Grid->SelectedRows().SetCurrentRowSelected(true);
  const TBookmark here = ds->GetBookmark();
  // Keeps the grid from following the cursor while it jumps between the marks.
  ds->DisableControls();
  // Runs from the last mark to the first, so the ids come in reverse order of the marks, and
  // payments are generated in that order.
  for (int i = Grid->SelectedRows().Count() - 1; i >= 0; --i) {
    ds->GotoBookmark(Grid->SelectedRows().Items(i));
    ids << ds->FieldByName(QStringLiteral("ID"))->AsString();
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  return ids;
}

void TGridClrPay::ImportClick() {
  if (RunImport && RunImport(this, Section)) ReopenHere();
}

void TGridClrPay::ChangePayerClick() {
  if (!HasRecords()) return;
  TCustomRef* ref = FirmRef();
  if (!ref) return;
  Variant key(0);
  QString text, name;
  // A cancelled window, a NULL key and code 0 all leave the lines as they are. The marks are read
  // only after this, so cancelling does not mark the current row either.
  if (!ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull() || key.ToInt() == 0) return;
  SetClrPayer(MarkedIds(true), key.ToInt(), qSelect->DatabaseName());
  ShowMessage(QStringLiteral("Плательщики проставлены"));
  ReopenHere();
}

void TGridClrPay::AutoPayerClick() {
  if (!HasRecords()) return;
  // Collected before the question because the question names their number.
  const QStringList ids = MarkedIds(true);
  if (!AskYesNo(QStringLiteral("Проставить плательщиков для ") + QString::number(ids.size()) + QStringLiteral(" документа(ов)?"),
                QStringLiteral("Установка"), true))
    return;
  AutoSetClrPayers(ids, qSelect->DatabaseName());
  ShowMessage(QStringLiteral("Плательщики проставлены"));
  ReopenHere();
}

void TGridClrPay::NotPayClick(bool Set) {
  if (!HasRecords()) return;
  const QStringList ids = MarkedIds(true);
  // The question repeats the caption of the menu item used, so a renamed item renames its question
  // too.
  const QString caption = (Set ? nSetNotPay : nUnSetPay)->text();
  if (!AskYesNo(caption + QStringLiteral(" по выделенным?"), QStringLiteral("Запрос"), true)) return;
  SetClrNotPay(ids, Set, qSelect->DatabaseName());
  ReopenHere();
}

void TGridClrPay::GeneratePaymentsClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // Rows without a payer are unmarked before the question.
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  // Counts down because Remove shifts the marks behind the removed one; going up would skip a row
  // after each removal.
  for (int i = Grid->SelectedRows().Count() - 1; i >= 0; --i) {
    const TBookmark b = Grid->SelectedRows().Items(i);
    ds->GotoBookmark(b);
    const QString code = ds->FieldByName(QStringLiteral("CodePay"))->AsString().trimmed();
    // Only an empty code and "0" are dropped here. A code such as "12a" stays marked and is
    // reported by the generation as a line without a payer.
    if (code.isEmpty() || code == QLatin1String("0")) Grid->SelectedRows().Remove(b);
  }
  ds->GotoBookmark(here);
  ds->EnableControls();
  // Unlike the other commands this one does not fall back to the current row: without a usable
  // mark nothing is created.
  if (Grid->SelectedRows().Count() == 0) {
    ShowMessage(QStringLiteral("Нечего создавать"));
    return;
  }
  if (!AskYesNo(QStringLiteral("Создать платежи по выделенным?"), QStringLiteral("Запрос"), true)) return;
  // When budgets are not in use BudCode is left alone, and the generation writes NULL for it.
  if (Defaults.UseBudgets) {
    // Without a current budget the clerk picks one; cancelling writes nothing.
    Defaults.BudCode = CurrentBudCode();
    if (Defaults.BudCode == 0) {
      TBudgetRef* ref = BudgetRef();
      Variant key(0);
      QString text, name;
      if (!ref || !ref->SelectInWindow(key, text, nullptr, false, false, true, name) || key.IsNull() || key.ToInt() == 0) return;
      Defaults.BudCode = key.ToInt();
    }
  }
  // Has to be read before the marks are cleared on the next line. The false keeps the current row
  // from being added.
  const QStringList ids = MarkedIds(false);
  // Cleared before the run, so the same marks are not still set when the clerk starts the command
  // again.
  Grid->SelectedRows().Clear();
  const TClrPayGenResult r = GenerateClrPayments(ids, Defaults, qSelect->DatabaseName());
  // The message names the skipped lines' errors; it is empty when there were none, and then
  // nothing is shown.
  if (const QString m = r.Message(); !m.isEmpty()) ShowMessage(m);
  ReopenHere();
}

void OpenClrPayList(QWidget* Main) {
  (void)Main;
  // A list window of the main window, freed when the clerk closes it (a window deleted by its
  // own close would be read again by the modal showing it returns from).
  auto* w = new TGridClrPay;
  w->NonModal = true;
  // The window is made with new and has no parent, so this flag is what ends its life.
  w->FreeOnClose = true;
  // PrepareQuery limits the rows to this branch, so it has to be set before Execute opens the
  // list.
  if (TSetlArm* arm = CurrentSetlArm()) w->Branch = arm->Branch();
  w->Defaults.UseBudgets = AgrSets().HasBudCode;
  // The list opens even when the section cannot be had; within this class the section is used just
  // for the import.
  try {
    w->Section = SetlSection();
  } catch (...) {
  }
  w->Execute();
}
