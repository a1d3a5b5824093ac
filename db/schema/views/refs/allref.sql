-- Every correspondent as one row: 1 legal entities, 2 individuals, 3 employees. Columns other
-- than the keys are read through the row's JSON form: a database may lack an optional column
-- (FIO, tabnum, ...), and a view naming a column would keep it from being dropped.
CREATE OR REPLACE VIEW AllRef AS
  SELECT 1 AS CodeSpr, f.code AS Code, (to_jsonb(f) ->> 'shifr')::VARCHAR(20) AS Shifr,
         (to_jsonb(f) ->> 'name')::VARCHAR(255) AS Name
    FROM Firm f
  UNION ALL
  SELECT 2, p.keycnt, (to_jsonb(p) ->> 'numcnt')::VARCHAR(20),
         COALESCE(NULLIF(to_jsonb(p) ->> 'fio', ''),
                  NULLIF(concat_ws(' ', to_jsonb(p) ->> 'family', to_jsonb(p) ->> 'name', to_jsonb(p) ->> 'patronymic'), ''))::VARCHAR(255)
    FROM Flat p
  UNION ALL
  SELECT 3, e.keyemp, (to_jsonb(e) ->> 'tabnum')::VARCHAR(20),
         COALESCE(NULLIF(to_jsonb(e) ->> 'fio', ''),
                  NULLIF(concat_ws(' ', to_jsonb(e) ->> 'family', to_jsonb(e) ->> 'name', to_jsonb(e) ->> 'patronymic'), ''))::VARCHAR(255)
    FROM Employee e;
GRANT SELECT ON AllRef TO amb_user;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON AllRef FROM amb_admin;
