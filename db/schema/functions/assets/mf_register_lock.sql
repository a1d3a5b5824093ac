-- The other points the programs and the server's functions take turns at (the asset registers,
-- the chart of accounts, the stock cards, the applications' numbers, the penalty runs) are the
-- points no clerk holds outside a transaction, as the cash balances and the key counters.

CREATE OR REPLACE FUNCTION public.mf_register_lock(p_reg integer, p_plan character varying)
 RETURNS void
 LANGUAGE sql
AS $function$
  SELECT AmbSerialize('assets', COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, '')))
$function$;
