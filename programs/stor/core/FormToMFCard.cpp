/*
 * Asks for the values shared by the fixed asset cards of one stock document, and inserts those
 * cards. The window edits its own card record: ProposeNumbers puts starting numbers into it, and
 * Ask shows it and keeps the steps and the full-wear choice for the next time.
 * CreateAssetCardsFromDoc uses a card record as a template, overwriting the line-specific fields
 * and inserting one row per unit. It advances the numbers in that same record as it goes, so a
 * successful run leaves it ready to continue and a failed one puts the starting numbers back.
 */
#include "FormToMFCard.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AmbUtils.h"
#include "BuhSection.h"
#include "Budget.h"
#include "CardNumbers.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "MfRec.h"
#include "MfRefs.h"
#include "MfSection.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <cmath>

namespace {

constexpr int kPlaceRefNo = 9;
constexpr int kChartRefNo = 110;

// Null and absent fields count as 0, so an empty card number is advanced from 0.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

QSpinBox* StepBox(QWidget* Parent, const char* Name) {
  auto* s = new QSpinBox(Parent);
  s->setObjectName(QLatin1String(Name));
  // The minimum of 1 keeps consecutive cards from getting the same number.
  s->setRange(1, 1000000);
  return s;
}

}  // namespace

// The function-local static lives as long as the process, so every window of this kind starts from
// the same choice. Ask changes it through the returned reference.
TToAssetsChoice& TFormToMFCard::Remembered() {
  static TToAssetsChoice c;
  return c;
}

TFormToMFCard::TFormToMFCard(QWidget* Parent) : TChildFormAvto(Parent), FCard(std::make_unique<TMFCardRec>()) {
  setObjectName(QStringLiteral("FormToMFCard"));
  // The typed values stay in FCard; rows reach the database through CreateAssetCardsFromDoc.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Карточка основного средства");
  setWindowTitle(DesignCaption);
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PCard"));
  auto* g = new QGridLayout(body);
  g->setContentsMargins(6, 6, 6, 6);
  g->setColumnStretch(3, 1);
  int row = 0;
  const auto label = [&](const QString& Caption) { g->addWidget(new QLabel(Caption, body), row, 0); };
  // Unlike lookup below, this does not advance the row, so the caller can put a step box or a unit
  // label on the same line and must then move on itself.
  const auto edit = [&](TFldEdit*& E, const char* Name, const char* Field, const QString& Caption) {
    label(Caption);
    E = new TFldEdit(body);
    E->setObjectName(QLatin1String(Name));
    E->SetFieldName(QLatin1String(Field));
    E->setFixedWidth(110);
    g->addWidget(E, row, 1);
  };
  const auto lookup = [&](TAmbFldRefLookup*& E, const char* Name, const char* Field, const QString& Caption) {
    label(Caption);
    E = new TAmbFldRefLookup(body);
    E->setObjectName(QLatin1String(Name));
    E->SetFieldName(QLatin1String(Field));
    E->setFixedWidth(110);
    auto* name = new TAmbLabel(body);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(200);
    E->SetDisplayControl(name);
    g->addWidget(E, row, 1);
    g->addWidget(name, row, 2, 1, 2);
    ++row;
  };
  label(QStringLiteral("Дата приобр. ОС"));
  EBegDate = new TDateEdit(body);
  EBegDate->setObjectName(QStringLiteral("EBegDate"));
  EBegDate->SetFieldName(QStringLiteral("BegDate"));
  g->addWidget(EBegDate, row++, 1);
  edit(eOfcNum, "eOfcNum", "OfcNum", QStringLiteral("Начальный номер карточки"));
  g->addWidget(new QLabel(QStringLiteral("Шаг"), body), row, 2, Qt::AlignRight);
  EOfcNumStep = StepBox(body, "EOfcNumStep");
  g->addWidget(EOfcNumStep, row++, 3, Qt::AlignLeft);
  edit(eInvNum, "eInvNum", "InvNum", QStringLiteral("Начальный инвентарный номер"));
  g->addWidget(new QLabel(QStringLiteral("Шаг"), body), row, 2, Qt::AlignRight);
  EInvNumStep = StepBox(body, "EInvNumStep");
  g->addWidget(EInvNumStep, row++, 3, Qt::AlignLeft);
  EFullWear = new QCheckBox(QStringLiteral("Полный износ"), body);
  EFullWear->setObjectName(QStringLiteral("EFullWear"));
  g->addWidget(EFullWear, row++, 1, 1, 2);
  lookup(EAccount, "EAccount", "Account", QStringLiteral("Балансовый счет"));
  lookup(EAmrCode, "EAmrCode", "AmrCode", QStringLiteral("Шифр норм амор."));
  label(QStringLiteral("Начало амортизации"));
  EAmrMY = new TMonthYearEdit(body);
  EAmrMY->setObjectName(QStringLiteral("EAmrMY"));
  EAmrMY->SetFldRecName(QStringLiteral("AmrMY"));
  EAmrMY->setMinimumWidth(180);
  g->addWidget(EAmrMY, row++, 1, 1, 2, Qt::AlignLeft);
  label(QStringLiteral("Начислять"));
  EFlgNoCalc = new TFldComboBox(body);
  EFlgNoCalc->setObjectName(QStringLiteral("EFlgNoCalc"));
  EFlgNoCalc->SetFieldName(QStringLiteral("FlgNoCalc"));
  EFlgNoCalc->SetIsNumeric(true);
  EFlgNoCalc->SetChoiceList({QStringLiteral("Да;0"), QStringLiteral("Нет;1")});
  EFlgNoCalc->setFixedWidth(110);
  g->addWidget(EFlgNoCalc, row++, 1);
  edit(eAmrMonth, "eAmrMonth", "AmrMonth", QStringLiteral("Срок амортизации"));
  g->addWidget(new QLabel(QStringLiteral("мес."), body), row++, 2);
  lookup(eAmrGroup, "eAmrGroup", "AmrGroup", QStringLiteral("Шифр группы амор."));
  edit(eAmrNormCur, "eAmrNormCur", "AmrNormCur", QStringLiteral("Годовая норма"));
  // Nothing else shares the line of the yearly norm, so the row that edit left in place is
  // advanced here.
  ++row;
  lookup(EAnlCode, "EAnlCode", "AnlCode", QStringLiteral("Шифр аналит.учета"));
  lookup(ELosCode, "ELosCode", "LosCode", QStringLiteral("Шифр затрат"));
  lookup(EPlace, "EPlace", "Place", QStringLiteral("Рабочее место"));
  AddControl(body);
  EAmrCode->OnBeforeDropDown = [this](QObject*) { EAmrCodeBeforeDropDown(); };
  EAmrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EAmrCodeUpdateRecord(); };
  eAmrMonth->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eAmrMonthUpdateRecord(); };
  // The defaults of the run's first transfer.
  TMFCardRec& c = *FCard;
  // The proposed date is 1 January of the current year, whatever the day of the transfer.
  c.FieldByName(QStringLiteral("BegDate"))->StoreAsDateTime(TDateTime::EncodeDate(QDate::currentDate().year(), 1, 1));
  if (TStorSection* s = StorSection()) c.FieldByName(QStringLiteral("Place"))->SetAsString(s->GetPlace());
  c.FieldByName(QStringLiteral("Oftype"))->SetAsInteger(1);
  // In the "Начислять" list 1 stands for "Нет", so depreciation starts switched off until the user
  // chooses otherwise.
  c.FieldByName(QStringLiteral("FlgNoCalc"))->SetAsInteger(1);
  c.FieldByName(QStringLiteral("Reg"))->SetAsInteger(OwnCouNo());
  resize(620, 480);
}

// FCard is destroyed before the base class part, so the base must let go of the record first or it
// would be left holding a dangling pointer.
TFormToMFCard::~TFormToMFCard() { SetRecord(nullptr); }

void TFormToMFCard::GetOkCaption(QString& Text) { Text = QStringLiteral("OK"); }

void TFormToMFCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  // The references are attached on the first record only; later records reuse the lookups as they
  // were set up.
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EAccount, kChartRefNo}, {EAmrCode, kMfAmrShifrRef}, {eAmrGroup, kMfAmrGroupRef},
                                                    {EAnlCode, kMfAnlRef},   {ELosCode, kShpzRef},        {EPlace, kPlaceRefNo}};
  // A reference that is not found leaves its lookup without this setup, and the others are still
  // attached.
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, 110, nullptr, true, 4);
}

// The card number depends on the card's "Place", so that field should be filled before the call.
// Both numbers are only proposals that the user can overwrite in the window.
void TFormToMFCard::ProposeNumbers() {
  TMFCardRec& c = *FCard;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TMfSection* assets = SectionAssets();
  int number = IntOf(&c, "OfcNum");
  // The current number goes in as the starting value and is stored back only on success; otherwise
  // the card keeps what it had. Without an assets section the generator setting is 0.
  if (NextCardNumber(&q, number, 0, false, QString(), 0, OwnCouNo(), CurrentBudCode(), c.FieldByName(QStringLiteral("Place"))->GetAsString(),
                     assets ? assets->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0))
    c.FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(number);
  // A result of 0 means there is no proposal, and the inventory number is left alone.
  if (const int inv = NextInventoryNumber(&q, OwnCouNo())) c.FieldByName(QStringLiteral("InvNum"))->SetAsString(QString::number(inv));
}

bool TFormToMFCard::Ask() {
  TToAssetsChoice& r = Remembered();
  EOfcNumStep->setValue(r.OfcNumStep);
  EInvNumStep->setValue(r.InvNumStep);
  EFullWear->setChecked(r.FullWear);
  SetModeAndRecord(actChange, FCard.get());
  // A cancel returns before anything is remembered, so the next window opens with the last
  // accepted steps and full-wear choice.
  if (ShowModal() != mrOk) return false;
  r.OfcNumStep = EOfcNumStep->value();
  r.InvNumStep = EInvNumStep->value();
  r.FullWear = EFullWear->isChecked();
  // Full wear overrides the "Начислять" choice, even when the user picked "Да".
  if (r.FullWear) FCard->FieldByName(QStringLiteral("FlgNoCalc"))->SetAsInteger(1);
  return true;
}

// The editors are marked as required only while a check is running. The balance account is needed
// in every check, the depreciation code and start only without full wear.
void TFormToMFCard::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // Fully worn cards are not depreciated: no code and no start needed.
  const bool charged = Active && !EFullWear->isChecked();
  EAmrCode->Required = charged;
  EAmrMY->Required = charged;
  EAccount->Required = Active;
}

bool TFormToMFCard::CheckBeforeSave() {
  SetChecking(true);
  // The result is held back so that the required marks are dropped again whether the check passes
  // or not.
  const bool ok = TChildFormAvto::CheckBeforeSave();
  SetChecking(false);
  return ok;
}

void TFormToMFCard::EAmrCodeBeforeDropDown() {
  QWidget* name = EAmrCode->DisplayControl();
  const int right = name ? name->geometry().right() : EAmrCode->geometry().right();
  // The list is twice as wide as the code and its name together. Both widgets share one parent, so
  // their coordinates compare directly: a left edge of 200 and a right edge of 519 give 638.
  // Without a name label the code's own right edge is used.
  EAmrCode->DropDownWidth = 2 * (right - EAmrCode->geometry().left());
}

void TFormToMFCard::EAmrCodeUpdateRecord() {
  TFldsRec* rec = Record;
  if (!rec) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT AmrGroup FROM MfAmrShifr WHERE Id=") + SqlIntLiteral(IntOf(rec, "AmrCode"))});
  // A failed query leaves the group as it was, while a code without a row or without a group
  // clears it below, so the group of the previous code does not linger.
  if (!TryRunQuery(&q, true)) return;
  TFldRec* group = rec->FieldByName(QStringLiteral("AmrGroup"));
  if (q.IsEmpty() || q.Fields(0)->IsNull()) group->Clear();
  else group->SetAsInteger(q.Fields(0)->AsInteger());
  q.Close();
  eAmrGroup->ShowFieldValue();
}

void TFormToMFCard::eAmrMonthUpdateRecord() {
  TFldsRec* rec = Record;
  if (!rec) return;
  const int months = IntOf(rec, "AmrMonth");
  // The yearly norm in percent is 12 months times 100 divided by the term: 60 months give 20, and
  // 84 give 14.29. A term of 0 gives 0 instead of a division by zero. Editing the norm does not
  // change the term.
  rec->FieldByName(QStringLiteral("AmrNormCur"))->SetAsFloat(months == 0 ? 0.0 : RoundToDecimals(2, false, 1200.0 / months));
  eAmrNormCur->ShowFieldValue();
}

// ---- the cards of one document ----

bool CreateAssetCardsFromDoc(TMFCardRec* Card, int KeyDoc, const TToAssetsChoice& Choice) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The statements carry their values as literals, and a colon inside an asset name or comment
  // must not be taken for a parameter.
  q.SetParamCheck(false);
  const QString key = SqlIntLiteral(KeyDoc);
  RunQueryLines(&q, true, {QStringLiteral("SELECT RspSrc, NumReg, DateReg FROM StorDoc WHERE KeyDoc=") + key});
  // A document that does not exist ends the call without a message and before the card is touched.
  if (q.IsEmpty()) {
    q.Close();
    return false;
  }
  TMFCardRec& c = *Card;
  const auto field = [&c](const char* Name) { return c.FieldByName(QLatin1String(Name)); };
  // The employee and the comment come from the document, so they are the same on all of its cards.
  field("EmpCode")->SetAsInteger(q.Fields(0)->AsInteger());
  field("Comm")->SetAsString(QStringLiteral("Док.STOR № ") + q.Fields(1)->AsString().trimmed() + QStringLiteral(" от ") +
                             DateToStrDmy(q.Fields(2)->AsDateTime()));
  q.Close();
  // The loop below advances both numbers in the caller's card, so the starting values are kept for
  // the failure path.
  const int ofcBefore = field("OfcNum")->IsNull() ? 0 : field("OfcNum")->GetAsInteger();
  const QString invBefore = field("InvNum")->GetAsString();
  struct TLine {
    int Key, BudCode, Nom;
    double Cnt;
    double Cost;
    QString Name;
  };
  try {
    RunInTransaction(&q, [&] {
      // The document row is held until the cards and their links are in, so that a second
      // transfer waits and then sees them.
      RunQueryLines(&q, true, {QStringLiteral("SELECT KeyDoc FROM StorDoc WHERE KeyDoc=") + key + QStringLiteral(" FOR UPDATE")});
      q.Close();
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT 1 FROM TblToTbl t JOIN StorLsn l ON l.KeyLsn=t.SrcID WHERE t.SrcTbl='storlsn' AND t.DstTbl='mfcard' AND l.DocCode=") +
                     key + QStringLiteral(" LIMIT 1")});
      // One link from any line of the document is enough to refuse it. A run that inserted no card
      // leaves no link and so does not block a later one.
      const bool done = !q.IsEmpty();
      q.Close();
      // Throwing leaves the transaction, and the handler below shows this text to the user.
      if (done) throw EAmbError(QStringLiteral("Документ уже передан в основные средства."));
      // The lines are read in full first, because the inserts reuse the same query object and
      // would end an open result.
      std::vector<TLine> lines;
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT l.KeyLsn, l.BudCode, l.NomSrc, l.Cnt, l.CostDst, left(n.name, 60) FROM StorLsn l "
                                    "LEFT JOIN Nomenclature n ON n.keyNom=l.NomSrc WHERE l.DocCode=") +
                     key + QStringLiteral(" ORDER BY l.KeyLsn")});
      for (q.First(); !q.Eof(); q.Next())
        lines.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger(), q.Fields(3)->AsFloat(),
                         q.Fields(4)->AsFloat(), q.Fields(5)->AsString()});
      q.Close();
      const QString plan = CurrentPlanId();
      for (const TLine& l : lines) {
        // A fractional quantity is no number of units.
        if (!FloatsNear(1e-10, l.Cnt, std::round(l.Cnt))) continue;
        // The fraction is dropped, not rounded: 1250.75 becomes 1250. Full wear uses the same
        // truncated value, so cost less loss is exactly 0.
        const double cost = std::trunc(l.Cost);
        // These fields are set again for each line; the fields not listed here keep the window's
        // values and are repeated on every card.
        field("OfcKey")->SetAsInteger(0);
        field("BudCode")->SetAsInteger(l.BudCode);
        field("Plan_Id")->SetAsString(plan);
        field("CodeNom")->SetAsInteger(l.Nom);
        field("Name")->SetAsString(l.Name);
        field("Cost")->SetAsFloat(cost);
        field("BegLoss")->SetAsFloat(0);
        field("Loss")->SetAsFloat(Choice.FullWear ? cost : 0.0);
        // One card is inserted per unit, so a quantity of 3 makes three rows. A zero or negative
        // quantity makes none.
        for (long n = std::lround(l.Cnt); n > 0; --n) {
          QStringList names, values;
          for (TFldRec* f : c.Fields()) {
            // The key is left out because the database supplies it and hands it back through
            // RETURNING. Fields that are calculated or marked as not written are left out too, and
            // nulls are written explicitly.
            if (f->Calculated() || f->NotWritten() || f->FieldName().compare(QLatin1String("i_key"), Qt::CaseInsensitive) == 0) continue;
            names << f->FieldName();
            values << (f->IsNull() ? QStringLiteral("NULL") : SqlVarLiteral(f->Value()));
          }
          RunQueryLines(&q, true,
                        {QStringLiteral("INSERT INTO MFCard(") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                         values.join(QLatin1Char(',')) + QStringLiteral(") RETURNING i_key")});
          // The new key has to be read before the query is closed and reused for the link row.
          const int card = q.Fields(0)->AsInteger();
          q.Close();
          RunQueryLines(&q, false,
                        {QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('storlsn',") + SqlIntLiteral(l.Key) +
                         QStringLiteral(",'mfcard',") + SqlIntLiteral(card) + QStringLiteral(")")});
          // The numbers move on after each insert and carry over from line to line: a start of 100
          // with step 5 and three units gives 100, 105 and 110 and leaves 115 in the card.
          field("OfcNum")->SetAsInteger(IntOf(&c, "OfcNum") + Choice.OfcNumStep);
          // The inventory number is text, so it is parsed, advanced and written back as plain
          // digits: "00100" with step 1 is followed by "101". The first card keeps the text as
          // typed.
          field("InvNum")->SetAsString(QString::number(field("InvNum")->GetAsString().trimmed().toLongLong() + Choice.InvNumStep));
        }
      }
    });
  } catch (const EAmbError& e) {
    // None of the document's cards were kept: neither are their numbers.
    field("OfcNum")->SetAsInteger(ofcBefore);
    field("InvNum")->SetAsString(invBefore);
    ShowMessage(e.Message());
    return false;
  }
  // On success the card keeps the advanced numbers, one step past the last card inserted.
  return true;
}
