/*
 * Keeps three named parameter lists from one database table in memory, together with the
 * payment-text record, the turnover defaults and the zero threshold. InitSetlParameters loads two
 * lists, adds missing names with defaults, copies payment texts into the record and reads the
 * threshold from the settings store; InitSqlStrAnd loads the third list on its own. The state sits
 * in statics behind accessors, so a list accessor gives null before its Init call and after its
 * Done call. The editors run the Init call themselves when their list is not there yet.
 */
#include "SetlParameters.h"

#include "AgrRights.h"
#include "AmbSqlIniFile.h"
#include "EditSqlStrings.h"
#include "SqlTStrings.h"

#include <memory>

namespace {

const QString kTable = QStringLiteral("AgrParStr");
// These names are search keys as well as captions: with a changed wording the stored entry is no
// longer found, and the default is added beside it.
const QString kExtCodeName = QStringLiteral("\"Услуги по охране\" - Расширенный номенкл. код");
const QString kIncomeCodeName = QStringLiteral("Код дохода в назначении платежа");
const QString kIncomeSourceName = QStringLiteral("Источник дохода в назначении платежа");
const QString kBranchName = QStringLiteral("Филиал в назначении платежа");
const QString kZeroSection = QStringLiteral("Параметры ведомостей");
const QString kZeroKey = QStringLiteral("Нуль");
const QString kZeroDefault = QStringLiteral("0.5");
// Also what StatementZero returns until the store has been read; the same 0.5 stands in
// kZeroDefault and in ReadStatementZero, so change them together.
double GZero = 0.5;

// Returns the pointer by reference so that Init can fill it and Done can reset it.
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
// Unlike the lists, the record is not freed: its texts outlive DoneSetlParameters.
TPltTrebPorAddPP& Record() {
  static TPltTrebPorAddPP r;
  return r;
}

// Index of the first entry whose name matches without regard to case, or -1.
int FindName(TSqlTStrings& List, const QString& Name) {
  for (int i = 0; i < List.Count(); ++i)
    if (List.Names(i).compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString InstallationIncomeCode() {
  TAmbSqlIniFile* store = SettingsStore();
  return store ? store->ReadString(kIncomeCodeSection, kIncomeCodeKey, QString()).trimmed() : QString();
}

// An entry already there keeps its value, even an empty one.
void AddMissing(TSqlTStrings& List, const QString& Name, const QString& Value) {
  if (FindName(List, Name) < 0) List.SetValue(Name, Value);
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

void SetOborotDefaults(const QDate& Today) {
  // Days 1 to 27 give the previous month, later days the current one: 15.03.2024 goes back to
  // 17.02.2024, so the period is 01.02 to 29.02; 28.03 goes back to 01.03. In January the year
  // steps back too.
  const QDate d = Today.addDays(-27);
  TOborotParms& p = OborotParms();
  p.MinMonth = p.MaxMonth = d.month();
  p.MinYear = p.MaxYear = d.year();
  p.Text1.clear();
  p.Text2.clear();
  p.DateBeg = TDateTime::EncodeDate(d.year(), d.month(), 1);
  p.DateEnd = TDateTime::EncodeDate(d.year(), d.month(), d.daysInMonth());
  p.Number = 0;
  p.CurDate = TDateTime::FromDate(Today);
  p.Flag = 1;
}

TOborotParms& OborotParms() {
  static TOborotParms p;
  return p;
}

double ReadStatementZero() {
  if (!SettingsStore()) OpenSettingsStore();
  TAmbSqlIniFile* store = SettingsStore();
  // Reset first, so that a missing store or an unreadable text gives the default and not the
  // number of an earlier read.
  GZero = 0.5;
  if (!store) return GZero;
  QString text = store->ReadString(kZeroSection, kZeroKey, kZeroDefault).trimmed();
  bool ok = false;
  const double v = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok)
    GZero = v;
  else
    store->WriteString(kZeroSection, kZeroKey, kZeroDefault);
  return GZero;
}

double StatementZero() { return GZero; }

bool InitSetlParameters() {
  SetOborotDefaults(QDate::currentDate());
  // Made once but loaded on every call, so pointers handed out earlier stay valid when the lists
  // are read again.
  if (!ListParams()) ListParams() = std::make_unique<TSqlTStrings>(kTable, kListParamsSection);
  if (!DocParams()) DocParams() = std::make_unique<TSqlTStrings>(kTable, kDocParamsSection);
  TSqlTStrings& list = *ListParams();
  TSqlTStrings& doc = *DocParams();
  // A failed load does not stop the work: defaults and record are still filled, and the failure
  // shows in the result.
  const bool listOk = list.Load();
  for (const QString& name : ListParamNames()) AddMissing(list, name, QString());
  AddMissing(list, QStringLiteral("Обозначение отдела охраны в перечне"), QStringLiteral("Охрана"));

  const bool docOk = doc.Load();
  AddMissing(doc, kExtCodeName, QString());
  const int branch = FindName(doc, kBranchName);
  // Here an empty value is replaced as well, which AddMissing would not do.
  if (branch < 0 || doc.ValueAt(branch).isEmpty()) doc.SetValue(kBranchName, QStringLiteral("Филиал"));
  AddMissing(doc, kIncomeCodeName, InstallationIncomeCode());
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
  r.Branch = doc.Values(kBranchName);
  ReadStatementZero();
  return listOk && docOk;
}

void DoneSetlParameters() {
  // Written only while the settings store is open.
  if (TAmbSqlIniFile* store = SettingsStore()) store->WriteString(kZeroSection, kZeroKey, QString::number(GZero));
  // Pointers taken from SetlListParams or SetlDocParams must not be used after this.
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
  // The record holds copies, so a saved edit reaches it only through a new load; the same call
  // also sets the turnover defaults back to today's.
  if (saved) InitSetlParameters();
  return saved;
}

bool EditSqlStrAnd() {
  if (!SqlStrAnd()) InitSqlStrAnd();
  return EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), SqlStrAnd(), QString(), CanEditLists(),
                        QStringLiteral("ParStr"));
}
