/*
 * Shows the payment orders of the plp table as a filtered list, builds its SQL, and prepares the
 * record when an order is added, copied, changed or deleted. The constructor creates the filter
 * fields, whose column names use the table aliases that BuildQuery joins, so the two must be
 * changed together. Has and FirmHas tell which optional columns the connected database holds, and
 * the query, the grid columns and some filters follow their answers. The statement side set
 * through SetStatementSide selects the join, the condition and the title. TotalSumText reuses the
 * SQL text left in qSelect, so it depends on how BuildQuery splits that text into lines.
 */
#include "GridPlp.h"

#include "AmbDBGrid.h"
#include "GridTemplate.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BankArm.h"
#include "Colors.h"
#include "DMBmp.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormPlp.h"
#include "ListActions.h"
#include "PayGridCells.h"
#include "PlpRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtCore/QHash>
#include <memory>

namespace {

const QString kSection = QStringLiteral("GridPlp");

// Shared by the text filters that search inside a value; the document number filter passes
// fsoSubLStr in place of fsoSubMStr.
TFltStrOptions Anywhere() { return FltOpt(fsoUpCase) | FltOpt(fsoSubMStr); }

// A null record or an absent field is passed over silently, so callers may name columns that some
// databases lack. An empty value clears the field instead of storing an empty string.
void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) {
    if (Value.isEmpty())
      f->Clear();
    else
      f->SetAsString(Value);
  }
}

void Clear(TFldsRec* Rec, const char* Name) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) f->Clear();
}

// Unlike SetText, there is no clearing case here: a zero is stored as 0, which is how FlgExec and
// CurStat get their starting values.
void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr) f->SetAsInteger(Value);
}

// An empty answer stands both for a missing settings store and for a key without a value.
// CheckAction relies on this when it falls back from a centre's own key to the common one.
QString ReadSetting(const QString& Section, const QString& Key) {
  TAmbSqlIniFile* ini = SettingsStore();
  return ini ? ini->ReadString(Section, Key, QString()) : QString();
}

}  // namespace

TGridPlp::TGridPlp(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Платежные поручения"));
  GridTemplate->Version = 1;
  FixedCondition.clear();
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по платежным поручениям");
  // Gives the next free top-level position, so fields line up in the order of the statements below
  // and the optional FltBPCode needs no renumbering after it.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  // The result is the base field type. The static_cast at each call must agree with the class name
  // given as text, because nothing checks it at run time.
  const auto make = [&](const char* Class, const QString& Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title),
                          QString::fromLatin1(Name), next());
  };
  FltDateReg = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("Plp.DateReg"), "Дата документа", "FltDateReg"));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumDoc"), QStringLiteral("№ документа"), QString(),
               QStringLiteral("CAST(Plp.NumDoc AS TEXT)"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodePay"), QStringLiteral("Плательщик"), QString(),
               QStringLiteral("Plp.CodePay"), 1, true);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeRec"), QStringLiteral("Получатель"), QString(),
               QStringLiteral("Plp.CodeRec"), 1, true);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltFix"), QStringLiteral("Назначение"), QString(),
               QStringLiteral("Plp.Fix"), Anywhere());
  FltFlgExec = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("Plp.FlgExec"), "Проведено банком", "FltFlgExec"));
  make("TFltDate", QStringLiteral("Plp.DateExec"), "Дата проведения", "FltDateExec");
  FltSumDoc = make("TFltReal", QStringLiteral("Plp.SumDoc"), "Сумма", "FltSumDoc");
  if (FirmHas("BPCode"))
    AddFltSelect(flt, nullptr, next(), QStringLiteral("FltBPCode"), QStringLiteral("Бюджетополучатель"), QString(),
                 QStringLiteral("Pay.BPCode"), 40, true);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltBCCFix"), QStringLiteral("КБК назначения"), QString(),
               QStringLiteral("CBCRef.Id"), 38, true);
  FltDateSend = static_cast<TFltExist*>(make("TFltExist", QStringLiteral("Plp.DateSend"), "Экспортировано", "FltDateSend"));
  FltDateSend->ByNull = true;
  // Kept in a member because GetWhere hands this filter to CouCondition, which supplies the
  // condition on Plp.RegCode.
  FltCou = AddCouFilter(flt, QStringLiteral("Plp.RegCode"));
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumSed"), QStringLiteral("Казначейский №"), QString(),
               QStringLiteral("Plp.NumSed"), Anywhere());
  // Builds a parent field without a column of its own and hangs seven text filters under it. Alias
  // must be a Firm alias from BuildQuery: Pay for the payer, frm for the payee.
  const auto group = [&](const char* Title, const char* Name, const QString& Alias, const char* Prefix) {
    TFltField* g = make("TFltLook", QString(), Title, Name);
    const struct {
      // Suffix forms the filter's name and Column its SQL, and they may differ: the bank code item
      // of the payer is named FltPayCityBank but searches Pay.MFO.
      const char *Title, *Column, *Suffix;
    } items[] = {{"Наименование", "Name", "Name"}, {"ИНН", "INN", "INN"},           {"КПП", "KPP", "KPP"},
                 {"Р/Счет", "Account", "Account"}, {"Банк", "NameBank", "NameBank"}, {"БИК банка", "MFO", "CityBank"},
                 {"Кор/Счет", "Kabank", "Kabank"}};
    // Positions are counted within the group here, not among the top-level fields as next() does.
    for (const auto& i : items)
      AddFltString(flt, g, FltFieldCount(flt, g), QString::fromLatin1(Prefix) + QString::fromLatin1(i.Suffix),
                   QString::fromUtf8(i.Title), QString(), Alias + QLatin1Char('.') + QString::fromLatin1(i.Column), Anywhere());
    return g;
  };
  FltPay = group("Плательщик", "FltPay", QStringLiteral("Pay"), "FltPay");
  FltRec = group("Получатель", "FltRec", QStringLiteral("frm"), "FltRec");
  FltCurStat = static_cast<TFltBits*>(make("TFltBits", QStringLiteral("Plp.CurStat"), "Статус", "FltCurStat"));
  // The choices are caption and value pairs: 0 is a draft and 1 a completed order. CheckAction
  // gives new and copied orders the value 0.
  FltCurStat->SetChoiceText(QStringLiteral("Черновик;0,Оформлено;1"));
  FltFlgErr = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("Plp.FlgErr"), "Необходимо удаление", "FltFlgErr"));
  FltFlgRemoved = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("Plp.FlgRemoved"), "Снято", "FltFlgRemoved"));
  make("TFltDate", QStringLiteral("Plp.DateRemoved"), "Дата снятия", "FltDateRemoved");
  AddFltString(flt, nullptr, next(), QStringLiteral("FltUserRemoved"), QStringLiteral("Кем снято"), QString(),
               QStringLiteral("Plp.UserRemoved"), Anywhere());
  AddFltString(flt, nullptr, next(), QStringLiteral("FltCommRemoved"), QStringLiteral("Причина снятия"), QString(),
               QStringLiteral("Plp.CommRemoved"), Anywhere());
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltVidSr"), QStringLiteral("Вид средств"), QString(),
               QStringLiteral("Plp.VidSrCode"), 3015, true);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("plp");
  KeyFields = QStringLiteral("keyplp");
  DefaultOrder = QStringLiteral("Plp.datereg,Plp.numdoc");
  SetAutoSave(true);
  SetStoreColumns(true);
  AskFilter = true;
  EditFormClass = TFormClass::Of<TFormPlp>();
  DropChooseAndRefresh(*this);
  SetRights(RecordActionSet());

  BtnRemove = AddPopupItem("BtnRemove", QStringLiteral("Снять"), 0);
  DMBmp->AssignItemImage(BtnRemove, 72, false);
  nSetBO = AddPopupItem("nSetBO", QStringLiteral("Установить БО"), 0);
  nSetBO->setVisible(true);

  // The export folder is loaded here and written back by the destructor, so with several lists
  // open the one destroyed last decides what is remembered.
  if (TAmbIniFile* ini = UserSettingsFile()) LastExpDir = ini->ReadString(kSection, QStringLiteral("LastExpDir"), QString());
  AddExportMenu();
  AddCommandItems();
  // The column is matched by field name without regard to case, so it is found wherever the user
  // has moved it.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("RegCode"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  // The obligation item's caption and the change rights follow the current row.
  connect(Grid->GridModel(), &TAmbDBGridModel::CurrentRowChanged, this, [this](int) { RefreshActionControls(); });
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  resize(900, 480);
}

TGridPlp::~TGridPlp() {
  // The settings file may be absent, in which case the folder is simply not kept.
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteString(kSection, QStringLiteral("LastExpDir"), LastExpDir);
}

namespace {
// The columns are asked once per session of the database: a new session (another catalogue
// after a reconnect, a table changed meanwhile) asks again.
QString SessionKey() {
  // The number makes keys of different sessions distinct: for a database named pay in session 3
  // the key begins pay#3, and Has extends it to pay#3|plp.DateSend. An unknown database counts as
  // session 0.
  const TAmbVirtualDatabase* db = DatabaseList().FindDatabase(CurrentDatabaseName());
  return CurrentDatabaseName() + QLatin1Char('#') + QString::number(db ? db->SessionNumber() : 0);
}
}  // namespace

// The cache is static, so the lists share it and ColumnExists runs once per column and session. A
// negative answer is kept too: a column added during a session is not noticed until the session
// number changes.
bool TGridPlp::Has(const char* Column) {
  static QHash<QString, bool> cache;
  const QString key = SessionKey() + QStringLiteral("|plp.") + QString::fromLatin1(Column);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, ColumnExists(QString::fromLatin1(Column), QStringLiteral("plp")));
  return *it;
}

// Works as Has does, but for the Firm table and with a cache of its own.
bool TGridPlp::FirmHas(const char* Column) {
  static QHash<QString, bool> cache;
  const QString key = SessionKey() + QStringLiteral("|firm.") + QString::fromLatin1(Column);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, ColumnExists(QString::fromLatin1(Column), QStringLiteral("Firm")));
  return *it;
}

// Call it before the query is built, since BuildQuery and GetWhere read the side at that moment.
// Zero means the ordinary list and gives an empty subtype. The caption is trimmed because it ends
// in a space when no period follows.
void TGridPlp::SetStatementSide(int Side) {
  FStatementSide = Side;
  SetSubType(Side ? QString::number(Side) : QString());
  setWindowTitle(ListCaption().trimmed());
}

void TGridPlp::LockStatusFilter() {
  // Switched off before it is locked: a filter left on would go on narrowing the list while the
  // user could not change it.
  FltCurStat->SetIsOn(false);
  FltCurStat->SetUsrEdit(false);
}

TFldsRec* TGridPlp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The smart pointer owns the record while the column checks below run, so an exception there
  // does not leak it. The final release hands ownership to the caller.
  auto rec = std::make_unique<TPlpRec>(CurrentDatabaseName());
  // Without the export date column the filter on it would put an unknown name into the SQL, so it
  // is turned off and closed to the user.
  if (!Has("DateSend")) {
    FltDateSend->SetIsOn(false);
    FltDateSend->SetUsrEdit(false);
  }
  FltPay->SetUsrEdit(Has("Name_Rec"));
  FltRec->SetUsrEdit(Has("Name_Pay"));
  return rec.release();
}

void TGridPlp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Each entry reads caption;field;width. Fields without a table prefix, such as FrmName and
  // BPName, are aliases given in the SELECT list of BuildQuery.
  List << QStringLiteral("Дата;Plp.datereg;10") << QStringLiteral("Рег.№;Plp.numdoc;10") << QStringLiteral("Провед.;DateExec;10")
       << QStringLiteral("Шифр;FrmShifr;10") << QStringLiteral("Получатель;FrmName;30") << QStringLiteral("Сумма;Plp.sumdoc;12")
       << QStringLiteral("Р/счет;FrmAccount;30") << QStringLiteral("Назначение;Plp.Fix;30");
  if (Has("BClasCode")) List << QStringLiteral("Код бюдж.класс.;Plp.BClasCode;20");
  // Both columns hang on the one check for BCCFix, just as BuildQuery selects Plp.BCCFix and
  // Plp.Cosgu together.
  if (Has("BCCFix")) List << QStringLiteral("КБК назначения;Plp.BCCFix;20") << QStringLiteral("КОСГУ ;Plp.COSGU;6");
  if (FirmHas("BPCode")) List << QStringLiteral("Бюджетополучатель;BPName;15");
  List << QStringLiteral("Предельная дата исп.;Plp.DateLastExec;20") << QStringLiteral("Необходимо удаление;Plp.FlgErr;15")
       << QStringLiteral("Статус;Plp.CurStat;12") << QStringLiteral("Добавил ЦОУ;Plp.RegCode;12")
       << QStringLiteral("Казначейский №;Plp.NumSed;12");
  if (Has("DateSend")) List << QStringLiteral("Экспортировано;Plp.DateSend;15");
  List << QStringLiteral("Дата снятия;Plp.DateRemoved;15") << QStringLiteral("Кем снято;Plp.UserRemoved;20")
       << QStringLiteral("Причина снятия;Plp.CommRemoved;30") << QStringLiteral("№ БО;BO.NumBO;10")
       << QStringLiteral("Дата БО;BO.DateBO;12") << QStringLiteral("№ договора;BO.NumCnt;10")
       << QStringLiteral("Дата договора;BO.datecnt;12");
}

// Assembles the statement line by line. Each conditional column needs its join under the same
// flag, and FROM must stay at the start of a list item because TotalSumText searches for it after
// a line break.
void TGridPlp::BuildQuery() {
  TGridTools::BuildQuery();
  const bool bp = FirmHas("BPCode"), ofk = FirmHas("OFKCode"), bcc = Has("BCCFix"), imp = Has("ImpCode");
  // The execution date is shown only for orders whose flgexec is 1. With a null or zero flag the
  // column comes back null, even if a date is stored.
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Plp.datereg,Plp.numdoc,"),
                  QStringLiteral("CASE COALESCE(Plp.flgexec,0) WHEN 1 THEN Plp.dateexec ELSE NULL END dateexec,"),
                  QStringLiteral("frm.name FrmName,Frm.Shifr FrmShifr,Frm.Account FrmAccount,")};
  if (bp) sql << QStringLiteral("BP.Shifr BPShifr, BP.Name BPName,");
  if (bcc) sql << QStringLiteral("Plp.BCCFix, Plp.Cosgu,CBCRef.Id,");
  if (Has("DateSend")) sql << QStringLiteral("Plp.DateSend,");
  // Where Firm has no OFKCode, null columns with the same names take its place, so the result
  // keeps these fields whatever the database.
  sql << QStringLiteral("Plp.GRBS, Plp.PriorExec, Plp.OKPOFO, Plp.FinOrgan,")
      << (ofk ? QStringLiteral("Frm.OFKCode OFKCode, Ofk.Name OFKName,") : QStringLiteral("NULL OFKCode, NULL OFKName,"))
      << QStringLiteral("plp.CodeMoney CodeMoney, plp.PrAvans PrAvans,")
      << QStringLiteral("plp.SummaNDS SummaNDS, plp.VidSredstv VidSredstv, ")
      << QStringLiteral("plp.SvodReg,plp.GlavBK,plp.DateLastExec,plp.NumObyaz,plp.PrTaxPay,")
      << QStringLiteral("plp.BossDol, plp.BossFIO, plp.GlBuhDol, plp.GlBuhFIO, plp.FlgBudType, plp.DemType,");
  if (Has("NaznPlp")) sql << QStringLiteral("Plp.NaznPlp,");
  sql << QStringLiteral("plp.FlgRemoved, Plp.DateRemoved, Plp.UserRemoved, Plp.CommRemoved,")
      << QStringLiteral("Plp.RegCode, Plp.CurStat, Plp.FlgErr, Plp.NumSed,") << QStringLiteral("Plp.sumdoc,Plp.Fix,")
      << QStringLiteral("Plp.place,Plp.shuser,Plp.keyplp,Plp.CodePay,Plp.CodeRec,");
  if (Has("BClasCode")) sql << QStringLiteral("Plp.BClasCode,");
  // The pieces carry their own commas. Plp.flgexec has none after it, which is why the next piece
  // starts with one; a column inserted between them must keep that balance.
  sql << (imp ? QStringLiteral("Plp.ImpCode,") : QStringLiteral("NULL AS ImpCode,")) << QStringLiteral("Plp.flgexec")
      << QStringLiteral(",BO.NumBO,BO.NumCnt,BO.datecnt,BO.DateBO");
  // Outer joins keep an order in the list when its payee or payer is not found in Firm.
  sql << QStringLiteral("FROM plp Plp") << QStringLiteral("LEFT OUTER JOIN Firm frm ON Plp.CodeRec=Frm.code")
      << QStringLiteral("LEFT OUTER JOIN Firm Pay ON Plp.CodePay=Pay.code");
  if (bcc) sql << QStringLiteral("LEFT OUTER JOIN CBCRef ON Plp.BCCFix=CBCRef.shifr");
  if (ofk) sql << QStringLiteral("LEFT OUTER JOIN Reference OFK ON Frm.OFKCode=OFK.code");
  if (bp) sql << QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode");
  sql << QStringLiteral("LEFT OUTER JOIN AmbContract BO ON BO.KeyCnt=Plp.CntCode");
  if (FStatementSide == 1 || FStatementSide == 2) {
    // The inner join leaves just the orders that have a statement line of the requested side. The
    // Kind test stands in the ON clause, so a header of another kind gives null HS columns and
    // does not remove the order.
    sql << QStringLiteral("JOIN AmbSedLst Sed ON Sed.ImpCode = Plp.ImpCode AND Sed.IsDeb = ") + SqlIntLiteral(FStatementSide)
        << QStringLiteral("LEFT OUTER JOIN AmbSedHdr HS ON HS.Id=Sed.HdrCode AND COALESCE(HS.Kind,0)=0");
  } else if (imp) {
    // The ordinary list joins the lines with IsDeb 2 loosely, so that GetWhere can test whether
    // one was found.
    sql << QStringLiteral("LEFT OUTER JOIN AmbSedLst Sed ON Sed.ImpCode = Plp.ImpCode AND Sed.IsDeb = 2")
        << QStringLiteral("LEFT OUTER JOIN AmbSedHdr HS ON HS.Id=Sed.HdrCode AND COALESCE(HS.Kind,0)=0");
  }
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridPlp::GetWhere(QString& Text) {
  // A fixed condition replaces everything else: the user's filters, the import rule and the centre
  // condition. One made up of blanks counts as none.
  if (!FixedCondition.trimmed().isEmpty()) {
    Text = FixedCondition;
    return;
  }
  TGridTools::GetWhere(Text);
  // Orders that were not imported stay, as do imported ones with a matching line of side 2. For
  // example, an order with ImpCode 7 whose only line has IsDeb 1 gets a null Sed.ImpCode, fails
  // both halves and is left out.
  if (FStatementSide == 0 && Has("ImpCode"))
    AppendAndCond(Text, QStringLiteral("((NOT (Sed.ImpCode IS NULL)) OR (Plp.ImpCode IS NULL))"));
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Plp.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

QString TGridPlp::ListCaption() const {
  // The incoming orders are a list of their own beside the orders sent.
  QString caption = FStatementSide == 1 ? QStringLiteral("Входящие П/П ") : QStringLiteral("Платежные поручения ");
  // The caption's trailing space separates it from the period. A bound that is switched off is
  // passed to PeriodText as date 0.
  if (FltDateReg && FltDateReg->GetIsOn())
    caption += PeriodText(false, TDateTime(FltDateReg->MinOn() ? FltDateReg->MinValue() : 0),
                          TDateTime(FltDateReg->MaxOn() ? FltDateReg->MaxValue() : 0));
  return caption;
}

void TGridPlp::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  // The period in the title comes from the date filter, which may have changed since the last
  // opening, so the title is rebuilt each time.
  setWindowTitle(ListCaption());
}

void TGridPlp::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode"))) {
    ShowCouNumberText(f);
  }
  // A null status is shown as blank; the test comes before the conversion so that it is not named
  // like a real status number.
  if (TField* f = DataSet->FindField(QStringLiteral("CurStat")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : CurStatName(F.AsInteger()); };
}

void TGridPlp::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  // The painted row is translated to a data set row; a negative result means there is no record
  // behind it, and both flags stay false.
  const int row = G->GridModel()->DataSetRow(Row);
  bool removed = false, err = false;
  if (ds && row >= 0) {
    // The flags must come from the row being painted, not from the current one, so the data set is
    // switched to it just for this block and painting happens after the scope ends.
    TActiveRowScope scope(*ds, row);
    if (TField* f = ds->FindField(QStringLiteral("FlgRemoved"))) removed = !f->IsNull() && f->AsInteger() != 0;
    if (TField* f = ds->FindField(QStringLiteral("FlgErr"))) err = !f->IsNull() && f->AsInteger() != 0;
  }
  // This column is drawn as a picture and returns early, so the strike-through for removed orders
  // applies to the other columns.
  const bool errColumn = column && column->FieldName().compare(QStringLiteral("FlgErr"), Qt::CaseInsensitive) == 0;
  if (errColumn) {
    // The flag picture on a filled cell.
    const QColor back = (State & gdSelected) ? G->palette().color(QPalette::Highlight) : G->palette().color(QPalette::Base);
    DMBmp->DrawImageCell(P, R, true, err, QBrush(back));
    return;
  }
  DrawCellStruckIfRemoved(G, Col, Row, P, R, State, removed);
}

// The base class sets the buttons first and the steps here adjust its result; run the other way
// round, it could undo them.
void TGridPlp::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  // Centre 20 and above see the button, 19 and below do not.
  if (BtnRemove) BtnRemove->setVisible(OwnCouNo() > 19);
  // The expected payments of a limit report are only looked at.
  if (BtnRemove && GetFormSubType() == QLatin1String("LimWait")) BtnRemove->setEnabled(false);
  TDataSet* ds = qSelect;
  // Stays empty for a closed or empty list and for a blank number, and the item then offers to set
  // an obligation instead of removing it.
  QString numBo;
  if (ds && ds->Active() && !ds->IsEmpty())
    if (TField* f = ds->FindField(QStringLiteral("NumBO"))) numBo = f->AsString().trimmed();
  if (nSetBO) nSetBO->setText(numBo.isEmpty() ? QStringLiteral("Установить БО") : QStringLiteral("Снять БО"));
  // Outside the head centre a row may be changed or deleted only if its RegCode passes CouAllowed.
  // A missing RegCode field counts as not allowed. This block just disables buttons, so it cannot
  // restore a right the base class has withheld.
  if (OwnCouNo() != HeadCouNo() && ds && ds->Active() && !ds->IsEmpty()) {
    TField* reg = ds->FindField(QStringLiteral("RegCode"));
    const bool allowed = reg && CouAllowed(reg->AsInteger());
    if (!allowed) {
      if (BtnChange) BtnChange->setEnabled(false);
      if (BtnDelete) BtnDelete->setEnabled(false);
    }
  }
}

// Prepares DataRec before the action runs. Adding and copying fill in defaults and drop the traces
// of the source order; changing or deleting may be turned into viewing through the Action
// reference.
void TGridPlp::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec) return;
  const QString cou = QString::number(OwnCouNo());
  if (Action == actAdd || Action == actCopy) {
    const QString s = QStringLiteral("Уведомления");
    const struct {
      const char *Field, *Key;
    } general[] = {{"GRBS", "UvedGRBS"},           {"FinOrgan", "UvedFinOrgan"},     {"OKPOFO", "UvedOkpoFO"},
                   {"GlavBK", "UvedGlavBK"},       {"CodeMoney", "UvedCodeMoney"},   {"VidSredstv", "UvedVidSredstv"},
                   {"OKATO", "UvedOKATO"}};
    // The centre's own setting wins over the common one: centre 25 tries UvedGRBS25, then
    // UvedGRBS. If both are empty the field is cleared, in a copy as well.
    for (const auto& g : general) {
      const QString key = QString::fromLatin1(g.Key);
      QString v = ReadSetting(s, key + cou);
      if (v.isEmpty()) v = ReadSetting(s, key);
      SetText(rec, g.Field, v);
    }
    const struct {
      const char *Field, *Key;
    } signs[] = {{"BossFIO", "UvedBossFIO"}, {"BossDol", "UvedBossDol"}, {"GlBuhDol", "UvedGlBuhDol"}, {"GlBuhFIO", "UvedGlBuhFIO"}};
    // The four signature fields are taken as one set, chosen by the director's name alone. If
    // UvedBossFIO25 is filled, the other three are read with the suffix 25 too, and an empty one
    // clears its field, so people of two offices are not mixed.
    bool byCentre = !ReadSetting(s, QStringLiteral("UvedBossFIO") + cou).isEmpty();
    for (const auto& g : signs)
      SetText(rec, g.Field, ReadSetting(s, QString::fromLatin1(g.Key) + (byCentre ? cou : QString())));
    if (Action == actAdd) SetText(rec, "SvodReg", ReadSetting(QStringLiteral("PlpSvodReg"), QStringLiteral("PlpSvodReg") + cou));
    // Otherwise the copy of a removed order would itself appear as removed and be drawn struck
    // through.
    for (const char* f : {"FlgRemoved", "DateRemoved", "UserRemoved", "CommRemoved"}) Clear(rec, f);
    if (TFldRec* f = rec->FindField(QStringLiteral("datereg"))) f->SetAsDateTime(TDateTime::Today());
    SetText(rec, "place", CurrentPlace());
    if (TAmbDatabase* db = CurrentDatabase()) SetText(rec, "shuser", db->GetUserName());
    if (Action == actAdd) {
      const int firm = CurrentFirmCode();
      // The payer is set before the number is requested further down, because NextPayDocNumber is
      // given the CodePay field to work with.
      SetInt(rec, "codepay", firm);
      // The payer's details are written into the order's own fields, where the database has them.
      // A code of zero or less, or one not found in Firm, leaves them as they were.
      if (firm > 0 && rec->FindField(QStringLiteral("Name_Pay"))) {
        TAmbQuery q;
        q.SetDatabaseName(CurrentDatabaseName());
        q.SQL().Assign({QStringLiteral("SELECT Name, INN, KPP, Account, NameBank, Mfo, Kabank FROM Firm WHERE code = ") +
                        SqlIntLiteral(firm)});
        RunQuery(&q, true);
        if (!q.IsEmpty()) {
          // The order's field is on the left and the Firm column it is filled from on the right.
          const char* pairs[][2] = {{"Name_Pay", "Name"},    {"INN_Pay", "INN"}, {"KPP_Pay", "KPP"},      {"Account_Pay", "Account"},
                                    {"Bank_Pay", "NameBank"}, {"Bic_Pay", "Mfo"}, {"Kabank_Pay", "Kabank"}};
          for (const auto& p : pairs) SetText(rec, p[0], q.FieldByName(QString::fromLatin1(p[1]))->AsString().trimmed());
        }
        q.Close();
      }
      SetText(rec, "post", QString());
      SetInt(rec, "FlgExec", 0);
      // A new order starts with the next number, as the number button would give it.
      if (auto* table = dynamic_cast<TTableRec*>(rec); table && rec->FindField(QStringLiteral("NumDoc"))) NextPayDocNumber(*table, QStringLiteral("CodePay"));
      // A zero budget code means none is selected, and the field is then left alone.
      if (rec->FindField(QStringLiteral("BudCode")) && CurrentBudCode() != 0) SetInt(rec, "BudCode", CurrentBudCode());
      if (rec->FindField(QStringLiteral("SrcFin"))) SetInt(rec, "SrcFin", 1);
    } else {
      SetInt(rec, "FlgExec", 0);
      // A copy has not been executed and does not inherit the contract link or the obligation
      // number of its source.
      for (const char* f : {"dateexec", "CntCode", "NumObyaz"}) Clear(rec, f);
    }
    // With the source's export date kept, the check at the end of this method would turn a later
    // change of the copy into viewing.
    Clear(rec, "DateSend");
    // A null import code also keeps the new order visible in the ordinary list, whose condition
    // would otherwise ask for a matching statement line.
    Clear(rec, "ImpCode");
    // The order belongs to the centre that creates it, whatever centre the source came from;
    // RefreshActionControls checks this code later.
    SetInt(rec, "RegCode", OwnCouNo());
    SetInt(rec, "CurStat", 0);
    Clear(rec, "NumSed");
    return;
  }
  if ((Action == actChange || Action == actDelete) && rec->FindField(QStringLiteral("DateSend"))) {
    TFldRec* sent = rec->FindField(QStringLiteral("DateSend"));
    TFldRec* err = rec->FindField(QStringLiteral("FlgErr"));
    // A stored date of value 0 counts as not exported, the same as null.
    const bool exported = !sent->IsNull() && sent->GetAsDateTime().Value() != 0;
    const bool flagged = err && !err->IsNull() && err->GetAsInteger() != 0;
    // The FlgErr mark lifts the lock, so an exported order marked for deletion can still be
    // changed or deleted.
    if (exported && !flagged) {
      Action = actView;
      ShowMessage(QStringLiteral("Экспортированные записи изменять нельзя"));
    }
  }
}

bool TGridPlp::SetupEditForm(int Action, TAmbForm* Form) {
  // The form learns before the base setup runs whether the order comes from the incoming list.
  // Forms of another class pass through untouched.
  if (auto* plp = qobject_cast<TFormPlp*>(Form)) plp->FromImported = FStatementSide == 1;
  return TGridTools::SetupEditForm(Action, Form);
}

QString TGridPlp::TotalSumText() {
  QString where;
  GetWhereClause(where);
  // The text is the one BuildQuery last stored, so the total covers the same joins and conditions
  // as the list.
  QString sql = qSelect->SQL().Text();
  // The list's own FROM and WHERE, summed once.
  const int from = sql.indexOf(QStringLiteral("\nFROM "));
  const int order = sql.lastIndexOf(QStringLiteral("\nORDER BY "));
  if (from < 0) return QString();
  // The cut starts at the line break before FROM, which also separates it from the new SELECT.
  // With FROM at 100 and ORDER BY at 400 it takes 300 characters; without an ORDER BY, the length
  // -1 takes the rest. Sorting has to go, since the sum gives a single row.
  const QString body = sql.mid(from, order > from ? order - from : -1);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT SUM(Plp.SumDoc) AS Total") + body});
  RunQuery(&q, true);
  const QString text = q.FieldByName(QStringLiteral("Total"))->AsString();
  q.Close();
  return text;
}

void PreparePlpChooser(TGridPlp& List) {
  // The full record rights serve as the default and give way to the bank rights when there are
  // any. This is a local copy, so adding actSelect does not alter the shared PlpRights.
  TActionSet rights = RecordActionSet();
  if (TBankRight* r = BankRight()) rights = r->PlpRights;
  rights.set(actSelect);
  List.SetRights(rights);
  TActionSet actions;
  // The current actions are read back and extended, which keeps those already set. Selection is
  // added to both sets, rights and actions.
  List.GetActions(actions);
  actions.set(actSelect);
  List.SetActions(actions);
}
