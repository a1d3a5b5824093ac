#include "PrIncPorForm.h"

#include "PrPltTrebByPltForm.h"
#include "AmbQuery.h"
#include "PrintPanel.h"

namespace {

void Recaption(TPrintPanel* Band, const QString& From, const QString& To) {
  for (TprLabel* l : Band->findChildren<TprLabel*>())
    if (l->Caption() == From) l->SetCaption(To);
}

}  // namespace

TprIncPorForm::TprIncPorForm() {
  KeyFieldName = QStringLiteral("KeyPlt");
  RepCfgName = QStringLiteral("InPor");
  if (const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("InPor"))) {
    LMargin = cfg->LMargin;
    TMargin = cfg->TMargin;
  }
  TitleQR->SQL().Assign(PltPrintSql(true));
  Recaption(TitlePP, QStringLiteral("0401061"), QStringLiteral("0401071"));
  // The payer's status and the tax requisites, in the fields of the bank's form order.
  const int y = TitlePP->height();
  TitlePP->resize(TitlePP->width(), y + 24);
  int x = 9;
  for (const char* field : {"SenderStatus", "BClasCode", "MOBCode", "PayOsn", "TaxPeriod", "TrbNum", "TrbDate", "PayType"}) {
    const int w = qstrcmp(field, "BClasCode") == 0 ? 170 : qstrcmp(field, "MOBCode") == 0 ? 90 : 60;
    auto* t = new TprDBText(TitlePP);
    t->setObjectName(QStringLiteral("L") + QLatin1String(field));
    t->setGeometry(x, y + 2, w, 20);
    t->SetHMargin(2);
    t->SetDataSource(DataDS.get());
    t->SetDataField(QLatin1String(field));
    t->SetFrameType(AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight);
    t->SetTransparent(true);
    x += w;
  }
  Recaption(TitlePP, QStringLiteral("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №"), QStringLiteral("ИНКАССОВОЕ ПОРУЧЕНИЕ №"));
  TitlePP->BeforePrint = [this, previous = TitlePP->BeforePrint](TPrintPanel& Band) {
    if (previous) previous(Band);
    // The collection order prints its purpose only from the order's own requisites.
    LPurpose->SetCaption(QString());
    const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("InPor"));
    const QString caption = cfg && !cfg->Caption.isEmpty() ? cfg->Caption : QStringLiteral("Инкассовое поручение");
    Recaption(TitlePP, QStringLiteral("ИНКАССОВОЕ ПОРУЧЕНИЕ №"), caption.toUpper() + QStringLiteral(" №"));
  };
}

TRepCfg* RegisterIncPorConfig() {
  TRepCfg* cfg = RegisterDemandPrintConfig([] { return std::make_unique<TprIncPorForm>(); }, QStringLiteral("InPor"),
                                           QStringLiteral("Инкассовое поручение"));
  if (cfg) cfg->Orientation = cfg->Orientation == 0 ? 1 : cfg->Orientation;
  return cfg;
}
