CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  -- before the read rights, which make the views over guarded tables read as their caller
  PERFORM AmbServerStagingTables();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerLineRights();
  PERFORM AmbServerAuthors();
  PERFORM AmbServerAdminTables();
  PERFORM AmbServerGrants();
END
$$;
