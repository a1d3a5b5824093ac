#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <pugixml.hpp>
#include <vector>

// What a story of a text document is: the main text, a page header or a page footer.
enum TDocxStoryKind { dsMain, dsHeader, dsFooter };

// A marker found in a story: after the search it stands whole in one text node (of the first
// run it was typed in), at Offset, Length characters long.
struct TDocxMarker {
  int Story = -1;
  pugi::xml_node Paragraph;
  pugi::xml_node Text;  // the w:t holding the marker
  int Offset = 0;
  int Length = 0;
  bool Found() const { return Story >= 0 && Text; }
};

// A table of a story (w:tbl): its rows and cells by index.
class TDocxTable {
public:
  TDocxTable() = default;
  explicit TDocxTable(pugi::xml_node Table) : FTable(Table) {}
  bool Valid() const { return bool(FTable); }
  pugi::xml_node Node() const { return FTable; }

  int RowCount() const;
  int CellCount(int Row) const;
  // The cell's paragraphs' texts joined by line feeds.
  QString CellText(int Row, int Cell) const;
  // The cell's text := Text, in the formatting of its first run; earlier paragraphs but the
  // first go.
  void SetCellText(int Row, int Cell, const QString& Text);
  // A copy of the row Source placed after the row After; the new row's index.
  int CloneRowAfter(int Source, int After);
  void DeleteRow(int Row);
  // The table leaves the document; a cell that would be left without a paragraph gets an empty
  // one, as a cell must hold one.
  void Delete();

private:
  pugi::xml_node RowNode(int Row) const;
  pugi::xml_node CellNode(int Row, int Cell) const;
  pugi::xml_node FTable;
};

// A .docx document in memory, filled the way templates are filled: markers "[Name]" found
// without regard to case (also when the editor split them over several runs), replaced or
// cut, ranges deleted or copied, tables read, grown and removed, and the bytes written back.
// Each story (the main text, each page header and footer) is searched on its own. Damaged
// documents raise EAmbError.
class TDocxTemplate {
public:
  TDocxTemplate();
  ~TDocxTemplate();
  TDocxTemplate(const TDocxTemplate&) = delete;
  TDocxTemplate& operator=(const TDocxTemplate&) = delete;

  void Open(const QByteArray& Data);
  QByteArray Save() const;

  int StoryCount() const { return static_cast<int>(FStories.size()); }
  TDocxStoryKind StoryKind(int Story) const;
  // The stories of one kind, in the package's order; the main text is story 0.
  std::vector<int> Stories(TDocxStoryKind Kind) const;
  // The story's text, paragraph by paragraph (tests and checks).
  QStringList StoryParagraphs(int Story) const;

  // The next "[Name]" of the story after From (from the start when From is not found).
  TDocxMarker FindMarker(int Story, const QString& Name, const TDocxMarker* From = nullptr);
  // The next text Text (a plain search, without regard to case).
  TDocxMarker FindText(int Story, const QString& Text, const TDocxMarker* From = nullptr);
  // The marker's text := Value (line feeds become line breaks); Marker then spans the value.
  void Replace(TDocxMarker& Marker, const QString& Value);
  // Every "[Name]" of the story := Value; the count replaced.
  int ReplaceAll(int Story, const QString& Name, const QString& Value);
  // Every "[Name]" of every story := Value.
  int ReplaceEverywhere(const QString& Name, const QString& Value);
  // Deletes from the start of From to the end of To (both of one story). Across paragraphs the
  // first and the last paragraph are joined, as an editor joins them; both must stand in the
  // same body or cell.
  void DeleteRange(const TDocxMarker& From, const TDocxMarker& To);
  // Copies of the paragraphs (and tables) from First to Last, siblings in one body or cell,
  // placed after After; the first copy, or an empty node.
  pugi::xml_node CopyParagraphsAfter(pugi::xml_node First, pugi::xml_node Last, pugi::xml_node After);
  // The first table that follows the marker in its story; invalid when none does.
  TDocxTable TableAfter(const TDocxMarker& Marker) const;
  // A new table of Rows x Cols empty cells after the marker's paragraph.
  TDocxTable InsertTableAfter(const TDocxMarker& Marker, int Rows, int Cols);
  // A4 portrait paper for the main text's sections.
  void SetPaperA4();
  // Every Text (without regard to case) in the paragraphs of the sibling blocks First..Last :=
  // Value, at most Limit of them when Limit >= 0; the count replaced.
  int ReplaceTextIn(pugi::xml_node First, pugi::xml_node Last, const QString& Text, const QString& Value, int Limit = -1);
  // The text of a paragraph or table, paragraph by paragraph joined by line feeds.
  static QString BlockText(pugi::xml_node Block);
  // The paragraph, body or cell child, that holds Node.
  static pugi::xml_node BlockOf(pugi::xml_node Node);

private:
  struct TStory;
  TDocxMarker Search(int Story, const QString& Needle, const TDocxMarker* From);
  std::vector<std::pair<QByteArray, QByteArray>> FParts;
  std::vector<std::unique_ptr<TStory>> FStories;
};
