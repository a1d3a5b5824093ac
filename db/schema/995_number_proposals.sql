GRANT SELECT ON ZakHdr, ZakClaim, ZakPlanHdr, MfShzHdr, pay TO amb_definer;
