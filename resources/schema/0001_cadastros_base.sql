-- Cities, tax regimes and the employer.
CREATE OR REPLACE FUNCTION atualizar_timestamp() RETURNS trigger AS $$
BEGIN
    NEW.updated_at := date_trunc('second', now());
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;

CREATE TABLE IF NOT EXISTS cidade (
    codcidade serial PRIMARY KEY,
    nomecidade varchar(41),
    uf char(2),
    codigomunicipio integer,
    exterior boolean DEFAULT false,
    regiao varchar(50),
    created_at timestamp DEFAULT date_trunc('second', now()),
    updated_at timestamp DEFAULT date_trunc('second', now())
);
CREATE INDEX IF NOT EXISTS idx_cidade ON cidade (nomecidade);
DROP TRIGGER IF EXISTS tg_atualizar_timestamp_cidade ON cidade;
CREATE TRIGGER tg_atualizar_timestamp_cidade BEFORE UPDATE ON cidade
    FOR EACH ROW EXECUTE FUNCTION atualizar_timestamp();

CREATE TABLE IF NOT EXISTS regimetributario (
    codregime serial PRIMARY KEY,
    nomeregime varchar(41),
    aliquota double precision DEFAULT 0
);

CREATE TABLE IF NOT EXISTS emitente (
    codemitente serial PRIMARY KEY,
    razaosocial varchar(60),
    nomefantasia varchar(41),
    logradouro varchar(41),
    numero varchar(10),
    complemento varchar(10),
    bairro varchar(41),
    cep varchar(9),
    codcidade integer NOT NULL REFERENCES cidade (codcidade),
    telefone varchar(14),
    fax varchar(14),
    celular varchar(15),
    responsavel varchar(41),
    cnaeprimario varchar(20),
    cnaesecundario varchar(20),
    codregime integer NOT NULL REFERENCES regimetributario (codregime),
    cnpjcpf varchar(18),
    inscricaoestadualrg varchar(20),
    inscricaomunicipal varchar(10),
    email varchar(100),
    site varchar(100),
    cpfresponsavel varchar(18) DEFAULT '',
    cei varchar(12) DEFAULT '',
    farmacia boolean DEFAULT false,
    industria boolean DEFAULT false,
    atividadepreponderante varchar(25),
    whatsapp varchar(14),
    excessofaturamento boolean DEFAULT false,
    mei boolean DEFAULT false,
    codultimomodelo integer
);

-- Tax-regime code of the electronic invoices, one row per employer.
CREATE OR REPLACE VIEW vcrtemitente AS
SELECT e.codemitente,
       CASE
           WHEN r.nomeregime ILIKE '%Simples%' AND NOT coalesce(e.excessofaturamento, false)
                AND NOT coalesce(e.mei, false) THEN 1
           WHEN r.nomeregime ILIKE '%Simples%' AND coalesce(e.excessofaturamento, false)
                AND NOT coalesce(e.mei, false) THEN 2
           WHEN r.nomeregime ILIKE '%Simples%' AND NOT coalesce(e.excessofaturamento, false)
                AND coalesce(e.mei, false) THEN 4
           ELSE 3
       END AS crt
FROM emitente e
LEFT JOIN regimetributario r ON r.codregime = e.codregime;

-- Accent-insensitive searches compare remove_acento(column) with remove_acento(value).
CREATE OR REPLACE FUNCTION remove_acento(text) RETURNS text AS $$
SELECT translate($1,
    'áàãâäÁÀÃÂÄéèêëÉÈÊËíìîïÍÌÎÏóòõôöÓÒÕÔÖúùûüÚÙÛÜñÑçÇÿýÝ',
    'aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUnNcCyyY');
$$ LANGUAGE sql IMMUTABLE;
