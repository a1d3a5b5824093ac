/*
 * Shows the messages of one folder, lets the user write, answer, forward and delete them, and
 * lists who has viewed a message. Opening the list takes two steps: PrepareQuery copies the rows
 * chosen by GetWhere into the temporary table tmp_PlMess together with their receipt and view
 * counts, then the query from BuildQuery reads that table. Conditions therefore use the alias Ms,
 * while sorting and columns use Tmp. The flags Reply and Forward tell CheckAction what a copy is
 * meant for, and AutoShow changes filter, order and re-reading while unread messages are shown one
 * after another. Views are rows of PlMessagesLog, which the second grid displays for its master
 * message.
 */
#include "GridPlMessage.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandedHeader.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "GridCellImage.h"
#include "GridRowLines.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormPlMessage.h"
#include "MesSection.h"
#include "PlMessageRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QUuid>
#include <QtGui/QPainter>
#include <QtWidgets/QToolBar>

namespace {

// Takes the place of a null CodeReciept in the comparisons that separate receipts from ordinary
// messages. It carries its own cast, so it can be put into SQL text as it stands.
const QString kZero = QStringLiteral("'00000000-0000-0000-0000-000000000000'::uuid");
// The columns copied into the work table and read back from it. One list serves the INSERT, its
// SELECT and the final select, which keeps their order the same; a new name must be a column of
// PlMessages.
const QString kColumns = QStringLiteral(
    "ID,ParentCode,GrpCode,RegDate,SrcUsrCode,SrcUsrName,SrcProgID,SrcCompName,DstUsrCode,DstUsrName,DstProgID,DstCompName,DstNames,"
    "Kind,Status,Subject,Body,FlgReciept,FlgRead,CodeReciept,ChgDate");

// The column list with an alias before each name: "Ms." gives "Ms.ID,Ms.ParentCode," and so on.
QString Prefixed(const QString& Prefix) {
  QStringList out;
  for (const QString& c : kColumns.split(QLatin1Char(','))) out << Prefix + c;
  return out.join(QLatin1Char(','));
}

// A message key as a typed SQL literal. The text is parsed as a UUID first, with or without
// braces, so only a well-formed key reaches the SQL. Text that cannot be parsed becomes NULL, and
// a comparison with NULL matches no row.
QString KeyLiteral(const QString& Key) {
  const QUuid id = QUuid::fromString(Key.trimmed());
  return id.isNull() ? QStringLiteral("NULL") : SqlStrLiteral(id.toString(QUuid::WithoutBraces)) + QStringLiteral("::uuid");
}

}  // namespace

// When set, ShowUnreadOneByOne hands each message to this function instead of opening the form. It
// is shared by all instances.
std::function<void(TGridPlMessage*, const QString&)> TGridPlMessage::ViewHook;

TGridPlMessage::TGridPlMessage(QWidget* Parent) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("GridPlMessage"));
  DesignCaption = QStringLiteral("Сообщения");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("ID");
  // The key is a UUID, which an integer key could not hold.
  SetVariantKey(true);
  SetStoreColumns(true);
  // Sorting refers to Tmp, the work table, because the list is read from there. The filter fields
  // below use Ms, the alias under which PlMessages is read when the work table is filled.
  DefaultOrder = QStringLiteral("Tmp.RegDate DESC, Tmp.Status DESC");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSort, actRefresh, actFilter}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort, actRefresh, actFilter}));
  AskFilter = false;
  // Owned by this grid and deleted in the destructor. CheckAction fills it for new messages and
  // copies.
  DataRec = CreateRecordFor(this);

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по сообщениям");
  // Appends a field at the end of the filter: the current number of fields serves as its position.
  const auto add = [flt](const char* Cls, const char* Column, const QString& Title, const char* Name) {
    return CreateFltField(QLatin1String(Cls), flt, nullptr, QLatin1String(Column), QString(), Title, QLatin1String(Name), FltFieldCount(flt, nullptr));
  };
  add("TFltDate", "Ms.RegDate", QStringLiteral("Дата сообщения"), "FltRegDate");
  FltDays = static_cast<TFltIntSimple*>(add("TFltIntSimple", "", QStringLiteral("За сколько последних дней"), "FltDays"));
  // Has no column of its own; GetWhere turns the number of days into a lower limit for RegDate.
  // Seven days are preset, but the field starts switched off.
  FltDays->ToSQL = false;
  FltDays->SetValue(7);
  FltDays->SetIsOn(false);
  add("TFltString", "Ms.DstUsrName", QStringLiteral("Получатель"), "FltDstUsrName");
  add("TFltString", "Ms.DstProgID", QStringLiteral("В программу"), "FltDstProgID");
  add("TFltString", "Ms.DstCompName", QStringLiteral("На компьютер"), "FltDstCompName");
  add("TFltString", "Ms.DstNames", QStringLiteral("Копия"), "FltDstNames");
  add("TFltString", "Ms.SrcUsrName", QStringLiteral("Отправитель"), "FltSrcUsrName");
  add("TFltString", "Ms.SrcProgID", QStringLiteral("Из программы"), "FltSrcProgID");
  add("TFltString", "Ms.SrcCompName", QStringLiteral("С компьютера"), "FltSrcCompName");
  add("TFltString", "Ms.Subject", QStringLiteral("Тема сообщения"), "FltSubject");
  add("TFltString", "Ms.Body", QStringLiteral("Содержание сообщения"), "FltBody");
  FltRec = static_cast<TFltSelectValue*>(add("TFltSelectValue", "", QStringLiteral("Подтверждения "), "FltRec"));
  // The number after "=" is the value GetWhere tests: 0 adds no condition, 1 leaves receipts out,
  // 2 keeps only receipts. The list opens with 1.
  FltRec->SetStrings({QStringLiteral("с подтверждениями=0"), QStringLiteral("без подтверждений=1"), QStringLiteral("только подтверждения=2")});
  FltRec->ToSQL = false;
  FltRec->Value = Variant(1);
  FltRec->SetIsOn(true);
  // The text fields offer the values the folder holds now, read when the list drops down.
  for (int i = 0; i < FltFieldCount(flt, nullptr); ++i) {
    auto* f = qobject_cast<TFltString*>(flt->GetField(i));
    // Fields of other kinds, such as the number of days, get no list of values.
    if (!f) continue;
    f->ButtonAlways = true;
    f->OnBeforeDropDown = [this, f](QObject*) { FillFilterChoices(f); };
  }

  BtnReply = new QAction(QStringLiteral("Ответить"), this);
  BtnReply->setObjectName(QStringLiteral("BtnReply"));
  BtnReply->setToolTip(QStringLiteral("Ответить на сообщение"));
  BtnForward = new QAction(QStringLiteral("Переслать"), this);
  BtnForward->setObjectName(QStringLiteral("BtnForward"));
  BtnForward->setToolTip(QStringLiteral("Переслать на сообщение"));
  // Right after "Добавить", where a clerk looks for them.
  QAction* before = nullptr;
  const QList<QAction*> bar = ButtonBar->actions();
  const int addAt = bar.indexOf(qobject_cast<QAction*>(FindActionControl(actAdd)));
  // Stays null when there is no add button or it is the last one, and insertAction with null
  // appends at the end. Both new buttons go before the same action, so Reply comes first and
  // Forward second.
  if (addAt >= 0 && addAt + 1 < bar.size()) before = bar[addAt + 1];
  ButtonBar->insertAction(before, BtnReply);
  ButtonBar->insertAction(before, BtnForward);
  connect(BtnReply, &QAction::triggered, this, [this] {
    RunCommand([this] {
      // Raised only around the copy: CheckAction reads it to prepare an answer instead of a plain
      // copy.
      Reply = true;
      ExecuteRecordAction(actCopy);
      Reply = false;
    });
  });
  connect(BtnForward, &QAction::triggered, this, [this] {
    RunCommand([this] {
      // Same pattern as for Reply; here CheckAction clears the addressee.
      Forward = true;
      ExecuteRecordAction(actCopy);
      Forward = false;
    });
  });
  // A notice without a field concerns the row as a whole. Whether a message may be changed,
  // answered or forwarded depends on the row's Status, so the buttons are brought up to date then.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); UpdateCommands(); });
  };
  CollectActions();
  if (TAmbDBGridView* grid = Grid) {
    // DeleteMarked works on the rows selected this way.
    grid->SetMultiSelected(true);
    grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawMessageCell(G, Col, Row, P, R, S); };
    KeepRowLines(grid, 2);
    // A click on the unread mark of an unread incoming message re-reads the list, which shows
    // whether it has been read elsewhere meanwhile.
    connect(grid, &QAbstractItemView::clicked, this, [this, grid](const QModelIndex& Index) {
      // The column may be missing, hence the test before its name is compared. The click leads to
      // a new read only when the row counted as unread at the last one.
      TColumn* column = grid->GridModel()->Column(Index.column());
      if (column && column->FieldName().compare(QLatin1String("UnReadStr"), Qt::CaseInsensitive) == 0 && IsUnreadIncoming())
        RunCommand([this] { ReopenAtCurrentRow(); });
    });
  }
  resize(900, 480);
}

TGridPlMessage::~TGridPlMessage() { delete DataRec; }

void TGridPlMessage::FillFilterChoices(TFltField* Field) {
  Field->SetChoiceList(nullptr);
  QString where;
  GetWhere(where);
  const QString column = Field->GetQualifiedColumn();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(false);
  RunQueryLines(&q, true, {QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM PlMessages Ms"),
                           where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where, QStringLiteral("ORDER BY ") + column});
  QStringList values;
  for (q.First(); !q.Eof(); q.Next())
    if (!q.Fields(0)->IsNull()) values << q.Fields(0)->AsString();
  q.Close();
  Field->SetChoiceList(&values);
}

// Makes four columns display a second field beside their own. "PLAN" with computer "PC7" shows as
// "PLAN PC7"; when one of the two is empty, the other stands alone without a separator. Only the
// displayed text is composed this way.
void TGridPlMessage::SetupFields(TDataSet* DataSet) {
  TGridDBGridView::SetupFields(DataSet);
  if (!DataSet) return;
  // Each shown with its companion: the computer, the body, the copies.
  const struct {
    const char* Field;
    const char* Other;
    const char* Separator;
  } pairs[] = {{"SrcProgID", "SrcCompName", " "}, {"DstProgID", "DstCompName", " "}, {"Subject", "Body", ": "}, {"DstUsrName", "DstNames", ", "}};
  for (const auto& p : pairs) {
    TField* f = DataSet->FindField(QLatin1String(p.Field));
    TField* other = DataSet->FindField(QLatin1String(p.Other));
    // A dataset without one of the two fields keeps the plain display.
    if (!f || !other) continue;
    const QString sep = QString::fromLatin1(p.Separator);
    // The handler holds a pointer to the companion field, so both must belong to the same dataset
    // and live equally long.
    f->OnGetText = [other, sep](TField& F, QString& Text, bool Display) {
      Text = F.DefaultText(Display);
      const QString more = other->AsString();
      if (!Text.isEmpty() && !more.isEmpty()) Text += sep + more;
      else if (Text.isEmpty()) Text = more;
    };
  }
}

// Draws one cell: marks as pictures, subject and answer as wrapped text, the rest as usual but in
// bold for unread incoming messages. Without a column, an open dataset or a data row behind the
// grid row, the default drawing does the work.
void TGridPlMessage::DrawMessageCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned S) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = GetDataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  if (!column || !ds || !ds->Active() || ds->IsEmpty() || row < 0) {
    G->DefaultDrawCell(P, {Col, Row}, R, S);
    return;
  }
  // Makes the drawn row the one the field reads below refer to, for the life of this object;
  // without it each cell would show values of the current row.
  TActiveRowScope scope(*ds, row);
  // The same three folders as in IsUnreadIncoming; a change to one list belongs in the other as
  // well.
  const bool incoming = Folder == 1 || Folder == 5 || Folder == 21;
  const bool unviewed = ds->FieldByName(QStringLiteral("ViewCnt"))->AsInteger() == 0;
  const QPalette& pal = G->palette();
  const bool sel = S & gdSelected;
  const QColor back = sel ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
  const QColor pen = sel ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
  QFont font = G->font();
  font.setBold(incoming && unviewed);
  const QString name = column->FieldName();
  // Fills the background first, so a cell without a mark still shows the selection colour.
  const auto image = [&](int Index) {
    P->fillRect(R, back);
    DrawSharedCellImage(P, R, Index);
  };
  if (name.compare(QLatin1String("ReciCnt"), Qt::CaseInsensitive) == 0) {
    // An answer is asked for and no receipt points here yet.
    image(ds->FieldByName(QStringLiteral("ReciCnt"))->AsInteger() == 0 && ds->FieldByName(QStringLiteral("FlgReciept"))->AsInteger() != 0 ? 0 : -1);
  } else if (name.compare(QLatin1String("FlgReadStr"), Qt::CaseInsensitive) == 0) {
    image(ds->FieldByName(QStringLiteral("FlgReadStr"))->AsString() == QLatin1String("*") ? 0 : -1);
  } else if (name.compare(QLatin1String("UnReadStr"), Qt::CaseInsensitive) == 0) {
    // Three cases: not viewed in an incoming folder gives picture 1, not viewed elsewhere 3,
    // viewed -1.
    image(unviewed ? (incoming ? 1 : 3) : -1);
  } else if (name.compare(QLatin1String("Subject"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("AnsBody"), Qt::CaseInsensitive) == 0) {
    // DisplayText goes through the handler from SetupFields, so the subject arrives with the body
    // behind it.
    QString text = ds->FieldByName(name)->DisplayText();
    // The pair is replaced before the single characters, so a Windows line break becomes one space
    // and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The pen and font set below must not carry over to the next cell.
    P->save();
    P->fillRect(R, back);
    P->setPen(pen);
    P->setFont(font);
    G->DrawCellText(P, R, text, true, false, column->Alignment(), G->TopMargin, G->LeftMargin);
    P->restore();
  } else if (font.bold()) {
    G->DrawCellStyled(P, {Col, Row}, R, back, pen, font);
  } else {
    G->DefaultDrawCell(P, {Col, Row}, R, S);
  }
}

TFldsRec* TGridPlMessage::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPlMessageRec(qSelect->DatabaseName());
}

// The same form serves every action; it learns the folder and the master record before it is
// shown.
TAmbForm* TGridPlMessage::CreateEditForm(int Action) {
  (void)Action;
  auto* form = new TFormPlMessage(nullptr);
  form->Folder = Folder;
  form->SetMasterRecord(MasterRecord);
  return form;
}

// Switches to another folder. Each has its own column layout under a name such as "Grid_5", so the
// present layout is saved while the old name still applies. Folder -1 means none was chosen yet
// and there is nothing to save.
void TGridPlMessage::SetFolder(int Kind) {
  if (Folder != -1 && qSelect->Active()) SaveColumnTemplate();
  Folder = Kind;
  SetGridName(QStringLiteral("Grid_") + QString::number(Kind));
  TActionSet set;
  GetActions(set);
  // The constructor grants the right to copy but not the action. It is added here, and the Reply
  // and Forward buttons, which follow it in UpdateCommands, become available with it.
  set.set(actCopy);
  SetActions(set);
}

// Names with Tmp. are columns of the work table; UnReadStr, FlgReadStr and AnsBody are computed in
// SelectText. DrawMessageCell recognises columns by the bare field name, so a rename has to be
// made in all three places.
void TGridPlMessage::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Треб. ответ;Tmp.ReciCnt;6") << QStringLiteral("Не прочитано;UnReadStr;8") << QStringLiteral("Треб. подтв.;FlgReadStr;6")
       << QStringLiteral("Дата;Tmp.RegDate DESC;10") << QStringLiteral("Тема, содержание;Tmp.Subject;40")
       << QStringLiteral("Отправитель;Tmp.SrcUsrName;10") << QStringLiteral("Из программы / с компьютера;Tmp.SrcProgID;15")
       << QStringLiteral("Получатель;Tmp.DstUsrName;20") << QStringLiteral("В программу / на компьютер;Tmp.DstProgID;15")
       << QStringLiteral("Ответ;AnsBody;50") << QStringLiteral("Дата изменения;Tmp.ChgDate DESC;10");
}

// While unread messages are shown automatically the order is fixed, oldest first, whatever sorting
// the user has chosen.
void TGridPlMessage::GetOrderBy(QString& Text) {
  if (AutoShow) Text = QStringLiteral("Tmp.RegDate, Tmp.Status DESC");
  else TGridDBGridView::GetOrderBy(Text);
}

// Joins the filter, the days, the receipt choice and the folder's own condition with AND. Folder
// 21 ignores the general filter, though the days and the receipt choice still count there.
void TGridPlMessage::GetWhere(QString& Text) {
  Text.clear();
  if (Folder != 21) TGridDBGridView::GetWhere(Text);
  QStringList parts;
  // The brackets keep an OR inside the filter text from breaking up the ANDs added after it.
  if (!Text.trimmed().isEmpty()) parts << QLatin1Char('(') + Text + QLatin1Char(')');
  // With 7 days on the 10th the list starts at the 3rd. The limit is dropped during automatic
  // showing, so older unread messages are found as well.
  if (FltDays->GetIsOn() && !AutoShow)
    parts << QStringLiteral("Ms.RegDate>=") + SqlDateLiteral(TDateTime(TDateTime::Today().Value() - FltDays->MinValue()));
  if (FltRec->GetIsOn()) {
    const int v = FltRec->Value.ToInt();
    if (v == 1) parts << QStringLiteral("COALESCE(Ms.CodeReciept,") + kZero + QStringLiteral(")=") + kZero;
    if (v == 2) parts << QStringLiteral("COALESCE(Ms.CodeReciept,") + kZero + QStringLiteral(")<>") + kZero;
  }
  parts << FolderCondition(Folder);
  Text = parts.join(QStringLiteral(" AND "));
}

// Refills tmp_PlMess with the messages matching Where, which must use the alias Ms. ReciCnt counts
// the receipts pointing to a message. ViewCnt counts log rows of this user on this computer in
// this program, so a message read on another computer still counts as unread here. A temporary
// table belongs to one database session: it is created once, emptied on each call, and must be
// read over the same connection.
void TGridPlMessage::FillWorkTable(TAmbQuery* Query, const QString& Where) {
  const QString prog = SqlStrLiteral(CurrentProgramId()), comp = SqlStrLiteral(CurrentComputerName());
  Query->Close();
  RunQueryLines(Query, false,
                {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_PlMess (LIKE PlMessages, ReciCnt INT NULL, ViewCnt INT NULL);"),
                 QStringLiteral("TRUNCATE TABLE tmp_PlMess;"),
                 QStringLiteral("INSERT INTO tmp_PlMess (") + kColumns + QStringLiteral(",ReciCnt,ViewCnt) SELECT ") + Prefixed(QStringLiteral("Ms.")) +
                     QStringLiteral(","),
                 QStringLiteral("(SELECT COUNT(*) FROM PlMessages MsRes WHERE MsRes.CodeReciept=Ms.ID),"),
                 QStringLiteral("(SELECT COUNT(*) FROM PlMessagesLog Log WHERE Log.MessageID=Ms.ID AND Log.UsrCode=") + SqlIntLiteral(CurrentUserCode()) +
                     QStringLiteral(" AND upper(Log.CompName)=upper(") + comp + QStringLiteral(") AND upper(Log.ProgID)=upper(") + prog + QStringLiteral("))"),
                 QStringLiteral("FROM PlMessages Ms") + (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where)});
  // Leaves the query closed, so the caller can give it new SQL; PrepareQuery passes qSelect
  // itself.
  Query->Close();
}

// Selects from the work table and adds the display columns. UnReadStr is a blank that gives the
// mark a column to be drawn in. AnsBody is the latest message whose ParentCode points to this one;
// its body goes through COALESCE because joining text with a null gives null.
QString TGridPlMessage::SelectText(const QString& Where) const {
  return QStringLiteral("SELECT ") + Prefixed(QStringLiteral("Tmp.")) +
         QStringLiteral(", Tmp.ReciCnt, Tmp.ViewCnt, CASE WHEN COALESCE(Tmp.FlgRead,0)<>0 THEN '*' ELSE ' ' END FlgReadStr, ' ' UnReadStr,"
                        " (SELECT Ans.SrcUsrName||' '||Ans.Subject||' '||COALESCE(Ans.Body,'') FROM PlMessages Ans WHERE Ans.ParentCode=Tmp.ID"
                        " ORDER BY Ans.RegDate DESC LIMIT 1) AnsBody FROM tmp_PlMess Tmp ") +
         Where;
}

// The work table has to be filled before the query is opened, since the query reads only that
// table. Afterwards the message section, if the current arm has one, counts again and tells its
// listeners.
void TGridPlMessage::PrepareQuery() {
  QString where;
  GetWhere(where);
  FillWorkTable(qSelect, where);
  PrepareAndOpenQuery();
  if (TMesSection* s = dynamic_cast<TMesSection*>(CurrentVirtualArm() ? CurrentVirtualArm()->FindSection(QStringLiteral("MesSection")) : nullptr)) {
    s->CountMessages();
    s->UpdateEvent->Raise();
  }
  if (AutoShow) {
    // Clears AutoShow on every way out, an exception included; otherwise the next normal read
    // would still ignore the chosen order and the limit by days.
    struct TReset {
      bool& Flag;
      ~TReset() { Flag = false; }
    } reset{AutoShow};
    // Runs while AutoShow is still set: GetWhere then skips the limit by days, and RunEditForm
    // does not read the list again after each message.
    ShowUnreadOneByOne();
  }
}

// Replaces the SQL set by the base class. Folder and filter conditions are already applied in the
// work table, so only folder 21 needs one here: ViewCnt exists in tmp_PlMess but not in
// PlMessages.
void TGridPlMessage::BuildQuery() {
  TGridDBGridView::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({SelectText(Folder == 21 ? QStringLiteral("WHERE Tmp.ViewCnt = 0 ") : QString()), order});
}

void TGridPlMessage::RebuildColumns() {
  TGridDBGridView::RebuildColumns();
  if (!Grid) return;
  SetGridHeaderWordWrap(Grid, true);
  // One wrapped, centred caption per column over two strips.
  SetWrappedHeader(Grid, 2);
}

// A Status other than 0 means sent. A closed or empty list gives false.
bool TGridPlMessage::RowSent() const {
  TDataSet* ds = qSelect;
  return ds->Active() && !ds->IsEmpty() && ds->FieldByName(QStringLiteral("Status"))->AsInteger() != 0;
}

// Rests on ViewCnt as it was when the work table was last filled; a view logged since then shows
// up after the next read.
bool TGridPlMessage::IsUnreadIncoming() {
  return (Folder == 1 || Folder == 5 || Folder == 21) && qSelect->Active() && !qSelect->IsEmpty() &&
         qSelect->FieldByName(QStringLiteral("ViewCnt"))->AsInteger() == 0;
}

void TGridPlMessage::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridDBGridView::GetCommandEnabled(Control, Enabled);
  const int action = GetControlAction(Control);
  // A sent message stays as it was sent.
  if ((action == actChange || action == actDelete) && RowSent()) Enabled = false;
}

// Answering and forwarding are copies in a special form, so both buttons follow the copy action.
// They are enabled for sent messages only, so a draft can be copied but not answered.
void TGridPlMessage::UpdateCommands() {
  TGridDBGridView::UpdateCommands();
  auto* copy = qobject_cast<QAction*>(FindActionControl(actCopy));
  const bool can = copy && copy->isEnabled() && RowSent();
  BtnReply->setEnabled(can);
  BtnForward->setEnabled(can);
  BtnReply->setVisible(copy && copy->isVisible());
  BtnForward->setVisible(copy && copy->isVisible());
}

// Prepares the record for a new message or a copy; other actions end after the base class. A copy
// gets its link to the original and a checked list of names, then both kinds receive the fields of
// a fresh draft.
void TGridPlMessage::CheckAction(int& Action, const Variant& Key) {
  TGridDBGridView::CheckAction(Action, Key);
  auto* rec = dynamic_cast<TPlMessageRec*>(DataRec);
  if (!rec || (Action != actCopy && Action != actAdd)) return;
  if (Action == actCopy) {
    if (Forward)
      for (const char* f : {"DstUsrCode", "DstUsrName", "DstProgID", "DstCompName"}) rec->FieldByName(QLatin1String(f))->Clear();
    if (Reply) PrepareReply(*rec, *rec);
    else rec->SetStr("Subject", QStringLiteral("RE:") + rec->Str("Subject"));
    // Links the new message to the row it was made from. SelectText looks up answers through this
    // column, so the original later shows this message in its answer column.
    rec->FieldByName(QStringLiteral("ParentCode"))->SetAsString(qSelect->FieldByName(QStringLiteral("ID"))->AsString());
    QStringList names;
    // Splits the list at commas and drops blank parts: "A, ,B" gives two names.
    for (const QString& n : rec->Str("DstNames").split(QLatin1Char(',')))
      if (!n.trimmed().isEmpty()) names << SqlStrLiteral(n.trimmed());
    // Looks the names up again, so users deleted or renamed since then fall out. Codes and names
    // are rewritten from the same rows, which keeps the first code with the first name and so on.
    // With no names at all, both fields stay as they are.
    if (!names.isEmpty()) {
      TAmbQuery q;
      q.SetDatabaseName(qSelect->DatabaseName());
      q.SetParamCheck(false);
      RunQueryLines(&q, true, {QStringLiteral("SELECT Usl.UsrCode, Usl.UsrName FullName FROM UsrList Usl WHERE COALESCE(Usl.Del,0)=0 AND Usl.UsrName IN (") +
                                   names.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY FullName")});
      QStringList codes, found;
      for (q.First(); !q.Eof(); q.Next()) {
        codes << q.Fields(0)->AsString();
        found << q.Fields(1)->AsString();
      }
      q.Close();
      rec->SetStr("DstCodes", codes.join(QLatin1Char(',')));
      rec->SetStr("DstNames", found.join(QLatin1Char(',')));
    }
  }
  // Applies to additions and copies alike: no group, status 0 for a draft, the present time, and
  // the current user, program and computer as sender, whoever wrote the original.
  rec->FieldByName(QStringLiteral("GrpCode"))->Clear();
  rec->SetInt("Status", 0);
  rec->FieldByName(QStringLiteral("RegDate"))->SetAsDateTime(TDateTime::Now());
  rec->SetInt("SrcUsrCode", CurrentUserCode());
  rec->SetStr("SrcUsrName", CurrentUserName());
  rec->SetStr("SrcProgID", CurrentProgramId());
  rec->SetStr("SrcCompName", CurrentComputerName());
}

// Deleting goes to DeleteMarked without a form. After an unread incoming message was viewed, the
// list is read again so that its mark is up to date.
bool TGridPlMessage::RunEditForm(int Action, Variant& Key) {
  if (Action == actDelete) return DeleteMarked(qSelect);
  // Asked before the form opens, so the answer describes the message as the list showed it.
  const bool unread = IsUnreadIncoming();
  const bool result = TGridDBGridView::RunEditForm(Action, Key);
  if (unread && Action == actView && !AutoShow) {
    ReopenAtCurrentRow();
    DoDataChanged();
  }
  return result;
}

// Deletes the selected rows, or the current one when none is selected, after a question. Returns
// false for an empty list, a refusal or a failed statement. Query only supplies the database name
// and may be null.
bool TGridPlMessage::DeleteMarked(TAmbQuery* Query) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  QStringList keys;
  if (Grid && Grid->SelectedRows().Count() > 0) {
    // Each key is read by moving the dataset to the selected row, so position and controls are
    // restored afterwards.
    const TBookmark here = qSelect->GetBookmark();
    qSelect->DisableControls();
    for (int i = 0; i < Grid->SelectedRows().Count(); ++i) {
      qSelect->GotoBookmark(Grid->SelectedRows().Items(i));
      keys << KeyLiteral(qSelect->FieldByName(QStringLiteral("ID"))->AsString());
    }
    qSelect->GotoBookmark(here);
    qSelect->EnableControls();
  } else {
    keys << KeyLiteral(qSelect->FieldByName(QStringLiteral("ID"))->AsString());
  }
  if (!AskYesNo(QStringLiteral("Отмечено записей: %1.\rУдалить их все?").arg(keys.size()), QStringLiteral("Удаление отмеченных"), true)) return false;
  TAmbQuery q;
  q.SetDatabaseName(Query ? Query->DatabaseName() : qSelect->DatabaseName());
  q.SetParamCheck(false);
  // One key is compared with "=", several go into IN (...). A key that KeyLiteral could not parse
  // is NULL here and deletes nothing.
  q.SQL().Assign({QStringLiteral("DELETE FROM PlMessages"), QStringLiteral("WHERE ID") +
                                                                (keys.size() == 1 ? QStringLiteral(" = ") + keys.first()
                                                                                  : QStringLiteral(" IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')')) +
                                                                // Only drafts: a sent message is the recipients' too.
                                                                QStringLiteral(" AND COALESCE(Status,0)=0")});
  const bool ok = TryRunQuery(&q, false);
  q.Close();
  // After a failed statement the list stays as it is, with its selection.
  if (ok) ReopenAtCurrentRow();
  return ok;
}

// Shows the unread messages of the folder one after another. Two queries of its own do the work,
// so the result open in qSelect is not disturbed.
void TGridPlMessage::ShowUnreadOneByOne() {
  TAmbQuery fill, keys;
  for (TAmbQuery* q : {&fill, &keys}) {
    q->SetDatabaseName(qSelect->DatabaseName());
    q->SetParamCheck(false);
  }
  QString where;
  GetWhere(where);
  FillWorkTable(&fill, where);
  // Receipts are left out here whatever the receipt filter says.
  RunQueryLines(&keys, true, {QStringLiteral("SELECT Tmp.ID::text FROM tmp_PlMess Tmp WHERE Tmp.ViewCnt = 0 AND COALESCE(Tmp.CodeReciept,") + kZero +
                              QStringLiteral(")=") + kZero + QStringLiteral(" ORDER BY Tmp.RegDate, Tmp.Status DESC")});
  QStringList ids;
  // All keys are read before the first message is shown, because viewing can change the data they
  // were chosen from.
  for (keys.First(); !keys.Eof(); keys.Next()) ids << keys.Fields(0)->AsString();
  keys.Close();
  // The newest first; past the tenth the older ones are only marked read.
  for (int i = 0; i < ids.size(); ++i) {
    // The keys are sorted oldest first, so counting back from the end gives the newest. With 12
    // messages, ids[11] down to ids[2] are shown, and ids[1] and ids[0] are only logged as viewed.
    const QString& id = ids[ids.size() - 1 - i];
    if (i < 10) {
      if (ViewHook) {
        ViewHook(this, id);
      } else {
        // RunEditForm takes the key by reference, so it needs a variable of its own.
        Variant key(id);
        RunEditForm(actView, key);
      }
    } else {
      // Writes the same user, program and computer that FillWorkTable compares, so ViewCnt is
      // above 0 at the next fill and the message no longer counts as unread.
      RunQueryLines(&fill, false, {QStringLiteral("INSERT INTO PlMessagesLog(MessageID,UsrCode,ProgID,CompName,ViewDate) VALUES(") + KeyLiteral(id) +
                                   QLatin1Char(',') + SqlIntLiteral(CurrentUserCode()) + QLatin1Char(',') + SqlStrLiteral(CurrentProgramId()) +
                                   QLatin1Char(',') + SqlStrLiteral(CurrentComputerName()) + QStringLiteral(",LOCALTIMESTAMP)")});
      fill.Close();
    }
  }
}

// ==== TGridPlMessageLog ====

TGridPlMessageLog::TGridPlMessageLog(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPlMessageLog"));
  DesignCaption = QStringLiteral("История просмотра");
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("log.ViewDate ASC");
  // The log can be sorted and refreshed; no action changes it from here.
  SetActions(MakeActionSet({actSort, actRefresh}));
  SetRights(MakeActionSet({actSort, actRefresh}));
  AskFilter = false;
  CollectActions();
}

TGridPlMessageLog::~TGridPlMessageLog() = default;

TFldsRec* TGridPlMessageLog::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // release gives up ownership, so the caller becomes responsible for the record.
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("PlMessagesLog"), QStringLiteral("Id"), QStringLiteral("Id")).release();
}

void TGridPlMessageLog::GetColumns(QStringList& List) {
  List.clear();
  // The log. prefix is the table alias in BuildQuery; UslName is the user's name selected there
  // under that alias.
  List << QStringLiteral("Дата просмотра;log.ViewDate;25") << QStringLiteral("Сотрудник;UslName;50") << QStringLiteral("Программа;log.ProgID;15")
       << QStringLiteral("Компьютер;log.CompName;15");
}

// Limits the log to the message in the master record and keeps the filter's own text in brackets.
// Without a master record or its ID the condition compares with NULL, so the list is empty instead
// of showing the views of all messages.
void TGridPlMessageLog::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  const TFldRec* id = MasterRecord ? MasterRecord->FindField(QStringLiteral("ID")) : nullptr;
  const QString cond = QStringLiteral("log.MessageID=") + (id ? KeyLiteral(id->GetAsString()) : QStringLiteral("NULL"));
  Text = Text.trimmed().isEmpty() ? cond : QLatin1Char('(') + Text + QStringLiteral(") AND ") + cond;
}

void TGridPlMessageLog::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The outer join keeps views by users who have no row in UsrList; their name is then empty.
  qSelect->SQL().Assign({QStringLiteral("SELECT log.ID, log.ViewDate, log.ProgID, log.CompName, Usl.UsrName UslName FROM PlMessagesLog log"),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode = log.UsrCode"), where, order});
}
