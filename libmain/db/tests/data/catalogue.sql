-- The schema's catalogue as rows (kind, name, definition), for comparing two databases: what a
-- database made from the scripts holds, whatever way it was made. Lists of grants are sorted, as
-- their order follows the order they were given in.
WITH acl(obj, items) AS (
  SELECT c.oid, (SELECT string_agg(x::text, ',' ORDER BY x::text) FROM unnest(c.relacl) x)
    FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace
), rows AS (
  SELECT 'function' AS kind, p.oid::regprocedure::text AS name,
         pg_get_functiondef(p.oid) || ' owner ' || pg_get_userbyid(p.proowner) || ' acl ' ||
         COALESCE((SELECT string_agg(x::text, ',' ORDER BY x::text) FROM unnest(p.proacl) x), '-') AS def
    FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.prokind IN ('f', 'p')
  UNION ALL
  SELECT 'view', c.relname, pg_get_viewdef(c.oid) || ' options ' || COALESCE(array_to_string(c.reloptions, ','), '-')
    FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('v', 'm')
  UNION ALL
  SELECT 'trigger', t.tgrelid::regclass::text || '.' || t.tgname, pg_get_triggerdef(t.oid) || ' ' || t.tgenabled::text
    FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
   WHERE c.relnamespace = 'public'::regnamespace AND NOT t.tgisinternal
  UNION ALL
  SELECT 'policy', p.tablename || '.' || p.policyname,
         p.permissive || ' ' || p.cmd || ' ' || array_to_string(p.roles, ',') || ' using ' || COALESCE(p.qual, '-') ||
         ' check ' || COALESCE(p.with_check, '-')
    FROM pg_policies p WHERE p.schemaname = 'public'
  UNION ALL
  SELECT 'security', c.relname, c.relrowsecurity || ' ' || c.relforcerowsecurity
    FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
  UNION ALL
  SELECT 'grants', c.relname, c.relkind::text || ' ' || pg_get_userbyid(c.relowner) || ' ' || COALESCE(a.items, '-')
    FROM pg_class c JOIN acl a ON a.obj = c.oid WHERE c.relkind IN ('r', 'p', 'v', 'm', 'S')
  UNION ALL
  SELECT 'index', i.tablename || '.' || i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname = 'public'
  UNION ALL
  SELECT 'column', c.relname || '.' || a.attname,
         format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END ||
         COALESCE(' default ' || pg_get_expr(d.adbin, d.adrelid), '') || COALESCE(' collate ' || co.collname, '')
    FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
    LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
    LEFT JOIN pg_collation co ON co.oid = a.attcollation AND co.collname <> 'default'
   WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm') AND a.attnum > 0
     AND NOT a.attisdropped
  UNION ALL
  SELECT 'constraint', conrelid::regclass::text || '.' || conname, pg_get_constraintdef(oid)
    FROM pg_constraint WHERE connamespace = 'public'::regnamespace
  UNION ALL
  SELECT 'default privileges', pg_get_userbyid(defaclrole) || ' ' || defaclobjtype::text,
         (SELECT string_agg(x::text, ',' ORDER BY x::text) FROM unnest(defaclacl) x)
    FROM pg_default_acl
  UNION ALL
  -- The rows the scripts seed, but the runner's own record and the count of changes of rights
  -- (its value is only ever compared with itself).
  SELECT 'rows', c.relname,
         (xpath('/row/h/text()', query_to_xml(format('SELECT md5(COALESCE(string_agg(t::text, E''\n'' ORDER BY t::text), '''')) AS h FROM %I t',
                                                     c.relname), false, true, '')))[1]::text
    FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'
     AND c.relname NOT IN ('ambschemaversion', 'ambrightsgeneration')
)
SELECT kind, name, def FROM rows ORDER BY kind, name, def;
