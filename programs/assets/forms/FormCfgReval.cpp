/*
 * Builds the dialog that gathers signatures, building accounts and print options before printing,
 * and keeps the choices in its own widgets rather than in a stored record. Run shows it modally
 * and reports whether OK was pressed; the public fields then hold the answers. The account list
 * can be typed or picked: the button's handler looks the typed codes up in the chart, passes those
 * found to a chooser, and writes the answer back both as text and as AccountCodes.
 */
#include "FormCfgReval.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "QueryUtils.h"
#include "SelLstForm.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

QLineEdit* Edit(QWidget* Owner, const char* Name) {
  auto* e = new QLineEdit(Owner);
  e->setObjectName(QLatin1String(Name));
  return e;
}

QCheckBox* Box(QWidget* Owner, const char* Name, const char* Caption) {
  auto* b = new QCheckBox(QString::fromUtf8(Caption), Owner);
  b->setObjectName(QLatin1String(Name));
  return b;
}

// Sub-accounts of the current chart, each as its path, a blank and its name.
QStringList AccountsSql(const QString& Where) {
  // Where has to be a complete condition, as it goes straight after WHERE: "true" takes all
  // sub-accounts, "1=0" none. The dot test keeps a path such as 01.1 and drops 01.
  return {QStringLiteral("SELECT Code, Path||' '||Name Name FROM buhplan Acc"),
          QStringLiteral("WHERE ") + Where + QStringLiteral(" AND TypeSub = 1 AND position('.' in Path)>0"),
          QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")), QStringLiteral("ORDER BY Path")};
}

}  // namespace

TFormCfgReval::TFormCfgReval(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCfgReval"));
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Переоценка основных средств");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("CfgReval"));
  // Run has to hand SetModeAndRecord a record, so FRec gets one dummy field; the user's choices do
  // not pass through it.
  FRec.DeclareFields({"Dummy INT"});
  auto* body = new QWidget(this);
  auto* g = new QGridLayout(body);
  g->addWidget(new QLabel(QStringLiteral("Должность"), body), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Расшифровка подписи"), body), 0, 2);
  eRabDol = Edit(body, "eRabDol");
  ERabFio = Edit(body, "ERabFio");
  g->addWidget(new QLabel(QStringLiteral("Исполнитель"), body), 1, 0);
  g->addWidget(eRabDol, 1, 1);
  g->addWidget(ERabFio, 1, 2);
  EBuhFIO = Edit(body, "EBuhFIO");
  g->addWidget(new QLabel(QStringLiteral("Главный бухгалтер"), body), 2, 0);
  g->addWidget(EBuhFIO, 2, 2);
  g->addWidget(new QLabel(QStringLiteral("Список счетов зданий в карточках"), body), 3, 0);
  auto* accounts = new QWidget(body);
  auto* h = new QHBoxLayout(accounts);
  h->setContentsMargins(0, 0, 0, 0);
  ESpAccCArd = Edit(accounts, "ESpAccCArd");
  BtnSpAccCArd = new QToolButton(accounts);
  BtnSpAccCArd->setObjectName(QStringLiteral("BtnSpAccCArd"));
  BtnSpAccCArd->setText(QStringLiteral("..."));
  h->addWidget(ESpAccCArd, 1);
  h->addWidget(BtnSpAccCArd);
  g->addWidget(accounts, 3, 1, 1, 2);
  cbBuild = Box(body, "cbBuild", "Только здания");
  cbOther = Box(body, "cbOther", "Только прочие");
  cbPrint = Box(body, "cbPrint", "На принтер без просмотра");
  g->addWidget(cbBuild, 4, 0, 1, 3);
  g->addWidget(cbOther, 5, 0, 1, 3);
  g->addWidget(cbPrint, 6, 0, 1, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  // The captions are fixed: the show leaves the button as it is.
  BtnOk->setText(QStringLiteral("Печать"));
  AddControl(body);
  connect(BtnSpAccCArd, &QToolButton::clicked, this, [this] { ESpAccCArdButtonClick(); });
  resize(560, 10);
}

TFormCfgReval::~TFormCfgReval() = default;

bool TFormCfgReval::Run() {
  SetModeAndRecord(actChange, &FRec);
  return ShowModal() == mrOk;
}

// Cancelling leaves the text and AccountCodes as they were, since both are changed only after the
// chooser has answered true.
void TFormCfgReval::ESpAccCArdButtonClick() {
  // The codes now in the list are the pre-selection.
  QStringList codes;
  const QString text = ESpAccCArd->text().trimmed();
  if (!text.isEmpty()) {
    QStringList quoted;
    // Pieces are trimmed, blank ones dropped and the rest quoted: "12, 7,," gives '12','7'. As the
    // query compares Code::text, a word typed among the codes matches nothing instead of failing a
    // conversion to a number.
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) quoted << SqlStrLiteral(p.trimmed());
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Text made only of commas leaves quoted empty; 1=0 is used then, because IN () is not valid
    // SQL.
    q.SQL().Assign(AccountsSql(quoted.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("Code::text IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')')));
    RunQuery(&q, true);
    for (q.First(); !q.Eof(); q.Next()) codes << q.FieldByName(QStringLiteral("Code"))->AsString().trimmed();
  }
  QString selected = codes.join(QLatin1Char(','));
  const bool ok = ChooseAccountsHook ? ChooseAccountsHook(selected)
                                     : SelectListFromSql(false, TLstTempl{QStringLiteral("code"), QStringLiteral("Name")}, selected, {},
                                                         AccountsSql(QStringLiteral("true")), QStringLiteral("Список счетов основных средств"));
  if (!ok) return;
  QStringList chosen;
  AccountCodes.clear();
  // Only whole numbers are kept, in the same order in the text and in AccountCodes: "12,x,015"
  // gives the text 12,15 and the codes 12 and 15. An accepted empty choice clears both.
  for (const QString& c : selected.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool isInt = false;
    const int code = c.trimmed().toInt(&isInt);
    if (!isInt) continue;
    chosen << QString::number(code);
    AccountCodes << code;
  }
  ESpAccCArd->setText(chosen.join(QLatin1Char(',')));
}
