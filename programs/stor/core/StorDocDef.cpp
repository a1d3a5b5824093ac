/*
 * Defines the reference of stock document types: its list, its edit window and the window for a
 * type's typical operations. TDocDefRules holds the logic of the edit window; it reads and writes
 * the record's columns and answers which boxes are ticked and enabled, while TformDocDef passes
 * clicks in and shows the answers. The card files chosen for the two sides drive these rules, so
 * both cards must be loaded before a side is refreshed. On saving, the window gathers the values
 * kept outside bound controls, PrepareSave evens out and checks the columns, and
 * SaveDocDefWithAttr writes the type with its attribute row.
 */
#include "StorDocDef.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "RefFormRows.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorDefAP.h"
#include "StorRec.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>


namespace {

// Qualifies a column with the alias that DefineFields gives the table, so that it stays
// unambiguous beside the joined Src and Dst card files.
QString Pfx(const char* Column) { return kStorDefPrefix + QLatin1Char('.') + QString::fromLatin1(Column); }

int IntOf(TAmbQuery& Q, int Index) { return Q.Fields(Index)->IsNull() ? 0 : Q.Fields(Index)->AsInteger(); }

inline constexpr int kAssetApType = 8;
inline constexpr int kRspPurposeRef = 104;

}  // namespace

// ---- reference 310 ----

TStorDocDefRef::TStorDocDefRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  // The list and edit windows are named by their Qt meta-objects.
  GridClass = &TGridDocDef::staticMetaObject;
  EditFormClass = &TformDocDef::staticMetaObject;
}

void TStorDocDefRef::GetRights(TActionSet& Set) const { StorDefRights(Set); }

std::unique_ptr<TTableRec> TStorDocDefRef::CreateRecord() { return std::make_unique<TStorDocDefRec>(GetDatabaseName()); }

// The base defines the fields first, and the roles are then mapped onto them. The alias must stay
// kStorDefPrefix, since Pfx builds the grid's column names and joins with it.
void TStorDocDefRef::DefineFields() {
  TRefClass::DefineFields();
  MapField(RefRoleCode, QStringLiteral("keydoc"));
  MapField(RefRoleName, QStringLiteral("Name"));
  SetFieldCaption(RefRoleName, QStringLiteral("Название"));
  SetAlias(kStorDefPrefix);
}

// ---- card files as the rules see them ----

TDocDefCard ReadDocDefCard(const QString& Database, int Key) {
  TDocDefCard c;
  // Key 0 means no card file is chosen. It gives the same default card as a key without a row, so
  // the rules need no separate case for a missing card.
  if (Key == 0) return c;
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SQL().Assign({QStringLiteral("SELECT keycard,RspCode,SklCode,Account,Cost FROM storcarddef"),
                  QStringLiteral("WHERE keycard=") + SqlIntLiteral(Key)});
  RunQuery(&q, true);
  // The braces follow the order of the SELECT list, so the two must be changed together. The three
  // code columns become yes or no, while Cost keeps its number.
  if (!q.Eof()) c = {IntOf(q, 0), IntOf(q, 1) != 0, IntOf(q, 2) != 0, IntOf(q, 3) != 0, IntOf(q, 4)};
  q.Close();
  return c;
}

// ---- the rules ----

int TDocDefRules::Col(const QString& Name) const {
  // A missing record, a missing column and a null all read as 0, so the rules also work on a table
  // that lacks some of the columns.
  const TFldRec* f = FDoc ? FDoc->FindField(Name) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// A column the record does not have is passed over silently, and Col goes on answering 0 for it.
void TDocDefRules::SetCol(const QString& Name, int Value) {
  if (TFldRec* f = FDoc ? FDoc->FindField(Name) : nullptr) f->SetAsInteger(Value);
}

// When the card file keeps the attribute, both bits are forced into the column and both boxes are
// shown ticked and locked: 0 or 1 becomes 3. Otherwise the stored bits decide. A value forced
// earlier stays at 3 after a change of card, but the user can then untick it.
void TDocDefRules::SideAttr(const QString& Column, bool Mandatory, TBoxState Boxes[2]) {
  if (Mandatory) {
    SetCol(Column, Col(Column) | 3);
    Boxes[0] = {true, false};
    Boxes[1] = {true, false};
    return;
  }
  HeaderBoxes(Column, Boxes);
}

// Bit 0 is filled in, bit 1 is required, and required has no meaning alone. A column holding 2 is
// therefore written back as 0 and shows two empty boxes, while 1 shows the first box ticked and
// lets the second be ticked in edit mode.
void TDocDefRules::HeaderBoxes(const QString& Column, TBoxState Boxes[2]) {
  int v = Col(Column);
  if ((v & 1) == 0 && (v & 2) != 0) {
    v &= ~2;
    SetCol(Column, v);
  }
  Boxes[0] = {(v & 1) != 0, Editing};
  Boxes[1] = {(v & 2) != 0, Editing && (v & 1) != 0};
}

void TDocDefRules::RefreshSide(bool Source, TSideBoxes& Boxes, TLineBoxes& Lines) {
  const TDocDefCard& c = Source ? Src : Dst;
  const QString side = Source ? QStringLiteral("src") : QStringLiteral("dst");
  // The three card-bound attributes come before the lines. Both sides of the lines are then worked
  // out whichever card changed, because the destination rules compare the keys of the two cards
  // and the source price depends on the destination price.
  SideAttr(QStringLiteral("rsp") + side, c.Exists() && c.Rsp, Boxes.Rsp);
  SideAttr(QStringLiteral("skl") + side, c.Exists() && c.Skl, Boxes.Skl);
  SideAttr(QStringLiteral("acc") + side, c.Exists() && c.Acc, Boxes.Acc);
  if (Source) {
    ApplySourceLines(Lines);
    ApplyDestLines(Lines);
  } else {
    ApplyDestLines(Lines);
    ApplySourceLines(Lines);
  }
}

void TDocDefRules::SetHeaderFlags(const QString& Column, bool Filled, bool Required) {
  // Bits above the two flags are kept. Unticking filled in on a column of 3 while required is
  // still ticked stores 2 here, and HeaderBoxes then turns it into 0.
  SetCol(Column, (Col(Column) & ~3) | (Filled ? 1 : 0) | (Required ? 2 : 0));
}

void TDocDefRules::ApplySourceLines(TLineBoxes& L) {
  // A nested call returns at once and leaves the boxes as they are.
  if (FInSrc) return;
  FInSrc = true;
  // A priced source card forces the price on and locks the box. Otherwise the source price is free
  // only while costdst is 0: with an unpriced card and costdst at 1, the box is locked and costsrc
  // is written as 0.
  L.SrcCost.Enabled = !Src.Priced() && Col(QStringLiteral("costdst")) == 0;
  L.SrcCost.Checked = Src.Priced() ? true : (L.SrcCost.Enabled && Col(QStringLiteral("costsrc")) != 0);
  SetCol(QStringLiteral("costsrc"), L.SrcCost.Checked ? 1 : 0);
  // Accounts follow the card alone: a source card with accounts forces acclstsrc to 1, and without
  // one the stored value stands.
  const bool accForced = Src.Exists() && Src.Acc;
  L.SrcAcc.Enabled = !accForced;
  L.SrcAcc.Checked = accForced ? true : (L.SrcAcc.Enabled && Col(QStringLiteral("acclstsrc")) != 0);
  SetCol(QStringLiteral("acclstsrc"), L.SrcAcc.Checked ? 1 : 0);
  FInSrc = false;
}

void TDocDefRules::ApplyDestLines(TLineBoxes& L) {
  if (FInDst) return;
  FInDst = true;
  // Two sides with no card file chosen also have equal keys and count as the same card.
  const bool same = Dst.Key == Src.Key;
  // The item may be changed only between sides of one card file. When the cards differ, nomcode is
  // reset to 0, so choosing the same card again does not bring the old tick back.
  L.DstNom.Enabled = same;
  L.DstNom.Checked = same && Col(QStringLiteral("nomcode")) != 0;
  SetCol(QStringLiteral("nomcode"), L.DstNom.Checked ? 1 : 0);
  // Quantity can be ticked with the same card on both sides or with no destination card; in the
  // remaining cases cntsrc is reset to 0.
  L.DstCnt.Enabled = same || !Dst.Exists();
  L.DstCnt.Checked = L.DstCnt.Enabled && Col(QStringLiteral("cntsrc")) != 0;
  SetCol(QStringLiteral("cntsrc"), L.DstCnt.Checked ? 1 : 0);
  // A priced destination card forces the price unless both sides use that card. With destination 5
  // priced and source 3, costdst becomes 1 and is locked; with source 5 the box is free and keeps
  // the stored value.
  L.DstCost.Enabled = !Dst.Priced() || same;
  L.DstCost.Checked = (Dst.Priced() && !L.DstCost.Enabled) || (L.DstCost.Enabled && Col(QStringLiteral("costdst")) != 0);
  SetCol(QStringLiteral("costdst"), L.DstCost.Checked ? 1 : 0);
  // The destination accounts follow the same pattern as its price: forced by a card with accounts,
  // free when both sides share the card.
  const bool dstAcc = Dst.Exists() && Dst.Acc;
  L.DstAcc.Enabled = !dstAcc || same;
  L.DstAcc.Checked = (dstAcc && !L.DstAcc.Enabled) || (L.DstAcc.Enabled && Col(QStringLiteral("acclstdst")) != 0);
  SetCol(QStringLiteral("acclstdst"), L.DstAcc.Checked ? 1 : 0);
  FInDst = false;
}

void TDocDefRules::LineClick(const QString& Column, bool Checked, TLineBoxes& Lines) {
  SetCol(Column, Checked ? 1 : 0);
  // The column cntsrc ends in "src" but stands among the destination boxes, so it is excluded by
  // name.
  const bool source = Column.endsWith(QStringLiteral("src"), Qt::CaseInsensitive) && Column.compare(QStringLiteral("cntsrc"), Qt::CaseInsensitive) != 0;
  if (source) {
    ApplySourceLines(Lines);
    ApplyDestLines(Lines);
  } else {
    // The destination goes first here so that the source rules see the new costdst. Ticking
    // costdst thus unticks and locks costsrc in the same click.
    ApplyDestLines(Lines);
    ApplySourceLines(Lines);
  }
}

QString TDocDefRules::PrepareSave(bool TaxesTicked, int Direction, const QList<int>& TickedPrintVariants) {
  // Taxes need a sum to be reckoned from, so nlg is stored as 1 only when the box is ticked and at
  // least one side has a price.
  const bool priced = Col(QStringLiteral("costsrc")) != 0 || Col(QStringLiteral("costdst")) != 0;
  SetCol(QStringLiteral("nlg"), TaxesTicked && priced ? 1 : 0);
  // A difference between the sides raises both of them to the full setting: accsrc 1 with accdst 3
  // ends as 3 and 3, with both line columns at 1.
  if (Col(QStringLiteral("accsrc")) != Col(QStringLiteral("accdst")) ||
      Col(QStringLiteral("acclstsrc")) != Col(QStringLiteral("acclstdst"))) {
    // Accounts are always kept on both sides.
    SetCol(QStringLiteral("accsrc"), 3);
    SetCol(QStringLiteral("accdst"), 3);
    SetCol(QStringLiteral("acclstsrc"), 1);
    SetCol(QStringLiteral("acclstdst"), 1);
  }
  // Tested after the accounts are evened out, since that step can set accsrc. On this error the
  // columns changed above keep their new values, while rspdir and prtdefs are not yet written.
  if (Col(QStringLiteral("accsrc")) != 0 && !priced) return QStringLiteral("Т.к. заданы бух.счета, сумма должна также быть задана.");
  SetCol(QStringLiteral("rspdir"), Direction);
  if (TFldRec* f = FDoc ? FDoc->FindField(QStringLiteral("prtdefs")) : nullptr) f->SetAsString(PrintDefsText(TickedPrintVariants));
  return QString();
}

// Accepts an empty text or a name with at most one qualifier: "calc_1" and "pay.calc_1" pass,
// "calc(1)" and "a.b.c" do not. Letters of any alphabet are allowed, and spaces around the name
// are ignored for the test.
bool IsProcedureName(const QString& Name) {
  static const QRegularExpression name(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*(\\.[\\p{L}_][\\p{L}\\p{N}_]*)?$"));
  const QString text = Name.trimmed();
  return text.isEmpty() || name.match(text).hasMatch();
}

// Variants 0 and 12 give "!0;!12;". PrintDefTicked searches for the same form, so the two
// functions must change together.
QString PrintDefsText(const QList<int>& Variants) {
  QString text;
  for (int n : Variants) text += QLatin1Char('!') + QString::number(n) + QLatin1Char(';');
  return text;
}

bool PrintDefTicked(const QString& PrtDefs, int Variant) {
  // The marks on both sides of the number keep variant 1 from being found inside "!12;" or "!11;".
  return PrtDefs.contains(QLatin1Char('!') + QString::number(Variant) + QLatin1Char(';'));
}

QList<QPair<QString, int>> LinkedDocChoices(const QString& Database) {
  QList<QPair<QString, int>> items;
  TAmbQuery q;
  q.SetDatabaseName(Database);
  // Only types with a filled DstCou can be linked. The key as second sort column keeps types of
  // equal name in a fixed order, and types with a blank name are dropped below.
  q.SQL().Assign({QStringLiteral("SELECT KeyDoc, Name"), QStringLiteral("FROM stordocdef"), QStringLiteral("WHERE DstCou>0"),
                  QStringLiteral("ORDER BY Name, KeyDoc")});
  RunQuery(&q, true);
  while (!q.Eof()) {
    const QString name = q.Fields(1)->AsString().trimmed();
    if (!name.isEmpty()) items.append({name, IntOf(q, 0)});
    q.Next();
  }
  q.Close();
  return items;
}

// NFType 1 lists the operations on fees; other values give those on taxes. The outer joins keep an
// operation in the list when its fee, tax or template row is gone. The aliases feename, nlgname
// and opname are the fields OpenOperations shows.
QStringList DefOperGridSql(int NFType, int DefCode) {
  if (NFType == 1)
    return {QStringLiteral("SELECT"), QStringLiteral("o.keyrec,o.tfcode,fee.name feename,o.opcode"), QStringLiteral(",Hbo.name opname"),
            QStringLiteral("FROM stordefop o"), QStringLiteral("LEFT OUTER JOIN fee ON fee.keyfee=o.tfcode"),
            QStringLiteral("LEFT OUTER JOIN buhhoper Hbo ON Hbo.code=o.opcode"), QStringLiteral("WHERE o.nftype=1"),
            QStringLiteral("AND o.defcode=") + SqlIntLiteral(DefCode), QStringLiteral("ORDER BY fee.name,o.keyrec")};
  return {QStringLiteral("SELECT"), QStringLiteral("o.keyrec,o.tfcode,tax.name nlgname,o.opcode"), QStringLiteral(",Hbo.name opname"),
          QStringLiteral("FROM stordefop o"), QStringLiteral("LEFT OUTER JOIN tax ON tax.keytax=o.tfcode"),
          QStringLiteral("LEFT OUTER JOIN buhhoper Hbo ON Hbo.code=o.opcode"), QStringLiteral("WHERE nftype=0"),
          QStringLiteral("AND defcode=") + SqlIntLiteral(DefCode), QStringLiteral("ORDER BY tax.name,o.keyrec")};
}

bool DefOperDuplicate(const QString& Database, int TFCode, int OpCode, int NFType, int DefCode, int KeyRec) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN EXISTS(SELECT * FROM stordefop"), QStringLiteral("WHERE TFCode=") + SqlIntLiteral(TFCode),
                  QStringLiteral("AND OpCode=") + SqlIntLiteral(OpCode), QStringLiteral("AND nftype=") + SqlIntLiteral(NFType),
                  QStringLiteral("AND DefCode=") + SqlIntLiteral(DefCode), QStringLiteral("AND KeyRec<>") + SqlIntLiteral(KeyRec) + QStringLiteral(")"),
                  QStringLiteral("THEN 1 ELSE 0 END")});
  RunQuery(&q, true);
  const bool found = !q.Eof() && IntOf(q, 0) != 0;
  q.Close();
  return found;
}

// Writes a document type and its attribute row in one transaction. Doc must have the column
// keydoc. WriteDoc, when given, stands in for the record's own insert, update or delete, which
// lets the window save through its base class. The answer is false when one of the writes it
// checks fails.
bool SaveDocDefWithAttr(TTableRec& Doc, int Action, TStorApDef& Ap, bool ApExisted, const std::function<bool()>& WriteDoc) {
  TAmbQuery* q = Doc.Query();
  return RunInTransaction(q, [&] {
    bool ok = true;
    TFldRec* key = Doc.FindField(QStringLiteral("keydoc"));
    const bool isNew = Action == actAdd || Action == actCopy;
    if (Action == actDelete) {
      // Read before the delete, so that the attribute row can still be found when the type's row
      // is gone.
      const int code = key->GetAsInteger();
      ok = WriteDoc ? WriteDoc() : Doc.Delete();
      if (ok)
        RunQueryLines(q, false, {QStringLiteral("DELETE FROM storapdef WHERE DefCode=") + SqlIntLiteral(code) +
                                 QStringLiteral(" AND ApType=") + SqlIntLiteral(Ap.ApType())});
    } else {
      ok = WriteDoc ? WriteDoc() : (isNew ? Doc.Insert() : Doc.Update());
      if (ok) {
        // Taken after the write, because a new type has its key only then.
        Ap.DefCode = key->GetAsInteger();
        const bool any = Ap.Filled(0) || Ap.Filled(1);
        // A new type is tested first: on a copy, ApExisted tells of the row read for the record's
        // earlier key, and the new key has none. So ticks on a new type insert, ticks on an
        // existing row update it, and an existing row without ticks is deleted.
        if (isNew || !ApExisted) {
          if (any) ok = Ap.Insert();
        } else if (any) {
          ok = Ap.Update();
        } else {
          ok = Ap.Delete();
        }
      }
    }
    return ok;
  });
}

// ---- the list ----

TGridDocDef::TGridDocDef(QWidget* Parent) : TGridStorDefMarked(2, Parent) { setWindowTitle(QStringLiteral("Описание документов")); }

// Entries have the form caption;field;width. SrcName and DstName are the aliases added in
// GetSelectFields, so a change of name has to be made in both.
void TGridDocDef::GetColumns(QStringList& List) {
  TGridStorDefMarked::GetColumns(List);
  List.prepend(QStringLiteral("Используется;Otm;8"));
  List << QStringLiteral("Источник;SrcName;10") << QStringLiteral("Приемник;DstName;10") << QStringLiteral("Группа;") + Pfx("GrpNum") + QStringLiteral(";8");
}

QString TGridDocDef::GetSelectFields() {
  QString list = TGridStorDefMarked::GetSelectFields();
  list += QLatin1Char(',') + StorPlaceMarkColumn() + QStringLiteral(",Src.Name SrcName,Dst.Name DstName,") + Pfx("GrpNum");
  return list;
}

// The card file table is joined twice, once for a side, under the aliases Src and Dst. The joins
// are outer so that a type with just one side filled stays in the list.
void TGridDocDef::AddJoins(QStringList& Sql) {
  Sql << StorPlaceJoin(2, Pfx("keydoc"));
  Sql << QStringLiteral("LEFT OUTER JOIN storcarddef Src ON Src.keycard=") + Pfx("CDefSrc");
  Sql << QStringLiteral("LEFT OUTER JOIN storcarddef Dst ON Dst.keycard=") + Pfx("CDefDst");
}

void TGridDocDef::CheckAction(int& Action, const Variant& Key) {
  // The base may change Action through the reference, so it is tested only afterwards.
  TGridStorDefMarked::CheckAction(Action, Key);
  if (Action != actChange && Action != actDelete) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN EXISTS(SELECT *"), QStringLiteral("FROM stordoc"),
                  QStringLiteral("WHERE defcode=") + SqlIntLiteral(Key.ToInt()) + QStringLiteral(")"), QStringLiteral("THEN 1 ELSE 0 END")});
  RunQuery(&q, true);
  const bool used = !q.Eof() && IntOf(q, 0) != 0;
  q.Close();
  if (!used) return;
  // Existing documents rule out a deletion, while a change is left to the user's answer. Setting
  // Action to actNone cancels the command.
  if (Action == actDelete) {
    ShowMessage(QStringLiteral("Запись удалить нельзя - есть документы!"));
    Action = actNone;
  } else if (!AskYesNo(QStringLiteral("Есть документы этого типа.\r\nИзменения могут привести к непредсказуемым результатам.\r\nБудете редактировать ?"),
                       QString(), true)) {
    Action = actNone;
  }
}

// ---- the edit window ----

namespace {

struct THeaderRow {
  const char* Caption;
  const char* Column;
};

}  // namespace

// Builds the three pages once; SetRecord fills them later. Box columns are registered in Header
// and Lines by lower-case column name, and those names are the link between the controls, the
// rules and the record.
TformDocDef::TformDocDef(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Описание документа");
  // Made before the pages, because page 3 labels its row with the caption that SetApType looks up.
  FAp = std::make_unique<TStorApDef>();
  FAp->SetApType(kAssetApType);
  Pages = new QTabWidget(PMain);
  Pages->setObjectName(QStringLiteral("Pages"));
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(Pages, 1);

  // Page 1.
  auto* p1 = new QWidget(Pages);
  p1->setObjectName(QStringLiteral("tsDoc"));
  auto* v1 = new QVBoxLayout(p1);
  auto* top = new QHBoxLayout;
  cbNlg = new QCheckBox(QStringLiteral("Налоги "), p1);
  cbNlg->setObjectName(QStringLiteral("cbNlg"));
  top->addWidget(cbNlg);
  top->addSpacing(24);
  pGrpNum = new QWidget(p1);
  pGrpNum->setObjectName(QStringLiteral("pGrpNum"));
  auto* grp = new QHBoxLayout(pGrpNum);
  grp->setContentsMargins(0, 0, 0, 0);
  auto* lGrpNum = new QLabel(QStringLiteral("№Группы"), pGrpNum);
  lGrpNum->setObjectName(QStringLiteral("lGrpNum"));
  eGrpNum = new TFldEdit(pGrpNum);
  eGrpNum->setObjectName(QStringLiteral("eGrpNum"));
  eGrpNum->SetFieldName(QStringLiteral("GrpNum"));
  eGrpNum->SetLabelControl(lGrpNum);
  eGrpNum->setFixedWidth(80);
  grp->addWidget(lGrpNum);
  grp->addWidget(eGrpNum);
  top->addWidget(pGrpNum);
  top->addStretch(1);
  v1->addLayout(top);
  auto* sides = new QHBoxLayout;
  // Lays out one side with a row for each field. A card file row gets a lookup across both box
  // columns; the others get a filled-in box and a required box, entered in Header as a pair. FRefs
  // does not exist yet, so the lookups are bound after both sides are built.
  auto makeSide = [&](const QString& Title, const QList<THeaderRow>& Rows, bool Source) {
    auto* gb = new QGroupBox(Title, p1);
    gb->setObjectName(Source ? QStringLiteral("gbSrc") : QStringLiteral("gbDst"));
    auto* g = new QGridLayout(gb);
    g->addWidget(new QLabel(QStringLiteral("Поля"), gb), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Заполняемые"), gb), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Обязательные"), gb), 0, 2);
    int row = 1;
    for (const THeaderRow& r : Rows) {
      const QString column = QString::fromLatin1(r.Column);
      g->addWidget(new QLabel(QString::fromUtf8(r.Caption), gb), row, 0);
      if (column == QStringLiteral("CDefSrc") || column == QStringLiteral("CDefDst")) {
        auto* lookup = new TAmbFldRefLookup(gb);
        lookup->setObjectName(QStringLiteral("lc") + column);
        lookup->SetFieldName(column);
        g->addWidget(lookup, row, 1, 1, 2);
        (Source ? lcCDefSrc : lcCDefDst) = lookup;
      } else {
        auto* fill = new QCheckBox(gb);
        auto* req = new QCheckBox(gb);
        fill->setObjectName(QStringLiteral("cbF") + column);
        req->setObjectName(QStringLiteral("cbR") + column);
        g->addWidget(fill, row, 1, Qt::AlignHCenter);
        g->addWidget(req, row, 2, Qt::AlignHCenter);
        // The key is lower-cased because HeaderClicked, ShowSide and ShowHeader look it up that
        // way: "SrcToZab" is found as "srctozab".
        Header.insert(column.toLower(), {fill, req});
        // Qt sends clicked for the user's action and not for setChecked, so showing the rules'
        // answer does not call this handler again.
        connect(fill, &QCheckBox::clicked, this, [this, column] { HeaderClicked(column.toLower()); });
        connect(req, &QCheckBox::clicked, this, [this, column] { HeaderClicked(column.toLower()); });
      }
      ++row;
    }
    // The linked document belongs to the destination alone and is enabled together with DstCou.
    if (!Source) {
      g->addWidget(new QLabel(QStringLiteral("Связанный документ"), gb), row, 0);
      cbDocDefCode = new QComboBox(gb);
      cbDocDefCode->setObjectName(QStringLiteral("cbDocDefCode"));
      g->addWidget(cbDocDefCode, row, 1, 1, 2);
    }
    sides->addWidget(gb);
  };
  makeSide(QStringLiteral("Источник"),
           {{"Гр.отправитель", "sprsrc"}, {"Получатель(фин.)", "sprrec"}, {"Картотека", "CDefSrc"}, {"Подотчетник", "rspsrc"},
            {"Склад", "sklsrc"}, {"Б.счет", "accsrc"}, {"ЦОУ", "SrcCou"}, {"На забалансовый счет", "SrcToZab"}},
           true);
  makeSide(QStringLiteral("Приемник"),
           {{"Гр.получатель", "sprdst"}, {"Плательщик", "sprpay"}, {"Картотека", "CDefDst"}, {"Подотчетник", "rspdst"},
            {"Склад", "skldst"}, {"Б.счет", "accdst"}, {"ЦОУ", "DstCou"}},
           false);
  v1->addLayout(sides);
  FRefs = std::make_unique<TOwnRefList>();
  for (bool source : {true, false}) {
    TAmbFldRefLookup* lookup = source ? lcCDefSrc : lcCDefDst;
    lookup->setMinimumWidth(160);
    if (TCustomRef* ref = FRefs->Find(kStorCardDefRef)) BindRefFormLookup(lookup, ref);
    // While SetRecord is binding, a change of a lookup is ignored, since SetRecord reads both
    // cards and refreshes both sides itself.
    lookup->OnUpdateRecord = [this, source](QObject*, TFldsRec*, TFldRec*, const QString&) {
      if (!FBinding) SideChanged(source);
    };
  }
  auto* med = new QHBoxLayout;
  med->addWidget(new QLabel(QStringLiteral("Посредник"), p1));
  auto* medF = new QCheckBox(p1);
  auto* medR = new QCheckBox(p1);
  medF->setObjectName(QStringLiteral("cbFmedspr"));
  medR->setObjectName(QStringLiteral("cbRmedspr"));
  med->addWidget(medF);
  med->addWidget(medR);
  med->addStretch(1);
  Header.insert(QStringLiteral("medspr"), {medF, medR});
  connect(medF, &QCheckBox::clicked, this, [this] { HeaderClicked(QStringLiteral("medspr")); });
  connect(medR, &QCheckBox::clicked, this, [this] { HeaderClicked(QStringLiteral("medspr")); });
  v1->addLayout(med);
  auto* lines = new QGroupBox(QStringLiteral("Изменения и видимость в листках"), p1);
  lines->setObjectName(QStringLiteral("gbLines"));
  auto* lg = new QGridLayout(lines);
  lg->addWidget(new QLabel(QStringLiteral("Заполняемые"), lines), 0, 1);
  lg->addWidget(new QLabel(QStringLiteral("Изменяемые"), lines), 0, 2);
  // One row per line attribute: the source box, then the destination box. The source
  // nomenclature and quantity are never set per type.
  struct TLineRow {
    const char* Caption;
    const char* Src;
    const char* Dst;
  };
  const TLineRow lineRows[] = {{"Номенклатура", nullptr, "nomcode"},
                               {"Цена", "costsrc", "costdst"},
                               {"Б.счет", "acclstsrc", "acclstdst"},
                               {"Количество", nullptr, "cntsrc"}};
  int row = 1;
  for (const TLineRow& r : lineRows) {
    lg->addWidget(new QLabel(QString::fromUtf8(r.Caption), lines), row, 0);
    for (int side = 0; side < 2; ++side) {
      const char* name = side == 0 ? r.Src : r.Dst;
      auto* box = new QCheckBox(lines);
      lg->addWidget(box, row, side + 1, Qt::AlignHCenter);
      // A row without a source column gets a dead box as a placeholder. It is not entered in
      // Lines, so ShowLines leaves it disabled.
      if (!name) {
        box->setObjectName(QStringLiteral("cbLSrc") + QString::number(row));
        box->setEnabled(false);
        continue;
      }
      const QString column = QString::fromLatin1(name);
      box->setObjectName(QStringLiteral("cbL") + column);
      Lines.insert(column, box);
      connect(box, &QCheckBox::clicked, this, [this, column](bool On) {
        if (FBinding || !FRules) return;
        // LineClick works out both sides from one click, so the whole set of line boxes is shown
        // again and not just the clicked one.
        TLineBoxes l;
        FRules->LineClick(column, On, l);
        ShowLines(l);
      });
    }
    ++row;
  }
  lg->setColumnStretch(3, 1);
  v1->addWidget(lines);
  v1->addStretch(1);
  Pages->addTab(p1, QStringLiteral("Описание документа"));

  // Page 2: the defaults of documents of the type.
  auto* p2 = new QWidget(Pages);
  p2->setObjectName(QStringLiteral("tsOper"));
  auto* v2 = new QVBoxLayout(p2);
  auto* defs = new QGroupBox(QStringLiteral(" Умолчания "), p2);
  defs->setObjectName(QStringLiteral("gbDefaults"));
  auto* dg = new QGridLayout(defs);
  int defRow = 0;
  // A call takes the next grid row through the shared defRow. A lookup whose reference is not
  // found is still placed, but stays without a list.
  auto addLookup = [&](const QString& Caption, const char* Name, const char* Field, int Ref) {
    auto* label = new QLabel(Caption, defs);
    auto* lookup = new TAmbFldRefLookup(defs);
    lookup->setObjectName(QString::fromLatin1(Name));
    lookup->SetFieldName(QString::fromLatin1(Field));
    dg->addWidget(label, defRow, 0);
    dg->addWidget(lookup, defRow, 1);
    ++defRow;
    if (TCustomRef* ref = FRefs->Find(Ref)) lookup->SetupForRef(ref, 120, label, true, 4);
    return lookup;
  };
  lcDefAccS = addLookup(QStringLiteral("Б.счет кредит"), "lcDefAccS", "defaccs", 110);
  lcDefAccD = addLookup(QStringLiteral("Б.счет дебет"), "lcDefAccD", "defaccd", 110);
  addLookup(QStringLiteral("Шбл. проводок"), "lcDefOper", "DefOper", 126);
  lPrvComm = new QLabel(QStringLiteral("Содержание"), defs);
  // A plain edit without a bound field, so SetRecord puts the text in and SaveRecord takes it out.
  ePrvComm = new QLineEdit(defs);
  ePrvComm->setObjectName(QStringLiteral("ePrvComm"));
  dg->addWidget(lPrvComm, defRow, 0);
  dg->addWidget(ePrvComm, defRow, 1);
  ++defRow;
  lcNlgCode = addLookup(QStringLiteral("Налог"), "lcNlgCode", "NlgCode", 6);
  v2->addWidget(defs);
  // The actions must exist before MakeOperGrid, which puts them into the context menus of both
  // grids.
  aOperAdd = new QAction(QStringLiteral("Добавить"), this);
  aOperAdd->setObjectName(QStringLiteral("aOperAdd"));
  aOperChange = new QAction(QStringLiteral("Изменить"), this);
  aOperChange->setObjectName(QStringLiteral("aOperChange"));
  aOperDelete = new QAction(QStringLiteral("Удалить"), this);
  aOperDelete->setObjectName(QStringLiteral("aOperDelete"));
  connect(aOperAdd, &QAction::triggered, this, [this] { OperAdd(); });
  connect(aOperChange, &QAction::triggered, this, [this] { OperChange(); });
  connect(aOperDelete, &QAction::triggered, this, [this] { OperDelete(); });
  auto* grids = new QHBoxLayout;
  grids->addWidget(MakeOperGrid(p2, QStringLiteral("Операции по налогам "), 0), 1);
  grids->addWidget(MakeOperGrid(p2, QStringLiteral("Операции по начислениям"), 1), 1);
  v2->addLayout(grids, 1);
  auto* buttons = new QHBoxLayout;
  for (QAction* a : {aOperAdd, aOperChange, aOperDelete}) {
    auto* b = new QToolButton(p2);
    // Dropping the first letter of the action's name turns "aOperAdd" into "btnOperAdd".
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(1));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  v2->addLayout(buttons);
  Pages->addTab(p2, QStringLiteral("Настройка операций и умолчаний"));
  connect(cbNlg, &QCheckBox::clicked, this, [this](bool On) {
    lcNlgCode->setEnabled(On);
    // Unticking taxes also clears the default tax in the record, so that no tax code is left on a
    // type without taxes.
    if (!On && FRules) {
      FRules->SetCol(QStringLiteral("NlgCode"), 0);
      lcNlgCode->clear();
    }
  });

  // Page 3.
  auto* p3 = new QWidget(Pages);
  p3->setObjectName(QStringLiteral("tsOther"));
  auto* v3 = new QVBoxLayout(p3);
  auto* rsp = new QGroupBox(QStringLiteral(" Подотчет "), p3);
  auto* rl = new QHBoxLayout(rsp);
  rl->addWidget(new QLabel(QStringLiteral("Тип документа"), rsp));
  cbRspDir = new QComboBox(rsp);
  cbRspDir->setObjectName(QStringLiteral("cbRspDir"));
  // The position in this list is the stored rspdir: 0 undefined, 1 receipt, 2 expense.
  // StorDocAfterWrite counts on these numbers, so new entries can only go to the end.
  cbRspDir->addItems({QStringLiteral("не определен"), QStringLiteral("приход"), QStringLiteral("расход")});
  rl->addWidget(cbRspDir, 1);
  auto* lRspType = new QLabel(QStringLiteral("Назначение"), rsp);
  lcRspType = new TAmbFldRefLookup(rsp);
  lcRspType->setObjectName(QStringLiteral("lcRspType"));
  lcRspType->SetFieldName(QStringLiteral("RspType"));
  rl->addSpacing(12);
  rl->addWidget(lRspType);
  rl->addWidget(lcRspType, 2);
  if (TCustomRef* ref = FRefs->Find(kRspPurposeRef)) lcRspType->SetupForRef(ref, 120, lRspType, true, 4);
  v3->addWidget(rsp);
  auto* prn = new QGroupBox(QStringLiteral(" Возможные варианты печати "), p3);
  auto* pl = new QVBoxLayout(prn);
  lbPrint = new QListWidget(prn);
  lbPrint->setObjectName(QStringLiteral("lbPrint"));
  pl->addWidget(lbPrint);
  v3->addWidget(prn);
  auto* ap = new QGroupBox(QStringLiteral(" Доп.признаки позиций "), p3);
  auto* al = new QGridLayout(ap);
  al->addWidget(new QLabel(QStringLiteral("Источник"), ap), 0, 1, 1, 2);
  al->addWidget(new QLabel(QStringLiteral("Приемник"), ap), 0, 3, 1, 2);
  // The fallback text serves when no reference has the attribute's number and its caption is
  // therefore empty.
  al->addWidget(new QLabel(FAp->Caption().isEmpty() ? QStringLiteral("Основные средства") : FAp->Caption(), ap), 1, 0);
  cbApSrcFill = new QCheckBox(QStringLiteral("Заполняется"), ap);
  cbApSrcReq = new QCheckBox(QStringLiteral("Обязательно"), ap);
  cbApDstFill = new QCheckBox(QStringLiteral("Заполняется"), ap);
  cbApDstReq = new QCheckBox(QStringLiteral("Обязательно"), ap);
  cbApSrcFill->setObjectName(QStringLiteral("cbApSrcFill"));
  cbApSrcReq->setObjectName(QStringLiteral("cbApSrcReq"));
  cbApDstFill->setObjectName(QStringLiteral("cbApDstFill"));
  cbApDstReq->setObjectName(QStringLiteral("cbApDstReq"));
  al->addWidget(cbApSrcFill, 1, 1);
  al->addWidget(cbApSrcReq, 1, 2);
  al->addWidget(cbApDstFill, 1, 3);
  al->addWidget(cbApDstReq, 1, 4);
  v3->addWidget(ap);
  auto* svc = new QGroupBox(QStringLiteral(" Сервисная функция "), p3);
  svc->setObjectName(QStringLiteral("gbService"));
  auto* sg = new QGridLayout(svc);
  auto* lBtn = new QLabel(QStringLiteral("Кнопка"), svc);
  eBtnCaption = new TFldEdit(svc);
  eBtnCaption->setObjectName(QStringLiteral("eBtnCaption"));
  eBtnCaption->SetFieldName(QStringLiteral("BtnCaption"));
  eBtnCaption->SetLabelControl(lBtn);
  auto* lProc = new QLabel(QStringLiteral("Процедура"), svc);
  eProcName = new TFldEdit(svc);
  eProcName->setObjectName(QStringLiteral("eProcName"));
  eProcName->SetFieldName(QStringLiteral("ProcName"));
  eProcName->SetLabelControl(lProc);
  cbShowSum = new TFldCheckBox(svc);
  cbShowSum->setObjectName(QStringLiteral("cbShowSum"));
  cbShowSum->setText(QStringLiteral("Показывать \"По факту\""));
  cbShowSum->SetFieldName(QStringLiteral("ShowSum"));
  sg->addWidget(lBtn, 0, 0);
  sg->addWidget(eBtnCaption, 0, 1);
  sg->addWidget(lProc, 1, 0);
  sg->addWidget(eProcName, 1, 1);
  sg->addWidget(cbShowSum, 2, 0, 1, 2);
  v3->addWidget(svc);
  v3->addStretch(1);
  Pages->addTab(p3, QStringLiteral("Другое"));
  resize(760, 560);
}

TformDocDef::~TformDocDef() {
  // The grids read through sources that go with the window's members.
  delete GridTax;
  delete GridFee;
}

QWidget* TformDocDef::MakeOperGrid(QWidget* Parent, const QString& Title, int NFType) {
  auto* box = new QGroupBox(Title, Parent);
  box->setObjectName(NFType == 1 ? QStringLiteral("gbFee") : QStringLiteral("gbTax"));
  auto* l = new QVBoxLayout(box);
  // Query and source are held by smart pointers and moved into members at the end. The move does
  // not change their addresses, so the pointer given to the grid stays valid.
  auto query = std::make_unique<TAmbQuery>();
  auto source = std::make_unique<TDataSource>(query.get());
  auto* grid = new TAmbDBGrid(box);
  grid->setObjectName(NFType == 1 ? QStringLiteral("GridFee") : QStringLiteral("GridTax"));
  grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  grid->SetReadOnly(true);
  grid->SetDataSource(source.get());
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->addActions({aOperAdd, aOperChange, aOperDelete});
  // Qt delivers mouse events of a scroll area to its viewport and focus events to the widget
  // itself, so the filter has to sit on both.
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
  l->addWidget(grid);
  if (NFType == 1) {
    GridFee = grid;
    FFeeQuery = std::move(query);
    FFeeSource = std::move(source);
  } else {
    GridTax = grid;
    FTaxQuery = std::move(query);
    FTaxSource = std::move(source);
  }
  return box;
}

bool TformDocDef::eventFilter(QObject* Watched, QEvent* Event) {
  // The grid the user was last in decides which kind the commands work on.
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::ContextMenu) {
    if (Watched == GridFee || (GridFee && Watched == GridFee->viewport())) SetOperKind(1);
    if (Watched == GridTax || (GridTax && Watched == GridTax->viewport())) SetOperKind(0);
  }
  // The event is merely observed; it goes on to the base, so the grid still handles it.
  return TFormRef::eventFilter(Watched, Event);
}

TAmbQuery* TformDocDef::OperQuery(int NFType) const { return NFType == 1 ? FFeeQuery.get() : FTaxQuery.get(); }

int TformDocDef::OperDefCode() const {
  // A type being added or copied has no row yet: operations could hang on nothing (or on the
  // copied type), so they wait until the type is stored.
  if (Mode == actAdd || Mode == actCopy || !FRules) return 0;
  // The stored key of the type; 0 stands for no type to attach operations to.
  return FRules->Col(QStringLiteral("keydoc"));
}

void TformDocDef::UpdateOperActions() {
  // EditOperation and OperDelete test the enabled state set here, so this is the one place that
  // decides whether operations may be changed.
  const bool on = Mode != actView && Mode != actDelete && OperDefCode() != 0;
  for (QAction* a : {aOperAdd, aOperChange, aOperDelete}) a->setEnabled(on);
}

// Reloads one grid. For a type not yet stored the code is 0, and the query then asks for
// operations of type 0. A nonzero KeyRec puts the cursor back on that operation after the reload.
void TformDocDef::OpenOperations(int NFType, int KeyRec) {
  TAmbQuery* q = OperQuery(NFType);
  if (!q) return;
  q->Close();
  if (TFldsRec* rec = GetRecord()) q->SetDatabaseName(static_cast<TTableRec*>(rec)->DatabaseName());
  q->SQL().Assign(DefOperGridSql(NFType, OperDefCode()));
  RunQuery(q, true);
  // The captions are set after the query has run, on the fields of its result.
  SetupQueryFields(q, {(NFType == 1 ? QStringLiteral("Начисление;feename;24") : QStringLiteral("Налог;nlgname;24")),
                       QStringLiteral("Шбл. проводок;opname;24")});
  if (KeyRec != 0) q->Locate(QStringLiteral("keyrec"), Variant(KeyRec), 0);
}

void TformDocDef::EditOperation(int Action) {
  const int kind = OperKind();
  TAmbQuery* q = OperQuery(kind);
  if (!q || !FOp || !aOperAdd->isEnabled()) return;
  if (Action == actAdd) {
    // A new operation gets its type and kind here, as the user does not choose them in the window;
    // the duplicate test relies on both.
    FOp->ClearValues();
    FOp->FieldByName(QStringLiteral("DefCode"))->SetAsInteger(OperDefCode());
    FOp->FieldByName(QStringLiteral("NFType"))->SetAsInteger(kind);
  } else {
    // A closed or empty grid gives key 0 and ends in the same message as a row deleted in the
    // meantime. Otherwise the row is read afresh by its key, not taken from the grid.
    const int key = q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("keyrec"))->AsInteger() : 0;
    if (key == 0 || !FOp->ReadByKey(Variant(key))) {
      ShowMessage(QStringLiteral("Запись не найдена."));
      return;
    }
  }
  TFormDefOper form(this);
  // The kind comes first, so that the lookup is bound to taxes or fees before the record's code is
  // shown in it.
  form.SetKind(kind);
  form.SetModeAndRecord(Action, FOp.get());
  if (form.ShowModal() != mrOk) return;
  // FOp holds the saved key after OK, so the reloaded grid stands on the operation just added or
  // changed.
  OpenOperations(kind, FOp->FieldByName(QStringLiteral("KeyRec"))->GetAsInteger());
  SetModified(true);
}

void TformDocDef::OperAdd() { EditOperation(actAdd); }

void TformDocDef::OperChange() { EditOperation(actChange); }

void TformDocDef::OperDelete() {
  const int kind = OperKind();
  TAmbQuery* q = OperQuery(kind);
  if (!q || !aOperDelete->isEnabled() || !q->Active() || q->IsEmpty()) return;
  const int key = q->FieldByName(QStringLiteral("keyrec"))->AsInteger();
  if (!AskYesNo(QStringLiteral("Удалить операцию по ") + (kind == 1 ? QStringLiteral("начислению") : QStringLiteral("налогу")) + QStringLiteral(" ?"),
                QString(), true))
    return;
  TAmbQuery del;
  del.SetDatabaseName(q->DatabaseName());
  // The row is deleted at once by its own query, apart from the later save of the type.
  del.SQL().Assign({QStringLiteral("DELETE FROM stordefop"), QStringLiteral("WHERE keyrec=") + SqlIntLiteral(key)});
  RunQuery(&del, false);
  OpenOperations(kind);
  SetModified(true);
}

void TformDocDef::ShowLines(const TLineBoxes& L) {
  // A box is enabled when both the rule and the window's mode allow it, since the line rules do
  // not look at Editing.
  auto show = [this](const char* Column, const TBoxState& S) {
    QCheckBox* b = Lines.value(QString::fromLatin1(Column));
    if (!b) return;
    b->setChecked(S.Checked);
    b->setEnabled(S.Enabled && FRules->Editing);
  };
  show("costsrc", L.SrcCost);
  show("acclstsrc", L.SrcAcc);
  show("nomcode", L.DstNom);
  show("cntsrc", L.DstCnt);
  show("costdst", L.DstCost);
  show("acclstdst", L.DstAcc);
}

void TformDocDef::ShowSide(bool Source, const TSideBoxes& B) {
  const QString side = Source ? QStringLiteral("src") : QStringLiteral("dst");
  // Element 0 of a pair is filled in, element 1 required. The rules lock a forced attribute but
  // leave it ticked, so the user sees what the card demands.
  auto show = [this](const QString& Column, const TBoxState* S) {
    const auto pair = Header.value(Column);
    if (!pair.first) return;
    pair.first->setChecked(S[0].Checked);
    pair.first->setEnabled(S[0].Enabled && FRules->Editing);
    pair.second->setChecked(S[1].Checked);
    pair.second->setEnabled(S[1].Enabled && FRules->Editing);
  };
  show(QStringLiteral("rsp") + side, B.Rsp);
  show(QStringLiteral("skl") + side, B.Skl);
  show(QStringLiteral("acc") + side, B.Acc);
}

void TformDocDef::ShowHeader(const QString& Column) {
  const auto pair = Header.value(Column);
  if (!pair.first) return;
  TBoxState b[2];
  // HeaderBoxes already takes the mode into account, and it may also correct the column in the
  // record.
  FRules->HeaderBoxes(Column, b);
  pair.first->setChecked(b[0].Checked);
  pair.first->setEnabled(b[0].Enabled);
  pair.second->setChecked(b[1].Checked);
  pair.second->setEnabled(b[1].Enabled);
}

// Stores the two ticks, lets the rules correct them, shows the result and then updates the
// controls that depend on the column. Column must be lower case, as in Header.
void TformDocDef::HeaderClicked(const QString& Column) {
  if (FBinding || !FRules) return;
  const auto pair = Header.value(Column);
  FRules->SetHeaderFlags(Column, pair.first->isChecked(), pair.second->isChecked());
  // These attributes can be forced by the card file, so they go through the whole side; the rest
  // depend on their own bits alone.
  if (Column.startsWith(QStringLiteral("rsp")) || Column.startsWith(QStringLiteral("skl")) || Column.startsWith(QStringLiteral("acc"))) {
    SideChanged(Column.endsWith(QStringLiteral("src")));
  } else {
    ShowHeader(Column);
  }
  // The box is read again after the redisplay. If the card forces accounts, the rules have ticked
  // it once more and the default account is kept; it is cleared only when the box really stays
  // empty.
  if ((Column == QStringLiteral("accsrc") || Column == QStringLiteral("accdst")) && !pair.first->isChecked()) {
    const bool source = Column == QStringLiteral("accsrc");
    if (TFldRec* f = GetRecord()->FindField(source ? QStringLiteral("defaccs") : QStringLiteral("defaccd"))) f->SetAsString(QString());
    (source ? lcDefAccS : lcDefAccD)->clear();
  }
  if (Column == QStringLiteral("accsrc") || Column == QStringLiteral("accdst"))
    (Column == QStringLiteral("accsrc") ? lcDefAccS : lcDefAccD)->setEnabled(pair.first->isChecked());
  if (Column == QStringLiteral("dstcou")) {
    const bool on = pair.first->isChecked();
    cbDocDefCode->setEnabled(on);
    // Without DstCou there is no linked document, so both the selection and the stored code are
    // dropped.
    if (!on) {
      cbDocDefCode->setCurrentIndex(-1);
      FRules->SetCol(QStringLiteral("DocDefCode"), 0);
    }
  }
  if (Column == QStringLiteral("srccou")) {
    const auto zab = Header.value(QStringLiteral("srctozab"));
    const bool on = pair.first->isChecked();
    // SrcToZab makes sense only with SrcCou, and its required box needs its filled-in box as well.
    zab.first->setEnabled(on);
    zab.second->setEnabled(on && zab.first->isChecked());
    if (!on) {
      FRules->SetHeaderFlags(QStringLiteral("SrcToZab"), false, false);
      ShowHeader(QStringLiteral("srctozab"));
      // ShowHeader enables the first box again whenever the window is in edit mode, so the pair
      // has to be disabled after it.
      zab.first->setEnabled(false);
      zab.second->setEnabled(false);
    }
  }
}

// Reads the side's card file again by the code in the record and refreshes the rules with it. The
// header boxes of this side are shown, and the line boxes of both, because a new card can change
// the lines of the other side too.
void TformDocDef::SideChanged(bool Source) {
  if (!FRules) return;
  TFldsRec* rec = GetRecord();
  const QString column = Source ? QStringLiteral("CDefSrc") : QStringLiteral("CDefDst");
  TFldRec* f = rec ? rec->FindField(column) : nullptr;
  const TDocDefCard card = ReadDocDefCard(rec ? static_cast<TTableRec*>(rec)->DatabaseName() : QString(), f ? f->GetAsInteger() : 0);
  (Source ? FRules->Src : FRules->Dst) = card;
  TSideBoxes b;
  TLineBoxes l;
  FRules->RefreshSide(Source, b, l);
  ShowSide(Source, b);
  ShowLines(l);
}

// Fills the window from the record. The general header state comes first and the narrower rules
// after it, because ShowHeader would otherwise enable boxes that the cards or other columns lock.
// FBinding keeps the controls' handlers quiet until the end.
void TformDocDef::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  if (!Rec) return;
  FBinding = true;
  // The rules work directly on this record, so a click changes its columns before anything is
  // saved.
  FRules = std::make_unique<TDocDefRules>(Rec);
  FRules->Editing = Mode != actView && Mode != actDelete;
  const QString db = static_cast<TTableRec*>(Rec)->DatabaseName();
  // The linked-document drop-down.
  cbDocDefCode->clear();
  for (const auto& item : LinkedDocChoices(db)) cbDocDefCode->addItem(item.first, item.second);
  cbDocDefCode->setMaxVisibleItems(qMax(1, cbDocDefCode->count()));
  // A code that is not in the list gives -1 and thus an empty selection, which SaveRecord stores
  // as 0.
  cbDocDefCode->setCurrentIndex(cbDocDefCode->findData(FRules->Col(QStringLiteral("DocDefCode"))));
  cbNlg->setChecked(FRules->Col(QStringLiteral("nlg")) == 1);
  lcNlgCode->setEnabled(cbNlg->isChecked());
  // PrvComm may be absent from the table; label and edit are then hidden.
  const TFldRec* comm = Rec->FindField(QStringLiteral("PrvComm"));
  lPrvComm->setVisible(comm != nullptr);
  ePrvComm->setVisible(comm != nullptr);
  if (comm) ePrvComm->setText(comm->GetAsString());
  for (auto it = Header.begin(); it != Header.end(); ++it) ShowHeader(it.key());
  // Follows the loop above: the linked document and, below, SrcToZab are open only when the
  // filled-in bit of their leading column is set.
  cbDocDefCode->setEnabled((FRules->Col(QStringLiteral("DstCou")) & 1) != 0);
  const auto zab = Header.value(QStringLiteral("srctozab"));
  if ((FRules->Col(QStringLiteral("SrcCou")) & 1) == 0) {
    zab.first->setEnabled(false);
    zab.second->setEnabled(false);
  }
  // Both cards are read before the first refresh, since the destination rules compare their keys;
  // with one card still empty they would reset nomcode.
  FRules->Src = ReadDocDefCard(db, FRules->Col(QStringLiteral("CDefSrc")));
  FRules->Dst = ReadDocDefCard(db, FRules->Col(QStringLiteral("CDefDst")));
  TSideBoxes b;
  TLineBoxes l;
  FRules->RefreshSide(true, b, l);
  ShowSide(true, b);
  // The second refresh works out the lines of both sides again into the same structure, so they
  // are shown once, after it.
  FRules->RefreshSide(false, b, l);
  ShowSide(false, b);
  ShowLines(l);
  // Read after the refreshes, because a card with accounts may just have set these bits.
  lcDefAccS->setEnabled((FRules->Col(QStringLiteral("accsrc")) & 1) != 0);
  lcDefAccD->setEnabled((FRules->Col(QStringLiteral("accdst")) & 1) != 0);
  // A stored value outside the list is brought to its nearest end: 7 selects 2.
  cbRspDir->setCurrentIndex(qBound(0, FRules->Col(QStringLiteral("rspdir")), 2));
  // Print variants.
  lbPrint->clear();
  const TFldRec* prt = Rec->FindField(QStringLiteral("prtdefs"));
  const QString prtdefs = prt ? prt->GetAsString() : QString();
  // Kept as read, because SaveRecord needs it for the variants the list leaves out.
  FPrtDefs = prtdefs;
  for (int n = 0; n < PrintVariantCount(); ++n) {
    // Only a variant this program can print is offered, under its configuration's caption.
    const QString name = PrintVariantName(n);
    const TRepCfg* cfg = name.isEmpty() ? nullptr : RepCfgList().FindCfg(name);
    if (!cfg) continue;
    auto* item = new QListWidgetItem(cfg->Caption.isEmpty() ? name : cfg->Caption, lbPrint);
    // Skipped variants make the row differ from the variant number, so the number travels with the
    // item.
    item->setData(Qt::UserRole, n);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(PrintDefTicked(prtdefs, n) ? Qt::Checked : Qt::Unchecked);
  }
  // The fixed-asset attribute.
  const TFldRec* key = Rec->FindField(QStringLiteral("keydoc"));
  FAp->DefCode = key ? key->GetAsInteger() : 0;
  // A type being added has no attribute row to read. The flags are cleared below when none is
  // found, since FAp serves one record after another and could still hold earlier ones.
  FApExisted = Mode != actAdd && FAp->DefCode != 0 && FAp->Load();
  if (!FApExisted) {
    FAp->SetFlags(0, 0);
    FAp->SetFlags(1, 0);
  }
  // Side 1 is the source and side 0 the destination, the reverse of their order on the page.
  cbApSrcFill->setChecked(FAp->Filled(1));
  cbApSrcReq->setChecked(FAp->Required(1));
  cbApDstFill->setChecked(FAp->Filled(0));
  cbApDstReq->setChecked(FAp->Required(0));
  pGrpNum->setVisible(Rec->FindField(QStringLiteral("GrpNum")) != nullptr);
  // The typical operations of the type.
  FOp = std::make_unique<TStorDefOpRec>(db);
  OpenOperations(0);
  OpenOperations(1);
  UpdateOperActions();
  FBinding = false;
}

// Gathers what the bound controls do not write themselves, checks it, and saves the type. Each
// failed check shows its message and answers false before anything is written. A deletion skips
// the gathering and the checks.
bool TformDocDef::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!FRules || !Rec) return TFormRef::SaveRecord(SaveMode, Rec);
  if (SaveMode != actDelete) {
    // The text is cut to its first 255 characters.
    if (TFldRec* f = Rec->FindField(QStringLiteral("PrvComm"))) f->SetAsString(ePrvComm->text().left(255));
    if (TFldRec* f = Rec->FindField(QStringLiteral("DocDefCode")))
      f->SetAsInteger(cbDocDefCode->currentIndex() >= 0 ? cbDocDefCode->currentData().toInt() : 0);
    // A variant the list does not offer keeps what the type had for it.
    QMap<int, bool> listed;
    for (int i = 0; i < lbPrint->count(); ++i)
      listed.insert(lbPrint->item(i)->data(Qt::UserRole).toInt(), lbPrint->item(i)->checkState() == Qt::Checked);
    QList<int> ticked;
    // A listed variant follows its box, the others the text read by SetRecord: with "!4;" stored
    // and variant 4 not offered, 4 is written again.
    for (int n = 0; n < PrintVariantCount(); ++n)
      if (listed.contains(n) ? listed.value(n) : PrintDefTicked(FPrtDefs, n)) ticked << n;
    const QString error = FRules->PrepareSave(cbNlg->isChecked(), cbRspDir->currentIndex(), ticked);
    if (!error.isEmpty()) {
      ShowMessage(error);
      return false;
    }
    // The journal runs the service procedure by this name: it must be a name and nothing more.
    if (TFldRec* f = Rec->FindField(QStringLiteral("ProcName")); f && !IsProcedureName(f->GetAsString())) {
      // The third page is brought forward first, so that the focus lands on a visible edit.
      Pages->setCurrentIndex(2);
      ShowMessage(QStringLiteral("Процедура должна быть задана именем хранимой процедуры."));
      eProcName->setFocus();
      return false;
    }
    // Filled must be set before required: SetFilled resets the side to 1 or 0, and SetRequired
    // then raises 1 to 3 but does nothing on an unfilled side. A required tick alone is therefore
    // stored as 0.
    FAp->SetFilled(1, cbApSrcFill->isChecked());
    FAp->SetRequired(1, cbApSrcReq->isChecked());
    FAp->SetFilled(0, cbApDstFill->isChecked());
    FAp->SetRequired(0, cbApDstReq->isChecked());
  }
  // The base class's save is handed over as the writer of the type's row, so it runs inside the
  // same transaction as the attribute row. FApExisted tells whether that row is to be inserted or
  // updated.
  auto* doc = static_cast<TTableRec*>(Rec);
  // The type and its attribute row are written together, or not at all.
  return SaveDocDefWithAttr(*doc, SaveMode, *FAp, FApExisted, [&] { return TFormRef::SaveRecord(SaveMode, Rec); });
}

// ---- a typical operation ----

TFormDefOper::TFormDefOper(QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = QStringLiteral("Налог(Начисление)");
  FRefs = std::make_unique<TOwnRefList>();
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  auto* lOp = new QLabel(QStringLiteral("Шбл. проводок"), PMain);
  EOpCode = new TAmbFldRefLookup(PMain);
  EOpCode->setObjectName(QStringLiteral("EOpCode"));
  EOpCode->SetFieldName(QStringLiteral("OpCode"));
  LTFCode = new QLabel(QStringLiteral("Налог"), PMain);
  ETFCode = new TAmbFldRefLookup(PMain);
  ETFCode->setObjectName(QStringLiteral("ETFCode"));
  ETFCode->SetFieldName(QStringLiteral("TFCode"));
  grid->addWidget(lOp, 0, 0);
  grid->addWidget(EOpCode, 0, 1);
  grid->addWidget(LTFCode, 1, 0);
  grid->addWidget(ETFCode, 1, 1);
  AddControl(PMain);
  if (TCustomRef* ref = FRefs->Find(126)) EOpCode->SetupForRef(ref, 120, lOp, true, 4);
  resize(420, 10);
}

TFormDefOper::~TFormDefOper() {
  // The panel with its lookups goes first, while FRefs, which owns the references they are bound
  // to, still exists. Left to the base destructor, it would outlive that member.
  delete PMain;
  PMain = nullptr;
}

// Turns the window to fees (1) or taxes (other values) by its captions and by the reference behind
// ETFCode. EditOperation calls it before the record is set.
void TFormDefOper::SetKind(int NFType) {
  const bool fee = NFType == 1;
  DesignCaption = fee ? QStringLiteral("Операция по начислению") : QStringLiteral("Операция по налогу");
  setWindowTitle(DesignCaption);
  LTFCode->setText(fee ? QStringLiteral("Начисление") : QStringLiteral("Налог"));
  if (TCustomRef* ref = FRefs->Find(fee ? 7 : 6)) ETFCode->SetupForRef(ref, 120, LTFCode, true, 4);
}

int TFormDefOper::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A new operation has no stored row to lock, so adding and copying keep the requested mode
  // without asking the base. Other modes, and a window that does not write its record, take the
  // base's way.
  if (WritesRecord && !NoModeCheck && ModeIn(RequestedMode, {actAdd, actCopy})) {
    LockHeld = false;
    return RequestedMode;
  }
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

bool TFormDefOper::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  if (!rec) return true;
  auto value = [rec](const char* Name) {
    const TFldRec* f = rec->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->GetAsInteger() : 0;
  };
  const QString db = static_cast<TTableRec*>(rec)->DatabaseName();
  // A repeat means the same tax or fee with the same template, within one type and kind. The same
  // tax with another template is accepted, and null fields are compared as 0.
  if (DefOperDuplicate(db, value("TFCode"), value("OpCode"), value("NFType"), value("DefCode"), value("KeyRec"))) {
    ShowMessage(QStringLiteral("Накой налог уже есть!"));
    ETFCode->setFocus();
    return false;
  }
  return true;
}

namespace {

// The initializer of this constant registers the reference at load time under kStorDocDefRef, the
// number by which it can then be found.
const bool GStorDocRefRegistered = [] {
  RegisterRefClass<TStorDocDefRef>(kStorDocDefRef, QStringLiteral("StorDocDef"), QStringLiteral("Описание документов"));
  return true;
}();

}  // namespace
