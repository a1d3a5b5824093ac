/*
 * Shows the documents of one received day as a grid and runs bulk commands on them: replacing the
 * recipient, the KBK or the OKATO, and writing a notice file. SetDay must give the day and
 * direction before the query is built, because BuildQuery puts both into its text. The commands
 * take row keys from MarkedOrCurrentKeys, get their input through callable members that the
 * constructor fills with dialogs, and reopen the grid once they have done their work. The notice
 * command first passes its settings through TFormFoUvedSed, a form that works on a TNoticeSettings
 * value instead of a database record.
 */
#include "GridSedLst.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "CustomRef.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "ExportLocks.h"
#include "FileDialogs.h"
#include "GridTemplate.h"
#include "FormString.h"
#include "Prompter.h"
#include "SedRec.h"
#include "SqlUtils.h"
#include "TreeSedLst.h"
#include "AmbVersion.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>

namespace {

const QString kSection = QStringLiteral("GridSedLst");

// Gives false when there is no database, no reference of that number, no selection or a null key.
// Key is looked at only after SelectCode has succeeded.
bool ChooseFromRef(int Number, Variant& Key) {
  TAmbDatabase* db = CurrentDatabase();
  TCustomRef* ref = db ? db->RefList().RefByNumber(Number) : nullptr;
  return ref && ref->SelectCode(Key) && !Key.IsNull();
}

// An unknown code and a firm with a NULL or blank name both give an empty string, so a caller
// cannot tell them apart.
QString FirmName(int Code) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT COALESCE(Name, '') FROM Firm WHERE code = ") + SqlIntLiteral(Code));
  RunQuery(&q, true);
  const QString name = q.Eof() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  return name;
}

}  // namespace

// ==== TFormFoUvedSed ====

TFormFoUvedSed::TFormFoUvedSed(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFoUvedSed"));
  // The form has no record behind it: values come in through SetSettings, go out through
  // Settings() and are stored by ValidateRecord.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  auto* form = new QFormLayout(main);
  const auto line = [main](const char* Name) {
    auto* e = new QLineEdit(main);
    e->setObjectName(QLatin1String(Name));
    return e;
  };
  EGRBS = line("EGRBS");
  EFinOrgan = line("EFinOrgan");
  EGlavBK = line("EGlavBK");
  ENum = new QSpinBox(main);
  ENum->setObjectName(QStringLiteral("ENum"));
  ENum->setRange(1, 999999);
  ERegDate = new QDateEdit(main);
  ERegDate->setObjectName(QStringLiteral("ERegDate"));
  ERegDate->setCalendarPopup(true);
  ERegDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  form->addRow(QStringLiteral("ГРБС"), EGRBS);
  form->addRow(QStringLiteral("Финансовый орган"), EFinOrgan);
  form->addRow(QStringLiteral("Глава по БК"), EGlavBK);
  form->addRow(QStringLiteral("Номер"), ENum);
  form->addRow(QStringLiteral("Дата"), ERegDate);
  auto* boss = new QGroupBox(QStringLiteral("Руководитель"), main);
  auto* bossForm = new QFormLayout(boss);
  EBossDol = line("EBossDol");
  EBossFIO = line("EBossFIO");
  bossForm->addRow(QStringLiteral("Должность"), EBossDol);
  bossForm->addRow(QStringLiteral("Расшифровка подписи"), EBossFIO);
  form->addRow(boss);
  auto* buh = new QGroupBox(QStringLiteral("Главный бухгалтер"), main);
  auto* buhForm = new QFormLayout(buh);
  EGlBuhDol = line("EGlBuhDol");
  EGlBuhFIO = line("EGlBuhFIO");
  buhForm->addRow(QStringLiteral("Должность"), EGlBuhDol);
  buhForm->addRow(QStringLiteral("Расшифровка подписи"), EGlBuhFIO);
  form->addRow(buh);
  ETfn = line("ETfn");
  form->addRow(QStringLiteral("Телефон"), ETfn);
  EFirmCode = new QSpinBox(main);
  EFirmCode->setObjectName(QStringLiteral("EFirmCode"));
  // Zero stands for no firm chosen and leaves the name label empty; the upper bound is the largest
  // 32-bit int, so a positive firm code is not clipped.
  EFirmCode->setRange(0, 2147483647);
  LFirmName = new QLabel(main);
  auto* firm = new QWidget(main);
  auto* firmRow = new QHBoxLayout(firm);
  firmRow->setContentsMargins(0, 0, 0, 0);
  firmRow->addWidget(EFirmCode);
  firmRow->addWidget(LFirmName, 1);
  form->addRow(QStringLiteral("Уточненный получатель"), firm);
  ENotPurpose = new QCheckBox(QStringLiteral("Не копировать назначение в уведомление"), main);
  ENotPurpose->setObjectName(QStringLiteral("ENotPurpose"));
  form->addRow(ENotPurpose);
  EOKPOFO = line("EOKPOFO");
  form->addRow(QStringLiteral("ОКПО финансового органа"), EOKPOFO);
  AddControl(main, 1);
  // A new date starts the notices of that date at number 1.
  connect(ERegDate, &QDateEdit::dateChanged, this, [this] { ENum->setValue(1); });
  // Looks the name up again on each change of the value, including the steps of typing: entering
  // 125 digit by digit asks for 1, 12 and 125.
  connect(EFirmCode, qOverload<int>(&QSpinBox::valueChanged), this, [this] { ShowFirmName(); });
  SetMode(actChange);
  setMinimumHeight(376);
}

void TFormFoUvedSed::ShowFirmName() { LFirmName->setText(EFirmCode->value() ? FirmName(EFirmCode->value()) : QString()); }

// Keeps the whole structure in FSettings before filling the controls, so that Settings() can start
// from it.
void TFormFoUvedSed::SetSettings(const TNoticeSettings& S) {
  FSettings = S;
  EGRBS->setText(S.GRBS);
  EFinOrgan->setText(S.FinOrgan);
  EGlavBK->setText(S.GlavBK);
  {
    // Loading a date must not count as the user changing it, since dateChanged resets the number
    // to 1. With the signal held back and the number set afterwards, a stored number 7 is shown as
    // 7 and falls to 1 only when the date is edited. A zero date is shown as today.
    const QSignalBlocker block(ERegDate);
    ERegDate->setDate((S.RegDate.IsZero() ? TDateTime::Today() : S.RegDate).ToDate());
  }
  // Raises a number that is zero or negative to 1, the lowest the spin box accepts.
  ENum->setValue(std::max(1, S.Num));
  EBossDol->setText(S.BossDol);
  EBossFIO->setText(S.BossFIO);
  EGlBuhDol->setText(S.GlBuhDol);
  EGlBuhFIO->setText(S.GlBuhFIO);
  ETfn->setText(S.Tfn);
  EFirmCode->setValue(S.FirmCode);
  // Called directly because setValue emits no valueChanged when the code equals the one already in
  // the box.
  ShowFirmName();
  ENotPurpose->setChecked(S.NotPurpose != 0);
  EOKPOFO->setText(S.OKPOFO);
}

// Starts from the structure given to SetSettings, so anything in it without a control here is
// returned as it came. Texts are trimmed before they are cut, so outer blanks do not use up the
// limits of 200, 50 and 20 characters.
TNoticeSettings TFormFoUvedSed::Settings() const {
  TNoticeSettings s = FSettings;
  s.GRBS = EGRBS->text().trimmed().left(200);
  s.FinOrgan = EFinOrgan->text().trimmed().left(200);
  s.GlavBK = EGlavBK->text().trimmed().left(200);
  s.Num = ENum->value();
  s.RegDate = TDateTime::FromDate(ERegDate->date());
  s.BossDol = EBossDol->text().trimmed().left(200);
  s.BossFIO = EBossFIO->text().trimmed().left(200);
  s.GlBuhDol = EGlBuhDol->text().trimmed().left(200);
  s.GlBuhFIO = EGlBuhFIO->text().trimmed().left(200);
  s.Tfn = ETfn->text().trimmed().left(50);
  s.FirmCode = EFirmCode->value();
  s.NotPurpose = ENotPurpose->isChecked() ? 1 : 0;
  s.OKPOFO = EOKPOFO->text().trimmed().left(20);
  return s;
}

// Stores the settings as a side effect of validation and refuses nothing: the spin boxes hold
// their own ranges and Settings() cuts the texts to length.
bool TFormFoUvedSed::ValidateRecord() {
  SaveNoticeSettings(Settings());
  return true;
}

void TFormFoUvedSed::GetOkCaption(QString& Text) { Text = QStringLiteral("Ок"); }

// Settings supplies the starting values and receives the result. It is assigned only after mrOk,
// so on a cancel the caller gets false and no edited values.
bool EditNoticeSettings(TNoticeSettings& Settings) {
  TFormFoUvedSed form;
  form.SetSettings(LoadNoticeSettings(Settings));
  if (form.ShowModal() != mrOk) return false;
  Settings = form.Settings();
  return true;
}

// ==== TGridSedLst ====

TGridSedLst::TGridSedLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridSedLst"));
  setWindowTitle(QStringLiteral("Документы"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbSedLst");
  KeyFields = QStringLiteral("ID");
  // Lst is the alias BuildQuery gives to AmbSedLst, so the two must be changed together.
  DefaultOrder = QStringLiteral("Lst.ID");
  SetStoreColumns(true);
  GridTemplate->Version = 3;
  // FRec owns the record and DataRec only points to it; CreateRecordFor hands out the same object.
  FRec = std::make_unique<TSedLstRec>(CurrentDatabaseName());
  DataRec = FRec.get();
  if (TAmbIniFile* ini = UserSettingsFile()) LastExpDir = ini->ReadString(kSection, QStringLiteral("LastExpDir"), QString());
  BtnChgRec = AddButton("BtnChgRec", QStringLiteral("Заменить получателя"), QStringLiteral("Заменить получателя по выделенным"), 2000);
  BtnChgKbk = AddButton("BtnChgKbk", QStringLiteral("Заменить КБК"), QStringLiteral("Заменить КБК по выделенным"), 2000);
  BtnChgOkato = AddButton("BtnChgOkato", QStringLiteral("Заменить ОКАТО"), QStringLiteral("Заменить ОКАТО по выделенным"), 2000);
  BtnUved = AddButton("BtnUved", QStringLiteral("Уведомление"), QStringLiteral("Сформировать уведомление"), 2000);
  if (ButtonBar) {
    // In front of the button bar, in this order.
    QAction* first = ButtonBar->actions().isEmpty() ? nullptr : ButtonBar->actions().first();
    // Each action is taken out and put back before the same fixed action, which keeps the order of
    // the list: A before X, then B before X, gives A, B, X. With a null position they are
    // appended.
    for (QAction* a : {BtnChgRec, BtnChgKbk, BtnChgOkato, BtnUved}) {
      ButtonBar->removeAction(a);
      ButtonBar->insertAction(first, a);
    }
  }
  if (DMBmp) {
    for (QAction* a : {BtnChgRec, BtnChgKbk, BtnChgOkato}) DMBmp->AssignItemImage(a, 62, false);
    DMBmp->AssignItemImage(BtnUved, 11, false);
  }
  // The number passed to ReplaceClick picks both the branch that asks for the new value and the
  // texts of its messages: 0 recipient, 1 KBK, 2 OKATO.
  connect(BtnChgRec, &QAction::triggered, this, [this] { RunCommand([this] { ReplaceClick(0); }); });
  connect(BtnChgKbk, &QAction::triggered, this, [this] { RunCommand([this] { ReplaceClick(1); }); });
  connect(BtnChgOkato, &QAction::triggered, this, [this] { RunCommand([this] { ReplaceClick(2); }); });
  connect(BtnUved, &QAction::triggered, this, [this] { RunCommand([this] { BtnUvedClick(); }); });
  // The key starts at 0 and a 0 coming back counts as no choice, so Code is written only for a
  // real selection.
  ChooseFirm = [](int& Code) {
    Variant key(0);
    if (!ChooseFromRef(1, key) || key.ToInt() == 0) return false;
    Code = key.ToInt();
    return true;
  };
  // Takes the text of the chosen entry, not its key, because the KBK column is filled with a
  // string. A blank text counts as no choice.
  ChooseKbk = [](QString& Kbk) {
    TAmbDatabase* db = CurrentDatabase();
    TCustomRef* ref = db ? db->RefList().RefByNumber(kCbcRef) : nullptr;
    if (!ref) return false;
    Variant key;
    QString text;
    if (!ref->SelectValue(key, text, false, true) || key.IsNull()) return false;
    Kbk = text.trimmed();
    return !Kbk.isEmpty();
  };
  AskOkato = [](QString& Okato) {
    return TFormString::InputString(QStringLiteral("Изменение ОКАТО"), QStringLiteral("ОКАТО"), actChange, true, Okato);
  };
  EditNotice = EditNoticeSettings;
  ChooseFolder = [](QString& Dir) { return SelectFolder(Dir, 1 | 2 | 4, QStringLiteral("Папка для экспорта")); };
  // There is no add action here: rows of this list can be changed, deleted and viewed.
  SetActions(MakeActionSet({actChange, actDelete, actView}));
  SetRights(RecordActionSet());
  CollectActions();
  resize(1000, 480);
}

TGridSedLst::~TGridSedLst() {
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteString(kSection, QStringLiteral("LastExpDir"), LastExpDir);
  // FRec is destroyed after this body has run, so the pointer is cleared first; otherwise code
  // running later in the destruction could reach a freed record.
  DataRec = nullptr;
}

// Returns the grid's single shared record whatever the owner is. The grid keeps ownership, so a
// caller must not delete it or hold it longer than the grid lives.
TFldsRec* TGridSedLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return FRec.get();
}

// Only stores the values; an open grid shows the new day after its query has been built and opened
// again. Direction 0 means both directions.
void TGridSedLst::SetDay(int HdrCode, int Direction) {
  FHdrCode = HdrCode;
  FDirection = Direction;
  MasterKey = Variant(HdrCode);
}

// The text made by the base class is replaced as a whole; only the sort clause is fetched
// separately and put last. Day 15 with direction 1 gives HdrCode=15 and IsDeb=1, while direction 0
// leaves the second condition out. The outer joins keep documents whose payer or recipient is not
// found. OFK and BP are reached through the recipient's firm, so replacing the recipient changes
// those columns too.
void TGridSedLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign(QStringList{
      QStringLiteral("SELECT"), QStringLiteral("  Lst.*,"), QStringLiteral("BP.Shifr BPShifr, BP.Name BPName,"),
      QStringLiteral("Ofk.Shifr OFKShifr, Ofk.Name OFKName,"), QStringLiteral("  Pay.Name CorPayName,"), QStringLiteral("  Rec.Name CorRecName"),
      QStringLiteral("FROM AmbSedLst Lst"), QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=Lst.PayCode"),
      QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=Lst.RecCode"), QStringLiteral("LEFT OUTER JOIN Reference OFK ON Rec.OFKCode=OFK.code"),
      QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Rec.BPCode"), QStringLiteral("WHERE Lst.HdrCode=") + SqlIntLiteral(FHdrCode),
      FDirection != 0 ? QStringLiteral("AND Lst.IsDeb=") + SqlIntLiteral(FDirection) : QString(), order});
}

void TGridSedLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // The field in the middle of each entry must be a column of BuildQuery: CorPayName, CorRecName,
  // BPShifr and OFKShifr are aliases from its joins, the others come from Lst.*.
  List << QStringLiteral("Номер;NUM_PP;10") << QStringLiteral("Дата;DATE_PP;10") << QStringLiteral("Корреспондент;CNAME_PAY;30")
       << QStringLiteral("Плательщик;CorPayName;30") << QStringLiteral("Получатель;CorRecName;30")
       << QStringLiteral("Бюджетополучатель;BPShifr;10") << QStringLiteral("ОФК;OFKShifr;10") << QStringLiteral("Сумма;SUM_PP;10")
       << QStringLiteral("ОКАТО;Okato;10") << QStringLiteral("КБК назначения;KBKDst;20") << QStringLiteral("КБК;KBK;20")
       << QStringLiteral("Назначение платежа;PURPOSE;30") << QStringLiteral("Увед.создано;DateSend;10");
}

TAmbForm* TGridSedLst::CreateEditForm(int Action) {
  (void)Action;
  // The window is made by a hook set elsewhere; while it is unset the result is null. The action
  // plays no part in the choice.
  return SedTreeHooks::SedDocumentEditHook ? SedTreeHooks::SedDocumentEditHook(this, 0) : nullptr;
}

// Marked rows win; without marks the current row is the only key. A closed or empty data set gives
// an empty list. ReplaceClick insists on marks beforehand, so the fallback to the current row
// serves the notice command.
QList<int> TGridSedLst::MarkedOrCurrentKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  if (grid && grid->SelectedRows().Count() > 0) {
    keys = MarkedRowKeys(grid, ds, QStringLiteral("ID"));
  } else {
    keys << ds->FieldByName(QStringLiteral("ID"))->AsInteger();
  }
  return keys;
}

// Asks for the new value first, then for confirmation, and only then touches the database. Leaving
// either dialog ends the command with nothing changed, and an unset dialog member acts like a
// cancel.
void TGridSedLst::ReplaceClick(int Kind) {
  if (!HasRecords() || MarkedCount() == 0) return;
  QString assign;
  if (Kind == 0) {
    int code = 0;
    if (!ChooseFirm || !ChooseFirm(code)) return;
    assign = QStringLiteral("RecCode = ") + SqlIntLiteral(code);
  } else if (Kind == 1) {
    QString kbk;
    if (!ChooseKbk || !ChooseKbk(kbk)) return;
    // The value is cut to 20 characters here and the OKATO to 11 below, before being quoted as SQL
    // literals.
    assign = QStringLiteral("KBK = ") + SqlStrLiteral(kbk.left(20));
  } else {
    QString okato;
    if (!AskOkato || !AskOkato(okato)) return;
    assign = QStringLiteral("OKATO = ") + SqlStrLiteral(okato.trimmed().left(11));
  }
  // Both tables are indexed by Kind, so their order must match the branches above.
  static const char* const what[] = {"получателя", "КБК", "ОКАТО"};
  static const char* const done[] = {"Получатели изменены", "КБК изменены", "ОКАТО изменены"};
  const QList<int> keys = MarkedOrCurrentKeys();
  if (!AskYesNo(QStringLiteral("Выделено записей: %1 Заменить %2?").arg(keys.size()).arg(QString::fromUtf8(what[Kind])),
                QStringLiteral("Запрос"), true))
    return;
  // Only documents not sent in a notice change.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QStringList list;
  for (int k : keys) list << SqlIntLiteral(k);
  // The state is read from the database and not from the grid, whose rows may be out of date.
  // Documents without an ImpCode are left out as well. The question counted all marked rows: with
  // 5 marked and 2 already sent, it says 5 and at most 3 change.
  q.SQL().SetText(QStringLiteral("SELECT ID FROM AmbSedLst WHERE DateSend IS NULL AND ImpCode IS NOT NULL AND ID IN (") +
                  list.join(QLatin1Char(',')) + QLatin1Char(')'));
  RunQuery(&q, true);
  QStringList open;
  for (q.First(); !q.Eof(); q.Next()) open << q.Fields(0)->AsString();
  q.Close();
  // Also keeps the UPDATE from being built with an empty IN list, which is not valid SQL.
  if (open.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего изменять"));
    return;
  }
  q.SQL().SetText(QStringLiteral("UPDATE AmbSedLst SET ") + assign + QStringLiteral(" WHERE HdrCode=") + SqlIntLiteral(FHdrCode) +
                  QStringLiteral(" AND ID IN (") + open.join(QLatin1Char(',')) + QLatin1Char(')'));
  q.ExecSQL();
  ShowMessage(QString::fromUtf8(done[Kind]));
  LocateKey(CurrentKey());
  Reopen();
}

// Runs from the cheap checks to the lasting step: budget, confirmation, settings, documents,
// locks, folder, then the file. Each step before the writing can end the command without a file.
void TGridSedLst::BtnUvedClick() {
  if (!HasRecords()) return;
  const QString budget = CurrentBudName();
  if (budget.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Не определен бюджет!"));
    return;
  }
  const QList<int> keys = MarkedOrCurrentKeys();
  if (!AskYesNo(QStringLiteral("Создать уведомление для %1 документа(ов)?").arg(keys.size()), QStringLiteral("Уведомления"), true)) return;
  TNoticeSettings settings;
  settings.RegDate = TDateTime::Today();
  if (!EditNotice || !EditNotice(settings)) return;
  QString bp;
  // Both checks report by text: an empty string lets the command go on, anything else stops it
  // with a message.
  if (const QString refusal = CheckNoticeDocuments(keys, bp); !refusal.isEmpty()) {
    ShowMessage(refusal);
    return;
  }
  if (const QString centres = FindLockedCentres(keys); !centres.isEmpty()) {
    ShowMessage(ExportLockedMessage(centres.trimmed()));
    return;
  }
  // A remembered folder that has since been removed gives way to the current directory as the
  // starting point of the dialog.
  QString dir = QDir(LastExpDir).exists() ? LastExpDir : QDir::currentPath();
  if (!ChooseFolder || !ChooseFolder(dir)) return;
  // Trailing separators are dropped so that the same folder is kept in one form: /tmp/out/ becomes
  // /tmp/out, while a lone / stays because the slash is cut only from longer paths.
  dir = dir.trimmed();
  while (dir.endsWith(QLatin1Char('\\')) || (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))) dir.chop(1);
  // Remembered before the file is written, so the choice is kept even if writing fails; the
  // destructor saves it to the user's settings.
  LastExpDir = dir;
  TNoticeInput in;
  in.Keys = keys;
  in.Settings = settings;
  in.Folder = dir;
  in.Counter = FileCounter;
  in.BudgetName = budget;
  in.Product = GetProductName();
  in.Version = GetFileVersion();
  in.Today = TDateTime::Today();
  const TNoticeResult res = WriteNoticeFile(in);
  // The counter moves on only after a success, so a failed attempt leaves it as it was for the
  // next try. The message is shown in both cases.
  if (res.Ok) FileCounter = res.Counter;
  ShowMessage(res.Message);
  LocateKey(CurrentKey());
  Reopen();
}
