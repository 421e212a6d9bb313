-- Labels (one row per produced, labelled box), reversed labels and the records that follow a
-- label: deboning consumption, quarters, inventory cancellations, disqualifications,
-- reclassifications and placements in the cold rooms.

-- Flags are 0/1. expedido: left the plant; cancelado: cancelled or consumed; liberado_saida: the
-- shipment was invoiced; bloqueado: locked by quality control (see bloqueio_lote_entrada).
CREATE TABLE quila_pcp.lote_entrada (
    id_lote_entrada bigint PRIMARY KEY,
    numero_caixa varchar(30) NOT NULL,
    sequencial_produto bigint NOT NULL REFERENCES quila_ven.produto,
    codigo_almoxarifado bigint NOT NULL REFERENCES quila_mat.almoxarifado,
    id_endereco_almoxarifado bigint REFERENCES quila_mat.endereco_almoxarifado,
    id_camara bigint REFERENCES quila_mat.camara (codigo_camara),
    id_pallet bigint REFERENCES quila_pcp.pallet,
    id_tabela_pcp bigint REFERENCES quila_pcp.tabela_pcp,
    id_item_tabela_pcp bigint REFERENCES quila_pcp.item_tabela_pcp,
    id_linha_producao bigint REFERENCES quila_pcp.linha_producao,
    id_ordem_venda bigint REFERENCES quila_ven.ordem_venda,
    id_parametro_lote bigint REFERENCES quila_pcp.parametro_lote,
    procedencia bigint REFERENCES quila_pec.destino_abate,
    codigo_sif varchar(10),
    data_producao timestamp(0) without time zone,
    data_abate timestamp(0) without time zone,
    data_etiqueta timestamp(0) without time zone,
    data_impressa timestamp(0) without time zone,
    data_validade timestamp(0) without time zone,
    quantidade numeric(12, 3) NOT NULL DEFAULT 1,
    peso numeric(12, 3) NOT NULL,
    tara_total numeric(12, 3) NOT NULL DEFAULT 0,
    segunda_via smallint NOT NULL DEFAULT 0,
    bloqueado smallint NOT NULL DEFAULT 0,
    -- Key of the label's latest lock-history row, kept by the history's trigger (06_bloqueio.sql).
    id_hist_bloqueio_atual bigint,
    -- What that row says, kept by the same trigger so that the searches read it from the label: its
    -- document, sector, reason, time, user, document number and report.
    bloqueio_atual_documento bigint,
    bloqueio_atual_setor bigint,
    bloqueio_atual_motivo bigint,
    bloqueio_atual_data timestamp(0) without time zone,
    bloqueio_atual_usuario varchar(128),
    bloqueio_atual_numero varchar(100),
    bloqueio_atual_parecer varchar(2000),
    expedido smallint NOT NULL DEFAULT 0,
    cancelado smallint NOT NULL DEFAULT 0,
    liberado_saida smallint NOT NULL DEFAULT 0,
    usuario_cancelamento varchar(128),
    data_cancelamento timestamp(0) without time zone,
    data_movimentacao_saida timestamp(0) without time zone,
    id_item_recepcao_produto bigint REFERENCES quila_ven.item_recepcao_produto,
    id_item_lote_devolucao bigint REFERENCES quila_ven.item_lote_devolucao,
    id_item_pedido_lote bigint REFERENCES quila_ven.item_pedido_lote,
    id_requisicao_produto_item bigint REFERENCES quila_ven.requisicao_produto_item,
    id_recepcao_origem bigint REFERENCES quila_ven.recepcao_produto,
    id_rastreio_origem bigint REFERENCES quila_pcp.recepcao_item_rastreado
);
-- Searches always name company and warehouse; the dates narrow them further.
CREATE INDEX ix_lote_entrada_almox_producao ON quila_pcp.lote_entrada (codigo_almoxarifado, data_producao);
CREATE INDEX ix_lote_entrada_numero_caixa ON quila_pcp.lote_entrada (numero_caixa);
CREATE INDEX ix_lote_entrada_pallet ON quila_pcp.lote_entrada (id_pallet);
CREATE INDEX ix_lote_entrada_tabela_pcp ON quila_pcp.lote_entrada (id_tabela_pcp);
CREATE INDEX ix_lote_entrada_ordem_venda ON quila_pcp.lote_entrada (id_ordem_venda);
CREATE INDEX ix_lote_entrada_produto ON quila_pcp.lote_entrada (sequencial_produto);
CREATE INDEX ix_lote_entrada_endereco ON quila_pcp.lote_entrada (id_endereco_almoxarifado);
CREATE INDEX ix_lote_entrada_data_etiqueta ON quila_pcp.lote_entrada (data_etiqueta);
CREATE INDEX ix_lote_entrada_data_abate ON quila_pcp.lote_entrada (data_abate);
CREATE INDEX ix_lote_entrada_data_impressa ON quila_pcp.lote_entrada (data_impressa);
CREATE INDEX ix_lote_entrada_item_recepcao ON quila_pcp.lote_entrada (id_item_recepcao_produto)
    WHERE id_item_recepcao_produto IS NOT NULL;
CREATE INDEX ix_lote_entrada_item_devolucao ON quila_pcp.lote_entrada (id_item_lote_devolucao)
    WHERE id_item_lote_devolucao IS NOT NULL;
CREATE INDEX ix_lote_entrada_recepcao_origem ON quila_pcp.lote_entrada (id_recepcao_origem)
    WHERE id_recepcao_origem IS NOT NULL;
CREATE INDEX ix_lote_entrada_rastreio_origem ON quila_pcp.lote_entrada (id_rastreio_origem)
    WHERE id_rastreio_origem IS NOT NULL;
-- Key lists of QUILA.CLAUSULA_IN hold numeric values; this index serves
-- "ID_LOTE_ENTRADA IN (SELECT NUMERO FROM QUILA.CLAUSULA_IN ...)" without reading every label.
CREATE INDEX ix_lote_entrada_id_numeric ON quila_pcp.lote_entrada ((id_lote_entrada::numeric));
-- Searches filter on COALESCE(bloqueado, 0); without statistics on that expression the planner takes
-- it for a rare value and plans the whole-warehouse search as a few hundred rows of nested loops.
CREATE STATISTICS st_lote_entrada_bloqueado ON (COALESCE(bloqueado, 0)) FROM quila_pcp.lote_entrada;

-- Labels taken back: by production reversal, by deletion on a physical return (bulletin) or by
-- deletion of a reception.
CREATE TABLE quila_pcp.lote_entrada_estorno (
    id_lote_entrada bigint PRIMARY KEY,
    numero_caixa varchar(30) NOT NULL,
    sequencial_produto bigint NOT NULL REFERENCES quila_ven.produto,
    codigo_almoxarifado bigint NOT NULL REFERENCES quila_mat.almoxarifado,
    id_endereco_almoxarifado bigint REFERENCES quila_mat.endereco_almoxarifado,
    id_camara bigint REFERENCES quila_mat.camara (codigo_camara),
    id_pallet bigint REFERENCES quila_pcp.pallet,
    id_tabela_pcp bigint REFERENCES quila_pcp.tabela_pcp,
    id_item_tabela_pcp bigint REFERENCES quila_pcp.item_tabela_pcp,
    id_linha_producao bigint REFERENCES quila_pcp.linha_producao,
    id_ordem_venda bigint REFERENCES quila_ven.ordem_venda,
    id_parametro_lote bigint REFERENCES quila_pcp.parametro_lote,
    procedencia bigint REFERENCES quila_pec.destino_abate,
    codigo_sif varchar(10),
    data_producao timestamp(0) without time zone,
    data_abate timestamp(0) without time zone,
    data_etiqueta timestamp(0) without time zone,
    data_impressa timestamp(0) without time zone,
    data_validade timestamp(0) without time zone,
    quantidade numeric(12, 3) NOT NULL DEFAULT 1,
    peso numeric(12, 3) NOT NULL,
    tara_total numeric(12, 3) NOT NULL DEFAULT 0,
    segunda_via smallint NOT NULL DEFAULT 0,
    usuario_cancelamento varchar(128),
    data_cancelamento timestamp(0) without time zone,
    id_item_recepcao_produto bigint REFERENCES quila_ven.item_recepcao_produto,
    id_requisicao_produto_item bigint REFERENCES quila_ven.requisicao_produto_item,
    data_estorno timestamp(0) without time zone NOT NULL,
    usuario_estorno varchar(128) NOT NULL,
    id_motivo_estorno bigint REFERENCES quila_pcp.motivo_estorno_producao,
    id_recepcao_produto bigint REFERENCES quila_ven.recepcao_produto,
    id_boletim_ocorrencia_dev bigint REFERENCES quila_ven.boletim_ocorrencia_dev
);
CREATE INDEX ix_lote_entrada_estorno_numero_caixa ON quila_pcp.lote_entrada_estorno (numero_caixa);

CREATE TABLE quila_pec.pesagem_desossa (
    id_pesagem_desossa bigint PRIMARY KEY,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    id_ordem_producao bigint REFERENCES quila_pcp.ordem_producao,
    peso numeric(12, 3),
    data_movimento timestamp(0) without time zone,
    usuario varchar(128)
);
CREATE INDEX ix_pesagem_desossa_lote ON quila_pec.pesagem_desossa (id_lote_entrada);
CREATE INDEX ix_pesagem_desossa_ordem ON quila_pec.pesagem_desossa (id_ordem_producao);

-- Quarters cut from a carcass (banda: side 1 or 2), each labelled as a lote_entrada row.
CREATE TABLE quila_pcp.quarteio (
    id_quarteio bigint PRIMARY KEY,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    id_tabela_pcp bigint REFERENCES quila_pcp.tabela_pcp,
    id_registro_abate bigint NOT NULL REFERENCES quila_pec.registro_abate,
    banda smallint,
    peso numeric(12, 3),
    data_estorno timestamp(0) without time zone
);
CREATE INDEX ix_quarteio_lote ON quila_pcp.quarteio (id_lote_entrada);
CREATE INDEX ix_quarteio_tabela ON quila_pcp.quarteio (id_tabela_pcp);

CREATE TABLE quila_pcp.inventario_canceladas (
    id_inventario_canceladas bigint PRIMARY KEY,
    id_inventario_produto bigint NOT NULL REFERENCES quila_pcp.inventario_produto,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada
);
CREATE INDEX ix_inventario_canceladas_lote ON quila_pcp.inventario_canceladas (id_lote_entrada);

CREATE TABLE quila_pcp.historico_anomalia_quartos (
    id_historico_anomalia_quartos bigint PRIMARY KEY,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    motivo_desclassificacao varchar(5) REFERENCES quila_pec.motivo_desclassificacao,
    data_desclassificacao timestamp(0) without time zone
);
CREATE INDEX ix_historico_anomalia_quartos_lote ON quila_pcp.historico_anomalia_quartos (id_lote_entrada);

CREATE TABLE quila_pcp.transformacao_produto_item (
    id_transformacao_produto_item bigint PRIMARY KEY,
    id_transformacao_produto bigint NOT NULL REFERENCES quila_pcp.transformacao_produto,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    quantidade_conferida numeric(12, 3)
);
CREATE INDEX ix_transformacao_produto_item_lote ON quila_pcp.transformacao_produto_item (id_lote_entrada);

-- Placements of a box: entry (data), exit (data_saida), cold room and address.
CREATE TABLE quila_pcp.enderecamento_caixa (
    id_enderecamento_caixa bigint PRIMARY KEY,
    id_lote_entrada bigint NOT NULL REFERENCES quila_pcp.lote_entrada,
    id_camara bigint REFERENCES quila_mat.camara (codigo_camara),
    id_endereco_almoxarifado bigint REFERENCES quila_mat.endereco_almoxarifado,
    data timestamp(0) without time zone NOT NULL,
    data_saida timestamp(0) without time zone,
    usuario varchar(128)
);
CREATE INDEX ix_enderecamento_caixa_lote ON quila_pcp.enderecamento_caixa (id_lote_entrada, data);
