-- The column the centre check reads a row's centre from. The rows another centre's archive
-- brought in (matched to the own rows by NewCouId) name that centre in Cou. An object's service
-- works and measurements name their kind of work in RegCode: they follow their object instead.
CREATE OR REPLACE FUNCTION AmbCentreColumn(p_table REGCLASS) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT a.attname::text FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
   WHERE a.attrelid = p_table AND a.attnum > 0 AND NOT a.attisdropped
     AND (lower(a.attname) IN ('reg', 'regcode', 'regioncode', 'coucode')
          OR (lower(a.attname) = 'cou' AND EXISTS (SELECT 1 FROM pg_attribute n WHERE n.attrelid = p_table AND n.attnum > 0
                                                     AND NOT n.attisdropped AND lower(n.attname) = 'newcouid')))
     AND a.atttypid IN ('integer'::regtype, 'smallint'::regtype)
     AND NOT (c.relname IN ('engobjsrv', 'engobjzamer') AND lower(a.attname) = 'regcode')
   ORDER BY array_position(ARRAY['reg', 'regcode', 'regioncode', 'coucode', 'cou'], lower(a.attname::text)) LIMIT 1;
$$;
