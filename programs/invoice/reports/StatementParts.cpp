#include "StatementParts.h"

#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltField.h"
#include "AmbDatabase.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFltField* AddFilterGroup(TDBFlt* Flt, const QString& Title, const QString& Key) {
  TFltField* g = CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), QString(), Title, Key, FltFieldCount(Flt, nullptr));
  g->Visible = true;
  g->Zoomed = true;
  g->CanInvert = false;
  return g;
}

void UseWorkQuery(TAmbQuery* Select, TAmbQuery* Tmp) {
  Select->SetDatabaseName(CurrentDatabaseName());
  Select->SetParamCheck(false);
  Tmp->SetDatabaseName(Select->DatabaseName());
  Tmp->SetParamCheck(false);
}

QLabel* AddTotal(QWidget* Panel, QHBoxLayout* Row, const char* Caption, const char* Name, int MinWidth, const QString& Text) {
  Row->addWidget(new QLabel(QString::fromUtf8(Caption), Panel));
  auto* value = new QLabel(Text, Panel);
  value->setObjectName(QLatin1String(Name));
  value->setFrameShape(QFrame::StyledPanel);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setMinimumWidth(MinWidth);
  Row->addWidget(value);
  return value;
}
