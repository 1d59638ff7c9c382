-- Company settings: the stored schema version lives in the first row of configuracao.
CREATE TABLE IF NOT EXISTS configuracao (
    codconfiguracao serial PRIMARY KEY,
    versaobanco varchar(20),
    naoexibir_usuario_inativo boolean DEFAULT false,
    copiasegurancaautomatica boolean DEFAULT true,
    naoefetuarcopia boolean DEFAULT false,
    horabackup varchar(15),
    emailusuariobackup varchar(100),
    usuariobackup varchar(100),
    senhabackup varchar(100),
    portabackup varchar(10),
    hostbackup varchar(100),
    emaildestinatariobackup varchar(100),
    enviacopiasegurancaporemail boolean DEFAULT false
);
INSERT INTO configuracao (versaobanco) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM configuracao);

CREATE TABLE IF NOT EXISTS configuracao2 (
    codconfiguracao serial PRIMARY KEY,
    ativourtautomatico boolean DEFAULT false,
    ativaregrasreforma boolean DEFAULT false
);
INSERT INTO configuracao2 (ativourtautomatico, ativaregrasreforma)
SELECT false, false WHERE NOT EXISTS (SELECT 1 FROM configuracao2);

CREATE TABLE IF NOT EXISTS dadospaf (
    versao varchar(20)
);
INSERT INTO dadospaf (versao) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM dadospaf);

-- The employer's accountant: joined by the employer entity, zero or one row.
CREATE TABLE IF NOT EXISTS contador (
    baixarxml varchar(1),
    cnpj varchar(18),
    cpf varchar(14)
);
