CREATE OR REPLACE FUNCTION public.mf_register_lock_shared(p_reg integer, p_plan character varying)
 RETURNS void
 LANGUAGE sql
AS $function$
  SELECT AmbSerializeShared('assets', COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, '')))
$function$;
