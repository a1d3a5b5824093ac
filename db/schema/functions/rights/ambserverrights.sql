CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerLineRights();
  PERFORM AmbServerAuthors();
  PERFORM AmbServerAdminTables();
  PERFORM AmbServerStagingTables();
  PERFORM AmbServerGrants();
END
$$;
