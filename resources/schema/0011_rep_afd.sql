-- Records of the AFD files collected per clock; repafdregistro3 holds every punch.
CREATE TABLE IF NOT EXISTS repafdregistro1 (
    codrepafdregistro1 serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    nsr integer,
    tipoempregador integer,
    cnpjcpf varchar(18),
    cei varchar(12),
    razaosocial varchar(150),
    numeroserierep varchar(17),
    datainicial date,
    datafinal date,
    datageracao date,
    horariogeracao varchar(5)
);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_codrep ON repafdregistro1 (codrep);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_nsr ON repafdregistro1 (nsr);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_cnpjcpf ON repafdregistro1 (cnpjcpf);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_datainicial ON repafdregistro1 (datainicial);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_datafinal ON repafdregistro1 (datafinal);
CREATE INDEX IF NOT EXISTS idx_repafdregistro1_datageracao ON repafdregistro1 (datageracao);

CREATE TABLE IF NOT EXISTS repafdregistro2 (
    codrepafdregistro2 serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    nsr integer,
    datagravacao date,
    horagravacao varchar(5),
    tipoempregador integer,
    cnpjcpf varchar(18),
    cei varchar(12),
    razaosocial varchar(150),
    localprestacao varchar(100)
);
CREATE INDEX IF NOT EXISTS idx_repafdregistro2_codrep ON repafdregistro2 (codrep);
CREATE INDEX IF NOT EXISTS idx_repafdregistro2_nsr ON repafdregistro2 (nsr);
CREATE INDEX IF NOT EXISTS idx_repafdregistro2_datagravacao ON repafdregistro2 (datagravacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro2_horagravacao ON repafdregistro2 (horagravacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro2_cnpjcpf ON repafdregistro2 (cnpjcpf);

CREATE TABLE IF NOT EXISTS repafdregistro3 (
    codrepafdregistro3 serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    codrepfuncionario integer REFERENCES repfuncionario (codrepfuncionario),
    nsr integer,
    datamarcacao date,
    horamarcacao varchar(5),
    pis varchar(12),
    tipo char(1) DEFAULT 'B',
    datahorainsercao timestamp DEFAULT now(),
    tipomobile varchar(10),
    imeidispositivo varchar(20),
    imei varchar(20),
    lat varchar(80),
    lon varchar(80),
    img64 text,
    imagemconfirmacao bytea,
    pdf_gerado boolean DEFAULT false,
    datahora_geracao_pdf timestamp,
    pdf_hash_sha256 varchar(64),
    caminho_recibo_pdf varchar(255),
    enviado_email boolean DEFAULT false,
    datahora_envio_email timestamp,
    email_destinatario_envio varchar(100),
    email_protocolo_envio varchar(100),
    erro_envio_email text
);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_codrep ON repafdregistro3 (codrep);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_codrepfuncionario ON repafdregistro3 (codrepfuncionario);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_nsr ON repafdregistro3 (nsr);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_datamarcacao ON repafdregistro3 (datamarcacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_horamarcacao ON repafdregistro3 (horamarcacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_pis ON repafdregistro3 (pis);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_datahorainsercao ON repafdregistro3 (datahorainsercao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro3_envio_email ON repafdregistro3 (enviado_email, codrepfuncionario);

CREATE TABLE IF NOT EXISTS repafdregistro4 (
    codrepafdregistro4 serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    nsr integer,
    dataantesdoajuste date,
    horaantesdoajuste varchar(5),
    dataajustada date,
    horaajustada varchar(5)
);
CREATE INDEX IF NOT EXISTS idx_repafdregistro4_codrep ON repafdregistro4 (codrep);
CREATE INDEX IF NOT EXISTS idx_repafdregistro4_nsr ON repafdregistro4 (nsr);
CREATE INDEX IF NOT EXISTS idx_repafdregistro4_dataantesdoajuste ON repafdregistro4 (dataantesdoajuste);
CREATE INDEX IF NOT EXISTS idx_repafdregistro4_dataajustada ON repafdregistro4 (dataajustada);
CREATE INDEX IF NOT EXISTS idx_repafdregistro4_horaajustada ON repafdregistro4 (horaajustada);

CREATE TABLE IF NOT EXISTS repafdregistro5 (
    codrepafdregistro5 serial PRIMARY KEY,
    codrep integer REFERENCES rep (codrep),
    codrepfuncionario integer REFERENCES repfuncionario (codrepfuncionario),
    nsr integer,
    datagravacao date,
    horagravacao varchar(5),
    operacao varchar(1),
    pis varchar(12),
    nomeempregado varchar(52)
);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_codrep ON repafdregistro5 (codrep);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_nsr ON repafdregistro5 (nsr);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_datagravacao ON repafdregistro5 (datagravacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_horagravacao ON repafdregistro5 (horagravacao);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_pis ON repafdregistro5 (pis);
CREATE INDEX IF NOT EXISTS idx_repafdregistro5_nomeempregado ON repafdregistro5 (nomeempregado);
