-- Quality-control locks: responsible sectors, reasons, lock documents and the lock history of each
-- label, with the view of every label's current lock.

CREATE TABLE quila_pcp.setor_industria (
    id_setor_industria bigint PRIMARY KEY,
    codigo_setor bigint NOT NULL UNIQUE,
    descricao varchar(100) NOT NULL,
    ativo smallint NOT NULL DEFAULT 1
);

-- tipo: 'B' reasons serve locks, 'D' reasons unlocks.
CREATE TABLE quila_pcp.motivo_bloqueio (
    id_motivo_bloqueio bigint PRIMARY KEY,
    codigo_motivo_bloqueio bigint NOT NULL UNIQUE,
    descricao varchar(100) NOT NULL,
    tipo varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),
    ativo smallint NOT NULL DEFAULT 1
);

CREATE SEQUENCE quila_pcp.sq_bloqueio_lote_entrada;
CREATE SEQUENCE quila_pcp.sq_hist_bloqueio_lote_entrada;

-- One document per lock action; open while data_desbloqueio is null; a return lock when it
-- carries an occurrence bulletin.
CREATE TABLE quila_pcp.bloqueio_lote_entrada (
    id_bloqueio_lote_entrada bigint PRIMARY KEY DEFAULT nextval('quila_pcp.sq_bloqueio_lote_entrada'),
    codigo_empresa bigint NOT NULL REFERENCES quila_fis.empresa,
    id_setor_industria bigint NOT NULL REFERENCES quila_pcp.setor_industria,
    id_motivo_bloqueio bigint NOT NULL REFERENCES quila_pcp.motivo_bloqueio,
    id_boletim_ocorrencia_dev bigint REFERENCES quila_ven.boletim_ocorrencia_dev,
    numero_documento varchar(100),
    observacao varchar(2000),
    usuario_bloqueio varchar(128) NOT NULL,
    data_bloqueio timestamp(0) without time zone NOT NULL,
    parecer_desbloqueio varchar(2000),
    usuario_desbloqueio varchar(128),
    data_desbloqueio timestamp(0) without time zone
);
CREATE INDEX ix_bloqueio_lote_entrada_empresa ON quila_pcp.bloqueio_lote_entrada (codigo_empresa, data_bloqueio);
CREATE INDEX ix_bloqueio_lote_entrada_abertos ON quila_pcp.bloqueio_lote_entrada (codigo_empresa)
    WHERE data_desbloqueio IS NULL;
CREATE INDEX ix_bloqueio_lote_entrada_bo ON quila_pcp.bloqueio_lote_entrada (id_boletim_ocorrencia_dev)
    WHERE id_boletim_ocorrencia_dev IS NOT NULL;
CREATE INDEX ix_bloqueio_lote_entrada_id_numeric ON quila_pcp.bloqueio_lote_entrada
    ((id_bloqueio_lote_entrada::numeric));

-- One row per lock (bloqueado 1) or unlock (bloqueado 0) of one label.
CREATE TABLE quila_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada bigint PRIMARY KEY DEFAULT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'),
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    id_setor_industria bigint REFERENCES quila_pcp.setor_industria,
    id_motivo_bloqueio bigint REFERENCES quila_pcp.motivo_bloqueio,
    bloqueado smallint NOT NULL CHECK (bloqueado IN (0, 1)),
    data_operacao timestamp(0) without time zone NOT NULL,
    usuario varchar(128) NOT NULL,
    id_bloqueio_lote_entrada bigint REFERENCES quila_pcp.bloqueio_lote_entrada,
    numero_documento varchar(100),
    observacao_parecer varchar(2000)
);
-- The latest row of a label is the last entry of this index.
CREATE INDEX ix_hist_bloqueio_lote_entrada_lote ON quila_pcp.hist_bloqueio_lote_entrada
    (id_lote_entrada, data_operacao, id_hist_bloqueio_lote_entrada);
CREATE INDEX ix_hist_bloqueio_lote_entrada_doc ON quila_pcp.hist_bloqueio_lote_entrada
    (id_bloqueio_lote_entrada, id_lote_entrada);

-- Per label, its latest history row (greatest data_operacao, then greatest key) with the sector's
-- and the reason's descriptions. Written as a row without a later sibling rather than with
-- DISTINCT ON or a window, so the planner can flatten it into an outer join and fetch the history
-- of just the labels a search returns through the index above.
CREATE VIEW quila_pcp.v_hist_bloqueio_lote_entrada AS
    SELECT h.id_hist_bloqueio_lote_entrada,
           h.id_lote_entrada,
           h.id_setor_industria,
           h.id_motivo_bloqueio,
           h.bloqueado,
           h.data_operacao,
           h.usuario,
           h.id_bloqueio_lote_entrada,
           h.numero_documento,
           h.observacao_parecer,
           s.descricao AS descricao_setor_industria,
           m.descricao AS descricao_motivo_bloqueio
      FROM quila_pcp.hist_bloqueio_lote_entrada h
      LEFT JOIN quila_pcp.setor_industria s ON s.id_setor_industria = h.id_setor_industria
      LEFT JOIN quila_pcp.motivo_bloqueio m ON m.id_motivo_bloqueio = h.id_motivo_bloqueio
     WHERE NOT EXISTS (
           SELECT 1
             FROM quila_pcp.hist_bloqueio_lote_entrada h2
            WHERE h2.id_lote_entrada = h.id_lote_entrada
              AND (h2.data_operacao > h.data_operacao
                   OR (h2.data_operacao = h.data_operacao
                       AND h2.id_hist_bloqueio_lote_entrada > h.id_hist_bloqueio_lote_entrada)));
