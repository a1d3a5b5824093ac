-- What a write check works out is kept for the session's next writes; it is worked out only for
-- the checks of a write (the triggers that call it), never for whatever a client asks, so that
-- a clerk cannot fill the kept answers with names of his own.
DO $$
BEGIN
  IF to_regprocedure('ambcheckedwrite(text,text,integer[],boolean,text[])') IS NOT NULL AND to_regprocedure('ambcheckedwritenow(text,text,integer[],boolean,text[])') IS NULL THEN
    ALTER FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) RENAME TO AmbCheckedWriteNow;
  END IF;
END
$$;
