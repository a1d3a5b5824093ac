/*
 * Keeps the list of Word texts that belong to one master record and makes, prints or shows them.
 * MasterKey and TypeRef's AgrId together select the rows, and the same pair is written into new
 * ones, so a text made here appears in the same list. CreateDocument goes from the type's default
 * template through the values TypeRef collects to a document filled in memory and then to one
 * INSERT. PrintDocument goes the other way, from the stored bytes to a temporary file and the
 * print hook. TypeRef is not owned.
 */
#include "GridWordDoc.h"

#include "AgrRecords.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "DocxTemplate.h"
#include "FldRec.h"
#include "MSBlob.h"
#include "MessageForm.h"
#include "OfficeAutomation.h"
#include "OleContainer.h"
#include "PrintWorkbook.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WaitCursor.h"
#include "WindowActions.h"
#include "WordForm.h"
#include "WordObject.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <memory>

bool WordDocPrintOn = true;
bool WordDocCreateOn = true;

std::function<bool(QWidget* Parent, const QString& File, const QString& Caption)> WordDocPrintHook =
    [](QWidget* Parent, const QString& File, const QString&) { return PrintWorkbook(Parent, File, 1, true); };

namespace {

// The stored document of a row, unpacked when it was stored packed.
QByteArray StoredDocument(const QString& Table, const QString& KeyField, const QString& Field, int Key) {
  std::unique_ptr<TMSBlob> blob(TMSBlob::CreateWith(nullptr, true, KeyField, Field, Table, CurrentDatabaseName()));
  blob->KeyValue = Variant(Key);
  blob->Load();
  // An empty array stands for a row without a document; both callers test for it.
  return blob->Size() == 0 ? QByteArray() : blob->Stream()->data();
}

// Gives 0 for a missing record, an unknown field and NULL alike; CreateDocument reads that 0 as no
// default template.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

}  // namespace

TGridWordDoc::TGridWordDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridWordDoc"));
  DesignCaption = QStringLiteral("Тексты");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrDoc");
  KeyFields = QStringLiteral("KeyAgrDoc");
  DefaultOrder = QStringLiteral("a.DateDoc,a.Comm,m.Name");
  EditFormClass = TFormClass::Of<TWordDocForm>();
  // RefreshActionControls uses these two buttons unchecked, so they are made in every case;
  // BtnText is made only where Word is available and stays null otherwise.
  BtnPrint = AddButton("BtnPrint", QStringLiteral("Печать"), QStringLiteral("Печать"), 0);
  BtnCreate = AddButton("BtnCreate", QStringLiteral("Создать"), QStringLiteral("Создать"), 0);
  connect(BtnPrint, &QAction::triggered, this, [this] { RunCommand([this] { PrintDocument(); }); });
  connect(BtnCreate, &QAction::triggered, this, [this] { RunCommand([this] { CreateDocument(); }); });
  if (WordAvailable()) {
    BtnText = AddButton("BtnText", QStringLiteral("Текст"), QStringLiteral("Просмотр текста документа"), 2000);
    connect(BtnText, &QAction::triggered, this, [this] { RunCommand([this] { ShowText(); }); });
  }
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  CollectActions();
}

TGridWordDoc::~TGridWordDoc() = default;

TFldsRec* TGridWordDoc::CreateRecord() { return new TWDocRec(qSelect->DatabaseName()); }

// Takes the key from GetMasterKey, and if that is null, empty or 0 falls back to the primary field
// of MasterRecord. With no key there and a record whose primary field holds 15 the result is 15;
// with no record, or a field that is still NULL, it is 0, which keeps BtnCreate disabled.
int TGridWordDoc::MasterKey() {
  Variant key;
  GetMasterKey(key);
  if (!key.IsNull() && !key.IsEmpty() && key.ToInt() != 0) return key.ToInt();
  if (!MasterRecord) return 0;
  QString name;
  if (const auto* rec = dynamic_cast<const TTableRec*>(MasterRecord)) name = rec->PrimaryFields();
  const TFldRec* f = name.isEmpty() ? nullptr : MasterRecord->FindField(name);
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// For master 15 and family 2 this adds a.AgrCode=15 and COALESCE(a.Agr_Id,0)=2. The COALESCE lets
// rows with a NULL Agr_Id count as family 0, the value used when TypeRef is null.
void TGridWordDoc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("a.AgrCode=") + SqlIntLiteral(MasterKey()));
  AppendAndCond(Text, QStringLiteral("COALESCE(a.Agr_Id,0)=") + SqlIntLiteral(TypeRef ? TypeRef->AgrId : 0));
}

void TGridWordDoc::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The aliases a and m must stay as they are: GetWhere and DefaultOrder use them. The outer join
  // keeps texts whose MktCode matches no template; their Name is then NULL.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  a.KeyAgrDoc,a.MktCode,a.DateDoc,a.Comm,m.Name"),
                         QStringLiteral("FROM AgrDoc a"), QStringLiteral("LEFT OUTER JOIN AgrMaket m ON m.KeyMkt=a.MktCode"), where,
                         order});
}

void TGridWordDoc::GetColumns(QStringList& List) {
  List << QStringLiteral("Дата;DateDoc;8") << QStringLiteral("Описание;Comm;50") << QStringLiteral("Шаблон;Name;50");
}

void TGridWordDoc::CheckAction(int& Action, const Variant& Key) {
  // A text belongs to a stored master.
  if ((Action == actAdd || Action == actChange || Action == actCopy) && !ValidateMaster()) {
    Action = 0;
    return;
  }
  TGridTools::CheckAction(Action, Key);
  if ((Action == actAdd || Action == actCopy) && DataRec) {
    if (TFldRec* f = DataRec->FindField(QStringLiteral("AgrCode"))) f->SetAsInteger(MasterKey());
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Agr_ID"))) f->SetAsInteger(TypeRef ? TypeRef->AgrId : 0);
  }
}

bool TGridWordDoc::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* form = qobject_cast<TWordDocForm*>(Form)) form->SetupForType(Action, MasterRecord, TypeRef, DataRec);
  return TGridTools::SetupEditForm(Action, Form);
}

void TGridWordDoc::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  const bool word = WordAvailable();
  const bool rows = qSelect->Active() && !qSelect->IsEmpty();
  const TActionSet allowed = Rights & Actions;
  // Options and rights decide whether a button is seen, the current rows and master whether it can
  // be pressed. Printing goes with the right to change, making a text with the right to add.
  BtnPrint->setVisible(WordDocPrintOn && InActionSet(actChange, allowed));
  BtnPrint->setEnabled(rows && word);
  // The text is filled in memory: making it needs no office program.
  BtnCreate->setVisible(WordDocCreateOn && InActionSet(actAdd, allowed));
  BtnCreate->setEnabled(MasterKey() != 0);
  if (BtnText) BtnText->setEnabled(rows);
}

int TGridWordDoc::CreateDocument() {
  if (!TypeRef || !MasterRecord || !ValidateMaster()) return 0;
  // Each step feeds the next: the agreement decides the type, the type its default template and
  // parameters, and the parameters the values collected for the document.
  TypeRef->SetAgreementRecord(MasterRecord);
  TypeRef->LoadAgreementType();
  const int mkt = TypeRef->Record() ? IntOf(TypeRef->Record(), "DefMktCode") : 0;
  if (mkt == 0) {
    ShowMessage(QStringLiteral("Нет шаблона по умолчанию"));
    return 0;
  }
  QStringList main, header, footer;
  TypeRef->ReloadParams();
  if (!TypeRef->CollectValues(main, header, mkt, footer)) return 0;
  const QByteArray maket = StoredDocument(QStringLiteral("AgrMaket"), QStringLiteral("KeyMkt"), QStringLiteral("Maket"), mkt);
  TDocxTemplate doc;
  if (maket.isEmpty())
    throw EAmbError(QStringLiteral("Ошибка при работе с Microsoft Word\r\nШаблон пуст"));
  doc.Open(maket);
  if (!TypeRef->GenerateInDocument(doc, main, header, footer)) return 0;
  const QByteArray text = doc.Save();
  // The row is written whole, with its text, or not at all.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("INSERT INTO AgrDoc (AgrCode, Agr_ID, DateDoc, MktCode, Doc) VALUES (") + SqlIntLiteral(MasterKey()) +
                     QLatin1Char(',') + SqlIntLiteral(TypeRef->AgrId) + QStringLiteral(", CURRENT_DATE, ") + SqlIntLiteral(mkt) +
                     QLatin1Char(',') + SqlBinaryLiteral(Variant(text)) + QStringLiteral(") RETURNING KeyAgrDoc")});
  // The key comes back through RETURNING, so it has to be read before the query is closed.
  const int key = q.Fields(0)->AsInteger();
  q.Close();
  LocateKey(Variant(key));
  Reopen();
  return key;
}

bool TGridWordDoc::PrintDocument() {
  if (!qSelect->Active() || qSelect->IsEmpty() || !WordAvailable()) return false;
  const QString comm = qSelect->FieldByName(QStringLiteral("Comm"))->AsString();
  const int key = qSelect->FieldByName(QStringLiteral("KeyAgrDoc"))->AsInteger();
  if (!AskYesNo(QStringLiteral("Напечатать документ '") + comm + QStringLiteral("' ?"), QStringLiteral("Печать"), true)) return false;
  const QByteArray data = StoredDocument(QStringLiteral("AgrDoc"), QStringLiteral("KeyAgrDoc"), QStringLiteral("Doc"), key);
  if (data.isEmpty()) return false;
  // A folder of this print alone, removed with everything in it on every path.
  QTemporaryDir dir;
  if (!dir.isValid()) throw EAmbError(QStringLiteral("Ошибка при работе с Microsoft Word\r\nНет временной папки"));
  const QString file = dir.filePath(QStringLiteral("text.docx"));
  {
    // The inner block ends the life of the file object, which flushes and closes it, before
    // another program opens the file.
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
      throw EAmbError(QStringLiteral("Ошибка при сохранении документа ") + file);
  }
  TWaitCursor wait;
  // The hook must be done with the file when it returns, because the folder is deleted on leaving
  // this method. An empty hook counts as not printed.
  return WordDocPrintHook && WordDocPrintHook(this, file, comm);
}

void TGridWordDoc::ShowText() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return;
  ShowAgrDocText(this, FContainer, qSelect->FieldByName(QStringLiteral("KeyAgrDoc"))->AsInteger());
}
