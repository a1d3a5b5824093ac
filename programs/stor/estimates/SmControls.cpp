#include "SmControls.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldEdit.h"
#include "FormDataSet.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

TFldEdit* SmFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width > 0) e->setMinimumWidth(Width);
  return e;
}

QHBoxLayout* SmCorrespondentRow(QWidget* Parent, const QString& Prefix, TAmbFldCorRef*& Spr, TAmbFldRefLookup*& Code) {
  Spr = new TAmbFldCorRef(Parent);
  Spr->setObjectName(Prefix + QStringLiteral("Spr"));
  Spr->SetRefNumbers({1, 2, 205, 206});
  Spr->SetFieldName(QStringLiteral("CorSpr"));
  Spr->setFixedWidth(200);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(Prefix + QStringLiteral("Code"));
  Code->RefControl = Spr;
  Code->SetFieldName(QStringLiteral("CorCode"));
  Code->SetFieldNameRef(QStringLiteral("CorSpr"));
  Code->setFixedWidth(100);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(Prefix + QStringLiteral("CodeName"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(200);
  Code->SetDisplayControl(name);
  auto* row = new QHBoxLayout;
  row->addWidget(Spr);
  row->addWidget(Code);
  row->addWidget(name, 1);
  return row;
}

void StartHeaderJournal(TFormDataSet& Journal, const char* Name, const QString& Caption, const QString& Order, const QString& Kind) {
  Journal.setObjectName(QLatin1String(Name));
  Journal.DesignCaption = Caption;
  Journal.setWindowTitle(Caption);
  Journal.qSelect->SetDatabaseName(CurrentDatabaseName());
  Journal.TableName = QStringLiteral("SmHdr");
  Journal.KeyFields = QStringLiteral("HdrKey");
  Journal.DefaultOrder = Order;
  Journal.LockDocuments = true;
  Journal.SetStoreColumns(true);
  Journal.SetFormSubType(Kind);
}

QWidget* SmTopStrip(QMainWindow* Panel, QHBoxLayout*& Row) {
  auto* bar = new QToolBar(Panel);
  bar->setObjectName(QStringLiteral("pTop"));
  bar->setMovable(false);
  auto* top = new QWidget(bar);
  Row = new QHBoxLayout(top);
  Row->setContentsMargins(4, 2, 4, 2);
  bar->addWidget(top);
  Panel->addToolBar(Qt::TopToolBarArea, bar);
  return top;
}
