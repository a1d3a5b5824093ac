/*
 * Revalues the asset cards marked in a card list against one movement document. RevalueCards asks
 * for the kind, the document and the amount, may refuse because of later movement lines, and then
 * hands the marks to a modal run window. That window takes the cards one after another through
 * ReValueCard, which locks a card, tests it, writes a movement line and updates the card in a
 * transaction of its own. A run that stops halfway therefore leaves the cards already done as
 * revalued. InstallCardFileUtilities connects this and two other dialogs to the card list through
 * hooks.
 */
#include "FormReValue.h"

#include "AmbDBGrid.h"
#include "CardUtils.h"
#include "MfRec.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormCards.h"
#include "GridCards.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AssetsSettings.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GridMove.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MoveRules.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

// DocNum, DocDate, DocMY and Comm hold finished SQL text, quoted or the word NULL, and are pasted
// into statements as they stand. Month keeps DocMY as a date for comparisons in C++ and is zero
// when the document has none.
struct TDocValues {
  int MTCode = 0, BudCode = 0;
  QString DocNum, DocDate, DocMY, Comm;
  TDateTime Month;
};

// Throws when no document has the key; ReValueCard calls it before it writes anything, so the
// exception leaves the card and its lines untouched. Q belongs to the caller and is closed again
// for the next statement.
TDocValues ReadDoc(TAmbQuery& Q, int Key) {
  TDocValues d;
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT MTCode,DocNum,DocDate,DocMY,Comm,BudCode FROM MfMoveDoc WHERE i_key=") + N(Key)});
  if (Q.IsEmpty()) throw EAmbError(QStringLiteral("Не могу прочитать документ"));
  const auto f = [&](const char* Name) { return Q.FieldByName(QLatin1String(Name)); };
  d.MTCode = f("MTCode")->AsInteger();
  d.BudCode = f("BudCode")->AsInteger();
  d.DocNum = SqlStrLiteral(f("DocNum")->AsString());
  d.Comm = SqlStrLiteral(f("Comm")->AsString());
  d.Month = f("DocMY")->IsNull() ? TDateTime() : f("DocMY")->AsDateTime();
  d.DocDate = f("DocDate")->IsNull() ? QStringLiteral("NULL") : SqlDateLiteral(f("DocDate")->AsDateTime());
  d.DocMY = d.Month.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(d.Month);
  Q.Close();
  return d;
}

// For statements that return no rows. Q is closed on both sides because ReValueCard uses one query
// object for its SELECTs and its updates in turn.
void Run(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  RunQueryLines(&Q, false, Lines);
  Q.Close();
}

// The answer decides whether DbPlace, KrPlace and Place are named in the insert at all. No section
// counts as no place columns.
bool UsesPlaces() {
  TMfSection* s = SectionAssets();
  return s && s->HasPlaceColumns();
}

}  // namespace

bool ReValueAmounts(const TReValueParams& P, Currency Cost, Currency& NewCost, Currency& Kft) {
  const Currency one = Currency::FromInt(1);
  switch (P.Mode) {
    case 0:
      NewCost = Cost.Mul(P.Amount, TRoundMode::HalfEven);
      Kft = P.Amount;
      return true;
    case 1:
      NewCost = Cost + P.Amount;
      // A zero cost has no ratio to the new one, so the factor becomes zero and ReValueCard
      // multiplies the card's wear by 0.
      Kft = Cost.IsZero() ? Currency() : NewCost.Div(Cost, TRoundMode::HalfEven);
      return true;
    case 2: {
      NewCost = Currency::FromInt(Cost.IntPart());
      // The fraction is counted in ten-thousandths. A cost of 100.5 drops to 100, while 100.9999
      // is taken as a whole amount just missed and becomes 101.
      if (Cost.FracPart() >= 9999) NewCost = NewCost + one;
      // A cost of exactly 100 comes out unchanged and is skipped here. The zero test also keeps a
      // zero divisor out of the division that follows.
      if (NewCost == Cost || Cost.IsZero()) return false;
      Kft = NewCost.Div(Cost, TRoundMode::HalfEven);
      return true;
    }
    // Mode 3 ends up here: cost and wear keep their amounts, and ReValueCard changes the norm
    // instead.
    default:
      NewCost = Cost;
      Kft = one;
      return true;
  }
}

// Ties go to the even digit: 1.2345 becomes 1.234 and 1.2355 becomes 1.236. The factor passes
// through here too, so the Kft stored in the line is exactly the number the wear was multiplied
// by.
QString ReValueLiteral(Currency Value) { return Value.Round(3, TRoundMode::HalfEven).ToString(-1); }

TReValueResult ReValueCard(const TReValueParams& P, int Card, Currency Cost) {
  if (Card <= 0 || P.DocKey <= 0) return TReValueResult::None;
  Currency newCost, kft;
  // A skipped card leaves before a query or transaction is started for it.
  if (!ReValueAmounts(P, Cost, newCost, kft)) return TReValueResult::None;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TReValueResult result = TReValueResult::None;
  const QString card = N(Card), K = ReValueLiteral(P.Amount), cost = ReValueLiteral(newCost), k = ReValueLiteral(kft);
  // The lambda reports through result. A plain early return leaves it at None, which the run
  // window counts nowhere but in the total.
  RunInTransaction(&q, [&] {
    TakeRegisterShareLock(q);
    const TDocValues doc = ReadDoc(q, P.DocKey);
    // FOR UPDATE holds the card's row until the transaction ends, so nobody can change its centre
    // or its exit data between the tests below and the update. A card that no longer exists gives
    // None.
    RunQueryLines(&q, true, {QStringLiteral("SELECT Reg,ExitMY,FlgExit FROM MFCard WHERE OfcKey=") + card + QStringLiteral(" FOR UPDATE")});
    if (q.IsEmpty()) return;
    const int reg = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
    const TDateTime exit = q.Fields(1)->IsNull() ? TDateTime() : q.Fields(1)->AsDateTime();
    const int flgExit = q.Fields(2)->IsNull() ? 0 : q.Fields(2)->AsInteger();
    q.Close();
    if (!CouAllowed(reg)) return;
    // Only a charge after the document's month stops the card. For a March document a charge with
    // LastMY in April gives LaterCharge, while one for March itself does not.
    RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM MFLoss WHERE OfcCode=") + card + QStringLiteral(" AND LastMY>") + doc.DocMY +
                             QStringLiteral(" LIMIT 1")});
    const bool later = !q.IsEmpty();
    q.Close();
    if (later) {
      result = TReValueResult::LaterCharge;
      return;
    }
    // A departed card is refused when its exit month is unknown or lies before the document's
    // month. With a March document an exit in February gives Exited; an exit in March still lets
    // the revaluation through.
    if (flgExit >= 1 && (exit.IsZero() || exit < doc.Month)) {
      result = TReValueResult::Exited;
      return;
    }
    // The later lines are rescaled inside the card's transaction: they and the card change together.
    if (P.Movements && (P.Mode == 0 || P.Mode == 1)) {
      // Picks the lines dated after the calculation period, except those with FlgDir 1.
      // LaterChangingLines uses the same two conditions, so the check before the run looks at the
      // lines that would be rescaled here; change both together. The rescale also has to stay
      // ahead of the insert below: the new line has FlgDir 2 and could match this condition, and
      // its amounts would then be changed twice.
      const QString where = QStringLiteral(" WHERE OfcCode=") + card + QStringLiteral(" AND DocDate>") + SqlDateLiteral(CalcPeriod()) +
                            QStringLiteral(" AND FlgDir<>1");
      // A coefficient multiplies cost and wear alike. A sum is added to the cost, and the wear
      // grows in the same proportion: DbCost 200, DbLoss 80 and K 50 give 250 and
      // 80*(250/200)=100. That works because the right-hand sides of an SQL UPDATE read the row as
      // it was before the statement. The CASE avoids dividing by an empty or zero cost and sets
      // the wear to 0 there.
      if (P.Mode == 0)
        Run(q, {QStringLiteral("UPDATE MFMove SET DbCost=DbCost*") + K + QStringLiteral(", DbLoss=DbLoss*") + K + QStringLiteral(", KrCost=KrCost*") +
                K + QStringLiteral(", KrLoss=KrLoss*") + K + where});
      else
        Run(q, {QStringLiteral("UPDATE MFMove SET DbCost=DbCost+") + K +
                QStringLiteral(", DbLoss=CASE COALESCE(DbCost,0) WHEN 0 THEN 0 ELSE DbLoss*((DbCost+") + K +
                QStringLiteral(")/DbCost) END, KrCost=KrCost+") + K +
                QStringLiteral(", KrLoss=CASE COALESCE(KrCost,0) WHEN 0 THEN 0 ELSE KrLoss*((KrCost+") + K + QStringLiteral(")/KrCost) END") +
                where});
    }
    const bool full = P.Mode == 3;
    // In mode 3 two constants stand where the card's AmrNorm and FlgNorm would be read. Number and
    // order must stay the same, since the text is spliced into both halves of the SELECT list.
    const QString norm = full ? QStringLiteral("1200,1") : QStringLiteral("AmrNorm,FlgNorm");
    const bool places = UsesPlaces();
    const QString bud = N(doc.BudCode);
    // The line is copied from the card before the card is updated, so the Db half gets the old
    // amounts and the Kr half the new ones. Cost 200 and Loss 80 with factor 1.25 give Db 200 and
    // 80, Kr 250 and 100, and the card then becomes 250 and 100. With the statements swapped, Db
    // would show the new values and the wear would be multiplied twice. Columns and SELECT items
    // match by position only, so a new column must go into both lists at the same place.
    Run(q, {QStringLiteral("INSERT INTO MFMove(FlgDir,MTCode,DocCode,DocNum,DocDate,DocMY,DocComm,OfcCode,OfcGrp,OfcNum,BegDate,"
                           "Name,Maker,Model,Passport,SerNum,MnfDate,ActNum,ActMY,AmrMY,Src,Comm,Oftype,"
                           "DbInvNum,DbSbdCode,DbEmpCode,DbAccount,DbAccLoss,DbCbc,DbAnlCode,DbLosCode,DbEqpCode,DbAmrCode,DbAmrGroup,DbAmrMonth,"
                           "DbAmrNormCur,DbAmrNorm,DbFlgNorm,DbCost,DbLoss,DbFlgNoCalc,DbFlgRace,DbCodeNom,DbBudCode,") +
                (places ? QStringLiteral("DbPlace,") : QString()) +
                QStringLiteral("KrInvNum,KrSbdCode,KrEmpCode,KrAccount,KrAccLoss,KrCbc,KrAnlCode,KrLosCode,KrEqpCode,KrAmrCode,KrAmrGroup,KrAmrMonth,"
                               "KrAmrNormCur,KrAmrNorm,KrFlgNorm,KrCost,KrLoss,KrFlgNoCalc,KrFlgRace,KrCodeNom,KrBudCode,") +
                (places ? QStringLiteral("KrPlace,") : QString()) +
                QStringLiteral("LastMY,LastMon,LastSum,FlgRace,Race,RaceMY,TPSer,TPNum,AvType,AvGrp,GosNum,MoveCnt,MvDate,SpdCnt,SpDate,Kft)"),
            QStringLiteral("SELECT 2,") + N(doc.MTCode) + QLatin1Char(',') + N(P.DocKey) + QLatin1Char(',') + doc.DocNum + QLatin1Char(',') +
                doc.DocDate + QLatin1Char(',') + doc.DocMY + QLatin1Char(',') + doc.Comm +
                QStringLiteral(",OfcKey,OfcGrp,OfcNum,BegDate,Name,Maker,Model,Passport,SerNum,MnfDate,ActNum,ActMY,AmrMY,Src,Comm,Oftype,"
                               "InvNum,SbdCode,EmpCode,Account,AccLoss,Cbc,AnlCode,LosCode,EqpCode,AmrCode,AmrGroup,AmrMonth,AmrNormCur,") +
                norm + QStringLiteral(",Cost,Loss,FlgNoCalc,FlgRace,CodeNom,") + bud + QLatin1Char(',') +
                (places ? QStringLiteral("Place,") : QString()) +
                QStringLiteral("InvNum,SbdCode,EmpCode,Account,AccLoss,Cbc,AnlCode,LosCode,EqpCode,AmrCode,AmrGroup,AmrMonth,AmrNormCur,") +
                norm + QLatin1Char(',') + cost + QStringLiteral(",Loss*") + k + QStringLiteral(",FlgNoCalc,FlgRace,CodeNom,") + bud +
                QLatin1Char(',') + (places ? QStringLiteral("Place,") : QString()) +
                QStringLiteral("LastMY,LastMon,LastSum,FlgRace,Race,RaceMY,TPSer,TPNum,AvType,AvGrp,GosNum,MoveCnt,MvDate,SpdCnt,SpDate,") + k,
            QStringLiteral("FROM MFCard WHERE OfcKey=") + card + QLatin1Char(';'),
            QStringLiteral("UPDATE MFCard SET Cost=") + cost + QStringLiteral(", Loss=Loss*") + k +
                (full ? QStringLiteral(", AmrNorm=1200, FlgNorm=1") : QString()) + QStringLiteral(" WHERE OfcKey=") + card + QLatin1Char(';')});
    result = TReValueResult::Revalued;
  });
  return result;
}

QList<int> LaterChangingLines(const QList<int>& Cards) {
  QList<int> lines;
  // Leaves before the query, because an empty IN list is not valid SQL.
  if (Cards.isEmpty()) return lines;
  QStringList keys;
  for (int k : Cards) keys << N(k);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // COALESCE makes an empty value equal to 0, so a line going from NULL to 0 is not a change,
  // while one going from cost 200 to 250 is.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT i_key FROM MFMove WHERE OfcCode IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(") AND DocDate>") +
                     SqlDateLiteral(CalcPeriod()) + QStringLiteral(" AND FlgDir<>1 AND"),
                 QStringLiteral("((COALESCE(DbAmrNormCur,0)<>COALESCE(KrAmrNormCur,0)) OR (COALESCE(DbAmrNorm,0)<>COALESCE(KrAmrNorm,0)) OR"
                                " (COALESCE(DbFlgNorm,0)<>COALESCE(KrFlgNorm,0)) OR (COALESCE(DbCost,0)<>COALESCE(KrCost,0)) OR"
                                " (COALESCE(DbLoss,0)<>COALESCE(KrLoss,0))) ORDER BY i_key")});
  for (q.First(); !q.Eof(); q.Next()) lines << q.Fields(0)->AsInteger();
  return lines;
}

// ---- TFormReValue ----

TFormReValue::TFormReValue(QWidget* Parent) : TFormMfDocSel(Parent) {
  setObjectName(QStringLiteral("FormReValue"));
  DesignCaption = QStringLiteral("Переоценка");
  setWindowTitle(DesignCaption);
  ChooserSubType = QStringLiteral("FormReValue");
  NoModeCheck = true;
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  rgTypeRev = new QGroupBox(QStringLiteral(" Переоценка "), panel);
  rgTypeRev->setObjectName(QStringLiteral("rgTypeRev"));
  auto* items = new QVBoxLayout(rgTypeRev);
  // The position of a caption is the Mode that ReValueAmounts switches on, so the order here must
  // follow that switch.
  for (const QString& caption :
       {QStringLiteral("На коэффициент"), QStringLiteral("На сумму"), QStringLiteral("Отбросить копейки"), QStringLiteral("Полный износ")}) {
    auto* b = new QRadioButton(caption, rgTypeRev);
    b->setObjectName(QStringLiteral("rgTypeRev") + QString::number(rgItems.size()));
    // Choosing another button emits toggled twice, for the one going off and the one going on;
    // only the second matters.
    connect(b, &QRadioButton::toggled, this, [this](bool On) {
      if (On) rgTypeRevClick();
    });
    items->addWidget(b);
    rgItems << b;
  }
  row->addWidget(rgTypeRev);
  auto* right = new QGridLayout();
  lSumm = new QLabel(QStringLiteral("Коэффициент"), panel);
  lSumm->setObjectName(QStringLiteral("lSumm"));
  eSum = new TFldEdit(panel);
  eSum->setObjectName(QStringLiteral("eSum"));
  eSum->setText(QStringLiteral("0"));
  eMove = new QCheckBox(QStringLiteral("Переоценка движения"), panel);
  eMove->setObjectName(QStringLiteral("eMove"));
  right->addWidget(lSumm, 0, 0);
  right->addWidget(eSum, 0, 1);
  right->addWidget(eMove, 1, 0, 1, 2);
  right->setRowStretch(2, 1);
  row->addLayout(right, 1);
  AddControl(panel);
  // Checking a button runs rgTypeRevClick, which touches lSumm, eSum and eMove, so all three have
  // to exist by now.
  SetTypeIndex(0);
  rgTypeRevClick();
  BtnOk->setText(QStringLiteral("Применить"));
  resize(520, 380);
}

// Falls back to 0, the coefficient, when no button is checked.
int TFormReValue::TypeIndex() const {
  for (int i = 0; i < rgItems.size(); ++i)
    if (rgItems[i]->isChecked()) return i;
  return 0;
}

// Out-of-range values are clamped to the four buttons: -1 selects the first, 7 the last.
void TFormReValue::SetTypeIndex(int Index) { rgItems[qBound(0, Index, 3)]->setChecked(true); }

void TFormReValue::rgTypeRevClick() {
  const int index = TypeIndex();
  if (index == 0) lSumm->setText(QStringLiteral("Коэффициент"));
  if (index == 1) lSumm->setText(QStringLiteral("Сумма"));
  const bool amount = index < 2;
  // The last two kinds take no amount and rescale no later lines. Clearing eMove also makes
  // RevalueCards pass over its check of later lines for them.
  if (!amount) {
    eSum->setText(QStringLiteral("0"));
    eMove->setChecked(false);
  }
  eSum->setEnabled(amount);
  eMove->setEnabled(amount);
}

void TFormReValue::UpdateButtons() {
  TFormMfDocSel::UpdateButtons();
  // Set after the inherited call, so that this visibility and caption win over whatever it chose.
  BtnOk->setVisible(true);
  BtnOk->setText(QStringLiteral("Применить"));
}

// Accepts a decimal comma as well as a point: "1,5" is parsed as 1.5. The cursor goes to eSum on a
// refusal, including one from the inherited check.
bool TFormReValue::ValidateRecord() {
  Currency c;
  if (!TFormMfDocSel::ValidateRecord() || !Currency::TryParse(eSum->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), c)) {
    eSum->setFocus();
    return false;
  }
  return true;
}

// Repeats the conversion of ValidateRecord, and gives zero for the two kinds without an amount
// whatever the field holds.
Currency TFormReValue::Amount() const {
  Currency c;
  if (TypeIndex() >= 2 || !Currency::TryParse(eSum->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), c)) return Currency();
  return c;
}

// ---- TFormReValPr ----

TFormReValPr::TFormReValPr(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormReValPr"));
  setWindowTitle(QStringLiteral("Переоценка"));
  auto* g = new QGridLayout(this);
  const auto counter = [&](const char* Name, const QString& Caption, int Row) {
    g->addWidget(new QLabel(Caption, this), Row, 0);
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QLatin1String(Name));
    g->addWidget(l, Row, 1);
    return l;
  };
  lTotal = counter("lTotal", QStringLiteral("Всего карточек:"), 0);
  lDone = counter("lDone", QStringLiteral("Обработано карточек:"), 1);
  lLater = counter("lLater", QStringLiteral("Имеются более поздние расчеты:"), 2);
  lExit = counter("lExit", QStringLiteral("Выбыло карточек:"), 3);
  eMsg = new QLabel(this);
  eMsg->setObjectName(QStringLiteral("eMsg"));
  g->addWidget(eMsg, 4, 0, 1, 2);
  auto* buttons = new QHBoxLayout();
  BtnBreak = new QPushButton(QStringLiteral("Прервать"), this);
  BtnBreak->setObjectName(QStringLiteral("BtnBreak"));
  BtnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  buttons->addStretch(1);
  buttons->addWidget(BtnBreak);
  buttons->addWidget(BtnClose);
  g->addLayout(buttons, 5, 0, 1, 2);
  connect(BtnBreak, &QPushButton::clicked, this, [this] { BtnBreakClick(); });
  connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
  resize(360, 10);
}

// Only raises a flag. Run looks at it before the next card, so a card in progress is finished,
// never cut off in the middle.
void TFormReValPr::BtnBreakClick() {
  Break = true;
  eMsg->setText(QStringLiteral("Операция прервана."));
  BtnBreak->setEnabled(false);
}

void TFormReValPr::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The zero timer lets showEvent return first, so the window is up and its event loop running
  // when the work begins. Showing the window again does not start a second run.
  if (RunOnShow && !FStarted) QTimer::singleShot(0, this, [this] { Run(); });
}

void TFormReValPr::ShowCounters() {
  lTotal->setText(QString::number(Total));
  lDone->setText(QString::number(Done));
  lLater->setText(QString::number(Later));
  lExit->setText(QString::number(Exited));
}

void TFormReValPr::Run() {
  // FStarted is never reset, so one window object serves one run. Without a card query or marks
  // nothing happens, and a later call can still start it.
  if (FStarted || !CardQuery || !Marks) return;
  FStarted = true;
  Total = Marks->Count();
  ShowCounters();
  eMsg->setText(QStringLiteral("Идет обработка данных..."));
  // The bookmarks are copied first, so the loop does not depend on the list while processEvents
  // lets other handlers run.
  std::vector<TBookmark> marks;
  for (int i = 0; i < Marks->Count(); ++i) marks.push_back(Marks->Items(i));
  const TBookmark here = CardQuery->GetBookmark();
  CardQuery->DisableControls();
  try {
    for (const TBookmark& mark : marks) {
      if (Break) break;
      CardQuery->GotoBookmark(mark);
      // An absent or empty Cost is revalued as zero, whereas a missing OfcKey field is not
      // provided for.
      const TField* cost = CardQuery->FindField(QStringLiteral("Cost"));
      const TReValueResult r = ReValueCard(Params, CardQuery->FieldByName(QStringLiteral("OfcKey"))->AsInteger(),
                                           cost && !cost->IsNull() ? cost->AsCurrency() : Currency());
      // None raises no counter, so the three may add up to less than Total: of five cards, three
      // revalued, one with a later charge and one already without kopecks show 3, 1 and 0.
      if (r == TReValueResult::Revalued) ++Done;
      if (r == TReValueResult::LaterCharge) ++Later;
      if (r == TReValueResult::Exited) ++Exited;
      ShowCounters();
      // Lets the window repaint and a click on BtnBreak arrive; without it the run could not be
      // interrupted.
      QCoreApplication::processEvents();
    }
  } catch (...) {
    // An error ends the whole run. The list gets its row and its controls back before the
    // exception goes on to the caller.
    CardQuery->GotoBookmark(here);
    CardQuery->EnableControls();
    BtnBreak->setEnabled(false);
    throw;
  }
  // After an interruption the text set by BtnBreakClick stays.
  if (!Break) eMsg->setText(QStringLiteral("Операция выполнена успешно."));
  BtnBreak->setEnabled(false);
  CardQuery->GotoBookmark(here);
  CardQuery->EnableControls();
}

// ---- RevalueCards ----

TFormReValue* ReValueDialog() {
  // The dialog has no parent and is kept, so the kind and amount chosen last are still there on
  // the next call. QPointer turns null if the dialog is ever destroyed, and a new one is then
  // made.
  static QPointer<TFormReValue> dialog;
  if (!dialog) dialog = new TFormReValue(nullptr);
  return dialog;
}

namespace {

// Shows the later lines that stop the revaluation.
void ShowBlockingLines(const QList<int>& Lines) {
  QStringList keys;
  for (int k : Lines) keys << QString::number(k);
  TGridMove list(nullptr);
  list.SetSubType(QStringLiteral("ReValue"));
  TActionSet actions = MakeActionSet({actView, actFilter, actSort});
  // Changing and deleting are offered only when the rights object exists and grants them; viewing,
  // filtering and sorting need no such right.
  if (AssetsRights && AssetsRights->CanMove(2)) actions |= MakeActionSet({actChange});
  if (AssetsRights && AssetsRights->CanMove(3)) actions |= MakeActionSet({actDelete});
  list.SetActions(actions);
  list.ExtraCondition = QStringLiteral("MV.i_Key IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
  list.Execute();
}

}  // namespace

bool RevalueCards(TDataSet* CardQuery, TBookmarkList& Marks, int BudgetCode) {
  TFormReValue* dialog = ReValueDialog();
  dialog->BudCode = BudgetCode;
  dialog->SetModeAndRecord(actView, nullptr);
  if (dialog->ShowModal() != mrOk) return false;
  TReValueParams p;
  p.Mode = dialog->TypeIndex();
  p.DocKey = dialog->DocKey;
  p.Amount = dialog->Amount();
  p.Movements = dialog->eMove->isChecked();
  // Needed only when later lines are to be rescaled.
  if (p.Movements) {
    QList<int> own;
    const TBookmark here = CardQuery->GetBookmark();
    CardQuery->DisableControls();
    for (int i = 0; i < Marks.Count(); ++i) {
      CardQuery->GotoBookmark(Marks.Items(i));
      // Only cards of the user's own centre are checked; a list without a Reg field contributes
      // none.
      const TField* reg = CardQuery->FindField(QStringLiteral("Reg"));
      if (reg && !reg->IsNull() && reg->AsInteger() == OwnCouNo()) own << CardQuery->FieldByName(QStringLiteral("OfcKey"))->AsInteger();
    }
    CardQuery->GotoBookmark(here);
    CardQuery->EnableControls();
    const QList<int> lines = LaterChangingLines(own);
    // One such line on one card refuses the run for all marked cards, before anything has been
    // written.
    if (!lines.isEmpty()) {
      ShowMessage(QStringLiteral("Переоценка невозможна. Есть документы движения с изменениями сумм/норм"));
      ShowBlockingLines(lines);
      return false;
    }
  }
  // The window borrows the query and the marks. exec blocks until it is closed, so both outlive
  // it.
  TFormReValPr run;
  run.Params = p;
  run.CardQuery = CardQuery;
  run.Marks = &Marks;
  run.exec();
  return true;
}

void InstallCardFileUtilities() {
  AssetsCardFileHooks::ChooseMoveDoc = [](TGridCards* Cards, int& DocKey) {
    std::unique_ptr<TFormMfDocSel> form(TChildFormAvto::CreateForRecord<TFormMfDocSel>(Cards, actChange, Cards->CardRecord()));
    form->Cards = Cards;
    if (form->ShowModal() != mrOk) return false;
    DocKey = form->DocKey;
    // A form confirmed without a document counts as no choice.
    return DocKey != 0;
  };
  AssetsCardFileHooks::AskMassChange = [](TGridCards* Cards, TCardMassChange& Change) {
    TFldsRec* card = Cards->CardRecord();
    const Currency cost = card->FieldByName(QStringLiteral("Cost"))->GetAsCurrency();
    const Currency loss = card->FieldByName(QStringLiteral("Loss"))->GetAsCurrency();
    // Wear as a percentage of cost, to three places: 80 of 200 gives 40, 100 of 300 gives 33.333.
    // A zero cost gives 0 instead of a division by zero.
    const Currency percent = loss.IsZero() || cost.IsZero() ? Currency() : (loss * 100).Div(cost, TRoundMode::HalfAway).Round(3, TRoundMode::HalfAway);
    std::unique_ptr<TFormCards> form(TChildFormAvto::CreateForRecord<TFormCards>(Cards, actChange, card));
    form->Cards = Cards;
    form->ELoss->setText(FormatCurr(QStringLiteral("###0.###"), percent));
    if (form->ShowModal() != mrOk) return false;
    Change.DocKey = form->DocKey;
    Change.Ticked = form->TickedColumns();
    Change.LossPercent = form->LossPercent();
    Change.Values = card;
    return true;
  };
  AssetsCardFileHooks::RevalueCards = [](TGridCards* Cards) {
    // Without a grid there are no marks to read, and the hook answers false.
    return Cards->DataGrid() && RevalueCards(Cards->GetDataSet(), Cards->DataGrid()->SelectedRows(), Cards->BudCode);
  };
}
