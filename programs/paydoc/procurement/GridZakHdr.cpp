/*
 * Shows the register of procurements with its filters, grouped headers, coloured warnings and
 * printout, and derives two further lists from it: the procurements attached to a contract and a
 * selector for picking one. All three share the same columns and drawing; ListVariant tells
 * ZakRegisterSql which query to build. The contract's list opens the selector, preset from the
 * contract's data, and attaches the procurement picked there. Rows with a non-zero IsAll are
 * totals, and they are kept out of the marks and the record actions. Each derived constructor sets
 * its variant and applies its actions again, since the base constructor has already run with the
 * general ones.
 */
#include "GridZakHdr.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "AmbDBGridView.h"
#include "CouListFilter.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "ListActions.h"
#include "LogRecAvto.h"
#include "Prompter.h"
#include "PrintRstrZak.h"
#include "ReportConfig.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "CustomRef.h"
#include "TableRec.h"
#include "SqlUtils.h"
#include "FormZakHdr.h"
#include "WindowActions.h"
#include "ZakRules.h"
#include "ZakSection.h"
#include "ZakTypeRef.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>

namespace {

// Font colours of the marked rows, shared by DrawCell and FillLegend so that the legend matches
// the grid.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlueish(0x00, 0x80, 0xC0);  // $C08000 of the platform's BGR order
const QColor kFuchsia(0xFF, 0x00, 0xFF);

// The codes must agree with the choices of the status filter in the constructor. An unknown code
// shows as an empty cell.
QString StatusText(int Status) {
  switch (Status) {
    case 0: return QStringLiteral("сформирован");
    case 1: return QStringLiteral("выставлен");
    case 2: return QStringLiteral("выполнен");
    default: return QString();
  }
}

}  // namespace

TGridZakHdr::TGridZakHdr(QWidget* Parent) : TGridDBGridView(Parent) {
  setWindowTitle(QStringLiteral("Реестр закупок"));
  auto* flt = EnsureDBFlt(this);
  // Passing the current field count as the position appends each filter after the existing ones,
  // so the order of the calls is the order of the filters.
  auto make = [flt](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Column), QString(),
                          QString::fromUtf8(Title), QString::fromLatin1(Name), FltFieldCount(flt, nullptr));
  };
  if (auto* status = dynamic_cast<TFltBits*>(make("TFltBits", "Hdr.Status", "Статус", "FltStatus")))
    status->SetChoiceText(QStringLiteral("сформирован;0,выставлен;1,выполнен;2"));
  make("TFltIntSimple", "Hdr.NumReg", "№ закупки", "FltNumReg");
  FltDateBeg = make("TFltDate", "Hdr.DateBeg", "Срок действия (с))", "FltDateBeg");
  make("TFltDate", "Hdr.DateEnd", "Срок действия (по))", "FltDateEnd");
  make("TFltInteger", "Hdr.Q", "Квартал", "FltQ");
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltTypeCode"), QStringLiteral("Тип закупки"),
               QString(), QStringLiteral("Hdr.TypeCode"), kZakTypeRef, true);
  make("TFltReal", "Hdr.Cost", "Цена закупки", "FltCost");
  const TFltStrOptions anywhere = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Предмет закупки"),
               QString(), QStringLiteral("Hdr.Comm"), anywhere);
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOKDP"), QStringLiteral("ОКДП"), QString(),
               QStringLiteral("Hdr.OKDP"), anywhere);
  make("TFltIntSimple", "Hdr.Ord", "Приказ", "FltOrd");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOKPD"), QStringLiteral("ОКПД"), QString(),
               QStringLiteral("Hdr.OKPD"), anywhere);
  // Kept as a member because TGridZakByCont presets it in the selector with the contract's
  // counterparty.
  FltSupCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltSupCode"),
                            QStringLiteral("Поставщик"), QString(), QStringLiteral("Hdr.SupCode"), 1, true);
  FltDateReg = make("TFltDate", "Hdr.DateReg", "Дата регистрации", "FltDateReg");
  make("TFltBoolean", "Hdr.ForGuard", "Для обеспечения обороны страны", "FltForGuard");
  make("TFltBoolean", "Hdr.SingleSrc", "Единственный поставщик", "FltSingleSrc");
  FltCou = AddListCouFilter(flt, QStringLiteral("Hdr.Reg"));
  // The centre and the two date filters exist from the start but are switched off, so they do not
  // narrow the register when it first opens.
  if (FltCou) FltCou->SetIsOn(false);
  for (TFltField* f : {FltDateBeg, FltDateReg})
    if (f) f->SetIsOn(false);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakHdr");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.NumReg");
  SetAutoSave(true);
  SetStoreColumns(true);
  DropChooseAndRefresh(*this);
  EditFormClass = TFormClass::Of<TFormZakHdr>();
  TZakSection* zak = FindZakSection();
  // Without a procurement section the register gets an empty set of rights, unlike TGridZakDop,
  // which then keeps the rights it has.
  SetRights(zak ? zak->ZakRights : TActionSet());
  if (TAmbDBGrid* grid = DataGrid()) {
    grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      if (!Column) return;
      const QString f = Column->FieldName();
      // Both fields hold numbers but display text, so they are aligned to the left.
      if (f.compare(QStringLiteral("Status"), Qt::CaseInsensitive) == 0 || f.compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0)
        Alignment = taLeftJustify;
      else if (f.compare(QStringLiteral("SMP"), Qt::CaseInsensitive) == 0)
        Alignment = taCenter;
    };
    grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
      DrawCell(G, Col, Row, P, R, S);
    };
  }
  // The register print, in the print menu and on the toolbar before the filter button.
  const auto click = [this](QObject* Sender) {
    const int kind = static_cast<TRepMenuItem*>(Sender)->Kind;
    RunCommand([this, kind] { PrintRegister(kind); });
  };
  if (nPrints) {
    NPrintRegister = RepCfgList().CreateMenuItem(this, QStringLiteral("Реестр закупок"), click, {1, 2});
    NPrintRegister->setObjectName(QStringLiteral("NPrintRegister"));
    NPrintRegister->setProperty("Tag", 2000);
    // Qt appends an action when the one to insert before is null, so an empty menu needs no case
    // of its own. The toolbar below relies on the same rule when it has no filter button.
    nPrints->insertAction(nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first(), NPrintRegister);
  }
  if (ButtonBar) {
    BtnPrintRegister = RepCfgList().CreateMenuItem(this, QStringLiteral("Реестр закупок"), click, {1, 2});
    BtnPrintRegister->setObjectName(QStringLiteral("BtnPrintRegister"));
    BtnPrintRegister->setProperty("Tag", 2000);
    if (DMBmp) DMBmp->AssignItemImage(BtnPrintRegister, 7, false);
    ButtonBar->insertAction(BtnFilter && ButtonBar->actions().contains(BtnFilter) ? BtnFilter : nullptr, BtnPrintRegister);
  }
  resize(1000, 420);
}

// Prints the rows the list currently holds, in their present order; a closed list prints nothing.
// Kind comes from the menu item, and 2 selects the other print mode in RunPrintMode.
void TGridZakHdr::PrintRegister(int Kind) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  TPrintRstrZak form;
  // The customer line is filled in only when a firm is set and its reference record can be read;
  // otherwise the caption stays as the print form defines it.
  if (TCustomRef* ref = FirmRef(); ref && CurrentFirmCode() != 0 && ref->ReadByCode(Variant(CurrentFirmCode())))
    if (const TTableRec* rec = ref->Record())
      if (const TFldRec* f = rec->FindField(QStringLiteral("name")))
        form.LCustomer->SetCaption(QStringLiteral("Заказчик: ") + f->GetAsString().trimmed());
  // A bound that is not switched on leaves its date empty, so PeriodText can receive an open
  // period.
  TDateTime beg, end;
  if (auto* d = dynamic_cast<TFltNumeric*>(FltDateBeg)) {
    if (d->MinOn()) beg = TDateTime(d->MinValue());
    if (d->MaxOn()) end = TDateTime(d->MaxValue());
  }
  form.LTitle->SetCaption(QStringLiteral("Реестр закупок ") + PeriodText(false, beg, end));
  form.LTime->SetCaption(QStringLiteral("Сформирован: ") + FormatDateTime(QStringLiteral("dd mmmm yyyy  hh:nn"), TDateTime::Now()));
  form.Title = QStringLiteral("Реестр закупок");
  // The print walks the list's own rows: the list keeps its place and stays still meanwhile.
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  // The destructor restores the list on every way out, an exception included. The position is set
  // back while the controls are still disabled, so the grid does not show the jump.
  struct TRestore {
    TDataSet* D;
    TBookmark At;
    ~TRestore() {
      D->GotoBookmark(At);
      D->EnableControls();
    }
  } restore{ds, here};
  form.SetRegister(ds);
  TPrForm::RunPrintMode(nullptr, Kind == 2, &form);
}

TFldsRec* TGridZakHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLogRecAvto(QStringLiteral("ZakHdr"));
}

// Adding and copying both assign a fresh number, while only adding sets the date and the centre. A
// copy is therefore numbered by the date already in its record.
void TGridZakHdr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  TFldRec* date = DataRec->FindField(QStringLiteral("DateReg"));
  TFldRec* num = DataRec->FindField(QStringLiteral("NumReg"));
  if (!date || !num) return;
  if (Action == actAdd) {
    date->SetAsDateTime(TDateTime::Today());
    // A new procurement belongs to the workstation's own centre; there is no centre 0.
    TFldRec* reg = DataRec->FindField(QStringLiteral("Reg"));
    if (reg && (reg->IsNull() || reg->GetAsInteger() == 0) && OwnCouNo() > 0) reg->SetAsInteger(OwnCouNo());
  }
  // The number is derived from the registration date, so the date has to be set before this call.
  num->SetAsInteger(ZakNextNumReg(date->GetAsDateTime()));
}

// Chooses one of three sources for the condition. A contract's list has none, since its rows are
// selected through MasterKey in BuildQuery. A non-blank FixedCondition replaces the user's filters
// altogether. Only in the remaining case do the filters and the centre condition count.
void TGridZakHdr::GetWhere(QString& Text) {
  if (ListVariant == TZakVariant::ByCont) {
    Text.clear();
    return;
  }
  if (!FixedCondition.trimmed().isEmpty()) {
    Text = FixedCondition;
    return;
  }
  TGridTools::GetWhere(Text);
  AppendCouCondition(Text, FltCou, QStringLiteral("Hdr.Reg"));
}

void TGridZakHdr::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

void TGridZakHdr::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderBy(order);
  // Replaces the text prepared by the base class entirely. GetWhere and GetOrderBy are called
  // again above because the variant's SQL takes both parts as arguments.
  qSelect->SQL().Assign(ZakRegisterSql(ListVariant, where, MasterKey, order));
}

// Each entry is caption, field and width. Some captions, such as "Сумма", occur twice and become
// clear only through the bands of RebuildColumns. The columns of one band must therefore stay next
// to each other here.
void TGridZakHdr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Статус;Hdr.Status;10") << QStringLiteral("№ закупки;Hdr.NumReg;10")
       << QStringLiteral("Дата регистрации;Hdr.DateReg;10") << QStringLiteral("Тип закупки;TypName;10")
       << QStringLiteral("Цена закупки;Hdr.Cost;12") << QStringLiteral("Предмет закупки;Hdr.Comm;30")
       << QStringLiteral("ОКДП;Hdr.OKDP;10") << QStringLiteral("Приказ;Hdr.Ord;10") << QStringLiteral("ОКПД;Hdr.OKPD;12")
       << QStringLiteral("Ист.фин.;Hdr.SrcFin;10") << QStringLiteral("КОСГУ;Hdr.COSGU;10")
       << QStringLiteral("Код бюдж.класс.;Hdr.Cbc;18") << QStringLiteral("Позиций;Hdr.LstCnt;10")
       << QStringLiteral("Сумма;Hdr.LstSumAll;12") << QStringLiteral("Плат.поручения;Hdr.SumPP;12")
       << QStringLiteral("Остаток;SumOst;12") << QStringLiteral("Количество;Hdr.DopCnt;10")
       << QStringLiteral("Сумма;Hdr.DopSumAll;12") << QStringLiteral("СМП;Hdr.SMP;4") << QStringLiteral("с;Hdr.DateBeg;10")
       << QStringLiteral("по;Hdr.DateEnd;10") << QStringLiteral("Квартал;Hdr.Q;8") << QStringLiteral("ИНН;Sup.Inn;10")
       << QStringLiteral("Наименование;SupName;30") << QStringLiteral("Адрес;Sup.Address;30")
       << QStringLiteral("ЦОУ;Hdr.Reg;10") << QStringLiteral("Последнее изменение;UsrName;15");
}

// Builds a two-level header: columns listed in kBands go under a shared band, the others become
// top-level sections. A renamed field has to be changed in kBands too, or its column loses its
// band.
void TGridZakHdr::RebuildColumns() {
  TGridDBGridView::RebuildColumns();
  static const std::pair<const char*, const char*> kBands[] = {
      {"DateBeg", "Срок действия"}, {"DateEnd", "Срок действия"},   {"Inn", "Поставщик"},
      {"SupName", "Поставщик"},     {"Address", "Поставщик"},       {"LstCnt", "Спецификация"},
      {"LstSumAll", "Спецификация"}, {"DopCnt", "Доп. соглашения"}, {"DopSumAll", "Доп. соглашения"}};
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  QHash<QString, THeaderSection*> bands;
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    // Only the part after the last dot is compared: "Sup.Inn" gives "Inn", and "SupName", which
    // has no dot, stays whole.
    const QString field = columns[i]->FieldName().section(QLatin1Char('.'), -1);
    QString caption;
    for (const auto& [f, band] : kBands)
      if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) caption = QString::fromUtf8(band);
    THeaderSection* parent = nullptr;
    if (!caption.isEmpty()) {
      // The reference points into the hash, so the band created for the first column of a group is
      // stored there and found again by the next. For "Inn", "SupName" and "Address" one band is
      // made and three leaves are added to it.
      THeaderSection*& b = bands[caption];
      if (!b) {
        b = top.Add();
        b->Caption = caption;
        b->Alignment = taCenter;
        b->WordWrap = true;
      }
      parent = b;
    }
    THeaderSection* leaf = parent ? parent->Sections.Add() : top.Add();
    leaf->Caption = columns[i]->Caption();
    // Leaves inside bands no longer follow the flat column order, so each one records which column
    // it heads.
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = true;
    columns[i]->WordWrap = true;
  }
  Grid->HeaderLines = 2;
  Grid->HeaderChanged();
}

void TGridZakHdr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Evaluated whenever a cell text is requested, so it describes the row that is current then and
  // not the one at setup. The handlers below hold their own copies of it.
  auto totals = [DataSet] {
    TField* f = DataSet->FindField(QStringLiteral("IsAll"));
    return f && f->AsInteger() != 0;
  };
  if (TField* f = DataSet->FindField(QStringLiteral("Status")))
    f->OnGetText = [totals](TField& F, QString& Text, bool) {
      // The first column carries the label of the totals row. A NULL status reads as 0,
      // "сформирован".
      Text = totals() ? QStringLiteral("ИТОГО:") : StatusText(F.IsNull() ? 0 : F.AsInteger());
    };
  if (TField* f = DataSet->FindField(QStringLiteral("SMP")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("*") : QString(); };
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    f->OnGetText = [](TField& F, QString& Text, bool) {
      Text = F.IsNull() || F.AsInteger() == 0 ? QString() : CouNumberText(F.AsInteger());
    };
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
  if (TField* f = DataSet->FindField(QStringLiteral("Ord")))
    f->OnGetText = [DataSet, totals](TField& F, QString& Text, bool) {
      Text = F.AsString();
      TField* single = DataSet->FindField(QStringLiteral("SingleSrc"));
      // Marks a single-supplier procurement on a second line of the cell: order "15" shows as "15"
      // with "ЕП" below it. The totals row gets no mark.
      if (!totals() && single && single->AsInteger() != 0) Text += QStringLiteral("\nЕП");
    };
  ShowZakLastChange(DataSet);
  // Zero counts and a zero quarter are shown as blanks.
  for (const char* n : {"Q", "LstCnt", "DopCnt"})
    if (TField* f = DataSet->FindField(QString::fromLatin1(n)))
      f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() || F.AsInteger() == 0 ? QString() : F.AsString(); };
}

// Row counts from zero, while RecNo counts from one, hence the "- 1" where ExecuteRecordAction
// calls this. The scope makes Row active just for the reading, so the user's current row does not
// move. A negative row is never the total.
bool TGridZakHdr::IsTotalsRow(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || Row < 0) return false;
  TActiveRowScope scope(*ds, Row);
  TField* f = ds->FindField(QStringLiteral("IsAll"));
  return f && f->AsInteger() != 0;
}

// Returns the warning of a row, 0 for none. The tests run by priority and the first match wins, so
// a row has one colour at most. Today is a parameter, so the result depends only on the row and
// the given date.
int TGridZakHdr::RowMark(int Row, TDateTime Today) {
  TDataSet* ds = GetDataSet();
  if (!ds || Row < 0 || IsTotalsRow(Row)) return 0;
  TActiveRowScope scope(*ds, Row);
  auto date = [ds](const char* N) {
    TField* f = ds->FindField(QString::fromLatin1(N));
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
  };
  auto integer = [ds](const char* N) {
    TField* f = ds->FindField(QString::fromLatin1(N));
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  TField* ost = ds->FindField(QStringLiteral("SumOst"));
  // A NULL remainder counts as zero and so triggers neither the test for a positive one nor the
  // test for a negative one.
  const Currency sumOst = ost && !ost->IsNull() ? ost->AsCurrency() : Currency();
  const bool inCash = integer("InCash") != 0;
  // The comparison is strict: with DateEnd 31 December and a remainder of 500 the row is still
  // unmarked on that day and gets mark 1 on 1 January. A non-zero InCash rules out this mark and
  // the next, but not mark 3.
  if (Today.Value() > date("DateEnd").Value() && sumOst > Currency() && !inCash) return 1;
  // Applies when there are no payment orders two months after the start: with DateBeg 15 January
  // the mark appears from 16 March.
  if (integer("CntPlp") == 0 && Today.Value() > IncMonthKeepMonthEnd(2, date("DateBeg")).Value() && !inCash) return 2;
  if (sumOst < Currency()) return 3;
  return 0;
}

void TGridZakHdr::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  const int row = G->GridModel()->DataSetRow(Row);
  const int mark = row >= 0 ? RowMark(row, TDateTime::Today()) : 0;
  // Selected and focused cells keep the standard drawing, so the selection stays visible on a
  // marked row. Grid rows without a data-set row have mark 0 and also go this way.
  if (mark == 0 || (State & (gdSelected | gdFocused))) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QFont bold = G->font();
  bold.setBold(true);
  G->DrawCellStyled(P, {Col, Row}, R, G->palette().color(QPalette::Base),
                    mark == 1 ? kRed : mark == 2 ? kBlueish : kFuchsia, bold);
}

void TGridZakHdr::RefreshActionControls() {
  // The base class sets the buttons first; the code below only switches some off, so in the
  // opposite order its result could be overwritten.
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  TField* f = ds->FindField(QStringLiteral("IsAll"));
  // A totals row is no real record, so nothing that needs one is offered. Adding is not in the
  // list and stays as the base class set it.
  if (f && f->AsInteger() != 0)
    for (QAction* a : {BtnChange, BtnDelete, BtnView, BtnCopy, BtnSelect})
      if (a) a->setEnabled(false);
}

// The entries follow marks 1, 2 and 3 of RowMark, and their texts describe its conditions; change
// the two together. Legend must have room for all three, as the loop does not check its size. The
// result is the number of entries filled.
int TGridZakHdr::FillLegend() {
  const struct {
    const char* Text;
    QColor Font;
  } items[] = {{"Срок закончился, но есть остаток", kRed},
               {"Нет или не проведены платежные поручения", kBlueish},
               {"Отрицательный остаток", kFuchsia}};
  int n = 0;
  for (const auto& i : items) {
    Legend[n].Text = QString::fromUtf8(i.Text);
    Legend[n].Style = fsBold;
    Legend[n].Color = Qt::white;
    Legend[n].FontColor = i.Font;
    ++n;
  }
  return n;
}

// ---- the contract's page and the selector ----

std::function<int(TGridZakHdrSel* Selector)> RunZakSelector = [](TGridZakHdrSel* Selector) {
  if (Selector->Execute() != mrOk) return 0;
  TDataSet* ds = Selector->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  TField* f = ds->FindField(QStringLiteral("Id"));
  return f && !f->IsNull() ? f->AsInteger() : 0;
};

TGridZakByCont::TGridZakByCont(QWidget* Parent) : TGridZakHdr(Parent) {
  ListVariant = TZakVariant::ByCont;
  if (BtnAdd) {
    BtnAdd->setText(QStringLiteral("Присоединить"));
    BtnAdd->setToolTip(QStringLiteral("Присоединить заказ"));
  }
  if (BtnDelete) {
    BtnDelete->setText(QStringLiteral("Отсоединить"));
    BtnDelete->setToolTip(QStringLiteral("Отсоединить заказ"));
  }
  // The base constructor could not reach this class's SetActions, because virtual calls made
  // during construction stay in the class being constructed. The set is therefore read and applied
  // once more.
  TActionSet actions;
  GetActions(actions);
  SetActions(actions);
  // Replaces the rights the base constructor took from the procurement section. Adding and
  // deleting mean attaching and detaching here.
  SetRights(MakeActionSet({actAdd, actDelete}));
}

// Only stores the key; it takes effect when BuildQuery next runs, and an open list is not
// refreshed by this call.
void TGridZakByCont::SetMaster(int KeyCnt) { MasterKey = KeyCnt; }

// Whatever set is requested, attaching and detaching stay available and changing and copying do
// not; other actions pass through as given.
void TGridZakByCont::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.set(size_t(actAdd));
  s.set(size_t(actDelete));
  s.reset(size_t(actChange));
  s.reset(size_t(actCopy));
  TGridZakHdr::SetActions(s);
}

// Gives adding and deleting a new meaning: the base class never sees these two, so no procurement
// is created or erased through its handling. The result is true only when something was attached
// or detached.
bool TGridZakByCont::ExecuteRecordAction(int Action) {
  if (Action == actAdd) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT DateBO, SprCor, CodeCor FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(MasterKey)});
    RunQuery(&q, true);
    TGridZakHdrSel sel;
    sel.AskFilter = false;
    // If the contract is not found, the selector opens without preset filters.
    if (!q.Eof()) {
      // The bounds cover the calendar year of DateBO: 17 May 2023 gives 1 January to 31 December
      // 2023. A NULL date falls back to the current year.
      const TDateTime bo = q.Fields(0)->IsNull() ? TDateTime::Today() : q.Fields(0)->AsDateTime();
      if (auto* d = dynamic_cast<TFltNumeric*>(sel.FltDateReg)) {
        d->SetMinValue(TDateTime::EncodeDate(bo.Year(), 1, 1).Value());
        d->SetMaxValue(TDateTime::EncodeDate(bo.Year(), 12, 31).Value());
        d->SetMinOn(true);
        d->SetMaxOn(true);
      }
      // CodeCor is used as the supplier only when SprCor is 1, the same number the base
      // constructor gave FltSupCode; a zero code presets nothing.
      if (q.Fields(1)->AsInteger() == 1 && q.Fields(2)->AsInteger() != 0 && sel.FltSupCode) {
        if (auto* sup = dynamic_cast<TFltSelect*>(sel.FltSupCode)) sup->SetValue(Variant(q.Fields(2)->AsInteger()));
        sel.FltSupCode->SetIsOn(true);
      }
    }
    q.Close();
    const int key = RunZakSelector ? RunZakSelector(&sel) : 0;
    // Nothing was chosen, so the contract and the list stay untouched.
    if (key == 0) return false;
    ZakAttach(key, MasterKey);
    LocateKey(Variant(key));
    Reopen();
    return true;
  }
  if (Action == actDelete) {
    TDataSet* ds = GetDataSet();
    // The totals row cannot be detached, so it is refused before the user is asked anything.
    if (!ds || !ds->Active() || ds->IsEmpty() || IsTotalsRow(ds->RecNo() - 1)) return false;
    const int key = ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    if (!AskYesNo(QStringLiteral("Отцепить заказ?"), QString(), true)) return false;
    ZakDetach(key, MasterKey);
    Reopen();
    return true;
  }
  return TGridZakHdr::ExecuteRecordAction(Action);
}

TGridZakHdrSel::TGridZakHdrSel(QWidget* Parent) : TGridZakHdr(Parent) {
  ListVariant = TZakVariant::Selector;
  setWindowTitle(QStringLiteral("Выбор закупки"));
  // Applied again for the same reason as in TGridZakByCont: the base constructor used its own
  // SetActions.
  TActionSet actions;
  GetActions(actions);
  SetActions(actions);
}

// The selector always offers the choice of a row and never the actions that alter records,
// whatever set is passed in.
void TGridZakHdrSel::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.set(size_t(actSelect));
  for (int a : {actAdd, actChange, actDelete, actCopy}) s.reset(size_t(a));
  TGridZakHdr::SetActions(s);
}
