#include "FormZakHdr.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormDataSet.h"
#include "GridBilByZak.h"
#include "GridZakDop.h"
#include "GridZakLst.h"
#include "OkdpRef.h"
#include "Ord273Ref.h"
#include "Prompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormClass ZakPlpPageClass;

std::function<bool(const QString& Address)> OpenZakAddress = [](const QString& Address) {
  return QDesktopServices::openUrl(QUrl(Address, QUrl::StrictMode));
};

QString ZakRegisterAddress(const QString& Base, const QString& Path, const QString& Number) {
  return Base + Path + QString::fromLatin1(QUrl::toPercentEncoding(Number));
}

QString ZakRegisterBase() {
  QString base = QStringLiteral("http://zakupki.gov.ru");
  if (TAmbSqlIniFile* store = SettingsStore())
    base = store->ReadString(QStringLiteral("boot"), QStringLiteral("ZakSite"), base).trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

namespace {

QStringList CodeChoices(std::initializer_list<const char*> Texts) {
  QStringList lines;
  int code = 0;
  for (const char* t : Texts) lines << QString::fromUtf8(t) + QLatin1Char(';') + QString::number(code++);
  return lines;
}

}  // namespace

TFormZakHdr::TFormZakHdr(QWidget* Parent) : TFormZakWindow(Parent, QStringLiteral("Закупка")) {
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  auto* top = new QWidget(PMain);
  auto* grid = new QGridLayout(top);
  grid->setContentsMargins(0, 0, 0, 0);
  auto add = [&](QWidget* Owner, QGridLayout* G, int& Row, int Col, auto* Editor, const QString& Caption,
                 const char* Name, const char* Field) {
    auto* label = new QLabel(Caption, Owner);
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    Editor->setMinimumWidth(110);
    G->addWidget(label, Row, Col * 3);
    G->addWidget(Editor, Row, Col * 3 + 1);
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(Editor)>, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(Owner);
      name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(160);
      Editor->SetDisplayControl(name);
      G->addWidget(name, Row, Col * 3 + 2);
    }
    ++Row;
    return Editor;
  };
  auto check = [&](QWidget* Owner, QGridLayout* G, int& Row, int Col, const QString& Caption, const char* Name,
                   const char* Field) {
    auto* e = new TFldCheckBox(Owner);
    e->setText(Caption);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    G->addWidget(e, Row++, Col * 3, 1, 3);
    return e;
  };
  int row = 0;
  ECost = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Цена закупки"), "ECost", "Cost");
  ESupCode = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Поставщик"), "ESupCode", "SupCode");
  EDateReg = add(top, grid, row, 0, new TDateEdit(top), QStringLiteral("Рег.дата"), "EDateReg", "DateReg");
  ENumReg = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Рег.№"), "ENumReg", "NumReg");
  ETypeCode = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("Тип закупки"), "ETypeCode", "TypeCode");
  EDateBeg = add(top, grid, row, 0, new TDateEdit(top), QStringLiteral("Срок действия с"), "EDateBeg", "DateBeg");
  EDateEnd = add(top, grid, row, 0, new TDateEdit(top), QStringLiteral("по"), "EDateEnd", "DateEnd");
  ESrcFin = add(top, grid, row, 0, new TFldComboBox(top), QStringLiteral("Ист.фин."), "ESrcFin", "SrcFin");
  ECOSGU = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("КОСГУ"), "ECOSGU", "COSGU");
  EComm = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Предмет закупки"), "EComm", "Comm");
  row = 0;
  EOKDP = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("ОКДП"), "EOKDP", "OKDP");
  EOrd = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Приказ"), "EOrd", "Ord");
  ESupFIO = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Контактное лицо"), "ESupFIO", "SupFIO");
  ESupPhone = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Телефон"), "ESupPhone", "SupPhone");
  EStatus = add(top, grid, row, 1, new TFldComboBox(top), QStringLiteral("Статус"), "EStatus", "Status");
  EQ = add(top, grid, row, 1, new TFldComboBox(top), QStringLiteral("Квартал"), "EQ", "Q");
  ECbc = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("КБК "), "ECbc", "Cbc");
  EOKPD = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("ОКПД"), "EOKPD", "OKPD");
  EInCash = check(top, grid, row, 1, QStringLiteral("Оплата через кассу"), "EInCash", "InCash");
  EForGuard = check(top, grid, row, 1, QStringLiteral("Для обеспечения обороны страны"), "EForGuard", "ForGuard");
  EReg = add(top, grid, row, 1, new TAmbFldLookup(top), QStringLiteral("ЦОУ"), "EReg", "Reg");
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);
  v->addWidget(top);

  ESupCode->SetSysNo(1);
  ETypeCode->SetSysNo(3500);
  ECOSGU->SetSysNo(306);
  ETypeCode->Required = true;
  QStringList src;
  FillSrcFinList(src);
  ESrcFin->SetIsNumeric(true);
  ESrcFin->SetChoiceList(src);
  EStatus->SetIsNumeric(true);
  EStatus->SetChoiceList(CodeChoices({"сформирован", "выставлен", "выполнен"}));
  EQ->SetIsNumeric(true);
  EQ->SetChoiceList({QStringLiteral("1;1"), QStringLiteral("2;2"), QStringLiteral("3;3"), QStringLiteral("4;4"),
                     QStringLiteral(" ;0")});
  EOKDP->setMaxLength(7);
  EOKPD->setMaxLength(12);
  for (TFldEdit* e : {EOKDP, EOrd, EOKPD, ECbc}) e->SetButtonEditStyle(AmbBESCustom);
  EOKDP->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOKDPButtonClick(); }); };
  EOrd->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOrdButtonClick(); }); };
  EOKPD->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOKPDButtonClick(); }); };
  ECbc->OnButtonClick = [this](QObject*) { RunGuarded([this] { ECbcButtonClick(); }); };
  EOKDP->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EOKDPUpdateRecord(); };
  ESupCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESupCodeUpdateRecord(); };
  EDateBeg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateBegUpdateRecord(); };
  ECbc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { MarkPlpRefresh(); };
  ECOSGU->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { MarkPlpRefresh(); };

  Pages = new TAmbPageControl(PMain);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgLst = Pages->AddPage(QStringLiteral("Спецификация"), QStringLiteral("PgLst"));
  PgChr = Pages->AddPage(QStringLiteral("Характеристики"), QStringLiteral("PgChr"));
  PgDop = Pages->AddPage(QStringLiteral("Доп.соглашения"), QStringLiteral("PgDop"));
  PgBil = Pages->AddPage(QStringLiteral("СФ"), QStringLiteral("PgBil"));
  PgPlp = Pages->AddPage(QStringLiteral("Платежные поручения"), QStringLiteral("PgPlp"));
  auto* cg = new QGridLayout(PgChr);
  int crow = 0;
  ENotNum = add(PgChr, cg, crow, 0, new TFldEdit(PgChr), QStringLiteral("№ извещения"), "ENotNum", "NotNum");
  EDatePlc = add(PgChr, cg, crow, 0, new TDateEdit(PgChr), QStringLiteral("Дата размещения"), "EDatePlc", "DatePlc");
  ECntZhalob = add(PgChr, cg, crow, 0, new TFldEdit(PgChr), QStringLiteral("Кол-во поданных жалоб"), "ECntZhalob", "CntZhalob");
  ESMP = check(PgChr, cg, crow, 0, QStringLiteral("Для субъектов малого предпринимательства"), "ESMP", "SMP");
  EReeNum = add(PgChr, cg, crow, 0, new TFldEdit(PgChr), QStringLiteral("№ реестровой записи"), "EReeNum", "ReeNum");
  EBegMaxSum = add(PgChr, cg, crow, 0, new TFldEdit(PgChr), QStringLiteral("Начальная максимальная цена закупки"),
                   "EBegMaxSum", "BegMaxSum");
  EZatrSum = add(PgChr, cg, crow, 0, new TFldEdit(PgChr), QStringLiteral("Собственные затраты на проведение"), "EZatrSum",
                 "ZatrSum");
  ESovmTorg = add(PgChr, cg, crow, 0, new TFldComboBox(PgChr), QStringLiteral("Совместные торги"), "ESovmTorg", "SovmTorg");
  ESovmTorg->SetIsNumeric(true);
  ESovmTorg->SetChoiceList(CodeChoices({"нет", "организатор", "заказчик-участник"}));
  cg->setColumnStretch(2, 1);
  cg->setRowStretch(crow, 1);
  for (TFldEdit* e : {ENotNum, EReeNum}) {
    e->SetButtonEditStyle(AmbBESCustom);
    e->SetButtonImage(74);
  }
  ENotNum->OnButtonClick = [this](QObject*) { RunGuarded([this] { ENotNumButtonClick(); }); };
  EReeNum->OnButtonClick = [this](QObject*) { RunGuarded([this] { EReeNumButtonClick(); }); };
  Pages->setTabVisible(Pages->indexOf(PgPlp), bool(ZakPlpPageClass));
  Pages->setCurrentWidget(ZakPlpPageClass ? PgPlp : PgChr);
  v->addWidget(Pages, 1);
  AddControl(PMain, 1);
  SetPageControl(Pages);
  resize(900, 560);
}

void TFormZakHdr::SetRecord(TFldsRec* Rec) {
  OfferCentres(EReg, Rec);
  TFormZakWindow::SetRecord(Rec);
  const TFldRec* okdp = Rec ? Rec->FindField(QStringLiteral("OKDP")) : nullptr;
  const TFldRec* sup = Rec ? Rec->FindField(QStringLiteral("SupCode")) : nullptr;
  FSeenOkdp = okdp ? okdp->GetAsString() : QString();
  FSeenSup = sup ? sup->GetAsString() : QString();
}

TFormClass TFormZakHdr::GetPageFormClass(int Index) {
  QWidget* page = Pages->widget(Index);
  if (page == PgLst) return TFormClass::Of<TGridZakLstZak>();
  if (page == PgDop) return TFormClass::Of<TGridZakDop>();
  if (page == PgBil) return TFormClass::Of<TGridBilByZak>();
  if (page == PgPlp) return ZakPlpPageClass;
  return {};
}

bool TFormZakHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TFormZakWindow::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Pages->widget(Index) == PgPlp) Result = MakeActionSet({actView});
  return editing;
}

void TFormZakHdr::InitPageForm(TAmbForm* Form, int Index) {
  TFormZakWindow::InitPageForm(Form, Index);
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->MasterWindow = this;
}

void TFormZakHdr::SetChecking(bool Active) { ETypeCode->Required = Active || ETypeCode->Required; }

bool TFormZakHdr::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* type = rec ? rec->FindField(QStringLiteral("TypeCode")) : nullptr;
  if (type && (type->Value().IsNull() || type->Value().IsEmpty() || type->Value().ToInt() == 0)) {
    ShowMessage(QStringLiteral("Не заполнено поле \"Тип закупки\""));
    ETypeCode->setFocus();
    return false;
  }
  return TFormZakWindow::ValidateRecord();
}

void TFormZakHdr::EOKDPButtonClick() {
  QString code;
  if (!ChooseOkdpCode(EOKDP->text().trimmed(), EOrd->text(), code)) return;
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKDP")) : nullptr) f->SetAsString(code);
  EOKDP->setText(code);
  SetOrderOfOkdp();
}

void TFormZakHdr::EOKDPUpdateRecord() {
  TFldRec* ord = GetRecord() ? GetRecord()->FindField(QStringLiteral("Ord")) : nullptr;
  const TFldRec* okdp = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKDP")) : nullptr;
  if (!ord || !okdp) return;
  if (okdp->GetAsString() != FSeenOkdp) SetOrderOfOkdp();
}

void TFormZakHdr::SetOrderOfOkdp() {
  TFldRec* ord = GetRecord() ? GetRecord()->FindField(QStringLiteral("Ord")) : nullptr;
  const TFldRec* okdp = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKDP")) : nullptr;
  if (!ord || !okdp) return;
  FSeenOkdp = okdp->GetAsString();
  const int order = OkdpOrderOfCode(nullptr, okdp->GetAsString());
  ord->SetAsInteger(order);
  EOrd->setText(order ? QString::number(order) : QString());
}

void TFormZakHdr::EOrdButtonClick() {
  const TFldRec* chosen = ChooseOrd273(EOrd->text().trimmed());
  if (!chosen) return;
  const int order = chosen->GetAsInteger();
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("Ord")) : nullptr) f->SetAsInteger(order);
  EOrd->setText(QString::number(order));
}

void TFormZakHdr::EOKPDButtonClick() {
  QString code;
  if (!ChooseClassifierCode(OkpdRef(), EOKPD->text().trimmed(), code)) return;
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKPD")) : nullptr) f->SetAsString(code);
  EOKPD->setText(code);
}

void TFormZakHdr::ESupCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* sup = rec ? rec->FindField(QStringLiteral("SupCode")) : nullptr;
  TFldRec* phone = rec ? rec->FindField(QStringLiteral("SupPhone")) : nullptr;
  TCustomRef* firms = ESupCode->Ref();
  if (!sup || !phone || sup->GetAsString() == FSeenSup) return;
  FSeenSup = sup->GetAsString();
  if (!firms || sup->Value().IsNull() || sup->GetAsInteger() == 0) return;
  TTableRec* firm = firms->Record();
  firm->ClearValues();
  firm->FindField(firms->FieldName(RefRoleCode))->SetValue(sup->Value());
  if (!firm->Read()) return;
  if (const TFldRec* p = firm->FindField(QStringLiteral("Phone"))) {
    phone->SetAsString(p->GetAsString());
    ESupPhone->setText(p->GetAsString());
  }
}

void TFormZakHdr::EDateBegUpdateRecord() {
  QuarterFromStart(EDateBeg, EQ);
}

void TFormZakHdr::ENotNumButtonClick() {
  OpenZakAddress(ZakRegisterAddress(ZakRegisterBase(), QStringLiteral("/pgz/public/action/search/quick/run?currentSearchString="),
                                    ENotNum->text()));
}

void TFormZakHdr::EReeNumButtonClick() {
  OpenZakAddress(ZakRegisterAddress(ZakRegisterBase(),
                                    QStringLiteral("/pgz/public/action/contracts/search/simple/run?registerNumber="),
                                    EReeNum->text()));
}

void TFormZakHdr::ECbcButtonClick() {
  if (SelectCbcForEdit(ECbc, true)) MarkPlpRefresh();
}

void TFormZakHdr::MarkPlpRefresh() {
  if (ZakPlpPageClass) SetPageRefreshNeeded(Pages->indexOf(PgPlp), true);
}

void TFormZakHdr::MarkItemLinesRefresh() { SetPageRefreshNeeded(Pages->indexOf(PgLst), true); }
