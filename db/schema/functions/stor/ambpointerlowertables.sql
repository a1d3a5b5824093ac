CREATE OR REPLACE FUNCTION AmbPointerLowerTables() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.TableSrc := lower(NEW.TableSrc);
  NEW.TableDst := lower(NEW.TableDst);
  RETURN NEW;
END $$;
