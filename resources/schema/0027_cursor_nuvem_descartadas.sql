-- Before the cloud's numbers had a column of their own, the cloud import passed over a cloud
-- punch whose number a punch of the clock's own numbering held, and its cursor went past it: the
-- punch was never stored. Those numbers are the clock's NSRs at or below the cursor that no
-- cloud punch of the clock holds. The cursor goes back to just before the first of them, so the
-- next import fetches them again; the cloud's number keeps every punch already stored from being
-- stored twice.
UPDATE rep r SET ultimonsr_nuvem = d.primeiro - 1
  FROM (SELECT a.codrep, MIN(a.nsr) AS primeiro
          FROM repafdregistro3 a
          JOIN rep x ON x.codrep = a.codrep
         WHERE a.nsr > 0 AND a.nsr <= x.ultimonsr_nuvem
           AND NOT EXISTS (SELECT 1 FROM repafdregistro3 b WHERE b.codrep = a.codrep AND b.nsr_nuvem = a.nsr)
         GROUP BY a.codrep) d
 WHERE r.codrep = d.codrep AND d.primeiro - 1 < r.ultimonsr_nuvem;
