CREATE OR REPLACE FUNCTION AmbLineMap()
RETURNS TABLE (Tbl TEXT, Col TEXT, KindCol TEXT, KindValue TEXT, Hdr TEXT, HdrCol TEXT, ViaTbl TEXT, ViaKey TEXT, ViaCol TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('listblc', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('listnom', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('listtax', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('listfee', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('listfine', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('liststr', 'billsrc', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('zaklst', 'hdrcode', 'hdrkind', '1', 'zakhdr', NULL, NULL, NULL, NULL), ('zaklst', 'hdrcode', 'hdrkind', '2', 'zakdophdr', NULL, NULL, NULL, NULL),
    ('zakclaimlst', 'hdrcode', NULL, NULL, 'zakclaim', NULL, NULL, NULL, NULL), ('zakbycont', 'zakcode', NULL, NULL, 'zakhdr', NULL, NULL, NULL, NULL),
    ('mfmove', 'doccode', NULL, NULL, 'mfmovedoc', NULL, NULL, NULL, NULL), ('mfshzlst', 'hdrcode', NULL, NULL, 'mfshzhdr', NULL, NULL, NULL, NULL),
    ('mfcardlst', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL), ('mfdragmet', 'cardkey', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL),
    ('mfloss', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL), ('mfloss_before', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL),
    -- a vehicle's trips and their trailers
    ('avtmoves', 'avtcode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL), ('avtpricep', 'avtcode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL),
    ('storlst', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL), ('storlsf', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL),
    ('storlsnjoin', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL),
    ('smlsn', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL), ('smlst', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('smlsw', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL), ('smissues', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('smteachlist', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('agrobj', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjlst', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjlstcng', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjlstsh', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjprp', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjsch', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjsh', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrparvalue', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrprvlg', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrsuit', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrtrust', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrclaim', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrdoc', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrelpaylst', 'hdrcode', NULL, NULL, 'agrelpayhdr', NULL, NULL, NULL, NULL),
    ('engobjprp', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjapr', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjclu', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjfrn', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjpnt', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjprs', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjclumns', 'engobjcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engsrb', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('enginspect', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engimage', 'maincode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjsrv', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjzamer', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('bankcheklst', 'hdrcode', NULL, NULL, 'bankchek', NULL, NULL, NULL, NULL), ('bankuvedomllst', 'hdrcode', NULL, NULL, 'bankuvedoml', NULL, NULL, NULL, NULL),
    ('buhrbslst', 'hdrcode', NULL, NULL, 'buhrbshdr', NULL, NULL, NULL, NULL), ('agrbnk', 'hdrcode', NULL, NULL, 'agrbnkhdr', NULL, NULL, NULL, NULL),
    ('ambcontractlst', 'hdrcode', NULL, NULL, 'ambcontract', NULL, NULL, NULL, NULL), ('plposnovanie', 'keyplp', NULL, NULL, 'plp', NULL, NULL, NULL, NULL),
    ('rspvedhdr', 'kocode', NULL, NULL, 'kassorder', NULL, NULL, NULL, NULL),
    ('rsptmpvedcol', 'hdrcode', NULL, NULL, 'rsptmpvedhdr', NULL, NULL, NULL, NULL),
    ('nomops', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL), ('nomdragmet', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL),
    ('wrklist', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL),
    ('storapdef', 'defcode', NULL, NULL, 'stordocdef', NULL, NULL, NULL, NULL), ('stordefop', 'defcode', NULL, NULL, 'stordocdef', NULL, NULL, NULL, NULL),
    -- the bills for payment's blocks and lines, the notices' lines and their documents, the
    -- distribution documents' lines
    ('bfpblock', 'keybill', NULL, NULL, 'bfpbill', NULL, NULL, NULL, NULL), ('bfplsn', 'keybill', NULL, NULL, 'bfpbill', NULL, NULL, NULL, NULL),
    ('bfplsf', 'keybill', NULL, NULL, 'bfpbill', NULL, NULL, NULL, NULL), ('bfplst', 'keybill', NULL, NULL, 'bfpbill', NULL, NULL, NULL, NULL),
    ('ambnoticelst', 'hdrcode', NULL, NULL, 'ambnotice', NULL, NULL, NULL, NULL), ('ambnoticedst', 'hdrcode', NULL, NULL, 'ambnotice', NULL, NULL, NULL, NULL),
    ('ambdisplst', 'hdrcode', NULL, NULL, 'ambdisp', NULL, NULL, NULL, NULL),
    -- the savings bank's registries' lines
    ('flcbtplst', 'hdrcode', NULL, NULL, 'flcbtphdr', NULL, NULL, NULL, NULL),
    ('flsaldosmslst', 'idhdr', NULL, NULL, 'flsaldosmshdr', NULL, NULL, NULL, NULL),
    -- the snapshot of the balances whose codes are replaced, the storno link of the storno
    -- document it names, the distribution's operation documents of their distribution
    ('tempcbccng', 'id_ost', NULL, NULL, 'buhost', NULL, NULL, NULL, NULL),
    ('ambpointer', 'docdst', 'tabledst', 'stordocstorno', 'stordoc', NULL, NULL, NULL, NULL),
    ('buhoperdoc', 'hdoc_id', 'htable_id', 'mfshzhdr', 'mfshzhdr', NULL, NULL, NULL, NULL),
    -- lines of lines: the issue lists' employees (and their sums by column), the false alarms'
    -- lines, the inspections' suggestions
    ('rspvedlst', 'hdrcode', NULL, NULL, 'kassorder', NULL, 'rspvedhdr', 'id', 'kocode'),
    ('rspvedcol', 'lstcode', NULL, NULL, 'kassorder', NULL, 'rspvedlst,rspvedhdr', 'id,id', 'hdrcode,kocode'),
    ('engsrblst', 'srbcode', NULL, NULL, 'engobj', NULL, 'engsrb', 'srbkey', 'objcode'),
    ('engsug', 'inscode', NULL, NULL, 'engobj', NULL, 'enginspect', 'inskey', 'objcode'),
    -- the stock documents' lines' extra values
    ('storapval', 'doc_id', 'tbl_id', 'storlsn', 'stordoc', NULL, 'storlsn', 'keylsn', 'doccode')
$$;
