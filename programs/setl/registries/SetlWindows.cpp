/*
 * Implements the windows for e-payment registries: the registry list, the registry form with its
 * lines and payments pages, the line form, the report and the contract variants. Lists of
 * registries and the report first fill a temporary table and then show a select from it, while the
 * line grid reads its table directly. Contract windows reuse the same classes with the flag
 * Contract set, which selects tables, settings section and columns at the time of use. Building,
 * importing, exporting and paying are passed on to the registry functions with parameters gathered
 * here from settings and filters. The openers at the end are registered at program start.
 */
#include "SetlWindows.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DebtRegistry.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FieldGrid.h"
#include "Firm.h"
#include "Flat.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "FltNumeric.h"
#include "FormDate.h"
#include "GridPayDoc.h"
#include "AmbFormList.h"
#include "DisplayFormats.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SetlOpeners.h"
#include "SetlRef.h"
#include "SetlRegistry.h"
#include "SetlRight.h"
#include "SetlSection.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "Workplace.h"
#include "TempTableBuild.h"

#include <QtCore/QDir>
#include <limits>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>

namespace {

// Names of the temporary tables. The Reopen methods hand them to RunDroppingTable, so a table
// serves one opening of its window and is filled anew by PrepareQuery at the next.
const QString kHdrTmp = QStringLiteral("tmp_setlhdr");
const QString kRepTmp = QStringLiteral("tmp_repsetl");

QAction* AddBarButton(TGridCustomDataSet* Window, const char* Name, const QString& Caption, const QString& Hint) {
  QAction* a = Window->ButtonBar->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  return a;
}

QString HdrCaption(int Dir) {
  switch (Dir) {
    case kRegReceived: return QStringLiteral("Принятые реестры");
    case kRegTerminated: return QStringLiteral("Реестры расторгнутых");
    default: return QStringLiteral("Отправленные реестры");
  }
}

// The column is looked up in the database because the queries put NULL or a fixed value in place
// of one that is absent.
bool HasHdrColumn(bool Contract, const QString& Column) {
  return ColumnExists(CurrentDatabaseName(), RegistryHdrTable(Contract), Column);
}

bool LinesHavePlace(bool Contract) {
  return ColumnExists(CurrentDatabaseName(), RegistryLineTable(Contract), QStringLiteral("Place"));
}

// The section of the family: contract registries keep theirs in "AllSetl".
TSetlSection* FamilySection(bool Contract) { return Contract ? AllSetlSection() : SetlSection(); }

// An id without a caption is shown as itself, so a place never turns into a blank cell.
QString PlaceCaptionOr(const QString& Id) {
  const QString c = PlaceCaption(QString(), Id);
  return c.isEmpty() ? Id : c;
}

// Runs on a query of its own, so the result set open in a grid is not disturbed.
void ExecLines(const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, Lines);
}

}  // namespace

// ==== TGridSetlHdr ====

TGridSetlHdr::TGridSetlHdr(QWidget* Parent) : TGridTools(Parent) {
  // The prefix of a filter column decides where its condition can run. Conditions on Hdr go into
  // the statement that fills the working table; those on Tmp name an alias that statement does not
  // have, so their ToSQL is kept off and PrepareQuery adds them to the final select by itself.
  TDBFlt* flt = EnsureDBFlt(this);
  FltDateReg = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(),
                              QStringLiteral("Дата регистрации"), QStringLiteral("FltDateReg"), FltFieldCount(flt, nullptr));
  FltReeNum = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("Hdr.ReeNum"), QString(),
                             QStringLiteral("№ реестра"), QStringLiteral("FltReeNum"), FltFieldCount(flt, nullptr));
  FltReeNum->SetIsOn(false);
  // A registry without lines has a NULL total; COALESCE lets it match a range that contains 0.
  FltRestSum = qobject_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("COALESCE(Tmp.RestSum,0)"),
                                                       QString(), QStringLiteral("Сумма"), QStringLiteral("FltRestSum"),
                                                       FltFieldCount(flt, nullptr)));
  if (FltRestSum) {
    FltRestSum->Round = 2;
    // Compared with the registry totals of the working table.
    FltRestSum->ToSQL = false;
    FltRestSum->SetIsOn(false);
  }
  // Applied to the names and codes of the working table, like the sum.
  FltType = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltType"), QStringLiteral("Реестр"), QString(),
                         QStringLiteral("Tmp.CodeType"), kRegistryTypeRef, false);
  FltService = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltService"), QStringLiteral("Услуга"), QString(),
                            QStringLiteral("Tmp.CodeService"), kSetlServiceRef, false);
  for (TFltField* f : {FltType, FltService})
    if (f) {
      f->ToSQL = false;
      f->SetIsOn(false);
    }
  if (auto* sys = qobject_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("Hdr.SysKind"), QString(),
                                                         QStringLiteral("Платежная система"), QStringLiteral("FltSysKind"),
                                                         FltFieldCount(flt, nullptr)))) {
    // Each line pairs a system's text with the SysKind number it selects.
    const QStringList items{PaymentSystemText(0) + QStringLiteral(";0"), PaymentSystemText(1) + QStringLiteral(";1")};
    sys->SetChoiceList(&items);
    sys->SetIsOn(false);
    FltSysKind = sys;
  }
  FltPacket = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Hdr.i_key"), QString(),
                             QStringLiteral("№ пакета"), QStringLiteral("FltPacket"), FltFieldCount(flt, nullptr));
  if (FltPacket) FltPacket->SetIsOn(false);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrBnkHdr");
  KeyFields = QStringLiteral("i_key");
  // The order names Tmp because the rows shown come from the working table, not from the header
  // table.
  DefaultOrder = QStringLiteral("Tmp.DateReg DESC,Tmp.ReeNum");
  EditFormClass = TFormClass::Of<TFormSetlHdr>();
  SetStoreColumns(true);
  BtnSave = AddBarButton(this, "BtnSave", QStringLiteral("Экспорт"), QStringLiteral("Записать в файл"));
  BtnLoad = AddBarButton(this, "BtnLoad", QStringLiteral("Импорт"), QStringLiteral("Прочитать из файла"));
  connect(BtnSave, &QAction::triggered, this, [this] { RunCommand([this] { BtnSaveClick(); }); });
  connect(BtnLoad, &QAction::triggered, this, [this] { RunCommand([this] { BtnLoadClick(); }); });
  // Contract is read when the button is pressed, not when the window is built, so the contract
  // list, which sets the flag after this constructor, still gets its own folder and extension.
  // BtnLoadClick takes an empty list as a cancel.
  AskImportFiles = [this] {
    TSetlSection* s = FamilySection(Contract);
    const QString ext = s->TextField(QStringLiteral("ExtLoad")).trimmed();
    return QFileDialog::getOpenFileNames(this, QString(), s->TextField(QStringLiteral("Import")),
                                         QStringLiteral("Реестры (*.%1)").arg(ext.isEmpty() ? QStringLiteral("txt") : ext));
  };
  // Returns false on cancel; otherwise FileName holds the path to write. It goes in with the
  // suggested name that BtnSaveClick made up.
  AskExportFile = [this](QString& FileName) {
    return SelectFileName(FileName, QString(), FamilySection(Contract)->TextField(QStringLiteral("Export")), QStringLiteral("txt"),
                          QStringLiteral("Реестры|*.txt"), false);
  };
  // The system's name reads as text.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("SysKind"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  // Contract is still false at this point. A derived list that sets it has to call SetRegistryKind
  // again, as TAgrElPayHdr does.
  SetRegistryKind(kRegSent);
  resize(900, 460);
}

void TGridSetlHdr::SetRegistryKind(int Direction) {
  // Set before anything else, since ShowsSysKind and the captions of the forms and columns depend
  // on the direction.
  FlgDir = Direction;
  setWindowTitle(HdrCaption(Direction));
  static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр (") + windowTitle() + QLatin1Char(')');
  SetSubType(QString::number(Direction));
  // The intersection keeps an action only if the rights grant it and this list supports it; a user
  // with view alone gets no add, change or delete here.
  TActionSet actions = SetlRights()->Actions & MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort});
  // Received registries come from files only.
  if (Direction == kRegReceived) actions.reset(size_t(actAdd));
  SetActions(actions);
  SetRights(RecordActionSet());
  // Import and export exclude each other: files are read into received registries and written from
  // the other two kinds. Each button also needs its own permission.
  BtnSave->setVisible(Direction != kRegReceived && SetlRights()->CanExport);
  BtnLoad->setVisible(Direction == kRegReceived && SetlRights()->CanImport);
  // A condition on a column the header table lacks would make the fill statement fail, so the
  // filter is switched off and locked.
  if (FltReeNum && !HasHdrColumn(Contract, QStringLiteral("ReeNum"))) {
    FltReeNum->SetIsOn(false);
    FltReeNum->UsrReadOnly = true;
  }
  if (FltSysKind) {
    const bool shown = ShowsSysKind();
    FltSysKind->Visible = shown;
    // Hiding alone is not enough: a filter left on would go on narrowing the list with no control
    // on screen to switch it off.
    if (!shown) FltSysKind->SetIsOn(false);
  }
  // Contract registries have neither payment systems nor a packet filter.
  if (FltPacket && Contract) {
    FltPacket->Visible = false;
    FltPacket->SetIsOn(false);
  }
  CollectActions();
}

// Family and direction are tested first, so the section is looked up and the table probed for
// received payment-system registries alone. PrepareQuery, GetColumns and the SysKind filter share
// this answer and so agree on the column.
bool TGridSetlHdr::ShowsSysKind() { return !Contract && FlgDir == kRegReceived && SetlSection() && SetlSection()->HasSysKind(); }

TFldsRec* TGridSetlHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The released pointer passes the record to the caller; the Owner argument is not made its
  // parent.
  return CreateTableRec(qSelect->DatabaseName(), RegistryHdrTable(Contract), QStringLiteral("i_key"), QString()).release();
}

void TGridSetlHdr::PrepareQuery() {
  // Fills the working table in stages and leaves the final select in qSelect for the base class to
  // open: create, insert the headers with their totals, add the reference names, add the payment
  // counts. A temporary table is visible in its own database session alone, so the query used here
  // and qSelect have to share one.
  QString where;
  GetWhere(where);
  const bool reeNum = HasHdrColumn(Contract, QStringLiteral("ReeNum"));
  const QString lineTable = RegistryLineTable(Contract);
  QString cond = QStringLiteral("Hdr.FlgDir=") + SqlIntLiteral(FlgDir);
  // The brackets keep an OR inside the user's filter from letting in registries of another
  // direction.
  if (!where.isEmpty()) cond += QStringLiteral(" AND (") + where + QLatin1Char(')');
  // The drop lets the window be opened again in the same session, and pg_temp keeps it away from a
  // permanent table of the same name. Line sums are rounded before they are added: two lines of
  // 0.004 total 0, not 0.01. Columns that do not apply to this family or database are filled with
  // NULL, so the table has one shape for all lists.
  QStringList lines{
      QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kHdrTmp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kHdrTmp +
          QStringLiteral(" (i_key INT, ReeNum VARCHAR(10), DateReg TIMESTAMP(0), Type INT, Service INT, RestSum NUMERIC(19,4),"
                         " LstCnt INT, PayPacket VARCHAR(8), PayCnt INT, StrType VARCHAR(100), StrService VARCHAR(100),"
                         " CodeType INT, CodeService INT, SysKind SMALLINT, CouCode INT);"),
      QStringLiteral("INSERT INTO ") + kHdrTmp +
          QStringLiteral(" (i_key, ReeNum, DateReg, Type, Service, PayPacket, RestSum, LstCnt, SysKind, CouCode)"),
      QStringLiteral("SELECT Hdr.i_key, %1, Hdr.DateReg, Hdr.Type, Hdr.Service, Hdr.PayPacket,"
                     " (SELECT SUM(ROUND(l.RestSum,2)) FROM %4 l WHERE l.HdrCode=Hdr.i_key),"
                     " (SELECT COUNT(*) FROM %4 l WHERE l.HdrCode=Hdr.i_key), %2, %3")
          .arg(reeNum ? QStringLiteral("Hdr.ReeNum") : QStringLiteral("NULL"),
               ShowsSysKind() ? QStringLiteral("Hdr.SysKind") : QStringLiteral("NULL"),
               Contract ? QStringLiteral("Hdr.CouCode") : QStringLiteral("NULL"), lineTable),
      QStringLiteral("FROM %1 Hdr WHERE ").arg(RegistryHdrTable(Contract)) + cond + QLatin1Char(';')};
  // Type and Service hold numbers while reference.shifr is text, hence the cast. Both lists of
  // names live in one table and are told apart by r.type. A registry whose code has no match keeps
  // NULL in the name, and with it in the code the filter compares.
  for (auto [field, code, name, type] : {std::tuple{"Type", "CodeType", "StrType", "EPType"},
                                         std::tuple{"Service", "CodeService", "StrService", "EPServic"}})
    lines << QStringLiteral("UPDATE %1 t SET %2=r.code, %3=r.name FROM reference r WHERE r.shifr=t.%4::varchar AND upper(r.type)=upper('%5');")
                 .arg(kHdrTmp, QLatin1String(code), QLatin1String(name), QLatin1String(field), QLatin1String(type));
  // Registries with the packet "-1" are passed over and keep a NULL count; the other received ones
  // get a number, 0 included.
  if (FlgDir == kRegReceived)
    lines << QStringLiteral("UPDATE ") + kHdrTmp +
                 QStringLiteral(" t SET PayCnt=(SELECT COUNT(*) FROM pay p WHERE p.Packet=t.PayPacket AND COALESCE(p.FlgDir,0)=0)"
                                " WHERE t.PayPacket<>'-1';");
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, lines);
  QString order;
  GetOrderByClause(order);
  QStringList select{QStringLiteral("SELECT Tmp.* FROM ") + kHdrTmp + QStringLiteral(" Tmp")};
  QString tmpWhere;
  for (TFltField* f : {static_cast<TFltField*>(FltType), static_cast<TFltField*>(FltService), static_cast<TFltField*>(FltRestSum)}) {
    if (!f || !f->GetIsOn()) continue;
    // ToSQL is raised just long enough to get the text of the condition. It has to be off again
    // before the next GetWhere, whose result runs where the alias Tmp does not exist.
    f->ToSQL = true;
    const QString own = f->BuildSql();
    f->ToSQL = false;
    if (!own.trimmed().isEmpty()) AppendAndCond(tmpWhere, own);
  }
  if (!tmpWhere.isEmpty()) select << QStringLiteral("WHERE ") + tmpWhere;
  select << order;
  // The old result set is closed before its statement is replaced.
  qSelect->Close();
  qSelect->SQL().Assign(select);
}

void TGridSetlHdr::Reopen() {
  // The base Reopen runs inside the wrapper, which is given the table name so that the table can
  // go once the rows have been fetched.
  RunDroppingTable(qSelect->DatabaseName(), kHdrTmp, [this] { TGridTools::Reopen(); });
}

// Each entry reads "title;field;width", and the field names have to match the columns PrepareQuery
// creates. The payment count is listed for received registries, the packet number for those of
// payment systems alone.
void TGridSetlHdr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (ShowsSysKind()) List << QStringLiteral("Платежная система;SysKind;15");
  List << QStringLiteral("Дата;DateReg;10") << QStringLiteral("№ реестра;ReeNum;10") << QStringLiteral("Код;Type;3")
       << QStringLiteral("типа реестра;StrType;20") << QStringLiteral("Код;Service;6") << QStringLiteral("услуги;StrService;20")
       << QStringLiteral("Сумма;RestSum;10") << QStringLiteral("Кол-во;LstCnt;6");
  if (FlgDir == kRegReceived) List << QStringLiteral("Платежей;PayCnt;10");
  if (FlgDir == kRegReceived && !Contract) List << QStringLiteral("№ пакета;PayPacket;10");
}

void TGridSetlHdr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  for (const char* f : {"LstCnt", "PayCnt"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetDisplayFormat(QStringLiteral("###0;;"));
  if (TField* sys = DataSet->FindField(QStringLiteral("SysKind"))) {
    // Shows the system's name in place of its number. NULL stays blank and is not looked up as
    // system 0.
    sys->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : PaymentSystemText(F.AsInteger()); };
  }
}

void TGridSetlHdr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Only the deletion of a received registry needs the extra test; the base class has already had
  // its say and may have changed Action.
  if (Action != actDelete || FlgDir != kRegReceived || Key.IsNull()) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT PayPacket FROM %1 WHERE i_key=").arg(RegistryHdrTable(Contract)) + SqlIntLiteral(Key.ToInt())});
  const QString packet = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  // The query is closed before PacketHasPayments uses it for a select of its own.
  q.Close();
  if (!packet.isEmpty() && PacketHasPayments(&q, packet)) {
    ShowMessage(QStringLiteral("Вначале удалите платежи!"));
    // Setting the action to actNone cancels the deletion, so payments are not left behind without
    // their registry.
    Action = actNone;
  }
}

bool TGridSetlHdr::ShowRegistryForm(int Action, int Key) {
  Variant key(Key);
  return RunEditForm(Action, key);
}

TFltSelectValue* AddPaymentTypeFilter(TDBFlt* Filter, const QString& Key) {
  // ReadRegistryParams finds this field by its class, not by its key. A second TFltSelectValue in
  // the same filter would be read as a payment type too.
  auto* f = qobject_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), Filter, nullptr, QStringLiteral("Place"),
                                                          QString(), QStringLiteral("Типы платежей"), Key, FltFieldCount(Filter, nullptr)));
  if (!f) return nullptr;
  f->SQLType = vtpInteger;
  f->SetStrings({QStringLiteral("Все=0"), QStringLiteral("За охрану=1"), QStringLiteral("За ложные сработки=2")});
  f->Value = Variant(std::int64_t(0));
  // The choice narrows the places of the build, never a condition of its own.
  f->ToSQL = false;
  f->SetIsOn(false);
  return f;
}

TDBFlt* TGridSetlHdr::ParamFilter() {
  // Returns the questions asked before a registry is built. Each filter is made on first use,
  // belongs to the window and is kept, so later calls get the same object back with the state it
  // was left in. Received registries are not built here and get nullptr. The key strings have to
  // match those ReadRegistryParams looks for.
  const bool place = LinesHavePlace(Contract);
  auto field = [](const char* Class, TDBFlt* F, const char* Column, const QString& Title, const char* Key) {
    return CreateFltField(QLatin1String(Class), F, nullptr, QLatin1String(Column), QString(), Title, QLatin1String(Key),
                          FltFieldCount(F, nullptr));
  };
  if (FlgDir == kRegSent) {
    if (FFltAdd) return FFltAdd;
    FFltAdd = new TDBFlt(this);
    FFltAdd->setObjectName(QStringLiteral("FltAdd"));
    FFltAdd->Title = PlaceCaption(QStringLiteral("Реестр"), QStringLiteral("flat"));
    if (auto* date = qobject_cast<TFltNumeric*>(field("TFltDateBounds", FFltAdd, "DateReg", QStringLiteral("Дата"), "FltAddDate"))) {
      date->SetMinValue(TDateTime::Today().Value());
      date->SetIsOn(true);
    }
    // Preset to today at both ends but switched off, so the contract date limits nothing until the
    // user turns it on.
    if (auto* agr = qobject_cast<TFltNumeric*>(field("TFltDate", FFltAdd, "SgnDate", QStringLiteral("Дата договора"), "FltAgrDate"))) {
      agr->SetMinValue(TDateTime::Today().Value());
      agr->SetMaxValue(TDateTime::Today().Value());
      agr->SetIsOn(false);
    }
    // Serves as a form input: ToSQL is off, and ReadRegistryParams takes the bounds as KeepRest.
    // Once switched on it starts from the range -0.5 to 0.5.
    if (auto* rest = qobject_cast<TFltNumeric*>(
            field("TFltReal", FFltAdd, "ISNULL(dst.SumRest,0)", QStringLiteral("Неотправляемый остаток"), "FltAddRest"))) {
      rest->SetMinValue(-0.5);
      rest->SetMaxValue(0.5);
      rest->ToSQL = false;
      rest->SetIsOn(false);
    }
    // Without a Place column in the line table the choice can't tell the payment types apart, so
    // it is shown but locked.
    if (TFltSelectValue* kind = AddPaymentTypeFilter(FFltAdd, QStringLiteral("FltAddPlace")); kind && !place) kind->UsrReadOnly = true;
    return FFltAdd;
  }
  if (FlgDir == kRegTerminated) {
    if (FFltDel) return FFltDel;
    FFltDel = new TDBFlt(this);
    FFltDel->setObjectName(QStringLiteral("FltDel"));
    FFltDel->Title = QStringLiteral("Фильтр на расторгнутые договоры");
    if (auto* date = qobject_cast<TFltNumeric*>(field("TFltDateBounds", FFltDel, "CurDate", QStringLiteral("Дата"), "FltCurDate"))) {
      date->SetMinValue(TDateTime::Today().Value());
      date->SetIsOn(true);
    }
    if (auto* rest = qobject_cast<TFltNumeric*>(field("TFltReal", FFltDel, "SumRest", QStringLiteral("Остаток"), "FltSumRest"))) {
      rest->ToSQL = false;
      rest->SetIsOn(false);
    }
    AddPaymentTypeFilter(FFltDel, QStringLiteral("FltDelPlace"));
    return FFltDel;
  }
  return nullptr;
}

namespace {

TFltNumeric* NumericField(TDBFlt* Filter, const char* Key) {
  // Matches the object name given in ParamFilter. An unknown key, a null filter and a field that
  // is not numeric all give nullptr, which the callers read as "not set".
  for (int i = 0; Filter && i < Filter->GetFieldCount(); ++i)
    if (Filter->GetField(i)->objectName() == QLatin1String(Key)) return qobject_cast<TFltNumeric*>(Filter->GetField(i));
  return nullptr;
}

std::optional<std::pair<Currency, Currency>> MoneyRange(TFltNumeric* F) {
  // No value means no limit. A field that is switched off and one with both ends open count the
  // same, so the full money range is never passed on as a condition. With just an upper bound of
  // 100 the pair runs from the lowest amount Currency can hold up to 100.
  if (!F || !F->GetIsOn() || (!F->MinOn() && !F->MaxOn())) return std::nullopt;
  // A bound left open reaches as far as money goes.
  const Currency lo = F->MinOn() ? Currency::FromDouble(F->MinValue()) : Currency::FromRaw(std::numeric_limits<std::int64_t>::min());
  const Currency hi = F->MaxOn() ? Currency::FromDouble(F->MaxValue()) : Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
  return std::make_pair(lo, hi);
}

}  // namespace

bool TGridSetlHdr::ReadRegistryParams(TRegistryParams& P) {
  TSetlSection* s = FamilySection(Contract);
  // Starts from a fresh structure, so nothing from an earlier build survives in a field this call
  // does not set.
  P = TRegistryParams();
  P.Contract = Contract;
  P.FlgDir = FlgDir;
  P.Date = TDateTime::Today();
  P.HasPlace = LinesHavePlace(Contract);
  P.ZeroSum = s->IntField(QStringLiteral("ZeroSum")) != 0;
  P.Type = s->IntField(QStringLiteral("Type"));
  P.TypeDel = s->IntField(QStringLiteral("TypeDel"));
  P.Service = s->IntField(QStringLiteral("Service"));
  // The outgoing commission is one for both families.
  P.OuPrcFGUP = SetlSection()->FloatField(QStringLiteral("OuPrcFGUP"));
  P.OuPrcTown = SetlSection()->FloatField(QStringLiteral("OuPrcTown"));
  TDBFlt* flt = ParamFilter();
  // Without questions to ask, the settings and today's date are enough and the call succeeds.
  if (!flt) return true;
  // AskParams, when set, stands in for the filter window. False from either means the user gave
  // up, and ExecuteRecordAction then builds nothing.
  if (!(AskParams ? AskParams(flt) : TFltForm::Execute(flt))) return false;
  const bool sent = FlgDir == kRegSent;
  TFltNumeric* date = NumericField(flt, sent ? "FltAddDate" : "FltCurDate");
  // A date that is off or zero becomes an empty date. For sent registries it is replaced by today
  // further down; for terminated ones it is passed on empty.
  P.Date = date && date->GetIsOn() && date->MinValue() != 0 ? TDateTime(date->MinValue()) : TDateTime();
  if (sent) {
    // An open end is filled with the year 1900 or 9999, so the pair always has two usable dates.
    // With both ends open AgrDate stays unset.
    if (TFltNumeric* agr = NumericField(flt, "FltAgrDate"); agr && agr->GetIsOn() && (agr->MinOn() || agr->MaxOn()))
      P.AgrDate = std::make_pair(agr->MinOn() ? TDateTime(agr->MinValue()) : TDateTime::EncodeDate(1900, 1, 1),
                                 agr->MaxOn() ? TDateTime(agr->MaxValue()) : TDateTime::EncodeDate(9999, 12, 31));
    P.KeepRest = MoneyRange(NumericField(flt, "FltAddRest"));
    // A sent registry is dated by its "Дата"; without one it covers everything up to today.
    if (P.Date.IsZero()) P.Date = TDateTime::Today();
  } else {
    P.Rest = MoneyRange(NumericField(flt, "FltSumRest"));
  }
  // PaymentType keeps its default unless the choice is switched on.
  for (int i = 0; i < flt->GetFieldCount(); ++i)
    if (auto* kind = qobject_cast<TFltSelectValue*>(flt->GetField(i)); kind && kind->GetIsOn())
      P.PaymentType = kind->Value.ToInt();
  return true;
}

bool TGridSetlHdr::ExecuteRecordAction(int Action) {
  // Adding does not open an empty form as the base class would: the registry is built from the
  // parameters, stored, and then shown for changing.
  if (Action != actAdd) return TGridTools::ExecuteRecordAction(Action);
  TRegistryParams p;
  if (!ReadRegistryParams(p)) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const int key = CreateRegistry(&q, p);
  // A key of 0 means no registry came out of the build, so there is nothing to show or to remove.
  if (key == 0) return false;
  if (!ShowRegistryForm(actChange, key)) {
    // The registry was stored before the form opened, so closing the form without OK has to delete
    // its header again. The list is then reopened to match the table.
    ExecLines({QStringLiteral("DELETE FROM %1 WHERE i_key=").arg(RegistryHdrTable(Contract)) + SqlIntLiteral(key)});
    Reopen();
    return false;
  }
  LocateKey(Variant(key));
  Reopen();
  return true;
}

void TGridSetlHdr::BtnSaveClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int key = ds->FieldByName(QStringLiteral("i_key"))->AsInteger();
  const TDateTime date = ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  // The suggested name is the registry's date as ddMMyyyy: one dated 5 March 2031 is offered as
  // "05032031.txt" in the Export folder. An undated registry takes today's date.
  QString file = QDir(FamilySection(Contract)->TextField(QStringLiteral("Export")))
                     .filePath((date.IsZero() ? TDateTime::Today() : date).ToDate().toString(QStringLiteral("ddMMyyyy")) +
                               QStringLiteral(".txt"));
  if (!AskExportFile || !AskExportFile(file)) return;
  TSetlSection* s = FamilySection(Contract);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  TOutgoingRegistry r =
      ReadOutgoingRegistry(&q, key, s->IntField(QStringLiteral("Analitic")) != 0, LinesHavePlace(Contract), Contract);
  // Set after the registry has been read and before it is written, because the writer takes the
  // encoding of the records from this flag.
  r.RecordsInDos = OutgoingRecordsInDos(Contract, s->IntField(QStringLiteral("WinOut")));
  // The result is a count of replaced characters, not an error code: the file has been written,
  // and the user is told how many "?" it holds.
  if (const int lacking = WriteOutgoingRegistry(file, r))
    ShowMessage(QStringLiteral("Символов, которых нет в кодовой странице файла, записано как \"?\": %1").arg(lacking));
}

void TGridSetlHdr::BtnLoadClick() {
  const QStringList files = AskImportFiles ? AskImportFiles() : QStringList();
  if (files.isEmpty()) return;
  TSetlSection* s = FamilySection(Contract);
  TIncomingOptions o;
  // The layout options and the default type and service come from the section of the window's own
  // family, as does the choice of tables.
  o.WinFormat = s->IntField(QStringLiteral("WinFormat")) != 0;
  o.Analitic = s->IntField(QStringLiteral("Analitic")) != 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const TImportResult r = ImportRegistryFiles(&q, files, o, s->IntField(QStringLiteral("Type")), s->IntField(QStringLiteral("Service")),
                                              HasHdrColumn(Contract, QStringLiteral("ReeNum")), LinesHavePlace(Contract), Contract);
  // The last registry imported is the one to be selected; 0 means none was stored.
  int located = r.Keys.empty() ? 0 : r.Keys.back();
  // After reading errors no form is opened for confirmation. Registries that were stored stay, and
  // the list shows the last of them before the message appears.
  if (r.ReadErrors) {
    if (located) LocateKey(Variant(located));
    Reopen();
    ShowMessage(QStringLiteral("Были ошибки чтения"));
    return;
  }
  // A single file is offered for checking, and refusing the form removes the header again. Several
  // files are kept as they are, with no form for each.
  if (files.size() == 1 && located) {
    LocateKey(Variant(located));
    Reopen();
    if (!ShowRegistryForm(actChange, located)) {
      ExecLines({QStringLiteral("DELETE FROM %1 WHERE i_key=").arg(RegistryHdrTable(Contract)) + SqlIntLiteral(located)});
      // Cleared so that the code below does not look for a row that has just been deleted.
      located = 0;
    }
  }
  if (located) LocateKey(Variant(located));
  Reopen();
}

// ==== TFormSetlHdr ====

TFormSetlHdr::TFormSetlHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSetlHdr"));
  DesignCaption = QStringLiteral("Реестр");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  // The grid links each editor to a record field by the last name given, so these names have to
  // match columns of the header table. The label pointers returned for type and service are used
  // later by SetRecord.
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EDateReg = g.Add<TDateEdit>(QStringLiteral("Дата"), "EDateReg", "DateReg");
  EReeNum = g.Add<TFldEdit>(QStringLiteral("Номер реестра"), "EReeNum", "ReeNum");
  EType = g.Add<TAmbFldRefLookup>(QStringLiteral("Тип реестра"), "EType", "Type", &LType);
  EService = g.Add<TAmbFldRefLookup>(QStringLiteral("Услуга"), "EService", "Service", &LService);
  g.Grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Расшифровка"), QStringLiteral("TabLst"));
  Pages->AddPage(QStringLiteral("Платежи"), QStringLiteral("TabPay"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // The lines page opens with the window. SetRecord adds or removes the payments page once the
  // direction is known.
  AutoOpenPages << 0;
  resize(900, 560);
}

TFormSetlHdr::~TFormSetlHdr() {
  // Deletes the field editors while the base class parts of the form still exist. Left to Qt,
  // child widgets would go in the last base destructors, after those parts are gone.
  delete PMain;
  PMain = nullptr;
}

void TFormSetlHdr::SetRecord(TFldsRec* Rec) {
  // The base class gets the record first, a null one included; the rest needs a record to look
  // into.
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  if (RegistryTypeRef()) EType->SetupForRef(RegistryTypeRef(), 200, LType, true, 4);
  if (ServiceRef()) EService->SetupForRef(ServiceRef(), 200, LService, true, 4);
  // Older tables may have no ReeNum; the editor then stays visible but takes no input.
  EReeNum->setEnabled(Rec->FindField(QStringLiteral("ReeNum")) != nullptr);
  // Only received registries have payments: their page opens with the window, elsewhere it is hidden.
  const TFldRec* dir = Rec->FindField(QStringLiteral("FlgDir"));
  const bool received = dir && dir->GetAsInteger() == kRegReceived;
  Pages->setTabVisible(1, received);
  // SetRecord can run more than once for one form, so the page is added only if it is not in the
  // list yet.
  if (received && !AutoOpenPages.contains(1)) AutoOpenPages << 1;
  if (!received) AutoOpenPages.removeAll(1);
}

void TFormSetlHdr::GetCaptionText(QString& Text) {
  TFldsRec* rec = GetRecord();
  const TFldRec* dir = rec ? rec->FindField(QStringLiteral("FlgDir")) : nullptr;
  const TFldRec* sys = rec ? rec->FindField(QStringLiteral("SysKind")) : nullptr;
  // A missing or NULL SysKind counts as 0. When RegistryKindText has no text for the direction,
  // the caption of the base class is used.
  Text = RegistryKindText(dir ? dir->GetAsInteger() : 0, sys && !sys->IsNull() ? sys->GetAsInteger() : 0);
  if (Text.isEmpty()) TChildFormAvto::GetCaptionText(Text);
}

TFormClass TFormSetlHdr::GetPageFormClass(int Index) {
  // The indexes follow the order of the AddPage calls in the constructor: 0 is the lines, 1 the
  // payments.
  if (Index == 0) return TFormClass::Of<TGridSetl>();
  if (Index == 1) return TFormClass::Of<TGridPayDoc>();
  return TFormClass();
}

void TFormSetlHdr::GetPageKeyFields(int Index, QString& Names) {
  // Payments hang on the registry's packet and not on its key, so the page is linked through
  // PayPacket.
  if (Index == 1) Names = QStringLiteral("PayPacket");
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

void TFormSetlHdr::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* pays = qobject_cast<TGridPayDoc*>(Form);
  // The lines grid fails the cast and needs none of this; the rest prepares the payments grid
  // alone.
  if (!pays) return;
  const TFldRec* dir = GetRecord() ? GetRecord()->FindField(QStringLiteral("FlgDir")) : nullptr;
  TBilPlace* place = pays->Place();
  place->SetId(QStringLiteral("flat"));
  place->SetPayerRef(2);
  place->PayType = SetlSection()->IntField(QStringLiteral("PayType"));
  // The place takes the registry's direction less one. A record without FlgDir is treated as
  // received, the kind of registry that shows this page.
  place->Direction = (dir ? dir->GetAsInteger() : kRegReceived) - 1;
}

void TFormSetlHdr::ShowPaymentsPage(const QString& Packet) {
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("PayPacket")); f && f->GetAsString().trimmed() != Packet) f->SetAsText(Packet);
  // The page form is created if need be and given the packet before the tab is shown, so the page
  // does not first open on the packet it had before.
  if (auto* pays = qobject_cast<TGridPayDoc*>(GetOrCreatePageForm(1))) pays->SetMasterKey(Variant(Packet));
  Pages->setCurrentIndex(1);
  ActivateCurrentPage();
}

bool TFormSetlHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 1) {
    // The payments page ignores the set the base class worked out. Viewing and filtering are
    // always there, while the actions on payments are added only if the form is being edited and
    // the user's contract rights give them.
    Result = MakeActionSet({actView});
    if (editing && AgrRights()) Result |= AgrRights()->IndividualPaymentActions();
    Result.set(size_t(actFilter));
    return editing;
  }
  // Filtering and sorting change no data, so the lines page offers them even when the form is open
  // for viewing.
  Result.set(size_t(actFilter));
  Result.set(size_t(actSort));
  return editing;
}

// ==== TFormSetl ====

TFormSetl::TFormSetl(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSetl"));
  DesignCaption = QStringLiteral("Электронный платеж");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EPayer = g.Add<TAmbFldRefLookup>(QStringLiteral("Плательщик"), "EPayCode", "PayCode", &LPayer);
  EPayName = g.Add<TFldEdit>(QStringLiteral("ФИО"), "EPayName", "PayName");
  EAddress = g.Add<TFldEdit>(QStringLiteral("Адрес"), "EAddress", "Address");
  ERestSum = g.Add<TFldEdit>(QStringLiteral("Остаток"), "ERestSum", "RestSum", &LRestSum);
  EDatePay = g.Add<TDateEdit>(QStringLiteral("Дата"), "EDatePay", "DatePay", &LDatePay);
  ENumPay = g.Add<TFldEdit>(QStringLiteral("№ ПП"), "ENumPay", "NumPay", &LNumPay);
  g.Grid->setColumnStretch(2, 1);
  AddControl(PMain, 1);
  resize(560, 10);
}

TFormSetl::~TFormSetl() {
  // Same order as in TFormSetlHdr: the editors go before the base class parts of the form.
  delete PMain;
  PMain = nullptr;
}

void TFormSetl::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  if (FlatRef()) EPayer->SetupForRef(FlatRef(), 260, LPayer, true, 4);
  const TFldRec* code = Rec->FindField(QStringLiteral("PayCode"));
  // Remembers the payer the line came with, 0 for none, so that ValidateRecord can tell whether
  // the user picked another one.
  FPayCode = code && !code->IsNull() ? code->GetAsInteger() : 0;
  // The line itself does not say what kind of registry it is in, so direction and system are read
  // from its header. Both stay 0 when the line has no HdrCode or the header is not found.
  int dir = 0, sys = 0;
  if (const TFldRec* hdr = Rec->FindField(QStringLiteral("HdrCode")); hdr && !hdr->IsNull()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    const bool hasSys = !Contract && SetlSection() && SetlSection()->HasSysKind();
    // A literal 0 takes the place of a missing SysKind, so the second result column is there in
    // either case.
    RunQueryLines(&q, true, {QStringLiteral("SELECT FlgDir, %1 FROM %2 WHERE i_key=")
                                     .arg(hasSys ? QStringLiteral("SysKind") : QStringLiteral("0"), RegistryHdrTable(Contract)) +
                             SqlIntLiteral(hdr->GetAsInteger())});
    if (!q.IsEmpty()) {
      dir = q.Fields(0)->AsInteger();
      sys = q.Fields(1)->AsInteger();
    }
  }
  if (LRestSum) LRestSum->setText(dir == kRegReceived ? QStringLiteral("Сумма") : QStringLiteral("Остаток"));
  // The payment order belongs to received registries of system 1, and both columns have to exist
  // in the line table. In all other cases the two editors and their labels are hidden.
  const bool order = dir == kRegReceived && sys == 1 && Rec->FindField(QStringLiteral("DatePay")) && Rec->FindField(QStringLiteral("NumPay"));
  for (QWidget* w : {static_cast<QWidget*>(EDatePay), static_cast<QWidget*>(ENumPay), static_cast<QWidget*>(LDatePay),
                     static_cast<QWidget*>(LNumPay)})
    if (w) w->setVisible(order);
}

bool TFormSetl::ValidateRecord() {
  // A payer chosen from the reference lends the line the name the window shows.
  TFldsRec* rec = GetRecord();
  const TFldRec* code = rec ? rec->FindField(QStringLiteral("PayCode")) : nullptr;
  const int now = code && !code->IsNull() ? code->GetAsInteger() : 0;
  // The name is copied only if the payer has changed since SetRecord, so a name typed by hand for
  // the same payer is kept. It is cut to 70 characters, the width the report's working table gives
  // PayName.
  if (now != 0 && now != FPayCode && LPayer && !LPayer->text().trimmed().isEmpty())
    if (TFldRec* name = rec->FindField(QStringLiteral("PayName"))) name->SetAsText(LPayer->text().trimmed().left(70));
  return TChildFormAvto::ValidateRecord();
}

// ==== TGridSetl ====

TGridSetl::TGridSetl(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Расшифровка"));
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр");
  // Adds a field at the end of the filter and leaves it off, so a new window shows all lines of
  // its registry.
  auto field = [flt](const char* Class, const char* Column, const QString& Title, const char* Key) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Column), QString(), Title, QLatin1String(Key),
                                  FltFieldCount(flt, nullptr));
    if (f) f->SetIsOn(false);
    return f;
  };
  field("TFltString", "Src.PayName", QStringLiteral("ФИО плательщика"), "FltPayName");
  field("TFltString", "Src.Address", QStringLiteral("Адрес"), "FltAddress");
  if (auto* place = qobject_cast<TFltSelectValue*>(field("TFltSelectValue", "Src.Place", QStringLiteral("Услуга"), "FltPlace"))) {
    place->SQLType = vtpString;
    // FillPlaceFilter puts its lines into ChoiceList; SetStrings then has to be called with them,
    // as this kind of field takes its choices from there.
    FillPlaceFilter(place);
    place->SetStrings(place->ChoiceList);
    place->SetIsOn(false);
  }
  if (TFltSelect* payer = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPayCode"),
                                       QStringLiteral("Плательщик из справочника"), QString(), QStringLiteral("Src.PayCode"), kFlatRef, false))
    payer->SetIsOn(false);
  if (auto* rest = qobject_cast<TFltExist*>(field("TFltExist", "Src.RestSum", QStringLiteral("Ненулевой остаток"), "FltSumRest"))) {
    rest->IsNull = true;
    rest->Value = true;
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrBnk");
  KeyFields = QStringLiteral("i_key");
  DefaultOrder = QStringLiteral("Src.PayName");
  EditFormClass = TFormClass::Of<TFormSetl>();
  SetStoreColumns(true);
  // The same intersection as in the registry list: what the rights grant and this grid supports.
  SetActions(SetlRights()->Actions & MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  NGenerate = AddBarButton(this, "NGenerate", QStringLiteral("Платежи"), QStringLiteral("Генерация платежей"));
  connect(NGenerate, &QAction::triggered, this, [this] { RunCommand([this] { GeneratePaymentsClick(); }); });
  AskPayDate = [](TDateTime& Date) { return InputDate(QStringLiteral("Дата платежа"), Date, true); };
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nChgPlace = AddMenuItem(nUtils, "nChgPlace", QStringLiteral("Смена рабочего места"), 0);
  connect(nChgPlace, &QAction::triggered, this, [this] { RunCommand([this] { nChgPlaceClick(); }); });
  AskPlace = [](QString& Place) {
    TCustomRef* ref = FindRefByNumber(kWorkplaceRef);
    Variant key;
    QString text;
    // Cancelling, a missing reference and a NULL key all count as no choice, and so does a blank
    // key below.
    if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull()) return false;
    Place = key.ToString().trimmed();
    return !Place.isEmpty();
  };
  AskBudget = [](int& Budget) {
    TCustomRef* ref = BudgetRef();
    Variant key;
    QString text;
    // Budget 0 is refused as well, because GeneratePaymentsClick uses 0 for "no budget known".
    if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull() || key.ToInt() == 0) return false;
    Budget = key.ToInt();
    return true;
  };
  CollectActions();
  resize(900, 420);
}

TFldsRec* TGridSetl::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return CreateTableRec(qSelect->DatabaseName(), RegistryLineTable(Contract), QStringLiteral("i_key"), QString()).release();
}

int TGridSetl::MasterDir() {
  // Asks the database at each call, so the answer follows the registry the grid is linked to at
  // the moment. No master or no such header gives 0.
  Variant key;
  GetMasterKey(key);
  if (key.IsNull()) return 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT FlgDir FROM %1 WHERE i_key=").arg(RegistryHdrTable(Contract)) + SqlIntLiteral(key.ToInt())});
  return q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
}

void TGridSetl::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  Variant key;
  GetMasterKey(key);
  // Without a master the condition asks for HdrCode 0 instead of being left out; leaving it out
  // would list the lines of all registries.
  QString master = QStringLiteral("Src.HdrCode=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt());
  AppendAndCond(master, where);
  where = master;
  GetOrderByClause(order);
  const QString db = qSelect->DatabaseName();
  const QString table = RegistryLineTable(Contract);
  const bool place = ColumnExists(db, table, QStringLiteral("Place"));
  // Both columns have to be there. If one is missing, both are replaced by typed NULLs, so the
  // result set keeps a date and a number column under the same names.
  const bool payOrder = !Contract && ColumnExists(db, table, QStringLiteral("DatePay")) && ColumnExists(db, table, QStringLiteral("NumPay"));
  // Without a Place column each line counts as "flat". The CASE gives "errflat" a caption of its
  // own and shows the "flat" caption for any other value, NULL included.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Src.i_key, Src.PayCode, Src.PayName, f.NumCnt AS PayShifr, Src.Address, Src.RestSum, Src.Comm,"),
       Contract  ? QStringLiteral(" Src.Phonesms,")
       : payOrder ? QStringLiteral(" Src.DatePay, Src.NumPay,")
                  : QStringLiteral(" NULL::timestamp AS DatePay, NULL::int AS NumPay,"),
       QStringLiteral(" %1 AS Place, CASE WHEN %1='errflat' THEN %2 ELSE %3 END AS StrPlace")
           .arg(place ? QStringLiteral("Src.Place") : QStringLiteral("'flat'::varchar"),
                SqlStrLiteral(PlaceCaptionOr(QStringLiteral("errflat"))), SqlStrLiteral(PlaceCaptionOr(QStringLiteral("flat")))),
       QStringLiteral("FROM %1 Src LEFT JOIN Flat f ON f.KeyCnt=Src.PayCode").arg(table), QStringLiteral("WHERE ") + where, order});
  // Settled with each build of the query, as the master may have changed. Payments can be
  // generated for received registries alone and need the right to change.
  NGenerate->setVisible(MasterDir() == kRegReceived && SetlRights()->Actions.test(size_t(actChange)));
}

void TGridSetl::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  const bool received = MasterDir() == kRegReceived;
  // One field under two titles: in a received registry RestSum is the sum paid, in the others the
  // balance.
  List << QStringLiteral("Плательщик;PayName;30") << (received ? QStringLiteral("Сумма;RestSum;15") : QStringLiteral("Остаток;RestSum;15"))
       << QStringLiteral("Адрес;Address;15");
  if (received) List << QStringLiteral("Ошибка импорта;Comm;30");
  List << QStringLiteral("Код;PayCode;6") << QStringLiteral("Место;StrPlace;40");
  if (ShowsPaymentOrder()) List << QStringLiteral("Оплачено;DatePay;10") << QStringLiteral("№ ПП;NumPay;10");
  if (Contract) List << QStringLiteral("Тел. смс;Phonesms;40");
}

bool TGridSetl::ShowsPaymentOrder() {
  // The cheap tests stand first, and HasSysKind has to pass before the select further down may
  // name the column SysKind.
  if (Contract || MasterDir() != kRegReceived || !SetlSection() || !SetlSection()->HasSysKind()) return false;
  const QString db = qSelect->DatabaseName();
  if (!ColumnExists(db, QStringLiteral("AgrBnk"), QStringLiteral("DatePay")) || !ColumnExists(db, QStringLiteral("AgrBnk"), QStringLiteral("NumPay")))
    return false;
  Variant key;
  GetMasterKey(key);
  TAmbQuery q;
  q.SetDatabaseName(db);
  // NULL counts as system 0, so a header without a system shows no payment order.
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SysKind,0) FROM AgrBnkHdr WHERE i_key=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt())});
  return !q.IsEmpty() && q.Fields(0)->AsInteger() == 1;
}

void TGridSetl::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("NumPay"))) f->SetDisplayFormat(QStringLiteral("###0;;"));
}

void TGridSetl::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // Only a new line needs values; in a line being changed they are already there.
  if (!DataRec || Action != actAdd) return;
  Variant master;
  GetMasterKey(master);
  // Ties the new line to the registry whose page is open; BuildQuery lists lines by this same
  // field, so without it the line would not appear.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(master.IsNull() ? 0 : master.ToInt());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Place"))) f->SetAsText(QStringLiteral("flat"));
}

void TGridSetl::GeneratePaymentsClick() {
  // Whether contract registries are to make payments is not settled: their header window has
  // no payments page, and the action leaves everything as it is.
  if (Contract) return;
  Variant master;
  GetMasterKey(master);
  if (master.IsNull()) return;
  TDateTime date = TDateTime::Today();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT PayPacket FROM AgrBnkHdr WHERE i_key=") + SqlIntLiteral(master.ToInt())});
  const QString packet = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  // The grid may have no registry form as its master. The cast then gives null and the steps that
  // switch pages are skipped.
  auto* header = qobject_cast<TFormSetlHdr*>(MasterWindow.data());
  // Keeps payments from being made twice: if the stored packet already has some, they are shown
  // and nothing is generated. The packets "-1" and "0" are not looked up and go straight on to
  // generation.
  if (packet != QStringLiteral("-1") && packet != QStringLiteral("0") && PacketHasPayments(&q, packet)) {
    if (header) header->ShowPaymentsPage(packet);
    return;
  }
  if (!AskPayDate || !AskPayDate(date)) return;
  TSetlSection* s = SetlSection();
  TGenerateParams p;
  // Working by budgets, the payments go to the current budget or to one the clerk picks.
  if (AgrSets().HasBudCode && AgrSets().BudCode != 0) {
    // The clerk is asked only when there is no current budget. Giving up there ends the action
    // before any payment is made.
    p.BudCode = CurrentBudCode();
    if (p.BudCode == 0 && (!AskBudget || !AskBudget(p.BudCode))) return;
  }
  p.PayDate = date;
  p.LegalCode = CurrentFirmCode();
  p.PayType = s->IntField(QStringLiteral("PayType"));
  p.InPrcTown = s->FloatField(QStringLiteral("InPrcTown"));
  p.InPrcFGUP = s->FloatField(QStringLiteral("InPrcFGUP"));
  const TGenerateResult r = GeneratePayments(&q, master.ToInt(), p);
  // Reads the lines again before the errors are shown, so the user sees the grid as generation
  // left it. Errors do not stop the payments page from opening afterwards.
  ReopenAtCurrentRow();
  if (const QString errors = r.ErrorsText(); !errors.isEmpty()) ShowMessage(errors);
  if (header) {
    // The packet is read once more, since the value from before the generation may no longer be
    // the one stored in the header.
    RunQueryLines(&q, true, {QStringLiteral("SELECT PayPacket FROM AgrBnkHdr WHERE i_key=") + SqlIntLiteral(master.ToInt())});
    const QString stored = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
    q.Close();
    header->ShowPaymentsPage(stored);
  }
}

void TGridSetl::nChgPlaceClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  std::vector<qint64> keys;
  {
    // Walks the marked rows by moving the data set itself. The controls are switched off meanwhile
    // so the grid does not follow, and the starting row is noted so it can be restored.
    TBookmarkList& marks = Grid->SelectedRows();
    const TBookmark here = ds->GetBookmark();
    ds->DisableControls();
    for (int i = 0; i < marks.Count(); ++i) {
      // A mark may point to a row that is no longer in the set; it is passed over.
      if (!ds->BookmarkValid(marks.Items(i))) continue;
      ds->GotoBookmark(marks.Items(i));
      keys.push_back(ds->FieldByName(QStringLiteral("i_key"))->AsInt64());
    }
    if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
    ds->EnableControls();
  }
  // With nothing marked, the change applies to the current row, which the loop has left in place.
  if (keys.empty()) keys.push_back(ds->FieldByName(QStringLiteral("i_key"))->AsInt64());
  QString place;
  if (!AskPlace || !AskPlace(place)) return;
  // The place is cut to 8 characters, the width the report's working table gives Place. The table
  // name is filled in before the place is appended, so a percent sign in the place is not taken
  // for a placeholder.
  ExecLines({QStringLiteral("UPDATE %1 SET Place=").arg(RegistryLineTable(Contract)) + SqlStrLiteral(place.left(8)) + QStringLiteral(" WHERE i_key") +
             MarkedKeysCondition(keys)});
  ReopenAtCurrentRow();
}

// ==== TRepSetl ====

TRepSetl::TRepSetl(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Отчет по реестрам"));
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (") + windowTitle() + QLatin1Char(')');
  auto field = [flt](const char* Class, const char* Column, const QString& Title, const char* Key) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Column), QString(), Title, QLatin1String(Key),
                                  FltFieldCount(flt, nullptr));
    if (f) f->SetIsOn(false);
    return f;
  };
  field("TFltInteger", "H.FlgDir", QStringLiteral("Направление"), "FltFlgDir");
  field("TFltDate", "H.DateReg", QStringLiteral("Дата регистрации"), "FltDateReg");
  field("TFltString", "D.PayName", QStringLiteral("ФИО плательщика"), "FltPayName");
  if (TFltSelect* payer = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPayCode"),
                                       QStringLiteral("Плательщик из справочника"), QString(), QStringLiteral("D.PayCode"), kFlatRef, false))
    payer->SetIsOn(false);
  if (auto* sum = qobject_cast<TFltNumeric*>(field("TFltReal", "D.RestSum", QStringLiteral("Сумма"), "FltRestSum"))) {
    // Presets the lower bound to 0.5, which leaves out lines of smaller sums when the filter
    // applies.
    sum->SetMinValue(0.5);
    sum->SetMinOn(true);
  }
  field("TFltString", "D.Address", QStringLiteral("Адрес"), "FltAddress");
  if (auto* place = qobject_cast<TFltSelectValue*>(field("TFltSelectValue", "D.Place", QStringLiteral("Услуга"), "FltPlace"))) {
    place->SQLType = vtpString;
    FillPlaceFilter(place);
    place->SetStrings(place->ChoiceList);
    place->SetIsOn(false);
    // Without the column every line is "flat": the choice has nothing to narrow.
    if (!SetlSection() || !SetlSection()->HasPlace()) place->UsrEdit = false;
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrBnk");
  KeyFields = QStringLiteral("i_key");
  DefaultOrder = QStringLiteral("Tmp.DateReg,Tmp.PayName");
  SetStoreColumns(true);
  SetActions(SetlRights()->Actions & MakeActionSet({actFilter, actSort}));
  SetRights(RecordActionSet());
  // The totals line goes below the grid if the window has a layout; AfterOpen fills it.
  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  if (layout()) layout()->addWidget(LTotals);
  CollectActions();
  resize(900, 460);
}

void TRepSetl::PrepareQuery() {
  // The filter columns carry the aliases H and D of the fill statement, so the whole condition can
  // be applied there and the final select needs none.
  QString where;
  GetWhere(where);
  const bool place = ColumnExists(qSelect->DatabaseName(), QStringLiteral("AgrBnk"), QStringLiteral("Place"));
  // Each sum goes into OutSum first, and the last statement moves it to InSum for FlgDir=1. SQL
  // reads the old row for both assignments, so a received line of 500 ends with InSum=500 and
  // OutSum=0. Lines of other directions keep a NULL InSum. The fixed "flat" caption is likewise
  // corrected afterwards for "errflat".
  QStringList lines{
      QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kRepTmp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kRepTmp +
          QStringLiteral(" (i_key INT, FlgDir SMALLINT, DateReg TIMESTAMP(0), Type INT, Service INT, PayCode INT, PayShifr VARCHAR(20),"
                         " PayName VARCHAR(70), Address VARCHAR(70), OutSum NUMERIC(19,4), InSum NUMERIC(19,4), Place VARCHAR(8),"
                         " StrPlace VARCHAR(100));"),
      QStringLiteral("INSERT INTO ") + kRepTmp +
          QStringLiteral(" (i_key, FlgDir, DateReg, Type, Service, PayCode, PayShifr, PayName, Address, OutSum, Place, StrPlace)"),
      QStringLiteral("SELECT D.i_key, H.FlgDir, H.DateReg, H.Type, H.Service, D.PayCode, f.NumCnt, D.PayName, D.Address, D.RestSum, %1, %2")
          .arg(place ? QStringLiteral("D.Place") : QStringLiteral("'flat'"), SqlStrLiteral(PlaceCaptionOr(QStringLiteral("flat")))),
      QStringLiteral("FROM AgrBnkHdr H JOIN AgrBnk D ON D.HdrCode=H.i_key LEFT JOIN Flat f ON f.KeyCnt=D.PayCode"),
      QStringLiteral("WHERE H.FlgDir<=2") + (where.isEmpty() ? QString() : QStringLiteral(" AND (") + where + QLatin1Char(')')) +
          QLatin1Char(';'),
      QStringLiteral("UPDATE %1 SET StrPlace=%2 WHERE Place='errflat';").arg(kRepTmp, SqlStrLiteral(PlaceCaptionOr(QStringLiteral("errflat")))),
      QStringLiteral("UPDATE %1 SET InSum=OutSum, OutSum=0 WHERE FlgDir=1;").arg(kRepTmp)};
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, lines);
  QString order;
  GetOrderByClause(order);
  qSelect->Close();
  qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.* FROM ") + kRepTmp + QStringLiteral(" Tmp"), order});
}

void TRepSetl::Reopen() {
  // The report's working table is handled like that of the registry list: filled by PrepareQuery,
  // dropped around the base Reopen.
  RunDroppingTable(qSelect->DatabaseName(), kRepTmp, [this] { TGridTools::Reopen(); });
}

void TRepSetl::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Шифр;PayShifr;10") << QStringLiteral("Плательщик;PayName;30")
       << QStringLiteral("Выставлено;OutSum;15") << QStringLiteral("Оплачено;InSum;15") << QStringLiteral("Адрес;Address;15")
       << QStringLiteral("Код;PayCode;6") << QStringLiteral("Место;StrPlace;40");
}

void TRepSetl::SetupFields(TDataSet* DataSet) { TGridTools::SetupFields(DataSet); }

QString TRepSetl::TotalsText() {
  TDataSet* ds = GetDataSet();
  int rows = 0;
  Currency out, in;
  if (ds && ds->Active()) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // The rows as listed: the working table is gone after the open, so the sums come from the set.
    for (int i = 0; i < ds->RecordCount(); ++i) {
      // Makes row i the active one for the body of the loop alone, so the user's place in the list
      // is not moved.
      TActiveRowScope scope(*ds, i);
      ++rows;
      out = out + ds->FieldByName(QStringLiteral("OutSum"))->AsCurrency();
      in = in + ds->FieldByName(QStringLiteral("InSum"))->AsCurrency();
    }
  }
  // A zero total is shown as blank, not as "0".
  auto money = [](Currency c) { return c == Currency() ? QString() : FormatFloat(QStringLiteral("#,##0.##"), c.ToDouble()); };
  // The first arg call fills %1 and the second the three that remain. With 500 billed and 200 paid
  // over 3 rows the text gives 3, 500, 200 and a balance of 300.
  return QStringLiteral(" Кол-во записей : %1 выставлено : %2 оплачено : %3 остаток : %4")
      .arg(rows)
      .arg(money(out), money(in), money(out - in));
}

void TRepSetl::AfterOpen() {
  TGridTools::AfterOpen();
  // Comes after the base class step, when the data set is open and its rows can be added up.
  if (LTotals) LTotals->setText(TotalsText());
}

// ==== contract e-payment registries ====

TAgrElPayHdr::TAgrElPayHdr(QWidget* Parent) : TGridSetlHdr(Parent) {
  // The base constructor has already run with Contract false, so table, form class and registry
  // kind are set again here. SetRegistryKind comes last because it reads Contract to hide the
  // filters for system and packet.
  Contract = true;
  TableName = RegistryHdrTable(true);
  EditFormClass = TFormClass::Of<TFormAgrElPayHdr>();
  SetRegistryKind(kRegSent);
}

TFormAgrElPayHdr::TFormAgrElPayHdr(QWidget* Parent) : TFormSetlHdr(Parent) {
  setObjectName(QStringLiteral("FormAgrElPayHdr"));
  Contract = true;
  if (LService) LService->setText(QStringLiteral("Код услуги"));
}

void TFormAgrElPayHdr::SetRecord(TFldsRec* Rec) {
  // The base version shows the payments tab for a received registry, so it has to run first and be
  // undone after. Contract registries have no payments page in either direction.
  TFormSetlHdr::SetRecord(Rec);
  Pages->setTabVisible(1, false);
  AutoOpenPages.removeAll(1);
}

TFormClass TFormAgrElPayHdr::GetPageFormClass(int Index) {
  // Only the lines grid differs; the other indexes go to the base class.
  if (Index == 0) return TFormClass::Of<TAgrElPayLst>();
  return TFormSetlHdr::GetPageFormClass(Index);
}

void TFormAgrElPayHdr::GetCaptionText(QString& Text) {
  TFldsRec* rec = GetRecord();
  const TFldRec* dir = rec ? rec->FindField(QStringLiteral("FlgDir")) : nullptr;
  // No payment system: a received contract registry is just "Принятый реестр".
  Text = RegistryKindText(dir ? dir->GetAsInteger() : 0, -1);
  if (Text.isEmpty()) TChildFormAvto::GetCaptionText(Text);
}

bool TFormAgrElPayHdr::ValidateRecord() {
  // The region code is set only once the inherited checks have passed.
  if (!TFormSetlHdr::ValidateRecord()) return false;
  if (TFldRec* cou = GetRecord() ? GetRecord()->FindField(QStringLiteral("CouCode")) : nullptr) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Overwrites whatever CouCode held at each successful check; a header table without the column
    // is left alone.
    cou->SetAsInteger(ClrRegionCode(&q));
  }
  return true;
}

TAgrElPayLst::TAgrElPayLst(QWidget* Parent) : TGridSetl(Parent) {
  // The inherited queries pick their tables by this flag when they run, so setting it after the
  // base constructor is early enough.
  Contract = true;
  TableName = RegistryLineTable(true);
  EditFormClass = TFormClass::Of<TFormAgrElPayLst>();
}

TFormAgrElPayLst::TFormAgrElPayLst(QWidget* Parent) : TFormSetl(Parent) {
  setObjectName(QStringLiteral("FormAgrElPayLst"));
  Contract = true;
  // No payment order here: its date and number are payment-system fields.
  delete EDatePay;
  delete ENumPay;
  delete LDatePay;
  delete LNumPay;
  // The pointers must be cleared: TFormSetl::SetRecord walks these four and skips the null ones,
  // and would otherwise touch deleted widgets.
  EDatePay = nullptr;
  ENumPay = nullptr;
  LDatePay = nullptr;
  LNumPay = nullptr;
  // The cast holds because the TFormSetl constructor gives PMain a QGridLayout. Starting at
  // rowCount puts the phone below the inherited rows; the count does not shrink when the widgets
  // in them are deleted.
  auto* grid = static_cast<QGridLayout*>(PMain->layout());
  TFieldGrid g{PMain, grid, grid->rowCount()};
  EPhonesms = g.Add<TFldEdit>(QStringLiteral("Тел. для оповещения"), "EPhonesms", "Phonesms");
}

// ==== openers ====

namespace {

// The registry list of one direction, made once and brought forward after.
template <class TList>
TList* OpenRegistryList(int Direction) {
  TList* w = nullptr;
  bool made = true;
  // The direction serves as the key, so each direction has a window of its own. The result is
  // false when such a window was already there, and w then points to it.
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, Direction, nullptr, false, w);
  else w = new TList();
  // Only a new window is set up. Calling SetRegistryKind on one already in use would reset its
  // filters and buttons under the user.
  if (made) {
    w->NonModal = true;
    w->FreeOnClose = true;
    w->SetRegistryKind(Direction);
  }
  w->Execute();
  // The window deletes itself on closing, so a caller must not hold on to this pointer.
  return w;
}

}  // namespace

TGridSetlHdr* OpenSetlHdrList(int Direction) { return OpenRegistryList<TGridSetlHdr>(Direction); }

TAgrElPayHdr* OpenAgrElPayHdrList(int Direction) { return OpenRegistryList<TAgrElPayHdr>(Direction); }

namespace {
// Runs during static initialisation and ties opener names to windows. The handlers ignore both
// arguments, and the windows themselves are made only when a handler is called. Contract
// registries have openers for received and sent ones, none for terminated.
const bool kSetlOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("nGSetlOut"), [](QWidget*, int) { OpenSetlHdrList(kRegSent); });
  RegisterSetlOpener(QStringLiteral("nGSetlIn"), [](QWidget*, int) { OpenSetlHdrList(kRegReceived); });
  RegisterSetlOpener(QStringLiteral("NGSetlDel"), [](QWidget*, int) { OpenSetlHdrList(kRegTerminated); });
  RegisterSetlOpener(QStringLiteral("NRstrIn"), [](QWidget*, int) { OpenAgrElPayHdrList(kRegReceived); });
  RegisterSetlOpener(QStringLiteral("nRstrOut"), [](QWidget*, int) { OpenAgrElPayHdrList(kRegSent); });
  RegisterSetlOpener(QStringLiteral("NRSetl"), [](QWidget*, int) {
    TRepSetl* w = nullptr;
    bool made = true;
    // The report has no direction, so it is found under the key 0, and an open report is brought
    // forward instead of a second one being made.
    if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
    else w = new TRepSetl();
    if (made) {
      w->NonModal = true;
      w->FreeOnClose = true;
    }
    w->Execute();
  });
  return true;
}();
}  // namespace
