-- Settings of single programs and configuration every workstation of a program works by: the
-- administrators'. Every user reads them.
CREATE OR REPLACE FUNCTION AmbServerAdminTables() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY[
             'ambinifile', 'buhprvrule',
             -- assets, the ledger's plan and its settings, posting checks and journals
             'buhplancfg', 'buhsetanispbud', 'buhprvinvalid', 'buhorved', 'buhzho', 'buhaccchg', 'buhaccgrp',
             'ambbiltypeacc',
             -- contract templates, estimates' signs, procurement limits' settings
             'agrmaket', 'agrparm', 'agrdefpar', 'agrbody', 'parrefs', 'smprz', 'smbillset',
             'zakanlimcfg', 'zakanlimcfglst',
             -- the contracts' stamps, kept by setl's settings window; the registry exchange's
             -- settings (its export counter moves through AmbNextExportNumber)
             'ecseal', 'flconfig',
             -- the exchange's logs of the distribution parts sent to the districts and received
             -- back, which the programs only read
             'clrpaysend', 'clrpayreceive']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.Rel);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.Rel);
  END LOOP;

  -- The assets' settings: the administrators', but for each centre's calculation period.
  IF to_regclass('mfinifile') IS NOT NULL THEN
    ALTER TABLE MfIniFile ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_read ON MfIniFile;
    DROP POLICY IF EXISTS amb_period ON MfIniFile;
    CREATE POLICY amb_read ON MfIniFile FOR SELECT USING (true);
    CREATE POLICY amb_period ON MfIniFile FOR ALL USING (AmbIsAdmin() OR AmbAssetsPeriodRow(Section, Name))
      WITH CHECK (AmbIsAdmin() OR AmbAssetsPeriodRow(Section, Name));
    REVOKE TRUNCATE ON MfIniFile FROM PUBLIC, amb_user;
    GRANT SELECT, INSERT, UPDATE, DELETE ON MfIniFile TO amb_user;
  END IF;

  -- Which user sees which shared report is decided with the reports' definitions: those links
  -- are written under the right to edit report templates. The other links tie documents to
  -- each other and are written by the documents' saves.
  IF to_regclass('tbltotbl') IS NOT NULL THEN
    ALTER TABLE TblToTbl ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_open ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_add ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_change ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_delete ON TblToTbl;
    CREATE POLICY amb_open ON TblToTbl FOR ALL USING (true) WITH CHECK (true);
    CREATE POLICY amb_report_add ON TblToTbl AS RESTRICTIVE FOR INSERT
      WITH CHECK (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
    CREATE POLICY amb_report_change ON TblToTbl AS RESTRICTIVE FOR UPDATE
      USING (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false))
      WITH CHECK (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
    CREATE POLICY amb_report_delete ON TblToTbl AS RESTRICTIVE FOR DELETE
      USING (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
  END IF;
END
$$;
