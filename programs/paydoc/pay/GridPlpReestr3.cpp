#include "GridPlpReestr3.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "MoneyWords.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TempTableBuild.h"


namespace {

QString Table() { return TempTableName(QStringLiteral("#PlpReestr3")); }

TprLabel* Label(QWidget* Band, const char* Name, const QString& Caption, int X, int Y, int W, int H,
                TAlignment Align = taLeftJustify) {
  auto* l = new TprLabel(Band, Caption);
  if (Name) l->setObjectName(QLatin1String(Name));
  l->SetAutoSize(false);
  l->SetAlignment(Align);
  l->setGeometry(X, Y, W, H);
  return l;
}

}  // namespace

// ==== TPrnGridStruct_ ====

void TPrnGridStruct_::Print() {
  Total = Currency();
  TDataSet* data = Grid && Grid->GetDataSource() ? Grid->GetDataSource()->DataSet() : nullptr;
  TField* sum = data ? data->FindField(QStringLiteral("SumDoc")) : nullptr;
  if (!sum) {
    TPrnGridStruct::Print();
    return;
  }
  // Only the paper shows the payment-order notation; the screen keeps its money format.
  const auto saved = sum->OnGetText;
  sum->OnGetText = [](TField& F, QString& Text, bool) {
    Text = F.IsNull() ? QString() : PaySumText(QLatin1Char('-'), QStringLiteral("-00"), F.AsCurrency());
  };
  const auto restore = [&] {
    sum->OnGetText = saved;
    qDeleteAll(FTotalLabels);
    FTotalLabels.clear();
  };
  try {
    TPrnGridStruct::Print();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TPrnGridStruct_::BuildPage(int GroupIndex) {
  Total = Currency();
  TPrnGridStruct::BuildPage(GroupIndex);
}

void TPrnGridStruct_::SetupDataLabel(TPrCustomLabel* Label) {
  auto* text = dynamic_cast<TprDBText*>(Label);
  if (!text || !Form || text->parentWidget() != Form->DetailPP) return;
  // The totals row heads the footer: the window's designed one when it has it.
  auto* total = new TprLabel(FooterPanel ? FooterPanel : Form->FooterPP);
  if (FooterPanel) FTotalLabels << total;
  total->SetAutoSize(false);
  total->SetAlignment(text->Alignment());
  total->SetWordWrap(text->WordWrap());
  total->SetFrameType(text->FrameType());
  total->SetLayout(text->Layout());
  total->SetByWord(text->ByWord());
  total->setFont(text->font());
  total->setGeometry(text->x(), 0, text->width(), text->height());
  const QString field = text->DataField();
  if (field.compare(QLatin1String("SumDoc"), Qt::CaseInsensitive) == 0) {
    text->SetHMargin(12);
    total->SetHMargin(12);
    text->OnBeforePrint = [this](TPrCustomLabel& L) {
      if (TField* f = static_cast<TprDBText&>(L).Field(); f && !f->IsNull()) Total += f->AsCurrency();
    };
    total->OnBeforePrint = [this](TPrCustomLabel& L) {
      static_cast<TprLabel&>(L).SetCaption(PaySumText(QLatin1Char('-'), QStringLiteral("="), Total));
    };
  } else if (field.compare(QLatin1String("DateReg"), Qt::CaseInsensitive) == 0) {
    text->SetAlignment(taCenter);
    total->SetCaption(QStringLiteral("ИТОГО"));
    total->SetHMargin(12);
  } else {
    text->SetHMargin(12);
  }
}

// ==== TGridPlpReestr3 ====

TGridPlpReestr3::TGridPlpReestr3(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridPlpReestr3"));
  FCaption = QStringLiteral("Реестр платежных поручений");
  setWindowTitle(FCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("KeyPlp");
  DefaultOrder = QStringLiteral("numdoc,datereg");
  SetAutoSave(true);
  SetStoreColumns(true);
  AskFilter = true;
  KeepAskFilter = false;
  // The base made its parameters before this class existed: ours are the defaults of the stored ones.
  ApplyPrintDefaults();
  LoadPrintParms();
  PrintStructClass = [](TGridCustomDataSet* W) -> TPrnGridStruct* { return new TPrnGridStruct_(W); };

  TDBFlt* flt = EnsureDBFlt(this);
  FltDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QString(), QString(),
                                                        QStringLiteral("Дата"), QStringLiteral("FltDate"), FltFieldCount(flt, nullptr)));
  FltDate->ToSQL = false;
  FltDate->SetValue(TDateTime::Today().Value());
  FltDate->SetIsOn(true);
  FltAcc = AddBrsFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAcc"), QString());
  if (FltAcc) {
    FltAcc->ToSQL = false;
    TVirtualArm* arm = CurrentVirtualArm();
    if (auto* bank = arm ? dynamic_cast<TBnkSection*>(arm->SectionByName(QStringLiteral("BANK"))) : nullptr) {
      const Variant v = bank->CurrentAccountValue();
      if (!v.IsNull() && !v.ToString().isEmpty()) {
        TBrsRefClass* ref = BrsRef();
        if (ref && ref->KeyedByAccount()) FltAcc->SetValueByShifr(v.ToString());
        else FltAcc->SetValue(v);
      }
    }
  }

  // The title: organisation over two lines, account and date.
  TitlePP->resize(TitlePP->width(), 110);
  LMOShifr = Label(TitlePP, "LMOShifr", QStringLiteral("Реестр заявок на кассовый расход"), 0, 4, 640, 20, taCenter);
  LFirm0 = Label(TitlePP, "LFirm0", QString(), 0, 28, 640, 18, taCenter);
  LFirm1 = Label(TitlePP, "LFirm1", QString(), 0, 46, 640, 18, taCenter);
  Label(TitlePP, nullptr, QStringLiteral("Номер лицевого счета"), 0, 68, 170, 18);
  LNoAccount = Label(TitlePP, "LNoAccount", QString(), 172, 68, 300, 18);
  LDate = Label(TitlePP, "LDate", QString(), 0, 88, 640, 18, taCenter);
  // The signatures the treasury expects under the register.
  FooterPP->resize(FooterPP->width(), 160);
  const char* const signatures[] = {"М.П.", "Главный бухгалтер", "Руководитель организации", "Специалист отдела расходов",
                                    "Оператор"};
  int y = 36;
  for (const char* s : signatures) {
    Label(FooterPP, nullptr, QString::fromUtf8(s), 0, y, 220, 18);
    Label(FooterPP, nullptr, QString(), 230, y, 250, 18)->SetFrameType(AmbFrBottom);
    y += 24;
  }
  resize(700, 500);
}

TDateTime TGridPlpReestr3::ChosenDate() const {
  return FltDate && FltDate->GetIsOn() ? TDateTime::FromDate(TDateTime(FltDate->MinValue()).ToDate()) : TDateTime();
}

void TGridPlpReestr3::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  DropTableQuiet(&q, Table());
  RunQueryLines(&q, false, {QStringLiteral("CREATE TEMP TABLE ") + Table() + QStringLiteral("("), QStringLiteral("KeyPlp INT NULL,"),
                            QStringLiteral("DateReg TIMESTAMP(0) NULL,"), QStringLiteral("NumDoc INT NULL,"),
                            QStringLiteral("SumDoc NUMERIC(19,4) NULL"), QStringLiteral(")")});
  RunQueryLines(&q, false, {QStringLiteral("INSERT INTO ") + Table() + QStringLiteral("("), QStringLiteral("KeyPlp,DateReg,NumDoc,SumDoc"),
                            QStringLiteral(") SELECT"), QStringLiteral("Plp.KeyPlp,Plp.DateReg,Plp.NumDoc,Plp.SumDoc"),
                            QStringLiteral("FROM plp Plp"),
                            QStringLiteral("WHERE Plp.DateReg>=") + SqlDateLiteral(ChosenDate()) + QStringLiteral(" AND Plp.DateReg<") +
                                SqlDateLiteral(ChosenDate().AddDays(1))});
  TGridPrint::PrepareQuery();
}

void TGridPlpReestr3::BuildQuery() {
  TGridPrint::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("KeyPlp,DateReg,NumDoc,SumDoc,'' Comm"),
                         QStringLiteral("FROM ") + Table(), order});
}

void TGridPlpReestr3::Reopen() {
  // The table lives for one opening: the grid has read its rows by then.
  RunDroppingTable(qSelect->DatabaseName(), Table(), [this] { TGridPrint::Reopen(); });
}

void TGridPlpReestr3::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  List << QStringLiteral("№ заявки;NumDoc;15") << QStringLiteral("Дата заявки;DateReg;17") << QStringLiteral("Сумма (руб.);SumDoc;14")
       << QStringLiteral("Отметка казначейства;Comm;30");
}

void TGridPlpReestr3::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("NumDoc")) : nullptr)
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) { Text = DataSet->IsEmpty() ? QString() : F.AsString(); };
}

void TGridPlpReestr3::AfterReopen() {
  TGridPrint::AfterReopen();
  setWindowTitle(FCaption + QStringLiteral(" на ") + DateToStrDmy(ChosenDate()));
}

TCustomGridPrintParms* TGridPlpReestr3::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  ApplyPrintDefaults(parms);
  return parms;
}

void TGridPlpReestr3::ApplyPrintDefaults(TCustomGridPrintParms* Parms) {
  if (auto* p = dynamic_cast<TGridPrintParms*>(Parms ? Parms : PrintParms)) {
    p->Totals.Enabled = true;
    p->Totals.Text.clear();
    p->Orientation = 0;
  }
}

void TGridPlpReestr3::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  QString name;
  if (TCustomRef* ref = FirmRef())
    if (ref->ReadByCode(Variant(CurrentFirmCode()))) name = ref->GetFieldValue(RefRoleName).ToString().trimmed();
  SplitTextToLabels({LFirm0, LFirm1}, name);
  QString shifr, rest;
  if (FltAcc && FltAcc->GetIsOn()) FltAcc->SplitDisplayText(FltAcc->GetValueText(0), shifr, rest);
  LNoAccount->SetCaption(shifr);
  LDate->SetCaption(DateTextGuillemets(ChosenDate()));
}
