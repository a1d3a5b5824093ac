-- The checks of the tables whose rules name columns are set up again with the argument that
-- has their changes' columns worked out.
CREATE OR REPLACE FUNCTION AmbServerColumnChecks() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(m.Tbl) AS Tbl, COALESCE(max(m.RowColumn), '') AS RuleCol,
                  COALESCE(lower(AmbCentreColumn(to_regclass(m.Tbl))), '') AS Col,
                  COALESCE(AmbKeyColumn(to_regclass(m.Tbl)), '') AS KeyCol
             FROM AmbActionRightMap() m
            WHERE to_regclass(m.Tbl) IS NOT NULL
            GROUP BY m.Tbl HAVING bool_or(m.OnlyColumns IS NOT NULL)
  LOOP
    PERFORM AmbMakeStatementCheck(t.Tbl, 'AmbCheck', 'AmbCheckWrites', ARRAY[t.Col, t.KeyCol, 'rules', t.RuleCol, 'columns']);
  END LOOP;
END
$$;
