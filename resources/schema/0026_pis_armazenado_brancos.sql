-- The punches' PIS form trims the blanks the program trims (PISArmazenado): tab to carriage
-- return, the space, every Unicode space (U+0085, the no-break space, U+1680, U+2000 to U+200A,
-- U+2028, U+2029, U+202F, U+205F, U+3000) and the zero-width no-break space U+FEFF (the
-- program's driver drops it at the start of a text it reads). The function of 0023 trimmed the
-- ASCII ones only, and the letter v in their place (E'\v' is a "v" here), so a PIS registered
-- or received with a no-break space was one employee's for the program and nobody's for the
-- statements.
-- Written as regular-expression escapes, the set needs no character the database's encoding
-- may lack.
CREATE OR REPLACE FUNCTION pis_armazenado(text) RETURNS text AS $$
    SELECT CASE WHEN translate(regexp_replace($1, '^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+|[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+$', '', 'g'), '., -/()', '') = '' THEN ''
                WHEN translate(regexp_replace($1, '^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+|[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+$', '', 'g'), '., -/()', '') ~ '^[0-9]{1,12}$'
                    THEN lpad(translate(regexp_replace($1, '^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+|[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+$', '', 'g'), '., -/()', ''), 12, '0')
                ELSE regexp_replace($1, '^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+|[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]+$', '', 'g') END
$$ LANGUAGE sql IMMUTABLE;

-- No index is built on the function. Punches stored under the old rule with such a blank (or a
-- vertical tab) take the one form now; a value already in it is left alone.
UPDATE repafdregistro3 SET pis = pis_armazenado(pis)
 WHERE pis !~ '^[0-9]{12}$' AND pis IS DISTINCT FROM pis_armazenado(pis);
