/*
 * Shows the list of bank cheques and runs the commands on them: withdrawal, its reversal, and
 * export in two formats. The filters made in the constructor become conditions on the alias Hdr,
 * which BuildQuery puts into one query with the names from the reference tables. Posted cheques
 * cannot be withdrawn, and posted or exported ones open for viewing only. Withdrawal works on the
 * current row, export on the marked rows or, without marks, on the current one. After a change or
 * an export attempt the list is reread with a chosen cheque's key to stand on.
 */
#include "GridBankChek.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "AmbVersion.h"
#include "BankChekExport.h"
#include "BnkRec.h"
#include "BrsRef.h"
#include "Colors.h"
#include "CouListFilter.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FileDialogs.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBankChek.h"
#include "FormString.h"
#include "GridTemplate.h"
#include "ListActions.h"
#include "PayGridCells.h"
#include "PlpCommands.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RepBankChek.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StandInRowMark.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtCore/QDir>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("GridBankChek");

TFltStrOptions Anywhere() { return FltOpt(fsoUpCase) | FltOpt(fsoSubMStr); }

// The statement is executed as given, without parameters, so callers must turn each value into an
// SQL literal first.
void Run(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({Sql});
  RunQuery(&q, false);
}

}  // namespace

TGridBankChek::TGridBankChek(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Чеки"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  // The number of filters so far serves as the position of the next one, so these filters stand in
  // the order in which they are created.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Column), QString(), QString::fromUtf8(Title),
                          QString::fromLatin1(Name), next());
  };
  // The cast is not checked at run time: the class name in the string and the type in the cast
  // must be changed together.
  FltRegDate = static_cast<TFltDate*>(make("TFltDate", "Hdr.RegDate", "Дата ", "FltRegDate"));
  AddFltString(flt, nullptr, next(), QStringLiteral("FltRegNum"), QStringLiteral("№ чека"), QString(), QStringLiteral("Hdr.RegNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeCor"), QStringLiteral("Клиент"), QString(), QStringLiteral("Hdr.CodeCor"), 1,
               true);
  make("TFltDate", "Hdr.PrvDate", "Дата проведения", "FltPrvDate");
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltBPCode"), QStringLiteral("Бюджетополучатель"), QString(),
               QStringLiteral("Hdr.BPCode"), 40, true);
  // Kept because GetWhere adds this filter's condition itself.
  FltCou = AddCouFilter(flt, QStringLiteral("Hdr.Reg"));
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltVidSr"), QStringLiteral("Вид средств"), QString(), QStringLiteral("Hdr.VidSrCode"),
               kVidSrRef, true);
  make("TFltExist", "Hdr.FlgRemoved", "Снято", "FltFlgRemoved");
  make("TFltDate", "Hdr.DateRemoved", "Дата снятия", "FltDateRemoved");
  AddFltString(flt, nullptr, next(), QStringLiteral("FltUserRemoved"), QStringLiteral("Кем снято"), QString(),
               QStringLiteral("Hdr.UserRemoved"), Anywhere());
  AddFltString(flt, nullptr, next(), QStringLiteral("FltCommRemoved"), QStringLiteral("Причина снятия"), QString(),
               QStringLiteral("Hdr.CommRemoved"), Anywhere());

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BankChek");
  KeyFields = QStringLiteral("ID");
  // The ID comes last so that cheques with the same date and number still have a fixed order. The
  // alias is the one BuildQuery gives the table.
  DefaultOrder = QStringLiteral("Hdr.RegDate,Hdr.RegNum,Hdr.ID");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormBankChek>();
  DropChooseAndRefresh(*this);
  SetRights(RecordActionSet());

  BtnRemove = new QAction(QStringLiteral("Снять"), this);
  BtnRemove->setObjectName(QStringLiteral("BtnRemove"));
  BtnRemove->setToolTip(QStringLiteral("Снять чек"));
  BtnRemove->setProperty("tag", 2000);
  DMBmp->AssignItemImage(BtnRemove, 72, false);
  if (ButtonBar) ButtonBar->insertAction(BtnFilter, BtnRemove);
  connect(BtnRemove, &QAction::triggered, this, [this] { RunCommand([this] { nRemoveClick(); }); });
  BtnExport2016 = new QAction(QStringLiteral("Экспорт 2016"), this);
  BtnExport2016->setObjectName(QStringLiteral("BtnExport2016"));
  BtnExport2016->setToolTip(QStringLiteral("Сформировать выходной файл формата 2016"));
  BtnExport2016->setProperty("tag", 2000);
  auto* exportMenu = new QMenu(this);
  exportMenu->setObjectName(QStringLiteral("ExportMenu"));
  NExport2015 = exportMenu->addAction(QStringLiteral("Экспорт 2015"));
  NExport2015->setObjectName(QStringLiteral("NExport2015"));
  NExport2015->setToolTip(QStringLiteral("Сформировать выходной файл формата 2015"));
  NExport2015->setProperty("tag", 2000);
  BtnExport2016->setMenu(exportMenu);
  if (ButtonBar) {
    // insertAction puts an action before the given one, so the bar reads export, withdraw, filter.
    ButtonBar->insertAction(BtnRemove, BtnExport2016);
    // The tool button exists only once the action is on the bar, hence the lookup after the
    // insertion. In this mode a click on the button runs the 2016 export and the arrow opens the
    // menu with the 2015 one.
    if (auto* b = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(BtnExport2016)))
      b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  connect(BtnExport2016, &QAction::triggered, this, [this] { RunCommand([this] { nExportClick(true); }); });
  connect(NExport2015, &QAction::triggered, this, [this] { RunCommand([this] { nExportClick(false); }); });
  ChooseExportFolder = [](QString& Dir) { return SelectFolder(Dir, 1 | 2 | 4, QStringLiteral("Папка для экспорта")); };
  if (nPrints) {
    NPrnChek = AddBankChekPrintMenu(this);
    // The cheque form goes to the top of the print menu; in an empty menu the null anchor simply
    // appends it.
    if (NPrnChek) nPrints->insertAction(nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first(), NPrnChek);
  }
  // The question sits in a replaceable function, like the folder choice above. A false result
  // means no reason was given, and nRemoveClick then changes nothing.
  AskCause = [](const QStringList& Causes, QString& Reason) {
    return TFormString::InputStringFromList(QStringLiteral("Снятие чека"), QStringLiteral("Укажите причину"), 2, true, &Causes, Reason);
  };
  // Whether a cheque may be withdrawn depends on the current row, so the buttons are set again
  // each time the row changes.
  connect(Grid->GridModel(), &TAmbDBGridModel::CurrentRowChanged, this, [this](int) { RefreshActionControls(); });
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  resize(900, 480);
}

TFldsRec* TGridBankChek::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBankChekRec(CurrentDatabaseName());
}

// The middle part of an entry names what BuildQuery selects, either a Hdr column or an alias such
// as CorName or BPShifr. Renaming an alias there means renaming it here.
void TGridBankChek::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Номер;Hdr.Regnum;10") << QStringLiteral("Дата;Hdr.RegDate;12") << QStringLiteral("Дата проведения;Hdr.PrvDate;12")
       << QStringLiteral("Дата подписи;Hdr.DatePodp;12") << QStringLiteral("ЦОУ;Hdr.Reg;10") << QStringLiteral("Клиент;CorName;20")
       << QStringLiteral("Код БП;BPShifr;10") << QStringLiteral("ОрФК;OFKShifr;10") << QStringLiteral("Лиц счет;Hdr.SubAccount;20")
       << QStringLiteral("Держатель карты;Hdr.Fio;10") << QStringLiteral("Сумма;Hdr.AllSum;20") << QStringLiteral("Дата экспорта;DateSend;12")
       << QStringLiteral("Дата снятия;Hdr.DateRemoved;15") << QStringLiteral("Кем снято;Hdr.UserRemoved;20")
       << QStringLiteral("Причина снятия;Hdr.CommRemoved;30");
}

// Outer joins keep a cheque in the list even when its client or reference entry is missing; the
// name is then empty. The reference table is joined twice under different aliases, once for the
// budget recipient and once for the treasury body. Hdr must stay the main alias, because the
// filters and the default order use it.
void TGridBankChek::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hdr.*,"),
                         QStringLiteral("Cor.Name CorName, BP.Shifr BPShifr, Ofk.Shifr OfkShifr"), QStringLiteral("FROM BankChek Hdr"),
                         QStringLiteral("LEFT OUTER JOIN Firm Cor ON Cor.code=Hdr.CodeCor"),
                         QStringLiteral("LEFT OUTER JOIN  reference BP ON BP.Code=Hdr.BPCODE"),
                         QStringLiteral("LEFT OUTER JOIN  reference Ofk ON Ofk.Code=Hdr.OfkCODE"), where, order});
}

void TGridBankChek::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendCouCondition(Text, FltCou, QStringLiteral("Hdr.Reg"));
  if (!ExtraCondition.isEmpty()) AppendAndCond(Text, ExtraCondition);
}

// Runs after the base class has settled the action, and may change it. New and copied cheques get
// the defaults first and a proposed number second. Then any action on a record with an export or
// posting date becomes viewing, so a request to edit an exported cheque opens it read-only.
void TGridBankChek::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec) return;
  if (Action == actAdd || Action == actCopy) {
    ApplyBankChekDefaults(*rec, OwnCouNo());
    ProposeBankChekNumber(*rec, OwnCouNo());
  }
  const auto filled = [rec](const char* Name) {
    TFldRec* f = rec->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull();
  };
  if (filled("DateSend") || filled("PrvDate")) Action = actView;
}

// Returns 0 when the list is closed or empty, which callers take as "no cheque".
int TGridBankChek::CurrentKey() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QStringLiteral("ID"))->AsInteger();
}

QList<int> TGridBankChek::MarkedKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty() || !grid) return keys;
  return MarkedRowKeys(grid, ds, QStringLiteral("ID"));
}

// Walks the dataset itself, so the keys come in list order. The position is saved before the walk
// and restored after it, and the controls are switched off meanwhile so that the grid does not
// follow each step.
QList<int> TGridBankChek::AllKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return keys;
  const TBookmark here = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("ID"))->AsInteger();
  ds->GotoBookmark(here);
  ds->EnableControls();
  return keys;
}

void TGridBankChek::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  if (!BtnRemove) return;
  TDataSet* ds = GetDataSet();
  // Starts as posted, so the button is disabled when the list is closed or empty or has no PrvDate
  // column. Only a row with an empty posting date enables it.
  bool posted = true;
  if (ds && ds->Active() && !ds->IsEmpty())
    if (TField* f = ds->FindField(QStringLiteral("PrvDate"))) posted = !f->IsNull();
  BtnRemove->setEnabled(!posted);
}

// Works as a switch: a cheque in force is withdrawn with a reason, while one already withdrawn is
// restored after a question.
void TGridBankChek::nRemoveClick() {
  const int key = CurrentKey();
  if (key <= 0) return;
  // The row as it stands now, not as the list read it.
  TBankChekRec rec(CurrentDatabaseName());
  if (!rec.ReadByKey(Variant(key))) return;
  // The button's state comes from the list, which may be out of date, so the posting date is
  // tested again on the freshly read row.
  if (!rec.FieldByName(QStringLiteral("PrvDate"))->IsNull()) return;
  const TFldRec* flg = rec.FieldByName(QStringLiteral("FlgRemoved"));
  // An empty flag counts as not withdrawn, the same reading as in DrawCell.
  if (!flg->IsNull() && flg->GetAsInteger() != 0) {
    if (!AskYesNo(QStringLiteral("Чек уже снят, убрать признак?"), QStringLiteral("Вопрос"), true)) return;
    // All four withdrawal columns are reset together, so no old date, user or reason stays on a
    // cheque that is in force again.
    Run(QStringLiteral("UPDATE BankChek SET FlgRemoved=0, DateRemoved=NULL, UserRemoved=NULL, CommRemoved=NULL WHERE ID=") +
        SqlIntLiteral(key));
  } else {
    TRemovalCauses causes(kSection);
    QString reason = causes.Last;
    if (!AskCause || !AskCause(causes.List, reason)) return;
    TAmbDatabase* db = CurrentDatabase();
    const QString who = db ? db->GetShortUserName() + QLatin1Char(' ') + db->GetUserFullName() : QString();
    // The texts are cut to 150 and 250 characters before they are quoted. Cutting the finished
    // literal could take off its closing quote or split a doubled one.
    Run(QStringLiteral("UPDATE BankChek SET FlgRemoved=1, DateRemoved=CURRENT_DATE, UserRemoved=") + SqlStrLiteral(who.left(150)) +
        QStringLiteral(", CommRemoved=") + SqlStrLiteral(reason.left(250)) + QStringLiteral(" WHERE ID=") + SqlIntLiteral(key));
    // Comes after the update, so a statement that throws leaves the remembered reasons as they
    // were.
    causes.Remember(reason);
  }
  LocateKey(Variant(key));
  Reopen();
  UpdateCommands();
}

// The row being painted is usually not the current one, so the dataset is moved to it for the
// length of the inner block and the flag is read there. A negative dataset row has no record
// behind it and is drawn without the strike.
void TGridBankChek::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  bool removed = false;
  if (ds && row >= 0) {
    TActiveRowScope scope(*ds, row);
    if (TField* f = ds->FindField(QStringLiteral("FlgRemoved"))) removed = !f->IsNull() && f->AsInteger() != 0;
  }
  DrawCellStruckIfRemoved(G, Col, Row, P, R, State, removed);
}

void TGridBankChek::nExportClick(bool V2016) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active() || ds->IsEmpty()) return;
  const int current = CurrentKey();
  // The list is reread and stands on the current check, or on a refused one, in every case.
  int stand = current;
  struct TReopen {
    TGridBankChek* W;
    int& Key;
    ~TReopen() {
      // Destructors do not let exceptions out by default, so one thrown here would end the
      // program; it is swallowed instead.
      try {
        W->LocateKey(Variant(Key));
        W->Reopen();
      } catch (...) {
      }
    }
  } reopen{this, stand};

  // No mark: the current check stands in for the run and loses its mark afterwards.
  const TStandInRowMark standIn(grid);
  TChekExportInput in;
  in.V2016 = V2016;
  in.Keys = MarkedKeys();
  in.Product = GetProductName();
  in.Version = GetFileVersion();
  if (!AskYesNo(QStringLiteral("Создать файл выгрузки чека для ") + QString::number(in.Keys.size()) +
                    QStringLiteral(" документа(ов)?"),
                QStringLiteral("БО"), true))
    return;
  int refused = 0;
  // The whole run is checked before a folder is asked for, and one refusal stops it all. An empty
  // text means that export may go on. If the check names a cheque, the list will stand on it; with
  // 0 it stays on the current one.
  const QString refusal = CheckChekExport(in, &refused);
  if (!refusal.isEmpty()) {
    if (refused) stand = refused;
    ShowMessage(refusal);
    return;
  }
  QString dir = TAmbLocalServer::UserDataFolder();
  if (!ChooseExportFolder || !ChooseExportFolder(dir)) return;
  // Blanks and trailing separators are removed: "/data/out//" becomes "/data/out". The length test
  // keeps a lone "/" from turning into an empty path.
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  in.Folder = dir;
  const TChekExportResult res = ExportBankCheks(in);
  ShowMessage(res.Message);
}
