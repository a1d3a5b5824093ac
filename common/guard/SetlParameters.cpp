#include "SetlParameters.h"

#include "AgrRights.h"
#include "EditSqlStrings.h"
#include "SqlTStrings.h"

#include <memory>

namespace {

const QString kTable = QStringLiteral("AgrParStr");
const QString kExtCodeName = QStringLiteral("\"Услуги по охране\" - Расширенный номенкл. код");
const QString kIncomeCodeName = QStringLiteral("Код дохода в назначении платежа");
const QString kIncomeSourceName = QStringLiteral("Источник дохода в назначении платежа");

std::unique_ptr<TSqlTStrings>& ListParams() {
  static std::unique_ptr<TSqlTStrings> s;
  return s;
}
std::unique_ptr<TSqlTStrings>& DocParams() {
  static std::unique_ptr<TSqlTStrings> s;
  return s;
}
std::unique_ptr<TSqlStrAndInt>& StrParams() {
  static std::unique_ptr<TSqlStrAndInt> s;
  return s;
}
TPltTrebPorAddPP& Record() {
  static TPltTrebPorAddPP r;
  return r;
}

void AddMissing(TSqlTStrings& List, const QString& Name, const QString& Value) {
  for (int i = 0; i < List.Count(); ++i)
    if (List.Names(i).compare(Name, Qt::CaseInsensitive) == 0) return;
  List.SetValue(Name, Value);
}

bool CanEditLists() {
  TAgrRights* r = AgrRights();
  return r && r->SettingsAllowed(3);
}

}  // namespace

QStringList ListParamNames() {
  return {QStringLiteral("Обозначение перечня в договоре"),
          QStringLiteral("Обозначение корреспондента в перечне"),
          QStringLiteral("Компенсация за необоснованный вызов"),
          QStringLiteral("Обозначение сектора(1-ая колонка 2-ая строка)"),
          QStringLiteral("Обозначение вида(2-ая колонка)"),
          QStringLiteral("Расшифровка периода(3-я колонка 2-ая строка)"),
          QStringLiteral("Обозначение итоговой суммы"),
          QStringLiteral("Дополнительные сведения(Строка после итоговых сумм,перед подписями)"),
          QStringLiteral("Расшифровка суммы повременной(6-ая колонка)"),
          QStringLiteral("Расшифровка суммы по УУ(7-ая колонка)")};
}

bool InitSetlParameters() {
  if (!ListParams()) ListParams() = std::make_unique<TSqlTStrings>(kTable, kListParamsSection);
  if (!DocParams()) DocParams() = std::make_unique<TSqlTStrings>(kTable, kDocParamsSection);
  TSqlTStrings& list = *ListParams();
  TSqlTStrings& doc = *DocParams();
  const bool listOk = list.Load();
  for (const QString& name : ListParamNames()) AddMissing(list, name, QString());
  AddMissing(list, QStringLiteral("Обозначение отдела охраны в перечне"), QStringLiteral("Охрана"));

  const bool docOk = doc.Load();
  AddMissing(doc, kExtCodeName, QString());
  AddMissing(doc, kIncomeCodeName, QStringLiteral("18811301080017000130"));
  AddMissing(doc, kIncomeSourceName, QStringLiteral("18"));
  TPltTrebPorAddPP& r = Record();
  r.PayKind = doc.Values(QStringLiteral("Вид платежа"));
  r.AcceptTerm = doc.Values(QStringLiteral("Срок для акцепта"));
  r.DemandComment = doc.Values(QStringLiteral("Дополн. коммент. требования"));
  r.InvoiceComment = doc.Values(QStringLiteral("Комментарий счет-фактуры"));
  r.OperKind = doc.Values(QStringLiteral("Вид операции"));
  r.PayPurpose = doc.Values(QStringLiteral("Назначение платежа"));
  r.PayTerm = doc.Values(QStringLiteral("Срок платежа"));
  r.PayQueue = doc.Values(QStringLiteral("Очередность платежа"));
  r.BankCodeText = doc.Values(QStringLiteral("Код"));
  r.ReserveText = doc.Values(QStringLiteral("Резервное поле"));
  r.BossName = doc.Values(QStringLiteral("Рук. орг. (расшифр. в счет-фактуре)"));
  r.ChiefAccName = doc.Values(QStringLiteral("Гл. бухг. (расшифр. в счет-фактуре)"));
  r.ServiceExtCode = doc.Values(kExtCodeName);
  r.IncomeCode = doc.Values(kIncomeCodeName);
  r.IncomeSource = doc.Values(kIncomeSourceName);
  return listOk && docOk;
}

void DoneSetlParameters() {
  ListParams().reset();
  DocParams().reset();
}

TSqlTStrings* SetlListParams() { return ListParams().get(); }
TSqlTStrings* SetlDocParams() { return DocParams().get(); }
const TPltTrebPorAddPP& PltTrebPorAddPP() { return Record(); }

bool InitSqlStrAnd() {
  if (!StrParams()) StrParams() = std::make_unique<TSqlStrAndInt>(kTable, kStrParamsSection);
  return StrParams()->Load();
}

void DoneSqlStrAnd() { StrParams().reset(); }
TSqlStrAndInt* SqlStrAnd() { return StrParams().get(); }

bool EditSetlListParams() {
  if (!SetlListParams()) InitSetlParameters();
  return EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), SetlListParams(), QString(), CanEditLists(),
                        QStringLiteral("PerStr"));
}

bool EditSetlDocParams() {
  if (!SetlDocParams()) InitSetlParameters();
  const bool saved = EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), SetlDocParams(), QString(), CanEditLists(),
                                    QStringLiteral("DocStr"));
  if (saved) InitSetlParameters();
  return saved;
}

bool EditSqlStrAnd() {
  if (!SqlStrAnd()) InitSqlStrAnd();
  return EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), SqlStrAnd(), QString(), CanEditLists(),
                        QStringLiteral("ParStr"));
}
