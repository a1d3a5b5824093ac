-- Lines follow their document. A line table has no centre of its own: its rows are read by
-- those who see the document they belong to, and written under the document's centre and its
-- action rule (a line added, changed or removed changes the document; a document added in the
-- same transaction takes its lines under the right to add, one being deleted under the right
-- to delete). A bank statement's centres are those of its lines.

-- Line table, the column naming the document, a column and value picking the documents of one
-- table where lines of several kinds of document share one table, and the document table.
CREATE OR REPLACE FUNCTION AmbLineMap()
RETURNS TABLE (Tbl TEXT, Col TEXT, KindCol TEXT, KindValue TEXT, Hdr TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('listblc', 'keybill', NULL, NULL, 'bill'), ('listnom', 'keybill', NULL, NULL, 'bill'),
    ('listtax', 'keybill', NULL, NULL, 'bill'), ('listfee', 'keybill', NULL, NULL, 'bill'),
    ('listfine', 'keybill', NULL, NULL, 'bill'), ('liststr', 'billsrc', NULL, NULL, 'bill'),
    ('zaklst', 'hdrcode', 'hdrkind', '1', 'zakhdr'), ('zaklst', 'hdrcode', 'hdrkind', '2', 'zakdophdr'),
    ('zakclaimlst', 'hdrcode', NULL, NULL, 'zakclaim'),
    ('mfmove', 'doccode', NULL, NULL, 'mfmovedoc'), ('mfshzlst', 'hdrcode', NULL, NULL, 'mfshzhdr'),
    ('storlst', 'doccode', NULL, NULL, 'stordoc'), ('storlsf', 'doccode', NULL, NULL, 'stordoc'),
    ('storlsnjoin', 'doccode', NULL, NULL, 'stordoc'),
    ('smlsn', 'hdrcode', NULL, NULL, 'smhdr'), ('smlst', 'hdrcode', NULL, NULL, 'smhdr'),
    ('smlsw', 'hdrcode', NULL, NULL, 'smhdr'), ('smissues', 'hdrcode', NULL, NULL, 'smhdr'),
    ('smteachlist', 'hdrcode', NULL, NULL, 'smhdr'),
    ('agrobj', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjlst', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjlstcng', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjlstsh', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjprp', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjsch', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjsh', 'agrcode', NULL, NULL, 'agrhdr'), ('agrparvalue', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrprvlg', 'agrcode', NULL, NULL, 'agrhdr'), ('agrsuit', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrtrust', 'agrcode', NULL, NULL, 'agrhdr'), ('agrclaim', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrdoc', 'agrcode', NULL, NULL, 'agrhdr'),
    ('engobjprp', 'objcode', NULL, NULL, 'engobj'), ('engobjapr', 'objcode', NULL, NULL, 'engobj'),
    ('engobjclu', 'objcode', NULL, NULL, 'engobj'), ('engobjfrn', 'objcode', NULL, NULL, 'engobj'),
    ('engobjpnt', 'objcode', NULL, NULL, 'engobj'), ('engobjprs', 'objcode', NULL, NULL, 'engobj'),
    ('bankcheklst', 'hdrcode', NULL, NULL, 'bankchek'), ('bankuvedomllst', 'hdrcode', NULL, NULL, 'bankuvedoml'),
    ('buhrbslst', 'hdrcode', NULL, NULL, 'buhrbshdr'), ('agrbnk', 'hdrcode', NULL, NULL, 'agrbnkhdr')
$$;
