-- After a write of such a document (arguments: the columns above): the pairs not kept yet.
CREATE OR REPLACE FUNCTION AmbKeepIndividualCentres() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  EXECUTE format('INSERT INTO AmbIndividualCentre (KeyCnt, Cou)'
                 ' SELECT DISTINCT n.%3$I::integer, n.%1$I::integer FROM amb_new n'
                 '  WHERE n.%2$I = 2 AND n.%3$I IS NOT NULL AND COALESCE(n.%1$I, 0) <> 0'
                 '    AND NOT EXISTS (SELECT 1 FROM AmbIndividualCentre c'
                 '                     WHERE c.KeyCnt = n.%3$I::integer AND c.Cou = n.%1$I::integer)'
                 ' ON CONFLICT DO NOTHING', TG_ARGV[0], TG_ARGV[1], TG_ARGV[2]);
  RETURN NULL;
END
$$;
